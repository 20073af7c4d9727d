// The printer fine-tuning dialog as the user drives it: the arrows of the
// four panels within -8..+8 (the down arrow always adds), the value texts,
// "Default", and that only "Ok" gives the values back to the caller.
#include "TestSupport.h"

#include "platform/HelpViewer.h"
#include "platform/IniFile.h"
#include "platform/TSpinButton.h"
#include "printing/FineTuningPreferences.h"
#include "printing/TPrintFineTune.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qm;

namespace {

// Which of the four settings a row of a table is about.
enum class TSetting
{
    Top,
    Left,
    Vertical,
    Horizontal
};

// Lets a table row name a setting as plain data and still reach the dialog's own control. The
// switch handles all four enumerators, so the null at the end is reached only for a value outside
// the enum.
TSpinButton* Spinner(TPrintFineTune& d, TSetting s)
{
    switch (s) {
    case TSetting::Top:
        return d.TopMarginSpinner;
    case TSetting::Left:
        return d.LeftMarginSpinner;
    case TSetting::Vertical:
        return d.VerticalSpacingSpinner;
    case TSetting::Horizontal:
        return d.HorizontalSpacingSpinner;
    }
    return nullptr;
}

// Pairs with Spinner(): for the same setting it gives the label whose text follows that spinner's
// value.
QLabel* ValueLabel(TPrintFineTune& d, TSetting s)
{
    switch (s) {
    case TSetting::Top:
        return d.lTopMarginNudge;
    case TSetting::Left:
        return d.LLeftMarginNudge;
    case TSetting::Vertical:
        return d.LVerticalSpacing;
    case TSetting::Horizontal:
        return d.LHorizontalSpacing;
    }
    return nullptr;
}

// Returns a reference into the given record, so there is no null to fall back on. Horizontal
// therefore leaves the switch and shares the final return, which also serves a value outside the
// enum.
int& Value(TFineTuning& f, TSetting s)
{
    switch (s) {
    case TSetting::Top:
        return f.TopMarginNudge;
    case TSetting::Left:
        return f.LeftMarginNudge;
    case TSetting::Vertical:
        return f.VerticalSpacing;
    case TSetting::Horizontal:
        break;
    }
    return f.HorizontalSpacing;
}

// Each click is a press and a release delivered before the call returns, so the value can be
// compared right after the loop. A count of 0 sends nothing.
void Press(QToolButton* arrow, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(arrow, Qt::LeftButton);
}

} // namespace

// QTest keeps column values as metatypes, so addColumn and QFETCH need this for the enum. The
// macro specialises a Qt template and has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TSetting)

class TestFineTune : public QObject
{
    Q_OBJECT
private slots:
    void arrowsStayInRange_data()
    {
        QTest::addColumn<TSetting>("setting");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        const std::pair<TSetting, const char*> settings[] = {{TSetting::Top, "top"},
                                                             {TSetting::Left, "left"},
                                                             {TSetting::Vertical, "vertical"},
                                                             {TSetting::Horizontal, "horizontal"}};
        for (const auto& [s, name] : settings) {
            // Eight presses already reach the limit from 0, so the ninth shows that a further
            // press is ignored rather than wrapped or counted. The setting's name goes into the
            // tag to keep the row names distinct.
            QTest::addRow("%s: nine downs stop at 8", name)
                << s << true << 9 << 8 << "Increase by 8/32\"";
            QTest::addRow("%s: nine ups stop at -8", name)
                << s << false << 9 << -8 << "Decrease by 8/32\"";
            QTest::addRow("%s: three ups", name) << s << false << 3 << -3 << "Decrease by 3/32\"";
            QTest::addRow("%s: five downs", name) << s << true << 5 << 5 << "Increase by 5/32\"";
        }
    }
    void arrowsStayInRange()
    {
        QFETCH(TSetting, setting);
        QFETCH(bool, down);
        QFETCH(int, presses);
        TFineTuning settings;
        TPrintFineTune dialog(settings);
        dialog.show();
        // A fresh TFineTuning reads as zero in each panel, and zero is shown as a word instead of
        // a 0/32" measure.
        QCOMPARE(ValueLabel(dialog, setting)->text(), QStringLiteral("None"));
        TSpinButton* spinner = Spinner(dialog, setting);
        Press(down ? spinner->DownButton() : spinner->UpButton(), presses);
        // QTEST compares with the named column of the current row, so the type on the left must be
        // the column's type: int here, QString for the label below.
        QTEST(Value(dialog.Values, setting), "value");
        QTEST(ValueLabel(dialog, setting)->text(), "text");
        // The other three are untouched, and nothing reached the caller yet.
        for (TSetting other :
             {TSetting::Top, TSetting::Left, TSetting::Vertical, TSetting::Horizontal})
            if (other != setting)
                QCOMPARE(ValueLabel(dialog, other)->text(), QStringLiteral("None"));
        // The clicks changed dialog.Values, the dialog's working copy. The caller's record must
        // still equal a default one because the dialog was never accepted.
        QCOMPARE(settings, TFineTuning{});
    }

    // A hand-edited value beyond the range reads the same way, and the
    // arrows bring it back toward the range one step at a time.
    void valuesBeyondTheRange()
    {
        // The first two fields are the top and left nudges, as the label checks below show, so one
        // value starts above the range and one below it.
        TFineTuning settings{12, -20, 0, 0};
        TPrintFineTune dialog(settings);
        dialog.show();
        QCOMPARE(dialog.lTopMarginNudge->text(), QStringLiteral("Increase by 12/32\""));
        QCOMPARE(dialog.LLeftMarginNudge->text(), QStringLiteral("Decrease by 20/32\""));
        // From 12 a down press would add and move further out, so it is ignored. An up press goes
        // to 11, not straight to 8. The left margin mirrors this: up leaves -20 alone and down
        // gives -19.
        Press(dialog.TopMarginSpinner->DownButton(), 1);
        QCOMPARE(dialog.Values.TopMarginNudge, 12);
        Press(dialog.TopMarginSpinner->UpButton(), 1);
        QCOMPARE(dialog.Values.TopMarginNudge, 11);
        Press(dialog.LeftMarginSpinner->UpButton(), 1);
        QCOMPARE(dialog.Values.LeftMarginNudge, -20);
        Press(dialog.LeftMarginSpinner->DownButton(), 1);
        QCOMPARE(dialog.Values.LeftMarginNudge, -19);
        QCOMPARE(dialog.LLeftMarginNudge->text(), QStringLiteral("Decrease by 19/32\""));
    }

    // "Default" then "Cancel" (or Escape) leaves the settings; "Default"
    // then "Ok" (or Enter) sets all four to 0.
    void defaultThenCloseWith_data()
    {
        // For the button rows this text is the object name looked up with findChild, so it must
        // match the dialog's spelling exactly. "Escape" and "Enter" are compared as words and
        // become key presses.
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Cancel") << "Cancelbutton" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Ok") << "OKButton" << true;
        QTest::newRow("Enter") << "Enter" << true;
    }
    void defaultThenCloseWith()
    {
        QFETCH(QString, close);
        QFETCH(bool, taken);
        // Four different non-zero values of both signs, so a field that is not reset, not restored
        // or swapped with another makes the final comparison fail.
        const TFineTuning before{3, -2, 5, -8};
        TFineTuning settings = before;
        TPrintFineTune dialog(settings);
        QStringList shown;
        // Nothing in here may return early: the dialog must always close.
        qmtest::WhenDialogShown<TPrintFineTune>([close, &shown](TPrintFineTune* d) {
            shown << d->LVerticalSpacing->text();
            QTest::mouseClick(d->DefaultButton, Qt::LeftButton);
            shown << d->LVerticalSpacing->text();
            // The keys go to the dialog itself and not to a button, which exercises its own
            // handling of Escape and Return.
            if (close == QLatin1String("Escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (close == QLatin1String("Enter"))
                QTest::keyClick(d, Qt::Key_Return);
            else
                QTest::mouseClick(d->findChild<QPushButton*>(close), Qt::LeftButton);
        });
        // exec() blocks until the dialog closes, so the callback has to be registered before it.
        // The callback fills shown by reference while exec() runs, and the results are compared
        // only afterwards.
        const int result = dialog.exec();
        QCOMPARE(shown, (QStringList{"Increase by 5/32\"", "None"}));
        QCOMPARE(result == QDialog::Accepted, taken);
        QCOMPARE(settings, taken ? TFineTuning{} : before);
    }

    // The arrows of a dialog that is cancelled change nothing either.
    void cancelledArrowsChangeNothing()
    {
        // Starting from 1 rather than 0 makes a cancel that resets the values differ from one that
        // leaves them alone.
        TFineTuning settings{1, 1, 1, 1};
        TPrintFineTune dialog(settings);
        qmtest::WhenDialogShown<TPrintFineTune>([](TPrintFineTune* d) {
            Press(d->HorizontalSpacingSpinner->DownButton(), 4);
            Press(d->TopMarginSpinner->UpButton(), 2);
            QTest::mouseClick(d->Cancelbutton, Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(settings, (TFineTuning{1, 1, 1, 1}));
        // The same six clicks are repeated on a new dialog and only the closing button differs.
        // This proves that the clicks do have an effect, so the unchanged result above comes from
        // Cancel.
        TPrintFineTune again(settings);
        qmtest::WhenDialogShown<TPrintFineTune>([](TPrintFineTune* d) {
            Press(d->HorizontalSpacingSpinner->DownButton(), 4);
            Press(d->TopMarginSpinner->UpButton(), 2);
            QTest::mouseClick(d->OKButton, Qt::LeftButton);
        });
        QCOMPARE(again.exec(), int(QDialog::Accepted));
        // Top goes from 1 by two ups to -1, and horizontal from 1 by four downs to 5. The two
        // spacings and margins that were not clicked stay at 1.
        QCOMPARE(settings, (TFineTuning{-1, 1, 1, 5}));
    }

    // Values edited by hand in the preferences come back within the
    // dialog's range; a number far beyond it would move every label off the
    // page.
    void preferencesAreReadWithinTheRange()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("QM2.INI"));
        qmtest::WriteBytes(file, QByteArray("[Printer]\nTopMarginNudge=2147483647\n"
                                            "LeftMarginNudge=-2147483648\nVerticalSpacing=9\n"
                                            "HorizontalSpacing=-5\n"));
        QCOMPARE(ReadFineTuning(TIniFile(file)), (TFineTuning{8, -8, 8, -5}));
        qmtest::WriteBytes(file, QByteArray("[Printer]\nTopMarginNudge=-8\nLeftMarginNudge=8\n"
                                            "VerticalSpacing=-9\n"));
        QCOMPARE(ReadFineTuning(TIniFile(file)), (TFineTuning{-8, 8, -8, 0}));
    }

    void helpTopic()
    {
        TFineTuning settings;
        TPrintFineTune dialog(settings);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Printer Fine-Tuning"));
        QCOMPARE(dialog.size(), QSize(480, 395));
        QTest::mouseClick(dialog.Helpbutton, Qt::LeftButton);
        QTRY_VERIFY(HelpViewerWindow() && HelpViewerWindow()->isVisible());
        HelpViewerWindow()->close();
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output is included after it; without that
// include its meta-object code would be missing at link time.
QM_TEST_MAIN(TestFineTune)
#include "tst_finetune.moc"
