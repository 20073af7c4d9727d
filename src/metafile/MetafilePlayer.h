#pragma once
// The metafile player: draws a Windows metafile (WMF, with or without the
// 22-byte placeable header) or an enhanced metafile (EMF) as vectors on any
// painter, scaled so that the picture's frame fills a target rectangle. The
// screen draws through the canvas's painter, paper through the report kit's
// stretched-metafile operation, so both show the same records.
//
// The bytes come from untrusted files: every record is checked against the
// bytes left before it is used, tables, point counts and nesting are capped,
// the total work per picture is bounded, and unknown records are skipped. A
// damaged picture draws what came before the damage and stops.

#include <functional>
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace qm {

// What one play of a picture cost: the records read and the bitmap pixels
// decoded.
struct TMetafileWork
{
    qint64 Records = 0;
    qint64 BitmapPixels = 0;
};

// Draws `data` into `target` on `painter`; the painter's state is the same
// afterwards. Returns false, drawing nothing, when the data is no metafile
// the player can read. `hatchScale` is the size of a screen pixel in device
// pixels, for the cells of hatched brushes: none on screen, where hatches
// are Qt's own patterns; on paper the printer's resolution over 96, as the
// report kit scales its own hatches, so that they print as lines.
// Keeps the bitmaps a play decodes for later plays of the same bytes (a
// print run plays a picture on every label): returns the image kept under
// `key`, calling `decode` only the first time. The key names the bitmap
// within the picture's bytes.
using TBitmapStore =
    std::function<QImage(const QByteArray& key, const std::function<QImage()>& decode)>;

// `work`, when given, gets what the play cost; `bitmaps`, when given, keeps
// the decoded bitmaps between plays of these same bytes (the same
// QByteArray, unchanged).
bool PlayMetafile(QPainter& painter, const QByteArray& data, const QRectF& target,
                  const QSizeF& hatchScale = QSizeF(), TMetafileWork* work = nullptr,
                  const TBitmapStore* bitmaps = nullptr);

// The drawing work of one play of the picture, in records: the records it
// reads and its decoded bitmap pixels, 64 to a record (0 when it is no
// metafile). Plays it once, into a single pixel.
qint64 MetafileWeight(const QByteArray& data);

// The picture's natural size in pixels at 96 per inch: MetafileNaturalSize's
// for an enhanced or a placeable metafile, and for a plain Windows metafile
// the window it sets up first, taken as pixels. Empty when the data gives
// none or a side is over 32768.
QSize MetafileFrameSize(const QByteArray& data);

} // namespace qm
