#include "report/TReport.h"

#include "platform/ColourGlyphs.h"
#include "platform/LineBreaks.h"
#include "platform/PaperImage.h"
#include "platform/Rounding.h"
#include "platform/SymbolFonts.h"
#include "report/TGlyphComposer.h"

#include <algorithm>
#include <cmath>
#include <QBrush>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <type_traits>

namespace qm {

namespace {

// Text is laid out with the font at this pixel size and scaled to the size
// asked for, so that layout and outlines do not depend on the device.
constexpr int ReferencePixels = 1000;
// Beyond this, coordinates are nonsense (a damaged file); keep them finite.
constexpr double DeviceLimit = 1.0e7;
constexpr double MaxFontPoints = 5000;

QColor ModeColor(TColor color, TPenMode mode)
{
    switch (mode) {
    case TPenMode::pmBlack:
        return Qt::black;
    case TPenMode::pmWhite:
        return Qt::white;
    case TPenMode::pmNotCopy: {
        const QColor c = ColorToQColor(color);
        return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
    }
    default:
        return ColorToQColor(color);
    }
}

// Dash lengths in 1/96 inch: the screen's patterns, except that a dotted
// line on paper has dots three units long rather than single pixels.
QList<qreal> DashUnits(TPenStyle style)
{
    if (style == TPenStyle::psDot)
        return {3, 3};
    QList<qreal> units;
    for (int length : DashPattern(style))
        units.append(length);
    return units;
}

QFont ReferenceFont(const TReportFont& f)
{
    QFont font(f.Name);
    font.setPixelSize(ReferencePixels);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

// Inches per reference pixel of the current font; 0 when nothing is drawn.
double InchesPerReferencePixel(const TReportFont& f)
{
    if (!(f.Size > 0))
        return 0;
    return std::min(f.Size, MaxFontPoints) / 72.0 / ReferencePixels;
}

} // namespace

struct TReport::TTextShape
{
    QPainterPath Glyphs;
    QPainterPath Decorations; // underline and strike-out bars
    QPainterPath Cell;        // the text cell, for an opaque background
    QTransform Place;         // reference pixels of the text cell -> device pixels
    double Ascent = 0;        // the baseline in reference pixels
    bool Empty = true;        // nothing to draw
    // The kept layout with the text's glyph runs, when it is drawn from them.
    TTextLayout* Layout = nullptr;
    // The kept layout of a text with colour glyphs, drawn from its runs:
    // the others as text or outlines, the colour ones as pictures.
    TTextLayout* Mixed = nullptr;
    QRectF Ink;               // device pixels: where the glyphs can mark
    double DeviceFactor = 0;  // > 0: drawn in a device-size font, untransformed
};

// One text laid out in the reference font. A run prints the same texts label
// after label, so the layouts are kept, the most recently used first.
struct TReport::TTextLayout
{
    QString Key;
    double Advance = 0;
    double Ascent = 0;
    double Descent = 0;
    double UnderlinePos = 0;
    double StrikeOutPos = 0;
    double LineWidth = 0;
    bool HasOutline = false;
    QPainterPath Outline; // the glyphs, baseline at Ascent
    // The text shaped once, for a device that keeps text as text: glyph runs
    // with the baseline at Ascent, and the box the cell and every glyph's
    // ink lie in (reference pixels).
    bool HasRuns = false;
    QList<QGlyphRun> Runs;
    QRectF InkBounds;
    // The same runs in a font of DeviceRunsPixels pixels, positions scaled
    // to match, for level text drawn without a transform.
    double DeviceRunsPixels = 0;
    QList<QGlyphRun> DeviceRuns;
    // A text with glyphs of a colour font (emoji): all its runs, shaped
    // whatever the device, which of them are colour, and those drawn as
    // pictures at ColourFactor device pixels per reference pixel in the
    // pen ColourPen.
    bool HasColourCheck = false;
    QList<QGlyphRun> MixedRuns;
    QList<bool> ColourRun;
    double ColourFactor = 0;
    QRgb ColourPen = 0;
    QList<QImage> ColourPictures;
    QList<QRectF> ColourBoxes; // reference pixels, one a colour run
};

namespace {
// Enough for every text of a large design (each label prints them all again),
// at about a kilobyte each.
constexpr std::size_t kKeptTextLayouts = 8192;
constexpr qsizetype kLongestKeptText = 1000;
// A clipped text up to this length is drawn whole; a longer one (a file may
// hold 256 KB in one caption) only as far as it can show.
constexpr qsizetype kLongestWholeText = 256;
// The first prefix of a longer text measured against its box.
constexpr qsizetype kFirstPrefix = 32;
constexpr std::size_t kKeptScaledFonts = 8;
// The most pixels one picture of colour glyphs has; a larger one is drawn
// at a lower resolution.
constexpr double kMaxColourPixels = 4.0e6;
// The most pixels of such pictures one run keeps for the labels after.
constexpr qint64 kMaxKeptColourPixels = 16'000'000;

} // namespace

bool TReport::s_textCaching = true;
bool TReport::s_sharedImages = true;
bool TReport::s_cellClipOnDemand = true;

TReport::TReport(int xdpi, int ydpi) : m_xdpi(xdpi), m_ydpi(ydpi) {}

TReport::~TReport() = default;

int TReport::PaperNumberForCode(const QString& paperCode)
{
    const QString code = paperCode.trimmed().toUpper();
    if (code == QLatin1String("LTR") || code == QLatin1String("LTRL"))
        return PaperLetter;
    if (code == QLatin1String("A4") || code == QLatin1String("A4L"))
        return PaperA4;
    if (code == QLatin1String("A5"))
        return PaperA5;
    return 0;
}

TOrientation TReport::OrientationForCode(const QString& paperCode)
{
    const QString code = paperCode.trimmed().toUpper();
    if (code == QLatin1String("LTRL") || code == QLatin1String("A4L"))
        return TOrientation::poLandScape;
    return TOrientation::poPortrait;
}

void TReport::SetDevice(int xdpi, int ydpi, const QSizeF& pageInches)
{
    m_xdpi = std::max(1, xdpi);
    m_ydpi = std::max(1, ydpi);
    m_pageInches = pageInches;
}

QPageSize TReport::PageSizeForNumber(int paperNumber)
{
    switch (paperNumber) {
    case PaperLetter:
        return QPageSize(QPageSize::Letter);
    case PaperA4:
        return QPageSize(QPageSize::A4);
    case PaperA5:
        return QPageSize(QPageSize::A5);
    default:
        return QPageSize();
    }
}

QSizeF TReport::RequestedPageInches(const QSizeF& fallbackPortrait) const
{
    const QPageSize paper = PageSizeForNumber(m_paperNumber);
    QSizeF size = paper.isValid() ? paper.size(QPageSize::Inch) : fallbackPortrait;
    const bool wide = size.width() > size.height();
    if ((m_orientation == TOrientation::poLandScape && !wide) ||
        (m_orientation == TOrientation::poPortrait && wide))
        size.transpose();
    return size;
}

int TReport::XI2D(double inches) const
{
    const double v = inches * m_xdpi;
    return std::isfinite(v) ? int(Round(std::clamp(v, -DeviceLimit, DeviceLimit))) : 0;
}

int TReport::YI2D(double inches) const
{
    const double v = inches * m_ydpi;
    return std::isfinite(v) ? int(Round(std::clamp(v, -DeviceLimit, DeviceLimit))) : 0;
}

// --- Running ----------------------------------------------------------------

bool TReport::Execute()
{
    if (m_printing)
        return false;
    m_aborted = false;
    m_page = 0;
    m_penPos = QPointF();
    m_clipStack.clear();
    m_mirrored = false;
    m_cellOpen = m_cellClipped = false;
    // The run's shared images live as long as the run, however it ends.
    m_runImages.Clear();
    m_notices.clear();
    m_drawsAsImage.clear();
    m_vectorWeight = 0;
    struct TRunEnd
    {
        TRunImages& Images;
        ~TRunEnd() { Images.Clear(); }
    } runEnd{m_runImages};

    QPainter* painter = OpenDocument(); // raises EReportError when the device fails
    m_printing = true;
    m_page = 1;
    BeginPainter(painter);
    try {
        if (OnBeforePrint)
            OnBeforePrint(*this);
        RefreshStatus();
        if (OnPrint && !m_aborted)
            OnPrint(*this);
    } catch (...) {
        m_painter = nullptr;
        m_clipStack.clear();
        AbandonDocument();
        m_printing = false;
        throw;
    }
    m_painter = nullptr;
    m_clipStack.clear();
    if (m_aborted) {
        AbandonDocument();
        m_printing = false;
        return false;
    }
    try {
        CloseDocument();
    } catch (...) {
        AbandonDocument();
        m_printing = false;
        throw;
    }
    m_printing = false;
    return true;
}

void TReport::NewPage()
{
    if (!CanDraw())
        return;
    m_painter = nullptr; // the backend may end the old painter
    QPainter* painter = OpenNextPage();
    ++m_page;
    BeginPainter(painter);
    RefreshStatus();
}

void TReport::BeginPainter(QPainter* painter)
{
    m_painter = painter;
    if (!m_painter)
        return;
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Bitmaps keep their exact pixels on paper (the PDF writer would
    // otherwise compress them lossily).
    m_painter->setRenderHint(QPainter::LosslessImageRendering, true);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setWorldTransform(m_mirrored ? m_mirror : QTransform());
    ApplyClip();
}

// --- Status -------------------------------------------------------------------

void TReport::SetStatusLabel(QLabel* ALabel)
{
    m_statusLabel = ALabel;
}

QLabel* TReport::StatusLabel() const
{
    return m_statusLabel.data();
}

QString TReport::StatusString() const
{
    QString out;
    const QString& f = StatusFormat;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('%') && i + 1 < f.size()) {
            const QChar next = f.at(i + 1);
            if (next == QLatin1Char('p') || next == QLatin1Char('P')) {
                out += QString::number(m_page);
                ++i;
                continue;
            }
            if (next.isDigit() && next.unicode() < 128) {
                const int line = next.unicode() - '0';
                if (line < StatusText.size())
                    out += StatusText.at(line);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void TReport::NoteOnce(const QString& Notice)
{
    if (!m_notices.contains(Notice))
        m_notices.append(Notice);
}

void TReport::RefreshStatus()
{
    if (!m_statusLabel)
        return;
    m_statusLabel->setText(ShownLineBreaks(StatusString()));
}

// --- State --------------------------------------------------------------------

void TReport::SetPen(TColor AColor, TPenStyle AStyle, int AWidth, TPenMode AMode)
{
    Pen = TReportPen{AColor, AStyle, AWidth, AMode};
}

void TReport::SetBrush(TColor AColor, TBrushStyle AStyle, const QImage& ABitmap)
{
    Brush = TReportBrush{AColor, AStyle, ABitmap};
}

void TReport::SetFont(const QString& AName, double ASize)
{
    Font.Name = AName;
    Font.Size = ASize;
}

int TReport::PenPixels() const
{
    if (Pen.Width > 0)
        return int(std::min<double>(Pen.Width, DeviceLimit));
    const double px = -double(Pen.Width) * m_xdpi / 100.0;
    return std::max(1, int(Round(std::min(px, DeviceLimit))));
}

double TReport::StrokeOffset() const
{
    return PenPixels() % 2 ? 0.5 : 0.0;
}

bool TReport::PenVisible() const
{
    return Pen.Style != TPenStyle::psClear && Pen.Mode != TPenMode::pmNop;
}

bool TReport::BrushVisible() const
{
    return Brush.Style != TBrushStyle::bsClear;
}

QPen TReport::MakePen() const
{
    const int px = PenPixels();
    QPen pen(ModeColor(Pen.Color, Pen.Mode));
    pen.setWidthF(px);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> units = DashUnits(Pen.Style);
    if (!units.isEmpty()) {
        // Physical dash lengths, stretched for pens wider than a dash unit.
        const double unitPixels = std::max(m_xdpi / 96.0, double(px));
        QList<qreal> pattern;
        for (qreal u : units)
            pattern << u * unitPixels / px;
        pen.setDashPattern(pattern);
    }
    return pen;
}

QBrush TReport::MakeBrush() const
{
    const QColor color = ColorToQColor(Brush.Color);
    const QTransform cells = QTransform::fromScale(m_xdpi / 96.0, m_ydpi / 96.0);
    if (!Brush.Bitmap.isNull()) {
        QBrush brush(Brush.Bitmap);
        brush.setTransform(cells);
        return brush;
    }
    if (Brush.Style == TBrushStyle::bsSolid)
        return QBrush(color);
    return ScaledHatchBrush(color, BrushPattern(Brush.Style), m_xdpi / 96.0, m_ydpi / 96.0);
}

// --- Clip stack -------------------------------------------------------------

void TReport::ApplyClip()
{
    if (!m_painter)
        return;
    const bool cell = m_cellOpen && m_cellClipped;
    if (m_clipStack.empty() && !cell) {
        m_painter->setClipping(false);
        return;
    }
    // The stack holds device pixels as they are on the sheet (a clip pushed
    // while mirrored is kept flipped), so it is set without the mirror. The
    // cell lies under everything pushed in the label.
    const QTransform drawing = m_painter->worldTransform();
    if (m_mirrored)
        m_painter->setWorldTransform(QTransform());
    Qt::ClipOperation operation = Qt::ReplaceClip;
    if (cell) {
        QPainterPath path;
        path.addRect(m_cell);
        m_painter->setClipPath(path, operation);
        operation = Qt::IntersectClip;
    }
    for (const QPainterPath& path : m_clipStack) {
        m_painter->setClipPath(path, operation);
        operation = Qt::IntersectClip;
    }
    if (m_mirrored)
        m_painter->setWorldTransform(drawing);
}

void TReport::BeginCell(double x1, double y1, double x2, double y2)
{
    const QRectF cell = DeviceRect(x1, y1, x2, y2);
    m_cell = m_mirrored ? m_mirror.mapRect(cell) : cell;
    m_cellOpen = true;
    m_cellClipped = !s_cellClipOnDemand;
    if (m_cellClipped)
        ApplyClip();
}

void TReport::EndCell()
{
    const bool clipped = m_cellOpen && m_cellClipped;
    m_cellOpen = m_cellClipped = false;
    if (clipped)
        ApplyClip();
}

QRectF TReport::Anywhere()
{
    return QRectF(-2 * DeviceLimit, -2 * DeviceLimit, 4 * DeviceLimit, 4 * DeviceLimit);
}

void TReport::Reach(const QRectF& extent)
{
    if (!CellPending())
        return;
    QRectF marks = m_mirrored ? m_mirror.mapRect(extent) : extent;
    // Nothing shows outside the clips pushed.
    for (const QPainterPath& path : m_clipStack)
        marks = marks.intersected(path.controlPointRect());
    // Drawn nowhere, or inside the cell: the cell stays open. A rectangle
    // that is not a number is neither, and clips.
    const bool finite = std::isfinite(marks.left()) && std::isfinite(marks.top()) &&
                        std::isfinite(marks.width()) && std::isfinite(marks.height());
    if (finite && (marks.isEmpty() || m_cell.contains(marks)))
        return;
    m_cellClipped = true;
    ApplyClip();
}

void TReport::PushClipPath(const QPainterPath& path)
{
    m_clipStack.push_back(m_mirrored ? m_mirror.map(path) : path);
    ApplyClip();
}

void TReport::BeginMirror(double x1, double x2)
{
    // x -> l + r - x maps the band's pixel edges onto each other, so column
    // c lands on column l + r - 1 - c and no pixel is split.
    const double axis = double(XI2D(x1)) + double(XI2D(x2));
    m_mirror = QTransform(-1, 0, 0, 1, axis, 0);
    m_mirrored = true;
    if (m_painter)
        m_painter->setWorldTransform(m_mirror);
}

void TReport::EndMirror()
{
    m_mirrored = false;
    if (m_painter)
        m_painter->setWorldTransform(QTransform());
}

void TReport::PushClipRect(double x1, double y1, double x2, double y2)
{
    QPainterPath path;
    path.addRect(DeviceRect(x1, y1, x2, y2));
    PushClipPath(path);
}

void TReport::PushClipEllipse(double x1, double y1, double x2, double y2)
{
    QPainterPath path;
    path.addEllipse(DeviceRect(x1, y1, x2, y2));
    PushClipPath(path);
}

void TReport::PushClipRoundRect(double x1, double y1, double x2, double y2, double ellipseWidth,
                                double ellipseHeight)
{
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    const QSizeF radii = CornerRadii(box, ellipseWidth, ellipseHeight);
    QPainterPath path;
    path.addRoundedRect(box, radii.width(), radii.height());
    PushClipPath(path);
}

void TReport::PushClipPolygonPixels(const QPolygon& points)
{
    // The region bounded by the vertices taken as pixel corners: a square
    // (0,0)-(10,10) keeps pixels 0..9, like the rectangles.
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    PushClipPath(path);
}

void TReport::PopClip()
{
    if (m_clipStack.empty())
        return;
    m_clipStack.pop_back();
    ApplyClip();
}

// --- Figures ------------------------------------------------------------------

QRectF TReport::DeviceRect(double x1, double y1, double x2, double y2) const
{
    int l = XI2D(x1), r = XI2D(x2), t = YI2D(y1), b = YI2D(y2);
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return QRectF(l, t, r - l, b - t);
}

QRectF TReport::OutlineRect(const QRectF& box) const
{
    // Through the centres of the outermost pixels (odd widths) or along the
    // box's edge (even widths), so the pen covers whole pixels; an
    // inside-frame pen keeps its whole width inside the box.
    const double inset = Pen.Style == TPenStyle::psInsideFrame ? PenPixels() / 2.0 : StrokeOffset();
    const double w = std::max(0.0, box.width() - 2 * inset);
    const double h = std::max(0.0, box.height() - 2 * inset);
    return QRectF(box.left() + inset, box.top() + inset, w, h);
}

QSizeF TReport::CornerRadii(const QRectF& box, double ellipseWidth, double ellipseHeight) const
{
    return QSizeF(std::min(std::abs(XI2D(ellipseWidth)) / 2.0, box.width() / 2),
                  std::min(std::abs(YI2D(ellipseHeight)) / 2.0, box.height() / 2));
}

void TReport::SetPainterBrush(const QBrush& brush)
{
    // The painter compares a new brush only by identity (an equal pen it
    // keeps by itself), and each change costs the document a change of state.
    if (m_painter->brush() != brush)
        m_painter->setBrush(brush);
}

void TReport::DrawShape(const QPainterPath& shape)
{
    m_painter->drawPath(shape);
}

void TReport::DrawShape(const QRectF& shape)
{
    // Rectangles go to the document as rectangles, not as paths.
    m_painter->drawRect(shape);
}

namespace {

QRectF ShapeBounds(const QRectF& shape)
{
    return shape.normalized();
}

QRectF ShapeBounds(const QPainterPath& shape)
{
    return shape.controlPointRect();
}

} // namespace

template <typename Shape>
void TReport::DrawFigure(const Shape& fill, const Shape& outline)
{
    if (CellPending()) {
        QRectF extent;
        if (BrushVisible())
            extent = ShapeBounds(fill);
        if (PenVisible()) {
            // Half the pen past a rectangle's outline; a path's corners may
            // take a miter out as far as the pen's miter limit (Qt's 2, in
            // pen widths).
            const double pen = PenPixels();
            const double reach = std::is_same_v<Shape, QRectF> ? pen / 2 : pen * 2;
            extent |= ShapeBounds(outline).adjusted(-reach, -reach, reach, reach);
        }
        Reach(extent);
    }
    if (BrushVisible() && PenVisible() && fill == outline) {
        // One figure filled and stroked: one shape in the document.
        SetPainterBrush(MakeBrush());
        m_painter->setPen(MakePen());
        DrawShape(fill);
        return;
    }
    if (BrushVisible()) {
        m_painter->setPen(Qt::NoPen);
        SetPainterBrush(MakeBrush());
        DrawShape(fill);
    }
    if (PenVisible()) {
        SetPainterBrush(Qt::NoBrush);
        m_painter->setPen(MakePen());
        DrawShape(outline);
    }
}

void TReport::DrawBoxFigure(double x1, double y1, double x2, double y2,
                            void (QPainterPath::*add)(const QRectF&))
{
    if (!CanDraw())
        return;
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    if (box.isEmpty())
        return;
    QPainterPath fill, outline;
    (fill.*add)(box);
    (outline.*add)(OutlineRect(box));
    DrawFigure(fill, outline);
}

void TReport::Rectangle(double x1, double y1, double x2, double y2)
{
    if (!CanDraw())
        return;
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    if (!box.isEmpty())
        DrawFigure(box, OutlineRect(box));
}

void TReport::RoundRect(double x1, double y1, double x2, double y2, double ellipseWidth,
                        double ellipseHeight)
{
    if (!CanDraw())
        return;
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    if (box.isEmpty())
        return;
    const QSizeF radii = CornerRadii(box, ellipseWidth, ellipseHeight);
    const QRectF inner = OutlineRect(box);
    const double inset = inner.left() - box.left();
    QPainterPath fill, outline;
    fill.addRoundedRect(box, radii.width(), radii.height());
    outline.addRoundedRect(inner, std::max(0.0, radii.width() - inset),
                           std::max(0.0, radii.height() - inset));
    DrawFigure(fill, outline);
}

void TReport::Ellipse(double x1, double y1, double x2, double y2)
{
    DrawBoxFigure(x1, y1, x2, y2, &QPainterPath::addEllipse);
}

void TReport::MoveTo(double x, double y)
{
    m_penPos = QPointF(x, y);
}

void TReport::LineTo(double x, double y)
{
    const QPointF from = m_penPos;
    m_penPos = QPointF(x, y);
    if (!CanDraw() || !PenVisible())
        return;
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setPen(MakePen());
    const double o = StrokeOffset();
    const QPointF a(XI2D(from.x()) + o, YI2D(from.y()) + o), b(XI2D(x) + o, YI2D(y) + o);
    if (CellPending()) {
        // Flat caps: half the pen on each side of the line, nothing past
        // its ends.
        const QPointF along = b - a;
        const double length = std::hypot(along.x(), along.y());
        const double half = PenPixels() / 2.0;
        const QPointF side = length > 0 ? QPointF(-along.y(), along.x()) * (half / length)
                                        : QPointF(half, half);
        Reach(QPolygonF({a + side, a - side, b + side, b - side}).boundingRect());
    }
    m_painter->drawLine(a, b);
}

bool TReport::PolygonPixels(const QPolygon& points)
{
    if (points.size() < MinPolygonPoints || points.size() > MaxPolygonPoints)
        return false;
    if (!CanDraw())
        return true;
    // The fill is bounded by the vertices as pixel corners (as the polygon
    // clip region is); the outline runs through the vertex pixels' centres.
    QPainterPath fill, outline;
    fill.addPolygon(QPolygonF(points));
    fill.closeSubpath();
    fill.setFillRule(PolyFillMode);
    outline.addPolygon(QPolygonF(points).translated(StrokeOffset(), StrokeOffset()));
    outline.closeSubpath();
    DrawFigure(fill, outline);
    return true;
}

void TReport::FillRectPixels(int l, int t, int r, int b)
{
    if (!CanDraw() || !BrushVisible())
        return;
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    if (r == l || b == t)
        return;
    const QRectF box(l, t, double(r) - l, double(b) - t);
    Reach(box);
    m_painter->fillRect(box, MakeBrush());
}

void TReport::StretchBitmap(double x1, double y1, double x2, double y2, const QImage& bitmap)
{
    if (!CanDraw() || bitmap.isNull())
        return;
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    if (box.isEmpty())
        return;
    Reach(box);
    m_painter->drawImage(box, bitmap);
}

void TReport::StretchMetafile(double x1, double y1, double x2, double y2,
                              const TMetafileDrawer& draw, const TMetafileExtent& extent)
{
    if (!CanDraw() || !draw)
        return;
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    if (box.isEmpty())
        return;
    if (CellPending())
        Reach(extent ? extent(box) : Anywhere());
    m_painter->save();
    draw(*m_painter, box);
    m_painter->restore();
}

void TReport::StretchMetafile(double x1, double y1, double x2, double y2,
                              const TMetafileDrawer& draw, const QByteArray& key, qint64 weight)
{
    if (!CanDraw() || !draw)
        return;
    if (!s_sharedImages || !DrawsAsImage(key, weight)) {
        StretchMetafile(x1, y1, x2, y2, draw);
        return;
    }
    const QRectF box = DeviceRect(x1, y1, x2, y2);
    if (box.isEmpty())
        return;
    // The size from the object's own extent, so that every label of the run
    // asks for the same image whatever its place rounds to.
    const QSize size(std::max(1, XI2D(std::abs(x2 - x1))), std::max(1, YI2D(std::abs(y2 - y1))));
    QByteArray sized = key;
    sized += '/' + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
    const QImage& image = m_runImages.Image(sized, [&] {
        // At the device's resolution, or lower where that would be too many pixels.
        const double pixels = double(size.width()) * size.height();
        const double scale = pixels > TRunImages::MaxPixels
                                 ? std::sqrt(double(TRunImages::MaxPixels) / pixels)
                                 : 1.0;
        const QSize made(std::max(1, int(size.width() * scale)),
                         std::max(1, int(size.height() * scale)));
        QImage out(made, QImage::Format_ARGB32_Premultiplied);
        if (out.isNull())
            return QImage();
        out.fill(Qt::transparent);
        // Raster operations follow paper's rules in it, so the image shows
        // what the vectors would print.
        MarkAsPaper(out);
        QPainter painter(&out);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(made)));
        painter.end();
        return out;
    });
    if (!image.isNull()) {
        Reach(box);
        m_painter->drawImage(box, image);
    }
}

bool TReport::DrawsAsImage(const QByteArray& key, qint64 weight)
{
    if (const auto found = m_drawsAsImage.constFind(key); found != m_drawsAsImage.constEnd())
        return found.value();
    bool image = false;
    if (weight > 0) {
        // What the picture adds to a page, saturated past the budget.
        const qint64 copies = std::max(1, CopiesPerPage);
        const qint64 page =
            weight <= MetafileImageBudget ? weight * copies : MetafileImageBudget + 1;
        image = page > MetafileImageBudget - m_vectorWeight;
        if (!image)
            m_vectorWeight += page;
    }
    m_drawsAsImage.insert(key, image);
    return image;
}

// --- Text ---------------------------------------------------------------------

const TReport::TFaceMetrics& TReport::FaceMetrics(const QString& face) const
{
    if (const auto found = m_faceMetrics.constFind(face); found != m_faceMetrics.constEnd())
        return found.value();
    const QFont font = ReferenceFont(Font);
    const QFontMetricsF fm(font);
    TFaceMetrics metrics;
    metrics.Drawing = DrawingFace(font);
    metrics.Ascent = fm.ascent();
    metrics.Descent = fm.descent();
    metrics.UnderlinePos = fm.underlinePos();
    metrics.StrikeOutPos = fm.strikeOutPos();
    metrics.LineWidth = fm.lineWidth();
    return m_faceMetrics.insert(face, metrics).value();
}

TReport::TTextLayout& TReport::LayoutText(const QString& text, bool outline) const
{
    const QString face =
        Font.Name + QChar(0x1F) + QChar(Font.Bold ? u'B' : u'-') + QChar(Font.Italic ? u'I' : u'-');
    const QString key = face + QChar(0x1F) + text;
    if (const auto found = m_textIndex.constFind(key); found != m_textIndex.constEnd())
        m_textLayouts.splice(m_textLayouts.begin(), m_textLayouts, found.value());
    else {
        const TFaceMetrics& metrics = FaceMetrics(face);
        TTextLayout layout;
        layout.Key = key;
        // A text made of glyphs already shaped in this face (a counter's
        // next number) is composed from them, shaped runs and all.
        TGlyphComposer::TLine line;
        const bool composed =
            s_textCaching && m_composer.Compose(face, metrics.Drawing, text, &line);
        layout.Advance = text.isEmpty() ? 0
                         : composed     ? line.Advance
                                        : QFontMetricsF(metrics.Drawing).horizontalAdvance(text);
        layout.Ascent = metrics.Ascent;
        layout.Descent = metrics.Descent;
        layout.UnderlinePos = metrics.UnderlinePos;
        layout.StrikeOutPos = metrics.StrikeOutPos;
        layout.LineWidth = metrics.LineWidth;
        if (composed) {
            layout.HasRuns = true;
            PlaceLine(layout, std::move(line), &layout.Runs, &layout.InkBounds);
        }
        m_textLayouts.push_front(std::move(layout));
        m_textIndex.insert(key, m_textLayouts.begin());
    }
    TTextLayout& front = m_textLayouts.front();
    if (outline && !front.HasOutline) {
        front.Outline.setFillRule(Qt::WindingFill);
        front.Outline.addText(QPointF(0, front.Ascent), DrawingFace(ReferenceFont(Font)), text);
        front.HasOutline = true;
    }
    // Long texts (only a damaged file has them) are not kept.
    if (text.size() > kLongestKeptText) {
        m_textIndex.remove(key);
        m_spareLayout = std::make_unique<TTextLayout>(std::move(front));
        m_textLayouts.pop_front();
        return *m_spareLayout;
    }
    while (m_textLayouts.size() > kKeptTextLayouts) {
        m_textIndex.remove(m_textLayouts.back().Key);
        m_textLayouts.pop_back();
    }
    return m_textLayouts.front();
}

bool TReport::ShapeRuns(TTextLayout& layout, const QString& text) const
{
    if (!s_textCaching)
        return false;
    if (layout.HasRuns)
        return !layout.Runs.isEmpty();
    layout.HasRuns = true;
    ShapeLine(layout, text, &layout.Runs, &layout.InkBounds);
    return !layout.Runs.isEmpty();
}

bool TReport::ShapeLine(const TTextLayout& layout, const QString& text, QList<QGlyphRun>* runs,
                        QRectF* inkBounds) const
{
    // Only what a line of plain text holds is shaped here: tabs, line and
    // paragraph separators and other control characters are laid out
    // differently by a text layout than by a single drawn line, so such a
    // text (and a long one, which is not kept) is drawn as before.
    if (text.isEmpty() || text.size() > kLongestKeptText)
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    TGlyphComposer::TLine line;
    if (!TGlyphComposer::Shape(DrawingFace(ReferenceFont(Font)), text, &line))
        return false;
    PlaceLine(layout, std::move(line), runs, inkBounds);
    return !runs->isEmpty();
}

void TReport::PlaceLine(const TTextLayout& layout, TGlyphComposer::TLine line,
                        QList<QGlyphRun>* runs, QRectF* inkBounds) const
{
    // The baseline at the reference font's ascent, where a drawn line puts it.
    const QPointF shift(0, layout.Ascent - line.Ascent);
    for (QGlyphRun& run : line.Runs) {
        if (!shift.isNull()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p += shift;
            run.setPositions(positions);
            run.setBoundingRect(run.boundingRect().translated(shift));
        }
        runs->append(run);
    }
    QRectF ink(0, 0, layout.Advance, layout.Ascent + layout.Descent);
    ink |= line.GlyphInk.translated(shift);
    // A margin for what glyph boxes may leave out (hairlines, synthesized
    // bold and slant).
    const double margin = ReferencePixels * 0.05;
    *inkBounds = ink.adjusted(-margin, -margin, margin, margin);
}

bool TReport::ShapeColourRuns(TTextLayout& layout, const QString& text) const
{
    if (layout.HasColourCheck)
        return !layout.MixedRuns.isEmpty();
    layout.HasColourCheck = true;
    if (!MayHaveColourGlyphs(text))
        return false;
    QList<QGlyphRun> runs;
    QRectF ink;
    if (!ShapeLine(layout, text, &runs, &ink))
        return false;
    QList<bool> colour;
    for (const QGlyphRun& run : runs)
        colour.append(IsColourFont(run.rawFont()));
    if (!colour.contains(true)) {
        // Shaped all the same: kept for a device that draws the runs.
        if (s_textCaching && !layout.HasRuns) {
            layout.HasRuns = true;
            layout.Runs = runs;
            layout.InkBounds = ink;
        }
        return false;
    }
    layout.MixedRuns = runs;
    layout.ColourRun = colour;
    layout.InkBounds = ink;
    return true;
}

QPainterPath TReport::PlainOutlines(const TTextLayout& layout) const
{
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (qsizetype r = 0; r < layout.MixedRuns.size(); ++r) {
        if (layout.ColourRun.value(r))
            continue;
        const QGlyphRun& run = layout.MixedRuns[r];
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outlines.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    return outlines;
}

void TReport::DrawColourRuns(const TTextShape& shape, const QColor& color)
{
    TTextLayout& layout = *shape.Mixed;
    // Device pixels per reference pixel: the pictures have the device's
    // resolution (the finer of its two), at most kMaxColourPixels each.
    const double factor = InchesPerReferencePixel(Font) * std::max(m_xdpi, m_ydpi);
    if (!(factor > 0))
        return;
    QList<QImage> pictures;
    QList<QRectF> boxes;
    if (layout.ColourFactor == factor && layout.ColourPen == color.rgba()) {
        pictures = layout.ColourPictures;
        boxes = layout.ColourBoxes;
    } else {
        qint64 pixels = 0;
        for (qsizetype r = 0; r < layout.MixedRuns.size(); ++r) {
            if (!layout.ColourRun.value(r))
                continue;
            QRectF drawn;
            const QImage picture = ColourRunPicture(
                layout.MixedRuns[r], ColourRunBox(layout.MixedRuns, r, layout.Advance), factor,
                kMaxColourPixels, color, &drawn);
            if (picture.isNull())
                continue;
            pixels += qint64(picture.width()) * picture.height();
            pictures.append(picture);
            boxes.append(drawn);
        }
        // Kept for the next label while the run's budget lasts.
        if (m_colourPixelsKept + pixels <= kMaxKeptColourPixels) {
            m_colourPixelsKept += pixels;
            layout.ColourFactor = factor;
            layout.ColourPen = color.rgba();
            layout.ColourPictures = pictures;
            layout.ColourBoxes = boxes;
        }
    }
    m_painter->save();
    m_painter->setWorldTransform(shape.Place, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < pictures.size(); ++i)
        m_painter->drawImage(boxes[i], pictures[i]);
    m_painter->restore();
}

const QList<QGlyphRun>& TReport::DeviceRuns(TTextLayout& layout, double factor) const
{
    const double pixels = ReferencePixels * factor;
    if (layout.DeviceRunsPixels == pixels)
        return layout.DeviceRuns;
    layout.DeviceRuns.clear();
    for (QGlyphRun run : layout.Runs) {
        run.setRawFont(ScaledFont(run.rawFont(), run.rawFont().pixelSize() * factor));
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p *= factor;
        run.setPositions(positions);
        const QRectF box = run.boundingRect();
        run.setBoundingRect(QRectF(box.topLeft() * factor, box.size() * factor));
        layout.DeviceRuns.append(run);
    }
    layout.DeviceRunsPixels = pixels;
    return layout.DeviceRuns;
}

QRawFont TReport::ScaledFont(const QRawFont& font, double pixels) const
{
    for (const TScaledFont& f : m_scaledFonts)
        if (f.Pixels == pixels && f.Reference == font)
            return f.Scaled;
    QRawFont scaled = font;
    scaled.setPixelSize(pixels);
    if (m_scaledFonts.size() >= kKeptScaledFonts)
        m_scaledFonts.erase(m_scaledFonts.begin());
    m_scaledFonts.push_back(TScaledFont{font, pixels, scaled});
    return scaled;
}

TReport::TTextShape TReport::ShapeText(double x, double y, const QString& text, bool outlines) const
{
    TTextShape shape;
    const double scale = InchesPerReferencePixel(Font);
    if (scale <= 0 || text.isEmpty())
        return shape;
    shape.Empty = false;
    // A text with colour glyphs is never turned into outlines as a whole:
    // outlining a bitmap face's glyph leaves that face reporting wrong
    // advances at the reference size from then on.
    TTextLayout* layout = &LayoutText(text, outlines && text.size() > kLongestKeptText);
    const bool mixed = ShapeColourRuns(*layout, text);
    if (outlines && !mixed && !layout->HasOutline)
        layout = &LayoutText(text, true);
    TTextLayout& fm = *layout;
    const double advance = fm.Advance;
    shape.Ascent = fm.Ascent;

    if (mixed) {
        shape.Mixed = &fm;
        if (outlines)
            shape.Glyphs = PlainOutlines(fm);
    } else if (outlines)
        shape.Glyphs = fm.Outline;
    else if (ShapeRuns(fm, text))
        shape.Layout = &fm;
    if (Font.Underline)
        shape.Decorations.addRect(
            QRectF(0, fm.Ascent + fm.UnderlinePos, advance, std::max(1.0, fm.LineWidth)));
    if (Font.StrikeOut)
        shape.Decorations.addRect(
            QRectF(0, fm.Ascent - fm.StrikeOutPos, advance, std::max(1.0, fm.LineWidth)));
    shape.Cell.addRect(QRectF(0, 0, advance, fm.Ascent + fm.Descent));

    // Reference pixels -> inches, turned about the cell's top-left corner in
    // physical space, then -> device pixels from the snapped corner.
    QTransform t;
    t.translate(XI2D(x), YI2D(y));
    t.scale(m_xdpi, m_ydpi);
    t.rotate(-Font.Rotation);
    t.scale(scale, scale);
    shape.Place = t;
    shape.Glyphs = t.map(shape.Glyphs);
    shape.Decorations = t.map(shape.Decorations);
    shape.Cell = t.map(shape.Cell);
    if (shape.Layout) {
        shape.Ink = t.mapRect(fm.InkBounds) | shape.Decorations.boundingRect();
        // Level text at equal resolutions is drawn in a font of the device
        // size without a transform: a transform per text would cost the
        // document a change of graphics state each time.
        if (Font.Rotation == 0 && m_xdpi == m_ydpi)
            shape.DeviceFactor = m_xdpi * scale;
    }
    return shape;
}

void TReport::SetTextPen(const QColor& color)
{
    // Text takes only the pen's colour: a pen of that colour already set
    // (a figure's outline) is kept rather than changed back and forth.
    const QPen& pen = m_painter->pen();
    if (pen.style() != Qt::SolidLine || pen.color() != color || pen.brush().style() != Qt::SolidPattern)
        m_painter->setPen(color);
}

void TReport::DrawText(double x, double y, const QString& text, bool fillCell)
{
    const TTextShape shape = ShapeText(x, y, text, !WritesText());
    if (CellPending() && !shape.Empty) {
        // The glyphs' ink where it is known; a text drawn otherwise may mark
        // anywhere.
        QRectF extent = shape.Layout ? shape.Ink
                        : !shape.Mixed && !WritesText()
                            ? shape.Glyphs.controlPointRect() | shape.Decorations.controlPointRect()
                            : Anywhere();
        if (fillCell && Brush.Style == TBrushStyle::bsSolid)
            extent |= shape.Cell.controlPointRect();
        Reach(extent);
    }
    DrawShapedText(shape, text, fillCell);
}

void TReport::DrawShapedText(const TTextShape& shape, const QString& text, bool fillCell)
{
    if (fillCell && Brush.Style == TBrushStyle::bsSolid)
        m_painter->fillPath(shape.Cell, ColorToQColor(Brush.Color));
    const QColor color = ColorToQColor(Font.Color);
    if (shape.Mixed) {
        // The text's plain glyphs as text (or outlines), its colour glyphs
        // as pictures of them in their places.
        if (WritesText()) {
            SetTextPen(color);
            m_painter->save();
            m_painter->setWorldTransform(shape.Place, true);
            for (qsizetype r = 0; r < shape.Mixed->MixedRuns.size(); ++r)
                if (!shape.Mixed->ColourRun.value(r))
                    m_painter->drawGlyphRun(QPointF(0, 0), shape.Mixed->MixedRuns[r]);
            m_painter->restore();
        } else if (!shape.Glyphs.isEmpty()) {
            m_painter->fillPath(shape.Glyphs, color);
        }
        DrawColourRuns(shape, color);
    } else if (shape.Layout) {
        // Shaped once for the run; the same glyphs at the same places as a
        // line drawn with the reference font.
        SetTextPen(color);
        if (shape.DeviceFactor > 0) {
            const QPointF corner = shape.Place.map(QPointF(0, 0));
            for (const QGlyphRun& run : DeviceRuns(*shape.Layout, shape.DeviceFactor))
                m_painter->drawGlyphRun(corner, run);
        } else {
            m_painter->save();
            m_painter->setWorldTransform(shape.Place, true);
            for (const QGlyphRun& run : shape.Layout->Runs)
                m_painter->drawGlyphRun(QPointF(0, 0), run);
            m_painter->restore();
        }
    } else if (WritesText() && !shape.Empty) {
        // The same unhinted reference font, placed by the same transform as
        // the outlines would be, but kept as text in the document.
        m_painter->save();
        m_painter->setWorldTransform(shape.Place, true);
        m_painter->setPen(color);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setFont(DrawingFace(ReferenceFont(Font)));
        m_painter->drawText(QPointF(0, shape.Ascent), text);
        m_painter->restore();
    } else if (!shape.Glyphs.isEmpty()) {
        m_painter->fillPath(shape.Glyphs, color);
    }
    if (!shape.Decorations.isEmpty())
        m_painter->fillPath(shape.Decorations, color);
}

void TReport::TextOut(double x, double y, const QString& text)
{
    if (!CanDraw() || text.isEmpty())
        return;
    DrawText(x, y, text, true);
}

void TReport::TextRect(double l, double t, double r, double b, double x, double y,
                       const QString& text)
{
    if (!CanDraw())
        return;
    const QRectF box = DeviceRect(l, t, r, b);
    // Clipped to its box or lying inside it, whatever the text.
    Reach(box);
    const QString part = text.isEmpty() ? text : VisiblePart(l, t, r, b, x, y, text);
    const TTextShape shape = ShapeText(x, y, part, !WritesText());
    // A text whose every glyph lies inside the box needs no clip; leaving it
    // out spares the document a clip path and two changes of state.
    const bool clip = !shape.Layout || !box.contains(shape.Ink);
    if (clip)
        PushClipRect(l, t, r, b);
    if (Brush.Style == TBrushStyle::bsSolid)
        m_painter->fillRect(box, ColorToQColor(Brush.Color));
    if (!part.isEmpty())
        DrawShapedText(shape, part, false);
    if (clip)
        PopClip();
}

QString TReport::VisiblePart(double l, double t, double r, double b, double x, double y,
                             const QString& text) const
{
    const double scale = InchesPerReferencePixel(Font);
    if (text.size() <= kLongestWholeText || scale <= 0)
        return text;
    // A line runs from its origin along the baseline: a glyph that starts
    // beyond the box's farthest corner in that direction cannot show.
    const double angle = qDegreesToRadians(double(Font.Rotation));
    const double dx = std::cos(angle), dy = -std::sin(angle);
    double reach = 0;
    for (const QPointF corner : {QPointF(l, t), QPointF(r, t), QPointF(l, b), QPointF(r, b)})
        reach = std::max(reach, (corner.x() - x) * dx + (corner.y() - y) * dy);
    const QFontMetricsF fm(DrawingFace(ReferenceFont(Font)));
    // Two lines' height beyond it covers glyphs reaching past their advance
    // (italics) and the kerning with the next character.
    const double limit = reach / scale + 2 * fm.height();
    // Prefixes twice as long each time, cut where a character ends, until
    // one reaches past the limit: the cost follows what shows.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = kFirstPrefix;
    while (n < text.size()) {
        graphemes.setPosition(n);
        if (!graphemes.isAtBoundary())
            n = graphemes.toNextBoundary();
        if (n < 0 || n >= text.size())
            break;
        const QString part = text.left(n);
        if (fm.horizontalAdvance(part) > limit)
            return part;
        n *= 2;
    }
    return text;
}

double TReport::TextWidth(const QString& text) const
{
    const double scale = InchesPerReferencePixel(Font);
    if (scale <= 0 || text.isEmpty())
        return 0;
    return LayoutText(text, false).Advance * scale;
}

double TReport::LineHeight() const
{
    const double scale = InchesPerReferencePixel(Font);
    if (scale <= 0)
        return 0;
    const TTextLayout& fm = LayoutText(QString(), false);
    return (fm.Ascent + fm.Descent) * scale;
}

} // namespace qm
