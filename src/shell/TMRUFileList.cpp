/*
 * Keeps the recent paths in m_files and mirrors them as entries in a menu it does not own.
 * AddItem, RemoveItem, Clear and LoadFromIni change the list first and then call rebuild, which
 * throws away the old entries and makes new ones, so that the menu follows the list. SaveToIni
 * only writes what the list holds, and SetEntriesEnabled touches the entries alone, leaving a flag
 * that later rebuilds apply.
 */
#include "shell/TMRUFileList.h"

#include "platform/IniFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <utility>
#include <vector>

namespace qm {

bool TMRUFileList::SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so two missing files must not be
    // compared by it: they would count as the same. With either one missing, the cleaned absolute
    // paths decide, and "/a/x/../b" equals "/a/b".
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

TMRUFileList::TMRUFileList(QMenu* menu, QString section, QObject* parent)
    : QObject(parent), m_menu(menu), m_section(std::move(section))
{
}

TMRUFileList::~TMRUFileList() = default;

void TMRUFileList::AddItem(const QString& entry)
{
    // A copy: the path given may be one of the entries removed below.
    const QString path = entry;
    if (path.isEmpty())
        return;
    m_files.removeIf([&](const QString& f) { return SameFile(f, path); });
    m_files.prepend(path);
    while (m_files.size() > MaxFiles)
        m_files.removeLast();
    rebuild();
}

void TMRUFileList::RemoveItem(const QString& entry)
{
    const QString path = entry; // may be one of the entries removed
    m_files.removeIf([&](const QString& f) { return SameFile(f, path); });
    rebuild();
}

void TMRUFileList::Clear()
{
    m_files.clear();
    rebuild();
}

void TMRUFileList::LoadFromIni(const TIniFile& ini)
{
    m_files.clear();
    for (const QString& v : ini.ReadSectionValues(m_section)) {
        if (v.isEmpty())
            continue;
        const bool seen =
            std::any_of(m_files.begin(), m_files.end(), [&](const QString& f) { return SameFile(f, v); });
        // Values past the fifth are passed over, so the front of the section, the most recent
        // files, wins.
        if (!seen && m_files.size() < MaxFiles)
            m_files.append(v);
    }
    rebuild();
}

void TMRUFileList::SaveToIni(TIniFile& ini) const
{
    ini.EraseSection(m_section);
    std::vector<std::pair<QString, QString>> entries;
    for (int i = 0; i < m_files.size(); ++i)
        entries.emplace_back(QStringLiteral("F%1").arg(i), m_files[i]);
    if (!entries.empty())
        ini.WriteStrings(m_section, entries); // one write of the file for the whole list
}

void TMRUFileList::SetEntriesEnabled(bool enabled)
{
    m_enabled = enabled;
    for (QAction* a : m_actions)
        a->setEnabled(enabled);
}

void TMRUFileList::rebuild()
{
    if (!m_menu)
        return;
    for (QAction* a : m_actions) {
        m_menu->removeAction(a);
        // Deferred, because a click on this very action can lead here through RemoveItem; deleting
        // it at once would destroy the running lambda and the path it captured.
        a->deleteLater();
    }
    m_actions.clear();
    if (m_separator) {
        m_menu->removeAction(m_separator);
        m_separator->deleteLater();
        m_separator = nullptr;
    }
    if (m_files.isEmpty())
        return;
    m_separator = m_menu->addSeparator();
    for (int i = 0; i < m_files.size(); ++i) {
        const QString path = m_files[i];
        // An '&' inside the path would turn into a mnemonic; double it.
        QString shown = path;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setData(path);
        a->setEnabled(m_enabled);
        connect(a, &QAction::triggered, this, [this, path]() {
            RemoveItem(path);
            if (OnClick)
                OnClick(path);
        });
        m_actions.append(a);
    }
}

} // namespace qm
