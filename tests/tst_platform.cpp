// The platform layer's shared services, each in its own group: rounding,
// the tick clock, queued calls, screen facts, directories, message boxes,
// the help viewer, "What's this?" help and the single-instance check.

// Mouse clicks go through the window system layer, as real ones do, so that a
// right click turns into a context menu request and popups see the clicks
// meant for other windows.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestSupport.h"

#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "platform/ScopedValue.h"
#include "platform/Screen.h"
#include "platform/SingleInstance.h"
#include "platform/TickClock.h"
#include "platform/WhatsThis.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <stdexcept>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qm;

namespace {

// Sets or clears an environment variable for one scope.
class EnvGuard
{
public:
    // Passing false for set removes the variable and ignores value, so a test can hide a setting
    // that the surrounding run may have made.
    EnvGuard(const char* name, const QString& value, bool set = true)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // The old state is already saved by the initialiser list at this point. Doing it after
        // this change would save the test's value as the old one.
        if (set)
            qputenv(name, value.toUtf8());
        else
            qunsetenv(name);
    }
    // Guards in nested scopes unwind in reverse order, so the outer value comes back last. A
    // failing QCOMPARE returns from the test function, and the destructor still restores the
    // variable on that path.
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. The callers here pass string
    // literals.
    const char* m_name;
    // qgetenv gives an empty array both for an unset variable and for one set to nothing. This
    // flag tells the two apart, so the destructor does not create a variable that was not there
    // before.
    bool m_had;
    QByteArray m_old;
};

// Finds the browser by object name and gives null while there is no viewer window. The window is
// looked up afresh on each call, so no pointer to an earlier viewer is kept.
QTextBrowser* helpBrowser()
{
    QWidget* window = HelpViewerWindow();
    return window ? window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser")) : nullptr;
}

// Without a viewer this gives an empty string, so a contains() check on it fails as a normal test
// failure instead of following a null pointer.
QString helpText()
{
    QTextBrowser* browser = helpBrowser();
    return browser ? browser->toPlainText() : QString();
}

// Gives null when no pop-up is open or it has no label of that name. Callers that use the result
// directly wait for the pop-up first.
QLabel* popupLabel(const char* name)
{
    QWidget* popup = TWhatsThis::CurrentPopup();
    return popup ? popup->findChild<QLabel*>(QLatin1String(name)) : nullptr;
}

// Makes a socket file with nobody listening, as a crashed instance leaves it.
bool makeStaleSocket(const QString& path)
{
    // The socket address holds raw bytes, so the path is turned into the file system's encoding,
    // and its length is measured in those bytes rather than in characters.
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Using >= keeps one byte free for the terminating zero. The zero itself comes from the {}
    // that clears the whole address, since the memcpy below copies the characters alone.
    if (native.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    memcpy(address.sun_path, native.constData(), native.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind() creates the socket file, and without listen() any connection to it is refused. It
    // fails if the path already exists, so the caller has to remove an old file first.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    // Closing the descriptor does not delete the file. That leftover is what the test needs, so
    // its presence is checked as well.
    return bound && QFile::exists(path);
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // Rounding
    void rounding_data();
    void rounding();

    // Tick clock
    void tickClock();

    // Scoped values
    void scopedValueIsPutBackOnEveryWayOut_data();
    void scopedValueIsPutBackOnEveryWayOut();

    // Queued calls
    void postCallRunsOnceLater();
    void postCallDroppedWithContext();

    // Screen facts
    void screenFacts();

    // Directories
    void directoriesWithHome();
    void directoriesWithoutHome();
    void applicationDirectoryInstalled();

    // Message boxes
    void messageBoxes_data();
    void messageBoxes();
    void messageBoxParent();

    // Help viewer
    void helpTopicAndLinks();
    void helpMissingTopic();
    void helpPagesLinkToExistingPages();
    void helpUsableFromModalDialog();

    // "What's this?" help
    void whatsThisContextMenu();
    void whatsThisPopup_data();
    void whatsThisPopup();
    void whatsThisPopupClosing_data();
    void whatsThisPopupClosing();
    void whatsThisHelpPointerMode();

    // Single instance
    void singleInstanceSocketPath();
    void singleInstance();
    void singleInstanceTakesOverStaleSocket_data();
    void singleInstanceTakesOverStaleSocket();
    void singleInstanceClaimIsAtomic();
    void singleInstanceHandsOverAnyName_data();
    void singleInstanceHandsOverAnyName();
    void singleInstanceClosesIdleConnections();
};

// Runs after a failed test too, so tests need not undo their own changes on every path out. A new
// test that changes another shared service should have its reset added here.
void TestPlatform::cleanup()
{
    // The pop-up, the help pointer mode and the viewer are looked up rather than assumed, because
    // most tests use none of them and a failed one may have stopped at any stage.
    if (QWidget* popup = TWhatsThis::CurrentPopup())
        popup->close();
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    if (QWidget* help = HelpViewerWindow())
        help->close();
    // messageBoxParent registers a window that lives on its own stack and is gone by now, so later
    // boxes must not refer to it.
    SetMessageParent(nullptr);
    // Zero and an empty size are not real measures: they drop the override, and the screen's own
    // values count again, as screenFacts checks.
    Screen().SetPixelsPerInch(0);
    Screen().SetSize(QSize());
    // tickClock may fail while the clock is frozen, and time would then stand still for the tests
    // after it.
    Clock().Release();
    // Comes last so that calls still queued, by the test or by the closing above, run here and not
    // in the middle of the next test.
    ProcessMessages();
}

// ---------------------------------------------------------------- Rounding

void TestPlatform::rounding_data()
{
    // One table serves four functions. Round and Trunc read x, MulDiv reads a, b and c, and
    // DivTrunc reads a and b; a row leaves the columns it does not use at 0.
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<qint64>("expected");

    struct Row
    {
        const char* name;
        const char* op;
        double x;
        int a, b, c;
        qint64 expected;
    };
    // The rows pin down different rules for halves. Round goes to the even neighbour, so 2.5 gives
    // 2 and 3.5 gives 4, while MulDiv goes away from zero, so 5*1/2 = 2.5 gives 3 and -2.5 gives
    // -3. MulDiv also needs a product wider than 32 bits (100000 * 100000 = 10^10, divided by 1000
    // is 10^7) and answers -1 for a zero divisor. Trunc and DivTrunc cut toward zero, so -7/2
    // gives -3 and not -4.
    const Row rows[] = {
        {"Round 0.5", "Round", 0.5, 0, 0, 0, 0},
        {"Round 1.5", "Round", 1.5, 0, 0, 0, 2},
        {"Round 2.5", "Round", 2.5, 0, 0, 0, 2},
        {"Round 3.5", "Round", 3.5, 0, 0, 0, 4},
        {"Round -0.5", "Round", -0.5, 0, 0, 0, 0},
        {"Round -1.5", "Round", -1.5, 0, 0, 0, -2},
        {"Round -2.5", "Round", -2.5, 0, 0, 0, -2},
        {"Round 2.51", "Round", 2.51, 0, 0, 0, 3},
        {"Round -2.49", "Round", -2.49, 0, 0, 0, -2},
        {"Round 96 x 2.625", "Round", 96 * 2.625, 0, 0, 0, 252},
        {"Round 5e9", "Round", 5e9, 0, 0, 0, 5000000000LL},
        {"Trunc 2.9", "Trunc", 2.9, 0, 0, 0, 2},
        {"Trunc -2.9", "Trunc", -2.9, 0, 0, 0, -2},
        {"Trunc -0.1", "Trunc", -0.1, 0, 0, 0, 0},
        {"MulDiv 10*3/4 half up", "MulDiv", 0, 10, 3, 4, 8},
        {"MulDiv 5*1/2 half up", "MulDiv", 0, 5, 1, 2, 3},
        {"MulDiv 7*1/3 down", "MulDiv", 0, 7, 1, 3, 2},
        {"MulDiv 8*1/3 up", "MulDiv", 0, 8, 1, 3, 3},
        {"MulDiv -10*3/4", "MulDiv", 0, -10, 3, 4, -8},
        {"MulDiv 10*-3/4", "MulDiv", 0, 10, -3, 4, -8},
        {"MulDiv 10*3/-4", "MulDiv", 0, 10, 3, -4, -8},
        {"MulDiv -10*-3/4", "MulDiv", 0, -10, -3, 4, 8},
        {"MulDiv -5*1/2", "MulDiv", 0, -5, 1, 2, -3},
        {"MulDiv wide product", "MulDiv", 0, 100000, 100000, 1000, 10000000},
        {"MulDiv by zero", "MulDiv", 0, 1, 1, 0, -1},
        {"DivTrunc -7/2", "DivTrunc", 0, -7, 2, 0, -3},
        {"DivTrunc 7/2", "DivTrunc", 0, 7, 2, 0, 3},
        {"DivTrunc 7/-2", "DivTrunc", 0, 7, -2, 0, -3},
        {"DivTrunc -7/-2", "DivTrunc", 0, -7, -2, 0, 3},
        {"DivTrunc -1/2", "DivTrunc", 0, -1, 2, 0, 0},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.op) << r.x << r.a << r.b << r.c
                              << r.expected;
}

void TestPlatform::rounding()
{
    QFETCH(QString, op);
    QFETCH(double, x);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(qint64, expected);
    // 64 bits wide because the row for 5e9 expects 5000000000, which does not fit in an int.
    qint64 actual = 0;
    // The last branch takes any op not named before it, so a row for a new function needs its own
    // branch above the final else.
    if (op == QLatin1String("Round"))
        actual = Round(x);
    else if (op == QLatin1String("Trunc"))
        actual = Trunc(x);
    else if (op == QLatin1String("MulDiv"))
        actual = MulDiv(a, b, c);
    else
        actual = DivTrunc(a, b);
    QCOMPARE(actual, expected);
}

// -------------------------------------------------------------- Tick clock

void TestPlatform::tickClock()
{
    TTickClock& clock = Clock();
    // Read in real time, before the clock is frozen. The last check of the test compares against
    // it to show that real time goes on from where it was.
    const std::uint32_t first = clock.Ticks();
    QVERIFY(clock.Ticks() >= first); // monotonic

    clock.Freeze(1000);
    QCOMPARE(clock.Ticks(), 1000u);
    QCOMPARE(clock.Ticks(), 1000u); // time stands
    clock.Advance(150);
    QCOMPARE(clock.Ticks(), 1150u);

    // 0xFFFFFFF0 + 0x20 is 0x100000010, and dropping the bit above 32 leaves 0x10.
    clock.Freeze(0xFFFFFFF0u); // wraps like a 32-bit counter
    clock.Advance(0x20);
    QCOMPARE(clock.Ticks(), 0x10u);

    // Frozen above the limit checked below: if Release() left the frozen value standing, Ticks()
    // would give 0xFFFFFF00, which is not under 0xFFFF0000.
    clock.Freeze(0xFFFFFF00u);
    clock.Release(); // back to real time, which has run only seconds here
    QVERIFY(clock.Ticks() < 0xFFFF0000u);
    QVERIFY(clock.Ticks() >= first);
}

// ------------------------------------------------------------ Scoped values

// A flag set for a scope holds inside it and has the value it had before on
// the way out: at the end, by an early return, by an exception, and under a
// guard of the same flag nested inside.
void TestPlatform::scopedValueIsPutBackOnEveryWayOut_data()
{
    QTest::addColumn<QString>("exit");
    QTest::addColumn<bool>("before");
    for (bool before : {false, true}) {
        const char* was = before ? "set before" : "clear before";
        QTest::addRow("end of scope, %s", was) << "end" << before;
        QTest::addRow("early return, %s", was) << "return" << before;
        QTest::addRow("exception, %s", was) << "throw" << before;
        QTest::addRow("nested guard, %s", was) << "nested" << before;
    }
}

void TestPlatform::scopedValueIsPutBackOnEveryWayOut()
{
    QFETCH(QString, exit);
    QFETCH(bool, before);
    bool flag = before;
    bool seenInside = before;
    bool seenNested = !before;
    bool seenAfterNested = before;
    bool ranToEnd = false;
    auto command = [&]() {
        const TScopedValue guard(flag, !before);
        seenInside = flag;
        if (exit == QLatin1String("return"))
            return;
        if (exit == QLatin1String("throw"))
            throw std::runtime_error("command failed");
        if (exit == QLatin1String("nested")) {
            {
                const TScopedValue inner(flag, before);
                seenNested = flag;
            }
            seenAfterNested = flag;
        }
        ranToEnd = true;
    };
    try {
        command();
    } catch (const std::runtime_error&) {
        QCOMPARE(exit, QStringLiteral("throw"));
    }
    QCOMPARE(seenInside, !before);
    QCOMPARE(ranToEnd, exit == QLatin1String("end") || exit == QLatin1String("nested"));
    if (exit == QLatin1String("nested")) {
        QCOMPARE(seenNested, before);
        QCOMPARE(seenAfterNested, !before); // the inner guard gave back the outer one's value
    }
    QCOMPARE(flag, before);
}

// ------------------------------------------------------------ Queued calls

void TestPlatform::postCallRunsOnceLater()
{
    // Declared in the test's scope together with the list, which the queued lambdas capture by
    // reference. They all run in ProcessMessages() below, while both still exist.
    QObject ctx;
    QStringList ran;
    // The call posts another one while it runs. The new call joins the end of the queue, behind
    // "second", which was posted before anything ran.
    PostCall(&ctx, [&] {
        ran << QStringLiteral("first");
        PostCall(&ctx, [&] { ran << QStringLiteral("posted by first"); });
    });
    PostCall(&ctx, [&] { ran << QStringLiteral("second"); });
    QVERIFY(ran.isEmpty()); // nothing runs inside the operation that posts
    ProcessMessages();
    // A single ProcessMessages() also runs the call that was posted during it, so all three
    // entries are there after one pass.
    QCOMPARE(ran, QStringList({QStringLiteral("first"), QStringLiteral("second"),
                               QStringLiteral("posted by first")}));
    ProcessMessages();
    QCOMPARE(ran.size(), 3); // each call ran once
}

void TestPlatform::postCallDroppedWithContext()
{
    bool ran = false;
    // Held on the heap so that it can be destroyed while its call is still waiting. The flag it
    // would set lives on in the test.
    auto ctx = std::make_unique<QObject>();
    PostCall(ctx.get(), [&] { ran = true; });
    // Has to come before ProcessMessages(): destroying the context is what cancels the call, and
    // once the queue has run there is nothing left to cancel.
    ctx.reset();
    ProcessMessages();
    QVERIFY(!ran);
}

// ------------------------------------------------------------ Screen facts

void TestPlatform::screenFacts()
{
    TScreen& screen = Screen();
    {
        // Hides a value that the run itself may have set, which would otherwise replace the 96
        // expected here. Each block ends its guard before the next one starts.
        EnvGuard noPpi("QUILLMARK_PPI", QString(), false);
        QCOMPARE(screen.PixelsPerInch(), 96); // the offscreen platform's logical resolution
        screen.SetPixelsPerInch(120);
        QCOMPARE(screen.PixelsPerInch(), 120);
        screen.SetPixelsPerInch(0);
        QCOMPARE(screen.PixelsPerInch(), 96);
    }
    {
        // The screen object is the same as before, and the result still follows the variable, so a
        // value already handed out must not be kept in place of the setting.
        EnvGuard ppi("QUILLMARK_PPI", QStringLiteral("144"));
        QCOMPARE(screen.PixelsPerInch(), 144);
        screen.SetPixelsPerInch(120); // a test's own setting wins over the run's
        QCOMPARE(screen.PixelsPerInch(), 120);
        // Drops the override while the block ends. Left at 120, it would win over the variable in
        // the next block as well, and the check for 96 would fail.
        screen.SetPixelsPerInch(0);
    }
    {
        // Text that is no number counts as no setting, and the logical resolution of the platform
        // is used.
        EnvGuard junk("QUILLMARK_PPI", QStringLiteral("lots"));
        QCOMPARE(screen.PixelsPerInch(), 96);
    }

    // The expected size comes from Qt and not from fixed numbers, so the test does not depend on
    // the size of the screen it runs on.
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen.Width(), geometry.width());
    QCOMPARE(screen.Height(), geometry.height());
    screen.SetSize(QSize(1024, 768));
    QCOMPARE(screen.Width(), 1024);
    QCOMPARE(screen.Height(), 768);
    screen.SetSize(QSize());
    QCOMPARE(screen.Width(), geometry.width());
}

// ------------------------------------------------------------- Directories

void TestPlatform::directoriesWithHome()
{
    QTemporaryDir base;
    // None of the three nested folders exists yet, so creating the last one also needs its parents
    // made.
    const QString home = base.filePath(QStringLiteral("not/yet/there"));
    EnvGuard guard("QUILLMARK_HOME", home);
    // Directory results end in a slash, so callers can append a file name directly, as the check
    // for help/contents.html does below.
    QCOMPARE(UserDirectory(), home + QLatin1Char('/'));
    QVERIFY(QFileInfo(home).isDir()); // created on demand
    // With QUILLMARK_HOME set, labels and preferences share that one folder. Without it they part,
    // as directoriesWithoutHome shows.
    QCOMPARE(LabelDirectory(), home + QLatin1Char('/'));
    QCOMPARE(PreferencesFileName(), home + QStringLiteral("/QM2.INI"));

    // The build tree: the executable's folder, with the help pages copied in.
    QCOMPARE(ApplicationDirectory(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(QFile::exists(ApplicationDirectory() + QStringLiteral("help/contents.html")));
}

void TestPlatform::directoriesWithoutHome()
{
    QTemporaryDir base;
    EnvGuard noHome("QUILLMARK_HOME", QString(), false);
    // The functions under test create folders, so HOME points into the temporary folder to keep
    // them out of the real home. The folder is deleted with its contents when base goes out of
    // scope.
    EnvGuard home("HOME", base.path());
    {
        // Limited to this block, because the next one needs the variable gone to reach the
        // fallback to .config under HOME.
        EnvGuard config("XDG_CONFIG_HOME", base.filePath(QStringLiteral("cfg")));
        QCOMPARE(UserDirectory(), base.filePath(QStringLiteral("cfg/quillmark/")));
        QVERIFY(QFileInfo(base.filePath(QStringLiteral("cfg/quillmark"))).isDir());
        QCOMPARE(PreferencesFileName(), base.filePath(QStringLiteral("cfg/quillmark/QM2.INI")));
    }
    {
        EnvGuard config("XDG_CONFIG_HOME", QString(), false);
        QCOMPARE(UserDirectory(), base.filePath(QStringLiteral(".config/quillmark/")));
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Checks that Qt follows the changed HOME before LabelDirectory() is called. On a failure the
    // test returns here, before a folder is made in a real documents directory.
    QVERIFY(documents.startsWith(base.path()));
    QCOMPARE(LabelDirectory(), documents + QStringLiteral("/Quillmark/"));
    QVERIFY(QFileInfo(documents + QStringLiteral("/Quillmark")).isDir());
}

void TestPlatform::applicationDirectoryInstalled()
{
    // An installed copy keeps its data in ../share/quillmark beside bin/.
    const QString share =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share"));
    // The test later removes the whole share folder with everything in it, so it must not start
    // when one exists that it did not make.
    if (QFileInfo::exists(share))
        QSKIP("a share folder already stands beside the test executable");
    QVERIFY(QDir().mkpath(share + QStringLiteral("/quillmark")));
    // The result is stored, and compared after the folder has been removed. A failing QCOMPARE
    // returns at once; done earlier, it would leave the folder behind, and later calls of
    // ApplicationDirectory() would find it.
    const QString found = ApplicationDirectory();
    QDir(share).removeRecursively();
    QCOMPARE(found, share + QStringLiteral("/quillmark/"));
    // With the folder gone the same call gives the executable's folder again, so the place is
    // worked out at each call and not remembered.
    QCOMPARE(ApplicationDirectory(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

// ----------------------------------------------------------- Message boxes

void TestPlatform::messageBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("shownCaption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("result");

    // Held as int because the answer column is of type int, and Qt Test requires the type of each
    // value to match its column.
    const int yes = QMessageBox::Yes, no = QMessageBox::No, ok = QMessageBox::Ok;
    QTest::newRow("question yes") << "question"
                                  << "Save changes?"
                                  << "Save" << yes << "Save changes?"
                                  << "Save" << int(QMessageBox::Question) << true;
    QTest::newRow("question no") << "question"
                                 << "Cancel all changes?"
                                 << "CANCEL" << no << "Cancel all changes?"
                                 << "CANCEL" << int(QMessageBox::Question) << false;
    // The caption column is used for questions alone. An information box brings the caption
    // "Information", and an error box brings the program's name with a warning icon.
    QTest::newRow("information") << "information"
                                 << "Must be a QM (Quillmark) file"
                                 << "" << ok << "Must be a QM (Quillmark) file"
                                 << "Information" << int(QMessageBox::Information) << true;
    QTest::newRow("error") << "error"
                           << "Cannot create file /x/y.QM"
                           << "" << ok << "Cannot create file /x/y.QM"
                           << "Quillmark" << int(QMessageBox::Warning) << true;
    // CR LF counts as one break and a lone CR as one too, so "one\r\ntwo\rthree" shows three lines
    // with no empty line between them.
    QTest::newRow("CR LF and CR breaks") << "information"
                                         << "one\r\ntwo\rthree"
                                         << "" << ok << "one\ntwo\nthree"
                                         << "Information" << int(QMessageBox::Information) << true;
    QTest::newRow("text cut to 255")
        << "information" << QString(300, QLatin1Char('t')) << "" << ok
        << QString(255, QLatin1Char('t')) << "Information" << int(QMessageBox::Information) << true;
    // The cut falls on the original text: 254 characters and the CR of a
    // CR LF pair survive, and the CR alone becomes the break.
    QTest::newRow("cut before the break")
        << "information" << QString(254, QLatin1Char('a')) + QStringLiteral("\r\nb") << "" << ok
        << QString(254, QLatin1Char('a')) + QStringLiteral("\n") << "Information"
        << int(QMessageBox::Information) << true;
    // Text and caption have the same limit: of 256 characters 255 remain.
    QTest::newRow("caption cut to 255")
        << "question"
        << "Delete?" << QString(256, QLatin1Char('c')) << yes << "Delete?"
        << QString(255, QLatin1Char('c')) << int(QMessageBox::Question) << true;
}

void TestPlatform::messageBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, answer);
    QFETCH(QString, shownText);
    QFETCH(QString, shownCaption);
    QFETCH(int, icon);
    QFETCH(bool, result);

    // Arranged before the box opens, because a modal box returns only once it has been answered.
    // The object it returns is filled in meanwhile and read afterwards.
    auto seen = qmtest::AnswerMessageBox(static_cast<QMessageBox::StandardButton>(answer));
    // Stays true for information and error boxes, whose calls give no answer to compare. Their
    // rows therefore expect true.
    bool actual = true;
    if (kind == QLatin1String("question"))
        actual = ShowQuestion(text, caption);
    else if (kind == QLatin1String("information"))
        ShowInformation(text);
    else
        ShowError(text);
    // Checked first, since the recorded text, caption and icon mean nothing if no box appeared.
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, shownText);
    QCOMPARE(seen->caption, shownCaption);
    QCOMPARE(int(seen->icon), icon);
    QCOMPARE(actual, result);
}

void TestPlatform::messageBoxParent()
{
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    SetMessageParent(&main);
    QWidget* parent = nullptr;
    QStringList buttons;
    // Set up before ShowQuestion(), which blocks until the box is answered. The parent and the
    // button texts are copied out inside the callback, while the box is sure to exist.
    qmtest::WhenDialogShown<QMessageBox>([&](QMessageBox* box) {
        parent = box->parentWidget();
        // The ampersand marks the keyboard shortcut in a button's text and is not part of the
        // visible word, so it is removed before comparing.
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        // Ends the wait. Choosing No is what makes ShowQuestion() return false below.
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!ShowQuestion(QStringLiteral("Delete /tmp/a.QM?"), QStringLiteral("CONFIRM")));
    QCOMPARE(parent, &main);
    // The order of the buttons depends on the platform's style, so the texts are sorted and the
    // check does not rely on it.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("No"), QStringLiteral("Yes")}));
}

// ------------------------------------------------------------- Help viewer

void TestPlatform::helpTopicAndLinks()
{
    // Topics are asked for by number, and the page has the number as its file name: 1073 stands
    // for help/1073.html.
    ShowHelpTopic(1073);
    QWidget* window = HelpViewerWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quillmark Help"));
    QVERIFY(helpText().contains(QStringLiteral("The main window")));
    QVERIFY(helpText().contains(QStringLiteral("Snap to Grid")));

    // Asking again reuses the one window.
    ShowHelpContents();
    QCOMPARE(HelpViewerWindow(), window);
    QVERIFY(helpText().contains(QStringLiteral("Quillmark II Help")));
    // The viewer must be on the screen before the mouse is used, because the click below goes
    // through the window system layer and depends on the final layout.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Click the link to the template page as a user would.
    QTextBrowser* browser = helpBrowser();
    // Searches the document for the text fragment that carries the link. This finds the place to
    // click without fixed coordinates, which would change with fonts and window size.
    QTextCursor cursor(browser->document());
    bool found = false;
    for (QTextBlock block = browser->document()->begin(); block.isValid() && !found;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == QLatin1String("1048.html")) {
                // One character into the link text, so that the rectangle of the cursor lies
                // between two of its letters and not on the edge, where a click could miss the
                // link.
                cursor.setPosition(it.fragment().position() + 1);
                found = true;
                break;
            }
    QVERIFY(found);
    browser->ensureCursorVisible();
    browser->setTextCursor(cursor);
    // Scrolls to the cursor just set on the link. It must come before cursorRect(), whose result
    // is relative to the visible area and changes when the view scrolls.
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(cursor).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    // Polls for the new page while events run, so the test does not rely on the link being
    // followed inside the click itself.
    QTRY_VERIFY(helpText().contains(QStringLiteral("Choosing a label template")));

    // Back returns to the contents, Contents comes back to them from anywhere.
    auto* back = window->findChild<QPushButton*>(QStringLiteral("BackButton"));
    auto* contents = window->findChild<QPushButton*>(QStringLiteral("ContentsButton"));
    QVERIFY(back && contents);
    QVERIFY(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(helpText().contains(QStringLiteral("Quillmark II Help")));
    // Opens a page by number, so the Contents button starts from a page that was not reached
    // through a link.
    ShowHelpTopic(1050);
    QVERIFY(helpText().contains(QStringLiteral("A user-defined label layout")));
    QTest::mouseClick(contents, Qt::LeftButton);
    QVERIFY(helpText().contains(QStringLiteral("Quillmark II Help")));
}

void TestPlatform::helpMissingTopic()
{
    // Opened first so that the history holds a real page for Back to return to after the notice.
    ShowHelpTopic(1048);
    ShowHelpTopic(4242);
    QVERIFY(HelpViewerWindow()->isVisible());
    QVERIFY(helpText().contains(QStringLiteral("The help topic 4242 could not be found")));
    auto* back = HelpViewerWindow()->findChild<QPushButton*>(QStringLiteral("BackButton"));
    QTest::mouseClick(back, Qt::LeftButton); // the notice is a page in the history like any other
    QVERIFY(helpText().contains(QStringLiteral("Choosing a label template")));
}

void TestPlatform::helpPagesLinkToExistingPages()
{
    // Every page the program opens by number exists, and every link between
    // pages leads to a page that exists.
    const QString folder = ApplicationDirectory() + QStringLiteral("help/");
    // A missing page is reported by name, because QVERIFY2 prints its second argument on failure.
    // A page that the program newly opens by number belongs in this list.
    for (const char* page : {"contents.html", "1073.html", "1048.html", "1050.html"})
        QVERIFY2(QFile::exists(folder + QLatin1String(page)), page);
    // Captures up to the closing quote or a '#', so "1048.html#top" is checked as 1048.html. A
    // link that starts with '#' stays within its own page and does not match at all.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    QDirIterator it(folder, {QStringLiteral("*.html")});
    // Counted so that the loop cannot pass by checking nothing, for instance when the pages write
    // their links in a form the expression does not match.
    int links = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.contains(QLatin1Char(':')))
                continue; // web or mail
            ++links;
            QVERIFY2(QFile::exists(folder + target),
                     qPrintable(path + QStringLiteral(" -> ") + target));
        }
    }
    QVERIFY(links > 0);
}

void TestPlatform::helpUsableFromModalDialog()
{
    // Help asked for from a modal dialog must not be blocked by it.
    QDialog dialog;
    QString shown;
    // Registered before exec(), since the callback has to run inside the dialog's own event loop,
    // while the dialog blocks the other windows.
    qmtest::WhenDialogShown<QDialog>([&](QDialog* d) {
        ShowHelpTopic(1048);
        QWidget* window = HelpViewerWindow();
        // A plain condition and not QVERIFY, which would return from the lambda before reject()
        // and leave exec() waiting. If the window never appears, the text stays empty and the
        // check after exec() fails.
        if (window && QTest::qWaitForWindowExposed(window)) {
            // The viewer starts on page 1048, so the contents text can appear only if this click
            // really reached the button.
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ContentsButton")),
                              Qt::LeftButton);
            shown = helpText();
        }
        d->reject();
    });
    dialog.exec();
    QVERIFY(shown.contains(QStringLiteral("Quillmark II Help")));
}

// ------------------------------------------------------ "What's this?" help

namespace {

// A small form with help texts, as the dialogs build them.
struct HelpForm
{
    // The topic 1048 is the page that "more" opens for the whole form. The help texts are added
    // per control, after the controls exist.
    explicit HelpForm(int maxWidth = 300) : help(&form, 1048, maxWidth)
    {
        form.resize(300, 200);
        auto* layout = new QVBoxLayout(&form);
        ok = new QPushButton(QStringLiteral("Ok"), &form);
        spin = new QSpinBox(&form);
        // Gets no help text on purpose: whatsThisHelpPointerMode needs a control for which nothing
        // is shown.
        plain = new QPushButton(QStringLiteral("No help"), &form);
        list = new QListWidget(&form);
        list->addItems({QStringLiteral("5160 Address"), QStringLiteral("5161 Address")});
        layout->addWidget(ok);
        layout->addWidget(spin);
        layout->addWidget(plain);
        layout->addWidget(list);
        help.Add(ok, QStringLiteral("Click to accept the template selection"));
        help.Add(
            spin,
            QStringLiteral(
                "Press plus (+) or minus (-) to increase or decrease the zoom view percentage.\n\n"
                "NOTE: WYSIWYG Accuracy is best at 100%"));
        help.Add(list, QStringLiteral("Click here to select the label template you wish to use"));
        form.show();
    }
    // Must be declared before help. Members are built in this order, so the form exists when its
    // address goes to help, and they are destroyed in reverse, so help goes first. The controls
    // belong to the form as its children.
    QWidget form;
    TWhatsThis help;
    QPushButton* ok = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* plain = nullptr;
    QListWidget* list = nullptr;
};

} // namespace

void TestPlatform::whatsThisContextMenu()
{
    HelpForm f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // A right click opens the menu, on the spin box's edit field and in the
    // list's viewport too, and the item shows the text of the control.
    const std::pair<QWidget*, QWidget*> cases[] = {
        {f.ok, f.ok}, {f.spin->findChild<QLineEdit*>(), f.spin}, {f.list->viewport(), f.list}};
    // The first widget of a pair receives the click and the second is the control whose text is
    // expected. They differ where a control is made of several widgets, as the spin box and the
    // list are.
    for (const auto& [target, control] : cases) {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(5, 5));
        // The press has to travel through the window system layer and become a context menu
        // request before the menu opens, so the test polls for it.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // All controls of a form share one menu, so the menu must have noted which control it was
        // opened for to show the right text.
        QCOMPARE(menu, f.help.WhatsThisMenu());
        QCOMPARE(menu->actions().size(), 1);
        QAction* item = menu->actions().first();
        QCOMPARE(item->objectName(), QStringLiteral("Whatsthis"));
        QCOMPARE(item->text(), QStringLiteral("What's this?"));
        // Clicks the item at its place in the menu instead of triggering the action, so that the
        // menu closes as it does for a user.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(TWhatsThis::CurrentPopup());
        QTRY_VERIFY(!QApplication::activePopupWidget() ||
                    QApplication::activePopupWidget() == TWhatsThis::CurrentPopup());
        QCOMPARE(popupLabel("WhatsThisText")->text(), f.help.TextFor(control));
        // Shown where the menu was asked for.
        const QPoint asked = target->mapToGlobal(QPoint(5, 5));
        // Allows a shift of at most 3 pixels in x and y together, enough for a small offset from
        // the point that was clicked.
        QVERIFY((TWhatsThis::CurrentPopup()->geometry().topLeft() - asked).manhattanLength() < 4);
        TWhatsThis::CurrentPopup()->close();
        // The next case waits for CurrentPopup() to be set, and a pop-up left over from this one
        // would satisfy that wait too early.
        QTRY_VERIFY(!TWhatsThis::CurrentPopup());
    }
}

void TestPlatform::whatsThisPopup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("short") << "Select the shape of the label here" << 300;
    QTest::newRow("long, wrapped") << "The horizontal pitch is the distance from the left edge of "
                                      "one label to the right edge of the label "
                                      "next to it. You could also look at it as the label width "
                                      "plus the distance between labels "
                                      "(horizontally).\n\nIf there is no space between labels, or "
                                      "if there is only one label across, then "
                                      "this value should be the same as the label width."
                                   << 300;
    // The narrower limit forces more lines, which tests that the height grows with the wrapping.
    QTest::newRow("long, narrow form")
        << "This selects from a dropdown list of common paper sizes, such as Letter and A4.\n\nIf "
           "you select "
           "\"Other (User Defined)\", you must fill in the [Paper Width] and [Paper Height] values."
        << 200;
    QTest::newRow("CR LF breaks") << "First line\r\nSecond line" << 300;
}

void TestPlatform::whatsThisPopup()
{
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    QWidget form;
    auto* control = new QPushButton(QStringLiteral("Control"), &form);
    TWhatsThis help(&form, 1050, maxWidth);
    help.Add(control, text);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Calls Show() directly, without menu or pointer mode, so this test covers the layout of the
    // pop-up alone.
    help.Show(control, control->mapToGlobal(QPoint(2, 2)));
    QWidget* popup = TWhatsThis::CurrentPopup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(popup->isWindow());
    QVERIFY(popup->width() <= maxWidth);

    QLabel* body = popupLabel("WhatsThisText");
    QLabel* more = popupLabel("WhatsThisMore");
    QVERIFY(body && more);
    QString expected = text;
    // The label is expected to hold single LF breaks. For the rows without CR LF this changes
    // nothing.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(body->text(), expected);
    QCOMPARE(more->text(), QStringLiteral("Click here or press F1 for more..."));
    // The closing line stands below the text, and both lie inside the pop-up.
    QVERIFY(body->isVisible() && more->isVisible());
    QVERIFY(more->geometry().top() >= body->geometry().bottom());
    QVERIFY(popup->rect().contains(body->geometry()));
    QVERIFY(popup->rect().contains(more->geometry()));
    // The wrapped text needs all its height: nothing is cut off.
    QVERIFY(body->height() >= body->heightForWidth(body->width()));

    // Colour 15269887: red 255, green 255, blue 232, where there is no text.
    const QImage image = popup->grab().toImage();
    QCOMPARE(image.pixelColor(3, 3), QColor(255, 255, 232));
    QCOMPARE(image.pixelColor(popup->width() - 4, popup->height() - 4), QColor(255, 255, 232));
    QVERIFY(image.pixelColor(0, 0) != QColor(255, 255, 232)); // the border
}

void TestPlatform::whatsThisPopupClosing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("opensHelp");
    QTest::newRow("click on it") << "click" << true;
    QTest::newRow("F1") << "F1" << true;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("letter key") << "A" << false;
    // The click is sent to the pop-up with a position 20 pixels beyond its lower right corner,
    // since an open pop-up receives the clicks made elsewhere too.
    QTest::newRow("click outside") << "outside" << false;
}

void TestPlatform::whatsThisPopupClosing()
{
    QFETCH(QString, action);
    QFETCH(bool, opensHelp);
    HelpForm f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.help.Show(f.ok, f.ok->mapToGlobal(QPoint(0, f.ok->height())));
    QWidget* popup = TWhatsThis::CurrentPopup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Turns null when the pop-up is deleted, so the wait below ends on its destruction and not
    // merely on its being hidden. The plain pointer must not be used after that.
    QPointer<QWidget> watch(popup);

    // The click lands in the middle, 8 pixels above the lower edge, near the line that offers more
    // help.
    if (action == QLatin1String("click"))
        QTest::mouseClick(popup, Qt::LeftButton, {},
                          QPoint(popup->width() / 2, popup->height() - 8));
    else if (action == QLatin1String("F1"))
        QTest::keyClick(popup, Qt::Key_F1);
    else if (action == QLatin1String("Escape"))
        QTest::keyClick(popup, Qt::Key_Escape);
    else if (action == QLatin1String("A"))
        QTest::keyClick(popup, Qt::Key_A);
    else
        QTest::mouseClick(popup, Qt::LeftButton, {},
                          QPoint(popup->width() + 20, popup->height() + 20));

    QTRY_VERIFY(!watch);
    QVERIFY(!TWhatsThis::CurrentPopup());
    QWidget* help = HelpViewerWindow();
    // cleanup() closes the viewer after each row, so a visible one was opened by this row. The
    // null check comes first because no viewer may have been made yet.
    QCOMPARE(help && help->isVisible(), opensHelp);
    if (opensHelp)
        QVERIFY(helpText().contains(
            QStringLiteral("Choosing a label template"))); // the form's topic, 1048
}

void TestPlatform::whatsThisHelpPointerMode()
{
    HelpForm f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // Stays 0 through all the clicks in pointer mode, so the final check for 1 also shows that
    // none of them pressed the button.
    int okClicks = 0;
    connect(f.ok, &QPushButton::clicked, this, [&] { ++okClicks; });

    // The help pointer, then a click on a control: its text, not its action.
    TWhatsThis::EnterMode();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(f.ok, Qt::LeftButton);
    QTRY_VERIFY(TWhatsThis::CurrentPopup());
    QCOMPARE(popupLabel("WhatsThisText")->text(),
             QStringLiteral("Click to accept the template selection"));
    QCOMPARE(popupLabel("WhatsThisMore")->text(),
             QStringLiteral("Click here or press F1 for more..."));
    QCOMPARE(okClicks, 0);
    QVERIFY(!QWhatsThis::inWhatsThisMode());          // one click, then the mode ends
    QVERIFY(TWhatsThis::CurrentPopup()->isVisible()); // the click's release did not close it
    TWhatsThis::CurrentPopup()->close();
    QTRY_VERIFY(!TWhatsThis::CurrentPopup());

    // A click on the edit field inside the spin box shows the spin box's text.
    TWhatsThis::EnterMode();
    QTest::mouseClick(f.spin->findChild<QLineEdit*>(), Qt::LeftButton);
    QTRY_VERIFY(TWhatsThis::CurrentPopup());
    QVERIFY(popupLabel("WhatsThisText")->text().startsWith(QStringLiteral("Press plus (+)")));
    TWhatsThis::CurrentPopup()->close();
    QTRY_VERIFY(!TWhatsThis::CurrentPopup());

    // And one in the list's viewport, the list's text.
    TWhatsThis::EnterMode();
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QTRY_VERIFY(TWhatsThis::CurrentPopup());
    QCOMPARE(popupLabel("WhatsThisText")->text(), f.help.TextFor(f.list));
    QVERIFY(f.list->selectedItems().isEmpty()); // the click selected nothing
    TWhatsThis::CurrentPopup()->close();
    QTRY_VERIFY(!TWhatsThis::CurrentPopup());

    // A control without text shows nothing, and buttons work again afterwards.
    TWhatsThis::EnterMode();
    QTest::mouseClick(f.plain, Qt::LeftButton);
    // Checked at once, while the mode itself is given time to end in the next line. The button
    // click after that must not fall into the mode.
    QVERIFY(!TWhatsThis::CurrentPopup());
    QTRY_VERIFY(!QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(f.ok, Qt::LeftButton);
    QCOMPARE(okClicks, 1);
}

// --------------------------------------------------------- Single instance

void TestPlatform::singleInstanceSocketPath()
{
    // The user's number is part of the name, so that users who share a temporary folder do not get
    // the same socket.
    const QString uid = QString::number(::getuid());
    QTemporaryDir base;
    // When QUILLMARK_HOME is set the socket lies in that folder, as singleInstance checks, so it
    // has to be unset to reach the other two places.
    EnvGuard noHome("QUILLMARK_HOME", QString(), false);
    {
        EnvGuard runtime("XDG_RUNTIME_DIR", base.path());
        QCOMPARE(TSingleInstance::SocketPath(),
                 base.path() + QStringLiteral("/quillmark-") + uid + QStringLiteral(".instance"));
    }
    EnvGuard noRuntime("XDG_RUNTIME_DIR", QString(), false);
    EnvGuard tmp("TMPDIR", base.path());
    const QString folder = base.path() + QStringLiteral("/quillmark-") + uid;
    QCOMPARE(TSingleInstance::SocketPath(), folder + QStringLiteral("/quillmark.instance"));
    // The mask picks out the rights of group and others, and the result must be empty. The owner's
    // own rights are not looked at.
    QCOMPARE(QFileInfo(folder).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                  QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    // It works from there too.
    TSingleInstance primary;
    QVERIFY(primary.TryBecomePrimary());
    TSingleInstance later;
    // The first object is still alive here and holds the socket. Two objects in one process stand
    // for two starts of the program.
    QVERIFY(!later.TryBecomePrimary());
}

void TestPlatform::singleInstance()
{
    // Makes sure the tests use a socket in their own folder, so they do not talk to a copy of the
    // program that the user has running.
    QVERIFY(TSingleInstance::SocketPath().startsWith(qEnvironmentVariable("QUILLMARK_HOME")));
    TSingleInstance first;
    int raised = 0;
    // Assigned before TryBecomePrimary(), because requests can arrive as soon as the socket
    // listens.
    first.OnRaiseRequest = [&] { ++raised; };
    QVERIFY(first.TryBecomePrimary());
    QVERIFY(QFileInfo::exists(TSingleInstance::SocketPath()));

    TSingleInstance second;
    bool secondRaised = false;
    // The losing side sends the request and must never receive one, so this flag has to stay
    // false.
    second.OnRaiseRequest = [&] { secondRaised = true; };
    QVERIFY(!second.TryBecomePrimary());
    // Both objects live in one thread, so the first can handle the request only when the event
    // loop runs. QTRY_COMPARE runs it while it waits.
    QTRY_COMPARE(raised, 1);
    QVERIFY(!secondRaised);

    // A third start shows that the primary goes on answering after its first request.
    TSingleInstance third;
    QVERIFY(!third.TryBecomePrimary());
    QTRY_COMPARE(raised, 2);
}

void TestPlatform::singleInstanceTakesOverStaleSocket_data()
{
    QTest::addColumn<bool>("socketFile");
    QTest::newRow("stale socket") << true;
    QTest::newRow("leftover plain file") << false;
}

void TestPlatform::singleInstanceTakesOverStaleSocket()
{
    QFETCH(bool, socketFile);
    const QString path = TSingleInstance::SocketPath();
    // Clears what an earlier test may have left, since bind() in makeStaleSocket() fails on a path
    // that exists. A missing file is no error here.
    QFile::remove(path);
    if (socketFile) {
        QVERIFY(makeStaleSocket(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TSingleInstance primary;
    int raised = 0;
    primary.OnRaiseRequest = [&] { ++raised; };
    QVERIFY(primary.TryBecomePrimary());
    TSingleInstance later;
    // The object could claim to be primary without a working server, so a second start has to get
    // an answer and its request has to arrive.
    QVERIFY(!later.TryBecomePrimary()); // the taken-over socket answers
    QTRY_COMPARE(raised, 1);
}

// A start that finds the claim taken by another start, whose server is not
// listening yet, waits for it and hands its request over instead of taking
// the socket for itself (of starts at the same moment, one wins).
void TestPlatform::singleInstanceClaimIsAtomic()
{
    const QString path = TSingleInstance::SocketPath();
    // Stands for the other start: it holds the lock file beside the socket, which is what a start
    // has to get hold of before it may listen.
    QLockFile claim(path + QStringLiteral(".lock"));
    QVERIFY(claim.tryLock(0));
    // Shared between the two threads without a lock, so both flags are atomic.
    std::atomic<bool> done{false};
    std::atomic<bool> listening{false};
    std::thread other([&] {
        // The delay leaves a time in which the claim is taken but nobody listens, and the later
        // start must wait through it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QLocalServer server;
        // A socket file left from an earlier test would make listen() fail because the address is
        // in use.
        QLocalServer::removeServer(path);
        listening = server.listen(path);
        // Keeps the server alive until the main thread has its answer. Leaving the lambda earlier
        // would destroy it and stop the listening.
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    TSingleInstance later;
    // Stored and checked only after the join. A failing QVERIFY here would return with the thread
    // still running, and destroying a joinable std::thread ends the whole program.
    const bool primary = later.TryBecomePrimary();
    // Must be set before join(), or the thread would stay in its loop and join() would never
    // return.
    done = true;
    other.join();
    // Checked before the result, which says nothing about the handover if the other side never had
    // a server.
    QVERIFY(listening);
    QVERIFY(!primary);
}

void TestPlatform::singleInstanceHandsOverAnyName_data()
{
    // Names are bytes and not text, because a file name on Unix may hold any byte except a slash
    // and zero.
    QTest::addColumn<QByteArray>("name");
    // Would be cut in two if the request were split at line ends.
    QTest::newRow("newline") << QByteArray("/tmp/two\nlines.qm");
    // 5 + 5000 + 3 = 5008 bytes, more than one read of 4096 would bring, so the receiver has to
    // put the pieces together.
    QTest::newRow("over 4 KB") << ("/tmp/" + QByteArray(5000, 'd') + ".qm");
    // The byte E9 starts a sequence of three bytes in UTF-8, but a dot follows it, so the name is
    // not valid there.
    QTest::newRow("not UTF-8") << QByteArray("/tmp/caf\xE9.qm");
}

void TestPlatform::singleInstanceHandsOverAnyName()
{
    QFETCH(QByteArray, name);
    TSingleInstance primary;
    QStringList opened;
    primary.OnOpenRequest = [&](const QString& file) { opened << file; };
    QVERIFY(primary.TryBecomePrimary());
    TSingleInstance later;
    // Both sides decode the same bytes with the same function, so the test compares what came
    // through the socket and not how the name is decoded.
    QVERIFY(!later.TryBecomePrimary(QFile::decodeName(name)));
    // Comparing the whole list also catches a request that arrives twice or in pieces.
    QTRY_COMPARE(opened, QStringList{QFile::decodeName(name)});
}

// Connections that never send their whole request are closed after a few
// seconds, and only a bounded number is served at once: the rest are closed
// as they come. Later starts are answered all the while.
void TestPlatform::singleInstanceClosesIdleConnections()
{
    TSingleInstance primary;
    int raised = 0;
    primary.OnRaiseRequest = [&] { ++raised; };
    QVERIFY(primary.TryBecomePrimary());
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(TSingleInstance::SocketPath());
        QVERIFY(idle.back()->waitForConnected(1000));
        if (i % 2)
            idle.back()->write("file "); // half a request
        QCoreApplication::processEvents();
    }
    const auto open = [&] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& s) {
            return s->state() == QLocalSocket::ConnectedState;
        });
    };
    // Those beyond the bound go at once.
    QTRY_VERIFY(open() <= 16);
    QVERIFY(open() > 0);
    TSingleInstance later;
    QVERIFY(!later.TryBecomePrimary());
    QTRY_COMPARE(raised, 1);
    // The others within a few seconds.
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 6000);
    TSingleInstance again;
    QVERIFY(!again.TryBecomePrimary());
    QTRY_COMPARE(raised, 2);
}

// The class is defined in this source file, so the moc output has to be included after it for its
// slots to be known to Qt Test.
QM_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
