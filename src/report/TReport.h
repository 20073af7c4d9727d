#pragma once
// TReport: the inch-based drawing interface every label object prints
// through, and the run of a report ("run the report": open the document with
// its first page, fire OnBeforePrint and OnPrint, close the document).
//
// One class does all the drawing over a QPainter; a backend only supplies the
// device and its page handling (TReportPrinter: a QPrinter writing PDF for a
// file or the spooler; TReportFiler: one QPicture per sheet in memory). So a
// label is drawn by exactly the same code on paper, in a PDF and in the
// preview.
//
// Coordinates. Inches are measured from the physical top-left corner of the
// sheet, x to the right and y down. Every backend paints in full-page mode:
// the device origin is the physical corner of the paper, so the unprintable
// margins LeftWaste and TopWaste are 0 everywhere and nothing needs to be
// subtracted. This is what keeps a label at the same physical place in a
// PDF, on a printer (the spooler receives a full-page PDF and the printer
// merely cannot mark its own unprintable border) and in the preview. Calls
// named ...Pixels take device pixels, also from the physical corner, for the
// objects that compute in device pixels from XDPI and YDPI.
//
// Inches become device pixels by XI2D / YI2D (rounded to the nearest pixel),
// so every figure edge falls on a device pixel boundary. Figures are given by
// their bounding corners with right and bottom exclusive: Rectangle(1, 1, 2,
// 1.5) at 300 dpi fills columns 300..599 and rows 300..449. Outlines run
// through the centres of a figure's outermost pixels, lines through the
// centres of their end pixels (for even pen widths: along the pixel edge
// just before, so a pen always covers whole pixels). Device-pixel polygons
// take their vertices as pixel corners for the fill and for clip regions (a
// square (0,0)-(10,10) covers pixels 0..9) and draw their outline through
// the vertex pixels.
//
// State, read by every drawing call:
// - Pen: colour, style (dash lengths are physical, in 1/96-inch units, so a
//   dashed line looks the same at every resolution), width (positive: device
//   pixels; negative: hundredths of an inch; 0: the thinnest line; never
//   thinner than one device pixel), mode (paper has no raster operations:
//   pmCopy draws the colour, pmNotCopy its inverse, pmBlack and pmWhite
//   those colours, pmNop nothing, every other mode draws like pmCopy).
// - Brush: colour, style (solid, clear, hatches), optional bitmap pattern.
//   Hatches and bitmap patterns have 1/96-inch cells, as on a 100 % screen.
// - Font: name, size in points, bold, italic, underline, strike-out, colour
//   and Rotation in whole degrees counter-clockwise. Text is placed by the
//   top-left corner of its text cell (a classic TextOut); a rotated text
//   turns about that corner. Text is laid out with unhinted font metrics, so
//   it has the same size and advance on every device; the printer backend
//   writes it as real text with the font embedded, the page stream records
//   it as glyph outlines.
// - Clip stack: each pushed region intersects with those below it; popping
//   restores the previous clip. The stack carries over to a new page.
// - Mirror: between BeginMirror and EndMirror everything drawn (clips
//   pushed meanwhile included) is flipped left to right about the middle of
//   a band of the sheet, on whole device pixels, so a label printed for a
//   transfer lands in its own place reversed.
//
// Drawing calls do nothing outside a run and after Abort.

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "report/TGlyphComposer.h"
#include "report/TRunImages.h"

#include <functional>
#include <list>
#include <memory>
#include <QImage>
#include <QPageSize>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <QPolygon>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <vector>

class QLabel;
class QPainter;
class QPen;
class QBrush;

namespace qm {

// The sheet's orientation for a run (poDefault: as the device has it).
enum class TOrientation
{
    poPortrait,
    poLandScape,
    poDefault
};

// Paper numbers of the classic printer interface that the kit understands.
constexpr int PaperLetter = 1;
constexpr int PaperA4 = 9;
constexpr int PaperA5 = 11;

struct TReportPen
{
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1; // > 0 device pixels, < 0 hundredths of an inch
    TPenMode Mode = TPenMode::pmCopy;
};

struct TReportBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    QImage Bitmap; // when not null: a pattern brush of 1/96-inch cells
};

struct TReportFont
{
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;
    int Rotation = 0; // degrees, counter-clockwise
};

class TReport
{
public:
    using TReportEvent = std::function<void(TReport&)>;
    // Draws a metafile into deviceRect (device pixels) on the painter; the
    // painter's state is restored afterwards.
    using TMetafileDrawer = std::function<void(QPainter& painter, const QRectF& deviceRect)>;
    // Where such a drawer may mark, in device pixels, for its deviceRect.
    using TMetafileExtent = std::function<QRectF(const QRectF& deviceRect)>;

    virtual ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // --- Set-up, read when a run starts ---------------------------------
    // Paper by its classic number: PaperLetter, PaperA4, PaperA5; any other
    // number leaves the device's own paper alone.
    void SetPaperSize(int APaperNumber) { m_paperNumber = APaperNumber; }
    int PaperSize() const { return m_paperNumber; }
    void SetOrientation(TOrientation AOrientation) { m_orientation = AOrientation; }
    TOrientation Orientation() const { return m_orientation; }
    // The label stock's own sheet (width x height as it is printed, inches).
    // A PDF file takes it as its page when the paper number names no paper;
    // empty: none given.
    void SetSheetInches(const QSizeF& ASheet) { m_sheetInches = ASheet; }
    QSizeF SheetInches() const { return m_sheetInches; }
    // The job title the spooler shows (and the PDF's document title).
    void SetTitle(const QString& ATitle) { m_title = ATitle; }
    QString Title() const { return m_title; }

    // The label stock's paper codes: "LTR" and "LTRL" are Letter, "A4" and
    // "A4L" A4, "A5" A5 (else 0, leave the paper alone); "LTRL" and "A4L" are
    // landscape, everything else portrait.
    static int PaperNumberForCode(const QString& paperCode);
    static TOrientation OrientationForCode(const QString& paperCode);
    // The sheet of a classic paper number; invalid for any other number.
    static QPageSize PageSizeForNumber(int paperNumber);

    // A device that keeps text as text draws each text from glyph runs
    // shaped once per run (kept with its layout), and leaves out the clip of
    // a text that lies inside its box. Off, every text is shaped and clipped
    // each time it is drawn; the output is the same. For comparisons.
    static void SetTextCaching(bool on) { s_textCaching = on; }
    static bool TextCaching() { return s_textCaching; }
    // Off, no drawing is shared within a run: every picture is drawn as
    // vectors on every label and its bitmaps decoded each time (what a page
    // then holds grows without bound). For comparisons.
    static void SetSharedImages(bool on) { s_sharedImages = on; }
    static bool SharedImages() { return s_sharedImages; }
    // Off, every label's cell (BeginCell) is clipped from the label's first
    // drawing on, whatever it draws; the output is the same. For comparisons.
    static void SetCellClipOnDemand(bool on) { s_cellClipOnDemand = on; }
    static bool CellClipOnDemand() { return s_cellClipOnDemand; }

    // --- Running ------------------------------------------------------------
    TReportEvent OnBeforePrint;
    TReportEvent OnPrint;

    // Runs the report: opens the document with its first page, calls
    // OnBeforePrint, refreshes the status, calls OnPrint and closes the
    // document. An aborted run is abandoned instead: nothing of it is
    // delivered. Returns false when aborted (or when a run is already going
    // on). A device that cannot be opened or output that cannot be delivered
    // raises EReportError; a failure inside the events abandons the document
    // and is passed on.
    bool Execute();
    bool Printing() const { return m_printing; }
    // Marks the run aborted: drawing and new pages do nothing from now on and
    // the document is abandoned when the run unwinds. The flag stays readable
    // after the run; the next Execute clears it.
    void Abort() { m_aborted = true; }
    bool Aborted() const { return m_aborted; }

    // Ends the current page and opens the next one; advances CurrentPage and
    // refreshes the status.
    void NewPage();
    int CurrentPage() const { return m_page; }

    // Images made once in this run and shared by every label (see TRunImages).
    TRunImages& RunImages() { return m_runImages; }

    // --- Device facts ---------------------------------------------------------
    int XDPI() const { return m_xdpi; }
    int YDPI() const { return m_ydpi; }
    double LeftWaste() const { return 0.0; } // full-page mode, see above
    double TopWaste() const { return 0.0; }
    // The sheet in inches, in the run's orientation (known once a run started).
    double PageWidth() const { return m_pageInches.width(); }
    double PageHeight() const { return m_pageInches.height(); }
    int XI2D(double inches) const;
    int YI2D(double inches) const;
    double XD2I(double pixels) const { return pixels / m_xdpi; }
    double YD2I(double pixels) const { return pixels / m_ydpi; }

    // --- Status line ----------------------------------------------------------
    // In StatusFormat %p stands for the current page and %0 to %9 for the
    // lines of StatusText (empty when missing). The label shows the result
    // with carriage returns as line breaks.
    QString StatusFormat;
    QStringList StatusText;
    void SetStatusLabel(QLabel* ALabel);
    QLabel* StatusLabel() const;
    QString StatusString() const;
    void RefreshStatus();
    // Something the run could not print, said once per run however many
    // labels meet it (a barcode whose data does not encode); the run's
    // owner shows them when the run ends.
    void NoteOnce(const QString& Notice);
    const QStringList& Notices() const { return m_notices; }

    // --- Drawing state --------------------------------------------------------
    TReportPen Pen;
    TReportBrush Brush;
    TReportFont Font;
    Qt::FillRule PolyFillMode = Qt::OddEvenFill;

    void SetPen(TColor AColor, TPenStyle AStyle, int AWidth, TPenMode AMode);
    void SetBrush(TColor AColor, TBrushStyle AStyle, const QImage& ABitmap = QImage());
    void SetFont(const QString& AName, double ASize);

    // --- Drawing in inches ----------------------------------------------------
    // Text with the top-left of its cell at (x, y); a solid brush fills the
    // cell first.
    void TextOut(double x, double y, const QString& text);
    // The same clipped to (l, t, r, b); a solid brush fills that rectangle first.
    void TextRect(double l, double t, double r, double b, double x, double y, const QString& text);
    double TextWidth(const QString& text) const; // inches, unrotated advance
    double LineHeight() const;                   // inches: ascent plus descent

    void Rectangle(double x1, double y1, double x2, double y2);
    // ellipseWidth and ellipseHeight are the corner ellipse's full size.
    void RoundRect(double x1, double y1, double x2, double y2, double ellipseWidth,
                   double ellipseHeight);
    void Ellipse(double x1, double y1, double x2, double y2);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void StretchBitmap(double x1, double y1, double x2, double y2, const QImage& bitmap);
    // A metafile may draw anywhere; given its extent, the report knows
    // whether it stays inside the label's cell.
    void StretchMetafile(double x1, double y1, double x2, double y2, const TMetafileDrawer& draw,
                         const TMetafileExtent& extent = {});
    // The same for a picture drawn on many labels: `weight` is its drawing
    // work (MetafileWeight: records, and bitmap pixels 64 to a record), `key`
    // names it for the run. The pictures of a run share MetafileImageBudget
    // of drawing a page (weight x CopiesPerPage each; a PDF page keeps all of
    // it until the page ends): a picture that no longer fits the budget when
    // it is first drawn is drawn once per run into an image at the device's
    // resolution (RunImages), and every label gets that image.
    void StretchMetafile(double x1, double y1, double x2, double y2, const TMetafileDrawer& draw,
                         const QByteArray& key, qint64 weight);
    static constexpr qint64 MetafileImageBudget = 1'000'000;
    // Whether the picture `key` draws as an image in this run (decided the
    // first time it is asked, then kept for the run).
    bool DrawsAsImage(const QByteArray& key, qint64 weight);
    // How many times the run draws each label object on one page (the print
    // loop sets it); the heavy-picture budget above is shared among them.
    int CopiesPerPage = 1;

    // --- Drawing in device pixels ---------------------------------------------
    static constexpr int MinPolygonPoints = 3;
    static constexpr int MaxPolygonPoints = 60;
    // Filled with the brush and outlined with the pen; refuses (returns
    // false, draws nothing) fewer than 3 or more than 60 points.
    bool PolygonPixels(const QPolygon& points);
    // The brush alone over columns l..r-1 and rows t..b-1.
    void FillRectPixels(int l, int t, int r, int b);

    // --- Clip stack -------------------------------------------------------------
    void PushClipRect(double x1, double y1, double x2, double y2);
    void PushClipEllipse(double x1, double y1, double x2, double y2);
    void PushClipRoundRect(double x1, double y1, double x2, double y2, double ellipseWidth,
                           double ellipseHeight);
    void PushClipPolygonPixels(const QPolygon& points); // winding rule
    void PopClip();
    int ClipDepth() const { return int(m_clipStack.size()); }

    // --- The label's cell -------------------------------------------------------
    // What one label may draw on (inches), until EndCell. The first drawing
    // call that may mark outside it (its figure with the pen's width, a
    // text's clip box or ink, a metafile without an extent; as far as the
    // clips pushed let it show) clips itself and the rest of the label to
    // the cell; a label that stays inside draws unclipped, sparing a PDF a
    // clip path and its changes of state on every label. The cell is kept
    // apart from the clip stack (pushes and pops do not reach it) and, like
    // the stack, as it lies on the sheet: a mirror begun later does not move
    // it.
    void BeginCell(double x1, double y1, double x2, double y2);
    void EndCell();
    bool CellClipped() const { return m_cellClipped; }

    // --- Mirror -----------------------------------------------------------------
    // Flips what follows about the middle of x1..x2 (inches): the device
    // column l + r - 1 - c takes what column c would have, l and r being the
    // band's edges in device pixels.
    void BeginMirror(double x1, double x2);
    void EndMirror();
    bool Mirrored() const { return m_mirrored; }

protected:
    TReport(int xdpi, int ydpi);

    // Backend hooks. OpenDocument opens the device with its first page and
    // returns the painter for it, or raises EReportError; it sets the
    // resolution and the sheet size through SetDevice first. OpenNextPage
    // ends the current page and returns the painter for the next one (the
    // same or a new one). CloseDocument ends the document and delivers it;
    // AbandonDocument throws everything away and must not fail.
    virtual QPainter* OpenDocument() = 0;
    virtual QPainter* OpenNextPage() = 0;
    virtual void CloseDocument() = 0;
    virtual void AbandonDocument() noexcept = 0;
    // True when the device keeps text as text (a PDF: searchable, small, sharp
    // at any size); otherwise text is drawn as glyph outlines.
    virtual bool WritesText() const { return false; }

    void SetDevice(int xdpi, int ydpi, const QSizeF& pageInches);
    // The sheet size the paper number and orientation ask for, or `fallback`
    // (already in the wanted orientation when that is poDefault).
    QSizeF RequestedPageInches(const QSizeF& fallbackPortrait) const;

private:
    struct TTextShape;
    struct TTextLayout;

    bool CanDraw() const { return m_painter && !m_aborted; }
    void BeginPainter(QPainter* painter);
    void ApplyClip();
    // Whether a drawing call must say where it marks (a cell waits for it).
    bool CellPending() const { return m_cellOpen && !m_cellClipped; }
    // Clips to the pending cell when `extent` (device pixels as the painter
    // draws them, before the mirror) may reach past it.
    void Reach(const QRectF& extent);
    // The extent of a drawing that may mark anywhere.
    static QRectF Anywhere();
    int PenPixels() const;
    // Where a stroke's centre line sits within a pixel: odd pen widths run
    // through pixel centres, even ones along pixel edges.
    double StrokeOffset() const;
    QPen MakePen() const;
    QBrush MakeBrush() const;
    bool PenVisible() const;
    bool BrushVisible() const;
    QRectF DeviceRect(double x1, double y1, double x2, double y2) const;
    void SetPainterBrush(const QBrush& brush);
    void DrawShape(const QPainterPath& shape);
    void DrawShape(const QRectF& shape);
    // Fills `fill` with the brush and strokes `outline` with the pen (a
    // path or a rectangle).
    template <typename Shape>
    void DrawFigure(const Shape& fill, const Shape& outline);
    // A rectangle-bounded figure (add builds it into a path) filled and outlined.
    void DrawBoxFigure(double x1, double y1, double x2, double y2,
                       void (QPainterPath::*add)(const QRectF&));
    QRectF OutlineRect(const QRectF& box) const;
    // The corner radii, in device pixels, of a rounded box.
    QSizeF CornerRadii(const QRectF& box, double ellipseWidth, double ellipseHeight) const;
    void PushClipPath(const QPainterPath& path);
    // The text's cell and decorations, and its glyph outlines when asked for.
    TTextShape ShapeText(double x, double y, const QString& text, bool outlines) const;
    struct TFaceMetrics
    {
        QFont Drawing; // the reference font as drawn (a symbol face's stand-in)
        double Ascent = 0, Descent = 0, UnderlinePos = 0, StrikeOutPos = 0, LineWidth = 0;
    };
    // The metrics of the current font's face (Face names its name, weight
    // and slant) in the reference size.
    const TFaceMetrics& FaceMetrics(const QString& face) const;
    // The metrics (and the outlines when asked for) of text in the current
    // font's reference size, from the last few kept.
    TTextLayout& LayoutText(const QString& text, bool outline) const;
    // Shapes text into the layout's glyph runs once; false when the text is
    // drawn as a line instead.
    bool ShapeRuns(TTextLayout& layout, const QString& text) const;
    // The glyph runs of text on one line (baseline at the layout's ascent)
    // and the box their ink lies in; false when it is not shaped so.
    bool ShapeLine(const TTextLayout& layout, const QString& text, QList<QGlyphRun>* runs,
                   QRectF* inkBounds) const;
    // Line's runs moved to the layout's baseline, and the box their ink
    // lies in.
    void PlaceLine(const TTextLayout& layout, TGlyphComposer::TLine line, QList<QGlyphRun>* runs,
                   QRectF* inkBounds) const;
    // Shapes a text that has glyphs of a colour font into the layout's mixed
    // runs once; false for a text without them.
    bool ShapeColourRuns(TTextLayout& layout, const QString& text) const;
    // The outlines of a mixed layout's runs that are not colour.
    QPainterPath PlainOutlines(const TTextLayout& layout) const;
    // The colour runs of a mixed text as pictures at the device's resolution.
    void DrawColourRuns(const TTextShape& shape, const QColor& color);
    // The layout's runs in a font `factor` times the reference size.
    const QList<QGlyphRun>& DeviceRuns(TTextLayout& layout, double factor) const;
    QRawFont ScaledFont(const QRawFont& font, double pixels) const;
    void SetTextPen(const QColor& color);
    void DrawText(double x, double y, const QString& text, bool fillCell);
    void DrawShapedText(const TTextShape& shape, const QString& text, bool fillCell);
    // The start of text that can show in the clip box l, t, r, b when drawn
    // from x, y: all of a short text, else the shortest prefix that reaches
    // past the box's farthest corner along the baseline.
    QString VisiblePart(double l, double t, double r, double b, double x, double y,
                        const QString& text) const;

    int m_xdpi;
    int m_ydpi;
    QSizeF m_pageInches;
    int m_paperNumber = 0;
    TOrientation m_orientation = TOrientation::poDefault;
    QSizeF m_sheetInches;
    QString m_title = QStringLiteral("Report");

    QPainter* m_painter = nullptr; // owned by the backend, valid while a page is open
    bool m_printing = false;
    bool m_aborted = false;
    int m_page = 0;
    QPointF m_penPos;                      // inches
    std::vector<QPainterPath> m_clipStack; // device pixels
    bool m_mirrored = false;
    QTransform m_mirror; // device pixels, while mirrored
    bool m_cellOpen = false;
    bool m_cellClipped = false;
    QRectF m_cell; // device pixels as on the sheet
    QPointer<QLabel> m_statusLabel;
    QStringList m_notices;
    TRunImages m_runImages;
    mutable std::list<TTextLayout> m_textLayouts; // most recent first
    mutable QHash<QString, std::list<TTextLayout>::iterator> m_textIndex; // by Key
    mutable std::unique_ptr<TTextLayout> m_spareLayout; // a long text's, not kept
    mutable TGlyphComposer m_composer;
    mutable QHash<QString, TFaceMetrics> m_faceMetrics; // by face, see LayoutText
    struct TScaledFont
    {
        QRawFont Reference;
        double Pixels;
        QRawFont Scaled;
    };
    mutable std::vector<TScaledFont> m_scaledFonts; // the last few, oldest first
    qint64 m_colourPixelsKept = 0; // of the pictures of colour glyphs in the layouts
    QHash<QByteArray, bool> m_drawsAsImage; // by picture, for the run
    qint64 m_vectorWeight = 0;              // a page's share of the budget, spent
    static bool s_textCaching;
    static bool s_sharedImages;
    static bool s_cellClipOnDemand;
};

} // namespace qm
