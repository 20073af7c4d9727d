// Print runs that produce paper: `qmtool print` to PDF files (pages, label
// places, skipped positions, nudges from the command line and from the
// preferences, paper, real text, its errors), the main window's print
// command and fine-tuning entry, and runs through the CUPS PDF queue: a
// design printed from the print dialog arrives where the sheet picture
// showed it and matches `qmtool print` of the same design; Cancel during
// printing with its question. The spooler cases skip when the queue
// QuillmarkPDF is not there.
#include "MetafileTestSupport.h"
#include "PrintingTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "objects/LabelObjects.h"
#include "objects/TGImage.h"
#include "objects/TGLabelShapes.h"
#include "platform/Component.h"
#include "platform/Directories.h"
#include "platform/IniFile.h"
#include "platform/Printers.h"
#include "platform/TSpinButton.h"
#include "printing/PrinterChoice.h"
#include "printing/TLabelPrinter.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPrintFineTune.h"
#include "report/TReportPrinter.h"
#include "shell/TQMMainScreen.h"
#include "surface/TGQuillmarkPanel.h"
#include "tool/PrintCommand.h"
#include "ToolCommandSupport.h"

#include <QAction>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTextStream>
#include <QToolButton>

using namespace qm;
using namespace printtest;

namespace {

using qmtest::TToolRun;

TToolRun Print(const QStringList& args)
{
    return qmtest::RunQmtool(QStringList{QStringLiteral("print")} + args);
}

// A label file: a black rectangle near the label's corner and, with a
// caption, a probe that prints it as text below its own small box.
void WriteLabelFile(const QString& fileName, const TLabelLayout& layout,
                    const QString& caption = QString(), const QRect& bounds = QRect(4, 4, 40, 20))
{
    TComponent owner;
    TGQuillmarkPanel panel(&owner);
    auto* box = new TGLabelShapes(&owner);
    box->SetName(QStringLiteral("Component1"));
    box->SetParent(&panel);
    box->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    box->Brush().SetColor(clBlack);
    box->Loaded();
    if (!caption.isEmpty()) {
        auto* probe = new TProbe(&owner);
        probe->SetName(QStringLiteral("Component2"));
        probe->SetParent(&panel);
        probe->SetBounds(60, 4, 8, 8);
        probe->SetCaption(caption);
    }
    TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

// Compares the whole queue name with the installed printers. Tests that spool call this first and
// skip when it returns false.
bool HaveQueue()
{
    return QPrinterInfo::availablePrinterNames().contains(SpoolQueue);
}

QString TakeArrivedPdf(const TFileSet& before, int job, const QString& copyTo)
{
    return TakeJobPdf(before, job, TLabelPrinter::JobTitle, copyTo);
}

// The job that `qmtool print --printer` reports ("... (job 12)"); 0 without one.
int ToolJob(const TToolRun& run)
{
    return QRegularExpression(QStringLiteral("\\(job (\\d+)\\)"))
        .match(run.Out)
        .captured(1)
        .toInt();
}

// Two pages' label boxes agree within `slack` pixels.
bool SameBoxes(const std::vector<QRect>& a, const std::vector<QRect>& b, int slack, QString* why)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A position has to be inked on both pages or on neither. Two empty boxes count as equal
        // and are passed over below, as their edges mean nothing.
        if (a[i].isEmpty() != b[i].isEmpty()) {
            *why = QStringLiteral("position %1: one empty").arg(i);
            return false;
        }
        if (a[i].isEmpty())
            continue;
        // QMargins serves as a holder for four distances, one for each edge. Comparing edges
        // rather than position and size keeps a shift and a growth from hiding each other.
        const QMargins d(std::abs(a[i].left() - b[i].left()), std::abs(a[i].top() - b[i].top()),
                         std::abs(a[i].right() - b[i].right()),
                         std::abs(a[i].bottom() - b[i].bottom()));
        if (d.left() > slack || d.top() > slack || d.right() > slack || d.bottom() > slack) {
            *why = QStringLiteral("position %1: %2,%3 %4x%5 against %6,%7 %8x%9")
                       .arg(i)
                       .arg(a[i].x())
                       .arg(a[i].y())
                       .arg(a[i].width())
                       .arg(a[i].height())
                       .arg(b[i].x())
                       .arg(b[i].y())
                       .arg(b[i].width())
                       .arg(b[i].height());
            return false;
        }
    }
    return true;
}

// The positions 0 to count - 1 in rising order without the skipped ones. Numbers here count from
// 0, whereas --skip counts from 1: `--skip 2,5-7` corresponds to {1, 4, 5, 6}.
std::vector<int> AllBut(int count, std::vector<int> skipped)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        if (std::find(skipped.begin(), skipped.end(), i) == skipped.end())
            v.push_back(i);
    return v;
}

// A started main window (its start message boxes answered by `boxes`).
std::unique_ptr<TQMMainScreen> StartWindow()
{
    auto w = std::make_unique<TQMMainScreen>();
    w->show();
    // The lambda again gives the QTRY macro a void function to return from. After a timeout the
    // failure is recorded and the window is still returned, so callers don't get a null pointer.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(w->FirstActivationDone(), 10000); }();
    return w;
}

} // namespace

using TPositionsPerPage = std::vector<std::vector<int>>;
// One inner list per expected page, holding the 0-based positions with ink. The declaration makes
// the type usable as a test data column. It specialises a Qt template and therefore stands at
// global scope, after the unnamed namespace.
Q_DECLARE_METATYPE(TPositionsPerPage)

class TestPrintRun : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object, and the tests reuse fixed file names in it. A test
    // that checks that no PDF was written must therefore first make sure that no earlier data row
    // left one.
    QTemporaryDir m_dir;
    QString File(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        RegisterLabelObjects();
        RegisterProbe();
    }
    void init() { FreshPrintingStart(); }

    // `options` are added to a fixed command line, `pages` lists the inked positions page by page,
    // and `said` is the start of the success message up to the PDF's path.
    void pagesAndPositions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<TPositionsPerPage>("pages");
        QTest::addColumn<QString>("said");
        const std::vector<int> all = AllBut(30, {});
        // Without --labels the run takes its count from the sheet: 3 across by 10 down gives 30.
        QTest::newRow("one full sheet by default")
            << QStringList{} << TPositionsPerPage{all} << "30 labels on 1 page to ";
        QTest::newRow("30") << QStringList{"--labels", "30"} << TPositionsPerPage{all}
                            << "30 labels on 1 page to ";
        QTest::newRow("31: one label on a second page")
            << QStringList{"--labels", "31"} << TPositionsPerPage{all, {0}}
            << "31 labels on 2 pages to ";
        // A count that is an exact multiple of the sheet is the edge case: 60 / 30 = 2 pages, and
        // the last full page must not start another.
        QTest::newRow("60: no blank third page")
            << QStringList{"--labels", "60"} << TPositionsPerPage{all, all}
            << "60 labels on 2 pages to ";
        // Skipping applies to each page, not just the first. Four of 30 positions are left out, so
        // 26 labels fit on page one and the other 4 go to the first free positions of page two: 0,
        // 2, 3 and 7, passing over 1 and 4 to 6.
        QTest::newRow("skip 2 and 5-7") << QStringList{"--labels", "30", "--skip", "2,5-7"}
                                        << TPositionsPerPage{AllBut(30, {1, 4, 5, 6}), {0, 2, 3, 7}}
                                        << "30 labels on 2 pages to ";
        // The message has to use the singular for both words here.
        QTest::newRow("one label")
            << QStringList{"--labels", "1"} << TPositionsPerPage{{0}} << "1 label on 1 page to ";
    }
    void pagesAndPositions()
    {
        QFETCH(QStringList, options);
        QFETCH(TPositionsPerPage, pages);
        QFETCH(QString, said);
        const QString design = File(QStringLiteral("positions.qm"));
        const QString pdf = File(QStringLiteral("positions.pdf"));
        WriteLabelFile(design, Layout3x10());
        // Explicit zero nudges take precedence over the preferences, so the positions measured
        // below depend on the layout alone.
        const TToolRun run =
            Print(QStringList{design, "--pdf", pdf, "--nudge", "0,0,0,0"} + options);
        // The error text is compared before the status, so that a failing run shows its message in
        // the test log and not just a number.
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, said + pdf + QLatin1Char('\n'));
        QCOMPARE(PdfPageCount(pdf), int(pages.size()));
        const std::vector<QImage> raster = RasterisePdf(pdf, m_dir.path());
        // The loop below indexes `raster` by expected page, so the sizes have to agree first;
        // QCOMPARE leaves the function if they don't.
        QCOMPARE(raster.size(), pages.size());
        for (std::size_t k = 0; k < pages.size(); ++k)
            QCOMPARE(InkedPositions(raster[k], Layout3x10()), pages[k]);
        // The rectangle of the top-left label: 4/96 inch into the label,
        const QRect first = LabelInk(raster[0], Layout3x10())[0];
        // 40 x 20 design pixels; its 1/100 inch outline is centred on the edge.
        const double edge = 0.005 * Dpi;
        // With 300 pixels to the inch, `edge` is 1.5. The left side is expected at (0.188 +
        // 0.0417) * 300 - 1.5, about 67.4, and the top at (0.5 + 0.0417) * 300 - 1.5 = 161. One
        // pixel of tolerance absorbs the rounding to whole pixels.
        QVERIFY2(std::abs(first.left() - ((0.188 + 4 / 96.0) * Dpi - edge)) <= 1 &&
                     std::abs(first.top() - ((0.5 + 4 / 96.0) * Dpi - edge)) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(first.left()).arg(first.top())));
        // Half the outline lies outside the rectangle on both sides, hence twice `edge`: 125 + 3 =
        // 128 pixels wide and 62.5 + 3 = 65.5 high.
        QVERIFY2(std::abs(first.width() - (40 / 96.0 * Dpi + 2 * edge)) <= 1 &&
                     std::abs(first.height() - (20 / 96.0 * Dpi + 2 * edge)) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(first.width()).arg(first.height())));
    }

    // The tool is not bound by the print dialog's 9999: a longer run fills
    // every page it needs.
    void longRun()
    {
        const QString design = File(QStringLiteral("long.qm"));
        const QString pdf = File(QStringLiteral("long.pdf"));
        WriteLabelFile(design, Layout3x10());
        // 10020 is a multiple of 30 just beyond 9999: 10020 / 30 = 334 full pages.
        const TToolRun run = Print({design, "--pdf", pdf, "--nudge", "0,0,0,0", "--labels", "10020"});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, "10020 labels on 334 pages to " + pdf + QLatin1Char('\n'));
        QCOMPARE(PdfPageCount(pdf), 334);
    }

    // Nudging the top margin by 4 puts every label 1/8 inch lower. A printer
    // gets the fine-tuning of the preferences; a PDF file has the labels
    // where the stock has them; --nudge gives the fine-tuning for either.
    // The printer is the CUPS PDF queue (those rows skip without it).
    void nudges_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("preferences");
        QTest::addColumn<QPointF>("shift");   // inches for every label
        QTest::addColumn<QPointF>("perStep"); // inches per column, per row
        QTest::newRow("PDF, --nudge 4,0,0,0")
            << false << QStringList{"--nudge", "4,0,0,0"} << "" << QPointF(0, 0.125) << QPointF();
        QTest::newRow("PDF, top margin 4 in the preferences: not applied")
            << false << QStringList{} << "TopMarginNudge=4" << QPointF() << QPointF();
        QTest::newRow("PDF, --nudge instead of the preferences")
            << false << QStringList{"--nudge", "0,2,0,0"} << "TopMarginNudge=4"
            << QPointF(2 / 32.0, 0) << QPointF();
        QTest::newRow("PDF, left -3, spacings 2 and -1")
            << false << QStringList{"--nudge", "0,-3,-1,2"} << "" << QPointF(-3 / 32.0, 0)
            << QPointF(2 / 32.0, -1 / 32.0);
        QTest::newRow("printer, top margin 4 in the preferences")
            << true << QStringList{} << "TopMarginNudge=4" << QPointF(0, 0.125) << QPointF();
        QTest::newRow("printer, vertical spacing in the preferences")
            << true << QStringList{} << "VerticalSpacing=-1" << QPointF() << QPointF(0, -1 / 32.0);
        QTest::newRow("printer, --nudge instead of the preferences")
            << true << QStringList{"--nudge", "0,2,0,0"} << "TopMarginNudge=4"
            << QPointF(2 / 32.0, 0) << QPointF();
    }
    void nudges()
    {
        QFETCH(bool, printer);
        QFETCH(QStringList, options);
        QFETCH(QString, preferences);
        QFETCH(QPointF, shift);
        QFETCH(QPointF, perStep);
        if (printer && !HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        const QString design = File(QStringLiteral("nudge.qm"));
        WriteLabelFile(design, Layout3x10());
        const QString plainPdf = File(QStringLiteral("plain.pdf"));
        QCOMPARE(Print({design, "--pdf", plainPdf, "--nudge", "0,0,0,0"}).Status, 0);
        if (!preferences.isEmpty()) {
            QFile ini(PreferencesFileName());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Printer]\n" + preferences.toUtf8() + "\n");
        }
        QString nudgedPdf = File(QStringLiteral("nudged.pdf"));
        if (printer) {
            const TFileSet before = PdfFilesIn(CupsPdfFolders());
            const TToolRun run = Print(QStringList{design, "--printer", SpoolQueue} + options);
            QCOMPARE(run.Status, 0);
            QVERIFY2(ToolJob(run) > 0, qPrintable(run.Out));
            nudgedPdf = TakeArrivedPdf(before, ToolJob(run), nudgedPdf);
            QVERIFY(!nudgedPdf.isEmpty());
        } else {
            QCOMPARE(Print(QStringList{design, "--pdf", nudgedPdf} + options).Status, 0);
        }
        const std::vector<QRect> a =
            LabelInk(RasterisePdf(plainPdf, m_dir.path()).at(0), Layout3x10());
        TLabelLayout moved = Layout3x10();
        moved.TopMargin += shift.y() - 0.1;
        moved.LeftMargin += shift.x() - 0.1;
        moved.VerticalPitch += perStep.y();
        moved.HorizontalPitch += perStep.x();
        const std::vector<QRect> b = LabelInk(RasterisePdf(nudgedPdf, m_dir.path()).at(0), moved);
        // The spooler's PDF is drawn anew from the job: a pixel more allowed.
        const int slack = printer ? 2 : 1;
        for (int i = 0; i < 30; ++i) {
            const int c = i % 3, r = i / 3;
            const QPointF want = (shift + QPointF(c * perStep.x(), r * perStep.y())) * Dpi;
            const QPoint got = b[std::size_t(i)].topLeft() - a[std::size_t(i)].topLeft();
            QVERIFY2(!b[std::size_t(i)].isEmpty() && std::abs(got.x() - want.x()) <= slack &&
                         std::abs(got.y() - want.y()) <= slack,
                     qPrintable(QStringLiteral("label %1 moved %2,%3, not %4,%5")
                                    .arg(i)
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(want.x())
                                    .arg(want.y())));
        }
    }

    void paperAndText()
    {
        const QString design = File(QStringLiteral("a4l.qm"));
        WriteLabelFile(design, GridLayout(3, 4, QStringLiteral("A4L")),
                       QStringLiteral("Quillmark Text 31"));
        const QString pdf = File(QStringLiteral("a4l.pdf"));
        // The sheet holds 3 x 4 = 12 labels, so 13 is the smallest count that needs a second page.
        const TToolRun run = Print({design, "--pdf", pdf, "--labels", "13"});
        QCOMPARE(run.Status, 0);
        const QSizeF points = PdfPageSizePoints(pdf);
        // A4 on its side in points: 297 mm / 25.4 * 72 = 841.89 and 210 mm / 25.4 * 72 = 595.28.
        QVERIFY2(std::abs(points.width() - 841.89) < 1 && std::abs(points.height() - 595.28) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(points.width()).arg(points.height())));
        QCOMPARE(PdfPageCount(pdf), 2);
        // The captions are text in the PDF, with their font embedded.
        const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // One occurrence for each of the 13 labels over both pages. A caption drawn as a picture
        // or as outlines would not be found by pdftotext.
        QCOMPARE(text.count(QStringLiteral("Quillmark Text 31")), 13);
        const QString fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.split(QLatin1Char('\n')).size() >= 3 &&
                     fonts.contains(QLatin1String(" yes ")),
                 qPrintable(fonts));
        // And the text is where the design put it: below the probe's box.
        const std::vector<QImage> raster = RasterisePdf(pdf, m_dir.path());
        // The area begins at the probe's left edge, 60/96 inch into the first label, and at design
        // pixel 13, one below the bottom of the probe's box at 12. That keeps the box from passing
        // for text.
        const QRect textInk =
            InkBox(raster[0], QRect(Px(0.5 + 60 / 96.0), Px(0.5 + 13 / 96.0), Px(1.5), Px(0.3)));
        // Finding ink is not enough: its top also has to lie within 0.1 inch of the box's bottom
        // edge, so that a caption drawn much lower fails.
        QVERIFY2(!textInk.isEmpty() && textInk.top() - Px(0.5 + 12 / 96.0) < Px(0.1),
                 "caption below the probe");
    }

    // A rectangle three times as wide and twice as high as its label (2 x 1
    // inch, 0.5 inch apart both ways) prints up to the middle of the gaps
    // and never onto the neighbouring labels.
    void objectsStayInTheirCells()
    {
        const QString design = File(QStringLiteral("wide.qm"));
        const QString pdf = File(QStringLiteral("wide.pdf"));
        WriteLabelFile(design, GridLayout(2, 2), QString(), QRect(4, 4, 3 * 96, 2 * 96));
        const TToolRun run = Print({design, "--pdf", pdf, "--nudge", "0,0,0,0"});
        QCOMPARE(run.Status, 0);
        const std::vector<QImage> raster = RasterisePdf(pdf, m_dir.path());
        QCOMPARE(raster.size(), std::size_t(1));
        // The first label's ink, up to where its neighbours begin (3 inches
        // across, 2 down): it stops a quarter inch past the label's edges.
        const QRect first = InkBox(raster[0], QRect(0, 0, Px(3.0), Px(2.0)));
        const QRect cell(QPoint(Px(0.5 + 4 / 96.0), Px(0.5 + 4 / 96.0)),
                         QPoint(Px(2.75) - 1, Px(1.75) - 1));
        QVERIFY2(std::abs(first.left() - cell.left()) <= 2 &&
                     std::abs(first.top() - cell.top()) <= 2 &&
                     std::abs(first.right() - cell.right()) <= 1 &&
                     std::abs(first.bottom() - cell.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 to %3,%4")
                                .arg(first.left())
                                .arg(first.top())
                                .arg(first.right())
                                .arg(first.bottom())));
        // The last label's cell reaches as far past its outer edges.
        const QRect last = InkBox(raster[0], QRect(Px(3.0), Px(2.0), Px(5.5), Px(9)));
        QVERIFY2(std::abs(last.right() - (Px(5.25) - 1)) <= 1 &&
                     std::abs(last.bottom() - (Px(3.25) - 1)) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(last.right()).arg(last.bottom())));
    }

    // Labels that run past the sheet are not printed and not counted: one
    // sheet of 2 x 10 at a 2.2-inch pitch on Letter is eight labels.
    void labelsOffTheSheet_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<TPositionsPerPage>("pages");
        QTest::addColumn<QString>("said");
        QTest::newRow("one sheet")
            << QStringList{} << TPositionsPerPage{AllBut(8, {})} << "8 labels on 1 page to ";
        QTest::newRow("20 labels") << QStringList{"--labels", "20"}
                                   << TPositionsPerPage{AllBut(8, {}), AllBut(8, {}), AllBut(4, {})}
                                   << "20 labels on 3 pages to ";
        // Every label below the sheet: refused with its message, no PDF.
        QTest::newRow("none on the sheet")
            << QStringList{} << TPositionsPerPage{}
            << "No label of the label layout lies on the sheet.\n";
    }
    void labelsOffTheSheet()
    {
        QFETCH(QStringList, options);
        QFETCH(TPositionsPerPage, pages);
        QFETCH(QString, said);
        TLabelLayout l = GridLayout(2, 10);
        l.LabelWidth = l.LabelHeight = 2;
        l.HorizontalPitch = 3;
        l.VerticalPitch = 2.2f;
        if (pages.empty())
            l.TopMargin = 11;
        const QString design = File(QStringLiteral("off-sheet.qm"));
        const QString pdf = File(QStringLiteral("off-sheet.pdf"));
        QFile::remove(pdf);
        WriteLabelFile(design, l);
        const TToolRun run =
            Print(QStringList{design, "--pdf", pdf, "--nudge", "0,0,0,0"} + options);
        if (pages.empty()) {
            QCOMPARE(run.Status, 1);
            QCOMPARE(run.Err, said);
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Out, said + pdf + QLatin1Char('\n'));
        const std::vector<QImage> raster = RasterisePdf(pdf, m_dir.path());
        QCOMPARE(raster.size(), pages.size());
        for (std::size_t k = 0; k < pages.size(); ++k)
            QCOMPARE(InkedPositions(raster[k], l), pages[k]);
        // Nothing at all below the last row that fits.
        QVERIFY(InkBox(raster[0], QRect(0, Px(0.5 + 3 * 2.2 + 2), Px(8.5), Px(2.5))).isEmpty());
    }

    // A picture of many records on every label of a sheet would make one
    // page hold all their drawing: over the budget it prints as one image at
    // the printer's resolution, made once and shared (the PDF holds it once);
    // below it, and on a sheet of one label, it stays vectors. A bitmap in a
    // picture is decoded once for the run: the PDF holds it once however
    // many labels show it.
    void heavyPictures_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("bitmap"); // side of a red bitmap drawn over the square
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("pictures");   // copies of the picture on the label
        QTest::addColumn<int>("imageWidth"); // of the one image the PDF holds; 0: none
        const int device = qRound(0.75 * TReportPrinter().XDPI()); // the object is 0.75 inch
        // 60 labels a sheet: the budget is 1,000,000 records a page.
        QTest::newRow("light, 60 labels a sheet") << 500 << 0 << 6 << 1 << 0;
        QTest::newRow("heavy, 60 labels a sheet") << 40000 << 0 << 6 << 1 << device;
        QTest::newRow("heavy, one label a sheet") << 40000 << 0 << 1 << 1 << 0;
        // Two pictures, each within the budget, are not both: the second
        // one drawn becomes an image.
        QTest::newRow("two pictures sharing the budget") << 10000 << 0 << 6 << 2 << device;
        QTest::newRow("a bitmap, 60 labels a sheet") << 1 << 64 << 6 << 1 << 64;
        // 40 run-length bitmaps of 1024 x 1024 (a few kilobytes each) weigh
        // 655,360 records: on 60 labels too heavy, so the whole picture is
        // made once as an image.
        QTest::newRow("40 large bitmaps, 60 labels a sheet") << 1 << -40 << 6 << 1 << device;
    }
    void heavyPictures()
    {
        QFETCH(int, records);
        QFETCH(int, bitmap);
        QFETCH(int, across);
        QFETCH(int, pictures);
        QFETCH(int, imageWidth);
        // A red square of `records` rectangles, one over the other, and
        // red bitmaps over the same square.
        metafiletest::TWmf wmf;
        wmf.Window(0, 0, 100, 100).NullPen().Brush(0xFF0000).Select(0).Select(1);
        for (int i = 0; i < records; ++i)
            wmf.Rect(10 + i % 7, 10, 90, 90);
        const int side = bitmap > 0 ? bitmap : bitmap < 0 ? 1024 : 0;
        QByteArray dib;
        if (bitmap > 0) {
            dib = metafiletest::Dib24(side, side, QList<QRgb>(side * side, 0xFF0000));
        } else if (bitmap < 0) {
            // 8 bits a pixel, run-length encoded, every pixel colour 0: red.
            QByteArray rows;
            for (int y = 0; y < side; ++y) {
                for (int left = side; left > 0; left -= 255)
                    rows.append(char(std::min(left, 255))).append('\0');
                rows.append('\0').append('\0');
            }
            rows.append('\0').append('\1');
            using metafiletest::Put16, metafiletest::Put32;
            Put32(dib, 40), Put32(dib, side), Put32(dib, side), Put16(dib, 1), Put16(dib, 8);
            Put32(dib, 1), Put32(dib, rows.size()), Put32(dib, 0), Put32(dib, 0), Put32(dib, 1);
            Put32(dib, 0), Put32(dib, 0x00FF0000);
            dib += rows;
        }
        for (int i = 0; i < std::max(1, -bitmap) && side; ++i)
            wmf.Add(0x0F43, {},
                    metafiletest::StretchDib(dib, side, side, {10, 10, 80, 80}, 0x00CC0020));
        TPicture picture;
        picture.SetMetafile(wmf.Placeable(100, 100));
        QCOMPARE(picture.Kind(), TGraphicKind::Metafile);
        TLabelLayout layout = GridLayout(across, across == 1 ? 1 : 10);
        layout.LabelWidth = 1.2;
        layout.LabelHeight = 0.9;
        layout.HorizontalPitch = 1.3;
        layout.VerticalPitch = 1.0;
        const QString design = File(QStringLiteral("heavy.qm"));
        {
            TComponent owner;
            TGQuillmarkPanel panel(&owner);
            for (int i = 0; i < pictures; ++i) {
                // One over the other, each its own copy of the bytes.
                auto* image = new TGImage(&owner);
                image->SetName(QStringLiteral("Component%1").arg(i + 1));
                image->SetParent(&panel);
                image->SetBounds(10, 10, 72, 72);
                TPicture own;
                own.SetMetafile(QByteArray(picture.Data().constData(), picture.Data().size()));
                image->SetPicture(own);
                image->Loaded();
            }
            TGLabelObjectFiler().WriteLabelFile(&panel, design, layout);
        }
        const QString pdf = File(QStringLiteral("heavy.pdf"));
        const TToolRun run = Print({design, "--pdf", pdf, "--nudge", "0,0,0,0"});
        QCOMPARE(run.Err, QString());
        const QString list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // The images the PDF holds (a placement is a row, a stored image an
        // object), and their widths.
        QSet<QString> objects;
        QSet<int> widths;
        for (const QString& row : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
            const QStringList f = row.simplified().split(QLatin1Char(' '));
            if (f.value(2) == QLatin1String("image")) {
                objects.insert(f.value(10) + QLatin1Char(' ') + f.value(11));
                widths.insert(f.value(3).toInt());
            }
        }
        QCOMPARE(objects.size(), imageWidth ? 1 : 0);
        if (imageWidth)
            QCOMPARE(widths, QSet<int>{imageWidth});
        QCOMPARE(run.Out.section(QLatin1Char(' '), 0, 0).toInt(),
                 layout.NumberAcross * layout.NumberDown);
        if (!imageWidth || pictures > 1)
            return; // vectors, as the other tests check them (a million are slow to rasterise)
        // Every label shows the red square where the design has it.
        const std::vector<QImage> raster = RasterisePdf(pdf, m_dir.path());
        QCOMPARE(raster.size(), std::size_t(1));
        for (int r = 0; r < layout.NumberDown; ++r)
            for (int c = 0; c < layout.NumberAcross; ++c) {
                const TLabelRect l = LabelRectangle(layout, c, r);
                const QPoint middle(Px(l.Left + 46 / 96.0), Px(l.Top + 46 / 96.0));
                const QRgb m = raster[0].pixel(middle);
                QVERIFY2(qRed(m) > 240 && qGreen(m) < 16 && qBlue(m) < 16,
                         qPrintable(QColor(m).name()));
                const QPoint outside(Px(l.Left + 8 / 96.0), Px(l.Top + 8 / 96.0));
                QCOMPARE(QColor(raster[0].pixel(outside)), QColor(Qt::white));
            }
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        const QString d = File(QStringLiteral("errors.qm"));
        const QString out = File(QStringLiteral("errors.pdf"));
        QTest::newRow("no output")
            << QStringList{d} << 2 << "give either --pdf OUT or --printer NAME";
        QTest::newRow("two outputs")
            << QStringList{d, "--pdf", out, "--printer", "x"} << 2 << "give either";
        QTest::newRow("no file") << QStringList{"--pdf", out} << 2 << "no label file given";
        QTest::newRow("labels 0") << QStringList{d, "--pdf", out, "--labels", "0"} << 2
                                  << "--labels takes a number";
        QTest::newRow("labels 1000001")
            << QStringList{d, "--pdf", out, "--labels", "1000001"} << 2 << "--labels takes a number from 1 to 1000000";
        QTest::newRow("labels abc")
            << QStringList{d, "--pdf", out, "--labels", "abc"} << 2 << "--labels takes";
        QTest::newRow("skip 0") << QStringList{d, "--pdf", out, "--skip", "0"} << 2
                                << "position 0 is not on the sheet (1..6)";
        QTest::newRow("skip 7") << QStringList{d, "--pdf", out, "--skip", "2,7"} << 2
                                << "position 7 is not on the sheet (1..6)";
        QTest::newRow("skip words")
            << QStringList{d, "--pdf", out, "--skip", "two"} << 2 << "--skip takes positions";
        QTest::newRow("skip backwards")
            << QStringList{d, "--pdf", out, "--skip", "5-2"} << 2 << "--skip takes positions";
        QTest::newRow("skip all") << QStringList{d, "--pdf", out, "--skip", "1-6"} << 1
                                  << "Need at least one label selected";
        QTest::newRow("nudge three")
            << QStringList{d, "--pdf", out, "--nudge", "1,2,3"} << 2 << "--nudge takes four";
        QTest::newRow("nudge 9") << QStringList{d, "--pdf", out, "--nudge", "9,0,0,0"} << 2
                                 << "--nudge takes four";
        // The alignment sheet is one sheet with every position's marks.
        QTest::newRow("alignment sheet with --labels")
            << QStringList{d, "--pdf", out, "--alignment-sheet", "--labels", "2"} << 2
            << "--alignment-sheet prints every position of one sheet; leave out --labels and --skip";
        QTest::newRow("alignment sheet with --skip")
            << QStringList{d, "--pdf", out, "--skip", "2", "--alignment-sheet"} << 2
            << "leave out --labels and --skip";
        QTest::newRow("unknown option")
            << QStringList{d, "--pdf", out, "--colour"} << 2 << "unexpected argument \"--colour\"";
        QTest::newRow("missing file")
            << QStringList{File("none.qm"), "--pdf", out} << 1 << "Cannot open file";
        QTest::newRow("unknown printer") << QStringList{d, "--printer", "NoSuchQmPrinter"} << 1
                                         << "The printer \"NoSuchQmPrinter\" is not installed.";
        QTest::newRow("unwritable PDF")
            << QStringList{d, "--pdf", File("no/such/folder/x.pdf")} << 1 << "Unable to write";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        WriteLabelFile(File(QStringLiteral("errors.qm")), GridLayout(3, 2));
        QFile::remove(File(QStringLiteral("errors.pdf")));
        const TToolRun run = Print(args);
        QCOMPARE(run.Status, status);
        QVERIFY2(run.Err.contains(said), qPrintable(run.Err));
        QCOMPARE(run.Out, QString());
        QVERIFY(!QFile::exists(File(QStringLiteral("errors.pdf"))));
    }

    // The command's design panel leaves the user's design clipboard alone.
    void keepsTheClipboard()
    {
        const QString design = File(QStringLiteral("clip.qm"));
        WriteLabelFile(design, Layout3x10());
        const QString clipboard = UserDirectory() + QStringLiteral("Clipbrd.tmp");
        QFile clip(clipboard);
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write("clipboard");
        // Closing writes the bytes to disk before the command runs. The same object is then opened
        // again to read what is there afterwards.
        clip.close();
        QCOMPARE(Print({design, "--pdf", File(QStringLiteral("clip.pdf"))}).Status, 0);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        QCOMPARE(clip.readAll(), QByteArray("clipboard"));
    }

    // Damaged files and layouts give a message, never a crash or a PDF.
    void damagedFiles()
    {
        const QString good = File(QStringLiteral("good.qm"));
        WriteLabelFile(good, Layout3x10(), QStringLiteral("text"));
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        const QString bad = File(QStringLiteral("bad.qm"));
        const QString pdf = File(QStringLiteral("bad.pdf"));
        // The cuts fall into different parts of the file: after 1 and 5 bytes at its very start,
        // in the middle, and 3 bytes before the end, where nearly everything has been read
        // already.
        for (int cut : {1, 5, int(bytes.size()) / 2, int(bytes.size()) - 3}) {
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes.left(cut));
            out.close();
            const TToolRun run = Print({bad, "--pdf", pdf});
            QVERIFY2(run.Status == 1 && !run.Err.isEmpty(), qPrintable(QString::number(cut)));
            QVERIFY(!QFile::exists(pdf));
        }
        // From here on the files are complete and it is the layout in them that can't be printed.
        // With 0 labels across there are 0 x 10 positions.
        TLabelLayout none = Layout3x10();
        none.NumberAcross = 0;
        WriteLabelFile(bad, none);
        TToolRun run = Print({bad, "--pdf", pdf});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err, QStringLiteral("The label layout has no label positions to print.\n"));
        // 1000 x 1000 makes a million positions on one sheet, which has to be refused with its own
        // message and not taken on as a page.
        TLabelLayout huge = Layout3x10();
        huge.NumberAcross = 1000;
        huge.NumberDown = 1000;
        WriteLabelFile(bad, huge);
        run = Print({bad, "--pdf", pdf});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err, QStringLiteral(
                              "The label layout has more label positions than can be printed.\n"));
        QVERIFY(!QFile::exists(pdf));
    }

    // Sizes and pitches that are not positive make no layout: refused with
    // the message of the other invalid layouts (a pitch is only needed
    // between two labels).
    void layoutsWithoutExtent_data()
    {
        // `field` is a name that the test looks up in its own table to find the layout member to
        // spoil; `refused` tells which outcome is expected.
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("height 0") << "LabelHeight" << 0.0 << true;
        QTest::newRow("height -1") << "LabelHeight" << -1.0 << true;
        QTest::newRow("width -2") << "LabelWidth" << -2.0 << true;
        QTest::newRow("page width 0") << "PageWidth" << 0.0 << true;
        QTest::newRow("page width -8.5") << "PageWidth" << -8.5 << true;
        QTest::newRow("page height 0") << "PageHeight" << 0.0 << true;
        QTest::newRow("pitch across 0") << "HorizontalPitch" << 0.0 << true;
        QTest::newRow("pitch down -1") << "VerticalPitch" << -1.0 << true;
        // Not a layout member but a special case of the test: one label across and a pitch across
        // of 0. With no second column that pitch is not needed, so the run has to succeed.
        QTest::newRow("pitch of a single column") << "SingleColumnPitch" << 0.0 << false;
    }
    void layoutsWithoutExtent()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(bool, refused);
        // Starts from a valid layout and spoils a single value, so a refusal can be traced to that
        // value.
        TLabelLayout layout = Layout3x10();
        if (field == QLatin1String("SingleColumnPitch")) {
            layout.NumberAcross = 1;
            layout.HorizontalPitch = value;
        }
        // The two arrays are matched by index, so a new entry has to go to the same place in both,
        // and the loop bound has to grow with them. "SingleColumnPitch" matches no name, and the
        // loop leaves the layout as set above.
        double* fields[] = {&layout.LabelHeight, &layout.LabelWidth,      &layout.PageWidth,
                            &layout.PageHeight,  &layout.HorizontalPitch, &layout.VerticalPitch};
        const char* names[] = {"LabelHeight", "LabelWidth",      "PageWidth",
                               "PageHeight",  "HorizontalPitch", "VerticalPitch"};
        for (int i = 0; i < 6; ++i)
            if (field == QLatin1String(names[i]))
                *fields[i] = value;
        const QString file = File(QStringLiteral("extent.qm"));
        const QString pdf = File(QStringLiteral("extent.pdf"));
        // Rows share this file name, and the accepted row leaves a PDF behind. Without the
        // removal, the checks for its presence or absence could see another row's file.
        QFile::remove(pdf);
        WriteLabelFile(file, layout);
        const TToolRun run = Print({file, "--pdf", pdf, "--labels", "2"});
        if (refused) {
            QCOMPARE(run.Status, 1);
            QCOMPARE(run.Err, QStringLiteral("The label layout's measurements are not valid.\n"));
            QVERIFY(!QFile::exists(pdf));
        } else {
            QCOMPARE(run.Status, 0);
            QVERIFY(QFile::exists(pdf));
        }
    }

    // The main window's fine-tuning entry: Ok keeps the values and writes
    // the preferences; Cancel changes nothing.
    void fineTuningEntry()
    {
        TBoxWatcher boxes;
        auto w = StartWindow();
        QVERIFY(w->PrinterFineTuning1->isEnabled());
        TWhen ok([] { return ModalOf<TPrintFineTune>() != nullptr; },
                 [] {
                     TPrintFineTune* d = ModalOf<TPrintFineTune>();
                     for (int i = 0; i < 4; ++i)
                         QTest::mouseClick(d->TopMarginSpinner->DownButton(), Qt::LeftButton);
                     QTest::mouseClick(d->HorizontalSpacingSpinner->UpButton(), Qt::LeftButton);
                     QTest::mouseClick(d->OKButton, Qt::LeftButton);
                 });
        w->PrinterFineTuning1->trigger();
        QVERIFY(ok.Done());
        QCOMPARE(w->FineTuning, (TFineTuning{4, 0, 0, -1}));
        TIniFile ini(PreferencesFileName());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"), 0),
                 4);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("HorizontalSpacing"), 0),
                 -1);

        TWhen cancel([] { return ModalOf<TPrintFineTune>() != nullptr; },
                     [] {
                         TPrintFineTune* d = ModalOf<TPrintFineTune>();
                         QCOMPARE(d->lTopMarginNudge->text(), QStringLiteral("Increase by 4/32\""));
                         QTest::mouseClick(d->DefaultButton, Qt::LeftButton);
                         QTest::mouseClick(d->Cancelbutton, Qt::LeftButton);
                     });
        w->PrinterFineTuning1->trigger();
        QVERIFY(cancel.Done());
        QCOMPARE(w->FineTuning, (TFineTuning{4, 0, 0, -1}));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"), 0),
                 4);

        // A command-line run to a printer takes these settings from the
        // preferences (a PDF file leaves them out).
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: the printer run is skipped");
        const QString design = File(QStringLiteral("tuned.qm"));
        WriteLabelFile(design, Layout3x10());
        const QString plain = File(QStringLiteral("untuned.pdf"));
        QCOMPARE(Print({design, "--pdf", plain, "--labels", "1"}).Status, 0);
        const TFileSet before = PdfFilesIn(CupsPdfFolders());
        const TToolRun run = Print({design, "--printer", SpoolQueue, "--labels", "1"});
        QCOMPARE(run.Status, 0);
        const QString tuned =
            TakeArrivedPdf(before, ToolJob(run), File(QStringLiteral("tuned.pdf")));
        QVERIFY(!tuned.isEmpty());
        const QRect a = LabelInk(RasterisePdf(plain, m_dir.path()).at(0), Layout3x10())[0];
        const QRect b = InkBox(RasterisePdf(tuned, m_dir.path()).at(0), QRect(0, 0, Px(3), Px(2)));
        QVERIFY2(std::abs(b.top() - a.top() - 37.5) <= 1 && std::abs(b.left() - a.left()) <= 1,
                 qPrintable(QStringLiteral("%1 -> %2").arg(a.top()).arg(b.top())));
    }

    // A layout without label positions is refused before anything is written.
    void mainWindowRefusesEmptyLayout()
    {
        TBoxWatcher boxes;
        auto w = StartWindow();
        QVERIFY(w->PrintNow->isEnabled());
        QVERIFY(w->mnuPrint->isEnabled());
        // Drops the texts collected during the start, so that the comparison below covers the
        // print command alone.
        boxes.Texts.clear();
        w->CurrentLayout.NumberDown = 0;
        // Expected not to fire. Should the dialog open after all, rejecting it lets the click
        // below return, and the test fails at Done() instead of hanging.
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [] { ModalOf<TLabelPrintPrep>()->reject(); });
        QTest::mouseClick(w->PrintNow, Qt::LeftButton);
        QCOMPARE(boxes.Texts,
                 QStringList{QStringLiteral("The label layout has no label positions to print.")});
        QVERIFY(!dialog.Done());
        QCOMPARE(QDir(UserDirectory()).entryList({QStringLiteral("QM*.TMP")}, QDir::Files),
                 QStringList());
    }

    // "Done when": a design with shapes and text printed from the main
    // window, some positions deselected, 31 labels to the CUPS PDF printer:
    // two pages with the labels where the page picture showed them; the
    // transfer file is QM0.TMP, private, and gone afterwards; the clipboard
    // stays; `qmtool print` of the same design gives the same pages.
    void mainWindowPrintsToTheSpooler()
    {
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        TBoxWatcher boxes;
        auto w = StartWindow();
        const QString clipboard = UserDirectory() + QStringLiteral("Clipbrd.tmp");
        {
            // The block closes the file before the window works with the folder.
            QFile clip(clipboard);
            QVERIFY(clip.open(QIODevice::WriteOnly));
            clip.write("clipboard");
        }
        auto* box = new TGLabelShapes(w->LabelPanel->Owner());
        w->LabelPanel->PlaceObject(box, QRect(4, 4, 40, 20));
        box->Brush().SetColor(clBlack);
        auto* probe = new TProbe(w->LabelPanel->Owner());
        w->LabelPanel->PlaceObject(probe, QRect(60, 4, 10, 15));
        probe->SetCaption(QStringLiteral("Label text"));
        // At 150 % the command writes the design at 100 % and comes back.
        w->ZoomSpinnerUpClick();
        // Each click adds 0.1 to the zoom, so two of them lead from 1.0 to the 1.2 that is
        // compared after printing.
        w->ZoomSpinnerUpClick();

        SetCurrentPrinterName(SpoolQueue);
        // Taken before anything is printed: the job's PDF is recognised later as a file that is
        // not in this set.
        const TFileSet before = PdfFilesIn(CupsPdfFolders());
        QString caption, transferName, statusText, statusTitle;
        QFile::Permissions transferPermissions;
        int count = 0;
        int job = 0;
        std::vector<bool> picked;
        QRect transferBox;
        // Acts while the `dialog` function below is still inside its click on PrintNow, as that
        // click returns when the status window has closed. Status text and job number are read
        // first, because the last click closes the window they belong to.
        TWhen ended([] { return ModalOf<TLabelPrinter>() && ModalOf<TLabelPrinter>()->RunEnded(); },
                    [&] {
                        TLabelPrinter* s = ModalOf<TLabelPrinter>();
                        statusText = s->RStatusLabel->text();
                        statusTitle = s->windowTitle();
                        job = s->LabelReportPrinter->JobId();
                        QTest::mouseClick(s->CancelButton, Qt::LeftButton);
                    });
        // The second condition keeps this from acting while the status window is on top of the
        // print dialog.
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() && !ModalOf<TLabelPrinter>(); },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         caption = d->LabelsPerPageCaption->text();
                         count = d->sNumberOfLabelsToPrint->value();
                         // The transfer file exists just while the command runs, so its name and
                         // permissions have to be picked up here, with the dialog open. value(0)
                         // gives an empty name if there is no file, which then fails the
                         // comparison.
                         const QStringList files =
                             QDir(UserDirectory()).entryList({QStringLiteral("QM*.TMP")});
                         transferName = files.value(0);
                         transferPermissions = QFile::permissions(UserDirectory() + transferName);
                         // The hidden panel's copy of the design is at 100 %.
                         for (TGGraphicControl* o : d->LabelPanel->LabelObjects())
                             if (dynamic_cast<TGLabelShapes*>(o))
                                 transferBox = o->BoundsRect();
                         // Clicks three pixels inside the pictures of positions 1 and 4, counted
                         // from 0, and so deselects them. `--skip 2,5` further down means the same
                         // two.
                         for (int i : {1, 4}) {
                             const TRect r = d->LabelRects[std::size_t(i)];
                             QTest::mouseClick(d->PaintBox1, Qt::LeftButton, {},
                                               QPoint(r.Left + 3, r.Top + 3));
                         }
                         picked = d->Selected;
                         d->sNumberOfLabelsToPrint->setValue(31);
                         // Printing happens inside this click, with `ended` closing the status
                         // window. Control then comes back here, and Ok closes the dialog.
                         QTest::mouseClick(d->PrintNow, Qt::LeftButton);
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        QTest::mouseClick(w->PrintNow, Qt::LeftButton);
        QVERIFY(dialog.Done() && ended.Done());
        QCOMPARE(caption, QStringLiteral("(30 labels per page)"));
        // Read before the dialog's count was set to 31: it opens with one full page.
        QCOMPARE(count, 30);
        QCOMPARE(transferName, QStringLiteral("QM0.TMP"));
        // Keeps just the bits for group and others; none of them may be set, as the file holds the
        // user's design.
        QCOMPARE(transferPermissions &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(w->LabelPanel->Zoom(), 1.2f);
        QCOMPARE(statusText, QStringLiteral("\nLabel Print Completed!"));
        QCOMPARE(statusTitle, QStringLiteral("Print Status "));
        QCOMPARE(QDir(UserDirectory()).entryList({QStringLiteral("QM*.TMP")}, QDir::Files),
                 QStringList());
        QVERIFY(QFile::exists(clipboard));
        // A number above 0 shows that the spooler took the job. It is also needed below to find
        // the job's PDF.
        QVERIFY(job > 0);

        // The sheet picture's choice, on paper.
        QCOMPARE(picked, [] {
            std::vector<bool> v(30, true);
            v[1] = v[4] = false;
            return v;
        }());
        const QString spooled = TakeArrivedPdf(before, job, File(QStringLiteral("spooled.pdf")));
        QVERIFY(!spooled.isEmpty());
        QCOMPARE(PdfPageCount(spooled), 2);
        const std::vector<QImage> paper = RasterisePdf(spooled, m_dir.path());
        QCOMPARE(paper.size(), std::size_t(2));
        // With two positions deselected a page takes 28 labels. The other 3 of the 31 go to
        // positions 0, 2 and 3 on the second page, because position 1 is left out there too.
        QCOMPARE(InkedPositions(paper[0], Layout3x10()), AllBut(30, {1, 4}));
        QCOMPARE(InkedPositions(paper[1], Layout3x10()), (std::vector<int>{0, 2, 3}));

        // The same design and options through qmtool.
        const QString design = File(QStringLiteral("window.qm"));
        // Bounds change with the zoom. At 100 % they can be compared with those of the dialog's
        // copy, and the file below gets the design at the same scale the print command used.
        w->LabelPanel->SetZoom(1.0f);
        QCOMPARE(transferBox, box->BoundsRect());
        TGLabelObjectFiler().WriteLabelFile(w->LabelPanel, design, w->CurrentLayout);
        const QString pdf = File(QStringLiteral("window-tool.pdf"));
        QCOMPARE(Print({design, "--pdf", pdf, "--labels", "31", "--skip", "2,5"}).Status, 0);
        const std::vector<QImage> tool = RasterisePdf(pdf, m_dir.path());
        QCOMPARE(tool.size(), std::size_t(2));
        for (std::size_t k = 0; k < 2; ++k) {
            QString why;
            // The two files were made along different routes, one of them through the spooler, so
            // edges may differ by up to 2 pixels. `why` names the first position that differs
            // more.
            QVERIFY2(SameBoxes(LabelInk(paper[k], Layout3x10()), LabelInk(tool[k], Layout3x10()), 2,
                               &why),
                     qPrintable(why));
        }
        // The text is text on the spooled pages too.
        QCOMPARE(RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                     .count(QStringLiteral("Label text")),
                 31);
    }

    // A failure of the print command's own steps (here: no folder for the
    // transfer file) ends it with its message, and the zoom comes back.
    void printCommandFailure()
    {
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (the command first checks for a printer)");
        TBoxWatcher boxes;
        auto w = StartWindow();
        boxes.Texts.clear();
        // Moves the zoom from 1.0 to 1.1. Without this step a command that left the panel at 100 %
        // would go unnoticed at the end.
        w->ZoomSpinnerUpClick();
        const QString home = qEnvironmentVariable("QUILLMARK_HOME");
        // A plain file stands where the path below needs a folder. No folder can be created under
        // a file, so the transfer file has nowhere to go.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("QUILLMARK_HOME", blocker.fileName().toUtf8() + "/home");
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [] { ModalOf<TLabelPrintPrep>()->reject(); });
        w->mnuPrint->trigger();
        // Put back before the checks, because a failing QVERIFY or QCOMPARE leaves the function at
        // once and the later tests would inherit the unusable folder.
        qputenv("QUILLMARK_HOME", home.toUtf8());
        QVERIFY(!dialog.Done());
        QCOMPARE(boxes.Texts,
                 QStringList{QStringLiteral("An error was encountered trying Print/Preview.\n "
                                            "(possibly Printer Driver related)")});
        QCOMPARE(w->LabelPanel->Zoom(), 1.1f);
    }

    // Cancel during printing asks; No goes on to the end, Yes abandons the
    // job so that nothing of it reaches the spooler.
    void cancelDuringPrinting()
    {
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        SetCurrentPrinterName(SpoolQueue);
        TBoxWatcher boxes(QMessageBox::No);
        TLabelPrintPrep d;
        d.SetLayout(Layout3x10());
        auto* probe = new TProbe(d.LabelOwner());
        probe->SetParent(d.LabelPanel);
        probe->SetBounds(0, 0, 24, 12);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.sNumberOfLabelsToPrint->setValue(60);
        probe->OnPrinted = [&]() {
            if (probe->Printed.size() % 60 == 10)
                QMetaObject::invokeMethod(d.StatusWindow()->CancelButton, "click",
                                          Qt::QueuedConnection);
        };
        QString status;
        int job = -1;
        auto watchEnd = [&]() {
            return std::make_unique<TWhen>(
                [&] { return d.StatusWindow() && d.StatusWindow()->RunEnded(); },
                [&] {
                    status = d.StatusWindow()->RStatusLabel->text();
                    job = d.StatusWindow()->LabelReportPrinter->JobId();
                    QTest::mouseClick(d.StatusWindow()->CancelButton, Qt::LeftButton);
                });
        };

        TFileSet before = PdfFilesIn(CupsPdfFolders());
        {
            auto ended = watchEnd();
            QTest::mouseClick(d.PrintNow, Qt::LeftButton);
            QVERIFY(ended->Done());
        }
        QCOMPARE(boxes.Texts, QStringList{QStringLiteral("Cancel Label Printing?")});
        QCOMPARE(probe->Printed.size(), std::size_t(60));
        QCOMPARE(status, QStringLiteral("\nLabel Print Completed!"));
        const QString completed =
            TakeArrivedPdf(before, job, File(QStringLiteral("completed.pdf")));
        QVERIFY(!completed.isEmpty());
        QCOMPARE(PdfPageCount(completed), 2);

        boxes.SetAnswer(QMessageBox::Yes);
        before = PdfFilesIn(CupsPdfFolders());
        {
            auto ended = watchEnd();
            QTest::mouseClick(d.PrintNow, Qt::LeftButton);
            QVERIFY(ended->Done());
        }
        QCOMPARE(boxes.Texts.size(), 2);
        QCOMPARE(probe->Printed.size(), std::size_t(70)); // nothing after the answer
        QCOMPARE(status, QStringLiteral("\nLabel Print Canceled!"));
        QCOMPARE(job, 0);
        // A one-label job sent after it is the only one to arrive.
        const QString design = File(QStringLiteral("marker.qm"));
        WriteLabelFile(design, Layout3x10());
        const TToolRun marker = Print({design, "--printer", SpoolQueue, "--labels", "1"});
        QCOMPARE(marker.Status, 0);
        const int markerJob = ToolJob(marker);
        QVERIFY(markerJob > 0);
        const QString arrived =
            TakeArrivedPdf(before, markerJob, File(QStringLiteral("marker.pdf")));
        QVERIFY(!arrived.isEmpty());
        QCOMPARE(PdfPageCount(arrived), 1);
    }
};

QM_TEST_MAIN_WITH(TestPrintRun, qmtest::WithPdfQueueAsDefault())
#include "tst_printrun.moc"
