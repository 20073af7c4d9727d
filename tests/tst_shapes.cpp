// Rectangles, rounded rectangles, ellipses and lines: their boxes for thick
// pens, the corners from the longer side, the pen at small zooms, what the
// panel shows, the printed pen widths at 96 and 120 pixels per inch on a
// recorded page, the menus, and the drawing tools creating them.
#include "PdfTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/TClassInfo.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TWriter.h"
#include "objects/LabelObjects.h"
#include "objects/ShapeMenus.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "platform/Screen.h"
#include "report/TReport.h"
#include "surface/TGQuillmarkPanel.h"

#include <QAction>
#include <QMenu>

using namespace qm;

namespace {

using printtest::PrintedPage;
using qmtest::TSurface;

bool isBlack(QRgb p) { return (p & 0xFFFFFF) == 0; }

// The width in device pixels of the dark run crossing the page's row y
// from x0 onwards.
int runWidth(const QImage& page, int x0, int y)
{
    int x = x0;
    while (x < page.width() && qGray(page.pixel(x, y)) > 128)
        ++x;
    int w = 0;
    while (x + w < page.width() && qGray(page.pixel(x + w, y)) <= 128)
        ++w;
    return w;
}

} // namespace

class TestShapes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterLabelObjects(); }
    void init() { Screen().SetPixelsPerInch(96); }

    void geometry()
    {
        TGLabelShapes s;
        s.SetBounds(0, 0, 25, 25);
        const TRect box = s.FigureBox(4);
        QCOMPARE(box, (TRect{2, 2, 24, 24}));
        s.SetRoundPerc(25);
        s.SetBounds(0, 0, 100, 40);
        QCOMPARE(s.CornerSize(), 25);
        s.SetBounds(0, 0, 40, 100);
        QCOMPARE(s.CornerSize(), 25); // the longer side counts
        QCOMPARE(ZoomedPenWidth(1, 0.2f, true), 1);
        QCOMPARE(ZoomedPenWidth(0, 0.2f, true), 0);
        QCOMPARE(ZoomedPenWidth(3, 1.5f, true), 4); // 4.5 goes to the even 4
        QCOMPARE(ZoomedPenWidth(1, 0.2f, false), 0); // a line's pen is not raised
    }

    void thickOutlineStaysInside()
    {
        TSurface s(254, 96);
        auto* r = s.Add<TGLabelShapes>(20, 20, 25, 25);
        r->Pen().SetWidth(4);
        const QImage img = s.Image();
        // The 4-pixel outline covers the object's own edge pixels and nothing outside.
        QVERIFY(isBlack(img.pixel(20, 32)));
        QVERIFY(isBlack(img.pixel(23, 32)));
        QVERIFY(!isBlack(img.pixel(19, 32)));
        QVERIFY(isBlack(img.pixel(44, 32)));
        QVERIFY(!isBlack(img.pixel(45, 32)));
        QVERIFY(!isBlack(img.pixel(32, 32))); // filled white inside
    }

    void transparentAndBackground()
    {
        TSurface s(254, 96);
        s.panel.SetShowGrid(true);
        auto* r = s.Add<TGLabelShapes>(10, 10, 40, 30);
        r->Brush().SetColor(clRed);
        QCOMPARE(QColor(s.Image().pixel(30, 25)), QColor(Qt::red));
        r->SetTransparent(true);
        QCOMPARE(r->Brush().Style(), TBrushStyle::bsClear);
        // The grid shows through the transparent interior.
        QCOMPARE(QColor(s.Image().pixel(28, 26)), QColor(0, 128, 0));
    }

    void printedPenWidths_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("shapeHundredths");
        QTest::addColumn<int>("lineHundredths");
        QTest::newRow("96") << 96 << 3 << 3;
        QTest::newRow("120") << 120 << 2 << 3;
    }
    void printedPenWidths()
    {
        QFETCH(int, ppi);
        QFETCH(int, shapeHundredths);
        QFETCH(int, lineHundredths);
        Screen().SetPixelsPerInch(ppi);
        TGLabelShapes shape;
        shape.SetBounds(0, 0, ppi, ppi); // one inch square
        shape.Pen().SetWidth(3);
        TGLineShape line;
        line.SetLineStyle(stVertical);
        line.SetBounds(0, 0, ppi / 2, ppi);
        line.Pen().SetWidth(3);
        // The square at (1, 1) inch, the line at (3, 1) inch.
        const QImage page = PrintedPage([&](TReport& r) {
            shape.PrintObject(r, 1.0, 1.0);
            line.PrintObject(r, 3.0, 1.0);
        });
        const int y = 450; // 1.5 inch down, through both
        // 300 dots per inch: a hundredth of an inch is three dots.
        QVERIFY(qAbs(runWidth(page, 250, y) - shapeHundredths * 3) <= 1);
        QVERIFY(qAbs(runWidth(page, 850, y) - lineHundredths * 3) <= 1);
        // The square's left outline is centred on one inch, the line on three.
        int x = 250;
        while (qGray(page.pixel(x, y)) > 128)
            ++x;
        QVERIFY(qAbs(x + runWidth(page, 250, y) / 2.0 - 300) <= 1.5);
        x = 850;
        while (qGray(page.pixel(x, y)) > 128)
            ++x;
        QVERIFY(qAbs(x + runWidth(page, 850, y) / 2.0 - 900) <= 1.5);
    }

    void roundedPrintsFromLongerSide()
    {
        TGLabelShapes shape;
        shape.SetShape(stRoundRect);
        shape.SetRoundPerc(50);
        shape.SetBounds(0, 0, 192, 96); // 2 x 1 inch: the corner is 1 inch wide
        const QImage page = PrintedPage([&](TReport& r) { shape.PrintObject(r, 1.0, 1.0); });
        // Corner ellipses one inch wide: the arc's radius is half an inch, so
        // it passes 45 degrees out from (1.5, 1.5) inch, and the corner of the
        // box itself stays white.
        auto darkNear = [&](int cx, int cy) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (qGray(page.pixel(cx + dx, cy + dy)) <= 128)
                        return true;
            return false;
        };
        const int d = qRound(150 / std::sqrt(2.0));
        QVERIFY(darkNear(450 - d, 450 - d));
        QVERIFY(!darkNear(310, 310));
        QVERIFY(darkNear(600, 300)); // the straight top edge
        // A 1 x 2 inch shape takes the corner from its longer side, the height.
        shape.SetBounds(0, 0, 96, 192);
        const QImage tall = PrintedPage([&](TReport& r) { shape.PrintObject(r, 1.0, 1.0); });
        auto darkNearTall = [&](int cx, int cy) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (qGray(tall.pixel(cx + dx, cy + dy)) <= 128)
                        return true;
            return false;
        };
        QVERIFY(darkNearTall(450 - d, 450 - d));
        QVERIFY(!darkNearTall(310, 310));
    }

    void menus()
    {
        TSurface s(254, 96);
        auto* round = new TGLabelShapes(&s.owner);
        round->SetShape(stRoundRect);
        round->SetParent(&s.panel);
        round->Loaded();
        auto* plain = s.Add<TGLabelShapes>(0, 0, 30, 30);
        auto submenuTitles = [](QMenu* m) {
            QStringList t;
            for (QAction* a : m->actions())
                if (a->menu())
                    t << a->text();
            return t;
        };
        QVERIFY(submenuTitles(round->Menu()).contains(QStringLiteral("Degree of Rounding")));
        QVERIFY(!submenuTitles(plain->Menu()).contains(QStringLiteral("Degree of Rounding")));
        // Thickness 5 from the menu, and its check mark.
        QMenu* thickness = nullptr;
        for (QAction* a : plain->Menu()->actions())
            if (a->text() == QLatin1String("Line Thickness"))
                thickness = a->menu();
        QVERIFY(thickness);
        QCOMPARE(thickness->actions().size(), 10);
        QCOMPARE(thickness->actions()[4]->text(), QStringLiteral("5 Point"));
        thickness->actions()[4]->trigger();
        QCOMPARE(plain->Pen().Width(), 5);
        plain->UpdatePopupMenu(plain->Menu());
        QVERIFY(thickness->actions()[4]->isChecked());
        QVERIFY(!thickness->actions()[0]->isChecked());

        auto* line = s.Add<TGLineShape>(10, 40, 60, 10);
        line->StretchToEdges();
        QCOMPARE(line->Left(), 0);
        QCOMPARE(line->Width(), 254);
        line->SetLineStyle(stAngleSlopingDown);
        line->SetBounds(5, 5, 30, 30);
        line->StretchToEdges();
        QCOMPARE(line->Left(), 5); // a diagonal line stays
    }

    // A 100 x 50 rectangle at (10, 20) written as its component record, byte
    // for byte: the header, the class and name, the four bounds, the
    // Transparent flag and the two closing zeros; then the same rectangle with
    // a red brush, which adds Brush.Color as the colour name "clRed".
    void rectangleRecordByteForByte()
    {
        TComponent owner;
        auto* r = new TGLabelShapes(&owner);
        r->SetName(QStringLiteral("Special1"));
        r->SetBounds(10, 20, 100, 50);
        auto record = [&]() {
            QByteArray bytes;
            TWriter w(bytes);
            w.PutComponent(*r);
            return bytes;
        };
        const QByteArray expected = QByteArray("TPF0\x0DTGLabelShapes\x08Special1"
                                               "\x04Left\x02\x0A\x03Top\x02\x14\x05Width\x02\x64"
                                               "\x06Height\x02\x32\x0BTransparent\x08", 70)
                                    + QByteArray(2, '\0');
        QCOMPARE(record(), expected);
        r->Brush().SetColor(clRed);
        QByteArray red = expected.left(expected.size() - 2);
        red += QByteArray("\x0B" "Brush.Color\x07\x05" "clRed") + QByteArray(2, '\0');
        QCOMPARE(record(), red);
    }

    void toolsCreateObjects_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("className");
        QTest::newRow("rectangle") << int(psRectangle) << "TGLabelShapes";
        QTest::newRow("ellipse") << int(psEllipse) << "TGLabelShapes";
        QTest::newRow("round rectangle") << int(psRoundRectangle) << "TGLabelShapes";
        QTest::newRow("line") << int(psLine) << "TGLineShape";
    }
    void toolsCreateObjects()
    {
        QFETCH(int, tool);
        TSurface s(254, 96);
        QRect dropped;
        s.panel.DroppedObjectEvent = [&](QRect r) { dropped = r; };
        s.panel.SetPanelState(TLPanelState(tool));
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(80, 60));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(80, 60));
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* o = dynamic_cast<TGGraphicControl*>(s.owner.Components(0));
        QVERIFY(o);
        QTEST(o->ClassInfo().ClassName(), "className");
        QCOMPARE(o->Name(), QStringLiteral("Special1"));
        QCOMPARE(QRect(o->Left(), o->Top(), o->Width(), o->Height()), QRect(20, 20, 60, 40));
        QVERIFY(dropped.isValid());
        if (auto* shape = dynamic_cast<TGLabelShapes*>(o)) {
            const TShapeType expected = tool == psEllipse ? stEllipse
                                        : tool == psRoundRectangle ? stRoundRect : stRectangle;
            QCOMPARE(shape->Shape(), expected);
        } else {
            QCOMPARE(static_cast<TGLineShape*>(o)->LineStyle(), stHorizontal); // wider than tall
        }
    }

    // The line tool takes the drag's direction, whichever way it is dragged;
    // a click (and Enter, which makes what a click makes) gets a 50 x 15 box
    // and so a horizontal line, a square drag a vertical one.
    void lineTakesTheDragsDirection_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("style");
        QTest::newRow("wider than tall") << QPoint(20, 20) << QPoint(120, 40) << int(stHorizontal);
        QTest::newRow("taller than wide") << QPoint(20, 10) << QPoint(40, 90) << int(stVertical);
        QTest::newRow("tall, dragged up and left")
            << QPoint(60, 90) << QPoint(50, 10) << int(stVertical);
        QTest::newRow("wide, dragged up and left")
            << QPoint(200, 60) << QPoint(20, 40) << int(stHorizontal);
        QTest::newRow("thin and tall: widened to 50")
            << QPoint(30, 10) << QPoint(32, 80) << int(stVertical);
        QTest::newRow("a square") << QPoint(20, 20) << QPoint(60, 60) << int(stVertical);
        QTest::newRow("a click") << QPoint(20, 20) << QPoint(20, 20) << int(stHorizontal);
        QTest::newRow("Enter") << QPoint() << QPoint() << int(stHorizontal);
    }
    void lineTakesTheDragsDirection()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        TSurface s(254, 96);
        s.panel.SetPanelState(psLine);
        if (from.isNull()) {
            QVERIFY(s.panel.PlaceNewObject());
        } else {
            QTest::mousePress(&s.panel, Qt::LeftButton, {}, from);
            QTest::mouseMove(&s.panel, (from + to) / 2);
            QTest::mouseMove(&s.panel, to);
            QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, to);
        }
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* line = dynamic_cast<TGLineShape*>(s.owner.Components(0));
        QVERIFY(line);
        QTEST(int(line->LineStyle()), "style");
    }
};

QM_TEST_MAIN(TestShapes)
#include "tst_shapes.moc"
