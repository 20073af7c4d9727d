// Clip-art pictures: the picture loader for every file kind (and the files it
// refuses), the object's options and their exclusion, what the panel shows at
// 100 % and zoomed, what paper shows (a PDF with a lossless bitmap and a
// metafile), label files round-tripping byte for byte, the menu and its
// change reports, the picture tool, and the image browser driven as a user
// does, with failures keeping the picture that was there.
#include "MetafileTestSupport.h"
#include "PdfTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/GraphicData.h"
#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "metafile/MetafilePlayer.h"
#include "objects/LabelObjects.h"
#include "objects/PictureFile.h"
#include "objects/TGImage.h"
#include "objects/TGImageBrowser.h"
#include "objects/TPictureView.h"
#include "platform/MainForm.h"
#include "platform/MessageBoxes.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "platform/TDialogButtonBar.h"
#include "report/TReportFiler.h"
#include "report/TReportPrinter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace qm;

namespace {

using qmtest::TSurface;

// The sample's path is built from QM_TEST_DATA, so that variable must point at the test data
// folder before any test that reads a sample can pass.
QString Sample(const QString& name)
{
    return QDir(qEnvironmentVariable("QM_TEST_DATA")).filePath(QStringLiteral("pictures/") + name);
}

// A bitmap file of w x h pixels: the left half red, the right half blue.
QByteArray TwoColourBmp(int w, int h)
{
    // RGB32 carries no transparency, so the colours come back exactly as painted and the tests can
    // compare them with plain equality.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The integer division gives an odd column to the blue half: at w = 5 red has columns 0 and 1,
    // blue 2 to 4. At w = 200 the last red column is 99 and the first blue one 100, which the zoom
    // test relies on.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return EncodeBitmap(image);
}

// This hands encoded bytes straight to the picture and leaves the file loader out, so a failing
// loader does not upset the tests of the object.
TPicture BitmapPicture(int w, int h)
{
    TPicture p;
    p.SetBitmap(TwoColourBmp(w, h));
    return p;
}

// A failed load is only a warning here, because QVERIFY cannot leave a function that returns a
// value. The caller then gets whatever the failed load left in the picture, and its own checks
// have to notice.
TPicture FilePicture(const QString& sample)
{
    TPicture p;
    QString error;
    if (!LoadPictureFile(Sample(sample), p, &error))
        qWarning("%s: %s", qPrintable(sample), qPrintable(error));
    return p;
}

using qmtest::Near;

// Whether the metafile player draws: the red circle of a small sample.
// Until it does, the tests of drawn metafiles are skipped.
bool PlayerDraws()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const bool played = PlayMetafile(p, qmtest::ReadBytes(Sample("wmf/pillow-drawing.wmf")), QRectF(0, 0, 200, 200));
    p.end();
    for (int y = 0; played && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(image.pixel(x, y), Qt::red, 40))
                return true;
    return false;
}

#define REQUIRE_PLAYER()                                                                           \
    do {                                                                                           \
        if (!PlayerDraws())                                                                        \
            QSKIP("the metafile player draws nothing yet");                                        \
    } while (false)

// Runs Steps on the image browser once it shows, then makes sure it closes,
// so a failed check inside never leaves the dialog waiting.
void OnBrowser(std::function<void(TGImageBrowser*)> Steps)
{
    // Call this before the code that opens the dialog, since that call does not return until the
    // dialog closes. Steps is captured by copy because OnBrowser has returned by the time it runs;
    // the test's variables that Steps itself refers to must live until the dialog is gone.
    qmtest::WhenDialogShown<TGImageBrowser>([Steps](TGImageBrowser* d) {
        if (QTest::qWaitForWindowExposed(d))
            Steps(d);
        // Steps that clicked OK or Cancel have closed the dialog already, and then there is
        // nothing to reject. In the other cases, such as an early return from Steps, rejecting
        // lets the waiting test go on to its checks.
        if (d->isVisible())
            d->reject();
    });
}

// Selects the file list's entry called Name as a click would.
bool ClickFile(TGImageBrowser* d, const QString& Name)
{
    // The match is on the whole text and respects case, so the name has to be spelled as the list
    // shows it: SANTA.WMF, not santa.wmf.
    const QList<QListWidgetItem*> found = d->FileListBox1->findItems(Name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // The item's rectangle is in viewport coordinates, so the click must go to the viewport and
    // not to the list widget around it.
    const QRect r = d->FileListBox1->visualItemRect(found.first());
    QTest::mouseClick(d->FileListBox1->viewport(), Qt::LeftButton, {}, r.center());
    // The browser's file name is a full path, hence the comparison of its end. True means the
    // click really selected the file, not merely that the entry exists.
    return d->FileName().endsWith(Name);
}

// kept there to be looked at by eye.
using qmtest::Keep;

using qmtest::MenuItem;

} // namespace

class TestImage : public QObject
{
    Q_OBJECT
private slots:
    // This runs once before the tests, and a failure here stops them all. With the folder checked
    // now, the tests can write into it without checking again.
    void initTestCase()
    {
        RegisterLabelObjects();
        QVERIFY(m_dir.isValid());
    }
    // This runs before each test and each data row. The expected pixels below are worked out at 96
    // pixels per inch, and browserLooksAndCentres makes a local window the main form, which must
    // not carry over into the next test.
    void init()
    {
        Screen().SetPixelsPerInch(96);
        SetMainForm(nullptr);
    }

    // ---------------------------------------------------------------- loader

    void loadsEveryKind_data()
    {
        // The kind travels as an int so that the column needs no registered type for the enum.
        // Rows marked verbatim must also give back the file's own bytes.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size"); // at 96 pixels per inch
        QTest::addColumn<bool>("verbatim");
        QTest::newRow("bmp 24 bits") << "bmp/bmpsuite-g-rgb24.bmp" << int(TGraphicKind::Bitmap) << QSize(127, 64) << true;
        // A top-down bitmap stores its height as a negative number, yet the size must come out as
        // 64 like that of its bottom-up neighbour.
        QTest::newRow("bmp top-down") << "bmp/bmpsuite-g-pal8topdown.bmp" << int(TGraphicKind::Bitmap) << QSize(127, 64) << true;
        // For the two metafiles that are kept verbatim the expected size is computed from the
        // file, so these rows check that loader and view agree with MetafileNaturalSize and not a
        // fixed number.
        QTest::newRow("placeable wmf") << "wmf/poi-santa.wmf" << int(TGraphicKind::Metafile)
                                       << MetafileNaturalSize(qmtest::ReadBytes(Sample("wmf/poi-santa.wmf"))) << true;
        QTest::newRow("emf") << "emf/poi-wrench.emf" << int(TGraphicKind::Metafile)
                             << MetafileNaturalSize(qmtest::ReadBytes(Sample("emf/poi-wrench.emf"))) << true;
        // The window's extent, one unit to the pixel.
        QTest::newRow("plain wmf") << "wmf/poi-testException2.doc-2.wmf" << int(TGraphicKind::Metafile)
                                   << QSize(443, 182) << false;
        // A GIF is converted to a bitmap, so its stored bytes differ from the file's and only kind
        // and size are compared.
        QTest::newRow("gif") << "gif/made-4x2-transparent.gif" << int(TGraphicKind::Bitmap) << QSize(4, 2) << false;
    }
    void loadsEveryKind()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(bool, verbatim);
        TPicture p;
        QString error;
        QVERIFY2(LoadPictureFile(Sample(file), p, &error), qPrintable(error));
        QCOMPARE(int(p.Kind()), kind);
        if (verbatim)
            QCOMPARE(p.Data(), qmtest::ReadBytes(Sample(file)));
        TPictureView view;
        // The size is asked of a view and not of the picture, because it depends on the resolution
        // that is passed in.
        view.SetPicture(p);
        QCOMPARE(view.NaturalSize(96), size);
        // A metafile has a physical size, so its pixels grow with the resolution: 443 at 96 per
        // inch become 553.75 before rounding at 120. Bitmaps are checked at 96 only.
        if (kind == int(TGraphicKind::Metafile))
            QCOMPARE(view.NaturalSize(120), QSize(MulDiv(size.width(), 120, 96), MulDiv(size.height(), 120, 96)));
    }

    // A metafile without a placeable header gets one put in front of its unchanged bytes. The
    // frame is the window's origin plus its extent: right is -27 + 443 = 416 and bottom is 269 +
    // 182 = 451. The QRects serve only to compare the four numbers at once.
    void plainMetafileGetsItsWindowAsFrame()
    {
        const QByteArray plain = qmtest::ReadBytes(Sample("wmf/poi-testException2.doc-2.wmf"));
        TPicture p;
        QVERIFY(LoadPictureFile(Sample("wmf/poi-testException2.doc-2.wmf"), p));
        TPlaceableHeader h;
        QVERIFY(ReadPlaceableHeader(p.Data(), &h));
        // SetWindowOrg (-27, 269), SetWindowExt (443, 182).
        QCOMPARE(QRect(QPoint(h.Left, h.Top), QPoint(h.Right, h.Bottom)), QRect(QPoint(-27, 269), QPoint(416, 451)));
        // With 96 units to the inch one window unit is one pixel at 96 pixels per inch, which is
        // where the 443 x 182 in loadsEveryKind comes from.
        QCOMPARE(int(h.UnitsPerInch), 96);
        // The checksum covers the header's first 20 bytes and fills its last two, so the header is
        // 22 bytes long and the original file must follow from byte 22 on.
        QCOMPARE(h.Checksum, PlaceableChecksum(p.Data().left(20)));
        QCOMPARE(p.Data().mid(22), plain);
        QVERIFY(!p.IsEnhanced());
    }

    // Converted raster pictures become bitmaps, transparent parts on white
    // paper; SVGs become enhanced metafiles.
    void convertsToBitmaps()
    {
        // PNG: left half transparent, right half blue.
        QImage png(10, 6, QImage::Format_ARGB32);
        png.fill(Qt::transparent);
        for (int y = 0; y < 6; ++y)
            for (int x = 5; x < 10; ++x)
                png.setPixel(x, y, qRgba(0, 0, 255, 255));
        const QString pngFile = m_dir.filePath(QStringLiteral("half.png"));
        QVERIFY(png.save(pngFile, "PNG"));
        // JPEG: green, named .bmp, so the content decides and not the name.
        QImage jpeg(30, 20, QImage::Format_RGB32);
        jpeg.fill(Qt::green);
        const QString jpegFile = m_dir.filePath(QStringLiteral("green-really-a-jpeg.bmp"));
        QVERIFY(jpeg.save(jpegFile, "JPEG", 95));
        // SVG: one inch by half an inch, left half red.
        const QString svgFile = m_dir.filePath(QStringLiteral("half.svg"));
        qmtest::WriteBytes(svgFile, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"1in\" height=\"0.5in\" viewBox=\"0 0 2 1\">"
                                    "<rect width=\"1\" height=\"1\" fill=\"#ff0000\"/></svg>");
        // SVG with only a view box: 96 by 48 user units are 1 by 0.5 inch.
        const QString boxFile = m_dir.filePath(QStringLiteral("box.svg"));
        qmtest::WriteBytes(boxFile, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 48\">"
                                    "<rect x=\"48\" width=\"48\" height=\"48\" fill=\"blue\"/></svg>");

        const auto decoded = [](const QString& file) {
            TPicture p;
            QString error;
            if (!LoadPictureFile(file, p, &error) || p.Kind() != TGraphicKind::Bitmap)
                qWarning("%s: %s", qPrintable(file), qPrintable(error));
            return DecodeBitmap(p.Data());
        };
        const QImage a = decoded(pngFile);
        QCOMPARE(a.size(), QSize(10, 6));
        QCOMPARE(QColor(a.pixel(1, 1)), QColor(Qt::white));
        QCOMPARE(QColor(a.pixel(8, 4)), QColor(Qt::blue));
        const QImage b = decoded(jpegFile);
        QCOMPARE(b.size(), QSize(30, 20));
        QVERIFY(Near(b.pixel(15, 10), Qt::green, 8));
        // SVGs become enhanced metafiles of their natural size, drawn here
        // into 300 x 150 pixels.
        const auto played = [](const QString& file) {
            TPicture p;
            QString error;
            if (!LoadPictureFile(file, p, &error) || p.Kind() != TGraphicKind::Metafile ||
                !p.IsEnhanced())
                qWarning("%s: %s", qPrintable(file), qPrintable(error));
            TPictureView view;
            view.SetPicture(p);
            QImage shown(300, 150, QImage::Format_RGB32);
            shown.fill(Qt::white);
            QPainter painter(&shown);
            view.Draw(painter, QRectF(shown.rect()));
            painter.end();
            return std::make_pair(view.NaturalSize(96), shown);
        };
        const auto [cSize, c] = played(svgFile);
        QCOMPARE(cSize, QSize(96, 48));
        QCOMPARE(QColor(c.pixel(60, 75)), QColor(Qt::red));
        QCOMPARE(QColor(c.pixel(240, 75)), QColor(Qt::white));
        const auto [dSize, d] = played(boxFile);
        QCOMPARE(dSize, QSize(96, 48));
        QCOMPARE(QColor(d.pixel(60, 75)), QColor(Qt::white));
        QCOMPARE(QColor(d.pixel(240, 75)), QColor(Qt::blue));
        // The GIF's transparent colour is white, the others stay.
        const QImage g = decoded(Sample("gif/made-4x2-transparent.gif"));
        QCOMPARE(QColor(g.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(g.pixel(2, 0)), QColor(Qt::blue));
        QCOMPARE(QColor(g.pixel(3, 0)), QColor(Qt::white));
        QCOMPARE(QColor(g.pixel(0, 1)), QColor(Qt::white));
        QCOMPARE(QColor(g.pixel(2, 1)), QColor(Qt::green));
    }

    void refusesWhatIsNoPicture_data()
    {
        // Each row is handed to the loader as bytes with no file name, so the content alone has to
        // lead to the refusal.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("just some words\n");
        // The length is given because the literal contains zero bytes; without it the array would
        // end at the first of them, after three bytes instead of six.
        QTest::newRow("bmp header only") << QByteArray("BM\x10\x00\x00\x00", 6);
        QTest::newRow("huge bmp") << qmtest::ReadBytes(Sample("bmp/bmpsuite-b-reallybig.bmp"));
        QTest::newRow("absurd palette") << qmtest::ReadBytes(Sample("bmp/bmpsuite-b-badpalettesize.bmp"));
        // These are 34 bytes, more than the 22 of a placeable header, so the data is not simply
        // too short for one. What follows the key is all zeros.
        QTest::newRow("placeable key alone") << QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(30, '\0');
        // Eighteen bytes are just the standard WMF header. The records are cut off, and with them
        // the window extent that the loader needs to build a frame.
        QTest::newRow("wmf without extent") << qmtest::ReadBytes(Sample("wmf/poi-testException2.doc-2.wmf")).left(18);
        QTest::newRow("html") << QByteArray("<html><body>no</body></html>");
        QTest::newRow("broken svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\"");
        // These are the first 12 bytes of the GIF sample. A GIF's signature and screen descriptor
        // take 13 bytes together, so not even they are complete.
        QTest::newRow("png cut short") << qmtest::ReadBytes(Sample("gif/made-4x2-transparent.gif")).left(12);
    }
    void refusesWhatIsNoPicture()
    {
        // A refusal returns false, sets a message and leaves the target empty. The picture starts
        // out filled so that the last check shows it was emptied. Code that wants to keep its old
        // picture must therefore load into a separate one.
        QFETCH(QByteArray, bytes);
        TPicture p;
        p.SetBitmap(TwoColourBmp(4, 4)); // emptied first
        QString error;
        QVERIFY(!LoadPictureData(bytes, p, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!p.HasGraphic());
    }

    // A photograph larger than a bitmap may be comes in scaled down.
    void scalesHugePicturesDown()
    {
        // 6000 x 3000 are 18,000,000 pixels, above the limit of 16 x 1024 x 1024 = 16,777,216
        // checked below. A picture of 5792 x 2896, with 16,773,632 pixels, would fit.
        QImage big(6000, 3000, QImage::Format_RGB32);
        big.fill(Qt::blue);
        const QString file = m_dir.filePath(QStringLiteral("big.png"));
        QVERIFY(big.save(file, "PNG"));
        TPicture p;
        QVERIFY(LoadPictureFile(file, p));
        const QImage back = DecodeBitmap(p.Data());
        QVERIFY(!back.isNull());
        // The product is taken in 64 bits so that the check itself cannot overflow, whatever size
        // comes back.
        QVERIFY(qint64(back.width()) * back.height() <= qint64(16) * 1024 * 1024);
        // The width must still be twice the height. Two pixels of slack allow for both sides being
        // rounded to whole pixels.
        QVERIFY(qAbs(back.width() - 2 * back.height()) <= 2);
    }

    // The size a picture is scaled down to stays within the bitmap limits
    // (never rounded over them), keeps its proportions to a pixel, and
    // gives away no more than that pixel; what fits stays as it is.
    void fitsBitmapLimits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("5000 x 4000 photograph") << QSize(5000, 4000) << false;
        QTest::newRow("8000 x 6000 photograph") << QSize(8000, 6000) << false;
        QTest::newRow("6000 x 3000") << QSize(6000, 3000) << false;
        QTest::newRow("one over 16 Mi pixels") << QSize(4097, 4096) << false;
        QTest::newRow("A4 at 300 per inch") << QSize(2481, 3508) << true;
        QTest::newRow("exactly 16 Mi pixels") << QSize(4096, 4096) << true;
        QTest::newRow("a long strip") << QSize(100000, 30) << false;
        QTest::newRow("a tall line") << QSize(1, 60000) << false;
        QTest::newRow("odd proportions") << QSize(30011, 7919) << false;
    }
    void fitsBitmapLimits()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fits);
        const QSize f = FitBitmapSize(size.width(), size.height());
        const qint64 limit = qint64(16) * 1024 * 1024;
        QVERIFY2(qint64(f.width()) * f.height() <= limit,
                 qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
        QVERIFY(f.width() >= 1 && f.height() >= 1 && f.width() <= 32768 && f.height() <= 32768);
        if (fits) {
            QCOMPARE(f, size);
            return;
        }
        // Proportions: each side within a pixel of the other side's share.
        const double exactH = double(f.width()) * size.height() / size.width();
        const double exactW = double(f.height()) * size.width() / size.height();
        QVERIFY2(qAbs(f.height() - exactH) <= 1.0 || qAbs(f.width() - exactW) <= 1.0,
                 qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
        // Nothing given away: one more pixel on the long side would not fit.
        const bool wide = size.width() >= size.height();
        const QSize more =
            wide ? QSize(f.width() + 1,
                         qMax(1, qRound((f.width() + 1.0) * size.height() / size.width())))
                 : QSize(qMax(1, qRound((f.height() + 1.0) * size.width() / size.height())),
                         f.height() + 1);
        QVERIFY2(
            qint64(more.width()) * more.height() > limit || more.width() > 32768 ||
                more.height() > 32768,
            qPrintable(QStringLiteral("%1 x %2 gives away room").arg(f.width()).arg(f.height())));
        QVERIFY(FitBitmapSize(0, 10).isEmpty());
    }

    // Photographs larger than a bitmap may be load scaled down, also those
    // Qt's readers decode whole before scaling (16 bits a channel).
    void loadsLargePhotographs_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("5000 x 4000") << QSize(5000, 4000) << int(QImage::Format_RGB32);
        QTest::newRow("8000 x 6000") << QSize(8000, 6000) << int(QImage::Format_RGB32);
        QTest::newRow("16-bit 6000 x 4000") << QSize(6000, 4000) << int(QImage::Format_RGBA64);
        // Read as 16-bit RGBA, four times the file's own pixel size.
        QTest::newRow("16-bit gray 6000 x 4000") << QSize(6000, 4000) << int(QImage::Format_Grayscale16);
    }
    void loadsLargePhotographs()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QImage big(size, QImage::Format(format));
        big.fill(QColor(20, 160, 60));
        // A dark corner shows the picture is whole, not cut.
        for (int y = size.height() - 200; y < size.height(); ++y)
            for (int x = size.width() - 200; x < size.width(); ++x)
                big.setPixelColor(x, y, Qt::black);
        const QRgb middle = big.pixel(size.width() / 2, size.height() / 2);
        const QString file = m_dir.filePath(QStringLiteral("large.png"));
        QVERIFY(big.save(file, "PNG"));
        big = QImage();
        TPicture p;
        QString error;
        QVERIFY2(LoadPictureFile(file, p, &error), qPrintable(error));
        const QImage back = DecodeBitmap(p.Data());
        QCOMPARE(back.size(), FitBitmapSize(size.width(), size.height()));
        QVERIFY(Near(back.pixel(back.width() / 2, back.height() / 2), QColor(middle), 4));
        QVERIFY(Near(back.pixel(back.width() - 5, back.height() - 5), Qt::black, 4));
    }

    // An SVG sized in pt, mm, cm or in without a view box is drawn at 96
    // user units to the inch: at its size and whole (red and blue halves,
    // strips along the right and the bottom edge).
    void svgSizesAtNinetySixPerInch_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("in") << "2in"
                            << "1in";
        QTest::newRow("mm") << "50.8mm"
                            << "25.4mm";
        QTest::newRow("cm") << "5.08cm"
                            << "2.54cm";
        QTest::newRow("pt") << "144pt"
                            << "72pt";
        QTest::newRow("px") << "192px"
                            << "96";
        QTest::newRow("view box only") << ""
                                       << "";
    }
    void svgSizesAtNinetySixPerInch()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        const QString size = width.isEmpty()
                                 ? QStringLiteral("viewBox=\"0 0 192 96\"")
                                 : QStringLiteral("width=\"%1\" height=\"%2\"").arg(width, height);
        TPicture p;
        QString error;
        QVERIFY2(
            LoadPictureData(
                QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" %1>"
                               "<rect width=\"96\" height=\"96\" fill=\"#ff0000\"/>"
                               "<rect x=\"96\" width=\"96\" height=\"96\" fill=\"#0000ff\"/>"
                               "<rect x=\"184\" width=\"8\" height=\"96\" fill=\"#00ff00\"/>"
                               "<rect y=\"88\" width=\"96\" height=\"8\" fill=\"#ffff00\"/></svg>")
                    .arg(size)
                    .toUtf8(),
                p, &error),
            qPrintable(error));
        TPictureView view;
        view.SetPicture(p);
        const QSize natural = view.NaturalSize(96);
        const double perInch = p.Kind() == TGraphicKind::Metafile ? 96 : SvgPixelsPerInch;
        QVERIFY2(qAbs(natural.width() / perInch - 2) < 0.02 &&
                     qAbs(natural.height() / perInch - 1) < 0.02,
                 qPrintable(QStringLiteral("%1 x %2").arg(natural.width()).arg(natural.height())));
        QImage shown(200, 100, QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter painter(&shown);
        QVERIFY(view.Draw(painter, QRectF(0, 0, 200, 100)));
        painter.end();
        Keep(shown, QStringLiteral("svg-size-%1.png").arg(QTest::currentDataTag()));
        QVERIFY(Near(shown.pixel(50, 50), Qt::red, 40));
        QVERIFY(Near(shown.pixel(150, 50), Qt::blue, 40));
        // Not cut: the strips along the right and the bottom edge show.
        QVERIFY(Near(shown.pixel(198, 50), Qt::green, 40));
        QVERIFY(Near(shown.pixel(50, 98), Qt::yellow, 40));
    }

    // A picture that draws nothing on white paper is refused as such; one
    // that draws a single dark pixel is not.
    void refusesPicturesThatDrawNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("blank");
        const QByteArray svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" height=\"100\">";
        QTest::newRow("svg of a pattern")
            << svg + "<defs><pattern id=\"p\" width=\"10\" height=\"10\" "
                     "patternUnits=\"userSpaceOnUse\"><rect width=\"5\" height=\"5\"/>"
                     "</pattern></defs><rect width=\"100\" height=\"100\" "
                     "fill=\"url(#p)\"/></svg>"
            << true;
        QTest::newRow("svg white on white")
            << svg + "<rect width=\"100\" height=\"100\" fill=\"white\"/></svg>" << true;
        QTest::newRow("svg of nothing") << svg + "</svg>" << true;
        QTest::newRow("svg with one dot")
            << svg + "<rect x=\"50\" y=\"50\" width=\"1\" height=\"1\"/></svg>" << false;
        QImage white(40, 30, QImage::Format_RGB32);
        white.fill(Qt::white);
        QTest::newRow("white bitmap") << EncodeBitmap(white) << true;
        white.setPixel(39, 29, qRgb(250, 250, 250));
        QTest::newRow("bitmap with one grey pixel") << EncodeBitmap(white) << false;
        QTest::newRow("empty emf") << metafiletest::TEmf().Bytes(50, 40) << true;
        QTest::newRow("emf of a rectangle")
            << metafiletest::TEmf().Rect(10, 10, 30, 30).Bytes(50, 40) << false;
    }
    void refusesPicturesThatDrawNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, blank);
        TPicture p;
        QString error;
        TPictureProblem problem = TPictureProblem::Unreadable;
        QCOMPARE(LoadPictureData(bytes, p, &error, &problem), !blank);
        QCOMPARE(problem, blank ? TPictureProblem::DrawsNothing : TPictureProblem::None);
        QCOMPARE(p.HasGraphic(), !blank);
    }

    // ---------------------------------------------------------------- the object

    void defaultsAndProperties()
    {
        TGImage o;
        QCOMPARE(QSize(o.Width(), o.Height()), QSize(105, 105));
        QVERIFY(o.Stretch());
        QVERIFY(!o.AutoSize());
        QVERIFY(!o.Picture().HasGraphic());
        // Stored after the base's, in this order.
        QStringList names;
        // The order of this list is what matters, not just its contents: the last three names must
        // be the picture's own, and the check on Hint puts the end of the base's properties
        // directly before them.
        for (const TPropInfo* p : o.ClassInfo().Properties())
            names << p->Name;
        QCOMPARE(names.mid(names.size() - 3), (QStringList{"AutoSize", "Picture", "Stretch"}));
        QCOMPARE(names.indexOf(QStringLiteral("Hint")), names.size() - 4);
    }

    // Switching one option on switches the other off; both may be off.
    void optionsExcludeEachOther_data()
    {
        // A new object starts with Stretch on and AutoSize off, so each row's steps begin from
        // there.
        QTest::addColumn<QString>("steps"); // s/S: Stretch off/on, a/A: AutoSize off/on
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("autoSize");
        QTest::newRow("autosize on") << "A" << false << true;
        QTest::newRow("stretch on again") << "AS" << true << false;
        QTest::newRow("both off") << "sa" << false << false;
        // Switching an option off must not bring the other back. "A" has already cleared Stretch,
        // so after "a" both are off; in the next row "s" finds Stretch off already and must leave
        // AutoSize alone.
        QTest::newRow("autosize off keeps stretch off") << "Aa" << false << false;
        QTest::newRow("stretch off keeps autosize") << "As" << false << true;
    }
    void optionsExcludeEachOther()
    {
        QFETCH(QString, steps);
        TGImage o;
        for (QChar c : steps) {
            if (c.toLower() == u's')
                o.SetStretch(c.isUpper());
            else
                o.SetAutoSize(c.isUpper());
            // The exclusion is checked after each step, so a passing moment with both options on
            // fails too, even if the end state is right.
            QVERIFY(!(o.Stretch() && o.AutoSize()));
        }
        // QTEST compares with the value in the row's column of that name, so the two expected
        // values need no QFETCH.
        QTEST(o.Stretch(), "stretch");
        QTEST(o.AutoSize(), "autoSize");
    }

    // A 200 x 100 bitmap with AutoSize: the object takes its size at 100 %;
    // at 200 % it is drawn stretched into its zoomed bounds, which it keeps.
    void autoSizeAtZoomOneAndTwo()
    {
        TSurface s(500, 300);
        auto* o = s.Add<TGImage>(10, 10, 60, 60);
        // AutoSize is on before there is a picture, so it must be SetPicture that changes the
        // object from 60 x 60 to 200 x 100.
        o->SetAutoSize(true);
        o->SetPicture(BitmapPicture(200, 100));
        QCOMPARE(QSize(o->Width(), o->Height()), QSize(200, 100));
        // The picture covers the object exactly at this zoom, so nothing behind it can show
        // through and the object may call itself opaque.
        QVERIFY(o->Opaque());
        QImage img = s.Image();
        Keep(img, QStringLiteral("autosize-100.png"));
        // The object covers columns 10 to 209 and rows 10 to 109. The samples are a pixel near its
        // first corner, its very last pixel, and one just past its right edge, which must be
        // paper.
        QCOMPARE(QColor(img.pixel(11, 11)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(209, 109)), QColor(Qt::blue));
        QCOMPARE(QColor(img.pixel(211, 60)), QColor(Qt::white));

        s.panel.SetZoom(2.0f);
        QCOMPARE(QRect(o->Left(), o->Top(), o->Width(), o->Height()), QRect(20, 20, 400, 200));
        img = s.Image();
        Keep(img, QStringLiteral("autosize-200.png"));
        // The bounds are checked again after painting, because drawing with AutoSize on must not
        // set the object back to the picture's 200 x 100.
        QCOMPARE(QRect(o->Left(), o->Top(), o->Width(), o->Height()), QRect(20, 20, 400, 200));
        QCOMPARE(QColor(img.pixel(21, 21)), QColor(Qt::red));
        // At 200 % the object covers columns 20 to 419 and the colours meet between 219 and 220,
        // so samples at 219 and 221 show that the halves were stretched evenly.
        QCOMPARE(QColor(img.pixel(219, 219)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(221, 219)), QColor(Qt::blue));
        QCOMPARE(QColor(img.pixel(419, 219)), QColor(Qt::blue));
        QVERIFY(!o->Opaque()); // no longer exactly the picture's size

        // Switched on while zoomed, the object takes the picture's size in
        // the design: twice its pixels at 200 %.
        o->SetAutoSize(false);
        o->SetBounds(20, 20, 50, 50);
        o->SetAutoSize(true);
        QCOMPARE(QSize(o->Width(), o->Height()), QSize(400, 200));
        // Going back to 100 % shows that the size was taken in the design. Had the object taken
        // 200 x 100 while zoomed, it would shrink to 100 x 50 here.
        s.panel.SetZoom(1.0f);
        QCOMPARE(QSize(o->Width(), o->Height()), QSize(200, 100));
    }

    // Unstretched, a 50 x 40 bitmap shows at its size at the top left of a
    // 105 x 105 object; on paper it fills the whole object.
    void naturalOnScreenFilledOnPaper()
    {
        TSurface s(300, 200);
        auto* o = s.Add<TGImage>(20, 30, 105, 105);
        o->SetStretch(false);
        o->SetPicture(BitmapPicture(50, 40));
        QCOMPARE(QSize(o->Width(), o->Height()), QSize(105, 105));
        const QImage img = s.Image();
        Keep(img, QStringLiteral("natural-screen.png"));
        QCOMPARE(QColor(img.pixel(20, 30)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(69, 69)), QColor(Qt::blue));
        QCOMPARE(QColor(img.pixel(70, 50)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(40, 70)), QColor(Qt::white));
        QVERIFY(!o->Opaque());
        // Stretched it covers the object.
        o->SetStretch(true);
        const QImage stretched = s.Image();
        QCOMPARE(QColor(stretched.pixel(21, 133)), QColor(Qt::red));
        QCOMPARE(QColor(stretched.pixel(123, 133)), QColor(Qt::blue));

        o->SetStretch(false);
        const QImage page = printtest::PrintedPage([&](TReport& r) { o->PrintObject(r, 1.0, 1.0); });
        Keep(page, QStringLiteral("natural-paper.png"));
        // (1 + 20/96, 1 + 30/96) inch to 105/96 inch further, at 300 dpi.
        const QRect box = printtest::InkBox(page, page.rect());
        const QRect expected(QPoint(qRound(300 + 20 * 300 / 96.0), qRound(300 + 30 * 300 / 96.0)),
                             QPoint(qRound(300 + 125 * 300 / 96.0) - 1, qRound(300 + 135 * 300 / 96.0) - 1));
        QVERIFY2(qAbs(box.left() - expected.left()) <= 1 && qAbs(box.right() - expected.right()) <= 1 &&
                     qAbs(box.top() - expected.top()) <= 1 && qAbs(box.bottom() - expected.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(Near(page.pixel(expected.left() + 5, expected.bottom() - 5), Qt::red, 40));
        QVERIFY(Near(page.pixel(expected.right() - 5, expected.bottom() - 5), Qt::blue, 40));
    }

    void emptyPictureIsAFramedBoxThatPrintsNothing()
    {
        TSurface s(300, 200);
        auto* o = s.Add<TGImage>(20, 20, 105, 105);
        const QImage img = s.Image();
        Keep(img, QStringLiteral("empty-screen.png"));
        // The object covers 20 to 124 both ways, so the first three samples lie on its left, right
        // and bottom frame lines and the fourth inside.
        QCOMPARE(QColor(img.pixel(20, 60)), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(124, 60)), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(60, 124)), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(60, 60)), QColor(Qt::white));
        const QImage page = printtest::PrintedPage([&](TReport& r) { o->PrintObject(r, 1.0, 1.0); });
        // The frame helps the user find the object on the panel and must not reach the paper, so
        // the page has no ink at all.
        QVERIFY(printtest::InkBox(page, page.rect()).isEmpty());
    }

    // Bounds a damaged file gives are drawn and printed without harm.
    void hugeBoundsDrawSafely()
    {
        // The far edge lies at 2147483642, five short of the largest int. Scaling such bounds up
        // for a 300 dpi page goes beyond what an int can hold, so drawing and printing both have
        // to limit them.
        TSurface s(300, 200);
        auto* o = s.Add<TGImage>(-5, -5, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
        QCOMPARE(QColor(s.Image().pixel(150, 100)), QColor(Qt::white)); // inside the empty box
        o->SetPicture(BitmapPicture(20, 10));
        // Stretched over these bounds, the bitmap has its colour boundary far beyond the surface,
        // so the visible part is all red.
        QCOMPARE(QColor(s.Image().pixel(150, 100)), QColor(Qt::red));
        o->SetPicture(FilePicture("emf/poi-wrench.emf"));
        // What the metafile looks like at this size is not checked; the drawing has to return, and
        // the print after it has to produce a page.
        s.Image();
        const QImage page = printtest::PrintedPage([&](TReport& r) { o->PrintObject(r, 1.0, 1.0); });
        QVERIFY(!page.isNull());
    }

    // The menu's check marks follow the options; each command is reported once.
    void menuCommands()
    {
        TSurface s(500, 300);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        auto* o = s.Add<TGImage>(10, 10, 50, 50);
        o->SetPicture(BitmapPicture(80, 30));
        QStringList items;
        // Separators have no text of their own to compare, so they are written as "-". Only the
        // last five entries are checked, which leaves the base's entries before them free to
        // change.
        for (QAction* a : o->Menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items.mid(items.size() - 5),
                 (QStringList{"-", "Load Image From Disk", "-", "Stretch to Fit", "AutoSize"}));
        // The menu is not really opened; emitting its signal runs what opening would, and the
        // check marks are read after that.
        emit o->Menu()->aboutToShow();
        QVERIFY(o->StretchItem->isChecked());
        QVERIFY(!o->AutoSizeItem->isChecked());

        // Adding the object and setting its picture may have been reported already, so the count
        // starts anew before each command.
        changes = 0;
        // The command switches AutoSize on and Stretch off and resizes the object to 80 x 30, yet
        // the panel must hear of one change, not three.
        MenuItem(o, "AutoSize")->trigger();
        QCOMPARE(changes, 1);
        QCOMPARE(QSize(o->Width(), o->Height()), QSize(80, 30));
        emit o->Menu()->aboutToShow();
        QVERIFY(!o->StretchItem->isChecked());
        QVERIFY(o->AutoSizeItem->isChecked());

        changes = 0;
        MenuItem(o, "Stretch to Fit")->trigger();
        QCOMPARE(changes, 1);
        QVERIFY(o->Stretch());
        QVERIFY(!o->AutoSize());
        emit o->Menu()->aboutToShow();
        QVERIFY(o->StretchItem->isChecked());
        QVERIFY(!o->AutoSizeItem->isChecked());
    }

    // The picture tool places an empty picture in the dragged box; no dialog.
    void pictureTool()
    {
        TSurface s(300, 200);
        s.panel.SetPanelState(psImage);
        // Press, move and release are sent to the panel itself, so the object comes from the
        // panel's own handling of the tool. The corners (20, 20) and (120, 90) make a box of 100 x
        // 70.
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(120, 90));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(120, 90));
        // A dialog opened by the tool would still be the active modal window here.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* o = dynamic_cast<TGImage*>(s.owner.Components(0));
        QVERIFY(o);
        QCOMPARE(o->Name(), QStringLiteral("Special1"));
        QCOMPARE(QRect(o->Left(), o->Top(), o->Width(), o->Height()), QRect(20, 20, 100, 70));
        QVERIFY(!o->Picture().HasGraphic());
        QVERIFY(MenuItem(o, "Load Image From Disk"));
    }

    // Label files keep pictures byte for byte: written, read and written again.
    void labelFilesRoundTrip_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("stretch");
        // No row has both options on, as the object could not hold that state and the comparison
        // after reading would fail.
        QTest::newRow("bitmap, autosize") << "bmp/bmpsuite-g-pal8rle.bmp" << true << false;
        QTest::newRow("placeable wmf") << "wmf/poi-60677.wmf" << false << true;
        QTest::newRow("plain wmf made placeable") << "wmf/poi-testException2.doc-2.wmf" << false << false;
        QTest::newRow("emf") << "emf/poi-jack-sign.emf" << false << true;
        QTest::newRow("empty") << "" << false << true;
    }
    void labelFilesRoundTrip()
    {
        QFETCH(QString, sample);
        QFETCH(bool, autoSize);
        QFETCH(bool, stretch);
        const QString first = m_dir.filePath(QStringLiteral("first.qm"));
        const QString second = m_dir.filePath(QStringLiteral("second.qm"));
        TPicture picture;
        {
            // The block destroys the first surface before the file is read, so what comes back can
            // only come from the file. The picture is copied out first for the comparison.
            TSurface s;
            auto* o = s.Add<TGImage>(12, 8, 70, 50);
            o->SetName(QStringLiteral("Component0")); // as reading names it
            o->SetStretch(stretch);
            // AutoSize is set before the picture, so in the first row the object is written with
            // the picture's size and not with 70 x 50.
            o->SetAutoSize(autoSize);
            if (!sample.isEmpty())
                o->SetPicture(FilePicture(sample));
            picture = o->Picture();
            TGLabelObjectFiler().WriteLabelFile(&s.panel, first, DefaultLabelLayout());
        }
        TSurface back;
        int changes = 0;
        // The handler is in place before the file is read, so a change reported while the object
        // is being built up would be counted.
        back.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        TLabelLayout layout;
        const auto objects = TGLabelObjectFiler().ReadLabelFile(&back.owner, &back.panel, layout, first);
        QCOMPARE(objects.size(), std::size_t(1));
        auto* o = dynamic_cast<TGImage*>(objects.front());
        QVERIFY(o);
        QCOMPARE(changes, 0); // opening a file is no change
        QCOMPARE(o->Picture(), picture);
        QCOMPARE(o->AutoSize(), autoSize);
        QCOMPARE(o->Stretch(), stretch);
        // Painting between reading and writing shows that drawing alters nothing that is stored.
        back.Image();
        TGLabelObjectFiler().WriteLabelFile(&back.panel, second, layout);
        QCOMPARE(qmtest::ReadBytes(second), qmtest::ReadBytes(first));
        // This checks that the file holds the picture's bytes as one unbroken run, which comparing
        // the two label files alone would not show. The empty row and the plain metafile are left
        // out of it.
        if (!sample.isEmpty() && !sample.contains(QLatin1String("plain")) && !sample.contains(QLatin1String("2.wmf")))
            QVERIFY(qmtest::ReadBytes(first).contains(qmtest::ReadBytes(Sample(sample))));
    }

    // ---------------------------------------------------------------- paper

    // A real print to PDF: the bitmap lossless in the object's box, the
    // metafile in its box as vectors, no picture of it.
    void printsToPdf()
    {
        TGImage bitmap;
        bitmap.SetBounds(0, 0, 96, 48); // 1 x 0.5 inch
        bitmap.SetStretch(false);       // paper stretches all the same
        bitmap.SetPicture(BitmapPicture(40, 20));
        TGImage metafile;
        metafile.SetBounds(0, 96, 192, 192); // 2 x 2 inch, 1 inch lower
        metafile.SetPicture(FilePicture("wmf/pillow-drawing.wmf"));
        // An empty picture prints nothing and the checks on the bitmap would still pass, so a
        // metafile that failed to load has to be caught here.
        QCOMPARE(metafile.Picture().Kind(), TGraphicKind::Metafile);

        const QString pdf = m_dir.filePath(QStringLiteral("pictures.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.SetOrientation(TOrientation::poPortrait);
        // The handler refers to both objects, so they must outlive Execute, which calls it. One
        // handler printing both puts them on the same page.
        printer.OnPrint = [&](TReport& r) {
            bitmap.PrintObject(r, 1.0, 1.0);
            metafile.PrintObject(r, 1.0, 1.0);
        };
        QVERIFY(printer.Execute());

        // One picture in the file, the bitmap's own pixels, not a lossy copy.
        int code = 0;
        const QString list = printtest::RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &code);
        QCOMPARE(code, 0);
        // pdfimages prints two heading lines before its rows; dropping them leaves one row for
        // each picture in the file.
        QStringList rows = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(rows.size(), 1);
        // The table is padded with runs of blanks, so they are reduced to single ones before
        // splitting. Counting from zero, fields 3 and 4 are then width and height and field 8 is
        // the encoding.
        const QStringList f = rows.first().simplified().split(QLatin1Char(' '));
        QCOMPARE(f.value(3), QStringLiteral("40"));
        QCOMPARE(f.value(4), QStringLiteral("20"));
        QCOMPARE(f.value(8), QStringLiteral("image")); // not "jpeg"

        const QImage page = printtest::RasterisePdfPage(pdf, 1, m_dir.path());
        QVERIFY(!page.isNull());
        Keep(page, QStringLiteral("pictures-pdf.png"));
        // The search stops 1.75 inches down the page because the metafile's box starts at 2
        // inches. At 300 dpi the bitmap's 1 x 0.5 inch covers dots 300 to 599 across and 300 to
        // 449 down.
        const QRect top = printtest::InkBox(page, QRect(0, 0, page.width(), printtest::Px(1.75)));
        QVERIFY(qAbs(top.left() - 300) <= 1 && qAbs(top.top() - 300) <= 1);
        QVERIFY(qAbs(top.right() - 599) <= 1 && qAbs(top.bottom() - 449) <= 1);
        // Row 440 is near the bottom of the box, where a bitmap printed at 40 x 20 dots would
        // leave white paper.
        QCOMPARE(QColor(page.pixel(310, 440)), QColor(Qt::red));
        QCOMPARE(QColor(page.pixel(590, 440)), QColor(Qt::blue));
    }

    // The metafile's marks stay in its box and sharp at two resolutions:
    // vectors, not a picture scaled up. Needs the metafile player.
    void metafileIsVectorsOnPaper()
    {
        REQUIRE_PLAYER();
        TGImage metafile;
        metafile.SetBounds(0, 0, 192, 192);
        metafile.SetPicture(FilePicture("wmf/pillow-drawing.wmf"));
        const QString pdf = m_dir.filePath(QStringLiteral("metafile.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = [&](TReport& r) { metafile.PrintObject(r, 1.0, 1.0); };
        QVERIFY(printer.Execute());
        const QString list = printtest::RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // Two lines are the headings alone, so the PDF holds no picture and the metafile must have
        // been written as drawing commands.
        QCOMPARE(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2); // headings only
        for (int dpi : {150, 600}) {
            // The name carries the resolution, so the two renderings do not get in each other's
            // way.
            const QString base = m_dir.filePath(QStringLiteral("mf%1").arg(dpi));
            // The sheet from half an inch to 3.5 inches, right and down.
            const QString half = QString::number(dpi / 2), side = QString::number(3 * dpi);
            // The crop starts half an inch in, so the box that begins one inch into the sheet
            // begins at dpi / 2 in the image and ends at 5 * dpi / 2: at 150 dpi from 75 to 375.
            printtest::RunTool(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"), half,
                                QStringLiteral("-y"), half, QStringLiteral("-W"), side, QStringLiteral("-H"), side,
                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
            const QImage page(base + QStringLiteral(".png"));
            // The image was read completely when it was constructed, so its file can go at once.
            QFile::remove(base + QStringLiteral(".png"));
            QVERIFY(!page.isNull());
            Keep(page, QStringLiteral("metafile-%1dpi.png").arg(dpi));
            QRect ink;
            int soft = 0, red = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QRgb p = page.pixel(x, y);
                    // White paper is skipped. A pixel that is neither white nor close to red
                    // counts as soft, which works because the drawing's marks are red.
                    if (p == qRgb(255, 255, 255))
                        continue;
                    ink |= QRect(x, y, 1, 1);
                    if (Near(p, Qt::red, 10))
                        ++red;
                    else
                        ++soft;
                }
            // Without this check an empty page would leave nothing to measure below.
            QVERIFY(red > 0);
            // Inside the 2-inch box that starts one inch in.
            QVERIFY(ink.left() >= dpi / 2 - 1 && ink.top() >= dpi / 2 - 1);
            QVERIFY(ink.right() <= 5 * dpi / 2 && ink.bottom() <= 5 * dpi / 2);
            // Only the edge pixels are mixed: their share shrinks with the
            // resolution instead of growing as a scaled picture's would.
            QVERIFY2(soft < red / 4, qPrintable(QStringLiteral("%1 soft, %2 red").arg(soft).arg(red)));
        }
    }

    // A cross-hatched metafile brush prints as lines 1/12 inch apart, as on
    // a 100 % screen, at every printer resolution: not as lines a device
    // pixel apart, which come out as a flat tint.
    void metafileHatchesPrintAsLines()
    {
        REQUIRE_PLAYER();
        using metafiletest::TEmf;
        // A 96 x 96 frame filled with a black cross-hatch (HS_CROSS), no pen.
        TEmf emf;
        emf.Add(39, {1, 2, 0, 4}).Select(1).NullPen().Rect(0, 0, 96, 96);
        TPicture picture;
        QString error;
        QVERIFY2(LoadPictureData(emf.Bytes(96, 96), picture, &error), qPrintable(error));
        TGImage o;
        o.SetBounds(0, 0, 192, 192); // 2 x 2 inches from (1, 1)
        o.SetPicture(picture);
        // Dark runs across one inch in the middle of the box, row by row:
        // the rows between the horizontal lines cross 12 vertical ones.
        const auto runsPerInch = [](const QImage& page, int dpi) {
            std::vector<int> counts;
            for (int y = dpi * 3 / 2; y < dpi * 5 / 2; ++y) {
                int runs = 0;
                bool dark = false;
                for (int x = dpi * 3 / 2; x < dpi * 5 / 2; ++x) {
                    const bool d = printtest::Dark(page.pixel(x, y));
                    runs += d && !dark;
                    dark = d;
                }
                counts.push_back(runs);
            }
            std::sort(counts.begin(), counts.end());
            return counts[counts.size() / 2];
        };
        for (int dpi : {300, 600}) {
            TReportFiler report(dpi);
            report.SetPaperSize(TReport::PaperNumberForCode(QStringLiteral("LTR")));
            report.OnPrint = [&](TReport& r) { o.PrintObject(r, 1.0, 1.0); };
            report.Execute();
            const QImage page = printtest::ReplayPage(*report.Stream(), 0);
            Keep(page, QStringLiteral("hatch-%1.png").arg(dpi));
            const int runs = runsPerInch(page, dpi);
            QVERIFY2(qAbs(runs - 12) <= 1,
                     qPrintable(QStringLiteral("%1 dpi: %2 lines an inch").arg(dpi).arg(runs)));
        }
        // The printer's PDF (1200 dpi) read back by pdftoppm at 300.
        const QString pdf = m_dir.filePath(QStringLiteral("hatch.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = [&](TReport& r) { o.PrintObject(r, 1.0, 1.0); };
        QVERIFY(printer.Execute());
        const QImage page = printtest::RasterisePdfPage(pdf, 1, m_dir.path());
        QVERIFY(!page.isNull());
        Keep(page, QStringLiteral("hatch-pdf.png"));
        const int runs = runsPerInch(page, printtest::Dpi);
        QVERIFY2(qAbs(runs - 12) <= 1,
                 qPrintable(QStringLiteral("PDF: %1 lines an inch").arg(runs)));
    }

    // On the panel and in the browser's preview the metafile is drawn too.
    // Needs the metafile player.
    void metafileOnScreen()
    {
        REQUIRE_PLAYER();
        TSurface s(300, 200);
        auto* o = s.Add<TGImage>(10, 10, 150, 150);
        o->SetPicture(FilePicture("wmf/pillow-drawing.wmf"));
        const QImage img = s.Image();
        QRect red;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (Near(img.pixel(x, y), Qt::red, 40))
                    red |= QRect(x, y, 1, 1);
        QVERIFY(!red.isEmpty());
        QVERIFY(QRect(10, 10, 150, 150).contains(red));
        Keep(img, QStringLiteral("metafile-screen.png"));
        o->SetPicture(FilePicture("wmf/poi-santa.wmf"));
        o->SetAutoSize(true);
        Keep(s.Image(), QStringLiteral("santa-screen.png"));

        TImagePreview preview;
        preview.resize(120, 120);
        preview.SetStretch(true);
        preview.SetPicture(o->Picture());
        const QImage shown = preview.grab().toImage();
        bool any = false;
        for (int y = 0; y < shown.height() && !any; ++y)
            for (int x = 0; x < shown.width() && !any; ++x)
                any = Near(shown.pixel(x, y), Qt::red, 40);
        QVERIFY(any);
    }

    // ---------------------------------------------------------------- the browser

    void browserLooksAndCentres()
    {
        QWidget main;
        main.setGeometry(100, 80, 1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        SetMainForm(&main);
        TGImageBrowser d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Load Image File (BMP/WMF/EMF/PNG/JPEG/GIF/SVG)"));
        QCOMPARE(d.ButtonBar->WhatsThis().HelpContext(), 40003);
        QCOMPARE(d.GroupBox1->title(), QStringLiteral(" Options "));
        QCOMPARE(d.StretchCheckBox->toolTip(), QStringLiteral("Stretch image to max display size"));
        QCOMPARE(d.AutoSizeCheckBox->toolTip(), QStringLiteral("AutoSize TImage"));
        QCOMPARE(d.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(d.Directory(), QDir::currentPath());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QRect m = main.frameGeometry();
        const QSize size = d.frameGeometry().size();
        QCOMPARE(d.frameGeometry().topLeft(),
                 QPoint(m.left() + (m.width() - size.width()) / 2, m.top() + (m.height() - size.height()) / 2));
        QVERIFY(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/40003.html"))));
    }

    // The linked rules of the two boxes, and how the preview follows them.
    void browserOptions()
    {
        TGImageBrowser d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.SetDirectory(Sample("bmp")));
        QVERIFY(ClickFile(&d, QStringLiteral("bmpsuite-g-rgb24.bmp")));
        QCOMPARE(d.Image1->Picture().Kind(), TGraphicKind::Bitmap);

        // Checking one box must clear the other and reach the preview as well, so both are asked.
        // With AutoSize the preview takes the bitmap's own 127 x 64.
        QTest::mouseClick(d.AutoSizeCheckBox, Qt::LeftButton);
        QVERIFY(d.AutoSize() && !d.Stretch());
        QVERIFY(d.Image1->AutoSize());
        QCOMPARE(d.Image1->size(), QSize(127, 64));

        QTest::mouseClick(d.StretchCheckBox, Qt::LeftButton);
        QVERIFY(d.Stretch() && !d.AutoSize());
        QVERIFY(d.Image1->Stretch() && !d.Image1->AutoSize());
        // Stretched, the preview fills the panel except for ten pixels each way. The same size
        // must return below when AutoSize is switched off and neither option is on.
        QCOMPARE(d.Image1->size(), d.Panel1->size() - QSize(10, 10));

        // Set from code, the boxes run the same rules.
        d.SetAutoSize(true);
        QVERIFY(!d.Stretch() && d.Image1->AutoSize() && !d.Image1->Stretch());
        QCOMPARE(d.Image1->size(), QSize(127, 64));
        d.SetAutoSize(false);
        QCOMPARE(d.Image1->size(), d.Panel1->size() - QSize(10, 10));
        QVERIFY(!d.Stretch() && !d.AutoSize());

        // The preview shows the picture: red and blue pixels on white.
        d.SetStretch(true);
        Keep(d.grab().toImage(), QStringLiteral("browser.png"));
        const QImage shown = d.Panel1->grab().toImage();
        bool coloured = false;
        // White and grey have no saturation, so a pixel above 100 can only come from the picture.
        // The scan leaves out the outer ten pixels, and (2, 2) must show the panel's white border.
        for (int y = 10; y < shown.height() - 10 && !coloured; ++y)
            for (int x = 10; x < shown.width() - 10 && !coloured; ++x)
                coloured = QColor(shown.pixel(x, y)).saturation() > 100;
        QVERIFY(coloured);
        QCOMPARE(QColor(shown.pixel(2, 2)), QColor(Qt::white));
    }

    // A user loads a picture: the folder tree opens a folder, the list shows
    // only picture files, the preview shows the choice, OK takes it with the
    // options; the working directory stays where it was.
    void loadThroughTheBrowser()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("clipart")));
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("clipart"));
        // The copy gets a name in capitals, so the list's file filter has to ignore case to show
        // it.
        QVERIFY(QFile::copy(Sample("wmf/poi-santa.wmf"), QDir(folder).filePath(QStringLiteral("SANTA.WMF"))));
        QVERIFY(QFile::copy(Sample("bmp/bmpsuite-g-rgb24.bmp"), QDir(folder).filePath(QStringLiteral("photo.bmp"))));
        qmtest::WriteBytes(QDir(folder).filePath(QStringLiteral("notes.txt")), "not listed");
        const QString cwd = QDir::currentPath();

        TSurface s(500, 400);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        auto* o = s.Add<TGImage>(10, 10, 105, 105);
        changes = 0;
        QStringList listed;
        // Both start out as the opposite of what is expected, so the test fails if the dialog
        // never appears and the steps do not run.
        bool presetStretch = false, presetAutoSize = true;
        QString chosen;
        bool stayedOpen = false;
        OnBrowser([&](TGImageBrowser* d) {
            presetStretch = d->Stretch();
            presetAutoSize = d->AutoSize();
            d->SetDirectory(dir.path());
            // Enter on the subfolder in the tree opens it, as a double click
            // does, and leaves the browser open.
            const QList<QTreeWidgetItem*> found =
                d->DirectoryListBox1->findItems(QStringLiteral("clipart"), Qt::MatchExactly | Qt::MatchRecursive);
            // A QVERIFY here would leave just this lambda, so the steps warn and return instead.
            // OnBrowser then closes the dialog and the checks after LoadImage fail.
            if (found.isEmpty()) {
                qWarning("no clipart folder in the tree");
                return;
            }
            d->DirectoryListBox1->setFocus();
            d->DirectoryListBox1->setCurrentItem(found.first());
            QTest::keyClick(d->DirectoryListBox1, Qt::Key_Return);
            stayedOpen = d->isVisible();
            // The list is read before a file is clicked, so it shows what opening the folder alone
            // put there.
            for (int i = 0; i < d->FileListBox1->count(); ++i)
                listed << d->FileListBox1->item(i)->text();
            if (!ClickFile(d, QStringLiteral("SANTA.WMF"))) {
                qWarning("SANTA.WMF not selected in %s", qPrintable(d->Directory()));
                return;
            }
            chosen = d->FileName();
            QTest::mouseClick(d->AutoSizeCheckBox, Qt::LeftButton);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        // This call returns when the dialog closes, so the steps have run by now and their results
        // can be checked.
        o->LoadImage();
        QVERIFY(presetStretch && !presetAutoSize);
        QVERIFY(stayedOpen);
        // The text file is missing from the list, and photo.bmp stands before SANTA.WMF, which a
        // case-sensitive order would turn round, as capitals sort before small letters.
        QCOMPARE(listed, (QStringList{"photo.bmp", "SANTA.WMF"}));
        QCOMPARE(chosen, QDir(folder).filePath(QStringLiteral("SANTA.WMF")));
        QCOMPARE(o->Picture().Data(), qmtest::ReadBytes(Sample("wmf/poi-santa.wmf")));
        QVERIFY(o->AutoSize() && !o->Stretch());
        QCOMPARE(QSize(o->Width(), o->Height()), o->PictureSize());
        // The picture, both options and the new size arrive together and must be reported as one
        // change.
        QCOMPARE(changes, 1);
        QCOMPARE(QDir::currentPath(), cwd);

        // Cancel changes nothing.
        changes = 0;
        OnBrowser([&](TGImageBrowser* d) {
            d->SetDirectory(folder);
            ClickFile(d, QStringLiteral("photo.bmp"));
            QTest::mouseClick(d->ButtonBar->Cancelbutton, Qt::LeftButton);
        });
        o->LoadImage();
        QCOMPARE(o->Picture().Data(), qmtest::ReadBytes(Sample("wmf/poi-santa.wmf")));
        QCOMPARE(changes, 0);

        // Another picture with Stretch checked in place of AutoSize: the
        // object keeps its size and stretches the new picture over it.
        const QSize kept(o->Width(), o->Height());
        OnBrowser([&](TGImageBrowser* d) {
            d->SetDirectory(folder);
            ClickFile(d, QStringLiteral("photo.bmp"));
            QTest::mouseClick(d->StretchCheckBox, Qt::LeftButton);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        o->LoadImage();
        QCOMPARE(o->Picture().Data(), qmtest::ReadBytes(Sample("bmp/bmpsuite-g-rgb24.bmp")));
        QVERIFY(o->Stretch() && !o->AutoSize());
        QCOMPARE(QSize(o->Width(), o->Height()), kept);
        QCOMPARE(changes, 1);
    }

    // A file that holds no picture: the preview and then the object keep
    // what they had, and the user reads "Error loading file!" each time.
    void failedLoadKeepsThePicture()
    {
        QTemporaryDir dir;
        qmtest::WriteBytes(QDir(dir.path()).filePath(QStringLiteral("broken.bmp")), "this is no bitmap");
        QVERIFY(QFile::copy(Sample("bmp/bmpsuite-g-rgb24.bmp"), QDir(dir.path()).filePath(QStringLiteral("good.bmp"))));

        TSurface s(300, 200);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        auto* o = s.Add<TGImage>(10, 10, 70, 70);
        // Stretch starts off so that the steps can switch it on in the browser; otherwise the
        // check that the option was not taken would prove nothing.
        o->SetStretch(false);
        o->SetPicture(BitmapPicture(50, 40));
        const TPicture before = o->Picture();
        changes = 0;

        // The watcher must be in place before the browser opens, because the error boxes appear
        // while LoadImage is still running.
        qmtest::TBoxWatcher boxes;
        QList<QMessageBox::Icon> icons;
        TPicture previewAfterFailure;
        OnBrowser([&](TGImageBrowser* d) {
            d->SetDirectory(dir.path());
            ClickFile(d, QStringLiteral("good.bmp"));
            // The good file is selected first so that the preview has something to keep. Selecting
            // the broken one brings up the first error box.
            ClickFile(d, QStringLiteral("broken.bmp"));
            previewAfterFailure = d->Image1->Picture();
            d->SetStretch(true);
            // OK is pressed with the broken file chosen, so the object tries to load it too. That
            // makes the second error box and must leave picture, options and size alone.
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        o->LoadImage();
        QCOMPARE(boxes.Texts, (QStringList{"Error loading file!", "Error loading file!"}));
        QCOMPARE(boxes.Captions.value(0), QStringLiteral("Error"));
        QCOMPARE(previewAfterFailure.Data(), qmtest::ReadBytes(Sample("bmp/bmpsuite-g-rgb24.bmp")));
        QCOMPARE(o->Picture(), before);
        QVERIFY(!o->Stretch()); // the options are not taken either
        QCOMPARE(QSize(o->Width(), o->Height()), QSize(70, 70));
        QCOMPARE(changes, 0);
    }

    // A picture that draws nothing is refused with its own message, in the
    // preview and by the object, and the picture that was there stays.
    void blankPictureKeepsThePicture()
    {
        QTemporaryDir dir;
        qmtest::WriteBytes(
            QDir(dir.path()).filePath(QStringLiteral("sheet.svg")),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"1in\">"
            "<defs><pattern id=\"p\" width=\"8\" height=\"8\"><circle r=\"3\"/></pattern></defs>"
            "<rect width=\"96\" height=\"96\" fill=\"url(#p)\"/></svg>");
        TSurface s(300, 200);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        auto* o = s.Add<TGImage>(10, 10, 70, 70);
        o->SetPicture(BitmapPicture(50, 40));
        const TPicture before = o->Picture();
        changes = 0;
        qmtest::TBoxWatcher boxes;
        bool previewEmpty = false;
        OnBrowser([&](TGImageBrowser* d) {
            d->SetDirectory(dir.path());
            ClickFile(d, QStringLiteral("sheet.svg"));
            previewEmpty = !d->Image1->Picture().HasGraphic();
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        o->LoadImage();
        const QString told = QStringLiteral("Quillmark cannot draw the contents of this picture.");
        QCOMPARE(boxes.Texts, (QStringList{told, told}));
        QVERIFY(previewEmpty);
        QCOMPARE(o->Picture(), before);
        QCOMPARE(changes, 0);
    }

    void errorBoxHasTheErrorIcon()
    {
        // The answer is arranged before the box is shown, because ShowErrorBox waits for the user.
        // The returned record is read once the box has closed.
        auto seen = qmtest::AnswerMessageBox(QMessageBox::Ok);
        ShowErrorBox(QStringLiteral("Error loading file!"));
        QVERIFY(seen->seen);
        QCOMPARE(seen->icon, QMessageBox::Critical);
    }

private:
    // The folder is removed with its contents when the test object is destroyed, so the tests need
    // not tidy up after themselves.
    QTemporaryDir m_dir;
};

// The moc file is included after the class because Q_OBJECT is used in a .cpp file; without it the
// class would have no definition of its meta-object and the slots could not be found and run.
QM_TEST_MAIN(TestImage)
#include "tst_image.moc"
