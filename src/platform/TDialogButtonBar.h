#pragma once
// TDialogButtonBar: the grey bar along the bottom of the program's dialogs,
// holding "Ok" (the default button), "Cancel", "Help" and the picture-only
// help-pointer button. "Help" opens the dialog's help topic and the
// help-pointer button starts "What's this?" mode by themselves; what "Ok"
// and "Cancel" do is the dialog's business (OKButtonClick, CancelbuttonClick),
// so the bar leaves them unconnected. Escape still cancels through the
// dialog's own reject().
//
// The bar also owns the dialog's "What's this?" table (WhatsThis), so every
// dialog registers its control texts in one place, the four buttons
// included with the texts the dialog gives them.

#include "platform/WhatsThis.h"

#include <memory>
#include <QFont>
#include <QFrame>

class QAbstractItemView;
class QDialog;
class QPushButton;

namespace qm {

class TDialogButtonBar : public QFrame
{
public:
    // MaxWidth: the widest the dialog's "What's this?" pop-ups grow.
    TDialogButtonBar(QDialog* Dialog, int HelpContext, int MaxWidth = 300);
    ~TDialogButtonBar() override;

    // Registers the pop-up texts of "Ok", "Cancel" and "Help".
    void SetButtonTexts(const QString& OkText, const QString& CancelText, const QString& HelpText);

    TWhatsThis& WhatsThis() { return *m_whatsThis; }

    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;

private:
    std::unique_ptr<TWhatsThis> m_whatsThis;
};

// Centres a dialog over the main form (platform/MainForm.h), or the screen
// when there is none.
void CenterOverMainForm(QWidget* Dialog);

// Enter in View opens its current item (activated, as a double click does)
// and goes no further: a folder list that let the key on to the dialog would
// also press the default button and close the dialog on the folder.
void OpenOnEnter(QAbstractItemView* View);

// A single click on an item of View opens it (activated, as Enter does). The
// double click users know from older browsers opens nothing further: the
// first click has already opened the item, and whatever the list shows
// under the pointer by then is not what the user aimed at.
void OpenOnClick(QAbstractItemView* View);

// The font the program's fixed-size forms are laid out in: Arial, 11 pixels.
QFont FormFont();

} // namespace qm
