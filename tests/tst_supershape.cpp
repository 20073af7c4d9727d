// Supershapes: the figures and their rectangles, the setters' rules, the
// surfaces on screen (gradient bands, texture tiles, the solid block) and the
// caches behind them, printing on a recorded page and into a PDF, label files
// byte for byte, and the drawing tool.
#include "PdfTestSupport.h"
#include "SuperShapeTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/GraphicData.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TSuperShape.h"
#include "platform/Directories.h"
#include "platform/Screen.h"
#include "report/TReportFiler.h"
#include "report/TReportPrinter.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include <memory>

using namespace qm;
using namespace sstest;

namespace {

using qmtest::TSurface;

// Copies the corners in order, so one comparison with a brace-built list checks their count, their
// order and their positions together.
QList<QPoint> Points(const QPolygon& p)
{
    return QList<QPoint>(p.begin(), p.end());
}

} // namespace

class TestSuperShape : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of the tests, so that the label classes are registered by the time a label
    // file is read back.
    void initTestCase() { RegisterLabelObjects(); }
    // Runs again before each test and each data row. The expected numbers rest on 96 pixels to the
    // inch: 96 object pixels print as 300 device pixels at 300 dpi, a factor of 3.125.
    void init() { Screen().SetPixelsPerInch(96); }

    // --- Geometry --------------------------------------------------------------

    void starCorners()
    {
        // No angle or vector count is set here because choosing the star supplies them: ten
        // corners, inward ones at 50 percent, starting at 90 degrees. The corners lie around (50,
        // 50), with the outward ones 46 away and the inward ones 23. They run clockwise in steps
        // of 36 degrees, so corner 1 stands at 54 degrees: x = 50 + 23 * 0.588 = 63.5, rounded to
        // 64, and y = 50 - 23 * 0.809 = 31.4, rounded to 31.
        TSuperShape s;
        s.SetBounds(0, 0, 100, 100);
        s.SetShape(gstStar);
        const TRect r = s.ShapeRects().Shape;
        QCOMPARE(r, (TRect{0, 0, 100, 100}));
        QCOMPARE(Points(s.FigurePolygon(r)), (QList<QPoint>{{50, 4},
                                                            {64, 31},
                                                            {94, 36},
                                                            {72, 57},
                                                            {77, 87},
                                                            {50, 73},
                                                            {23, 87},
                                                            {28, 57},
                                                            {6, 36},
                                                            {36, 31}}));
        // Angle 0 points to the right, so the first corner moves from the top, (50, 4), to (50 +
        // 46, 50). The angle must be set after the shape, since choosing the star puts it back to
        // 90.
        s.SetStartingAngle(0);
        QCOMPARE(s.FigurePolygon(r).first(), QPoint(96, 50));

        // A polygon of six corners: a regular hexagon without inward vectors,
        // a three-pointed star with them.
        s.SetShape(gstPolyGon);
        s.SetStartingAngle(90);
        s.SetVectors(6);
        // With 0 percent no corner is pulled inwards, so all six must lie on the outer circle of
        // radius 46. Corners are whole pixels, and rounding both axes can move one by at most
        // about 0.71, hence the tolerance of 1.
        s.SetInVectorPercent(0);
        const QPolygon hexagon = s.FigurePolygon(r);
        QCOMPARE(hexagon.size(), 6);
        for (const QPoint& p : hexagon)
            QVERIFY(qAbs(std::hypot(p.x() - 50, p.y() - 50) - 46) < 1);
        // At 50 percent the odd corners drop to half the radius, 23, while the even ones stay at
        // 46. The six vectors count both kinds, so three points remain.
        s.SetInVectorPercent(50);
        const QPolygon star = s.FigurePolygon(r);
        for (int k = 0; k < 6; ++k)
            QVERIFY(qAbs(std::hypot(star[k].x() - 50, star[k].y() - 50) - (k % 2 ? 23 : 46)) < 1);
    }

    void figures()
    {
        TSuperShape s;
        // Odd sides give an exact middle pixel. The rectangle's right and bottom edges are
        // exclusive, so the last pixel is (20, 10) and the middle is (10, 5), and the corners
        // touch exactly these.
        s.SetBounds(0, 0, 21, 11);
        const TRect r{0, 0, 21, 11};
        s.SetShape(gstDiamond);
        QCOMPARE(Points(s.FigurePolygon(r)), (QList<QPoint>{{10, 0}, {20, 5}, {10, 10}, {0, 5}}));
        s.SetShape(gstTriangleUp);
        QCOMPARE(Points(s.FigurePolygon(r)), (QList<QPoint>{{10, 0}, {0, 10}, {20, 10}}));
        s.SetShape(gstTriangleLeft);
        QCOMPARE(Points(s.FigurePolygon(r)), (QList<QPoint>{{20, 0}, {20, 10}, {0, 5}}));
        s.SetShape(gstRoundRect);
        // CornerSize takes no rectangle, so the new bounds have to be set on the object itself
        // before it is asked.
        s.SetBounds(0, 0, 200, 100);
        QCOMPARE(s.CornerSize(), 50);
    }

    void shapeRects_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("orient");
        QTest::addColumn<int>("outline");
        QTest::addColumn<QRect>("shapeRect"); // l, t, r, b as x, y, width, height
        QTest::addColumn<QRect>("shadowRect");
        // QRect is built from a width and a height while the rows are easier to read as four
        // edges. The right and bottom edges are exclusive, so the width is simply r - l, and
        // shapeRects turns the result back into a TRect.
        auto ltrb = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
        // A pen of width 3 reaches outside the line it follows, so the rectangle gives up 1 pixel
        // at the left and top and 2 at the right and bottom: 0..100 becomes 1..98. The null QRect
        // in the last column tells the test to expect no shadow.
        QTest::newRow("none, width 3")
            << int(gstRectangle) << int(soNone) << 3 << ltrb(1, 1, 98, 98) << QRect();
        // With a shadow the figure gives up the default depth of 5 on each axis, 100 - 5 = 95, and
        // the shadow is the same size moved by 5 towards its side. Figure and shadow together
        // still fill the object's bounds exactly.
        QTest::newRow("lower right") << int(gstRectangle) << int(soLowerRight) << 1
                                     << ltrb(0, 0, 95, 95) << ltrb(5, 5, 100, 100);
        QTest::newRow("upper right") << int(gstRectangle) << int(soUpperRight) << 1
                                     << ltrb(0, 5, 95, 100) << ltrb(5, 0, 100, 95);
        QTest::newRow("upper left") << int(gstEllipse) << int(soUpperLeft) << 1
                                    << ltrb(5, 5, 100, 100) << ltrb(0, 0, 95, 95);
        QTest::newRow("lower left")
            << int(gstStar) << int(soLowerLeft) << 1 << ltrb(5, 0, 100, 95) << ltrb(0, 5, 95, 100);
        // A diamond's shadow moves sideways only. Both rectangles keep the full height of 100 and
        // just the width shrinks to 95, so upper and lower orientations differ from the other
        // figures' rows.
        QTest::newRow("diamond lower right") << int(gstDiamond) << int(soLowerRight) << 1
                                             << ltrb(0, 0, 95, 100) << ltrb(5, 0, 100, 100);
        QTest::newRow("diamond upper left") << int(gstDiamond) << int(soUpperLeft) << 1
                                            << ltrb(5, 0, 100, 100) << ltrb(0, 0, 95, 100);
    }
    void shapeRects()
    {
        QFETCH(int, shape);
        QFETCH(int, orient);
        QFETCH(int, outline);
        QFETCH(QRect, shapeRect);
        QFETCH(QRect, shadowRect);
        TSuperShape s;
        s.SetBounds(0, 0, 100, 100);
        s.SetShape(TGPShapeType(shape));
        s.SetShadowOrient(TShadowOrient(orient));
        s.SetOutlineWidth(outline);
        const TSuperShape::TShapeRects rects = s.ShapeRects();
        QCOMPARE(rects.Shape, TRect::FromQRect(shapeRect));
        // The null rectangle of the first row stands for no shadow. The Shadow rectangle is
        // compared only when HasShadow is set, so its content without a shadow is left open.
        QCOMPARE(rects.HasShadow, !shadowRect.isNull());
        if (rects.HasShadow)
            QCOMPARE(rects.Shadow, TRect::FromQRect(shadowRect));
    }

    // --- Setters -----------------------------------------------------------------

    void refusedValues()
    {
        TSuperShape s;
        // A value out of range is dropped, not clamped: after 2 and 61 the count is still the
        // default 10, and not 3 or 60. The upper limit itself, 60, is accepted.
        s.SetVectors(2);
        s.SetVectors(61);
        QCOMPARE(s.Vectors(), 10);
        s.SetVectors(60);
        QCOMPARE(s.Vectors(), 60);
        // A full turn is not folded back to 0 and a negative angle is not wrapped round: both are
        // refused and 90 stays.
        s.SetStartingAngle(360);
        s.SetStartingAngle(-1);
        QCOMPARE(s.StartingAngle(), 90);
        s.SetInVectorPercent(101);
        QCOMPARE(s.InVectorPercent(), 50);
        // The cast makes a number beyond the named orientations, such as a damaged file could
        // hold. The setter has to refuse it, or the code that picks the shadow's side would meet a
        // value it has no case for.
        s.SetShadowOrient(TShadowOrient(5));
        QCOMPARE(s.ShadowOrient(), soNone);

        // The star brings its own defaults.
        s.SetInVectorPercent(0);
        // All three values are moved away from the defaults first, so that the checks below can
        // tell a reset by SetShape from values that were simply left alone. Callers who want other
        // values for a star must therefore set them after the shape.
        s.SetVectors(6);
        s.SetStartingAngle(45);
        s.SetShape(gstStar);
        QCOMPARE(s.InVectorPercent(), 50);
        QCOMPARE(s.Vectors(), 10);
        QCOMPARE(s.StartingAngle(), 90);
    }

    void shadowDepthLooksAtOldDepth()
    {
        // The setter compares the depth already held, not the new one, with half of the object's
        // side, and refuses the change when the old depth is larger. A depth that has become too
        // large for a shrunken shape therefore stays fixed until the shape grows again, even when
        // the new value would fit.
        TSuperShape s;
        s.SetBounds(0, 0, 40, 40);
        s.SetShadowDepth(20); // old depth 5 is within half of 40
        QCOMPARE(s.ShadowDepth(), 20);
        s.SetBounds(0, 0, 20, 20);
        s.SetShadowDepth(11); // old 20 > 10: refused
        QCOMPARE(s.ShadowDepth(), 20);
        s.SetBounds(0, 0, 40, 40);
        // The old depth 20 equals half of 40, and equality still passes, so 11 is taken.
        s.SetShadowDepth(11);
        s.SetBounds(0, 0, 20, 20);
        s.SetShadowDepth(3);
        QCOMPARE(s.ShadowDepth(), 11); // 11 > 20 div 2
        // Half of 22 is 11, just enough for the old depth of 11, so the same call that was refused
        // at 20 pixels now works.
        s.SetBounds(0, 0, 22, 22);
        s.SetShadowDepth(3);
        QCOMPARE(s.ShadowDepth(), 3);
    }

    void surfaceSwitch()
    {
        TSuperShape s;
        s.SetBounds(0, 0, 40, 40);
        s.SetSurfaceType(stBrushImage);
        s.SetImage(BitmapOf(QuarterTexture()));
        QVERIFY(!s.TextureImage().isNull());
        // Leaving the image surface drops both the stored bitmap and the texture decoded from it,
        // so the two cannot disagree. Switching back does not restore them, and a caller who wants
        // the picture again has to keep a copy.
        s.SetSurfaceType(stBrushPattern);
        QVERIFY(s.Image().Empty());
        QVERIFY(s.TextureImage().isNull());
        s.SetSurfaceType(stBrushImage);
        QVERIFY(s.Image().Empty()); // gone for good; the dialog puts it back

        // Each of the three is given a value that differs from what the switch to transparent
        // sets, so the checks below prove a real change. The switch resets them once and does not
        // lock them afterwards.
        s.SetShadowOrient(soLowerRight);
        s.SetOutlineStyle(TPenStyle::psClear);
        s.SetPattern(TBrushStyle::bsCross);
        s.SetSurfaceType(stBrushTransparent);
        QCOMPARE(s.ShadowOrient(), soNone);
        QCOMPARE(s.OutlineStyle(), TPenStyle::psSolid);
        QCOMPARE(s.Pattern(), TBrushStyle::bsClear);
        s.SetShadowOrient(soUpperLeft); // accepted again as usual
        QCOMPARE(s.ShadowOrient(), soUpperLeft);
    }

    // --- On screen -------------------------------------------------------------

    void clearAndTransparentDrawsNothing()
    {
        // The surface type is left at its default and the outline is cleared, so neither fill nor
        // pen may touch the white panel. Every pixel is compared, which would also catch a stray
        // shadow or frame.
        TSurface surface(120, 120);
        auto* s = surface.Add<TSuperShape>(10, 10, 100, 100);
        s->SetShape(gstStar);
        s->SetOutlineStyle(TPenStyle::psClear);
        const QImage img = surface.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QCOMPARE(img.pixel(x, y), qRgb(255, 255, 255));
    }

    void starWithShadowOnScreen()
    {
        TSurface surface(140, 140);
        auto* s = surface.Add<TSuperShape>(10, 10, 100, 100);
        s->SetShape(gstStar);
        s->SetSurfaceType(stBrushPattern);
        s->SetBackColor(clRed);
        s->SetShadowOrient(soLowerRight);
        s->SetShadowColor(clBlue);
        const QImage img = surface.Image();
        Keep(img, QStringLiteral("star-screen.png"));
        const TRect shape = s->ShapeRects().Shape;
        const QPoint centre(10 + (shape.Left + shape.Right) / 2,
                            10 + (shape.Top + shape.Bottom) / 2);
        QCOMPARE(img.pixel(centre), qRgb(255, 0, 0));
        // The shadow shows beyond the lower right arm's tip (72, 82), moved by the depth.
        bool blue = false;
        for (int y = 10 + 83; y < 10 + 88; ++y)
            for (int x = 10 + 73; x < 10 + 78; ++x)
                blue |= img.pixel(x, y) == qRgb(0, 0, 255);
        QVERIFY(blue);
        QCOMPARE(img.pixel(10 + 2, 10 + 2), qRgb(255, 255, 255)); // outside the star
        QCOMPARE(img.pixel(centre.x(), 10 + 4), qRgb(0, 0, 0));   // the top corner's outline
    }

    void gradientRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("grey");
        // white to black downwards: band i is 255 + MulDiv(i, -255, 255).
        QTest::newRow("256 high, top") << 256 << 0 << 255;
        // With 256 rows each band has a row of its own, so row 128 shows band 128: 255 - 128 =
        // 127.
        QTest::newRow("256 high, middle") << 256 << 128 << 127;
        QTest::newRow("256 high, bottom") << 256 << 255 << 0;
        // Here 256 bands share 100 rows, so more than one falls on a row. Plain scaling, 50 * 256
        // / 100, would give band 128 and grey 127. The expected 126 is 255 - 129 and pins down
        // which of the bands remains visible.
        QTest::newRow("100 high, row 50 is band 129") << 100 << 50 << 126;
    }
    void gradientRows()
    {
        QFETCH(int, height);
        QFETCH(int, row);
        QFETCH(int, grey);
        TSurface surface(60, 300);
        auto* s = surface.Add<TSuperShape>(0, 0, 40, height);
        s->SetOutlineStyle(TPenStyle::psClear);
        s->SetFillDirection(gdDown);
        s->SetBackColor(clWhite);
        s->SetGradientToColor(clBlack);
        s->SetSurfaceType(stGradientFill);
        // Set once more as the last step, so that the pen is clear whatever the surface switch
        // does to the outline style. An outline could otherwise cover rows 0 and 255, which are
        // measured here.
        s->SetOutlineStyle(TPenStyle::psClear);
        const QImage img = surface.Image();
        QCOMPARE(img.pixel(20, row), qRgb(grey, grey, grey));
    }

    void gradientDirections_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("redAt");    // the BackColor end
        QTest::addColumn<QPoint>("yellowAt"); // the GradientToColor end
        // The direction names the side the ramp runs towards: with up, BackColor lies at the
        // bottom and GradientToColor at the top. The points sit one pixel inside the 80-pixel
        // shape, where green has moved by about 255 / 80, or 3 steps, from its end value. That is
        // why the comparison allows 4.
        QTest::newRow("up") << int(gdUp) << QPoint(40, 78) << QPoint(40, 1);
        QTest::newRow("down") << int(gdDown) << QPoint(40, 1) << QPoint(40, 78);
        QTest::newRow("left") << int(gdLeft) << QPoint(78, 40) << QPoint(1, 40);
        QTest::newRow("right") << int(gdRight) << QPoint(1, 40) << QPoint(78, 40);
    }
    void gradientDirections()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, redAt);
        QFETCH(QPoint, yellowAt);
        TSurface surface(80, 80);
        auto* s = surface.Add<TSuperShape>(0, 0, 80, 80);
        s->SetOutlineStyle(TPenStyle::psClear);
        s->SetSurfaceType(stGradientFill);
        s->SetBackColor(clRed);
        s->SetGradientToColor(clYellow);
        s->SetFillDirection(TFillDirection(direction));
        s->SetOutlineStyle(TPenStyle::psClear);
        const QImage img = surface.Image();
        QVERIFY(Near(img.pixel(redAt), qRgb(255, 0, 0), 4));
        QVERIFY(Near(img.pixel(yellowAt), qRgb(255, 255, 0), 4));
    }

    void repaintDoesNotRebuild()
    {
        TSurface surface(200, 200);
        auto* s = surface.Add<TSuperShape>(10, 10, 100, 100);
        s->SetSurfaceType(stGradientFill);
        // The first paint makes sure the gradient exists before the count is taken, so the later
        // checks measure only what follows.
        surface.Image();
        const int builds = s->GradientBuilds();
        surface.Image();
        surface.Image();
        QCOMPARE(s->GradientBuilds(), builds);
        s->SetGradientToColor(clRed);
        // The count has risen without a paint in between: the setter rebuilds at once, and
        // painting just uses the finished bitmap.
        QCOMPARE(s->GradientBuilds(), builds + 1);
        s->SetOutlineColor(clRed); // not in the table
        QCOMPARE(s->GradientBuilds(), builds + 1);
        s->SetBounds(10, 10, 120, 100);
        // A new size needs a new ramp, and it is built once, by SetBounds. The paint further down
        // must not add another build.
        QCOMPARE(s->GradientBuilds(), builds + 2);
        QCOMPARE(s->GradientBitmap().size(), QSize(120, 100));
        surface.Image();
        QCOMPARE(s->GradientBuilds(), builds + 2);

        // A solid block is built once and stays solid when the shape grows.
        s->SetSurfaceType(stBrushPattern);
        // The colour is set before the count is read, since this part is about growth alone.
        s->SetBackColor(clLime);
        const int solid = s->SolidBuilds();
        s->SetBounds(10, 10, 180, 180);
        QCOMPARE(s->SolidBuilds(), solid);
        // This point lies outside the former bounds, which ended at 130 across and 110 down, and
        // inside the new ones, which end at 190. Lime here shows that the grown area is filled
        // although nothing was rebuilt.
        QCOMPARE(surface.Image().pixel(180, 180), qRgb(0, 255, 0));
    }

    // A shape stored far larger than the panel builds bitmaps only for what
    // the panel shows.
    void hugeShapeCostsLittle()
    {
        TSurface surface(200, 150);
        auto* s = surface.Add<TSuperShape>(-50, -50, 100000, 100000);
        s->SetSurfaceType(stGradientFill);
        // Only the part inside the 200 by 150 panel is built. The object starts at -50, so that
        // part begins 50 pixels into the shape on both axes, which is what GradientOrigin reports.
        // The painter needs it to put the piece in its place.
        QCOMPARE(s->GradientBitmap().size(), QSize(200, 150));
        QCOMPARE(s->GradientOrigin(), QPoint(50, 50));
        QVERIFY(!surface.Image().isNull());
        s->SetSurfaceType(stBrushPattern);
        QCOMPARE(s->SolidBitmap().size(), QSize(200, 150));
        TSuperShape loose; // on no panel nothing shows, so nothing is built
        loose.SetBounds(0, 0, 100000, 100000);
        loose.SetSurfaceType(stGradientFill);
        QVERIFY(loose.GradientBitmap().isNull());
        loose.SetSurfaceType(stBrushPattern);
        QCOMPARE(loose.SolidBitmap().size(), QSize(256, 256)); // a block to print from
    }

    // Texture tiles scale with the zoom as the object does, so the screen
    // shows as many tiles as print: a 16-pixel tile is Round(16 x zoom)
    // pixels, from the object's corner, cut at its edge.
    void textureTilesFollowZoom_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("tile");
        QTest::newRow("100 %") << 1.0f << 16;
        QTest::newRow("150 %") << 1.5f << 24;
        QTest::newRow("200 %") << 2.0f << 32;
        QTest::newRow("50 %") << 0.5f << 8;
    }
    void textureTilesFollowZoom()
    {
        QFETCH(float, zoom);
        QFETCH(int, tile);
        TSurface surface(300, 300);
        auto* s = surface.Add<TSuperShape>(13, 7, 40, 40);
        s->SetOutlineStyle(TPenStyle::psClear);
        s->SetSurfaceType(stBrushImage);
        s->SetImage(BitmapOf(QuarterTexture()));
        surface.panel.SetZoom(zoom);
        QCOMPARE(s->Width(), qRound(40 * zoom));
        const QImage img = surface.Image();
        const QImage tex = QuarterTexture();
        const int half = tile / 2;
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) {
                // Clear of the quarters' edges, where sampling may round
                // either way.
                if (x % half == 0 || y % half == 0 || x % half == half - 1 || y % half == half - 1)
                    continue;
                const int tx = (x % tile) < half ? 0 : 8, ty = (y % tile) < half ? 0 : 8;
                QVERIFY2(img.pixel(s->Left() + x, s->Top() + y) == tex.pixel(tx, ty),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        QCOMPARE(img.pixel(s->Left() + s->Width(), s->Top()), qRgb(255, 255, 255));
    }

    // A texture whose header claims more than the reader's bitmap limits is
    // kept as read (a resave writes it back) but never decoded or drawn.
    void oversizedTextureIsKeptNotDrawn()
    {
        QByteArray bmp = EncodeBitmap(QuarterTexture());
        // Writes a 32-bit number lowest byte first, the order a BMP header uses. 40000 is hex
        // 9C40, so the bytes become 40, 9C, 00, 00. The pixel data is left as it was, so just the
        // claimed size changes.
        auto put32 = [&](int offset, qint32 v) {
            for (int i = 0; i < 4; ++i)
                bmp[offset + i] = char((v >> (8 * i)) & 0xFF);
        };
        put32(18, 40000); // width
        put32(22, 40000); // height
        TSurface surface(60, 60);
        auto* s = surface.Add<TSuperShape>(0, 0, 50, 50);
        s->SetSurfaceType(stBrushImage);
        TBitmap huge;
        huge.SetData(bmp);
        s->SetImage(huge);
        // The raw bytes and the decoded texture are held to different rules: the bytes come back
        // unchanged, while TextureImage stays null, and both drawing paths have to cope with that.
        QCOMPARE(s->Image().Data(), bmp);
        QVERIFY(s->TextureImage().isNull());
        QCOMPARE(surface.Image().pixel(25, 25), qRgb(255, 255, 255));
        const QImage page =
            printtest::PrintedPage([&](TReport& r) { s->PrintObject(r, 1.0, 1.0); });
        // The page offset of 1.0 is one inch, 300 device pixels, and screen pixel 25 lies at 25 *
        // 3.125 = 78. This is therefore the same middle point as on screen, and paper must stay as
        // empty as the panel.
        QCOMPARE(page.pixel(300 + 78, 300 + 78), qRgb(255, 255, 255));
    }

    void emptyTextureLeavesFigureUnfilled()
    {
        TSurface surface(60, 60);
        // The grid is switched off so that one of its dots cannot be mistaken for a fill at the
        // measured point.
        surface.panel.SetShowGrid(false);
        auto* s = surface.Add<TSuperShape>(0, 0, 50, 50);
        s->SetSurfaceType(stBrushImage);
        QCOMPARE(surface.Image().pixel(25, 25), qRgb(255, 255, 255));
        // A missing texture affects the fill alone. The outline is still drawn along the left
        // edge, so the user sees that a shape is there.
        QCOMPARE(surface.Image().pixel(0, 25), qRgb(0, 0, 0));
    }

    void dashedDiamondOutline()
    {
        TSurface surface(120, 120);
        auto* s = surface.Add<TSuperShape>(10, 10, 100, 100);
        s->SetShape(gstDiamond);
        s->SetOutlineStyle(TPenStyle::psDash);
        const QImage img = surface.Image();
        // Along the upper-left edge both the pen and the panel beneath show.
        int black = 0, white = 0;
        // Steps down the edge from near the top corner at (60, 10) towards the left corner at (10,
        // 60), staying 5 pixels clear of both. Of the 40 samples just pure black and pure white
        // count, so blended pixels do not matter. A solid pen would leave no white, and a missing
        // outline no black.
        for (int i = 5; i < 45; ++i) {
            const QRgb p = img.pixel(10 + 50 - i, 10 + i);
            black += p == qRgb(0, 0, 0);
            white += p == qRgb(255, 255, 255);
        }
        QVERIFY(black > 10);
        QVERIFY(white > 5);
    }

    // --- On paper -----------------------------------------------------------------

    // The printed ramp runs the same way as on screen and ends at the
    // figure's bottom edge: the object's last row is the GradientToColor end.
    void printedGradient_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("down") << int(gdDown);
        QTest::newRow("up") << int(gdUp);
        QTest::newRow("left") << int(gdLeft);
    }
    void printedGradient()
    {
        QFETCH(int, direction);
        TSuperShape s;
        s.SetBounds(0, 0, 96, 96); // one inch
        s.SetSurfaceType(stGradientFill);
        s.SetOutlineStyle(TPenStyle::psClear);
        s.SetBackColor(clWhite);
        s.SetGradientToColor(clBlack);
        s.SetFillDirection(TFillDirection(direction));
        const QImage page = printtest::PrintedPage([&](TReport& r) { s.PrintObject(r, 1.0, 1.0); });
        // On screen: the same object's first and last rows (columns).
        TSurface surface(100, 100);
        auto* onScreen = surface.Add<TSuperShape>(0, 0, 96, 96);
        onScreen->SetSurfaceType(stGradientFill);
        onScreen->SetBackColor(clWhite);
        onScreen->SetGradientToColor(clBlack);
        onScreen->SetFillDirection(TFillDirection(direction));
        onScreen->SetOutlineStyle(TPenStyle::psClear);
        const QImage screen = surface.Image();
        // True for the direction that runs along x, where position f moves across the page and not
        // down it. The other coordinate stays in the middle of the shape, 450 on paper and 48 on
        // screen.
        const bool vertical = direction == gdLeft;
        auto paperAt = [&](double f) {
            // f runs from the first to the last row of the figure: 0 gives device pixel 300 and 1
            // gives 599 on paper, against 0 and 95 on screen. Scaling by 299 and 95 instead of 300
            // and 96 keeps f = 1 on the last row and not one past it.
            const int p = 300 + int(f * 299);
            return qGray(vertical ? page.pixel(p, 450) : page.pixel(450, p));
        };
        auto screenAt = [&](double f) {
            const int p = int(f * 95);
            return qGray(vertical ? screen.pixel(p, 48) : screen.pixel(48, p));
        };
        // One screen row spans about 255 / 96, or 2.7 grey levels, while paper has three times as
        // many rows, so the two cannot agree exactly. The limit of 6 leaves room for that and
        // still exposes a ramp that is reversed or shifted.
        for (double f : {0.0, 0.25, 0.5, 0.75, 1.0})
            QVERIFY2(qAbs(paperAt(f) - screenAt(f)) <= 6,
                     qPrintable(QStringLiteral("at %1: paper %2, screen %3")
                                    .arg(f)
                                    .arg(paperAt(f))
                                    .arg(screenAt(f))));
        QCOMPARE(page.pixel(450, 299), qRgb(255, 255, 255)); // nothing above the figure
        QCOMPARE(page.pixel(450, 601), qRgb(255, 255, 255)); // nor below it
    }

    void printedTextureTiles_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("printing") << false;
        QTest::newRow("preview") << true;
    }
    void printedTextureTiles()
    {
        QFETCH(bool, preview);
        TSurface surface(300, 300);
        // Preview mode must not change the result: both rows expect the same tiles in the same
        // places.
        surface.panel.PreviewMode = preview;
        auto* s = surface.Add<TSuperShape>(0, 0, 40, 40);
        s->SetSurfaceType(stBrushImage);
        s->SetImage(BitmapOf(QuarterTexture()));
        s->SetOutlineStyle(TPenStyle::psClear);
        const QImage page =
            printtest::PrintedPage([&](TReport& r) { s->PrintObject(r, 1.0, 1.0); });
        // 300 dpi over 96: a 16-pixel tile is Round(50) device pixels.
        const QImage tex = QuarterTexture();
        for (int y = 2; y < 125; y += 5)
            for (int x = 2; x < 125; x += 5) {
                // Maps a device pixel back to a texel: 50 device pixels hold 16 texels, so x = 60
                // is pixel 10 of the second tile and texel 10 * 16 / 50 = 3.
                const int tx = (x % 50) * 16 / 50, ty = (y % 50) * 16 / 50;
                if (x % 25 < 2 || y % 25 < 2 || x % 25 > 23 || y % 25 > 23)
                    continue; // stay clear of the quarter edges
                QVERIFY2(Near(page.pixel(300 + x, 300 + y), tex.pixel(tx, ty), 16),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        QCOMPARE(page.pixel(300 + 126, 350), qRgb(255, 255, 255)); // 40 px = 125 device pixels
    }

    // A printer whose vertical resolution differs from its horizontal one:
    // tiles 25 x 50 device pixels at 150 x 300 dpi, joining without gaps.
    void texturesOnUnevenResolution()
    {
        // A report that paints into an image and gives its device different resolutions across and
        // down. It supplies the steps for opening, paging and closing, and the base class drives
        // them from Execute.
        class TUnevenReport : public TReport
        {
        public:
            TUnevenReport() : TReport(150, 300) {}
            QImage Page;

        protected:
            QPainter* OpenDocument() override
            {
                SetDevice(150, 300, QSizeF(4, 3));
                // The image matches the device set above: 4 inches at 150 dpi are 600 pixels, 3
                // inches at 300 dpi are 900.
                Page = QImage(600, 900, QImage::Format_RGB32);
                Page.fill(Qt::white);
                m_painter = std::make_unique<QPainter>(&Page);
                // The report keeps ownership and hands out a plain pointer, valid until the
                // document is closed or abandoned. Both of those end the painter, so it no longer
                // holds the image when the test reads Page.
                return m_painter.get();
            }
            QPainter* OpenNextPage() override { return m_painter.get(); }
            void CloseDocument() override { m_painter.reset(); }
            void AbandonDocument() noexcept override { m_painter.reset(); }

        private:
            // Declared after Page, so it is destroyed first. A painter must not outlive the image
            // it paints on.
            std::unique_ptr<QPainter> m_painter;
        };
        TSuperShape s;
        s.SetBounds(0, 0, 40, 40);
        s.SetSurfaceType(stBrushImage);
        s.SetImage(BitmapOf(QuarterTexture()));
        s.SetOutlineStyle(TPenStyle::psClear);
        TUnevenReport report;
        report.OnPrint = [&](TReport& r) { s.PrintObject(r, 1.0, 1.0); };
        QVERIFY(report.Execute());
        const QImage& page = report.Page;
        const QImage tex = QuarterTexture();
        // The object covers Round(62.5) x 125 device pixels from (150, 300).
        for (int y = 0; y < 125; ++y)
            for (int x = 0; x < 62; ++x) {
                // The first two checks cover every pixel. One with both red and green within 40 of
                // 128 counts as a mixture of neighbouring colours, and a white one as a gap
                // between tiles.
                const QRgb p = page.pixel(150 + x, 300 + y);
                QVERIFY2(qAbs(qRed(p) - 128) > 40 || qAbs(qGreen(p) - 128) > 40,
                         qPrintable(QStringLiteral("blend at %1,%2").arg(x).arg(y)));
                QVERIFY2(p != qRgb(255, 255, 255),
                         qPrintable(QStringLiteral("gap at %1,%2").arg(x).arg(y)));
                // Across, a quarter of the tile is 12.5 device pixels wide, not a whole number, so
                // the colour is compared only well inside each quarter. Down the page a quarter is
                // 25 pixels, which needs less care.
                if ((x % 25) % 12 > 1 && (x % 25) % 12 < 11 && (y % 50) % 25 > 1 &&
                    (y % 50) % 25 < 24)
                    QVERIFY2(Near(p, tex.pixel((x % 25) * 16 / 25, (y % 50) * 16 / 50), 24),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        // Column 61 must be painted and column 62 must not, so the width of 62.5 is rounded to 62.
        QCOMPARE(page.pixel(150 + 62, 310), qRgb(255, 255, 255));
    }

    // A tiny texture on a large shape: thousands of tiles, composed into one
    // bitmap on paper, still 6 device pixels each (Round(2 x 3.125)).
    void manySmallTiles()
    {
        QImage checker(2, 2, QImage::Format_RGB32);
        checker.setPixel(0, 0, qRgb(255, 0, 0));
        checker.setPixel(1, 1, qRgb(255, 0, 0));
        checker.setPixel(1, 0, qRgb(0, 0, 255));
        checker.setPixel(0, 1, qRgb(0, 0, 255));
        TSuperShape s;
        s.SetBounds(0, 0, 600, 600);
        s.SetSurfaceType(stBrushImage);
        s.SetImage(BitmapOf(checker));
        s.SetOutlineStyle(TPenStyle::psClear);
        const QImage page = printtest::PrintedPage([&](TReport& r) { s.PrintObject(r, 0.5, 0.5); });
        Keep(page.copy(150, 150, 60, 60), QStringLiteral("small-tiles.png"));
        for (int y = 1; y < 1800; y += 97)
            for (int x = 1; x < 1800; x += 89) {
                const int tx = (x % 6) / 3, ty = (y % 6) / 3;
                if (x % 3 == 0 || x % 3 == 2 || y % 3 == 0 || y % 3 == 2)
                    continue; // texel edges may blend
                QVERIFY2(Near(page.pixel(150 + x, 150 + y), checker.pixel(tx, ty), 40),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    // Values no dialog offers, as a label file may hold them: everything drawn
    // stays bounded, nothing overflows and nothing huge is allocated.
    void hostileValuesDrawBounded_data()
    {
        QTest::addColumn<int>("surface");
        QTest::newRow("gradient") << int(stGradientFill);
        QTest::newRow("solid") << int(stBrushPattern);
        QTest::newRow("texture") << int(stBrushImage);
    }
    void hostileValuesDrawBounded()
    {
        QFETCH(int, surface);
        TSurface view(200, 150);
        // The right edge is -2000000000 + 2147483647 = 147483647, so the shape still crosses the
        // panel and really has to be drawn instead of being skipped as out of view.
        auto* s = view.Add<TSuperShape>(-2000000000, 5, 2147483647, 2000000000);
        s->SetSurfaceType(TSurfaceType(surface));
        if (surface == stBrushImage)
            s->SetImage(BitmapOf(QuarterTexture()));
        s->SetShadowOrient(soUpperLeft);
        s->SetShape(gstStar);
        QVERIFY(!view.Image().isNull());
        // Both bitmaps are checked for every surface type. One that was not built has width 0 and
        // passes.
        QVERIFY(s->GradientBitmap().width() <= TSuperShape::kMaxSurfaceSide);
        QVERIFY(s->SolidBitmap().width() <= TSuperShape::kMaxSurfaceSide);
        s->SetOutlineWidth(2147483647);
        s->SetRoundPerc(2147483647);
        s->SetShape(gstRoundRect);
        QVERIFY(!view.Image().isNull());
        // Written as a subtraction because 2147483648 does not fit an int. The lowest int has no
        // positive counterpart, so code that negates the width or takes its absolute value would
        // overflow.
        s->SetOutlineWidth(-2147483647 - 1);
        s->SetShape(gstTriangleDown);
        const QImage page =
            printtest::PrintedPage([&](TReport& r) { s->PrintObject(r, 1.0, 1.0); });
        QVERIFY(!page.isNull());
    }

    // A five-pointed star with a red-to-yellow gradient pointing up and a
    // lower-right shadow, printed into a PDF and read back at 300 dpi.
    void starIntoPdf()
    {
        TSuperShape s;
        s.SetBounds(0, 0, 192, 192); // two inches
        s.SetShape(gstStar);
        s.SetSurfaceType(stGradientFill);
        s.SetBackColor(clRed);
        s.SetGradientToColor(clYellow);
        s.SetFillDirection(gdUp);
        s.SetShadowOrient(soLowerRight);
        s.SetShadowColor(clGray);
        const QString pdf = WorkDir().filePath(QStringLiteral("star.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = [&](TReport& r) { s.PrintObject(r, 1.0, 1.0); };
        QVERIFY(printer.Execute());
        const QImage page = printtest::RasterisePdfPage(pdf, 1, WorkDir().path());
        QVERIFY(!page.isNull());
        Keep(page.copy(250, 250, 700, 700), QStringLiteral("star-pdf.png"));
        // The shape rectangle is (0, 0, 187, 187) pixels: centre about 93.
        const int cx = 300 + 93 * 300 / 96;
        // Pointing up: yellow near the top corner, turning red downwards.
        const QRgb top = page.pixel(cx, 300 + 30 * 300 / 96);
        const QRgb low = page.pixel(cx, 300 + 130 * 300 / 96);
        QVERIFY(Near(top, qRgb(255, 210, 0), 30));
        QVERIFY(qRed(low) > 240 && qGreen(low) < qGreen(top) - 80 && qBlue(low) < 20);
        // The shadow: grey beyond the lower right arm's tip (145, 165), moved by the depth.
        int grey = 0;
        for (int y = 300 + 166 * 300 / 96; y < 300 + 171 * 300 / 96; ++y)
            for (int x = 300 + 146 * 300 / 96; x < 300 + 151 * 300 / 96; ++x)
                grey += Near(page.pixel(x, y), qRgb(128, 128, 128), 12);
        QVERIFY(grey > 20);
        QCOMPARE(page.pixel(305, 305), qRgb(255, 255, 255)); // outside the star
    }

    // A gradient prints as one image per run for each distinct gradient and
    // size, shared by every label, with the pixels the 256 filled bands give:
    // on a recorded page at 300 and 600 dpi, and in a PDF read back at its
    // own resolution. The design holds two equal stars (one image), a larger
    // one and one of other colours, and a shadow; it prints on three labels,
    // the last partly off the sheet (its images hold only the rows on it).
    void printedGradientMatchesBands_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("direction");
        QTest::newRow("300 dpi, down") << 300 << int(gdDown);
        QTest::newRow("300 dpi, left") << 300 << int(gdLeft);
        QTest::newRow("600 dpi, up") << 600 << int(gdUp);
        QTest::newRow("600 dpi, right") << 600 << int(gdRight);
    }
    void printedGradientMatchesBands()
    {
        QFETCH(int, dpi);
        QFETCH(int, direction);
        std::vector<std::unique_ptr<TSuperShape>> stars;
        const auto add = [&](int l, int t, int side, TColor from, TColor to) {
            auto s = std::make_unique<TSuperShape>();
            s->SetBounds(l, t, side, side);
            s->SetShape(gstStar);
            s->SetSurfaceType(stGradientFill);
            s->SetBackColor(from);
            s->SetGradientToColor(to);
            s->SetFillDirection(TFillDirection(direction));
            s->SetOutlineStyle(TPenStyle::psClear);
            stars.push_back(std::move(s));
            return stars.back().get();
        };
        add(0, 0, 77, clRed, clYellow)->SetShadowOrient(soLowerRight);
        add(90, 0, 77, clRed, clYellow);
        add(0, 90, 101, clRed, clYellow);
        add(110, 90, 77, clNavy, clWhite);
        int kept = -1;
        const auto draw = [&](TReport& r) {
            for (const QPointF origin :
                 {QPointF(0.5, 0.5), QPointF(4.0, 6.0), QPointF(7.9, 10.4)}) {
                for (const auto& s : stars)
                    s->PrintObject(r, origin.x(), origin.y());
                if (origin.x() == 4.0)
                    kept = r.RunImages().Count();
            }
        };
        const auto recorded = [&](bool shared) {
            TSuperShape::SetSharedGradients(shared);
            TReportFiler report(dpi);
            report.SetPaperSize(PaperLetter);
            report.OnPrint = draw;
            report.Execute();
            TSuperShape::SetSharedGradients(true);
            return printtest::ReplayPage(*report.Stream(), 0);
        };
        const QImage banded = recorded(false);
        QCOMPARE(kept, 0);
        const QImage shared = recorded(true);
        // Three images for two labels: the two equal stars share one, on both.
        QCOMPARE(kept, 3);
        QCOMPARE(shared.size(), banded.size());
        int inked = 0;
        for (int y = 0; y < banded.height(); ++y)
            for (int x = 0; x < banded.width(); ++x)
                inked += banded.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(inked > dpi * dpi / 2, qPrintable(QString::number(inked)));
        // The pixels away from a figure's edge that differ by Inside levels
        // or more in a channel, and those at an edge that differ by more
        // than Edge levels (the clip's antialiasing blends an image a level
        // apart from a fill): how many, and the first with both colours.
        const auto differences = [](const QImage& a, const QImage& b, int inside, int edgeLevels) {
            const auto levels = [](QRgb p, QRgb q) {
                return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            };
            // Inside a gradient neighbours are a level or so apart; at an edge
            // (the paper, the shadow) far more.
            const auto edge = [&](int x, int y) {
                for (int v = std::max(0, y - 1); v <= std::min(a.height() - 1, y + 1); ++v)
                    for (int u = std::max(0, x - 1); u <= std::min(a.width() - 1, x + 1); ++u)
                        if (levels(a.pixel(u, v), a.pixel(x, y)) > 4)
                            return true;
                return false;
            };
            int count = 0;
            QString first;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    if (p == q)
                        continue;
                    if (levels(p, q) < inside || (edge(x, y) && levels(p, q) <= edgeLevels))
                        continue;
                    if (count++ == 0)
                        first = QStringLiteral(", first at %1,%2: %3 for %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(q, 8, 16)
                                    .arg(p, 8, 16);
                }
            return count == 0 ? QString()
                              : QString::number(count) + QStringLiteral(" pixels differ") + first;
        };
        // Recorded: the bands' pixels exactly, but for a level at the edges.
        QCOMPARE(differences(banded, shared, 1, 1), QString());

        // The PDF: one image object per distinct gradient and size, drawn
        // for every star on the sheet.
        const auto pdf = [&](bool shared, const QString& name) {
            TSuperShape::SetSharedGradients(shared);
            const QString file = WorkDir().filePath(name);
            TReportPrinter printer;
            printer.SetOutputFileName(file);
            printer.SetPaperSize(PaperLetter);
            printer.OnPrint = draw;
            const bool done = printer.Execute();
            TSuperShape::SetSharedGradients(true);
            return done ? file : QString();
        };
        const QString bandedPdf = pdf(false, QStringLiteral("banded.pdf"));
        const QString sharedPdf = pdf(true, QStringLiteral("shared.pdf"));
        QVERIFY(!bandedPdf.isEmpty() && !sharedPdf.isEmpty());
        QSet<QString> objects;
        const QStringList rows =
            printtest::RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), sharedPdf})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& row : rows.mid(2))
            objects.insert(row.simplified().section(QLatin1Char(' '), 10, 10));
        // The second label's four stars and the first's twin draw no image of their own.
        QVERIFY2(objects.size() >= 3 && objects.size() <= rows.size() - 2 - 5,
                 qPrintable(rows.join(QLatin1Char('\n'))));
        // Read back at 600 dpi as a printer would, the first label: inside
        // the figures a level apart at most (the viewer places images and
        // fills on its own grid); at their edges it antialiases an image
        // under a clip otherwise than a fill, so only the inside is compared.
        const auto crop = [&](const QString& file) {
            const QString prefix = WorkDir().filePath(QFileInfo(file).completeBaseName());
            printtest::RunTool(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-x"),
                                QStringLiteral("280"), QStringLiteral("-y"), QStringLiteral("280"),
                                QStringLiteral("-W"), QStringLiteral("1300"), QStringLiteral("-H"),
                                QStringLiteral("1300"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), file, prefix});
            const QImage image =
                QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
            QFile::remove(prefix + QStringLiteral(".png"));
            return image;
        };
        const QImage a = crop(bandedPdf), b = crop(sharedPdf);
        QVERIFY(!a.isNull());
        QCOMPARE(b.size(), a.size());
        QCOMPARE(differences(a, b, 2, 255), QString());
        QVERIFY(QFileInfo(sharedPdf).size() * 4 < QFileInfo(bandedPdf).size());
    }

    // What a new user draws: a star with a red-to-yellow gradient pointing up
    // and a lower-right shadow, a rounded rectangle with one of our
    // textures, a diamond with a dashed outline; on screen and in a PDF.
    void screenMatchesPaper()
    {
        TSurface surface(400, 170);
        auto* star = surface.Add<TSuperShape>(10, 10, 150, 150);
        star->SetShape(gstStar);
        star->SetSurfaceType(stGradientFill);
        star->SetBackColor(clRed);
        star->SetGradientToColor(clYellow);
        star->SetShadowOrient(soLowerRight);
        star->SetShadowColor(clGray);
        auto* textured = surface.Add<TSuperShape>(170, 10, 120, 80);
        textured->SetShape(gstRoundRect);
        textured->SetSurfaceType(stBrushImage);
        TBitmap bricks;
        bricks.SetData(
            qmtest::ReadBytes(ApplicationDirectory() + QStringLiteral("bmbrush/Bricks.bmp")));
        QVERIFY(!bricks.Empty());
        textured->SetImage(bricks);
        auto* diamond = surface.Add<TSuperShape>(300, 10, 90, 150);
        diamond->SetShape(gstDiamond);
        diamond->SetOutlineStyle(TPenStyle::psDash);
        const QImage screen = surface.Image();
        Keep(screen, QStringLiteral("scenario-screen.png"));
        // Kept with a stock that fits, for qmtool render and print.
        TLabelLayout layout = DefaultLabelLayout();
        layout.NumberAcross = 1;
        layout.NumberDown = 4;
        layout.LabelWidth = 4.25;
        layout.LabelHeight = 1.8;
        layout.VerticalPitch = 2.0;
        layout.HorizontalPitch = 4.25;
        TGLabelObjectFiler().WriteLabelFile(
            &surface.panel, WorkDir().filePath(QStringLiteral("scenario.qm")), layout);
        Keep(qmtest::ReadBytes(WorkDir().filePath(QStringLiteral("scenario.qm"))),
             QStringLiteral("scenario.qm"));

        const QString pdf = WorkDir().filePath(QStringLiteral("scenario.pdf"));
        TReportPrinter printer;
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(PaperLetter);
        printer.OnPrint = [&](TReport& r) {
            for (TSuperShape* o : {star, textured, diamond})
                o->PrintObject(r, 0.5, 0.5);
        };
        QVERIFY(printer.Execute());
        const QImage page = printtest::RasterisePdfPage(pdf, 1, WorkDir().path());
        QVERIFY(!page.isNull());
        Keep(page.copy(120, 120, 1300, 560), QStringLiteral("scenario-paper.png"));
        auto paper = [&](QPoint panelPixel) {
            // The centre of a panel pixel on the page at 300 dpi.
            return page.pixel(int(150 + (panelPixel.x() + 0.5) * 300 / 96),
                              int(150 + (panelPixel.y() + 0.5) * 300 / 96));
        };
        // The star's gradient and the shadow, point by point.
        for (QPoint p : {QPoint(82, 30), QPoint(82, 60), QPoint(82, 90), QPoint(82, 110),
                         QPoint(50, 120), QPoint(154, 148), QPoint(120, 105)})
            QVERIFY2(Near(paper(p), screen.pixel(p), 14),
                     qPrintable(QStringLiteral("%1,%2: screen %3 paper %4")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(screen.pixel(p), 0, 16)
                                    .arg(paper(p), 0, 16)));
        // The textured rectangle: the same bricks, tile for tile, inside its corners.
        int same = 0, total = 0;
        for (int y = 30; y < 80; y += 3)
            for (int x = 190; x < 280; x += 3) {
                ++total;
                same += Near(paper(QPoint(x, y)), screen.pixel(x, y), 40);
            }
        QVERIFY2(same * 10 >= total * 8,
                 qPrintable(QStringLiteral("%1 of %2").arg(same).arg(total)));
        QCOMPARE(paper(QPoint(345, 85)), qRgb(255, 255, 255)); // the diamond is hollow
    }

    // --- Files ----------------------------------------------------------------------

    void labelFileRoundTrip()
    {
        TSurface surface(300, 200);
        auto* star = surface.Add<TSuperShape>(10, 10, 100, 100);
        star->SetName(QStringLiteral("Component0")); // the names reading gives
        star->SetShape(gstStar);
        star->SetSurfaceType(stGradientFill);
        star->SetBackColor(clRed);
        star->SetGradientToColor(clYellow);
        star->SetShadowOrient(soLowerRight);
        auto* textured = surface.Add<TSuperShape>(120, 10, 80, 60);
        textured->SetName(QStringLiteral("Component1"));
        textured->SetShape(gstRoundRect);
        textured->SetSurfaceType(stBrushImage);
        textured->SetImage(BitmapOf(QuarterTexture()));
        // The path is stored as plain text and has to survive the round trip. The picture itself
        // travels inside the label file.
        textured->SetLastBitmapFileNameandPath(QStringLiteral("/tmp/q.bmp"));
        const QString first = WorkDir().filePath(QStringLiteral("shapes.qm"));
        TLabelLayout layout;
        TGLabelObjectFiler filer;
        filer.WriteLabelFile(&surface.panel, first, layout);
        const QByteArray bytes = qmtest::ReadBytes(first);
        Keep(bytes, QStringLiteral("supershapes.qm"));
        // Enumerations are stored by name, as every enumeration of the stream.
        for (const char* name : {"gstStar", "stGradientFill", "soLowerRight", "gdUp", "psSolid",
                                 "bsClear", "gstRoundRect", "stBrushImage"})
            QVERIFY2(bytes.contains(name), name);
        QVERIFY(!bytes.contains("gstRectangle")); // Shape's default is not written
        // The stored sample fixes the format down to the byte, so a change in property order, in a
        // default or in how a name is written shows up here even when reading still works.
        QCOMPARE(bytes, qmtest::ReadBytes(QFINDTESTDATA("data/labels/supershapes.qm")));

        TSurface other(300, 200);
        TLabelLayout readLayout;
        // Reads into a second surface with its own owner and panel, so nothing from the first can
        // leak into the result. The objects come back in the order they were written, which makes
        // the textured one number 1.
        const auto objects = filer.ReadLabelFile(&other.owner, &other.panel, readLayout, first);
        QCOMPARE(int(objects.size()), 2);
        auto* back = dynamic_cast<TSuperShape*>(objects[1]);
        QVERIFY(back);
        QCOMPARE(back->Image(), textured->Image());
        QCOMPARE(back->LastBitmapFileNameandPath(), QStringLiteral("/tmp/q.bmp"));
        const QString second = WorkDir().filePath(QStringLiteral("shapes2.qm"));
        // Writing again with the layout that was read, not the original one, puts the layout
        // through the round trip too. Equal bytes then prove that reading lost or altered nothing
        // that is stored.
        filer.WriteLabelFile(&other.panel, second, readLayout);
        QCOMPARE(qmtest::ReadBytes(second), bytes);
    }

    void toolCreatesSupershape()
    {
        TSurface s(254, 96);
        // The tool has to be chosen before the press. The press then fixes one corner, and the
        // release completes the shape.
        s.panel.SetPanelState(psSuperShape);
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(80, 60));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(80, 60));
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* o = dynamic_cast<TSuperShape*>(s.owner.Components(0));
        QVERIFY(o);
        QCOMPARE(o->Name(), QStringLiteral("Special1"));
        // The size is the plain difference between press and release, 80 - 20 = 60 and 60 - 20 =
        // 40, with no extra pixel for the end point.
        QCOMPARE(o->BoundsRect(), QRect(20, 20, 60, 40));
        QStringList items;
        for (QAction* a : o->Menu()->actions())
            items << a->text();
        QCOMPARE(items.last(), QStringLiteral("Properties"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it, where the class is already complete.
QM_TEST_MAIN(TestSuperShape)
#include "tst_supershape.moc"
