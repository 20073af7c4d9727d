#pragma once
// "What's this?" help. A form registers one text per control (TWhatsThis);
// the control's context menu offers "What's this?", the help-pointer button
// enters Qt's What's-This mode, and either shows the text in a small pop-up in
// colour 15269887 (pale yellow), at most 300 pixels wide (or the form's own
// maximum), closed by a click or a key, with the line "Click here or press F1
// for more..."; clicking the pop-up or pressing F1 opens the form's help topic.
//
// The texts are also given to Qt (QWidget::setWhatsThis) so that Qt's mode
// knows which controls have help; one application event filter then catches
// Qt's What's-This request for a registered control and shows our pop-up in
// place of Qt's. Texts may hold line breaks; an empty line separates
// paragraphs.

#include <QHash>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <vector>

class QWidget;
class QMenu;

namespace qm {

class TWhatsThis
{
public:
    // form owns the context menu; MaxWidth is the pop-up's widest extent.
    TWhatsThis(QWidget* form, int HelpContext, int MaxWidth = 300);
    ~TWhatsThis();
    TWhatsThis(const TWhatsThis&) = delete;
    TWhatsThis& operator=(const TWhatsThis&) = delete;

    // Gives control the text and the "What's this?" context menu. Child
    // widgets of the control that would show a context menu of their own
    // (the edit field of a spin box) pass the request on to the control.
    void Add(QWidget* control, const QString& text);
    QString TextFor(const QWidget* control) const;
    int HelpContext() const { return m_helpContext; }
    // The context menu of the registered controls ("WhatsThisMenu", whose one
    // item "Whatsthis" reads "What's this?").
    QMenu* WhatsThisMenu() const;

    // Shows the pop-up for control at global position pos.
    void Show(QWidget* control, QPoint pos);
    // The help-pointer button: the next click on a control shows its text.
    static void EnterMode();

    static QWidget* CurrentPopup(); // the visible pop-up, if any (tests read it)

private:
    void openMenu(QWidget* control, QPoint globalPos);

    QPointer<QWidget> m_form;
    int m_helpContext;
    int m_maxWidth;
    QHash<const QWidget*, QString> m_texts;
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_menuControl; // the control the menu was opened on
    QPoint m_menuPos;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace qm
