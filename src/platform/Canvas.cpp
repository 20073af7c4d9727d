#include "platform/Canvas.h"

#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/SymbolFonts.h"
#include "platform/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <QPainterPath>
#include <QTransform>
#include <utility>

namespace qm {

namespace {

// Tolerance for spans that end exactly on a pixel: without it a tiny rounding error could push
// ceil or floor one pixel inwards.
constexpr double kEps = 1e-9;

struct TPlaced
{
    int Y;
    int X;
    std::size_t Index; // in walking order
};

// Pixels ordered by row, then column, then walking order. Outlines hold a
// few pixels a row, so they are bucketed by row and each row sorted on its
// own; a sparse set spread over very many rows is sorted whole.
std::vector<TPlaced> SortedByRows(const std::vector<QPoint>& pixels)
{
    std::vector<TPlaced> out(pixels.size());
    if (pixels.empty())
        return out;
    int top = pixels[0].y(), bottom = top;
    for (const QPoint& p : pixels) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const auto before = [](const TPlaced& a, const TPlaced& b) {
        if (a.Y != b.Y)
            return a.Y < b.Y;
        return a.X != b.X ? a.X < b.X : a.Index < b.Index;
    };
    const std::int64_t rows = std::int64_t(bottom) - top + 1;
    if (rows > std::int64_t(pixels.size()) * 8 + 4096) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            out[i] = TPlaced{pixels[i].y(), pixels[i].x(), i};
        std::sort(out.begin(), out.end(), before);
        return out;
    }
    std::vector<std::size_t> start(std::size_t(rows) + 1, 0);
    for (const QPoint& p : pixels)
        ++start[std::size_t(p.y() - top) + 1];
    for (std::size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        out[next[std::size_t(pixels[i].y() - top)]++] = TPlaced{pixels[i].y(), pixels[i].x(), i};
    for (std::size_t r = 0; r + 1 < start.size(); ++r)
        if (start[r + 1] - start[r] > 1)
            std::sort(out.begin() + std::ptrdiff_t(start[r]),
                      out.begin() + std::ptrdiff_t(start[r + 1]), before);
    return out;
}

// Pixels sorted by SortedByRows (duplicates allowed) as spans of neighbours
// in a row, top to bottom and left to right, so each pixel is in one span once.
std::vector<QRect> SpansOf(const std::vector<TPlaced>& sorted)
{
    std::vector<QRect> rects;
    std::size_t i = 0;
    while (i < sorted.size()) {
        const int y = sorted[i].Y;
        const int start = sorted[i].X;
        int end = start;
        ++i;
        while (i < sorted.size() && sorted[i].Y == y && sorted[i].X <= end + 1) {
            end = std::max(end, sorted[i].X);
            ++i;
        }
        rects.emplace_back(start, y, end - start + 1, 1);
    }
    return rects;
}

std::vector<QRect> PixelSpans(const std::vector<QPoint>& pixels)
{
    return SpansOf(SortedByRows(pixels));
}

// A region of one horizontal span per row; span(y) gives first and last column
// inclusive, or first > last for an empty row.
template <typename SpanFn> QRegion RegionFromSpans(int t, int b, SpanFn span)
{
    std::vector<QRect> rects;
    // The bottom row b is exclusive, like the right and bottom edges of the figures.
    for (int y = t; y < b; ++y) {
        const auto [x0, x1] = span(y);
        if (x0 <= x1)
            rects.emplace_back(x0, y, x1 - x0 + 1, 1);
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

// Half the horizontal extent of an ellipse of radii rx, ry at vertical offset dy.
double EllipseHalfWidth(double rx, double ry, double dy)
{
    // A figure one pixel high has no vertical radius: its only row, at offset 0, gets the full
    // width. A result of -1 means that the row holds no pixels.
    if (ry <= 0)
        return std::abs(dy) <= kEps ? rx : -1;
    const double q = dy / ry;
    const double s = 1.0 - q * q;
    if (s < -kEps)
        return -1;
    // Within the tolerance s may be slightly below zero, which sqrt would turn into NaN.
    return rx * std::sqrt(std::max(0.0, s));
}

// Appends the pixels of a polyline through rounded points, each segment
// without its end point, skipping repeats of the previous pixel.
void AppendSegment(std::vector<QPoint>& out, QPoint a, QPoint b)
{
    // Leaving out the end point lets the next segment supply it as its start, so a chain of
    // segments holds each joint once.
    for (const QPoint& p : LinePixels(a, b))
        if (out.empty() || out.back() != p)
            out.push_back(p);
}

// Removes the inner pixel of L-shaped steps so that a traced curve is one pixel thin.
std::vector<QPoint> Thin(const std::vector<QPoint>& ring, bool closed)
{
    if (ring.size() < 3)
        return ring;
    std::vector<QPoint> out;
    out.reserve(ring.size());
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        if (hasPrev && hasNext) {
            // The previous pixel is the last one kept, not the last one in the ring, so a removal
            // counts in the next decision. For (0,0), (1,0), (1,1) the middle pixel goes, because
            // its neighbours differ by 1 in both directions. An open line keeps its two ends.
            const QPoint prev = out.empty() ? ring[(i + n - 1) % n] : out.back();
            const QPoint next = ring[(i + 1) % n];
            const QPoint d = next - prev;
            if (std::abs(d.x()) == 1 && std::abs(d.y()) == 1)
                continue; // prev and next touch diagonally: this corner pixel is redundant
        }
        out.push_back(ring[i]);
    }
    return out;
}

// Samples an elliptic arc (angles in radians, screen orientation) into points.
void SampleArc(std::vector<QPointF>& pts, double cx, double cy, double rx, double ry, double a0,
               double a1)
{
    const double length = std::abs(a1 - a0) * std::max(rx, ry);
    // About two samples per pixel of arc length, measured with the larger radius, so rounding
    // leaves hardly any gaps. A quarter arc of radius 10 is 15.7 long and gets 32 steps. The
    // minimum of 2 covers radius 0.
    const int steps = std::max(2, int(std::ceil(length * 2.0)));
    for (int i = 0; i <= steps; ++i) {
        // Both end angles are sampled. Since y grows downwards, a growing angle runs clockwise on
        // the screen.
        const double a = a0 + (a1 - a0) * i / steps;
        pts.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
}

// Turns sampled points into a closed, thin ring of pixels: round, drop repeats, join neighbours
// with line pixels, then thin. Gaps between samples, even the long straight sides of a round
// rectangle, are bridged by the joining step.
std::vector<QPoint> TraceClosed(const std::vector<QPointF>& pts)
{
    std::vector<QPoint> rounded;
    rounded.reserve(pts.size());
    for (const QPointF& p : pts) {
        const QPoint q(int(Round(p.x())), int(Round(p.y())));
        if (rounded.empty() || rounded.back() != q)
            rounded.push_back(q);
    }
    if (rounded.empty())
        return {};
    std::vector<QPoint> out;
    for (std::size_t i = 0; i < rounded.size(); ++i)
        AppendSegment(out, rounded[i], rounded[(i + 1) % rounded.size()]);
    // If the samples all round to one pixel, the segment from it to itself is empty, yet the
    // figure must still show that pixel.
    if (out.empty())
        out.push_back(rounded.front());
    // The ring is cyclic, so its start must not stand at the end as well; Thin would take it for
    // its own neighbour.
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    return Thin(out, true);
}

// Sorts the edges in place, so that callers can test for an empty figure with r <= l or b <= t.
void Normalize(int& l, int& t, int& r, int& b)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
}

// Maps a pen mode to the painter's way of mixing source and destination. Black and white ignore
// the pen colour: they clear or set the destination bits.
QPainter::CompositionMode ModeFor(TPenMode mode)
{
    switch (mode) {
    case TPenMode::pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case TPenMode::pmWhite:
        return QPainter::RasterOp_SetDestination;
    case TPenMode::pmNop:
        return QPainter::CompositionMode_Destination;
    case TPenMode::pmNot:
        return QPainter::RasterOp_NotDestination;
    case TPenMode::pmCopy:
        return QPainter::CompositionMode_SourceOver;
    case TPenMode::pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case TPenMode::pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    // Reached only by a value outside the listed modes, which then draws like pmCopy.
    return QPainter::CompositionMode_SourceOver;
}

QFont DefaultFont()
{
    // A size in pixels keeps the text the same height whatever the resolution of the image.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

} // namespace

// Run lengths in pixels, alternately drawn and skipped, starting with a drawn run. Each list has
// an even number of entries, so StrokePixels stays in step when it wraps round. An empty list
// means an unbroken line; psDashDot repeats after 9 + 6 + 3 + 6 = 24 pixels.
std::vector<int> DashPattern(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDot:
        return {1, 1};
    case TPenStyle::psDash:
        return {18, 6};
    case TPenStyle::psDashDot:
        return {9, 6, 3, 6};
    case TPenStyle::psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

Qt::BrushStyle BrushPattern(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::bsSolid:
        return Qt::SolidPattern;
    case TBrushStyle::bsClear:
        return Qt::NoBrush;
    case TBrushStyle::bsHorizontal:
        return Qt::HorPattern;
    case TBrushStyle::bsVertical:
        return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal:
        return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal:
        return Qt::BDiagPattern;
    case TBrushStyle::bsCross:
        return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QBrush ScaledHatchBrush(const QColor& color, Qt::BrushStyle pattern, double sx, double sy)
{
    QImage hatch(8, 8, QImage::Format_ARGB32_Premultiplied);
    hatch.fill(Qt::transparent);
    QPainter p(&hatch);
    p.fillRect(hatch.rect(), QBrush(color, pattern));
    p.end();
    QBrush brush(hatch);
    brush.setTransform(QTransform::fromScale(sx, sy));
    return brush;
}

TRect TRect::Normalized() const
{
    TRect r = *this;
    if (r.Left > r.Right)
        std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom)
        std::swap(r.Top, r.Bottom);
    return r;
}

// Bresenham's line from the start up to, but without, the end point; equal points give an empty
// list. From (0,0) to (4,2) it yields (0,0), (1,1), (2,1), (3,2). The reverse direction passes
// through (3,1) and (1,0) instead, so direction matters when a line is drawn again in XOR to
// remove it.
std::vector<QPoint> LinePixels(QPoint from, QPoint to)
{
    std::vector<QPoint> out;
    int x = from.x(), y = from.y();
    // dy is kept negative so that one error term serves both axes and all slopes.
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    // A step moves along the longer axis each time, so the longer distance is exactly the number
    // of pixels.
    out.reserve(std::size_t(std::max(dx, -dy)));
    while (x != to.x() || y != to.y()) {
        out.emplace_back(x, y);
        // Both tests use the error from before the step; if both hold, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

// The right and bottom edges are exclusive, and the ellipse runs through the centres of the
// outermost pixels. For a 5 x 5 box at 0 the centre and the radii are 2, and the rows span 2 to 2,
// 1 to 3, 0 to 4, 1 to 3 and 2 to 2.
QRegion EllipseRegion(int l, int t, int r, int b)
{
    Normalize(l, t, r, b);
    if (r <= l || b <= t)
        return QRegion();
    const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
    const double rx = (r - 1 - l) / 2.0, ry = (b - 1 - t) / 2.0;
    return RegionFromSpans(t, b, [&](int y) {
        const double half = EllipseHalfWidth(rx, ry, y - cy);
        // First column greater than last is the sign for an empty row in RegionFromSpans.
        if (half < 0)
            return std::pair<int, int>(1, 0);
        return std::pair<int, int>(int(std::ceil(cx - half - kEps)),
                                   int(std::floor(cx + half + kEps)));
    });
}

// ew and eh are the full width and height of the corner ellipse, cut down to the size of the
// rectangle. For a 10 x 10 box with 5 x 5 corners the radii are 2: row 0 spans 2 to 7, row 1 spans
// 1 to 8, and rows 2 to 7 are full.
QRegion RoundRectRegion(int l, int t, int r, int b, int ew, int eh)
{
    Normalize(l, t, r, b);
    if (r <= l || b <= t)
        return QRegion();
    // The radius is measured between pixel centres, hence the 1 taken off. The lower limit turns a
    // corner size of 0 into a square corner.
    const double rx = std::max(0.0, (std::min(std::abs(ew), r - l) - 1) / 2.0);
    const double ry = std::max(0.0, (std::min(std::abs(eh), b - t) - 1) / 2.0);
    const double top = t + ry, bottom = b - 1 - ry;
    return RegionFromSpans(t, b, [&](int y) {
        double inset = 0;
        // Only rows above the upper or below the lower corner centres are shortened; the rows
        // between keep an inset of 0.
        if (y < top || y > bottom) {
            const double dy = y < top ? top - y : y - bottom;
            const double half = EllipseHalfWidth(rx, ry, dy);
            if (half < 0)
                return std::pair<int, int>(1, 0);
            inset = rx - half;
        }
        return std::pair<int, int>(int(std::ceil(l + inset - kEps)),
                                   int(std::floor(r - 1 - inset + kEps)));
    });
}

std::vector<QPoint> EllipseOutlinePixels(int l, int t, int r, int b)
{
    Normalize(l, t, r, b);
    if (r <= l || b <= t)
        return {};
    const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
    const double rx = (r - 1 - l) / 2.0, ry = (b - 1 - t) / 2.0;
    std::vector<QPointF> pts;
    const double pi = std::numbers::pi;
    // One full turn, clockwise from the top centre. The starting point also decides where a dash
    // pattern begins.
    SampleArc(pts, cx, cy, rx, ry, -pi / 2, 3 * pi / 2);
    return TraceClosed(pts);
}

std::vector<QPoint> RoundRectOutlinePixels(int l, int t, int r, int b, int ew, int eh)
{
    Normalize(l, t, r, b);
    if (r <= l || b <= t)
        return {};
    const double rx = std::max(0.0, (std::min(std::abs(ew), r - l) - 1) / 2.0);
    const double ry = std::max(0.0, (std::min(std::abs(eh), b - t) - 1) / 2.0);
    const double x0 = l, y0 = t, x1 = r - 1, y1 = b - 1;
    const double pi = std::numbers::pi;
    std::vector<QPointF> pts;
    // The arcs follow clockwise from the left end of the top edge. The straight sides have no
    // samples of their own: TraceClosed joins the end of one arc to the start of the next.
    pts.emplace_back(x0 + rx, y0);
    SampleArc(pts, x1 - rx, y0 + ry, rx, ry, -pi / 2, 0);
    SampleArc(pts, x1 - rx, y1 - ry, rx, ry, 0, pi / 2);
    SampleArc(pts, x0 + rx, y1 - ry, rx, ry, pi / 2, pi);
    SampleArc(pts, x0 + rx, y0 + ry, rx, ry, pi, 3 * pi / 2);
    return TraceClosed(pts);
}

// What Save keeps and Restore brings back. Save fills it by position, so the order of the fields
// must match the list there.
struct TCanvas::TSavedState
{
    TCanvasPen pen;
    TCanvasBrush brush;
    QFont font;
    TColor fontColor;
    int escapement;
    Qt::FillRule fillMode;
    TCopyMode copyMode;
    QPoint origin;
    QPoint penPos;
    // Clips are held in device coordinates and so do not depend on the saved origin.
    QRegion baseClip;
    std::vector<QRegion> clipStack;
};

TCanvas::TCanvas(QImage& image) : Font(DefaultFont()), m_image(image)
{
    m_baseClip = QRegion(LogicalRect());
    if (!image.isNull()) {
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        ApplyClip();
    }
}

TCanvas::~TCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

// Resets the drawing tools and the pen position only. The origin, the clips and the saved states
// stay as they are.
void TCanvas::ResetState()
{
    Pen = TCanvasPen();
    Brush = TCanvasBrush();
    Font = DefaultFont();
    FontColor = clBlack;
    FontEscapement = 0;
    PolyFillMode = Qt::OddEvenFill;
    CopyMode = TCopyMode::cmSrcCopy;
    m_penPos = QPoint();
}

QRect TCanvas::LogicalRect() const
{
    // An image of a scaled screen (device pixel ratio above 1) is drawn in
    // the pixels of the widget it backs; every figure's pixel rules hold in
    // those, and the painter lays them on the finer device pixels.
    const QSizeF size = m_image.deviceIndependentSize();
    return QRect(0, 0, int(std::ceil(size.width() - 1e-9)), int(std::ceil(size.height() - 1e-9)));
}

int TCanvas::FitX(int x) const
{
    const std::int64_t o = m_origin.x();
    return int(std::clamp<std::int64_t>(x, -o - kMaxDrawExtent,
                                        LogicalRect().width() - o + kMaxDrawExtent));
}

int TCanvas::FitY(int y) const
{
    const std::int64_t o = m_origin.y();
    return int(std::clamp<std::int64_t>(y, -o - kMaxDrawExtent,
                                        LogicalRect().height() - o + kMaxDrawExtent));
}

void TCanvas::Fit(int& l, int& t, int& r, int& b) const
{
    l = FitX(l);
    r = FitX(r);
    t = FitY(t);
    b = FitY(b);
}

// Points are limited one at a time, so an edge that reaches far outside the image can change its
// slope.
QPolygon TCanvas::Fit(const QPolygon& points) const
{
    QPolygon fitted(points.size());
    for (int i = 0; i < points.size(); ++i)
        fitted[i] = QPoint(FitX(points[i].x()), FitY(points[i].y()));
    return fitted;
}

int TCanvas::PenWidth() const
{
    return ClampExtent(Pen.Width);
}

void TCanvas::SetOrigin(QPoint deviceOrigin)
{
    m_origin = QPoint(ClampCoord(deviceOrigin.x()), ClampCoord(deviceOrigin.y()));
    if (!m_painter.isActive())
        return;
    m_painter.setTransform(QTransform::fromTranslate(m_origin.x(), m_origin.y()));
    // Cancels the shift of the transform, so that brush patterns stay fixed to the image and fills
    // made under different origins line up.
    m_painter.setBrushOrigin(-m_origin);
    // Must follow the new transform, because the painter reads a clip region in the coordinates
    // valid at that moment.
    ApplyClip();
}

// Only the top of the stack is needed, as each pushed entry is already cut to the one below it.
void TCanvas::ApplyClip()
{
    if (!m_painter.isActive())
        return;
    const QRegion& device = m_clipStack.empty() ? m_baseClip : m_clipStack.back();
    // From device to drawing coordinates: with origin (10,5) a clip at device (0,0) is handed over
    // at (-10,-5).
    m_painter.setClipRegion(device.translated(-m_origin));
}

QRegion TCanvas::ClipRegion() const
{
    const QRegion& device = m_clipStack.empty() ? m_baseClip : m_clipStack.back();
    return device.translated(-m_origin);
}

void TCanvas::SetBaseClip(const QRegion& deviceRegion)
{
    m_baseClip = deviceRegion.intersected(QRegion(LogicalRect()));
    m_clipStack.clear();
    ApplyClip();
}

void TCanvas::PushClipRegion(const QRegion& region)
{
    const QRegion& current = m_clipStack.empty() ? m_baseClip : m_clipStack.back();
    // Stored in device coordinates, so a later change of origin does not move the clip. The
    // intersection is computed before the vector grows, while the reference into it is still
    // valid.
    m_clipStack.push_back(current.intersected(region.translated(m_origin)));
    ApplyClip();
}

// An empty rectangle is pushed too. It blocks all drawing until the matching PopClip, and the
// pairing of calls stays intact.
void TCanvas::PushClipRect(int l, int t, int r, int b)
{
    Fit(l, t, r, b);
    Normalize(l, t, r, b);
    PushClipRegion(QRegion(l, t, r - l, b - t));
}

// Uses the same spans as the filled ellipse, so clip and fill agree to the pixel.
void TCanvas::PushClipEllipse(int l, int t, int r, int b)
{
    Fit(l, t, r, b);
    PushClipRegion(EllipseRegion(l, t, r, b));
}

void TCanvas::PushClipRoundRect(int l, int t, int r, int b, int ew, int eh)
{
    Fit(l, t, r, b);
    ew = ClampCoord(ew);
    eh = ClampCoord(eh);
    PushClipRegion(RoundRectRegion(l, t, r, b, ew, eh));
}

void TCanvas::PushClipPolygon(const QPolygon& points, Qt::FillRule rule)
{
    PushClipRegion(QRegion(Fit(points), rule));
}

void TCanvas::PopClip()
{
    // A surplus call is harmless: the base clip is not on the stack and remains in force.
    if (!m_clipStack.empty())
        m_clipStack.pop_back();
    ApplyClip();
}

void TCanvas::Save()
{
    // The whole clip stack is copied, so clips pushed or popped after this call are undone by
    // Restore.
    m_saved.push_back(TSavedState{Pen, Brush, Font, FontColor, FontEscapement, PolyFillMode,
                                  CopyMode, m_origin, m_penPos, m_baseClip, m_clipStack});
}

void TCanvas::Restore()
{
    // Without a matching Save nothing changes.
    if (m_saved.empty())
        return;
    TSavedState s = std::move(m_saved.back());
    m_saved.pop_back();
    Pen = s.pen;
    Brush = s.brush;
    Font = s.font;
    FontColor = s.fontColor;
    FontEscapement = s.escapement;
    PolyFillMode = s.fillMode;
    CopyMode = s.copyMode;
    m_penPos = s.penPos;
    m_baseClip = s.baseClip;
    m_clipStack = std::move(s.clipStack);
    // Comes last because it also hands the clip to the painter, which needs the restored stack and
    // origin.
    SetOrigin(s.origin);
}

// For drawing that the canvas does not offer. Changes to the transform or clip made here are not
// known to m_origin and m_clipStack, and SetOrigin or ApplyClip will overwrite them.
QPainter& TCanvas::Painter()
{
    return m_painter;
}

void TCanvas::ApplyMode(TPenMode mode)
{
    m_painter.setCompositionMode(ModeFor(mode));
}

void TCanvas::ApplyCopyMode()
{
    switch (CopyMode) {
    case TCopyMode::cmSrcCopy:
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case TCopyMode::cmSrcAnd:
        m_painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case TCopyMode::cmSrcPaint:
        m_painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case TCopyMode::cmSrcInvert:
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case TCopyMode::cmNotSrcCopy:
        m_painter.setCompositionMode(QPainter::RasterOp_NotSource);
        break;
    }
}

QBrush TCanvas::MakeBrush() const
{
    // A bitmap takes precedence over colour and style, so tests for a clear brush also ask whether
    // the bitmap is null.
    if (!Brush.Bitmap.isNull())
        return QBrush(Brush.Bitmap);
    return QBrush(ColorToQColor(Brush.Color), BrushPattern(Brush.Style));
}

// When this is false, the closed figures fill their whole area, since no outline covers the
// border.
bool TCanvas::PenVisible() const
{
    return Pen.Style != TPenStyle::psClear && Pen.Mode != TPenMode::pmNop;
}

bool TCanvas::WidePen() const
{
    return PenWidth() > 1;
}

void TCanvas::PlotPixels(const std::vector<QPoint>& pixels, TColor color, TPenMode mode)
{
    if (pixels.empty() || mode == TPenMode::pmNop || !m_painter.isActive())
        return;
    PlotSpans(PixelSpans(pixels), color, mode);
}

void TCanvas::PlotSpans(const std::vector<QRect>& spans, TColor color, TPenMode mode)
{
    if (spans.empty() || mode == TPenMode::pmNop || !m_painter.isActive())
        return;
    ApplyMode(mode);
    m_painter.setBrush(Qt::NoBrush);
    // Runs of neighbours in a row are filled as one span, which touches each
    // pixel once as single fills would.
    const QColor c = ColorToQColor(color);
    for (const QRect& span : spans)
        m_painter.fillRect(span, c);
}

std::vector<QPoint> TCanvas::StrokePixels(const std::vector<QPoint>& pixels, QRegion* covered)
{
    // Each pixel once, in walking order: mix modes such as XOR must not touch
    // a pixel twice within one figure.
    // Equal pixels side by side, the first walked first; only that one is kept.
    const std::vector<TPlaced> sorted = SortedByRows(pixels);
    std::vector<char> keep(pixels.size(), 0);
    for (std::size_t k = 0; k < sorted.size(); ++k)
        if (k == 0 || sorted[k].X != sorted[k - 1].X || sorted[k].Y != sorted[k - 1].Y)
            keep[sorted[k].Index] = 1;
    std::vector<QPoint> unique;
    unique.reserve(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (keep[i])
            unique.push_back(pixels[i]);

    const std::vector<QRect> spans = SpansOf(sorted);
    if (covered) {
        *covered = QRegion();
        if (!spans.empty())
            covered->setRects(spans.data(), int(spans.size()));
    }
    const std::vector<int> pattern = DashPattern(Pen.Style);
    if (pattern.empty()) {
        PlotSpans(spans, Pen.Color, Pen.Mode);
        return unique;
    }
    std::vector<QPoint> on, off;
    std::size_t segment = 0;
    int left = pattern[0];
    for (const QPoint& p : unique) {
        (segment % 2 == 0 ? on : off).push_back(p);
        if (--left == 0) {
            segment = (segment + 1) % pattern.size();
            left = pattern[segment];
        }
    }
    PlotPixels(on, Pen.Color, Pen.Mode);
    if (Brush.Style == TBrushStyle::bsSolid && Brush.Bitmap.isNull())
        PlotPixels(off, Brush.Color, Pen.Mode);
    return unique;
}

// Fills follow the pen's mode as well. The rectangles of a region do not overlap, so even XOR
// changes a pixel once.
void TCanvas::FillRegion(const QRegion& region)
{
    if (!m_painter.isActive() || region.isEmpty() || Pen.Mode == TPenMode::pmNop)
        return;
    if (Brush.Style == TBrushStyle::bsClear && Brush.Bitmap.isNull())
        return;
    ApplyMode(Pen.Mode);
    const QBrush brush = MakeBrush();
    for (const QRect& r : region)
        m_painter.fillRect(r, brush);
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = QPoint(FitX(x), FitY(y));
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint to(FitX(x), FitY(y));
    if (PenVisible() && m_painter.isActive()) {
        if (WidePen()) {
            ApplyMode(Pen.Mode);
            m_painter.setPen(QPen(ColorToQColor(Pen.Color), PenWidth(), Qt::SolidLine, Qt::RoundCap,
                                  Qt::RoundJoin));
            // The half pixel moves the line from pixel corners to pixel centres, where the thin
            // line's pixels lie.
            m_painter.drawLine(QPointF(m_penPos) + QPointF(0.5, 0.5),
                               QPointF(to) + QPointF(0.5, 0.5));
        } else {
            // The end pixel is not drawn. In a chain of calls it becomes the first pixel of the
            // next line, so XOR does not hit the joint twice.
            StrokePixels(LinePixels(m_penPos, to));
        }
    }
    // The position moves even if the pen is invisible.
    m_penPos = to;
}

// Leaves the pen position alone. As with LineTo, a thin pen does not draw the last point.
void TCanvas::Polyline(const QPolygon& given)
{
    const QPolygon points = Fit(given);
    if (points.size() < 2 || !PenVisible() || !m_painter.isActive())
        return;
    if (WidePen()) {
        ApplyWidePen(Qt::RoundCap, Qt::RoundJoin);
        m_painter.drawPolyline(QPolygonF(points).translated(0.5, 0.5));
        return;
    }
    std::vector<QPoint> pixels;
    for (int i = 0; i + 1 < points.size(); ++i)
        AppendSegment(pixels, points[i], points[i + 1]);
    StrokePixels(pixels);
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    Fit(l, t, r, b);
    Normalize(l, t, r, b);
    if (r <= l || b <= t || !m_painter.isActive())
        return;
    if (!PenVisible()) {
        // Without a pen the fill reaches the full rectangle, one pixel further on each side than
        // under a thin outline.
        FillRegion(QRegion(l, t, r - l, b - t));
        return;
    }
    if (WidePen()) {
        FillRegion(QRegion(l, t, r - l, b - t));
        ApplyWidePen(Qt::SquareCap, Qt::MiterJoin);
        m_painter.drawRect(WidePenBox(l, t, r, b));
        return;
    }
    // The border is left to the outline: a width of 10 has outline columns 0 and 9 and fill
    // columns 1 to 8. Up to a width or height of 2 there is nothing inside.
    if (r - l > 2 && b - t > 2)
        FillRegion(QRegion(l + 1, t + 1, r - l - 2, b - t - 2));
    std::vector<QPoint> pixels;
    const QPoint a(l, t), bq(r - 1, t), c(r - 1, b - 1), d(l, b - 1);
    AppendSegment(pixels, a, bq);
    AppendSegment(pixels, bq, c);
    AppendSegment(pixels, c, d);
    AppendSegment(pixels, d, a);
    // A rectangle of one pixel has four empty sides. One that is a single pixel high is walked
    // there and back, and StrokePixels drops the repeats.
    if (pixels.empty())
        pixels.push_back(a);
    StrokePixels(pixels);
}

void TCanvas::ApplyWidePen(Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    ApplyMode(Pen.Mode);
    m_painter.setPen(QPen(ColorToQColor(Pen.Color), PenWidth(), Qt::SolidLine, cap, join));
    // The area has already been filled by FillRegion; a brush set here would make the painter fill
    // it again.
    m_painter.setBrush(Qt::NoBrush);
}

QRectF TCanvas::WidePenBox(int l, int t, int r, int b) const
{
    // Like a classic device, a pen of even width w covers w / 2 pixels on the
    // outer side of the outline's pixel line and w / 2 - 1 inside; an odd one
    // is centred on it. The inside-frame style keeps the whole pen inside.
    const double inset = Pen.Style == TPenStyle::psInsideFrame ? (PenWidth() - 1) / 2.0 : 0.0;
    const double centre = PenWidth() % 2 ? 0.5 : 0.0;
    // For l = 0, r = 10 and width 3 the box runs from 0.5 to 9.5. With the inside-frame style the
    // inset is 1 and the box runs from 1.5 to 8.5, so the pen covers exactly 0 to 10.
    return QRectF(l + centre + inset, t + centre + inset, r - l - 1 - 2 * inset, b - t - 1 - 2 * inset);
}

void TCanvas::DrawClosedFigure(int l, int t, int r, int b, const QRegion& region,
                               const std::vector<QPoint>& outline,
                               const std::function<void(const QRectF&)>& strokeWide)
{
    if (!PenVisible()) {
        FillRegion(region);
        return;
    }
    if (WidePen()) {
        // A wide pen is stroked by the painter, centred on the outline (or
        // inside it for the inside-frame style), over the filled figure.
        FillRegion(region);
        ApplyWidePen(Qt::RoundCap, Qt::RoundJoin);
        strokeWide(WidePenBox(l, t, r, b));
        return;
    }
    // A one-pixel pen is laid pixel by pixel, so XOR and dotted outlines are
    // exact. The fill leaves the outline's pixels out, so the two touch
    // different pixels and the order does not matter.
    QRegion covered;
    StrokePixels(outline, &covered);
    FillRegion(region.subtracted(covered));
}

void TCanvas::RoundRect(int l, int t, int r, int b, int ew, int eh)
{
    Fit(l, t, r, b);
    ew = ClampCoord(ew);
    eh = ClampCoord(eh);
    Normalize(l, t, r, b);
    if (r <= l || b <= t || !m_painter.isActive())
        return;
    // The outline is traced only when it will be used. The painter expects corner radii, hence
    // half of ew and eh.
    DrawClosedFigure(l, t, r, b, RoundRectRegion(l, t, r, b, ew, eh),
                     PenVisible() && !WidePen() ? RoundRectOutlinePixels(l, t, r, b, ew, eh)
                                                : std::vector<QPoint>{},
                     [&](const QRectF& box) { m_painter.drawRoundedRect(box, ew / 2.0, eh / 2.0); });
}

void TCanvas::Ellipse(int l, int t, int r, int b)
{
    Fit(l, t, r, b);
    Normalize(l, t, r, b);
    if (r <= l || b <= t || !m_painter.isActive())
        return;
    DrawClosedFigure(l, t, r, b, EllipseRegion(l, t, r, b),
                     PenVisible() && !WidePen() ? EllipseOutlinePixels(l, t, r, b) : std::vector<QPoint>{},
                     [&](const QRectF& box) { m_painter.drawEllipse(box); });
}

void TCanvas::Polygon(const QPolygon& given)
{
    const QPolygon points = Fit(given);
    if (points.size() < 2 || !m_painter.isActive())
        return;
    const QRegion region(points, PolyFillMode);
    if (!PenVisible()) {
        FillRegion(region);
        return;
    }
    if (WidePen()) {
        FillRegion(region);
        ApplyWidePen(Qt::RoundCap, Qt::RoundJoin);
        m_painter.drawPolygon(QPolygonF(points).translated(0.5, 0.5));
        return;
    }
    std::vector<QPoint> outline;
    for (int i = 0; i < points.size(); ++i)
        AppendSegment(outline, points[i], points[(i + 1) % points.size()]);
    if (outline.empty())
        outline.push_back(points[0]);
    QRegion covered; // the fill leaves the outline's pixels out
    StrokePixels(outline, &covered);
    FillRegion(region.subtracted(covered));
}

void TCanvas::FillRect(int l, int t, int r, int b)
{
    Fit(l, t, r, b);
    Normalize(l, t, r, b);
    if (r <= l || b <= t || !m_painter.isActive())
        return;
    if (Brush.Style == TBrushStyle::bsClear && Brush.Bitmap.isNull())
        return;
    // Unlike FillRegion this ignores the pen and its mode and simply paints over.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.fillRect(QRect(l, t, r - l, b - t), MakeBrush());
}

// Draws a border one pixel wide in the brush colour, whatever the brush style, and without using
// the pen.
void TCanvas::FrameRect(int l, int t, int r, int b)
{
    Fit(l, t, r, b);
    Normalize(l, t, r, b);
    if (r <= l || b <= t || !m_painter.isActive())
        return;
    QRegion frame(l, t, r - l, b - t);
    // The inside is cut out, so 10 x 10 loses its inner 8 x 8. A frame at most 2 wide or high has
    // no inside and is painted whole.
    if (r - l > 2 && b - t > 2)
        frame = frame.subtracted(QRegion(l + 1, t + 1, r - l - 2, b - t - 2));
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QBrush brush(ColorToQColor(Brush.Color));
    for (const QRect& rect : frame)
        m_painter.fillRect(rect, brush);
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    x = FitX(x);
    y = FitY(y);
    if (!m_painter.isActive() || text.isEmpty())
        return;
    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setFont(DrawingFace(Font));
    const TTextMetric metric = TextMetricsOf(Font);
    m_painter.translate(x, y);
    if (FontEscapement != 0)
        m_painter.rotate(-FontEscapement / 10.0);
    if (Brush.Style == TBrushStyle::bsSolid && Brush.Bitmap.isNull())
        m_painter.fillRect(QRect(0, 0, TextWidthOf(Font, text), metric.Height), ColorToQColor(Brush.Color));
    m_painter.setPen(ColorToQColor(FontColor));
    m_painter.drawText(QPointF(0, metric.Ascent), text);
    m_painter.restore();
}

void TCanvas::TextRect(int l, int t, int r, int b, int x, int y, const QString& text)
{
    if (!m_painter.isActive())
        return;
    // Pushed only after the check for an active painter, so the early return leaves no clip
    // behind.
    PushClipRect(l, t, r, b);
    const TBrushStyle style = Brush.Style;
    if (style == TBrushStyle::bsSolid)
        FillRect(l, t, r, b);
    Brush.Style =
        TBrushStyle::bsClear; // the rectangle is the background; the cell is not filled again
    TextOut(x, y, text);
    // Brush is visible to callers, so the style must be put back before returning.
    Brush.Style = style;
    PopClip();
}

int TCanvas::TextWidth(const QString& text) const
{
    return TextWidthOf(Font, text);
}

// The height is that of the font's cell, the same for any text, even an empty one.
int TCanvas::TextHeight(const QString& text) const
{
    Q_UNUSED(text);
    return TextMetricsOf(Font).Height;
}

void TCanvas::StretchDraw(int l, int t, int r, int b, const QImage& image)
{
    Fit(l, t, r, b);
    // Sorting the edges means that swapped corners do not mirror the image.
    Normalize(l, t, r, b);
    if (image.isNull() || r <= l || b <= t || !m_painter.isActive())
        return;
    ApplyCopyMode();
    m_painter.drawImage(QRect(l, t, r - l, b - t), image);
}

void TCanvas::Draw(int x, int y, const QImage& image)
{
    x = FitX(x);
    y = FitY(y);
    if (image.isNull() || !m_painter.isActive())
        return;
    ApplyCopyMode();
    m_painter.drawImage(QPoint(x, y), image);
}

// Copies part of another image, scaled when the two rectangles differ in size. Swapped edges are
// sorted on both sides, so they do not mirror the picture.
void TCanvas::CopyRect(int dl, int dt, int dr, int db, const QImage& source, int sl, int st, int sr,
                       int sb)
{
    if (source.isNull() || !m_painter.isActive())
        return;
    Normalize(dl, dt, dr, db);
    Normalize(sl, st, sr, sb);
    if (dr <= dl || db <= dt || sr <= sl || sb <= st)
        return;
    ApplyCopyMode();
    m_painter.drawImage(QRect(dl, dt, dr - dl, db - dt), source, QRect(sl, st, sr - sl, sb - st));
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QPoint logical = QPoint(x, y) + m_origin;
    if (!LogicalRect().contains(logical))
        return 0xFFFFFFFFu;
    // On a scaled image: the device pixel at the pixel's top-left corner.
    const qreal ratio = m_image.devicePixelRatio();
    const QPoint p(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
    if (!m_image.valid(p))
        return 0xFFFFFFFFu;
    return RgbToColor(m_image.pixel(p));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (!m_painter.isActive())
        return;
    // Source replaces the pixel, alpha included, where SourceOver would blend. Writing through the
    // painter keeps the origin and the clip in force.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.fillRect(QRect(x, y, 1, 1), ColorToQColor(color));
}

} // namespace qm
