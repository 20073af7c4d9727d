#include "platform/BrowserFolders.h"

#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"

#include <QFileInfo>

namespace qm {

namespace {
const QString Section = QStringLiteral("Browsers");
} // namespace

QString RememberedFolder(const QString& PreferencesFile, const QString& Browser)
{
    const QString folder = TIniFile(PreferencesFile).ReadString(Section, Browser, QString());
    if (folder.isEmpty())
        return QString();
    const QFileInfo info(folder);
    return info.isAbsolute() && info.isDir() && info.isReadable() && info.isExecutable()
               ? folder
               : QString();
}

void RememberFolder(const QString& PreferencesFile, const QString& Browser, const QString& Folder)
{
    try {
        TIniFile ini(PreferencesFile);
        ini.WriteString(Section, Browser, Folder);
    } catch (const TIniWriteError& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace qm
