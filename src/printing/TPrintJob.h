#pragma once
// TPrintJob: the values of one print or preview run and its label loop. The
// print dialog's status window (TLabelPrinter) and `qmtool print` both run
// their labels through it, so a window run and a command-line run put the
// same labels at the same places.
//
// Geometry. The layout's lengths are taken as the open document holds them
// (single precision) and widened; the fine-tuning is added in steps of 1/32
// inch: the nudges to the margins (moving every label), the spacings to the
// pitches (moving row r by r steps, column c by c steps). A positive centre
// gap is added to the columns from HalfAcross on and to the rows from
// HalfDown on. Origins are inches from the physical corner of the sheet.
//
// The loop visits the positions of a sheet row by row from the top, left to
// right, sheet after sheet, the same selection on every sheet; only selected
// positions get a label, and a new sheet is started only when a label is
// still due, so no blank sheet ever follows the last label. Before each label
// the report's pen, brush and font are reset; after it every counter of the
// panel advances and the caller's AfterLabel runs (the status window lets
// pending events run there, which is how Cancel and Stop reach the loop).
// Each label draws clipped to its cell (LabelCell), so an object that
// reaches past the label's edge never prints onto a neighbouring label.
//
// Positions whose label runs past the sheet's edge are never printed,
// selected or not (OnSheet; LabelOnSheet of the layout).
//
// What the run adds to the labels (TPrintOptions): an outline at each
// label's edge, crop marks in the sheet's margins on every sheet, and each
// label mirrored in its own place. An alignment-sheet run prints one sheet
// of marks instead of the design (TPrintJob_Marks.cpp).
//
// The selection table has one flag per position of the layout
// (NumberAcross x NumberDown, index column + row x NumberAcross); layouts
// without positions, with more than MaxPositions or with lengths that are
// not plain numbers are refused before anything is sized from them.

#include "document/TLabelLayout.h"
#include "printing/PrintOptions.h"

#include <functional>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class TGBasePanel;

namespace qm {

struct TFineTuning;
class TCsvReader;
class TReport;

struct TPrintJob
{
    static constexpr double NudgeStep = 0.03125; // 1/32 inch
    // The print dialog's limit; qmtool takes far larger runs, which stream
    // their pages to the printer or PDF as each one is finished.
    static constexpr int MaxLabelsToPrint = 9999;
    static constexpr int MaxToolLabelsToPrint = 1000000;
    static constexpr int MaxAcrossOrDown = 1000;
    static constexpr int MaxPositions = 10000;

    bool ToPrinter = true;
    int LabelsToPrint = 0;
    int NumberAcross = 0;
    int NumberDown = 0;
    double TopMargin = 0;
    double LeftMargin = 0;
    double HorizontalPitch = 0;
    double VerticalPitch = 0;
    double CentreGapAcross = 0;
    double CentreGapDown = 0;
    double LabelWidth = 0;
    double LabelHeight = 0;
    int HalfAcross = 0;
    int HalfDown = 0;
    std::vector<bool> Selected;
    std::vector<bool> OnSheet; // per position: the label lies wholly on the sheet
    // Outlines, crop marks and mirror; the outline follows the stock's shape
    // (SetGeometry reads it from the layout).
    TPrintOptions Options;
    TLabelShape OutlineShape = TLabelShape::RoundRect;
    // Print one alignment sheet instead of labels.
    bool AlignmentSheet = false;
    // A merged run: one label per record of Data (not owned), each record on
    // Copies labels in a row, at the selected positions sheet after sheet as
    // any run; LabelsToPrint is then MergedLabelCount of the records. The
    // run reads Data from its first record (Rewind), sets each record on the
    // panel for its labels (TGBasePanel::SetMergeRecord) and puts back the
    // panel's own record afterwards. Data that fails during the run (cut,
    // changed, gone, damaged) aborts the report, so nothing of it is
    // delivered and it never reads as complete; the message is Data's Error().
    TCsvReader* Data = nullptr;
    int Copies = 1;
    // Records x Copies, saturated at Limit (0 for no records or copies).
    static int MergedLabelCount(qint64 Records, int Copies, int Limit);

    // Empty when the layout can be printed, else the message that says why not.
    static QString LayoutProblem(const TLabelLayout& Layout);

    // Positions, margins, pitches and gaps from the layout with the
    // fine-tuning added; HalfAcross and HalfDown; the labels' shape. The selection is sized to
    // the layout with every position selected; OnSheet from the layout as
    // it stands (fine-tuning only corrects where the printer puts it). The
    // layout must have passed LayoutProblem.
    void SetGeometry(const TLabelLayout& Layout, const TFineTuning& FineTuning);

    // NumberAcross x NumberDown (0 when either is not positive).
    int PositionCount() const;
    // Selected and on the sheet.
    bool IsSelected(int Index) const;
    // At least one position of the sheet is selected.
    bool AnyChecked() const;
    // The top-left corner of the label at Column, Row (from 0).
    QPointF LabelOrigin(int Column, int Row) const;
    // What the label at Column, Row may draw on: the label widened on each
    // side by half the gap to its neighbour there (an outer side by half the
    // regular gap), never by less than TextClipMargin, which a text's clip
    // reaches past its layer.
    static constexpr double TextClipMargin = 0.03;
    QRectF LabelCell(int Column, int Row) const;

    // The label at Column, Row on the sheet, in inches.
    QRectF LabelBox(int Column, int Row) const;

    // The label loop on a running report; ends early when Stop becomes true
    // or the report is aborted. Returns the number of labels placed.
    int PrintLabels(TReport& Report, TGBasePanel& Panel, const bool& Stop,
                    const std::function<void()>& AfterLabel = {}) const;

    // The marks (TPrintJob_Marks.cpp). A hairline at the label's edge in
    // the stock's shape.
    void PrintOutline(TReport& Report, int Column, int Row) const;
    // Short lines in the sheet's margins in line with the edges of the
    // columns and rows, kept CropMarkGap away from the labels and the sheet's
    // edge; none where a margin is too narrow for them.
    static constexpr double CropMarkGap = 1.0 / 16;
    static constexpr double CropMarkLength = 0.25;
    void PrintCropMarks(TReport& Report) const;
    // One sheet: every label's outline, a cross at each label's centre and,
    // at the outer corners of the first and the last label, scales in 1/32
    // inch (NudgeStep) from -ScaleSteps to +ScaleSteps along both axes, their
    // zero on the label's edge.
    static constexpr int ScaleSteps = 8;
    static constexpr double CrossArm = 0.125;
    void PrintAlignmentSheet(TReport& Report) const;
};

} // namespace qm
