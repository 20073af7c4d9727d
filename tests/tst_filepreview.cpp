// The file preview: zoom limits and their events, page navigation, the
// page-width and whole-page factors measured on the laid-out widgets, the
// pixels of the rendered pages at different zooms, and mouse presses on the
// page image, all on real widgets in a shown scroll area.
#include "report/TFilePreview.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace qm;

namespace {

// Screen() is set to this density before each test, so expected sizes follow from it: a letter
// sheet at 100 % is 8.5 * 96 = 816 by 11 * 96 = 1056 pixels.
constexpr int kPpi = 96;
// The pages are recorded in these dots, independent of the screen density. A mark one inch from
// the edge is drawn at dot 300 and must appear at pixel 96 at 100 %.
constexpr int kDpi = 300;
const QSizeF kLetter(8.5, 11);

// Page k carries one square in its own colour at its own place, and every
// page a black square in the bottom-right corner of the sheet.
const QColor kPageColour[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};

// Pages 1, 2 and 3 get squares starting at x = 1, 3.5 and 6 inches, each 1.5 wide, so they never
// overlap and one sample per square tells the pages apart. A fourth square would start at 8.5, off
// the letter sheet.
QRectF PageSquareInches(int page)
{
    return QRectF(1 + (page - 1) * 2.5, 1, 1.5, 1.5);
}

// The square ends at 8.5 by 11 inches, exactly the corner of a letter sheet. On the smaller and
// landscape sheets of fitFactors it falls partly or wholly outside, which does not matter there
// because only widget sizes are measured.
const QRectF kCornerInches(7.5, 10, 1, 1);

// Scales position and size alike: the square of page 1 becomes 450 by 450 dots at (300, 300).
QRect InDots(const QRectF& inches)
{
    return QRectF(inches.topLeft() * kDpi, inches.size() * kDpi).toRect();
}

// Builds the stream the preview is given: sheet size, resolution and one recorded picture per
// page. Colours repeat after three pages, so Shown() can only tell pages 1 to 3 apart.
std::shared_ptr<TPageStream> MakeStream(int pages, QSizeF inches = kLetter)
{
    auto stream = std::make_shared<TPageStream>();
    stream->PageSizeInches = inches;
    stream->DotsPerInch = kDpi;
    for (int k = 1; k <= pages; ++k) {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(InDots(PageSquareInches(k)), kPageColour[(k - 1) % 3]);
        painter.fillRect(InDots(kCornerInches), Qt::black);
        // The recording is complete only once the painter has ended, so this has to come before
        // the picture is stored.
        painter.end();
        stream->Pages.push_back(picture);
    }
    return stream;
}

// A shown scroll area with a preview in it; the scroll area owns the preview.
struct TFixture
{
    // Box must stay declared before Preview, because members are initialised in this order and the
    // preview takes the box as its parent. Preview is a plain pointer and must not be deleted
    // here.
    std::unique_ptr<QScrollArea> Box = std::make_unique<QScrollArea>();
    TFilePreview* Preview = new TFilePreview(Box.get());
    int PageChanges = 0;
    int ZoomChanges = 0;

    // The handlers are installed after SetStream, so the counters cover only what happens from
    // then on. They capture this, so a fixture must stay where it was built. Start is left to each
    // test, which lets them set zoom or shadow first.
    explicit TFixture(int pages, QSize boxSize = QSize(608, 380), QSizeF inches = kLetter)
    {
        Preview->SetStream(MakeStream(pages, inches));
        Preview->OnPageChange = [this] { ++PageChanges; };
        Preview->OnZoomChange = [this] { ++ZoomChanges; };
        Box->resize(boxSize);
        Box->show();
        // Visibility, scroll bars and positions are only meaningful once the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(Box.get()));
    }

    // Grabbing the widget renders all of it, including the parts scrolled out of view, so a page
    // at 200 % can be sampled at any point although the box is far smaller.
    QImage Page() const { return Preview->PageImage()->grab().toImage(); }

    // The colour shown at a point of the sheet given in inches.
    QRgb At(const QImage& page, QPointF inches) const
    {
        // Pixels per inch at the current zoom. At 50 % this is 48, so the centre of the first
        // square, (1.75, 1.75) inches, is read at pixel (84, 84).
        const double scale = kPpi * Preview->ZoomFactor() / 100.0;
        // The alpha byte is dropped, so colours compared with the result need the same mask.
        return page.pixel((inches * scale).toPoint()) & 0xFFFFFF;
    }

    // Which page's square the image shows (0: none or several).
    int Shown() const
    {
        // Samples the centre of each of the three squares. The first match stores its page, a
        // second one turns the result into -1, which a third leaves as it is, and the end maps -1
        // to 0.
        const QImage page = Page();
        int shown = 0;
        for (int k = 1; k <= 3; ++k)
            if (At(page, PageSquareInches(k).center()) == (kPageColour[k - 1].rgb() & 0xFFFFFF))
                shown = shown ? -1 : k;
        return shown < 0 ? 0 : shown;
    }
};

// Counts the presses that reach a widget.
class TPressCounter : public QObject
{
public:
    int Presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++Presses;
        // Returning false lets the event continue to the watched widget, so counting does not
        // change how presses are handled.
        return false;
    }
};

} // namespace

class TestFilePreview : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row, so a row that sets another density,
    // such as 120, does not affect the next one.
    void init() { Screen().SetPixelsPerInch(kPpi); }
    void cleanup() { Screen().SetPixelsPerInch(0); }

    void zoomStaysInLimitsAndFiresOncePerChange_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // The step is 10 and the range 10 to 200: 195 + 10 = 205 is cut to 200, and 15 - 10 = 5 is
        // raised to 10.
        QTest::newRow("in from 195") << 195.0 << "in" << 0.0 << 200.0;
        QTest::newRow("in at 200") << 200.0 << "in" << 0.0 << 200.0;
        QTest::newRow("in from 100") << 100.0 << "in" << 0.0 << 110.0;
        QTest::newRow("out from 15") << 15.0 << "out" << 0.0 << 10.0;
        QTest::newRow("out at 10") << 10.0 << "out" << 0.0 << 10.0;
        QTest::newRow("out from 75") << 75.0 << "out" << 0.0 << 65.0;
        QTest::newRow("set above") << 100.0 << "set" << 250.0 << 200.0;
        QTest::newRow("set below") << 100.0 << "set" << 5.0 << 10.0;
        QTest::newRow("set unchanged") << 75.0 << "set" << 75.0 << 75.0;
        // The zoom is not rounded to a whole percentage or to a multiple of the step.
        QTest::newRow("set fraction") << 100.0 << "set" << 62.5 << 62.5;
    }
    void zoomStaysInLimitsAndFiresOncePerChange()
    {
        QFETCH(double, start);
        QFETCH(QString, op);
        QFETCH(double, value);
        QFETCH(double, expected);
        TFixture f(1);
        f.Preview->SetZoomFactor(start);
        f.Preview->Start();
        QCOMPARE(f.Preview->ZoomFactor(), start);
        QCOMPARE(f.Preview->ZoomInc(), 10.0);
        // Setting the start value may itself have fired an event, so counting begins afresh here.
        f.ZoomChanges = 0;

        if (op == "in")
            f.Preview->ZoomIn();
        else if (op == "out")
            f.Preview->ZoomOut();
        else
            f.Preview->SetZoomFactor(value);

        QCOMPARE(f.Preview->ZoomFactor(), expected);
        // A call that ends at the value it began with must stay silent. This covers zooming in at
        // 200, zooming out at 10 and setting 75 again.
        QCOMPARE(f.ZoomChanges, expected == start ? 0 : 1);
        QCOMPARE(f.PageChanges, 1); // only Start's
        // The page follows the zoom: the sheet at its real size times the zoom.
        const QSize image = f.Preview->PageImage()->size();
        // At 62.5 % the letter sheet becomes 510 by 660 pixels; at 65 % the exact 530.4 by 686.4
        // is rounded to 530 by 686.
        QCOMPARE(image.width(), qRound(8.5 * kPpi * expected / 100));
        QCOMPARE(image.height(), qRound(11 * kPpi * expected / 100));
    }

    void hundredPercentIsTheRealSize_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("size");
        // Each size is inches times density times zoom: 8.5 * 120 * 0.5 = 510 and 11 * 120 * 0.5 =
        // 660 for the last row.
        QTest::newRow("96 ppi, 100 %") << 96 << 100.0 << QSize(816, 1056);
        QTest::newRow("96 ppi, 200 %") << 96 << 200.0 << QSize(1632, 2112);
        QTest::newRow("120 ppi, 100 %") << 120 << 100.0 << QSize(1020, 1320);
        QTest::newRow("120 ppi, 50 %") << 120 << 50.0 << QSize(510, 660);
    }
    void hundredPercentIsTheRealSize()
    {
        QFETCH(int, ppi);
        QFETCH(double, zoom);
        QFETCH(QSize, size);
        // Replaces the density set by init, and does so before the fixture exists so that the
        // preview is built and laid out with it.
        Screen().SetPixelsPerInch(ppi);
        TFixture f(1);
        f.Preview->SetZoomFactor(zoom);
        f.Preview->Start();
        QWidget* image = f.Preview->PageImage();
        QVERIFY(image->isVisible());
        QCOMPARE(image->size(), size);
        // White page at the margin on a grey field.
        const int margin = qRound(size.width() * 0.025);
        // The margin is 2.5 % of the page width and is used on all four sides. For 816 pixels it
        // is 20.4, rounded to 20, which makes the whole preview 856 by 1096.
        QCOMPARE(image->pos(), QPoint(margin, margin));
        QCOMPARE(f.Preview->size(), size + QSize(2 * margin, 2 * margin));
        const QImage field = f.Preview->grab().toImage();
        // Five pixels inside the sheet's top-left corner no mark is drawn, so paper white is
        // expected; half a margin in from the preview's corner lies the field.
        QCOMPARE(field.pixel(margin + 5, margin + 5) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(field.pixel(margin / 2, margin / 2),
                 f.Preview->palette().color(QPalette::Dark).rgb());
        // If the palette's dark colour were white, the two pixel checks above could not tell the
        // page from the field.
        QVERIFY(f.Preview->palette().color(QPalette::Dark) != QColor(Qt::white));
    }

    // PrintPage fires even when it shows the current page again, as the second row expects,
    // whereas NextPage and PrevPage are silent at the ends and PrintPage is silent for a page out
    // of range.
    void navigation_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("fired"); // OnPageChange after each step
        QTest::newRow("1 page: next, prev")
            << 1 << QStringList{"next", "prev"} << QList<int>{1, 1} << QList<int>{0, 0};
        QTest::newRow("1 page: show first, last")
            << 1 << QStringList{"print 1", "last"} << QList<int>{1, 1} << QList<int>{1, 1};
        QTest::newRow("3 pages: next to the end and past it")
            << 3 << QStringList{"next", "next", "next"} << QList<int>{2, 3, 3}
            << QList<int>{1, 1, 0};
        QTest::newRow("3 pages: prev on the first")
            << 3 << QStringList{"prev"} << QList<int>{1} << QList<int>{0};
        QTest::newRow("3 pages: last, then back past the first")
            << 3 << QStringList{"last", "prev", "prev", "prev"} << QList<int>{3, 2, 1, 1}
            << QList<int>{1, 1, 1, 0};
        QTest::newRow("3 pages: show page n") << 3 << QStringList{"print 3", "print 2", "print 1"}
                                              << QList<int>{3, 2, 1} << QList<int>{1, 1, 1};
        QTest::newRow("3 pages: out of range ignored")
            << 3 << QStringList{"print 2", "print 0", "print 4", "print -1"}
            << QList<int>{2, 2, 2, 2} << QList<int>{1, 0, 0, 0};
    }
    // Checks each step three ways: the page number reported, the page actually visible in the
    // pixels, and the number of events fired.
    void navigation()
    {
        QFETCH(int, pages);
        QFETCH(QStringList, ops);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, fired);
        TFixture f(pages);
        f.Preview->SetZoomFactor(50);

        // Nothing moves before the start.
        f.Preview->NextPage();
        f.Preview->PrintPage(1);
        // Zero means that no page is current yet; pages count from 1.
        QCOMPARE(f.Preview->CurrentPage(), 0);
        QCOMPARE(f.PageChanges, 0);

        f.Preview->Start();
        QVERIFY(f.Preview->Running());
        QCOMPARE(f.PageChanges, 1);
        QCOMPARE(f.Preview->CurrentPage(), 1);
        QCOMPARE(f.Preview->FirstPage(), 1);
        QCOMPARE(f.Preview->LastPage(), pages);
        QCOMPARE(f.Preview->PageCount(), pages);
        QCOMPARE(f.Shown(), 1);

        for (int i = 0; i < ops.size(); ++i) {
            // Taken before the step, so the difference afterwards belongs to this step alone.
            const int changes = f.PageChanges;
            // The words next, prev and last select their calls; anything else is read as "print
            // n", where the text after the space is the page number, so "print -1" passes -1.
            const QString& op = ops[i];
            if (op == "next")
                f.Preview->NextPage();
            else if (op == "prev")
                f.Preview->PrevPage();
            else if (op == "last")
                f.Preview->PrintPage(f.Preview->LastPage());
            else
                f.Preview->PrintPage(op.section(' ', 1).toInt());
            QCOMPARE(f.Preview->CurrentPage(), shown[i]);
            QCOMPARE(f.Shown(), shown[i]);
            QCOMPARE(f.PageChanges - changes, fired[i]);
        }

        f.Preview->Finish();
        QVERIFY(!f.Preview->Running());
        QVERIFY(f.Preview->PageImage()->isHidden());
        // Counted after Finish, so only events from the three calls that follow would show up as a
        // difference.
        const int changes = f.PageChanges;
        f.Preview->PrevPage();
        f.Preview->NextPage();
        f.Preview->PrintPage(1);
        QCOMPARE(f.PageChanges, changes);
    }

    void fitFactors_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<int>("shadow");
        QTest::newRow("window, letter") << QSize(608, 380) << kLetter << 0;
        QTest::newRow("tall, letter") << QSize(420, 900) << kLetter << 0;
        QTest::newRow("wide, letter") << QSize(1200, 500) << kLetter << 0;
        QTest::newRow("small, letter") << QSize(301, 257) << kLetter << 0;
        QTest::newRow("window, landscape") << QSize(608, 380) << QSizeF(11, 8.5) << 0;
        QTest::newRow("tall, landscape") << QSize(500, 1000) << QSizeF(11, 8.5) << 0;
        QTest::newRow("window, letter, shadow") << QSize(608, 380) << kLetter << 6;
        QTest::newRow("square, A5, shadow") << QSize(733, 733) << QSizeF(5.83, 8.27) << 4;
    }
    // Applies each factor and then measures the widgets, so the expected values come from the real
    // view size, including the space taken by any scroll bar.
    void fitFactors()
    {
        QFETCH(QSize, box);
        QFETCH(QSizeF, sheet);
        QFETCH(int, shadow);
        TFixture f(1, box, sheet);
        f.Preview->SetShadowDepth(shadow);
        f.Preview->Start();
        QWidget* image = f.Preview->PageImage();
        QWidget* view = f.Box->viewport();

        // Page width: the page and its margins fill the view's width.
        f.Preview->SetZoomFactor(f.Preview->ZoomPageWidthFactor());
        // Resizing the preview can show or hide scroll bars and so change the view's size; the
        // events must be handled before measuring.
        QCoreApplication::processEvents();
        QVERIFY(!f.Box->horizontalScrollBar()->isVisible());
        const int margin = qRound(image->width() * 0.025);
        QCOMPARE(image->x(), margin);
        // Whole pixels allow one pixel of slack. For a view 600 wide without shadow, a 571 pixel
        // page has margins of 14 and covers 571 + 28 = 599. The shadow depth counts once, on top
        // of both margins.
        QVERIFY2(qAbs(view->width() - 2 * margin - shadow - image->width()) <= 1,
                 qPrintable(QString("view %1, page %2, margin %3")
                                .arg(view->width())
                                .arg(image->width())
                                .arg(margin)));
        QVERIFY(f.Preview->width() <= view->width());

        // Whole page: all of it fits, with no scroll bar, touching the view
        // in width or in height.
        f.Preview->SetZoomFactor(f.Preview->ZoomPageFactor());
        QCoreApplication::processEvents();
        QVERIFY(!f.Box->horizontalScrollBar()->isVisible());
        QVERIFY(!f.Box->verticalScrollBar()->isVisible());
        const QSize field = f.Preview->size();
        QVERIFY(field.width() <= view->width() && field.height() <= view->height());
        // Only the tighter direction has to be filled: a letter sheet in a wide box is held by its
        // height and leaves space at the sides. Without this check a factor that is much too small
        // would pass.
        QVERIFY2(view->width() - field.width() <= 2 || view->height() - field.height() <= 2,
                 qPrintable(QString("view %1x%2, field %3x%4")
                                .arg(view->width())
                                .arg(view->height())
                                .arg(field.width())
                                .arg(field.height())));
        // The field is centred in the view.
        const QPoint at = f.Preview->mapTo(f.Box.get(), QPoint(0, 0)) - view->pos();
        QVERIFY(qAbs(at.x() - (view->width() - field.width()) / 2) <= 1);
        QVERIFY(qAbs(at.y() - (view->height() - field.height()) / 2) <= 1);
    }

    void renderedPageShowsItsMarks_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("60 %") << 60.0;
        QTest::newRow("200 %") << 200.0;
    }
    void renderedPageShowsItsMarks()
    {
        QFETCH(double, zoom);
        TFixture f(3);
        f.Preview->Start();
        // The zoom is changed after Start here, so a page already on display must be drawn again
        // at the new size.
        f.Preview->SetZoomFactor(zoom);
        // Forward, then back again over pages already rendered.
        for (int page : {1, 2, 3, 2, 1}) {
            f.Preview->PrintPage(page);
            const QImage image = f.Page();
            for (int k = 1; k <= 3; ++k) {
                // The places of the other two squares must be white, which also proves that
                // nothing of the page shown before remains.
                const QRgb expected = k == page ? kPageColour[k - 1].rgb() & 0xFFFFFF : 0xFFFFFF;
                QCOMPARE(f.At(image, PageSquareInches(k).center()), expected);
            }
            // The sheet's far corner lands at the image's far corner.
            QCOMPARE(f.At(image, kCornerInches.center()), 0u);
            // At 200 % the image is 1632 by 2112, so this reads (1630, 2110). It is black only if
            // the drawing reaches the full size of the image.
            QCOMPARE(image.pixel(image.width() - 2, image.height() - 2) & 0xFFFFFF, 0u);
            // This point lies 0.1 inch outside the black square in both directions. A page drawn
            // slightly too small would pull the square over it.
            QCOMPARE(f.At(image, QPointF(7.4, 9.9)), 0xFFFFFFu);
        }
        // Another zoom and back again redraws at the right size.
        f.Preview->SetZoomFactor(100);
        f.Preview->SetZoomFactor(zoom);
        // The loop ended on page 1, and changing the zoom must not change the page.
        QCOMPARE(f.Shown(), 1);
        QCOMPARE(f.Preview->PageImage()->width(), qRound(8.5 * kPpi * zoom / 100));
    }

    void pressesOnThePageReachTheHandler_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void pressesOnThePageReachTheHandler()
    {
        QFETCH(int, button);
        TFixture f(1);
        f.Preview->SetZoomFactor(50);
        f.Preview->Start();
        QList<Qt::MouseButton> seen;
        f.Preview->OnPageMouseDown = [&](Qt::MouseButton b) { seen << b; };
        TPressCounter view;
        // The counter is destroyed before the fixture, and Qt then drops the event filter by
        // itself.
        f.Box->viewport()->installEventFilter(&view);

        QTest::mouseClick(f.Preview->PageImage(), Qt::MouseButton(button), {}, QPoint(30, 40));
        QCOMPARE(seen, QList<Qt::MouseButton>{Qt::MouseButton(button)});
        // Qt passes a mouse press that a widget does not accept on to its parent, so a count of
        // zero shows that it stopped at the page.
        QCOMPARE(view.Presses, 0); // handled once, not again by the scroll box

        // A press on the grey field beside the page goes on to the scroll box.
        QTest::mouseClick(f.Preview, Qt::MouseButton(button), {}, QPoint(2, 2));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(view.Presses, 1);
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QM_TEST_MAIN(TestFilePreview)
#include "tst_filepreview.moc"
