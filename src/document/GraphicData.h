#pragma once
// Picture data as label files carry it: complete BMP files, placeable Windows
// metafiles and enhanced metafiles. The bytes are kept exactly as read, so a
// picture written back is byte-identical; decoding happens only for drawing.
// Every function here treats its input as untrusted: lengths are checked
// before anything is allocated and nothing is read past the end.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace qm {

// ---- Bitmaps -------------------------------------------------------------

// Empty when bytes begin like a BMP file ("BM" and a 14-byte file header);
// otherwise "Bitmap image is not valid". The stream reader calls this for a
// bitmap's "Data".
QString CheckBitmapFile(const QByteArray& bytes);

struct TBitmapInfo
{
    int Width = 0;
    int Height = 0; // always positive; TopDown tells the row order
    bool TopDown = false;
    int BitsPerPixel = 0;
    int Compression = 0; // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3, ...
    int PaletteSize = 0; // colour table entries used (0 above 8 bits per pixel)
    int HeaderSize = 0;  // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108, 124
};

// Parses and sanity-checks the headers of a complete BMP file. Returns false
// with a message for anything a reader must refuse (bad magic, a header or
// colour table running past the data or into the pixels, pixel data outside
// the file, a side over 32768 or more than 16 Mi pixels, a colour table over
// 256 entries, an unknown depth or compression). info is filled as far as the
// headers were read, also on failure.
bool ReadBitmapInfo(const QByteArray& bytes, TBitmapInfo* info, QString* error);

// Decodes a complete BMP file for drawing. A null image with a message when
// ReadBitmapInfo refuses the file (error is cleared on success). The image is
// Format_Mono for 1 bit per pixel, Format_Indexed8 for 2, 4 and 8 bits (with
// the file's colour table; indices beyond it show black), Format_RGB32 above,
// Format_ARGB32 when bit fields carry alpha. Pixels the file leaves undefined
// (run-length skips, rows missing from a truncated or damaged file) come out
// transparent in a Format_ARGB32 image: a damaged file decodes as far as it is
// valid.
QImage DecodeBitmap(const QByteArray& bytes, QString* error = nullptr);

// A complete BMP file (14-byte file header, 40-byte info header, colour
// table for indexed images, rows bottom-up padded to 4 bytes, no resolution)
// of an image, as a bitmap's data is written: 1 bit per pixel for mono
// images, 4 or 8 bits for indexed ones (up to 16 colours or more), 24 bits
// for everything else (alpha is dropped). A null image, or one larger than
// DecodeBitmap accepts, gives an empty array (an empty bitmap).
// DecodeBitmap(EncodeBitmap(image)) == image for Mono, Indexed8 and RGB32.
QByteArray EncodeBitmap(const QImage& image);

// ---- Metafiles ------------------------------------------------------------

// True when the data (what follows the 4-byte length) is an enhanced
// metafile: more than 88 bytes, the first 32-bit value 1 and " EMF" at
// offset 40.
bool IsEnhancedMetafile(const QByteArray& data);

struct TPlaceableHeader
{
    quint32 Key = 0; // 0x9AC6CDD7
    qint16 Left = 0, Top = 0, Right = 0, Bottom = 0;
    quint16 UnitsPerInch = 0;
    quint16 Checksum = 0;
};

// Parses a placeable metafile header; false when the data is too short or the
// key is wrong (a metafile without a placeable header).
bool ReadPlaceableHeader(const QByteArray& data, TPlaceableHeader* header);
// The checksum of the first ten 16-bit words of a placeable header (their
// XOR); 0 when fewer than 20 bytes are given.
quint16 PlaceableChecksum(const QByteArray& header22);
// A 22-byte placeable header for a standard metafile of the given frame:
// zero handle, bounding box 0, 0, width, height (clamped to 0..32767), the
// units per inch (2540 when 0 or less is given), reserved zero, checksum.
QByteArray MakePlaceableHeader(int width, int height, int unitsPerInch);

// Size in pixels at 96 per inch of a metafile's frame (EMF: the frame in
// 0.01 mm; WMF: the placeable bounding box and units per inch), rounded to
// nearest, or an empty size when the data gives none (no placeable header,
// zero units per inch, an empty frame or a side over 32768 pixels).
QSize MetafileNaturalSize(const QByteArray& data);

} // namespace qm
