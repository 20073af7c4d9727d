// TSuperShape: the shape and shadow rectangles, the ten figures, and the
// order of shadow, surface and outline on screen and on paper.
//
// Everything is computed in 64 bits from the stored values and clamped to
// the drawable range before it reaches a canvas or a report, so values from
// a file (a depth of two billion, a pen as wide as the sheet) draw something
// bounded instead of overflowing.
#include "objects/TSuperShape.h"

#include "objects/TSheetPlace.h"
#include "platform/ControlHost.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "report/TReport.h"

#include <algorithm>
#include <cmath>

namespace {

// The edges arrive in 64 bits so that sums such as left plus depth are complete before narrowing.
// Each edge is clamped on its own and they are not put in order, so a depth larger than the figure
// can leave Right below Left.
qm::TRect ClampedRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b)
{
    return qm::TRect{qm::ClampCoord(l), qm::ClampCoord(t), qm::ClampCoord(r), qm::ClampCoord(b)};
}

} // namespace

// --- Geometry -------------------------------------------------------------------

TSuperShape::TShapeRects TSuperShape::ShapeRects() const
{
    // A stroke straddles the figure's edge, so left and top move in by half the pen and right and
    // bottom by the pen less one. Width 100 with a pen of 5 gives h = 2 and R = 96; with a pen of
    // 1 it gives h = 0 and R = 100.
    const std::int64_t w = FOutlineWidth;
    const std::int64_t h = w / 2;
    const std::int64_t R = std::int64_t(Width()) - w + 1;
    const std::int64_t B = std::int64_t(Height()) - w + 1;
    // The depth comes out of the figure rather than being added to the object. Shape and shadow
    // keep one common size and are shifted apart by D: with h = 2, R = 96 and D = 10 to the lower
    // right, the shape runs from 2 to 86 and the shadow from 12 to 96.
    const std::int64_t D = FShadowDepth;
    TShapeRects rects;
    // Without a shadow, Shadow is not assigned below, so test this flag before drawing it.
    rects.HasShadow = FShadowOrient != soNone;
    // Handled ahead of the switch because upper and lower orientations come to the same thing
    // here: only left or right matters, and both rectangles keep the full height from h to B.
    if (FShape == gstDiamond && rects.HasShadow) {
        // A diamond's shadow moves sideways only.
        if (FShadowOrient == soLowerRight || FShadowOrient == soUpperRight) {
            rects.Shape = ClampedRect(h, h, R - D, B);
            rects.Shadow = ClampedRect(h + D, h, R, B);
        } else {
            rects.Shape = ClampedRect(h + D, h, R, B);
            rects.Shadow = ClampedRect(h, h, R - D, B);
        }
        return rects;
    }
    switch (FShadowOrient) {
    case soNone:
        rects.Shape = ClampedRect(h, h, R, B);
        break;
    case soLowerRight:
        rects.Shape = ClampedRect(h, h, R - D, B - D);
        rects.Shadow = ClampedRect(h + D, h + D, R, B);
        break;
    case soUpperRight:
        rects.Shape = ClampedRect(h, h + D, R - D, B);
        rects.Shadow = ClampedRect(h + D, h, R, B - D);
        break;
    case soUpperLeft:
        rects.Shape = ClampedRect(h + D, h + D, R, B);
        rects.Shadow = ClampedRect(h, h, R - D, B - D);
        break;
    case soLowerLeft:
        rects.Shape = ClampedRect(h + D, h, R, B - D);
        rects.Shadow = ClampedRect(h, h + D, R - D, B);
        break;
    }
    return rects;
}

// The corner is a percentage of the object's longer side, not of the rectangle being drawn, so
// shape, shadow and clip all get the same rounding. A 150 by 80 object at 25 percent gives 37.5,
// cut to 37.
int TSuperShape::CornerSize() const
{
    const double side = std::max(Width(), Height());
    return qm::ClampCoord(qm::Trunc(side * FRoundPerc * 0.01));
}

QPolygon TSuperShape::StarCorners(const qm::TRect& R) const
{
    const int n = std::clamp(FVectors, 3, 60);
    const std::int64_t W = std::int64_t(R.Right) - R.Left;
    const std::int64_t H = std::int64_t(R.Bottom) - R.Top;
    const std::int64_t cx = R.Left + W / 2;
    const std::int64_t cy = R.Top + H / 2;
    TStarOffsets& o = m_starOffsets;
    if (o.W != W || o.H != H || o.Vectors != n || o.InPercent != FInVectorPercent ||
        o.StartAngle != FStartingAngle) {
        o = TStarOffsets{W, H, n, FInVectorPercent, FStartingAngle, {}};
        const long double Q = static_cast<long double>(std::min(W / 2, H / 2) - 4);
        const long double inner = Q * (100 - FInVectorPercent) * 0.01L;
        const long double pi = 3.14159265358979323846264338327950288L;
        for (int k = 0; k < n; ++k) {
            const long double degrees = 360.0L / n * k - FStartingAngle;
            const long double a = degrees * pi / 180.0L;
            const long double radius = k % 2 == 0 ? Q : inner;
            const double x = static_cast<double>(std::cos(a) * radius);
            const double y = static_cast<double>(std::sin(a) * radius);
            o.Offsets.emplace_back(qm::Round(x), qm::Round(y));
        }
    }
    QPolygon points;
    points.reserve(n);
    for (const auto& [x, y] : o.Offsets)
        points << QPoint(qm::ClampCoord(x + cx), qm::ClampCoord(y + cy));
    return points;
}

// Right and Bottom are treated as exclusive, hence the - 1 on the far corners: a rectangle from 0
// to 10 has its outer points at 0 and 9 and its middle at 5.
QPolygon TSuperShape::FigurePolygon(const qm::TRect& R) const
{
    const std::int64_t l = R.Left;
    const std::int64_t t = R.Top;
    const std::int64_t W = std::int64_t(R.Right) - R.Left;
    const std::int64_t H = std::int64_t(R.Bottom) - R.Top;
    auto pt = [](std::int64_t x, std::int64_t y) {
        return QPoint(qm::ClampCoord(x), qm::ClampCoord(y));
    };
    switch (FShape) {
    case gstDiamond:
        return QPolygon({pt(l + W / 2, t), pt(l + W - 1, t + H / 2), pt(l + W / 2, t + H - 1),
                         pt(l, t + H / 2)});
    case gstTriangleLeft:
        return QPolygon({pt(l + W - 1, t), pt(l + W - 1, t + H - 1), pt(l, t + H / 2)});
    case gstTriangleRight:
        return QPolygon({pt(l, t), pt(l + W - 1, t + H / 2), pt(l, t + H - 1)});
    case gstTriangleUp:
        return QPolygon({pt(l + W / 2, t), pt(l, t + H - 1), pt(l + W - 1, t + H - 1)});
    case gstTriangleDown:
        return QPolygon({pt(l, t), pt(l + W / 2, t + H - 1), pt(l + W - 1, t)});
    case gstStar:
    case gstPolyGon:
        return StarCorners(R);
    // Rectangle, round rectangle and ellipse have no corner list; the callers draw those directly
    // and come here only from their own default branches.
    default:
        return QPolygon();
    }
}

TFigure TSuperShape::Figure(const qm::TRect& R) const
{
    switch (FShape) {
    case gstRectangle:
        return TFigure::Shape(TFigure::TKind::Rectangle, R);
    case gstRoundRect:
        return TFigure::Shape(TFigure::TKind::RoundRect, R, CornerSize());
    case gstEllipse:
        return TFigure::Shape(TFigure::TKind::Ellipse, R);
    default:
        return TFigure::Polygon(FigurePolygon(R));
    }
}

// --- On screen ----------------------------------------------------------------------

// On screen a figure is drawn pixel by pixel along its outline, so one
// stored far larger than anything a panel shows (a damaged or hostile file)
// is first cut to a margin around the part that can be seen: what shows is
// the same and the cost stays that of a figure the panel's size.
qm::TRect TSuperShape::ScreenLimited(const qm::TRect& R) const
{
    // Wide enough that neither the outline pen nor the cut edge shows.
    const std::int64_t margin = std::int64_t(qm::ClampExtent(FOutlineWidth)) + 64;
    // The limits are in object coordinates, starting from the object's own area and then narrowed
    // to the host's.
    std::int64_t x0 = -margin, y0 = -margin;
    std::int64_t x1 = std::int64_t(std::max(0, Width())) + margin;
    std::int64_t y1 = std::int64_t(std::max(0, Height())) + margin;
    if (const qm::TControlHost* host = Parent()) {
        // The host's left edge lies at -Left() as seen from the object. With Left at -500, a width
        // of 2000, a host 800 wide and a margin of 65, the limits become 435 and 1365.
        x0 = std::max<std::int64_t>(x0, -std::int64_t(Left()) - margin);
        y0 = std::max<std::int64_t>(y0, -std::int64_t(Top()) - margin);
        x1 = std::min<std::int64_t>(x1, std::int64_t(host->width()) - Left() + margin);
        y1 = std::min<std::int64_t>(y1, std::int64_t(host->height()) - Top() + margin);
    }
    // An object wholly outside its host yields crossed limits, and std::clamp requires the lower
    // one not to exceed the upper. Raising the upper limit collapses the figure onto one edge
    // instead.
    x1 = std::max(x1, x0);
    y1 = std::max(y1, y0);
    auto cut = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
        return qm::ClampCoord(std::clamp(v, lo, hi));
    };
    return qm::TRect{cut(R.Left, x0, x1), cut(R.Top, y0, y1), cut(R.Right, x0, x1),
                     cut(R.Bottom, y0, y1)};
}

void TSuperShape::Paint(qm::TCanvas& Canvas)
{
    if (FSurfaceType == stBrushPattern && m_solid.isNull())
        BuildSolidBitmap();
    TShapeRects rects = ShapeRects();
    rects.Shape = ScreenLimited(rects.Shape);
    rects.Shadow = ScreenLimited(rects.Shadow);
    Canvas.PolyFillMode = Qt::WindingFill;
    if (rects.HasShadow) {
        Canvas.Brush.Color = FShadowColor;
        Canvas.Brush.Style = qm::TBrushStyle::bsSolid;
        Canvas.Pen = qm::TCanvasPen{qm::clBlack, qm::TPenStyle::psSolid, 1, qm::TPenMode::pmCopy};
        Figure(rects.Shadow).PaintOn(Canvas);
    }
    if (FSurfaceType != stBrushTransparent) {
        Canvas.Brush.Style = qm::TBrushStyle::bsSolid;
        Figure(rects.Shape).ClipOn(Canvas);
        PaintSurface(Canvas);
        Canvas.PopClip();
    }
    if (FOutlineStyle != qm::TPenStyle::psClear) {
        // A clear brush leaves the gaps of a dashed outline showing what lies beneath.
        Canvas.Brush.Style = qm::TBrushStyle::bsClear;
        Canvas.Pen = qm::TCanvasPen{FOutlineColor, FOutlineStyle, qm::ClampExtent(FOutlineWidth),
                                    qm::TPenMode::pmCopy};
        Figure(rects.Shape).PaintOn(Canvas);
    }
}

// --- On paper -----------------------------------------------------------------------

void TSuperShape::PrintObject(qm::TReport& Report, double X, double Y)
{
    const TSheetPlace place(Report, X, Y, Left(), Top(), TSheetPlace::TInchOrigin::Single);

    if (FSurfaceType == stBrushPattern && m_solid.isNull())
        BuildSolidBitmap();
    const TShapeRects rects = ShapeRects();
    const Qt::FillRule fillRule = Report.PolyFillMode;
    Report.PolyFillMode = Qt::WindingFill;
    if (rects.HasShadow) {
        Report.SetBrush(FShadowColor, qm::TBrushStyle::bsSolid);
        Report.SetPen(qm::clBlack, qm::TPenStyle::psSolid, -1, qm::TPenMode::pmCopy);
        place.Draw(Figure(rects.Shadow));
    }
    if (FSurfaceType != stBrushTransparent) {
        Report.SetBrush(FForeColor, qm::TBrushStyle::bsSolid);
        place.PushClip(Figure(rects.Shape));
        PrintSurface(place);
        Report.PopClip();
    }
    // On paper the outline is drawn whatever its style; psClear leaves no mark.
    Report.SetPen(FOutlineColor, FOutlineStyle, -qm::ClampExtent(FOutlineWidth),
                  qm::TPenMode::pmCopy);
    Report.SetBrush(FForeColor, qm::TBrushStyle::bsClear);
    place.Draw(Figure(rects.Shape));
    Report.PolyFillMode = fillRule;
}
