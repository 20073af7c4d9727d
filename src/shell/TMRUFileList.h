#pragma once
// TMRUFileList: the recent-file list at the end of the File menu. Up to five
// full paths, most recent first. Two paths are one entry when they lead to
// the same file (compared by canonical path, so a link or another spelling
// of the same folder is the same file, while names differing in letter case
// are different files, as they are here). The menu
// shows a separator and one entry "&N path" per file, nothing while the list
// is empty. Clicking an entry removes it from the list and reports the path.
// The list reads the values of its preferences section in file order and
// saves them as F0, F1, ... after erasing the section.

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>


class QAction;

namespace qm {

class TIniFile;

class TMRUFileList : public QObject
{
    Q_OBJECT
public:
    TMRUFileList(QMenu* menu, QString section, QObject* parent = nullptr);
    ~TMRUFileList() override;

    static constexpr int MaxFiles = 5;

    const QStringList& Files() const { return m_files; }
    bool IsEmpty() const { return m_files.isEmpty(); }

    void AddItem(const QString& path);    // to the front; a present entry moves
    void RemoveItem(const QString& path); // the entry of the same file, if any
    void Clear();

    static bool SameFile(const QString& a, const QString& b);

    void LoadFromIni(const TIniFile& ini);
    void SaveToIni(TIniFile& ini) const; // throws TIniWriteError

    // Whether the entries can be clicked (the open command sets it).
    void SetEntriesEnabled(bool enabled);

    std::function<void(const QString& path)> OnClick;

    QList<QAction*> Entries() const { return m_actions; }

private:
    void rebuild();

    QPointer<QMenu> m_menu;
    QString m_section;
    QStringList m_files;
    QAction* m_separator = nullptr;
    QList<QAction*> m_actions;
    bool m_enabled = true;
};

} // namespace qm
