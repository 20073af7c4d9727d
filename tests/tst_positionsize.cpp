// "Position and Size" on the real main window, driven as a user drives it:
// opened from the Edit menu, from an object's menu and by a double click on
// the layout bar's position, answered with the keyboard in inches and in
// millimetres, at zooms from 50 % to 400 %. The label file saved afterwards holds
// the typed lengths at 96 pixels an inch, rounded as the layout rounds; the
// command is one undo step; the unit is remembered.
#include "ShellTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/TDialogButtonBar.h"
#include "shell/TQMMainScreen.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"
#include "surface/TPositionSize.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTextBrowser>

using namespace qm;

namespace {

const QString Caption = QStringLiteral("Position and Si&ze\u2026");

QAction* MenuItem(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The stored bounds of the objects of a saved label file, in file order.
QList<QRect> StoredBounds(const QString& file)
{
    TComponent owner;
    TControlHost host;
    TLabelLayout layout;
    bool hasLayout = false;
    QList<QRect> bounds;
    for (TGraphicControl* o :
         TGLabelObjectFiler().ReadAnyFile(&owner, &host, file, layout, hasLayout))
        bounds << o->BoundsRect();
    return bounds;
}

// Types Text into a spin box as a user does: everything in it selected
// first, so the typing replaces it.
void TypeInto(QDoubleSpinBox* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

class TestPositionSize : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQMMainScreen> w;
    std::unique_ptr<qmtest::TBoxWatcher> boxes; // the start's printer notice
    TGGraphicControl* a = nullptr;
    TGGraphicControl* b = nullptr;
    QLocale m_locale;

    TGQuillmarkPanel* Panel() const { return w->LabelPanel; }

    QString Save()
    {
        Panel()->Repaint();
        const QString file = QDir(UserDirectory()).filePath(QStringLiteral("now.qm"));
        w->SaveLabelFile(file);
        return file;
    }

    // Clicks (with Shift: adds) an object as the pointer does.
    void Pick(TGGraphicControl* o, Qt::KeyboardModifiers mods = {})
    {
        qmtest::Click(Panel(), o->BoundsRect().center(), mods);
    }

    // Opens the dialog the way the row names.
    void Open(const QString& entry, TGGraphicControl* object)
    {
        if (entry == QLatin1String("edit"))
            w->mnuPositionSize->trigger();
        else if (entry == QLatin1String("object"))
            MenuItem(object->Menu(), Caption)->trigger();
        else
            QTest::mouseDClick(w->CoordinateLeft, Qt::LeftButton);
    }

private slots:
    void init()
    {
        qmtest::FreshStart();
        m_locale = QLocale();
        boxes = std::make_unique<qmtest::TBoxWatcher>();
        w = qmtest::StartMainWindow();
        // Two rectangles at 100 %: A (10, 10, 60, 30) and B (100, 40, 50, 20).
        // A drag from one corner to the other: its width is their distance.
        qmtest::DrawWithTool(*w, w->ToolButton(psRectangle), QRect(QPoint(10, 10), QPoint(70, 40)));
        qmtest::DrawWithTool(*w, w->ToolButton(psRectangle),
                             QRect(QPoint(100, 40), QPoint(150, 60)));
        QCOMPARE(int(Panel()->LabelObjects().size()), 2);
        a = Panel()->LabelObjects()[0];
        b = Panel()->LabelObjects()[1];
        QCOMPARE(a->BoundsRect(), QRect(10, 10, 60, 30));
        QCOMPARE(b->BoundsRect(), QRect(100, 40, 50, 20));
    }
    void cleanup()
    {
        QLocale::setDefault(m_locale);
        w.reset();
        boxes.reset();
    }

    // The typed lengths, in the row's unit, are the bounds the file stores
    // (inches at 96 pixels, rounded as the layout rounds); an empty entry is
    // a field left as it was. Several objects move together and each takes
    // a width or height typed; a locked one stays where it is.
    void typedLengthsAreTheStoredBounds_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("select"); // "A", "B" or "AB"
        QTest::addColumn<bool>("lockB");
        QTest::addColumn<int>("zoom"); // percent: 50, 100 or 150
        QTest::addColumn<bool>("mm");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("typed"); // left, top, width, height
        QTest::addColumn<QRect>("storedA");
        QTest::addColumn<QRect>("storedB");
        const QRect a(10, 10, 60, 30), b(100, 40, 50, 20);
        // 1.234 in = 118.46 px; 0.75 in = 72 px.
        QTest::newRow("one, inches, 100 %, Edit menu")
            << "edit"
            << "A" << false << 100 << false << "C" << QStringList{"0.5", "0.25", "1.234", "0.75"}
            << QRect(48, 24, 118, 72) << b;
        // 3 mm = 11.34 px, 30 mm = 113.39 px, 10.5 mm = 39.69 px. The menu
        // of A, with B selected, acts on A alone.
        QTest::newRow("one, millimetres, 150 %, object menu of an unselected object")
            << "object"
            << "B" << false << 150 << true << "C" << QStringList{"12.7", "3", "30", "10.5"}
            << QRect(48, 11, 113, 40) << b;
        // 0.3 in = 28.8 px: both move by 19; each gets the width 0.5 in.
        QTest::newRow("two, inches, 150 %, double click on the position")
            << "status"
            << "AB" << false << 150 << false << "C" << QStringList{"0.3", "", "0.5", ""}
            << QRect(29, 10, 48, 30) << QRect(119, 40, 48, 20);
        // 5,5 mm = 20.79 px: both move down by 11; each gets 10 mm = 37.8 px.
        QTest::newRow("two, millimetres, 100 %, decimal comma")
            << "edit"
            << "AB" << false << 100 << true << "de_DE" << QStringList{"", "5,5", "", "10"}
            << QRect(10, 21, 60, 38) << QRect(100, 51, 50, 38);
        QTest::newRow("two, one locked: it stays")
            << "edit"
            << "AB" << true << 100 << false << "C" << QStringList{"0.3", "", "0.5", ""}
            << QRect(29, 10, 48, 30) << b;
        // -0.25 in = -24 px, 0.9 in = 86.4 px: off the label's left edge and
        // below its middle, partly outside, as a drag may leave it.
        QTest::newRow("beyond the label, 150 %")
            << "edit"
            << "A" << false << 150 << false << "C" << QStringList{"-0.25", "0.9", "", ""}
            << QRect(-24, 86, 60, 30) << b;
        // 1.24 in = 119.04 px and 0.3 in = 28.8 px: odd sizes, which no
        // on-screen size at 50 % stands for; the stored ones are still typed.
        QTest::newRow("one, inches, 50 %")
            << "edit"
            << "A" << false << 50 << false << "C" << QStringList{"", "", "1.24", "0.3"}
            << QRect(10, 10, 119, 29) << b;
        QTest::newRow("two, inches, 200 %")
            << "edit"
            << "AB" << false << 200 << false << "C" << QStringList{"0.3", "0.5", "0.5", "0.25"}
            << QRect(29, 48, 48, 24) << QRect(119, 78, 48, 24);
        QTest::newRow("one, millimetres, 400 %")
            << "object"
            << "A" << false << 400 << true << "C" << QStringList{"12.7", "3", "30", "10.5"}
            << QRect(48, 11, 113, 40) << QRect(100, 40, 50, 20);
        QTest::newRow("nothing typed: no change")
            << "edit"
            << "A" << false << 150 << true << "C" << QStringList{"", "", "", ""} << a << b;
    }
    void typedLengthsAreTheStoredBounds()
    {
        QFETCH(QString, entry);
        QFETCH(QString, select);
        QFETCH(bool, lockB);
        QFETCH(int, zoom);
        QFETCH(bool, mm);
        QFETCH(QString, locale);
        QFETCH(QStringList, typed);
        QFETCH(QRect, storedA);
        QFETCH(QRect, storedB);
        if (lockB)
            MenuItem(b->Menu(), QStringLiteral("Locked"))->trigger();
        // The zoom buttons, step by step.
        for (int i = 0; i < 20 && qRound(Panel()->Zoom() * 100) < zoom; ++i)
            w->ZoomSpinnerUpClick();
        for (int i = 0; i < 20 && qRound(Panel()->Zoom() * 100) > zoom; ++i)
            w->ZoomSpinnerDownClick();
        QCOMPARE(qRound(Panel()->Zoom() * 100), zoom);
        QLocale::setDefault(QLocale(locale));
        const QByteArray before = qmtest::ReadBytes(Save());
        const int steps = w->UndoHistory().StepCount();
        for (QChar c : select)
            Pick(c == QLatin1Char('A') ? a : b,
                 Panel()->SelectionFrame()->Count() ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(Panel()->SelectionFrame()->Count(), int(select.size()));

        // The selection's rectangle at 100 %, in the unit the dialog opens with.
        const QRect area =
            select == QLatin1String("AB") ? QRect(10, 10, 140, 50) : QRect(10, 10, 60, 30);
        bool shown = false;
        QString note;
        std::array<double, 4> preset{};
        TPositionSize::TUnit unit = TPositionSize::TUnit::Inches;
        QStringList focusLost;
        qmtest::WhenDialogShown<TPositionSize>([&](TPositionSize* d) {
            shown = QTest::qWaitForWindowActive(d);
            note = d->SeveralNote->isVisible() ? d->SeveralNote->text() : QString();
            if (mm) {
                // A button's mnemonic clicks it a moment later, as a click does.
                QTest::keyClick(d, Qt::Key_M, Qt::AltModifier);
                [[maybe_unused]] const bool switched =
                    QTest::qWaitFor([&] { return d->Unit() == TPositionSize::TUnit::Millimetres; });
            }
            unit = d->Unit();
            const std::array<QDoubleSpinBox*, 4> fields{d->LeftEdit, d->TopEdit, d->WidthEdit,
                                                        d->HeightEdit};
            for (std::size_t i = 0; i < fields.size(); ++i)
                preset[i] = fields[i]->value();
            // Alt+L to the first field, Tab to each next.
            QTest::keyClick(d, Qt::Key_L, Qt::AltModifier);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!fields[i]->hasFocus())
                    focusLost << fields[i]->objectName();
                if (!typed[int(i)].isEmpty())
                    TypeInto(fields[i], typed[int(i)]);
                if (i + 1 < fields.size())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (d->isVisible()) // Enter did not close it: the test fails below
                d->reject();
        });
        Open(entry, entry == QLatin1String("object") ? a : (select.contains('A') ? a : b));
        QVERIFY(shown);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(unit, mm ? TPositionSize::TUnit::Millimetres : TPositionSize::TUnit::Inches);
        QCOMPARE(focusLost, QStringList());
        const double perPixel = mm ? 25.4 / 96 : 1.0 / 96;
        const int pixels[] = {area.x(), area.y(), area.width(), area.height()};
        // The object menu of A, with B selected, shows A's own rectangle.
        const int shownPixels[] = {10, 10, entry == "object" ? 60 : pixels[2],
                                   entry == "object" ? 30 : pixels[3]};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(preset[std::size_t(i)] - shownPixels[i] * perPixel) < 0.006,
                     qPrintable(QString::number(preset[std::size_t(i)])));
        QCOMPARE(!note.isEmpty(), select == QLatin1String("AB"));

        QCOMPARE(StoredBounds(Save()), QList<QRect>({storedA, storedB}));
        // Both units are remembered as chosen.
        QCOMPARE(TPositionSize::ReadUnit(PreferencesFileName()),
                 mm ? TPositionSize::TUnit::Millimetres : TPositionSize::TUnit::Inches);
        if (storedA == QRect(10, 10, 60, 30) && storedB == QRect(100, 40, 50, 20)) {
            QCOMPARE(w->UndoHistory().StepCount(), steps);
            return;
        }
        // One step, undone at once to the bytes before.
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
        QCOMPARE(w->UndoHistory().UndoName(), QStringLiteral("Position and Size\u2026"));
        w->mnuUndo->trigger();
        QCOMPARE(qmtest::ReadBytes(Save()), before);
    }

    // Switching the unit shows the same lengths in the other one and
    // changes nothing; Cancel leaves the objects and the unit as they were;
    // the unit chosen with OK is the one the dialog opens with next.
    void theUnitConvertsAndIsRemembered()
    {
        Pick(a);
        const int steps = w->UndoHistory().StepCount();
        QStringList texts;
        qmtest::WhenDialogShown<TPositionSize>([&](TPositionSize* d) {
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(d);
            const auto choose = [d](Qt::Key key, QRadioButton* button) {
                QTest::keyClick(d, key, Qt::AltModifier);
                [[maybe_unused]] const bool on =
                    QTest::qWaitFor([&] { return button->isChecked(); });
            };
            texts << d->WidthEdit->text();
            choose(Qt::Key_M, d->MillimetresButton);
            texts << d->WidthEdit->text();
            choose(Qt::Key_I, d->InchesButton);
            texts << d->WidthEdit->text();
            choose(Qt::Key_M, d->MillimetresButton);
            QTest::keyClick(d, Qt::Key_Escape);
            if (d->isVisible())
                d->reject();
        });
        w->mnuPositionSize->trigger();
        // 60 px = 0.625 in = 15.875 mm.
        QCOMPARE(texts, QStringList({"0.625 in", "15.88 mm", "0.625 in"}));
        QCOMPARE(TPositionSize::ReadUnit(PreferencesFileName()), TPositionSize::TUnit::Inches);
        qmtest::WhenDialogShown<TPositionSize>([&](TPositionSize* d) {
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(d);
            QTest::mouseClick(d->MillimetresButton, Qt::LeftButton);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        w->mnuPositionSize->trigger();
        QCOMPARE(TPositionSize::ReadUnit(PreferencesFileName()), TPositionSize::TUnit::Millimetres);
        bool millimetres = false;
        qmtest::WhenDialogShown<TPositionSize>([&](TPositionSize* d) {
            millimetres = d->MillimetresButton->isChecked() && d->WidthEdit->text() == "15.88 mm";
            d->reject();
        });
        w->mnuPositionSize->trigger();
        QVERIFY(millimetres);
        QCOMPARE(a->BoundsRect(), QRect(10, 10, 60, 30));
        QCOMPARE(w->UndoHistory().StepCount(), steps);
        // Without a selection the command does nothing, and the open Edit
        // menu does not offer it.
        Panel()->SelectionFrame()->Clear();
        w->mnuPositionSize->trigger();
        QVERIFY(!QApplication::activeModalWidget());
        QMenu* edit = w->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
        edit->popup(w->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(edit->isVisible());
        QVERIFY(!w->mnuPositionSize->isEnabled());
        edit->hide();
        QVERIFY(w->mnuPositionSize->isEnabled());
    }

    // Every field explains itself, and Help shows the dialog's page.
    void helpExplainsTheDialog()
    {
        Pick(a);
        QStringList missing;
        QString page;
        qmtest::WhenDialogShown<TPositionSize>([&](TPositionSize* d) {
            for (QWidget* c : std::initializer_list<QWidget*>{
                     d->LeftEdit, d->TopEdit, d->WidthEdit, d->HeightEdit, d->LeftLabel,
                     d->InchesButton, d->MillimetresButton, d->ButtonBar->OKButton,
                     d->ButtonBar->Cancelbutton, d->ButtonBar->Helpbutton})
                if (d->ButtonBar->WhatsThis().TextFor(c).isEmpty())
                    missing << c->objectName();
            QTest::mouseClick(d->ButtonBar->Helpbutton, Qt::LeftButton);
            if (QWidget* viewer = HelpViewerWindow())
                if (auto* browser = viewer->findChild<QTextBrowser*>())
                    page =
                        browser->source().fileName() + QLatin1Char(' ') + browser->documentTitle();
            d->reject();
        });
        w->mnuPositionSize->trigger();
        QCOMPARE(missing, QStringList());
        QCOMPARE(page, QStringLiteral("40033.html Position and Size"));
        // The layout bar's position says it opens the dialog.
        QVERIFY(
            w->WhatsThis()->TextFor(w->CoordinateLeft).contains(QStringLiteral("Double-click")));
    }
};

QM_TEST_MAIN(TestPositionSize)
#include "tst_positionsize.moc"
