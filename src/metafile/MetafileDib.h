#pragma once
// Device-independent bitmaps inside metafile records. Records carry a
// BITMAPINFO (header and colour table) and the pixel bits, either packed one
// after the other (WMF) or at separate offsets (EMF). These helpers give them
// the 14-byte file header a BMP file has and decode them with the project's
// BMP decoder, which checks every size; the picture's pixel budget is
// charged before anything is decoded.

#include <QByteArrayView>
#include <QImage>

namespace qm {

class TMetafileCanvas;

// Colour tables of palette indices (DIB_PAL_COLORS) have 16-bit entries.
inline constexpr int kDibRgbColors = 0;
inline constexpr int kDibPalColors = 1;
// No colour table at all: monochrome brushes take their colours when drawn.
inline constexpr int kDibPalIndices = 2;

// Decodes a BITMAPINFO and its bits. A null image when the header is no
// bitmap header, the bitmap is larger than the limits, or the budget is
// spent. With `keepAlpha`, 32-bit pixels keep their fourth byte as
// premultiplied alpha (as AlphaBlend reads them).
QImage DecodeDib(QByteArrayView info, QByteArrayView bits, int usage, TMetafileCanvas* budget,
                 bool keepAlpha = false);

// A packed DIB: the header, the colour table and the bits in one block.
QImage DecodePackedDib(QByteArrayView packed, int usage, TMetafileCanvas* budget);

// The size in bytes of a BITMAPINFO's header and colour table, or -1 when it
// is no bitmap header or runs past `info`.
qint64 DibInfoSize(QByteArrayView info, int usage);

} // namespace qm
