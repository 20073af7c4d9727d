// Components and windowless controls in a real host widget: ownership and
// the order of freeing, z-order in painting and hit testing, mouse routing
// with capture, the bounds hook, keys, cursors and direct drawing.
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/GraphicControl.h"
#include "TestSupport.h"

#include <QStringList>

using namespace qm;

namespace {

// Set only while a test runs. Controls write here from their destructors too, so the list has to
// outlive them or the pointer has to be null.
QStringList* g_log = nullptr;

void Log(const QString& s)
{
    if (g_log)
        g_log->append(s);
}

// A control that fills itself in one colour and records what reaches it.
class TSample : public TGraphicControl
{
public:
    // The owner given here frees the control, so tests create samples with new and delete none
    // themselves.
    TSample(TComponent* owner, const QString& name, TColor color = clRed)
        : TGraphicControl(owner), color(color)
    {
        SetName(name);
    }
    // The name is still readable because the base class is destroyed only after this body has run.
    // The order of these entries is how the tests see the order of freeing.
    ~TSample() override { Log("free " + Name()); }

    void Paint(TCanvas& c) override
    {
        // Counted so that directDrawingDoesNotRecompose can tell a fresh painting from drawing on
        // the finished image.
        ++paints;
        c.Brush.Color = color;
        c.FillRect(-50, -50, 500, 500); // the host clips this to the bounds
    }
    // Logs first and then passes the press on to the base class, as an attached OnMouseDown is not
    // called from here. The other overrides only log.
    void MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) override
    {
        Log(QString("%1 down %2,%3").arg(Name()).arg(x).arg(y));
        TGraphicControl::MouseDown(b, s, x, y);
    }
    void MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) override
    {
        Log(QString("%1 move %2,%3").arg(Name()).arg(x).arg(y));
    }
    void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override
    {
        Log(QString("%1 up %2,%3").arg(Name()).arg(x).arg(y));
    }
    void DblClick() override { Log(Name() + " dblclick"); }
    void KeyDown(int key, Qt::KeyboardModifiers) override
    {
        Log(QString("%1 key %2").arg(Name()).arg(key));
    }

    // Raised by the hook below. A test sets it back to zero after its own setup, so that only the
    // change under test counts.
    int boundsChanges = 0;
    int paints = 0;
    TColor color;

protected:
    void DoBoundsChanged() override { ++boundsChanges; }
};

// A host that records what reaches it and can name a control to hit first.
class TSampleHost : public TControlHost
{
public:
    // While this is null, the hook gives no answer and the host's normal search decides.
    TGraphicControl* preferred = nullptr;

protected:
    TGraphicControl* HitTest(QPoint p) override
    {
        // A preferred control is chosen only where the point lies inside its bounds, so presses
        // elsewhere still go to whatever is there.
        return preferred && preferred->BoundsRect().contains(p) ? preferred : nullptr;
    }
    // The four overrides below receive what no control took. Positions are in the host's own
    // coordinates, and the "host" prefix tells these entries from those of a control.
    void HostMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override
    {
        Log(QString("host down %1,%2").arg(x).arg(y));
    }
    void HostMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) override
    {
        Log(QString("host move %1,%2").arg(x).arg(y));
    }
    void HostMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override
    {
        Log(QString("host up %1,%2").arg(x).arg(y));
    }
    void HostKeyDown(int key, Qt::KeyboardModifiers) override
    {
        Log(QString("host key %1").arg(key));
    }
};

using qmtest::Px;

using qmtest::Move;

} // namespace

// Every test gets a fresh form, which owns the controls, and a fresh host, which shows them. A
// control belongs to both at once through its owner and its parent, and either side may go first.
class TestControls : public QObject
{
    Q_OBJECT
    QStringList log;
    std::unique_ptr<TComponent> form;
    std::unique_ptr<TSampleHost> host;

private slots:
    // Qt Test calls this before each test and each data row. The log is emptied and attached
    // before any component exists, so it holds entries of the current test only.
    void init()
    {
        log.clear();
        g_log = &log;
        form = std::make_unique<TComponent>();
        host = std::make_unique<TSampleHost>();
        host->resize(100, 80);
        host->show();
        // Waits until the window is really on screen, because the tests send it mouse and key
        // events.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup()
    {
        // The host goes first, so controls lose their parent before their owner frees them. The
        // log is detached last because those destructors still write to it.
        host.reset();
        form.reset();
        g_log = nullptr;
    }

    void ownerFreesLastCreatedFirst()
    {
        auto* a = new TSample(form.get(), "Alpha");
        new TSample(form.get(), "Beta");
        new TSample(form.get(), "Gamma");
        QCOMPARE(form->ComponentCount(), 3);
        // The lookup ignores case but returns the component with its name as it was given. An
        // unknown name gives null.
        QCOMPARE(form->FindComponent("beta")->Name(), QString("Beta"));
        QCOMPARE(form->FindComponent("DELTA"), nullptr);
        QCOMPARE(a->ComponentIndex(), 0);
        // Freed inside the test so that the log can be checked. The reset in cleanup() then finds
        // nothing left to free.
        form.reset();
        QCOMPARE(log, QStringList({"free Gamma", "free Beta", "free Alpha"}));
    }

    // The owner's name index follows renames, removals, hand-overs and
    // names that several components share (the first in the list wins).
    void findByNameFollowsChanges()
    {
        auto* a = new TSample(form.get(), "Alpha");
        auto* b = new TSample(form.get(), "Beta");
        a->SetName("Renamed");
        QCOMPARE(form->FindComponent("alpha"), nullptr);
        QCOMPARE(form->FindComponent("RENAMED"), a);
        // Both now have the same name apart from case, and the one created first is found.
        b->SetName("renamed");
        QCOMPARE(form->FindComponent("Renamed"), a);
        // With the first holder gone, the name must lead to the second, so the index cannot simply
        // drop a name along with one of its components.
        FreeComponent(a);
        QCOMPARE(form->FindComponent("Renamed"), b);
        // Takes over b and frees it when it goes out of scope at the end of the test.
        TComponent other;
        other.InsertComponent(form->RemoveComponent(b));
        QCOMPARE(form->FindComponent("Renamed"), nullptr);
        QCOMPARE(other.FindComponent("RENAMED"), b);
        // An unnamed component stays in the list and is counted, but a search for an empty name
        // does not find it.
        b->SetName(QString());
        QCOMPARE(other.FindComponent(QString()), nullptr);
        QCOMPARE(other.ComponentCount(), 1);
    }

    void freeingOneLeavesOwnerAndHost()
    {
        auto* a = new TSample(form.get(), "Alpha");
        auto* b = new TSample(form.get(), "Beta");
        a->SetParent(host.get());
        b->SetParent(host.get());
        // Freeing one control takes it out of the owner's list and the host's list, and the other
        // moves up to index 0 in both.
        FreeComponent(a);
        QCOMPARE(form->ComponentCount(), 1);
        QCOMPARE(form->Components(0), b);
        QCOMPARE(host->ControlCount(), 1);
        QCOMPARE(host->Controls(0), b);
        // Moving a component to another owner hands it over without freeing it.
        TComponent other;
        // RemoveComponent hands back the component, which has no owner until InsertComponent takes
        // it. The log check below runs before the new owner goes out of scope, so Beta is not in
        // it yet.
        other.InsertComponent(form->RemoveComponent(b));
        QCOMPARE(form->ComponentCount(), 0);
        QCOMPARE(b->Owner(), &other);
        QCOMPARE(log, QStringList({"free Alpha"}));
    }

    void hostGoneFirstLeavesControlsWithoutParent()
    {
        auto* a = new TSample(form.get(), "Alpha");
        a->SetParent(host.get());
        // The form still owns the control, so the pointer stays valid. The host must clear the
        // parent on its way out, or the SetBounds call below would reach a host that is gone.
        host.reset();
        QCOMPARE(a->Parent(), nullptr);
        a->SetBounds(1, 2, 3, 4); // no host to tell: must not crash
    }

    void zOrderDecidesPaintingAndHits()
    {
        auto* red = new TSample(form.get(), "Red", clRed);
        auto* blue = new TSample(form.get(), "Blue", clBlue);
        red->SetParent(host.get());
        blue->SetParent(host.get()); // newest on top
        // Red covers 10 to 39 and blue 20 to 49 in both directions. So 25,25 lies in both, 15,15
        // in red alone, 45,45 in blue alone and 55,55 in neither.
        red->SetBounds(10, 10, 30, 30);
        blue->SetBounds(20, 20, 30, 30);
        QCOMPARE(red->ZOrder(), 0);
        QCOMPARE(blue->ZOrder(), 1);
        QCOMPARE(Px(host->Image(), 25, 25), QRgb(0x0000FF));
        QCOMPARE(Px(host->Image(), 15, 15), QRgb(0xFF0000));
        // Paint fills far beyond either control, so this pixel stays white only because the host
        // clips.
        QCOMPARE(Px(host->Image(), 55, 55), QRgb(0xFFFFFF)); // clipped to its bounds
        QCOMPARE(Px(host->Image(), 5, 5), QRgb(0xFFFFFF));
        QCOMPARE(host->ControlAtPos(QPoint(25, 25)), blue);
        red->BringToFront();
        QCOMPARE(Px(host->Image(), 25, 25), QRgb(0xFF0000));
        QCOMPARE(host->ControlAtPos(QPoint(25, 25)), red);
        red->SendToBack();
        QCOMPARE(host->ControlAtPos(QPoint(25, 25)), blue);
        // Invisible and disabled controls are not hit; invisible ones are not painted.
        blue->SetEnabled(false);
        QCOMPARE(host->ControlAtPos(QPoint(25, 25)), red);
        // The second argument lets disabled controls be hit as well, so blue is found again.
        QCOMPARE(host->ControlAtPos(QPoint(25, 25), true), blue);
        blue->SetVisible(false);
        QCOMPARE(Px(host->Image(), 45, 45), QRgb(0xFFFFFF));
        // A top-layer control lies above all others whatever its index.
        blue->SetVisible(true);
        blue->SetEnabled(true);
        blue->SetTopLayer(true);
        // Red now has the higher place in the order, and blue still covers it, which shows that
        // the layer is compared before the index.
        red->BringToFront();
        QCOMPARE(Px(host->Image(), 25, 25), QRgb(0x0000FF));
        QCOMPARE(host->ControlAtPos(QPoint(25, 25)), blue);
    }

    void mouseGoesToTopmostControlInItsCoordinates()
    {
        auto* a = new TSample(form.get(), "A");
        auto* b = new TSample(form.get(), "B");
        a->SetParent(host.get());
        b->SetParent(host.get());
        a->SetBounds(10, 10, 30, 30);
        b->SetBounds(30, 30, 30, 30);
        // 35,35 lies in both controls, and B was added later, so B gets the click at 35 - 30 = 5
        // in each direction. The second point is in A alone and the third in neither, so that one
        // goes to the host with its position unchanged.
        QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(35, 35));
        QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(15, 12));
        QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(80, 70));
        QCOMPARE(log, QStringList({"B down 5,5", "B up 5,5", "A down 5,2", "A up 5,2",
                                   "host down 80,70", "host up 80,70"}));
    }

    void leftPressCapturesUntilRelease()
    {
        auto* a = new TSample(form.get(), "A");
        a->SetParent(host.get());
        a->SetBounds(10, 10, 20, 20);
        QTest::mousePress(host.get(), Qt::LeftButton, {}, QPoint(15, 15));
        QCOMPARE(host->CaptureControl(), a);
        // The pointer has left the control, but the captured control still gets the move, in its
        // own coordinates: 60 - 10 = 50 and 50 - 10 = 40.
        Move(host.get(), QPoint(60, 50), Qt::LeftButton);
        QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(60, 50));
        QCOMPARE(host->CaptureControl(), nullptr);
        // After the release the same area belongs to the host again.
        Move(host.get(), QPoint(61, 50));
        QCOMPARE(log, QStringList({"A down 5,5", "A move 50,40", "A up 50,40", "host move 61,50"}));
    }

    void explicitCaptureAndHitTestHookComeFirst()
    {
        auto* a = new TSample(form.get(), "A");
        auto* frame = new TSample(form.get(), "Frame");
        frame->SetParent(host.get());
        a->SetParent(host.get()); // above the frame in z-order
        frame->SetBounds(0, 0, 50, 50);
        a->SetBounds(10, 10, 10, 10);
        host->preferred = frame;
        // A is on top at this point, and the hook still gives the click to the frame, as it is
        // asked before the z-order.
        QTest::mouseClick(host.get(), Qt::RightButton, {}, QPoint(12, 12));
        host->preferred = nullptr;
        // Capture can also be set without a button held down. The move to 90,70 lies outside the
        // frame and reaches it all the same, until the capture is given back.
        frame->SetMouseCapture(true);
        QVERIFY(frame->MouseCapture());
        Move(host.get(), QPoint(90, 70));
        frame->SetMouseCapture(false);
        Move(host.get(), QPoint(12, 12));
        QCOMPARE(log, QStringList({"Frame down 12,12", "Frame up 12,12", "Frame move 90,70",
                                   "A move 2,2"}));
    }

    void doubleClickNotifiesThenPresses()
    {
        auto* a = new TSample(form.get(), "A");
        a->SetParent(host.get());
        a->SetBounds(0, 0, 40, 40);
        QTest::mouseDClick(host.get(), Qt::LeftButton, {}, QPoint(3, 4));
        QVERIFY(log.contains("A dblclick"));
        // A simulated double click also sends ordinary presses and releases, so only the entry
        // right behind the notification is checked and not the whole log.
        QCOMPARE(log.at(log.indexOf("A dblclick") + 1), QString("A down 3,4"));
    }

    void eventsReachAttachedHandlers()
    {
        auto* a = new TSample(form.get(), "A");
        a->SetParent(host.get());
        a->SetBounds(0, 0, 40, 40);
        QPoint seen;
        TGraphicControl* sender = nullptr;
        // The handler refers to local variables of this test, so no further press may reach the
        // control once the test has returned.
        a->OnMouseDown = [&](TGraphicControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                             int y) {
            sender = s;
            seen = QPoint(x, y);
        };
        QTest::mousePress(host.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
        QCOMPARE(sender, a);
        QCOMPARE(seen, QPoint(7, 9));
        QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(7, 9));
    }

    void boundsHookRunsOnlyOnEffectiveChange_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("changes");
        // Each row is compared with the bounds 5, 6, 7, 8 that the test sets first, and the rows
        // after this one change a single value.
        QTest::newRow("same bounds") << QRect(5, 6, 7, 8) << 0;
        QTest::newRow("left") << QRect(6, 6, 7, 8) << 1;
        QTest::newRow("top") << QRect(5, 5, 7, 8) << 1;
        QTest::newRow("width") << QRect(5, 6, 70, 8) << 1;
        // A height of zero is accepted as it is and counts as a change like any other.
        QTest::newRow("height") << QRect(5, 6, 7, 0) << 1;
    }
    void boundsHookRunsOnlyOnEffectiveChange()
    {
        QFETCH(QRect, bounds);
        QFETCH(int, changes);
        auto* a = new TSample(form.get(), "A");
        a->SetParent(host.get());
        a->SetBounds(5, 6, 7, 8);
        // The first SetBounds already ran the hook, so counting starts again here.
        a->boundsChanges = 0;
        a->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        QCOMPARE(a->boundsChanges, changes);
        QCOMPARE(a->BoundsRect(), bounds);
        a->SetLeft(a->Left()); // setting one value to itself changes nothing
        QCOMPARE(a->boundsChanges, changes);
    }

    void keysGoToTheFocusControl()
    {
        auto* a = new TSample(form.get(), "A");
        a->SetParent(host.get());
        a->SetBounds(0, 0, 10, 10);
        host->setFocus();
        QTest::keyClick(host.get(), Qt::Key_A);
        host->SetFocusControl(a);
        QTest::keyClick(host.get(), Qt::Key_B);
        // The control keeps its place as the focus control, but while it is hidden its keys go to
        // the host.
        a->SetVisible(false); // a hidden control gets no keys
        QTest::keyClick(host.get(), Qt::Key_C);
        QCOMPARE(log, QStringList({QString("host key %1").arg(int(Qt::Key_A)),
                                   QString("A key %1").arg(int(Qt::Key_B)),
                                   QString("host key %1").arg(int(Qt::Key_C))}));
    }

    void cursorFollowsTheControlUnderThePointer()
    {
        auto* a = new TSample(form.get(), "A");
        a->SetParent(host.get());
        a->SetBounds(10, 10, 20, 20);
        a->SetCursor(TCursorId::SizeWE);
        // The cursor is updated by the move itself, so every check below needs a move before it.
        Move(host.get(), QPoint(15, 15));
        QCOMPARE(host->HoverControl(), a);
        QCOMPARE(host->cursor().shape(), CursorFor(TCursorId::SizeWE).shape());
        Move(host.get(), QPoint(50, 50));
        QCOMPARE(host->HoverControl(), nullptr);
        QCOMPARE(host->cursor().shape(), CursorFor(TCursorId::Default).shape());
        // Moving back over the control must not bring its own cursor back while this one is set.
        host->SetScreenCursor(TCursorId::Cross); // overrides every control
        Move(host.get(), QPoint(15, 15));
        QCOMPARE(host->cursor().shape(), CursorFor(TCursorId::Cross).shape());
    }

    void directDrawingDoesNotRecompose()
    {
        auto* a = new TSample(form.get(), "A", clRed);
        a->SetParent(host.get());
        a->SetBounds(10, 10, 20, 20);
        const QImage before = host->Image();
        // Read after Image(), so any painting that call sets off is already included.
        const int paints = a->paints;
        host->DrawDirect(
            [](TCanvas& c) {
                // Drawing white in this mode inverts what lies beneath: the white background turns
                // black, and red FF0000 turns into 00FFFF. The clear brush leaves the inside
                // alone, so 20,20 stays red.
                c.Pen.Mode = TPenMode::pmXor;
                c.Pen.Color = clWhite;
                c.Brush.Style = TBrushStyle::bsClear;
                c.Rectangle(15, 5, 50, 50); // its left edge crosses the red control
            },
            QRect(15, 5, 35, 45));
        // An unchanged count shows that the host drew onto the finished image without asking the
        // control to paint again.
        QCOMPARE(a->paints, paints);
        QCOMPARE(Px(host->Image(), 16, 5), QRgb(0));
        QCOMPARE(Px(host->Image(), 15, 10), QRgb(0x00FFFF)); // red inverted
        QCOMPARE(Px(host->Image(), 20, 20), QRgb(0xFF0000));
        // Direct drawing lasts only until the next composition, which builds the image from the
        // controls again. The result must equal the earlier image in every pixel.
        host->Invalidate();
        QCOMPARE(Px(host->Image(), 16, 5), QRgb(0xFFFFFF)); // recomposed without it
        QCOMPARE(host->Image(), before);
    }
};

// The generated include after this line holds the meta-object code of the class above, through
// which Qt Test finds the private slots.
QM_TEST_MAIN(TestControls)
#include "tst_controls.moc"
