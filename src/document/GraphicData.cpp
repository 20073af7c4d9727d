#include "document/GraphicData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <QList>
#include <QtEndian>
#include <type_traits>
#include <vector>

namespace qm {

namespace {

// Limits beyond which a bitmap is refused rather than allocated.
constexpr qint64 MaxBitmapSide = 32768;
// 16 Mi pixels covers a full sheet scanned at 400 pixels per inch; beyond it a
// tiny compressed file could make the decoder allocate hundreds of megabytes.
constexpr qint64 MaxBitmapPixels = qint64(16) * 1024 * 1024;
constexpr qsizetype FileHeaderSize = 14;

constexpr quint32 PlaceableKey = 0x9AC6CDD7u;
constexpr int PlaceableHeaderSize = 22;

// Compression codes of the info header.
constexpr int BiRgb = 0;
constexpr int BiRle8 = 1;
constexpr int BiRle4 = 2;
constexpr int BiBitfields = 3;
constexpr int BiAlphaBitfields = 6;

// Little-endian fields, assembled byte by byte. Every caller has checked
// that the bytes exist; a field that does not fit reads as 0 all the same,
// so no read can leave the array, whatever the optimiser inlines.
template <typename T> T Field(const QByteArray& b, qsizetype at)
{
    constexpr qsizetype n = qsizetype(sizeof(T));
    if (at < 0 || at > b.size() - n)
        return T(0);
    std::make_unsigned_t<T> v = 0;
    for (qsizetype i = n - 1; i >= 0; --i)
        v = std::make_unsigned_t<T>((v << 8) | quint8(b.at(at + i)));
    return static_cast<T>(v);
}
quint16 U16(const QByteArray& b, qsizetype at)
{
    return Field<quint16>(b, at);
}
quint32 U32(const QByteArray& b, qsizetype at)
{
    return Field<quint32>(b, at);
}
qint16 I16(const QByteArray& b, qsizetype at)
{
    return Field<qint16>(b, at);
}
qint32 I32(const QByteArray& b, qsizetype at)
{
    return Field<qint32>(b, at);
}

void PutU16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void PutU32(QByteArray& b, quint32 v)
{
    PutU16(b, quint16(v & 0xFFFF));
    PutU16(b, quint16(v >> 16));
}

// One colour channel of a bit-field pixel: where its bits are and how to
// widen or narrow them to 8 bits.
struct TChannel
{
    quint32 Mask = 0;
    int Shift = 0;
    int Bits = 0;

    explicit TChannel(quint32 mask = 0) : Mask(mask)
    {
        if (mask == 0)
            return;
        Shift = std::countr_zero(mask);
        Bits = 32 - std::countl_zero(mask >> Shift);
    }

    // The channel as 8 bits; narrower fields are widened by repeating their
    // bits, so full scale maps to 255 and zero to zero.
    int Value(quint32 pixel) const
    {
        if (Bits == 0)
            return 0;
        const quint32 v = (pixel & Mask) >> Shift;
        if (Bits >= 8)
            return int(v >> (Bits - 8));
        quint32 out = 0;
        int filled = 0;
        while (filled < 8) {
            const int shift = 8 - filled - Bits;
            out |= shift >= 0 ? v << shift : v >> -shift;
            filled += Bits;
        }
        return int(out & 0xFF);
    }
};

// Everything the decoder needs to know about a BMP file once its headers
// have been checked: the public facts plus where the parts lie.
struct TBitmapLayout
{
    TBitmapInfo Info;
    qsizetype PaletteOffset = 0;
    int PaletteEntrySize = 4; // 3 in OS/2 1.x files
    qsizetype PixelOffset = 0;
    quint32 Masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    int DotsPerMeterX = 0;
    int DotsPerMeterY = 0;
};

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool ParseBitmap(const QByteArray& bytes, TBitmapLayout* layout, QString* error)
{
    const QString notValid = CheckBitmapFile(bytes);
    if (!notValid.isEmpty())
        return Fail(error, notValid);
    const qsizetype size = bytes.size();
    if (size < FileHeaderSize + 4)
        return Fail(error, QStringLiteral("Bitmap header is truncated"));

    TBitmapInfo& info = layout->Info;
    const quint32 headerSize = U32(bytes, 14);
    info.HeaderSize = int(std::min<quint32>(headerSize, 0x7FFFFFFF));
    if (headerSize < 12 || (headerSize > 12 && headerSize < 16))
        return Fail(error, QStringLiteral("Unsupported bitmap header size %1").arg(headerSize));
    if (qint64(headerSize) > size - FileHeaderSize)
        return Fail(error, QStringLiteral("Bitmap header is truncated"));

    // Reads a field of the info header, zero when a short header leaves it out
    // (OS/2 2.x headers may end after any field).
    const auto field32 = [&](quint32 at) -> quint32 {
        return at + 4 <= headerSize ? U32(bytes, FileHeaderSize + at) : 0;
    };

    qint64 width = 0;
    qint64 height = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    qint64 maskBytes = 0;
    const bool core = headerSize == 12;
    // OS/2 2.x headers share the first fields with the Windows header but
    // give the compression codes 3 and 4 other meanings.
    const bool os2v2 = headerSize < 40 || headerSize == 64;
    if (core) {
        width = U16(bytes, 18);
        height = U16(bytes, 20);
        info.BitsPerPixel = U16(bytes, 24);
        layout->PaletteEntrySize = 3;
    } else {
        width = I32(bytes, 18);
        height = I32(bytes, 22);
        info.BitsPerPixel = U16(bytes, 28);
        compression = field32(16);
        colorsUsed = field32(32);
        layout->DotsPerMeterX = int(field32(24));
        layout->DotsPerMeterY = int(field32(28));
        if (os2v2 && (compression == 3 || compression == 4))
            return Fail(error, QStringLiteral("Unsupported bitmap compression (OS/2 %1)")
                                   .arg(compression == 3 ? "Huffman" : "RLE24"));
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                layout->Masks[i] = field32(40 + 4 * i);
        }
        if (headerSize >= 56)
            layout->Masks[3] = field32(52);
        if (headerSize == 40 && compression == BiBitfields)
            maskBytes = 12;
        else if (headerSize == 40 && compression == BiAlphaBitfields)
            maskBytes = 16;
    }
    info.Compression = int(std::min<quint32>(compression, 0x7FFFFFFF));
    info.TopDown = height < 0;
    height = height < 0 ? -height : height;
    info.Width = int(std::clamp<qint64>(width, 0, 0x7FFFFFFF));
    info.Height = int(std::clamp<qint64>(height, 0, 0x7FFFFFFF));

    if (width <= 0 || height == 0)
        return Fail(
            error,
            QStringLiteral("Bitmap has an invalid size (%1 x %2 pixels)").arg(width).arg(height));
    if (width > MaxBitmapSide || height > MaxBitmapSide || width * height > MaxBitmapPixels)
        return Fail(error,
                    QStringLiteral("Bitmap is too large (%1 x %2 pixels)").arg(width).arg(height));

    const int bpp = info.BitsPerPixel;
    bool depthOk = false;
    switch (compression) {
    case BiRgb:
        depthOk =
            bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
        break;
    case BiRle8:
        depthOk = bpp == 8;
        break;
    case BiRle4:
        depthOk = bpp == 4;
        break;
    case BiBitfields:
    case BiAlphaBitfields:
        depthOk = bpp == 16 || bpp == 32;
        break;
    default:
        return Fail(error, QStringLiteral("Unsupported bitmap compression (%1)").arg(compression));
    }
    if (!depthOk)
        return Fail(error, QStringLiteral("Unsupported bitmap depth (%1 bits per pixel)").arg(bpp));

    // The bit fields that follow a 40-byte header sit before the colour table.
    const qint64 masksAt = FileHeaderSize + qint64(headerSize);
    if (maskBytes > 0) {
        if (masksAt + maskBytes > size)
            return Fail(error, QStringLiteral("Bitmap header is truncated"));
        for (int i = 0; i < maskBytes / 4; ++i)
            layout->Masks[i] = U32(bytes, masksAt + 4 * i);
    }
    if (compression == BiRgb || compression == BiRle8 || compression == BiRle4) {
        // Without bit fields the channels have their fixed places, whatever
        // masks a longer header carries; 32-bit pixels have no alpha.
        layout->Masks[3] = 0;
        if (bpp == 16) {
            layout->Masks[0] = 0x7C00;
            layout->Masks[1] = 0x03E0;
            layout->Masks[2] = 0x001F;
        } else {
            layout->Masks[0] = 0x00FF0000;
            layout->Masks[1] = 0x0000FF00;
            layout->Masks[2] = 0x000000FF;
        }
    }
    if (layout->Masks[0] == 0 && layout->Masks[1] == 0 && layout->Masks[2] == 0)
        return Fail(error, QStringLiteral("Bitmap colour masks are missing"));

    const qint64 pixelOffset = U32(bytes, 10);
    const qint64 paletteAt = masksAt + maskBytes;
    if (pixelOffset < paletteAt)
        return Fail(
            error,
            QStringLiteral("Bitmap pixel data offset %1 lies inside the header").arg(pixelOffset));
    if (pixelOffset >= size)
        return Fail(error, QStringLiteral("Bitmap pixel data lies outside the file"));

    // The colour table: stated sizes are checked, an unstated full table is
    // cut to what lies before the pixels.
    qint64 entries = 0;
    if (bpp <= 8) {
        const qint64 room = (pixelOffset - paletteAt) / layout->PaletteEntrySize;
        if (colorsUsed == 0) {
            entries = std::min<qint64>(qint64(1) << bpp, room);
        } else {
            if (colorsUsed > 256)
                return Fail(error, QStringLiteral("Bitmap colour table is too large (%1 entries)")
                                       .arg(colorsUsed));
            if (qint64(colorsUsed) > room)
                return Fail(error, QStringLiteral(
                                       "Bitmap colour table (%1 entries) overlaps the pixel data")
                                       .arg(colorsUsed));
            entries = std::min<qint64>(colorsUsed, qint64(1) << bpp);
        }
    }
    info.PaletteSize = int(entries);
    layout->PaletteOffset = paletteAt;
    layout->PixelOffset = pixelOffset;
    return true;
}

// Pixels a damaged file leaves undefined are made transparent, which needs an
// image with alpha; indexed images are widened only then.
void ClearUndefined(QImage* image, const std::vector<quint8>& defined)
{
    if (image->format() != QImage::Format_ARGB32)
        *image = image->convertToFormat(QImage::Format_ARGB32);
    const int w = image->width();
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        const quint8* mark = defined.data() + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            if (!mark[x])
                line[x] = 0;
        }
    }
}

// Run-length decoding of 8- and 4-bit images into an 8-bit index image.
// Every step consumes input, runs are clipped to the image, and decoding stops
// at the end of the data or past the last row, so damaged data cannot loop or
// write out of bounds. Returns whether every pixel was set.
bool DecodeRle(const QByteArray& bytes, qsizetype at, bool rle4, bool topDown, QImage* image,
               std::vector<quint8>* defined)
{
    const int w = image->width();
    const int h = image->height();
    defined->assign(size_t(w) * size_t(h), 0);
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype end = bytes.size();
    qint64 x = 0;
    qint64 row = 0; // in file order, bottom row first unless top-down
    qint64 count = 0;
    const auto put = [&](quint8 index) {
        if (x < w && row < h) {
            const int y = int(topDown ? row : h - 1 - row);
            image->scanLine(y)[x] = index;
            (*defined)[size_t(y) * size_t(w) + size_t(x)] = 1;
            ++count;
        }
        ++x;
    };
    while (at + 2 <= end && row < h) {
        const int first = data[at];
        const int second = data[at + 1];
        at += 2;
        if (first > 0) {
            for (int i = 0; i < first && x < w; ++i)
                put(rle4 ? quint8(i % 2 ? second & 0x0F : second >> 4) : quint8(second));
            continue;
        }
        if (second == 0) { // end of line
            x = 0;
            ++row;
        } else if (second == 1) { // end of bitmap
            break;
        } else if (second == 2) { // move right and up
            if (at + 2 > end)
                break;
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // a literal run, padded to 16 bits
            const qsizetype runBytes = rle4 ? (second + 1) / 2 : second;
            const qsizetype padded = (runBytes + 1) & ~qsizetype(1);
            const qsizetype available = std::min<qsizetype>(runBytes, end - at);
            for (int i = 0; i < second; ++i) {
                const qsizetype byte = rle4 ? i / 2 : i;
                if (byte >= available || x >= w)
                    break;
                const quint8 v = data[at + byte];
                put(rle4 ? quint8(i % 2 ? v & 0x0F : v >> 4) : v);
            }
            at += std::min<qsizetype>(padded, end - at);
        }
    }
    return count == qint64(w) * h;
}

// Uncompressed rows. A file cut short leaves the rest undefined; returns
// whether every pixel was present.
bool DecodeRows(const QByteArray& bytes, const TBitmapLayout& layout, QImage* image,
                std::vector<quint8>* defined)
{
    const TBitmapInfo& info = layout.Info;
    const int w = info.Width;
    const int h = info.Height;
    const int bpp = info.BitsPerPixel;
    const qint64 stride = ((qint64(w) * bpp + 31) / 32) * 4;
    const qint64 rowBytes = (qint64(w) * bpp + 7) / 8;
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 size = bytes.size();
    const TChannel red(layout.Masks[0]), green(layout.Masks[1]), blue(layout.Masks[2]),
        alpha(layout.Masks[3]);
    const bool hasAlpha = image->format() == QImage::Format_ARGB32;

    for (qint64 row = 0; row < h; ++row) {
        const qint64 start = layout.PixelOffset + row * stride;
        const qint64 present = std::clamp<qint64>(size - start, 0, rowBytes);
        // Whole pixels present in this row.
        const int pixels = int(std::min<qint64>(w, present * 8 / bpp));
        const int y = int(info.TopDown ? row : h - 1 - row);
        if (pixels < w) {
            // Only now is a record of the defined pixels needed.
            if (defined->empty())
                defined->assign(size_t(w) * size_t(h), 1);
            for (int x = pixels; x < w; ++x)
                (*defined)[size_t(y) * size_t(w) + size_t(x)] = 0;
        }
        if (pixels == 0)
            continue;
        uchar* line = image->scanLine(y);
        const quint8* src = data + start;
        switch (bpp) {
        case 1:
            std::memcpy(line, src, size_t((pixels + 7) / 8));
            break;
        case 2:
        case 4:
            for (int x = 0; x < pixels; ++x) {
                const int bit = x * bpp;
                const int shift = 8 - bpp - bit % 8;
                line[x] = quint8((src[bit / 8] >> shift) & ((1 << bpp) - 1));
            }
            break;
        case 8:
            std::memcpy(line, src, size_t(pixels));
            break;
        default: {
            auto* out = reinterpret_cast<QRgb*>(line);
            const int step = bpp / 8;
            for (int x = 0; x < pixels; ++x) {
                const quint8* p = src + qsizetype(x) * step;
                quint32 v = 0;
                if (step == 2)
                    v = quint32(p[0]) | quint32(p[1]) << 8;
                else if (step == 3)
                    v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
                else
                    v = qFromLittleEndian<quint32>(p);
                const int a = hasAlpha ? alpha.Value(v) : 255;
                out[x] = qRgba(red.Value(v), green.Value(v), blue.Value(v), a);
            }
        }
        }
    }
    return defined->empty();
}

} // namespace

// ---- Bitmaps -------------------------------------------------------------

QString CheckBitmapFile(const QByteArray& bytes)
{
    if (bytes.size() < FileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return QStringLiteral("Bitmap image is not valid");
    return QString();
}

bool ReadBitmapInfo(const QByteArray& bytes, TBitmapInfo* info, QString* error)
{
    TBitmapLayout layout;
    const bool ok = ParseBitmap(bytes, &layout, error);
    if (info)
        *info = layout.Info;
    return ok;
}

QImage DecodeBitmap(const QByteArray& bytes, QString* error)
{
    TBitmapLayout layout;
    if (!ParseBitmap(bytes, &layout, error))
        return QImage();
    const TBitmapInfo& info = layout.Info;
    const int bpp = info.BitsPerPixel;

    QImage::Format format = QImage::Format_RGB32;
    if (bpp == 1)
        format = QImage::Format_Mono;
    else if (bpp <= 8)
        format = QImage::Format_Indexed8;
    else if (layout.Masks[3] != 0)
        format = QImage::Format_ARGB32;
    QImage image(info.Width, info.Height, format);
    if (image.isNull()) {
        Fail(error, QStringLiteral("Not enough memory for a bitmap of %1 x %2 pixels")
                        .arg(info.Width)
                        .arg(info.Height));
        return QImage();
    }
    if (bpp <= 8)
        image.fill(0);

    std::vector<quint8> defined;
    bool complete = false;
    if (info.Compression == BiRle8 || info.Compression == BiRle4)
        complete = DecodeRle(bytes, layout.PixelOffset, info.Compression == BiRle4, info.TopDown,
                             &image, &defined);
    else
        complete = DecodeRows(bytes, layout, &image, &defined);

    if (bpp <= 8) {
        // Indices beyond the colour table show as black.
        QList<QRgb> colors;
        colors.reserve(info.PaletteSize);
        const auto* pal = reinterpret_cast<const quint8*>(bytes.constData()) + layout.PaletteOffset;
        for (int i = 0; i < info.PaletteSize; ++i) {
            const quint8* e = pal + qsizetype(i) * layout.PaletteEntrySize;
            colors.append(qRgb(e[2], e[1], e[0]));
        }
        int highest = 1; // a mono image always has two colours
        if (format == QImage::Format_Indexed8) {
            highest = 0;
            for (int y = 0; y < image.height(); ++y) {
                const uchar* line = image.constScanLine(y);
                highest = std::max<int>(highest, *std::max_element(line, line + image.width()));
            }
        }
        while (colors.size() <= highest)
            colors.append(qRgb(0, 0, 0));
        image.setColorTable(colors);
    }
    if (!complete)
        ClearUndefined(&image, defined);
    if (layout.DotsPerMeterX > 0 && layout.DotsPerMeterY > 0 && layout.DotsPerMeterX < 1000000 &&
        layout.DotsPerMeterY < 1000000) {
        image.setDotsPerMeterX(layout.DotsPerMeterX);
        image.setDotsPerMeterY(layout.DotsPerMeterY);
    }
    if (error)
        error->clear();
    return image;
}

QByteArray EncodeBitmap(const QImage& source)
{
    if (source.isNull() || source.width() > MaxBitmapSide || source.height() > MaxBitmapSide ||
        qint64(source.width()) * source.height() > MaxBitmapPixels)
        return QByteArray();

    QImage image;
    int bpp = 24;
    if (source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB) {
        image = source.convertToFormat(QImage::Format_Mono);
        bpp = 1;
    } else if (source.format() == QImage::Format_Indexed8 && source.colorCount() > 0) {
        image = source;
        bpp = source.colorCount() <= 16 ? 4 : 8;
    } else {
        image = source.convertToFormat(QImage::Format_RGB32);
    }
    const QList<QRgb> colors = bpp <= 8 ? image.colorTable() : QList<QRgb>();
    const int w = image.width();
    const int h = image.height();
    const qint64 stride = ((qint64(w) * bpp + 31) / 32) * 4;
    const qint64 pixelOffset = FileHeaderSize + 40 + 4 * qint64(colors.size());
    const qint64 fileSize = pixelOffset + stride * h;

    QByteArray out;
    out.reserve(qsizetype(fileSize));
    out.append("BM", 2);
    PutU32(out, quint32(fileSize));
    PutU32(out, 0);
    PutU32(out, quint32(pixelOffset));
    PutU32(out, 40);
    PutU32(out, quint32(w));
    PutU32(out, quint32(h));
    PutU16(out, 1);
    PutU16(out, quint16(bpp));
    PutU32(out, BiRgb);
    PutU32(out, quint32(stride * h));
    PutU32(out, 0); // no resolution, as screen bitmaps are stored
    PutU32(out, 0);
    PutU32(out, quint32(colors.size()));
    PutU32(out, 0);
    for (QRgb c : colors) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }

    QByteArray row(qsizetype(stride), '\0');
    auto* dst = reinterpret_cast<quint8*>(row.data());
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        row.fill('\0');
        switch (bpp) {
        case 1:
            std::memcpy(dst, line, size_t((w + 7) / 8));
            if (w % 8)
                dst[w / 8] &= quint8(0xFF << (8 - w % 8));
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x / 2] |= quint8((line[x] & 0x0F) << (x % 2 ? 0 : 4));
            break;
        case 8:
            std::memcpy(dst, line, size_t(w));
            break;
        default: {
            const auto* px = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = quint8(qBlue(px[x]));
                dst[3 * x + 1] = quint8(qGreen(px[x]));
                dst[3 * x + 2] = quint8(qRed(px[x]));
            }
        }
        }
        out.append(row);
    }
    return out;
}

// ---- Metafiles ------------------------------------------------------------

bool IsEnhancedMetafile(const QByteArray& data)
{
    return data.size() > 88 && U32(data, 0) == 1 && U32(data, 40) == 0x464D4520u;
}

bool ReadPlaceableHeader(const QByteArray& data, TPlaceableHeader* header)
{
    if (data.size() < PlaceableHeaderSize || U32(data, 0) != PlaceableKey)
        return false;
    if (header) {
        header->Key = U32(data, 0);
        header->Left = I16(data, 6);
        header->Top = I16(data, 8);
        header->Right = I16(data, 10);
        header->Bottom = I16(data, 12);
        header->UnitsPerInch = U16(data, 14);
        header->Checksum = U16(data, 20);
    }
    return true;
}

quint16 PlaceableChecksum(const QByteArray& header22)
{
    if (header22.size() < 20)
        return 0;
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= U16(header22, 2 * i);
    return sum;
}

QByteArray MakePlaceableHeader(int width, int height, int unitsPerInch)
{
    QByteArray out;
    out.reserve(PlaceableHeaderSize);
    PutU32(out, PlaceableKey);
    PutU16(out, 0); // handle
    PutU16(out, 0); // left
    PutU16(out, 0); // top
    PutU16(out, quint16(std::clamp(width, 0, 32767)));
    PutU16(out, quint16(std::clamp(height, 0, 32767)));
    PutU16(out, quint16(unitsPerInch <= 0 ? 2540 : std::min(unitsPerInch, 65535)));
    PutU32(out, 0); // reserved
    PutU16(out, PlaceableChecksum(out));
    return out;
}

QSize MetafileNaturalSize(const QByteArray& data)
{
    // Length in units of 1/perInch inch as pixels at 96 per inch, halves away
    // from zero.
    const auto pixels = [](qint64 length, qint64 perInch) -> qint64 {
        return (length * 96 * 2 + perInch) / (2 * perInch);
    };
    qint64 w = 0;
    qint64 h = 0;
    if (IsEnhancedMetafile(data)) {
        // The frame, in hundredths of a millimetre, 2540 to the inch.
        w = pixels(qAbs(qint64(I32(data, 32)) - I32(data, 24)), 2540);
        h = pixels(qAbs(qint64(I32(data, 36)) - I32(data, 28)), 2540);
    } else if (TPlaceableHeader p; ReadPlaceableHeader(data, &p) && p.UnitsPerInch > 0) {
        w = pixels(qAbs(qint64(p.Right) - p.Left), p.UnitsPerInch);
        h = pixels(qAbs(qint64(p.Bottom) - p.Top), p.UnitsPerInch);
    }
    if (w <= 0 || h <= 0 || w > MaxBitmapSide || h > MaxBitmapSide)
        return QSize();
    return QSize(int(w), int(h));
}

} // namespace qm
