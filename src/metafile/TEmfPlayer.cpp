#include "metafile/TEmfPlayer.h"

#include "metafile/EmfRecordTypes.h"
#include "metafile/MetafileDib.h"
#include "metafile/TMetafileCanvas.h"
#include "metafile/TMetafileReader.h"
#include "metafile/TMetafileState.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr quint32 StockObject = 0x80000000u;

QPointF PointL(const TMetafileRecord& r, qint64 at)
{
    return QPointF(r.I32(at), r.I32(at + 4));
}

QRectF RectL(const TMetafileRecord& r, qint64 at)
{
    return QRectF(PointL(r, at), PointL(r, at + 8));
}

// `count` points from `at`, 16-bit (POINTS) or 32-bit (POINTL) pairs.
std::vector<QPointF> Points(const TMetafileRecord& r, qint64 at, qint64 count, bool small)
{
    std::vector<QPointF> points;
    const qint64 size = small ? 4 : 8;
    if (count <= 0 || count > kMetafileMaxPoints || !r.Has(at, count, size))
        return points;
    points.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 p = at + i * size;
        points.emplace_back(small ? r.I16(p) : r.I32(p), small ? r.I16(p + 2) : r.I32(p + 4));
    }
    return points;
}

QTransform XForm(const TMetafileRecord& r, qint64 at)
{
    return QTransform(r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16),
                      r.F32(at + 20));
}

// A RGNDATA block: its rectangles, in device units.
QPainterPath RegionData(const TMetafileRecord& r, qint64 at, qint64 size)
{
    QPainterPath path;
    if (size < 32 || !r.Has(at, size))
        return path;
    const qint64 count = std::min<qint64>(r.U32(at + 8), kMetafileMaxRects);
    for (qint64 i = 0; i < count && 32 + 16 * (i + 1) <= size; ++i)
        path.addRect(RectL(r, at + 32 + 16 * i).normalized());
    return path;
}

TMetafileObject StockObjectFor(quint32 index)
{
    TMetafileObject o;
    const auto brush = [&](QColor color, int style = Gdi::BsSolid) {
        o.Kind = TMetafileObject::TKind::Brush;
        o.Brush.Style = style;
        o.Brush.Color = color;
    };
    const auto pen = [&](QColor color, int style = Gdi::PsSolid) {
        o.Kind = TMetafileObject::TKind::Pen;
        o.Pen.Style = style;
        o.Pen.Color = color;
    };
    switch (index & ~StockObject) {
    case 0:
        brush(Qt::white);
        break;
    case 1:
        brush(QColor(192, 192, 192));
        break;
    case 2:
        brush(QColor(128, 128, 128));
        break;
    case 3:
        brush(QColor(64, 64, 64));
        break;
    case 4:
        brush(Qt::black);
        break;
    case 5:
        brush(Qt::black, Gdi::BsNull);
        break;
    case 6:
        pen(Qt::white);
        break;
    case 7:
        pen(Qt::black);
        break;
    case 8:
        pen(Qt::black, Gdi::PsNull);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        o.Kind = TMetafileObject::TKind::Font;
        o.Font.Face = (index & ~StockObject) == 11 || (index & ~StockObject) == 16
                          ? QStringLiteral("Courier New")
                          : QStringLiteral("Arial");
        break;
    case 18:
        brush(Qt::white);
        break; // DC_BRUSH
    case 19:
        pen(Qt::black);
        break; // DC_PEN
    default:
        break;
    }
    return o;
}

} // namespace

bool TEmfPlayer::Play(QPainter& painter, const QByteArray& data, const QRectF& target,
                      const QSizeF& hatchScale, TMetafileWork* work,
                      const TBitmapStore* bitmaps)
{
    TMetafileReader reader(data);
    if (reader.Kind() != TMetafileKind::Emf)
        return false;
    TMetafileRecord header;
    if (!reader.Next(&header) || !header.Has(0, 88))
        return false;
    // The reference device's resolution: micrometres when the header has
    // them, else millimetres; a nonsensical pair is taken as 96 per inch.
    const double devW = header.I32(72), devH = header.I32(76);
    double mmW = header.I32(80), mmH = header.I32(84);
    // The header proper ends where its description or pixel format begins.
    qint64 headerEnd = header.Size();
    if (header.U32(60) != 0 && header.U32(64) >= 88)
        headerEnd = std::min<qint64>(headerEnd, header.U32(64));
    if (header.U32(88) != 0 && header.U32(92) >= 88)
        headerEnd = std::min<qint64>(headerEnd, header.U32(92));
    if (headerEnd >= 108 && header.I32(100) > 0 && header.I32(104) > 0) {
        mmW = header.I32(100) / 1000.0;
        mmH = header.I32(104) / 1000.0;
    }
    QSizeF perMm(96 / 25.4, 96 / 25.4);
    if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0)
        perMm = QSizeF(devW / mmW, devH / mmH);
    const QRectF frameMm = RectL(header, 24);
    QRectF frame(frameMm.left() / 100 * perMm.width(), frameMm.top() / 100 * perMm.height(),
                 frameMm.width() / 100 * perMm.width(), frameMm.height() / 100 * perMm.height());
    if (frame.width() <= 0 || frame.height() <= 0) {
        // No frame: the bounds, in device pixels (inclusive).
        const QRectF bounds = RectL(header, 8);
        frame = QRectF(bounds.topLeft(), bounds.size() + QSizeF(1, 1));
    }
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    TMetafileCanvas canvas(painter, target, frame, false, perMm);
    canvas.SetHatchScale(hatchScale);
    if (bitmaps)
        canvas.KeepBitmaps(*bitmaps, data);
    TEmfPlayer player(canvas);
    TMetafileRecord record;
    while (reader.Next(&record))
        player.Record(record);
    if (work)
        *work = TMetafileWork{reader.RecordsRead(), canvas.PixelsSpent()};
    return true;
}

const TMetafileObject* TEmfPlayer::Object(quint32 index, TMetafileObject* stock) const
{
    if (!(index & StockObject))
        return m_state.Object(index);
    *stock = StockObjectFor(index);
    return stock;
}

void TEmfPlayer::Store(quint32 index, TMetafileObject object)
{
    // Index 0 stands for the metafile itself.
    if (index != 0)
        m_state.StoreObject(index, std::move(object));
}

void TEmfPlayer::Record(const TMetafileRecord& r)
{
    TMetafileDC& dc = m_canvas.DC();
    TMetafileCanvas& c = m_canvas;
    TMetafileState& state = m_state;
    const quint32 type = r.Type();
    switch (type) {
    // ---- State and mapping ----
    case EmrSaveDc:
        c.SaveDC();
        break;
    case EmrRestoreDc:
        c.RestoreDC(r.I32(8));
        break;
    case EmrSetMapMode:
        state.SetMapMode(r.I32(8));
        break;
    case EmrSetBkMode:
        state.SetBkMode(r.I32(8));
        break;
    case EmrSetPolyFillMode:
        state.SetPolyFillMode(r.I32(8));
        break;
    case EmrSetRop2:
        state.SetRop2(r.I32(8));
        break;
    case EmrSetTextAlign:
        state.SetTextAlign(r.I32(8));
        break;
    case EmrSetTextColor:
        state.SetTextColor(r.U32(8));
        break;
    case EmrSetBkColor:
        state.SetBkColor(r.U32(8));
        break;
    case EmrSetArcDirection:
        dc.ArcClockwise = r.U32(8) == 2;
        break;
    case EmrSetMiterLimit:
        dc.MiterLimit = r.U32(8);
        break;
    case EmrSetWindowExtEx:
        state.SetWindowExt(QSizeF(r.I32(8), r.I32(12)));
        break;
    case EmrSetWindowOrgEx:
        state.SetWindowOrg(PointL(r, 8));
        break;
    case EmrSetViewportExtEx:
        state.SetViewportExt(QSizeF(r.I32(8), r.I32(12)));
        break;
    case EmrSetViewportOrgEx:
        state.SetViewportOrg(PointL(r, 8));
        break;
    case EmrScaleViewportExtEx:
        state.ScaleViewportExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case EmrScaleWindowExtEx:
        state.ScaleWindowExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case EmrSetWorldTransform:
        dc.World = XForm(r, 8);
        c.MappingChanged();
        break;
    case EmrModifyWorldTransform: {
        const QTransform x = XForm(r, 8);
        switch (r.U32(32)) {
        case 1:
            dc.World = QTransform();
            break;
        case 2:
            dc.World = x * dc.World;
            break; // MWT_LEFTMULTIPLY: x applies first
        case 3:
            dc.World = dc.World * x;
            break;
        case 4:
            dc.World = x;
            break;
        default:
            break;
        }
        c.MappingChanged();
        break;
    }

    // ---- Objects ----
    case EmrSelectObject: {
        TMetafileObject stock;
        state.SelectObject(Object(r.U32(8), &stock));
        break;
    }
    case EmrDeleteObject:
        state.DeleteObject(r.U32(8));
        break;
    case EmrCreatePen:
        Store(r.U32(8), TMetafileState::Pen(r.I32(12), r.I32(16), r.U32(24)));
        break;
    case EmrExtCreatePen:
        CreateExtPen(r);
        break;
    case EmrCreateBrushIndirect:
        Store(r.U32(8), TMetafileState::Brush(r.I32(12), r.U32(16), r.I32(20)));
        break;
    case EmrCreateMonoBrush:
        CreatePatternBrush(r, true);
        break;
    case EmrCreateDibPatternBrushPt:
        CreatePatternBrush(r, false);
        break;
    case EmrExtCreateFontIndirectW:
        Store(r.U32(8), TMetafileState::Font(r, 12, 4, true));
        break;
    case EmrCreatePalette: {
        TMetafileObject o;
        o.Kind = TMetafileObject::TKind::Palette;
        Store(r.U32(8), std::move(o));
        break;
    }

    // ---- Lines and shapes ----
    case EmrMoveToEx:
        c.MoveTo(PointL(r, 8));
        break;
    case EmrLineTo:
        c.LineTo(PointL(r, 8));
        break;
    case EmrPolyBezier:
    case EmrPolyBezier16:
        c.PolyBezier(Points(r, 28, r.U32(24), type == EmrPolyBezier16));
        break;
    case EmrPolygon:
    case EmrPolygon16:
        c.Polygon(Points(r, 28, r.U32(24), type == EmrPolygon16));
        break;
    case EmrPolyline:
    case EmrPolyline16:
        c.Polyline(Points(r, 28, r.U32(24), type == EmrPolyline16));
        break;
    case EmrPolyBezierTo:
    case EmrPolyBezierTo16:
        c.PolyBezierTo(Points(r, 28, r.U32(24), type == EmrPolyBezierTo16));
        break;
    case EmrPolylineTo:
    case EmrPolylineTo16:
        c.PolylineTo(Points(r, 28, r.U32(24), type == EmrPolylineTo16));
        break;
    case EmrPolyPolyline:
    case EmrPolyPolygon:
    case EmrPolyPolyline16:
    case EmrPolyPolygon16: {
        const qint64 polys = r.U32(24);
        const qint64 total = r.U32(28);
        if (!r.Has(32, polys, 4) || total > kMetafileMaxPoints)
            break;
        std::vector<int> counts;
        counts.reserve(size_t(polys));
        for (qint64 i = 0; i < polys; ++i)
            counts.push_back(
                int(std::min<quint32>(r.U32(32 + 4 * i), quint32(kMetafileMaxPoints))));
        const bool small = type == EmrPolyPolyline16 || type == EmrPolyPolygon16;
        const std::vector<QPointF> points = Points(r, 32 + 4 * polys, total, small);
        if (type == EmrPolyPolygon || type == EmrPolyPolygon16)
            c.PolyPolygon(points, counts);
        else
            c.PolyPolyline(points, counts);
        break;
    }
    case EmrPolyDraw:
    case EmrPolyDraw16: {
        const qint64 count = r.U32(24);
        const bool small = type == EmrPolyDraw16;
        const std::vector<QPointF> points = Points(r, 28, count, small);
        const qint64 typesAt = 28 + count * (small ? 4 : 8);
        if (points.empty() || !r.Has(typesAt, count))
            break;
        const QByteArrayView bytes = r.Bytes(typesAt, count);
        c.PolyDraw(points, std::vector<quint8>(bytes.begin(), bytes.end()));
        break;
    }
    case EmrRectangle:
        c.Rectangle(RectL(r, 8));
        break;
    case EmrEllipse:
        c.Ellipse(RectL(r, 8));
        break;
    case EmrRoundRect:
        c.RoundRect(RectL(r, 8), QSizeF(r.I32(24), r.I32(28)));
        break;
    case EmrArc:
    case EmrArcTo:
    case EmrChord:
    case EmrPie: {
        const auto kind = type == EmrArc     ? TMetafileCanvas::TArcKind::Arc
                          : type == EmrArcTo ? TMetafileCanvas::TArcKind::ArcTo
                          : type == EmrChord ? TMetafileCanvas::TArcKind::Chord
                                             : TMetafileCanvas::TArcKind::Pie;
        c.Arc(kind, RectL(r, 8), PointL(r, 24), PointL(r, 32));
        break;
    }
    case EmrAngleArc:
        c.AngleArc(PointL(r, 8), r.U32(16), r.F32(20), r.F32(24));
        break;
    case EmrSetPixelV:
        c.SetPixel(PointL(r, 8), ColorFromRef(r.U32(16)));
        break;

    // ---- Paths ----
    case EmrBeginPath:
        c.BeginPath();
        break;
    case EmrEndPath:
        c.EndPath();
        break;
    case EmrCloseFigure:
        c.CloseFigure();
        break;
    case EmrFillPath:
        c.FillPath();
        break;
    case EmrStrokePath:
        c.StrokePath();
        break;
    case EmrStrokeAndFillPath:
        c.StrokeAndFillPath();
        break;
    case EmrSelectClipPath:
        c.SelectClipPath(r.I32(8));
        break;
    case EmrAbortPath:
        c.AbortPath();
        break;

    // ---- Clipping and regions ----
    case EmrIntersectClipRect:
        c.IntersectClipRect(RectL(r, 8));
        break;
    case EmrExcludeClipRect:
        c.ExcludeClipRect(RectL(r, 8));
        break;
    case EmrOffsetClipRgn:
        c.OffsetClip(PointL(r, 8));
        break;
    case EmrExtSelectClipRgn:
    case EmrFillRgn:
    case EmrFrameRgn:
    case EmrInvertRgn:
    case EmrPaintRgn:
        Region(r);
        break;

    // ---- Text and bitmaps ----
    case EmrExtTextOutA:
        Text(r, false);
        break;
    case EmrExtTextOutW:
        Text(r, true);
        break;
    case EmrSmallTextOut:
        SmallText(r);
        break;
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrMaskBlt:
    case EmrSetDiBitsToDevice:
    case EmrStretchDiBits:
    case EmrAlphaBlend:
    case EmrTransparentBlt:
        Bitmap(r);
        break;

    default:
        break; // comments (EMF+ included), palettes, colour management, unknown records
    }
}

void TEmfPlayer::CreateExtPen(const TMetafileRecord& r)
{
    TMetafileObject o;
    o.Kind = TMetafileObject::TKind::Pen;
    TMetafilePen& pen = o.Pen;
    pen.Style = r.I32(28);
    pen.Width = r.U32(32);
    const int brushStyle = r.I32(36);
    pen.Color = ColorFromRef(r.U32(40));
    if (brushStyle == Gdi::BsNull)
        pen.Style = (pen.Style & ~Gdi::PsStyleMask) | Gdi::PsNull;
    // A cosmetic pen is one pixel wide whatever the record says.
    if (!(pen.Style & Gdi::PsGeometric))
        pen.Width = 0;
    const qint64 entries = r.U32(48);
    if ((pen.Style & Gdi::PsStyleMask) == Gdi::PsUserStyle && entries <= 16 &&
        r.Has(52, entries, 4))
        for (qint64 i = 0; i < entries; ++i)
            pen.Dashes.append(r.U32(52 + 4 * i));
    Store(r.U32(8), std::move(o));
}

void TEmfPlayer::CreatePatternBrush(const TMetafileRecord& r, bool mono)
{
    TMetafileObject o;
    o.Kind = TMetafileObject::TKind::Brush;
    o.Brush.Style = Gdi::BsDibPatternPt;
    o.Brush.Color = Qt::black;
    const qint64 offBmi = r.U32(16), cbBmi = r.U32(20), offBits = r.U32(24), cbBits = r.U32(28);
    if (r.Has(offBmi, cbBmi) && r.Has(offBits, cbBits))
        o.Brush.Pattern =
            DecodeDib(r.Bytes(offBmi, cbBmi), r.Bytes(offBits, cbBits), int(r.U32(12)), &m_canvas);
    // A monochrome brush takes the text and background colours; a DIB
    // pattern's colour table gives its own.
    o.Brush.Mono = mono;
    if (o.Brush.Pattern.isNull())
        o.Kind = TMetafileObject::TKind::Invalid;
    Store(r.U32(8), std::move(o));
}

void TEmfPlayer::Region(const TMetafileRecord& r)
{
    TMetafileCanvas& c = m_canvas;
    switch (r.Type()) {
    case EmrExtSelectClipRgn: {
        const qint64 size = r.U32(8);
        const int mode = r.I32(12);
        if (size == 0) {
            if (mode == Gdi::RgnCopy)
                c.SelectClipRegion(QPainterPath(), mode, true);
            return;
        }
        const QPainterPath region = RegionData(r, 16, size);
        c.SelectClipRegion(region, mode, true);
        break;
    }
    case EmrFillRgn:
    case EmrFrameRgn: {
        TMetafileObject stock;
        const TMetafileObject* brush = Object(r.U32(28), &stock);
        if (!brush || brush->Kind != TMetafileObject::TKind::Brush)
            return;
        if (r.Type() == EmrFillRgn)
            c.FillRegion(RegionData(r, 32, r.U32(24)), brush->Brush, true);
        else
            c.FrameRegion(RegionData(r, 40, r.U32(24)), brush->Brush, QSizeF(r.I32(32), r.I32(36)),
                          true);
        break;
    }
    case EmrPaintRgn:
        c.FillRegion(RegionData(r, 28, r.U32(24)), c.DC().Brush, true);
        break;
    case EmrInvertRgn:
        c.InvertRegion(RegionData(r, 28, r.U32(24)), true);
        break;
    default:
        break;
    }
}

void TEmfPlayer::Text(const TMetafileRecord& r, bool wide)
{
    const QPointF reference = PointL(r, 36);
    const qint64 count = std::min<qint64>(r.U32(44), kMetafileMaxTextChars);
    const qint64 offString = r.U32(48);
    const int options = r.I32(52);
    const QRectF box = RectL(r, 56);
    const qint64 offDx = r.U32(72);
    if (count == 0 || !r.Has(offString, count, wide ? 2 : 1))
        return;
    QString text;
    if (wide) {
        text.reserve(count);
        for (qint64 i = 0; i < count; ++i)
            text.append(QChar(char16_t(r.U16(offString + 2 * i))));
    }
    std::vector<int> bytesPerChar;
    if (!wide)
        text = m_canvas.DecodeText(r.Bytes(offString, count), &bytesPerChar);
    std::vector<double> dx;
    const qint64 step = (options & Gdi::EtoPdy) ? 8 : 4;
    if (offDx > 0 && r.Has(offDx, count, step)) {
        dx.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i)
            dx.push_back(r.I32(offDx + step * i));
    }
    if (!wide && !dx.empty())
        dx = TMetafileCanvas::MergeAdvances(dx, bytesPerChar);
    m_canvas.Text(reference, text, dx, options, box);
}

void TEmfPlayer::SmallText(const TMetafileRecord& r)
{
    constexpr int NoRect = 0x100;
    constexpr int SmallChars = 0x200;
    const QPointF reference = PointL(r, 8);
    const qint64 count = std::min<qint64>(r.U32(16), kMetafileMaxTextChars);
    const int options = r.I32(20);
    QRectF box;
    qint64 at = 36;
    if (!(options & NoRect)) {
        box = RectL(r, 36);
        at = 52;
    }
    const bool small = options & SmallChars;
    if (!r.Has(at, count, small ? 1 : 2))
        return;
    QString text;
    if (small) {
        text = m_canvas.DecodeText(r.Bytes(at, count));
    } else {
        for (qint64 i = 0; i < count; ++i)
            text.append(QChar(char16_t(r.U16(at + 2 * i))));
    }
    m_canvas.Text(reference, text, {}, options & ~(NoRect | SmallChars), box);
}

void TEmfPlayer::Bitmap(const TMetafileRecord& r)
{
    const quint32 type = r.Type();
    QRectF dest;
    QRectF source;
    quint32 rop = 0x00CC0020;
    qint64 offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    int usage = 0;
    bool flip = false;
    switch (type) {
    case EmrStretchDiBits:
        dest = QRectF(PointL(r, 24), QSizeF(r.I32(72), r.I32(76)));
        source = QRectF(PointL(r, 32), QSizeF(r.I32(40), r.I32(44)));
        offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
        usage = r.I32(64);
        rop = r.U32(68);
        flip = true;
        break;
    case EmrSetDiBitsToDevice:
        dest = QRectF(PointL(r, 24), QSizeF(r.I32(40), r.I32(44)));
        source = QRectF(PointL(r, 32), dest.size());
        offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
        usage = r.I32(64);
        flip = true;
        break;
    default: // BitBlt, StretchBlt, MaskBlt, AlphaBlend, TransparentBlt share the start
        dest = QRectF(PointL(r, 24), QSizeF(r.I32(32), r.I32(36)));
        rop = r.U32(40);
        source = QRectF(PointL(r, 44), dest.size());
        usage = r.I32(80);
        offBmi = r.U32(84), cbBmi = r.U32(88), offBits = r.U32(92), cbBits = r.U32(96);
        if (type == EmrStretchBlt || type == EmrAlphaBlend || type == EmrTransparentBlt)
            source.setSize(QSizeF(r.I32(100), r.I32(104)));
        if (type == EmrMaskBlt)
            rop = 0x00CC0020; // the mask is left out: the source is copied
        break;
    }
    if (cbBmi == 0 && type != EmrAlphaBlend && type != EmrTransparentBlt) {
        m_canvas.Blit(QImage(), QRectF(), dest, rop); // no source: the brush paints
        return;
    }
    if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
        return;
    const QByteArrayView info = r.Bytes(offBmi, cbBmi);
    QImage image =
        DecodeDib(info, r.Bytes(offBits, cbBits), usage, &m_canvas, type == EmrAlphaBlend);
    if (image.isNull())
        return;
    if (flip && !(info.size() >= 12 && r.U32(offBmi) != 12 && r.I32(offBmi + 8) < 0))
        source.moveTop(image.height() - source.top() - source.height());
    if (type == EmrAlphaBlend) {
        m_canvas.AlphaBlend(image, source, dest, int((rop >> 16) & 0xFF));
    } else if (type == EmrTransparentBlt) {
        QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = ColorFromRef(rop).rgb() & 0xFFFFFF;
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
        m_canvas.Blit(keyed, source, dest, 0x00CC0020);
    } else {
        m_canvas.Blit(image, source, dest, rop);
    }
}

} // namespace qm
