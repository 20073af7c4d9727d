#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace qm {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would split it into lines that read
// back as something else (even as a section header), so it becomes a blank.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

} // namespace

TIniFile::TIniFile(QString FileName) : m_fileName(std::move(FileName)) {}

TIniFile::Content TIniFile::load() const
{
    Content content;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return content; // a missing or unreadable file reads as empty
    // The file is untrusted input. A preferences file is a few kilobytes, so
    // at most MaxFileBytes are read: a file larger than that, or one holding
    // NUL bytes, is not a preferences file and reads as empty (the next write
    // replaces it with a clean file). Reading one byte more than the limit
    // tells the two apart even for files whose size the system does not know.
    const QByteArray data = file.read(MaxFileBytes + 1);
    if (data.size() > MaxFileBytes || data.contains('\0'))
        return content;
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty line
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0) {
                content.sections.push_back(Section{trimmed.mid(1, close - 1).trimmed(), line, {}});
                continue;
            }
        }
        if (content.sections.empty()) {
            content.preamble.push_back(line);
            continue;
        }
        std::vector<Line>& body = content.sections.back().lines;
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        const QString key = eq > 0 ? trimmed.left(eq).trimmed() : QString();
        if (key.isEmpty() || isComment(trimmed))
            body.push_back(Line{QString(), line});
        else
            body.push_back(Line{key, trimmed.mid(eq + 1).trimmed()});
    }
    return content;
}

void TIniFile::save(const Content& content) const
{
    QByteArray out;
    const auto addLine = [&out](const QString& line) {
        out += line.toUtf8();
        out += '\n';
    };
    for (const QString& line : content.preamble)
        addLine(line);
    for (const Section& section : content.sections) {
        addLine(section.header.isEmpty() ? QLatin1Char('[') + section.name + QLatin1Char(']')
                                         : section.header);
        for (const Line& line : section.lines)
            addLine(line.key.isEmpty() ? line.text : line.key + QLatin1Char('=') + line.text);
    }

    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw TIniWriteError(("Unable to write to " + m_fileName).toStdString());
}

const TIniFile::Section* TIniFile::findSection(const Content& content, const QString& name)
{
    for (const Section& section : content.sections)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

TIniFile::Section* TIniFile::findSection(Content& content, const QString& name)
{
    return const_cast<Section*>(findSection(const_cast<const Content&>(content), name));
}

std::optional<QString> TIniFile::findValue(const QString& section, const QString& key) const
{
    const Content content = load();
    if (const Section* s = findSection(content, section.trimmed()))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key.trimmed()))
                return line.text;
    return std::nullopt;
}

QString TIniFile::ReadString(const QString& Section, const QString& Key,
                             const QString& Default) const
{
    return findValue(Section, Key).value_or(Default).left(MaxTextLength);
}

int TIniFile::ReadInteger(const QString& Section, const QString& Key, int Default) const
{
    const QString text = ReadString(Section, Key, QString());
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(2);
        const uint value = digits.toUInt(&ok, 16);
        // Hexadecimal is a 32-bit pattern: 0xFFFFFFFF reads as -1.
        if (ok && !digits.isEmpty() && digits.at(0).isLetterOrNumber())
            return static_cast<int>(value);
        return Default;
    }
    const int value = text.toInt(&ok, 10);
    return ok ? value : Default;
}

bool TIniFile::ReadBool(const QString& Section, const QString& Key, bool Default) const
{
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& Section) const
{
    const Content content = load();
    return findSection(content, Section.trimmed()) != nullptr;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Key) const
{
    return findValue(Section, Key).has_value();
}

QStringList TIniFile::ReadSection(const QString& Section) const
{
    QStringList keys;
    const Content content = load();
    if (const auto* s = findSection(content, Section.trimmed()))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                keys << line.key;
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& Section) const
{
    QStringList values;
    const Content content = load();
    if (const auto* s = findSection(content, Section.trimmed()))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                values << line.text.left(MaxTextLength);
    return values;
}

void TIniFile::setValue(Content& content, const QString& sectionName, const QString& key,
                        const QString& value)
{
    TIniFile::Section* section = findSection(content, sectionName);
    if (!section) {
        // A blank line before a new section keeps the file readable by eye.
        std::vector<Line>* previous =
            content.sections.empty() ? nullptr : &content.sections.back().lines;
        const bool endsBlank =
            previous ? (!previous->empty() && previous->back().key.isEmpty() &&
                        previous->back().text.trimmed().isEmpty())
                     : (content.preamble.empty() || content.preamble.back().trimmed().isEmpty());
        if (!endsBlank) {
            if (previous)
                previous->push_back(Line{QString(), QString()});
            else
                content.preamble.push_back(QString());
        }
        content.sections.push_back(TIniFile::Section{sectionName, QString(), {}});
        section = &content.sections.back();
    }

    auto lastKey = section->lines.end();
    for (auto it = section->lines.begin(); it != section->lines.end(); ++it) {
        if (it->key.isEmpty())
            continue;
        if (sameName(it->key, key)) {
            it->text = value;
            return;
        }
        lastKey = it;
    }
    // A new key goes after the last key of its section, before the comments
    // and blank lines that end it.
    const auto at = lastKey == section->lines.end() ? section->lines.begin() : lastKey + 1;
    section->lines.insert(at, Line{key, value});
}

void TIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
    Content content = load();
    setValue(content, oneLine(Section), oneLine(Key), oneLine(Value));
    save(content);
}

void TIniFile::WriteStrings(const QString& Section,
                            const std::vector<std::pair<QString, QString>>& KeyValues)
{
    const QString sectionName = oneLine(Section);
    Content content = load();
    for (const auto& [key, value] : KeyValues)
        setValue(content, sectionName, oneLine(key), oneLine(value));
    save(content);
}

void TIniFile::WriteInteger(const QString& Section, const QString& Key, int Value)
{
    WriteString(Section, Key, QString::number(Value));
}

void TIniFile::WriteBool(const QString& Section, const QString& Key, bool Value)
{
    WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::EraseSection(const QString& Section)
{
    Content content = load();
    const QString name = Section.trimmed();
    const auto before = content.sections.size();
    std::erase_if(content.sections,
                  [&](const TIniFile::Section& s) { return sameName(s.name, name); });
    if (content.sections.size() != before)
        save(content);
}

void TIniFile::DeleteKey(const QString& Section, const QString& Key)
{
    Content content = load();
    TIniFile::Section* section = findSection(content, Section.trimmed());
    if (!section)
        return;
    const auto before = section->lines.size();
    std::erase_if(section->lines, [&](const Line& line) {
        return !line.key.isEmpty() && sameName(line.key, Key.trimmed());
    });
    if (section->lines.size() != before)
        save(content);
}

} // namespace qm
