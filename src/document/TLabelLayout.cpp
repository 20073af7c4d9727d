#include "document/TLabelLayout.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qm {

const QStringList& LabelShapeCodes()
{
    static const QStringList codes{QStringLiteral("RR"), QStringLiteral("SR"),
                                   QStringLiteral("EL")};
    return codes;
}

TLabelShape LabelShapeOf(const QString& code)
{
    const qsizetype i = LabelShapeCodes().indexOf(code);
    return i < 0 ? TLabelShape::RoundRect : static_cast<TLabelShape>(i);
}

QString LabelShapeCode(TLabelShape shape)
{
    return LabelShapeCodes().at(static_cast<int>(shape));
}

TLabelLayout DefaultLabelLayout()
{
    // The lengths are single-precision constants, widened: 2.65 is stored as
    // the nearest float, which is what the document has always held.
    TLabelLayout l;
    l.LayoutName = QStringLiteral("Avery 5160 Address");
    l.LabelHeight = 1.0f;
    l.LabelWidth = 2.65f;
    l.NumberAcross = 3;
    l.NumberDown = 10;
    l.TopMargin = 0.5f;
    l.LeftMargin = 0.188f;
    l.HorizontalPitch = 2.765f;
    l.VerticalPitch = 1.01f;
    l.PageWidth = 8.5f;
    l.PageHeight = 11.0f;
    l.CentreGapAcross = 0;
    l.CentreGapDown = 0;
    l.PrinterType = QStringLiteral("LJ");
    l.PaperCode = QStringLiteral("LTR");
    l.LabelShape = QStringLiteral("RR");
    l.ProductType = QStringLiteral("ADDRESS/SHIPPING LABELS");
    l.ArtName.clear();
    return l;
}

TLabelLayout StoredLayout(TLabelLayout l)
{
    l.LayoutName.truncate(MaxLayoutNameLength);
    l.PrinterType.truncate(MaxPrinterTypeLength);
    l.PaperCode.truncate(MaxPaperCodeLength);
    l.LabelShape.truncate(MaxLabelShapeLength);
    l.ProductType.truncate(MaxProductTypeLength);
    l.ArtName.truncate(MaxArtNameLength);
    return l;
}

TLabelLayout DocumentPrecision(TLabelLayout l)
{
    auto single = [](double& v) { v = static_cast<float>(v); };
    single(l.LabelHeight);
    single(l.LabelWidth);
    single(l.TopMargin);
    single(l.LeftMargin);
    single(l.HorizontalPitch);
    single(l.VerticalPitch);
    single(l.PageWidth);
    single(l.PageHeight);
    return StoredLayout(std::move(l));
}

TLabelRect LabelRectangle(const TLabelLayout& l, int column, int row)
{
    TLabelRect r;
    r.Left = l.LeftMargin + column * l.HorizontalPitch;
    r.Top = l.TopMargin + row * l.VerticalPitch;
    // Split stock: the right-hand half of the columns (and the lower half of
    // the rows) stands further off by the centre gap. With one column,
    // 1 div 2 is 0, so that single column gets the gap too.
    if (column + 1 > DivTrunc(l.NumberAcross, 2) && l.CentreGapAcross > 0)
        r.Left += l.CentreGapAcross;
    if (row + 1 > DivTrunc(l.NumberDown, 2) && l.CentreGapDown > 0)
        r.Top += l.CentreGapDown;
    r.Width = l.LabelWidth;
    r.Height = l.LabelHeight;
    return r;
}

namespace {

// Rounding of lengths kept in single precision; every stock of the
// catalogue fits its sheet exactly.
constexpr double kSheetTolerance = 0.001;
// Positions counted along one axis at most (no layout that prints has more).
constexpr int kMaxCountedAlongAxis = 10000;

bool WithinSheet(double start, double size, double sheet)
{
    return start >= -kSheetTolerance && start + size <= sheet + kSheetTolerance;
}

} // namespace

bool LabelOnSheet(const TLabelLayout& layout, int column, int row)
{
    const TLabelRect r = LabelRectangle(layout, column, row);
    return WithinSheet(r.Left, r.Width, layout.PageWidth) &&
           WithinSheet(r.Top, r.Height, layout.PageHeight);
}

int LabelsOnSheet(const TLabelLayout& layout)
{
    // A column fits or not whatever the row, and a row whatever the column.
    int columns = 0;
    for (int c = 0; c < std::min(layout.NumberAcross, kMaxCountedAlongAxis); ++c)
        columns +=
            WithinSheet(LabelRectangle(layout, c, 0).Left, layout.LabelWidth, layout.PageWidth);
    int rows = 0;
    for (int r = 0; r < std::min(layout.NumberDown, kMaxCountedAlongAxis); ++r)
        rows +=
            WithinSheet(LabelRectangle(layout, 0, r).Top, layout.LabelHeight, layout.PageHeight);
    return columns * rows;
}

int DesignPixels(double inches, int pixelsPerInch)
{
    // Saturated: a damaged file's measurements may be any number.
    const double pixels = pixelsPerInch * inches;
    if (!std::isfinite(pixels))
        return 0;
    return static_cast<int>(Round(std::clamp(pixels, double(INT_MIN) / 2, double(INT_MAX) / 2)));
}

QSize DesignSize(const TLabelLayout& l, int pixelsPerInch)
{
    return QSize(DesignPixels(l.LabelWidth, pixelsPerInch), DesignPixels(l.LabelHeight, pixelsPerInch));
}

QString DisplayName(const TLabelLayout& l)
{
    if (l.LayoutName == QLatin1String(UserDefinedLayoutName))
        return QStringLiteral("User Defined Label Layout");
    return l.LayoutName;
}

} // namespace qm
