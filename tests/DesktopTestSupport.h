#pragma once
// A test desktop session: an X server of its own (Xvfb, 1280 x 1024 at 96
// dots per inch, on a free display) with a window manager (openbox), and the
// X tools that look at it and drive it: xdotool, xprop, xwininfo and xwd.
// Tests that start the real program under a real window manager share it.

#include <optional>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qmtest {

// An XWD dump of a window (xwd -silent) as an image: a big-endian header of
// 25 32-bit fields, the window name, the colour map, then the pixels, here
// 32 bits a pixel as a 24-bit TrueColor display stores them.
inline QImage FromXwd(const QByteArray& bytes)
{
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 4 * i;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    };
    if (bytes.size() < 100)
        return QImage();
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (bitsPerPixel != 32 || width == 0 || width > 10000 || height > 10000 ||
        start + qint64(bytesPerLine) * height > bytes.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y)
        for (quint32 x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + start +
                            qint64(y) * bytesPerLine + 4 * x;
            const quint32 v = byteOrder == 0
                                  ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16
                                  : quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
            image.setPixel(int(x), int(y), 0xFF000000u | v);
        }
    return image;
}

class TXSession
{
public:
    // The tools the session needs.
    static constexpr const char* Tools[] = {"Xvfb",  "openbox",  "xdotool",
                                            "xprop", "xwininfo", "xwd"};

    // The programs' environment on the display: xcb, Home as QUILLMARK_HOME,
    // HOME and config folder, no printer (the start shows its notice), no
    // scaling and no session manager.
    QProcessEnvironment Env;

    ~TXSession() { Stop(); }

    // Empty once the display is managed; else why not, with Skip telling
    // whether that is a machine without the tools or X (the test skips) or
    // a failure.
    QString Start(const QString& Home, bool& Skip)
    {
        Skip = true;
        for (const char* tool : Tools)
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/packages.txt lists "
                                      "xvfb, openbox, xdotool, x11-utils and x11-apps)")
                    .arg(QLatin1String(tool));
        int display = 0;
        for (int n = 140; n < 400 && display == 0; ++n)
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                display = n;
        if (display == 0)
            return QStringLiteral("Xvfb cannot start: no free display number");
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-dpi"),
                        QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) &&
               t.elapsed() < 10000 && m_server.state() != QProcess::NotRunning)
            QTest::qWait(50);
        if (m_server.state() == QProcess::NotRunning || t.elapsed() >= 10000)
            return QStringLiteral("Xvfb cannot start here");
        Skip = false;

        Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        Env.insert(QStringLiteral("QUILLMARK_HOME"), Home);
        Env.insert(QStringLiteral("HOME"), Home);
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
        // No printer: the start shows its notice, which tells that the
        // placement has been restored.
        Env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
        Env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        Env.remove(QStringLiteral("SESSION_MANAGER"));

        // The socket can be there before the server answers: wait until it
        // does, so the window manager finds a server to manage.
        t.restart();
        while (!X(QStringLiteral("xprop"),
                  {QStringLiteral("-root"), QStringLiteral("-len"), QStringLiteral("1")}) &&
               t.elapsed() < 10000)
            QTest::qWait(100);

        m_windowManager.setProcessEnvironment(Env);
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bool managed = false;
        QString ended;
        // A loaded machine (the whole suite runs in parallel) can take a
        // while to start the window manager; one that gives up at once is
        // started again, a few times.
        for (int attempt = 0; attempt < 3 && !managed; ++attempt) {
            m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            t.restart();
            while (!managed && t.elapsed() < 30000 &&
                   m_windowManager.state() != QProcess::NotRunning) {
                const auto check =
                    X(QStringLiteral("xprop"),
                      {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                managed = check && check->contains(QLatin1String("window id"));
                if (!managed)
                    QTest::qWait(100);
            }
            if (managed || m_windowManager.state() != QProcess::NotRunning)
                break;
            m_windowManager.waitForFinished();
            ended = QStringLiteral("openbox ended (exit %1) before it took over the display")
                        .arg(m_windowManager.exitCode());
            QTest::qWait(500);
        }
        if (managed)
            return QString();
        return !ended.isEmpty() && m_windowManager.state() == QProcess::NotRunning
                   ? ended
                   : QStringLiteral("openbox did not take over the display in 30 s");
    }

    void Stop()
    {
        for (QProcess* p : {&m_windowManager, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    // Runs an X tool on the test's display; its output, or nothing on failure.
    std::optional<QString> X(const QString& tool, const QStringList& args, int timeoutMs = 5000)
    {
        QProcess p;
        p.setProcessEnvironment(Env);
        p.start(tool, args);
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The window's picture as the X server shows it.
    QImage Shot(const QString& window)
    {
        QProcess p;
        p.setProcessEnvironment(Env);
        p.start(QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), window});
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
            return QImage();
        return FromXwd(p.readAllStandardOutput());
    }

    // The first visible window whose whole title is Title, within Ms (0:
    // one look).
    QString WaitForWindow(const QString& title, int ms)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            const auto found =
                X(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                   QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
            if (found && !found->isEmpty())
                return found->section(QLatin1Char('\n'), 0, 0);
            if (t.elapsed() >= ms)
                return QString();
            QTest::qWait(100);
        }
    }

    // Waits up to Ms for the window whose whole title is Title, makes it the
    // active one and presses Key there (an xdotool key name); false when the
    // window did not come or did not take the key.
    bool PressIn(const QString& title, const QString& key, int ms)
    {
        const QString window = WaitForWindow(title, ms);
        return !window.isEmpty() &&
               X(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}) &&
               X(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    }

    // True once no visible window has the whole title Title, within Ms.
    bool WaitUntilGone(const QString& title, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!WaitForWindow(title, 0).isEmpty()) {
            if (t.elapsed() >= ms)
                return false;
            QTest::qWait(100);
        }
        return true;
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
};

} // namespace qmtest

// Starts Session with Home as the programs' home, or skips the test, saying
// why, where this machine cannot (no tools, no X server), or fails it.
#define QM_START_X_SESSION(Session, Home)                                                         \
    do {                                                                                           \
        bool skip_ = false;                                                                        \
        const QString why_ = (Session).Start((Home), skip_);                                       \
        if (skip_)                                                                                 \
            QSKIP(qPrintable(why_));                                                               \
        QVERIFY2(why_.isEmpty(), qPrintable(why_));                                                \
    } while (false)
