// TPrintJob's marks: label outlines, crop marks and the alignment sheet, all
// drawn through the report kit, so a PDF keeps them as vectors and text.
#include "printing/TPrintJob.h"

#include "platform/Colors.h"
#include "report/TReport.h"

#include <algorithm>

namespace qm {

namespace {

// The alignment sheet's lines are two device pixels of a 1200 dpi printer
// (1/600 inch): one solid pixel on a 600 dpi printer, thin enough to read
// a 1/32-inch step between them.
constexpr int kMarkPixels = 2;
constexpr double kShortTick = 1.0 / 16;
constexpr double kLongTick = 3.0 / 32;
constexpr double kZeroTick = 1.0 / 8;
// How far from the corner the scales cross the label's edges, past the
// rounding of a rounded corner.
constexpr double kScaleInset = 0.375;
constexpr double kScaleFontPoints = 5;

void Line(TReport& Report, double x1, double y1, double x2, double y2)
{
    Report.MoveTo(x1, y1);
    Report.LineTo(x2, y2);
}

double TickLength(int step)
{
    if (step == 0)
        return kZeroTick;
    return step % 4 == 0 ? kLongTick : kShortTick;
}

} // namespace

void TPrintJob::PrintOutline(TReport& Report, int Column, int Row) const
{
    const QRectF box = LabelBox(Column, Row);
    Report.SetBrush(clWhite, TBrushStyle::bsClear);
    // Width 0: the thinnest line the device draws.
    Report.SetPen(clBlack, TPenStyle::psSolid, 0, TPenMode::pmCopy);
    switch (OutlineShape) {
    case TLabelShape::RoundRect:
        Report.RoundRect(box.left(), box.top(), box.right(), box.bottom(), RoundCornerInches,
                         RoundCornerInches);
        break;
    case TLabelShape::Ellipse:
        Report.Ellipse(box.left(), box.top(), box.right(), box.bottom());
        break;
    case TLabelShape::Rectangle:
        Report.Rectangle(box.left(), box.top(), box.right(), box.bottom());
        break;
    }
}

void TPrintJob::PrintCropMarks(TReport& Report) const
{
    if (PositionCount() < 1)
        return;
    const double sheetWidth = Report.PageWidth();
    const double sheetHeight = Report.PageHeight();
    Report.SetPen(clBlack, TPenStyle::psSolid, 0, TPenMode::pmCopy);
    // A mark runs from `from` away from the labels, as far as the margin
    // allows; too short a mark is left out.
    const auto mark = [&](double from, double to, auto draw) {
        if (std::abs(to - from) >= NudgeStep)
            draw(from, to);
    };
    const double top = LabelOrigin(0, 0).y();
    const double bottom = LabelOrigin(0, NumberDown - 1).y() + LabelHeight;
    for (int c = 0; c < NumberAcross; ++c) {
        const double left = LabelOrigin(c, 0).x();
        for (double x : {left, left + LabelWidth}) {
            if (x < 0 || x > sheetWidth)
                continue;
            const auto vertical = [&](double y1, double y2) { Line(Report, x, y1, x, y2); };
            const double above = top - CropMarkGap;
            mark(above, std::max(CropMarkGap, above - CropMarkLength), vertical);
            const double below = bottom + CropMarkGap;
            mark(below, std::min(sheetHeight - CropMarkGap, below + CropMarkLength), vertical);
        }
    }
    const double left = LabelOrigin(0, 0).x();
    const double right = LabelOrigin(NumberAcross - 1, 0).x() + LabelWidth;
    for (int r = 0; r < NumberDown; ++r) {
        const double upper = LabelOrigin(0, r).y();
        for (double y : {upper, upper + LabelHeight}) {
            if (y < 0 || y > sheetHeight)
                continue;
            const auto horizontal = [&](double x1, double x2) { Line(Report, x1, y, x2, y); };
            const double before = left - CropMarkGap;
            mark(before, std::max(CropMarkGap, before - CropMarkLength), horizontal);
            const double after = right + CropMarkGap;
            mark(after, std::min(sheetWidth - CropMarkGap, after + CropMarkLength), horizontal);
        }
    }
}

void TPrintJob::PrintAlignmentSheet(TReport& Report) const
{
    if (PositionCount() < 1)
        return;
    // Positions whose label runs past the sheet's edge never print.
    const auto onSheet = [&](int c, int r) {
        const std::size_t i = std::size_t(c + r * NumberAcross);
        return i < OnSheet.size() && OnSheet[i];
    };
    for (int r = 0; r < NumberDown; ++r)
        for (int c = 0; c < NumberAcross; ++c)
            if (onSheet(c, r))
                PrintOutline(Report, c, r);

    Report.SetBrush(clWhite, TBrushStyle::bsClear);
    Report.SetPen(clBlack, TPenStyle::psSolid, kMarkPixels, TPenMode::pmCopy);
    for (int r = 0; r < NumberDown; ++r)
        for (int c = 0; c < NumberAcross; ++c) {
            if (!onSheet(c, r))
                continue;
            const QPointF centre = LabelBox(c, r).center();
            Line(Report, centre.x() - CrossArm, centre.y(), centre.x() + CrossArm, centre.y());
            Line(Report, centre.x(), centre.y() - CrossArm, centre.x(), centre.y() + CrossArm);
        }

    Report.Font = TReportFont();
    Report.Font.Size = kScaleFontPoints;
    const double across = std::min(kScaleInset, LabelHeight / 2);
    const double down = std::min(kScaleInset, LabelWidth / 2);
    const double reach = ScaleSteps * NudgeStep;
    // At a corner (x, y) of a label, `inward` +1 for the top-left corner and
    // -1 for the bottom-right one: a scale across the upright edge at x and
    // one across the level edge at y, their ticks at x + k/32 and y + k/32.
    const auto scales = [&](double x, double y, double inward) {
        Report.SetPen(clBlack, TPenStyle::psSolid, kMarkPixels, TPenMode::pmCopy);
        const double level = y + inward * across; // the level scale's baseline
        const double upright = x + inward * down; // the upright scale's baseline
        Line(Report, x - reach, level, x + reach, level);
        Line(Report, upright, y - reach, upright, y + reach);
        for (int k = -ScaleSteps; k <= ScaleSteps; ++k) {
            const double length = TickLength(k);
            const double tx = x + k * NudgeStep;
            const double ty = y + k * NudgeStep;
            // Ticks towards the corner; the numbers on the baseline's other side.
            Line(Report, tx, level, tx, level - inward * length);
            Line(Report, upright, ty, upright - inward * length, ty);
            if (k % 4 == 0) {
                const QString n = QString::number(k);
                const double w = Report.TextWidth(n);
                const double h = Report.LineHeight();
                Report.TextOut(tx - w / 2,
                               inward > 0 ? level + NudgeStep / 2 : level - NudgeStep / 2 - h, n);
                Report.TextOut(inward > 0 ? upright + NudgeStep / 2 : upright - NudgeStep / 2 - w,
                               ty - h / 2, n);
            }
        }
    };
    const QRectF first = LabelBox(0, 0);
    const QRectF last = LabelBox(NumberAcross - 1, NumberDown - 1);
    scales(first.left(), first.top(), 1);
    scales(last.right(), last.bottom(), -1);
}

} // namespace qm
