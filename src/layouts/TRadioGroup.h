#pragma once
// TRadioGroup: a captioned group of radio buttons, one of which is selected
// (ItemIndex, -1 for none), laid out in Columns columns filled top to
// bottom. Click is emitted whenever the selection changes, by the user or by
// SetItemIndex, as the catalogue dialog's filters expect.

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString& Caption, const QStringList& Items, int Columns, QWidget* parent);

    int ItemIndex() const;
    void SetItemIndex(int Index);
    int Count() const { return int(m_buttons.size()); }
    QRadioButton* Button(int Index) const;

signals:
    void Click();

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_buttons;
};
