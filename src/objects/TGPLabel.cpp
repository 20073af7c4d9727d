#include "objects/TGPLabel.h"

#include "document/TClassInfo.h"
#include "objects/TGetLabelText.h"
#include "platform/MainForm.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

TGPLabel::TGPLabel(qm::TComponent* AOwner) : TGBaseLabel(AOwner) {}

const qm::TClassInfo& TGPLabel::StaticClassInfo()
{
    static const qm::TClassInfo info(QStringLiteral("TGPLabel"), &TGBaseLabel::StaticClassInfo(), {}, {},
                                     qm::CreatorFor<TGPLabel>());
    return info;
}

void TGPLabel::BuildObjectMenu()
{
    TGBaseLabel::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    QAction* text = menu.addAction(QStringLiteral("Text"));
    text->setData(1000);
    MenuCommand(text, [this]() { EditText(); });
    AddRotationMenu();
}

void TGPLabel::EditFont()
{
    TGBaseLabel::EditFont();
    // The same caption has another extent in a new font. This runs after Cancel too, as the base
    // returns no result.
    FitToText();
}

bool TGPLabel::EditText()
{
    TGetLabelText dialog(qm::MainForm());
    dialog.Edit1->setText(Caption());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetCaption(dialog.Edit1->text());
    FitToText();
    Invalidate();
    return true;
}

void TGPLabel::EditObject()
{
    // The result is dropped: on Cancel the object keeps its caption.
    EditText();
}
