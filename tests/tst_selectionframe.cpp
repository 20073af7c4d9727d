// The selection frame driven by real mouse and key events on a shown design
// panel: the zones and their cursors, dragging (snapped and not) with the XOR
// outline and nothing recomposed meanwhile, the 150 ms and 10 ms rules,
// locked objects, arrow-key nudging and Shift-sizing, stacking, double click,
// right presses, and the presses it hands on to the panel.
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/SafeMath.h"
#include "platform/TickClock.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"
#include "TestSupport.h"

#include <limits>
#include <QMenu>

using namespace qm;

namespace {

// A label object that fills its bounds and counts how often it is painted.
class TBox : public TGGraphicControl
{
public:
    // The form is the owner and the panel the parent, so a box takes part in the panel's painting,
    // hit testing and stacking. Later boxes start above earlier ones.
    TBox(TComponent* owner, TGBasePanel* panel, QRect r, TColor c = clBlue)
        : TGGraphicControl(owner), color(c)
    {
        SetParent(panel);
        SetBounds(r.x(), r.y(), r.width(), r.height());
    }
    void Paint(TCanvas& canvas) override
    {
        // Tests take this count before a drag or nudge and compare it during it; an unchanged
        // value shows that no object was painted again.
        ++paints;
        // Style and colour are both set, so the fill does not depend on the brush the canvas
        // arrives with. A box of one flat colour also lets stacking() tell from one pixel which
        // object is on top.
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = color;
        canvas.FillRect(0, 0, Width(), Height());
    }
    int paints = 0;
    TColor color;
};

using qmtest::Move;

// Builds the event by hand because QTest's key functions cannot set the auto-repeat flag.
// sendEvent delivers it before returning and does not take ownership, so a stack object will do.
void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool autoRepeat)
{
    QKeyEvent e(type, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

// The bounding box of the pixels in which two images differ.
QRect DiffBox(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, which a union ignores, so identical images give QRect() and the
    // callers can compare with that. If only pixels (40, 30) and (99, 69) differ, the result is
    // QRect(40, 30, 60, 40). Image b must be at least as large as a.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The frame around objects by the geometry rule.
QRect FrameAround(const QList<QRect>& objects)
{
    // The union of all objects gets 2 pixels on the left and top and 3 on the right and bottom:
    // 40, 30, 60 x 40 gives 38, 28, 65 x 45. An object sized to nothing keeps its position when it
    // is alone: 40, 30, 0 x 0 gives 38, 28, 5 x 5.
    QRect u;
    for (const QRect& r : objects)
        u |= r;
    return QRect(u.left() - 2, u.top() - 2, u.width() + 5, u.height() + 5);
}

using qmtest::Px;

} // namespace

class TestSelectionFrame : public QObject
{
    Q_OBJECT
    std::unique_ptr<TComponent> form;
    // Declared after the form, so that it is also destroyed before it if cleanup() does not run.
    std::unique_ptr<TGQuillmarkPanel> panel;
    // Borrowed from the panel and fetched again in init(); it is not valid once the panel is gone.
    TGHandle* frame = nullptr;

    // Tests do not delete the result; the box has the form as its owner and the panel as its
    // parent.
    TBox* Box(QRect r, TColor c = clBlue) { return new TBox(form.get(), panel.get(), r, c); }
    // Turns frame coordinates into panel coordinates using the frame's place at the time of the
    // call. With the frame at 38, 28 the point 20, 15 becomes 58, 43. Take the point before a drag
    // starts, since the frame moves during it.
    QPoint OnFrame(QPoint p) const { return p + frame->BoundsRect().topLeft(); }

private slots:
    void init()
    {
        // Time now passes only through Advance(), which makes the 10 ms and 150 ms limits exact.
        // Starting well above 0 keeps a recorded press time distinct from the 0 that
        // pressReleaseTiming() expects after a release.
        Clock().Freeze(100000);
        form = std::make_unique<TComponent>();
        panel = std::make_unique<TGQuillmarkPanel>(form.get());
        // The edge rows rely on this size: an object 60 wide stops at x = 140, and one 40 high at
        // y = 110.
        panel->resize(200, 150);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        frame = panel->SelectionFrame();
    }
    void cleanup()
    {
        // The panel goes first, while the form that was passed to its constructor still exists.
        panel.reset();
        form.reset();
        Clock().Release();
    }

    // Hovering picks the zone and the cursor; the zone decides what a drag
    // from there does, and the drag commits through the moving setter.
    void dragFromEachZone_data()
    {
        // The press points are relative to the frame, so they only fall in the intended zone for
        // the object size the row uses. The result is the first object's bounds after the release;
        // a second object is expected to shift by the same offset.
        QTest::addColumn<bool>("two");     // a second object (120, 90, 20, 20) is selected
        QTest::addColumn<int>("snap");     // snap step, 1 = off
        QTest::addColumn<QRect>("object"); // the first object
        QTest::addColumn<QPoint>("press"); // frame coordinates
        QTest::addColumn<int>("zone");
        QTest::addColumn<TCursorId>("cursor");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("result");

        const QRect o(40, 30, 60, 40); // frame 38, 28, 65 x 45; middles 32.5 and 22.5
        const QPoint d(10, 6);
        QTest::newRow("move") << false << 1 << o << QPoint(20, 15) << 0 << TCursorId::HandGrab << d
                              << QRect(50, 36, 60, 40);
        QTest::newRow("top-left") << false << 1 << o << QPoint(2, 2) << 1 << TCursorId::SizeNWSE
                                  << d << QRect(50, 36, 50, 34);
        QTest::newRow("top-right") << false << 1 << o << QPoint(63, 2) << 2 << TCursorId::SizeNESW
                                   << d << QRect(40, 36, 70, 34);
        QTest::newRow("bottom-left") << false << 1 << o << QPoint(2, 43) << 3 << TCursorId::SizeNESW
                                     << d << QRect(50, 30, 50, 46);
        QTest::newRow("bottom-right") << false << 1 << o << QPoint(63, 43) << 4
                                      << TCursorId::SizeNWSE << d << QRect(40, 30, 70, 46);
        // An edge zone lies around the middle of its side: |27 - 32.5| = 5.5 is inside, while 26,
        // one pixel further out, is not. The left, bottom and right rows also press 5.5 from the
        // middle.
        QTest::newRow("top edge") << false << 1 << o << QPoint(27, 2) << 5 << TCursorId::SizeNS << d
                                  << QRect(40, 36, 60, 34);
        QTest::newRow("left edge") << false << 1 << o << QPoint(2, 17) << 6 << TCursorId::SizeWE
                                   << d << QRect(50, 30, 50, 40);
        QTest::newRow("bottom edge") << false << 1 << o << QPoint(38, 43) << 7 << TCursorId::SizeNS
                                     << d << QRect(40, 30, 60, 46);
        QTest::newRow("right edge") << false << 1 << o << QPoint(63, 28) << 8 << TCursorId::SizeWE
                                    << d << QRect(40, 30, 70, 40);
        // Just outside the edge zone (|26 - 32.5| = 6.5) and the corner (8).
        QTest::newRow("beside the top edge") << false << 1 << o << QPoint(26, 2) << 0
                                             << TCursorId::HandGrab << d << QRect(50, 36, 60, 40);
        QTest::newRow("beside the corner") << false << 1 << o << QPoint(8, 2) << 0
                                           << TCursorId::HandGrab << d << QRect(50, 36, 60, 40);
        // 60 - 63 and 40 - 43 would both be -3; the size stops at 0 and the top left corner stays
        // where it is.
        QTest::newRow("sized down to nothing")
            << false << 1 << o << QPoint(63, 43) << 4 << TCursorId::SizeNWSE << QPoint(-63, -43)
            << QRect(40, 30, 0, 0);
        // The pointer is held on the panel: 58 - 200 stops at 0.
        QTest::newRow("pointer limited to the panel")
            << false << 1 << o << QPoint(20, 15) << 0 << TCursorId::HandGrab << QPoint(-200, 0)
            << QRect(-18, 30, 60, 40);
        // Frame left 8 + 2 + 5 = 15 snaps to 12: the object lands at 12.
        QTest::newRow("snapped move")
            << false << 4 << QRect(10, 20, 30, 20) << QPoint(15, 10) << 0 << TCursorId::HandGrab
            << QPoint(5, 0) << QRect(12, 20, 30, 20);
        // Both axes snap downwards to a multiple of 4: 13 - 2 = 11 becomes 8, and 21 + 4 = 25
        // becomes 24.
        QTest::newRow("snapped move left")
            << false << 4 << QRect(13, 21, 30, 20) << QPoint(15, 10) << 0 << TCursorId::HandGrab
            << QPoint(-2, 4) << QRect(8, 24, 30, 20);
        // Here the size is what snaps, not the far edge: 60 + 10 = 70 becomes 68 and 40 + 6 = 46
        // becomes 44. Snapping the bottom edge, 76, would have left the height at 46.
        QTest::newRow("snapped bottom-right") << false << 4 << o << QPoint(63, 43) << 4
                                              << TCursorId::SizeNWSE << d << QRect(40, 30, 68, 44);
        // The moved edges snap and the opposite ones stay: left 41 + 10 = 51 becomes 48, and with
        // the right side fixed at 101 the width is 53. The top, 36, is already on the grid.
        QTest::newRow("snapped top-left") << false << 4 << QRect(41, 30, 60, 40) << QPoint(2, 2)
                                          << 1 << TCursorId::SizeNWSE << d << QRect(48, 36, 53, 34);
        // With two objects there are no sizing zones: a corner moves both.
        QTest::newRow("two objects, corner") << true << 1 << o << QPoint(2, 2) << 0
                                             << TCursorId::HandGrab << d << QRect(50, 36, 60, 40);
        QTest::newRow("two objects, edge") << true << 1 << o << QPoint(52, 2) << 0
                                           << TCursorId::HandGrab << d << QRect(50, 36, 60, 40);
    }
    void dragFromEachZone()
    {
        QFETCH(bool, two);
        QFETCH(int, snap);
        QFETCH(QRect, object);
        QFETCH(QPoint, press);
        QFETCH(int, zone);
        QFETCH(TCursorId, cursor);
        QFETCH(QPoint, delta);
        QFETCH(QRect, result);

        // With snapping off the step reads as 1. A row can therefore use only 1 or the panel's own
        // step, and the check below stops a row with another value.
        panel->SetSnapToGrid(snap > 1);
        QCOMPARE(frame->GridX(), snap);
        TBox* a = Box(object);
        TBox* b = two ? Box(QRect(120, 90, 20, 20), clRed) : nullptr;
        frame->Add(a);
        if (b)
            frame->Add(b);
        QCOMPARE(panel->CaptureControl(), frame); // Add holds the mouse

        // Fixed before the press, so that every later position is measured from the same panel
        // point.
        const QPoint at = OnFrame(press);
        // A move with no button held only hovers: it sets the zone and cursor and gives up the
        // capture that Add() took.
        Move(panel.get(), at);
        QCOMPARE(int(frame->DragZone), zone);
        QCOMPARE(frame->Cursor(), cursor);
        QCOMPARE(panel->cursor().shape(), CursorFor(cursor).shape());
        QCOMPARE(panel->CaptureControl(), nullptr); // a move without a button lets go

        QTest::mousePress(panel.get(), Qt::LeftButton, {}, at);
        QVERIFY(frame->Dragging);
        // Taken after the press and before the first move, so the later difference holds only what
        // dragging draws. The copy keeps it apart from further painting.
        const QImage before = panel->Image().copy();
        const int paints = a->paints;
        // Goes past the 150 ms limit; otherwise the release would count as a click and nothing
        // would move.
        Clock().Advance(200);
        // The halfway step makes the frame draw an outline it then has to erase. In the first row
        // that one sits at 45, 33; if it stayed, the difference would begin there and not at 50,
        // 36.
        Move(panel.get(), at + delta / 2, Qt::LeftButton);
        Move(panel.get(), at + delta, Qt::LeftButton);

        // Only the outline of where the objects will go is drawn; the first
        // one was erased, nothing was recomposed and nothing moved yet.
        const QImage during = panel->Image();
        // With two objects the outline spans both. The second is shifted by the change in the
        // first one's top left corner, which is the whole drag offset because two objects can only
        // be moved.
        QRect outline = result;
        if (b)
            outline |= QRect(120, 90, 20, 20).translated(result.topLeft() - object.topLeft());
        const QRect diff = DiffBox(before, during);
        // Three cases: an empty result draws nothing, an outline fully on the panel must match
        // exactly, and one partly outside is cut off by the image, so its visible part only has to
        // lie within the outline. The row ending at x = -18 takes the last case.
        if (outline.isEmpty())
            QVERIFY(diff.isEmpty());
        else if (panel->rect().contains(outline))
            QCOMPARE(diff, outline);
        else
            QVERIFY(!diff.isEmpty() && outline.contains(diff));
        QCOMPARE(a->paints, paints);
        QCOMPARE(a->BoundsRect(), object);

        // The release commits the move, and the object's bounds change only now.
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, at + delta);
        QCOMPARE(a->BoundsRect(), result);
        if (b)
            QCOMPARE(b->BoundsRect(),
                     QRect(120, 90, 20, 20).translated(result.topLeft() - object.topLeft()));
        QVERIFY(!frame->Dragging);
        QCOMPARE(frame->OutlineBounds, QRect(0, 0, 0, 0));
        QCOMPARE(panel->CaptureControl(), nullptr);
        QCOMPARE(panel->FocusControl(), frame);
        // Handles the queued request to fit the frame again; its bounds are compared only after
        // that.
        ProcessMessages();
        QList<QRect> now{a->BoundsRect()};
        if (b)
            now << b->BoundsRect();
        QCOMPARE(frame->BoundsRect(), FrameAround(now));
        // Compares the image as it stands with one composed anew. Outline pixels still in the old
        // image would show up as a difference.
        const QImage after = panel->Image().copy();
        panel->Invalidate();
        QCOMPARE(DiffBox(after, panel->Image()), QRect()); // no outline left behind

        // Leaving the frame brings the default cursor back.
        Move(panel.get(), QPoint(195, 5));
        QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
    }

    // Both a corner and the middle show the no-drop cursor, so the lock overrides the sizing zones
    // as well as moving.
    void lockedFrameShowsNoDropAndDoesNotDrag()
    {
        TBox* a = Box(QRect(40, 30, 60, 40));
        frame->Add(a);
        frame->SetLocked(true);
        for (const QPoint p : {QPoint(2, 2), QPoint(20, 15)}) {
            Move(panel.get(), OnFrame(p));
            QCOMPARE(frame->Cursor(), TGHandle::NoDropCursor);
        }
        const QPoint at = OnFrame(QPoint(20, 15));
        QTest::mousePress(panel.get(), Qt::LeftButton, {}, at);
        // Waits past the click limit, so that only the lock can be what keeps the object in place.
        Clock().Advance(200);
        Move(panel.get(), at + QPoint(10, 5), Qt::LeftButton);
        QVERIFY(!frame->Dragging);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, at + QPoint(10, 5));
        QCOMPARE(a->BoundsRect(), QRect(40, 30, 60, 40));
    }

    // A drag armed by a press on the frame starts at the press; one armed by
    // the press that selected an object (Add) starts at the first move more
    // than 10 ms later. Released within 150 ms, nothing moves.
    void pressReleaseTiming_data()
    {
        // Both moves belong to one press: the first goes 2 pixels to the right, the second to 12,
        // where the button is released. The distance moved shows where the drag started: 12 means
        // at the press, 10 means at the first move.
        QTest::addColumn<bool>("viaAdd");
        QTest::addColumn<int>("firstMoveMs");
        QTest::addColumn<int>("releaseMs");
        QTest::addColumn<int>("moved");
        QTest::newRow("frame, quick click") << false << 50 << 100 << 0;
        QTest::newRow("frame, 149 ms") << false << 50 << 149 << 0;
        // The limit itself counts as a drag: 149 ms moves nothing, 150 ms moves the full 12
        // pixels.
        QTest::newRow("frame, 150 ms") << false << 50 << 150 << 12;
        QTest::newRow("add, quick click") << true << 20 << 100 << 0;
        QTest::newRow("add, from the first move") << true << 20 << 200 << 10;
        // A move after 5 ms is too early to start the drag, so the one at 200 ms starts it at +12.
        // The release comes at that same point, which leaves an offset of 0.
        QTest::newRow("add, first move too early") << true << 5 << 200 << 0;
    }
    void pressReleaseTiming()
    {
        QFETCH(bool, viaAdd);
        QFETCH(int, firstMoveMs);
        QFETCH(int, releaseMs);
        QFETCH(int, moved);

        TBox* a = Box(QRect(40, 30, 60, 40));
        if (viaAdd) {
            panel->HookObject(a); // a press on it selects it
        } else {
            frame->Add(a);
        }
        const QImage before = panel->Image().copy();
        const QPoint at(60, 50);
        QTest::mousePress(panel.get(), Qt::LeftButton, {}, at);
        QCOMPARE(frame->Count(), 1);
        Clock().Advance(std::uint32_t(firstMoveMs));
        Move(panel.get(), at + QPoint(2, 0), Qt::LeftButton);
        // Brings the total since the press to releaseMs. That must not be less than firstMoveMs,
        // or the unsigned cast would turn the difference into a huge step.
        Clock().Advance(std::uint32_t(releaseMs - firstMoveMs));
        Move(panel.get(), at + QPoint(12, 0), Qt::LeftButton);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, at + QPoint(12, 0));
        QCOMPARE(a->BoundsRect(), QRect(40 + moved, 30, 60, 40));
        // 0 means that no press is pending; every row must end that way, whether or not the object
        // moved.
        QCOMPARE(frame->MouseDownTick, 0);
        // Rows that select by the press are left out, because their first image was taken before
        // the selection and so lacks the frame.
        if (moved == 0 && !viaAdd)
            QCOMPARE(DiffBox(before, panel->Image()), QRect());
    }

    // A shift-click that deselects the only object ends the drag its press
    // began; the next selection drags from its own first move.
    void deselectingEndsThePendingDrag()
    {
        TBox* a = Box(QRect(40, 30, 30, 20));
        TBox* b = Box(QRect(120, 90, 20, 20));
        panel->HookObject(a);
        panel->HookObject(b);
        frame->Add(a);
        // The point lies on the selected object and so on the frame; with Shift the press takes
        // the object out of the selection again.
        QTest::mousePress(panel.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 40));
        QCOMPARE(frame->Count(), 0);
        QVERIFY(!frame->Dragging);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 40));

        QTest::mousePress(panel.get(), Qt::LeftButton, {}, QPoint(125, 95));
        QCOMPARE(frame->Count(), 1);
        // This press selected the object, so the drag starts at the move to 127 and the release at
        // 137 gives 10 pixels: 120 becomes 130. A start left over from the first press would give
        // another distance.
        Clock().Advance(200);
        Move(panel.get(), QPoint(127, 95), Qt::LeftButton);
        Move(panel.get(), QPoint(137, 95), Qt::LeftButton);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, QPoint(137, 95));
        QCOMPARE(a->BoundsRect(), QRect(40, 30, 30, 20));
        QCOMPARE(b->BoundsRect(), QRect(130, 90, 20, 20));
    }

    void lockedObjectsStayWhileTheFrameMoves()
    {
        TBox* locked = Box(QRect(40, 30, 30, 20));
        TBox* free = Box(QRect(100, 30, 30, 20));
        // This locks one object, not the frame: the frame can still be dragged, and only the
        // unlocked object follows.
        locked->Locked = true;
        frame->Add(locked);
        frame->Add(free);
        const QRect start = frame->BoundsRect();

        // A point in the gap between the objects, which end at x = 69 and begin at x = 100, so the
        // press lands on the frame alone.
        const QPoint at(80, 40);
        QTest::mousePress(panel.get(), Qt::LeftButton, {}, at);
        Clock().Advance(200);
        Move(panel.get(), at + QPoint(10, 4), Qt::LeftButton);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, at + QPoint(10, 4));
        QCOMPARE(frame->BoundsRect(), start.translated(10, 4)); // the frame itself moved
        QCOMPARE(locked->BoundsRect(), QRect(40, 30, 30, 20));
        QCOMPARE(free->BoundsRect(), QRect(110, 34, 30, 20));
        // The drag left the frame at 48, 32. The objects now span 40, 30 to 139, 53, so fitting
        // brings it back to 38, 28 with a size of 105 x 29.
        ProcessMessages(); // the re-frame request fits the frame to what is there
        QCOMPARE(frame->BoundsRect(), FrameAround({locked->BoundsRect(), free->BoundsRect()}));

        // A click is a press and a release, so it moves by one pixel and commits at once.
        QTest::keyClick(panel.get(), Qt::Key_Right);
        QCOMPARE(locked->BoundsRect(), QRect(40, 30, 30, 20));
        QCOMPARE(free->BoundsRect(), QRect(111, 34, 30, 20));
        ProcessMessages();

        // With only locked objects nothing reports a change, and still the
        // frame goes back around them.
        frame->Remove(free);
        QTest::keyClick(panel.get(), Qt::Key_Down);
        ProcessMessages();
        QCOMPARE(locked->BoundsRect(), QRect(40, 30, 30, 20));
        QCOMPARE(frame->BoundsRect(), FrameAround({locked->BoundsRect()}));
    }

    // Arrow keys move the outline by one pixel per press (Shift with one
    // object: the right or bottom edge); the objects move once, at the release.
    void arrowKeysNudgeAndSize_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("two"); // a second object (120, 90, 20, 20)
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QRect>("result");
        const QRect o(40, 30, 60, 40);
        QTest::newRow("right") << int(Qt::Key_Right) << false << false << false << o << 3
                               << QRect(43, 30, 60, 40);
        QTest::newRow("left") << int(Qt::Key_Left) << false << false << false << o << 3
                              << QRect(37, 30, 60, 40);
        QTest::newRow("up") << int(Qt::Key_Up) << false << false << false << o << 3
                            << QRect(40, 27, 60, 40);
        QTest::newRow("down") << int(Qt::Key_Down) << false << false << false << o << 3
                              << QRect(40, 33, 60, 40);
        // Four presses, the last three marked as repeats, must add up to 4 pixels and one commit.
        QTest::newRow("held with auto-repeat")
            << int(Qt::Key_Down) << false << false << true << o << 4 << QRect(40, 34, 60, 40);
        QTest::newRow("shift right grows")
            << int(Qt::Key_Right) << true << false << false << o << 3 << QRect(40, 30, 63, 40);
        QTest::newRow("shift left shrinks")
            << int(Qt::Key_Left) << true << false << false << o << 3 << QRect(40, 30, 57, 40);
        QTest::newRow("shift up shrinks")
            << int(Qt::Key_Up) << true << false << false << o << 3 << QRect(40, 30, 60, 37);
        QTest::newRow("shift down grows")
            << int(Qt::Key_Down) << true << false << false << o << 3 << QRect(40, 30, 60, 43);
        // The first press reaches 0 and the other two change nothing. The other edge rows also
        // start one pixel short of their limit.
        QTest::newRow("stops at the left edge")
            << int(Qt::Key_Left) << false << false << false << QRect(1, 30, 60, 40) << 3
            << QRect(0, 30, 60, 40);
        QTest::newRow("stops at the top edge") << int(Qt::Key_Up) << false << false << false
                                               << QRect(40, 1, 60, 40) << 3 << QRect(40, 0, 60, 40);
        QTest::newRow("stops at the right edge")
            << int(Qt::Key_Right) << false << false << false << QRect(139, 30, 60, 40) << 3
            << QRect(140, 30, 60, 40);
        QTest::newRow("stops at the bottom edge")
            << int(Qt::Key_Down) << false << false << false << QRect(40, 109, 60, 40) << 3
            << QRect(40, 110, 60, 40);
        // The far edge is what stops it: 40 + 160 = 200, the panel's width.
        QTest::newRow("shift right grows to the edge")
            << int(Qt::Key_Right) << true << false << false << QRect(40, 30, 159, 40) << 3
            << QRect(40, 30, 160, 40);
        // The first two presses go from 11 to 9, and the remaining three have no effect.
        QTest::newRow("shift left stops at 9")
            << int(Qt::Key_Left) << true << false << false << QRect(40, 30, 11, 40) << 5
            << QRect(40, 30, 9, 40);
        // Shift sizes only a single object; with two selected it is ignored and both move.
        QTest::newRow("two objects, shift moves")
            << int(Qt::Key_Right) << true << true << false << o << 3 << QRect(43, 30, 60, 40);
        QTest::newRow("two objects, up")
            << int(Qt::Key_Up) << false << true << false << o << 2 << QRect(40, 28, 60, 40);
    }
    void arrowKeysNudgeAndSize()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, two);
        QFETCH(bool, autoRepeat);
        QFETCH(QRect, start);
        QFETCH(int, presses);
        QFETCH(QRect, result);

        const QRect other(120, 90, 20, 20);
        TBox* a = Box(start);
        TBox* b = two ? Box(other, clRed) : nullptr;
        frame->Add(a);
        if (b)
            frame->Add(b);
        QList<int> passedOn;
        // Records the keys that reach the panel's own handler, to check that the frame uses an
        // arrow key without keeping it from the panel.
        panel->OnKeyDown = [&](int k, Qt::KeyboardModifiers) { passedOn.append(k); };

        const QImage before = panel->Image().copy();
        const int paints = a->paints;
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        for (int i = 0; i < presses; ++i) {
            SendKey(panel.get(), QEvent::KeyPress, key, mods, autoRepeat && i > 0);
            // A release marked as a repeat must not end the nudge. If it did, the object would
            // already have moved before the checks that follow the loop.
            if (autoRepeat && i < presses - 1) // the platform's repeats come in pairs
                SendKey(panel.get(), QEvent::KeyRelease, key, mods, true);
        }
        QVERIFY(frame->Nudging);
        // Stays 0, 0 when Shift sizes a single object, since only the right or bottom edge moves
        // then.
        const QPoint shift2 = result.topLeft() - start.topLeft();
        QRect outline = result;
        if (b)
            outline |= other.translated(shift2);
        QCOMPARE(DiffBox(before, panel->Image()), outline); // only the last outline shows
        QCOMPARE(a->paints, paints);
        QCOMPARE(a->BoundsRect(), start);
        QCOMPARE(passedOn.count(key), presses);

        // The real release, without the repeat flag, ends the nudge and commits the total offset
        // in one step.
        SendKey(panel.get(), QEvent::KeyRelease, key, mods, false);
        QVERIFY(!frame->Nudging);
        QCOMPARE(a->BoundsRect(), result);
        if (b)
            QCOMPARE(b->BoundsRect(), other.translated(shift2));
        ProcessMessages();
        QList<QRect> now{a->BoundsRect()};
        if (b)
            now << b->BoundsRect();
        QCOMPARE(frame->BoundsRect(), FrameAround(now));
        const QImage after = panel->Image().copy();
        panel->Invalidate();
        QCOMPARE(DiffBox(after, panel->Image()), QRect()); // the outline is gone
    }

    // An object near the end of the int range (as a file may place it) is
    // nudged by one like any other; the frame stays within what is drawn.
    void nudgeAtTheEndOfTheIntRange()
    {
        const int far = std::numeric_limits<int>::max() - 30;
        TBox* a = Box(QRect(40, 30, 20, 20));
        TBox* b = Box(QRect(60, 40, 20, 20));
        a->SetBounds(far, far, 20, 20);
        frame->Add(b);
        frame->Add(a);
        for (int key : {Qt::Key_Left, Qt::Key_Up}) {
            SendKey(panel.get(), QEvent::KeyPress, key, Qt::NoModifier, false);
            SendKey(panel.get(), QEvent::KeyRelease, key, Qt::NoModifier, false);
        }
        QCOMPARE(a->Left(), far - 1);
        QCOMPARE(a->Top(), far - 1);
        QCOMPARE(b->BoundsRect(), QRect(59, 39, 20, 20));
        ProcessMessages();
        QVERIFY(frame->Left() + frame->Width() <= kMaxDrawCoord + 3);
    }

    void aKeyThatMovesNothingLeavesTheImageAsItWas()
    {
        TBox* a = Box(QRect(40, 30, 60, 40));
        frame->Add(a);
        const QImage before = panel->Image().copy();
        // Presses without a release, because a release would commit after the first pixel.
        QTest::keyPress(panel.get(), Qt::Key_Right);
        QTest::keyPress(panel.get(), Qt::Key_Left);
        // The two steps cancel out, yet the outline stays visible at the object's own place until
        // the release.
        QCOMPARE(DiffBox(before, panel->Image()), QRect(40, 30, 60, 40));
        QTest::keyRelease(panel.get(), Qt::Key_Left);
        QCOMPARE(a->BoundsRect(), QRect(40, 30, 60, 40));
        QCOMPARE(DiffBox(before, panel->Image()), QRect());
    }

    void stacking_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("order"); // bottom to top
        // Objects a and b are selected and c is not. Handling a and then b one at a time gives
        // both orders: to the front b ends on top (cab), to the back b ends at the bottom (bac).
        QTest::newRow("bring to front") << true << false << "cab";
        QTest::newRow("send to back") << false << false << "bac";
        QTest::newRow("front refused when locked") << true << true << "abc";
        QTest::newRow("back refused when locked") << false << true << "abc";
    }
    void stacking()
    {
        QFETCH(bool, front);
        QFETCH(bool, locked);
        QFETCH(QString, order);
        TBox* a = Box(QRect(20, 20, 40, 40), clRed);
        TBox* b = Box(QRect(30, 30, 40, 40), clLime);
        TBox* c = Box(QRect(40, 40, 40, 40), clBlue);
        a->SetName("a");
        b->SetName("b");
        c->SetName("c");
        frame->Add(a);
        frame->Add(b);
        frame->SetLocked(locked);
        // Clears the focus that selecting may have given the frame, so the check below shows
        // whether the stacking call itself took it. A refused call leaves it empty.
        panel->SetFocusControl(nullptr);
        if (front)
            frame->BringSelectionToFront();
        else
            frame->SendSelectionToBack();

        QString seen;
        // Index 0 is the bottom. The frame is skipped here because it must stay above all objects,
        // which is checked separately below.
        for (int i = 0; i < panel->ControlCount(); ++i)
            if (panel->Controls(i) != frame)
                seen += panel->Controls(i)->Name();
        QCOMPARE(seen, order);
        QCOMPARE(frame->ZOrder(), panel->ControlCount() - 1);
        QCOMPARE(panel->FocusControl(), locked ? nullptr : frame);
        // Where all three overlap the topmost one shows.
        const TBox* top = static_cast<TBox*>(form->FindComponent(order.right(1)));
        // The boxes start at 20, 30 and 40 and are 40 wide, so all three cover 40 to 59 on both
        // axes, and 50, 50 lies inside that area.
        QCOMPARE(Px(panel->Image(), QPoint(50, 50)), ColorToRgb(top->color) & 0xFFFFFFu);
    }

    // A double click raises OnDblClick and cancels the drag its second press
    // armed; the next move re-arms from where the pointer is.
    void doubleClick()
    {
        TBox* a = Box(QRect(40, 30, 60, 40));
        frame->Add(a);
        int clicks = 0;
        frame->OnDblClick = [&](TGraphicControl* sender) {
            // On a mismatch QCOMPARE leaves the lambda before the count goes up, so the check on
            // clicks fails as well.
            QCOMPARE(sender, frame);
            ++clicks;
        };
        const QPoint at(60, 50);
        QTest::mouseDClick(panel.get(), Qt::LeftButton, {}, at);
        QCOMPARE(clicks, 1);
        QVERIFY(frame->DoubleClicked);
        Clock().Advance(200);
        // This move starts the drag anew at +10, and the release comes at the same point, so the
        // offset is 0 although 200 ms have passed.
        Move(panel.get(), at + QPoint(10, 0), Qt::LeftButton);
        QVERIFY(!frame->DoubleClicked);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, at + QPoint(10, 0));
        QCOMPARE(a->BoundsRect(), QRect(40, 30, 60, 40));
    }

    void rightPressOpensAMenu_data()
    {
        QTest::addColumn<bool>("two");
        QTest::addColumn<QPoint>("at"); // panel coordinates
        QTest::addColumn<bool>("objectMenu");
        QTest::newRow("one object, on it") << false << QPoint(60, 50) << true;
        // The frame begins at 38, 28 and the object at 40, 30, so 39, 29 is on the frame but not
        // on the object.
        QTest::newRow("one object, on the frame's margin") << false << QPoint(39, 29) << false;
        QTest::newRow("two objects, on one") << true << QPoint(60, 50) << false;
    }
    void rightPressOpensAMenu()
    {
        QFETCH(bool, two);
        QFETCH(QPoint, at);
        QFETCH(bool, objectMenu);
        TBox* a = Box(QRect(40, 30, 60, 40));
        a->Loaded(); // builds its own menu
        frame->Add(a);
        if (two)
            frame->Add(Box(QRect(120, 90, 20, 20)));
        QMenu* panelMenu = frame->FrameMenu;
        QVERIFY(panelMenu && panelMenu != a->Menu());
        QTest::mousePress(panel.get(), Qt::RightButton, {}, at);
        // The menu must be open when the press returns, so it has to be shown without blocking.
        // Exactly one of the two menus may appear.
        QCOMPARE(a->Menu()->isVisible(), objectMenu);
        QCOMPARE(panelMenu->isVisible(), !objectMenu);
        if (objectMenu)
            QCOMPARE(a->Menu()->pos(), panel->mapToGlobal(at));
        // Closes both before the release is sent, so that no open popup is there when it arrives
        // or when the next row starts.
        a->Menu()->close();
        panelMenu->close();
        QTest::mouseRelease(panel.get(), Qt::RightButton, {}, at);
        QCOMPARE(a->BoundsRect(), QRect(40, 30, 60, 40));
    }

    // In a drawing tool a press on the frame is the panel's (a drawing drag),
    // in panel coordinates and without key flags.
    void drawingToolPressesGoToThePanel()
    {
        panel->SetPanelState(psRectangle);
        TBox* a = Box(QRect(40, 30, 60, 40));
        frame->Add(a); // shows the hand-grab
        Move(panel.get(), QPoint(60, 50));
        // Even over the frame, the cursor shown is the drawing tool's and not the frame's
        // hand-grab.
        QCOMPARE(panel->ScreenCursor(), TCursorId::Drag);
        QStringList seen;
        panel->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers s, int x, int y) {
            // Any modifier adds " keys" to the entry, so the Shift held below would show if it
            // were passed on.
            seen << QString("down %1,%2%3").arg(x).arg(y).arg(s ? " keys" : "");
        };
        panel->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers s, int x, int y) {
            seen << QString("up %1,%2%3").arg(x).arg(y).arg(s ? " keys" : "");
        };
        QTest::mousePress(panel.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 50));
        Clock().Advance(200);
        Move(panel.get(), QPoint(80, 60), Qt::LeftButton);
        QTest::mouseRelease(panel.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(80, 60));
        // The frame starts at 38, 28, so in its own coordinates the press would read 22, 22; 60,
        // 50 proves that the point was converted back for the panel.
        QCOMPARE(seen, QStringList({"down 60,50", "up 80,60"}));
        QCOMPARE(a->BoundsRect(), QRect(40, 30, 60, 40));
    }
};

// The test class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included after it for its slots to be found.
QM_TEST_MAIN(TestSelectionFrame)
#include "tst_selectionframe.moc"
