#include "metafile/TMetafileCanvas.h"

#include "metafile/TMetafileReader.h"
#include "platform/Canvas.h"
#include "platform/PaperImage.h"
#include "platform/SafeMath.h"

#include <algorithm>
#include <cmath>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QtMath>

namespace qm {

namespace {

// Boolean operations on paths cost about the product of their sizes; beyond
// this a clip operation keeps the newer path alone rather than stall.
constexpr qint64 MaxClipWork = 4'000'000;

double SafeRatio(double num, double den)
{
    if (den == 0 || !std::isfinite(num) || !std::isfinite(den))
        return 1;
    const double r = num / den;
    return std::isfinite(r) ? r : 1;
}

// How far beyond the target drawing is kept, in target sizes: shapes out
// there are invisible, and the rasterizer's work grows with their size.
constexpr double ClampMargin = 8;

// The rectangle a path is, when it is a single axis-aligned rectangle.
bool PathRect(const QPainterPath& path, QRectF* rect)
{
    if (path.elementCount() != 5)
        return false;
    const QPolygonF poly = path.toFillPolygon();
    if (poly.size() != 5)
        return false;
    const QRectF r = poly.boundingRect();
    for (const QPointF& p : poly)
        if ((p.x() != r.left() && p.x() != r.right()) || (p.y() != r.top() && p.y() != r.bottom()))
            return false;
    *rect = r;
    return true;
}

QPainterPath RectPath(const QRectF& r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

} // namespace

TMetafileCanvas::TMetafileCanvas(QPainter& painter, const QRectF& target, const QRectF& frame,
                                 bool wmf, QSizeF pixelsPerMm)
    : m_painter(painter), m_target(target), m_pixelsPerMm(pixelsPerMm), m_wmf(wmf)
{
    m_painter.save();
    m_base = m_painter.worldTransform();
    m_painter.setClipRect(target, Qt::IntersectClip);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::SmoothPixmapTransform);
    m_painter.save();

    const double margin = ClampMargin * std::max(target.width(), target.height()) + 256;
    m_clampBox = target.adjusted(-margin, -margin, margin, margin)
                     .intersected(QRectF(-kMaxDrawCoord, -kMaxDrawCoord, 2.0 * kMaxDrawCoord,
                                         2.0 * kMaxDrawCoord));

    const double sx = SafeRatio(target.width(), frame.width());
    const double sy = SafeRatio(target.height(), frame.height());
    m_deviceToTarget = QTransform(sx, 0, 0, sy, target.left() - frame.left() * sx,
                                  target.top() - frame.top() * sy);
    if (wmf) {
        // The file's window maps onto the frame unless the file moves the
        // viewport itself.
        m_dc.MapMode = Gdi::MmAnisotropic;
        m_dc.WindowOrg = m_dc.ViewportOrg = frame.topLeft();
        m_dc.WindowExt = m_dc.ViewportExt = frame.size();
    }
}

TMetafileCanvas::~TMetafileCanvas()
{
    m_painter.restore();
    m_painter.restore();
}

// ---- State and mapping ---------------------------------------------------------

void TMetafileCanvas::SaveDC()
{
    if (int(m_saved.size()) < kMetafileMaxSaveDepth)
        m_saved.push_back(m_dc);
}

void TMetafileCanvas::RestoreDC(int which)
{
    const qint64 depth = qint64(m_saved.size());
    qint64 level = which < 0 ? depth + which : qint64(which) - 1;
    if (which == 0 || level < 0 || level >= depth)
        return;
    m_dc = m_saved[size_t(level)];
    m_saved.resize(size_t(level));
    MappingChanged();
    ApplyClip();
}

const QTransform& TMetafileCanvas::Transform()
{
    if (m_mappingValid)
        return m_transform;
    const TMetafileDC& dc = m_dc;
    double sx = 1;
    double sy = 1;
    double unitMm = 0;
    int mode = dc.MapMode;
    // A WMF player owns the viewport: the window always maps onto it.
    if (m_wmf && mode != Gdi::MmIsotropic)
        mode = Gdi::MmAnisotropic;
    switch (mode) {
    case Gdi::MmLoMetric:
        unitMm = 0.1;
        break;
    case Gdi::MmHiMetric:
        unitMm = 0.01;
        break;
    case Gdi::MmLoEnglish:
        unitMm = 0.254;
        break;
    case Gdi::MmHiEnglish:
        unitMm = 0.0254;
        break;
    case Gdi::MmTwips:
        unitMm = 25.4 / 1440;
        break;
    case Gdi::MmIsotropic:
    case Gdi::MmAnisotropic:
        sx = SafeRatio(dc.ViewportExt.width(), dc.WindowExt.width());
        sy = SafeRatio(dc.ViewportExt.height(), dc.WindowExt.height());
        if (mode == Gdi::MmIsotropic) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break;
    }
    if (unitMm > 0) {
        sx = unitMm * m_pixelsPerMm.width();
        sy = -unitMm * m_pixelsPerMm.height();
    }
    const QTransform page(sx, 0, 0, sy, dc.ViewportOrg.x() - dc.WindowOrg.x() * sx,
                          dc.ViewportOrg.y() - dc.WindowOrg.y() * sy);
    m_transform = (m_wmf ? page : dc.World * page) * m_deviceToTarget;
    m_mappingValid = true;
    return m_transform;
}

double TMetafileCanvas::ScaleX()
{
    const QTransform& t = Transform();
    return std::hypot(t.m11(), t.m12());
}

double TMetafileCanvas::ScaleY()
{
    const QTransform& t = Transform();
    return std::hypot(t.m21(), t.m22());
}

double TMetafileCanvas::Scale()
{
    const QTransform& t = Transform();
    const double s = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    return std::isfinite(s) ? s : 0;
}

QPointF TMetafileCanvas::Clamped(const QPointF& p) const
{
    // NaN goes to the box's corner.
    const auto clamp = [](double v, double lo, double hi) {
        return v >= lo ? std::min(v, hi) : lo;
    };
    return QPointF(clamp(p.x(), m_clampBox.left(), m_clampBox.right()),
                   clamp(p.y(), m_clampBox.top(), m_clampBox.bottom()));
}

void TMetafileCanvas::ClampPath(QPainterPath* path) const
{
    for (int i = 0; i < path->elementCount(); ++i) {
        const QPainterPath::Element e = path->elementAt(i);
        if (!m_clampBox.contains(e.x, e.y)) {
            const QPointF p = Clamped(e);
            path->setElementPositionAt(i, p.x(), p.y());
        }
    }
}

QPainterPath TMetafileCanvas::ToDevice(const QPainterPath& logical)
{
    QPainterPath device = Transform().map(logical);
    ClampPath(&device);
    device.setFillRule(m_dc.FillMode == Gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    return device;
}

bool TMetafileCanvas::RasterDevice() const
{
    // An image made for printing takes paper's rules.
    const QPaintEngine* engine = m_painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && !IsPaperImage(m_painter.device());
}

// ---- Pens and brushes ------------------------------------------------------------

QPen TMetafileCanvas::MakePen()
{
    const TMetafilePen& p = m_dc.Pen;
    const int style = p.Style & Gdi::PsStyleMask;
    if (style == Gdi::PsNull)
        return Qt::NoPen;
    QColor color = p.Color;
    if (m_dc.Rop2 == Gdi::R2Black)
        color = Qt::black;
    else if (m_dc.Rop2 == Gdi::R2White)
        color = Qt::white;
    const double baseScale = std::sqrt(std::abs(m_base.determinant()));
    const double onePixel = baseScale > 0 ? 1 / baseScale : 1;
    double width = std::abs(p.Width) * Scale();
    if (!std::isfinite(width))
        width = 0;
    width = std::clamp(width, onePixel, double(kMaxDrawExtent));
    QPen pen(color, width);
    const bool geometric = (p.Style & Gdi::PsGeometric) != 0;
    if (geometric) {
        switch (p.Style & Gdi::PsEndcapMask) {
        case Gdi::PsEndcapSquare:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case Gdi::PsEndcapFlat:
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
        }
        switch (p.Style & Gdi::PsJoinMask) {
        case Gdi::PsJoinBevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case Gdi::PsJoinMiter:
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(std::clamp(m_dc.MiterLimit, 1.0, 100.0));
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
        }
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    // Dash lengths in pen widths: a hairline's dashes are as long as a
    // three-pixel pen's.
    const double unit = width <= onePixel * 1.5 ? 6 : 1;
    QList<qreal> dashes;
    switch (style) {
    case Gdi::PsDash:
        dashes = {3 * unit, unit};
        break;
    case Gdi::PsDot:
        dashes = {unit / 2, unit / 2};
        break;
    case Gdi::PsAlternate:
        dashes = {1, 1};
        break;
    case Gdi::PsDashDot:
        dashes = {3 * unit, unit, unit / 2, unit};
        break;
    case Gdi::PsDashDotDot:
        dashes = {3 * unit, unit, unit / 2, unit, unit / 2, unit};
        break;
    case Gdi::PsUserStyle:
        for (double d : p.Dashes)
            dashes.append(std::clamp(std::abs(d) * Scale() / width, 0.1, 1000.0));
        if (dashes.size() % 2)
            dashes.append(dashes.back());
        break;
    default:
        break;
    }
    if (!dashes.isEmpty()) {
        if (pen.capStyle() == Qt::RoundCap)
            pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    return pen;
}

QBrush TMetafileCanvas::MakeBrush(const TMetafileBrush& b) const
{
    switch (b.Style) {
    case Gdi::BsNull:
        return Qt::NoBrush;
    case Gdi::BsHatched: {
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
        if (b.Hatch < 0 || b.Hatch >= 6)
            return QBrush(b.Color);
        if (m_hatchScale.isValid() && !m_hatchScale.isEmpty())
            return ScaledHatchBrush(b.Color, hatches[b.Hatch], m_hatchScale.width(),
                                    m_hatchScale.height());
        return QBrush(b.Color, hatches[b.Hatch]);
    }
    case Gdi::BsPattern:
    case Gdi::BsDibPattern:
    case Gdi::BsDibPatternPt:
        if (b.Pattern.isNull())
            return QBrush(b.Color);
        if (b.Mono) {
            // Monochrome patterns take the text colour for their dark (0)
            // bits and the background colour for their light (1) bits.
            QImage image = b.Pattern.convertToFormat(QImage::Format_RGB32);
            const QRgb dark = m_dc.TextColor.rgb(), light = m_dc.BkColor.rgb();
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] = qGray(line[x]) >= 128 ? light : dark;
            }
            return QBrush(image);
        }
        // Qt draws a one-bit texture in the brush colour; a DIB's own colour
        // table must show instead.
        if (b.Pattern.depth() == 1)
            return QBrush(b.Pattern.convertToFormat(QImage::Format_RGB32));
        return QBrush(b.Pattern);
    default:
        return QBrush(b.Color);
    }
}

void TMetafileCanvas::FillWithBrush(const QPainterPath& device, const TMetafileBrush& brush)
{
    if (brush.Style == Gdi::BsNull)
        return;
    if (brush.Style == Gdi::BsHatched && m_dc.BkMode == Gdi::Opaque)
        m_painter.fillPath(device, m_dc.BkColor);
    m_painter.fillPath(device, MakeBrush(brush));
}

void TMetafileCanvas::BeginRop2()
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (RasterDevice()) {
        switch (m_dc.Rop2) {
        case Gdi::R2Not:
            mode = QPainter::RasterOp_NotDestination;
            break;
        case Gdi::R2XorPen:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case Gdi::R2MaskPen:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case Gdi::R2MergePen:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        default:
            break;
        }
    }
    m_painter.setCompositionMode(mode);
    // Raster operations only combine whole pixels.
    m_painter.setRenderHint(QPainter::Antialiasing, mode == QPainter::CompositionMode_SourceOver);
}

// ---- Drawing ---------------------------------------------------------------------------

void TMetafileCanvas::DrawDevice(const QPainterPath& device, bool fill, bool stroke)
{
    if (m_dc.Rop2 == Gdi::R2Nop || device.isEmpty())
        return;
    BeginRop2();
    if (fill)
        FillWithBrush(device, m_dc.Brush);
    if (stroke) {
        QPen pen = MakePen();
        if (pen.style() != Qt::NoPen) {
            // A dash pattern repeated millions of times along a clamped
            // coordinate would stall the stroker; such lines are drawn solid.
            const QRectF box = device.controlPointRect();
            if (pen.style() == Qt::CustomDashLine &&
                (box.width() + box.height()) / std::max(pen.widthF(), 1.0) > 200000)
                pen.setStyle(Qt::SolidLine);
            m_painter.strokePath(device, pen);
        }
    }
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TMetafileCanvas::Shape(const QPainterPath& logical, bool fill, bool stroke)
{
    if (m_pathOpen) {
        if (m_path.elementCount() + logical.elementCount() <= kMetafileMaxPoints)
            m_path.addPath(ToDevice(logical));
        return;
    }
    DrawDevice(ToDevice(logical), fill, stroke);
}

void TMetafileCanvas::MoveTo(const QPointF& p)
{
    m_dc.Position = p;
    if (m_pathOpen && m_path.elementCount() < kMetafileMaxPoints)
        m_path.moveTo(Clamped(Map(p)));
}

void TMetafileCanvas::LineTo(const QPointF& p)
{
    PolylineTo({p});
}

void TMetafileCanvas::Polyline(const std::vector<QPointF>& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    Shape(path, false, true);
}

void TMetafileCanvas::PolylineTo(const std::vector<QPointF>& points)
{
    if (points.empty())
        return;
    if (m_pathOpen) {
        const QPointF from = Clamped(Map(m_dc.Position));
        if (m_path.elementCount() == 0 || m_path.currentPosition() != from)
            m_path.moveTo(from);
        for (const QPointF& p : points)
            if (m_path.elementCount() < kMetafileMaxPoints)
                m_path.lineTo(Clamped(Map(p)));
    } else {
        QPainterPath path(m_dc.Position);
        for (const QPointF& p : points)
            path.lineTo(p);
        DrawDevice(ToDevice(path), false, true);
    }
    m_dc.Position = points.back();
}

void TMetafileCanvas::PolyBezier(const std::vector<QPointF>& points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(points.front());
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Shape(path, false, true);
}

void TMetafileCanvas::PolyBezierTo(const std::vector<QPointF>& points)
{
    if (points.size() < 3)
        return;
    const size_t used = points.size() / 3 * 3;
    if (m_pathOpen) {
        const QPointF from = Clamped(Map(m_dc.Position));
        if (m_path.elementCount() == 0 || m_path.currentPosition() != from)
            m_path.moveTo(from);
        for (size_t i = 0; i + 2 < used && m_path.elementCount() < kMetafileMaxPoints; i += 3)
            m_path.cubicTo(Clamped(Map(points[i])), Clamped(Map(points[i + 1])),
                           Clamped(Map(points[i + 2])));
    } else {
        QPainterPath path(m_dc.Position);
        for (size_t i = 0; i + 2 < used; i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        DrawDevice(ToDevice(path), false, true);
    }
    m_dc.Position = points[used - 1];
}

void TMetafileCanvas::Polygon(const std::vector<QPointF>& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    Shape(path, true, true);
}

namespace {

// The point runs of a poly-polygon or poly-polyline as sub-paths; a count
// that runs past the points ends the list, runs of fewer than two points
// are skipped.
QPainterPath PointRuns(const std::vector<QPointF>& points, const std::vector<int>& counts, bool close)
{
    QPainterPath path;
    size_t at = 0;
    for (int n : counts) {
        if (n < 0 || size_t(n) > points.size() - at)
            break;
        if (n >= 2) {
            path.moveTo(points[at]);
            for (int i = 1; i < n; ++i)
                path.lineTo(points[at + size_t(i)]);
            if (close)
                path.closeSubpath();
        }
        at += size_t(n);
    }
    return path;
}

} // namespace

void TMetafileCanvas::PolyPolygon(const std::vector<QPointF>& points,
                                  const std::vector<int>& counts)
{
    Shape(PointRuns(points, counts, true), true, true);
}

void TMetafileCanvas::PolyPolyline(const std::vector<QPointF>& points,
                                   const std::vector<int>& counts)
{
    Shape(PointRuns(points, counts, false), false, true);
}

void TMetafileCanvas::PolyDraw(const std::vector<QPointF>& points, const std::vector<quint8>& types)
{
    enum : quint8
    {
        PtCloseFigure = 1,
        PtLineTo = 2,
        PtBezierTo = 4,
        PtMoveTo = 6
    };
    QPainterPath path(m_dc.Position);
    const size_t n = std::min(points.size(), types.size());
    for (size_t i = 0; i < n; ++i) {
        const quint8 type = types[i] & ~PtCloseFigure;
        if (type == PtMoveTo)
            path.moveTo(points[i]);
        else if (type == PtBezierTo && i + 2 < n) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else
            path.lineTo(points[i]);
        if (types[i] & PtCloseFigure)
            path.closeSubpath();
    }
    if (n)
        m_dc.Position = points[n - 1];
    Shape(path, false, true);
}

void TMetafileCanvas::Rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    Shape(path, true, true);
}

void TMetafileCanvas::RoundRect(const QRectF& box, const QSizeF& corner)
{
    QPainterPath path;
    const QRectF r = box.normalized();
    path.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
                        std::min(std::abs(corner.height()) / 2, r.height() / 2));
    Shape(path, true, true);
}

void TMetafileCanvas::Ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    Shape(path, true, true);
}

void TMetafileCanvas::Arc(TArcKind kind, const QRectF& box, const QPointF& start,
                          const QPointF& end)
{
    const QRectF r = box.normalized();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    const double rx = r.width() / 2;
    const double ry = r.height() / 2;
    // Parametric angles of the radials through the two points, counter-
    // clockwise as seen with y growing downward (Qt's convention).
    const auto angle = [&](const QPointF& p) {
        return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx));
    };
    const double a0 = angle(start);
    double sweep = angle(end) - a0;
    // Arcs run counter-clockwise on the device unless the arc direction says
    // otherwise; a mirroring mapping turns the logical direction round.
    bool clockwise = m_dc.ArcClockwise;
    if (Transform().determinant() < 0)
        clockwise = !clockwise;
    if (clockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath path;
    if (kind == TArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(r, a0, sweep);
        path.closeSubpath();
    } else if (kind == TArcKind::ArcTo) {
        path.moveTo(m_dc.Position);
        QPainterPath arc;
        arc.arcMoveTo(r, a0);
        path.lineTo(arc.currentPosition());
        path.arcTo(r, a0, sweep);
        m_dc.Position = path.currentPosition();
    } else {
        path.arcMoveTo(r, a0);
        path.arcTo(r, a0, sweep);
        if (kind == TArcKind::Chord)
            path.closeSubpath();
    }
    const bool closed = kind == TArcKind::Chord || kind == TArcKind::Pie;
    Shape(path, closed, true);
}

void TMetafileCanvas::AngleArc(const QPointF& centre, double radius, double startDeg,
                               double sweepDeg)
{
    const double r = std::abs(radius);
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath path(m_dc.Position);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    path.lineTo(arc.currentPosition());
    path.arcTo(box, startDeg, std::clamp(sweepDeg, -3600.0, 3600.0));
    m_dc.Position = path.currentPosition();
    Shape(path, false, true);
}

void TMetafileCanvas::SetPixel(const QPointF& p, const QColor& color)
{
    const QPointF d = Clamped(Map(p));
    const double baseScale = std::sqrt(std::abs(m_base.determinant()));
    const double px = baseScale > 0 ? 1 / baseScale : 1;
    m_painter.fillRect(QRectF(d, QSizeF(px, px)), color);
}

// ---- Paths -------------------------------------------------------------------------------

void TMetafileCanvas::BeginPath()
{
    m_path = QPainterPath();
    m_pathOpen = true;
}

void TMetafileCanvas::AbortPath()
{
    m_path = QPainterPath();
    m_pathOpen = false;
}

void TMetafileCanvas::CloseFigure()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

void TMetafileCanvas::DrawCurrentPath(bool fill, bool stroke)
{
    m_pathOpen = false;
    QPainterPath path = m_path;
    path.setFillRule(m_dc.FillMode == Gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (fill) {
        // Filling closes every open figure (curves stay curves).
        QPainterPath closed;
        closed.setFillRule(path.fillRule());
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                closed.closeSubpath();
                closed.moveTo(e);
            } else if (e.isLineTo()) {
                closed.lineTo(e);
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                closed.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
                i += 2;
            }
        }
        closed.closeSubpath();
        DrawDevice(closed, true, false);
    }
    if (stroke)
        DrawDevice(path, false, true);
    m_path = QPainterPath();
}

void TMetafileCanvas::SelectClipPath(int mode)
{
    m_pathOpen = false;
    QPainterPath path = m_path;
    path.setFillRule(m_dc.FillMode == Gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    SetClip(path, mode);
    m_path = QPainterPath();
}

// ---- Clipping ---------------------------------------------------------------------------

void TMetafileCanvas::ApplyClip()
{
    m_painter.restore();
    m_painter.save();
    if (m_dc.Clipped)
        m_painter.setClipPath(m_dc.Clip, Qt::IntersectClip);
}

void TMetafileCanvas::SetClip(const QPainterPath& device, int mode)
{
    TMetafileDC& dc = m_dc;
    // Without a clip, the region is everything: the target is the whole of
    // what is drawn.
    const QPainterPath current = dc.Clipped ? dc.Clip : RectPath(m_target);
    const bool tooComplex =
        qint64(current.elementCount()) * qint64(device.elementCount()) > MaxClipWork;
    QRectF a, b;
    const bool rects = PathRect(current, &a) && PathRect(device, &b);
    QPainterPath result;
    switch (mode) {
    case Gdi::RgnAnd:
        if (rects)
            result = RectPath(a.intersected(b));
        else
            result = tooComplex ? device : current.intersected(device);
        break;
    case Gdi::RgnOr:
        result = !dc.Clipped ? current : tooComplex ? device : current.united(device);
        break;
    case Gdi::RgnXor:
        result =
            tooComplex ? device : current.subtracted(device).united(device.subtracted(current));
        break;
    case Gdi::RgnDiff:
        result = tooComplex ? current : current.subtracted(device);
        break;
    case Gdi::RgnCopy:
        result = device;
        break;
    default:
        return;
    }
    dc.Clip = result;
    dc.Clipped = true;
    ApplyClip();
}

void TMetafileCanvas::IntersectClipRect(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    SetClip(ToDevice(path), Gdi::RgnAnd);
}

void TMetafileCanvas::ExcludeClipRect(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    SetClip(ToDevice(path), Gdi::RgnDiff);
}

QPainterPath TMetafileCanvas::RegionToDevice(const QPainterPath& region, bool device)
{
    if (!device)
        return ToDevice(region);
    QPainterPath mapped = m_deviceToTarget.map(region);
    ClampPath(&mapped);
    return mapped;
}

void TMetafileCanvas::SelectClipRegion(const QPainterPath& region, int mode, bool device)
{
    if (region.isEmpty() && mode == Gdi::RgnCopy) {
        m_dc.Clipped = false;
        m_dc.Clip = QPainterPath();
        ApplyClip();
        return;
    }
    SetClip(RegionToDevice(region, device), mode);
}

void TMetafileCanvas::OffsetClip(const QPointF& logicalOffset)
{
    if (!m_dc.Clipped)
        return;
    const QTransform& t = Transform();
    const QPointF d = t.map(logicalOffset) - t.map(QPointF(0, 0));
    m_dc.Clip.translate(ClampCoordF(d.x()), ClampCoordF(d.y()));
    ClampPath(&m_dc.Clip);
    ApplyClip();
}

// ---- Regions ----------------------------------------------------------------------------

void TMetafileCanvas::FillRegion(const QPainterPath& region, const TMetafileBrush& brush,
                                 bool device)
{
    FillWithBrush(RegionToDevice(region, device), brush);
}

void TMetafileCanvas::FrameRegion(const QPainterPath& region, const TMetafileBrush& brush,
                                  const QSizeF& size, bool device)
{
    QPainterPathStroker stroker;
    const double w =
        std::clamp(std::abs(size.width()) * (device ? m_deviceToTarget.m11() : Scale()), 1.0,
                   double(kMaxDrawExtent));
    stroker.setWidth(w);
    FillWithBrush(stroker.createStroke(RegionToDevice(region, device)), brush);
}

void TMetafileCanvas::InvertRegion(const QPainterPath& region, bool device)
{
    if (!RasterDevice())
        return;
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.fillPath(RegionToDevice(region, device), Qt::black);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TMetafileCanvas::KeepBitmaps(const TBitmapStore& store, QByteArrayView data)
{
    m_bitmaps = &store;
    m_data = data;
}

QImage TMetafileCanvas::KeptBitmap(QByteArrayView info, QByteArrayView bits, int usage,
                                   bool keepAlpha, const std::function<QImage()>& decode)
{
    const auto within = [this](QByteArrayView part) {
        return part.data() >= m_data.data() &&
               part.data() + part.size() <= m_data.data() + m_data.size();
    };
    if (!m_bitmaps || !*m_bitmaps || !within(info) || !within(bits))
        return decode();
    QByteArray key = QByteArray::number(info.data() - m_data.data());
    key += ':' + QByteArray::number(info.size()) + ':' +
           QByteArray::number(bits.data() - m_data.data()) + ':' + QByteArray::number(bits.size()) +
           ':' + QByteArray::number(usage) + (keepAlpha ? ":a" : "");
    bool decoded = false;
    QImage image = (*m_bitmaps)(key, [&] {
        decoded = true;
        return decode();
    });
    // A bitmap kept from an earlier play costs this play what decoding it
    // would, so every play draws the same bitmaps.
    if (!decoded && !image.isNull() && !SpendPixels(qint64(image.width()) * image.height()))
        return QImage();
    return image;
}

bool TMetafileCanvas::SpendPixels(qint64 pixels)
{
    if (pixels < 0 || pixels > kMetafileMaxTotalPixels - m_pixelsSpent)
        return false;
    m_pixelsSpent += pixels;
    return true;
}

} // namespace qm
