// The preferences file as the main window reads and writes it: the default
// font with hexadecimal and odd values, the fine-tuning values, the recent-file
// list in file order, and the window placement per screen resolution with the
// pull-back onto a smaller screen.
#include "TestSupport.h"

#include <QTemporaryDir>

#include "platform/Directories.h"
#include "platform/IniFile.h"
#include "platform/Screen.h"
#include "shell/TMRUFileList.h"
#include "shell/TQMMainScreen.h"
#include "platform/WindowPlacement.h"
#include "surface/TGQuillmarkPanel.h"

#include <limits>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

using namespace qm;

namespace {

using qmtest::ReadBytes;
using qmtest::WriteBytes;

// Shows the window and waits for the end of its first activation, answering
// the printer message the start shows when no printer is reachable.
void activate(TQMMainScreen& w)
{
    // Set up before show(), because the message can only come up while the wait below runs the
    // event loop.
    auto box = qmtest::AnswerMessageBox(QMessageBox::Ok, 3000);
    w.show();
    // On a timeout this returns from the helper only; the calling test goes on with a window that
    // is not activated.
    QTRY_VERIFY_WITH_TIMEOUT(w.FirstActivationDone(), 10000);
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row too, not just once for each test function. Rows of defaultFont
    // save preferences, and a later row must not read what an earlier one left.
    void init() { qmtest::FreshStart(); }

    void defaultFont_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("savedBold");
        QTest::newRow("no file") << QByteArray() << 10 << false << false << "0";
        QTest::newRow("hex size") << QByteArray("[Default Font]\nSize=0x0C\n") << 12 << false << false << "0";
        QTest::newRow("word size") << QByteArray("[Default Font]\nSize=twelve\n") << 10 << false << false << "0";
        QTest::newRow("bold 2") << QByteArray("[Default Font]\nBold=2\n") << 10 << true << false << "1";
        QTest::newRow("keys in other case") << QByteArray("[default font]\nsize=14\nITALIC=1\n") << 14 << false
                                            << true << "0";
    }
    void defaultFont()
    {
        QFETCH(QByteArray, ini);
        if (!ini.isEmpty())
            WriteBytes(PreferencesFileName(), ini);
        {
            TQMMainScreen w;
            QFETCH(int, points);
            QFETCH(bool, bold);
            QFETCH(bool, italic);
            const QFont f = w.LabelPanel->Font();
            QCOMPARE(f.family(), QStringLiteral("Arial"));
            QCOMPARE(f.pointSize(), points);
            QCOMPARE(f.bold(), bold);
            QCOMPARE(f.italic(), italic);
            QVERIFY(!f.underline());
            QCOMPARE(w.FineTuning, TFineTuning{});
            w.SavePreferences();
        }
        const TIniFile saved(PreferencesFileName());
        QTEST(saved.ReadString(QStringLiteral("Default Font"), QStringLiteral("Bold"), QString()), "savedBold");
        QCOMPARE(saved.ReadString(QStringLiteral("Default Font"), QStringLiteral("Name"), QString()),
                 QStringLiteral("Arial"));
    }

    void fineTuningRoundTrip()
    {
        WriteBytes(PreferencesFileName(), "[Printer]\nTopMarginNudge=-3\nLeftMarginNudge="
                                          "0x02\nVerticalSpacing=8\nHorizontalSpacing=-8\n");
        TQMMainScreen w;
        QCOMPARE(w.FineTuning.TopMarginNudge, -3);
        QCOMPARE(w.FineTuning.LeftMarginNudge, 2);
        QCOMPARE(w.FineTuning.VerticalSpacing, 8);
        QCOMPARE(w.FineTuning.HorizontalSpacing, -8);
        w.FineTuning.TopMarginNudge = 5;
        w.SavePreferences();
        const TIniFile saved(PreferencesFileName());
        QCOMPARE(saved.ReadInteger(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"), 0), 5);
        QCOMPARE(saved.ReadString(QStringLiteral("Printer"), QStringLiteral("LeftMarginNudge"), QString()),
                 QStringLiteral("2"));
    }

    void recentFilesInFileOrder()
    {
        WriteBytes(PreferencesFileName(), "[MRU]\nA=/labels/x.qm\nF0=/labels/y.qm\n");
        TQMMainScreen w;
        QCOMPARE(w.MRU->Files(), (QStringList{"/labels/x.qm", "/labels/y.qm"}));
        // The menu lists them at the end of the File menu after a separator.
        const QList<QAction*> entries = w.MRU->Entries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), QStringLiteral("&1 /labels/x.qm"));
        QCOMPARE(entries[1]->text(), QStringLiteral("&2 /labels/y.qm"));
        const QList<QAction*> menu = w.FileMenu->actions();
        QCOMPARE(menu.last(), entries[1]);
        QVERIFY(menu[menu.size() - 3]->isSeparator());
        TIniFile ini(PreferencesFileName());
        w.MRU->SaveToIni(ini);
        const TIniFile saved(PreferencesFileName());
        QCOMPARE(saved.ReadSection(QStringLiteral("MRU")), (QStringList{"F0", "F1"}));
        QCOMPARE(saved.ReadString(QStringLiteral("MRU"), QStringLiteral("F0"), QString()),
                 QStringLiteral("/labels/x.qm"));
        QCOMPARE(saved.ReadString(QStringLiteral("MRU"), QStringLiteral("F1"), QString()),
                 QStringLiteral("/labels/y.qm"));
    }

    void recentFilesKeepFiveAndMoveToFront()
    {
        // Declared before the list so that it is destroyed after it; the list is given its
        // address.
        QMenu menu;
        TMRUFileList list(&menu, QStringLiteral("MRU"));
        for (int i = 1; i <= 6; ++i)
            list.AddItem(QStringLiteral("/l/%1.qm").arg(i));
        // Newest first. The sixth file pushes out /l/1.qm, the oldest.
        QCOMPARE(list.Files(), (QStringList{"/l/6.qm", "/l/5.qm", "/l/4.qm", "/l/3.qm", "/l/2.qm"}));
        list.AddItem(QStringLiteral("/l/sub/../3.qm")); // the same path, spelled otherwise
        // The entry moves to the front with its newest spelling. As nothing was added, the list
        // stays at five and /l/2.qm survives.
        QCOMPARE(list.Files(), (QStringList{"/l/sub/../3.qm", "/l/6.qm", "/l/5.qm", "/l/4.qm", "/l/2.qm"}));
        list.AddItem(QStringLiteral("/L/4.QM")); // another file: names differ in case
        // This time the entry is new, so /l/2.qm drops off the end and both spellings of 4 stay
        // listed.
        QCOMPARE(list.Files(), (QStringList{"/L/4.QM", "/l/sub/../3.qm", "/l/6.qm", "/l/5.qm", "/l/4.qm"}));
        list.Clear();
        QVERIFY(menu.actions().isEmpty());
    }

    // Existing files are compared by where they really are: a link to a
    // file is that file; two files whose names differ in case are two.
    void recentFilesCompareRealFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Label.qm"));
        const QString other = dir.filePath(QStringLiteral("LABEL.qm"));
        const QString link = dir.filePath(QStringLiteral("Link.qm"));
        // Both files must exist for the comparison by real location. The test needs a file system
        // that tells upper from lower case; elsewhere both names would open one file.
        for (const QString& f : {file, other}) {
            QFile out(f);
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(file, link));
        QMenu menu;
        TMRUFileList list(&menu, QStringLiteral("MRU"));
        list.AddItem(file);
        list.AddItem(other);
        QCOMPARE(list.Files(), (QStringList{other, file}));
        list.AddItem(link);
        // The link takes the place of the file's own entry, so there are still two entries, not
        // three.
        QCOMPARE(list.Files(), (QStringList{link, other}));
        // The entry is stored under the link's path, but removing by the file's path finds it,
        // since both lead to the same file.
        list.RemoveItem(file);
        QCOMPARE(list.Files(), QStringList{other});
    }

    void firstStartCentresAndWritesSections()
    {
        Screen().SetSize(QSize(1280, 1024));
        {
            TQMMainScreen w;
            activate(w);
            const QRect outer = w.frameGeometry();
            QCOMPARE(outer.left(), (1280 - outer.width()) / 2);
            QCOMPARE(outer.top(), (1024 - outer.height()) / 2);
            // The placement is written back at once, at the first activation.
            const TIniFile now(PreferencesFileName());
            QCOMPARE(now.ReadInteger(QStringLiteral("TQMMainScreen_Placement"), QStringLiteral("Right"), 0),
                     outer.left() + outer.width());
            w.close();
        }
        const QByteArray text = ReadBytes(PreferencesFileName());
        QVERIFY(text.contains("[Printer]"));
        QVERIFY(text.contains("[Default Font]"));
        QVERIFY(text.contains("[TQMMainScreen_Placement]"));
    }

    void placementPulledBackOnSmallScreen()
    {
        Screen().SetSize(QSize(1024, 768));
        WriteBytes(
            PreferencesFileName(),
            "[TQMMainScreen_Placement]\nLeft=500\nTop=20\nRight=1100\nBottom=400\nMaximized=0\n");
        TQMMainScreen w;
        activate(w);
        QCOMPARE(w.frameGeometry().left(), 424);
        QCOMPARE(w.frameGeometry().left() + w.frameGeometry().width(), 1024);
        QCOMPARE(w.frameGeometry().top(), 20);
        const TIniFile now(PreferencesFileName());
        QCOMPARE(now.ReadInteger(QStringLiteral("TQMMainScreen_Placement"), QStringLiteral("Left"), 0), 424);
        QCOMPARE(now.ReadInteger(QStringLiteral("TQMMainScreen_Placement"), QStringLiteral("Right"), 0), 1024);
    }

    void pullBackRule_data()
    {
        // The edges as the preferences hold them: left, top, right, bottom.
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("fits") << QList<int>{10, 10, 610, 410} << QRect(10, 10, 600, 400);
        QTest::newRow("right edge off")
            << QList<int>{500, 20, 1100, 400} << QRect(424, 20, 600, 380);
        QTest::newRow("bottom edge off") << QList<int>{0, 600, 300, 900} << QRect(0, 468, 300, 300);
        QTest::newRow("left and top off the screen")
            << QList<int>{-30, -20, 270, 180} << QRect(0, 0, 300, 200);
        QTest::newRow("wider than the screen")
            << QList<int>{0, 0, 1200, 100} << QRect(0, 0, 1024, 100);
        QTest::newRow("taller than the screen")
            << QList<int>{5, 0, 105, 1000} << QRect(5, 0, 100, 768);
        QTest::newRow("both edges off") << QList<int>{-50, -50, 1950, 50} << QRect(0, 0, 1024, 100);
        // Hand-edited numbers at the ends of the int range: no edge wraps
        // round, and the window stays on the screen.
        const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        QTest::newRow("whole int range") << QList<int>{lo, lo, hi, hi} << QRect(0, 0, 1024, 768);
        QTest::newRow("far right and down")
            << QList<int>{hi - 300, hi - 200, hi, hi} << QRect(724, 568, 300, 200);
        QTest::newRow("far left and up")
            << QList<int>{lo, lo, lo + 300, lo + 200} << QRect(0, 0, 300, 200);
        QTest::newRow("right edge left of the left edge")
            << QList<int>{100, 100, lo, lo} << QRect(100, 100, 0, 0);
    }
    void pullBackRule()
    {
        QFETCH(QList<int>, stored);
        QTEST(PulledOntoScreen(stored[0], stored[1], stored[2], stored[3], QSize(1024, 768)),
              "placed");
    }

    void placementPerResolution()
    {
        Screen().SetPixelsPerInch(120);
        Screen().SetSize(QSize(1600, 1200));
        WriteBytes(PreferencesFileName(),
                   "[TQMMainScreen_Placement]\nLeft=10\nTop=10\nRight=610\nBottom=410\n"
                   "[TQMMainScreen_Placement120]\nLeft=100\nTop=50\nRight=800\nBottom=550\n");
        TQMMainScreen w;
        activate(w);
        QCOMPARE(w.frameGeometry(), QRect(100, 50, 700, 500));
        // The design surface follows the screen's resolution too.
        QCOMPARE(w.LabelPanel->size(), QSize(318, 120));
        w.close();
        const TIniFile now(PreferencesFileName());
        QCOMPARE(now.ReadInteger(QStringLiteral("TQMMainScreen_Placement"), QStringLiteral("Left"), 0), 10);
    }

    void unwritablePreferencesReportTheFile()
    {
        // A preferences file that cannot be written: its folder is a file.
        const QString blocker = UserDirectory() + QStringLiteral("blocked");
        WriteBytes(blocker, "x");
        TQMMainScreen w(blocker + QStringLiteral("/QM2.INI"));
        bool threw = false;
        try {
            w.SavePreferences();
        } catch (const TIniWriteError& e) {
            threw = true;
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + blocker
                                                      + QStringLiteral("/QM2.INI"));
        }
        QVERIFY(threw);
    }
};

QM_TEST_MAIN_WITH(TestPreferences, qmtest::WithoutPrinters())
#include "tst_preferences.moc"
