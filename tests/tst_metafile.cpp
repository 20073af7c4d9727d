// The metafile player: real WMF and EMF files made by other programs drawn
// and compared with how a mature office suite draws them; small hand-made
// files for the mapping, the device-context stack, clipping, raster
// operations and text; and damaged or hostile files (cut-off prefixes,
// absurd counts and sizes, the fuzzer's finds), which must draw partially or
// not at all but never crash, hang or allocate without bound.
//
// Set QM_METAFILE_RENDERS to a folder to get, for every sample, NAME.png
// (the reference on the left, the render on the right) and NAME.diff.png
// (ink only in the reference red, only in the render blue) written there;
// QM_METAFILE_ZOOM=2..8 enlarges the side-by-side picture, the render drawn
// at that size. The same pictures go through the report kit's page stream
// and into a PDF, which must show what the screen shows, as vectors.
#include "metafile/MetafilePlayer.h"
#include "metafile/TMetafileReader.h"
#include "MetafileTestSupport.h"
#include "PdfTestSupport.h"
#include "TestSupport.h"

#include <cstring>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtEndian>

using namespace qm;
using namespace metafiletest;

namespace {

// Ends in a slash, so callers append a relative name directly. With QM_TEST_DATA unset the result
// is "/pictures/".
QString DataDir()
{
    return qEnvironmentVariable("QM_TEST_DATA") + QStringLiteral("/pictures/");
}

// A file that cannot be opened gives the same empty array as an empty one. Callers that need a
// particular sample check isEmpty(), because a picture that was not read would otherwise only show
// up as a blank render.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The picture drawn into a white image of `size` (the whole image is the
// target), with the painter's own state checked to come back unchanged.
QImage Render(const QByteArray& data, QSize size, bool* played = nullptr)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Neither colour nor width is the painter's default, so a player that sets its own pen and
    // does not put this one back is noticed below.
    painter.setPen(QPen(Qt::green, 3));
    const bool ok = PlayMetafile(painter, data, QRectF(QPointF(0, 0), QSizeF(size)));
    if (played)
        *played = ok;
    // The warning is the way to fail from here, since this function returns an image and cannot
    // use QVERIFY. init() makes exactly this text fail the running test, so both strings must stay
    // alike.
    if (painter.pen() != QPen(Qt::green, 3) || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        qWarning("the painter's state changed");
    painter.end();
    return image;
}

// Plain 0xRRGGBB without alpha, to match what At() returns. The raw colour words written into
// records run the other way, 0x00BBGGRR, so blue is 0xFF0000 there.
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Green = 0x00FF00;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Black = 0x000000;

// A WMF with a 100 × 100 window, a null pen and a red brush selected.
TWmf RedWmf()
{
    // Objects take slots in the order they are made: the pen is slot 0, the brush slot 1. Tests
    // that go on from here count on it, as their next object is slot 2.
    TWmf w;
    w.Window(0, 0, 100, 100).NullPen().Brush(Red).Select(0).Select(1);
    return w;
}

TEmf RedEmf()
{
    // The brush names its own index, 1, and the null pen needs no Select here, so tests that add
    // an object to this picture choose an index such as 2.
    TEmf e;
    e.NullPen().Brush(1, Red).Select(1);
    return e;
}

// Strips the alpha byte, which is 0xFF in an opaque image and would make every comparison with the
// constants above fail. The point must lie inside the image.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class TestMetafile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void samples_data();
    void samples();
    void paperMatchesScreen_data();
    void paperMatchesScreen();
    void wmfDrawing_data();
    void wmfDrawing();
    void wmfText();
    void cjkFaces_data();
    void cjkFaces();
    void cjkSample();
    void colourGlyphsOnPaper();
    void hatchedBrush();
    void emfDrawing_data();
    void emfDrawing();
    void hostile_data();
    void hostile();
    void cutOffSamples();
    void sharedImageMatchesVectors_data();
    void sharedImageMatchesVectors();
    void fuzzFinds_data();
    void fuzzFinds();
    void recordBudget();
    void drawsOnlyInTarget();
    void frameSize_data();
    void frameSize();
};

void TestMetafile::init()
{
    // Qt Test forgets these patterns when a test function ends, so they are set here, before each
    // test and each data row, and not once for the whole class.
    QTest::failOnWarning(QRegularExpression("the painter's state changed"));
}

void TestMetafile::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("maxDifference");
    QTest::addColumn<double>("minCovered");
    QTest::addColumn<double>("maxExtra");
    // The limits are the same for all but four, whose references differ
    // from a GDI drawing in known ways: small text drawn a pixel apart
    // (63327, SimpleEMF), and a monochrome pattern brush the reference
    // leaves out, so its background stays blue-grey and its dots hollow where
    // they are filled here (nested_wmf). The reference of 60677 leaves out
    // the hatches and the text in the boxes at its foot, which are drawn
    // here: their Japanese as glyphs with the CJK face, as boxes without it
    // (cjkSample checks its text where the reference has it).
    // empty-polygon-close draws white polygons on white: it shows that
    // polygons without points play.
    const auto row = [](const char* file, double difference = 12, double covered = 0.93,
                        double extra = 0.12) {
        QTest::newRow(file) << QString(file) << difference << covered << extra;
    };
    row("wmf/pillow-drawing.wmf");
    row("wmf/poi-santa.wmf");
    row("wmf/poi-60677.wmf", 12, 0.93, 0.16);
    row("wmf/poi-empty-polygon-close.wmf");
    row("wmf/poi-testException2.doc-2.wmf");
    row("emf/pillow-drawing.emf");
    row("emf/poi-wrench.emf");
    row("emf/poi-jack-sign.emf");
    row("emf/poi-vector_image.emf");
    row("emf/poi-63327.emf", 12, 0.65, 0.3);
    row("emf/poi-SimpleEMF_windows.emf", 16, 0.75, 0.12);
    row("emf/poi-nested_wmf.emf", 35, 0.7, 0.05);
}

// Plays the sample at the size of its reference picture and holds the three figures of Compare()
// against the row's limits. The pictures for the eye are written before any limit is checked, so a
// failing sample leaves them behind too.
void TestMetafile::samples()
{
    QFETCH(QString, file);
    QFETCH(double, maxDifference);
    QFETCH(double, minCovered);
    QFETCH(double, maxExtra);
    const QByteArray data = ReadFile(DataDir() + file);
    QVERIFY(!data.isEmpty());
    // The extension stays in the name, because the references of both kinds share one folder:
    // pillow-drawing.wmf and pillow-drawing.emf would otherwise claim the same PNG.
    const QString name = QFileInfo(file).fileName();
    const QImage reference(DataDir() + "reference/" + name + ".png");
    QVERIFY(!reference.isNull());
    bool played = false;
    // Drawn at the reference's own size, so the same x and y mean the same place in both pictures.
    const QImage render = Render(data, reference.size(), &played);
    QVERIFY(played);
    if (const QString dir = qEnvironmentVariable("QM_METAFILE_RENDERS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        // The reference on the left, the render on the right, both on white,
        // enlarged QM_METAFILE_ZOOM times (the render drawn at that size).
        const int zoom = std::clamp(qEnvironmentVariableIntValue("QM_METAFILE_ZOOM"), 1, 8);
        // An unset zoom reads as 0 and is clamped to 1. For a 300 × 200 reference and a zoom of 2,
        // each half is 600 × 400 and the whole picture 1208 × 400, with a grey strip of 8 pixels
        // between the halves.
        const QSize big = reference.size() * zoom;
        QImage side(big.width() * 2 + 8, big.height(), QImage::Format_RGB32);
        side.fill(Qt::lightGray);
        QPainter p(&side);
        p.fillRect(QRect(QPoint(0, 0), big), Qt::white);
        p.drawImage(QRect(QPoint(0, 0), big), reference);
        // At zoom 1 the render at hand is reused. At other sizes the metafile is played again, so
        // its lines are drawn at the larger size, while the reference above is merely scaled up.
        p.drawImage(big.width() + 8, 0, zoom == 1 ? render : Render(data, big));
        p.end();
        side.save(dir + "/" + name + ".png");
        // Where the two differ: the reference's ink red, the render's blue.
        QImage overlay(reference.size(), QImage::Format_RGB32);
        // The reference may have transparent parts, whose stored colour says nothing about what is
        // seen. Laid over white first, they count as paper in the test for ink below.
        QImage flat(reference.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The temporary painter ends with this statement, so the image is finished before its
        // pixels are read.
        QPainter(&flat).drawImage(0, 0, reference);
        for (int y = 0; y < overlay.height(); ++y)
            for (int x = 0; x < overlay.width(); ++x) {
                // Ink is whatever lies more than 60 from white, which leaves out the faintest edge
                // pixels. Where both have ink the overlay is grey, and where neither has it stays
                // white.
                const bool a = Distance(flat.pixel(x, y), White) > 60;
                const bool b = Distance(render.pixel(x, y), White) > 60;
                overlay.setPixel(x, y, a && b ? 0x808080 : a ? 0xFF0000 : b ? 0x0000FF : 0xFFFFFF);
            }
        overlay.save(dir + "/" + name + ".diff.png");
    }
    // A fiftieth of the shorter side, but at least 2: a 400 × 300 picture is compared in cells of
    // 6, an 80 × 60 one in cells of 2 and not 1.
    const int cell = std::max(2, std::min(reference.width(), reference.height()) / 50);
    const TComparison c = Compare(render, reference, cell);
    // Logged before the checks, since the first QVERIFY2 that fails leaves the function and the
    // other figures would not be seen. They also show how near a passing sample is to its limits.
    qInfo("%s: mean difference %.1f, covered %.3f, extra %.3f", qPrintable(name), c.MeanDifference,
          c.Covered, c.Extra);
    QVERIFY2(c.MeanDifference <= maxDifference, qPrintable(QString::number(c.MeanDifference)));
    QVERIFY2(c.Covered >= minCovered, qPrintable(QString::number(c.Covered)));
    QVERIFY2(c.Extra <= maxExtra, qPrintable(QString::number(c.Extra)));
}

void TestMetafile::paperMatchesScreen_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("clip art") << "wmf/poi-santa.wmf";
    QTest::newRow("pattern brushes and text") << "wmf/poi-testException2.doc-2.wmf";
    // The number in this name is looked for at the end of the test, which then skips the check
    // that the PDF has no bitmaps.
    QTest::newRow("blits, clips and text") << "wmf/poi-60677.wmf";
    QTest::newRow("paths and beziers") << "emf/poi-jack-sign.emf";
    QTest::newRow("text and ellipses") << "emf/poi-vector_image.emf";
}

// One render at the print resolution is the yardstick. The page stream and the PDF are each turned
// back into pixels at that resolution, cut to the same box and compared with it.
void TestMetafile::paperMatchesScreen()
{
    // The same picture through the report kit's page stream (as the preview
    // replays it) and into a PDF (as the printer gets it) shows what the
    // screen shows, and the PDF holds it as vectors: no bitmap at all
    // where the file has none.
    QFETCH(QString, file);
    const QByteArray data = ReadFile(DataDir() + file);
    QVERIFY(!data.isEmpty());
    // Used for the proportions alone, and it must not be empty, as its width is the divisor below.
    // A natural size of 400 × 300 gives 2 × 1.5 inches, or 600 × 450 pixels at 300 dpi.
    const QSize natural = MetafileFrameSize(data);
    QVERIFY(!natural.isEmpty());
    // Two inches wide at 300 dpi, one inch from the corner of a Letter page.
    const QSizeF inches(2, 2.0 * natural.height() / natural.width());
    const QSize pixels = (inches * printtest::Dpi).toSize();
    const QRect box(QPoint(printtest::Dpi, printtest::Dpi), pixels);
    const QImage screen = Render(data, pixels);
    // A blank render would match two blank pages, so the yardstick itself must have ink.
    int ink = 0;
    // Every fourth pixel of every fourth row is looked at, about one in 16, hence the division by
    // 16 below. For 600 × 450 pixels that is 270000 / 16 / 50 = 337 samples that must be exceeded.
    for (int y = 0; y < screen.height(); y += 4)
        for (int x = 0; x < screen.width(); x += 4)
            ink += Distance(screen.pixel(x, y), qRgb(255, 255, 255)) > 60;
    QVERIFY(ink > screen.width() * screen.height() / 16 / 50); // over 2 % of it drawn

    const QImage page = printtest::PrintedPage([&](TReport& report) {
        // The edges are left, top, right and bottom in inches, not a width and height. The picture
        // starts one inch in and down, where `box` starts in pixels.
        report.StretchMetafile(1, 1, 1 + inches.width(), 1 + inches.height(),
                               [&](QPainter& painter, const QRectF& target) {
                                   // QVERIFY returns from the lambda and not from the test. A
                                   // failure here is recorded, and the comparison further down
                                   // still runs.
                                   QVERIFY(PlayMetafile(painter, data, target));
                               });
    });
    const TComparison streamed = Compare(page.copy(box), screen, 8);
    QVERIFY2(streamed.Covered > 0.95 && streamed.Extra < 0.05,
             qPrintable(QString("page stream: covered %1, extra %2")
                            .arg(streamed.Covered)
                            .arg(streamed.Extra)));

    // Removes the PDF and whatever the rasteriser puts beside it when the test ends, whichever
    // check it leaves by.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("picture.pdf");
    {
        // The block closes the file: the painter is declared last, so it ends first, then the
        // writer finishes the PDF. Rasterised any earlier, the file would be incomplete.
        QPdfWriter writer(pdf);
        // With this resolution one painter unit is one pixel of the yardstick, so `box` can be
        // handed to the player unchanged.
        writer.setResolution(printtest::Dpi);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // Without margins the painter's origin is the corner of the sheet. A margin would shift
        // the picture away from the box that is cut out of the rasterised page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QVERIFY(PlayMetafile(painter, data, QRectF(box)));
    }
    const QImage printed = printtest::RasterisePdfPage(pdf, 1, dir.path());
    QVERIFY(!printed.isNull());
    const TComparison paper = Compare(printed.copy(box), screen, 8);
    QVERIFY2(paper.Covered > 0.95 && paper.Extra < 0.05,
             qPrintable(QString("PDF: covered %1, extra %2").arg(paper.Covered).arg(paper.Extra)));
    if (!file.contains("60677")) { // the one sample that blits bitmaps
        // pdfimages prints two heading lines, the column names and a rule, then one line per
        // image. Two lines therefore mean that nothing was turned into a bitmap.
        const QString images = printtest::RunTool("pdfimages", {"-list", pdf});
        QCOMPARE(images.split('\n', Qt::SkipEmptyParts).size(), 2); // the heading only
    }
}

// Pixels that must show a colour after playing a picture into 100 × 100.
using TPixels = QList<QPair<QPoint, QRgb>>;
// Lets the list travel in a QVariant, which is how a data column is stored and fetched.
Q_DECLARE_METATYPE(TPixels)

namespace {

// Allows a distance of less than 40 for smoothed or converted colours and names the first pixel
// that is off. A failed QVERIFY2 leaves just this helper, so its callers make it their last step.
void CheckPixels(const QImage& image, const TPixels& pixels)
{
    for (const auto& [point, color] : pixels) {
        const QRgb got = At(image, point.x(), point.y());
        QVERIFY2(Distance(got, color) < 40, qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                                           .arg(point.x())
                                                           .arg(point.y())
                                                           .arg(got, 6, 16, QChar('0'))
                                                           .arg(color, 6, 16, QChar('0'))));
    }
}

QByteArray RegionRecordParams(int l, int t, int r, int b)
{
    // A region object without scans: its bounding box is the region.
    QByteArray x;
    // The 22 is the length of the whole object in bytes: 14 for these fields and 8 for the four
    // edges that follow. The edges run left, top, right, bottom, unlike those in the rectangle
    // records.
    Put16(x, 0), Put16(x, 6), Put32(x, 0), Put16(x, 22), Put16(x, 0), Put16(x, 0);
    Put16(x, l), Put16(x, t), Put16(x, r), Put16(x, b);
    return x;
}

} // namespace

// The window is 100 × 100 units in most rows and the render is 100 × 100 pixels, so coordinates
// can be read as pixels unless a row changes the window. Parameters given as numbers stand as the
// file stores them, mostly last argument first.
void TestMetafile::wmfDrawing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<TPixels>("pixels");
    // Fills the whole frame after the row has set its state, so the colour at a pixel tells which
    // clip or brush was in force there. The builder is taken by value and may be changed freely.
    const auto full = [](TWmf w) { return w.Rect(0, 0, 100, 100).Placeable(100, 100); };

    QTest::newRow("window fills the frame")
        << RedWmf().Rect(10, 10, 50, 50).Placeable(100, 100)
        << TPixels{{{30, 30}, Red}, {{70, 70}, White}, {{5, 5}, White}};
    // The later window replaces the one from RedWmf(). The rectangle from 60 to 100 lies 10 to 50
    // from the new origin, so (30, 30) is inside it.
    QTest::newRow("window origin moves the drawing")
        << RedWmf().Window(50, 50, 100, 100).Rect(60, 60, 100, 100).Placeable(100, 100)
        << TPixels{{{30, 30}, Red}, {{70, 70}, White}};
    // With the origin at 100 and a height of -100, y lands at 100 - y. The band from 0 to 20 is
    // drawn from 80 to 100, at the bottom.
    QTest::newRow("a negative extent turns y round")
        << RedWmf().Window(0, 100, 100, -100).Rect(0, 0, 100, 20).Placeable(100, 100)
        << TPixels{{{50, 90}, Red}, {{50, 10}, White}};
    // 50 units across 100 pixels doubles everything, so the edge at 25 lands at 50, between the
    // two points checked.
    QTest::newRow("a smaller window enlarges")
        << RedWmf().Window(0, 0, 50, 50).Rect(0, 0, 25, 25).Placeable(100, 100)
        << TPixels{{{40, 40}, Red}, {{60, 60}, White}};
    // Without a placeable header the frame comes from the window: (x + 50) × 100 / 200 takes -50
    // to 0 and 50 to 50.
    QTest::newRow("a plain file's first window is its frame")
        << RedWmf().Window(-50, -50, 200, 200).Rect(-50, -50, 50, 50).Plain()
        << TPixels{{{40, 40}, Red}, {{60, 60}, White}};
    // The blue brush goes into slot 2 and is selected between SaveDC and RestoreDC. The -1 means
    // the state saved last, in which the red brush was still selected.
    QTest::newRow("RestoreDC brings back the brush")
        << full(RedWmf().Brush(Blue).Add(0x001E, {}).Select(2).Add(0x0127, {-1}))
        << TPixels{{{50, 50}, Red}};
    // The edges are stored as bottom, right, top, left, so this is the left half, from (0, 0) to
    // (50, 100). The excluded rectangle further down uses the same order.
    QTest::newRow("a clip rectangle") << full(RedWmf().Add(0x0416, {100, 50, 0, 0}))
                                      << TPixels{{{25, 50}, Red}, {{75, 50}, White}};
    QTest::newRow("RestoreDC removes the clip")
        << full(RedWmf().Add(0x001E, {}).Add(0x0416, {100, 50, 0, 0}).Add(0x0127, {-1}))
        << TPixels{{{25, 50}, Red}, {{75, 50}, Red}};
    QTest::newRow("an excluded rectangle") << full(RedWmf().Add(0x0415, {100, 50, 0, 0}))
                                           << TPixels{{{25, 50}, White}, {{75, 50}, Red}};
    QTest::newRow("a clip region")
        << full(RedWmf().Add(0x06FF, {}, RegionRecordParams(0, 0, 50, 100)).Add(0x012C, {2}))
        << TPixels{{{25, 50}, Red}, {{75, 50}, White}};
    // Slot 1 holds the red brush. Selecting it must neither drop the region clip nor put an empty
    // one in its place.
    QTest::newRow("selecting a brush as the clip region changes nothing")
        << full(RedWmf()
                    .Add(0x06FF, {}, RegionRecordParams(0, 0, 50, 100))
                    .Add(0x012C, {2})
                    .Add(0x012C, {1}))
        << TPixels{{{25, 50}, Red}, {{75, 50}, White}};
    // Slot 0 holds the null pen, yet here the 0 has to be taken as no region at all, which lifts
    // the clip.
    QTest::newRow("selecting region 0 removes the clip region")
        << full(RedWmf()
                    .Add(0x06FF, {}, RegionRecordParams(0, 0, 50, 100))
                    .Add(0x012C, {2})
                    .Add(0x012C, {0}))
        << TPixels{{{75, 50}, Red}};
    // Red must take the freed slot 1. Were it appended as slot 2, the last Select would find no
    // brush and the square would not turn red.
    QTest::newRow("a deleted slot is taken by the next object") << full(TWmf()
                                                                            .Window(0, 0, 100, 100)
                                                                            .NullPen()
                                                                            .Brush(Blue)
                                                                            .Delete(1)
                                                                            .Brush(Red)
                                                                            .Select(0)
                                                                            .Select(1))
                                                                << TPixels{{{50, 50}, Red}};
    // The pen is 10 wide and centred on the outline, so the left side covers x from 15 to 25.
    // Brush style 1 is the hollow one: the red is not used and the middle stays white.
    QTest::newRow("a wide pen outlines")
        << TWmf()
               .Window(0, 0, 100, 100)
               .Add(0x02FA, {0, 10, 0, 0, 0})
               .Brush(Red, 1)
               .Select(0)
               .Select(1)
               .Rect(20, 20, 80, 80)
               .Placeable(100, 100)
        << TPixels{{{20, 50}, Black}, {{50, 20}, Black}, {{50, 50}, White}, {{5, 50}, White}};
    // Points, unlike rectangle edges, are stored x before y, after their count. The long side of
    // this triangle is x + y = 100, which puts (20, 20) inside and (80, 80) outside.
    QTest::newRow("a polygon")
        << RedWmf().Add(0x0324, {3, 0, 0, 100, 0, 0, 100}).Placeable(100, 100)
        << TPixels{{{20, 20}, Red}, {{80, 80}, White}};
    QTest::newRow("an ellipse") << RedWmf().Add(0x0418, {100, 100, 0, 0}).Placeable(100, 100)
                                << TPixels{{{50, 50}, Red}, {{50, 5}, Red}, {{3, 3}, White}};
    // The first two pairs are the end (50, 0) and the start (100, 50), y before x. The arc runs
    // counter-clockwise from start to end, which leaves the upper right quarter. The wrong
    // direction would fill the other three.
    QTest::newRow("a pie: the quarter from 3 to 12 o'clock")
        << RedWmf().Add(0x081A, {0, 50, 50, 100, 100, 100, 0, 0}).Placeable(100, 100)
        << TPixels{{{75, 25}, Red}, {{25, 25}, White}, {{25, 75}, White}, {{75, 75}, White}};
    QTest::newRow("a stretched DIB")
        << TWmf()
               .Window(0, 0, 100, 100)
               .Add(0x0F43, {},
                    StretchDib(Dib24(2, 1, {Red, Blue}), 2, 1, {0, 0, 100, 100}, 0x00CC0020))
               .Placeable(100, 100)
        << TPixels{{{25, 50}, Red}, {{75, 50}, Blue}};
    // Here the raster operation is split into two words with the low one first: 0x0020 and 0x00CC
    // make 0x00CC0020, a plain copy.
    QTest::newRow("an old monochrome bitmap")
        << TWmf()
               .Window(0, 0, 100, 100)
               .Add(0x0B23, {0x0020, 0x00CC, 1, 2, 0, 0, 100, 100, 0, 0},
                    QByteArray::fromHex("00000200010002000101"
                                        "8000"))
               .Placeable(100, 100)
        << TPixels{{{25, 50}, White}, {{75, 50}, Black}};
    // SRCAND combines source and destination bit by bit: black clears the green on the left, and
    // white leaves it as it was on the right.
    QTest::newRow("SRCAND keeps what white leaves")
        << TWmf()
               .Window(0, 0, 100, 100)
               .NullPen()
               .Brush(Green)
               .Select(0)
               .Select(1)
               .Rect(0, 0, 100, 100)
               .Add(0x0F43, {},
                    StretchDib(Dib24(2, 1, {Black, White}), 2, 1, {0, 0, 100, 100}, 0x008800C6))
               .Placeable(100, 100)
        << TPixels{{{25, 50}, Black}, {{75, 50}, Green}};
    // PATCOPY takes no source, so the record carries none: after the split raster operation come
    // height, width, y and x. Only the upper left quarter is filled, by the selected red brush.
    QTest::newRow("PATCOPY fills with the brush")
        << RedWmf().Add(0x061D, {0x0021, 0x00F0, 50, 50, 0, 0}).Placeable(100, 100)
        << TPixels{{{25, 25}, Red}, {{75, 75}, White}};
}

void TestMetafile::wmfDrawing()
{
    QFETCH(QByteArray, data);
    QFETCH(TPixels, pixels);
    bool played = false;
    const QImage image = Render(data, QSize(100, 100), &played);
    QVERIFY(played);
    CheckPixels(image, pixels);
}

namespace {

// A font record: height, width, the two angles in tenths of a degree, and the weight, then 8 bytes
// left at zero and a face name field padded to 32 bytes. A negative height gives the size of the
// characters and not of the line.
QByteArray Font(int height, int escapement)
{
    QByteArray x;
    x.append(QByteArray(8, '\0'));
    x.append(QByteArray("Liberation Sans").leftJustified(32, '\0'));
    QByteArray params;
    Put16(params, height), Put16(params, 0), Put16(params, escapement), Put16(params, escapement);
    Put16(params, 400);
    return params + x;
}

// Blue pixels of an image inside a rectangle.
int BlueIn(const QImage& image, const QRect& r)
{
    int n = 0;
    // The bounds are inclusive, as QRect::bottom() is the last row inside. Red must be low because
    // white has full blue as well. A half-covered edge pixel, with red near 128, is not counted.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qBlue(image.pixel(x, y)) > 160 && qRed(image.pixel(x, y)) < 100;
    return n;
}

} // namespace

void TestMetafile::wmfText()
{
    // Text in the text colour, top-aligned at its reference point; with an
    // escapement of 90 degrees it runs upward from there.
    const auto text = [](int escapement, int x, int y) {
        // The record holds the length, then the text, then y before x. Text is stored in whole
        // words, so an odd number of characters would need a padding byte before the position.
        QByteArray extra = "MMMM";
        Put16(extra, y), Put16(extra, x);
        // No pen or brush is made here, so the font is slot 0.
        return TWmf()
            .Window(0, 0, 100, 100)
            .Add(0x02FB, {}, Font(-30, escapement))
            .Select(0)
            .Add(0x0209, {0, 0x00FF}) // blue
            .Add(0x0102, {1})         // transparent background
            .Add(0x0521, {4}, extra)
            .Placeable(100, 100);
    };
    const QImage across = Render(text(0, 10, 10), QSize(100, 100));
    QVERIFY(BlueIn(across, QRect(10, 10, 80, 32)) > 100);
    // Text set on its baseline at y = 10 would have its ink up here, so these empty rows show that
    // the point is the top of the text.
    QCOMPARE(BlueIn(across, QRect(0, 0, 100, 9)), 0);
    QCOMPARE(BlueIn(across, QRect(0, 45, 100, 55)), 0);

    // 900 tenths are 90 degrees. The line starts at (20, 95) and runs up, the tops of its letters
    // facing left, so the ink lies to the right of x = 20 in a strip about as wide as the letters
    // are high.
    const QImage upward = Render(text(900, 20, 95), QSize(100, 100));
    QVERIFY(BlueIn(upward, QRect(20, 10, 32, 85)) > 100);
    QCOMPARE(BlueIn(upward, QRect(0, 0, 18, 100)), 0);
    QCOMPARE(BlueIn(upward, QRect(56, 0, 44, 100)), 0);
}

namespace {

// A WMF with one line of text in a font of the given character set, pitch
// and family bits and face name (the name and the text in the character
// set's own code page).
QByteArray FarEastText(int charset, int pitchAndFamily, const QByteArray& face,
                       const QByteArray& text)
{
    QByteArray font;
    Put16(font, -20), Put16(font, 0), Put16(font, 0), Put16(font, 0), Put16(font, 400);
    font.append(QByteArray(3, '\0'));
    font.append(char(charset));
    font.append(QByteArray(3, '\0'));
    font.append(char(pitchAndFamily));
    font.append(face.leftJustified(32, '\0'));
    QByteArray extra = text;
    if (extra.size() % 2)
        extra.append('\0');
    Put16(extra, 10), Put16(extra, 10);
    return TWmf()
        .Window(0, 0, 400, 100)
        .Add(0x02FB, {}, font)
        .Select(0)
        .Add(0x0102, {1})
        .Add(0x0521, {int(text.size())}, extra)
        .Placeable(400, 100);
}

// The picture played into a one-page PDF, four inches wide at 300 dpi
// (its text small enough to be written as text); the file's path.
QString PlayedToPdf(const QByteArray& data, const QString& folder)
{
    const QString pdf = folder + QStringLiteral("/played.pdf");
    const QSize natural = MetafileFrameSize(data);
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    PlayMetafile(painter, data,
                 QRectF(300, 300, 1200, 1200.0 * natural.height() / std::max(1, natural.width())));
    return pdf;
}

// The base names of the faces embedded in a PDF (without the subset tag).
QStringList EmbeddedFaces(const QString& pdf)
{
    QStringList faces;
    const QStringList lines = printtest::RunTool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(' ', 0, 0);
        name.remove(QRegularExpression("^[A-Z]{6}\\+"));
        if (!faces.contains(name))
            faces.append(name);
    }
    return faces;
}

// The PDF's text. The writer maps a glyph back to the lowest character that
// has it, so a unified ideograph can come back as its Kangxi radical
// (U+2F47 for U+65E5): compatibility forms are folded.
QString PdfText(const QString& pdf)
{
    return printtest::RunTool("pdftotext", {pdf, "-"})
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

bool HasCjkFaces()
{
    return QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP"));
}

} // namespace

void TestMetafile::cjkFaces_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("embedded");
    // Face names of Windows fonts no Linux machine has, so the player picks.
    QTest::newRow("Japanese gothic") << 128 << 0x32 << "ＭＳ Ｐゴシック" << "日本語のテキスト"
                                     << "CP932" << "NotoSansCJKjp-Regular";
    QTest::newRow("Japanese mincho") << 128 << 0x11 << "ＭＳ 明朝" << "日本語のテキスト"
                                     << "CP932" << "NotoSerifCJKjp-Regular";
    QTest::newRow("Japanese fixed pitch") << 128 << 0x31 << "ＭＳ ゴシック" << "日本語のテキスト"
                                          << "CP932" << "NotoSansMonoCJKjp-Regular";
    QTest::newRow("Korean") << 129 << 0x22 << "굴림" << "한국어 텍스트" << "CP949"
                            << "NotoSansCJKkr-Regular";
    QTest::newRow("Simplified Chinese") << 134 << 0x02 << "宋体" << "简体中文文本" << "CP936"
                                        << "NotoSerifCJKsc-Regular";
    QTest::newRow("Traditional Chinese") << 136 << 0x22 << "微軟正黑體" << "繁體中文文字"
                                         << "CP950" << "NotoSansCJKtc-Regular";
}

void TestMetafile::cjkFaces()
{
    // Far Eastern text in a face that is not installed is drawn in the
    // installed CJK face of its language, and in that face alone: whatever
    // other CJK faces the machine has, fontconfig's fallback does not choose.
    if (!HasCjkFaces())
        QSKIP("the CJK faces (fonts-noto-cjk) are not installed");
    QFETCH(int, charset);
    QFETCH(int, pitchAndFamily);
    QFETCH(QString, face);
    QFETCH(QString, text);
    QFETCH(QString, codePage);
    QFETCH(QString, embedded);
    const auto encode = [&](const QString& s) {
        QStringEncoder encoder(qPrintable(codePage));
        QByteArray bytes = encoder.isValid() ? QByteArray(encoder(s)) : QByteArray();
        return encoder.hasError() ? QByteArray() : bytes;
    };
    const QByteArray faceBytes = encode(face), textBytes = encode(text);
    QVERIFY(!faceBytes.isEmpty() && !textBytes.isEmpty());
    const QByteArray data = FarEastText(charset, pitchAndFamily, faceBytes, textBytes);
    QTemporaryDir dir;
    const QString pdf = PlayedToPdf(data, dir.path());
    QCOMPARE(EmbeddedFaces(pdf), QStringList{embedded});
    QCOMPARE(PdfText(pdf), text);
}

void TestMetafile::cjkSample()
{
    // The sample's Japanese title and column headings (Shift-JIS text in
    // "ＭＳ Ｐゴシック") drawn with the CJK face have the reference's glyphs
    // where they are; without the face they would be boxes.
    if (!HasCjkFaces())
        QSKIP("the CJK faces (fonts-noto-cjk) are not installed");
    const QByteArray data = ReadFile(DataDir() + "wmf/poi-60677.wmf");
    const QImage reference(DataDir() + "reference/poi-60677.wmf.png");
    QVERIFY(!data.isEmpty() && !reference.isNull());
    const QImage render = Render(data, reference.size());
    const QRect headings(0, 0, reference.width(), 92);
    const TComparison c = Compare(render.copy(headings), reference.copy(headings), 4);
    qInfo("headings: mean difference %.1f, covered %.3f, extra %.3f", c.MeanDifference, c.Covered,
          c.Extra);
    QVERIFY2(c.Covered >= 0.9 && c.Extra <= 0.1,
             qPrintable(QString("covered %1, extra %2").arg(c.Covered).arg(c.Extra)));

    QTemporaryDir dir;
    const QString pdf = PlayedToPdf(data, dir.path());
    const QString title = QStringLiteral("航空情報高度化計画");
    QVERIFY(PdfText(pdf).remove(' ').contains(title));
    const QStringList faces = EmbeddedFaces(pdf);
    QVERIFY2(!faces.isEmpty() && faces.filter(QRegularExpression("^NotoSansCJKjp-")) == faces,
             qPrintable(faces.join(", ")));
}

void TestMetafile::colourGlyphsOnPaper()
{
    // Wide-character text with an emoji in a face that has none: on paper
    // the emoji is a picture of its colour glyph between the words, which
    // stay text.
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
        QSKIP("the colour emoji face (fonts-noto-color-emoji) is not installed");
    const QString text = QStringLiteral("Party \U0001F389 Time");
    QByteArray font(8, '\0');
    font.append(
        QByteArray(reinterpret_cast<const char*>(u"Liberation Sans"), 30).leftJustified(64, '\0'));
    QByteArray chars(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    chars.append(QByteArray(chars.size() % 4, '\0'));
    const QByteArray data =
        TEmf()
            .Add(82, {1, -30, 0, 0, 0, 400}, font) // EMR_EXTCREATEFONTINDIRECTW
            .Select(1)
            .Add(18, {1}) // transparent background
            .Add(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, text.size(), 76, 0, 0, 0, 0, 0, 0},
                 chars) // EMR_EXTTEXTOUTW
            .Bytes(400, 100);
    QTemporaryDir dir;
    const QString pdf = PlayedToPdf(data, dir.path());
    const QString printed = PdfText(pdf);
    QVERIFY2(printed.contains("Party") && printed.contains("Time"), qPrintable(printed));
    QCOMPARE(printtest::PdfPictures(pdf).size(), 1);
    // Four inches for 400 pixels: the text 0.3 inch high, an inch from the
    // page's corner.
    const QImage page = printtest::RasterisePdfPage(pdf, 1, dir.path());
    const QRect band(300, 300, 1200, 150);
    int colourful = 0;
    const QRect colour = printtest::ColourBox(page, band, &colourful);
    const QRect before = printtest::InkBox(page, QRect(300, 300, colour.left() - 300, 150));
    const QRect after =
        printtest::InkBox(page, QRect(colour.right() + 1, 300, 1500 - colour.right(), 150));
    QVERIFY2(colourful > before.height() * before.height() / 4 && !before.isEmpty() &&
                 !after.isEmpty(),
             qPrintable(QString("%1 colour pixels in %2,%3 %4x%5")
                            .arg(colourful)
                            .arg(colour.x())
                            .arg(colour.y())
                            .arg(colour.width())
                            .arg(colour.height())));
    QVERIFY(colour.top() < before.bottom() && colour.bottom() > before.top());
}

void TestMetafile::hatchedBrush()
{
    // A cross hatch in blue over the opaque red background: both colours
    // show, in lines.
    const QImage image = Render(TWmf()
                                    .Window(0, 0, 100, 100)
                                    .NullPen()
                                    .Brush(Blue, 2, 4)
                                    .Select(0)
                                    .Select(1)
                                    .Add(0x0201, {0x00FF, 0})
                                    .Rect(0, 0, 100, 100)
                                    .Placeable(100, 100),
                                QSize(100, 100));
    // Exact matches out of 10000 pixels, so blended colours count for neither. Blue lines must
    // fill over a tenth of the square and red ground over half.
    int blue = 0, red = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            blue += At(image, x, y) == Blue, red += At(image, x, y) == Red;
    QVERIFY2(blue > 1000 && red > 5000, qPrintable(QString("%1 blue, %2 red").arg(blue).arg(red)));
    // Some change of colour must fall within the top four rows of column 50, so this check depends
    // on where the hatch pattern starts as well as on its spacing.
    QVERIFY(At(image, 50, 0) != At(image, 50, 1) || At(image, 50, 1) != At(image, 50, 2) ||
            At(image, 50, 2) != At(image, 50, 3)); // lines, not a flat fill
}

void TestMetafile::emfDrawing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<TPixels>("pixels");
    // Six floats, 24 bytes, in the order of an XFORM: x becomes m11·x + m21·y + dx, and y becomes
    // m12·x + m22·y + dy.
    const auto xform = [](float m11, float m12, float m21, float m22, float dx, float dy) {
        QByteArray x;
        PutF(x, m11), PutF(x, m12), PutF(x, m21), PutF(x, m22), PutF(x, dx), PutF(x, dy);
        return x;
    };
    QTest::newRow("rectangle in the frame") << RedEmf().Rect(10, 10, 50, 50).Bytes(100, 100)
                                            << TPixels{{{30, 30}, Red}, {{70, 70}, White}};
    QTest::newRow("world transform moves")
        << RedEmf().Add(35, {}, xform(1, 0, 0, 1, 50, 0)).Rect(0, 0, 40, 40).Bytes(100, 100)
        << TPixels{{{70, 20}, Red}, {{20, 20}, White}};
    // Mode 2 puts the new matrix in front, so points are scaled and then moved: 20 becomes 40 and
    // the square covers x from 50 to 90 and y from 0 to 40. In the other order its left edge would
    // land at (0 + 50) × 2 = 100, outside the picture.
    QTest::newRow("a left-multiplied scale applies first")
        << RedEmf()
               .Add(35, {}, xform(1, 0, 0, 1, 50, 0))
               .Add(36, {}, xform(2, 0, 0, 2, 0, 0) + QByteArray::fromHex("02000000"))
               .Rect(0, 0, 20, 20)
               .Bytes(100, 100)
        << TPixels{{{80, 30}, Red}, {{30, 30}, White}, {{80, 50}, White}};
    // 100 units are 10 mm, about 38 pixels at 96 to the inch, so (18, 18) falls inside and (60,
    // 60) outside. As y counts upward, the square needs -100 to reach down into the picture.
    QTest::newRow("MM_LOMETRIC counts tenths of a millimetre upward")
        << RedEmf().Add(17, {2}).Rect(0, 0, 100, -100).Bytes(100, 100)
        << TPixels{{{18, 18}, Red}, {{60, 60}, White}};
    // The map mode comes first, because extents have no effect in the fixed modes. Ten units over
    // 100 pixels make each unit 10 pixels, so the 5 × 5 square ends at 50.
    QTest::newRow("anisotropic window and viewport") << RedEmf()
                                                            .Add(17, {8})
                                                            .Add(9, {10, 10})
                                                            .Add(11, {100, 100})
                                                            .Rect(0, 0, 5, 5)
                                                            .Bytes(100, 100)
                                                     << TPixels{{{25, 25}, Red}, {{75, 75}, White}};
    // Region data: a header of 32 bytes with the rectangle count and the 16 bytes they take, then
    // the bounds, then the single rectangle, which equals the bounds.
    QByteArray region;
    Put32(region, 32), Put32(region, 1), Put32(region, 1), Put32(region, 16);
    Put32(region, 0), Put32(region, 0), Put32(region, 50), Put32(region, 100);
    Put32(region, 0), Put32(region, 0), Put32(region, 50), Put32(region, 100);
    QTest::newRow("a clip region in device units")
        << RedEmf().Add(75, {region.size(), 5}, region).Rect(0, 0, 100, 100).Bytes(100, 100)
        << TPixels{{{25, 50}, Red}, {{75, 50}, White}};
    QByteArray points;
    // Two squares of four points each, both running the same way round. The inner one is therefore
    // a hole under the alternate fill rule only; a winding fill would paint it red.
    for (int v : {0, 0, 100, 0, 100, 100, 0, 100, 25, 25, 75, 25, 75, 75, 25, 75})
        Put16(points, v);
    QTest::newRow("a polypolygon with a hole")
        << RedEmf().Add(91, {0, 0, 100, 100, 2, 8, 4, 4}, points).Bytes(100, 100)
        << TPixels{{{10, 10}, Red}, {{50, 50}, White}};
    // The path is opened, drawn, closed and ended before the fill record, which paints it with the
    // current brush. The lines between draw nothing by themselves.
    QTest::newRow("a filled path") << RedEmf()
                                          .Add(59, {})
                                          .Add(27, {0, 0})
                                          .Add(54, {100, 0})
                                          .Add(54, {0, 100})
                                          .Add(61, {})
                                          .Add(60, {})
                                          .Add(62, {0, 0, 100, 100})
                                          .Bytes(100, 100)
                                   << TPixels{{{20, 20}, Red}, {{80, 80}, White}};
    // The path is the left half of the picture. Mode 5 makes it the clip outright instead of
    // combining it with an earlier one.
    QTest::newRow("a path as the clip") << RedEmf()
                                               .Add(59, {})
                                               .Add(27, {0, 0})
                                               .Add(54, {50, 0})
                                               .Add(54, {50, 100})
                                               .Add(54, {0, 100})
                                               .Add(61, {})
                                               .Add(60, {})
                                               .Add(67, {5})
                                               .Rect(0, 0, 100, 100)
                                               .Bytes(100, 100)
                                        << TPixels{{{25, 50}, Red}, {{75, 50}, White}};
    // A monochrome brush: 0 bits in the text colour, 1 bits in the background
    // colour, at the time it is drawn.
    QByteArray mono;
    Put32(mono, 40), Put32(mono, 8), Put32(mono, 8), Put16(mono, 1), Put16(mono, 1);
    // Zeros for the rest of the header: the fields above take 16 bytes, and these 24 complete the
    // 40 it declares. No colour table follows, as the colours come from the device context.
    mono.append(QByteArray(24, '\0'));
    for (int row = 0; row < 8; ++row)
        mono.append(QByteArray::fromHex("0f000000")); // left four pixels 0, right four 1
    // Offsets count from the start of the record: 8 bytes of head and six numbers put the header
    // at 32, and its 40 bytes put the bits at 72. Both colours are set after the brush is
    // selected, so a brush coloured when made or selected would fail. The points checked keep off
    // the pattern's edges at 4 and 8.
    QTest::newRow("a monochrome brush in the text and background colours")
        << TEmf()
               .NullPen()
               .Add(93, {2, 2, 32, 40, 72, 32}, mono)
               .Select(2)
               .Add(24, {0xFF0000}) // text blue
               .Add(25, {0x0000FF}) // background red
               .Rect(0, 0, 100, 100)
               .Bytes(100, 100)
        << TPixels{{{1, 50}, Blue}, {{2, 50}, Blue}, {{5, 50}, Red}, {{6, 50}, Red}};
    // The shift by 50 is set after the save, so the restore has to undo it and the square starts
    // at the left edge again.
    QTest::newRow("SaveDC keeps the world transform")
        << RedEmf()
               .Add(33, {})
               .Add(35, {}, xform(1, 0, 0, 1, 50, 0))
               .Add(34, {-1})
               .Rect(0, 0, 40, 40)
               .Bytes(100, 100)
        << TPixels{{{20, 20}, Red}, {{70, 20}, White}};
}

void TestMetafile::emfDrawing()
{
    QFETCH(QByteArray, data);
    QFETCH(TPixels, pixels);
    bool played = false;
    const QImage image = Render(data, QSize(100, 100), &played);
    QVERIFY(played);
    CheckPixels(image, pixels);
}

void TestMetafile::hostile_data()
{
    // Each file ends (where it is not cut short) with a red rectangle over
    // the left half, after the damage: `drawn` says whether it still shows.
    QTest::addColumn<QByteArray>("data");
    // `played` is the value PlayMetafile() must return. A damaged picture still counts as played
    // when its beginning was usable.
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("drawn");
    // Adds the red rectangle behind the damage, so it shows only if the player got past the bad
    // record with its brush, mapping and clip still usable.
    const auto wmf = [](TWmf w) { return w.Rect(0, 0, 50, 100).Placeable(100, 100); };
    const auto emf = [](TEmf e) { return e.Rect(0, 0, 50, 100).Bytes(100, 100); };

    // A size of zero would leave the reader on the same record for ever, so it has to end the
    // picture. What follows cannot be found, hence the rectangle comes first here.
    QTest::newRow("wmf: a record of size zero ends the picture")
        << RedWmf().Rect(0, 0, 50, 100).Raw(QByteArray::fromHex("000000000000")).Placeable(100, 100)
        << true << true;
    QTest::newRow("wmf: a record running past the end")
        << RedWmf().Rect(0, 0, 50, 100).Raw(QByteArray::fromHex("ffffff7f1b04")).Placeable(100, 100)
        << true << true;
    QTest::newRow("wmf: a polygon counting more points than it has")
        << wmf(RedWmf().Add(0x0324, {32767, 0, 0, 100, 100})) << true << true;
    // Each -1 is 65535 as an unsigned word, so the three figures ask for 196605 points from a
    // record with two words left.
    QTest::newRow("wmf: polypolygon counts beyond the record")
        << wmf(RedWmf().Add(0x0538, {3, -1, -1, -1, 0, 0})) << true << true;
    TWmf deep = RedWmf();
    for (int i = 0; i < 5000; ++i)
        deep.Add(0x001E, {});
    for (int i = 0; i < 5000; ++i)
        deep.Add(0x0127, {-1});
    // After as many restores as saves, these ask for a state far below the bottom of the stack and
    // for one that was not saved. The red brush must survive both.
    deep.Add(0x0127, {-32768}).Add(0x0127, {32767});
    QTest::newRow("wmf: SaveDC 5000 deep and odd restores") << wmf(deep) << true << true;
    TWmf objects = RedWmf();
    for (int i = 0; i < 20000; ++i)
        objects.Brush(Blue);
    // Slot 1 is still the red brush from RedWmf(), made before the table filled up. 65535 names no
    // object, whether selected or deleted.
    objects.Select(1).Select(65535).Delete(65535);
    QTest::newRow("wmf: more objects than the table holds") << wmf(objects) << true << true;
    QByteArray huge;
    // At 24 bits a row is 90000 bytes, and 30000 rows come to 2.7 billion. The size must be held
    // against the bytes present before memory is taken for it.
    Put32(huge, 40), Put32(huge, 30000), Put32(huge, 30000), Put16(huge, 1), Put16(huge, 24);
    huge.append(QByteArray(24 + 12, '\0'));
    QTest::newRow("wmf: a 30000 x 30000 DIB with a few bytes")
        << wmf(RedWmf().Add(0x0F43, {},
                            StretchDib(huge, 30000, 30000, {0, 0, 100, 100}, 0x00CC0020)))
        << true << true;
    QByteArray palette = Dib24(1, 1, {Blue});
    // Byte 14 of the header is the bit depth, set to 8 so that a palette is expected. Bytes 32 to
    // 35 are the number of colours, lowest byte first: 0x7FFFFFFF. At 4 bytes each that no longer
    // fits in 32 bits.
    palette[14] = 8, palette[32] = '\xff', palette[33] = '\xff', palette[34] = '\xff',
    palette[35] = '\x7f';
    // The unusable brush is selected before the rectangle is drawn, and the rectangle must still
    // come out red.
    QTest::newRow("wmf: a DIB pattern with an absurd palette")
        << wmf(RedWmf().Add(0x0142, {5, 0}, palette).Select(2)) << true << true;
    // Font, wide pen and null pen take slots 2, 3 and 4. The null pen is selected again at the
    // end, as a black outline 32767 units wide would cover the pixel that is checked.
    QTest::newRow("wmf: huge font, pen and coordinates")
        << wmf(RedWmf()
                   .Add(0x02FB, {}, Font(-32768, 1800))
                   .Select(2)
                   .Add(0x0521, {4}, QByteArray("MMMM") + QByteArray::fromHex("00800080"))
                   .Add(0x02FA, {0, 32767, 0, 0, 0})
                   .Select(3)
                   .Add(0x0325, {2, -32768, -32768, 32767, 32767})
                   .Add(0x02FA, {5, 0, 0, 0, 0})
                   .Select(4)
                   .Select(1))
        << true << true;
    QTest::newRow("wmf: escapes and unknown records are skipped")
        << wmf(RedWmf().Add(0x0626, {15, 4, 1, 2, 3, 4}).Add(0x0777, {1, 2, 3})) << true << true;
    QTest::newRow("wmf: a window of zero extent")
        << RedWmf().Window(0, 0, 0, 0).Rect(0, 0, 50, 100).Plain() << true << false;
    // The one row in which PlayMetafile() must refuse the data and return false.
    QTest::newRow("wmf: a header of another version")
        << QByteArray::fromHex("01000900990000") << false << false;

    // 2^32 - 1 points of 8 bytes each wrap round in 32-bit arithmetic, so a length check made by
    // such a product could pass. The record has room for a single point.
    QTest::newRow("emf: a polyline of 2^32 - 1 points")
        << emf(RedEmf().Add(4, {0, 0, 10, 10, 0xFFFFFFFF, 1, 1})) << true << true;
    QTest::newRow("emf: a polypolygon of 2^32 - 1 figures")
        << emf(RedEmf().Add(8, {0, 0, 10, 10, 0xFFFFFFFF, 0xFFFFFFFF, 5})) << true << true;
    // The one rectangle present is the left half. Whether the region is dropped or read as far as
    // it goes, the checked pixel stays inside the clip.
    QTest::newRow("emf: a clip region of 2^31 rectangles")
        << emf(RedEmf().Add(75, {48, 1, 32, 1, 0x7FFFFFFF, 16, 0, 0, 50, 100, 0, 0, 50, 100}))
        << true << true;
    // The text offset of 76 is exactly the end of the record, 8 bytes of head and 17 numbers of 4,
    // so not one character is there.
    QTest::newRow("emf: text of 2^31 characters")
        << emf(RedEmf().Add(84, {0, 0, 10, 10, 1, 0, 0, 0, 0, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0}))
        << true << true;
    // Used as a plain subscript, such an index would ask for a table of two billion entries. The
    // top bit marks a stock object, and 0x800000FF has it set with a number that names none.
    QTest::newRow("emf: object indices far out") << emf(RedEmf()
                                                            .Brush(0x7FFFFFF0, Blue)
                                                            .Select(0x7FFFFFF0)
                                                            .Add(40, {0xFFFFFFFF})
                                                            .Select(0x800000FF))
                                                 << true << true;
    const QByteArray wild = QByteArray::fromHex("ffffff7effffff7e0000000000000000ffffff7effffff7e");
    // Mode 1 resets the transform to identity and ignores the matrix given with it. Multiplied in
    // instead, the 24 zero bytes would shrink the closing rectangle to a point.
    QTest::newRow("emf: a world transform of 1e38")
        << emf(RedEmf()
                   .Add(35, {}, wild)
                   .Rect(-100000, -100000, 100000, 100000)
                   .Add(36, {}, QByteArray(24, '\0') + QByteArray::fromHex("01000000")))
        << true << true;
    // 0x7FFFFFF0 + 40 goes past the largest signed 32-bit number, so an end computed in that type
    // would turn negative and seem to lie inside the record.
    QTest::newRow("emf: a DIB whose offsets point outside")
        << emf(RedEmf().Add(81, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0x7FFFFFF0, 40, 0x7FFFFFF0, 4, 0,
                                 0x00CC0020, 100, 100}))
        << true << true;
    QTest::newRow("emf: a record longer than the file")
        << RedEmf().Rect(0, 0, 50, 100).Raw(QByteArray::fromHex("2b000000f0ffff7f")).Bytes(100, 100)
        << true << true;
    // Zero extents are set twice, under the unknown mode and under the anisotropic one, where they
    // take effect and leave nothing to divide by. Returning normally is what counts here.
    QTest::newRow("emf: an unknown map mode and a zero window")
        << emf(RedEmf().Add(17, {99}).Add(9, {0, 0}).Add(17, {8}).Add(9, {0, 0})) << true << false;
}

void TestMetafile::hostile()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, played);
    QFETCH(bool, drawn);
    bool ok = false;
    const QImage image = Render(data, QSize(100, 100), &ok);
    QCOMPARE(ok, played);
    // With `drawn` false the pixels are left unchecked; the row then asks for the return value and
    // a normal end, not for a white picture.
    if (drawn)
        CheckPixels(image, {{{25, 50}, Red}});
}

void TestMetafile::cutOffSamples()
{
    // Every sample cut off at some 60 places, from a few bytes to all but
    // one: each draws what it can and returns.
    QStringList files;
    // Reads the folders themselves, so a sample added there is cut up too without being listed in
    // samples_data().
    for (const QString kind : {"wmf", "emf"})
        for (const QString& f : QDir(DataDir() + kind).entryList({"*." + kind}, QDir::Files))
            files << kind + "/" + f;
    // Twelve is the number of rows in samples_data(). A wrong data folder would give an empty list
    // and a test that passes without drawing.
    QVERIFY(files.size() >= 12);
    for (const QString& name : files) {
        const QByteArray data = ReadFile(DataDir() + name);
        QVERIFY(!data.isEmpty());
        // A file of 6000 bytes is cut at 1, 101, 201 and so on up to 5901. Below 60 bytes the
        // quotient is 0, and without the minimum of 1 the loop would not advance. No result is
        // checked, because a cut may fall before the picture has a usable header.
        for (qsizetype cut = 1; cut < data.size(); cut += std::max<qsizetype>(1, data.size() / 60))
            (void)Render(data.left(cut), QSize(24, 24));
        (void)Render(data.chopped(1), QSize(24, 24));
    }
}

void TestMetafile::sharedImageMatchesVectors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("blits, clips and text") << ReadFile(DataDir() + "wmf/poi-60677.wmf");
    QTest::newRow("pattern brushes and text")
        << ReadFile(DataDir() + "wmf/poi-testException2.doc-2.wmf");
    QTest::newRow("bit blit and a monochrome brush")
        << ReadFile(DataDir() + "emf/poi-nested_wmf.emf");
    // White inverted onto red: cyan on a screen, white (no ink) on paper.
    QTest::newRow("an inverting blit")
        << RedWmf()
               .Rect(0, 0, 100, 100)
               .Add(0x0F43, {},
                    StretchDib(Dib24(2, 1, {White, White}), 2, 1, {0, 0, 50, 100}, 0x00660046))
               .Placeable(100, 100);
}

void TestMetafile::sharedImageMatchesVectors()
{
    // A picture too heavy to print as vectors on every label is printed as
    // the run's shared image: it shows what the vectors show, raster
    // operations drawn by paper's rules, and is made once for the run.
    QFETCH(QByteArray, data);
    const QSize natural = MetafileFrameSize(data);
    QVERIFY(!natural.isEmpty());
    const QSizeF inches(2, 2.0 * natural.height() / natural.width());
    const QRect box(QPoint(printtest::Dpi, printtest::Dpi), (inches * printtest::Dpi).toSize());
    int plays = 0;
    const auto print = [&](qint64 weight) {
        return printtest::PrintedPage([&](TReport& report) {
            for (int copy = 0; copy < 2; ++copy)
                report.StretchMetafile(1, 1, 1 + inches.width(), 1 + inches.height(),
                                       [&](QPainter& painter, const QRectF& target) {
                                           ++plays;
                                           QVERIFY(PlayMetafile(painter, data, target));
                                       },
                                       "picture", weight);
        });
    };
    const QImage vectors = print(1);
    QCOMPARE(plays, 2);
    plays = 0;
    const QImage shared = print(TReport::MetafileImageBudget + 1);
    QCOMPARE(plays, 1);
    const TComparison c = Compare(shared.copy(box), vectors.copy(box), 4);
    QVERIFY2(c.Covered > 0.95 && c.Extra < 0.03 && c.MeanDifference < 6,
             qPrintable(QString("covered %1, extra %2, difference %3")
                            .arg(c.Covered)
                            .arg(c.Extra)
                            .arg(c.MeanDifference)));
}

void TestMetafile::fuzzFinds_data()
{
    // Files the fuzzer made that once crashed, hung or exhausted memory.
    QTest::addColumn<QString>("file");
    // Text some 16000 pixels high whose characters fell back to a colour
    // font: the raster engine cached its glyphs as gigabyte images.
    QTest::newRow("huge text in a colour font") << "huge-text-colour-glyphs.emf";
    // A filled path of 537 béziers mapped a million pixels wide: flattened
    // and rasterised at that size it took half a minute.
    QTest::newRow("huge bezier path filled") << "huge-bezier-path-fill.emf";
    // A symbol-set font without a face name: Qt's picture recording crashed
    // on the nameless font the player made (Print Preview went down with it).
    QTest::newRow("symbol font without a face") << "symbol-font-without-face.wmf";
    QTest::newRow("a sample of the corpus") << "corpus";
}

void TestMetafile::fuzzFinds()
{
    // Each file is drawn on screen and printed into the report kit's page
    // stream, whose page is then replayed as the preview shows it.
    const auto printed = [](const QByteArray& data) {
        (void)printtest::PrintedPage([&](TReport& report) {
            report.StretchMetafile(1, 1, 3, 2.5, [&](QPainter& painter, const QRectF& target) {
                (void)PlayMetafile(painter, data, target);
            });
        });
    };
    QFETCH(QString, file);
    if (file == "corpus") {
        // A sample of the fuzzer's corpus: damaged and odd files of every
        // record kind, each drawn as far as it goes.
        const QDir dir(DataDir() + "fuzz/corpus");
        const QStringList files = dir.entryList(QDir::Files);
        QVERIFY(files.size() >= 20);
        for (const QString& f : files) {
            const QByteArray data = ReadFile(dir.filePath(f));
            (void)Render(data, QSize(64, 48));
            printed(data);
        }
        return;
    }
    const QByteArray data = ReadFile(DataDir() + "fuzz/" + file);
    QVERIFY(!data.isEmpty());
    (void)Render(data, QSize(48, 40));
    (void)Render(data, QSize(400, 300));
    printed(data);
}

void TestMetafile::recordBudget()
{
    // A picture of more records than a picture may have: the reader stops
    // at the budget and says so.
    QByteArray record;
    // The first field is the record's length in 16-bit words: 4 words are the 8 bytes written
    // here, two for the length, one for the function and one for its parameter.
    Put32(record, 4), Put16(record, 0x0102), Put16(record, 1); // SetBkMode
    TWmf w;
    // Ten records over the budget, each of them well formed, so the budget is the sole reason to
    // stop before the end.
    w.Raw(record.repeated(kMetafileMaxRecords + 10));
    const QByteArray data = w.Placeable(100, 100);
    TMetafileReader reader(data);
    TMetafileRecord r;
    qint64 n = 0;
    while (reader.Next(&r))
        ++n;
    // Passes if the reader reports a spent budget or stopped short of it by its own count. The
    // loop's count is checked separately below.
    QVERIFY(reader.BudgetSpent() || reader.RecordsRead() < kMetafileMaxRecords);
    QVERIFY(n <= kMetafileMaxRecords);
    // Running out of budget is not damage, and the player likewise reports such a picture as
    // played.
    QVERIFY(!reader.Damaged());
    bool played = false;
    (void)Render(data, QSize(10, 10), &played);
    QVERIFY(played);
}

void TestMetafile::drawsOnlyInTarget()
{
    // A shape far larger than the picture is cut off at the target, which
    // sits inside a painter translated by (3, 4).
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(3, 4);
    // The target from (7, 6) to (27, 26) moves by (3, 4) to pixels 10 to 30 both ways, so the
    // points checked sit just inside and just outside its corners. The player has to add its
    // mapping to the painter's transform; replacing it would put the square at (7, 6).
    QVERIFY(PlayMetafile(painter, RedWmf().Rect(-30000, -30000, 30000, 30000).Placeable(100, 100),
                         QRectF(7, 6, 20, 20)));
    painter.end();
    CheckPixels(image, {{{11, 11}, Red}, {{28, 28}, Red}, {{8, 8}, White}, {{31, 31}, White}});
}

void TestMetafile::frameSize_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::newRow("placeable, 96 per inch") << RedWmf().Placeable(120, 60) << QSize(120, 60);
    // 1440 units at 1440 to the inch are one inch, reported as 96 pixels, and 720 units as 48.
    QTest::newRow("placeable, 1440 per inch")
        << RedWmf().Placeable(1440, 720, 1440) << QSize(96, 48);
    // Later windows and the origin play no part: the answer is the 443 × 182 of the first window
    // and not the 10 × 10 of the second.
    QTest::newRow("plain: its first window")
        << TWmf().Window(-5, 7, 443, 182).Window(0, 0, 10, 10).Plain() << QSize(443, 182);
    // A default QSize is -1 × -1, which is how an unknown size is told from one of zero. The last
    // two rows expect it as well.
    QTest::newRow("plain without a window") << TWmf().Rect(0, 0, 5, 5).Plain() << QSize();
    QTest::newRow("enhanced: the frame") << RedEmf().Bytes(200, 80) << QSize(200, 80);
    QTest::newRow("no metafile") << QByteArray("not a picture at all, not at all") << QSize();
    QTest::newRow("empty") << QByteArray() << QSize();
}

void TestMetafile::frameSize()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QCOMPARE(MetafileFrameSize(data), size);
}

// The class with Q_OBJECT is declared in this source file, so the code moc makes from it is
// included at the end, where the class is complete.
QM_TEST_MAIN(TestMetafile)
#include "tst_metafile.moc"
