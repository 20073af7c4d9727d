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
    switch (Kind) {
    case TKind::Rectangle:
        Canvas.Rectangle(Box.Left, Box.Top, Box.Right, Box.Bottom);
        break;
    case TKind::RoundRect:
        Canvas.RoundRect(Box.Left, Box.Top, Box.Right, Box.Bottom, Corner, Corner);
        break;
    case TKind::Ellipse:
        Canvas.Ellipse(Box.Left, Box.Top, Box.Right, Box.Bottom);
        break;
    case TKind::Polygon:
        Canvas.Polygon(Points);
        break;
    case TKind::Line:
        Canvas.MoveTo(Points[0].x(), Points[0].y());
        Canvas.LineTo(Points[1].x(), Points[1].y());
        break;
    }
}

void TFigure::ClipOn(qm::TCanvas& Canvas) const
{
    switch (Kind) {
    case TKind::Rectangle:
        Canvas.PushClipRect(Box.Left, Box.Top, Box.Right, Box.Bottom);
        break;
    case TKind::RoundRect:
        Canvas.PushClipRoundRect(Box.Left, Box.Top, Box.Right, Box.Bottom, Corner, Corner);
        break;
    case TKind::Ellipse:
        Canvas.PushClipEllipse(Box.Left, Box.Top, Box.Right, Box.Bottom);
        break;
    case TKind::Polygon:
        Canvas.PushClipPolygon(Points, Qt::WindingFill);
        break;
    case TKind::Line:
        break; // a line encloses nothing
    }
}
