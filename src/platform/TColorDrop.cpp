#include "platform/TColorDrop.h"

#include <QApplication>
#include <algorithm>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

namespace qm {

namespace {

QIcon Swatch(TColor Value)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorToQColor(Value));
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel more than the given size: 15 by 11
    // here reaches the right and bottom edges of the 16 by 12 pixmap.
    p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

const std::array<TColorDrop::TNamedColor, 16>& TColorDrop::StandardColors()
{
    static const std::array<TNamedColor, 16> colors{{
        {clBlack, "Black"},
        {clMaroon, "Maroon"},
        {clGreen, "Green"},
        {clOlive, "Olive"},
        {clNavy, "Navy"},
        {clPurple, "Purple"},
        {clTeal, "Teal"},
        {clGray, "Gray"},
        {clSilver, "Silver"},
        {clRed, "Red"},
        {clLime, "Lime"},
        {clYellow, "Yellow"},
        {clBlue, "Blue"},
        {clFuchsia, "Fuchsia"},
        {clAqua, "Aqua"},
        {clWhite, "White"},
    }};
    return colors;
}

TColorDrop::TColorDrop(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(16, 12));
    for (const TNamedColor& c : StandardColors())
        addItem(Swatch(c.Color), QLatin1String(c.Name), QVariant::fromValue(c.Color));
    // This entry carries no colour data and is recognised by being last, so nothing may be
    // appended after it.
    addItem(QStringLiteral("Other..."));
    ShowColor();
    // activated comes from the user only (a click in the list, the arrow keys,
    // the wheel), so presetting never reports a change.
    connect(this, &QComboBox::activated, this, &TColorDrop::ItemActivated);
}

void TColorDrop::SetColor(TColor Value)
{
    m_color = Value;
    ShowColor();
}

void TColorDrop::ShowColor()
{
    for (int i = 0; i < int(StandardColors().size()); ++i)
        if (StandardColors()[std::size_t(i)].Color == m_color) {
            setCurrentIndex(i);
            return;
        }
    // The custom entry keeps the last colour that is not a standard one, so
    // the user can go back to it after trying a standard colour.
    if (m_customIndex < 0) {
        // Inserting at the index of "Other..." pushes that entry down: with sixteen colours,
        // "Custom" takes index 16 and "Other..." moves to 17. This happens once; later custom
        // colours reuse the entry.
        m_customIndex = OtherIndex();
        insertItem(m_customIndex, QStringLiteral("Custom"));
    }
    setItemIcon(m_customIndex, Swatch(m_color));
    setItemData(m_customIndex, QVariant::fromValue(m_color));
    setCurrentIndex(m_customIndex);
}

void TColorDrop::ItemActivated(int Index)
{
    if (Index == OtherIndex()) {
        PickOther();
        return;
    }
    const QVariant data = itemData(Index);
    if (!data.isValid())
        return;
    const TColor chosen = data.value<TColor>();
    if (chosen == m_color)
        return;
    m_color = chosen;
    ShowColor();
    m_picked = true;
    emit ColorChanged(m_color);
}

std::optional<TColor> PickColor(TColor Current, QWidget* Parent)
{
    QColorDialog dialog(ColorToQColor(Current), Parent ? Parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QColorToColor(dialog.selectedColor());
}

void TColorDrop::PickOther()
{
    const std::optional<TColor> picked = PickColor(m_color, window());
    if (!picked || *picked == m_color) {
        ShowColor(); // back to the colour shown before
        return;
    }
    m_color = *picked;
    ShowColor();
    m_picked = true;
    emit ColorChanged(m_color);
}

TColorDrop* TColorDrop::AddToFontDialog(QFontDialog& Dialog, TColor Color)
{
    auto* drop = new TColorDrop(&Dialog);
    drop->setObjectName(QStringLiteral("ColorDrop"));
    drop->SetColor(Color);
    const QList<QGroupBox*> groups = Dialog.findChildren<QGroupBox*>();
    const auto effects =
        std::find_if(groups.begin(), groups.end(), [](QGroupBox* g) { return g->layout(); });
    if (effects != groups.end())
        (*effects)->layout()->addWidget(drop);
    else if (Dialog.layout())
        Dialog.layout()->addWidget(drop);
    return drop;
}

} // namespace qm
