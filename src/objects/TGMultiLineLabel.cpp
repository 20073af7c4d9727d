#include "objects/TGMultiLineLabel.h"

#include "document/TClassInfo.h"
#include "objects/TMultiLineTextEditor.h"
#include "platform/MainForm.h"

#include <QAction>
#include <QMenu>

TGMultiLineLabel::TGMultiLineLabel(qm::TComponent* AOwner) : TGMultiLineBaseLabel(AOwner) {}

const qm::TClassInfo& TGMultiLineLabel::StaticClassInfo()
{
    static const qm::TClassInfo info(QStringLiteral("TGMultiLineLabel"),
                                     &TGMultiLineBaseLabel::StaticClassInfo(), {}, {},
                                     qm::CreatorFor<TGMultiLineLabel>());
    return info;
}

void TGMultiLineLabel::BuildObjectMenu()
{
    TGMultiLineBaseLabel::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Text")), [this]() { EditLines(); });
    WordWrapItem = menu.addAction(QStringLiteral("Word Wrap"));
    WordWrapItem->setCheckable(true);
    WordWrapItem->setChecked(WordWrap());
    MenuCommand(WordWrapItem, [this]() { WordWrapClick(); });
}

void TGMultiLineLabel::WordWrapClick()
{
    SetWordWrap(!WordWrap());
    // The click has already flipped the item's own mark; setting it from the property keeps the
    // two equal.
    if (WordWrapItem)
        WordWrapItem->setChecked(WordWrap());
}

bool TGMultiLineLabel::TakeLinesFromEditor()
{
    TMultiLineTextEditor dialog(qm::MainForm());
    dialog.SetEditedFont(Font());
    dialog.SetLines(Items().Lines());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    qm::TStringList lines;
    lines.SetLines(dialog.Lines());
    SetItems(lines);
    // Without this the wrapped lines would still hold the old text.
    RewrapLines();
    return true;
}

bool TGMultiLineLabel::EditLines()
{
    if (!TakeLinesFromEditor())
        return false;
    NotifyChanged();
    return true;
}

void TGMultiLineLabel::EditObject()
{
    // The editor runs its own event loop, in which this object can be destroyed; the token tells
    // so without touching a member.
    const std::weak_ptr<int> alive = LifeToken();
    const QRect before = BoundsRect();
    const bool taken = TakeLinesFromEditor();
    if (alive.expired())
        return;
    SizeToLines(true);
    // After Cancel a report goes out only if the fitting changed the bounds.
    if (taken || BoundsRect() != before)
        NotifyChanged();
}
