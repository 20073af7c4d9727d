// The real program started again and again under a real window manager
// (Xvfb with openbox): the main window stays where it was, at the size it
// had, within a pixel; the preferences hold its outer frame; a start after a
// run at twice the scale keeps the title bar on the screen; the title bar
// reads the window's own caption; a tool button explained by "What's this?"
// is not left drawn under the pointer; dialogs opened by drawing an object
// come up active and centred with their frames, and Escape closes them; the
// help window opens centred on the screen; the
// print preview opens again where it was, at its size. Skips, saying why,
// where Xvfb, openbox or the X tools are missing or the X server cannot
// start.
#include "DesktopTestSupport.h"
#include "TestSupport.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <optional>

using namespace qm;

namespace {

const QString kSection = QStringLiteral("TQMMainScreen_Placement");

struct TStart
{
    QRect Client;        // the window's client area on the screen
    QMargins Frame;      // the window manager's frame round it
    QString Title;       // as the window manager shows it
    QRect Stored;        // the preferences' placement after the close
};

// A difference of at most one pixel on every edge.
bool Near(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestStartPlacement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    qmtest::TXSession m_session;
    const QProcessEnvironment& m_env = m_session.Env;

    std::optional<QString> X(const QString& tool, const QStringList& args, int timeoutMs = 5000)
    {
        return m_session.X(tool, args, timeoutMs);
    }
    QImage Shot(const QString& window) { return m_session.Shot(window); }
    QString WaitForWindow(const QString& title, int ms)
    {
        return m_session.WaitForWindow(title, ms);
    }

    // A window's outer frame on the screen (client area and frame).
    QRect OuterFrame(const QString& window)
    {
        QRect client;
        QMargins frame;
        Measure(window, client, frame);
        return client.marginsAdded(frame);
    }

    bool WaitUntilGone(const QString& title, int ms) { return m_session.WaitUntilGone(title, ms); }

    // A window's client area on the screen (from xwininfo) and the frame the
    // window manager put round it.
    void Measure(const QString& window, QRect& client, QMargins& frame)
    {
        const auto info = X(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        QVERIFY(info);
        auto value = [&](const char* key) {
            return QRegularExpression(QLatin1String(key) + QStringLiteral(":\\s+(-?\\d+)"))
                .match(*info)
                .captured(1)
                .toInt();
        };
        client = QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"),
                       value("Width"), value("Height"));
        const auto extents = X(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                         QStringLiteral("_NET_FRAME_EXTENTS")});
        QVERIFY(extents);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(*extents);
        QVERIFY2(m.hasMatch(), qPrintable(*extents));
        frame = QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                         m.captured(4).toInt());
    }

    // One start of the program, measured while it runs, closed through the
    // window manager as a user closes it.
    TStart StartOnce(const QString& scaleFactor = QString(),
                     const std::function<void(const QString& window, const TStart&)>& during = {})
    {
        TStart result;
        QProcess app;
        QProcessEnvironment env = m_env;
        if (!scaleFactor.isEmpty())
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(QM_QUILLMARK_EXE), {});
        [&] {
            QVERIFY2(app.waitForStarted(), "quillmark did not start");
            // The start's printer notice comes once the placement is restored.
            const QString notice = WaitForWindow(QStringLiteral("Information"), 20000);
            QVERIFY2(!notice.isEmpty(), "no start notice (no printer) appeared");
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), notice}));
            QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
            // The start ends with the caption of a new design.
            const QString window = WaitForWindow(QStringLiteral("Quillmark"), 5000);
            QVERIFY2(!window.isEmpty(), "no window titled \"Quillmark\"");
            QTest::qWait(200);

            Measure(window, result.Client, result.Frame);
            if (QTest::currentTestFailed())
                return;
            const auto name =
                X(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")});
            QVERIFY(name);
            result.Title = name->section(QStringLiteral(" = "), 1);

            if (during) {
                during(window, result);
                if (QTest::currentTestFailed())
                    return;
            }
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
            // A run that drew something is asked whether to save it: No.
            const bool closed = app.waitForFinished(1500);
            if (!closed) {
                const QString save = WaitForWindow(QStringLiteral("Save"), 2000);
                if (!save.isEmpty()) {
                    QVERIFY(X(QStringLiteral("xdotool"),
                              {QStringLiteral("windowactivate"), QStringLiteral("--sync"), save}));
                    QVERIFY(
                        X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("n")}));
                }
            }
            QVERIFY2(closed || app.waitForFinished(15000), "quillmark did not close on Alt+F4");
        }();
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
        const TIniFile ini(m_home.filePath(QStringLiteral("QM2.INI")));
        const int left = ini.ReadInteger(kSection, QStringLiteral("Left"), 0);
        const int top = ini.ReadInteger(kSection, QStringLiteral("Top"), 0);
        result.Stored = QRect(left, top, ini.ReadInteger(kSection, QStringLiteral("Right"), 0) - left,
                              ini.ReadInteger(kSection, QStringLiteral("Bottom"), 0) - top);
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QM_START_X_SESSION(m_session, m_home.path());
    }

    void cleanupTestCase() { m_session.Stop(); }

    // Five starts: the first centres the window, every later one puts it
    // back exactly where the one before left it; the stored placement is the
    // outer frame and does not change either.
    void fiveStartsStayPut()
    {
        std::vector<TStart> starts;
        for (int i = 0; i < 5; ++i) {
            starts.push_back(StartOnce());
            if (QTest::currentTestFailed())
                return;
        }
        const TStart& first = starts.front();
        QCOMPARE(first.Title, QStringLiteral("\"Quillmark\""));
        // Centred on the 1280 x 1024 screen, frame included.
        const QRect outer = first.Client.marginsAdded(first.Frame);
        QVERIFY2(std::abs(outer.left() - (1280 - outer.width()) / 2) <= 1 &&
                     std::abs(outer.top() - (1024 - outer.height()) / 2) <= 1,
                 qPrintable(Text(outer)));
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const TStart& s = starts[i];
            QVERIFY2(Near(s.Client, first.Client),
                     qPrintable(QStringLiteral("start %1: %2, first %3")
                                    .arg(i + 1)
                                    .arg(Text(s.Client), Text(first.Client))));
            QVERIFY2(Near(s.Stored, s.Client.marginsAdded(s.Frame)),
                     qPrintable(QStringLiteral("start %1 stored %2, frame %3")
                                    .arg(i + 1)
                                    .arg(Text(s.Stored), Text(s.Client.marginsAdded(s.Frame)))));
        }
    }

    // "What's this?" from the text tool's menu: once its pop-up is closed
    // by a click elsewhere, the tool button looks as it did before the
    // pointer came to it, not raised as under the pointer.
    void whatsThisLeavesNoButtonRaised()
    {
        StartOnce(QString(), [this](const QString& window, const TStart& start) {
            const QPoint tool = start.Client.topLeft() + QPoint(52, 65); // the text tool
            const QRect button(36, 50, 32, 30);
            auto pointer = [&](QPoint at) {
                QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                      QString::number(at.y())}));
                QTest::qWait(300);
            };
            auto click = [&](int button) {
                QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)}));
                QTest::qWait(500);
            };
            pointer(start.Client.topLeft() + QPoint(300, 250));
            const QImage before = Shot(window).copy(button);
            QVERIFY(!before.isNull());
            pointer(tool);
            QVERIFY2(Shot(window).copy(button) != before, "the button shows no hover: wrong place");
            click(3);
            pointer(tool + QPoint(28, 10)); // "What's this?", the menu's one item
            click(1);
            pointer(start.Client.topLeft() + QPoint(300, 250));
            click(1); // closes the pop-up
            pointer(start.Client.topLeft() + QPoint(310, 250));
            QCOMPARE(Shot(window).copy(button), before);
        });
    }

    // Dialogs as a user opens them, by drawing an object with its tool: each
    // comes up active with its caption, centred with its frame over the main
    // window's frame (the symbol selector over the screen), and Escape
    // closes it.
    void dialogsOpenCentred()
    {
        StartOnce(QString(), [this](const QString&, const TStart& start) {
            struct TCase
            {
                QString Title;
                QPoint Tool, From, To; // in the main window's client area
                bool OverScreen;
            };
            const TCase cases[] = {
                {QStringLiteral("Counter"), {119, 64}, {60, 140}, {200, 180}, false},
                {QStringLiteral("Symbol Selector"), {151, 64}, {200, 120}, {230, 160}, true},
            };
            const QRect main = start.Client.marginsAdded(start.Frame);
            auto xy = [&](QPoint p) {
                p += start.Client.topLeft();
                return QStringList{QString::number(p.x()), QString::number(p.y())};
            };
            for (const TCase& c : cases) {
                QVERIFY(X(QStringLiteral("xdotool"),
                          QStringList{QStringLiteral("mousemove")} + xy(c.Tool) +
                              QStringList{QStringLiteral("click"), QStringLiteral("1")}));
                QTest::qWait(300);
                QVERIFY(X(QStringLiteral("xdotool"),
                          QStringList{QStringLiteral("mousemove")} + xy(c.From) +
                              QStringList{QStringLiteral("mousedown"), QStringLiteral("1"),
                                          QStringLiteral("mousemove")} +
                              xy((c.From + c.To) / 2) + QStringList{QStringLiteral("mousemove")} +
                              xy(c.To) +
                              QStringList{QStringLiteral("mouseup"), QStringLiteral("1")}));
                const QString dialog = WaitForWindow(c.Title, 5000);
                QVERIFY2(!dialog.isEmpty(), qPrintable(c.Title));
                QTest::qWait(500); // placed again once it has its frame
                QCOMPARE(X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
                             .value_or(QString()),
                         dialog);
                const QRect outer = OuterFrame(dialog);
                if (QTest::currentTestFailed())
                    return;
                const QRect over = c.OverScreen ? QRect(0, 0, 1280, 1024) : main;
                const QPoint want(over.left() + (over.width() - outer.width()) / 2,
                                  over.top() + (over.height() - outer.height()) / 2);
                QVERIFY2(std::abs(outer.left() - want.x()) <= 1 &&
                             std::abs(outer.top() - want.y()) <= 1,
                         qPrintable(QStringLiteral("%1 at %2, centred at %3,%4")
                                        .arg(c.Title, Text(outer))
                                        .arg(want.x())
                                        .arg(want.y())));
                QVERIFY(X(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("Escape")}));
                QVERIFY2(WaitUntilGone(c.Title, 5000),
                         qPrintable(c.Title + QStringLiteral(" stayed open on Escape")));
            }
        });
    }

    // The help window opens in the middle of the screen, frame included,
    // where the window manager would put it anywhere else; opened again
    // while it is open, it stays where the user moved it.
    void helpOpensCentred()
    {
        StartOnce(QString(), [this](const QString& window, const TStart&) {
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
            QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+h")}));
            QTest::qWait(300);
            QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("c")}));
            const QString help = WaitForWindow(QStringLiteral("Quillmark Help"), 5000);
            QVERIFY2(!help.isEmpty(), "no help window");
            QTest::qWait(500); // placed again once it has its frame
            const QRect outer = OuterFrame(help);
            if (QTest::currentTestFailed())
                return;
            const QPoint want((1280 - outer.width()) / 2, (1024 - outer.height()) / 2);
            QVERIFY2(std::abs(outer.left() - want.x()) <= 1 &&
                         std::abs(outer.top() - want.y()) <= 1,
                     qPrintable(QStringLiteral("help at %1, centred at %2,%3")
                                    .arg(Text(outer))
                                    .arg(want.x())
                                    .arg(want.y())));
            QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), help,
                                                  QStringLiteral("40"), QStringLiteral("50")}));
            QTest::qWait(300);
            const QRect moved = OuterFrame(help);
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
            QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+h")}));
            QTest::qWait(300);
            QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("c")}));
            QTest::qWait(500);
            QVERIFY2(
                Near(OuterFrame(help), moved),
                qPrintable(
                    QStringLiteral("%1, moved to %2").arg(Text(OuterFrame(help)), Text(moved))));
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), help}));
            QVERIFY(X(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                       QStringLiteral("alt+F4")}));
            QVERIFY2(WaitUntilGone(QStringLiteral("Quillmark Help"), 5000), "help stayed open");
        });
    }

    // The print preview, opened twice from the print dialog: the second
    // time it stands where the first left it, at the same size, its stored
    // outer frame restored as the outer frame and not as the inside.
    void previewStaysPut()
    {
        StartOnce(QString(), [this](const QString& window, const TStart&) {
            auto key = [&](const QString& target, const char* keys) {
                QVERIFY(X(QStringLiteral("xdotool"),
                          {QStringLiteral("windowactivate"), QStringLiteral("--sync"), target}));
                QVERIFY(X(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)}));
            };
            auto gone = [&](const QString& title) {
                QVERIFY2(WaitUntilGone(title, 5000), qPrintable(title + QStringLiteral(" stayed open")));
            };
            QRect first;
            for (int i = 0; i < 2; ++i) {
                key(window, "alt+p");
                const QString notice =
                    WaitForWindow(QStringLiteral("Information"), 5000); // no printer
                QVERIFY(!notice.isEmpty());
                key(notice, "Return");
                const QString print = WaitForWindow(QStringLiteral("Labels Print"), 5000);
                QVERIFY(!print.isEmpty());
                key(print, "alt+v");
                const QString preview = WaitForWindow(QStringLiteral("Preview Page .*"), 10000);
                QVERIFY(!preview.isEmpty());
                QTest::qWait(500);
                const QRect outer = OuterFrame(preview);
                if (QTest::currentTestFailed())
                    return;
                if (i == 0)
                    first = outer;
                QVERIFY2(Near(outer, first), qPrintable(QStringLiteral("opening %1: %2, first %3")
                                                            .arg(i + 1)
                                                            .arg(Text(outer), Text(first))));
                key(preview, "alt+F4");
                gone(QStringLiteral("Preview Page .*"));
                key(print, "Escape");
                gone(QStringLiteral("Labels Print"));
                if (QTest::currentTestFailed())
                    return;
            }
        });
    }

    // A run at twice the scale stores its own placement; the next ordinary
    // start keeps the whole window, title bar included, on the screen.
    void scaledRunThenNormalStart()
    {
        StartOnce(QStringLiteral("2"));
        if (QTest::currentTestFailed())
            return;
        const TStart next = StartOnce();
        if (QTest::currentTestFailed())
            return;
        const QRect outer = next.Client.marginsAdded(next.Frame);
        QVERIFY2(QRect(0, 0, 1280, 1024).contains(outer), qPrintable(Text(outer)));
    }
};

QM_TEST_MAIN(TestStartPlacement)
#include "tst_startplacement.moc"
