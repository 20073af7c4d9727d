/*
 * Builds a modal dialog around one edit box and closes it with accept or reject. The text lives in
 * the box alone: TGPLabel::EditText fills it before exec and reads it after OK, so the handlers
 * copy nothing.
 */
#include "objects/TGetLabelText.h"

#include "platform/TDialogButtonBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGetLabelText::TGetLabelText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetLabelText"));
    setWindowTitle(QStringLiteral("Text"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Enter Text"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The dialog is fixed at its size hint, so this minimum also decides how wide it gets.
    Edit1->setMinimumWidth(320);
    Label1->setBuddy(Edit1);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    ButtonBar->WhatsThis().Add(Edit1, QStringLiteral("Enter the text you wish displayed here"));
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGetLabelText::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this,
            &TGetLabelText::CancelbuttonClick);

    // The margins sit on this inner layout, so that the button bar below can span the whole width.
    auto* entry = new QVBoxLayout;
    entry->setContentsMargins(12, 12, 12, 12);
    entry->addWidget(Label1);
    entry->addWidget(Edit1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(entry);
    all->addWidget(ButtonBar);

    // The edit box is the first control, so the dialog opens with the focus in it.
    Edit1->setFocus();
    // Follows the layouts, which supply the hint, and precedes the centring, which needs the final
    // size.
    setFixedSize(sizeHint());
    qm::CenterOverMainForm(this);
}

void TGetLabelText::OKButtonClick()
{
    accept();
}

void TGetLabelText::CancelbuttonClick()
{
    // Esc ends here as well in effect, since QDialog answers it with reject.
    reject();
}
