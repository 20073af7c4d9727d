#pragma once
// TIniFile: the program's own INI reader and writer. Sections and keys match
// without regard to case, the file's order of sections and keys is kept, lines
// it does not understand (comments, blank lines) are kept, integers beginning
// with "0x" read as hexadecimal, texts are read up to 1023 characters. Every
// operation reads the file afresh, so several TIniFile objects on one file
// (preferences, recent-file list, window placement) never work on stale
// content. The file is untrusted: only a plain file is read (a pipe or device
// of that name reads as empty), at most 1 MiB of it up to its last whole
// line; lines holding NUL bytes are skipped, a UTF-16 file is decoded, and a
// line that is not UTF-8 is taken as Windows-1252. A file that could not be
// read whole and clean is copied to "<file>.bak" before a write first
// replaces it. Every write saves the whole file at once (a link of that name
// is replaced, not written through; the file is the owner's alone), so a
// failed write never leaves a damaged file; it throws TIniWriteError("Unable
// to write to <file>").

#include <optional>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm {

class TIniWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TIniFile
{
public:
    explicit TIniFile(QString FileName);

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Key, int Default) const;
    bool ReadBool(const QString& Section, const QString& Key, bool Default) const;
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Key) const;
    QStringList ReadSection(const QString& Section) const;       // key names in file order
    QStringList ReadSectionValues(const QString& Section) const; // values in file order

    void WriteString(const QString& Section, const QString& Key, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Key, int Value);
    void WriteBool(const QString& Section, const QString& Key, bool Value);
    // Several keys of one section in one save, as if written one by one in
    // this order (a window's placement, say, without a save per key).
    void WriteStrings(const QString& Section,
                      const std::vector<std::pair<QString, QString>>& KeyValues);
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Key);

    static constexpr int MaxTextLength = 1023;      // characters a read returns at most
    static constexpr qint64 MaxFileBytes = 1 << 20; // read of a larger file at most
    // Where a file that could not be read whole is copied before it is replaced.
    QString BackupFileName() const;

private:
    struct Line
    {
        QString key;  // empty for a line that is not key=value
        QString text; // the value, or the whole line as read when key is empty
    };
    struct Section
    {
        QString name;
        QString header; // the header line as read (empty for a new section)
        std::vector<Line> lines;
    };
    struct Content
    {
        std::vector<QString> preamble; // lines before the first section
        std::vector<Section> sections;
        bool damaged = false; // not read whole and clean: back it up before replacing it
    };

    Content load() const;
    void save(const Content& content) const;
    bool KeepBackup() const;
    static const Section* findSection(const Content& content, const QString& name);
    static Section* findSection(Content& content, const QString& name);
    // Sets key in section (both already one line), adding them when missing.
    static void setValue(Content& content, const QString& sectionName, const QString& key,
                         const QString& value);
    std::optional<QString> findValue(const QString& section, const QString& key) const;

    QString m_fileName;
};

} // namespace qm
