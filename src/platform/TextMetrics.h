#pragma once
// Font sizes and text metrics the way the label objects' layout code reckons
// with them, mapped onto Qt in this one place, so that a line height, a
// leading or a text width means the same when an object lays itself out,
// paints itself and prints itself.
//
// A font of s points at p pixels per inch has an em of MulDiv(s, p, 72)
// pixels (the character height). The classic metrics of such a font are:
// - Height: the cell height, ascent + descent;
// - InternalLeading: Height minus the em, the room for accents inside the cell;
// - ExternalLeading: the extra space the font recommends between lines;
// - text width: the advance of the string, which is also the extent of text
//   drawn at an angle, measured along its baseline.
// Qt reports these through QFontMetrics for a font given in pixels; fonts
// built here always carry a pixel size, so the results do not depend on the
// resolution of the device the metrics are asked on.

#include <QFont>
#include <QString>

namespace qm {

struct TTextMetric
{
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
};

// The em in pixels of a font of Points points at Ppi pixels per inch.
int FontEmPixels(int Points, int Ppi);

// A font with the given face, em in pixels and styles.
QFont PixelFont(const QString& Name, int EmPixels, bool Bold, bool Italic, bool Underline, bool StrikeOut);

TTextMetric TextMetricsOf(const QFont& Font);
int TextWidthOf(const QFont& Font, const QString& Text);

} // namespace qm
