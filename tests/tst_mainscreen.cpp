// The main window as a user meets it: the fresh start, the zoom steps, the
// coordinate display, the tools and toggles, art on and off, the default-font
// command, help, the About box, closing, and a second start of the program.
#include "ShellTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/TGetLabelText.h"
#include "objects/TGImage.h"
#include "objects/TGImageBrowser.h"
#include "objects/TGPLabel.h"
#include "platform/ButtonPictures.h"
#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/IniFile.h"
#include "platform/LineBreaks.h"
#include "platform/Screen.h"
#include "platform/SingleInstance.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TickClock.h"
#include "platform/TSpinButton.h"
#include "platform/WhatsThis.h"
#include "printing/TLabelPrintPrep.h"
#include "shell/TQMMainScreen.h"
#include "shell/TSplashform.h"
#include "surface/ObjectKinds.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"
#include "surface/ZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

using namespace qm;

namespace {

using qmtest::TBoxWatcher;

// A plain windowless object on the panel, standing in for a label object.
class Block : public TGraphicControl
{
public:
    using TGraphicControl::TGraphicControl;
};

// The boxes of the start (the printer notice) go to the watcher.
std::unique_ptr<TQMMainScreen> startWindow(TBoxWatcher&)
{
    return qmtest::StartMainWindow();
}

QImage panelImage(TQMMainScreen& w)
{
    w.LabelPanel->Repaint();
    return w.LabelPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestMainScreen : public QObject
{
    Q_OBJECT
private slots:
    void init() { qmtest::FreshStart(); }

    void freshStart()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark"));
        QCOMPARE(w->TemplateType->text(), QStringLiteral("Avery 5160 Address"));
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("100%"));
        QVERIFY(w->CurrentFileName.isEmpty());
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        QVERIFY(!w->CancelButton->isVisible());
        QVERIFY(!w->mnuSave->isEnabled());
        QCOMPARE(w->mnuDefaultFont->text(), QStringLiteral("Default Font: Arial, 10 pt "));
        QCOMPARE(w->LabelPanel->size(), QSize(254, 96));
        QCOMPARE(w->LabelPanel->pos(), QPoint(21, 20));
        QCOMPARE(w->LabelPanel->Shape(), lsRoundRect);
        QCOMPARE(w->LabelPanel->PanelState(), psPointing);
        QVERIFY(w->LabelPanel->isVisible());
        // No tool is shown pressed, though the panel starts with the pointer.
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->isCheckable())
                QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        QVERIFY(!w->ShowArt->isEnabled());
        // The start's printer check says once that no printer is reachable.
        QCOMPARE(boxes.Texts,
                 QStringList{QStringLiteral("There are no installed printers.\nUnable to perform printer "
                                            "related operations")});
        QCOMPARE(boxes.Captions, QStringList{QStringLiteral("Information")});

        // The label: white inside, rounded corners left outside the dotted
        // black outline.
        const QImage img = panelImage(*w);
        QCOMPARE(img.size(), QSize(254, 96));
        QCOMPARE(QColor(img.pixel(127, 48)), QColor(Qt::white));
        int black = 0;
        int white = 0;
        for (int x = 20; x < 234; ++x)
            (img.pixel(x, 0) == qRgb(0, 0, 0) ? black : white) += 1;
        QVERIFY2(black > 80 && white > 80, "the top edge is drawn dotted");
        QCOMPARE(QColor(img.pixel(0, 0)), QColor(Qt::white)); // outside the rounded corner
        int leftEdge = 0;
        for (int y = 20; y < 76; ++y)
            leftEdge += img.pixel(0, y) == qRgb(0, 0, 0);
        QVERIFY2(leftEdge > 20 && leftEdge < 36, "the left edge is drawn dotted");
    }

    // Every way of stepping the zoom, on the real window: the spinner, the
    // keypad's + and - (taken as they are released), and Ctrl with plus
    // (with or without Shift, the = key that carries it, the keypad's) or
    // minus, each taken once as it is pressed. Above 150 % come 200, 300
    // and 400 %.
    void zoomSteps_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("captions");
        const QStringList ups{"110%", "120%", "130%", "140%", "150%",
                              "200%", "300%", "400%", "400%"};
        const QStringList downs{"90%", "80%", "70%", "60%", "50%", "50%", "50%"};
        QTest::newRow("spinner up") << "spinner up" << ups;
        QTest::newRow("spinner down") << "spinner down" << downs;
        QTest::newRow("keypad plus") << "keypad +" << ups;
        QTest::newRow("keypad minus") << "keypad -" << downs;
        QTest::newRow("Ctrl+plus") << "ctrl +" << ups;
        QTest::newRow("Ctrl+Shift+plus") << "ctrl shift +" << ups;
        QTest::newRow("Ctrl+=") << "ctrl =" << ups;
        QTest::newRow("Ctrl+keypad plus") << "ctrl keypad +" << ups;
        // Ctrl let go before the key: the release is no keypad zoom of its own.
        QTest::newRow("Ctrl+keypad plus, Ctrl up first") << "ctrl keypad first +" << ups;
        QTest::newRow("Ctrl+minus") << "ctrl -" << downs;
        QTest::newRow("Ctrl+keypad minus") << "ctrl keypad -" << downs;
        QTest::newRow("Ctrl+keypad minus, Ctrl up first") << "ctrl keypad first -" << downs;
    }
    void zoomSteps()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, captions);
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        const bool up = how.endsWith(QLatin1Char('+')) || how.endsWith(QLatin1Char('=')) ||
                        how == QLatin1String("spinner up");
        const Qt::Key key = how.endsWith(QLatin1Char('=')) ? Qt::Key_Equal
                            : up                           ? Qt::Key_Plus
                                                           : Qt::Key_Minus;
        Qt::KeyboardModifiers modifiers;
        if (how.contains(QLatin1String("ctrl")))
            modifiers |= Qt::ControlModifier;
        if (how.contains(QLatin1String("shift")))
            modifiers |= Qt::ShiftModifier;
        if (how.contains(QLatin1String("keypad")))
            modifiers |= Qt::KeypadModifier;
        QStringList seen;
        for (int i = 0; i < captions.size(); ++i) {
            if (how.startsWith(QLatin1String("spinner")))
                QTest::mouseClick(up ? w->ZoomSpinner->UpButton() : w->ZoomSpinner->DownButton(),
                                  Qt::LeftButton);
            else if (how.contains(QLatin1String("first"))) {
                QTest::keyPress(w->ScrollBox1, key, modifiers);
                QTest::keyRelease(w->ScrollBox1, key, Qt::KeypadModifier);
            } else {
                QTest::keyClick(w->ScrollBox1, key, modifiers);
            }
            seen << w->ZoomCaption->text();
        }
        QCOMPARE(seen, captions);
        // Zooming never marks the document changed.
        QVERIFY(!w->ChangesMade);
        QVERIFY(!w->SaveButton->isVisible());
        // The panel is the label at the new zoom, scaled step by step.
        const float zoom = w->LabelPanel->Zoom();
        QVERIFY(qAbs(w->LabelPanel->width() - 254 * zoom) <= 3);
        QVERIFY(qAbs(w->LabelPanel->height() - 96 * zoom) <= 3);
        // Back down from the top by Ctrl+minus, the steps are the same ones:
        // 150 % is the factor the spinner has always reached, and 100 % is 1.
        if (up) {
            for (const char* shown : {"300%", "200%", "150%", "140%", "130%", "120%", "110%"}) {
                QTest::keyClick(w->ScrollBox1, Qt::Key_Minus, Qt::ControlModifier);
                QCOMPARE(w->ZoomCaption->text(), QLatin1String(shown));
                if (qstrcmp(shown, "150%") == 0)
                    QCOMPARE(w->LabelPanel->Zoom(), 1.50000012f); // 1 + 5 x 0.1, as ever
            }
            QTest::keyClick(w->ScrollBox1, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(w->LabelPanel->Zoom(), 1.0f);
            QCOMPARE(w->LabelPanel->size(), QSize(254, 96));
        }
    }

    // Ctrl+0 is 100 % from anywhere; Zoom to Fit (its button, its menu item,
    // Ctrl+Shift+F) takes the largest step that shows the whole label with
    // its margin in the design area: no scroll bar, and one step more would
    // need one. A label too large for 50 % gets 50 %; a huge label stops at
    // 150 %, as before, so its panel stays within the size it always had.
    void zoomToFitAndActualSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSizeF>("inches"); // width, height of the label
        QTest::addColumn<QString>("fitted");
        QTest::newRow("the default label, first size")
            << QSize(602, 430) << QSizeF(2.625, 1.0) << "200%";
        QTest::newRow("the default label, large window")
            << QSize(1600, 1000) << QSizeF(2.625, 1.0) << "400%";
        QTest::newRow("a sheet, large window") << QSize(1600, 1000) << QSizeF(8.5, 11.0) << "70%";
        QTest::newRow("a sheet, first size") << QSize(602, 430) << QSizeF(8.5, 11.0) << "50%";
        QTest::newRow("a huge label") << QSize(1600, 1000) << QSizeF(40.0, 40.0) << "50%";
    }
    void zoomToFitAndActualSize()
    {
        QFETCH(QSize, window);
        QFETCH(QSizeF, inches);
        QFETCH(QString, fitted);
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        w->resize(window);
        QTRY_COMPARE(w->size(), window);
        w->SetLabelSizeFromInches(QStringLiteral("SR"), inches.height(), inches.width());
        const QSize full = w->LabelPanel->size();
        QScrollArea* area = w->ScrollBox1;
        const auto scrolls = [&] {
            QCoreApplication::processEvents();
            return area->horizontalScrollBar()->isVisible() ||
                   area->verticalScrollBar()->isVisible();
        };
        for (int way = 0; way < 3; ++way) {
            QTest::keyClick(area, Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(w->ZoomCaption->text(), QStringLiteral("100%"));
            QCOMPARE(w->LabelPanel->Zoom(), 1.0f);
            QCOMPARE(w->LabelPanel->size(), full);
            if (way == 0)
                QTest::mouseClick(w->ZoomToFitButton, Qt::LeftButton);
            else if (way == 1)
                w->mnuZoomToFit->trigger();
            else
                QTest::keyClick(area, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(w->ZoomCaption->text(), fitted);
            QVERIFY(!w->ChangesMade);
            if (fitted != QLatin1String("50%"))
                QVERIFY(!scrolls());
        }
        QTest::keyClick(area, Qt::Key_Plus, Qt::ControlModifier);
        if (inches.width() >= 40) {
            // 150 % at most, wherever it starts.
            for (int i = 0; i < 15; ++i)
                QTest::keyClick(area, Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(w->ZoomCaption->text(), QStringLiteral("150%"));
            QVERIFY(w->LabelPanel->width() <= MaxZoomedPixels);
        } else if (fitted != QLatin1String("400%")) {
            QVERIFY(scrolls()); // one step more no longer fits
        }
        QTest::keyClick(area, Qt::Key_0, Qt::KeypadModifier | Qt::ControlModifier);
        QCOMPARE(w->LabelPanel->size(), full);
    }

    void zoomClearsSelectionAndKeepsSizeFromInches()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        auto* block = new Block(w->LabelPanel->Owner());
        block->SetParent(w->LabelPanel);
        block->SetBounds(10, 10, 20, 20);
        w->LabelPanel->SelectionFrame()->Add(block);
        QTest::mouseClick(w->ZoomSpinner->UpButton(), Qt::LeftButton);
        QCOMPARE(w->LabelPanel->SelectionFrame()->Count(), 0);
        // Applying the same layout again at 110 % goes through 100 % and back.
        const QSize before = w->LabelPanel->size();
        w->SetLabelSizeFromInches(QStringLiteral("RR"), w->CurrentLayout.LabelHeight, w->CurrentLayout.LabelWidth);
        QCOMPARE(w->LabelPanel->size(), before);
        QCOMPARE(w->LabelPanel->Zoom(), 1.1f);
        w->SetLabelSizeFromInches(QStringLiteral("EL"), 2.0, 2.0);
        QCOMPARE(w->LabelPanel->Shape(), lsEllipse);
        QCOMPARE(w->AppliedShape, QStringLiteral("EL"));
        QCOMPARE(w->LabelPanel->size(), QSize(211, 211)); // 192 x 1.1
        w->SetLabelSizeFromInches(QStringLiteral("XX"), 2.0, 2.0);
        // An unknown code reads as rounded corners, whatever was shown before.
        QCOMPARE(w->LabelPanel->Shape(), lsRoundRect);
    }

    // A damaged file's label size (huge, not a number, negative) keeps the
    // panel within its largest size, so no image of gigabytes is asked for;
    // the layout keeps the values as read, and saving writes them back.
    void hostileLabelSizeKeepsThePanelBounded()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        const int most = TQMMainScreen::MaxLabelPixels;
        for (const auto& [height, width] : std::vector<std::pair<double, double>>{
                 {1e9, 1e9}, {std::nan(""), 1e300}, {-5.0, HUGE_VAL}, {45.0, 2.0}}) {
            w->SetLabelSizeFromInches(QStringLiteral("RR"), height, width);
            QVERIFY2(w->LabelPanel->width() <= most && w->LabelPanel->height() <= most,
                     qPrintable(QStringLiteral("%1 x %2 inches: %3 x %4 pixels")
                                    .arg(width).arg(height)
                                    .arg(w->LabelPanel->width()).arg(w->LabelPanel->height())));
        }
        QCOMPARE(w->LabelPanel->size(), QSize(192, most)); // 2 inches wide, 45 (cut to 42.7) high
        QTemporaryDir dir;
        const QString huge = dir.filePath(QStringLiteral("huge.qm"));
        const QString again = dir.filePath(QStringLiteral("again.qm"));
        {
            qm::TComponent owner;
            qm::TControlHost host;
            qm::TLabelLayout layout = qm::DefaultLabelLayout();
            layout.LabelWidth = 1e9;
            layout.LabelHeight = 1e9;
            qm::TGLabelObjectFiler().WriteLabelFile(&host, huge, layout);
        }
        w->OpenLabelFile(huge);
        QCOMPARE(w->CurrentLayout.LabelWidth, 1e9);
        QCOMPARE(w->LabelPanel->size(), QSize(most, most));
        qm::TGLabelObjectFiler().WriteLabelFile(w->LabelPanel, again, w->CurrentLayout);
        QFile a(huge), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }

    void coordinateDisplay()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QTest::mouseMove(w->LabelPanel, QPoint(48, 24));
        QTRY_COMPARE(w->CoordinateLeft->text(), QStringLiteral("Left: ") + QLocale().toString(0.5, 'f', 2));
        QCOMPARE(w->CoordinateTop->text(), QStringLiteral("Top: ") + QLocale().toString(0.25, 'f', 2));
        // With a selection the frame's corner is shown wherever the pointer is.
        auto* block = new Block(w->LabelPanel->Owner());
        block->SetParent(w->LabelPanel);
        block->SetBounds(98, 50, 40, 20); // the frame stands 2 pixels outside
        w->LabelPanel->SelectionFrame()->Add(block);
        QCOMPARE(w->LabelPanel->SelectionFrame()->Left(), 96);
        QCOMPARE(w->LabelPanel->SelectionFrame()->Top(), 48);
        QTest::mouseMove(w->LabelPanel, QPoint(5, 80));
        QTRY_COMPARE(w->CoordinateLeft->text(), QStringLiteral("Left: ") + QLocale().toString(1.0, 'f', 2));
        QCOMPARE(w->CoordinateTop->text(), QStringLiteral("Top: ") + QLocale().toString(0.5, 'f', 2));
        // At 150 % (zooming clears the selection) the pointer 1.5 screen
        // inches right and 0.75 down stands one inch and half an inch into
        // the label.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(w->ZoomSpinner->UpButton(), Qt::LeftButton);
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("150%"));
        QCOMPARE(w->LabelPanel->SelectionFrame()->Count(), 0);
        QTest::mouseMove(w->LabelPanel, QPoint(144, 72));
        QTRY_COMPARE(w->CoordinateLeft->text(),
                     QStringLiteral("Left: ") + QLocale().toString(1.0, 'f', 2));
        QCOMPARE(w->CoordinateTop->text(),
                 QStringLiteral("Top: ") + QLocale().toString(0.5, 'f', 2));
        // At 400 % likewise: four screen inches are one inch of the label.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(w->ZoomSpinner->UpButton(), Qt::LeftButton);
        QCOMPARE(w->ZoomCaption->text(), QStringLiteral("400%"));
        QTest::mouseMove(w->LabelPanel, QPoint(384, 192));
        QTRY_COMPARE(w->CoordinateLeft->text(),
                     QStringLiteral("Left: ") + QLocale().toString(1.0, 'f', 2));
        QCOMPARE(w->CoordinateTop->text(),
                 QStringLiteral("Top: ") + QLocale().toString(0.5, 'f', 2));
    }

    void toolsAndToggles()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QTest::mouseClick(w->ToolButton(psRectangle), Qt::LeftButton);
        QCOMPARE(w->LabelPanel->PanelState(), psRectangle);
        QVERIFY(w->ToolButton(psRectangle)->isChecked());
        QTest::mouseClick(w->ToolButton(psSuperShape), Qt::LeftButton);
        QCOMPARE(w->LabelPanel->PanelState(), psSuperShape);
        QVERIFY(!w->ToolButton(psRectangle)->isChecked());
        // After a drawing tool made an object, the pointer tool comes back.
        w->LabelPanel->DroppedObjectEvent(QRect(1, 1, 10, 10));
        QCOMPARE(w->LabelPanel->PanelState(), psPointing);
        QVERIFY(w->Pointerbutton->isChecked());

        QTest::mouseClick(w->ShowGrid, Qt::LeftButton);
        QVERIFY(w->LabelPanel->ShowGrid());
        const QImage grid = panelImage(*w);
        QCOMPARE(QColor(grid.pixel(40, 42)), QColor(0, 128, 0));
        QCOMPARE(QColor(grid.pixel(41, 42)), QColor(Qt::white));
        QCOMPARE(QColor(grid.pixel(40, 41)), QColor(Qt::white));
        QTest::mouseClick(w->ShowGrid, Qt::LeftButton);
        QCOMPARE(QColor(panelImage(*w).pixel(40, 42)), QColor(Qt::white));

        QTest::mouseClick(w->SnapToGrid, Qt::LeftButton);
        QVERIFY(w->LabelPanel->SnapToGrid());
        QCOMPARE(w->LabelPanel->SelectionFrame()->GridX(), 4);
        QTest::mouseClick(w->SnapToGrid, Qt::LeftButton);
        QCOMPARE(w->LabelPanel->SelectionFrame()->GridX(), 1);
        QVERIFY(!w->ChangesMade);
    }

    // The Insert menu, between Edit and the rest, is the registry's: an item
    // for every drawing tool with the tool's caption and key. Every item has
    // its own mnemonic, and no key of the window's menus is taken twice.
    void insertMenuIsBuiltFromTheRegistry()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QStringList menus;
        for (QAction* a : w->menuBar()->actions())
            menus << qmtest::Caption(a);
        QCOMPARE(menus, QStringList({"File", "Edit", "Insert", "View", "Help"}));
        const std::vector<const TToolKind*> tools = DrawingTools();
        QCOMPARE(w->InsertMenu->actions().size(), qsizetype(tools.size()));
        QSet<QChar> mnemonics;
        for (std::size_t i = 0; i < tools.size(); ++i) {
            QAction* item = w->InsertMenu->actions()[qsizetype(i)];
            QCOMPARE(item, w->InsertItem(tools[i]->Id));
            QCOMPARE(item->text(), tools[i]->MenuCaption);
            QCOMPARE(item->shortcut(), tools[i]->Shortcut);
            QVERIFY(!item->shortcut().isEmpty());
            QCOMPARE(item->text().count(QLatin1Char('&')), 1);
            mnemonics << item->text()[item->text().indexOf(QLatin1Char('&')) + 1].toLower();
        }
        QCOMPARE(mnemonics.size(), qsizetype(tools.size()));
        QMap<QString, QString> keys; // every key of the window's menus, once
        const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    walk(a->menu());
                for (const QKeySequence& k : a->shortcuts()) {
                    QVERIFY2(!keys.contains(k.toString()),
                             qPrintable(k.toString() + " twice: " + keys.value(k.toString())));
                    keys[k.toString()] = qmtest::Caption(a);
                }
            }
        };
        for (QAction* a : w->menuBar()->actions())
            walk(a->menu());
        // And none is a key the window and the panel take themselves.
        for (const char* own : {"PgUp", "PgDown", "Home", "End", "Return", "Enter", "Esc", "Del",
                                "Left", "Right", "Up", "Down", "+", "-"})
            QVERIFY2(!keys.contains(QLatin1String(own)) || QLatin1String(own) == "Del", own);
    }

    // Every item of the panel menu (with the window's Undo and Redo) and of
    // every kind's object menu, submenus included, has a mnemonic of its
    // own once the menu opens; the step a command makes keeps its name.
    void objectAndPanelMenusHaveMnemonics()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        TGQuillmarkPanel* panel = w->LabelPanel;
        const std::function<void(QMenu*, const QString&)> check = [&](QMenu* menu,
                                                                      const QString& where) {
            QSet<QChar> seen;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                const QString text = a->text();
                QVERIFY2(text.count(QLatin1Char('&')) == 1, qPrintable(where + ": " + text));
                const QChar c = text[text.indexOf(QLatin1Char('&')) + 1].toLower();
                QVERIFY2(!seen.contains(c), qPrintable(where + ": " + text));
                seen << c;
                if (a->menu())
                    check(a->menu(), where + "/" + qmtest::Caption(a));
            }
        };
        const auto opened = [&](QMenu* menu, const QString& where) {
            menu->popup(w->mapToGlobal(QPoint(20, 20)));
            QTRY_VERIFY(menu->isVisible());
            check(menu, where); // its submenus are marked as it opens

            menu->hide();
        };
        opened(panel->PanelMenu(), QStringLiteral("panel"));
        for (const TToolKind* tool : DrawingTools()) {
            TGGraphicControl* o = tool->Hooks.Create(panel->Owner());
            o->Loaded();
            panel->PlaceObject(o, QRect(10, 10, 60, 30));
            opened(o->Menu(), tool->StepName);
        }
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QAction* front =
            qmtest::MenuItem(*panel->LabelObjects().front(), QStringLiteral("Bring To Front"));
        QVERIFY(front && front->text().contains(QLatin1Char('&')));
        front->trigger();
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Bring To Front"));
    }

    // Each Insert key chooses its tool as its button does; Enter then makes
    // the tool's object at the centre, the next one 15 pixels down and right
    // of it, and back in the pointer tool Enter makes nothing. Tab walks the
    // tool bar, the design area and the button bar in the order they stand.
    void insertKeysEnterAndTab()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        for (const TToolKind* tool : DrawingTools()) {
            QTest::keySequence(w.get(), tool->Shortcut);
            QCOMPARE(w->LabelPanel->PanelState(), tool->Id);
            QVERIFY(w->ToolButton(tool->Id)->isChecked());
        }
        TGQuillmarkPanel* panel = w->LabelPanel;
        for (int i = 0; i < 3; ++i) {
            QTest::keySequence(w.get(), FindTool(psRectangle)->Shortcut);
            // Where the focus is: the design area at first, the panel once
            // an object is selected.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(w->ScrollBox1),
                            Qt::Key_Return);
            QCOMPARE(panel->PanelState(), psPointing);
            // The new object is the selection, for the arrow keys and
            // Position and Size.
            QCOMPARE(panel->SelectionFrame()->Count(), 1);
            QCOMPARE(panel->SelectionFrame()->SelectedObjects().front(),
                     static_cast<qm::TGraphicControl*>(panel->LabelObjects().back()));
        }
        QList<QRect> made;
        for (const TGGraphicControl* o : panel->LabelObjects())
            made << o->BoundsRect();
        QCOMPARE(made, QList<QRect>({QRect(102, 40, 50, 15), QRect(117, 55, 50, 15),
                                     QRect(132, 70, 50, 15)}));
        // The next spot down the diagonal leaves the label: the top left.
        QTest::keySequence(w.get(), FindTool(psRectangle)->Shortcut);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(panel->LabelObjects().back()->BoundsRect(), QRect(0, 0, 50, 15));
        QCOMPARE(w->UndoHistory().StepCount(), 4); // one step each
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Rectangle"));

        // Tab from the pointer: the tools are one group, as radio buttons
        // are (Tab reaches the chosen tool, the arrow keys walk the group and
        // choose), then Zoom to Fit, the toggles, the design area, the button
        // bar, and round again.
        QList<QWidget*> expected{w->Pointerbutton, w->ZoomToFitButton, w->ShowGrid, w->SnapToGrid};
        if (w->ShowArt->isEnabled())
            expected << w->ShowArt;
        expected << w->ScrollBox1;
        for (QToolButton* b : {w->SaveButton, w->CancelButton, w->PrintNow, w->Helpbutton,
                               w->MouseHelpButton, w->CloseButton})
            if (b->isVisible())
                expected << b;
        expected << w->Pointerbutton;
        w->Pointerbutton->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked{QApplication::focusWidget()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        QCOMPARE(walked, expected);
        QTest::keyClick(w->Pointerbutton, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), w->ToolButton(DrawingTools().front()->Id));
        QCOMPARE(panel->PanelState(), DrawingTools().front()->Id);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->ZoomToFitButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->ToolButton(DrawingTools().front()->Id));
        // Space on a focused tool button chooses it; the panel lets Tab go on.
        w->ToolButton(psEllipse)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->ToolButton(psEllipse), Qt::Key_Space);
        QCOMPARE(panel->PanelState(), psEllipse);
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Tab);
        QVERIFY(!panel->hasFocus());
    }

    // The tool bar is the registry's: the pointer, then every registered
    // drawing tool in its order, each with its picture, hint and "What's
    // this?" text, a click taking its tool. The tools the window has always
    // had keep their numbers, order, names, hints and step names.
    void toolBarIsBuiltFromTheRegistry()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QList<QToolButton*> bar; // left to right, up to the zoom spinner
        QLayout* row = w->findChild<QWidget*>(QStringLiteral("ToolBar"))->layout();
        for (int i = 0; i < row->count() && row->itemAt(i)->widget() != w->ZoomSpinner; ++i)
            if (auto* b = qobject_cast<QToolButton*>(row->itemAt(i)->widget()))
                bar << b;
        const std::vector<const TToolKind*> tools = DrawingTools();
        QCOMPARE(bar.size(), int(tools.size()) + 1);
        QCOMPARE(bar[0], w->Pointerbutton);
        QSet<int> numbers;
        for (std::size_t i = 0; i < tools.size(); ++i) {
            const TToolKind& tool = *tools[i];
            QToolButton* b = bar[int(i) + 1];
            QCOMPARE(b, w->ToolButton(tool.Id));
            QCOMPARE(b->objectName(), tool.ButtonName);
            QCOMPARE(b->toolTip(), ShownLineBreaks(tool.Hint));
            QVERIFY(!tool.WhatsThis.isEmpty());
            QCOMPARE(w->WhatsThis()->TextFor(b), tool.WhatsThis);
            QVERIFY(!tool.StepName.isEmpty());
            QVERIFY(tool.Hooks.Create);
            QCOMPARE(b->icon().pixmap(ToolPictureSize).toImage(),
                     Icon(tool.Picture, ToolPictureSize).pixmap(ToolPictureSize).toImage());
            numbers << int(tool.Id);
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(w->LabelPanel->PanelState(), tool.Id);
            QVERIFY(b->isChecked());
            QVERIFY(!w->Pointerbutton->isChecked());
        }
        QCOMPARE(numbers.size(), int(tools.size()));
        QVERIFY(!numbers.contains(psPointing));
        QTest::mouseClick(w->Pointerbutton, Qt::LeftButton);
        QCOMPARE(w->LabelPanel->PanelState(), psPointing);

        const struct
        {
            TLPanelState Id;
            const char* Button;
            const char* Hint;
            const char* Step;
        } kept[] = {
            {psLabel, "DrawLabelButton", "Text tool", "Text"},
            {psMultiLineLabel, "DrawMLTextButton", "Multi-line text tool", "Multi-line Text"},
            {psCounterLabel, "DrawCounterbutton", "Counter tool", "Counter"},
            {psSymbolLabel, "DrawSymbolButton", "Symbol tool", "Symbol"},
            {psRectangle, "DrawRectanglebutton", "Rectangle tool", "Rectangle"},
            {psEllipse, "DrawEllipseButton", "Ellipse tool", "Ellipse"},
            {psRoundRectangle, "DrawRoundrectbutton", "Round Rectangle tool", "Round Rectangle"},
            {psLine, "DrawLinebutton", "Line Tool", "Line"},
            {psImage, "DrawImageButton", "Clip Art Tool", "Clip Art"},
            {psSuperShape, "DrawSupershape", "Supershape tool \rMulti-purpose shapes and surfaces",
             "SuperShape"},
        };
        QVERIFY(tools.size() >= std::size(kept));
        for (std::size_t i = 0; i < std::size(kept); ++i) {
            QCOMPARE(tools[i]->Id, kept[i].Id);
            QCOMPARE(tools[i]->ButtonName, QLatin1String(kept[i].Button));
            QCOMPARE(tools[i]->Hint, QLatin1String(kept[i].Hint));
            QCOMPARE(tools[i]->StepName, QLatin1String(kept[i].Step));
        }
    }

    // Every kind that names a help page has it, and the help window shows it.
    void everyKindHasItsHelpPage()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        const auto closeHelp = qScopeGuard([] {
            if (QWidget* viewer = HelpViewerWindow())
                viewer->close();
        });
        int pages = 0;
        for (const TObjectKind& kind : ObjectKinds()) {
            // A kind whose drop opens a dialog has that dialog's page.
            const bool edits = std::any_of(kind.Tools.begin(), kind.Tools.end(),
                                           [](const TToolKind& t) { return bool(t.Hooks.Edit); });
            if (edits)
                QVERIFY(kind.HelpContext != 0);
            if (kind.HelpContext == 0)
                continue;
            ++pages;
            ShowHelpTopic(kind.HelpContext);
            auto* browser = HelpViewerWindow()->findChild<QTextBrowser*>();
            QVERIFY(browser);
            const QString name = QString::number(kind.HelpContext);
            QVERIFY2(browser->source().toString().endsWith(name + QStringLiteral(".html")),
                     qPrintable(name));
            QVERIFY2(!browser->toPlainText().contains(QStringLiteral("could not be found")),
                     qPrintable(name));
        }
        QVERIFY(pages > 0);
    }

    void drawingToolsMakeObjects()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        // Drag out a rectangle with the rectangle tool, as a user would.
        QTest::mouseClick(w->ToolButton(psRectangle), Qt::LeftButton);
        QTest::mousePress(w->LabelPanel, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(w->LabelPanel, QPoint(70, 50));
        QTest::mouseRelease(w->LabelPanel, Qt::LeftButton, {}, QPoint(70, 50));
        // A click with the line tool makes a line of the least size.
        QTest::mouseClick(w->ToolButton(psLine), Qt::LeftButton);
        QTest::mouseClick(w->LabelPanel, Qt::LeftButton, {}, QPoint(120, 30));
        QCOMPARE(w->LabelPanel->ControlCount(), 3); // the frame and the two objects
        QStringList names;
        for (int i = 0; i < w->LabelPanel->ControlCount(); ++i)
            names << w->LabelPanel->Controls(i)->Name();
        QVERIFY(names.contains(QStringLiteral("Special1")));
        QVERIFY(names.contains(QStringLiteral("Special2")));
        // After each drop the pointer tool is back, shown pressed, and the
        // document is marked changed.
        QCOMPARE(w->LabelPanel->PanelState(), psPointing);
        QVERIFY(w->Pointerbutton->isChecked());
        QVERIFY(w->ChangesMade);
        QVERIFY(w->SaveButton->isVisible());
        // The rectangle shows on the surface.
        const QImage img = panelImage(*w);
        QCOMPARE(QColor(img.pixel(10, 30)), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(40, 30)), QColor(Qt::white));

        // Select it with a click and drag it 20 pixels right by its frame,
        // taking time over it as a hand does.
        qm::Clock().Freeze(100000);
        QTest::mouseClick(w->LabelPanel, Qt::LeftButton, {}, QPoint(40, 30));
        QCOMPARE(w->LabelPanel->SelectionFrame()->Count(), 1);
        qm::Clock().Advance(500);
        QTest::mousePress(w->LabelPanel, Qt::LeftButton, {}, QPoint(40, 30));
        qm::Clock().Advance(200);
        QTest::mouseMove(w->LabelPanel, QPoint(50, 30));
        QTest::mouseMove(w->LabelPanel, QPoint(60, 30));
        qm::Clock().Advance(200);
        QTest::mouseRelease(w->LabelPanel, Qt::LeftButton, {}, QPoint(60, 30));
        qm::Clock().Release();
        qm::TGraphicControl* rect = w->LabelPanel->SelectionFrame()->Items(0);
        QCOMPARE(rect->Left(), 30);
        QCOMPARE(rect->Top(), 10);
        // The coordinate display now shows the moved frame's corner (28, 8).
        QTest::mouseMove(w->LabelPanel, QPoint(200, 80));
        QTRY_COMPARE(w->CoordinateLeft->text(), QStringLiteral("Left: ") + QLocale().toString(28 / 96.0, 'f', 2));
        QCOMPARE(w->CoordinateTop->text(), QStringLiteral("Top: ") + QLocale().toString(8 / 96.0, 'f', 2));
    }

    // A text as a new user makes one: the text tool, a drag, the text typed
    // into the dialog; then turned, given a background and made transparent
    // again through its menu.
    void textOnTheWindow()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QTest::mouseClick(w->ToolButton(psLabel), Qt::LeftButton);
        QString title;
        QString preset;
        // Nothing in here may return early: the dialog must always close.
        qmtest::WhenDialogShown<TGetLabelText>([&](TGetLabelText* d) {
            title = d->windowTitle();
            preset = d->Edit1->text();
            d->Edit1->clear();
            QTest::keyClicks(d->Edit1, QStringLiteral("Hello"));
            QTest::keyClick(d->Edit1, Qt::Key_Return);
        });
        QTest::mousePress(w->LabelPanel, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(w->LabelPanel, QPoint(150, 40));
        QTest::mouseRelease(w->LabelPanel, Qt::LeftButton, {}, QPoint(150, 40));
        TGPLabel* label = nullptr;
        for (int i = 0; i < w->LabelPanel->ControlCount(); ++i)
            if (auto* l = dynamic_cast<TGPLabel*>(w->LabelPanel->Controls(i)))
                label = l;
        QVERIFY(label);
        QCOMPARE(title, QStringLiteral("Text"));
        QCOMPARE(preset, QStringLiteral("<text>"));
        QCOMPARE(label->Caption(), QStringLiteral("Hello"));
        QCOMPARE(label->Font().Name(), w->LabelPanel->Font().family());
        QCOMPARE(label->Font().Size(), w->LabelPanel->Font().pointSize());
        QCOMPARE(w->LabelPanel->PanelState(), psPointing);
        QVERIFY(w->ChangesMade);
        auto darkInside = [&]() {
            const QImage img = panelImage(*w);
            int dark = 0;
            for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
                for (int x = label->Left(); x < label->Left() + label->Width(); ++x)
                    dark += qGray(img.pixel(x, y)) < 100;
            return dark;
        };
        QVERIFY(darkInside() > 20);

        label->Menu();
        label->RotationItems[1]->trigger(); // "90 Degrees"
        QCOMPARE(label->Angle(), 90);
        QVERIFY(label->Height() > label->Width());
        QVERIFY(darkInside() > 20);
        label->RotationItems[0]->trigger(); // "No Rotation"
        QVERIFY(label->Width() > label->Height());

        w->SetChangesMade(false);
        qmtest::WhenDialogShown<QColorDialog>([](QColorDialog* d) {
            d->setCurrentColor(QColor(255, 255, 0));
            d->accept();
        });
        QList<QAction*> items = label->Menu()->actions();
        const auto background = std::find_if(items.begin(), items.end(), [](QAction* a) {
            return a->text() == QLatin1String("Background Color");
        });
        QVERIFY(background != items.end());
        (*background)->trigger();
        QCOMPARE(label->BackColor(), TColor(0x00FFFF));
        QVERIFY(!label->Transparent());
        QVERIFY(!label->TransparentItem->isChecked());
        QVERIFY(w->ChangesMade);
        const QPoint inside(label->Left() + label->Width() - 3, label->Top() + 2);
        QCOMPARE(QColor(panelImage(*w).pixel(inside)), QColor(255, 255, 0));
        label->TransparentItem->trigger();
        QVERIFY(label->Transparent());
        QCOMPARE(QColor(panelImage(*w).pixel(inside)), QColor(Qt::white));
    }

    // A picture as a new user makes one: the clip art tool and a drag give
    // an empty framed box (no dialog opens); its menu loads a picture through
    // the image browser, centred over the window.
    void pictureOnTheWindow()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QTest::mouseClick(w->ToolButton(psImage), Qt::LeftButton);
        QTest::mousePress(w->LabelPanel, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(w->LabelPanel, QPoint(90, 60));
        QTest::mouseRelease(w->LabelPanel, Qt::LeftButton, {}, QPoint(90, 60));
        QVERIFY(!QApplication::activeModalWidget());
        TGImage* image = nullptr;
        for (int i = 0; i < w->LabelPanel->ControlCount(); ++i)
            if (auto* o = dynamic_cast<TGImage*>(w->LabelPanel->Controls(i)))
                image = o;
        QVERIFY(image);
        QCOMPARE(w->LabelPanel->PanelState(), psPointing);
        QCOMPARE(QColor(panelImage(*w).pixel(10, 30)), QColor(Qt::black)); // the empty box's frame

        w->SetChangesMade(false);
        QPoint offCentre(1000, 1000);
        // Nothing in here may return early: the dialog must always close.
        qmtest::WhenDialogShown<TGImageBrowser>([&](TGImageBrowser* d) {
            offCentre = d->frameGeometry().center() - w->frameGeometry().center();
            d->SetDirectory(QDir(qEnvironmentVariable("QM_TEST_DATA")).filePath(QStringLiteral("pictures/emf")));
            const QList<QListWidgetItem*> found = d->FileListBox1->findItems(QStringLiteral("poi-wrench.emf"), Qt::MatchExactly);
            if (!found.isEmpty())
                found.first()->setSelected(true);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        const QList<QAction*> items = image->Menu()->actions();
        const auto load = std::find_if(items.begin(), items.end(), [](QAction* a) {
            return a->text() == QLatin1String("Load Image From Disk");
        });
        QVERIFY(load != items.end());
        (*load)->trigger();
        // Centred, give or take the frame the window system adds once shown.
        QVERIFY2(qAbs(offCentre.x()) <= 3 && qAbs(offCentre.y()) <= 3,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(image->Picture().Kind(), TGraphicKind::Metafile);
        QVERIFY(image->Picture().IsEnhanced());
        QVERIFY(w->ChangesMade);
        QVERIFY(!boxes.Texts.contains(QStringLiteral("Error loading file!")));
    }

    void artOnAndOff()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QVERIFY(!w->ShowArt->isEnabled());
        QVERIFY(w->LabelPanel->Picture().isNull());
        // A lower-case name with an extension selects the built-in picture.
        w->CurrentLayout.ArtName = QStringLiteral("av5196.bmp");
        w->SetArtButton();
        QVERIFY(w->ShowArt->isEnabled());
        QTest::mouseClick(w->ShowArt, Qt::LeftButton);
        QVERIFY(w->ShowArt->isChecked());
        const QImage art = w->LabelPanel->Picture().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(art.size(), QSize(264, 264));
        // Within the label's 254 x 96 area every pixel is white or silver;
        // beyond it the picture keeps its black.
        bool silver = false;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 254; ++x) {
                const QRgb p = art.pixel(x, y) & 0xFFFFFF;
                QVERIFY(p == 0xFFFFFF || p == 0xC0C0C0);
                silver = silver || p == 0xC0C0C0;
            }
        QVERIFY(silver);
        bool blackBeyond = false;
        for (int y = 96; y < 264 && !blackBeyond; ++y)
            for (int x = 0; x < 264; ++x)
                blackBeyond = blackBeyond || (art.pixel(x, y) & 0xFFFFFF) == 0;
        QVERIFY(blackBeyond);
        // The panel shows it stretched over the label.
        const QImage shown = panelImage(*w);
        bool silverShown = false;
        for (int y = 2; y < 94 && !silverShown; ++y)
            for (int x = 2; x < 252; ++x)
                silverShown = silverShown || (shown.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
        QVERIFY(silverShown);

        QTest::mouseClick(w->ShowArt, Qt::LeftButton);
        QVERIFY(w->LabelPanel->Picture().isNull());
        // A name with no picture shows nothing but does not fail.
        w->CurrentLayout.ArtName = QStringLiteral("NOSUCH.BMP");
        QTest::mouseClick(w->ShowArt, Qt::LeftButton);
        QVERIFY(w->LabelPanel->Picture().isNull());
        QVERIFY(!w->ChangesMade);
    }

    void changeTracking()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        w->LabelPanel->NotifyLabelChanged();
        QVERIFY(w->ChangesMade);
        QVERIFY(w->SaveButton->isVisible());
        QVERIFY(w->CancelButton->isVisible());
        QCOMPARE(w->SaveButton->text(), QStringLiteral("&Save As"));
        w->CurrentFileName = QStringLiteral("/labels/Party.QM");
        w->SetChangesMade(true);
        QCOMPARE(w->SaveButton->text(), QStringLiteral("&Save"));
        QVERIFY(w->mnuSave->isEnabled());
        w->SetButtons();
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark - Party.QM"));
        w->SetChangesMade(false);
        QVERIFY(!w->SaveButton->isVisible());
        QVERIFY(!w->CancelButton->isVisible());
        // Zooming while busy reports nothing.
        QTest::mouseClick(w->ZoomSpinner->UpButton(), Qt::LeftButton);
        QVERIFY(!w->ChangesMade);
    }

    void defaultFontCommand()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        qmtest::WhenDialogShown<QFontDialog>([](QFontDialog* d) {
            // Choose the bold face of the shown family in 12 points.
            QFont f(d->currentFont().family(), 12);
            f.setBold(true);
            d->setCurrentFont(f);
            d->accept();
        });
        w->mnuDefaultFont->trigger();
        QCOMPARE(w->LabelPanel->Font().pointSize(), 12);
        QVERIFY(w->LabelPanel->Font().bold());
        // The substitute face shown for Arial keeps the stored name.
        QCOMPARE(w->LabelPanel->Font().family(), QStringLiteral("Arial"));
        QCOMPARE(w->mnuDefaultFont->text(), QStringLiteral("Default Font: Arial, 12 pt , bold"));
        const TIniFile saved(PreferencesFileName());
        QCOMPARE(saved.ReadInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 0), 12);
        QCOMPARE(saved.ReadBool(QStringLiteral("Default Font"), QStringLiteral("Bold"), false), true);
        // Cancelling changes nothing, but the preferences are written again.
        QFile::remove(PreferencesFileName());
        qmtest::WhenDialogShown<QFontDialog>([](QFontDialog* d) { d->reject(); });
        w->mnuDefaultFont->trigger();
        QVERIFY(w->LabelPanel->Font().bold());
        QVERIFY(QFile::exists(PreferencesFileName()));
    }

    void helpAndAbout()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QTest::mouseClick(w->Helpbutton, Qt::LeftButton);
        QWidget* viewer = HelpViewerWindow();
        QVERIFY(viewer && viewer->isVisible());
        auto* browser = viewer->findChild<QTextBrowser*>();
        QVERIFY(browser);
        QVERIFY(browser->source().toString().endsWith(QStringLiteral("1073.html")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("zoom"), Qt::CaseInsensitive));
        // The main window has no ruler for the page to speak of.
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("ruler"), Qt::CaseInsensitive));
        viewer->close();

        QCOMPARE(w->WhatsThis()->TextFor(w->ShowGrid), QStringLiteral("Check here to toggle showing the grid"));
        QVERIFY(w->WhatsThis()->TextFor(w->ZoomSpinner).endsWith(QStringLiteral("\n\nNOTE: WYSIWYG Accuracy is best at 100%")));
        QVERIFY(w->WhatsThis()->TextFor(w->TemplateType).isEmpty());

        QString caption;
        QStringList lines;
        bool onTop = false;
        qmtest::WhenDialogShown<TSplashform>([&](TSplashform* about) {
            caption = about->windowTitle();
            lines << about->VersionLabel->text() << about->PlatformLabel->text();
            onTop = about->windowFlags() & Qt::WindowStaysOnTopHint;
            QTest::mouseClick(about->Okbutton, Qt::LeftButton);
        });
        w->About1->trigger();
        QVERIFY(onTop);
        QCOMPARE(caption, QStringLiteral("About Quillmark"));
        // The product's version as the top CMakeLists.txt sets it, letter
        // included.
        QFile top(QStringLiteral(QM_TEST_SOURCE_DATA "/../../CMakeLists.txt"));
        QVERIFY(top.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch project =
            QRegularExpression(QStringLiteral("\\nset\\(QM_VERSION ([0-9][0-9A-Za-z.]*)\\)"))
                .match(QString::fromUtf8(top.readAll()));
        QVERIFY(project.hasMatch());
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("Version ") + project.captured(1), "for Linux"}));
    }

    void keysScrollTheDesignArea()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        w->SetLabelSizeFromInches(QStringLiteral("SR"), 8.0, 3.0); // a tall label that scrolls
        QScrollBar* bar = w->ScrollBox1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTest::keyClick(w->ScrollBox1, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(w->ScrollBox1, Qt::Key_PageUp);
        QCOMPARE(bar->value(), bar->maximum() - bar->singleStep());
        QTest::keyClick(w->ScrollBox1, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(w->ScrollBox1, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->singleStep());
    }

    // The panel's commands from the Edit menu and from the keys: a key
    // reaches the panel's handling once, wherever the focus is. The open
    // menu offers Cut, Copy, Delete and Paste as the panel's menu does, only
    // with something to act on.
    void editMenuAndKeysRunThePanelCommands()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QMenu* edit = w->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
        QVERIFY(edit);
        QFile::remove(w->LabelPanel->ClipboardFile());
        const auto offered = [&](QMenu* menu) {
            menu->popup(w->mapToGlobal(QPoint(20, 20)));
            QStringList on;
            if (!QTest::qWaitFor([&] { return menu->isVisible(); }))
                return QStringList{QStringLiteral("not shown")};
            for (QAction* a : menu->actions())
                if (a->isEnabled() &&
                    QStringList({"Cut", "Copy", "Paste", "Delete"}).contains(qmtest::Caption(a)))
                    on << qmtest::Caption(a);
            menu->hide();
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(&*w))
                on << QStringLiteral("window not active again");
            return on;
        };
        QMenu* panelMenu = w->LabelPanel->PanelMenu();
        QCOMPARE(offered(edit), QStringList());
        QCOMPARE(offered(panelMenu), QStringList());
        QStringList shown;
        for (const QAction* a : edit->actions().mid(3, 6)) // after Undo, Redo and a line
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char(' ')
                                                                    + a->shortcut().toString());
        QCOMPARE(shown, QStringList({"Cu&t Ctrl+X", "&Copy Ctrl+C", "&Paste Ctrl+V", "De&lete Del", "-",
                                     "Select &All Ctrl+A"}));
        // Three rectangles drawn with the tool.
        for (int x : {10, 90, 170}) {
            QTest::mouseClick(w->ToolButton(psRectangle), Qt::LeftButton);
            QTest::mousePress(w->LabelPanel, Qt::LeftButton, {}, QPoint(x, 10 + x / 4));
            QTest::mouseMove(w->LabelPanel, QPoint(x + 60, 50 + x / 4));
            QTest::mouseRelease(w->LabelPanel, Qt::LeftButton, {}, QPoint(x + 60, 50 + x / 4));
        }
        TGQuillmarkPanel* panel = w->LabelPanel;
        QCOMPARE(int(panel->LabelObjects().size()), 3);
        int keys = 0;
        panel->OnKeyDown = [&](int, Qt::KeyboardModifiers) { ++keys; };
        w->ScrollBox1->setFocus();
        QTRY_VERIFY(w->ScrollBox1->hasFocus());
        QTest::keyClick(w->ScrollBox1, Qt::Key_Q); // a key no menu item takes
        QCOMPARE(keys, 1);
        panel->setFocus();
        QTRY_VERIFY(panel->hasFocus());
        QTest::keyClick(panel, Qt::Key_Q);
        QCOMPARE(keys, 2);
        // Select All and Align Tops, then copy, paste and delete by keys.
        w->mnuSelectAll->trigger();
        QCOMPARE(panel->SelectionFrame()->Count(), 3);
        QCOMPARE(offered(edit), QStringList({"Cut", "Copy", "Delete"}));
        QCOMPARE(offered(panelMenu), QStringList({"Cut", "Copy", "Delete"}));
        panel->MenuItems().AlignTops->trigger();
        for (TGGraphicControl* o : panel->LabelObjects())
            QCOMPARE(o->Top(), 12);
        QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QFile::exists(panel->ClipboardFile()));
        QCOMPARE(offered(edit), QStringList({"Cut", "Copy", "Paste", "Delete"}));
        // Every Ctrl+V pastes once, each paste further down than the last
        // and selected; the menu's Paste goes on from there.
        QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(int(panel->LabelObjects().size()), 6);
        QCOMPARE(panel->LabelObjects().back()->Top(), 27);
        QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(int(panel->LabelObjects().size()), 9);
        QCOMPARE(panel->LabelObjects().back()->Top(), 42);
        w->mnuPaste->trigger();
        QCOMPARE(int(panel->LabelObjects().size()), 12);
        QCOMPARE(panel->LabelObjects().back()->Top(), 57);
        QCOMPARE(panel->SelectionFrame()->Count(), 3);
        QCOMPARE(panel->SelectionFrame()->Items(0), panel->LabelObjects()[9]);
        QTest::keyClick(panel, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(int(panel->LabelObjects().size()), 9);
        w->mnuSelectAll->trigger();
        w->mnuCut->trigger();
        QVERIFY(panel->LabelObjects().empty());
        QVERIFY(w->ChangesMade);
        QCOMPARE(offered(edit), QStringList({"Paste"}));
        QCOMPARE(offered(panelMenu), QStringList({"Paste"}));
        // Closed, the menu leaves the commands to their keys.
        for (QAction* a : {w->mnuCut, w->mnuCopy, w->mnuPaste, w->mnuDeleteObjects})
            QVERIFY(a->isEnabled());
    }

    // With no printer at all, Print says so once and still opens the print
    // dialog, which offers the preview and prints to a PDF file only.
    void printWithoutAnyPrinterStillPreviews()
    {
        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        boxes.Texts.clear();
        bool shown = false, printEnabled = false, previewEnabled = false, toPdf = false;
        qmtest::WhenDialogShown<TLabelPrintPrep>([&](TLabelPrintPrep* d) {
            shown = true;
            printEnabled = d->PrintNow->isEnabled();
            toPdf = d->PdfChosen() && d->PrinterCombo->count() == 1;
            previewEnabled = d->Previewbutton->isEnabled();
            d->reject();
        });
        QTest::mouseClick(w->PrintNow, Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(printEnabled && toPdf);
        QVERIFY(previewEnabled);
        QCOMPARE(boxes.Texts,
                 QStringList{QStringLiteral("There are no installed printers.\nUnable to perform printer "
                                            "related operations")});
    }

    void closingWritesPreferences()
    {
        {
            TBoxWatcher boxes(QMessageBox::No);
            auto w = startWindow(boxes);
            w->FineTuning.LeftMarginNudge = 3;
            // Closing with changes asks first; declining the save closes.
            w->SetChangesMade(true);
            QVERIFY(w->close());
            QCOMPARE(boxes.Texts.size(), 2); // the start's printer message, then the question
            QCOMPARE(boxes.Texts.last(), QStringLiteral("Save changes?"));
        }
        const TIniFile ini(PreferencesFileName());
        QVERIFY(ini.SectionExists(QStringLiteral("Printer")));
        QVERIFY(ini.SectionExists(QStringLiteral("Default Font")));
        QVERIFY(ini.SectionExists(QStringLiteral("TQMMainScreen_Placement")));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("LeftMarginNudge"), 0), 3);
        QCOMPARE(ini.ReadString(QStringLiteral("Default Font"), QStringLiteral("Name"), QString()),
                 QStringLiteral("Arial"));

        TBoxWatcher boxes;
        auto w = startWindow(boxes);
        QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    void secondStartRaisesTheFirst()
    {
        // The real program, twice, in a home of its own: the second start
        // hands over to the first and leaves at once.
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLMARK_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark");
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        // Wait until the first instance is listening.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.path() + QStringLiteral("/quillmark.instance")), 10000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(first.state() == QProcess::Running);
        first.terminate();
        if (!first.waitForFinished(5000))
            first.kill();
    }
};

QM_TEST_MAIN_WITH(TestMainScreen, qmtest::WithoutPrinters())
#include "tst_mainscreen.moc"
