#pragma once
// TUserEditLabelLayout: the "User Defined Label Layout" dialog, where the user
// describes a label stock no template fits: label size, labels across and
// down, margins, pitches, paper size and label shape.
//
// The caller fills the public fields in inches (SetLayout does it from a
// layout), shows the dialog modally and, after OK, reads them back, again in
// inches (ResultLayout completes them as a user-defined layout):
//
//     TUserEditLabelLayout dialog(mainWindow);
//     dialog.SetLayout(CurrentLayout);
//     if (dialog.exec() == QDialog::Accepted)
//         CurrentLayout = qm::DocumentPrecision(dialog.ResultLayout());
//
// The dialog opens in inches; the user can switch to millimetres and back
// any number of times. The eight length fields then pass their values
// through the 32-bit float fields, which serve as scratch values meanwhile,
// and show them in the unit's format: "#0.0##" for inches, whole
// millimetres ("##0") for millimetres. Leaving a field takes the number it
// shows; leaving the label width or height raises the pitch that is smaller.
// OK takes every field (millimetres converted and rounded to 1/1000 inch),
// checks the result with ValidLabel and closes only when it passes.
//
// "Help" opens topic 1050; the "What's this?" texts show in help windows at
// most 200 pixels wide.
//
// "Save as Stock…" takes and checks the fields as Ok does, without closing,
// asks for a name and keeps the layout among the user's own stocks
// (TUserStocks), which the template dialog lists under "My stocks".

#include "document/TLabelLayout.h"
#include "document/TSheetFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {
class TDialogButtonBar;
class TNumEdit;
class TSpinEdit;
class TWhatsThis;
} // namespace qm

class TUserEditLabelLayout : public QDialog, public qm::TSheetFields
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1050;
    static constexpr int WhatsThisWidth = 200;

    explicit TUserEditLabelLayout(QWidget* parent = nullptr);
    ~TUserEditLabelLayout() override;

    // Controls.
    QRadioButton* Inchesbutton = nullptr;
    QRadioButton* MMButton = nullptr;
    qm::TNumEdit* elblwidth = nullptr;
    qm::TNumEdit* elblHeight = nullptr;
    qm::TNumEdit* eHorizPitch = nullptr;
    qm::TNumEdit* eVertPitch = nullptr;
    qm::TSpinEdit* enbracross = nullptr;
    qm::TSpinEdit* enbrdown = nullptr;
    qm::TNumEdit* eleftmarg = nullptr;
    qm::TNumEdit* etopmarg = nullptr;
    QComboBox* epapersize = nullptr;
    qm::TNumEdit* esheetwidth = nullptr;
    qm::TNumEdit* esheetdepth = nullptr;
    QComboBox* eLabelShape = nullptr;
    QLabel* elblwidthLabel = nullptr;
    QLabel* elblHeightLabel = nullptr;
    QLabel* eHorizPitchLabel = nullptr;
    QLabel* eVertPitchLabel = nullptr;
    QLabel* enbracrossLabel = nullptr;
    QLabel* enbrdownLabel = nullptr;
    QLabel* eleftmargLabel = nullptr;
    QLabel* etopmargLabel = nullptr;
    QLabel* epapersizeLabel = nullptr;
    QLabel* esheetwidthLabel = nullptr;
    QLabel* esheetdepthLabel = nullptr;
    QLabel* eLabelShapeLabel = nullptr;
    qm::TDialogButtonBar* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;
    QPushButton* SaveAsStockButton = nullptr;

    // State, lengths in inches.
    bool Initializing = true;
    // (The sheet's lengths, counts and paper code, at most 5 characters:
    // TSheetFields.)
    QString LabelShape;

    // The fields from a layout (before the dialog is shown).
    void SetLayout(const qm::TLabelLayout& Layout);
    // The fields as a user-defined layout: named "USER DEFINED", no printer
    // type, product type or art, no centre gaps.
    qm::TLabelLayout ResultLayout() const;

    qm::TWhatsThis& WhatsThis();
    bool InMillimetres() const;

    // Handlers.
    void FormCreate();
    void FormActivate();
    void InchesbuttonClick();
    void MMButtonClick();
    void epapersizeClick(int Index);
    void elblwidthExit();
    void elblHeightExit();
    void OkButtonClick();
    // Takes the fields into the layout and checks it as Ok does (the
    // messages and the question included); true when it may be kept.
    bool TakeFields();
    bool ValidLabel();
    // When labels run past the sheet: says how many would not print and
    // asks whether to keep the layout; true to keep it.
    bool KeepLabelsOffSheet();
    void CancelbuttonClick();
    void SaveAsStockButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void applyUnitFormat(bool Millimetres);
    // Shows the length fields in the other unit: the handlers of both buttons.
    void switchUnits(bool Millimetres);
    // The eight length fields and their values, in the same order.
    std::array<qm::TNumEdit*, 8> lengthFields() const;
    std::array<float*, 8> lengthValues();

    bool m_shown = false;
};
