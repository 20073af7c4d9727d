#pragma once
// TGetCounter: the "Counter" dialog of a counter object: the text before the
// number, the starting number (any value, negative too), how many labels
// repeat each number (1 to 999), the text after it and the least number of
// digits (0 to 9). The opener presets the five fields and, after OK, reads
// them back; Cancel hands nothing back. The button bar gives "Ok", "Cancel",
// "Help" (topic 40006) and the help pointer; every field explains itself
// through "What's this?".

#include <QDialog>

class QLabel;
class QLineEdit;

namespace qm {
class TDialogButtonBar;
class TSpinEdit;
} // namespace qm

class TGetCounter : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40006;

    explicit TGetCounter(QWidget* parent = nullptr);

    QLabel* TextBeforeLabel = nullptr;
    QLineEdit* TextBefore = nullptr;
    QLabel* StartingNumberLabel = nullptr;
    qm::TSpinEdit* StartingNumber = nullptr;
    QLabel* RepeatForLabel = nullptr;
    qm::TSpinEdit* RepeatFor = nullptr;
    QLabel* TextAfterLabel = nullptr;
    QLineEdit* TextAfter = nullptr;
    QLabel* LeadingZerosLabel = nullptr;
    qm::TSpinEdit* LeadingZeros = nullptr;
    QLabel* DigitsLabel = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

private:
    void OKButtonClick();
    void CancelbuttonClick();
};
