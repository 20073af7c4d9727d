#pragma once
// TLabelLayout: one kind of label stock as a plain value (lengths in inches),
// with its default value, the sheet geometry that follows from it and the name
// shown to the user. No widget code here: the design panel, the catalogue, the
// label files and printing all build on these functions.

#include <QSize>
#include <QString>
#include <QStringList>

namespace qm {

struct TLabelLayout
{
    QString LayoutName;      // at most 60 characters
    double LabelHeight = 0;
    double LabelWidth = 0;
    int NumberAcross = 0;
    int NumberDown = 0;
    double TopMargin = 0;
    double LeftMargin = 0;
    double HorizontalPitch = 0;
    double VerticalPitch = 0;
    double PageWidth = 0;
    double PageHeight = 0;
    double CentreGapAcross = 0;
    double CentreGapDown = 0;
    QString PrinterType;     // at most 2: "LJ", "IJ" or empty
    QString PaperCode;       // at most 5: "LTR", "LTRL", "A4", "A4L", "A5"
    QString LabelShape;      // at most 2: "RR", "SR", "EL" (read by LabelShapeOf)
    QString ProductType;     // at most 25, upper case
    QString ArtName;         // at most 12, a file-like name of the built-in art

    bool operator==(const TLabelLayout&) const = default;
};

// Longest text each text field keeps when a layout is stored.
inline constexpr int MaxLayoutNameLength = 60;
inline constexpr int MaxPrinterTypeLength = 2;
inline constexpr int MaxPaperCodeLength = 5;
inline constexpr int MaxLabelShapeLength = 2;
inline constexpr int MaxProductTypeLength = 25;
inline constexpr int MaxArtNameLength = 12;

// The name that marks a layout the user defined (exact, case-sensitive).
inline constexpr const char* UserDefinedLayoutName = "USER DEFINED";

// A label's place on the sheet, in inches from the sheet's top-left corner.
struct TLabelRect
{
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// The shape of the labels, as the layout's LabelShape code names it. Every
// place that draws or edits a label's outline reads the code through
// LabelShapeOf; the layout itself keeps the code as it was read.
enum class TLabelShape
{
    RoundRect, // "RR": rectangle with rounded corners
    Rectangle, // "SR": rectangle with square corners
    Ellipse    // "EL": a round label
};

// "RR", "SR", "EL": the codes in the order of TLabelShape.
const QStringList& LabelShapeCodes();
// The shape a code names, compared exactly. Any other code (an empty one, or
// one in lower case, included) reads as rounded corners: the default
// layout's shape, which a new design panel shows too.
TLabelShape LabelShapeOf(const QString& code);
QString LabelShapeCode(TLabelShape shape);

TLabelLayout DefaultLabelLayout();

// The layout with every text cut to its field's maximum length.
TLabelLayout StoredLayout(TLabelLayout layout);

// The layout as the open document holds it: the label, margin, pitch and page
// lengths in single precision, the centre gaps in double precision.
TLabelLayout DocumentPrecision(TLabelLayout layout);

// The label at column, row (both from 0); the centre gaps are added to the
// right-hand columns and lower rows when positive.
TLabelRect LabelRectangle(const TLabelLayout& layout, int column, int row);

// Whether the label at column, row lies wholly on the sheet (PageWidth x
// PageHeight, a thousandth of an inch allowed for rounding). A label that
// runs past the sheet's edge is never printed.
bool LabelOnSheet(const TLabelLayout& layout, int column, int row);
// How many of the layout's positions lie on the sheet: the labels one sheet
// takes. The print dialog, the preview, printing, qmtool and the layout
// editor all count by it.
int LabelsOnSheet(const TLabelLayout& layout);

// A length in inches as whole pixels, saturated (not a number: 0).
int DesignPixels(double inches, int pixelsPerInch);
// Size in pixels of the design surface for one label at zoom 100 %.
QSize DesignSize(const TLabelLayout& layout, int pixelsPerInch);

// "User Defined Label Layout" for the user-defined layout, else LayoutName.
QString DisplayName(const TLabelLayout& layout);

} // namespace qm
