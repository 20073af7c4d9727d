#pragma once
// Helpers of the metafile player's tests: builders that write small WMF and
// EMF files record by record (and the DIBs inside them), and the comparison
// of a render with a reference picture that tolerates antialiasing and a
// pixel's shift but not a missing shape.

#include <algorithm>
#include <cstring>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QtEndian>

namespace metafiletest {

// The picture on white, one pixel per `cell` × `cell` block (averaged), so
// that antialiasing and a pixel's shift weigh little.
inline QImage Coarse(const QImage& source, int cell)
{
    QImage onWhite(source.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, source);
    const int w = std::max(1, source.width() / cell);
    const int h = std::max(1, source.height() / cell);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int yy = y * cell; yy < std::min(onWhite.height(), (y + 1) * cell); ++yy)
                for (int xx = x * cell; xx < std::min(onWhite.width(), (x + 1) * cell); ++xx) {
                    const QRgb p = onWhite.pixel(xx, yy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    return out;
}

inline int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

struct TComparison
{
    double MeanDifference = 0; // 0-255, over all coarse pixels
    double Covered = 0;        // share of the reference's inked cells the render inks too
    double Extra = 0;          // share of the render's inked cells the reference leaves white
};

// Compares coarse versions of a render and its reference. A cell is inked
// when it is clearly not white; a missing shape shows as uncovered cells, a
// shape in the wrong place as both uncovered and extra cells.
// The commonest colour of a coarse picture: its background.
inline QRgb Background(const QImage& coarse)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x)
            ++counts[coarse.pixel(x, y) & 0xF0F0F0];
    QRgb best = 0xFFFFFF;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return best | 0x080808;
}

inline TComparison Compare(const QImage& render, const QImage& reference, int cell)
{
    const QImage a = Coarse(render, cell);
    const QImage b = Coarse(reference, cell);
    // Ink is what differs from each picture's own background, so a
    // background colour one renderer leaves out does not hide the shapes.
    const QRgb backA = Background(a);
    const QRgb backB = Background(b);
    TComparison c;
    qint64 sum = 0, inkedRef = 0, covered = 0, inkedRender = 0, extra = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            sum += Distance(pa, pb);
            const bool inkA = Distance(pa, backA) > 40;
            const bool inkB = Distance(pb, backB) > 40;
            inkedRef += inkB;
            covered += inkA && inkB;
            inkedRender += inkA;
            extra += inkA && Distance(pb, backB) < 12;
        }
    c.MeanDifference = double(sum) / (a.width() * a.height());
    c.Covered = inkedRef ? double(covered) / inkedRef : 1;
    c.Extra = inkedRender ? double(extra) / inkedRender : 0;
    return c;
}

inline void Put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

inline void Put32(QByteArray& b, qint64 v)
{
    Put16(b, int(v & 0xFFFF));
    Put16(b, int((v >> 16) & 0xFFFF));
}

// A small BITMAPINFOHEADER DIB, 24 bits, rows bottom-up; `pixels` top row first.
inline QByteArray Dib24(int w, int h, const QList<QRgb>& pixels)
{
    QByteArray b;
    Put32(b, 40), Put32(b, w), Put32(b, h), Put16(b, 1), Put16(b, 24);
    Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0);
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb p = pixels.value(y * w + x);
            row.append(char(qBlue(p))), row.append(char(qGreen(p))), row.append(char(qRed(p)));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        b.append(row);
    }
    return b;
}

// The parameters of a WMF StretchDIB record (0x0F43) drawing all of `dib`
// (srcW x srcH) into `dest` with raster operation `rop`.
inline QByteArray StretchDib(const QByteArray& dib, int srcW, int srcH, QRect dest, quint32 rop)
{
    QByteArray x;
    Put32(x, rop), Put16(x, 0), Put16(x, srcH), Put16(x, srcW), Put16(x, 0), Put16(x, 0);
    Put16(x, dest.height()), Put16(x, dest.width()), Put16(x, dest.y()), Put16(x, dest.x());
    return x + dib;
}

// Builds a Windows metafile record by record: 16-bit parameters, then any
// extra bytes (padded to a word).
class TWmf
{
public:
    TWmf& Add(int function, const QList<int>& params, QByteArray extra = {})
    {
        if (extra.size() % 2)
            extra.append('\0');
        const qint64 words = 3 + params.size() + extra.size() / 2;
        Put32(m_records, words);
        Put16(m_records, function);
        for (int p : params)
            Put16(m_records, p);
        m_records.append(extra);
        return *this;
    }
    TWmf& Raw(const QByteArray& bytes)
    {
        m_records.append(bytes);
        return *this;
    }
    // Pen, brush and font selection helpers (objects take the lowest free slot).
    TWmf& Brush(QRgb color, int style = 0, int hatch = 0)
    {
        QByteArray extra;
        Put32(extra, qRed(color) | qGreen(color) << 8 | qBlue(color) << 16);
        Put16(extra, hatch);
        return Add(0x02FC, {style}, extra);
    }
    TWmf& NullPen() { return Add(0x02FA, {5, 0, 0, 0, 0}); }
    TWmf& Select(int index) { return Add(0x012D, {index}); }
    TWmf& Delete(int index) { return Add(0x01F0, {index}); }
    TWmf& Window(int x, int y, int w, int h) { return Add(0x020B, {y, x}).Add(0x020C, {h, w}); }
    TWmf& Rect(int l, int t, int r, int b) { return Add(0x041B, {b, r, t, l}); }

    // With a placeable header for the box 0, 0, w, h at `perInch` units.
    QByteArray Placeable(int w, int h, int perInch = 96) const
    {
        QByteArray b;
        Put32(b, 0x9AC6CDD7), Put16(b, 0), Put16(b, 0), Put16(b, 0), Put16(b, w), Put16(b, h);
        Put16(b, perInch), Put32(b, 0);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(b.constData() + 2 * i);
        Put16(b, sum);
        return b + Plain();
    }
    QByteArray Plain() const
    {
        QByteArray b;
        Put16(b, 1), Put16(b, 9), Put16(b, 0x0300);
        Put32(b, (18 + m_records.size() + 6) / 2), Put16(b, 0), Put32(b, 0), Put16(b, 0);
        return b + m_records + QByteArray::fromHex("030000000000");
    }

private:
    QByteArray m_records;
};

// Builds an enhanced metafile: a header for a frame of w × h pixels at 96
// per inch on a reference device of 96 per inch, then the records.
class TEmf
{
public:
    TEmf& Add(int type, const QList<qint64>& fields, const QByteArray& extra = {})
    {
        Put32(m_records, type);
        Put32(m_records, 8 + 4 * fields.size() + extra.size());
        for (qint64 f : fields)
            Put32(m_records, f);
        m_records.append(extra);
        return *this;
    }
    TEmf& Brush(int index, QRgb color)
    {
        return Add(39, {index, 0, qRed(color) | qGreen(color) << 8 | qBlue(color) << 16, 0});
    }
    TEmf& Select(qint64 index) { return Add(37, {index}); }
    TEmf& Raw(const QByteArray& bytes)
    {
        m_records.append(bytes);
        return *this;
    }
    TEmf& NullPen() { return Select(0x80000008); }
    TEmf& Rect(int l, int t, int r, int b) { return Add(43, {l, t, r, b}); }

    QByteArray Bytes(int w, int h) const
    {
        QByteArray b;
        Put32(b, 1), Put32(b, 88);
        Put32(b, 0), Put32(b, 0), Put32(b, w - 1), Put32(b, h - 1);                 // bounds
        Put32(b, 0), Put32(b, 0), Put32(b, w * 2540 / 96), Put32(b, h * 2540 / 96); // frame
        Put32(b, 0x464D4520), Put32(b, 0x10000), Put32(b, 0), Put32(b, 0);
        Put16(b, 16), Put16(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0);
        Put32(b, 960), Put32(b, 960), Put32(b, 254), Put32(b, 254); // 96 px per inch
        QByteArray all = b + m_records;
        Put32(all, 14), Put32(all, 20), Put32(all, 0), Put32(all, 0), Put32(all, 20);
        qToLittleEndian<quint32>(quint32(all.size()), all.data() + 48);
        return all;
    }

private:
    QByteArray m_records;
};

inline void PutF(QByteArray& b, float v)
{
    quint32 bits = 0;
    std::memcpy(&bits, &v, 4);
    Put32(b, bits);
}

} // namespace metafiletest
