#pragma once
// Glyphs of colour fonts (emoji and the like): their faces keep colour
// bitmaps or colour layers instead of outlines, which a PDF cannot hold as
// text. Printing draws a run of them as a picture at the device's
// resolution, in its place, and keeps the rest of the text as text.

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <QStringView>

namespace qm {

// Whether a face draws its glyphs from colour bitmaps or colour layers.
// The answer is kept per face.
bool IsColourFont(const QRawFont& font);

// Whether a text can hold a colour glyph at all: emoji and the like lie
// beyond the alphabets (keycaps end in U+20E3).
bool MayHaveColourGlyphs(QStringView text);

// The part of a line that run `index` of its glyph runs `line` covers, in
// the runs' units: from the run's first glyph to where the next glyph after
// its last starts (or `lineEnd`), the height of its line box, and its
// glyphs' ink boxes.
QRectF ColourRunBox(const QList<QGlyphRun>& line, qsizetype index, double lineEnd);

// `run` drawn in `pen` into a transparent picture of `box` at `pixelsPerUnit`
// (fewer when the picture would exceed `maxPixels`); `drawnBox` gets the box
// the picture covers (the picture's whole pixels). A null image when there
// is nothing to draw.
QImage ColourRunPicture(const QGlyphRun& run, const QRectF& box, double pixelsPerUnit,
                        double maxPixels, const QColor& pen, QRectF* drawnBox);

} // namespace qm
