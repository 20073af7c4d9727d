#pragma once
// TFigure: one figure a label object draws, computed once in the object's own
// pixels (at the zoom it is shown at; on paper the object is at zoom 1) and
// handed to either target: PaintOn / ClipOn draw it on the design panel's
// canvas, TSheetPlace draws it on paper in inches. The figure holds no pen
// or brush; the object sets those on the target first.
//
// A rectangle, rounded rectangle and ellipse fill Box (left, top, right,
// bottom, the canvas's exclusive right and bottom); a polygon joins Points;
// a line runs from its first point to its second.

#include "platform/Canvas.h"

#include <QPolygon>

class TFigure
{
public:
    enum class TKind
    {
        Rectangle,
        RoundRect,
        Ellipse,
        Polygon,
        Line
    };

    TKind Kind = TKind::Rectangle;
    qm::TRect Box;
    // RoundRect: the width and height of the corner ellipse in whole pixels.
    int Corner = 0;
    // RoundRect: when above 0, paper takes this percentage of the box's
    // longer side as measured on the sheet, its fraction kept, in place of
    // Corner; the screen always draws Corner.
    int CornerPercent = 0;
    QPolygon Points;

    static TFigure Shape(TKind Kind, const qm::TRect& Box, int Corner = 0, int CornerPercent = 0);
    static TFigure Polygon(const QPolygon& Points);
    static TFigure Line(QPoint From, QPoint To);

    // The figure with Box replaced (the screen's own cut or inset of it).
    TFigure WithBox(const qm::TRect& NewBox) const;

    void PaintOn(qm::TCanvas& Canvas) const;
    void ClipOn(qm::TCanvas& Canvas) const;

private:
    void OnCanvas(qm::TCanvas& Canvas, bool Clip) const;
};
