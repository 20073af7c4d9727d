#include "objects/TGMultiLineBaseLabel.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/TextMenus.h"
#include "objects/TMergeFields.h"
#include "objects/TSheetPlace.h"
#include "platform/ControlHost.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/Screen.h"
#include "platform/TextMetrics.h"
#include "report/TReport.h"

#include <algorithm>
#include <cstdint>
#include <QAction>
#include <QMenu>
#include <QTextLayout>
#include <QTextOption>

namespace {

// No object lays out more lines than this: FitToLines sizes to at most this
// many (the editor holds 254 characters, so a fitted object never comes near
// it), and paper starts a text no further above the sheet.
constexpr int kMaxLaidOutLines = 10000;
// The first piece of a long hard line that is laid out; doubled until the
// lines wanted are complete.
constexpr qsizetype kFirstWrapChunk = 1024;

// The height of one line of text in a font: the cell of "XXX".
int LineHeightOf(const QFont& Font)
{
    return std::max(1, qm::TextMetricsOf(Font).Height);
}

// Appends to Out the visual lines of one hard line, at most Room of them.
// A long line is laid out piece by piece: a piece's last line may be cut by
// the piece's end, but every line before it breaks as in the whole line.
void WrapOneLine(const QString& Line, const QFont& Font, qreal Width, int Room, QStringList& Out)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype chunk = kFirstWrapChunk;; chunk *= 2) {
        const bool whole = chunk >= Line.size();
        const QString text = whole ? Line : Line.left(chunk);
        QTextLayout layout(text, Font);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        while (lines.size() <= Room) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(Width);
            lines.append(text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        if (whole || lines.size() > Room) {
            if (lines.size() > Room)
                lines.resize(Room);
            Out += lines;
            return;
        }
    }
}

} // namespace

TGMultiLineBaseLabel::TGMultiLineBaseLabel(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(10);
    FFont.OnChange = [this]() { FontChanged(); };
    FItems.OnChange = [this]() { Invalidate(); };
    SetBounds(Left(), Top(), 190, 33);
}

const qm::TClassInfo& TGMultiLineBaseLabel::StaticClassInfo()
{
    using P = qm::TProps<TGMultiLineBaseLabel>;
    using C = TGMultiLineBaseLabel;
    static const qm::TClassInfo info(
        QStringLiteral("TGMultiLineBaseLabel"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Object("Items", &C::FItems, &C::SetItems),
            // No default: always stored.
            P::Boolean("AutoSize", &C::AutoSize, &C::SetAutoSize),
            P::Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                           &C::Alignment, &C::SetAlignment)
                .Default(taLeftJustify),
            P::Object("Font", &C::FFont, &C::SetFont),
            P::Boolean("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false),
        });
    return info;
}

// --- Properties ----------------------------------------------------------------

void TGMultiLineBaseLabel::SetItems(const qm::TStringList& Value)
{
    FItems = Value;
    Invalidate();
}

void TGMultiLineBaseLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TGMultiLineBaseLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    if (FWordWrap)
        RewrapLines();
    else
        FWrappedLines.clear();
    Invalidate();
    // A file read sets it among the stored properties: no change of the design.
    if (!Loading())
        NotifyChanged();
}

void TGMultiLineBaseLabel::FontChanged()
{
    // A new font breaks the lines elsewhere.
    if (FWordWrap)
        WrapAtMost(LinesToShow());
    Invalidate();
    if (!Loading())
        NotifyChanged();
}

// --- Wrapping -------------------------------------------------------------------

QFont TGMultiLineBaseLabel::DrawingFont() const
{
    QFont font = FFont.ToQFont(Zoom);
    // A font size from a file may be absurd; nothing larger than this is drawn.
    if (font.pixelSize() > qm::kMaxDrawExtent)
        font.setPixelSize(qm::kMaxDrawExtent);
    return font;
}

QStringList TGMultiLineBaseLabel::WrapTextLines(const QStringList& Lines, const QFont& Font,
                                                int Width, int MaxLines)
{
    QStringList out;
    // The text runs between the edit box's insets; a box narrower than its
    // insets still holds a character a line.
    const int inner = std::clamp(Width, 0, qm::kMaxDrawExtent) - 2 * kEditBoxInset;
    const qreal width = std::max(1, inner);
    for (const QString& line : Lines) {
        if (out.size() >= MaxLines)
            break;
        if (line.isEmpty())
            out.append(QString());
        else
            WrapOneLine(line, Font, width, int(MaxLines - out.size()), out);
    }
    return out;
}

QString TGMultiLineBaseLabel::ShownPart(const QString& Line, int BoxWidth)
{
    // Four characters a pixel is far more than any readable font puts into
    // a box, so the part that is left out could never be seen.
    const qsizetype keep = 4 * qsizetype(std::clamp(BoxWidth, 0, qm::kMaxDrawExtent)) + 256;
    return Line.size() > keep ? Line.left(keep) : Line;
}

int TGMultiLineBaseLabel::LinesToShow() const
{
    int bottom = std::clamp(Height(), 0, qm::kMaxDrawExtent);
    if (const qm::TControlHost* host = Parent())
        bottom = std::min(bottom, std::max(0, qm::SatSub(host->height(), Top())));
    return bottom / LineHeightOf(DrawingFont()) + 1;
}

QStringList TGMultiLineBaseLabel::ShownLines() const
{
    return TMergeFields::ExpandLines(FItems.Lines(), MergeRecord());
}

void TGMultiLineBaseLabel::MergeRecordChanged()
{
    // The wrapped lines are the screen's: the next paint wraps the record's
    // lines as far as it shows them. A merged print run sets a record for
    // every label and wraps for paper itself, so wrapping here as well would
    // do that work twice per label.
    if (FWordWrap) {
        FWrappedLines.clear();
        m_wrappedAll = false;
    }
}

void TGMultiLineBaseLabel::WrapAtMost(int MaxLines)
{
    FWrappedLines = WrapTextLines(ShownLines(), DrawingFont(), Width(), MaxLines);
    m_wrappedAll = FWrappedLines.size() < MaxLines;
}

void TGMultiLineBaseLabel::RewrapLines()
{
    if (!FWordWrap)
        return;
    WrapAtMost(LinesToShow());
    Invalidate();
}

void TGMultiLineBaseLabel::FitToLines()
{
    SizeToLines(false);
}

void TGMultiLineBaseLabel::SizeToLines(bool Quietly)
{
    const QFont font = DrawingFont();
    const int lineHeight = LineHeightOf(font);
    int w = Width();
    QStringList lines;
    if (FWordWrap) {
        FWrappedLines = WrapTextLines(FItems.Lines(), font, Width(), kMaxLaidOutLines);
        m_wrappedAll = FWrappedLines.size() < kMaxLaidOutLines;
        lines = FWrappedLines;
    } else {
        lines = FItems.Lines().mid(0, kMaxLaidOutLines);
    }
    for (const QString& line : lines)
        w = std::max(w, qm::TextWidthOf(font, ShownPart(line, w)));
    const int h = qm::SatMul(lineHeight, int(lines.size()));
    if (Quietly)
        FitBounds(Left(), Top(), w, h);
    else
        SetBounds(Left(), Top(), w, h);
    // The size follows the lines as typed; the screen shows the current
    // record's lines (a bounds change re-wraps them, an unchanged size not).
    if (FWordWrap && MergeRecord())
        WrapAtMost(LinesToShow());
    Invalidate();
}

void TGMultiLineBaseLabel::SetZoom(float Value)
{
    // The bounds change before Zoom does, so the re-wrap of the bounds
    // change still saw the old font.
    TGGraphicControl::SetZoom(Value);
    RewrapLines();
}

void TGMultiLineBaseLabel::DoBoundsChanged()
{
    if (FWordWrap)
        RewrapLines();
    TGGraphicControl::DoBoundsChanged();
}

// --- Drawing --------------------------------------------------------------------

int TGMultiLineBaseLabel::LineX(int BoxWidth, int TextWidth, int OnePixel) const
{
    // A right-aligned line ends a pixel in from the right edge; a centred
    // one sits a pixel right of the middle.
    if (FAlignment == taRightJustify)
        return BoxWidth - (TextWidth + OnePixel);
    if (FAlignment == taCenter)
        return BoxWidth / 2 - TextWidth / 2 + OnePixel;
    return 0;
}

void TGMultiLineBaseLabel::Paint(qm::TCanvas& Canvas)
{
    Canvas.Font = DrawingFont();
    Canvas.FontColor = FFont.Color();
    Canvas.Brush.Style = qm::TBrushStyle::bsClear;
    const int h = std::max(1, Canvas.TextHeight(QStringLiteral("XXX")));
    const int right = qm::ClampCoord(Width());
    // Only the lines in the part of the object that is on the panel are drawn.
    const QRect visible = Canvas.ClipRegion().boundingRect();
    if (visible.isEmpty())
        return;
    const std::int64_t bottom =
        std::min<std::int64_t>(Height(), std::int64_t(visible.bottom()) + 1);
    if (FWordWrap && !m_wrappedAll) {
        const int needed = qm::SaturateInt(bottom / h + 1);
        if (FWrappedLines.size() < needed)
            WrapAtMost(needed);
    }

    QStringList lines = FWordWrap ? FWrappedLines : ShownLines();
    // The placeholder shows that an object without text is there; it is
    // never stored or printed.
    if (lines.isEmpty())
        lines.append(QStringLiteral("<blank>"));
    else if (lines.size() == 1 && TrimBlanks(lines.first()).isEmpty())
        lines.append(QStringLiteral("<blank>"));

    const qsizetype first = visible.top() > 0 ? visible.top() / h : 0;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const std::int64_t top = std::int64_t(i) * h;
        if (top >= bottom)
            break;
        const QString text = ShownPart(lines.at(i), right);
        const int x = LineX(right, Canvas.TextWidth(text), 1);
        const int y = int(top);
        Canvas.TextRect(0, y, right, y + h, x, y, text);
    }
}

void TGMultiLineBaseLabel::PrintObject(qm::TReport& Report, double X, double Y)
{
    const double ppi = qm::Screen().PixelsPerInch();
    const int dx = Report.XDPI();
    const int dy = Report.YDPI();
    // Device pixels per design pixel.
    const int one = int(qm::Trunc(double(dx) / ppi));

    // Font sizes: on paper the multi-line text caps its points at
    // kMaxFontPoints, where the screen caps the font's pixel size as TFont
    // makes it; the single-line texts print their size as it stands.
    TSheetPlace::SetFont(Report, FFont, std::min(FFont.Size(), qm::kMaxFontPoints));
    Report.Font.Color = FFont.Color();
    Report.Font.Rotation = 0;
    const int lh = std::max(1, int(qm::Round(Report.LineHeight() * dy)));
    Report.SetBrush(qm::clWhite, qm::TBrushStyle::bsClear);

    const double l = Left();
    const double t = Top();
    const double left = X + l / ppi;
    const int bl = Report.XI2D(left);
    const int bt = Report.YI2D(Y + t / ppi);
    const int br = Report.XI2D(X + (l + Width()) / ppi);
    // Nothing below the sheet is drawn.
    const int bb =
        std::min(Report.YI2D(Y + (t + Height()) / ppi), Report.YI2D(Report.PageHeight()));
    if (bb <= bt || br <= bl)
        return;

    // Lines above the sheet are passed over without drawing.
    const std::int64_t skipped = bt < 0 ? (-std::int64_t(bt)) / lh : 0;
    std::int64_t top = bt + skipped * lh;
    const std::int64_t wanted =
        std::min<std::int64_t>(skipped, kMaxLaidOutLines) + (std::int64_t(bb) - top) / lh + 1;
    const QStringList lines =
        FWordWrap ? WrapTextLines(ShownLines(), DrawingFont(), Width(), qm::SaturateInt(wanted))
                  : ShownLines();
    const int boxWidth = br - bl;
    for (qsizetype i = qsizetype(std::min<std::int64_t>(skipped, lines.size())); i < lines.size();
         ++i) {
        if (top >= bb)
            break;
        const std::int64_t bottom = std::min<std::int64_t>(top + lh, bb);
        const QString text = ShownPart(lines.at(i), Width());
        const int x = LineX(boxWidth, int(qm::Round(Report.TextWidth(text) * dx)), one);
        Report.TextRect(Report.XD2I(bl), Report.YD2I(double(top)), Report.XD2I(br),
                        Report.YD2I(double(bottom)), left + double(x) / dx,
                        Report.YD2I(double(top)), text);
        top = bottom;
    }
}

// --- Object operations ----------------------------------------------------------

void TGMultiLineBaseLabel::ApplyFont(const QFont& Font, std::optional<qm::TColor> Color)
{
    // The font's change handler re-wraps and reports, once.
    FFont = qm::TFont::WithFace(FFont, Font, Color);
}

void TGMultiLineBaseLabel::EditFont()
{
    if (const auto chosen = qm::ChooseFont(FFont))
        FFont = *chosen;
}

void TGMultiLineBaseLabel::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Font")), [this]() { EditFont(); });
    AlignmentItems = qm::AddAlignmentMenu(*this, menu, [this](TAlignment value) {
        if (value == FAlignment)
            return;
        SetAlignment(value);
        NotifyChanged();
    });
}

void TGMultiLineBaseLabel::UpdatePopupMenu(QMenu* Sender)
{
    TGGraphicControl::UpdatePopupMenu(Sender);
    qm::CheckAlignment(AlignmentItems, FAlignment);
}
