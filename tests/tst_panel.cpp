// The design panel in a shown widget: the label background as rendered
// pixels (shape, artwork, dotted outline, AND-combined grid), XOR frames,
// zoom with single-precision factors and half-even rounding, change reports,
// the deferred re-frame request, tools and cursors, the selection frame's
// list and geometry, mouse and key dispatch, and the temporary files.
#include "platform/Canvas.h"
#include "platform/Directories.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "platform/TickClock.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"
#include "surface/TGSelectable.h"
#include "TestSupport.h"

#include <QFile>

using namespace qm;

namespace {

// A stand-in for a label object: rescales itself the way the label object
// base does, reports bounds changes to the panel and draws four corner marks.
class TTestObject : public TGraphicControl, public TGSelectable
{
public:
    // The parent is set before the bounds, so the initial placement can already report to the
    // panel through DoBoundsChanged. The counter is then put back to zero, so a test sees only the
    // changes made after construction.
    TTestObject(TComponent* owner, TGBasePanel* panel, QRect bounds, TColor color = clBlue)
        : TGraphicControl(owner), color(color)
    {
        SetParent(panel);
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        boundsChanges = 0;
    }

    // Scales the current bounds by the ratio of new to old zoom, not from saved original bounds,
    // so rounding losses carry over from step to step. The ratio is single precision, the product
    // double: 15 x 0.9f falls just under 13.5 and gives 13, and going back to 1.0 gives 13 x
    // 1.1111112 = 14.44, so 14 and not 15.
    void SetZoom(float Value) override
    {
        if (Value == zoom)
            return;
        const float f = Value / zoom;
        SetBounds(int(Round(Left() * double(f))), int(Round(Top() * double(f))),
                  int(Round(Width() * double(f))), int(Round(Height() * double(f))));
        zoom = Value;
    }
    void Paint(TCanvas& c) override
    {
        c.Brush.Color = color;
        c.FillRect(0, 0, Width(), Height());
    }
    bool IsUnselectable() const override { return unselectable; }
    bool IsLocked() const override { return false; }
    // Works in the panel's coordinates, unlike Paint, which draws from the object's own 0,0. Each
    // mark is a 5 x 5 square reaching 2 pixels outside the bounds. For bounds 10,20 30x40 the
    // marks lie between 8,18 and 42,62, with right and bottom exclusive, so the last marked pixel
    // is 41,61.
    void DrawSelectionMarks(TCanvas& c) override
    {
        const int l = Left() - 2, t = Top() - 2, r = Left() + Width() + 2, b = Top() + Height() + 2;
        c.FillRect(l, t, l + 5, t + 5);
        c.FillRect(r - 5, t, r, t + 5);
        c.FillRect(r - 5, b - 5, r, b);
        c.FillRect(l, b - 5, l + 5, b);
    }

    // The factor the current bounds were scaled with. It is the divisor of the next SetZoom, so it
    // must change together with the bounds.
    float zoom = 1.0f;
    // A test sets this to make the selection frame refuse the object.
    bool unselectable = false;
    int boundsChanges = 0;
    TColor color;

protected:
    // Makes both reports on a bounds change: the change notice, which the panel holds back while
    // it zooms, and the request to re-fit the selection frame. The cast yields null for an object
    // with no parent or with another kind of parent, and then only the counter moves.
    void DoBoundsChanged() override
    {
        ++boundsChanges;
        if (auto* panel = dynamic_cast<TGBasePanel*>(Parent())) {
            panel->NotifyLabelChanged();
            panel->PostReframe();
        }
    }
};

using qmtest::Px;

// kGreen is the half-bright green of a grid dot on white, with only bit 0x80 of the green channel
// set. That single bit decides what the AND with artwork leaves.
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x008000;

// One solid colour, so a test can expect the same value wherever it samples the artwork, even
// though the picture is much smaller than the panel.
QImage Art(QColor c)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

using qmtest::Move;

} // namespace

class TestPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TComponent> form;
    // Declared after the form, so it would also be destroyed before it, the same order that
    // cleanup uses.
    std::unique_ptr<TGQuillmarkPanel> panel;

    // Read from the panel on each call, so the value follows a zoom.
    int W() const { return panel->Width(); }
    int H() const { return panel->Height(); }

private slots:
    // Qt Test calls this before each test function and again before each data row. The wait lets
    // the window appear before pixels, focus or mouse input are tested.
    void init()
    {
        form = std::make_unique<TComponent>();
        panel = std::make_unique<TGQuillmarkPanel>(form.get());
        panel->resize(338, 188);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }
    // The panel goes before the form that owns it. Some tests have already reset one of the two,
    // and resetting an empty pointer does nothing.
    void cleanup()
    {
        panel.reset();
        form.reset();
    }

    void initialState()
    {
        QCOMPARE(panel->Zoom(), 1.0f);
        QCOMPARE(panel->Shape(), lsRoundRect);
        QCOMPARE(panel->GridSize(), gs4x4);
        QVERIFY(!panel->ShowGrid() && !panel->SnapToGrid() && !panel->DrawOutline());
        QVERIFY(panel->Pointing() && !panel->Printing && !panel->PreviewMode &&
                !panel->RubberBanding);
        QCOMPARE(panel->PanelState(), psPointing);
        QCOMPARE(panel->Font().family(), QString("Arial"));
        QCOMPARE(panel->Font().pointSize(), 10);
        QCOMPARE(panel->Owner(), form.get());
        QCOMPARE(panel->ClipboardFile(), UserDirectory() + "Clipbrd.tmp");
        QCOMPARE(panel->SpareTempFile(), UserDirectory() + "TempFile.tmp");
        TGHandle* frame = panel->SelectionFrame();
        QCOMPARE(frame->Parent(), panel.get());
        QCOMPARE(frame->Count(), 0);
        QCOMPARE(frame->Color(), clBlack);
        QCOMPARE(frame->SecondaryColor(), TColor(8421504));
        QCOMPARE(frame->GridX(), 1);
        QCOMPARE(frame->StoredGridX(), 8);
        QVERIFY(!frame->SnapToGrid() && !frame->Locked());
        QCOMPARE(frame->Width(), 24);
        QCOMPARE(frame->Height(), 24);
    }

    // The shape travels as an int because QFETCH needs a type known to Qt's meta-type system. The
    // test casts it back to the enum.
    void outlineIsDottedAroundTheShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("rectangle") << int(lsRectangle);
        QTest::newRow("round rectangle") << int(lsRoundRect);
        QTest::newRow("ellipse") << int(lsEllipse);
    }
    // Lists the outline's pixels in drawing order and checks the dot pattern along that list, so
    // the order of the walk matters as much as the positions in it.
    void outlineIsDottedAroundTheShape()
    {
        QFETCH(int, shape);
        panel->SetShape(TLabelShapeType(shape));
        panel->SetDrawOutline(true);
        const QImage img = panel->Image();
        QCOMPARE(img.size(), QSize(338, 188));
        QCOMPARE(Px(img, W() / 2, H() / 2), kWhite);
        std::vector<QPoint> walk;
        // Only the top edge is walked, x from 0 to 336, which leaves out the right-hand corner
        // pixel. That gives 337 points, enough for the size check below.
        if (shape == lsRectangle) {
            for (int x = 0; x < W() - 1; ++x)
                walk.emplace_back(x, 0);
        } else if (shape == lsRoundRect) {
            walk = RoundRectOutlinePixels(0, 0, W(), H(), 24, 24);
            // A square corner would put a black dot at 0,0. With a 24 x 24 corner ellipse the arc
            // crosses the diagonal about 3.5 pixels in, so 2,2 also lies outside it.
            QCOMPARE(Px(img, 0, 0), kWhite);
            QCOMPARE(Px(img, 2, 2), kWhite);
        } else {
            walk = EllipseOutlinePixels(0, 0, W(), H());
            QCOMPARE(Px(img, 0, 0), kWhite);
            QCOMPARE(Px(img, 20, 10), kWhite);
        }
        // Without this check an empty or short walk would let the loop below pass without testing
        // much.
        QVERIFY(walk.size() > 300);
        // Every other pixel of the outline is black; the gaps are white.
        for (std::size_t i = 0; i < walk.size(); ++i)
            QCOMPARE(Px(img, walk[i].x(), walk[i].y()), i % 2 == 0 ? kBlack : kWhite);
    }

    void artworkOnlyInsideTheShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QPoint>("outside");
        QTest::addColumn<QPoint>("inside");
        // The point -1,-1 means that the shape has no outside: a rectangle fills the panel up to
        // its corners.
        QTest::newRow("rectangle") << int(lsRectangle) << QPoint(-1, -1) << QPoint(0, 0);
        QTest::newRow("round rectangle") << int(lsRoundRect) << QPoint(1, 1) << QPoint(169, 0);
        QTest::newRow("ellipse") << int(lsEllipse) << QPoint(20, 10) << QPoint(169, 2);
    }
    void artworkOnlyInsideTheShape()
    {
        QFETCH(int, shape);
        QFETCH(QPoint, outside);
        QFETCH(QPoint, inside);
        panel->SetShape(TLabelShapeType(shape));
        panel->SetPicture(Art(Qt::red));
        QImage img = panel->Image();
        QCOMPARE(Px(img, W() / 2, H() / 2), kRed);
        QCOMPARE(Px(img, inside.x(), inside.y()), kRed);
        // A real outside point is also checked at its mirror image in the opposite corner: 1,1
        // pairs with 336,186. For the rectangle the very last pixel must show artwork instead.
        if (outside.x() >= 0) {
            QCOMPARE(Px(img, outside.x(), outside.y()), kWhite);
            QCOMPARE(Px(img, W() - 1 - outside.x(), H() - 1 - outside.y()), kWhite);
        } else {
            QCOMPARE(Px(img, W() - 1, H() - 1), kRed);
        }
        // Over artwork the outline's gaps show the artwork.
        panel->SetShape(lsRectangle);
        // The dots start at the left corner, so the even x 10 is black and the odd x 11 is a gap.
        panel->SetDrawOutline(true);
        img = panel->Image();
        QCOMPARE(Px(img, 10, 0), kBlack);
        QCOMPARE(Px(img, 11, 0), kRed);
        // An empty picture clears the artwork.
        panel->SetPicture(QImage());
        QCOMPARE(Px(panel->Image(), W() / 2, H() / 2), kWhite);
    }

    void gridDotsAreAndCombinedEveryFourPixels_data()
    {
        QTest::addColumn<int>("gridSize");
        QTest::addColumn<QColor>("art");
        QTest::addColumn<QRgb>("dot");
        // An invalid QColor stands for no artwork, and the test then sets no picture and expects a
        // white background.
        QTest::newRow("4x4 on white") << int(gs4x4) << QColor() << kGreen;
        // The larger grid size changes the snapping step but not the spacing of the dots.
        QTest::newRow("8x8 still 4 apart") << int(gs8x8) << QColor() << kGreen;
        // (10, 100, 10) AND (0, 128, 0) is black: darker on artwork.
        QTest::newRow("on artwork") << int(gs4x4) << QColor(10, 100, 10) << kBlack;
        // Green 255 contains bit 128, so (200, 255, 200) AND (0, 128, 0) keeps the dot green.
        // Green 100 in the row above lacks that bit.
        QTest::newRow("on light artwork") << int(gs4x4) << QColor(200, 255, 200) << kGreen;
    }
    void gridDotsAreAndCombinedEveryFourPixels()
    {
        QFETCH(int, gridSize);
        QFETCH(QColor, art);
        QFETCH(QRgb, dot);
        panel->SetShape(lsRectangle);
        panel->SetGridSize(TGridSize(gridSize));
        if (art.isValid())
            panel->SetPicture(Art(art));
        panel->SetShowGrid(true);
        const QImage img = panel->Image();
        const QRgb background = art.isValid() ? (art.rgb() & 0xFFFFFF) : kWhite;
        // Checks the whole panel, so a stray dot fails as surely as a missing one. Dots are
        // expected at x 0, 4, 8 and so on, and at y 2, 6, 10 and so on. The explicit QFAIL names
        // the pixel, which a plain comparison would not do.
        for (int y = 0; y < H(); ++y)
            for (int x = 0; x < W(); ++x)
                if (Px(img, x, y) != (x % 4 == 0 && y % 4 == 2 ? dot : background))
                    QFAIL(qPrintable(
                        QString("pixel %1,%2 is %3").arg(x).arg(y).arg(Px(img, x, y), 6, 16)));
    }

    void gridStaysInsideTheShape()
    {
        panel->SetShape(lsEllipse);
        panel->SetShowGrid(true);
        const QImage img = panel->Image();
        // The points 0,2 and 8,6 are both grid positions, so they would be green if the dots were
        // not clipped to the ellipse.
        QCOMPARE(Px(img, 0, 2), kWhite);
        QCOMPARE(Px(img, 8, 6), kWhite);
        // 168 is a multiple of 4 and 94 leaves 2, so this is a grid position near the centre,
        // which shows that the grid is really drawn.
        QCOMPARE(Px(img, 168, 94), kGreen);
        QCOMPARE(Px(img, 0, 94), kGreen); // the left end of the middle row is inside
    }

    // Inverting the same pixels twice gives back the old ones, whatever lies beneath. Artwork,
    // grid and outline are all switched on so that the frame is tried over mixed content.
    void xorFrameDrawnTwiceRestoresPixels()
    {
        panel->SetPicture(Art(QColor(30, 60, 90)));
        panel->SetShowGrid(true);
        panel->SetDrawOutline(true);
        const QImage before = panel->Image();
        panel->DrawXorFrame(TRect{10, 10, 60, 40});
        QImage once = panel->Image();
        // The first pixel of the frame is inverted: the artwork colour 0x1E3C5A turns into
        // 0xE1C3A5.
        QCOMPARE(Px(once, 10, 10), ~Px(before, 10, 10) & 0xFFFFFFu);
        QCOMPARE(Px(once, 11, 10), Px(before, 11, 10)); // a gap of the dotted pen
        QCOMPARE(Px(once, 59, 10), Px(before, 59, 10)); // (Right - 1 is 59, an odd step: a gap)
        // Right is exclusive, so column 60 is outside the frame.
        QCOMPARE(Px(once, 60, 10), Px(before, 60, 10));
        QCOMPARE(Px(once, 30, 25), Px(before, 30, 25)); // hollow inside
        // The same band given with its corners swapped is the same band.
        panel->DrawXorFrame(TRect{60, 40, 10, 10});
        // The whole image is compared, so a pixel touched by only one of the two calls would show.
        // That also requires the dots to start at the same corner for both corner orders.
        QCOMPARE(panel->Image(), before);
    }

    // Each row holds two lists separated by spaces: the zooms to set in turn, and the left edge
    // expected after each. Both need the same number of entries, since the test indexes them
    // together.
    void zoomScalesWithSinglePrecisionFactors_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("zooms");
        QTest::addColumn<QString>("lefts");
        QTest::newRow("15 at 0.9 and back") << 15 << "0.9 1.0"
                                            << "13 14";
        // 7 x 1.5 = 10.5 lies halfway between two integers and goes to the even 10.
        QTest::newRow("halves go to even, down") << 7 << "1.5"
                                                 << "10";
        // 5 x 1.5 = 7.5 goes to the even 8, so together with the row above this rules out always
        // rounding halves up or always down.
        QTest::newRow("halves go to even, up") << 5 << "1.5"
                                               << "8";
        QTest::newRow("steps of 0.1") << 100 << "1.1 1.2 1.3"
                                      << "110 120 130";
    }
    // The zooms are applied one after the other to the same object, so each expected left edge
    // depends on the rounded result before it.
    void zoomScalesWithSinglePrecisionFactors()
    {
        QFETCH(int, left);
        QFETCH(QString, zooms);
        QFETCH(QString, lefts);
        auto* o = new TTestObject(form.get(), panel.get(), QRect(left, 20, 40, 30));
        const QStringList z = zooms.split(' '), l = lefts.split(' ');
        for (int i = 0; i < z.size(); ++i) {
            panel->SetZoom(z[i].toFloat());
            QCOMPARE(panel->Zoom(), z[i].toFloat());
            QCOMPARE(o->Left(), l[i].toInt());
            QCOMPARE(o->zoom, z[i].toFloat());
        }
    }

    void zoomResizesThePanel()
    {
        panel->SetZoom(0.9f);
        QCOMPARE(panel->size(), QSize(304, 169)); // 338 x 0.9 = 304.2, 188 x 0.9 = 169.2
        panel->SetZoom(1.0f);
        QCOMPARE(panel->size(),
                 QSize(338, 188)); // 304 x 1.1111112 = 337.8, 169 x 1.1111112 = 187.8
        panel->SetZoom(1.5f);
        QCOMPARE(panel->size(), QSize(507, 282));
        QCOMPARE(panel->Image().size(), QSize(507, 282));
    }

    // The object does call NotifyLabelChanged while the panel rescales it, but the panel must not
    // pass that on as an edit of the label.
    void zoomReportsNoChanges()
    {
        auto* o = new TTestObject(form.get(), panel.get(), QRect(15, 20, 40, 30));
        int changes = 0;
        panel->LabelChangedEvent = [&](TGBasePanel* sender) {
            QCOMPARE(sender, panel.get());
            ++changes;
        };
        panel->SetZoom(0.9f);
        // Shows that the object really reported during the zoom. Otherwise zero events would prove
        // nothing.
        QVERIFY(o->boundsChanges > 0);
        QCOMPARE(changes, 0);
        QVERIFY(!panel->ZoomChanging());
        panel->SetZoom(0.9f); // the same zoom changes nothing
        QCOMPARE(o->Left(), 13);
        // An ordinary move after the zoom must raise the event again, so the suppression has
        // ended.
        o->SetLeft(50);
        QCOMPARE(changes, 1);
    }

    // No messages are processed here after SetZoom, so the frame can only be right if the queued
    // re-frame ran inside the call. The object grows to 30,45 60x30, and the frame starts 2 pixels
    // before it and is 5 larger each way: 28,43 65x35.
    void zoomRunsPendingReframesBeforeItReturns()
    {
        auto* o = new TTestObject(form.get(), panel.get(), QRect(20, 30, 40, 20));
        panel->SelectionFrame()->Add(o);
        panel->SetZoom(1.5f);
        QCOMPARE(o->BoundsRect(), QRect(30, 45, 60, 30));
        QCOMPARE(panel->SelectionFrame()->BoundsRect(), QRect(28, 43, 65, 35));
    }

    void reframeRequestIsDeferredAndRunsOnce()
    {
        // A TTestObject would post a re-frame on each change of its bounds and blur what the
        // explicit requests below do.
        auto* o = new TGraphicControl(form.get()); // reports nothing itself
        o->SetParent(panel.get());
        o->SetBounds(10, 10, 20, 20);
        TGHandle* frame = panel->SelectionFrame();
        frame->Add(o);
        QCOMPARE(frame->BoundsRect(), QRect(8, 8, 25, 25));
        o->SetBounds(40, 50, 10, 10);
        panel->PostReframe();
        panel->PostReframe();
        panel->PostReframe();
        // The frame still has its old bounds, because posting only queues the work until messages
        // are processed.
        QCOMPARE(frame->BoundsRect(), QRect(8, 8, 25, 25));
        ProcessMessages();
        QCOMPARE(frame->BoundsRect(), QRect(38, 48, 15, 15));
        // A request after the merged one has run is queued anew.
        o->SetBounds(0, 0, 5, 5);
        panel->PostReframe();
        ProcessMessages();
        QCOMPARE(frame->BoundsRect(), QRect(-2, -2, 10, 10));
    }

    // The frame encloses the union of the selected bounds, starting 2 pixels up and left and
    // measuring 5 more in width and height. For a and b the union is 10,5 50x55, so the frame is
    // 8,3 55x60.
    void frameFitsItsObjects()
    {
        TGHandle* frame = panel->SelectionFrame();
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        auto* b = new TTestObject(form.get(), panel.get(), QRect(50, 5, 10, 10));
        frame->Add(a);
        QCOMPARE(frame->BoundsRect(), QRect(8, 18, 35, 45));
        QVERIFY(frame->Visible() && frame->Enabled());
        // With a selection the frame takes the mouse capture and the focus and lies on top of the
        // panel's other controls.
        QCOMPARE(panel->CaptureControl(), frame);
        QCOMPARE(panel->FocusControl(), frame);
        QCOMPARE(panel->ScreenCursor(), TCursorId::HandGrab);
        QCOMPARE(frame->ZOrder(), panel->ControlCount() - 1);
        frame->Add(b);
        QCOMPARE(frame->BoundsRect(), QRect(8, 3, 55, 60));
        frame->Add(a); // already selected: nothing more
        QCOMPARE(frame->Count(), 2);
        QCOMPARE(frame->Items(0), a);
        QCOMPARE(frame->Items(1), b);
        // An index outside the list gives a null pointer, not an error.
        QCOMPARE(frame->Items(2), nullptr);
        QCOMPARE(frame->Items(-1), nullptr);
        QCOMPARE(frame->IndexOf(b), 1);
        // Reframe follows objects that moved.
        b->SetBounds(100, 100, 10, 10);
        // Moving b has only posted a request, and the direct call fits the frame at once without
        // waiting for messages. The union is now 10,20 100x90.
        frame->Reframe();
        QCOMPARE(frame->BoundsRect(), QRect(8, 18, 105, 95));
        frame->Remove(b);
        QCOMPARE(frame->BoundsRect(), QRect(8, 18, 35, 45));
        // Locked on purpose, to show that removing the last object also unlocks the frame as it
        // hides it.
        frame->SetLocked(true);
        frame->Remove(a);
        QCOMPARE(frame->Count(), 0);
        QVERIFY(!frame->Visible() && !frame->Enabled() && !frame->Locked());
        QCOMPARE(panel->CaptureControl(), nullptr);
    }

    void clearHidesAndShrinksTheFrame()
    {
        TGHandle* frame = panel->SelectionFrame();
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        frame->Add(a);
        frame->SetLocked(true);
        frame->OutlineBounds = QRect(1, 2, 3, 4);
        frame->Clear();
        QCOMPARE(frame->Count(), 0);
        QVERIFY(!frame->Visible() && !frame->Enabled() && !frame->Locked());
        // The frame stays where it was, at 8,18, and only its size returns to the 24 x 24 it had
        // at the start.
        QCOMPARE(frame->BoundsRect(), QRect(8, 18, 24, 24));
        QCOMPARE(frame->OutlineBounds, QRect(0, 0, 0, 0));
        frame->Reframe(); // nothing selected: nothing happens
        QVERIFY(!frame->Visible());
    }

    // The clock is frozen so that ticks can be compared exactly. A refused object leaves both the
    // list and the tick untouched, an accepted one stores the current tick, and adding a selected
    // object again renews the tick without a second entry.
    void unselectableObjectsOnlyArmTheTick()
    {
        Clock().Freeze(5000);
        TGHandle* frame = panel->SelectionFrame();
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        a->unselectable = true;
        frame->Add(a);
        QCOMPARE(frame->Count(), 0);
        QCOMPARE(frame->MouseDownTick, 0);
        a->unselectable = false;
        frame->Add(a);
        QCOMPARE(frame->MouseDownTick, 5000);
        Clock().Advance(20);
        frame->Add(a); // already selected: only the tick
        QCOMPARE(frame->MouseDownTick, 5020);
        // Clock() is shared beyond this test, so it has to run normally again for the tests that
        // follow.
        Clock().Release();
    }

    void freedObjectLeavesTheSelection()
    {
        TGHandle* frame = panel->SelectionFrame();
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        auto* b = new TTestObject(form.get(), panel.get(), QRect(60, 20, 30, 40));
        frame->Add(a);
        frame->Add(b);
        // Freeing a selected object must take it out of the list and re-fit the frame to what is
        // left, or the frame would keep a dangling pointer.
        FreeComponent(b);
        QCOMPARE(frame->Count(), 1);
        QCOMPARE(frame->BoundsRect(), QRect(8, 18, 35, 45));
        // The panel is used after its owner has gone. The objects belong to the form and vanish
        // with it, while the frame remains in the panel.
        form.reset(); // the form frees the rest
        QCOMPARE(frame->Count(), 0);
        QCOMPARE(panel->ControlCount(), 1); // only the frame
    }

    // One selected object is marked in the frame's main colour. As soon as a second joins, the
    // marks of both turn to the secondary grey.
    void frameMarksUseItsColours()
    {
        TGHandle* frame = panel->SelectionFrame();
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        auto* b = new TTestObject(form.get(), panel.get(), QRect(100, 20, 30, 40));
        QCOMPARE(Px(panel->Image(), 8, 18), kWhite);
        frame->Add(a);
        QCOMPARE(Px(panel->Image(), 8, 18), kBlack);
        QCOMPARE(Px(panel->Image(), 41, 61), kBlack);
        frame->SetColor(clRed);
        QCOMPARE(Px(panel->Image(), 8, 18), kRed);
        frame->Add(b);
        QCOMPARE(Px(panel->Image(), 8, 18), QRgb(0x808080));
        QCOMPARE(Px(panel->Image(), 98, 18), QRgb(0x808080));
        frame->Clear();
        QCOMPARE(Px(panel->Image(), 8, 18), kWhite);
    }

    // The panel hands its snapping switch and step to the frame. The frame reports the step as 1
    // while snapping is off but remembers the stored value.
    void snappingSettingsReachTheFrame()
    {
        TGHandle* frame = panel->SelectionFrame();
        panel->SetSnapToGrid(true);
        QVERIFY(frame->SnapToGrid());
        QCOMPARE(frame->GridX(), 4);
        QCOMPARE(frame->GridY(), 4);
        panel->SetSnapToGrid(false);
        QVERIFY(!frame->SnapToGrid());
        QCOMPARE(frame->GridX(), 1);
        panel->SetSnapToGrid(true);
        QCOMPARE(frame->GridX(), 4); // the stored step comes back
        panel->SetGridSize(gs8x8);
        QCOMPARE(frame->GridX(), 8);
        QCOMPARE(frame->GridY(), 8);
        // Writing the stored step again does nothing, even while snapping is off.
        frame->SetSnapToGrid(false);
        frame->SetGridX(8);
        QCOMPARE(frame->GridX(), 1);
        // A step different from the stored one takes effect at once, even after snapping was
        // switched off, and 40 is cut down to 32.
        frame->SetGridX(40);
        QCOMPARE(frame->GridX(), 32);
    }

    void toolsSetPointingAndCursor_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("text") << int(psLabel);
        QTest::newRow("line") << int(psLine);
        QTest::newRow("supershape") << int(psSuperShape);
    }
    void toolsSetPointingAndCursor()
    {
        QFETCH(int, state);
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        panel->SelectionFrame()->Add(a);
        panel->SetPanelState(TLPanelState(state));
        QCOMPARE(panel->PanelState(), TLPanelState(state));
        QVERIFY(!panel->Pointing());
        QCOMPARE(panel->ScreenCursor(), TCursorId::Drag);
        QCOMPARE(panel->cursor().shape(), CursorFor(TCursorId::Drag).shape());
        QCOMPARE(panel->SelectionFrame()->Count(), 1); // the selection stays
        // A cursor that no tool here sets serves as a marker: if choosing the same tool again did
        // any work, it would be overwritten.
        panel->SetScreenCursor(TCursorId::HandPoint);
        panel->SetPanelState(TLPanelState(state)); // the same tool: nothing happens
        QCOMPARE(panel->ScreenCursor(), TCursorId::HandPoint);
        panel->SetPanelState(psPointing);
        QVERIFY(panel->Pointing());
        QCOMPARE(panel->ScreenCursor(), TCursorId::Default);
        QCOMPARE(panel->cursor().shape(), CursorFor(TCursorId::Default).shape());
    }

    void dropObjectDispatchesOnTheTool()
    {
        // The factory below captures this list by reference, so the factory must not stay
        // registered after the test returns.
        QList<TGGraphicControl*> made;
        TGQuillmarkPanel::TToolFactory factory;
        factory.Create = [&](TComponent* owner) -> TGGraphicControl* {
            made.append(new TGGraphicControl(owner));
            return made.back();
        };
        TGQuillmarkPanel::RegisterToolFactory(psEllipse, factory);
        QVERIFY(TGQuillmarkPanel::HasToolFactory(psEllipse));
        // The list holds exactly three objects at the end, which shows that this drop and the one
        // without a factory created nothing.
        panel->DropObject(QRect(10, 10, 5, 5)); // pointer tool: nothing
        panel->SetPanelState(psEllipse);
        panel->DropObject(QRect(10, 10, 5, 5));
        panel->DropObject(QRect(10, 10, 30, 10));
        panel->DropObject(QRect(10, 10, 20, 40));
        panel->SetPanelState(psImage); // no factory registered
        panel->DropObject(QRect(10, 10, 30, 30));
        // Factories are registered for the class, not for one panel. Registering an empty one
        // removes the entry, so no later test can call the lambda with its dead references.
        TGQuillmarkPanel::RegisterToolFactory(psEllipse, {});
        QVERIFY(!TGQuillmarkPanel::HasToolFactory(psEllipse));
        QList<QRect> bounds;
        for (TGGraphicControl* o : made) {
            QCOMPARE(o->Owner(), form.get());
            bounds.append(o->BoundsRect());
        }
        // Sizes that are too small are replaced, each direction on its own: widths 5 and 20 become
        // 50 while 30 stays, and heights 5 and 10 become 15 while 40 stays. The position is kept.
        QCOMPARE(bounds, QList<QRect>({QRect(10, 10, 50, 15), QRect(10, 10, 30, 15),
                                       QRect(10, 10, 50, 40)}));
    }

    // The handlers write into one list, so the test checks the order of the events as well as
    // their coordinates. The click on the object must leave no entry at all.
    void mouseOnTheEmptyPanelRaisesEvents()
    {
        QStringList seen;
        panel->OnMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            seen << QString("down %1 %2,%3")
                        .arg(b == Qt::RightButton ? "right" : "left")
                        .arg(x)
                        .arg(y);
        };
        panel->OnMouseMove = [&](Qt::KeyboardModifiers s, int x, int y) {
            seen
                << QString("move%1 %2,%3").arg(s & Qt::ShiftModifier ? " shift" : "").arg(x).arg(y);
        };
        panel->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
            seen << QString("up %1,%2").arg(x).arg(y);
        };
        panel->OnDblClick = [&](TGBasePanel* sender) {
            QCOMPARE(sender, panel.get());
            seen << "dblclick";
        };
        new TTestObject(form.get(), panel.get(), QRect(100, 100, 30, 30));
        Move(panel.get(), QPoint(50, 60));
        QTest::mouseClick(panel.get(), Qt::RightButton, {}, QPoint(70, 20));
        QTest::mouseClick(panel.get(), Qt::LeftButton, {},
                          QPoint(110, 110)); // on the object: not the panel's
        QTest::mouseDClick(panel.get(), Qt::LeftButton, {},
                           QPoint(5, 6)); // where the empty frame lies
        // The double click is expected as its own event first and then as a left press at the same
        // point.
        QCOMPARE(seen, QStringList({"move 50,60", "down right 70,20", "up 70,20", "dblclick",
                                    "down left 5,6"}));
    }

    // The frame holds the capture and covers this point, yet the panel must still see the move. It
    // comes in the panel's coordinates: relative to the frame at 8,18 it would read 12,12.
    void movesOverTheFrameReachThePanel()
    {
        QList<QPoint> moves;
        panel->OnMouseMove = [&](Qt::KeyboardModifiers, int x, int y) {
            moves.append(QPoint(x, y));
        };
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        panel->SelectionFrame()->Add(a);
        Move(panel.get(), QPoint(20, 30));
        QCOMPARE(moves, QList<QPoint>({QPoint(20, 30)}));
    }

    void keysReachThePanelKeyHandling()
    {
        QList<int> keys;
        panel->OnKeyDown = [&](int key, Qt::KeyboardModifiers) { keys.append(key); };
        panel->setFocus();
        QTest::keyClick(panel.get(), Qt::Key_Tab); // not taken by focus navigation
        QTest::keyClick(panel.get(), Qt::Key_Left);
        auto* a = new TTestObject(form.get(), panel.get(), QRect(10, 20, 30, 40));
        panel->SelectionFrame()->Add(a); // the frame takes the focus and passes keys on
        QTest::keyClick(panel.get(), Qt::Key_Delete);
        panel->PanelKeyDown(Qt::Key_C, Qt::ControlModifier); // what the main window forwards
        QCOMPARE(keys, QList<int>({Qt::Key_Tab, Qt::Key_Left, Qt::Key_Delete, Qt::Key_C}));
        // Qt's focus stays with the panel widget even though its inner focus control is now the
        // frame.
        QVERIFY(panel->hasFocus());
    }

    void temporaryFilesGoWithThePanel()
    {
        // Creates both files for real. Each QFile closes at the end of its round, before the panel
        // tries to delete them.
        for (const QString& name : {panel->ClipboardFile(), panel->SpareTempFile()}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // The names are copied first, since the panel can't be asked for them once it is gone.
        const QString clip = panel->ClipboardFile(), spare = panel->SpareTempFile();
        panel.reset();
        QVERIFY(!QFile::exists(clip));
        QVERIFY(!QFile::exists(spare));
        // Missing files are no error.
        TGQuillmarkPanel other(nullptr);
        // A null owner is replaced by some other owner, so Owner() can be relied on. This panel is
        // destroyed at the end of the test, when its files do not exist.
        QVERIFY(other.Owner() != nullptr);
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included after it.
QM_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
