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
    int Height = 0;       // always positive; TopDown tells the row order
    bool TopDown = false;
    int BitsPerPixel = 0;
    int Compression = 0;  // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3, ...
    int PaletteSize = 0;  // colour table entries
    int HeaderSize = 0;   // 12 (OS/2), 40, 52, 56, 108, 124
};

// Parses and sanity-checks the headers of a complete BMP file. Returns false
// with a message for anything a reader must refuse (bad magic, a header or
// colour table running past the data, absurd dimensions or palette sizes).
bool ReadBitmapInfo(const QByteArray& bytes, TBitmapInfo* info, QString* error);

// Decodes a complete BMP file for drawing. A null image with a message when
// the file must be refused; a file damaged in its pixel data decodes as far
// as it is valid.
QImage DecodeBitmap(const QByteArray& bytes, QString* error = nullptr);

// A complete BMP file (14-byte file header, 40-byte info header, colour
// table for up to 8 bits per pixel) of an image, as a bitmap's data is written.
QByteArray EncodeBitmap(const QImage& image);

// ---- Metafiles ------------------------------------------------------------

// True when the data (what follows the 4-byte length) is an enhanced
// metafile: more than 88 bytes, the first 32-bit value 1 and " EMF" at
// offset 40.
bool IsEnhancedMetafile(const QByteArray& data);

struct TPlaceableHeader
{
    quint32 Key = 0;          // 0x9AC6CDD7
    qint16 Left = 0, Top = 0, Right = 0, Bottom = 0;
    quint16 UnitsPerInch = 0;
    quint16 Checksum = 0;
};

// Parses a placeable metafile header; false when the data is too short or the
// key is wrong (a metafile without a placeable header).
bool ReadPlaceableHeader(const QByteArray& data, TPlaceableHeader* header);
// The checksum of the first ten 16-bit words of a placeable header.
quint16 PlaceableChecksum(const QByteArray& header22);
// A 22-byte placeable header for a standard metafile of the given frame.
QByteArray MakePlaceableHeader(int width, int height, int unitsPerInch);

// Size in pixels at 96 per inch of a metafile's frame (EMF: the frame in
// 0.01 mm; WMF: the placeable bounding box and units per inch), or an empty
// size when the data gives none.
QSize MetafileNaturalSize(const QByteArray& data);

} // namespace qm
