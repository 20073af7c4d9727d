// Quillmark installed as a user installs it. cmake --install into a fresh
// prefix: the programs, the data, the desktop entry, the icons (an SVG and
// PNG files of every size, each as large as its folder says), the label
// file's type and the software centre's description, checked by the
// desktop's own tools (desktop-file-validate, appstreamcli, the MIME
// database and its reader); the installed program finds its data in the
// prefix. Then the Debian package that scripts/package.sh builds: its
// dependencies from dpkg-shlibdeps, installed with dpkg, the programs run
// from it, a label file opened through xdg-open in a test desktop session
// (it starts Quillmark with the file, and a second file goes to the running
// window), a screenshot of it for the software centre, and a clean removal.
// Each part skips, saying why, where its tools are missing or, for the
// package, where it cannot install (not root, or a Quillmark package that
// is not this test's is installed).
#include "DesktopTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "surface/TGQuillmarkPanel.h"

#include <QDir>
#include <QImageReader>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

namespace {

const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
const QString LabelType = QStringLiteral("application/x-quillmark-label");

struct TRun
{
    int Status = -1;
    QString Out;
    QString Err;
};

TRun Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {},
         int timeoutMs = 60000)
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    TRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.Err = QStringLiteral("%1 did not finish").arg(program);
        return r;
    }
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString Missing(const QStringList& tools)
{
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    return QString();
}

// A shelf label: two lines of text in a frame.
QByteArray ShelfLabel()
{
    qm::RegisterLabelObjects();
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    panel.resize(254, 96);
    auto* frame = new TGLabelShapes(&owner);
    frame->SetName(QStringLiteral("Special1"));
    frame->SetParent(&panel);
    frame->SetShape(stRoundRect);
    frame->Pen().SetWidth(2);
    frame->SetBounds(6, 6, 242, 84);
    const std::pair<const char*, int> lines[] = {{"Shelf 14: Stationery", -22},
                                                 {"Room B2, second floor", -15}};
    for (int i = 0; i < 2; ++i) {
        auto* text = new TGPLabel(&owner);
        text->SetName(QStringLiteral("Special%1").arg(i + 2));
        text->SetParent(&panel);
        text->Font().SetHeight(lines[i].second);
        text->SetCaption(QLatin1String(lines[i].first));
        text->SetBounds(18, i == 0 ? 16 : 54, 220, 30);
    }
    return qm::TGLabelObjectFiler::LabelFileBytes(&panel, qm::DefaultLabelLayout());
}

// The files a label design is found by: a name with the extension in
// either case, and the stream's first bytes without it.
void WriteLabelFiles(const QString& dir)
{
    const QByteArray withObjects = ShelfLabel();
    const QByteArray empty = qmtest::ReadBytes(
        QDir(qEnvironmentVariable("QM_TEST_DATA")).filePath(QStringLiteral("labels/empty.qm")));
    qmtest::WriteBytes(QDir(dir).filePath(QStringLiteral("shelf.qm")), withObjects);
    qmtest::WriteBytes(QDir(dir).filePath(QStringLiteral("SHELF.QM")), withObjects);
    qmtest::WriteBytes(QDir(dir).filePath(QStringLiteral("design")), withObjects);
    qmtest::WriteBytes(QDir(dir).filePath(QStringLiteral("blank")), empty);
    qmtest::WriteBytes(QDir(dir).filePath(QStringLiteral("notes.txt")),
                       "Shelf labels for the office\n");
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    // What the MIME database under Share (with the system's) says each file is.
    void CheckTypes(const QString& share, const QString& dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_DIRS"), share + QStringLiteral(":/usr/share"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_work.filePath(QStringLiteral("nodata")));
        const std::pair<const char*, QString> expected[] = {
            {"shelf.qm", LabelType},
            {"SHELF.QM", LabelType},
            {"design", LabelType},
            {"blank", LabelType},
            {"notes.txt", QStringLiteral("text/plain")}};
        for (const auto& [name, type] : expected) {
            const TRun r =
                Run(QStringLiteral("mimetype"),
                    {QStringLiteral("--brief"), QDir(dir).filePath(QLatin1String(name))}, env);
            QCOMPARE(r.Status, 0);
            QVERIFY2(r.Out.trimmed() == type,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), r.Out)));
        }
    }

    static void CheckDesktopEntry(const QString& file)
    {
        const TRun r = Run(QStringLiteral("desktop-file-validate"), {file});
        QVERIFY2(r.Status == 0 && r.Out.isEmpty(), qPrintable(r.Out + r.Err));
        const QString text = QString::fromUtf8(qmtest::ReadBytes(file));
        QVERIFY(text.contains(QStringLiteral("\nExec=quillmark %F\n")));
        QVERIFY(text.contains(QStringLiteral("\nMimeType=") + LabelType + QStringLiteral(";\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=quillmark\n")));
    }

private slots:
    void initTestCase() { QVERIFY(m_work.isValid()); }

    void installTreePassesTheDesktopTools()
    {
        const QString missing =
            Missing({QStringLiteral("desktop-file-validate"), QStringLiteral("appstreamcli"),
                     QStringLiteral("update-mime-database"), QStringLiteral("mimetype")});
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing +
                             QStringLiteral(" is not installed (scripts/packages.txt lists "
                                            "desktop-file-utils, appstream, shared-mime-info "
                                            "and libfile-mimeinfo-perl)")));
        const QString prefix = m_work.filePath(QStringLiteral("prefix"));
        const TRun install = Run(QStringLiteral(QM_CMAKE_COMMAND),
                                 {QStringLiteral("--install"), QStringLiteral(QM_BUILD_DIR),
                                  QStringLiteral("--prefix"), prefix});
        QVERIFY2(install.Status == 0, qPrintable(install.Out + install.Err));
        const QDir share(prefix + QStringLiteral("/share"));

        for (const char* file : {"../bin/quillmark", "../bin/qmtool", "quillmark/QM2TPL.dat",
                                 "quillmark/help/contents.html", "quillmark/bmbrush/Bricks.bmp"})
            QVERIFY2(QFileInfo(share.filePath(QLatin1String(file))).isFile(), file);
        // The desktop's files are not the program's data.
        QVERIFY(!share.exists(QStringLiteral("quillmark/desktop")));
        QVERIFY(!share.exists(QStringLiteral("quillmark/icons")));

        CheckDesktopEntry(share.filePath(QStringLiteral("applications/quillmark.desktop")));

        // Both pictures at every size, each as large as its folder says.
        for (const QString& icon : {QStringLiteral("apps/quillmark"),
                                    QStringLiteral("mimetypes/application-x-quillmark-label")}) {
            const QString svg =
                share.filePath(QStringLiteral("icons/hicolor/scalable/%1.svg").arg(icon));
            QImageReader vector(svg);
            QVERIFY2(vector.canRead(), qPrintable(svg));
            QCOMPARE(vector.size(), QSize(512, 512));
            for (int size : IconSizes) {
                const QString png = share.filePath(
                    QStringLiteral("icons/hicolor/%1x%1/%2.png").arg(size).arg(icon));
                const QImage image(png);
                QVERIFY2(!image.isNull(), qPrintable(png));
                QCOMPARE(image.size(), QSize(size, size));
                QVERIFY(image.hasAlphaChannel());
            }
        }

        // The software centre's description, with the project's version.
        const QString metainfo =
            share.filePath(QStringLiteral("metainfo/org.quillmark.Quillmark.metainfo.xml"));
        const TRun valid = Run(QStringLiteral("appstreamcli"),
                               {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                QStringLiteral("--no-color"), metainfo});
        QVERIFY2(valid.Status == 0, qPrintable(valid.Out + valid.Err));
        const QString text = QString::fromUtf8(qmtest::ReadBytes(metainfo));
        QVERIFY(text.contains(
            QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(QM_VERSION))));
        QVERIFY(text.contains(
            QStringLiteral("<launchable type=\"desktop-id\">quillmark.desktop</launchable>")));
        QVERIFY(text.contains(QStringLiteral("/screenshots/main-window.png</image>")));

        // The label file's type, by name and by content.
        const TRun database =
            Run(QStringLiteral("update-mime-database"), {share.filePath(QStringLiteral("mime"))});
        QVERIFY2(database.Status == 0, qPrintable(database.Err));
        const QString labels = m_work.filePath(QStringLiteral("labels"));
        QVERIFY(QDir().mkpath(labels));
        WriteLabelFiles(labels);
        CheckTypes(share.absolutePath(), labels);

        // The installed programs find their data in the prefix.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const TRun paths =
            Run(prefix + QStringLiteral("/bin/qmtool"), {QStringLiteral("paths")}, env);
        QCOMPARE(paths.Status, 0);
        QVERIFY2(paths.Out.startsWith(
                     QStringLiteral("application %1/quillmark/\n").arg(share.absolutePath())),
                 qPrintable(paths.Out));
        const TRun version =
            Run(prefix + QStringLiteral("/bin/quillmark"), {QStringLiteral("--version")});
        QCOMPARE(version.Out,
                 QStringLiteral("quillmark %1\n").arg(QStringLiteral(QM_VERSION)));
    }

    void debianPackageInstallsOpensAndGoes()
    {
        const QString missing = Missing({QStringLiteral("dpkg"), QStringLiteral("dpkg-deb"),
                                         QStringLiteral("dpkg-shlibdeps"), QStringLiteral("cpack"),
                                         QStringLiteral("xdg-open"), QStringLiteral("mimetype"),
                                         QStringLiteral("desktop-file-validate")});
        if (!missing.isEmpty())
            QSKIP(qPrintable(
                missing +
                QStringLiteral(" is not installed (scripts/packages.txt lists dpkg-dev, "
                               "xdg-utils, libfile-mimeinfo-perl and desktop-file-utils)")));
        if (geteuid() != 0)
            QSKIP("installing a package needs root");
        // One run at a time on this machine installs the package.
        QLockFile lock(QDir::temp().filePath(QStringLiteral("quillmark-package-test.lock")));
        lock.setStaleLockTime(0);
        QVERIFY(lock.tryLock(10 * 60 * 1000));
        const TRun status =
            Run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"),
                                               QStringLiteral("quillmark")});
        if (status.Out.contains(QLatin1String("installed")) &&
            !status.Out.contains(QLatin1String("not-installed")))
            QSKIP("a quillmark package is installed already; this test leaves it alone");

        const QString out = m_work.filePath(QStringLiteral("deb"));
        const TRun build = Run(QStringLiteral(QM_SOURCE_DIR "/scripts/package.sh"),
                               {QStringLiteral("--build-dir"), QStringLiteral(QM_BUILD_DIR),
                                QStringLiteral("--output"), out},
                               {}, 180000);
        QVERIFY2(build.Status == 0, qPrintable(build.Err));
        const QString deb = build.Out.trimmed().section(QLatin1Char('\n'), -1);
        QVERIFY2(QFileInfo(deb).isFile(), qPrintable(deb));
        const TRun depends =
            Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
        // From dpkg-shlibdeps: the Qt libraries with their versions.
        QVERIFY2(QRegularExpression(QStringLiteral("libqt6widgets6 \\(>= [0-9.]+\\)"))
                     .match(depends.Out)
                     .hasMatch(),
                 qPrintable(depends.Out));
        QVERIFY(depends.Out.contains(QLatin1String("libc6 (>=")));
        // The product's version as it stands (dpkg -i below takes it).
        const TRun packaged =
            Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Version")});
        QCOMPARE(packaged.Out.trimmed(), QStringLiteral(QM_VERSION));

        auto dpkg = [](const QStringList& args) {
            // Another program may hold the package database for a moment.
            TRun r;
            for (int attempt = 0; attempt < 30; ++attempt) {
                r = Run(QStringLiteral("dpkg"), args, {}, 120000);
                if (r.Status == 0 || !r.Err.contains(QLatin1String("lock")))
                    break;
                QTest::qWait(2000);
            }
            return r;
        };
        bool installed = false;
        auto remove = qScopeGuard([&] {
            if (installed)
                dpkg({QStringLiteral("--purge"), QStringLiteral("quillmark")});
        });
        const TRun install = dpkg({QStringLiteral("-i"), deb});
        QVERIFY2(install.Status == 0, qPrintable(install.Out + install.Err));
        installed = true;

        const TRun version =
            Run(QStringLiteral("/usr/bin/quillmark"), {QStringLiteral("--version")});
        QCOMPARE(version.Out,
                 QStringLiteral("quillmark %1\n").arg(QStringLiteral(QM_VERSION)));
        QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const TRun paths =
            Run(QStringLiteral("/usr/bin/qmtool"), {QStringLiteral("paths")}, offscreen);
        QVERIFY2(paths.Out.startsWith(QStringLiteral("application /usr/share/quillmark/\n")),
                 qPrintable(paths.Out));
        CheckDesktopEntry(QStringLiteral("/usr/share/applications/quillmark.desktop"));
        // The package's triggers brought the label file's type into the
        // system's database.
        const QString labels = m_work.filePath(QStringLiteral("deb-labels"));
        QVERIFY(QDir().mkpath(labels));
        WriteLabelFiles(labels);
        CheckTypes(QStringLiteral("/usr/share"), labels);

        OpenThroughTheDesktop(labels);
        if (QTest::currentTestFailed())
            return;

        const TRun purge = dpkg({QStringLiteral("--purge"), QStringLiteral("quillmark")});
        QVERIFY2(purge.Status == 0, qPrintable(purge.Out + purge.Err));
        installed = false;
        for (const char* file :
             {"/usr/bin/quillmark", "/usr/bin/qmtool", "/usr/share/quillmark",
              "/usr/share/applications/quillmark.desktop", "/usr/share/mime/packages/quillmark.xml",
              "/usr/share/icons/hicolor/scalable/apps/quillmark.svg"})
            QVERIFY2(!QFileInfo::exists(QLatin1String(file)), file);
        const TRun gone = Run(QStringLiteral("mimetype"),
                              {QStringLiteral("--brief"), QDir(labels).filePath("shelf.qm")});
        QVERIFY(!gone.Out.contains(LabelType));
    }

private:
    // xdg-open in a desktop session of the test's own: the file opens in a
    // new Quillmark; a second file goes to the running one. The window is
    // photographed for the software centre.
    void OpenThroughTheDesktop(const QString& labels)
    {
        QTemporaryDir home;
        qmtest::TXSession session;
        bool skip = false;
        const QString why = session.Start(home.path(), skip);
        if (skip) {
            qWarning("no desktop session for xdg-open: %s", qPrintable(why));
            return;
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QProcessEnvironment env = session.Env;
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        env.remove(QStringLiteral("DESKTOP_SESSION"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
        const QString first = QDir(labels).filePath(QStringLiteral("shelf.qm"));
        QProcess opener;
        opener.setProcessEnvironment(env);
        opener.start(QStringLiteral("xdg-open"), {first});
        // The start's notice (there is no printer), then the file's window.
        QVERIFY2(session.PressIn(QStringLiteral("Information"), QStringLiteral("Return"), 30000),
                 "xdg-open started no Quillmark");
        QString window = session.WaitForWindow(QStringLiteral("Quillmark - shelf.qm"), 15000);
        QVERIFY2(!window.isEmpty(), "no window of shelf.qm");

        // A second file goes to the window that is there.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral("xdg-open"),
                     {QDir(labels).filePath(QStringLiteral("SHELF.QM"))});
        window = session.WaitForWindow(QStringLiteral("Quillmark - SHELF.QM"), 15000);
        QVERIFY2(!window.isEmpty(), "the running window did not open the second file");
        const auto windows = session.X(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Quillmark")});
        QVERIFY(windows);
        QCOMPARE(windows->split(QLatin1Char('\n')).size(), 1);

        // The software centre's screenshot, as the window shows the design.
        QTest::qWait(300);
        const QImage shot = session.Shot(window);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() > 400 && shot.height() > 300);
        const QString screenshots = QStringLiteral(QM_BUILD_DIR "/desktop/screenshots");
        QVERIFY(QDir().mkpath(screenshots));
        QVERIFY(shot.save(screenshots + QStringLiteral("/main-window.png")));

        QVERIFY(session.X(QStringLiteral("xdotool"),
                          {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
        QVERIFY(session.X(
            QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
        QVERIFY(session.WaitUntilGone(QStringLiteral("Quillmark - SHELF.QM"), 15000));
        opener.waitForFinished(5000);
        second.waitForFinished(5000);
    }
};

QM_TEST_MAIN(TestInstall)
#include "tst_install.moc"
