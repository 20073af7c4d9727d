#pragma once
// TNumEdit: a one-line edit box for a number. It holds the number as Value
// and shows it through a display format ("#0.0##", "##0"); the number shown
// may be rounded, the value is not. When the user leaves the box after
// editing it, the box takes the number its text shows as its value (a text
// that is not a number gives the number its digits and decimal separator
// form) and shows it again; a box the focus only passed through keeps its
// value, and read-only boxes have nothing to take.
//
// Typing is limited to digits and one "." with at most Digits digits in all
// and Decimals after the separator (none when Decimals is 0).
//
// FormatFloat is the formatting the display format stands for: sections
// "positive;negative;zero", in each '0' a digit always shown, '#' one shown
// when needed, '.' the decimal separator, anything else shown as it stands.
// Values are first taken to 15 significant digits and then rounded to the
// places the format has, halves away from zero.

#include <QLineEdit>

namespace qm {

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const { return m_value; }
    void SetValue(double Value);

    int Decimals() const { return m_decimals; }
    void SetDecimals(int Decimals);
    int Digits() const { return m_digits; }
    void SetDigits(int Digits);
    // Empty: the value with Decimals fixed places.
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& Format);

    // The value becomes the number shown (nothing for a read-only box).
    void TakeShownNumber();
    // What leaving the box does: TakeShownNumber when the text was edited,
    // then Exit.
    void Leave();

    static QString FormatFloat(const QString& Format, double Value);
    // The number in Text: the text itself when it is one, else the number
    // its digits and its first decimal separator form (0 without digits).
    static double NumberIn(const QString& Text);

signals:
    // The user left the box, after it took the number shown.
    void Exit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowValue();
    void UpdateValidator();

    double m_value = 0;
    int m_decimals = 3;
    int m_digits = 6;
    QString m_displayFormat;
};

} // namespace qm
