// Selection and placement on a shown design panel, driven by real mouse
// events: click, shift-click and rubber-band selection (with the XOR band),
// presses on unselectable objects, the drop sizes of the drawing tools,
// object names, the clean-up margins, bounds kept at 100 % through zooming,
// the object menu (items, check mark, centring, stacking, clone, clipboard)
// and the printing loops.
#include "document/TClassInfo.h"
#include "document/TClassRegistry.h"
#include "document/TGLabelObjectFiler.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "platform/TickClock.h"
#include "report/TReportFiler.h"
#include "surface/ObjectKinds.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>

using namespace qm;

namespace {

// A streamable label object that notes what the panel asks of it.
class TPlacedObject : public TGGraphicControl
{
public:
    // One record for each logged PrintObject call. Objects can share a single list through
    // printLog, so the order of the records gives the order in which the panel reached the
    // objects.
    struct TPrintCall
    {
        TPlacedObject* Object;
        const TReport* Report;
        double X;
        double Y;
    };

    explicit TPlacedObject(TComponent* owner) : TGGraphicControl(owner) {}

    // The static is built on the first call and lives until the program ends, so references to it
    // stay valid. initTestCase passes it to the class registry, and it carries the creator for
    // this class.
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info(QStringLiteral("TPlacedObject"),
                                     &TGGraphicControl::StaticClassInfo(), {}, {},
                                     CreatorFor<TPlacedObject>());
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    void Paint(TCanvas& c) override
    {
        c.Brush.Color = clBlue;
        c.FillRect(0, 0, Width(), Height());
    }
    // Only records the call. The tests compare menuOpenedWith with the object's own menu and count
    // the openings, so this override must not open or change anything itself.
    void UpdatePopupMenu(QMenu* Sender) override
    {
        menuOpenedWith = Sender;
        ++menuOpenings;
    }
    void NextLabel() override { ++nextLabels; }
    void ResetCounter() override { ++resets; }
    // Bounds the object gives itself, as a text fitting its line does.
    void Fit(int l, int t, int w, int h) { FitBounds(l, t, w, h); }
    // Logs nothing while printLog is null, the default. The record keeps the address of the
    // report, not a copy, so the report has to outlive the checks made on the list.
    void PrintObject(TReport& Report, double X, double Y) override
    {
        if (printLog)
            printLog->push_back({this, &Report, X, Y});
    }

    QMenu* menuOpenedWith = nullptr;
    int menuOpenings = 0;
    int nextLabels = 0;
    int resets = 0;
    // Not owned. The printing test points it at a local vector shared by three objects; elsewhere
    // it stays null.
    std::vector<TPrintCall>* printLog = nullptr;
};

using qmtest::Move;

using qmtest::Click;

// A drag with the left button from a to b, through the midpoint.
void Drag(QWidget* w, QPoint a, QPoint b, Qt::KeyboardModifiers mods = {})
{
    Move(w, a);
    QTest::mousePress(w, Qt::LeftButton, mods, a);
    // The stop at the midpoint gives the drag two moves, so a band is drawn, replaced and then
    // released. With a equal to b the midpoint is the same point too, which is how the data rows
    // express a plain click through Drag.
    QTest::mouseMove(w, (a + b) / 2);
    QTest::mouseMove(w, b);
    QTest::mouseRelease(w, Qt::LeftButton, mods, b);
}

// Keeps the order of the vector, so a comparison with the result checks the order of a selection
// as well as its members.
QStringList Names(const std::vector<TGraphicControl*>& objects)
{
    QStringList names;
    for (const TGraphicControl* o : objects)
        names << o->Name();
    return names;
}

using qmtest::Captions;
using qmtest::CloseMenus;
using qmtest::MenuItem;

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
    std::unique_ptr<TComponent> form;
    // Declared after the form, so it would also be destroyed before its owner if cleanup did not
    // do so explicitly.
    std::unique_ptr<TGQuillmarkPanel> panel;
    // Number of LabelChangedEvent calls. Placing objects raises it too, so tests set it to 0 after
    // their set-up and before the step they measure.
    int changes = 0;

    TGHandle* Frame() const { return panel->SelectionFrame(); }
    QStringList Selection() const { return Names(Frame()->SelectedObjects()); }

    // A label object created and placed the way a drawing tool does it.
    TPlacedObject* Make(QRect r)
    {
        auto* o = new TPlacedObject(form.get());
        o->Loaded();
        panel->PlaceObject(o, r);
        return o;
    }
    TPlacedObject* Obj(int index) const
    {
        return static_cast<TPlacedObject*>(panel->LabelObjects().at(std::size_t(index)));
    }
    // A, B side by side and U (unselectable) below A.
    void ThreeObjects()
    {
        Make(QRect(20, 20, 40, 30));
        Make(QRect(120, 20, 40, 30));
        Make(QRect(20, 100, 40, 30))->SetUnselectable(true);
    }

private slots:
    void initTestCase() { ClassRegistry().RegisterClass(TPlacedObject::StaticClassInfo()); }
    void init()
    {
        // Time stands still: the frame's drag rules never see a slow press.
        Clock().Freeze(100000);
        form = std::make_unique<TComponent>();
        panel = std::make_unique<TGQuillmarkPanel>(form.get());
        panel->resize(338, 188);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        changes = 0;
        panel->LabelChangedEvent = [this](TGBasePanel*) { ++changes; };
    }
    void cleanup()
    {
        CloseMenus();
        panel.reset();
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const TToolKind* tool : DrawingTools())
            TGQuillmarkPanel::RegisterToolFactory(tool->Id, {});
        Clock().Release();
    }

    void clickAndShiftClickSelect()
    {
        ThreeObjects(); // Special1 (A), Special2 (B), Special3 (U)
        changes = 0;
        Click(panel.get(), QPoint(30, 30));
        QCOMPARE(Selection(), QStringList({"Special1"}));
        Click(panel.get(), QPoint(130, 30));
        QCOMPARE(Selection(), QStringList({"Special2"}));
        Click(panel.get(), QPoint(30, 30), Qt::ShiftModifier);
        // The order is that of selecting: B was selected first and A joined it.
        QCOMPARE(Selection(), QStringList({"Special2", "Special1"}));
        // Together A and B span x 20 to 160 and y 20 to 50. The frame begins 2 pixels before that
        // and ends 3 pixels after it, at 163 and 53, which gives the size 145 x 35.
        QCOMPARE(Frame()->BoundsRect(), QRect(18, 18, 145, 35));
        // A shift-click on a selected object (inside the frame) deselects it.
        Click(panel.get(), QPoint(130, 30), Qt::ShiftModifier);
        // The frame covers both objects by now, so the press lands on the frame and the object
        // under the pointer has to be found from the position.
        QCOMPARE(Selection(), QStringList({"Special1"}));
        // A shift-click on the empty panel keeps the selection, a click clears it.
        Click(panel.get(), QPoint(300, 150), Qt::ShiftModifier);
        QCOMPARE(Selection(), QStringList({"Special1"}));
        Click(panel.get(), QPoint(300, 150));
        QCOMPARE(Selection(), QStringList());
        // The unselectable object is never selected by a click.
        Click(panel.get(), QPoint(30, 110));
        QCOMPARE(Selection(), QStringList());
        QCOMPARE(changes, 0); // selecting changes nothing in the design
    }

    void rubberBandSelects_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList none, a{"Special1"};
        // The band only has to overlap an object, not enclose it: its end at 21 passes A's corner
        // at 20 by a single pixel.
        QTest::newRow("touches a corner") << QPoint(1, 1) << QPoint(21, 21) << false << none << a;
        // The band's right edge is exclusive. Ending at x = 20, where A begins, it shares no pixel
        // with A.
        QTest::newRow("ends on the left edge")
            << QPoint(1, 1) << QPoint(20, 60) << false << none << none;
        // A band collects from the top of the stack down, so B, placed after A, comes first,
        // whichever way the band is dragged.
        QTest::newRow("two, top of the stack first")
            << QPoint(10, 10) << QPoint(200, 60) << false << none
            << QStringList({"Special2", "Special1"});
        QTest::newRow("dragged up and left") << QPoint(200, 60) << QPoint(10, 10) << false << none
                                             << QStringList({"Special2", "Special1"});
        // This band encloses U completely, which shows that the flag and not the geometry keeps U
        // out.
        QTest::newRow("skips the unselectable")
            << QPoint(1, 90) << QPoint(100, 150) << false << none << none;
        // Starting at x = 100 the band misses A, which ends at 60. Without shift A is dropped
        // although the band never touched it.
        QTest::newRow("replaces the selection")
            << QPoint(100, 10) << QPoint(200, 60) << false << a << QStringList({"Special2"});
        // The band touches both. A was selected and leaves, B was not and joins.
        QTest::newRow("shift toggles")
            << QPoint(10, 10) << QPoint(200, 60) << true << a << QStringList({"Special2"});
        // The band touches B alone, so A stays and B is appended after it.
        QTest::newRow("shift adds") << QPoint(100, 10) << QPoint(200, 60) << true << a
                                    << QStringList({"Special1", "Special2"});
        // Press and release on one point make an empty band, which still counts as a selection of
        // nothing: it clears without shift and changes nothing with it.
        QTest::newRow("click clears") << QPoint(300, 150) << QPoint(300, 150) << false << a << none;
        QTest::newRow("shift-click keeps")
            << QPoint(300, 150) << QPoint(300, 150) << true << a << a;
    }
    void rubberBandSelects()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, shift);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ThreeObjects();
        // The only non-empty starting selection in the table is A alone, so one click on A is
        // enough to set it up.
        if (!before.isEmpty())
            Click(panel.get(), QPoint(30, 30));
        QCOMPARE(Selection(), before);
        Drag(panel.get(), from, to, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!panel->RubberBanding);
        QCOMPARE(Selection(), after);
        // A TRect holds two corners, not a corner and a size. The expected band is sorted so that
        // left and top are the smaller values, which the row dragged up and left needs.
        const TRect band{std::min(from.x(), to.x()), std::min(from.y(), to.y()),
                         std::max(from.x(), to.x()), std::max(from.y(), to.y())};
        // The band keeps its last corners after the release; only the RubberBanding flag and the
        // cursor go back.
        QCOMPARE(panel->RubberBand, band);
        QCOMPARE(panel->ScreenCursor(), TCursorId::Default);
    }

    void rubberBandIsDrawnInXorAndErased()
    {
        const QImage before = panel->Image();
        QTest::mousePress(panel.get(), Qt::LeftButton, {}, QPoint(40, 30));
        QVERIFY(panel->RubberBanding);
        QCOMPARE(panel->ScreenCursor(), TCursorId::HandPoint);
        QTest::mouseMove(panel.get(), QPoint(100, 80));
        const QImage first = panel->Image();
        // The mask drops the alpha byte. The pixel is the corner where the drag began, so it lies
        // on the band whatever size the band has.
        QCOMPARE(first.pixel(40, 30) & 0xFFFFFFu, 0u); // white inverted
        // The second band is smaller than the first, so anything left of the first would show
        // outside it in the next image.
        QTest::mouseMove(panel.get(), QPoint(70, 60));
        const QImage second = panel->Image();
        QCOMPARE(panel->RubberBand, (TRect{40, 30, 70, 60}));
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, QPoint(70, 60));
        QCOMPARE(panel->Image(), before);
        // What showed during the drag was exactly one XOR band each time: the
        // old band was erased, not painted over.
        for (const auto& [band, shown] :
             {std::pair{TRect{40, 30, 100, 80}, first}, std::pair{TRect{40, 30, 70, 60}, second}}) {
            // Drawing the same XOR frame twice restores the pixels. The first call rebuilds what
            // the drag showed, the second takes it away again so that the next band starts from
            // the untouched image.
            panel->DrawXorFrame(band);
            QCOMPARE(panel->Image(), shown);
            panel->DrawXorFrame(band);
        }
        // Makes sure the two stages really differed; with equal images the loop above would prove
        // nothing about erasing.
        QVERIFY(first != second);
    }

    void pressOnUnselectableActsOnTheEmptyPanel()
    {
        ThreeObjects();
        auto* u = Obj(2);
        QVERIFY(u->Unselectable());
        // Left: a rubber band starts on the object and selects what it touches.
        Drag(panel.get(), QPoint(30, 110), QPoint(35, 40));
        QCOMPARE(Selection(), QStringList({"Special1"}));
        // Dragging upwards swaps the ends: the press at y = 110 becomes the bottom and the release
        // at 40 the top.
        QCOMPARE(panel->RubberBand, (TRect{30, 40, 35, 110}));
        // Right: the panel menu opens, not the object's.
        QTest::mousePress(panel.get(), Qt::RightButton, {}, QPoint(30, 110));
        QVERIFY(panel->PanelMenu()->isVisible());
        QVERIFY(!u->Menu()->isVisible());
        QVERIFY(!panel->RubberBanding);
        QTest::mouseRelease(panel.get(), Qt::RightButton, {}, QPoint(30, 110));
        CloseMenus();
    }

    // One pointer state and two drawing tools: a right press has to open the menu and must not
    // start a drawing in either of the latter.
    void rightPressOnTheEmptyPanelOpensThePanelMenuInEveryTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("pointer") << int(psPointing);
        QTest::newRow("text") << int(psLabel);
        QTest::newRow("line") << int(psLine);
    }
    void rightPressOnTheEmptyPanelOpensThePanelMenuInEveryTool()
    {
        QFETCH(int, tool);
        panel->SetPanelState(TLPanelState(tool));
        QTest::mousePress(panel.get(), Qt::RightButton, {}, QPoint(200, 100));
        QVERIFY(panel->PanelMenu()->isVisible());
        // The menu opens with its corner at the pressed point, in screen coordinates.
        QCOMPARE(panel->PanelMenu()->pos(), panel->mapToGlobal(QPoint(200, 100)));
        QTest::mouseRelease(panel.get(), Qt::RightButton, {}, QPoint(200, 100));
        QCOMPARE(Frame()->FrameMenu, panel->PanelMenu());
    }

    void rightPressOnAnObjectOpensItsMenu()
    {
        ThreeObjects();
        auto* a = Obj(0);
        auto* b = Obj(1);
        // Nothing is selected beforehand, so this one press both selects B and opens B's menu.
        QTest::mousePress(panel.get(), Qt::RightButton, {}, QPoint(130, 30));
        QTest::mouseRelease(panel.get(), Qt::RightButton, {}, QPoint(130, 30));
        QCOMPARE(Selection(), QStringList({"Special2"}));
        QVERIFY(b->Menu()->isVisible());
        QCOMPARE(b->menuOpenedWith, b->Menu());
        CloseMenus();
        // This move without a button ends the frame's hold on the mouse, as in Click; the presses
        // here are made directly, so it has to be sent by hand.
        Move(panel.get(), QPoint(30, 30));
        // With a second object selected by the same press, no menu opens.
        QTest::mousePress(panel.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 30));
        QTest::mouseRelease(panel.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 30));
        QCOMPARE(Selection(), QStringList({"Special2", "Special1"}));
        QVERIFY(!a->Menu()->isVisible());
    }

    void doubleClickOpensTheObjectMenu()
    {
        ThreeObjects();
        auto* a = Obj(0);
        QCursor::setPos(panel->mapToGlobal(QPoint(30, 30)));
        Click(panel.get(), QPoint(30, 30));
        QTest::mouseDClick(panel.get(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(a->Menu()->isVisible());
        QVERIFY(Frame()->DoubleClicked);
        CloseMenus();
        // With two objects selected a double click on the frame opens nothing.
        Frame()->DoubleClicked = false;
        Click(panel.get(), QPoint(130, 30), Qt::ShiftModifier);
        QCOMPARE(Frame()->Count(), 2);
        // The handler is called directly with the frame as sender. With two objects selected it
        // must return without opening a menu and without setting DoubleClicked, which was reset
        // above.
        panel->ObjectDblClick(Frame());
        QVERIFY(!a->Menu()->isVisible());
        QVERIFY(!Frame()->DoubleClicked);
    }

    void hoverCursors()
    {
        ThreeObjects();
        Move(panel.get(), QPoint(130, 30));
        QCOMPARE(panel->ScreenCursor(), TCursorId::HandPoint);
        Move(panel.get(), QPoint(250, 150));
        QCOMPARE(panel->ScreenCursor(), TCursorId::Default);
        // In a drawing tool the cursor is the same over an object and over the empty panel, unlike
        // in the pointer tool above.
        panel->SetPanelState(psRectangle);
        Move(panel.get(), QPoint(130, 30));
        QCOMPARE(panel->ScreenCursor(), TCursorId::Drag);
        Move(panel.get(), QPoint(250, 150));
        QCOMPARE(panel->ScreenCursor(), TCursorId::Drag);
    }

    void dropSizes_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // Two rectangles per row: "bounds" is what the new object gets, "dropped" is what
        // DroppedObjectEvent reports, the dragged rectangle with sorted corners but without any
        // enlargement.
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("dropped");
        // A width under 25 becomes 50 and a height under 15 becomes 15, each judged on its own.
        // The click has 0 x 0 and gets 50 x 15; 20 x 40 gets 50 x 40.
        QTest::newRow("click") << QPoint(40, 40) << QPoint(40, 40) << QRect(40, 40, 50, 15)
                               << QRect(40, 40, 0, 0);
        QTest::newRow("30 x 10") << QPoint(40, 40) << QPoint(70, 50) << QRect(40, 40, 30, 15)
                                 << QRect(40, 40, 30, 10);
        QTest::newRow("20 x 40") << QPoint(40, 40) << QPoint(60, 80) << QRect(40, 40, 50, 40)
                                 << QRect(40, 40, 20, 40);
        QTest::newRow("24 x 14") << QPoint(40, 40) << QPoint(64, 54) << QRect(40, 40, 50, 15)
                                 << QRect(40, 40, 24, 14);
        // The smallest size taken as drawn; one pixel less in both directions, in the row above,
        // gives 50 x 15.
        QTest::newRow("25 x 15 stays")
            << QPoint(40, 40) << QPoint(65, 55) << QRect(40, 40, 25, 15) << QRect(40, 40, 25, 15);
        QTest::newRow("30 x 10 mirrored")
            << QPoint(70, 50) << QPoint(40, 40) << QRect(40, 40, 30, 15) << QRect(40, 40, 30, 10);
        QTest::newRow("100 x 60 up and right") << QPoint(40, 100) << QPoint(140, 40)
                                               << QRect(40, 40, 100, 60) << QRect(40, 40, 100, 60);
    }
    void dropSizes()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, bounds);
        QFETCH(QRect, dropped);
        QStringList steps;
        TPlacedObject* made = nullptr;
        TGQuillmarkPanel::TToolFactory factory;
        // Keeps the pointer in made so the test can inspect the object afterwards. The form owns
        // the object, not the test.
        factory.Create = [&](TComponent* owner) {
            steps << "create";
            made = new TPlacedObject(owner);
            return made;
        };
        factory.Prepare = [&](TGQuillmarkPanel& p, TGGraphicControl& o) {
            // Inside a lambda a failed QCOMPARE leaves only the lambda. The test is still marked
            // as failed, and the step below is then missing from the list.
            QCOMPARE(&p, panel.get());
            // After Loaded, before placing.
            steps << QString("prepare menu=%1 parent=%2")
                         .arg(int(o.Menu() != nullptr))
                         .arg(int(o.Parent() != nullptr));
        };
        // Runs last, when the object already has its name and is visible, so an editor can work on
        // a finished object.
        factory.Edit = [&](TGQuillmarkPanel&, TGGraphicControl& o) {
            steps << QString("edit %1 visible=%2").arg(o.Name()).arg(int(o.Visible()));
        };
        // The callbacks refer to locals of this function, so the registration is only usable until
        // the test returns; cleanup replaces it with an empty factory.
        TGQuillmarkPanel::RegisterToolFactory(psRectangle, factory);
        QList<QRect> events;
        panel->DroppedObjectEvent = [&](QRect r) {
            events.append(r);
            panel->SetPanelState(psPointing); // what the main window does
        };
        panel->SetPanelState(psRectangle);
        Drag(panel.get(), from, to);
        QVERIFY(made);
        // One comparison covers the order and the number of calls: each callback runs exactly once
        // per drop.
        QCOMPARE(steps,
                 QStringList({"create", "prepare menu=1 parent=0", "edit Special1 visible=1"}));
        QCOMPARE(made->Owner(), form.get());
        QCOMPARE(made->Parent(), panel.get());
        QCOMPARE(made->BoundsRect(), bounds);
        // The event carries the raw drag, so a click reports 0 x 0 even though the object became
        // 50 x 15.
        QCOMPARE(events, QList<QRect>({dropped}));
        QCOMPARE(Frame()->Count(), 0); // a new object is not selected
        QVERIFY(changes > 0);
        QCOMPARE(panel->ScreenCursor(), TCursorId::Default);
        // The new object is hooked: a click in the pointer tool selects it.
        Click(panel.get(), bounds.center());
        QCOMPARE(Selection(), QStringList({"Special1"}));
    }

    void dropInThePointerToolOrWithoutFactoryCreatesNothing()
    {
        int events = 0;
        panel->DroppedObjectEvent = [&](QRect) { ++events; };
        Drag(panel.get(), QPoint(40, 40), QPoint(100, 100));
        // In the pointer tool the drag is a rubber band, not a drop.
        QCOMPARE(events, 0);
        panel->SetPanelState(psImage); // no factory registered
        Drag(panel.get(), QPoint(40, 40), QPoint(100, 100));
        // A drawing tool reports the drop even when no factory is there to make an object.
        QCOMPARE(events, 1);
        QCOMPARE(panel->ControlCount(), 1); // only the frame
        QCOMPARE(changes, 0);
    }

    void placeObject_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("as given") << QRect(5, 6, 30, 20) << 1.0f << QRect(5, 6, 30, 20);
        // Placing has its own lower limit of 10 x 15, apart from the sizes the drawing tools
        // apply: 3 x 4 grows to 10 x 15, not to 50 x 15.
        QTest::newRow("at least 10 x 15") << QRect(5, 6, 3, 4) << 1.0f << QRect(5, 6, 10, 15);
        // The rectangle is taken as pixels on screen at the current zoom, so it is not multiplied
        // by 1.5.
        QTest::newRow("not rescaled at 150 %")
            << QRect(5, 6, 30, 20) << 1.5f << QRect(5, 6, 30, 20);
    }
    void placeObject()
    {
        QFETCH(QRect, rect);
        QFETCH(float, zoom);
        QFETCH(QRect, bounds);
        // Set before the objects exist, so their Zoom can only come from being placed.
        panel->SetZoom(zoom);
        auto* first = Make(QRect(0, 0, 20, 20));
        auto* o = Make(rect);
        QCOMPARE(first->Name(), QString("Special1"));
        QCOMPARE(o->Name(), QString("Special2"));
        QCOMPARE(o->BoundsRect(), bounds);
        QCOMPARE(o->Zoom, zoom);
        QVERIFY(o->Visible());
        // The last control is the top of the stack, so a new object lies above everything else.
        QCOMPARE(panel->Controls(panel->ControlCount() - 1), o);
        QVERIFY(changes >= 2);
    }

    void uniqueObjectName_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << QStringList() << "Special"
                               << "Special1";
        QTest::newRow("next") << QStringList({"Special1"}) << "Special"
                              << "Special2";
        // The search returns the lowest free number, not one past the highest: 3 is free although
        // 4 is taken.
        QTest::newRow("smallest gap")
            << QStringList({"Special1", "Special2", "Special4"}) << "Special"
            << "Special3";
        QTest::newRow("case does not matter") << QStringList({"SPECIAL1"}) << "Special"
                                              << "Special2";
        QTest::newRow("zero is not used") << QStringList({"Special0"}) << "Special"
                                          << "Special1";
        QTest::newRow("other prefixes") << QStringList({"Component1"}) << "Special"
                                        << "Special1";
        QStringList all, allButLast;
        // The numbers run from 1 to 1000. One list takes them all, the other leaves only 1000
        // free, which tests both sides of the upper end.
        for (int n = 1; n <= 1000; ++n) {
            all << QString("Special%1").arg(n);
            if (n < 1000)
                allButLast << QString("Special%1").arg(n);
        }
        QTest::newRow("last one free") << allButLast << "Special"
                                       << "Special1000";
        // When the numbers run out the result is an empty string, not a name with 1001.
        QTest::newRow("all 1000 taken") << all << "Special"
                                        << "";
    }
    void uniqueObjectName()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        // The names are held by bare components of the form that were never on the panel, so the
        // search has to go through the owner's components and not the panel's controls.
        for (const QString& t : taken)
            (new TComponent(form.get()))->SetName(t);
        QCOMPARE(panel->UniqueObjectName(prefix), name);
        if (!name.isEmpty())
            return;
        // With every name taken a new object stays unnamed.
        QCOMPARE(Make(QRect(10, 10, 20, 20))->Name(), QString());
    }

    void strayObjects_data()
    {
        // On a 338 x 188 panel: destroyed by PurgeObjects (only what shows
        // nothing on the label: wholly outside it, or without size), and
        // where PullObjectsInside leaves the top-left corner.
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("purged");
        QTest::addColumn<QPoint>("pulled");
        QTest::newRow("inside") << QRect(10, 10, 20, 20) << false << QPoint(10, 10);
        QTest::newRow("top at height - 10") << QRect(10, 178, 20, 20) << false << QPoint(10, 178);
        QTest::newRow("top past height - 10, still showing")
            << QRect(10, 179, 20, 20) << false << QPoint(10, 178);
        QTest::newRow("top on the last row") << QRect(10, 187, 20, 20) << false << QPoint(10, 178);
        QTest::newRow("top at the bottom edge")
            << QRect(10, 188, 20, 20) << true << QPoint(10, 178);
        QTest::newRow("left at width - 20") << QRect(318, 10, 20, 20) << false << QPoint(318, 10);
        QTest::newRow("left past width - 20") << QRect(319, 10, 20, 20) << false << QPoint(318, 10);
        QTest::newRow("left past width - 10, still showing")
            << QRect(329, 10, 20, 20) << false << QPoint(318, 10);
        QTest::newRow("left on the last column")
            << QRect(337, 10, 20, 20) << false << QPoint(318, 10);
        QTest::newRow("left at the right edge")
            << QRect(338, 10, 20, 20) << true << QPoint(318, 10);
        QTest::newRow("far out") << QRect(900, 700, 20, 20) << true << QPoint(318, 178);
        QTest::newRow("partly left and above")
            << QRect(-10, -10, 20, 20) << false << QPoint(-10, -10);
        QTest::newRow("right edge at 0") << QRect(-20, 10, 20, 20) << true << QPoint(-20, 10);
        QTest::newRow("bottom edge at 0") << QRect(10, -20, 20, 20) << true << QPoint(10, -20);
        QTest::newRow("wholly left and above")
            << QRect(-50, -40, 20, 20) << true << QPoint(-50, -40);
        QTest::newRow("no width") << QRect(10, 10, 0, 20) << true << QPoint(10, 10);
        QTest::newRow("no height") << QRect(10, 10, 20, 0) << true << QPoint(10, 10);
        QTest::newRow("one pixel") << QRect(10, 10, 1, 1) << false << QPoint(10, 10);
    }
    void strayObjects()
    {
        QFETCH(QRect, bounds);
        QFETCH(bool, purged);
        QFETCH(QPoint, pulled);
        auto place = [&]() {
            auto* keep = Make(QRect(50, 50, 20, 20));
            auto* o = Make(QRect(0, 0, 20, 20));
            o->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
            Frame()->Add(keep);
            return std::make_pair(keep, o);
        };
        auto [keep, o] = place();
        panel->PullObjectsInside();
        QCOMPARE(o->BoundsRect().topLeft(), pulled);
        QCOMPARE(o->BoundsRect().size(), bounds.size());
        QCOMPARE(keep->BoundsRect(), QRect(50, 50, 20, 20));
        QCOMPARE(Frame()->Count(), 0);
        panel->ClearObjects();
        QCOMPARE(panel->ControlCount(), 1);
        QCOMPARE(form->ComponentCount(), 0);

        auto [keep2, o2] = place();
        const std::weak_ptr<int> alive = o2->LifeToken();
        QCOMPARE(panel->PurgeObjects(), purged ? 1 : 0);
        QCOMPARE(alive.expired(), purged);
        QCOMPARE(panel->IndexOfControl(keep2), 0);
        QCOMPARE(Frame()->Count(), 0);
        QCOMPARE(form->ComponentCount(), purged ? 1 : 2);
    }

    // Zooming never changes the design: through every reachable factor and
    // back, each object shows its 100 % bounds scaled and rounded, and comes
    // back to them exactly. Nothing is reported as a change.
    void zoomKeepsTheBoundsAtFullSize()
    {
        auto* a = Make(QRect(15, 20, 40, 30));
        auto* b = Make(QRect(37, 61, 123, 17));
        changes = 0;
        const QRect fullA = a->BoundsRect(), fullB = b->BoundsRect();
        // The main window's steps: 10 % at a time, formed in wide precision.
        float zoom = 1.0f;
        auto step = [&](bool up) {
            // Each step is added in long double and then narrowed to float, so small errors pile
            // up over the run just as they do with the window's own steps. The bounds have to stay
            // exact in spite of them.
            zoom = static_cast<float>(static_cast<long double>(zoom) + (up ? 0.1L : -0.1L));
            panel->SetZoom(zoom);
            for (auto [o, full] : {std::pair{a, fullA}, std::pair{b, fullB}}) {
                // Left, top, width and height are each scaled and rounded alone. The right edge is
                // therefore not always the rounded right edge of the original. Round takes halves
                // to the even number.
                auto scaled = [&](int v) { return int(Round(double(v) * double(zoom))); };
                QCOMPARE(o->BoundsRect(), QRect(scaled(full.x()), scaled(full.y()),
                                                scaled(full.width()), scaled(full.height())));
                // The check on every step matters: bounds derived from the rounded ones of the
                // step before would drift away from the 100 % values.
                QCOMPARE(o->FullSizeBounds(), full);
                QCOMPARE(o->Zoom, zoom);
            }
        };
        // The four loops go from 1.0 down to about 0.4, up to 0.9, on to 1.4 and back to about
        // 1.0.
        for (int i = 0; i < 6; ++i)
            step(false);
        for (int i = 0; i < 5; ++i)
            step(true);
        for (int i = 0; i < 5; ++i)
            step(true);
        for (int i = 0; i < 4; ++i)
            step(false);
        // After twenty steps the sum need not be exactly 1, so the exact factor is set before
        // comparing with the original bounds.
        panel->SetZoom(1.0f);
        QCOMPARE(a->BoundsRect(), fullA);
        QCOMPARE(b->BoundsRect(), fullB);
        QCOMPARE(panel->size(), QSize(338, 188));
        QCOMPARE(changes, 0);
        // RehookObjects hands the panel's zoom to objects read in.
        panel->SetZoom(1.5f);
        // Writing the field alone changes no bounds; it leaves the object as one read from a file
        // at 100 %, out of step with the panel.
        a->Zoom = 1.0f;
        panel->RehookObjects();
        QCOMPARE(a->Zoom, 1.5f);
        QVERIFY(bool(a->OnMouseDown));
    }

    // A move or resize at a zoom sets the 100 % value of what changed from
    // the new on-screen bounds and keeps the rest; a fit an object gives
    // itself at a zoom belongs to the view and changes nothing at 100 %.
    void boundsSetAtAZoom()
    {
        auto* o = Make(QRect(15, 20, 41, 31));
        panel->SetZoom(0.7f); // 10.5 -> 10, 14, 28.7 -> 29, 21.7 -> 22
        QCOMPARE(o->BoundsRect(), QRect(10, 14, 29, 22));
        changes = 0;
        // Only left differs from the current bounds, so only left gets a new 100 % value.
        o->SetBounds(50, 14, 29, 22); // moved right
        QCOMPARE(changes, 1);
        QCOMPARE(o->FullSizeBounds(), QRect(71, 20, 41, 31)); // 50 / 0.7 = 71.4
        o->SetBounds(50, 14, 29, 40); // made taller
        QCOMPARE(o->FullSizeBounds(), QRect(71, 20, 41, 57)); // 40 / 0.7 = 57.1
        panel->SetZoom(1.0f);
        QCOMPARE(o->BoundsRect(), QRect(71, 20, 41, 57));

        panel->SetZoom(1.5f);
        QCOMPARE(o->BoundsRect(), QRect(106, 30, 62, 86)); // 106.5 -> 106, 61.5 -> 62, 85.5 -> 86
        changes = 0;
        // Goes through FitBounds instead of SetBounds: the screen size becomes 90 x 80 but no
        // change is reported and the 100 % size stays 41 x 57.
        o->Fit(106, 30, 90, 80);
        QCOMPARE(changes, 0);
        QCOMPARE(o->FullSizeBounds(), QRect(71, 20, 41, 57));
        // The comparison is with the fitted bounds, so only left counts as changed: 110 / 1.5 =
        // 73.3, giving 73. Were the width taken over as well, 90 / 1.5 would make it 60 instead of
        // 41.
        o->SetBounds(110, 30, 90, 80); // a move after the fit
        QCOMPARE(o->FullSizeBounds(), QRect(73, 20, 41, 57));
        panel->SetZoom(1.0f);
        QCOMPARE(o->BoundsRect(), QRect(73, 20, 41, 57));

        // A clone at a zoom holds the original's 100 % size.
        panel->SetZoom(0.7f);
        TGGraphicControl* copy = o->Clone();
        QVERIFY(copy);
        panel->SetZoom(1.0f);
        QCOMPARE(copy->BoundsRect().size(), o->BoundsRect().size());
        // Top is not compared, because a clone is put below its original.
        QCOMPARE(copy->Left(), o->Left());
    }

    void objectMenuItems()
    {
        auto* o = Make(QRect(20, 20, 40, 30));
        QCOMPARE(Captions(o->Menu()),
                 QStringList({"Bring To Front", "Send To Back", "Cut", "Copy", "Delete", "Clone",
                              "-", "Locked", "Unselectable", "-", "Center Vertically",
                              "Center Horizontally", "Position and Size\u2026"}));
        QCOMPARE(o->LockedMenuItem, MenuItem(o, "Locked"));
        QVERIFY(o->LockedMenuItem->isCheckable() && !o->LockedMenuItem->isChecked());
        // Loaded again builds the same thirteen items, not twenty-six.
        o->Loaded();
        QCOMPARE(o->Menu()->actions().size(), 13);
        MenuItem(o, "Locked")->trigger();
        QVERIFY(o->Locked && o->LockedMenuItem->isChecked());
        MenuItem(o, "Locked")->trigger();
        QVERIFY(!o->Locked && !o->LockedMenuItem->isChecked());
        // "Lock All" sets the flag alone; the mark follows when the menu opens.
        o->Locked = true;
        o->PopupObjectMenu(panel->mapToGlobal(QPoint(30, 30)));
        QVERIFY(o->Menu()->isVisible());
        QVERIFY(o->LockedMenuItem->isChecked());
        QCOMPARE(o->menuOpenedWith, o->Menu());
        QCOMPARE(o->menuOpenings, 1);
        CloseMenus();
        // "Unselectable" also takes the object out of the selection.
        Click(panel.get(), QPoint(30, 30));
        QCOMPARE(Frame()->Count(), 1);
        MenuItem(o, "Unselectable")->trigger();
        QVERIFY(o->Unselectable());
        QCOMPARE(Frame()->Count(), 0);
    }

    void objectMenuCentres_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("centred");
        // Panel 338 x 188: 94 - 21 div 2 = 84, 169 - 41 div 2 = 149.
        QTest::newRow("vertically")
            << "Center Vertically" << QRect(20, 30, 41, 21) << QRect(20, 84, 41, 21);
        QTest::newRow("horizontally")
            << "Center Horizontally" << QRect(20, 30, 41, 21) << QRect(149, 30, 41, 21);
        QTest::newRow("taller than the panel")
            << "Center Vertically" << QRect(20, 30, 41, 301) << QRect(20, -56, 41, 301);
    }
    void objectMenuCentres()
    {
        QFETCH(QString, item);
        QFETCH(QRect, bounds);
        QFETCH(QRect, centred);
        auto* o = Make(bounds);
        changes = 0;
        MenuItem(o, item)->trigger();
        QCOMPARE(o->BoundsRect(), centred);
        QVERIFY(changes > 0);
        // Without a design panel nothing moves.
        TControlHost other;
        o->SetParent(&other);
        o->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        MenuItem(o, item)->trigger();
        QCOMPARE(o->BoundsRect(), bounds);
        o->SetParent(panel.get());
    }

    void objectMenuStacking()
    {
        ThreeObjects();
        auto* a = Obj(0);
        auto* b = Obj(1);
        auto order = [&]() {
            QStringList names;
            for (TGGraphicControl* o : panel->LabelObjects())
                names << o->Name();
            return names;
        };
        changes = 0;
        MenuItem(a, "Bring To Front")->trigger();
        QCOMPARE(order(), QStringList({"Special2", "Special3", "Special1"}));
        QCOMPARE(changes, 1);
        Click(panel.get(), QPoint(130, 30));
        QCOMPARE(Frame()->Count(), 1);
        MenuItem(b, "Send To Back")->trigger();
        QCOMPARE(order(), QStringList({"Special2", "Special3", "Special1"}));
        QCOMPARE(Frame()->Count(), 0);
        MenuItem(a, "Send To Back")->trigger();
        QCOMPARE(order(), QStringList({"Special1", "Special2", "Special3"}));
        QCOMPARE(Frame()->Count(), 0); // sending to the back leaves nothing selected
    }

    void cloneCopiesBelowAndOnTop_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<float>("zoom");
        QTest::newRow("selected") << true << 1.0f;
        QTest::newRow("not selected") << false << 1.0f;
        QTest::newRow("selected at 150 %") << true << 1.5f;
    }
    void cloneCopiesBelowAndOnTop()
    {
        QFETCH(bool, selected);
        QFETCH(float, zoom);
        panel->SetZoom(zoom);
        ThreeObjects();
        auto* a = Obj(0);
        a->SetBounds(20, 20, 40, 30);
        a->Locked = true;
        a->Tag = 7;
        a->SetHint("hint");
        Click(panel.get(), selected ? QPoint(30, 30) : QPoint(130, 30));
        const QStringList selectionBefore = Selection();
        changes = 0;
        MenuItem(a, "Clone")->trigger();
        const std::vector<TGGraphicControl*> objects = panel->LabelObjects();
        QCOMPARE(int(objects.size()), 4);
        auto* copy = dynamic_cast<TPlacedObject*>(objects.back());
        QVERIFY(copy && copy != a);
        QCOMPARE(copy->Name(), QString("Component0"));
        QCOMPARE(copy->Owner(), form.get());
        QCOMPARE(copy->BoundsRect(), QRect(20, 45, 40, 30));
        QCOMPARE(copy->Tag, 7);
        QCOMPARE(copy->Hint(), QString("hint"));
        QVERIFY(!copy->Locked && !copy->Unselectable());
        QCOMPARE(copy->Zoom, zoom);
        QVERIFY(copy->Menu()); // the copy was loaded
        QCOMPARE(a->BoundsRect(), QRect(20, 20, 40, 30));
        QVERIFY(changes > 0);
        if (selected)
            QCOMPARE(Selection(), QStringList({"Component0"}));
        else
            QCOMPARE(Selection(), selectionBefore);
        // The copy is hooked: a click selects it.
        Click(panel.get(), QPoint(200, 150));
        Click(panel.get(), QPoint(30, 70));
        QCOMPARE(Selection(), QStringList({"Component0"}));
    }

    void objectMenuClipboard_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("selectBoth");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("onClipboard");
        QTest::newRow("copy one") << "Copy" << false << QStringList({"Special1", "Special2"}) << 1;
        QTest::newRow("cut one") << "Cut" << false << QStringList({"Special2"}) << 1;
        QTest::newRow("delete one") << "Delete" << false << QStringList({"Special2"}) << 0;
        QTest::newRow("copy the selection")
            << "Copy" << true << QStringList({"Special1", "Special2"}) << 2;
        QTest::newRow("cut the selection") << "Cut" << true << QStringList() << 2;
        QTest::newRow("delete the selection") << "Delete" << true << QStringList() << 0;
    }
    void objectMenuClipboard()
    {
        QFETCH(QString, item);
        QFETCH(bool, selectBoth);
        QFETCH(QStringList, left);
        QFETCH(int, onClipboard);
        auto* a = Make(QRect(20, 20, 40, 30));
        Make(QRect(120, 20, 40, 30));
        if (selectBoth) {
            Click(panel.get(), QPoint(30, 30));
            Click(panel.get(), QPoint(130, 30), Qt::ShiftModifier);
        }
        QFile::remove(panel->ClipboardFile());
        changes = 0;
        MenuItem(a, item)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (TGGraphicControl* o : panel->LabelObjects())
            names << o->Name();
        QCOMPARE(names, left);
        QCOMPARE(Frame()->Count(), int(selectBoth && left.size() == 2) * 2);
        QCOMPARE(changes > 0, item != "Copy");
        QCOMPARE(QFile::exists(panel->ClipboardFile()), onClipboard > 0);
        if (onClipboard == 0)
            return;
        // The clipboard file holds the objects, in selection order.
        TComponent reader;
        TControlHost host;
        const std::vector<TGraphicControl*> read =
            TGLabelObjectFiler().ReadObjects(&reader, &host, panel->ClipboardFile());
        QCOMPARE(int(read.size()), onClipboard);
        QCOMPARE(read.front()->BoundsRect(), QRect(35, 35, 40, 30)); // pasting moves 15, 15
    }

    // Every paste is taken, each further one of the same clipboard 15 pixels
    // (at 100 %) further down and right than the one before, whatever the
    // zoom. The pasted objects are the selection: a drag moves them away
    // together. A copy starts the cascade again from 15.
    void pastesCascadeAndAreSelected()
    {
        Make(QRect(20, 20, 40, 30));
        Make(QRect(120, 20, 40, 30));
        Click(panel.get(), QPoint(30, 30));
        Click(panel.get(), QPoint(130, 30), Qt::ShiftModifier);
        panel->ClipboardCommand(TClipboardOp::Copy);
        panel->SetZoom(1.5f);
        std::vector<TGraphicControl*> pasted;
        for (int n = 1; n <= 3; ++n) {
            changes = 0;
            panel->ClipboardCommand(TClipboardOp::Paste); // the clock stands still
            const std::vector<TGGraphicControl*> objects = panel->LabelObjects();
            QCOMPARE(int(objects.size()), 2 + 2 * n);
            pasted.assign(objects.end() - 2, objects.end());
            QCOMPARE(objects[objects.size() - 2]->FullSizeBounds(),
                     QRect(20 + 15 * n, 20 + 15 * n, 40, 30));
            QCOMPARE(objects.back()->FullSizeBounds(), QRect(120 + 15 * n, 20 + 15 * n, 40, 30));
            QCOMPARE(Frame()->SelectedObjects(), pasted);
            QVERIFY(bool(objects.back()->OnMouseDown)); // hooked
            QVERIFY(changes > 0);
        }
        // Shown at 150 %: (65, 65, 40, 30) scaled, halves to even.
        QCOMPARE(pasted[0]->BoundsRect(), QRect(98, 98, 60, 45));
        // A drag on one of them moves both, and nothing else.
        const QPoint from = pasted[0]->BoundsRect().center();
        Move(panel.get(), from);
        QTest::mousePress(panel.get(), Qt::LeftButton, {}, from);
        Clock().Advance(200);
        QTest::mouseMove(panel.get(), from + QPoint(15, 8));
        QTest::mouseMove(panel.get(), from + QPoint(30, 15));
        QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, from + QPoint(30, 15));
        QCOMPARE(Obj(6)->FullSizeBounds(), QRect(85, 75, 40, 30));
        QCOMPARE(Obj(7)->FullSizeBounds(), QRect(185, 75, 40, 30));
        QCOMPARE(Obj(4)->FullSizeBounds(), QRect(50, 50, 40, 30));
        QCOMPARE(Obj(0)->FullSizeBounds(), QRect(20, 20, 40, 30));
        // Copying them starts again: the next paste lands 15 from them.
        panel->ClipboardCommand(TClipboardOp::Copy);
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(int(panel->LabelObjects().size()), 10);
        QCOMPARE(Obj(8)->FullSizeBounds(), QRect(100, 90, 40, 30));
        // With nothing selected, copying leaves the clipboard and its cascade.
        Frame()->Clear();
        panel->ClipboardCommand(TClipboardOp::Copy);
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(Obj(10)->FullSizeBounds(), QRect(115, 105, 40, 30));
    }

    // The cascade starts again where the next copy would lie wholly off the
    // label, and where the clipboard was written by someone else since.
    void pasteCascadeStartsAgain()
    {
        Make(QRect(20, 20, 40, 30));
        Click(panel.get(), QPoint(30, 30));
        panel->ClipboardCommand(TClipboardOp::Copy);
        const auto lastTop = [&] { return panel->LabelObjects().back()->FullSizeBounds().top(); };
        // The label is 188 high: the eleventh copy starts at 185, still on
        // it, a twelfth would start at 200, below it.
        for (int n = 1; n <= 11; ++n)
            panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(lastTop(), 20 + 15 * 11);
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(lastTop(), 35);
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(lastTop(), 50);

        // Another window copies an object at (200, 100): its first paste
        // lands one step from it, whatever this panel pasted before.
        QFile clip(panel->ClipboardFile());
        QVERIFY(clip.open(QIODevice::ReadOnly));
        QByteArray bytes = clip.readAll();
        clip.close();
        Make(QRect(200, 100, 40, 30));
        Frame()->Clear();
        Click(panel.get(), QPoint(210, 110));
        panel->ClipboardCommand(TClipboardOp::Copy);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        const QByteArray other = clip.readAll();
        clip.close();
        // Back to this panel's clipboard, pasted twice more...
        QVERIFY(clip.open(QIODevice::WriteOnly | QIODevice::Truncate));
        clip.write(bytes);
        clip.close();
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(lastTop(), 35);
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(lastTop(), 50);
        // ...then written from outside.
        QVERIFY(clip.open(QIODevice::WriteOnly | QIODevice::Truncate));
        clip.write(other);
        clip.close();
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(panel->LabelObjects().back()->FullSizeBounds(), QRect(215, 115, 40, 30));
        panel->ClipboardCommand(TClipboardOp::Paste);
        QCOMPARE(panel->LabelObjects().back()->FullSizeBounds(), QRect(230, 130, 40, 30));
    }

    void printingLoopsReachEveryLabelObject()
    {
        std::vector<TPlacedObject::TPrintCall> calls;
        ThreeObjects();
        auto* a = Obj(0);
        auto* b = Obj(1);
        auto* u = Obj(2);
        // A control that is no label object is left out.
        auto* plain = new TGraphicControl(form.get());
        // With the panel as parent it is among the controls the loops walk over, so leaving it out
        // has to be decided by its class.
        plain->SetParent(panel.get());
        for (TPlacedObject* o : {a, b, u})
            o->printLog = &calls;
        // Moving A to the top makes the stacking order differ from the order of creation, so the
        // check below can tell which of them the loop follows.
        a->BringToFront();
        // A real page-stream report; the objects record what reached them.
        qm::TReportFiler report(300);
        panel->PrintLabel(report, 1.25, 2.5);
        // U is among the three: being unselectable does not keep an object from being printed.
        QCOMPARE(int(calls.size()), 3);
        const TPlacedObject* order[] = {b, u, a}; // bottom of the stack first
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(calls[std::size_t(i)].Object, order[i]);
            QCOMPARE(calls[std::size_t(i)].Report, &report);
            QCOMPARE(calls[std::size_t(i)].X, 1.25);
            QCOMPARE(calls[std::size_t(i)].Y, 2.5);
        }
        // One reset and two advances give different expected counts, so a mix-up of the two loops
        // would show.
        panel->ResetCounters();
        panel->AdvanceCounters();
        panel->AdvanceCounters();
        for (TPlacedObject* o : {a, b, u}) {
            QCOMPARE(o->resets, 1);
            QCOMPARE(o->nextLabels, 2);
        }
    }

    void clearObjectsDestroysEveryLabelObject()
    {
        ThreeObjects();
        // The frame now refers to an object about to be destroyed, so clearing has to empty the
        // selection as well.
        Click(panel.get(), QPoint(30, 30));
        panel->ClearObjects();
        QCOMPARE(Frame()->Count(), 0);
        QCOMPARE(panel->ControlCount(), 1);
        QCOMPARE(panel->Controls(0), Frame());
        QCOMPARE(form->ComponentCount(), 0);
    }
};

// The test class with Q_OBJECT is defined in this source file, so the moc output included below
// must follow the class definition.
QM_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
