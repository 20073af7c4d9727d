#include "layouts/TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Items, int Columns,
                         QWidget* parent)
    : QGroupBox(Caption, parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto* grid = new QGridLayout(this);
    // Narrow margins and gaps, so that the longest choices ("File Folder
    // Labels" beside "Index Products") fit their columns whole.
    grid->setContentsMargins(1, 2, 0, 2);
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(0);
    const int columns = qMax(1, Columns);
    const int rows = int((Items.size() + columns - 1) / columns);
    for (int i = 0; i < Items.size(); ++i) {
        auto* b = new QRadioButton(Items[i], this);
        m_group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
        m_buttons.push_back(b);
        // A column is never narrower than its widest choice needs.
        const int column = i / rows;
        grid->setColumnMinimumWidth(column,
                                    qMax(grid->columnMinimumWidth(column), b->sizeHint().width()));
        // Only the button turned on reports, so one change is one Click.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit Click();
        });
    }
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int Index)
{
    if (Index == ItemIndex())
        return;
    if (Index >= 0 && Index < Count()) {
        m_buttons[std::size_t(Index)]->setChecked(true);
    } else if (QAbstractButton* on = m_group->checkedButton()) {
        m_group->setExclusive(false);
        on->setChecked(false);
        m_group->setExclusive(true);
    }
}

QRadioButton* TRadioGroup::Button(int Index) const
{
    return Index >= 0 && Index < Count() ? m_buttons[std::size_t(Index)] : nullptr;
}
