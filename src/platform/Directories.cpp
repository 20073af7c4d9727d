#include "platform/Directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm {

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Creates the folder when it is missing; the program writes there next.
QString ensureFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    QDir().mkpath(clean);
    return withSlash(clean);
}

// The same for the program's own folder, which holds the preferences and the
// design clipboard: created for its owner alone (0700). A folder that is
// already there keeps the permissions its owner gave it.
QString ensurePrivateFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (!QFileInfo(clean).isDir()) {
        QDir().mkpath(QFileInfo(clean).absolutePath());
        QDir().mkdir(clean,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return withSlash(clean);
}

QString homeOverride()
{
    return qEnvironmentVariable("QUILLMARK_HOME");
}

} // namespace

QString ApplicationDirectory()
{
    // Without an application object Qt cannot name the executable's folder;
    // the working directory is the best guess then (command-line use only).
    QString exeDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (exeDir.isEmpty())
        exeDir = QDir::currentPath();
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/quillmark"));
    if (QFileInfo(installed).isDir())
        return withSlash(installed);
    return withSlash(QDir::cleanPath(exeDir));
}

QString UserDirectory()
{
    const QString home = homeOverride();
    if (!home.isEmpty())
        return ensurePrivateFolder(home);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the XDG rules say.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return ensurePrivateFolder(config + QStringLiteral("/quillmark"));
}

QString LabelDirectory()
{
    const QString home = homeOverride();
    if (!home.isEmpty())
        return ensurePrivateFolder(home);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return ensureFolder(documents + QStringLiteral("/Quillmark"));
}

QString PreferencesFileName()
{
    return UserDirectory() + QStringLiteral("QM2.INI");
}

} // namespace qm
