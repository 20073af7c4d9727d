#include "objects/TextMenus.h"

#include "platform/MainForm.h"
#include "platform/TColorDrop.h"

#include <QAction>
#include <QFontDialog>
#include <QMenu>

namespace qm {

namespace {

// The menu order of the alignments.
constexpr std::array<TAlignment, 3> kAlignmentOrder{taLeftJustify, taCenter, taRightJustify};

} // namespace

std::array<QAction*, 3> AddAlignmentMenu(TGGraphicControl& Object, QMenu& Menu,
                                         const std::function<void(TAlignment)>& Choose)
{
    static const std::array<const char*, 3> captions{"Left", "Center", "Right"};
    std::array<QAction*, 3> items{};
    QMenu* alignment = Menu.addMenu(QStringLiteral("Alignment"));
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* item = alignment->addAction(QLatin1String(captions[i]));
        item->setCheckable(true);
        const TAlignment value = kAlignmentOrder[i];
        Object.MenuCommand(item, [Choose, value]() { Choose(value); });
        items[i] = item;
    }
    return items;
}

void CheckAlignment(const std::array<QAction*, 3>& Items, TAlignment Value)
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i])
            Items[i]->setChecked(kAlignmentOrder[i] == Value);
}

std::optional<TFont> ChooseFont(const TFont& Current)
{
    QFontDialog dialog(Current.ToQFont(), MainForm());
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    const TColorDrop* color = TColorDrop::AddToFontDialog(dialog, Current.Color());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TFont value(Current);
    // The dialog hands the size in points; the colour is the one shown,
    // the object's own unless the user picked another.
    value.Assign(dialog.selectedFont());
    value.SetColor(color->Color());
    return value;
}

} // namespace qm
