#include "printing/TPrintJob.h"

#include "document/TFineTuning.h"
#include "document/TLabelLayout.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/ControlHost.h"
#include "printing/TCsvReader.h"
#include "report/TReport.h"
#include "surface/TGBasePanel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace qm {

namespace {

// Lengths beyond this many inches belong to no label stock: a damaged file.
constexpr double MaxInches = 1000;

bool PlainLength(double v)
{
    return std::isfinite(v) && std::abs(v) <= MaxInches;
}

} // namespace

QString TPrintJob::LayoutProblem(const TLabelLayout& Layout)
{
    if (Layout.NumberAcross < 1 || Layout.NumberDown < 1)
        return QStringLiteral("The label layout has no label positions to print.");
    if (Layout.NumberAcross > MaxAcrossOrDown || Layout.NumberDown > MaxAcrossOrDown ||
        Layout.NumberAcross * Layout.NumberDown > MaxPositions)
        return QStringLiteral("The label layout has more label positions than can be printed.");
    for (double v : {Layout.LabelHeight, Layout.LabelWidth, Layout.TopMargin, Layout.LeftMargin,
                     Layout.HorizontalPitch, Layout.VerticalPitch, Layout.PageWidth,
                     Layout.PageHeight, Layout.CentreGapAcross, Layout.CentreGapDown})
        if (!PlainLength(v))
            return QStringLiteral("The label layout's measurements are not valid.");
    // A label or sheet without extent, or labels stacked on one another by a
    // pitch that does not move them on, is no layout either. A pitch is only
    // used between two labels, so a single column or row may leave it 0.
    const bool positive = Layout.LabelHeight > 0 && Layout.LabelWidth > 0 && Layout.PageWidth > 0 &&
                          Layout.PageHeight > 0 &&
                          (Layout.NumberAcross < 2 || Layout.HorizontalPitch > 0) &&
                          (Layout.NumberDown < 2 || Layout.VerticalPitch > 0);
    if (!positive)
        return QStringLiteral("The label layout's measurements are not valid.");
    if (LabelsOnSheet(DocumentPrecision(Layout)) < 1)
        return QStringLiteral("No label of the label layout lies on the sheet.");
    return QString();
}

void TPrintJob::SetGeometry(const TLabelLayout& Layout, const TFineTuning& FineTuning)
{
    const TLabelLayout l = DocumentPrecision(Layout);
    NumberAcross = l.NumberAcross;
    NumberDown = l.NumberDown;
    // The integer settings times 1/32, added in double precision.
    TopMargin = l.TopMargin + FineTuning.TopMarginNudge * NudgeStep;
    LeftMargin = l.LeftMargin + FineTuning.LeftMarginNudge * NudgeStep;
    VerticalPitch = l.VerticalPitch + FineTuning.VerticalSpacing * NudgeStep;
    HorizontalPitch = l.HorizontalPitch + FineTuning.HorizontalSpacing * NudgeStep;
    CentreGapAcross = l.CentreGapAcross;
    CentreGapDown = l.CentreGapDown;
    LabelWidth = l.LabelWidth;
    LabelHeight = l.LabelHeight;
    HalfAcross = NumberAcross / 2;
    HalfDown = NumberDown / 2;
    OutlineShape = LabelShapeOf(l.LabelShape);
    Selected.assign(std::size_t(PositionCount()), true);
    OnSheet.assign(Selected.size(), false);
    for (int i = 0; i < PositionCount(); ++i)
        OnSheet[std::size_t(i)] = LabelOnSheet(l, i % NumberAcross, i / NumberAcross);
}

int TPrintJob::PositionCount() const
{
    if (NumberAcross < 1 || NumberDown < 1 || NumberAcross > MaxAcrossOrDown ||
        NumberDown > MaxAcrossOrDown)
        return 0;
    return NumberAcross * NumberDown;
}

bool TPrintJob::IsSelected(int Index) const
{
    return Index >= 0 && Index < PositionCount() && std::size_t(Index) < Selected.size() &&
           Selected[std::size_t(Index)] && std::size_t(Index) < OnSheet.size() &&
           OnSheet[std::size_t(Index)];
}

bool TPrintJob::AnyChecked() const
{
    for (int i = 0; i < PositionCount(); ++i)
        if (IsSelected(i))
            return true;
    return false;
}

QPointF TPrintJob::LabelOrigin(int Column, int Row) const
{
    double x = LeftMargin + Column * HorizontalPitch;
    if (Column >= HalfAcross && CentreGapAcross > 0)
        x += CentreGapAcross;
    double y = TopMargin + Row * VerticalPitch;
    if (Row >= HalfDown && CentreGapDown > 0)
        y += CentreGapDown;
    return QPointF(x, y);
}

QRectF TPrintJob::LabelCell(int Column, int Row) const
{
    const QPointF origin = LabelOrigin(Column, Row);
    const auto margin = [](double gap) { return std::max(TextClipMargin, gap / 2); };
    // The free space between this label and the one before and after it
    // along one axis; a side without a neighbour takes the regular gap.
    const auto sides = [&](int index, int count, double pitch, double size, double at,
                           auto originOf) {
        const double regular = count > 1 ? pitch - size : 0;
        const double before = index > 0 ? at - (originOf(index - 1) + size) : regular;
        const double after = index + 1 < count ? originOf(index + 1) - (at + size) : regular;
        return std::pair(margin(before), margin(after));
    };
    const auto [left, right] = sides(Column, NumberAcross, HorizontalPitch, LabelWidth, origin.x(),
                                     [&](int c) { return LabelOrigin(c, Row).x(); });
    const auto [top, bottom] = sides(Row, NumberDown, VerticalPitch, LabelHeight, origin.y(),
                                     [&](int r) { return LabelOrigin(Column, r).y(); });
    return QRectF(QPointF(origin.x() - left, origin.y() - top),
                  QPointF(origin.x() + LabelWidth + right, origin.y() + LabelHeight + bottom));
}

int TPrintJob::MergedLabelCount(qint64 Records, int Copies, int Limit)
{
    if (Records <= 0 || Copies <= 0)
        return 0;
    const qint64 labels = Records > Limit / Copies + 1 ? qint64(Limit) + 1 : Records * Copies;
    return int(std::min<qint64>(labels, Limit));
}

QRectF TPrintJob::LabelBox(int Column, int Row) const
{
    return QRectF(LabelOrigin(Column, Row), QSizeF(LabelWidth, LabelHeight));
}

int TPrintJob::PrintLabels(TReport& Report, TGBasePanel& Panel, const bool& Stop,
                           const std::function<void()>& AfterLabel) const
{
    if (AlignmentSheet) {
        PrintAlignmentSheet(Report);
        return 0;
    }
    // Without a selected position the loop would never place a label.
    if (!AnyChecked())
        return 0;
    // The counters' step asks for a repaint after every label; the panel is
    // composed once the run is over, not for each label.
    const TDeferredRepaints quiet(&Panel);
    // A merged run starts at the first record; the panel's own record (the
    // record view's) is back once the run is over, however it ends.
    struct TRecordBack
    {
        TGBasePanel& Panel;
        std::optional<TMergeRecord> Own;
        ~TRecordBack() { Panel.SetMergeRecord(Own ? &*Own : nullptr); }
    };
    std::optional<TRecordBack> recordBack;
    TMergeRecord record;
    const int copies = std::max(1, Copies);
    if (Data) {
        recordBack.emplace(TRecordBack{
            Panel, Panel.MergeRecord() ? std::optional(*Panel.MergeRecord()) : std::nullopt});
        if (!Data->Rewind()) {
            Report.Abort();
            return 0;
        }
    }
    int perSheet = 0;
    for (int k = 0; k < PositionCount(); ++k)
        perSheet += IsSelected(k);
    Report.CopiesPerPage = std::max(1, std::min(perSheet, LabelsToPrint));
    int c = -1;
    int r = 0;
    int i = 0;
    if (Options.CropMarks && LabelsToPrint > 0)
        PrintCropMarks(Report);
    while (!Stop && !Report.Aborted() && i < LabelsToPrint) {
        ++c;
        if (c >= NumberAcross) {
            c = 0;
            ++r;
        }
        // Only reached when a label is still due: the sheet is full.
        if (r >= NumberDown) {
            Report.NewPage();
            if (Options.CropMarks)
                PrintCropMarks(Report);
            c = 0;
            r = 0;
        }
        if (!IsSelected(c + r * NumberAcross))
            continue;
        if (Data && i % copies == 0) {
            // The next record's labels; a source that ends before the
            // count, or fails, ends the run unfinished.
            if (!Data->Next(record)) {
                if (Data->Failed())
                    Report.Abort();
                break;
            }
            Panel.SetMergeRecord(&record);
        }
        const QPointF origin = LabelOrigin(c, r);
        Report.SetBrush(clBlack, TBrushStyle::bsClear);
        Report.SetPen(clBlack, TPenStyle::psSolid, -1, TPenMode::pmCopy);
        Report.SetFont(QStringLiteral("Arial"), 8);
        const QRectF cell = LabelCell(c, r);
        Report.PushClipRect(cell.left(), cell.top(), cell.right(), cell.bottom());
        if (Options.Mirror)
            Report.BeginMirror(origin.x(), origin.x() + LabelWidth);
        Panel.PrintLabel(Report, origin.x(), origin.y());
        if (Options.Mirror)
            Report.EndMirror();
        Report.PopClip();
        if (Options.Outlines)
            PrintOutline(Report, c, r);
        Panel.AdvanceCounters();
        if (AfterLabel)
            AfterLabel();
        ++i;
    }
    // Every label placed, the records must still be the ones the run read.
    if (Data && !Report.Aborted() && !Stop && !Data->CheckUnchanged())
        Report.Abort();
    return i;
}

} // namespace qm
