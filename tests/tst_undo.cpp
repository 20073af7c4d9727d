// Undo and redo on the real main window. One table runs every command of the
// object menus, the panel menu and the dialogs on a design of three objects
// (a rectangle, the object under test, a rectangle on top): the label file
// saved after Undo holds the bytes of the file saved before the command,
// after Redo those saved after it; the command is one step with its name;
// the changed mark follows the saved point. The object kinds are the drawing
// tools of the registry of object kinds (Kinds): a new kind gets the common
// rows and its tool's row by being registered, and its own menu items as
// rows of Rows.
#include "TestSupport.h"
#include "ShellTestSupport.h"
#include "SurfaceTestSupport.h"

#include "document/TClassInfo.h"
#include "document/TGLabelObjectFiler.h"
#include "layouts/TUserEditLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGBarcode.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGetBarcode.h"
#include "objects/TGetCounter.h"
#include "objects/TGetLabelText.h"
#include "objects/TGetSymbol.h"
#include "objects/TGFont3DEffects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGPLabel.h"
#include "objects/TMultiLineTextEditor.h"
#include "objects/TSuperShapeProperties.h"
#include "platform/Directories.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TickClock.h"
#include "platform/TNumEdit.h"
#include "platform/TSpinEdit.h"
#include "shell/TDesignRecords.h"
#include "shell/TQMMainScreen.h"
#include "shell/TUndoHistory.h"
#include "surface/ObjectKinds.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"

#include <algorithm>
#include <cmath>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace qm;

namespace {

// How a row's dialog is answered (before the command that opens it).
enum class TAnswer
{
    None,
    Color,
    Font,
    Effects,
    Text,
    Layout,
    Counter,
    Symbol,
    Lines,
    Properties,
    AnyDialog, // whatever dialog comes, confirmed with its default button
    // One control of the barcode dialog each.
    BarcodeSymbology,
    BarcodeData,
    BarcodeShowText,
    BarcodeBarColor,
    BarcodeBackColor,
    BarcodeTransparent,
    BarcodeErrorLevel,
    BarcodeAngle
};

// The object kinds: every registered drawing tool, named by its step in
// lower case ("round rectangle"), and how the dialog its drop opens is
// answered. A tool with an editing step has its dialog confirmed as it
// comes, unless it needs its own answer here.
struct TKind
{
    QByteArray Name;
    TLPanelState Tool;
    TAnswer Drop;
};

const std::vector<TKind>& Kinds();

// The kind its tool draws.
const TKind& KindOf(TLPanelState Tool)
{
    const auto& kinds = Kinds();
    return *std::find_if(kinds.begin(), kinds.end(),
                         [Tool](const TKind& k) { return k.Tool == Tool; });
}

const std::vector<TKind>& Kinds()
{
    static const std::vector<TKind> kinds = [] {
        RegisterLabelObjects();
        std::vector<TKind> found;
        for (const TToolKind* tool : DrawingTools()) {
            TKind kind{tool->StepName.toLower().toUtf8(), tool->Id,
                       tool->Hooks.Edit ? TAnswer::AnyDialog : TAnswer::None};
            if (kind.Name == "multi-line text")
                kind.Drop = TAnswer::Lines;
            found.push_back(kind);
        }
        return found;
    }();
    return kinds;
}

// A command: "object:PATH" is an item of the object's menu (submenus
// separated by "/"), "panel:CAPTION" an item of the panel menu with the
// object and the top rectangle selected; "drag", "nudge", "tool", "paste"
// and "layout" are the commands of those names, "insert" the tool's Insert
// menu key and then Enter; "drop" drops a picture file
// on the panel. Step: the name Undo shows; empty when the command is no
// change of the design; nullptr for the name the kind's tool has in the
// registry (the "tool" row of every kind that has no row of its own).
struct TRow
{
    const char* Kinds; // "*" for every kind, else a list such as "rectangle,round rectangle"
    const char* Command;
    TAnswer Answer;
    const char* Step;
};

const TRow Rows[] = {
    {"*", "object:Bring To Front", TAnswer::None, "Bring To Front"},
    {"*", "object:Send To Back", TAnswer::None, "Send To Back"},
    {"*", "object:Cut", TAnswer::None, "Cut"},
    {"*", "object:Delete", TAnswer::None, "Delete"},
    {"*", "object:Clone", TAnswer::None, "Clone"},
    {"*", "object:Center Vertically", TAnswer::None, "Center Vertically"},
    {"*", "object:Center Horizontally", TAnswer::None, "Center Horizontally"},
    {"*", "object:Locked", TAnswer::None, ""},
    {"*", "object:Unselectable", TAnswer::None, ""},
    {"*", "drag", TAnswer::None, "Move"},
    {"*", "nudge", TAnswer::None, "Nudge"},
    {"*", "panel:Bring To Front", TAnswer::None, "Bring To Front"},
    {"*", "panel:Send To Back", TAnswer::None, "Send To Back"},
    {"*", "panel:Cut", TAnswer::None, "Cut"},
    {"*", "panel:Delete", TAnswer::None, "Delete"},
    {"*", "panel:Align Left", TAnswer::None, "Align Left"},
    {"*", "panel:Align Right", TAnswer::None, "Align Right"},
    {"*", "panel:Align Tops", TAnswer::None, "Align Tops"},
    {"*", "panel:Align Bottoms", TAnswer::None, "Align Bottoms"},
    {"*", "panel:Center Vertically", TAnswer::None, "Center Vertically"},
    {"*", "panel:Center Horizontally", TAnswer::None, "Center Horizontally"},
    {"*", "panel:Lock All", TAnswer::None, ""},
    {"*", "panel:Mark All Unselectable", TAnswer::None, ""},
    {"*", "paste", TAnswer::None, "Paste"},
    {"*", "tool", TAnswer::None, nullptr},
    {"*", "insert", TAnswer::None, nullptr},
    {"rectangle,round rectangle", "object:Background Color", TAnswer::Color, "Background Color"},
    {"rectangle,round rectangle", "object:Line Color", TAnswer::Color, "Line Color"},
    {"rectangle,round rectangle", "object:Line Thickness/3 Point", TAnswer::None, "3 Point"},
    {"rectangle,round rectangle", "object:Transparent", TAnswer::None, "Transparent"},
    {"round rectangle", "object:Degree of Rounding/50 %", TAnswer::None, "50 %"},
    {"line", "object:Style/Vertical", TAnswer::None, "Vertical"},
    {"line", "object:Color", TAnswer::Color, "Color"},
    {"line", "object:Line Thickness/5 Point", TAnswer::None, "5 Point"},
    {"text", "object:Font", TAnswer::Font, "Font"},
    {"text", "object:3D Effects", TAnswer::Effects, "3D Effects"},
    {"text", "object:Alignment/Center", TAnswer::None, "Center"},
    {"text", "object:Background Color", TAnswer::Color, "Background Color"},
    {"text", "object:Transparent", TAnswer::None, "Transparent"},
    {"text", "object:Text", TAnswer::Text, "Text"},
    {"text,counter", "object:Rotation/90 Degrees", TAnswer::None, "90 Degrees"},
    {"counter", "object:Counter Settings", TAnswer::Counter, "Counter Settings"},
    {"counter", "object:3D Effects", TAnswer::Effects, "3D Effects"},
    {"counter", "tool", TAnswer::None, "Counter"},
    {"symbol", "object:Symbol Selector", TAnswer::Symbol, "Symbol Selector"},
    {"symbol", "tool", TAnswer::None, "Symbol"},
    {"multi-line text", "object:Text", TAnswer::Lines, "Text"},
    {"multi-line text", "object:Word Wrap", TAnswer::None, "Word Wrap"},
    {"multi-line text", "object:Alignment/Center", TAnswer::None, "Center"},
    {"multi-line text", "tool", TAnswer::None, "Multi-line Text"},
    {"clip art", "object:Stretch to Fit", TAnswer::None, "Stretch to Fit"},
    {"clip art", "object:AutoSize", TAnswer::None, "AutoSize"},
    {"supershape", "object:Properties", TAnswer::Properties, "Properties"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeSymbology,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeData,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeShowText,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeBarColor,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeBackColor,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeTransparent,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeErrorLevel,
     "Barcode Properties\u2026"},
    {"barcode", "object:Barcode Properties\u2026", TAnswer::BarcodeAngle,
     "Barcode Properties\u2026"},
    {"supershape", "tool", TAnswer::None, "SuperShape"},
    {"clip art", "tool", TAnswer::None, "Clip Art"},
    {"clip art", "drop", TAnswer::None, "Clip Art"},
    {"text", "panel:Font", TAnswer::Font, "Font"},
    {"rectangle", "tool", TAnswer::None, "Rectangle"},
    {"text", "tool", TAnswer::None, "Text"},
    {"rectangle", "layout", TAnswer::Layout, "Change Label Layout"},
};

QAction* FindItem(QMenu* menu, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; menu && i < parts.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : menu->actions())
            if (qmtest::Caption(a) == parts[i])
                found = a;
        if (!found)
            return nullptr;
        if (i + 1 == parts.size())
            return found;
        menu = found->menu();
    }
    return nullptr;
}

// Change is false for the dialog a drop opens: it is confirmed as it comes
// (a multi-line text gets one line, since an empty one is dropped at save),
// so that the same dialog opened again by a row's command changes something.
void Answer(TAnswer answer, bool Change = true)
{
    switch (answer) {
    case TAnswer::None:
        break;
    case TAnswer::Color:
        qmtest::WhenDialogShown<QColorDialog>([](QColorDialog* d) {
            d->setCurrentColor(QColor(200, 30, 40));
            d->accept();
        });
        break;
    case TAnswer::Font:
        qmtest::WhenDialogShown<QFontDialog>([](QFontDialog* d) {
            d->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 20));
            d->accept();
        });
        break;
    case TAnswer::Effects:
        qmtest::WhenDialogShown<TGFont3DEffects>([](TGFont3DEffects* d) {
            d->ShadowDepthCombo->setCurrentIndex(4);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::Text:
        qmtest::WhenDialogShown<TGetLabelText>([Change](TGetLabelText* d) {
            if (Change)
                d->Edit1->setText(QStringLiteral("Changed"));
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::Counter:
        qmtest::WhenDialogShown<TGetCounter>([Change](TGetCounter* d) {
            if (Change) {
                d->TextBefore->setText(QStringLiteral("No. "));
                d->LeadingZeros->SetValue(3);
            }
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::Symbol:
        qmtest::WhenDialogShown<TGetSymbol>([Change](TGetSymbol* d) {
            if (Change)
                d->SymbolList->setCurrentRow(40);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::Lines:
        qmtest::WhenDialogShown<TMultiLineTextEditor>([Change](TMultiLineTextEditor* d) {
            d->Memo->setPlainText(Change ? QStringLiteral("First line\nSecond") : QStringLiteral("Drawn"));
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::Properties:
        qmtest::WhenDialogShown<TSuperShapeProperties>([](TSuperShapeProperties* d) {
            d->ShapeCombo->setCurrentIndex(d->ShapeCombo->count() - 1);
            d->ShadowDepthSpinner->SetValue(6);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::AnyDialog:
        qmtest::WhenDialogShown<QDialog>([](QDialog* d) {
            const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
            const auto ok = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* b) { return b->isDefault(); });
            if (ok != buttons.end())
                QTest::mouseClick(*ok, Qt::LeftButton);
            else
                d->accept();
        });
        break;
    case TAnswer::BarcodeSymbology:
    case TAnswer::BarcodeData:
    case TAnswer::BarcodeShowText:
    case TAnswer::BarcodeBarColor:
    case TAnswer::BarcodeBackColor:
    case TAnswer::BarcodeTransparent:
    case TAnswer::BarcodeErrorLevel:
    case TAnswer::BarcodeAngle:
        qmtest::WhenDialogShown<TGetBarcode>([answer](TGetBarcode* d) {
            switch (answer) {
            case TAnswer::BarcodeSymbology:
                d->SymbologyCombo->setCurrentIndex(bcQRCode);
                break;
            case TAnswer::BarcodeData:
                d->DataEdit->selectAll();
                QTest::keyClicks(d->DataEdit, QStringLiteral("CHANGED-42"));
                break;
            case TAnswer::BarcodeShowText:
                QTest::mouseClick(d->ShowTextCheck, Qt::LeftButton);
                break;
            case TAnswer::BarcodeTransparent:
                QTest::mouseClick(d->TransparentCheck, Qt::LeftButton);
                break;
            case TAnswer::BarcodeErrorLevel:
                d->ErrorLevelCombo->setCurrentIndex(elHigh);
                break;
            case TAnswer::BarcodeAngle:
                d->AngleCombo->setCurrentIndex(1);
                break;
            case TAnswer::BarcodeBarColor:
            case TAnswer::BarcodeBackColor: {
                QPushButton* button =
                    answer == TAnswer::BarcodeBarColor ? d->BarColorButton : d->BackColorButton;
                qmtest::WhenDialogShown<QColorDialog>([](QColorDialog* c) {
                    c->setCurrentColor(QColor(200, 30, 40));
                    c->accept();
                });
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
            default:
                break;
            }
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        break;
    case TAnswer::Layout:
        qmtest::WhenDialogShown<TUserEditLabelLayout>([](TUserEditLabelLayout* d) {
            QTest::mouseClick(d->elblwidth, Qt::LeftButton);
            d->elblwidth->setFocus();
            QTest::keyClick(d->elblwidth, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->elblwidth, QStringLiteral("1.5"));
            QTest::keyClick(d->elblwidth, Qt::Key_Tab);
            QTest::mouseClick(d->OKButton, Qt::LeftButton);
        });
        break;
    }
}

// Drags out an object with a tool, as a user does, answering the dialog
// the drop opens.
void Draw(TQMMainScreen& w, QToolButton* tool, QRect r, TAnswer drop = TAnswer::None)
{
    Answer(drop, false);
    QTest::mouseClick(tool, Qt::LeftButton);
    QTest::mousePress(w.LabelPanel, Qt::LeftButton, {}, r.topLeft());
    QTest::mouseMove(w.LabelPanel, r.bottomRight());
    QTest::mouseRelease(w.LabelPanel, Qt::LeftButton, {}, r.bottomRight());
}

using qmtest::Click;

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

    // The label file the window saves of the design as it stands.
    QByteArray Saved(TQMMainScreen& w)
    {
        w.LabelPanel->Repaint(); // a text settles its size at its first paint
        const QString file = QDir(UserDirectory()).filePath(QStringLiteral("now.qm"));
        w.SaveLabelFile(file);
        return qmtest::ReadBytes(file);
    }

    // The design the history captures now, from the records it kept, is to
    // the byte a whole write of the design as it stands: no kept record is
    // out of date.
    static bool CapturedAsWritten(TQMMainScreen& w)
    {
        const QByteArray captured = w.CurrentDesign().Design;
        const QByteArray whole =
            TGLabelObjectFiler::LabelFileBytes(w.LabelPanel, StoredLayout(w.CurrentLayout));
        if (captured == whole)
            return true;
        qsizetype at = 0;
        while (at < captured.size() && at < whole.size() && captured[at] == whole[at])
            ++at;
        qWarning("captured %lld bytes, a whole write %lld; they part at byte %lld",
                 qlonglong(captured.size()), qlonglong(whole.size()), qlonglong(at));
        return false;
    }

    // The table's rows, each with every kind it names; OnlyCommands leaves
    // out what has no command (a drag, a nudge run) and what is no step.
    static void AddRows(bool OnlyCommands)
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        const auto listed = [](const TRow& row, const QByteArray& kind) {
            return QByteArray(row.Kinds).split(',').contains(kind);
        };
        for (int k = 0; k < int(Kinds().size()); ++k)
            for (int r = 0; r < int(std::size(Rows)); ++r) {
                const TRow& row = Rows[r];
                const QByteArray& name = Kinds()[std::size_t(k)].Name;
                const QString command = QString::fromLatin1(row.Command);
                if (OnlyCommands && (command == QLatin1String("drag") ||
                                     command == QLatin1String("nudge") || (row.Step && !*row.Step)))
                    continue;
                if (!row.Step &&
                    std::any_of(std::begin(Rows), std::end(Rows), [&](const TRow& own) {
                        return own.Step && qstrcmp(own.Command, row.Command) == 0 &&
                               listed(own, name);
                    }))
                    continue; // the kind's own row names the step
                if (qstrcmp(row.Kinds, "*") == 0 || listed(row, name))
                    QTest::addRow("%s: %s", name.constData(), row.Command) << k << r;
            }
    }

    // The design a row's command runs on: a bottom rectangle, the object
    // under test, a top rectangle, all on the default label (252 x 96),
    // saved as a file (the saved point); for "paste" the object is copied.
    void DrawRowDesign(TQMMainScreen& w, const TKind& k, const TRow& r)
    {
        TGQuillmarkPanel* panel = w.LabelPanel;
        Draw(w, w.ToolButton(psRectangle), QRect(150, 5, 50, 30));
        Draw(w, w.ToolButton(k.Tool), QRect(10, 30, 90, 40), k.Drop);
        Draw(w, w.ToolButton(psRectangle), QRect(160, 50, 60, 30));
        QCOMPARE(int(panel->LabelObjects().size()), 3);
        TGGraphicControl* object = panel->LabelObjects()[1];
        QCOMPARE(object->Name(), QStringLiteral("Special2"));
        const QString file = QDir(LabelDirectory()).filePath(QStringLiteral("undo.qm"));
        w.SaveLabelFile(file);
        w.CurrentFileName = file;
        w.mnuSaveClick();
        QVERIFY(!w.ChangesMade);
        if (QLatin1String(r.Command) == QLatin1String("paste")) {
            Click(panel, object->BoundsRect().center());
            panel->ClipboardCommand(TClipboardOp::Copy);
        }
    }

    // Answers the row's dialog and runs its command on DrawRowDesign's
    // design, without running the event loop after it.
    void RunRowCommand(TQMMainScreen& w, const TKind& k, const TRow& r)
    {
        TGQuillmarkPanel* panel = w.LabelPanel;
        const QString command = QString::fromUtf8(r.Command);
        TGGraphicControl* object = panel->LabelObjects()[1];
        TGGraphicControl* top = panel->LabelObjects()[2];
        const QRect objectBounds = object->BoundsRect();
        Answer(r.Answer);
        if (command.startsWith(QLatin1String("object:"))) {
            QAction* item = FindItem(object->Menu(), command.mid(7));
            QVERIFY(item);
            item->trigger();
        } else if (command.startsWith(QLatin1String("panel:"))) {
            // The top rectangle first, so that restacking in selection order
            // changes the order.
            Click(panel, top->BoundsRect().center());
            Click(panel, objectBounds.center(), Qt::ShiftModifier);
            QCOMPARE(panel->SelectionFrame()->Count(), 2);
            QAction* item = FindItem(panel->PanelMenu(), command.mid(6));
            QVERIFY(item);
            item->trigger();
        } else if (command == QLatin1String("drag")) {
            Clock().Freeze(300000);
            Click(panel, objectBounds.center());
            Clock().Advance(500);
            QTest::mousePress(panel, Qt::LeftButton, {}, objectBounds.center());
            Clock().Advance(200);
            QTest::mouseMove(panel, objectBounds.center() + QPoint(10, 5));
            QTest::mouseMove(panel, objectBounds.center() + QPoint(20, 10));
            Clock().Advance(200);
            QTest::mouseRelease(panel, Qt::LeftButton, {}, objectBounds.center() + QPoint(20, 10));
            Clock().Release();
        } else if (command == QLatin1String("nudge")) {
            Clock().Freeze(300000);
            Click(panel, objectBounds.center());
            for (int i = 0; i < 3; ++i) { // three nudges within a second are one step
                QTest::keyClick(panel, Qt::Key_Right);
                QCoreApplication::processEvents();
                Clock().Advance(300);
            }
            Clock().Release();
        } else if (command == QLatin1String("paste")) {
            panel->PasteTick = 0;
            w.mnuPaste->trigger();
        } else if (command == QLatin1String("tool")) {
            Draw(w, w.ToolButton(k.Tool), QRect(110, 60, 35, 20), k.Drop);
        } else if (command == QLatin1String("insert")) {
            // The key chooses the tool; Enter makes its object at the
            // centre, through its dialog as a click does.
            QAction* item = w.InsertItem(k.Tool);
            QVERIFY(item);
            w.activateWindow(); // a shortcut needs the window active, as after a dialog
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keySequence(&w, item->shortcut());
            QCOMPARE(panel->PanelState(), k.Tool);
            Answer(k.Drop, false);
            panel->setFocus();
            QTest::keyClick(panel, Qt::Key_Return);
            QCOMPARE(int(panel->LabelObjects().size()), 4);
            const TGGraphicControl* made = panel->LabelObjects().back();
            const auto kind =
                std::find_if(ObjectKinds().begin(), ObjectKinds().end(), [&](const TObjectKind& o) {
                    for (const TToolKind& t : o.Tools)
                        if (t.Id == k.Tool)
                            return true;
                    return false;
                });
            QVERIFY(kind != ObjectKinds().end());
            QCOMPARE(made->ClassInfo().ClassName(), kind->Class->ClassName());
            QCOMPARE(made->BoundsRect().topLeft(),
                     QPoint((254 - 50) / 2, (96 - 15) / 2)); // centred
            QCOMPARE(panel->PanelState(), psPointing);
        } else if (command == QLatin1String("drop")) {
            const QString picture =
                QDir(qEnvironmentVariable("QM_TEST_DATA"))
                    .filePath(QStringLiteral("pictures/bmp/bmpsuite-g-rgb24.bmp"));
            QVERIFY(qmtest::DropUrls(&w, panel->mapTo(&w, QPoint(110, 60)),
                                     {QUrl::fromLocalFile(picture)}));
        } else if (command == QLatin1String("layout")) {
            w.mnuChangeUserDefinedLayout->trigger();
        }
    }

private slots:
    void init() { qmtest::FreshStart(); }

    void everyCommandIsOneStepThatUndoesToTheBytesBefore_data() { AddRows(false); }
    void everyCommandIsOneStepThatUndoesToTheBytesBefore()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        const TKind& k = Kinds()[std::size_t(kind)];
        const TRow& r = Rows[row];
        const QString command = QString::fromUtf8(r.Command);
        qmtest::TBoxWatcher boxes; // the start's printer notice
        auto w = qmtest::StartMainWindow();
        TGQuillmarkPanel* panel = w->LabelPanel;
        DrawRowDesign(*w, k, r);
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = Saved(*w);
        QVERIFY(CapturedAsWritten(*w));
        const int steps = w->UndoHistory().StepCount();

        RunRowCommand(*w, k, r);
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents(); // steps made outside a command end here
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(CapturedAsWritten(*w));
        const QByteArray after = Saved(*w);
        const QString step = r.Step ? QString::fromUtf8(r.Step) : FindTool(k.Tool)->StepName;
        if (step.isEmpty()) {
            // Locks and selectability are kept by the window, not stored.
            QCOMPARE(after, before);
            QCOMPARE(w->UndoHistory().StepCount(), steps);
            return;
        }
        QVERIFY(after != before);
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo ") + step);
        QVERIFY(w->mnuUndo->isEnabled());
        QVERIFY(!w->mnuRedo->isEnabled());
        QVERIFY(w->ChangesMade);

        // Undo by its key: back to the saved file's bytes, and unchanged.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Saved(*w), before);
        QVERIFY(CapturedAsWritten(*w));
        QVERIFY(!w->ChangesMade);
        QCOMPARE(w->mnuRedo->text(), QStringLiteral("Redo ") + step);
        QVERIFY(w->mnuRedo->isEnabled());
        // The objects keep their names.
        QCOMPARE(panel->LabelObjects()[1]->Name(), QStringLiteral("Special2"));
        // Redo by its key.
        QTest::keyClick(panel, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Saved(*w), after);
        QVERIFY(CapturedAsWritten(*w));
        QVERIFY(w->ChangesMade);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo ") + step);
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
    }

    // A command's step is named and recorded before control is back in the
    // event loop: right after the command's call the history holds it, and
    // the loop finds nothing left to record. Only what has no command (a
    // drag, a nudge run) waits for the loop.
    void everyCommandRecordsItsStepBeforeTheEventLoop_data() { AddRows(true); }
    void everyCommandRecordsItsStepBeforeTheEventLoop()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        const TRow& r = Rows[row];
        const TKind& k = Kinds()[std::size_t(kind)];
        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        DrawRowDesign(*w, k, r);
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        const int steps = w->UndoHistory().StepCount();
        RunRowCommand(*w, k, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
        const QString step = r.Step ? QString::fromUtf8(r.Step) : FindTool(k.Tool)->StepName;
        QCOMPARE(w->UndoHistory().UndoName(), step);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo ") + step);
        QVERIFY(w->ChangesMade);
        QCoreApplication::processEvents();
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
    }

    // A command that returns early (its dialog cancelled) records nothing
    // and leaves no step open behind it: the next drag is recorded from the
    // event loop as "Move", under no other name.
    void aCommandThatReturnsEarlyLeavesNoStepOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("an object menu item") << "object:Line Color";
        QTest::newRow("the panel's Font") << "panel:Font";
        QTest::newRow("a change of layout") << "layout";
    }
    void aCommandThatReturnsEarlyLeavesNoStepOpen()
    {
        QFETCH(QString, command);
        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        TGQuillmarkPanel* panel = w->LabelPanel;
        const TRow cancelled{"*", "", TAnswer::None, ""};
        const QByteArray commandName = command.toLatin1();
        TRow row = cancelled;
        row.Command = commandName.constData();
        DrawRowDesign(*w, KindOf(psRectangle), row);
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        const int steps = w->UndoHistory().StepCount();
        const QString undoText = w->mnuUndo->text();
        // Every dialog these commands open is cancelled.
        qmtest::WhenDialogShown<QDialog>([](QDialog* d) { d->reject(); });
        RunRowCommand(*w, KindOf(psRectangle), row);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w->UndoHistory().StepCount(), steps);
        QCoreApplication::processEvents();
        QCOMPARE(w->UndoHistory().StepCount(), steps);
        QCOMPARE(w->mnuUndo->text(), undoText);
        const auto drag = std::find_if(std::begin(Rows), std::end(Rows), [](const TRow& r) {
            return QLatin1String(r.Command) == QLatin1String("drag");
        });
        QVERIFY(drag != std::end(Rows));
        Click(panel, QPoint(240, 90)); // the empty panel: nothing selected
        RunRowCommand(*w, KindOf(psRectangle), *drag);
        QCoreApplication::processEvents();
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Move"));
    }

    // A new user's session: draw, move, align, delete, paste, give a text 3D
    // effects, change the layout; then undo every step back to the empty
    // design and redo them all. The screen and the saved file at each point
    // are what they were.
    void undoEverythingAndRedoItAll()
    {
        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        TGQuillmarkPanel* panel = w->LabelPanel;
        struct TPoint
        {
            QByteArray File;
            QImage Screen;
            QString Step;
        };
        QList<TPoint> points;
        auto note = [&]() {
            QCoreApplication::processEvents();
            const QByteArray file = Saved(*w);
            QVERIFY(CapturedAsWritten(*w));
            points.append({file, panel->grab().toImage(), w->mnuUndo->text()});
        };
        auto same = [&](int i) {
            QCOMPARE(Saved(*w), points[i].File);
            QVERIFY(CapturedAsWritten(*w));
            QCOMPARE(panel->grab().toImage(), points[i].Screen);
            QCOMPARE(w->mnuUndo->text(), points[i].Step);
        };
        note();
        Draw(*w, w->ToolButton(psRectangle), QRect(10, 10, 50, 30));
        note();
        Draw(*w, w->ToolButton(psLabel), QRect(80, 40, 100, 40), TAnswer::Text);
        note();
        TGGraphicControl* rect = panel->LabelObjects()[0];
        TGGraphicControl* text = panel->LabelObjects()[1];
        Clock().Freeze(400000);
        Click(panel, QPoint(30, 20));
        Clock().Advance(500);
        QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(30, 20));
        Clock().Advance(200);
        QTest::mouseMove(panel, QPoint(40, 30));
        QTest::mouseMove(panel, QPoint(50, 40));
        Clock().Advance(200);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(50, 40));
        Clock().Release();
        note();
        QCOMPARE(rect->BoundsRect().topLeft(), QPoint(30, 30));
        w->mnuSelectAll->trigger();
        panel->MenuItems().AlignTops->trigger(); // side by side, both at the top 30
        QCOMPARE(text->Top(), 30);
        note();
        Click(panel, QPoint(240, 90)); // the empty panel: nothing selected
        Click(panel, rect->BoundsRect().center());
        QCOMPARE(panel->SelectionFrame()->SelectedObjects(), (std::vector<TGraphicControl*>{rect}));
        w->mnuCopy->trigger();
        w->mnuDeleteObjects->trigger();
        note();
        panel->PasteTick = 0;
        w->mnuPaste->trigger();
        note();
        Answer(TAnswer::Effects);
        FindItem(static_cast<TGGraphicControl*>(text)->Menu(), QStringLiteral("3D Effects"))
            ->trigger();
        note();
        Answer(TAnswer::Layout);
        w->mnuChangeUserDefinedLayout->trigger();
        note();
        QCOMPARE(points.size(), 9);
        for (int i = 1; i < points.size(); ++i)
            QVERIFY2(points[i].File != points[i - 1].File, qPrintable(points[i].Step));
        QCOMPARE(points.last().Step, QStringLiteral("Undo Change Label Layout"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (int i = points.size() - 2; i >= 0; --i) {
            w->mnuUndo->trigger();
            same(i);
        }
        QVERIFY(!w->mnuUndo->isEnabled());
        QVERIFY(panel->LabelObjects().empty());
        QVERIFY(!w->ChangesMade); // back at the design the window started with
        for (int i = 1; i < points.size(); ++i) {
            w->mnuRedo->trigger();
            same(i);
            QVERIFY(w->ChangesMade);
        }
        QVERIFY(!w->mnuRedo->isEnabled());
        // The same two items head the panel menu; Redo has both its keys.
        QCOMPARE(panel->PanelMenu()->actions().mid(0, 2), (QList<QAction*>{w->mnuUndo, w->mnuRedo}));
        QVERIFY(panel->PanelMenu()->actions().at(2)->isSeparator());
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Z, Qt::ControlModifier);
        same(points.size() - 2);
        QTest::keyClick(panel, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        same(points.size() - 1);
        // Cancel starts the history again.
        boxes.SetAnswer(QMessageBox::Yes);
        w->CancelButtonClick();
        QVERIFY(!w->mnuUndo->isEnabled() && !w->mnuRedo->isEnabled());
        QCOMPARE(w->UndoHistory().StepCount(), 0);
    }

    // Undo leaves the zoom as the user set it after the step, and the
    // selection where its objects exist again; the objects keep their names.
    void zoomAndSelectionStayAsTheUserHasThem()
    {
        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        TGQuillmarkPanel* panel = w->LabelPanel;
        Draw(*w, w->ToolButton(psRectangle), QRect(10, 10, 40, 20));
        Draw(*w, w->ToolButton(psRectangle), QRect(100, 50, 40, 20));
        const QRect drawn = panel->LabelObjects()[0]->BoundsRect();
        Click(panel, QPoint(20, 20));
        panel->MenuItems().CenterHorizontally->trigger();
        QCOMPARE(panel->LabelObjects()[0]->Left(), panel->Width() / 2 - drawn.width() / 2);
        QCoreApplication::processEvents();
        for (int i = 0; i < 5; ++i)
            w->ZoomSpinnerUpClick();
        QCOMPARE(panel->Zoom(), 1.5f);
        QCOMPARE(w->UndoHistory().StepCount(), 3); // zooming is no step
        QVERIFY(CapturedAsWritten(*w));
        Click(panel, QPoint(160, 90)); // the second rectangle, at 150 %
        QCOMPARE(panel->SelectionFrame()->Count(), 1);
        w->mnuUndo->trigger();
        QCOMPARE(panel->Zoom(), 1.5f);
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("150%"));
        const std::vector<TGGraphicControl*> objects = panel->LabelObjects();
        QCOMPARE(objects[0]->Name(), QStringLiteral("Special1"));
        // Shown at 150 % (within the pixel the rescaling rounds).
        const QRect shown = objects[0]->BoundsRect();
        const int got[] = {shown.x(), shown.y(), shown.width(), shown.height()};
        const int was[] = {drawn.x(), drawn.y(), drawn.width(), drawn.height()};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(got[i] - was[i] * 1.5) <= 1.0, qPrintable(QString::number(got[i])));
        QCOMPARE(objects[0]->Zoom, 1.5f);
        QCOMPARE(panel->SelectionFrame()->SelectedObjects(), (std::vector<TGraphicControl*>{objects[1]}));
        QCOMPARE(objects[1]->Name(), QStringLiteral("Special2"));
        QVERIFY(CapturedAsWritten(*w));
        // The restored objects are hooked: a click selects the first.
        Click(panel, QPoint(30, 25));
        QCOMPARE(panel->SelectionFrame()->SelectedObjects(), (std::vector<TGraphicControl*>{objects[0]}));
    }

    // A step writes again only the records of the objects that may have
    // changed and keeps the others from the step before; the bytes are a
    // whole write's whatever the change. Four objects; the change, and how
    // many records the next capture writes.
    void keptRecordsAreWrittenAgainOnlyForWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("bytesChange");
        QTest::newRow("nothing") << "nothing" << 0 << false;
        QTest::newRow("a move") << "move" << 1 << true;
        QTest::newRow("a new name, unreported") << "rename" << 1 << true;
        QTest::newRow("the held font") << "font" << 1 << true;
        QTest::newRow("the held brush, unreported") << "brush" << 1 << true;
        QTest::newRow("a report held back (a counter's number)") << "next label" << 1 << true;
        QTest::newRow("a panel report: the selected objects") << "panel report" << 2 << false;
        QTest::newRow("restacking the selected one") << "restack" << 1 << true;
        QTest::newRow("a deletion") << "delete" << 0 << true;
        QTest::newRow("a new object") << "new" << 1 << true;
        QTest::newRow("a zoom") << "zoom" << 4 << true;
        QTest::newRow("written again at every capture") << "forget" << 4 << false;
    }
    void keptRecordsAreWrittenAgainOnlyForWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(int, written);
        QFETCH(bool, bytesChange);
        qmtest::TSurface s(300, 120);
        auto* shape = s.Add<TGLabelShapes>(10, 10, 40, 30);
        auto* text = s.Add<TGPLabel>(60, 10, 100, 30);
        auto* counter = s.Add<TGCounterLabel>(10, 60, 100, 30);
        auto* line = s.Add<TGLineShape>(200, 10, 60, 40);
        int n = 0;
        for (TGGraphicControl* o : s.panel.LabelObjects())
            o->SetName(QStringLiteral("Object%1").arg(++n));
        s.panel.RehookObjects(); // as the panel hooks what it places or reads
        text->SetCaption(QStringLiteral("Text"));
        counter->SetRepeatEach(1);
        s.Image(); // the objects settle at their first paint
        const TLabelLayout layout = DefaultLabelLayout();
        TDesignRecords records;
        const QByteArray first = records.LabelFileBytes(s.panel, layout);
        QCOMPARE(first, TGLabelObjectFiler::LabelFileBytes(&s.panel, layout));
        QCOMPARE(records.Written(), 4);
        TGHandle* frame = s.panel.SelectionFrame();
        if (change == "move") {
            shape->SetLeft(shape->Left() + 3);
        } else if (change == "rename") {
            line->SetName(QStringLiteral("Renamed"));
        } else if (change == "font") {
            text->Font().SetSize(24);
        } else if (change == "brush") {
            shape->Brush().SetColor(clBlack);
        } else if (change == "next label") {
            counter->NextLabel();
        } else if (change == "panel report") {
            frame->Add(shape);
            frame->Add(line);
            s.panel.NotifyLabelChanged();
        } else if (change == "restack") {
            frame->Add(shape);
            s.panel.BringSelectionToFront();
        } else if (change == "delete") {
            frame->Add(text);
            s.panel.ClipboardCommand(TClipboardOp::Delete);
        } else if (change == "new") {
            s.Add<TGLabelShapes>(100, 60, 30, 30)->SetName(QStringLiteral("Object5"));
        } else if (change == "zoom") {
            s.panel.SetZoom(1.5f);
        } else if (change == "forget") {
            records.Clear();
        }
        const QByteArray now = records.LabelFileBytes(s.panel, layout);
        QCOMPARE(now, TGLabelObjectFiler::LabelFileBytes(&s.panel, layout));
        QCOMPARE(records.Written(), written);
        QCOMPARE(now != first, bytesChange);
        // Read back into an emptied panel, the bytes give the design again.
        s.panel.ClearObjects();
        TLabelLayout read;
        bool hasLayout = false;
        TGLabelObjectFiler filer;
        filer.KeepNames = true;
        filer.ReadAnyStream(&s.owner, &s.panel, now, read, hasLayout);
        QVERIFY(hasLayout);
        QCOMPARE(TGLabelObjectFiler::LabelFileBytes(&s.panel, layout), now);
    }

    // The history keeps at least 100 steps, drops the oldest beyond its step
    // count or its memory, and loses the saved point with its state.
    void theHistoryIsBounded_data()
    {
        QTest::addColumn<int>("maxSteps");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("kept");
        QTest::newRow("defaults") << TUndoHistory::DefaultMaxSteps << TUndoHistory::DefaultMaxBytes << 150;
        QTest::newRow("100 steps") << 100 << TUndoHistory::DefaultMaxBytes << 100;
        QTest::newRow("memory") << 1000 << qint64(40 * 1000) << 38;
    }
    void theHistoryIsBounded()
    {
        QFETCH(int, maxSteps);
        QFETCH(qint64, maxBytes);
        QFETCH(int, kept);
        QVERIFY(TUndoHistory::DefaultMaxSteps >= 100);
        auto state = [](int n) {
            TUndoHistory::TState s;
            s.Design = QByteArray(1000, char('a' + n % 26)) + QByteArray::number(n);
            return s;
        };
        TUndoHistory h(maxSteps, maxBytes);
        h.Reset(state(0), true);
        for (int i = 1; i <= 150; ++i)
            QVERIFY(h.Record(state(i), QStringLiteral("Step %1").arg(i)));
        QVERIFY(!h.Record(state(150), QStringLiteral("Again"))); // nothing changed
        QCOMPARE(h.StepCount(), kept);
        QVERIFY(h.Size() <= maxBytes);
        QCOMPARE(h.UndoName(), QStringLiteral("Step 150"));
        int undone = 0;
        while (h.CanUndo()) {
            h.Undo();
            ++undone;
        }
        QCOMPARE(undone, kept);
        QCOMPARE(h.AtSavedPoint(), kept == 150); // the saved first state is gone unless all were kept
        QCOMPARE(h.RedoName(), QStringLiteral("Step %1").arg(150 - kept + 1));
    }

    // Nudges of one selection less than a second apart are one step.
    void nudgesWithinASecondAreOneStep()
    {
        auto state = [](int n, std::uint32_t tick, const QString& selected) {
            TUndoHistory::TState s;
            s.Design = QByteArray::number(n);
            s.Tick = tick;
            s.Selection = {selected};
            return s;
        };
        TUndoHistory h;
        h.Reset(state(0, 0, "A"), true);
        h.Record(state(1, 1000, "A"), "Nudge");
        h.Record(state(2, 1900, "A"), "Nudge");
        h.Record(state(3, 2800, "A"), "Nudge");
        QCOMPARE(h.StepCount(), 1);
        h.Record(state(4, 3900, "A"), "Nudge"); // more than a second later
        h.Record(state(5, 4000, "B"), "Nudge"); // another selection
        h.Record(state(6, 4100, "B"), "Move");
        QCOMPARE(h.StepCount(), 4);
        h.Undo();
        h.Undo();
        h.Undo();
        QCOMPARE(h.Undo().Design, QByteArray("0"));
        QCOMPARE(h.Redo().Design, QByteArray("3"));
    }
};

QM_TEST_MAIN_WITH(TestUndo, qmtest::WithoutPrinters())
#include "tst_undo.moc"
