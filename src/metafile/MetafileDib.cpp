#include "metafile/MetafileDib.h"

#include "document/GraphicData.h"
#include "metafile/TMetafileCanvas.h"
#include "metafile/TMetafileReader.h"

#include <cstdlib>
#include <QtEndian>

namespace qm {

namespace {

constexpr qint64 CoreHeaderSize = 12;
constexpr qint64 InfoHeaderSize = 40;

quint16 U16(QByteArrayView b, qint64 at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.data() + at) : 0;
}

quint32 U32(QByteArrayView b, qint64 at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.data() + at) : 0;
}

void PutU32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

struct TDibHeader
{
    qint64 HeaderSize = 0;
    qint64 Width = 0;
    qint64 Height = 0; // negative: top-down
    int BitsPerPixel = 0;
    quint32 Compression = 0;
    qint64 Entries = 0;
    qint64 MaskBytes = 0;
};

bool ReadHeader(QByteArrayView info, TDibHeader* h)
{
    h->HeaderSize = U32(info, 0);
    if (h->HeaderSize == CoreHeaderSize && info.size() >= CoreHeaderSize) {
        h->Width = U16(info, 4);
        h->Height = U16(info, 6);
        h->BitsPerPixel = U16(info, 10);
    } else if (h->HeaderSize >= 16 && h->HeaderSize <= 124 && h->HeaderSize <= info.size()) {
        h->Width = qint32(U32(info, 4));
        h->Height = qint32(U32(info, 8));
        h->BitsPerPixel = U16(info, 14);
        h->Compression = h->HeaderSize >= 20 ? U32(info, 16) : 0;
        const quint32 used = h->HeaderSize >= 36 ? U32(info, 32) : 0;
        h->Entries = used;
        if (h->HeaderSize == InfoHeaderSize && h->Compression == 3)
            h->MaskBytes = 12;
        else if (h->HeaderSize == InfoHeaderSize && h->Compression == 6)
            h->MaskBytes = 16;
    } else {
        return false;
    }
    if (h->Entries == 0 && h->BitsPerPixel >= 1 && h->BitsPerPixel <= 8)
        h->Entries = qint64(1) << h->BitsPerPixel;
    return h->BitsPerPixel > 0;
}

} // namespace

qint64 DibInfoSize(QByteArrayView info, int usage)
{
    TDibHeader h;
    if (!ReadHeader(info, &h))
        return -1;
    const qint64 entrySize = usage == kDibPalColors ? 2 : h.HeaderSize == CoreHeaderSize ? 3 : 4;
    if (h.Entries > 65536)
        return -1;
    const qint64 size = h.HeaderSize + h.MaskBytes + h.Entries * entrySize;
    if (size <= info.size())
        return size;
    // A header without its colour table (monochrome brushes, palette
    // indices): the table is made up when decoding.
    return usage == kDibPalIndices || h.HeaderSize + h.MaskBytes == info.size()
               ? h.HeaderSize + h.MaskBytes
               : -1;
}

namespace {

QImage Decode(QByteArrayView info, QByteArrayView bits, int usage, TMetafileCanvas* budget,
              bool keepAlpha)
{
    TDibHeader h;
    const qint64 infoSize = DibInfoSize(info, usage);
    if (infoSize < 0 || !ReadHeader(info, &h))
        return {};
    const qint64 width = std::abs(h.Width);
    const qint64 height = std::abs(h.Height);
    if (width == 0 || height == 0 || width > 32768 || height > 32768 ||
        width * height > kMetafileMaxDibPixels)
        return {};
    if (budget && !budget->SpendPixels(width * height))
        return {};

    // Bit fields in the usual places read like plain 32-bit pixels.
    const bool plainFields = h.Compression == 3 && info.size() >= 52 && U32(info, 40) == 0xFF0000 &&
                             U32(info, 44) == 0xFF00 && U32(info, 48) == 0xFF;
    if (keepAlpha && h.BitsPerPixel == 32 && (h.Compression == 0 || plainFields) &&
        h.HeaderSize >= InfoHeaderSize && bits.size() >= width * height * 4) {
        // Premultiplied BGRA, as AlphaBlend takes it; a bitmap whose alpha is
        // zero everywhere carries none and is opaque.
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        bool anyAlpha = false;
        for (qint64 y = 0; y < height; ++y) {
            const qint64 row = h.Height < 0 ? y : height - 1 - y;
            const char* src = bits.data() + row * width * 4;
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (qint64 x = 0; x < width; ++x) {
                const quint32 px = qFromLittleEndian<quint32>(src + 4 * x);
                dst[x] = px;
                anyAlpha = anyAlpha || (px >> 24) != 0;
            }
        }
        if (!anyAlpha)
            return image.convertToFormat(QImage::Format_RGB32);
        // Alpha below a channel is not premultiplied; keep the result valid.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(line[x]);
                line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a),
                                std::min(qBlue(line[x]), a), a);
            }
        }
        return image;
    }

    QByteArray header(info.data(), h.HeaderSize + h.MaskBytes);
    const qint64 entrySize = h.HeaderSize == CoreHeaderSize ? 3 : 4;
    if (usage == kDibPalColors || infoSize < h.HeaderSize + h.MaskBytes + h.Entries * entrySize) {
        // Palette indices cannot be resolved without the device's palette,
        // and a missing table has nothing to resolve:
        // the entries become a grey ramp (black and white for two colours).
        for (qint64 i = 0; i < h.Entries; ++i) {
            const int v = h.Entries > 1 ? int(i * 255 / (h.Entries - 1)) : 0;
            const char c[4] = {char(v), char(v), char(v), 0};
            header.append(c, entrySize);
        }
    } else {
        header = QByteArray(info.data(), infoSize);
    }
    QByteArray file("BM");
    PutU32(file, quint32(std::min<qint64>(14 + header.size() + bits.size(), 0xFFFFFFFF)));
    PutU32(file, 0);
    PutU32(file, quint32(14 + header.size()));
    file.append(header);
    file.append(bits.data(), bits.size());
    return DecodeBitmap(file);
}

} // namespace

QImage DecodeDib(QByteArrayView info, QByteArrayView bits, int usage, TMetafileCanvas* budget,
                 bool keepAlpha)
{
    if (!budget)
        return Decode(info, bits, usage, budget, keepAlpha);
    return budget->KeptBitmap(info, bits, usage, keepAlpha,
                              [&] { return Decode(info, bits, usage, budget, keepAlpha); });
}

QImage DecodePackedDib(QByteArrayView packed, int usage, TMetafileCanvas* budget)
{
    const qint64 infoSize = DibInfoSize(packed, usage);
    if (infoSize < 0)
        return {};
    return DecodeDib(packed.first(infoSize), packed.sliced(infoSize), usage, budget);
}

} // namespace qm
