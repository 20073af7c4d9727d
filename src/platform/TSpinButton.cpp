/*
 * Builds the two arrow buttons and chains each one's clicked signal straight to a signal of the
 * widget, so holding a button down repeats that signal.
 */
#include "platform/TSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setObjectName(QStringLiteral("UpButton"));
    m_down->setObjectName(QStringLiteral("DownButton"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(18, 13);
        // A click on an arrow leaves the keyboard focus where it was, so an edit box beside it is
        // not left.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(m_down, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

} // namespace qm
