#pragma once
// TSpinEdit: a whole-number edit box with spin arrows (TSpinButton) beside
// it, holding its value within MinValue..MaxValue. The text may be anything
// while the user types (digits and a sign); reading Value takes the text as a
// whole number within the range, a text that is not one counting as
// MinValue, and leaving the box shows that value. The arrows and the Up and
// Down keys step by Increment (one unless set) within the range.

#include <QWidget>

class QLineEdit;

namespace qm {

class TSpinButton;

class TSpinEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void SetRange(int MinValue, int MaxValue);
    // No limits: any 32-bit value, and a text that is not a number counts
    // as 0 (not as the lowest value).
    void SetNoLimits();
    int Increment() const { return m_increment; }
    void SetIncrement(int Value) { m_increment = Value; }

    int Value() const;
    // Kept within the range.
    void SetValue(int Value);
    QString Text() const;

    QLineEdit* Edit() const { return m_edit; }
    TSpinButton* Button() const { return m_button; }

    // The text becomes Value() again.
    void TakeValue();
    // What leaving the box does: TakeValue, then Exit.
    void Leave();

signals:
    void Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int Delta);

    QLineEdit* m_edit;
    TSpinButton* m_button;
    int m_min = 0;
    int m_max = 100;
    bool m_noLimits = false;
    int m_increment = 1;
};

} // namespace qm
