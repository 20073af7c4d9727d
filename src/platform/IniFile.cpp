#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FileWrite.h"

#include <QFile>
#include <QStringDecoder>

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

namespace {

// The bytes of a plain file, at most Limit + 1 of them. A pipe, device or
// folder of that name reads as nothing, so a FIFO planted there cannot hang
// the start.
QByteArray ReadPlainFile(const QString& fileName, qint64 limit)
{
    return ReadRegularFile(fileName, limit, true).Bytes;
}

// One line of a UTF-8 file; a line that is not valid UTF-8 is taken as
// Windows-1252, which gives every byte a character.
QString DecodeLine(QByteArrayView bytes, bool& damaged)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString line = utf8.decode(bytes);
    if (!utf8.hasError())
        return line;
    damaged = true;
    return FromCp1252(bytes);
}

// The encoding of a UTF-16 file: by its byte order mark, or by text whose
// every other byte is zero (what an editor saving "Unicode" writes).
std::optional<QStringDecoder::Encoding> Utf16Encoding(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder::Utf16LE;
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == 0)
            ++zeros[i % 2];
    if (data.size() >= 4 && data.size() % 2 == 0) {
        if (zeros[0] == 0 && zeros[1] * 2 >= data.size() / 2)
            return QStringDecoder::Utf16LE;
        if (zeros[1] == 0 && zeros[0] * 2 >= data.size() / 2)
            return QStringDecoder::Utf16BE;
    }
    return std::nullopt;
}

} // namespace

TIniFile::Content TIniFile::load() const
{
    Content content;
    // The file is untrusted input, a few kilobytes when it is what it should
    // be. What can be read is read: at most MaxFileBytes (up to the last
    // whole line), lines holding NUL bytes are skipped, UTF-16 is decoded,
    // bytes that are not UTF-8 are taken as Windows-1252. A file that was not
    // read whole and clean is marked, so that the first write keeps a copy
    // of it before replacing it.
    QByteArray data = ReadPlainFile(m_fileName, MaxFileBytes);
    if (data.size() > MaxFileBytes) {
        data.truncate(MaxFileBytes);
        data.truncate(data.lastIndexOf('\n') + 1);
        content.damaged = true;
    }
    QStringList lines;
    if (const auto encoding = Utf16Encoding(data)) {
        QStringDecoder decoder(*encoding);
        lines = QString(decoder.decode(data)).split(QLatin1Char('\n'));
        content.damaged = true;
    } else {
        qsizetype from = 0;
        while (from < data.size()) {
            qsizetype to = data.indexOf('\n', from);
            if (to < 0)
                to = data.size();
            const QByteArrayView line(data.constData() + from, to - from);
            from = to + 1;
            if (line.contains('\0')) {
                content.damaged = true; // not a line of text: skipped
                continue;
            }
            lines << DecodeLine(line, content.damaged);
        }
        if (data.endsWith('\n'))
            lines << QString(); // as a split gives it: the end of the last line, removed below
    }
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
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
    // A damaged file is written back without its runs of blank lines: they
    // hold nothing, and a file padded past the read limit would lose what is
    // added at its end.
    bool blank = false;
    const auto addLine = [&out, &blank, &content](const QString& line) {
        const bool empty = line.trimmed().isEmpty();
        if (content.damaged && empty && blank)
            return;
        blank = empty;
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

    if ((content.damaged && !KeepBackup()) ||
        !WriteWholeFile(m_fileName, out, TWriteTarget::OwnFile))
        throw TIniWriteError(("Unable to write to " + m_fileName).toStdString());
}

QString TIniFile::BackupFileName() const
{
    return m_fileName + QStringLiteral(".bak");
}

bool TIniFile::KeepBackup() const
{
    // The copy takes the place of an earlier one (a link there included:
    // the name is removed, never written through).
    const QString backup = BackupFileName();
    QFile::remove(backup);
    if (!QFile::copy(m_fileName, backup))
        return false;
    return QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
