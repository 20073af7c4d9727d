#include "metafile/TWmfPlayer.h"

#include "metafile/MetafileDib.h"
#include "metafile/TMetafileCanvas.h"
#include "metafile/TMetafileReader.h"
#include "metafile/TMetafileState.h"

#include <algorithm>
#include <QtEndian>

namespace qm {

namespace {

// WMF function numbers.
enum : quint32
{
    MetaSaveDc = 0x001E,
    MetaSetBkMode = 0x0102,
    MetaSetMapMode = 0x0103,
    MetaSetRop2 = 0x0104,
    MetaSetPolyFillMode = 0x0106,
    MetaSetTextCharExtra = 0x0108,
    MetaRestoreDc = 0x0127,
    MetaInvertRegion = 0x012A,
    MetaPaintRegion = 0x012B,
    MetaSelectClipRegion = 0x012C,
    MetaSelectObject = 0x012D,
    MetaSetTextAlign = 0x012E,
    MetaDibCreatePatternBrush = 0x0142,
    MetaDeleteObject = 0x01F0,
    MetaCreatePatternBrush = 0x01F9,
    MetaSetBkColor = 0x0201,
    MetaSetTextColor = 0x0209,
    MetaSetWindowOrg = 0x020B,
    MetaSetWindowExt = 0x020C,
    MetaSetViewportOrg = 0x020D,
    MetaSetViewportExt = 0x020E,
    MetaOffsetWindowOrg = 0x020F,
    MetaOffsetViewportOrg = 0x0211,
    MetaLineTo = 0x0213,
    MetaMoveTo = 0x0214,
    MetaOffsetClipRgn = 0x0220,
    MetaFillRegion = 0x0228,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaScaleWindowExt = 0x0410,
    MetaScaleViewportExt = 0x0412,
    MetaExcludeClipRect = 0x0415,
    MetaIntersectClipRect = 0x0416,
    MetaEllipse = 0x0418,
    MetaRectangle = 0x041B,
    MetaSetPixel = 0x041F,
    MetaFrameRegion = 0x0429,
    MetaTextOut = 0x0521,
    MetaPolyPolygon = 0x0538,
    MetaRoundRect = 0x061C,
    MetaPatBlt = 0x061D,
    MetaEscape = 0x0626,
    MetaCreateRegion = 0x06FF,
    MetaArc = 0x0817,
    MetaPie = 0x081A,
    MetaChord = 0x0830,
    MetaBitBlt = 0x0922,
    MetaDibBitBlt = 0x0940,
    MetaExtTextOut = 0x0A32,
    MetaStretchBlt = 0x0B23,
    MetaDibStretchBlt = 0x0B41,
    MetaSetDibToDev = 0x0D33,
    MetaStretchDib = 0x0F43,
};

QPointF Point(const TMetafileRecord& r, int xParam, int yParam)
{
    return QPointF(r.Param(xParam), r.Param(yParam));
}

// A rectangle given as the four words left, top, right, bottom from `first`
// in reverse order (bottom first), as most WMF records store it.
QRectF ReversedRect(const TMetafileRecord& r, int first)
{
    const double bottom = r.Param(first);
    const double right = r.Param(first + 1);
    const double top = r.Param(first + 2);
    const double left = r.Param(first + 3);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// `count` points of two 16-bit values from `at`; empty when they do not fit.
std::vector<QPointF> Points(const TMetafileRecord& r, qint64 at, qint64 count)
{
    std::vector<QPointF> points;
    if (count <= 0 || count > kMetafileMaxPoints || !r.Has(at, count, 4))
        return points;
    points.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        points.emplace_back(r.I16(at + 4 * i), r.I16(at + 4 * i + 2));
    return points;
}

// A WMF region object: its scans as rectangles, or its bounding box when it
// has no scans.
QPainterPath ReadRegion(const TMetafileRecord& r)
{
    QPainterPath path;
    const qint64 scans = r.U16(16);
    const QRectF box(QPointF(r.I16(20), r.I16(22)), QPointF(r.I16(24), r.I16(26)));
    qint64 at = 28;
    qint64 rects = 0;
    for (qint64 s = 0; s < scans && r.Has(at, 6); ++s) {
        const qint64 count = r.U16(at);
        const double top = r.U16(at + 2);
        const double bottom = r.U16(at + 4);
        if (!r.Has(at + 6, count, 2))
            break;
        for (qint64 i = 0; i + 1 < count && rects < kMetafileMaxRects; i += 2, ++rects) {
            const double left = r.U16(at + 6 + 2 * i);
            const double right = r.U16(at + 8 + 2 * i);
            path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        at += 6 + 2 * count + 2;
    }
    if (path.isEmpty() && scans == 0)
        path.addRect(box.normalized());
    return path;
}

// An old device-dependent bitmap (Bitmap16): monochrome, 24 or 32 bits a
// pixel, rows top-down, each padded to its stated width in bytes. Colour
// depths that need the device's palette are not drawn.
QImage DeviceBitmap(QByteArrayView b)
{
    if (b.size() < 10)
        return {};
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(b.data() + at); };
    const qint64 width = u16(2), height = u16(4), stride = u16(6);
    const int planes = quint8(b[8]), bpp = quint8(b[9]);
    const qint64 bits = 10;
    if (planes != 1 || (bpp != 1 && bpp != 24 && bpp != 32) || width == 0 || height == 0 ||
        width * height > kMetafileMaxDibPixels || stride < (width * bpp + 7) / 8 ||
        b.size() - bits < stride * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (qint64 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const quint8*>(b.data() + bits + y * stride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            if (bpp == 1)
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFF : 0xFF000000;
            else
                out[x] = qRgb(row[x * bpp / 8 + 2], row[x * bpp / 8 + 1], row[x * bpp / 8]);
        }
    }
    return image;
}

bool DibTopDown(QByteArrayView dib)
{
    return dib.size() >= 12 && qFromLittleEndian<quint32>(dib.data()) != 12 &&
           qFromLittleEndian<qint32>(dib.data() + 8) < 0;
}

} // namespace

QRectF TWmfPlayer::Frame(TMetafileReader& reader)
{
    if (reader.Kind() == TMetafileKind::PlaceableWmf) {
        const QRect box = reader.PlaceableBox();
        const QRectF frame =
            QRectF(QPointF(box.topLeft()), QPointF(box.bottomRight() + QPoint(1, 1))).normalized();
        if (!frame.isEmpty())
            return frame;
    }
    // A plain file (or an empty placeable box): the window it sets first.
    QPointF org;
    QSizeF ext(0, 0);
    bool hasOrg = false;
    TMetafileRecord r;
    while (reader.Next(&r)) {
        if (r.Type() == MetaSetWindowOrg && !hasOrg) {
            org = Point(r, 1, 0);
            hasOrg = true;
        } else if (r.Type() == MetaSetWindowExt) {
            ext = QSizeF(r.Param(1), r.Param(0));
            break;
        }
    }
    reader.Rewind();
    if (ext.width() == 0 || ext.height() == 0)
        return {};
    return QRectF(org, ext).normalized();
}

bool TWmfPlayer::Play(QPainter& painter, const QByteArray& data, const QRectF& target,
                      const QSizeF& hatchScale, TMetafileWork* work,
                      const TBitmapStore* bitmaps)
{
    TMetafileReader reader(data);
    if (reader.Kind() != TMetafileKind::Wmf && reader.Kind() != TMetafileKind::PlaceableWmf)
        return false;
    QRectF frame = Frame(reader);
    if (frame.isEmpty())
        frame = QRectF(0, 0, 1000, 1000); // a file without a window: an arbitrary square
    TMetafileCanvas canvas(painter, target, frame, true);
    canvas.SetHatchScale(hatchScale);
    if (bitmaps)
        canvas.KeepBitmaps(*bitmaps, data);
    TWmfPlayer player(canvas);
    TMetafileRecord record;
    while (reader.Next(&record))
        player.Record(record);
    if (work)
        *work = TMetafileWork{reader.RecordsRead(), canvas.PixelsSpent()};
    return true;
}

void TWmfPlayer::Record(const TMetafileRecord& r)
{
    TMetafileCanvas& c = m_canvas;
    TMetafileState& state = m_state;
    switch (r.Type()) {
    // ---- State ----
    case MetaSaveDc:
        c.SaveDC();
        break;
    case MetaRestoreDc:
        c.RestoreDC(r.Param(0));
        break;
    case MetaSetBkMode:
        state.SetBkMode(r.Param(0));
        break;
    case MetaSetMapMode:
        state.SetMapMode(r.Param(0));
        break;
    case MetaSetRop2:
        state.SetRop2(r.Param(0));
        break;
    case MetaSetPolyFillMode:
        state.SetPolyFillMode(r.Param(0));
        break;
    case MetaSetTextCharExtra:
        state.SetTextCharExtra(r.Param(0));
        break;
    case MetaSetTextAlign:
        state.SetTextAlign(r.UParam(0));
        break;
    case MetaSetBkColor:
        state.SetBkColor(r.U32(6));
        break;
    case MetaSetTextColor:
        state.SetTextColor(r.U32(6));
        break;
    case MetaSetWindowOrg:
        state.SetWindowOrg(Point(r, 1, 0));
        break;
    case MetaSetWindowExt:
        state.SetWindowExt(QSizeF(r.Param(1), r.Param(0)));
        break;
    case MetaSetViewportOrg:
        state.SetViewportOrg(Point(r, 1, 0));
        break;
    case MetaSetViewportExt:
        state.SetViewportExt(QSizeF(r.Param(1), r.Param(0)));
        break;
    case MetaOffsetWindowOrg:
        state.OffsetWindowOrg(Point(r, 1, 0));
        break;
    case MetaOffsetViewportOrg:
        state.OffsetViewportOrg(Point(r, 1, 0));
        break;
    case MetaScaleWindowExt:
        state.ScaleWindowExt(r.Param(3), r.Param(2), r.Param(1), r.Param(0));
        break;
    case MetaScaleViewportExt:
        state.ScaleViewportExt(r.Param(3), r.Param(2), r.Param(1), r.Param(0));
        break;

    // ---- Objects ----
    case MetaSelectObject:
        state.SelectObject(state.Object(r.UParam(0)));
        break;
    case MetaDeleteObject:
        state.DeleteObject(r.UParam(0));
        break;
    case MetaCreatePenIndirect:
        state.AddObject(TMetafileState::Pen(r.UParam(0), r.Param(1), r.U32(12)));
        break;
    case MetaCreateBrushIndirect:
        state.AddObject(TMetafileState::Brush(r.UParam(0), r.U32(8), r.UParam(3)));
        break;
    case MetaDibCreatePatternBrush: {
        TMetafileObject o;
        o.Kind = TMetafileObject::TKind::Brush;
        o.Brush.Style = Gdi::BsDibPattern;
        o.Brush.Color = Qt::black;
        const int usage = r.UParam(0) == Gdi::BsPattern ? kDibRgbColors : r.UParam(1);
        o.Brush.Pattern = DecodePackedDib(r.Bytes(10, r.Size()), usage, &c);
        if (o.Brush.Pattern.isNull())
            o.Kind = TMetafileObject::TKind::Invalid;
        state.AddObject(std::move(o));
        break;
    }
    case MetaCreatePatternBrush: {
        // An old device-dependent bitmap: its 10-byte header, a pointer
        // field and 18 reserved bytes, then the pattern's bits.
        TMetafileObject o;
        o.Kind = TMetafileObject::TKind::Brush;
        o.Brush.Style = Gdi::BsPattern;
        o.Brush.Pattern =
            DeviceBitmap(r.Bytes(6, 10).toByteArray() + r.Bytes(38, r.Size()).toByteArray());
        o.Brush.Mono = r.U8(15) == 1; // a monochrome pattern takes the text and background colours
        if (o.Brush.Pattern.isNull() ||
            !c.SpendPixels(qint64(o.Brush.Pattern.width()) * o.Brush.Pattern.height()))
            o.Kind = TMetafileObject::TKind::Invalid;
        state.AddObject(std::move(o));
        break;
    }
    case MetaCreateFontIndirect:
        state.AddObject(TMetafileState::Font(r, 6, 2, false));
        break;
    case MetaCreateRegion: {
        TMetafileObject o;
        o.Kind = TMetafileObject::TKind::Region;
        o.Region = ReadRegion(r);
        state.AddObject(std::move(o));
        break;
    }
    case 0x00F7: { // META_CREATEPALETTE: takes a slot like any object
        TMetafileObject o;
        o.Kind = TMetafileObject::TKind::Palette;
        state.AddObject(std::move(o));
        break;
    }

    // ---- Clipping and regions ----
    case MetaSelectClipRegion:
        // Region 0 stands for no region: the clip is removed. Another
        // index that holds no region changes nothing.
        if (r.UParam(0) == 0)
            c.SelectClipRegion(QPainterPath(), Gdi::RgnCopy, false);
        else if (const TMetafileObject* o = state.Object(r.UParam(0));
                 o && o->Kind == TMetafileObject::TKind::Region)
            c.SelectClipRegion(o->Region, Gdi::RgnCopy, false);
        break;
    case MetaIntersectClipRect:
        c.IntersectClipRect(ReversedRect(r, 0));
        break;
    case MetaExcludeClipRect:
        c.ExcludeClipRect(ReversedRect(r, 0));
        break;
    case MetaOffsetClipRgn:
        c.OffsetClip(Point(r, 1, 0));
        break;
    case MetaFillRegion: {
        const TMetafileObject* region = state.Object(r.UParam(0));
        const TMetafileObject* brush = state.Object(r.UParam(1));
        if (region && brush && region->Kind == TMetafileObject::TKind::Region &&
            brush->Kind == TMetafileObject::TKind::Brush)
            c.FillRegion(region->Region, brush->Brush, false);
        break;
    }
    case MetaFrameRegion: {
        const TMetafileObject* region = state.Object(r.UParam(0));
        const TMetafileObject* brush = state.Object(r.UParam(1));
        if (region && brush && region->Kind == TMetafileObject::TKind::Region &&
            brush->Kind == TMetafileObject::TKind::Brush)
            c.FrameRegion(region->Region, brush->Brush, QSizeF(r.Param(3), r.Param(2)), false);
        break;
    }
    case MetaPaintRegion:
        if (const TMetafileObject* o = state.Object(r.UParam(0));
            o && o->Kind == TMetafileObject::TKind::Region)
            c.FillRegion(o->Region, c.DC().Brush, false);
        break;
    case MetaInvertRegion:
        if (const TMetafileObject* o = state.Object(r.UParam(0));
            o && o->Kind == TMetafileObject::TKind::Region)
            c.InvertRegion(o->Region, false);
        break;

    // ---- Lines and shapes ----
    case MetaMoveTo:
        c.MoveTo(Point(r, 1, 0));
        break;
    case MetaLineTo:
        c.LineTo(Point(r, 1, 0));
        break;
    case MetaPolygon:
        c.Polygon(Points(r, 8, r.UParam(0)));
        break;
    case MetaPolyline:
        c.Polyline(Points(r, 8, r.UParam(0)));
        break;
    case MetaPolyPolygon: {
        const qint64 polys = r.UParam(0);
        if (!r.Has(8, polys, 2))
            break;
        std::vector<int> counts;
        qint64 total = 0;
        for (qint64 i = 0; i < polys; ++i) {
            counts.push_back(r.UParam(int(1 + i)));
            total += counts.back();
        }
        c.PolyPolygon(Points(r, 8 + 2 * polys, total), counts);
        break;
    }
    case MetaRectangle:
        c.Rectangle(ReversedRect(r, 0));
        break;
    case MetaEllipse:
        c.Ellipse(ReversedRect(r, 0));
        break;
    case MetaRoundRect:
        c.RoundRect(ReversedRect(r, 2), QSizeF(r.Param(1), r.Param(0)));
        break;
    case MetaArc:
    case MetaPie:
    case MetaChord: {
        const auto kind = r.Type() == MetaArc   ? TMetafileCanvas::TArcKind::Arc
                          : r.Type() == MetaPie ? TMetafileCanvas::TArcKind::Pie
                                                : TMetafileCanvas::TArcKind::Chord;
        c.Arc(kind, ReversedRect(r, 4), Point(r, 3, 2), Point(r, 1, 0));
        break;
    }
    case MetaSetPixel:
        c.SetPixel(Point(r, 3, 2), ColorFromRef(r.U32(6)));
        break;

    // ---- Text and bitmaps ----
    case MetaTextOut:
        Text(r, false);
        break;
    case MetaExtTextOut:
        Text(r, true);
        break;
    case MetaPatBlt:
        c.Blit(QImage(), QRectF(), QRectF(Point(r, 5, 4), QSizeF(r.Param(3), r.Param(2))),
               r.U32(6));
        break;
    case MetaBitBlt:
    case MetaStretchBlt:
    case MetaDibBitBlt:
    case MetaDibStretchBlt:
    case MetaStretchDib:
    case MetaSetDibToDev:
        Blit(r);
        break;

    case MetaEscape:
        break; // printer escapes and embedded comments carry nothing to draw
    default:
        break; // records that draw nothing here, and unknown ones
    }
}

void TWmfPlayer::Text(const TMetafileRecord& r, bool extended)
{
    std::vector<double> dx;
    QPointF reference;
    QRectF box;
    int options = 0;
    QByteArrayView bytes;
    if (!extended) {
        const qint64 count = r.U16(6);
        if (!r.Has(8, count))
            return;
        const qint64 padded = count + (count & 1);
        bytes = r.Bytes(8, std::min(count, kMetafileMaxTextChars));
        reference = QPointF(r.I16(8 + padded + 2), r.I16(8 + padded));
    } else {
        reference = Point(r, 1, 0);
        const qint64 count = r.U16(10);
        options = r.U16(12);
        qint64 at = 14;
        if (options & (Gdi::EtoOpaque | Gdi::EtoClipped)) {
            box = QRectF(QPointF(r.I16(14), r.I16(16)), QPointF(r.I16(18), r.I16(20)));
            at = 22;
        }
        if (!r.Has(at, count))
            return;
        const qint64 shown = std::min(count, kMetafileMaxTextChars);
        bytes = r.Bytes(at, shown);
        const qint64 dxAt = at + count + (count & 1);
        if (r.Has(dxAt, shown, 2)) {
            dx.reserve(size_t(shown));
            for (qint64 i = 0; i < shown; ++i)
                dx.push_back(r.I16(dxAt + 2 * i));
        }
    }
    std::vector<int> bytesPerChar;
    const QString text = m_canvas.DecodeText(bytes, &bytesPerChar);
    // Advances are given a byte; a double-byte character takes both.
    if (!dx.empty())
        dx = TMetafileCanvas::MergeAdvances(dx, bytesPerChar);
    m_canvas.Text(reference, text, dx, options, box);
}

void TWmfPlayer::Blit(const TMetafileRecord& r)
{
    const quint32 rop = r.U32(6);
    const qint64 words = r.Size() / 2;
    // Records whose size is their function's parameter count plus three words
    // carry no bitmap: they paint with the brush.
    const bool noBitmap = words == qint64(r.Type() >> 8) + 3;
    QRectF source;
    QRectF dest;
    QByteArrayView dib;
    int usage = kDibRgbColors;
    bool flip = false;
    switch (r.Type()) {
    case MetaDibBitBlt:
    case MetaBitBlt: {
        const int s = noBitmap ? 1 : 0; // the reserved word before the sizes
        dest = QRectF(Point(r, 7 + s, 6 + s), QSizeF(r.Param(5 + s), r.Param(4 + s)));
        source = QRectF(Point(r, 3, 2), QSizeF(std::abs(dest.width()), std::abs(dest.height())));
        dib = r.Bytes(22, r.Size());
        break;
    }
    case MetaDibStretchBlt:
    case MetaStretchBlt: {
        const int s = noBitmap ? 1 : 0;
        dest = QRectF(Point(r, 9 + s, 8 + s), QSizeF(r.Param(7 + s), r.Param(6 + s)));
        source = QRectF(Point(r, 5, 4), QSizeF(r.Param(3), r.Param(2)));
        dib = r.Bytes(26, r.Size());
        break;
    }
    case MetaStretchDib:
        usage = r.UParam(2);
        dest = QRectF(Point(r, 10, 9), QSizeF(r.Param(8), r.Param(7)));
        source = QRectF(Point(r, 6, 5), QSizeF(r.Param(4), r.Param(3)));
        dib = r.Bytes(28, r.Size());
        flip = true;
        break;
    case MetaSetDibToDev: {
        // SetDIBitsToDevice copies pixels one to one: the size is the source's.
        usage = r.UParam(0);
        const QSizeF size(r.Param(6), r.Param(5));
        dest = QRectF(Point(r, 8, 7), size);
        source = QRectF(Point(r, 4, 3), size);
        dib = r.Bytes(24, r.Size());
        flip = true;
        break;
    }
    default:
        return;
    }
    if (noBitmap) {
        m_canvas.Blit(QImage(), QRectF(), dest, rop);
        return;
    }
    if (r.Type() == MetaBitBlt || r.Type() == MetaStretchBlt) {
        const QImage image = DeviceBitmap(dib);
        if (!image.isNull() && m_canvas.SpendPixels(qint64(image.width()) * image.height()))
            m_canvas.Blit(image, source, dest, rop);
        return;
    }
    const QImage image = DecodePackedDib(dib, usage, &m_canvas);
    if (image.isNull())
        return;
    if (flip && !DibTopDown(dib)) // the source rectangle counts from the bottom row
        source.moveTop(image.height() - source.top() - source.height());
    m_canvas.Blit(image, source, dest, rop);
}

} // namespace qm
