#pragma once
// The pictures of the main window's buttons and of the About box, drawn in
// code: the twelve drawing tools, the three toggles (grid, snap, art), the
// button bar and the product picture. Icons carry a plain and a double
// resolution pixmap so they stay sharp on high-density screens. They need a
// QGuiApplication, like every pixmap.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qm {

inline constexpr int ToolPictureSize = 24;      // tool buttons and toggles
inline constexpr int ButtonBarPictureSize = 32; // the bottom button bar

// The tool button picture for a panel state, in the order of TLPanelState:
// 0 pointer, 1 text, 2 symbol, 3 counter, 4 multi-line text, 5 rectangle,
// 6 ellipse, 7 round rectangle, 8 line, 9 clip art, 10 supershape, 11 barcode.
// A null icon for any other number.
QIcon ToolButtonIcon(int panelState);

// "ShowGrid", "SnapToGrid" or "ShowArt"; a null icon for any other name.
QIcon ToggleIcon(const QString& name);

// "Save", "Cancel", "Print", "Help", "MouseHelp" or "Exit"; a null icon for
// any other name.
QIcon ButtonBarIcon(const QString& name);

// The About box's picture: a sheet of labels with a pen, 96 x 96.
QPixmap ProductPicture();

} // namespace qm
