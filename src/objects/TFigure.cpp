#include "objects/TFigure.h"

TFigure TFigure::Shape(TKind Kind, const qm::TRect& Box, int Corner, int CornerPercent)
{
    TFigure f;
    f.Kind = Kind;
    f.Box = Box;
    f.Corner = Corner;
    f.CornerPercent = CornerPercent;
    return f;
}

TFigure TFigure::Polygon(const QPolygon& Points)
{
    TFigure f;
    f.Kind = TKind::Polygon;
    f.Points = Points;
    return f;
}

TFigure TFigure::Line(QPoint From, QPoint To)
{
    TFigure f;
    f.Kind = TKind::Line;
    f.Points = QPolygon({From, To});
    return f;
}

TFigure TFigure::WithBox(const qm::TRect& NewBox) const
{
    TFigure f = *this;
    f.Box = NewBox;
    return f;
}

void TFigure::PaintOn(qm::TCanvas& Canvas) const
{
    OnCanvas(Canvas, false);
}

void TFigure::ClipOn(qm::TCanvas& Canvas) const
{
    OnCanvas(Canvas, true);
}

void TFigure::OnCanvas(qm::TCanvas& Canvas, bool Clip) const
{
    const int l = Box.Left, t = Box.Top, r = Box.Right, b = Box.Bottom;
    switch (Kind) {
    case TKind::Rectangle:
        Clip ? Canvas.PushClipRect(l, t, r, b) : Canvas.Rectangle(l, t, r, b);
        break;
    case TKind::RoundRect:
        Clip ? Canvas.PushClipRoundRect(l, t, r, b, Corner, Corner)
             : Canvas.RoundRect(l, t, r, b, Corner, Corner);
        break;
    case TKind::Ellipse:
        Clip ? Canvas.PushClipEllipse(l, t, r, b) : Canvas.Ellipse(l, t, r, b);
        break;
    case TKind::Polygon:
        Clip ? Canvas.PushClipPolygon(Points, Qt::WindingFill) : Canvas.Polygon(Points);
        break;
    case TKind::Line:
        if (Clip)
            break; // a line encloses nothing
        Canvas.MoveTo(Points[0].x(), Points[0].y());
        Canvas.LineTo(Points[1].x(), Points[1].y());
        break;
    }
}
