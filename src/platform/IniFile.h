#pragma once
// TIniFile: the program's own INI reader and writer. Sections and keys match
// without regard to case, the file's order of sections and keys is kept, lines
// it does not understand (comments) are kept, integers beginning with "0x" read
// as hexadecimal, texts are read up to 1023 characters. Every write saves the
// whole file at once through QSaveFile, so a failed write never leaves a
// damaged file; it throws TIniWriteError("Unable to write to <file>").

#include <QString>
#include <QStringList>
#include <stdexcept>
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
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Key);

private:
    struct Line
    {
        QString key;   // empty for a line that is not key=value
        QString value;
        QString raw;   // the line as read, for lines that are kept verbatim
    };
    struct Section
    {
        QString name;
        QString header; // the header line as read
        std::vector<Line> lines;
    };

    void load();
    void save() const;
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findKey(const QString& section, const QString& key) const;

    QString m_fileName;
    std::vector<QString> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
};

} // namespace qm
