#pragma once
// TPrintFineTune: the printer fine-tuning dialog ("Printer Fine-Tuning").
// Four panels nudge where printing starts (top and left margin) and stretch
// or shrink the spacing between labels (vertical and horizontal), each in
// steps of 1/32 inch within -8..+8. The down arrow always means "more"
// (later, further right, wider). The dialog works on its own copy of the
// settings: OK writes the copy back into the caller's settings, Cancel
// leaves them as they were; saving the preferences is the caller's part.
//
// "Print Alignment Sheet" prints one sheet of the caller's stock (Layout)
// with the values shown now (TPrintJob::PrintAlignmentSheet) on the current
// printer, through the print status window; the line beside it says how to
// read the sheet. Without a printable layout the button is disabled.

#include "document/TFineTuning.h"
#include "document/TLabelLayout.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace qm {
class TDialogButtonBar;
class TSpinButton;
} // namespace qm

class TPrintFineTune : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinValue = qm::MinFineTuning;
    static constexpr int MaxValue = qm::MaxFineTuning;

    // Settings is read now and written only by OK.
    explicit TPrintFineTune(qm::TFineTuning& Settings, QWidget* parent = nullptr);
    ~TPrintFineTune() override;

    // The dialog's own copy of the four values.
    qm::TFineTuning Values;
    // The stock the alignment sheet is printed for (set before showing).
    qm::TLabelLayout Layout;
    static const QString AlignmentHintText;

    qm::TSpinButton* TopMarginSpinner = nullptr;
    qm::TSpinButton* LeftMarginSpinner = nullptr;
    qm::TSpinButton* VerticalSpacingSpinner = nullptr;
    qm::TSpinButton* HorizontalSpacingSpinner = nullptr;
    QLabel* lTopMarginNudge = nullptr;
    QLabel* LLeftMarginNudge = nullptr;
    QLabel* LVerticalSpacing = nullptr;
    QLabel* LHorizontalSpacing = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;
    QPushButton* DefaultButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;
    QPushButton* AlignmentSheetButton = nullptr;
    QLabel* AlignmentHint = nullptr;

    // "Decrease by 3/32"", "None", "Increase by 5/32"".
    static QString ValueText(int Value);

    // Handlers.
    void FormCreate();
    void FormActivate();
    void ShowValues();
    void TopMarginSpinnerUpClick();
    void TopMarginSpinnerDownClick();
    void LeftMarginSpinnerUpClick();
    void LeftMarginSpinnerDownClick();
    void VerticalSpacingSpinnerUpClick();
    void VerticalSpacingSpinnerDownClick();
    void HorizontalSpacingSpinnerUpClick();
    void HorizontalSpacingSpinnerDownClick();
    void OKButtonClick();
    void CancelbuttonClick();
    void DefaultButtonClick();
    void AlignmentSheetButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    // One step: down adds 1 below MaxValue, up takes 1 off above MinValue.
    static void StepDown(int& Value);
    static void StepUp(int& Value);

    qm::TFineTuning& m_settings;
};
