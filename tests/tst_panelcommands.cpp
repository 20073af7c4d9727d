// The design panel's commands on a shown panel with real label objects: the
// panel menu's captions and enabling, opened by a real right press; align
// with its search start values, centring and stacking on locked objects,
// select all, the font command through its dialog; the clipboard file
// written and read at 100 % whatever the zoom, and a damaged or missing
// clipboard file.
#include "SurfaceTestSupport.h"
#include "TestSupport.h"
#include "document/StreamError.h"
#include "document/TGLabelObjectFiler.h"
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "platform/ControlHost.h"
#include "platform/TColorDrop.h"
#include "platform/TickClock.h"
#include "surface/TGHandle.h"

#include <limits>
#include <QAction>
#include <QFile>
#include <QFontDialog>
#include <QMenu>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

using qmtest::Captions;
using qmtest::CloseMenus;

QStringList EnabledItems(const QMenu* menu)
{
    QStringList enabled;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabled << qmtest::Caption(a);
    return enabled;
}

// The rectangles follow the order of the given list, so a comparison with LabelObjects() also
// depends on the stacking order staying as it was.
QList<QRect> Bounds(const std::vector<TGGraphicControl*>& objects)
{
    QList<QRect> list;
    for (const TGGraphicControl* o : objects)
        list << o->BoundsRect();
    return list;
}

} // namespace

class TestPanelCommands : public QObject
{
    Q_OBJECT
    std::unique_ptr<qmtest::TSurface> surface;
    // Counts the panel's change reports. Placing and selecting may report too, so a test that
    // checks the counter sets it to 0 right before the command it is about.
    int changes = 0;

    TGQuillmarkPanel& Panel() { return surface->panel; }
    TGHandle* Frame() { return surface->panel.SelectionFrame(); }
    // A shape placed the way a drawing tool places it (hooked, named).
    TGLabelShapes* Place(QRect r)
    {
        auto* o = new TGLabelShapes(&surface->owner);
        o->Loaded();
        Panel().PlaceObject(o, r);
        return o;
    }
    // The panel menu opened by a right press on the empty panel at p.
    QMenu* OpenMenuAt(QPoint p)
    {
        QTest::mousePress(&Panel(), Qt::RightButton, {}, p);
        QTest::mouseRelease(&Panel(), Qt::RightButton, {}, p);
        return Panel().PanelMenu();
    }

private slots:
    void initTestCase() { RegisterLabelObjects(); }
    void init()
    {
        // The clock stands still for the whole test unless the test releases it, so elapsed time
        // cannot influence a result.
        Clock().Freeze(100000);
        surface = std::make_unique<qmtest::TSurface>(338, 188);
        QVERIFY(QTest::qWaitForWindowExposed(&Panel()));
        // The file lies outside the surface and outlives it. Without the removal, a copy made by
        // an earlier row would enable Paste and satisfy the check that Cut wrote a file.
        QFile::remove(Panel().ClipboardFile());
        changes = 0;
        // Set after the window is exposed, so reports made while the surface is built and shown
        // are not counted.
        Panel().LabelChangedEvent = [this](TGBasePanel*) { ++changes; };
    }
    void cleanup()
    {
        // Menus are hidden while the panel still exists; the surface goes after them.
        CloseMenus();
        surface.reset();
        // Objects given to deleteLater are destroyed here and do not live on into the next row's
        // surface.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock().Release();
    }

    void menuItemsAreEnabledByTheSelectionTheClipboardAndTheObjects_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QStringList>("enabled");
        const QStringList always{"Mark All Selectable", "Mark All Unselectable", "Select All"};
        const QStringList selection{"Bring To Front", "Send To Back", "Cut", "Copy", "Delete",
                                    "Align Left", "Align Right", "Align Tops", "Align Bottoms",
                                    "Center Vertically", "Center Horizontally"};
        QTest::newRow("empty panel") << 0 << false << false << always;
        // Lock All and Unlock All need objects but no selection, and Paste needs only the
        // clipboard file. The empty panel above has neither, which leaves the three items that are
        // enabled in every row.
        QTest::newRow("objects, clipboard, no selection")
            << 2 << false << true
            << QStringList{"Paste", "Lock All", "Unlock All"} + always;
        QTest::newRow("selection, no clipboard")
            << 2 << true << false
            << selection + QStringList{"Lock All", "Unlock All"} + always + QStringList{"Font"};
    }
    void menuItemsAreEnabledByTheSelectionTheClipboardAndTheObjects()
    {
        QFETCH(int, objects);
        QFETCH(bool, select);
        QFETCH(bool, clipboard);
        QFETCH(QStringList, enabled);
        for (int i = 0; i < objects; ++i)
            Place(QRect(20 + 60 * i, 20, 40, 30));
        if (select)
            Panel().SelectAll();
        // A file without content is enough for this row: the menu is expected to offer Paste
        // because the file is there, without reading it.
        if (clipboard)
            qmtest::WriteBytes(Panel().ClipboardFile(), QByteArray());
        // The objects cover x 20 to 120 and y 20 to 50 at most, so (300, 150) is empty panel. The
        // row with a selection also shows that this right press leaves the selection in place.
        QMenu* menu = OpenMenuAt(QPoint(300, 150));
        QVERIFY(menu->isVisible());
        // The selection frame and the panel share one menu object, so the enabling checked below
        // holds for both.
        QCOMPARE(Frame()->FrameMenu, menu);
        QCOMPARE(Captions(menu),
                 QStringList({"Bring To Front", "Send To Back", "-", "Cut", "Copy", "Paste", "-",
                              "Delete", "-", "Align Left", "Align Right", "Align Tops",
                              "Align Bottoms", "-", "Center Vertically", "Center Horizontally",
                              "-", "Lock All", "Unlock All", "-", "Mark All Selectable",
                              "Mark All Unselectable", "Select All", "-", "Font"}));
        // The rows list their items by group, not by position. Filtering the menu's own captions
        // puts the expected names into menu order, which the list comparison needs.
        QStringList expected;
        for (const QString& c : Captions(menu))
            if (enabled.contains(c))
                expected << c;
        QCOMPARE(EnabledItems(menu), expected);
    }

    void alignSearchesFromThePanelEdges_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QList<QRect>>("before");
        QTest::addColumn<QList<QRect>>("after");
        const QList<QRect> spread{QRect(30, 40, 40, 30), QRect(100, 20, 20, 60)};
        QTest::newRow("left") << int(TAlignEdge::Left) << spread
                              << QList<QRect>{QRect(30, 40, 40, 30), QRect(30, 20, 20, 60)};
        // The rightmost edge is 100 + 20 = 120, so the object 40 wide moves to 120 - 40 = 80. Only
        // the position changes, never the size.
        QTest::newRow("right") << int(TAlignEdge::Right) << spread
                               << QList<QRect>{QRect(80, 40, 40, 30), QRect(100, 20, 20, 60)};
        QTest::newRow("tops") << int(TAlignEdge::Tops) << spread
                              << QList<QRect>{QRect(30, 20, 40, 30), QRect(100, 20, 20, 60)};
        // The lower edges are 40 + 30 = 70 and 20 + 60 = 80. The larger one wins, and the first
        // object moves to 80 - 30 = 50.
        QTest::newRow("bottoms") << int(TAlignEdge::Bottoms) << spread
                                 << QList<QRect>{QRect(30, 50, 40, 30), QRect(100, 20, 20, 60)};
        // The searches start at the panel's width and height (338 x 188) and at 0.
        QTest::newRow("left, all right of the panel")
            << int(TAlignEdge::Left) << QList<QRect>{QRect(400, 20, 40, 30), QRect(500, 60, 40, 30)}
            << QList<QRect>{QRect(338, 20, 40, 30), QRect(338, 60, 40, 30)};
        // The right edges are -60 and -40, both below the start value 0, so 0 stays the result and
        // the objects move to 0 - 40 = -40 and 0 - 20 = -20.
        QTest::newRow("right, all left of 0")
            << int(TAlignEdge::Right) << QList<QRect>{QRect(-100, 20, 40, 30), QRect(-60, 60, 20, 30)}
            << QList<QRect>{QRect(-40, 20, 40, 30), QRect(-20, 60, 20, 30)};
        QTest::newRow("tops, all below the panel")
            << int(TAlignEdge::Tops) << QList<QRect>{QRect(20, 200, 40, 30), QRect(80, 260, 40, 30)}
            << QList<QRect>{QRect(20, 188, 40, 30), QRect(80, 188, 40, 30)};
        QTest::newRow("bottoms, all above 0")
            << int(TAlignEdge::Bottoms) << QList<QRect>{QRect(20, -80, 40, 30), QRect(80, -50, 40, 20)}
            << QList<QRect>{QRect(20, -30, 40, 30), QRect(80, -20, 40, 20)};
    }
    void alignSearchesFromThePanelEdges()
    {
        QFETCH(int, edge);
        QFETCH(QList<QRect>, before);
        QFETCH(QList<QRect>, after);
        // Each object is placed inside the panel first and gets the row's rectangle through
        // SetBounds afterwards, which lets rows use positions such as 400 or -100.
        for (const QRect& r : before)
            Place(QRect(10, 10, 10, 15))->SetBounds(r.x(), r.y(), r.width(), r.height());
        // Locked objects are aligned too.
        Panel().MenuItems().LockAll->trigger();
        Panel().SelectAll();
        // Locking and selecting are done by now, so the counter shows reports from the align
        // command alone.
        changes = 0;
        // The row's edge is used as an index, so this order must match the values of TAlignEdge.
        const QAction* items[] = {Panel().MenuItems().AlignLeft, Panel().MenuItems().AlignRight,
                                  Panel().MenuItems().AlignTops, Panel().MenuItems().AlignBottoms};
        const_cast<QAction*>(items[edge])->trigger();
        QCOMPARE(Bounds(Panel().LabelObjects()), after);
        QVERIFY(changes > 0);
    }

    // Objects at the far end of the int range (a file may put them there):
    // the right and bottom edges are found without wrapping round, so the
    // others line up with the far object instead of jumping to the left or
    // top of the label.
    void alignAtTheEndOfTheIntRange_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right") << true;
        QTest::newRow("bottoms") << false;
    }
    void alignAtTheEndOfTheIntRange()
    {
        QFETCH(bool, right);
        const int far = std::numeric_limits<int>::max() - 20;
        TGLabelShapes* a = Place(QRect(10, 10, 40, 30));
        TGLabelShapes* b = Place(QRect(100, 20, 20, 60));
        if (right)
            a->SetBounds(far, 10, 40, 30);
        else
            a->SetBounds(10, far, 40, 30);
        Panel().SelectAll();
        (right ? Panel().MenuItems().AlignRight : Panel().MenuItems().AlignBottoms)->trigger();
        const int end = std::numeric_limits<int>::max();
        if (right) {
            QCOMPARE(a->Left(), end - 40);
            QCOMPARE(b->Left(), end - 20);
        } else {
            QCOMPARE(a->Top(), end - 30);
            QCOMPARE(b->Top(), end - 60);
        }
    }

    void lockedObjectsStayUnderTheMouseButNotUnderCommands()
    {
        TGLabelShapes* a = Place(QRect(20, 20, 40, 30));
        TGLabelShapes* b = Place(QRect(100, 60, 40, 30));
        Panel().MenuItems().LockAll->trigger();
        QVERIFY(a->Locked && b->Locked);
        Panel().SelectAll();
        // A drag of the frame leaves locked objects where they are.
        Clock().Release();
        // The clock was released just before, so the 200 ms wait after the press is time the panel
        // can see pass. The press at (30, 30) is inside a, and both are selected.
        QTest::mousePress(&Panel(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::qWait(200);
        QTest::mouseMove(&Panel(), QPoint(60, 50));
        QTest::mouseMove(&Panel(), QPoint(90, 70));
        QTest::mouseRelease(&Panel(), Qt::LeftButton, {}, QPoint(90, 70));
        QCOMPARE(a->BoundsRect(), QRect(20, 20, 40, 30));
        // Centring, stacking and the clipboard act on them.
        Panel().MenuItems().CenterHorizontally->trigger();
        // Half the panel's width is 338 / 2 = 169 and half the object's is 20, so both objects
        // start at 149.
        QCOMPARE(a->Left(), 169 - 20);
        QCOMPARE(b->Left(), 169 - 20);
        QCOMPARE(Panel().LabelObjects().front(), a);
        Panel().MenuItems().SendToBack->trigger();
        QCOMPARE(Frame()->Count(), 0); // Send To Back clears the selection
        // The front of the list is the backmost object. With both selected the order turns from a,
        // b to b, a, as when they are sent back one after the other.
        QCOMPARE(Panel().LabelObjects().front(), b);
        Panel().MenuItems().UnlockAll->trigger();
        QVERIFY(!a->Locked && !b->Locked);
        // Send To Back emptied the selection, and Cut works on the selection, so it has to be made
        // again.
        Panel().SelectAll();
        Panel().MenuItems().Cut->trigger();
        QVERIFY(Panel().LabelObjects().empty());
        QVERIFY(QFile::exists(Panel().ClipboardFile()));
    }

    void selectAllSkipsUnselectableObjects()
    {
        TGLabelShapes* a = Place(QRect(20, 20, 40, 30));
        TGLabelShapes* b = Place(QRect(100, 20, 40, 30));
        TGLabelShapes* c = Place(QRect(180, 20, 40, 30));
        b->SetUnselectable(true);
        Panel().MenuItems().SelectAll->trigger();
        QCOMPARE(Frame()->SelectedObjects(), (std::vector<TGraphicControl*>{a, c}));
        Panel().MenuItems().MarkAllUnselectable->trigger();
        // Objects that become unselectable also leave the current selection.
        QCOMPARE(Frame()->Count(), 0);
        Panel().MenuItems().SelectAll->trigger();
        QCOMPARE(Frame()->Count(), 0);
        Panel().MenuItems().MarkAllSelectable->trigger();
        Panel().MenuItems().SelectAll->trigger();
        // Mark All Selectable also takes back the mark that was set on b alone.
        QCOMPARE(Frame()->Count(), 3);
    }

    // The panel's Font command: the face and size go to the selected texts
    // (single and multi-line) on OK; each keeps its own colour unless the
    // user picks one in the dialog's colour drop-down, preset with the
    // panel font's colour.
    void fontGoesToEverySelectedObject_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("pickColor");
        QTest::newRow("OK") << true << false;
        QTest::newRow("OK with a colour") << true << true;
        QTest::newRow("Cancel") << false << true;
    }
    void fontGoesToEverySelectedObject()
    {
        QFETCH(bool, accept);
        QFETCH(bool, pickColor);
        auto place = [&](auto* t, QRect r, TColor color) {
            t->Loaded();
            t->Font().SetColor(color);
            Panel().PlaceObject(t, r);
            return t;
        };
        TGPLabel* a = place(new TGPLabel(&surface->owner), QRect(20, 20, 100, 30), clRed);
        TGMultiLineLabel* b =
            place(new TGMultiLineLabel(&surface->owner), QRect(20, 80, 100, 40), clBlue);
        TGPLabel* left = place(new TGPLabel(&surface->owner), QRect(20, 140, 100, 30), clMaroon);
        Place(QRect(200, 20, 40, 30)); // a shape ignores the font
        Panel().SelectAll();
        Frame()->Remove(left);
        Panel().SetFont(QFont(QStringLiteral("Liberation Serif"), 18));
        changes = 0;
        bool seen = false;
        TColor preset = clNone;
        qmtest::WhenDialogShown<QFontDialog>([&](QFontDialog* d) {
            seen = d == Panel().FontDialog();
            QCOMPARE(d->currentFont().pointSize(), 18);
            QFont f(QStringLiteral("Liberation Mono"), 24);
            f.setBold(true);
            d->setCurrentFont(f);
            auto* drop = d->findChild<TColorDrop*>(QStringLiteral("ColorDrop"));
            QVERIFY(drop && drop->isVisible());
            preset = drop->Color();
            if (pickColor)
                QTest::keyClick(drop, Qt::Key_Home); // Black
            accept ? d->accept() : d->reject();
        });
        Panel().MenuItems().Font->trigger();
        QVERIFY(seen);
        QCOMPARE(preset, TFont().Color());
        QCOMPARE(a->Font().Size(), accept ? 24 : 10);
        QCOMPARE(a->Font().Name(), accept ? QString("Liberation Mono") : QString("Arial"));
        QCOMPARE(b->Font().Size(), accept ? 24 : 10);
        QCOMPARE(b->Font().Name(), accept ? QString("Liberation Mono") : QString("Arial"));
        const bool recoloured = accept && pickColor;
        QCOMPARE(a->Font().Color(), recoloured ? clBlack : clRed);
        QCOMPARE(b->Font().Color(), recoloured ? clBlack : clBlue);
        QCOMPARE(left->Font().Size(), 10);
        QCOMPARE(left->Font().Color(), clMaroon);
        QCOMPARE(changes > 0, accept);
    }

    // A 40 x 30 shape at (10, 20) copied at 200 % lands in the clipboard file
    // at its own size, and pasted at 50 % it is the same object 15 pixels
    // lower and to the right.
    void theClipboardHoldsObjectsAtFullSize_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("panel menu") << "panel";
        QTest::newRow("object menu") << "object";
        QTest::newRow("Ctrl+C") << "key";
    }
    void theClipboardHoldsObjectsAtFullSize()
    {
        QFETCH(QString, from);
        TGLabelShapes* a = Place(QRect(10, 20, 40, 30));
        // This second object is not copied; the single object read back from the file proves that
        // only the chosen one was written.
        Place(QRect(100, 100, 40, 30));
        Panel().SetZoom(2.0f);
        QCOMPARE(a->BoundsRect(), QRect(20, 40, 80, 60));
        if (from == "object") {
            // The object's own menu is used without adding the object to the frame first, unlike
            // the other two ways, which copy the selection.
            for (QAction* item : a->Menu()->actions())
                if (item->text() == "Copy")
                    item->trigger();
        } else {
            Frame()->Add(a);
            if (from == "panel")
                Panel().MenuItems().Copy->trigger();
            else
                QTest::keyClick(&Panel(), Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(Panel().Zoom(), 2.0f);
        QCOMPARE(a->BoundsRect(), QRect(20, 40, 80, 60));
        {
            // The file is read into a separate owner and host, so these objects never join the
            // panel and the count of 3 after the paste stays valid.
            TComponent owner;
            TControlHost host;
            TLabelLayout layout;
            bool hasLayout = true;
            const auto read = TGLabelObjectFiler().ReadAnyFile(&owner, &host, Panel().ClipboardFile(),
                                                               layout, hasLayout);
            QCOMPARE(int(read.size()), 1);
            QCOMPARE(read.front()->BoundsRect(), QRect(10, 20, 40, 30));
        }
        Panel().SetZoom(0.5f);
        Frame()->Clear();
        Panel().MenuItems().Paste->trigger();
        const auto objects = Panel().LabelObjects();
        QCOMPARE(int(objects.size()), 3);
        // The list holds the two placed objects and the pasted one, which comes last and so lies
        // on top.
        TGGraphicControl* pasted = objects.back();
        QCOMPARE(pasted->Zoom, 0.5f);
        QCOMPARE(pasted->BoundsRect(), QRect(12, 18, 20, 15)); // (25, 35) halved, to even
        QCOMPARE(Frame()->Count(), 0); // pasted objects are not selected
        Panel().SetZoom(1.0f);
        // The 20 x 15 of the 50 % view grows back to 40 x 30. The position is left out of the
        // check, as it was rounded at 50 %.
        QCOMPARE(pasted->BoundsRect().size(), QSize(40, 30));
        QVERIFY(bool(pasted->OnMouseDown)); // hooked
    }

    // Texts Windows-1252 cannot hold go through the clipboard whole.
    void theClipboardKeepsEveryText()
    {
        const QString caption = QString::fromUtf8("Ελληνικά · Кириллица · 日本語 😀");
        auto* text = new TGPLabel(&surface->owner);
        text->Loaded();
        Panel().PlaceObject(text, QRect(10, 10, 200, 30));
        text->SetCaption(caption);
        text->SetHint(QString::fromUtf8("Подсказка"));
        Frame()->Add(text);
        QTest::keyClick(&Panel(), Qt::Key_C, Qt::ControlModifier);
        Frame()->Clear();
        QTest::keyClick(&Panel(), Qt::Key_V, Qt::ControlModifier);
        const auto objects = Panel().LabelObjects();
        QCOMPARE(int(objects.size()), 2);
        auto* pasted = dynamic_cast<TGPLabel*>(objects.back());
        QVERIFY(pasted && pasted != text);
        QCOMPARE(pasted->Caption(), caption);
        QCOMPARE(pasted->Hint(), QString::fromUtf8("Подсказка"));
    }

    void aMissingOrDamagedClipboardFilePastesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fails");
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("cut short in the second object") << "short" << true;
        QTest::newRow("not a transfer file") << "junk" << true;
        // Neither hangs Paste nor reads for good: only regular files are read.
        QTest::newRow("a FIFO") << "fifo" << true;
        QTest::newRow("a link to /dev/zero") << "device" << true;
    }
    void aMissingOrDamagedClipboardFilePastesNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, fails);
        TGLabelShapes* a = Place(QRect(20, 20, 40, 30));
        TGLabelShapes* b = Place(QRect(100, 20, 40, 30));
        Panel().SelectAll();
        Panel().ClipboardCommand(TClipboardOp::Copy);
        const QByteArray whole = qmtest::ReadBytes(Panel().ClipboardFile());
        QVERIFY(whole.size() > 40);
        if (file == "missing")
            QFile::remove(Panel().ClipboardFile());
        else if (file == "short")
            qmtest::WriteBytes(Panel().ClipboardFile(), whole.left(whole.size() - 12));
        else if (file == "fifo" || file == "device") {
            const QByteArray name = QFile::encodeName(Panel().ClipboardFile());
            QVERIFY(QFile::remove(Panel().ClipboardFile()));
            QCOMPARE(file == "fifo" ? ::mkfifo(name.constData(), 0600)
                                    : ::symlink("/dev/zero", name.constData()),
                     0);
        } else
            qmtest::WriteBytes(Panel().ClipboardFile(), QByteArray("not a label at all"));
        Frame()->Clear();
        const int components = surface->owner.ComponentCount();
        changes = 0;
        QString message;
        try {
            Panel().ClipboardCommand(TClipboardOp::Paste);
        } catch (const EStreamError& e) {
            message = QString::fromUtf8(e.what());
        }
        QCOMPARE(!message.isEmpty(), fails);
        if (file == "fifo" || file == "device")
            QCOMPARE(message, QStringLiteral("Cannot open file ") + Panel().ClipboardFile());
        QCOMPARE(Panel().LabelObjects(), (std::vector<TGGraphicControl*>{a, b}));
        QCOMPARE(surface->owner.ComponentCount(), components);
        QCOMPARE(changes > 0, !fails); // a missing file still reports
        QCOMPARE(Panel().Zoom(), 1.0f);
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included below,
// after the class.
QM_TEST_MAIN(TestPanelCommands)
#include "tst_panelcommands.moc"
