#include "objects/ShapeMenus.h"

#include "platform/Rounding.h"
#include "surface/TGGraphicControl.h"

#include <QAction>
#include <QMenu>

namespace qm {

std::array<QAction*, 10> AddThicknessMenu(TGGraphicControl& Object, QMenu& Menu,
                                          const std::function<void(int)>& SetWidth)
{
    std::array<QAction*, 10> items{};
    QMenu* thickness = Menu.addMenu(QStringLiteral("Line Thickness"));
    for (int n = 1; n <= 10; ++n) {
        QAction* item = thickness->addAction(QStringLiteral("%1 Point").arg(n));
        item->setCheckable(true);
        Object.MenuCommand(item, [SetWidth, n]() { SetWidth(n); });
        items[std::size_t(n - 1)] = item;
    }
    return items;
}

void CheckThickness(const std::array<QAction*, 10>& Items, int Width)
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i])
            Items[i]->setChecked(int(i) + 1 == Width);
}

int ZoomedPenWidth(int Width, float Zoom, bool RaiseToOne)
{
    if (Zoom == 1.0f)
        return Width;
    // At zoom 0.25 a width of 1 rounds to 0; RaiseToOne makes it 1, while a width of 0 stays 0.
    int w = static_cast<int>(Round(double(Width) * double(Zoom)));
    if (RaiseToOne && w == 0 && Width > 0)
        w = 1;
    return w;
}

} // namespace qm
