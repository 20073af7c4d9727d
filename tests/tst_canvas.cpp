// The drawing canvas: which pixels the classic figures cover, exact dash
// patterns, real raster operations (XOR twice restores), the clip stack, the
// origin, text and images, checked pixel by pixel on rendered images.
#include "platform/Canvas.h"
#include "TestSupport.h"

using namespace qm;

namespace {

// The format has no alpha channel, so what is drawn is always combined with opaque white. The
// default size suits the tests that draw near the top-left corner.
QImage White(int w = 40, int h = 30)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A busy picture, so that raster operations meet many different pixels.
QImage Noise(int w = 60, int h = 50)
{
    // A linear congruential generator with a fixed seed gives the same picture in every run, so a
    // failure can be repeated. The unsigned product wraps at 32 bits by design, and the shift
    // keeps the upper 24 bits because the low bits of such a generator repeat quickly. The first
    // pixel comes out as 0xD3DC16.
    QImage img(w, h, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return img;
}

using qmtest::Px;

// These are in the 0xRRGGBB form that Px returns. Use them for checking pixels, and the cl colours
// for setting up the canvas.
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;

// Pixels that differ between two images of the same size.
int Differences(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Px(a, x, y) != Px(b, x, y))
                ++n;
    return n;
}

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT
private slots:
    void rectangleCoversLeftTopToRightBottomExclusive_data()
    {
        QTest::addColumn<int>("penStyle");
        QTest::newRow("solid pen") << int(TPenStyle::psSolid);
        QTest::newRow("no pen") << int(TPenStyle::psClear);
    }
    // The corners (2,3) and (10,8) must cover x 2 to 9 and y 3 to 7. Without a pen the fill has to
    // reach the same outer pixels the outline would have taken, so the edge turns red and the
    // figure does not shrink.
    void rectangleCoversLeftTopToRightBottomExclusive()
    {
        QFETCH(int, penStyle);
        QImage img = White();
        {
            // The inner block destroys the canvas before any pixel is read, so the checks see only
            // what has reached the image.
            TCanvas c(img);
            c.Pen.Style = TPenStyle(penStyle);
            c.Brush.Color = clRed;
            c.Rectangle(2, 3, 10, 8);
        }
        const bool pen = TPenStyle(penStyle) == TPenStyle::psSolid;
        const QRgb edge = pen ? kBlack : kRed;
        QCOMPARE(Px(img, 2, 3), edge);
        QCOMPARE(Px(img, 9, 3), edge);
        QCOMPARE(Px(img, 9, 7), edge);
        QCOMPARE(Px(img, 2, 7), edge);
        QCOMPARE(Px(img, 5, 5), kRed);
        // These four points lie one pixel beyond the right, bottom, left and top sides, so a
        // figure grown by one pixel in any direction is caught.
        QCOMPARE(Px(img, 10, 5), kWhite);
        QCOMPARE(Px(img, 5, 8), kWhite);
        QCOMPARE(Px(img, 1, 5), kWhite);
        QCOMPARE(Px(img, 5, 2), kWhite);
    }

    // The corners may come in any order, as when a user drags up and to the left. The bounds must
    // be sorted before the right and bottom edges are left out, or the result would shift by a
    // pixel.
    void reversedCornersDrawTheSameRectangle()
    {
        QImage a = White(), b = White();
        {
            TCanvas c(a);
            c.Rectangle(3, 4, 20, 15);
        }
        {
            TCanvas c(b);
            c.Rectangle(20, 15, 3, 4);
        }
        QCOMPARE(Differences(a, b), 0);
    }

    // The first line sets x 1 to 7 and stops before (8,1). The second starts there and sets it, so
    // the corner is drawn exactly once. Only the last end point, (8,6), stays white, although the
    // pen position has moved to it.
    void lineExcludesItsEndPoint()
    {
        QImage img = White();
        {
            TCanvas c(img);
            c.MoveTo(1, 1);
            c.LineTo(8, 1);
            c.LineTo(8, 6);
            QCOMPARE(c.PenPos(), QPoint(8, 6));
        }
        for (int x = 1; x <= 8; ++x)
            QCOMPARE(Px(img, x, 1), kBlack);
        QCOMPARE(Px(img, 9, 1), kWhite);
        QCOMPARE(Px(img, 8, 5), kBlack);
        QCOMPARE(Px(img, 8, 6), kWhite);
    }

    void dottedPenSetsEveryOtherPixel_data()
    {
        QTest::addColumn<int>("brushStyle");
        QTest::addColumn<QRgb>("gap");
        QTest::newRow("hollow brush leaves the gaps") << int(TBrushStyle::bsClear) << kWhite;
        QTest::newRow("solid brush fills the gaps") << int(TBrushStyle::bsSolid) << kBlue;
    }
    // The brush decides what happens between the dots: a solid one paints the gaps in its own
    // colour, a hollow one leaves the background. This holds for single lines as well as for
    // outlines.
    void dottedPenSetsEveryOtherPixel()
    {
        QFETCH(int, brushStyle);
        QFETCH(QRgb, gap);
        QImage img = White();
        {
            TCanvas c(img);
            c.Pen.Style = TPenStyle::psDot;
            c.Brush.Style = TBrushStyle(brushStyle);
            c.Brush.Color = clBlue;
            c.MoveTo(0, 2);
            c.LineTo(11, 2);
            c.Rectangle(3, 6, 12, 12); // outline 3..11 x 6..11
        }
        // The line covers x 0 to 10, with black on the six even positions and the gap colour on
        // the five odd ones. Position 11 is the end point and stays white in both rows.
        for (int x = 0; x < 11; ++x)
            QCOMPARE(Px(img, x, 2), x % 2 == 0 ? kBlack : gap);
        QCOMPARE(Px(img, 11, 2), kWhite);
        // The rectangle's walk starts at its top-left corner, going right.
        for (int x = 3; x <= 11; ++x)
            QCOMPARE(Px(img, x, 6), (x - 3) % 2 == 0 ? kBlack : gap);
        // and continues down the right edge without restarting the pattern
        QCOMPARE(Px(img, 11, 7), gap);
        // Counted from the top-left corner, (11,6) is step 8 and black, so (11,7) is step 9, a
        // gap, and (11,8) is step 10, black again. A pattern restarted at the corner would swap
        // these two.
        QCOMPARE(Px(img, 11, 8), kBlack);
    }

    // Five figures with four pen and brush settings each give 20 rows. The pen width has no column
    // of its own.
    void xorDrawnTwiceRestoresEveryPixel_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<int>("brushStyle");
        const QStringList figures{"rectangle", "ellipse", "roundrect", "polygon", "lines"};
        for (const QString& f : figures) {
            QTest::newRow(qPrintable(f + " dotted hollow"))
                << f << int(TPenStyle::psDot) << int(TBrushStyle::bsClear);
            QTest::newRow(qPrintable(f + " solid filled"))
                << f << int(TPenStyle::psSolid) << int(TBrushStyle::bsSolid);
            QTest::newRow(qPrintable(f + " dashed hatched"))
                << f << int(TPenStyle::psDash) << int(TBrushStyle::bsDiagCross);
            QTest::newRow(qPrintable(f + " wide"))
                << f << int(TPenStyle::psSolid) << int(TBrushStyle::bsClear);
        }
    }
    void xorDrawnTwiceRestoresEveryPixel()
    {
        QFETCH(QString, figure);
        QFETCH(int, penStyle);
        QFETCH(int, brushStyle);
        // The width is taken from the row's name: names ending in "wide" use a pen of 3, all
        // others a pen of 1. Renaming those rows would therefore change what is tested.
        const bool wide =
            QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("wide"));
        const QImage original = Noise();
        QImage img = original;
        // The figure is drawn by one function that sets every pen and brush property it relies on,
        // because each pass uses a new canvas. Both passes must be identical, or the second would
        // not undo the first.
        auto draw = [&](TCanvas& c) {
            c.Pen.Color = clWhite;
            c.Pen.Mode = TPenMode::pmXor;
            c.Pen.Style = TPenStyle(penStyle);
            c.Pen.Width = wide ? 3 : 1;
            c.Brush.Color = RGBColor(90, 30, 200);
            c.Brush.Style = TBrushStyle(brushStyle);
            if (figure == "rectangle")
                c.Rectangle(5, 4, 41, 33);
            else if (figure == "ellipse")
                c.Ellipse(5, 4, 41, 33);
            else if (figure == "roundrect")
                c.RoundRect(5, 4, 41, 33, 12, 10);
            else if (figure == "polygon")
                c.Polygon(QPolygon({QPoint(5, 40), QPoint(30, 3), QPoint(55, 45), QPoint(10, 20)}));
            else {
                // The two lines share the point (50,30). As a line leaves out its end point, that
                // pixel is combined once; drawn by both lines, it would be inverted twice and look
                // untouched.
                c.MoveTo(2, 2);
                c.LineTo(50, 30);
                c.LineTo(10, 45);
            }
        };
        {
            TCanvas c(img);
            draw(c);
        }
        // Without this check a figure that drew nothing at all would pass the restore test at the
        // end.
        QVERIFY(Differences(img, original) > 20);
        if (!wide) {
            // Drawn once, every pixel was combined at most once: with the pen
            // or with the brush, never with both.
            const QRgb brush = 0x5A1EC8;
            // The constant is the brush colour from the drawing function, 90, 30, 200 written in
            // hex, so the two must change together. The white pen inverts a pixel. One hit by both
            // pen and brush would differ from the original by 0xA5E137 and match none of the three
            // allowed values.
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb o = Px(original, x, y), p = Px(img, x, y);
                    QVERIFY2(p == o || p == (o ^ 0xFFFFFF) || p == (o ^ brush),
                             qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
                }
        }
        {
            TCanvas c(img);
            draw(c);
        }
        // XOR with the same value twice gives back the first value, so not a single pixel may
        // differ, however the figure was shaped.
        QCOMPARE(Differences(img, original), 0);
    }

    // The expected values are worked out bit by bit. For example, XOR gives 0x3C6996, mask
    // 0x030609, merge 0x3F6F9F and not 0xCC9966. Inverting also flips the unused top byte, so the
    // two inverted rows are cut back to 24 bits to match Px.
    void penModesAreRasterOperations_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRgb>("expected"); // pen 0x0F0F0F (as RGB) on 0x336699
        QTest::newRow("copy") << int(TPenMode::pmCopy) << QRgb(0x0F0F0F);
        QTest::newRow("xor") << int(TPenMode::pmXor) << QRgb(0x336699 ^ 0x0F0F0F);
        QTest::newRow("mask") << int(TPenMode::pmMask) << QRgb(0x336699 & 0x0F0F0F);
        QTest::newRow("merge") << int(TPenMode::pmMerge) << QRgb(0x336699 | 0x0F0F0F);
        QTest::newRow("not") << int(TPenMode::pmNot) << QRgb(~0x336699u & 0xFFFFFF);
        QTest::newRow("notcopy") << int(TPenMode::pmNotCopy) << QRgb(~0x0F0F0Fu & 0xFFFFFF);
        QTest::newRow("black") << int(TPenMode::pmBlack) << QRgb(0);
        QTest::newRow("white") << int(TPenMode::pmWhite) << QRgb(0xFFFFFF);
        QTest::newRow("nop") << int(TPenMode::pmNop) << QRgb(0x336699);
    }
    void penModesAreRasterOperations()
    {
        QFETCH(int, mode);
        QFETCH(QRgb, expected);
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(QColor(0x33, 0x66, 0x99));
        {
            TCanvas c(img);
            // Pen and brush get the same colour, so one expected value serves for the outline and
            // the inside. The pen's mode must therefore govern the brush fill as well.
            c.Pen.Color = RGBColor(0x0F, 0x0F, 0x0F);
            c.Pen.Mode = TPenMode(mode);
            c.Brush.Color = RGBColor(0x0F, 0x0F, 0x0F);
            c.Rectangle(2, 2, 8, 8);
        }
        QCOMPARE(Px(img, 2, 2), expected); // outline
        QCOMPARE(Px(img, 5, 5), expected); // fill
        QCOMPARE(Px(img, 1, 1), QRgb(0x336699));
    }

    void clipStackIntersectsAndPops()
    {
        QImage img = White();
        {
            TCanvas c(img);
            c.Brush.Color = clRed;
            c.PushClipRect(0, 0, 20, 30);
            c.PushClipRect(10, 0, 40, 10);
            QCOMPARE(c.ClipDepth(), 2);
            c.FillRect(0, 0, 40, 30); // only 10..19 x 0..9
            c.PopClip();
            // Popping must bring back the first clip, not remove clipping altogether: the fill
            // asks for 40 columns, but only x 0 to 19 may turn blue.
            c.Brush.Color = clBlue;
            c.FillRect(0, 20, 40, 30); // 0..19 x 20..29
            c.PopClip();
            QCOMPARE(c.ClipDepth(), 0);
            // This pixel lies outside both former clips, so it can only turn black if the last pop
            // has really lifted the clipping.
            c.SetPixel(39, 29, clBlack);
        }
        QCOMPARE(Px(img, 10, 0), kRed);
        QCOMPARE(Px(img, 19, 9), kRed);
        QCOMPARE(Px(img, 9, 5), kWhite);
        QCOMPARE(Px(img, 20, 5), kWhite);
        QCOMPARE(Px(img, 15, 10), kWhite);
        QCOMPARE(Px(img, 0, 25), kBlue);
        QCOMPARE(Px(img, 20, 25), kWhite);
        QCOMPARE(Px(img, 39, 29), kBlack);
    }

    void shapedClipRegions_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("ellipse") << "ellipse";
        QTest::newRow("round rectangle") << "roundrect";
        QTest::newRow("polygon") << "polygon";
    }
    void shapedClipRegions()
    {
        QFETCH(QString, shape);
        // Both sides are odd, so there is a true centre pixel at (20,15), and turning the picture
        // by half maps pixels exactly onto pixels: (x,y) goes to (40-x,30-y), and (0,0) to
        // (40,30).
        QImage img = White(41, 31);
        {
            TCanvas c(img);
            if (shape == "ellipse")
                c.PushClipEllipse(0, 0, 41, 31);
            else if (shape == "roundrect")
                c.PushClipRoundRect(0, 0, 41, 31, 24, 24);
            else
                c.PushClipPolygon(
                    QPolygon({QPoint(20, 0), QPoint(41, 15), QPoint(20, 31), QPoint(0, 15)}));
            c.Brush.Color = clRed;
            c.FillRect(0, 0, 41, 31);
        }
        // Every shape holds the centre and leaves out the corners, which tells a shaped clip from
        // its bounding rectangle.
        QCOMPARE(Px(img, 20, 15), kRed);
        QCOMPARE(Px(img, 0, 0), kWhite);
        QCOMPARE(Px(img, 40, 30), kWhite);
        QCOMPARE(Px(img, 40, 0), kWhite);
        if (shape != "polygon") {
            // These regions are as symmetric as their shapes (a polygon's
            // region leaves out its right and bottom edges).
            for (int y = 0; y < 31; ++y)
                for (int x = 0; x < 41; ++x)
                    QCOMPARE(Px(img, x, y), Px(img, 40 - x, 30 - y));
            QCOMPARE(Px(img, 20, 0), kRed); // the edge middles are inside
            QCOMPARE(Px(img, 0, 15), kRed);
        }
    }

    // A pushed clip is fixed in device pixels at the moment it is pushed, and moving the origin
    // later does not carry it along. Drawing, reading pixels and reporting the clip region all use
    // the new origin, so the clip that began at device 0 is reported as starting at -10.
    void originMovesDrawingButNotPushedClips()
    {
        QImage img = White();
        {
            TCanvas c(img);
            c.PushClipRect(0, 0, 12, 12);
            c.SetOrigin(QPoint(10, 10));
            c.Brush.Color = clRed;
            c.FillRect(0, 0, 5, 5); // device 10..14, clipped to 10..11
            QCOMPARE(c.Pixel(0, 0), clRed);
            QCOMPARE(c.ClipRegion().boundingRect(), QRect(-10, -10, 12, 12));
        }
        QCOMPARE(Px(img, 10, 10), kRed);
        QCOMPARE(Px(img, 11, 11), kRed);
        QCOMPARE(Px(img, 12, 10), kWhite);
        QCOMPARE(Px(img, 9, 10), kWhite);
    }

    // Restore has to undo a clip pushed after Save even though nothing popped it, and to bring
    // back the origin and the pen along with it. Code between the two calls may therefore leave
    // its clips on the stack.
    void saveRestoresStateAndClips()
    {
        QImage img = White();
        TCanvas c(img);
        c.Pen.Color = clRed;
        c.Save();
        c.Pen.Color = clBlue;
        c.Pen.Mode = TPenMode::pmXor;
        c.SetOrigin(QPoint(3, 3));
        c.PushClipRect(0, 0, 1, 1);
        c.Restore();
        QCOMPARE(c.Pen.Color, clRed);
        QCOMPARE(c.Pen.Mode, TPenMode::pmCopy);
        QCOMPARE(c.Origin(), QPoint(0, 0));
        QCOMPARE(c.ClipDepth(), 0);
    }

    void ellipseOutlineIsClosedThinAndInsideItsBox()
    {
        const std::vector<QPoint> ring = EllipseOutlinePixels(0, 0, 60, 40);
        QVERIFY(ring.size() > 100);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // The index wraps, so the last pixel is compared with the first and a gap where the
            // ring closes is found as well.
            const QPoint a = ring[i], b = ring[(i + 1) % ring.size()];
            QVERIFY(a.x() >= 0 && a.x() < 60 && a.y() >= 0 && a.y() < 40);
            // consecutive pixels touch (8-neighbours), so a dotted ring alternates evenly
            QVERIFY(std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1);
            // A pixel listed twice in a row would take two steps of a dash pattern and cancel
            // itself under XOR.
            QVERIFY(a != b);
        }
        QImage img = White(60, 40);
        {
            TCanvas c(img);
            c.Brush.Color = clRed;
            c.Ellipse(0, 0, 60, 40);
        }
        // The outline touches the box at the middle of its top, left and right sides; the right
        // one is at x = 59, since 60 is excluded. The point (2,2) is in the box but outside the
        // curve, so the fill must not reach it.
        QCOMPARE(Px(img, 30, 0), kBlack);
        QCOMPARE(Px(img, 0, 20), kBlack);
        QCOMPARE(Px(img, 59, 20), kBlack);
        QCOMPARE(Px(img, 30, 20), kRed);
        QCOMPARE(Px(img, 2, 2), kWhite);
    }

    void textCellAndClipping()
    {
        QImage img = White(120, 40);
        int width = 0, height = 0;
        {
            TCanvas c(img);
            c.Font.setPixelSize(16);
            // The measured size is kept outside the block because the pixel checks need it to find
            // the far corner of the text cell once the canvas is gone.
            width = c.TextWidth("WWW");
            height = c.TextHeight("WWW");
            QVERIFY(width > 20);
            QVERIFY(height >= 16);
            c.Brush.Color = clBlue;
            c.TextOut(2, 2, "WWW"); // the cell is filled blue first
            // With a hollow brush only the glyphs themselves are painted, so every changed pixel
            // found in the scan below comes from the clipped text.
            c.Brush.Style = TBrushStyle::bsClear;
            c.TextRect(60, 0, 70, 40, 60, 2, "WWW"); // only 60..69 may change
        }
        // The cell starts at (2,2) and is exactly as large as measured, so its last blue pixel is
        // at 2 + width - 1 across and 2 + height - 1 down.
        QCOMPARE(Px(img, 2, 2), kBlue);
        QCOMPARE(Px(img, 2 + width - 1, 2 + height - 1), kBlue);
        QCOMPARE(Px(img, 2 + width + 1, 2), kWhite);
        int inside = 0;
        // The scan starts at x = 56 to pass over the blue cell, which works as long as 2 + width
        // is no more than 56. A larger font or longer text would need the second text moved
        // further right.
        for (int y = 0; y < 40; ++y)
            for (int x = 56; x < 120; ++x) {
                if (Px(img, x, y) == kWhite)
                    continue;
                QVERIFY2(
                    x >= 60 && x < 70,
                    qPrintable(QString("pixel %1,%2 outside the text rectangle").arg(x).arg(y)));
                ++inside;
            }
        // Some text must remain, otherwise a clip that removed everything would pass too.
        QVERIFY(inside > 0);
    }

    void stretchDrawAndAndCopy()
    {
        QImage small(2, 2, QImage::Format_RGB32);
        small.setPixel(0, 0, qRgb(255, 0, 0));
        small.setPixel(1, 0, qRgb(0, 255, 0));
        small.setPixel(0, 1, qRgb(0, 0, 255));
        small.setPixel(1, 1, qRgb(255, 255, 255));
        QImage img = White(20, 20);
        {
            TCanvas c(img);
            // The target spans x and y 4 to 11. The pixel (7,7) is the last of the red block and
            // must be pure red, so enlarging may not blend neighbouring source pixels.
            c.StretchDraw(4, 4, 12, 12, small); // 4x4 pixels per source pixel
            QImage mask(20, 20, QImage::Format_RGB32);
            mask.fill(qRgb(0, 255, 255));
            c.CopyMode = TCopyMode::cmSrcAnd;
            // The copy lands on the quarter that came from the white source pixel: 0xFFFFFF AND
            // 0x00FFFF leaves 0x00FFFF. The copy mode is set beforehand because CopyRect takes it
            // from the canvas and not as an argument.
            c.CopyRect(8, 8, 12, 12, mask, 0, 0, 4, 4);
        }
        QCOMPARE(Px(img, 4, 4), kRed);
        QCOMPARE(Px(img, 7, 7), kRed);
        QCOMPARE(Px(img, 8, 4), QRgb(0x00FF00));
        QCOMPARE(Px(img, 4, 11), kBlue);
        QCOMPARE(Px(img, 11, 11), QRgb(0x00FFFF)); // white AND cyan
        QCOMPARE(Px(img, 3, 4), kWhite);
        QCOMPARE(Px(img, 12, 12), kWhite);
    }

    // The green here has half intensity, 128 and not 255. Window and button face are system
    // colours that must resolve to plain white and silver, and the top byte of a QRgb value is
    // dropped on conversion.
    void colorConversions()
    {
        QCOMPARE(ColorToQColor(clGreen), QColor(0, 128, 0));
        QCOMPARE(ColorToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
        QCOMPARE(QColorToColor(QColor(128, 128, 128)), clGray);
        QCOMPARE(ColorToRGB(clWindow), clWhite);
        QCOMPARE(ColorToRGB(clBtnFace), clSilver);
        QCOMPARE(RgbToColor(0xFF102030u), RGBColor(0x10, 0x20, 0x30));
    }
};

// The QApplication made by this macro exists before any test runs, which textCellAndClipping
// needs, as Qt cannot measure or draw text without it.
QM_TEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
