// SVG pictures kept as enhanced metafiles of our own writing: on a table of
// SVG features, what the metafile player shows on screen against Qt's own
// drawing of the SVG, and what the printed PDF shows against the screen;
// the metafile read back record by record by our metafile reader, small
// beside the SVG, and a picture whose metafile would be far larger than its
// bitmap kept as the bitmap.
#include "MetafileTestSupport.h"
#include "PdfTestSupport.h"
#include "TestSupport.h"

#include "document/GraphicData.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "metafile/TEmfWriter.h"
#include "metafile/TMetafileReader.h"
#include "objects/LabelObjects.h"
#include "objects/PictureFile.h"
#include "objects/TGImage.h"
#include "objects/TPictureView.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/Screen.h"
#include "report/TReportPrinter.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace qm;

namespace {

// The SVGs are 200 x 150 user units, 200 x 150 pixels at 96 per inch.
QByteArray Svg(const QByteArray& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"200\" height=\"150\" viewBox=\"0 0 200 150\">" +
           body + "</svg>";
}

// A 64 x 48 PNG of four colour quarters, as a data address.
QByteArray QuartersPng()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y,
                           x < 32 ? (y < 24 ? qRgb(255, 0, 0) : qRgb(0, 160, 0))
                                  : (y < 24 ? qRgb(0, 0, 255) : qRgb(240, 200, 0)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// Qt's own drawing of an SVG into size pixels, on white.
QImage QtDrawing(const QByteArray& svg, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(image.rect()));
    return image;
}

// The picture as the player draws it into size pixels, on white.
QImage Played(const TPicture& picture, const QSize& size)
{
    TPictureView view;
    view.SetPicture(picture);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    view.Draw(p, QRectF(image.rect()));
    return image;
}

using qmtest::Keep;

// How a drawing agrees with a reference, cell by cell (cells of `cell`
// pixels averaged): the mean colour difference, the share of the cells the
// reference inks (clearly not white paper) that the drawing inks too, and
// the share of the drawing's inked cells the reference leaves white. A
// missing or misplaced shape shows in the last two; a wrong colour in the
// first.
metafiletest::TComparison Agreement(const QImage& drawing, const QImage& reference, int cell)
{
    const QImage a = metafiletest::Coarse(drawing, cell);
    const QImage b = metafiletest::Coarse(reference, cell);
    const QRgb paper = qRgb(255, 255, 255);
    qint64 sum = 0, inkedRef = 0, covered = 0, inked = 0, extra = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            sum += metafiletest::Distance(pa, pb);
            const bool inkA = metafiletest::Distance(pa, paper) > 60;
            const bool inkB = metafiletest::Distance(pb, paper) > 60;
            inkedRef += inkB;
            covered += inkB && metafiletest::Distance(pa, paper) > 20;
            inked += inkA;
            extra += inkA && metafiletest::Distance(pb, paper) < 8;
        }
    metafiletest::TComparison c;
    c.MeanDifference = double(sum) / (a.width() * a.height());
    c.Covered = inkedRef ? double(covered) / inkedRef : 1;
    c.Extra = inked ? double(extra) / inked : 0;
    return c;
}

QString Describe(const metafiletest::TComparison& c)
{
    return QStringLiteral("covered %1, extra %2, mean difference %3")
        .arg(c.Covered)
        .arg(c.Extra)
        .arg(c.MeanDifference);
}

} // namespace

class TestSvgPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterLabelObjects();
        Screen().SetPixelsPerInch(96);
        QVERIFY(m_dir.isValid());
    }

    void features_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<bool>("vectorsOnly"); // prints without any bitmap
        QTest::newRow("bezier paths")
            << Svg("<path d=\"M20 130 C20 20 180 20 180 130 Q100 60 20 130 Z\" fill=\"#c03020\"/>"
                   "<path d=\"M30 20 q40 40 80 0 t80 0\" fill=\"none\" stroke=\"navy\" "
                   "stroke-width=\"6\"/>")
            << true;
        QTest::newRow("fill rules") << Svg("<path d=\"M50 10 L80 140 L5 55 L95 55 L20 140 Z\" "
                                           "fill=\"#206020\" fill-rule=\"evenodd\"/>"
                                           "<path d=\"M150 10 L180 140 L105 55 L195 55 L120 140 "
                                           "Z\" fill=\"#206020\" fill-rule=\"nonzero\"/>")
                                    << true;
        QTest::newRow("caps and joins")
            << Svg("<g fill=\"none\" stroke=\"black\" stroke-width=\"14\">"
                   "<polyline points=\"20,40 60,10 100,40\" stroke-linecap=\"butt\" "
                   "stroke-linejoin=\"miter\"/>"
                   "<polyline points=\"20,90 60,60 100,90\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\"/>"
                   "<polyline points=\"20,140 60,110 100,140\" stroke-linecap=\"square\" "
                   "stroke-linejoin=\"bevel\"/>"
                   "</g><rect x=\"130\" y=\"30\" width=\"50\" height=\"90\" fill=\"none\" "
                   "stroke=\"#804000\" stroke-width=\"9\"/>")
            << true;
        QTest::newRow("dashes")
            << Svg("<line x1=\"10\" y1=\"30\" x2=\"190\" y2=\"30\" stroke=\"black\" "
                   "stroke-width=\"8\" stroke-dasharray=\"24 12\"/>"
                   "<line x1=\"10\" y1=\"75\" x2=\"190\" y2=\"75\" stroke=\"black\" "
                   "stroke-width=\"8\" "
                   "stroke-dasharray=\"16 16\" stroke-linecap=\"round\"/>"
                   "<circle cx=\"100\" cy=\"115\" r=\"25\" fill=\"none\" stroke=\"#a00000\" "
                   "stroke-width=\"5\" "
                   "stroke-dasharray=\"10 5 2 5\" stroke-dashoffset=\"3\"/>")
            << true;
        QTest::newRow("transforms")
            << Svg("<g transform=\"translate(50 75) rotate(30)\"><rect x=\"-30\" y=\"-20\" "
                   "width=\"60\" height=\"40\" "
                   "fill=\"#3050c0\" stroke=\"black\" stroke-width=\"4\"/></g>"
                   "<g transform=\"translate(110 20) skewX(20) scale(1.5 0.8)\"><rect width=\"40\" "
                   "height=\"120\" "
                   "fill=\"none\" stroke=\"#008060\" stroke-width=\"6\"/></g>")
            << true;
        QTest::newRow("clip path")
            << Svg("<defs><clipPath id=\"c\"><rect x=\"40\" y=\"30\" width=\"120\" "
                   "height=\"60\"/></clipPath></defs>"
                   "<circle cx=\"100\" cy=\"75\" r=\"65\" fill=\"#d08000\" clip-path=\"url(#c)\"/>"
                   "<circle cx=\"100\" cy=\"75\" r=\"10\" fill=\"black\"/>")
            << true;
        QTest::newRow("text") << Svg("<text x=\"10\" y=\"70\" font-family=\"Liberation Sans\" "
                                     "font-size=\"48\" fill=\"#202080\">Quill</text>"
                                     "<text x=\"30\" y=\"130\" font-family=\"Liberation Serif\" "
                                     "font-size=\"36\" font-style=\"italic\" "
                                     "transform=\"rotate(-8 30 130)\">mark</text>")
                              << true;
        QTest::newRow("linear gradient")
            << Svg("<defs><linearGradient id=\"g\" x1=\"0\" x2=\"1\"><stop offset=\"0\" "
                   "stop-color=\"#ff0000\"/>"
                   "<stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient></defs>"
                   "<ellipse cx=\"100\" cy=\"75\" rx=\"90\" ry=\"60\" fill=\"url(#g)\"/>")
            << false;
        QTest::newRow("radial gradient fill and stroke")
            << Svg("<defs><radialGradient id=\"r\" gradientUnits=\"userSpaceOnUse\" cx=\"100\" "
                   "cy=\"75\" r=\"90\">"
                   "<stop offset=\"0\" stop-color=\"#ffff00\"/><stop offset=\"1\" "
                   "stop-color=\"#008000\"/></radialGradient></defs>"
                   "<rect x=\"10\" y=\"10\" width=\"180\" height=\"130\" rx=\"20\" "
                   "fill=\"url(#r)\" stroke=\"url(#r)\" stroke-width=\"6\"/>")
            << false;
        QTest::newRow("opacity")
            << Svg("<rect x=\"20\" y=\"20\" width=\"100\" height=\"80\" fill=\"#0000ff\"/>"
                   "<rect x=\"70\" y=\"50\" width=\"110\" height=\"80\" fill=\"#ff0000\" "
                   "fill-opacity=\"0.5\"/>"
                   "<g opacity=\"0.6\"><circle cx=\"50\" cy=\"115\" r=\"25\" "
                   "fill=\"#008000\"/></g>")
            << false;
        QTest::newRow("image") << Svg("<image x=\"20\" y=\"15\" width=\"160\" height=\"120\" "
                                      "preserveAspectRatio=\"none\" "
                                      "transform=\"rotate(5 100 75)\" xlink:href=\"" +
                                      QuartersPng() + "\"/>")
                               << false;
    }
    // On screen the player shows what Qt draws of the SVG; on paper (a PDF
    // read back at 300 dpi) the same as on screen at that size, as vectors
    // wherever the SVG is vectors.
    void features()
    {
        QFETCH(QByteArray, svg);
        QFETCH(bool, vectorsOnly);
        const QString tag = QString::fromLatin1(QTest::currentDataTag())
                                .replace(QLatin1Char(' '), QLatin1Char('-'));
        TPicture picture;
        QString error;
        QVERIFY2(LoadPictureData(svg, picture, &error), qPrintable(error));
        QCOMPARE(picture.Kind(), TGraphicKind::Metafile);
        QVERIFY(picture.IsEnhanced());
        KeepMetafile(picture.Data(), tag);

        // Screen, at twice the natural size.
        const QImage qt = QtDrawing(svg, QSize(400, 300));
        const QImage screen = Played(picture, QSize(400, 300));
        Keep(qt, QStringLiteral("svg-%1-qt.png").arg(tag));
        Keep(screen, QStringLiteral("svg-%1-screen.png").arg(tag));
        const metafiletest::TComparison s = Agreement(screen, qt, 4);
        qInfo("screen against Qt: %s", qPrintable(Describe(s)));
        QVERIFY2(s.Covered >= 0.97 && s.Extra <= 0.03 && s.MeanDifference <= 3,
                 qPrintable(Describe(s)));

        // Paper: a 200 x 150 object (2.083 x 1.5625 inches) an inch from the corner.
        TGImage object;
        object.SetBounds(0, 0, 200, 150);
        object.SetPicture(picture);
        const QString pdf = m_dir.filePath(tag + QStringLiteral(".pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = [&](TReport& r) { object.PrintObject(r, 1.0, 1.0); };
        QVERIFY(printer.Execute());
        const QImage page = printtest::RasterisePdfPage(pdf, 1, m_dir.path());
        QVERIFY(!page.isNull());
        const QRect box(printtest::Px(1.0), printtest::Px(1.0), qRound(200 * 300 / 96.0),
                        qRound(150 * 300 / 96.0));
        const QImage paper = page.copy(box);
        const QImage screenAtPaper = Played(picture, box.size());
        Keep(paper, QStringLiteral("svg-%1-paper.png").arg(tag));
        Keep(screenAtPaper, QStringLiteral("svg-%1-screen300.png").arg(tag));
        const metafiletest::TComparison p = Agreement(paper, screenAtPaper, 6);
        qInfo("paper against screen: %s", qPrintable(Describe(p)));
        QVERIFY2(p.Covered >= 0.97 && p.Extra <= 0.03 && p.MeanDifference <= 3,
                 qPrintable(Describe(p)));
        // Nothing outside the object's box.
        QVERIFY(printtest::InkBox(page, page.rect()).intersected(box.adjusted(-2, -2, 2, 2)) ==
                printtest::InkBox(page, page.rect()));
        if (vectorsOnly) {
            const QString list =
                printtest::RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
            QCOMPARE(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2); // headings only
        }
    }

    // Clipping as QPainter sets it (Qt's SVG module draws no clip paths):
    // the metafile writer against the same drawing on an image.
    void painterClips_data()
    {
        QTest::addColumn<int>("drawing");
        QTest::newRow("rectangle and ellipse intersected") << 0;
        QTest::newRow("restored after a save") << 1;
        QTest::newRow("switched off") << 2;
        QTest::newRow("rotated clip, translucent fill") << 3;
    }
    void painterClips()
    {
        QFETCH(int, drawing);
        const auto draw = [drawing](QPainter& p) {
            QPainterPath ellipse;
            ellipse.addEllipse(QRectF(10, 10, 180, 130));
            switch (drawing) {
            case 0:
                p.setClipRect(QRectF(0, 40, 200, 70));
                p.setClipPath(ellipse, Qt::IntersectClip);
                p.fillRect(QRectF(0, 0, 200, 150), QColor(200, 40, 40));
                break;
            case 1:
                p.save();
                p.setClipRect(QRectF(0, 0, 100, 150));
                p.fillRect(QRectF(0, 0, 200, 75), Qt::blue);
                p.restore();
                p.fillRect(QRectF(0, 75, 200, 75), QColor(0, 140, 0));
                break;
            case 2:
                p.setClipRect(QRectF(0, 0, 50, 50));
                p.setClipping(false);
                p.setPen(QPen(Qt::black, 6));
                p.drawLine(QPointF(10, 10), QPointF(190, 140));
                break;
            case 3: {
                const QTransform before = p.transform();
                p.translate(100, 75);
                p.rotate(30);
                p.setClipRect(QRectF(-60, -30, 120, 60));
                p.setTransform(before);
                p.fillPath(ellipse, QColor(0, 0, 255, 128));
                break;
            }
            }
        };
        QImage reference(400, 300, QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter onImage(&reference);
        onImage.setRenderHint(QPainter::Antialiasing);
        onImage.scale(2, 2);
        draw(onImage);
        onImage.end();

        TEmfWriter writer(QSizeF(200 / 96.0, 150 / 96.0), 1 << 20);
        QPainter onMetafile(&writer);
        onMetafile.scale(TEmfWriter::UnitsPerInch / 96.0, TEmfWriter::UnitsPerInch / 96.0);
        draw(onMetafile);
        onMetafile.end();
        TPicture picture;
        picture.SetMetafile(writer.Bytes());
        QVERIFY(picture.IsEnhanced());
        KeepMetafile(picture.Data(), QStringLiteral("clip-%1").arg(drawing));
        const QImage played = Played(picture, reference.size());
        Keep(played, QStringLiteral("clip-%1.png").arg(drawing));
        const metafiletest::TComparison c = Agreement(played, reference, 4);
        QVERIFY2(c.Covered >= 0.97 && c.Extra <= 0.03 && c.MeanDifference <= 3,
                 qPrintable(Describe(c)));
    }

    // The metafile reads back whole through our reader: the header's counts
    // are right, every record fits, and it ends with its end record.
    void metafileReadsBack()
    {
        const QByteArray svg =
            Svg("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient></defs>"
                "<circle cx=\"60\" cy=\"60\" r=\"40\" fill=\"url(#g)\" stroke=\"black\" "
                "stroke-dasharray=\"4 2\"/>"
                "<text x=\"100\" y=\"100\" font-size=\"30\">Ab</text>"
                "<image x=\"120\" y=\"10\" width=\"60\" height=\"40\" xlink:href=\"" +
                QuartersPng() + "\"/>");
        TPicture picture;
        QVERIFY(LoadPictureData(svg, picture));
        QVERIFY(picture.IsEnhanced());
        const QByteArray emf = picture.Data();
        QVERIFY(IsEnhancedMetafile(emf));
        TMetafileReader reader(emf);
        QCOMPARE(reader.Kind(), TMetafileKind::Emf);
        TMetafileRecord record;
        QSet<quint32> types;
        qint64 bytes = 0;
        while (reader.Next(&record)) {
            types << record.Type();
            bytes += record.Size();
            QCOMPARE(record.Size() % 4, 0);
        }
        QVERIFY(!reader.Damaged());
        QVERIFY(!reader.BudgetSpent());
        const auto u32 = [&emf](int at) {
            return qFromLittleEndian<quint32>(emf.constData() + at);
        };
        QCOMPARE(qint64(u32(48)), qint64(emf.size()));
        // The end record is the last, 20 bytes, and the reader stops at it.
        QCOMPARE(u32(emf.size() - 20), quint32(14));
        QCOMPARE(bytes + 20, qint64(emf.size()));
        // The count includes the end record, where the reader stops.
        QCOMPARE(qint64(u32(52)), reader.RecordsRead() + 1);
        // Paths, the gradient's and the image's bitmaps, a pen with dashes.
        for (quint32 type : {59u, 60u, 62u, 81u, 95u, 67u})
            QVERIFY2(types.contains(type), qPrintable(QString::number(type)));
        // The frame is the SVG's size: 200 x 150 pixels at 96 per inch.
        QCOMPARE(MetafileNaturalSize(emf), QSize(200, 150));
    }

    // A small icon stays small: a few times the SVG, a label file of it well
    // under 100 KB; sharp edges at 1200 dpi.
    void iconStaysSmallAndSharp()
    {
        QByteArray icon = Svg(
            "<circle cx=\"100\" cy=\"75\" r=\"60\" fill=\"#2060a0\" stroke=\"black\" "
            "stroke-width=\"4\"/>"
            "<path d=\"M70 75 L95 100 L135 50\" fill=\"none\" stroke=\"white\" stroke-width=\"12\" "
            "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>");
        TPicture picture;
        QVERIFY(LoadPictureData(icon, picture));
        QVERIFY(picture.IsEnhanced());
        QVERIFY2(
            picture.Data().size() <= 4 * icon.size(),
            qPrintable(
                QStringLiteral("%1 bytes for %2").arg(picture.Data().size()).arg(icon.size())));
        TComponent owner;
        TControlHost panel;
        auto* o = new TGImage(&owner);
        o->SetParent(&panel);
        o->SetBounds(0, 0, 200, 150);
        o->SetPicture(picture);
        const QString file = m_dir.filePath(QStringLiteral("icon.qm"));
        TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout());
        QVERIFY(QFileInfo(file).size() < 100 * 1024);

        // At 1200 dpi the circle's edge goes from paper to ink within two pixels.
        const QString pdf = m_dir.filePath(QStringLiteral("icon.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = [&](TReport& r) { o->PrintObject(r, 1.0, 1.0); };
        QVERIFY(printer.Execute());
        const QString base = m_dir.filePath(QStringLiteral("icon1200"));
        // A strip across the circle's left edge: 1 + 40/96 inch from the left.
        printtest::RunTool(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("1200"), QStringLiteral("-x"),
                            QStringLiteral("1600"), QStringLiteral("-y"),
                            QString::number(1200 + 75 * 1200 / 96), QStringLiteral("-W"),
                            QStringLiteral("200"), QStringLiteral("-H"), QStringLiteral("1"),
                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        const QImage strip(base + QStringLiteral(".png"));
        QVERIFY(!strip.isNull());
        int first = -1, full = -1;
        for (int x = 0; x < strip.width(); ++x) {
            const int gray = qGray(strip.pixel(x, 0));
            if (first < 0 && gray < 250)
                first = x;
            if (full < 0 && gray < 10)
                full = x;
        }
        QVERIFY2(first >= 0 && full >= 0 && full - first <= 2,
                 qPrintable(QStringLiteral("%1 to %2").arg(first).arg(full)));
    }

    // A picture whose metafile would be far larger than its bitmap (a tiny
    // picture holding a large photograph) is kept as the bitmap.
    void heavyPictureStaysABitmap()
    {
        QImage noise(300, 300, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                seed = seed * 1664525u + 1013904223u;
                noise.setPixel(x, y, seed >> 8);
            }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        noise.save(&buffer, "PNG");
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                               "width=\"0.2in\" height=\"0.2in\" viewBox=\"0 0 10 10\"><image "
                               "width=\"10\" height=\"10\" "
                               "xlink:href=\"data:image/png;base64," +
                               png.toBase64() + "\"/></svg>";
        TPicture picture;
        QString error;
        QVERIFY2(LoadPictureData(svg, picture, &error), qPrintable(error));
        QCOMPARE(picture.Kind(), TGraphicKind::Bitmap);
        QCOMPARE(DecodeBitmap(picture.Data()).size(), QSize(60, 60)); // 0.2 inch at 300 per inch
    }

    // Numbers no drawing needs: the picture loads as a metafile or a bitmap,
    // or is refused, and what loads plays; quickly, without a crash (the
    // sanitizer pass checks the arithmetic).
    void hostileNumbers_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::newRow("huge scale") << Svg("<path transform=\"scale(1e30)\" d=\"M0 0 L1 1 L0 1 Z\" fill=\"red\" stroke=\"blue\"/>");
        QTest::newRow("huge stroke") << Svg("<line x1=\"10\" y1=\"10\" x2=\"100\" y2=\"100\" stroke=\"red\" stroke-width=\"1e30\"/>");
        QTest::newRow("huge dashes") << Svg("<line x1=\"10\" y1=\"10\" x2=\"100\" y2=\"100\" stroke=\"red\" stroke-width=\"3\" "
                                          "stroke-dasharray=\"1e30 1e30\"/>");
        QTest::newRow("tiny dashes") << Svg("<line x1=\"10\" y1=\"10\" x2=\"190\" y2=\"140\" stroke=\"red\" stroke-width=\"3\" "
                                          "stroke-dasharray=\"1e-9 1e-9\"/>");
        QTest::newRow("far coordinates") << Svg("<rect x=\"-1e38\" y=\"1e38\" width=\"3e38\" height=\"1e38\" fill=\"green\"/>"
                                              "<circle cx=\"100\" cy=\"75\" r=\"20\"/>");
        QTest::newRow("huge size") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e9in\" height=\"2in\" "
                                                 "viewBox=\"0 0 10 10\"><circle cx=\"5\" cy=\"5\" r=\"5\"/></svg>");
        QTest::newRow("tiny size") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e-9in\" height=\"1e-9in\">"
                                                 "<rect width=\"1\" height=\"1\"/></svg>");
        QTest::newRow("huge gradient shape")
            << Svg("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" "
                   "stop-color=\"blue\" stop-opacity=\"0.5\"/></linearGradient></defs>"
                   "<rect x=\"-1e9\" y=\"-1e9\" width=\"2e9\" height=\"2e9\" fill=\"url(#g)\" opacity=\"0.5\"/>");
    }
    void hostileNumbers()
    {
        QFETCH(QByteArray, svg);
        QElapsedTimer clock;
        clock.start();
        TPicture picture;
        QString error;
        if (LoadPictureData(svg, picture, &error))
            (void)Played(picture, QSize(200, 150));
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

private:
    // With QM_SVG_EMF_KEEP set to a folder, the metafiles made are kept
    // there (the fuzz corpus of the metafile player holds some).
    static void KeepMetafile(const QByteArray& emf, const QString& tag)
    {
        if (const QString keep = qEnvironmentVariable("QM_SVG_EMF_KEEP"); !keep.isEmpty())
            qmtest::WriteBytes(QDir(keep).filePath(QStringLiteral("made-svg-%1.emf").arg(tag)),
                               emf);
    }

    QTemporaryDir m_dir;
};

QM_TEST_MAIN(TestSvgPicture)
#include "tst_svgpicture.moc"
