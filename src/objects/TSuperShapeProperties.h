#pragma once
// TSuperShapeProperties: the "Super Shape Properties" dialog. It edits a
// private sample supershape, shown at 96 x 96 pixels in the silver "Sample"
// panel, so every change shows at once; the caller copies the edited
// shape's properties into Sample before showing the dialog and back after
// OK, through the setters (TSuperShape::CopyProperties).
//
// At the first show (FormActivate) the controls take the sample's values.
// The spin edits hand every change of their text to the sample, so a value
// outside a spin edit's range reaches the sample as the nearest bound; the
// lists and colour drop-downs act only on the user's choice. The panels of
// one group lie on top of each other and SetVisiblePanels shows the ones
// the shape and surface need.
//
// LastUsedImage keeps the texture used last, so switching the surface away
// from "Texture" (which empties the sample's texture) and back restores it.

#include "document/TBitmap.h"
#include "platform/Colors.h"

#include <memory>
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TSuperShape;

namespace qm {
class TColorDrop;
class TControlHost;
class TDialogButtonBar;
class TSpinEdit;
} // namespace qm

class TSuperShapeProperties : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40011;
    // The dialog's size, made larger where the fonts need more room.
    static constexpr int ClientWidth = 577;
    static constexpr int ClientHeight = 393;

    explicit TSuperShapeProperties(QWidget* parent = nullptr);
    ~TSuperShapeProperties() override;

    // The live sample (owned by the dialog) and the dialog's copy of the
    // edited shape's LastBitmapFileNameandPath.
    TSuperShape* Sample = nullptr;
    QString TexturePath;
    qm::TBitmap LastUsedImage;

    QGroupBox* ShapeGroup = nullptr;
    QComboBox* ShapeCombo = nullptr;
    QWidget* StarPanel = nullptr;
    qm::TSpinEdit* PointsOnStar = nullptr;
    qm::TSpinEdit* PercentinVector = nullptr;
    QWidget* RRPanel = nullptr;
    qm::TSpinEdit* RoundPercent = nullptr;
    QGroupBox* SurfaceGroup = nullptr;
    QComboBox* SurfaceTypeCombo = nullptr;
    QWidget* PatternPanel = nullptr;
    qm::TColorDrop* BackGroundColorCombo = nullptr;
    QWidget* FillPanel = nullptr;
    QComboBox* FillDirectionCombo = nullptr;
    qm::TColorDrop* BackGroundColorCombo2 = nullptr;
    qm::TColorDrop* GradientToColorCombo = nullptr;
    QWidget* ImagePanel = nullptr;
    QPushButton* LoadImageButton = nullptr;
    QGroupBox* ShadowGroup = nullptr;
    qm::TColorDrop* ShadowColorCombo = nullptr;
    QComboBox* ShadowOrientationCombo = nullptr;
    qm::TSpinEdit* ShadowDepthSpinner = nullptr;
    QGroupBox* OutlineGroup = nullptr;
    qm::TColorDrop* OutlineColorCombo = nullptr;
    QComboBox* OutlineStyleCombo = nullptr;
    qm::TSpinEdit* OutLineWidthSpinner = nullptr;
    qm::TControlHost* shapepanel = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

    // Shows the panels the sample's shape and surface need.
    void SetVisiblePanels();
    // "Load Texture": the texture browser on the sample's texture.
    void LoadImageButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void ShapeComboClick(int Index);
    void PointsOnStarChange();
    void PercentinVectorChange();
    void RoundPercentChange();
    void SurfaceTypeComboChange(int Index);
    void BackGroundColorComboChange(qm::TColor Value);
    void BackGroundColorCombo2Change(qm::TColor Value);
    void FillDirectionComboChange(int Index);
    void GradientToColorComboChange(qm::TColor Value);
    void ShadowColorComboChange(qm::TColor Value);
    void ShadowOrientationComboChange(int Index);
    void ShadowDepthSpinnerChange();
    void OutlineColorComboChange(qm::TColor Value);
    void OutlineStyleComboChange(int Index);
    void OutLineWidthSpinnerChange();
    void OKButtonClick();
    void CancelbuttonClick();
    void SampleChanged();

    std::unique_ptr<TSuperShape> m_sample;
    bool m_activated = false;
};
