#pragma once
// The pictures of the main window's buttons and of the About box, drawn in
// code: the pointer tool, Zoom to Fit, the three toggles (grid, snap, art), the button
// bar and the product picture, and the means the object kinds draw their
// own tool pictures with (the ink, pen and font of every picture, and Icon).
// Icons carry a plain and a double resolution pixmap so they stay sharp on
// high-density screens. They need a QGuiApplication, like every pixmap.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPen>
#include <QPixmap>
#include <QString>

class QPainter;

namespace qm {

inline constexpr int ToolPictureSize = 24;      // tool buttons and toggles
inline constexpr int ButtonBarPictureSize = 32; // the bottom button bar

// Paints a picture on a square of its nominal size in logical units.
using TPaintFn = void (*)(QPainter&);

// The outline colour of every picture, and the pale fill of the shapes.
inline const QColor PictureInk{20, 20, 30};
inline const QColor PictureFill{215, 235, 250};
// The ink in this width, with round joins and caps.
QPen InkPen(qreal width);
// The pictures' sans-serif face at this pixel size.
QFont PictureFont(int pixelSize, bool bold = true);

// The icon of a picture of this nominal size, antialiased.
QIcon Icon(TPaintFn paint, int size);

// The pointer tool's button picture.
QIcon PointerIcon();

// The Zoom to Fit button's picture.
QIcon ZoomToFitIcon();

// "ShowGrid", "SnapToGrid" or "ShowArt"; a null icon for any other name.
QIcon ToggleIcon(const QString& name);

// "Save", "Cancel", "Print", "Help", "MouseHelp" or "Exit"; a null icon for
// any other name.
QIcon ButtonBarIcon(const QString& name);

// The About box's picture: a sheet of labels with a pen, 96 x 96, drawn at
// the device pixel ratio Ratio (so 192 x 192 pixels on a screen scaled by 2).
QPixmap ProductPicture(qreal Ratio = 1.0);

} // namespace qm
