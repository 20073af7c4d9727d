// The report kit: the same page drawn through the printer backend (a PDF,
// rasterised by pdftoppm) and through the page-stream backend (replayed into
// an image) must put the same marks at the same inch positions; pen widths in
// hundredths of an inch; the status line; paper and orientation; aborting a
// run; and jobs through the CUPS spooler when the test queue exists.

#include "PdfTestSupport.h"
#include "TestSupport.h"

#include "report/ReportError.h"
#include "report/TGlyphComposer.h"
#include "report/TReportFiler.h"
#include "report/TReportPrinter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinterInfo>

using namespace qm;
using namespace printtest;

namespace {

// What a mark is made of.
enum class TInk
{
    Dark,
    Red,
    Green,
    Blue,
    Yellow
};

// Matches by loose thresholds, not exact values, so slightly shifted colours still count while
// blends with white paper do not: (255, 128, 128), half red and half white, is no ink because 128
// is not under 96.
bool IsInk(QRgb c, TInk ink)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (ink) {
    case TInk::Dark:
        return Dark(c);
    case TInk::Red:
        return r > 160 && g < 96 && b < 96;
    case TInk::Green:
        // Green has a lower floor than the other colours: the bitmap's green is 160, which a test
        // for more than 160 would turn away.
        return g > 90 && r < 96 && b < 96;
    case TInk::Blue:
        return b > 160 && r < 96 && g < 96;
    case TInk::Yellow:
        return r > 160 && g > 160 && b < 96;
    }
    // Reached only by a value outside TInk; the rows of the mark table carry the ink as an int and
    // cast it back.
    return false;
}

// The first run of `ink` along a row (or column) between from and to: its
// first pixel and the pixel after its last; (-1, -1) when there is none.
std::pair<int, int> InkRun(const QImage& image, bool alongRow, int line, int from, int to, TInk ink)
{
    // The scan index is x along a row and y down a column, and `line` is the other coordinate.
    // Nothing here clips them, so callers must keep the range inside the image.
    auto pixel = [&](int i) { return alongRow ? image.pixel(i, line) : image.pixel(line, i); };
    int start = -1;
    // The range is half open. Scanning a row from 150 to 750 with dark pixels 300 to 599 gives
    // {300, 600}, so end minus start is the run's length.
    for (int i = from; i < to; ++i) {
        const bool on = IsInk(pixel(i), ink);
        if (on && start < 0)
            start = i;
        // Stops at the first gap, so a broken mark reports only its first piece and its end fails
        // the check.
        if (!on && start >= 0)
            return {start, i};
    }
    // A run still going at the end of the range is reported as ending at `to`. The range must
    // therefore reach past the expected end, or a mark that is too long would look right.
    return start >= 0 ? std::pair{start, to} : std::pair{-1, -1};
}

// The known page: every kind of mark the label objects make.
constexpr double TextX = 1.0, TextY = 7.0; // the rotated text's cell corner
// Shared by the drawing, the width measurement and the expected box in rotatedText(); all three
// must speak of the same text.
const QString RotatedText = QStringLiteral("Quillmark");

// The inch positions here are repeated as expected values in the mark table, in rotatedText() and
// in clippedText(), so a mark moved here must be moved there too. New marks must stay out of the
// scanned ranges of the others. The drawing also leaves its font behind on the report, which
// initTestCase() builds on.
void DrawKnownPage(TReport& r)
{
    // Without an outline the edge of the fill is the edge of the mark, which the tests measure to
    // within a pixel; a drawn pen would add its own width to it.
    r.SetPen(clBlack, TPenStyle::psClear, 0, TPenMode::pmCopy);
    // A black rectangle, 1..2 x 1..1.5 inches.
    r.SetBrush(clBlack, TBrushStyle::bsSolid);
    r.Rectangle(1.0, 1.0, 2.0, 1.5);
    // A blue ellipse in 3..4 x 1..1.5 inches.
    r.SetBrush(clBlue, TBrushStyle::bsSolid);
    r.Ellipse(3.0, 1.0, 4.0, 1.5);
    // A red triangle in device pixels, clipped to 5.25..6 x 1..2 inches.
    r.PushClipRect(5.25, 1.0, 6.0, 2.0);
    r.SetBrush(clRed, TBrushStyle::bsSolid);
    // The slanted side runs where x + y = 7.5 inches. At y = 1.1 it is at x = 6.4, outside the
    // clip, so both ends of the row are cut by the clip; at y = 1.9 it is at 5.6, inside the clip,
    // so the triangle's own edge shows.
    r.PolygonPixels(QPolygon({QPoint(r.XI2D(5.0), r.YI2D(1.0)), QPoint(r.XI2D(6.5), r.YI2D(1.0)),
                              QPoint(r.XI2D(5.0), r.YI2D(2.5))}));
    // The next square starts at 6.25 inches, beyond the clip's right edge at 6.0, so it can appear
    // only if this pop took effect.
    r.PopClip();
    // Once the clip is gone, a black square beside it shows.
    r.SetBrush(clBlack, TBrushStyle::bsSolid);
    r.Rectangle(6.25, 1.0, 6.5, 1.25);

    // Green filled in device pixels through two clips at once: a winding
    // polygon square 3..4 x 3..4 inches and an ellipse 3.5..4.5 x 3..4.
    r.PushClipPolygonPixels(
        QPolygon({QPoint(r.XI2D(3.0), r.YI2D(3.0)), QPoint(r.XI2D(4.0), r.YI2D(3.0)),
                  QPoint(r.XI2D(4.0), r.YI2D(4.0)), QPoint(r.XI2D(3.0), r.YI2D(4.0))}));
    // The ellipse's centre is at x = 4.0, the square's right edge, so only its left half lies in
    // both clips. Halfway down, at y = 3.5, that leaves 3.5 to 4.0 inches.
    r.PushClipEllipse(3.5, 3.0, 4.5, 4.0);
    r.SetBrush(clGreen, TBrushStyle::bsSolid);
    // The fill is larger than both clips on every side, so the visible edges come from the clips
    // alone.
    r.FillRectPixels(r.XI2D(2.5), r.YI2D(2.5), r.XI2D(5.0), r.YI2D(4.5));
    // One pop for each push: the polygon and the ellipse are separate levels of the clip stack.
    r.PopClip();
    r.PopClip();
    // Lies outside both clips; if either were still in force this mark would be missing.
    r.FillRectPixels(r.XI2D(5.5), r.YI2D(3.0), r.XI2D(6.0), r.YI2D(3.5));

    // A 2 x 2 bitmap stretched over 1..2 x 3..4 inches.
    QImage bitmap(2, 2, QImage::Format_RGB32);
    // Four different colours show up a stretch that is mirrored, turned or has its rows swapped.
    // Each pixel becomes a half-inch square, so this red one covers 1 to 1.5 by 3 to 3.5 inches.
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 160, 0));
    bitmap.setPixel(0, 1, qRgb(0, 0, 255));
    bitmap.setPixel(1, 1, qRgb(255, 255, 0));
    r.StretchBitmap(1.0, 3.0, 2.0, 4.0, bitmap);

    // Text turned 90 degrees counter-clockwise about its cell's top-left corner.
    r.SetBrush(clWhite, TBrushStyle::bsClear);
    // Starts from a default font so that nothing set earlier on the report carries over into the
    // measured text.
    r.Font = TReportFont();
    r.Font.Name = QStringLiteral("Arial");
    r.Font.Size = 36;
    r.Font.Bold = true;
    r.Font.Rotation = 90;
    r.TextOut(TextX, TextY, RotatedText);

    // Underlined text clipped at 3.5 inches: the underline stops there.
    r.Font.Rotation = 0;
    r.Font.Bold = false;
    // The underline gives one unbroken dark row to measure, where the letters alone would leave
    // gaps between their stems.
    r.Font.Underline = true;
    // The first four numbers are the clip box, the next two the corner where the text starts. The
    // text is wider than the half-inch box, so its right end is cut.
    r.TextRect(3.0, 6.0, 3.5, 7.0, 3.0, 6.0, QStringLiteral("HHHHHH"));
    // The font stays on the report after this function returns, so the underline is taken off
    // again before initTestCase() measures with it.
    r.Font.Underline = false;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private:
    // Holds the PDFs that the tests name themselves and is removed with the object. Two tests also
    // search it for leftover work files, so no test may leave a *.part file in it.
    QTemporaryDir m_dir;
    QImage m_pdfPage;    // the known page printed to PDF, at 300 dpi
    QImage m_streamPage; // the known page recorded and replayed at 300 dpi
    // Width of the rotated text in inches, measured unturned during the stream run; rotatedText()
    // uses it as the expected height on the page.
    double m_textWidth = 0;
    // Line height in inches of the same font, which becomes the greatest width the turned text may
    // take.
    double m_lineHeight = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString pdf = m_dir.filePath(QStringLiteral("known.pdf"));
        TReportPrinter printer;
        // An output file name sends the run to a PDF rather than to a print queue.
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.SetOrientation(TOrientation::poPortrait);
        printer.OnPrint = [](TReport& r) { DrawKnownPage(r); };
        QVERIFY(printer.Execute());
        // The drawing code turns inches into pixels at this resolution, and the printer row of
        // penWidths() counts on the same figure.
        QCOMPARE(printer.XDPI(), 1200);
        QCOMPARE(PdfPageCount(pdf), 1);
        m_pdfPage = RasterisePdfPage(pdf, 1, m_dir.path());
        // Px() turns inches into pixels of the rasterised page: at 300 dpi a Letter sheet is 2550
        // by 3300.
        QCOMPARE(m_pdfPage.size(), QSize(Px(8.5), Px(11)));

        TReportFiler filer;
        filer.SetPaperSize(PaperLetter);
        filer.SetOrientation(TOrientation::poPortrait);
        filer.OnPrint = [this](TReport& r) {
            DrawKnownPage(r);
            // The known page leaves a 36-point font that is neither bold nor turned. Making it
            // bold again matches the font of the rotated text, and with no rotation the width is
            // plainly the length of the text.
            r.Font.Size = 36;
            r.Font.Bold = true;
            // Measured inside OnPrint, while the page is open and the report has its resolution.
            m_textWidth = r.TextWidth(RotatedText);
            m_lineHeight = r.LineHeight();
        };
        QVERIFY(filer.Execute());
        // The filer was given no resolution, so this pins its default to the one the PDF is
        // rasterised at.
        QCOMPARE(filer.XDPI(), Dpi);
        QCOMPARE(filer.Stream()->PageCount(), 1);
        // Pages of the stream count from 0 here, while RasterisePdfPage() counts from 1.
        m_streamPage = ReplayPage(*filer.Stream(), 0);
        // Equal sizes let one set of pixel positions serve both images.
        QCOMPARE(m_streamPage.size(), m_pdfPage.size());

        // Set this variable to an existing folder to keep both images for looking at after a
        // failure.
        if (const QString keep = qEnvironmentVariable("QM_REPORT_KEEP_IMAGES"); !keep.isEmpty()) {
            m_pdfPage.save(QDir(keep).filePath(QStringLiteral("known-pdf.png")));
            m_streamPage.save(QDir(keep).filePath(QStringLiteral("known-stream.png")));
        }
    }

    // Each mark measured along one row or column, on paper and in the stream.
    void samePlaceOnPaperAndInPreview_data()
    {
        QTest::addColumn<bool>("fromPdf");
        QTest::addColumn<bool>("alongRow");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The ink travels as a plain int and the test casts it back to TInk.
        QTest::addColumn<int>("ink");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // All measures are in inches and become pixels when the row is added. `line` is the y of a
        // row scan or the x of a column scan.
        struct TMark
        {
            const char* name;
            bool alongRow;
            double line, from, to;
            TInk ink;
            double start, end;
        };
        // Each scan range begins before the mark and ends past it, without touching another mark
        // of the same ink: the triangle's rows stop at 6.2 inches, and the square's row begins at
        // 6.1. Some ranges start inside a neighbour of another colour, as the green one at 1.25
        // inches does inside the red.
        const TMark marks[] = {
            {"rectangle left and right", true, 1.25, 0.5, 2.5, TInk::Dark, 1.0, 2.0},
            {"rectangle top and bottom", false, 1.5, 0.5, 2.0, TInk::Dark, 1.0, 1.5},
            {"ellipse across its centre", true, 1.25, 2.5, 4.5, TInk::Blue, 3.0, 4.0},
            {"ellipse down its centre", false, 3.5, 0.5, 2.0, TInk::Blue, 1.0, 1.5},
            {"polygon cut by both clip edges", true, 1.1, 4.5, 6.2, TInk::Red, 5.25, 6.0},
            {"polygon's own edge inside the clip", true, 1.9, 4.5, 6.2, TInk::Red, 5.25, 5.6},
            {"polygon cut by the clip's bottom", false, 5.3, 0.5, 2.5, TInk::Red, 1.0, 2.0},
            {"square after the clip is popped", true, 1.1, 6.1, 7.0, TInk::Dark, 6.25, 6.5},
            {"ellipse and polygon clips intersected", true, 3.5, 2.0, 5.2, TInk::Green, 3.5, 4.0},
            {"fill after both clips are popped", true, 3.25, 5.2, 6.5, TInk::Green, 5.5, 6.0},
            {"bitmap top row: red", true, 3.25, 0.5, 2.5, TInk::Red, 1.0, 1.5},
            {"bitmap top row: green", true, 3.25, 1.25, 2.5, TInk::Green, 1.5, 2.0},
            {"bitmap bottom row: blue", true, 3.75, 0.5, 2.5, TInk::Blue, 1.0, 1.5},
            {"bitmap bottom row: yellow", true, 3.75, 1.25, 2.5, TInk::Yellow, 1.5, 2.0},
            {"bitmap left column: red", false, 1.25, 2.5, 4.5, TInk::Red, 3.0, 3.5},
            {"bitmap left column: blue", false, 1.25, 3.25, 4.5, TInk::Blue, 3.5, 4.0},
        };
        // Every mark becomes two rows with the same expected positions, so a failure names the
        // backend that is off.
        for (bool fromPdf : {true, false})
            for (const TMark& m : marks)
                QTest::addRow("%s: %s", fromPdf ? "pdf" : "stream", m.name)
                    << fromPdf << m.alongRow << Px(m.line) << Px(m.from) << Px(m.to) << int(m.ink)
                    << Px(m.start) << Px(m.end);
    }

    // Both images are held to the same expected inches rather than to each other, so an error
    // common to both backends is found too.
    void samePlaceOnPaperAndInPreview()
    {
        QFETCH(bool, fromPdf);
        QFETCH(bool, alongRow);
        QFETCH(int, line);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, ink);
        QFETCH(int, start);
        QFETCH(int, end);
        const QImage& image = fromPdf ? m_pdfPage : m_streamPage;
        const auto [s, e] = InkRun(image, alongRow, line, from, to, TInk(ink));
        // One pixel, 1/300 inch, is allowed for rounding. A missing mark gives -1, far from the
        // smallest expected start of 300, and fails here.
        QVERIFY2(std::abs(s - start) <= 1,
                 qPrintable(QStringLiteral("starts at %1, expected %2").arg(s).arg(start)));
        QVERIFY2(std::abs(e - end) <= 1,
                 qPrintable(QStringLiteral("ends at %1, expected %2").arg(e).arg(end)));
    }

    // The 90-degree text lies above and to the right of its cell corner, runs
    // up the page for its whole width, and covers the same pixels in both.
    void rotatedText()
    {
        // A width or height near zero would make the checks below meaningless, so the measurements
        // must first be plausible.
        QVERIFY(m_textWidth > 1.5);
        QVERIFY(m_lineHeight > 0.4);
        // The searched area reaches half an inch past the expected box on each side, so that
        // misplaced ink is found instead of cut off. It stays below the bitmap, which ends at 4
        // inches, as long as the text is narrower than 2.5 inches.
        const QRect area(Px(TextX - 0.5), Px(TextY - m_textWidth - 0.5), Px(m_lineHeight + 1.0),
                         Px(m_textWidth + 1.0));
        const QRect pdf = InkBox(m_pdfPage, area);
        const QRect stream = InkBox(m_streamPage, area);
        for (const QRect& box : {pdf, stream}) {
            QVERIFY(box.left() >= Px(TextX) - 1);
            // QRect::right() and bottom() are the last pixels inside the box, so the limits here
            // are one pixel beyond the expected edge.
            QVERIFY(box.right() < Px(TextX + m_lineHeight) + 1);
            QVERIFY(box.top() >= Px(TextY - m_textWidth) - 1);
            QVERIFY(box.bottom() < Px(TextY) + 1);
            // The ink is a little shorter than the measured width because letters have blank space
            // at their sides; nine tenths still proves that the whole text was drawn.
            QVERIFY(box.height() > 0.9 * Px(m_textWidth));
            // Level text would be wider than tall, so this fails if the rotation was ignored.
            QVERIFY(box.width() < 0.6 * box.height());
        }
        // The loop only bounds each box; this compares the two backends directly, edge by edge.
        QVERIFY2(std::abs(pdf.left() - stream.left()) <= 1 &&
                     std::abs(pdf.right() - stream.right()) <= 1 &&
                     std::abs(pdf.top() - stream.top()) <= 1 &&
                     std::abs(pdf.bottom() - stream.bottom()) <= 1,
                 qPrintable(QStringLiteral("pdf %1,%2 %3x%4 stream %5,%6 %7x%8")
                                .arg(pdf.x())
                                .arg(pdf.y())
                                .arg(pdf.width())
                                .arg(pdf.height())
                                .arg(stream.x())
                                .arg(stream.y())
                                .arg(stream.width())
                                .arg(stream.height())));
    }

    // The underline of the clipped text ends at the clip rectangle's edge.
    void clippedText()
    {
        // The search goes on to 4.5 inches, a full inch past the clip edge, so text that escaped
        // the clip would be seen.
        const int left = Px(3.0), right = Px(4.5);
        for (const QImage* image : {&m_pdfPage, &m_streamPage}) {
            // The underline is the lowest dark row of the text.
            const QRect box = InkBox(*image, QRect(left, Px(6.0), right - left, Px(1.0)));
            // The bottom of the box is used as a row below, which needs a real box.
            QVERIFY(!box.isEmpty());
            QVERIFY(box.left() >= left - 1);
            // Adding 1 turns the last inked pixel into the one after it, the form in which
            // Px(3.5), 1050, states the edge.
            QVERIFY2(std::abs(box.right() + 1 - Px(3.5)) <= 1,
                     qPrintable(QStringLiteral("text ends at %1").arg(box.right() + 1)));
            // InkRun() returns the first run only, so an end at the clip edge also proves that the
            // underline has no gap. Starting ten pixels early leaves room to see the beginning of
            // the run.
            const auto [s, e] = InkRun(*image, true, box.bottom(), left - 10, right, TInk::Dark);
            QVERIFY(std::abs(e - Px(3.5)) <= 1);
            QVERIFY(s <= left + 1);
        }
    }

    // A clipped text far longer than its box (a file may hold 256 KB in one
    // caption) prints what shows exactly as a text holding only that part.
    void longClippedText_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("italic");
        QTest::newRow("level") << 0 << false;
        QTest::newRow("italic") << 0 << true;
        QTest::newRow("turned") << 90 << false;
        QTest::newRow("upside down") << 180 << false;
    }

    // One run draws the short text on the first page and the long one on the second. The two pages
    // must then agree in every pixel around the box, with no tolerance, on each backend.
    void longClippedText()
    {
        QFETCH(int, rotation);
        QFETCH(bool, italic);
        const QString word = QStringLiteral("Quillmark WAVE fi ");
        // The word has 18 characters, so this is 216. Fonts often kern pairs such as WA and join
        // fi, so the place of a letter can depend on its neighbours.
        const QString shortText = word.repeated(12); // under 256 characters, drawn whole
        // Whole division gives 262144 / 18 = 14563 repeats, 262134 characters in all.
        const QString longText = word.repeated(256 * 1024 / int(word.size()));
        // A box 2.5 by 0.5 inches (turned with the text), the text's corner inside it.
        const double x = 3.0, y = 5.0;
        // Text runs from its corner to the right, up the page or to the left, so the box has to
        // lie on that side. Each box holds the corner (3, 5) a tenth of an inch inside and leaves
        // 2.4 inches for the text: 5.4 - 3 when level, 5 - 2.6 when turned, 3 - 0.6 upside down.
        const QRectF box = rotation == 0    ? QRectF(2.9, 4.9, 2.5, 0.5)
                           : rotation == 90 ? QRectF(2.9, 2.6, 0.5, 2.5)
                                            : QRectF(0.6, 4.6, 2.5, 0.5);
        // Sets brush and font anew for each page so that both texts are drawn from the same state.
        // It captures the locals by reference, which holds because Execute() calls it while they
        // are alive.
        auto draw = [&](TReport& r) {
            for (const QString* text : {&shortText, &longText}) {
                r.SetBrush(clWhite, TBrushStyle::bsClear);
                r.Font = TReportFont();
                r.Font.Name = QStringLiteral("Arial");
                r.Font.Size = 8;
                r.Font.Italic = italic;
                r.Font.Rotation = rotation;
                r.TextRect(box.left(), box.top(), box.right(), box.bottom(), x, y, *text);
                // Only the short text is followed by a new page, which makes two pages and no
                // empty third one.
                if (text == &shortText)
                    r.NewPage();
            }
        };
        // Two extra pixels on each side bring ink that spills over the clip edge into the
        // comparison.
        const QRect area(Px(box.left()) - 2, Px(box.top()) - 2, Px(box.width()) + 4,
                         Px(box.height()) + 4);

        TReportFiler filer;
        filer.SetPaperSize(PaperLetter);
        filer.OnPrint = draw;
        QVERIFY(filer.Execute());
        QCOMPARE(filer.Stream()->PageCount(), 2);
        const QImage streamShort = ReplayPage(*filer.Stream(), 0).copy(area);
        // Two blank pages would be equal as well, so the short text must have left ink before the
        // comparison counts.
        QVERIFY(!InkBox(streamShort, streamShort.rect()).isEmpty());
        QCOMPARE(ReplayPage(*filer.Stream(), 1).copy(area), streamShort);

        // The row's name is part of the file name, so each row keeps its own PDF.
        const QString pdf =
            m_dir.filePath(QStringLiteral("long-%1.pdf").arg(QTest::currentDataTag()));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = draw;
        QVERIFY(printer.Execute());
        QCOMPARE(PdfPageCount(pdf), 2);
        const QImage pdfShort = RasterisePdfPage(pdf, 1, m_dir.path()).copy(area);
        // The same guard against two blank pages, now for the PDF.
        QVERIFY(!InkBox(pdfShort, pdfShort.rect()).isEmpty());
        QCOMPARE(RasterisePdfPage(pdf, 2, m_dir.path()).copy(area), pdfShort);
    }

    // A negative width counts hundredths of an inch: -1 is 3 pixels at 300 dpi, 1.5 rounded to 2
    // at 150, and 0.72 drawn as 1 at 72. On the printer -1 is 12 device pixels of 1200 dpi, which
    // show as 3 in the page rasterised at 300; `pixels` is counted in the image.
    void penWidths_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        QTest::newRow("1/100 inch at 300 dpi") << false << 300 << -1 << 3;
        QTest::newRow("1/100 inch at 72 dpi is still a pixel") << false << 72 << -1 << 1;
        QTest::newRow("1/100 inch at 150 dpi") << false << 150 << -1 << 2;
        QTest::newRow("1/10 inch at 300 dpi") << false << 300 << -10 << 30;
        QTest::newRow("0 is the thinnest line") << false << 300 << 0 << 1;
        QTest::newRow("positive widths are device pixels") << false << 300 << 2 << 2;
        QTest::newRow("1/100 inch on the printer") << true << 1200 << -1 << 3;
    }

    void penWidths()
    {
        QFETCH(bool, printer);
        QFETCH(int, dpi);
        QFETCH(int, width);
        QFETCH(int, pixels);
        // A level line one inch long; its thickness is measured across its middle, away from the
        // shape of its ends.
        auto draw = [width](TReport& r) {
            r.SetPen(clBlack, TPenStyle::psSolid, width, TPenMode::pmCopy);
            r.MoveTo(1.0, 1.0);
            r.LineTo(2.0, 1.0);
        };
        QImage image;
        int imageDpi = dpi;
        if (printer) {
            const QString pdf = m_dir.filePath(QStringLiteral("pen.pdf"));
            TReportPrinter report;
            report.SetOutputFileName(pdf);
            report.SetPaperSize(PaperLetter);
            report.OnPrint = draw;
            QVERIFY(report.Execute());
            QCOMPARE(report.XDPI(), dpi);
            image = RasterisePdfPage(pdf, 1, m_dir.path());
            // The PDF is rasterised at Dpi whatever the printer's own resolution, so positions in
            // the image must use that figure and not 1200.
            imageDpi = Dpi;
        } else {
            TReportFiler report(dpi);
            report.SetPaperSize(PaperLetter);
            report.OnPrint = draw;
            QVERIFY(report.Execute());
            image = ReplayPage(*report.Stream(), 0);
        }
        const int column = qRound(1.5 * imageDpi);
        const int row = qRound(1.0 * imageDpi);
        // Forty pixels each way hold the thickest line, 30 pixels, with paper on both sides. At 72
        // dpi the line is at row 72, so the range starts at 32, still on the page.
        const auto [s, e] = InkRun(image, false, column, row - 40, row + 40, TInk::Dark);
        // For a missing line e - s would be 0; checking the start first tells "no line" from
        // "wrong width".
        QVERIFY(s >= 0);
        QCOMPARE(e - s, pixels);
    }

    // `expected` is the text on the last page. %p stands for the page number and %0, %1 for the
    // status lines counted from 0; an empty line still leaves the characters around it, as the two
    // carriage returns in the first row show.
    void statusText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page and two empty lines")
            << QStringLiteral("Printing Page %p\r%0\r%1") << QStringList{QString(), QString()} << 1
            << QStringLiteral("Printing Page 1\r\r");
        QTest::newRow("lines and page")
            << QStringLiteral("%0 / %1 on %p") << QStringList{"first", "second"} << 3
            << QStringLiteral("first / second on 3");
        QTest::newRow("a missing line is empty")
            << QStringLiteral("%0|%1|") << QStringList{"only"} << 2 << QStringLiteral("only||");
        QTest::newRow("other percent signs stay")
            << QStringLiteral("100% %q %") << QStringList{} << 1 << QStringLiteral("100% %q %");
    }

    // The label shows the format with its lines and the page, refreshed at
    // every new page, carriage returns as line breaks.
    void statusText()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, lines);
        QFETCH(int, pages);
        QFETCH(QString, expected);
        // Declared before the report, so it is destroyed after it; the report is given its
        // address.
        QLabel label;
        TReportFiler report;
        report.SetStatusLabel(&label);
        QStringList shown;
        // The format is set only once the run has begun, so the first text noted in OnPrint shows
        // that the label is refreshed after this handler too.
        report.OnBeforePrint = [&](TReport& r) {
            r.StatusFormat = format;
            r.StatusText = lines;
        };
        report.OnPrint = [&](TReport& r) {
            shown << label.text();
            for (int page = 2; page <= pages; ++page) {
                r.NewPage();
                shown << label.text();
            }
        };
        QVERIFY(report.Execute());
        // The report's own string keeps the carriage returns; only the text put on the label has
        // them turned into line feeds.
        QCOMPARE(report.StatusString(), expected);
        QString asShown = expected;
        asShown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QCOMPARE(shown.size(), pages);
        QCOMPARE(shown.last(), asShown);
        // Holds for the row with three pages and %p; it catches a label that was filled once and
        // not renewed.
        if (format.contains(QLatin1String("%p")) && pages > 1)
            QVERIFY(shown.first() != shown.last());
    }

    // A run: the first page is open for OnBeforePrint, OnPrint follows, every
    // NewPage adds a page; a failure in OnPrint abandons the run and is
    // passed on, leaving no file.
    void runs()
    {
        TReportFiler filer;
        QStringList calls;
        filer.OnBeforePrint = [&](TReport& r) {
            // Printing() is written as 1 when true, so "before 1 1" means page 1 and a run in
            // progress.
            calls << QStringLiteral("before %1 %2").arg(r.CurrentPage()).arg(r.Printing());
        };
        filer.OnPrint = [&](TReport& r) {
            calls << QStringLiteral("print %1").arg(r.CurrentPage());
            r.NewPage();
            r.NewPage();
        };
        QVERIFY(filer.Execute());
        QCOMPARE(calls, QStringList({"before 1 1", "print 1"}));
        QVERIFY(!filer.Printing());
        // The page number outlives the run: it still tells the number of the last page.
        QCOMPARE(filer.CurrentPage(), 3);
        // Keeps hold of the stream over the next run. The count drops from 3 to 1 through this
        // same pointer, so the filer empties and refills one stream, and whoever holds it sees its
        // pages change.
        const std::shared_ptr<TPageStream> stream = filer.Stream();
        QCOMPARE(stream->PageCount(), 3);
        // A second run starts a fresh stream of pages.
        filer.OnPrint = nullptr;
        // Without an OnPrint handler a run still yields its one opened page. OnBeforePrint is
        // called again here, but `calls` has already been compared.
        QVERIFY(filer.Execute());
        QCOMPARE(stream->PageCount(), 1);

        const QString pdf = m_dir.filePath(QStringLiteral("failed.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        // Draws before it throws, so that there is a started page to discard.
        printer.OnPrint = [](TReport& r) {
            r.Rectangle(1, 1, 2, 2);
            throw std::runtime_error("label failed");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, printer.Execute());
        QVERIFY(!printer.Printing());
        QVERIFY(!QFileInfo::exists(pdf));
        // The Hidden flag is needed to list names that begin with a dot, which entryList() leaves
        // out by default.
        QCOMPARE(
            QDir(m_dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
            QStringList());

        TReportPrinter unknown;
        // Setting an unknown name is accepted; the error comes from Execute().
        unknown.SetPrinterName(QStringLiteral("NoSuchPrinterHere"));
        QVERIFY_THROWS_EXCEPTION(EReportError, unknown.Execute());
    }

    // A line composed from glyphs shaped once equals the line a text layout
    // shapes, in faces that kern pairs and in one that does not; a face that
    // joins characters into a ligature, marks, controls and right-to-left
    // text are shaped, not composed.
    void composedLinesEqualShaped_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("kerns");   // "11", "AV" or "To" kerned in this face
        QTest::addColumn<bool>("ligates"); // "fi" one glyph
        QTest::newRow("sans") << QStringLiteral("Liberation Sans") << false << true << false;
        QTest::newRow("sans bold") << QStringLiteral("Liberation Sans") << true << true << false;
        QTest::newRow("serif") << QStringLiteral("Liberation Serif") << false << true << false;
        QTest::newRow("mono") << QStringLiteral("Liberation Mono") << false << false << false;
        QTest::newRow("ligatures") << QStringLiteral("DejaVu Sans") << false << true << true;
    }

    void composedLinesEqualShaped()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, kerns);
        QFETCH(bool, ligates);
        QFont face(family);
        face.setPixelSize(1000);
        face.setBold(bold);
        face.setHintingPreference(QFont::PreferNoHinting);
        face.setStyleStrategy(QFont::ForceOutline);
        QCOMPARE(QFontInfo(face).family(), family);

        const auto shaped = [&](const QString& text) {
            TGlyphComposer::TLine line;
            [&] { QVERIFY(TGlyphComposer::Shape(face, text, &line)); }();
            return line;
        };
        const auto pairKerned = [&](const QString& pair) {
            return shaped(pair).Advance !=
                   shaped(pair.left(1)).Advance + shaped(pair.mid(1)).Advance;
        };
        QCOMPARE(pairKerned(QStringLiteral("11")) || pairKerned(QStringLiteral("AV")) ||
                     pairKerned(QStringLiteral("To")),
                 kerns);

        TGlyphComposer composer;
        // The composer checks the first text of a face against the shaped
        // line itself; the texts after it are compared here.
        TGlyphComposer::TLine line;
        QVERIFY(composer.Compose(family, face, QStringLiteral("No. 1"), &line));
        const QStringList texts{
            QStringLiteral("No. 11"),
            QStringLiteral("No. 1011"),
            QStringLiteral("AVATAR To"),
            QStringLiteral("Lot 0098 "),
            QStringLiteral(" 7"),
            QStringLiteral("1"),
            QStringLiteral("Wide text cut "),
            QStringLiteral("Zoë £12,50 (x²)"),
            QStringLiteral("Ωμέγα 3"),
            QStringLiteral("(Жук)"),
            QStringLiteral("1 Ab"),
            QStringLiteral("fi"),
            QStringLiteral("office"),
        };
        int composed = 0;
        for (const QString& text : texts) {
            TGlyphComposer::TLine c;
            if (!composer.Compose(family, face, text, &c)) {
                QVERIFY2(ligates && text.contains(QStringLiteral("fi")), qPrintable(text));
                continue;
            }
            ++composed;
            const TGlyphComposer::TLine s = shaped(text);
            QCOMPARE(c.Runs.size(), s.Runs.size());
            for (qsizetype r = 0; r < s.Runs.size(); ++r) {
                QCOMPARE(c.Runs[r].glyphIndexes(), s.Runs[r].glyphIndexes());
                QCOMPARE(c.Runs[r].positions(), s.Runs[r].positions());
                QVERIFY(c.Runs[r].rawFont() == s.Runs[r].rawFont());
                QCOMPARE(c.Runs[r].boundingRect(), s.Runs[r].boundingRect());
                QCOMPARE(c.Runs[r].flags(), s.Runs[r].flags());
            }
            QCOMPARE(c.Ascent, s.Ascent);
            QCOMPARE(c.Advance, s.Advance);
            QCOMPARE(c.Advance, QFontMetricsF(face).horizontalAdvance(text));
            QCOMPARE(c.GlyphInk, s.GlyphInk);
        }
        QCOMPARE(composed, ligates ? texts.size() - 2 : texts.size());
        QCOMPARE(composer.MismatchCount(), 0);

        // Shaped, never composed: a combining mark, a control, right-to-left
        // text, two scripts (two runs), and a text longer than the composer
        // takes.
        for (const QString& text : {QStringLiteral("e\u0301"), QStringLiteral("1\t2"),
                                    QStringLiteral("\u05E9\u05DC"), QStringLiteral("Ωμέγα Жук"),
                                    QString(TGlyphComposer::MaxLength + 1, QLatin1Char('1'))})
            QVERIFY2(!composer.Compose(family, face, text, &line), qPrintable(text));
    }

    // Sizes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792. An L at the
    // end of the code swaps the sides. The empty size in the last row marks a code that selects no
    // paper.
    void paperSizes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("LTR") << QStringLiteral("LTR") << QSizeF(612, 792);
        QTest::newRow("LTRL") << QStringLiteral("LTRL") << QSizeF(792, 612);
        QTest::newRow("A4") << QStringLiteral("A4") << QSizeF(595.28, 841.89);
        QTest::newRow("A4L") << QStringLiteral("A4L") << QSizeF(841.89, 595.28);
        QTest::newRow("A5") << QStringLiteral("A5") << QSizeF(419.53, 595.28);
        QTest::newRow("another code keeps the paper") << QStringLiteral("ENV10") << QSizeF();
    }

    // The paper code sets paper and orientation alike for the PDF and the
    // page stream; drawing in inches stays in sheet inches when landscape.
    void paperSizes()
    {
        QFETCH(QString, code);
        QFETCH(QSizeF, points);
        const int number = TReport::PaperNumberForCode(code);
        const TOrientation orientation = TReport::OrientationForCode(code);

        const QString pdf = m_dir.filePath(QStringLiteral("paper.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(number);
        printer.SetOrientation(orientation);
        printer.OnPrint = [](TReport& r) {
            r.SetBrush(clBlack, TBrushStyle::bsSolid);
            r.Rectangle(0.5, 0.5, 1.0, 1.0);
        };
        QVERIFY(printer.Execute());

        TReportFiler filer;
        filer.SetPaperSize(number);
        filer.SetOrientation(orientation);
        // Used only when no paper number is set. The row with the unknown code expects it, 5 x 72
        // = 360 by 504 points; the other rows must ignore it.
        filer.SetFallbackPageSize(QSizeF(5, 7));
        filer.OnPrint = printer.OnPrint;
        QVERIFY(filer.Execute());

        const QSizeF pdfSize = PdfPageSizePoints(pdf);
        const QSizeF streamSize = filer.Stream()->PageSizeInches * 72;
        // A default QSizeF is empty, so this branch takes the unknown code alone; its paper number
        // is 0 and there is no known PDF size to compare.
        if (points.isEmpty()) {
            QCOMPARE(number, 0);
            QVERIFY(!pdfSize.isEmpty()); // whatever the printer had
            QVERIFY(std::abs(streamSize.width() - 360) < 0.5);
            QVERIFY(std::abs(streamSize.height() - 504) < 0.5);
            return;
        }
        for (const QSizeF& size : {pdfSize, streamSize}) {
            // Half a point leaves room for the rounding of the A sizes, which are not whole
            // points.
            QVERIFY2(std::abs(size.width() - points.width()) < 0.5 &&
                         std::abs(size.height() - points.height()) < 0.5,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        // The report's own page measures must turn with the orientation as the file does.
        QCOMPARE(printer.PageWidth() * 72 > printer.PageHeight() * 72,
                 points.width() > points.height());
        const QImage page = RasterisePdfPage(pdf, 1, m_dir.path());
        // Row 0.75 passes through the middle of the square, which must lie 0.5 to 1.0 inches from
        // the left edge of the sheet in either orientation.
        const auto [s, e] = InkRun(page, true, Px(0.75), 0, Px(2), TInk::Dark);
        QVERIFY(std::abs(s - Px(0.5)) <= 1 && std::abs(e - Px(1.0)) <= 1);
    }

    void polygonPoints_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("2 points refused") << 2 << false;
        QTest::newRow("3 points") << 3 << true;
        QTest::newRow("60 points") << 60 << true;
        QTest::newRow("61 points refused") << 61 << false;
    }

    // The return value and the drawing must agree: a refused polygon returns false and leaves the
    // paper blank, an accepted one returns true and is filled.
    void polygonPoints()
    {
        QFETCH(int, count);
        QFETCH(bool, drawn);
        TReportFiler report(100);
        bool accepted = false;
        report.OnPrint = [&](TReport& r) {
            r.SetBrush(clBlack, TBrushStyle::bsSolid);
            QPolygon points;
            for (int i = 0; i < count; ++i) {
                // 2 * M_PI makes the whole product floating point, so i / count is not cut to 0 by
                // whole division.
                const double a = 2 * M_PI * i / count;
                // The corners lie on a circle of 50 pixels around (200, 200). With three or more
                // of them the centre is well inside the polygon, so that one pixel tells whether
                // it was filled.
                points << QPoint(200 + qRound(50 * std::cos(a)), 200 + qRound(50 * std::sin(a)));
            }
            accepted = r.PolygonPixels(points);
        };
        QVERIFY(report.Execute());
        QCOMPARE(accepted, drawn);
        const QImage image = ReplayPage(*report.Stream(), 0);
        QCOMPARE(IsInk(image.pixel(200, 200), TInk::Dark), drawn);
    }

    // A label's cell (1..3, 1..2 inches at 300 dpi) is clipped by the first
    // drawing that may mark past it, counting the pen, a miter, a text's box
    // or ink, a metafile without an extent, the clips pushed and the mirror;
    // a drawing inside leaves it unclipped.
    void cellClipsWhatReachesPast()
    {
        struct TCase
        {
            const char* Name;
            std::function<void(TReport&)> Draw;
            bool Clipped;
        };
        const auto solid = [](TReport& r, int pen) {
            r.SetBrush(clBlack, TBrushStyle::bsSolid);
            r.SetPen(clBlack, pen > 0 ? TPenStyle::psSolid : TPenStyle::psClear, std::max(pen, 1),
                     TPenMode::pmCopy);
        };
        const auto inside = [](const QRectF&) { return QRectF(400, 400, 100, 100); };
        const std::vector<TCase> cases = {
            {"box inside", [&](TReport& r) { solid(r, 1); r.Rectangle(1.5, 1.2, 2.5, 1.8); }, false},
            {"box filling the cell", [&](TReport& r) { solid(r, 0); r.Rectangle(1, 1, 3, 2); },
             false},
            {"thin frame on the cell's edge", [&](TReport& r) { solid(r, 1); r.Rectangle(1, 1, 3, 2); },
             false},
            {"even pen on the cell's edge", [&](TReport& r) { solid(r, 2); r.Rectangle(1, 1, 3, 2); },
             true},
            {"box past the cell", [&](TReport& r) { solid(r, 0); r.Rectangle(2.5, 1.5, 3.1, 1.8); },
             true},
            {"thick line along the cell",
             [&](TReport& r) {
                 solid(r, 10);
                 r.MoveTo(1.5, 1.5);
                 r.LineTo(3.0, 1.5);
             },
             false},
            {"thick line by the cell's edge",
             [&](TReport& r) {
                 solid(r, 10);
                 r.MoveTo(1.5, 1.01);
                 r.LineTo(2.5, 1.01);
             },
             true},
            // Its right edge 2 pixels inside, its outline's corners 1 past.
            {"polygon's outline past the cell",
             [&](TReport& r) {
                 solid(r, 6);
                 r.PolygonPixels(QPolygon(
                     {QPoint(600, 400), QPoint(898, 400), QPoint(898, 500), QPoint(600, 500)}));
             },
             true},
            {"polygon inside",
             [&](TReport& r) {
                 solid(r, 6);
                 r.PolygonPixels(QPolygon({QPoint(600, 400), QPoint(800, 450), QPoint(600, 500)}));
             },
             false},
            {"text in its box", [&](TReport& r) { r.TextRect(1.2, 1.2, 2.8, 1.8, 1.3, 1.3, "Cell"); },
             false},
            {"text box past the cell",
             [&](TReport& r) { r.TextRect(2.5, 1.2, 3.5, 1.8, 2.6, 1.3, "Cell"); }, true},
            {"text inside", [&](TReport& r) { r.TextOut(1.2, 1.2, "Cell"); }, false},
            {"text running past",
             [&](TReport& r) { r.TextOut(2.5, 1.2, "A text longer than the cell"); }, true},
            {"bitmap inside",
             [&](TReport& r) { r.StretchBitmap(1.5, 1.5, 2, 1.9, QImage(4, 4, QImage::Format_RGB32)); },
             false},
            {"metafile without an extent",
             [&](TReport& r) { r.StretchMetafile(1.5, 1.5, 2, 1.9, [](QPainter&, const QRectF&) {}); },
             true},
            {"metafile inside its extent",
             [&](TReport& r) {
                 r.StretchMetafile(1.5, 1.5, 2, 1.9, [](QPainter&, const QRectF&) {}, inside);
             },
             false},
            {"past the cell, inside a clip",
             [&](TReport& r) {
                 r.PushClipRect(1.2, 1.2, 2.8, 1.8);
                 solid(r, 0);
                 r.Rectangle(0, 0, 4, 4);
                 r.PopClip();
             },
             false},
            // Mirrored about x = 1.5: 0.8..1.2 lands on 1.8..2.2, inside;
            // 1.9..2.3 lands on 0.7..1.1, past the cell.
            {"mirrored into the cell",
             [&](TReport& r) {
                 r.BeginMirror(1, 2);
                 solid(r, 0);
                 r.Rectangle(0.8, 1.2, 1.2, 1.8);
                 r.EndMirror();
             },
             false},
            {"mirrored out of the cell",
             [&](TReport& r) {
                 r.BeginMirror(1, 2);
                 solid(r, 0);
                 r.Rectangle(1.9, 1.2, 2.3, 1.8);
                 r.EndMirror();
             },
             true},
        };
        TReportFiler report(Dpi);
        QStringList wrong;
        report.OnPrint = [&](TReport& r) {
            for (const TCase& c : cases) {
                r.BeginCell(1, 1, 3, 2);
                c.Draw(r);
                if (r.CellClipped() != c.Clipped)
                    wrong << QString::fromLatin1(c.Name);
                r.EndCell();
                // Closed, nothing waits for the next drawing.
                solid(r, 0);
                r.Rectangle(0, 0, 4, 4);
                if (r.CellClipped())
                    wrong << QStringLiteral("after ") + QString::fromLatin1(c.Name);
            }
        };
        QVERIFY(report.Execute());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // An aborted PDF run writes nothing: no file where none was, the old
    // contents where one was, and no work file left behind.
    void abortLeavesNoPdf()
    {
        const QString fresh = m_dir.filePath(QStringLiteral("aborted.pdf"));
        const QString existing = m_dir.filePath(QStringLiteral("kept.pdf"));
        {
            QFile f(existing);
            // The inner block closes the file, so its contents are on disk before a report gets to
            // work on the same name.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old contents");
        }
        for (const QString& target : {fresh, existing}) {
            TReportPrinter report;
            report.SetOutputFileName(target);
            int pagesAfterAbort = 0;
            // Abort() does not leave the handler, so label code goes on drawing. Those calls must
            // be harmless, and NewPage() must no longer count: the page stays 2.
            report.OnPrint = [&](TReport& r) {
                DrawKnownPage(r);
                r.NewPage();
                DrawKnownPage(r);
                r.Abort();
                r.NewPage();
                pagesAfterAbort = r.CurrentPage();
                DrawKnownPage(r);
            };
            // An abort makes Execute() return false, unlike a failure in the handler, which comes
            // out as an exception.
            QVERIFY(!report.Execute());
            QVERIFY(report.Aborted());
            QCOMPARE(pagesAfterAbort, 2);
        }
        // Looked at after the loop, when both reports are destroyed, so anything written at that
        // moment would be noticed as well.
        QVERIFY(!QFileInfo::exists(fresh));
        QFile kept(existing);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old contents"));
        QCOMPARE(
            QDir(m_dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
            QStringList());

        // Aborting a preview leaves no pages either.
        TReportFiler filer;
        filer.OnPrint = [](TReport& r) {
            DrawKnownPage(r);
            r.Abort();
        };
        QVERIFY(!filer.Execute());
        // The page finished before the abort is dropped too; the stream is left empty rather than
        // partly filled.
        QCOMPARE(filer.Stream()->PageCount(), 0);
    }

    // Through the spooler: a two-page job arrives as a two-page PDF with the
    // marks in place; an aborted job never arrives: it creates no job, and a
    // job queued after it arrives while nothing of the aborted one does.
    void spoolerJobs()
    {
        if (!QPrinterInfo::availablePrinterNames().contains(SpoolQueue))
            QSKIP("no CUPS queue QuillmarkPDF: skipped");
        const QStringList folders = CupsPdfFolders();
        // The process number keeps the titles apart from those of other runs whose files may lie
        // in the same folders.
        const QString tag = QString::number(QCoreApplication::applicationPid());
        const QString twoPagesTitle = QStringLiteral("QmReportTwoPages") + tag;
        const QString abortedTitle = QStringLiteral("QmReportAborted") + tag;
        const QString markerTitle = QStringLiteral("QmReportMarker") + tag;

        // The files present beforehand are noted so that Arrived() can leave them out.
        TFileSet before = PdfFilesIn(folders);
        TReportPrinter twoPages;
        twoPages.SetPrinterName(SpoolQueue);
        twoPages.SetTitle(twoPagesTitle);
        twoPages.SetPaperSize(PaperLetter);
        twoPages.SetOrientation(TOrientation::poPortrait);
        twoPages.OnPrint = [](TReport& r) {
            DrawKnownPage(r);
            r.NewPage();
            r.SetBrush(clBlack, TBrushStyle::bsSolid);
            r.Rectangle(2.0, 2.0, 3.0, 3.0);
        };
        QVERIFY(twoPages.Execute());
        const int job = twoPages.JobId();
        QVERIFY(job > 0);
        // The spooler works in its own time, so both conditions are polled for up to 20 seconds:
        // the job is done and its file is there.
        QTRY_VERIFY_WITH_TIMEOUT(JobDone(job) && !Arrived(before, folders, twoPagesTitle).isEmpty(),
                                 20000);
        QStringList arrived = Arrived(before, folders, twoPagesTitle);
        QCOMPARE(arrived.size(), 1);
        const int pages = PdfPageCount(arrived.first());
        const QImage page = RasterisePdfPage(arrived.first(), 1, m_dir.path());
        // Removed before the checks, because a failing QCOMPARE returns at once and would leave
        // the file in the user's folder.
        QFile::remove(arrived.first());
        QCOMPARE(pages, 2);
        const auto [s, e] = InkRun(page, true, Px(1.25), Px(0.5), Px(2.5), TInk::Dark);
        QVERIFY2(std::abs(s - Px(1.0)) <= 1 && std::abs(e - Px(2.0)) <= 1,
                 qPrintable(QStringLiteral("rectangle at %1..%2").arg(s).arg(e)));

        before = PdfFilesIn(folders);
        TReportPrinter aborted;
        aborted.SetPrinterName(SpoolQueue);
        aborted.SetTitle(abortedTitle);
        aborted.OnPrint = [](TReport& r) {
            DrawKnownPage(r);
            r.NewPage();
            DrawKnownPage(r);
            r.Abort();
        };
        QVERIFY(!aborted.Execute());
        // The spooled run has a job number above 0; here 0 shows that no job was made.
        QCOMPARE(aborted.JobId(), 0);

        // One cannot wait for something not to come. This later job serves as the signal: once its
        // file has arrived, an earlier job has had its chance.
        TReportPrinter marker;
        marker.SetPrinterName(SpoolQueue);
        marker.SetTitle(markerTitle);
        marker.OnPrint = [](TReport& r) { r.Rectangle(1, 1, 2, 2); };
        QVERIFY(marker.Execute());
        const int markerJob = marker.JobId();
        QTRY_VERIFY_WITH_TIMEOUT(
            JobDone(markerJob) && !Arrived(before, folders, markerTitle).isEmpty(), 20000);
        arrived = Arrived(before, folders, markerTitle);
        QCOMPARE(arrived.size(), 1);
        const int markerPages = PdfPageCount(arrived.first());
        QFile::remove(arrived.first());
        QCOMPARE(markerPages, 1);
        // Meaningful only after the marker's arrival, so it has to stay last.
        QCOMPARE(Arrived(before, folders, abortedTitle), QStringList());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QM_TEST_MAIN(TestReport)
#include "tst_report.moc"
