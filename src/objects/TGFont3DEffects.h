#pragma once
// TGFont3DEffects: the "Text 3D Effects" dialog of a text object. Three
// columns of controls (the shadow's direction, colour and depth, the
// highlight's, and the font colour) and below them a white sample area in
// which a text object of its own, Sample, shows the text with every choice
// at once.
//
// The opener sets EditLabel before showing the dialog. At the first show
// (FormActivate) Sample takes a copy of the edited label's font and its six
// effect values, and the controls show them. Each change of a control goes to
// Sample only, so Cancel leaves the edited label as it was; OK copies Sample's
// font and the six values into the edited label through its setters.
//
// The preset runs once, at the first show, and not on every activation: the
// dialog is activated again whenever a "What's this?" pop-up, the colour
// dialog or the help viewer hands the focus back, and a preset then would
// throw away what the user had chosen so far.

#include "objects/TGPLabel.h"

#include <memory>
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;

namespace qm {
class TColorDrop;
class TControlHost;
class TDialogButtonBar;
} // namespace qm

class TGFont3DEffects : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40008;
    // The depths the two depth lists offer: 0 to MaxListedDepth.
    static constexpr int MaxListedDepth = 10;

    explicit TGFont3DEffects(QWidget* parent = nullptr);
    ~TGFont3DEffects() override;

    // The label being edited; set by the opener before the dialog is shown.
    TGBaseLabel* EditLabel = nullptr;
    // The live sample in SampleBox (owned by the dialog).
    TGPLabel* Sample = nullptr;

    QLabel* ShadowDirectionLabel = nullptr;
    QComboBox* ShadowDirectionCombo = nullptr;
    QLabel* ShadowColorLabel = nullptr;
    qm::TColorDrop* ShadowColorCombo = nullptr;
    QLabel* ShadowDepthLabel = nullptr;
    QComboBox* ShadowDepthCombo = nullptr;
    QLabel* HighlightDirectionLabel = nullptr;
    QComboBox* HighlightDirectionCombo = nullptr;
    QLabel* HighlightColorLabel = nullptr;
    qm::TColorDrop* HighlightColorCombo = nullptr;
    QLabel* HighlightDepthLabel = nullptr;
    QComboBox* HighlightDepthCombo = nullptr;
    QLabel* FontColorLabel = nullptr;
    qm::TColorDrop* FontColorCombo = nullptr;
    // The white, framed sample area and the host that paints Sample in it.
    QFrame* SamplePanel = nullptr;
    qm::TControlHost* SampleBox = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The font and the six effect values the dialog edits, through To's setters.
    static void CopyEffects(const TGBaseLabel& From, TGBaseLabel& To);
    // Presets Sample from EditLabel and the controls from Sample.
    void FormActivate();
    void ShadowDirectionComboChange(int Index);
    void ShadowDepthComboChange(int Index);
    void ShadowColorComboChange(qm::TColor Value);
    void HighlightDirectionComboChange(int Index);
    void HighlightDepthComboChange(int Index);
    void HighlightColorComboChange(qm::TColor Value);
    void FontColorComboChange(qm::TColor Value);
    void OKButtonClick();
    void CancelbuttonClick();
    // Shows the sample with the change just made.
    void SampleChanged();

    std::unique_ptr<TGPLabel> m_sample;
    bool m_activated = false;
};
