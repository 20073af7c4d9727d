#pragma once
// TSpinButton: a pair of small up and down arrow buttons stacked on top of each
// other, with no value of its own; the owner reacts to UpClick and DownClick.

#include <QWidget>

class QToolButton;

namespace qm {

class TSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace qm
