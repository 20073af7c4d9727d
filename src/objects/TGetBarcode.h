#pragma once
// TGetBarcode: the "Barcode Properties" dialog of a barcode object: the
// symbology, the data (checked as it is typed, with the encoder's own message
// under the field), the human-readable line, the bar and background colours,
// a transparent background, the error level (for the codes that have one)
// and the rotation, with a live sample of the code as it will look. Data
// that does not encode keeps "Ok" available: the user may fix it later, and
// the object shows why it has no bars. The opener presets the values
// (SetValues) and, after OK, reads them back. The button bar gives "Ok",
// "Cancel", "Help" (topic 40020) and the help pointer; every control
// explains itself through "What's this?".

#include "objects/TBarcodeSymbol.h"
#include "platform/Colors.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {
class TDialogButtonBar;
}

class TGetBarcode : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40020;

    explicit TGetBarcode(QWidget* parent = nullptr);

    void SetValues(qm::TBarcodeSymbology Symbology, const QString& Data, bool ShowText,
                   qm::TColor BarColor, qm::TColor BackColor, bool Transparent,
                   qm::TBarcodeErrorLevel ErrorLevel, int Angle);
    qm::TBarcodeSymbology Symbology() const;
    QString Data() const;
    bool ShowText() const;
    qm::TColor BarColor() const { return m_barColor; }
    qm::TColor BackColor() const { return m_backColor; }
    bool Transparent() const;
    qm::TBarcodeErrorLevel ErrorLevel() const;
    int Angle() const;
    // The symbol the sample shows, encoded from the dialog's values.
    const qm::TBarcodeSymbol& SampleSymbol() const { return m_sample; }

    QLabel* SymbologyLabel = nullptr;
    QComboBox* SymbologyCombo = nullptr;
    QLabel* DataLabel = nullptr;
    QLineEdit* DataEdit = nullptr;
    QLabel* MessageLabel = nullptr;
    QCheckBox* ShowTextCheck = nullptr;
    QPushButton* BarColorButton = nullptr;
    QPushButton* BackColorButton = nullptr;
    QCheckBox* TransparentCheck = nullptr;
    QLabel* ErrorLevelLabel = nullptr;
    QComboBox* ErrorLevelCombo = nullptr;
    QLabel* AngleLabel = nullptr;
    QComboBox* AngleCombo = nullptr;
    QLabel* Sample = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

private:
    void OKButtonClick();
    void CancelbuttonClick();
    void BarColorButtonClick();
    void BackColorButtonClick();
    // Encodes the dialog's values again, shows the message and the sample.
    void UpdateSample();
    void ShowColor(QPushButton* Button, qm::TColor Color);

    qm::TColor m_barColor = qm::clBlack;
    qm::TColor m_backColor = qm::clWhite;
    qm::TBarcodeSymbol m_sample;
};
