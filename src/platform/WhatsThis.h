#pragma once
// "What's this?" help. A form registers one text per control (TWhatsThis);
// the control's context menu offers "What's this?", the help-pointer button
// enters Qt's What's-This mode, and either shows the text in a small pop-up in
// colour 15269887 (pale yellow), at most 300 pixels wide, closed by a click or
// a key, with the line "Click here or press F1 for more..."; clicking the
// pop-up or pressing F1 opens the form's help topic.

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;
class QMenu;

namespace qm {

class TWhatsThis
{
public:
    TWhatsThis(QWidget* form, int HelpContext);

    // Gives control the text and the "What's this?" context menu.
    void Add(QWidget* control, const QString& text);
    QString TextFor(const QWidget* control) const;

    // Shows the pop-up for control at global position pos.
    void Show(QWidget* control, QPoint pos);
    // The help-pointer button: the next click on a control shows its text.
    static void EnterMode();

    static QWidget* CurrentPopup(); // the visible pop-up, if any (tests read it)

private:
    QPointer<QWidget> m_form;
    int m_helpContext;
    QHash<const QWidget*, QString> m_texts;
};

} // namespace qm
