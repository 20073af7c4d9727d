#include "printing/TCsvReader.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <vector>

namespace qm {

namespace {

constexpr qint64 kBlockBytes = 64 * 1024;
// Where every this many records start is kept, so a record far from the
// reader's place is reached without reading the whole file again.
constexpr qint64 kCheckpointEvery = 4096;

// What tells one state of a file from another: a pass that ends on a file
// that differs from what Open saw has not read the file Open checked.
struct TFileIdentity
{
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    std::int64_t ModifiedSec = 0;
    long ModifiedNsec = 0;
    bool operator==(const TFileIdentity&) const = default;
};

std::optional<TFileIdentity> IdentityOf(const QString& Path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return TFileIdentity{st.st_dev, st.st_ino, st.st_size, std::int64_t(st.st_mtim.tv_sec),
                         st.st_mtim.tv_nsec};
}

// Checks UTF-8 a block at a time (a sequence may straddle two blocks):
// shortest forms only, no surrogates, nothing past U+10FFFF.
class TUtf8Check
{
public:
    void Feed(const unsigned char* p, qsizetype n)
    {
        for (qsizetype i = 0; i < n && m_valid; ++i) {
            const unsigned char c = p[i];
            if (m_need > 0) {
                if (c < m_low || c > m_high) {
                    m_valid = false;
                    return;
                }
                m_low = 0x80;
                m_high = 0xBF;
                --m_need;
                continue;
            }
            if (c < 0x80)
                continue;
            m_low = 0x80;
            m_high = 0xBF;
            if (c >= 0xC2 && c <= 0xDF)
                m_need = 1;
            else if (c >= 0xE0 && c <= 0xEF) {
                m_need = 2;
                if (c == 0xE0)
                    m_low = 0xA0;
                else if (c == 0xED)
                    m_high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_need = 3;
                if (c == 0xF0)
                    m_low = 0x90;
                else if (c == 0xF4)
                    m_high = 0x8F;
            } else
                m_valid = false;
        }
    }
    bool Valid() const { return m_valid && m_need == 0; }

private:
    bool m_valid = true;
    int m_need = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

bool HasBom(const QByteArray& Bytes)
{
    return Bytes.startsWith("\xEF\xBB\xBF");
}

} // namespace

struct TCsvReader::TState
{
    QFile File;
    QByteArray Buffer;
    qsizetype Pos = 0;
    bool Eof = false;
    bool ReadError = false;
    TFileIdentity Identity;
    // The row's cells as far as they are kept, and how many it had.
    std::vector<QByteArray> Cells;
    qint64 CellCount = 0;
    // Cells holds the first record, read by Open to know there is one.
    bool Pending = false;
    qint64 Line = 1;
    // Where records 1, 1 + kCheckpointEvery, ... start: the byte offset
    // and the line, in record order. Kept while the file stays the same.
    struct TCheckpoint
    {
        qint64 Record = 0;
        qint64 Offset = 0;
        qint64 Line = 0;
    };
    std::vector<TCheckpoint> Checkpoints;

    // Reading goes on from where File stands, at the start of line Line.
    void Restart(qint64 AtLine)
    {
        Buffer.clear();
        Pos = 0;
        Eof = false;
        ReadError = false;
        Pending = false;
        Line = AtLine;
    }

    // The offset of the next byte Get gives.
    qint64 Offset() const { return File.pos() - (Buffer.size() - Pos); }

    // The next byte (-1 at the end), and the one after it without taking it.
    int Get()
    {
        if (Pos >= Buffer.size() && !Fill())
            return -1;
        return static_cast<unsigned char>(Buffer[Pos++]);
    }
    int Peek()
    {
        if (Pos >= Buffer.size() && !Fill())
            return -1;
        return static_cast<unsigned char>(Buffer[Pos]);
    }
    bool Fill()
    {
        if (Eof)
            return false;
        Buffer.resize(kBlockBytes);
        const qint64 n = File.read(Buffer.data(), kBlockBytes);
        if (n < 0)
            ReadError = true;
        Buffer.resize(n > 0 ? n : 0);
        Pos = 0;
        if (n <= 0)
            Eof = true;
        return n > 0;
    }
};

TCsvReader::TCsvReader() : m_columns(std::make_shared<TMergeColumns>()) {}

TCsvReader::~TCsvReader() = default;

bool TCsvReader::IsOpen() const
{
    return m_state != nullptr && !Failed();
}

QString TCsvReader::DisplayName() const
{
    return QFileInfo(m_path).fileName();
}

bool TCsvReader::Fail(const QString& Message)
{
    if (m_error.isEmpty())
        m_error = Message;
    return false;
}

bool TCsvReader::FailChanged()
{
    return Fail(QStringLiteral("The data file \"%1\" changed or went away while it was being read.")
                    .arg(DisplayName()));
}

bool TCsvReader::SameFile() const
{
    const std::optional<TFileIdentity> now = IdentityOf(m_path);
    return m_state && now && *now == m_state->Identity;
}

bool TCsvReader::Open(const QString& Path)
{
    m_path = Path;
    m_state.reset();
    m_columns = std::make_shared<TMergeColumns>();
    m_delimiter = QLatin1Char(',');
    m_encoding = TEncoding::Utf8;
    m_recordsRead = 0;
    m_unevenRows = 0;
    m_error.clear();

    const std::optional<TFileIdentity> identity = IdentityOf(Path);
    QFile file(Path);
    if (!identity || !file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("Cannot open the data file \"%1\".").arg(DisplayName()));

    // One look at every byte: the encoding, a NUL (no text file), whether
    // anything but blanks is there, and the header row's delimiters.
    TUtf8Check utf8;
    bool first = true;
    bool text = false;
    bool inQuotes = false;
    // As when the rows are read, a quote opens a quoted cell only where a
    // cell starts (after a delimiter candidate); elsewhere it is text, so a
    // header like `Size 5";Name` does not hide the delimiters after it.
    bool cellStart = true;
    bool justClosed = false;
    bool headerDone = false;
    qint64 headerBytes = 0;
    std::array<qint64, 3> counts{}; // comma, semicolon, tab
    QByteArray block;
    for (;;) {
        block = file.read(kBlockBytes);
        if (block.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return Fail(QStringLiteral("Cannot read the data file \"%1\".").arg(DisplayName()));
            break;
        }
        qsizetype from = 0;
        if (first && HasBom(block))
            from = 3;
        first = false;
        const auto* p = reinterpret_cast<const unsigned char*>(block.constData());
        utf8.Feed(p + from, block.size() - from);
        for (qsizetype i = from; i < block.size(); ++i) {
            const unsigned char c = p[i];
            if (c == 0)
                return Fail(
                    QStringLiteral("The data file \"%1\" is not a text file.").arg(DisplayName()));
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                text = true;
            if (headerDone)
                continue;
            if (c == '"') {
                // Inside quotes a quote closes (a doubled one opens again at
                // once); outside it opens only where a cell starts.
                if (inQuotes || cellStart || justClosed) {
                    justClosed = inQuotes;
                    inQuotes = !inQuotes;
                }
                cellStart = false;
            } else {
                justClosed = false;
                const bool breaks = c == '\n' || c == '\r';
                if (!inQuotes && breaks && text)
                    headerDone = true;
                else if (!inQuotes && c == ',')
                    ++counts[0];
                else if (!inQuotes && c == ';')
                    ++counts[1];
                else if (!inQuotes && c == '\t')
                    ++counts[2];
                cellStart = !inQuotes && (breaks || c == ',' || c == ';' || c == '\t');
            }
            if (++headerBytes > MaxRecordBytes)
                headerDone = true;
        }
    }
    file.close();
    if (!text)
        return Fail(QStringLiteral("The data file \"%1\" is empty.").arg(DisplayName()));
    m_encoding = utf8.Valid() ? TEncoding::Utf8 : TEncoding::Windows1252;
    if (counts[1] > counts[0] && counts[1] >= counts[2])
        m_delimiter = QLatin1Char(';');
    else if (counts[2] > counts[0] && counts[2] > counts[1])
        m_delimiter = QLatin1Char('\t');

    m_state = std::make_unique<TState>();
    m_state->Identity = *identity;
    if (!StartPass())
        return false;
    // There must be a record: read the first one now and keep it for Next.
    if (!ReadRow(false)) {
        if (!Failed())
            Fail(QStringLiteral("The data file \"%1\" has column names but no records.")
                     .arg(DisplayName()));
        return false;
    }
    m_state->Pending = true;
    return true;
}

bool TCsvReader::StartPass()
{
    TState& s = *m_state;
    s.File.close();
    s.File.setFileName(m_path);
    if (!SameFile() || !s.File.open(QIODevice::ReadOnly))
        return FailChanged();
    s.Restart(1);
    m_recordsRead = 0;
    m_unevenRows = 0;
    if (s.Peek() == 0xEF && s.Buffer.size() - s.Pos >= 3 && HasBom(s.Buffer.mid(s.Pos, 3)))
        s.Pos += 3;
    if (!ReadRow(true))
        return Failed() ? false
                        : Fail(QStringLiteral("The data file \"%1\" is empty.").arg(DisplayName()));
    if (s.Cells.size() > std::size_t(MaxColumns))
        return Fail(QStringLiteral("The data file \"%1\" has more than %2 columns.")
                        .arg(DisplayName())
                        .arg(MaxColumns));
    QStringList names;
    names.reserve(qsizetype(s.Cells.size()));
    for (const QByteArray& cell : s.Cells)
        names.append(m_encoding == TEncoding::Utf8 ? QString::fromUtf8(cell) : FromCp1252(cell));
    if (m_columns->Names() != names)
        m_columns = std::make_shared<TMergeColumns>(names);
    return true;
}

bool TCsvReader::ReadRow(bool Header)
{
    TState& s = *m_state;
    s.Cells.clear();
    s.CellCount = 0;
    // Empty lines between records are passed over.
    for (;;) {
        const int c = s.Peek();
        if (c == '\n') {
            s.Get();
            ++s.Line;
        } else if (c == '\r') {
            s.Get();
            if (s.Peek() == '\n')
                s.Get();
            ++s.Line;
        } else
            break;
    }
    if (s.Peek() < 0)
        return s.ReadError
                   ? Fail(QStringLiteral("Cannot read the data file \"%1\".").arg(DisplayName()))
                   : false;
    const qint64 rowLine = s.Line;
    if (!Header) {
        const qint64 number = m_recordsRead + 1;
        if ((number - 1) % kCheckpointEvery == 0 &&
            (s.Checkpoints.empty() || s.Checkpoints.back().Record < number))
            s.Checkpoints.push_back(TState::TCheckpoint{number, s.Offset(), rowLine});
    }
    const std::size_t kept = Header ? std::size_t(MaxColumns) + 1 : std::size_t(m_columns->Count());
    const char delimiter = char(m_delimiter.unicode());
    QByteArray cell;
    qint64 recordBytes = 0;
    bool inQuotes = false;
    bool quoted = false;
    const auto endCell = [&]() {
        // A cell past the ones kept is only counted.
        if (s.Cells.size() < kept)
            s.Cells.push_back(cell);
        ++s.CellCount;
        cell.clear();
        quoted = false;
    };
    for (;;) {
        const int c = s.Get();
        if (c < 0) {
            if (s.ReadError)
                return Fail(QStringLiteral("Cannot read the data file \"%1\".").arg(DisplayName()));
            if (inQuotes)
                return Fail(QStringLiteral("The data file \"%1\" ends inside a quoted cell that "
                                           "starts on line %2.")
                                .arg(DisplayName())
                                .arg(rowLine));
            endCell();
            return true;
        }
        char add = 0;
        if (inQuotes) {
            if (c == '"') {
                if (s.Peek() == '"') {
                    s.Get();
                    add = '"';
                } else {
                    inQuotes = false;
                    continue;
                }
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && s.Peek() == '\n')
                    s.Get();
                ++s.Line;
                add = '\n';
            } else
                add = char(c);
        } else if (c == delimiter) {
            endCell();
            continue;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && s.Peek() == '\n')
                s.Get();
            ++s.Line;
            endCell();
            return true;
        } else if (c == '"' && cell.isEmpty() && !quoted) {
            inQuotes = quoted = true;
            continue;
        } else
            add = char(c);
        // A cell past the ones kept is read over without keeping it.
        if (s.Cells.size() >= kept)
            continue;
        if (cell.size() >= MaxCellBytes)
            return Fail(
                QStringLiteral("The data file \"%1\" has a cell longer than 64 KB (line %2).")
                    .arg(DisplayName())
                    .arg(rowLine));
        if (++recordBytes > MaxRecordBytes)
            return Fail(
                QStringLiteral("The data file \"%1\" has a record longer than 1 MB (line %2).")
                    .arg(DisplayName())
                    .arg(rowLine));
        cell.append(add);
    }
}

bool TCsvReader::SeekTo(qint64 Record, qint64 Offset, qint64 Line)
{
    TState& s = *m_state;
    if (!SameFile() || !s.File.seek(Offset))
        return FailChanged();
    s.Restart(Line);
    m_recordsRead = Record - 1;
    return true;
}

bool TCsvReader::Rewind()
{
    if (!m_state || Failed())
        return false;
    return StartPass();
}

bool TCsvReader::Next(TMergeRecord& Record)
{
    if (!m_state || Failed())
        return false;
    TState& s = *m_state;
    if (s.Pending)
        s.Pending = false;
    else if (!ReadRow(false)) {
        // The end of a pass: only a pass over the file Open checked counts.
        if (!Failed() && !SameFile())
            FailChanged();
        return false;
    }
    const qsizetype columns = m_columns->Count();
    if (s.CellCount != columns)
        ++m_unevenRows;
    QStringList values;
    values.reserve(columns);
    for (qsizetype i = 0; i < columns && i < qsizetype(s.Cells.size()); ++i) {
        const QByteArray& cell = s.Cells[std::size_t(i)];
        values.append(m_encoding == TEncoding::Utf8 ? QString::fromUtf8(cell) : FromCp1252(cell));
    }
    Record = TMergeRecord(m_columns, std::move(values), ++m_recordsRead);
    return true;
}

bool TCsvReader::ReadRecord(qint64 Number, TMergeRecord& Record)
{
    if (Number < 1 || !m_state || Failed())
        return false;
    // The record view asks now and then, long after the file was opened: a
    // file saved again in place meanwhile would give its new bytes read
    // from the old place, so the file must still be the one Open read.
    if (!SameFile())
        return FailChanged();
    // The nearest known start at or before the record; used when the record
    // lies behind, or when it lies ahead of the reader's place.
    const std::vector<TState::TCheckpoint>& known = m_state->Checkpoints;
    const auto after = std::upper_bound(
        known.begin(), known.end(), Number,
        [](qint64 n, const TState::TCheckpoint& c) { return n < c.Record; });
    if (after != known.begin() &&
        (Number <= m_recordsRead || std::prev(after)->Record > m_recordsRead + 1)) {
        if (!SeekTo(std::prev(after)->Record, std::prev(after)->Offset, std::prev(after)->Line))
            return false;
    } else if (Number <= m_recordsRead && !Rewind())
        return false;
    while (m_recordsRead < Number)
        if (!Next(Record))
            return false;
    return true;
}

qint64 TCsvReader::CountRecords()
{
    if (!m_state || Failed() || !Rewind())
        return -1;
    TMergeRecord record;
    while (Next(record)) {
    }
    if (Failed())
        return -1;
    const qint64 count = m_recordsRead;
    const qint64 uneven = m_unevenRows;
    if (!Rewind())
        return -1;
    m_unevenRows = uneven;
    return count;
}

bool TCsvReader::CheckUnchanged()
{
    if (!m_state || Failed())
        return false;
    if (!SameFile())
        return FailChanged();
    return true;
}

QString TCsvReader::UnevenRowsMessage() const
{
    if (m_unevenRows <= 0)
        return QString();
    return (m_unevenRows == 1 ? QStringLiteral("%1 row of the data file \"%2\" has")
                              : QStringLiteral("%1 rows of the data file \"%2\" have"))
               .arg(m_unevenRows)
               .arg(DisplayName()) +
           QStringLiteral(" missing or extra cells: missing cells are empty, extra cells are left "
                          "out.");
}

} // namespace qm
