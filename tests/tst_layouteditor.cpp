// The "User Defined Label Layout" dialog driven as a user drives it: the
// form and its tab order, opening in inches, millimetres and back, the paper
// sizes, the pitches raised on leaving the label size, the spin fields, the
// shapes, the six validation messages, Cancel, help and "What's this?",
// "Save as Stock…" (named, refused, replaced, a damaged file of stocks); and
// the numeric edit box's display formats and typing limits.
#include "TestSupport.h"

#include "layouts/TUserEditLabelLayout.h"
#include "layouts/TUserStocks.h"
#include "platform/HelpViewer.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TNumEdit.h"
#include "platform/TSpinButton.h"
#include "platform/TSpinEdit.h"
#include "platform/WhatsThis.h"

#include <memory>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>

using namespace qm;

namespace {

using qmtest::ShowActive;

// Hands the layout over before the window is shown, then waits for activation, so a test can type
// into the fields as soon as this returns.
void Open(TUserEditLabelLayout& d, const TLabelLayout& layout)
{
    d.SetLayout(layout);
    ShowActive(d);
}

// Finds a field by its object name, which lets the data rows name fields as text. A spin field is
// a wrapper around a line edit, so its inner edit is returned; a name that matches no line edit
// gives null.
QLineEdit* EditOf(TUserEditLabelLayout& d, const QString& name)
{
    QWidget* w = d.findChild<QWidget*>(name);
    if (auto* spin = qobject_cast<TSpinEdit*>(w))
        return spin->Edit();
    return qobject_cast<QLineEdit*>(w);
}

// Clicks into a field, replaces its text by typing, as a user does.
void Enter(QLineEdit* edit, const QString& text)
{
    // Catches a null from EditOf(), which means that a data row named a field that does not exist.
    QVERIFY(edit);
    // The click also takes the focus away from the field edited before, so that field's leaving
    // code runs between two entries, as it does for a user.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // keyClicks() with an empty text sends nothing and would leave the old text standing, so the
    // selection is deleted with Backspace instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    // Fails when the box refused a character, so callers must pass text that fits the field's
    // digit and decimal limits.
    QCOMPARE(edit->text(), text);
}

using qmtest::Pick;

using qmtest::Choose;

QStringList Shown(TUserEditLabelLayout& d)
{
    // The texts as displayed, not the values behind them. The expected lists in opening_data() and
    // millimetres() rely on this order: width, height, the two pitches, the two counts, left and
    // top margin, then paper width and height.
    return {d.elblwidth->text(),  d.elblHeight->text(), d.eHorizPitch->text(),
            d.eVertPitch->text(), d.enbracross->Text(), d.enbrdown->Text(),
            d.eleftmarg->text(),  d.etopmarg->text(),   d.esheetwidth->text(),
            d.esheetdepth->text()};
}

// Clicks OK and reports the message box it brought up, if any, answering it
// with OK. The watcher lives only as long as the click.
QString ClickOk(TUserEditLabelLayout& d)
{
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int boxes = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                if (QAbstractButton* keep = box->button(QMessageBox::Yes)) {
                    keep->click(); // labels off the sheet: kept (labelsOffTheSheet)
                    continue;
                }
                ++boxes;
                text = box->text();
                caption = box->windowTitle();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            }
    });
    watcher.start();
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    watcher.stop();
    [&] {
        QVERIFY(boxes <= 1);
        // A refused layout keeps the dialog open, an accepted one closes it.
        QCOMPARE(d.isVisible(), boxes == 1);
        if (boxes == 1) {
            QCOMPARE(caption, QStringLiteral("Information"));
            QCOMPARE(icon, QMessageBox::Information);
            // Back to the dialog, as the window manager brings it back.
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
        }
    }();
    return text;
}

// Back to the dialog after a box, as the window manager brings it back.
void BackTo(QWidget& d)
{
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Answers what "Save as Stock…" brings up while it lives: each name dialog
// with the next of Names typed in (Ok), or Cancel when they have run out;
// each message box with the next of Answers (Ok when they have run out).
// Keeps the texts of the boxes in order.
class TStockAnswers : public QObject
{
public:
    TStockAnswers(QStringList Names, QList<QMessageBox::StandardButton> Answers = {})
        : m_names(std::move(Names)), m_answers(std::move(Answers))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || m_done.contains(w))
                    continue;
                if (auto* ask = qobject_cast<QInputDialog*>(w)) {
                    m_done.append(ask);
                    Captions << ask->windowTitle();
                    auto* edit = ask->findChild<QLineEdit*>();
                    if (m_names.isEmpty() || !edit) {
                        ask->reject();
                        continue;
                    }
                    Prefilled << edit->text();
                    edit->selectAll();
                    // Characters beyond ASCII come as the text of a key event,
                    // as an input method delivers them.
                    for (const QChar c : m_names.takeFirst()) {
                        if (c.unicode() < 0x80)
                            QTest::keyClick(edit, c.toLatin1());
                        else
                            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                                                Qt::NoModifier);
                    }
                    if (edit->text().isEmpty() && edit->hasSelectedText())
                        QTest::keyClick(edit, Qt::Key_Backspace);
                    Typed << edit->text();
                    QTest::keyClick(edit, Qt::Key_Return);
                } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    m_done.append(box);
                    Boxes << box->text();
                    Icons << box->icon();
                    const QMessageBox::StandardButton answer =
                        m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
                    if (QAbstractButton* b = box->button(answer))
                        b->click();
                    else
                        box->accept();
                }
            }
        });
        m_timer.start();
    }

    QStringList Captions;  // of the name dialogs
    QStringList Prefilled; // what each name dialog showed at first
    QStringList Typed;     // what each held when it was answered
    QStringList Boxes;
    QList<QMessageBox::Icon> Icons;

private:
    QStringList m_names;
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_done;
};

} // namespace

class TestLayoutEditor : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qmtest::FreshStart();
        QFile::remove(TUserStocks::DefaultFileName());
    }

    void formFacts()
    {
        TUserEditLabelLayout d;
        Open(d, DefaultLabelLayout());
        QCOMPARE(d.windowTitle(), QStringLiteral("User Defined Label Layout"));
        QCOMPARE(d.size(), QSize(433, 321));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d.font().pixelSize(), 11);
        QVERIFY(d.Inchesbutton->isChecked());
        QCOMPARE(d.Inchesbutton->text(), QStringLiteral("Use &Inches"));
        QCOMPARE(d.MMButton->text(), QStringLiteral("Use &Millimeters"));
        QStringList papers;
        for (int i = 0; i < d.epapersize->count(); ++i)
            papers << d.epapersize->itemText(i);
        // The order matters as much as the texts: other tests choose and expect papers by index, 0
        // for Letter up to 4 for A5.
        QCOMPARE(papers, (QStringList{"Letter (8.5 x 11\")", "Letter Landscape (11 x 8.5\")",
                                      "A4 (210 x 297mm)", "A4 Landscape ( 297 x 210mm)",
                                      "A5 (148 x 210mm)"}));
        QStringList shapes;
        for (int i = 0; i < d.eLabelShape->count(); ++i)
            shapes << d.eLabelShape->itemText(i);
        // Here too the index carries the meaning: as shapes() shows, entry 0 results in RR, entry
        // 1 in SR and entry 2 stands for EL.
        QCOMPARE(shapes, (QStringList{"Rectangular with Rounded Edges", "Rectangular", "Round"}));
        QCOMPARE(d.enbracross->MinValue(), 1);
        QCOMPARE(d.enbracross->MaxValue(), 10);
        QCOMPARE(d.enbrdown->MinValue(), 1);
        QCOMPARE(d.enbrdown->MaxValue(), 30);
        const QStringList captions{
            d.elblwidthLabel->text(),   d.elblHeightLabel->text(),  d.eHorizPitchLabel->text(),
            d.eVertPitchLabel->text(),  d.enbracrossLabel->text(),  d.enbrdownLabel->text(),
            d.eleftmargLabel->text(),   d.etopmargLabel->text(),    d.epapersizeLabel->text(),
            d.esheetwidthLabel->text(), d.esheetdepthLabel->text(), d.eLabelShapeLabel->text()};
        QCOMPARE(captions,
                 (QStringList{"Label Width", "Label Height", "Horizontal Pitch", "Vertical Pitch",
                              "# across", "# down", "Left Margin", "Top Margin", "Paper size",
                              "Paper Width", "Paper Height", "Label Shape"}));
        // The paper fields only display the size; it comes from the layout or from the paper list.
        // The grey base colour tells the user so.
        for (TNumEdit* sheet : {d.esheetwidth, d.esheetdepth}) {
            QVERIFY(sheet->isReadOnly());
            QCOMPARE(sheet->palette().color(QPalette::Base), QColor(192, 192, 192));
        }
        // These are the settings for inches. Switching to millimetres changes the display format
        // to whole numbers, which millimetres() checks.
        QCOMPARE(d.elblwidth->DisplayFormat(), QStringLiteral("#0.0##"));
        QCOMPARE(d.elblwidth->Decimals(), 3);
        QCOMPARE(d.elblwidth->Digits(), 6);
        // geometry() is relative to the parent, so only direct children can be compared with the
        // form's own rectangle. The message names the control that sticks out.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(QRect(0, 0, 433, 321).contains(w->geometry()), qPrintable(w->objectName()));
    }

    // Tab walks the fields in their order, skips the two paper fields, then
    // the button bar and the units.
    void tabOrder()
    {
        TUserEditLabelLayout d;
        Open(d, DefaultLabelLayout());
        d.elblwidth->setFocus();
        QTRY_VERIFY(d.elblwidth->hasFocus());
        QStringList visited;
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (qobject_cast<TSpinEdit*>(f->parentWidget()))
                f = f->parentWidget();
            visited << f->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"elblHeight", "eHorizPitch", "eVertPitch", "enbracross", "enbrdown",
                              "eleftmarg", "etopmarg", "epapersize", "eLabelShape",
                              "SaveAsStockButton", "OKButton", "Cancelbutton", "Helpbutton",
                              "MouseHelpButton", "Inchesbutton", "elblwidth"}));
    }

    void opening_data()
    {
        QTest::addColumn<TLabelLayout>("layout");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("shape");
        const TLabelLayout def = DocumentPrecision(DefaultLabelLayout());
        QTest::newRow("the default layout")
            << def
            << QStringList{"2.65", "1.0", "2.765", "1.01", "3", "10", "0.188", "0.5", "8.5", "11.0"}
            << 0 << 0;
        TLabelLayout a5 = def;
        a5.PaperCode = "A5";
        a5.PageWidth = 5.8268;
        a5.PageHeight = 8.2677;
        QTest::newRow("A5 keeps its own paper")
            << a5 << QStringList{"2.65", "1.0",   "2.765", "1.01",  "3",
                                 "10",   "0.188", "0.5",   "5.827", "8.268"}
            << 4 << 0;
        TLabelLayout counts = def;
        counts.NumberAcross = 12;
        counts.NumberDown = 0;
        counts.LabelShape = "SR";
        counts.PaperCode = "LTRL";
        QTest::newRow("counts kept in range")
            << counts
            << QStringList{"2.65", "1.0", "2.765", "1.01", "10", "1", "0.188", "0.5", "8.5", "11.0"}
            << 1 << 1;
        TLabelLayout round = def;
        round.LabelShape = "EL";
        round.PaperCode = "A4L";
        round.NumberDown = 45;
        round.LabelWidth = 0.0625;
        QTest::newRow("round, A4 landscape")
            << round << QStringList{"0.063", "1.0",   "2.765", "1.01", "3",
                                    "30",    "0.188", "0.5",   "8.5",  "11.0"}
            << 3 << 2;
        TLabelLayout empty = def;
        empty.LabelShape = "";
        empty.PaperCode = "a4";
        QTest::newRow("no shape, unknown code")
            << empty
            << QStringList{"2.65", "1.0", "2.765", "1.01", "3", "10", "0.188", "0.5", "8.5", "11.0"}
            << 0 << 0;
        TLabelLayout lower = def;
        lower.LabelShape = "rr";
        lower.PaperCode = "A4";
        QTest::newRow("codes compared exactly")
            << lower
            << QStringList{"2.65", "1.0", "2.765", "1.01", "3", "10", "0.188", "0.5", "8.5", "11.0"}
            << 2 << 0;
    }
    void opening()
    {
        QFETCH(TLabelLayout, layout);
        QFETCH(QStringList, shown);
        QFETCH(int, paper);
        QFETCH(int, shape);
        TUserEditLabelLayout d;
        Open(d, layout);
        QCOMPARE(Shown(d), shown);
        QCOMPARE(d.epapersize->currentIndex(), paper);
        QCOMPARE(d.eLabelShape->currentIndex(), shape);
        QVERIFY(!d.Initializing);
    }

    void millimetres()
    {
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        Pick(d.MMButton);
        // Whole millimetres: 2.65 in is 67.31 mm, 8.5 in is 215.9 mm.
        QCOMPARE(Shown(d),
                 (QStringList{"67", "25", "70", "26", "3", "10", "5", "13", "216", "279"}));
        QCOMPARE(d.elblwidth->DisplayFormat(), QStringLiteral("##0"));
        // Switching the unit converts the value without rounding it: the box shows 67 but holds
        // about 67.31. Keeping the shown number would lose the original inches.
        QCOMPARE(d.elblwidth->Value(), double(2.65f) * 25.4);
        Choose(d.epapersize, 2);
        QCOMPARE(d.esheetwidth->text(), QStringLiteral("210"));
        QCOMPARE(d.esheetdepth->text(), QStringLiteral("297"));
        // The list keeps its sizes in inches, so A4 is 8.27 * 25.4 = 210.058 and only shows as
        // 210.
        QCOMPARE(d.esheetwidth->Value(), 8.27 * 25.4);
        QCOMPARE(ClickOk(d), QString());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Converted from the value held, 210.058 / 25.4 gives 8.27 again; the shown 210 would have
        // given 8.268.
        QCOMPARE(d.PageWidth, 8.27f);
        QCOMPARE(d.PageHeight, 11.69f);
        QCOMPARE(d.PaperCode, QStringLiteral("A4"));
        // Lengths the user did not leave come back to 1/1000 inch.
        QCOMPARE(d.LabelWidth, 2.65f);
        QCOMPARE(d.LeftMargin, 0.188f);
        // An edited layout is no longer a stock product: it gets the fixed name that DisplayName()
        // turns into the caption "User Defined Label Layout", and the printer, product and art
        // texts are emptied.
        const TLabelLayout result = d.ResultLayout();
        QCOMPARE(result.LayoutName, QStringLiteral("USER DEFINED"));
        QVERIFY(result.PrinterType.isEmpty() && result.ProductType.isEmpty() &&
                result.ArtName.isEmpty());
        QCOMPARE(result.PageWidth, double(8.27f));
    }

    void paperSizes_data()
    {
        QTest::addColumn<bool>("mm");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("code");
        // The expected texts follow the sizes in inches. For A5 in millimetres, 5.82 * 25.4 =
        // 147.8 shows as 148 and 8.27 * 25.4 = 210.06 as 210.
        QTest::newRow("Letter") << false << 0 << "8.5"
                                << "11.0"
                                << "LTR";
        QTest::newRow("Letter landscape") << false << 1 << "11.0"
                                          << "8.5"
                                          << "LTRL";
        QTest::newRow("A4") << false << 2 << "8.27"
                            << "11.69"
                            << "A4";
        QTest::newRow("A4 landscape") << false << 3 << "11.69"
                                      << "8.27"
                                      << "A4L";
        QTest::newRow("A5") << false << 4 << "5.82"
                            << "8.27"
                            << "A5";
        QTest::newRow("Letter in mm") << true << 0 << "216"
                                      << "279"
                                      << "LTR";
        QTest::newRow("A5 in mm") << true << 4 << "148"
                                  << "210"
                                  << "A5";
    }
    void paperSizes()
    {
        QFETCH(bool, mm);
        QFETCH(int, entry);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, code);
        TLabelLayout l = DocumentPrecision(DefaultLabelLayout());
        // The page starts at 1.5 by 2.5, which no paper entry has, so the expected sizes can only
        // come from the choice made below.
        l.PaperCode = "A5";
        l.PageWidth = 1.5;
        l.PageHeight = 2.5;
        TUserEditLabelLayout d;
        Open(d, l);
        // The unit is switched before the paper is chosen, so the entry's size has to arrive in
        // the unit then in use.
        if (mm)
            Pick(d.MMButton);
        Choose(d.epapersize, entry == 4 ? 3 : 4); // move away first, so that each entry is a choice
        Choose(d.epapersize, entry);
        QCOMPARE(d.esheetwidth->text(), width);
        QCOMPARE(d.esheetdepth->text(), height);
        QCOMPARE(ClickOk(d), QString());
        QCOMPARE(d.PaperCode, code);
    }

    void pitchRaised_data()
    {
        QTest::addColumn<bool>("mm");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<QString>("shown");
        // A label size larger than its pitch pulls the pitch up to it, 3 over 2.765 giving 3.0. A
        // smaller one leaves the pitch alone: 2 does not bring 2.765 down, because the pitch may
        // include space between labels.
        QTest::newRow("wider than the pitch") << false << "elblwidth"
                                              << "3"
                                              << "eHorizPitch"
                                              << "3.0";
        QTest::newRow("narrower") << false << "elblwidth"
                                  << "2"
                                  << "eHorizPitch"
                                  << "2.765";
        QTest::newRow("taller than the pitch") << false << "elblHeight"
                                               << "1.5"
                                               << "eVertPitch"
                                               << "1.5";
        QTest::newRow("lower") << false << "elblHeight"
                               << "0.5"
                               << "eVertPitch"
                               << "1.01";
        QTest::newRow("taken as shown") << false << "elblwidth"
                                        << "2.7654"
                                        << "eHorizPitch"
                                        << "2.765";
        // The comparison uses the unit on display: the pitch of 2.765 inches stands at about 70.2
        // mm, so 80 raises it.
        QTest::newRow("in mm") << true << "elblwidth"
                               << "80"
                               << "eHorizPitch"
                               << "80";
    }
    void pitchRaised()
    {
        QFETCH(bool, mm);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, pitch);
        QFETCH(QString, shown);
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        if (mm)
            Pick(d.MMButton);
        // Enter() insists that the box holds exactly what was typed, so the text is cut
        // beforehand: in 2.7654 the point is at index 1, and the first 1 + 4 characters are 2.765.
        // Texts without a point go in whole.
        QLineEdit* edit = EditOf(d, field);
        // Typing stops at three decimals.
        Enter(edit, typed.left(typed.indexOf('.') < 0 ? typed.size() : typed.indexOf('.') + 4));
        // The pitch is adjusted when the size field is left, not while typing, so the Tab is what
        // sets it off.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(EditOf(d, pitch)->text(), shown);
    }

    // The checks in order, each message shown alone; the dialog stays open
    // with the values as entered until they pass.
    void validation_data()
    {
        QTest::addColumn<bool>("mm");
        QTest::addColumn<QStringList>("edits"); // field, text, field, text ...
        QTest::addColumn<TLabelLayout>("layout");
        QTest::addColumn<QString>("message");
        const TLabelLayout def = DocumentPrecision(DefaultLabelLayout());
        QTest::newRow("7 mm high") << true << QStringList{"elblHeight", "7"} << def
                                   << "Label Height must be at least .3 inches (or 7mm)";
        QTest::newRow("8 mm high") << true << QStringList{"elblHeight", "8"} << def << "";
        QTest::newRow("12 mm wide") << true << QStringList{"elblwidth", "12"} << def
                                    << "Label Width must be at least .5 inch (or 13mm)";
        QTest::newRow("13 mm wide") << true << QStringList{"elblwidth", "13"} << def << "";
        QTest::newRow("0.3 inch high") << false << QStringList{"elblHeight", "0.3"} << def << "";
        QTest::newRow("0.299 inch high") << false << QStringList{"elblHeight", "0.299"} << def
                                         << "Label Height must be at least .3 inches (or 7mm)";
        QTest::newRow("0.5 inch wide")
            << false << QStringList{"elblwidth", "0.5", "eHorizPitch", "0.5"} << def << "";
        QTest::newRow("pitch under width, one across")
            << false << QStringList{"enbracross", "1", "eHorizPitch", "2"} << def << "";
        QTest::newRow("pitch under width, two across")
            << false << QStringList{"enbracross", "2", "eHorizPitch", "2"} << def
            << "Horizontal Pitch must be at least = Label Width";
        QTest::newRow("pitch under height, one down")
            << false << QStringList{"enbrdown", "1", "eVertPitch", "0.5"} << def << "";
        QTest::newRow("pitch under height, two down")
            << false << QStringList{"enbrdown", "2", "eVertPitch", "0.5"} << def
            << "Vertical Pitch must be at least = Label Height";
        TLabelLayout narrow = def;
        narrow.PageWidth = 0.25f;
        QTest::newRow("narrow paper")
            << false << QStringList{} << narrow << "Page Width must be at least .3 inch";
        TLabelLayout low = def;
        low.PageHeight = 0.2f;
        QTest::newRow("low paper")
            << false << QStringList{} << low << "Page Height must be at least .3 inches";
        QTest::newRow("the first fault only")
            << true << QStringList{"elblwidth", "12", "elblHeight", "7"} << narrow
            << "Label Height must be at least .3 inches (or 7mm)";
        QTest::newRow("margins are not checked")
            << false << QStringList{"eleftmarg", "0", "etopmarg", "0"} << def << "";
    }
    void validation()
    {
        QFETCH(bool, mm);
        QFETCH(QStringList, edits);
        QFETCH(TLabelLayout, layout);
        QFETCH(QString, message);
        TUserEditLabelLayout d;
        Open(d, layout);
        if (mm)
            Pick(d.MMButton);
        for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
            Enter(EditOf(d, edits[i]), edits[i + 1]);
        QCOMPARE(ClickOk(d), message);
        QCOMPARE(d.isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            // Still open with the entries as they were.
            for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
                QCOMPARE(TNumEdit::NumberIn(EditOf(d, edits[i])->text()),
                         TNumEdit::NumberIn(edits[i + 1]));
        }
    }

    // Labels running past the sheet: OK says how many would not print and
    // asks; No keeps the dialog open, Yes keeps the layout as entered.
    void labelsOffTheSheet()
    {
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        // 2 x 10 labels of 2 x 2 inches at a 2.2-inch pitch: four rows fit on Letter.
        const QStringList edits{"elblHeight", "2",   "elblwidth",  "2",  "eHorizPitch", "3",
                                "eVertPitch", "2.2", "enbracross", "2",  "enbrdown",    "10",
                                "eleftmarg",  "0.5", "etopmarg",   "0.5"};
        for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
            Enter(EditOf(d, edits[i]), edits[i + 1]);
        {
            qmtest::TBoxWatcher boxes(QMessageBox::No);
            QTest::mouseClick(d.OKButton, Qt::LeftButton);
            QCOMPARE(boxes.Texts.size(), 1);
            QCOMPARE(boxes.Texts[0],
                     QStringLiteral("12 of the 20 labels run past the edge of the "
                                    "sheet and will not be printed.\nKeep this layout?"));
            QCOMPARE(boxes.Captions[0], QStringLiteral("Labels Off the Sheet"));
            QVERIFY(d.isVisible());
        }
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        qmtest::TBoxWatcher boxes(QMessageBox::Yes);
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        QCOMPARE(boxes.Texts.size(), 1);
        QVERIFY(!d.isVisible());
        const TLabelLayout kept = d.ResultLayout();
        QCOMPARE(kept.NumberDown, 10);
        QCOMPARE(kept.VerticalPitch, double(2.2f));
        QCOMPARE(LabelsOnSheet(DocumentPrecision(kept)), 8);
    }

    // The millimetre limits as they come back in inches.
    void millimetresToInches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("inches");
        // Results are rounded to 1/1000 inch: 7 / 25.4 = 0.27559 gives 0.276 and 13 / 25.4 =
        // 0.51181 gives 0.512.
        QTest::newRow("7") << "7" << 0.276f;
        QTest::newRow("8") << "8" << 0.315f;
        QTest::newRow("12") << "12" << 0.472f;
        QTest::newRow("13") << "13" << 0.512f;
        QTest::newRow("254") << "254" << 10.0f;
    }
    void millimetresToInches()
    {
        QFETCH(QString, typed);
        QFETCH(float, inches);
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        Pick(d.MMButton);
        Enter(d.elblHeight, typed);
        // The returned message is not looked at. A height of 7 mm is refused, yet LabelHeight must
        // hold 0.276 afterwards, so the fields are filled on a refused OK too.
        ClickOk(d);
        QCOMPARE(d.LabelHeight, inches);
    }

    // A layout in millimetres on A4: errors shown one at a time, correcting
    // the first brings up the next.
    void oneMessageAtATime()
    {
        TLabelLayout l = DocumentPrecision(DefaultLabelLayout());
        TUserEditLabelLayout d;
        Open(d, l);
        Pick(d.MMButton);
        Choose(d.epapersize, 2);
        // Both entries are below their limits before the first OK, so the width fault is already
        // there while only the height is reported.
        Enter(d.elblHeight, "7");
        Enter(d.elblwidth, "12");
        QCOMPARE(ClickOk(d), QStringLiteral("Label Height must be at least .3 inches (or 7mm)"));
        // The refusal must leave the dialog in millimetres: taken as inches, this 8 would also
        // pass the check, but LabelHeight would not end up as 0.315.
        Enter(d.elblHeight, "8");
        QCOMPARE(ClickOk(d), QStringLiteral("Label Width must be at least .5 inch (or 13mm)"));
        Enter(d.elblwidth, "13");
        QCOMPARE(ClickOk(d), QString());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.LabelHeight, 0.315f);
        QCOMPARE(d.LabelWidth, 0.512f);
        QCOMPARE(d.PaperCode, QStringLiteral("A4"));
        // The paper chosen before the two refusals has to survive them unchanged.
        QCOMPARE(d.PageWidth, 8.27f);
        QCOMPARE(d.PageHeight, 11.69f);
    }

    void spinFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        // A count outside its range is moved to the nearest limit instead of being refused: 12
        // across gives 10 and 45 down gives 30. Text without a number, empty or a lone sign, ends
        // at the minimum of 1. The untouched count keeps its default, 3 across or 10 down.
        QTest::newRow("12 across") << "enbracross"
                                   << "12" << 10 << 10;
        QTest::newRow("45 down") << "enbrdown"
                                 << "45" << 3 << 30;
        QTest::newRow("0 across") << "enbracross"
                                  << "0" << 1 << 10;
        QTest::newRow("negative") << "enbrdown"
                                  << "-4" << 3 << 1;
        QTest::newRow("emptied") << "enbracross"
                                 << "" << 1 << 10;
        QTest::newRow("a sign alone") << "enbrdown"
                                      << "-" << 3 << 1;
        QTest::newRow("in range") << "enbrdown"
                                  << "25" << 3 << 25;
    }
    void spinFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, across);
        QFETCH(int, down);
        TUserEditLabelLayout d;
        TLabelLayout l = DocumentPrecision(DefaultLabelLayout());
        l.VerticalPitch = l.HorizontalPitch = 3; // any count passes the pitch checks
        Open(d, l);
        Enter(EditOf(d, field), typed);
        QCOMPARE(ClickOk(d), QString());
        QCOMPARE(d.NumberAcross, across);
        QCOMPARE(d.NumberDown, down);
        // The field must show the corrected count as well, not the text that was typed.
        QCOMPARE(EditOf(d, field)->text(), QString::number(field == "enbracross" ? across : down));
    }

    void spinArrows()
    {
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        QToolButton* up = d.enbracross->Button()->UpButton();
        QToolButton* down = d.enbracross->Button()->DownButton();
        // Starting at 3, nine clicks would lead to 12; the field has to stop at its maximum of 10
        // and not wrap round.
        for (int i = 0; i < 9; ++i)
            QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(d.enbracross->Text(), QStringLiteral("10"));
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(d.enbracross->Value(), 9);
        // From 2 the first Down gives 1 and the second must change nothing, since 1 is the
        // minimum. The arrow keys have to work on the typed text, not on the 9 left by the clicks.
        Enter(d.enbracross->Edit(), "2");
        QTest::keyClick(d.enbracross->Edit(), Qt::Key_Down);
        QTest::keyClick(d.enbracross->Edit(), Qt::Key_Down);
        QCOMPARE(d.enbracross->Value(), 1);
    }

    void shapes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("pick"); // -1: leave it
        QTest::addColumn<QString>("result");
        QTest::newRow("EL opens as Round") << "EL" << -1 << "EL";
        // A code of no shape shows as rounded, as it is drawn, and is kept
        // until another shape is picked.
        QTest::newRow("empty kept") << "" << -1 << "";
        QTest::newRow("unknown kept") << "XY" << -1 << "XY";
        QTest::newRow("unknown, Round picked") << "XY" << 2 << "EL";
        QTest::newRow("SR") << "SR" << -1 << "SR";
        QTest::newRow("RR") << "RR" << -1 << "RR";
        QTest::newRow("picked rounded") << "EL" << 0 << "RR";
        QTest::newRow("picked rectangular") << "RR" << 1 << "SR";
    }
    void shapes()
    {
        QFETCH(QString, shape);
        QFETCH(int, pick);
        QFETCH(QString, result);
        TLabelLayout l = DocumentPrecision(DefaultLabelLayout());
        l.LabelShape = shape;
        TUserEditLabelLayout d;
        Open(d, l);
        if (pick >= 0)
            Choose(d.eLabelShape, pick);
        QCOMPARE(ClickOk(d), QString());
        QCOMPARE(d.LabelShape, result);
    }

    // To millimetres and back gives the inch values again to 32-bit
    // precision, however often the unit is switched.
    void unitRoundTrip_data()
    {
        QTest::addColumn<TLabelLayout>("layout");
        TLabelLayout odd = DocumentPrecision(DefaultLabelLayout());
        QTest::newRow("the default layout") << odd;
        // Values with more digits than the three decimals on display. If a switch took the shown
        // text instead of the value held, 0.33333334 would return as 0.333.
        odd.LabelHeight = float(1.0 / 3.0);
        odd.LabelWidth = 2.7813f;
        odd.TopMargin = 0.6097f;
        odd.LeftMargin = 0.1563f;
        odd.HorizontalPitch = 2.7813f;
        odd.VerticalPitch = 0.3333334f;
        odd.PageWidth = 8.2677f;
        odd.PageHeight = 11.6929f;
        QTest::newRow("A4 stock") << odd;
        // The smallest height shows as 0.0 in inches and as 0 in millimetres, so nothing of it
        // would be left if the display were read back.
        odd.LabelHeight = 0.0001f;
        odd.LabelWidth = 999.999f;
        odd.HorizontalPitch = 999.999f;
        QTest::newRow("extremes") << odd;
    }
    void unitRoundTrip()
    {
        QFETCH(TLabelLayout, layout);
        TUserEditLabelLayout d;
        Open(d, layout);
        const QStringList inches = Shown(d);
        // Three switches there and back let an error that grows with each conversion show up.
        for (int round = 0; round < 3; ++round) {
            Pick(d.MMButton);
            Pick(d.Inchesbutton);
        }
        QCOMPARE(Shown(d), inches);
        // The two arrays are matched by index, so a field added to one needs its partner at the
        // same place in the other.
        const float expected[] = {float(layout.LabelHeight),     float(layout.LabelWidth),
                                  float(layout.TopMargin),       float(layout.LeftMargin),
                                  float(layout.HorizontalPitch), float(layout.VerticalPitch),
                                  float(layout.PageWidth),       float(layout.PageHeight)};
        const TNumEdit* fields[] = {d.elblHeight,  d.elblwidth,  d.etopmarg,    d.eleftmarg,
                                    d.eHorizPitch, d.eVertPitch, d.esheetwidth, d.esheetdepth};
        // Narrowed to float before comparing: multiplying and dividing by 25.4 may disturb the
        // last digits of a double, but the 32-bit value must survive.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(float(fields[i]->Value()), expected[i]);
        // OK reads every field as it is (the focus sits on the units).
        ClickOk(d);
        // In inches OK takes the value in full, 0.33333334 and not 0.333, unlike the rounding to
        // 1/1000 when millimetres are converted. The last row is refused because of its height of
        // 0.0001, and the fields must be filled all the same.
        QCOMPARE(d.LabelHeight, expected[0]);
        QCOMPARE(d.PageWidth, expected[6]);
        QCOMPARE(d.PageHeight, expected[7]);
    }

    void cancel()
    {
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        // A width of 0.1 is below the limit of 0.5, so the checks would bring up a message if
        // Cancel ran them.
        Enter(d.elblwidth, "0.1");
        auto box = qmtest::AnswerMessageBox(QMessageBox::Ok, 300);
        QTest::mouseClick(d.Cancelbutton, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Waits a little longer than the 300 given to AnswerMessageBox(), so a box that comes up
        // late is still noticed before seen is read.
        QTest::qWait(350);
        QVERIFY(!box->seen);
        QCOMPARE(d.LabelWidth, 2.65f); // OK never ran
    }

    // The dialog freed while it shows and a length field has the focus with
    // an edit pending (its window closed under it): the field's leaving
    // handler must not run on the half-freed dialog (the sanitizer build
    // reports the bad downcast).
    void destroyedWhileAFieldHasFocus()
    {
        // Held by pointer so that the test decides when the dialog is destroyed, in the middle of
        // an edit and not at the end of the scope.
        auto d = std::make_unique<TUserEditLabelLayout>();
        Open(*d, DocumentPrecision(DefaultLabelLayout()));
        // 3.5 is wider than the pitch of 2.765, so the leaving handler would have work to do on
        // the pitch field if it ran.
        Enter(d->elblwidth, "3.5");
        QVERIFY(d->elblwidth->hasFocus());
        d.reset();
        // Delivers whatever was posted during the destruction, so that a late call into the freed
        // dialog would show up inside this test.
        QCoreApplication::processEvents();
    }

    void helpAndWhatsThis()
    {
        TUserEditLabelLayout d;
        Open(d, DocumentPrecision(DefaultLabelLayout()));
        QTest::mouseClick(d.Helpbutton, Qt::LeftButton);
        QWidget* viewer = HelpViewerWindow();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->findChild<QTextBrowser*>()->source().toString().endsWith(
            QStringLiteral("1050.html")));
        viewer->close();

        TWhatsThis& help = d.WhatsThis();
        QCOMPARE(help.TextFor(d.Cancelbutton),
                 QStringLiteral("Clcik here to cancel changes and return to the previous screen"));
        QCOMPARE(help.TextFor(d.OKButton),
                 QStringLiteral("Click here to accept changes and return to the previous screen"));
        QCOMPARE(help.TextFor(d.MMButton),
                 QStringLiteral("Click here to view/enter measurements in millimeters."));
        QCOMPARE(help.TextFor(d.eleftmarg),
                 QStringLiteral("This is the distance between the  left edge of the paper, "
                                "and the left edge of the first label."));
        QCOMPARE(help.TextFor(d.eLabelShape), QStringLiteral("Select the shape of the label here"));
        // The shape caption is the one field caption without a help text; the eleven others are
        // checked in the loop below.
        QVERIFY(help.TextFor(d.eLabelShapeLabel).isEmpty());
        for (QWidget* label : std::initializer_list<QWidget*>{
                 d.elblwidthLabel, d.elblHeightLabel, d.eHorizPitchLabel, d.eVertPitchLabel,
                 d.enbracrossLabel, d.enbrdownLabel, d.eleftmargLabel, d.etopmargLabel,
                 d.epapersizeLabel, d.esheetwidthLabel, d.esheetdepthLabel})
            QVERIFY2(!help.TextFor(label).isEmpty(), qPrintable(label->objectName()));
        QCOMPARE(help.TextFor(d.eVertPitchLabel), help.TextFor(d.eVertPitch));
        // A blank line separates the paragraphs of a help text, and this one must have exactly
        // two.
        const QStringList paragraphs = help.TextFor(d.eHorizPitch).split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), 2);
        QVERIFY(paragraphs[0].startsWith("The horizontal pitch is the distance"));
        QCOMPARE(
            paragraphs[1],
            QStringLiteral("If there is no space between labels, or if there is only one label "
                           "across, then this value should be the same as the label width."));
        QVERIFY(help.TextFor(d.epapersize)
                    .endsWith("\n\nIf you select \"Other (User Defined)\", you must fill in the "
                              "[Paper Width] and [Paper Height] values."));

        // The caption's context menu shows its field's text, at most 200 pixels wide.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(3, 3),
                                    d.eHorizPitchLabel->mapToGlobal(QPoint(3, 3)));
        // sendEvent() delivers the event at once, with no real right click. The menu is then
        // waited for, since it may become visible only later.
        QApplication::sendEvent(d.eHorizPitchLabel, &menuEvent);
        QMenu* menu = help.WhatsThisMenu();
        QTRY_VERIFY(menu->isVisible());
        // Triggering the first entry stands in for the user's click and brings up the popup that
        // is examined next.
        menu->actions().first()->trigger();
        QWidget* popup = TWhatsThis::CurrentPopup();
        QVERIFY(popup);
        QCOMPARE(popup->findChild<QLabel*>("WhatsThisText")->text(), help.TextFor(d.eHorizPitch));
        QVERIFY(popup->width() <= 200);
        popup->close();
    }

    // The numeric edit box on its own.
    // "Save as Stock…" takes the fields as Ok does, asks for a name and keeps
    // the layout in the user's stocks, written whole; the dialog stays open.
    void saveAsStock()
    {
        TUserEditLabelLayout d;
        TLabelLayout layout = DefaultLabelLayout();
        layout.PaperCode = "A4";
        Open(d, layout);
        Enter(EditOf(d, "elblwidth"), "2.65");
        Pick(d.MMButton);
        Enter(EditOf(d, "etopmarg"), "15");
        Choose(d.eLabelShape, 1);
        const QString file = TUserStocks::DefaultFileName();
        {
            TStockAnswers answers({"Shelf labels"});
            QTest::mouseClick(d.SaveAsStockButton, Qt::LeftButton);
            QCOMPARE(answers.Captions, QStringList{"Save as Stock"});
            QCOMPARE(answers.Boxes,
                     QStringList{"The stock \"Shelf labels\" is saved in My stocks."});
        }
        BackTo(d);
        QVERIFY(d.isVisible());
        std::vector<TLabelLayout> stocks = TUserStocks::Read(file);
        QCOMPARE(int(stocks.size()), 1);
        const TLabelLayout& s = stocks[0];
        QCOMPARE(s.LayoutName, QStringLiteral("My stocks Shelf labels"));
        // Kept to 1/10000 inch: the single-precision 2.65 reads as typed.
        QCOMPARE(s.LabelWidth, 2.65);
        QCOMPARE(s.TopMargin, 0.591); // 15 mm to 1/1000 inch, as Ok takes it
        QCOMPARE(s.LabelHeight, 1.0);
        QCOMPARE(s.NumberAcross, 3);
        QCOMPARE(s.NumberDown, 10);
        QCOMPARE(s.PaperCode, QStringLiteral("A4"));
        QCOMPARE(s.LabelShape, QStringLiteral("SR"));
        QVERIFY(s.PrinterType.isEmpty() && s.ProductType.isEmpty() && s.ArtName.isEmpty());
        QFileInfo info(file);
        QCOMPARE(int(info.permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);

        // The same name again: kept when the user says No and names another,
        // here one that needs more than 8-bit text.
        {
            TStockAnswers answers({"Shelf labels", QStringLiteral("P\u00f3\u0142ka 2")},
                                  {QMessageBox::No});
            QTest::mouseClick(d.SaveAsStockButton, Qt::LeftButton);
            QCOMPARE(answers.Boxes,
                     (QStringList{"My stocks already hold a stock named \"Shelf labels\". Replace "
                                  "it?",
                                  QStringLiteral("The stock \"P\u00f3\u0142ka 2\" is saved in My "
                                                 "stocks.")}));
            QCOMPARE(answers.Prefilled, (QStringList{"", "Shelf labels"}));
        }
        BackTo(d);
        // ... replaced in its place when the user says Yes.
        Pick(d.Inchesbutton);
        Enter(EditOf(d, "elblwidth"), "2.6");
        {
            TStockAnswers answers({"Shelf labels"}, {QMessageBox::Yes});
            QTest::mouseClick(d.SaveAsStockButton, Qt::LeftButton);
            QCOMPARE(answers.Boxes.size(), 2);
        }
        BackTo(d);
        stocks = TUserStocks::Read(file);
        QCOMPARE(int(stocks.size()), 2);
        QCOMPARE(stocks[0].LayoutName, QStringLiteral("My stocks Shelf labels"));
        QCOMPARE(stocks[0].LabelWidth, 2.6);
        QCOMPARE(stocks[1].LabelWidth, 2.65);
        QCOMPARE(stocks[1].LayoutName, QStringLiteral("My stocks P\u00f3\u0142ka 2"));

        // Ok still takes the layout as ever.
        ClickOk(d);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.ResultLayout().LayoutName, QStringLiteral("USER DEFINED"));
    }

    // A layout Ok would refuse is not saved, and no name is asked for; nor
    // is one the user does not name, or names with what cannot be stored.
    void stockRefused_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("too low a label")
            << "0.2" << QStringList{"Never asked"}
            << QStringList{"Label Height must be at least .3 inches (or 7mm)"};
        QTest::newRow("cancelled") << "1" << QStringList{} << QStringList{};
        QTest::newRow("empty, then cancelled")
            << "1" << QStringList{""} << QStringList{"Please type a name for the stock."};
        QTest::newRow("a blank at the end")
            << "1" << QStringList{"Shelf "}
            << QStringList{"The name must not begin or end with a blank."};
    }
    void stockRefused()
    {
        QFETCH(QString, height);
        QFETCH(QStringList, names);
        QFETCH(QStringList, boxes);
        TUserEditLabelLayout d;
        Open(d, DefaultLabelLayout());
        Enter(EditOf(d, "elblHeight"), height);
        TStockAnswers answers(names);
        QTest::mouseClick(d.SaveAsStockButton, Qt::LeftButton);
        QCOMPARE(answers.Boxes, boxes);
        QCOMPARE(answers.Captions.size(), height == "1" ? std::max<int>(1, names.size() + 1) : 0);
        QVERIFY(d.isVisible());
        QVERIFY(!QFile::exists(TUserStocks::DefaultFileName()));
    }

    // A name is at most 50 characters: "My stocks " and it fill a layout name.
    void longNameIsCut()
    {
        TUserEditLabelLayout d;
        Open(d, DefaultLabelLayout());
        TStockAnswers answers({QString(70, 'n')});
        QTest::mouseClick(d.SaveAsStockButton, Qt::LeftButton);
        QCOMPARE(answers.Typed, QStringList{QString(50, 'n')});
        const std::vector<TLabelLayout> stocks = TUserStocks::Read(TUserStocks::DefaultFileName());
        QCOMPARE(int(stocks.size()), 1);
        QCOMPARE(stocks[0].LayoutName, "My stocks " + QString(50, 'n'));
        QCOMPARE(stocks[0].LayoutName.size(), 60);
    }

    // A file of stocks that cannot be read is never written over.
    void damagedStocksFileIsKept()
    {
        const QString file = TUserStocks::DefaultFileName();
        TUserStocks::Save(file, TUserStocks::MakeStock(DefaultLabelLayout(), "Old"));
        QFile f(file);
        QVERIFY(f.resize(f.size() - 5));
        const QByteArray damaged = qmtest::ReadBytes(file);
        TUserEditLabelLayout d;
        Open(d, DefaultLabelLayout());
        TStockAnswers answers({"New"});
        QTest::mouseClick(d.SaveAsStockButton, Qt::LeftButton);
        QCOMPARE(answers.Captions, QStringList{});
        QCOMPARE(answers.Boxes, QStringList{TUserStocks::DamagedMessage(
                                    file, "Stream read error", "The stock was not saved.")});
        QCOMPARE(answers.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        QCOMPARE(qmtest::ReadBytes(file), damaged);
        QVERIFY(d.isVisible());
    }

    // The numeric edit box on its own.
    void formatFloat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // In a format, 0 is a digit that is shown in any case and # one that is shown only when
        // needed. So #0.0## gives one to three decimals, 1.0 and 2.765, and ##0 gives whole
        // numbers.
        QTest::newRow("one decimal at least") << "#0.0##" << 1.0 << "1.0";
        QTest::newRow("three at most") << "#0.0##" << 2.765 << "2.765";
        QTest::newRow("a float") << "#0.0##" << double(2.65f) << "2.65";
        QTest::newRow("halves away from zero") << "#0.0##" << 0.0625 << "0.063";
        // Rounding 9.9996 to three decimals carries into the integer part and gives 10.000, of
        // which the optional zeros are dropped.
        QTest::newRow("carry") << "#0.0##" << 9.9996 << "10.0";
        QTest::newRow("zero") << "#0.0##" << 0.0 << "0.0";
        QTest::newRow("negative") << "#0.0##" << -0.25 << "-0.25";
        // The sign is decided after rounding; otherwise this would show as -0.0.
        QTest::newRow("negative that shows as zero") << "#0.0##" << -0.0001 << "0.0";
        QTest::newRow("whole mm") << "##0" << 215.9 << "216";
        QTest::newRow("A4 width") << "##0" << 8.27 * 25.4 << "210";
        QTest::newRow("A4 height") << "##0" << 11.69 * 25.4 << "297";
        // Halves go away from zero, so 0.5 gives 1 and 2.5 gives 3. DesignSize() differs: it
        // rounds halves to the even number.
        QTest::newRow("a half") << "##0" << 0.5 << "1";
        QTest::newRow("two and a half") << "##0" << 2.5 << "3";
        QTest::newRow("under a half") << "##0" << 0.4999 << "0";
        QTest::newRow("fixed three") << "0.000" << double(8.27f) << "8.270";
        QTest::newRow("fixed, small") << "0.000" << 0.0004 << "0.000";
        // Semicolons separate the formats for positive, negative and zero values. The negative one
        // supplies its own brackets, so no minus sign is added, and 1.25 rounds to 1.3.
        QTest::newRow("sections") << "#0.0;(#0.0);nil" << -1.25 << "(1.3)";
        // 0.01 is not zero but rounds to 0.0 with one decimal, and that is enough to use the zero
        // section.
        QTest::newRow("zero section") << "#0.0;(#0.0);nil" << 0.01 << "nil";
        QTest::newRow("literals") << "#0.00 in" << 3.14159 << "3.14 in";
        // The number of places in the format does not limit the integer part; all nine digits
        // appear.
        QTest::newRow("large") << "##0" << 123456789.0 << "123456789";
    }
    void formatFloat()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(TNumEdit::FormatFloat(format, value), shown);
    }

    void numberIn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("a number") << "2.5" << 2.5;
        QTest::newRow("negative") << "-0.1" << -0.1;
        // Characters that cannot belong to the number are skipped and the rest is joined, so 12a.5
        // reads as 12.5. With two points the first one counts: 1.2.3 gives 1.23. Without any digit
        // the result is 0, not an error.
        QTest::newRow("letters among digits") << "12a.5" << 12.5;
        QTest::newRow("two separators") << "1.2.3" << 1.23;
        QTest::newRow("no digits") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("a unit") << "3 in" << 3.0;
    }
    void numberIn()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(TNumEdit::NumberIn(text), number);
    }

    // Typing is held to the digits and decimals the box allows; leaving it
    // takes the number shown.
    void numEditTyping()
    {
        QWidget host;
        // Both boxes are children of host, which deletes them when it goes out of scope. Two are
        // needed so that each can lose the focus to the other.
        auto* inches = new TNumEdit(&host);
        inches->SetDisplayFormat("#0.0##");
        auto* mm = new TNumEdit(&host);
        mm->move(0, 30);
        mm->SetDisplayFormat("##0");
        mm->SetDecimals(0);
        mm->SetDigits(3);
        ShowActive(host);
        inches->setFocus();
        QTRY_VERIFY(inches->hasFocus());
        inches->selectAll();
        // The fourth decimal and those after it are refused while typing, not rounded: 1.23456
        // stops at 1.234.
        QTest::keyClicks(inches, "1.23456");
        QCOMPARE(inches->text(), QStringLiteral("1.234"));
        inches->selectAll();
        // The limit of six digits holds without a decimal point as well, so the 7 and 8 are
        // dropped.
        QTest::keyClicks(inches, "12345678");
        QCOMPARE(inches->text(), QStringLiteral("123456"));
        // Created only now, so that it counts this one loss of focus and no earlier one.
        QSignalSpy exits(inches, &TNumEdit::Exit);
        mm->setFocus();
        QTRY_VERIFY(mm->hasFocus());
        QCOMPARE(exits.count(), 1);
        QCOMPARE(inches->Value(), 123456.0);
        // Leaving reformats the text, which adds the .0 the display format asks for.
        QCOMPARE(inches->text(), QStringLiteral("123456.0"));
        mm->selectAll();
        QTest::keyClicks(mm, "12.75");
        // With no decimals allowed the point is refused but the digits after it are not: 1, 2 and
        // 7 fill the three places, and the 5 is dropped.
        QCOMPARE(mm->text(), QStringLiteral("127"));
        inches->setFocus();
        QTRY_VERIFY(inches->hasFocus());
        QCOMPARE(mm->Value(), 127.0);
        // A value shown rounded keeps its value until the user edits it.
        mm->SetValue(7.4);
        QCOMPARE(mm->text(), QStringLiteral("7"));
        mm->setFocus();
        QTRY_VERIFY(mm->hasFocus());
        inches->setFocus();
        QTRY_VERIFY(inches->hasFocus());
        // Passing through the box without typing must not turn 7.4 into the 7 on display. The
        // dialog depends on this: tabbing through its millimetre fields would otherwise alter the
        // lengths.
        QCOMPARE(mm->Value(), 7.4);
        mm->setFocus();
        QTRY_VERIFY(mm->hasFocus());
        // Deleting the 7 and typing 8 is a real edit, so this time leaving the box takes the shown
        // number.
        QTest::keyClick(mm, Qt::Key_End);
        QTest::keyClick(mm, Qt::Key_Backspace);
        QTest::keyClicks(mm, "8");
        inches->setFocus();
        QTRY_VERIFY(inches->hasFocus());
        QCOMPARE(mm->Value(), 8.0);
        // Text that is not a number gives what its digits form.
        mm->setText("4x2");
        // setText() gets past the typing limits, so letters can stand in the box; reading it joins
        // the digits 4 and 2 to 42.
        mm->TakeShownNumber();
        QCOMPARE(mm->Value(), 42.0);
    }
};

QM_TEST_MAIN(TestLayoutEditor)
#include "tst_layouteditor.moc"
