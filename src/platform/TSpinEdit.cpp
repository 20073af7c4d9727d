/*
 * Keeps the number only as the text of the line edit: reading parses and clamps that text, writing
 * replaces it. Arrow clicks and the Up and Down keys both end in Step, which reads, adds and
 * writes back. An event filter on the line edit turns its loss of focus into Leave, so the text is
 * settled before Exit goes out.
 */
#include "platform/TSpinEdit.h"

#include "platform/TSpinButton.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <limits>

namespace qm {

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new TSpinButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    m_edit->setObjectName(QStringLiteral("SpinText"));
    // A sign and up to ten digits: enough for any 32-bit value, nothing more.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), m_edit));
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_button, &TSpinButton::UpClick, this, [this] { Step(m_increment); });
    connect(m_button, &TSpinButton::DownClick, this, [this] { Step(-m_increment); });
    SetValue(0);
}

void TSpinEdit::SetRange(int MinValue, int MaxValue)
{
    m_min = MinValue;
    // Keeps the lower limit at or below the upper one, which the clamping calls require.
    m_max = qMax(MinValue, MaxValue);
    SetValue(Value());
}

void TSpinEdit::SetNoLimits()
{
    // Set before SetRange, which rereads the text: an empty box must become 0 here, not the lowest
    // int.
    m_noLimits = true;
    SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int TSpinEdit::Value() const
{
    bool ok = false;
    // Ten digits can exceed an int, so 9999999999 is parsed in 64 bits and then clamped to m_max.
    const qlonglong v = m_edit->text().trimmed().toLongLong(&ok);
    if (!ok)
        return m_noLimits ? 0 : m_min;
    return int(std::clamp<qlonglong>(v, m_min, m_max));
}

void TSpinEdit::SetValue(int Value)
{
    m_edit->setText(QString::number(qBound(m_min, Value, m_max)));
}

QString TSpinEdit::Text() const
{
    return m_edit->text();
}

void TSpinEdit::TakeValue()
{
    const QString shown = QString::number(Value());
    if (m_edit->text() != shown)
        m_edit->setText(shown);
}

void TSpinEdit::Leave()
{
    TakeValue();
    emit Exit();
}

void TSpinEdit::Step(int Delta)
{
    // The 64-bit sum cannot overflow near the int limits; 98 plus 5 with a maximum of 100 gives
    // 100.
    const qlonglong next = qlonglong(Value()) + Delta;
    SetValue(int(std::clamp<qlonglong>(next, m_min, m_max)));
    m_edit->selectAll();
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        // Opening the context menu is not leaving the box.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            Leave();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? m_increment : -m_increment);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
