// The text entry and 3D effects dialogs as a user meets them from a text
// object's menu: presets, typing, the live sample and its pixels, OK and
// Cancel, a depth the lists do not offer, help, "What's this?", centring;
// and the colour drop-down they use.

// Mouse input goes through the window system, as a user's does, so that a
// right click also brings up the context menu.
#define QTEST_QPA_MOUSE_HANDLING
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "objects/TGetLabelText.h"
#include "objects/TGFont3DEffects.h"
#include "objects/TGPLabel.h"
#include "platform/ControlHost.h"
#include "platform/HelpViewer.h"
#include "platform/MainForm.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"
#include "surface/TGQuillmarkPanel.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QWhatsThis>

using namespace qm;

namespace {

// A shown design panel holding one text object, counting the change reports.
struct TSurface
{
    TComponent owner;
    TGQuillmarkPanel panel{&owner};
    TGPLabel* label = nullptr;
    int changes = 0;
    TSurface()
    {
        panel.resize(300, 120);
        panel.show();
        label = new TGPLabel(&owner);
        label->SetParent(&panel);
        label->SetBounds(10, 10, 200, 40);
        label->Loaded();
        panel.LabelChangedEvent = [this](TGBasePanel*) { ++changes; };
    }
    // Paints the design once, so that the label has fitted its height to the
    // text, and forgets the change reports so far.
    void Settle()
    {
        panel.Repaint();
        QApplication::processEvents();
        changes = 0;
    }
    QAction* MenuItem(const QString& text) const { return qmtest::MenuItem(label, text); }
};

// The six effect values and the font colour, as one comparable value.
struct TEffects
{
    // These defaults must equal the values of a label nobody has touched:
    // effectsKeepChoicesOnReturn leaves its label as created and then expects a default TEffects
    // with just two fields changed.
    int depthShadow = 0;
    int depthHighlight = 0;
    TShadowDirection directionShadow = sdDownRight;
    THighlightDirection directionHighlight = hdUpLeft;
    TColor colorShadow = 8421504;
    TColor colorHighlight = 16776960;
    TColor fontColor = clBlack;
    // Compares the seven fields, and would include a new one by itself. Of, ApplyTo and toString
    // list the fields by hand and need the new one added.
    bool operator==(const TEffects&) const = default;

    static TEffects Of(const TGBaseLabel& l)
    {
        // Filled by position, so this order must follow the declarations above. Swapping two
        // values of the same type, such as the depths, would still compile and give wrong results.
        return {l.DepthShadow(), l.DepthHighlight(), l.DirectionShadow(), l.DirectionHighlight(),
                l.colorShadow(), l.colorHighlight(), l.Font().Color()};
    }
    void ApplyTo(TGBaseLabel& l) const
    {
        l.SetDepthShadow(depthShadow);
        l.SetDepthHighlight(depthHighlight);
        l.SetDirectionShadow(directionShadow);
        l.SetDirectionHighlight(directionHighlight);
        l.SetcolorShadow(colorShadow);
        l.SetcolorHighlight(colorHighlight);
        l.Font().SetColor(fontColor);
    }
};

// QCOMPARE finds this through the argument's namespace and prints its text when two TEffects
// differ. The returned buffer is allocated by QTest::toString, and Qt Test frees it. Within each
// layer the text gives depth, direction, colour.
char* toString(const TEffects& e)
{
    return QTest::toString(QStringLiteral("shadow %1/%2/%3 highlight %4/%5/%6 font %7")
                               .arg(e.depthShadow)
                               .arg(int(e.directionShadow))
                               .arg(e.colorShadow)
                               .arg(e.depthHighlight)
                               .arg(int(e.directionHighlight))
                               .arg(e.colorHighlight)
                               .arg(e.fontColor));
}

// Runs Steps on the dialog of type D once it is shown, then makes sure it is
// closed (a failed check inside Steps must not leave exec() waiting).
template <typename D> void OnDialog(std::function<void(D*)> Steps)
{
    // This only arranges the call, so it must come before the statement that opens the dialog.
    // Steps is captured by value because OnDialog has returned by the time it runs. A failed
    // QVERIFY or QCOMPARE in Steps leaves only Steps, after which the closing code below still
    // runs.
    qmtest::WhenDialogShown<D>([Steps](D* d) {
        if (QTest::qWaitForWindowExposed(d))
            Steps(d);
        // Steps that pressed OK or Cancel have already hidden the dialog. Rejecting just a visible
        // one keeps the result they chose.
        if (d->isVisible())
            d->reject();
    });
}

// Picks list entry Index the way a user does with the keyboard on a closed
// drop-down: Home, then Down until it is reached.
using qmtest::Choose;

// The result is used as a row for Choose, so the drop-down must list its standard colours in the
// order of StandardColors(). A colour that is not among them gives -1.
int StandardIndex(TColor c)
{
    const auto& colors = TColorDrop::StandardColors();
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (colors[i].Color == c)
            return int(i);
    return -1;
}

// How many pixels of the sample area show exactly the colour c.
int PixelsOf(TGFont3DEffects* d, TColor c)
{
    // Grabbing renders the widget at once, so callers need not wait for a paint event. The fixed
    // 32-bit format makes the pixel values comparable with ColorToRgb.
    const QImage image = d->SampleBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = ColorToRgb(c);
    int n = 0;
    // The alpha byte is forced to opaque, leaving the colour bytes to decide. A match must be
    // exact, so blended pixels at the edges of antialiased letters do not count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) == wanted;
    return n;
}

} // namespace

// Lets Qt Test keep a TEffects in a data table. It has to stand outside the namespace, after the
// full type and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(TEffects)

class TestTextDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // The text dialog
    void textDialog_data();
    // Qt Test pairs a test with its _data function by name and runs it once for each row, so the
    // two must be renamed together.
    void textDialog();

    // The 3D effects dialog
    void effectsPreset_data();
    void effectsPreset();
    void effectsLiveSample();
    void effectsOkAndCancel_data();
    void effectsOkAndCancel();
    void effectsKeepChoicesOnReturn();

    // Both dialogs
    void helpTopics_data();
    void helpTopics();
    void whatsThisTexts_data();
    void whatsThisTexts();
    void centredOverMainForm();

    // The colour drop-down
    void colorDropShowsColors_data();
    void colorDropShowsColors();
    void colorDropOther_data();
    void colorDropOther();
};

// Qt Test calls this after each test run, also after a failed one, so a pop-up, help mode or
// viewer left open cannot disturb the next run. Each is looked up first because usually none is
// open.
void TestTextDialogs::cleanup()
{
    if (QWidget* popup = TWhatsThis::CurrentPopup())
        popup->close();
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    if (QWidget* help = HelpViewerWindow())
        help->close();
    // centredOverMainForm registers a widget that lives on its own stack and is gone by now.
    // Without this reset later tests would centre their dialogs on a dead pointer.
    SetMainForm(nullptr);
}

// ---------------------------------------------------------------- text dialog

void TestTextDialogs::textDialog_data()
{
    QTest::addColumn<QString>("typed");   // replaces the whole text; empty: clears it
    QTest::addColumn<QString>("closeBy"); // "Ok", "Return", "Cancel", "Escape"
    QTest::addColumn<QString>("caption"); // the object's caption afterwards
    QTest::newRow("ok") << "Hello world"
                        << "Ok"
                        << "Hello world";
    QTest::newRow("return is ok") << "Invoice 42"
                                  << "Return"
                                  << "Invoice 42";
    QTest::newRow("empty text accepted") << ""
                                         << "Ok"
                                         << "";
    // The Cancel and Escape rows expect the caption that textDialog sets before it opens the
    // dialog, so the two strings must be kept the same.
    QTest::newRow("cancel") << "Not this"
                            << "Cancel"
                            << "Old text";
    QTest::newRow("escape") << "Nor this"
                            << "Escape"
                            << "Old text";
}

void TestTextDialogs::textDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, closeBy);
    QFETCH(QString, caption);
    TSurface s;
    s.label->SetCaption(QStringLiteral("Old text"));
    // Setting the caption and fitting the height happen before the counter is cleared, so any
    // change counted later comes from the dialog.
    s.Settle();
    QAction* text = s.MenuItem(QStringLiteral("Text"));
    QVERIFY(text);

    QString title, prompt, preset;
    bool focused = false;
    // The dialog's state is copied into locals here and checked after it has closed. The lambda
    // holds references to those locals, which is fine because trigger() does not return until the
    // dialog is done.
    OnDialog<TGetLabelText>([&](TGetLabelText* d) {
        title = d->windowTitle();
        prompt = d->Label1->text();
        preset = d->Edit1->text();
        // Asks the dialog for its own focus widget, which does not depend on the window being the
        // active one.
        focused = d->focusWidget() == d->Edit1;
        // Select all and Delete clear the old text explicitly. Typing over a selection would not
        // do for the row with empty text, where keyClicks sends nothing.
        QTest::keyClick(d->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->Edit1, Qt::Key_Delete);
        QTest::keyClicks(d->Edit1, typed);
        if (closeBy == QLatin1String("Ok"))
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        else if (closeBy == QLatin1String("Cancel"))
            QTest::mouseClick(d->ButtonBar->Cancelbutton, Qt::LeftButton);
        else
            QTest::keyClick(d->Edit1,
                            closeBy == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });
    text->trigger();

    QCOMPARE(title, QStringLiteral("Text"));
    QCOMPARE(prompt, QStringLiteral("Enter Text"));
    QCOMPARE(preset, QStringLiteral("Old text"));
    QVERIFY(focused);
    QCOMPARE(s.label->Caption(), caption);
    const bool accepted = closeBy == QLatin1String("Ok") || closeBy == QLatin1String("Return");
    // Accepting must report at least one change and cancelling none. The exact number is left
    // open.
    QCOMPARE(s.changes > 0, accepted);
}

// ------------------------------------------------------------- 3D effects dialog

void TestTextDialogs::effectsPreset_data()
{
    QTest::addColumn<TEffects>("effects");
    // The depth lists start at 0, so a depth up to 10 is also its row: depth 2 expects row 2. A
    // depth of 15 or 12 has no row, which QComboBox gives as -1.
    QTest::addColumn<int>("shadowDepthRow"); // -1: no selection
    QTest::addColumn<int>("highlightDepthRow");
    QTest::newRow("defaults") << TEffects{} << 0 << 0;
    QTest::newRow("all set") << TEffects{2, 3, sdDownLeft, hdUp, clRed, clYellow, clNavy} << 2 << 3;
    QTest::newRow("none and deepest listed")
        << TEffects{10, 0, sdNone, hdNone, clWhite, clBlack, clMaroon} << 10 << 0;
    // Colours no list entry has, a system colour among them, are kept exactly.
    QTest::newRow("custom colours")
        << TEffects{1,           1, sdDown, hdright, RGBColor(10, 20, 30), RGBColor(200, 100, 50),
                    clWindowText}
        << 1 << 1;
    // From a label file: deeper than the lists go.
    QTest::newRow("shadow depth 15")
        << TEffects{15, 2, sdRight, hdLeft, clGray, clAqua, clBlack} << -1 << 2;
    QTest::newRow("highlight depth 12")
        << TEffects{4, 12, sdDown, hdUpRight, clGray, clAqua, clBlack} << 4 << -1;
}

void TestTextDialogs::effectsPreset()
{
    QFETCH(TEffects, effects);
    QFETCH(int, shadowDepthRow);
    QFETCH(int, highlightDepthRow);
    TSurface s;
    s.label->Font().SetSize(14);
    s.label->Font().SetStyle(TFontStyles{TFontStyle::fsItalic});
    // Applied before the font is copied, because the font colour is one of the effects. The copy
    // then holds size, italic style and colour together for the comparisons below.
    effects.ApplyTo(*s.label);
    const TFont font = s.label->Font();
    QAction* item = s.MenuItem(QStringLiteral("3D Effects"));
    QVERIFY(item);

    OnDialog<TGFont3DEffects>([&](TGFont3DEffects* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Text 3D Effects"));
        QCOMPARE(d->EditLabel, s.label);
        // The sample: the label's font and six values, "Sample", transparent,
        // at zoom 1, as wide as the sample area.
        TGPLabel* sample = d->Sample;
        QCOMPARE(sample->Caption(), QStringLiteral("Sample"));
        QVERIFY(sample->Transparent());
        QCOMPARE(sample->Zoom, 1.0f);
        QVERIFY(sample->Menu()); // a complete object
        QCOMPARE(sample->Parent(), d->SampleBox);
        QCOMPARE(sample->Left(), 0);
        QCOMPARE(sample->Width(), d->SampleBox->width());
        QCOMPARE(TEffects::Of(*sample), effects);
        QVERIFY(sample->Font() == font);
        // The controls show the same.
        QCOMPARE(d->ShadowDirectionCombo->currentIndex(), int(effects.directionShadow));
        QCOMPARE(d->HighlightDirectionCombo->currentIndex(), int(effects.directionHighlight));
        QCOMPARE(d->ShadowDepthCombo->currentIndex(), shadowDepthRow);
        QCOMPARE(d->HighlightDepthCombo->currentIndex(), highlightDepthRow);
        QCOMPARE(d->ShadowColorCombo->Color(), effects.colorShadow);
        QCOMPARE(d->HighlightColorCombo->Color(), effects.colorHighlight);
        QCOMPARE(d->FontColorCombo->Color(), effects.fontColor);
        // OK without a change hands everything back as it was.
        QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
    });
    item->trigger();
    // In the rows with depth 15 or 12 the list had no selection when OK was pressed. The depth
    // must still come back unchanged and not as -1 or 0.
    QCOMPARE(TEffects::Of(*s.label), effects);
    QVERIFY(s.label->Font() == font);
}

void TestTextDialogs::effectsLiveSample()
{
    TSurface s;
    // The checks below need more than 50 pixels of one exact colour, which takes letters with
    // strokes wider than their blended edges.
    s.label->Font().SetSize(28);
    TEffects start{0, 0, sdDownRight, hdUpLeft, clRed, clWhite, clBlack};
    start.ApplyTo(*s.label);

    // Collects what is read while the dialog is open. The checks run after it has closed, so one
    // failure does not stop the later readings.
    struct Seen
    {
        int redBefore = 0, redAfter = 0, lime = 0, redAfterLime = 0, blueFace = 0,
            blackAfterBlue = 0;
        int sampleDepth = 0;
        TColor sampleShadow = 0, sampleFont = 0;
        TEffects label;
    } seen;
    OnDialog<TGFont3DEffects>([&](TGFont3DEffects* d) {
        // Depth 0: the red shadow lies under the black face.
        seen.redBefore = PixelsOf(d, clRed);
        // Each key press must reach the sample straight away: its depth and its pixels are read in
        // the next two lines with no wait between.
        Choose(d->ShadowDepthCombo, 4);
        seen.sampleDepth = d->Sample->DepthShadow();
        seen.redAfter = PixelsOf(d, clRed);
        // Only the shadow colour changes here, so the red pixels just counted must turn lime. The
        // later check for exactly zero red shows that the old layer was replaced and not painted
        // over.
        Choose(d->ShadowColorCombo, StandardIndex(clLime));
        seen.sampleShadow = d->Sample->colorShadow();
        seen.lime = PixelsOf(d, clLime);
        seen.redAfterLime = PixelsOf(d, clRed);
        Choose(d->FontColorCombo, StandardIndex(clBlue));
        seen.sampleFont = d->Sample->Font().Color();
        seen.blueFace = PixelsOf(d, clBlue);
        seen.blackAfterBlue = PixelsOf(d, clBlack);
        // Only the sample changed so far.
        seen.label = TEffects::Of(*s.label);
        QTest::mouseClick(d->ButtonBar->Cancelbutton, Qt::LeftButton);
    });
    // Opens the dialog directly and returns once it is closed, so seen is complete from here on.
    s.label->Edit3DEffects();

    QCOMPARE(seen.redBefore, 0);
    QCOMPARE(seen.sampleDepth, 4);
    QVERIFY2(seen.redAfter > 50, qPrintable(QString::number(seen.redAfter)));
    QCOMPARE(seen.sampleShadow, clLime);
    QVERIFY2(seen.lime > 50, qPrintable(QString::number(seen.lime)));
    QCOMPARE(seen.redAfterLime, 0);
    QCOMPARE(seen.sampleFont, clBlue);
    QVERIFY2(seen.blueFace > 50, qPrintable(QString::number(seen.blueFace)));
    QCOMPARE(seen.blackAfterBlue, 0);
    QCOMPARE(seen.label, start);
    QCOMPARE(TEffects::Of(*s.label), start);
}

void TestTextDialogs::effectsOkAndCancel_data()
{
    QTest::addColumn<TEffects>("start");
    QTest::addColumn<QString>("closeBy"); // "Ok", "Cancel", "Escape"
    const TEffects plain{};
    // Depth 15 leaves the shadow depth list without a selection, so these rows cover choosing from
    // that state and cancelling back to a value the list cannot show.
    const TEffects deep{15, 1, sdDown, hdUp, clGray, clAqua, clBlack};
    QTest::newRow("ok") << plain << "Ok";
    QTest::newRow("cancel") << plain << "Cancel";
    QTest::newRow("escape") << plain << "Escape";
    QTest::newRow("ok from depth 15") << deep << "Ok";
    QTest::newRow("cancel from depth 15") << deep << "Cancel";
}

void TestTextDialogs::effectsOkAndCancel()
{
    QFETCH(TEffects, start);
    QFETCH(QString, closeBy);
    TSurface s;
    start.ApplyTo(*s.label);
    const TFont fontBefore = s.label->Font();
    s.Settle();
    // What the user picks: every control changed.
    const TEffects picked{5, 7, sdLeft, hdright, clPurple, clYellow, clGreen};

    OnDialog<TGFont3DEffects>([&](TGFont3DEffects* d) {
        Choose(d->ShadowDirectionCombo, int(picked.directionShadow));
        Choose(d->ShadowColorCombo, StandardIndex(picked.colorShadow));
        Choose(d->ShadowDepthCombo, picked.depthShadow);
        Choose(d->HighlightDirectionCombo, int(picked.directionHighlight));
        Choose(d->HighlightColorCombo, StandardIndex(picked.colorHighlight));
        Choose(d->HighlightDepthCombo, picked.depthHighlight);
        Choose(d->FontColorCombo, StandardIndex(picked.fontColor));
        QCOMPARE(TEffects::Of(*d->Sample), picked);
        if (closeBy == QLatin1String("Ok"))
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        else if (closeBy == QLatin1String("Cancel"))
            QTest::mouseClick(d->ButtonBar->Cancelbutton, Qt::LeftButton);
        else
            QTest::keyClick(d, Qt::Key_Escape);
    });
    const bool ok = s.label->Edit3DEffects();

    QCOMPARE(ok, closeBy == QLatin1String("Ok"));
    // Starts from the font before the dialog and changes the colour only after OK, so one
    // comparison at the end serves both outcomes.
    TFont expectedFont = fontBefore;
    if (ok) {
        QCOMPARE(TEffects::Of(*s.label), picked);
        expectedFont.SetColor(picked.fontColor);
        QVERIFY(s.changes > 0);
        // The new layer offsets are in use at the next paint.
        QCOMPARE(s.label->ShadowOffset, QPoint(-5, 0));
        QCOMPARE(s.label->HighlightOffset, QPoint(7, 0));
    } else {
        QCOMPARE(TEffects::Of(*s.label), start);
        QCOMPARE(s.changes, 0);
    }
    // Name, size and style of the font stay; only its colour may change.
    QVERIFY(s.label->Font() == expectedFont);
}

void TestTextDialogs::effectsKeepChoicesOnReturn()
{
    // The dialog is activated again whenever the user comes back to it: from
    // the colour dialog, a "What's this?" pop-up, the help viewer. What had
    // been chosen before stays.
    TSurface s;
    const TColor picked = RGBColor(12, 34, 56);
    QString text;
    int directionAfter = -1;
    TEffects sampleAfter;
    OnDialog<TGFont3DEffects>([&](TGFont3DEffects* d) {
        Choose(d->ShadowDirectionCombo, int(sdDown));
        qmtest::WhenDialogShown<QColorDialog>([&](QColorDialog* c) {
            c->setCurrentColor(ColorToQColor(picked));
            c->accept();
        });
        QTest::keyClick(d->FontColorCombo, Qt::Key_End); // "Other..."
        QTRY_VERIFY(QApplication::activeModalWidget() == d);

        QTest::mouseClick(d->ButtonBar->MouseHelpButton, Qt::LeftButton);
        QTest::mouseClick(d->ShadowDepthCombo, Qt::LeftButton);
        QTRY_VERIFY(TWhatsThis::CurrentPopup());
        text = qmtest::WhatsThisPopupText();
        TWhatsThis::CurrentPopup()->close();
        QTRY_VERIFY(!TWhatsThis::CurrentPopup());

        QTest::mouseClick(d->ButtonBar->Helpbutton, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(HelpViewerWindow()));
        HelpViewerWindow()->close();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));

        directionAfter = d->ShadowDirectionCombo->currentIndex();
        sampleAfter = TEffects::Of(*d->Sample);
        QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
    });
    s.label->Edit3DEffects();
    QCOMPARE(text, QStringLiteral("Set the depth of the shadow text"));
    QCOMPARE(directionAfter, int(sdDown));
    TEffects expected;
    expected.directionShadow = sdDown;
    expected.fontColor = picked;
    QCOMPARE(sampleAfter, expected);
    QCOMPARE(TEffects::Of(*s.label), expected);
}

// ---------------------------------------------------------------- both dialogs

void TestTextDialogs::helpTopics_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("text") << "Text"
                          << "40004.html"
                          << "Enter Text";
    QTest::newRow("3D effects") << "3D Effects"
                                << "40008.html"
                                << "Shadow Depth";
}

void TestTextDialogs::helpTopics()
{
    QFETCH(QString, dialog);
    QFETCH(QString, page);
    QFETCH(QString, mentions);
    TSurface s;
    QString source, shown;
    // Works on plain QDialog so that one set of steps serves both dialogs. The controls are found
    // by object name, which must therefore stay the same in both.
    OnDialog<QDialog>([&](QDialog* d) {
        auto* help = d->findChild<QPushButton*>(QStringLiteral("Helpbutton"));
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        QWidget* viewer = HelpViewerWindow();
        QVERIFY(viewer && viewer->isVisible());
        auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
        QVERIFY(browser);
        source = browser->source().toString();
        shown = browser->toPlainText();
        QVERIFY(d->isVisible()); // help leaves the dialog open
    });
    s.MenuItem(dialog)->trigger();
    QVERIFY2(source.endsWith(page), qPrintable(source));
    QVERIFY2(shown.contains(mentions), qPrintable(shown));
    // A viewer could open with the right address and still show its message for a missing page, so
    // the text is checked too.
    QVERIFY(!shown.contains(QStringLiteral("could not be found")));
}

void TestTextDialogs::whatsThisTexts_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // The first column is the menu text that opens the dialog, the second the control's object
    // name. OK and Cancel are worded differently in the two dialogs ("Click to" and "Click here
    // to"), so their rows cannot be shared.
    const QString t = QStringLiteral("Text"), e = QStringLiteral("3D Effects");
    QTest::newRow("text: edit") << t << "Edit1"
                                << "Enter the text you wish displayed here";
    QTest::newRow("text: ok") << t << "OKButton"
                              << "Click to accept and return to the previous screen";
    QTest::newRow("text: cancel") << t << "Cancelbutton"
                                  << "Click to cancel and return to the previous screen";
    QTest::newRow("text: help") << t << "Helpbutton"
                                << "Click to bring up Windows Help for the program";
    QTest::newRow("3D: shadow direction") << e << "ShadowDirectionCombo"
                                          << "Set the direction of the shadow text";
    QTest::newRow("3D: shadow depth") << e << "ShadowDepthCombo"
                                      << "Set the depth of the shadow text";
    QTest::newRow("3D: shadow colour") << e << "ShadowColorCombo"
                                       << "Set the shadow text color";
    QTest::newRow("3D: highlight direction") << e << "HighlightDirectionCombo"
                                             << "Set the direction of the highlight text";
    QTest::newRow("3D: highlight depth") << e << "HighlightDepthCombo"
                                         << "Set the depth of the highlight text";
    QTest::newRow("3D: highlight colour") << e << "HighlightColorCombo"
                                          << "Set the highlight text color";
    QTest::newRow("3D: font colour") << e << "FontColorCombo"
                                     << "Set the color of the main text";
    QTest::newRow("3D: ok") << e << "OKButton"
                            << "Click here to accept and return to the previous screen";
    QTest::newRow("3D: cancel") << e << "Cancelbutton"
                                << "Click here to cancel and return to the previous screen";
    QTest::newRow("3D: help") << e << "Helpbutton"
                              << "Click to bring up Windows Help for the program";
}

void TestTextDialogs::whatsThisTexts()
{
    // The control's context menu, then "What's this?": the pop-up shows the text.
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, text);
    TSurface s;
    QString shown, menuItem;
    OnDialog<QDialog>([&](QDialog* d) {
        auto* w = d->findChild<QWidget*>(control);
        QVERIFY(w);
        QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->actions().size(), 1);
        QAction* item = menu->actions().first();
        menuItem = item->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(TWhatsThis::CurrentPopup());
        shown = qmtest::WhatsThisPopupText();
        TWhatsThis::CurrentPopup()->close();
        QTRY_VERIFY(!TWhatsThis::CurrentPopup());
    });
    s.MenuItem(dialog)->trigger();
    QCOMPARE(menuItem, QStringLiteral("What's this?"));
    QCOMPARE(shown, text);
}

void TestTextDialogs::centredOverMainForm()
{
    QWidget main;
    main.setGeometry(140, 90, 900, 640);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    SetMainForm(&main);
    const QRect m = main.frameGeometry();
    // Where a shown dialog stands, frame included.
    const auto expected = [&](QWidget& d) {
        // The frame is known only once the window is on screen, so the dialog is shown before it
        // is measured. For a main form at 140 that is 900 wide, a dialog 300 wide belongs at 140 +
        // (900 - 300) / 2 = 440.
        d.show();
        // QVERIFY contains a plain return, which does not compile in a lambda that returns a
        // QPoint. The inner lambda returns nothing; a failure is recorded and the outer one
        // carries on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&d)); }();
        const QSize size = d.frameGeometry().size();
        return QPoint(m.left() + (m.width() - size.width()) / 2,
                      m.top() + (m.height() - size.height()) / 2);
    };
    TGetLabelText text;
    // Kept in a variable because the call also shows the dialog. Inside QCOMPARE the position
    // might be read before that had happened.
    const QPoint textAt = expected(text);
    QCOMPARE(text.frameGeometry().topLeft(), textAt);
    TGFont3DEffects effects;
    const QPoint effectsAt = expected(effects);
    QCOMPARE(effects.frameGeometry().topLeft(), effectsAt);
    // Both are smaller than the main form, so they lie wholly over it.
    QVERIFY(m.contains(text.frameGeometry()));
    QVERIFY(m.contains(effects.frameGeometry()));
}

// ------------------------------------------------------------ colour drop-down

void TestTextDialogs::colorDropShowsColors_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QString>("shown");
    QTest::newRow("black") << clBlack << "Black";
    QTest::newRow("gray") << clGray << "Gray";
    QTest::newRow("aqua") << clAqua << "Aqua";
    QTest::newRow("white") << clWhite << "White";
    QTest::newRow("other rgb") << RGBColor(1, 2, 3) << "Custom";
    QTest::newRow("system colour") << clBtnFace << "Custom";
}

void TestTextDialogs::colorDropShowsColors()
{
    QFETCH(TColor, color);
    QFETCH(QString, shown);
    TColorDrop drop;
    QSignalSpy changed(&drop, &TColorDrop::ColorChanged);
    QCOMPARE(drop.count(), 17); // sixteen colours and "Other..."
    QCOMPARE(drop.itemText(drop.OtherIndex()), QStringLiteral("Other..."));
    drop.SetColor(color);
    // Color() must give back the very value set, so a system colour stays one even though the list
    // shows it as "Custom".
    QCOMPARE(drop.Color(), color);
    QCOMPARE(drop.currentText(), shown);
    QCOMPARE(changed.count(), 0); // presetting is no change by the user
    // The swatch shows the colour.
    const QImage swatch = drop.itemIcon(drop.currentIndex()).pixmap(16, 12).toImage();
    // Takes the middle of the 16 by 12 swatch, away from any border. ColorToRGB turns a system
    // colour into the real one, since a pixel can hold nothing else.
    QCOMPARE(RgbToColor(swatch.pixel(8, 6)), ColorToRGB(color));
    // Back to a standard colour: selected by name, the custom entry stays for later.
    const int custom = drop.CustomIndex();
    // The position of the custom entry was noted just before, so the check below shows that
    // choosing a standard colour neither removes nor moves it. OtherIndex() is asked anew because
    // the list may have grown.
    drop.SetColor(clRed);
    QCOMPARE(drop.currentText(), QStringLiteral("Red"));
    QCOMPARE(drop.CustomIndex(), custom);
    QCOMPARE(drop.itemText(drop.OtherIndex()), QStringLiteral("Other..."));
}

void TestTextDialogs::colorDropOther_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("pick");
    QTest::addColumn<TColor>("result");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a new colour") << true << QColor(12, 34, 56) << RGBColor(12, 34, 56) << "Custom";
    QTest::newRow("a standard colour") << true << QColor(0, 0, 255) << clBlue << "Blue";
    // The drop-down starts out green, so this row accepts the dialog without changing anything and
    // must give no signal.
    QTest::newRow("the same colour") << true << QColor(0, 128, 0) << clGreen << "Green";
    QTest::newRow("cancelled") << false << QColor(12, 34, 56) << clGreen << "Green";
}

void TestTextDialogs::colorDropOther()
{
    QFETCH(bool, accept);
    QFETCH(QColor, pick);
    QFETCH(TColor, result);
    QFETCH(QString, shown);
    QWidget form;
    // The form owns the drop-down and deletes it at the end of the test.
    auto* drop = new TColorDrop(&form);
    drop->SetColor(clGreen);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy changed(drop, &TColorDrop::ColorChanged);
    QColor preset;
    qmtest::WhenDialogShown<QColorDialog>([&](QColorDialog* d) {
        preset = d->currentColor();
        d->setCurrentColor(pick);
        if (accept)
            d->accept();
        else
            d->reject();
    });
    // The key press returns only when the colour dialog has closed, so preset and the new colour
    // can be checked without waiting.
    QTest::keyClick(drop, Qt::Key_End); // "Other..."
    QCOMPARE(preset, QColor(0, 128, 0));
    QCOMPARE(drop->Color(), result);
    QCOMPARE(drop->currentText(), shown);
    // A pick gives one signal, not a second for passing over "Other...". A result of green covers
    // both cancelling and accepting the same colour, and neither is a change.
    QCOMPARE(changed.count(), result == clGreen ? 0 : 1);
    // The rows without a change leave the spy empty, and first() must not be called on an empty
    // list.
    if (!changed.isEmpty())
        QCOMPARE(changed.first().first().value<TColor>(), result);
}

QM_TEST_MAIN(TestTextDialogs)
#include "tst_textdialogs.moc"
