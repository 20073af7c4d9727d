#pragma once
// TCsvReader: a merge data source read from a CSV file as a stream. The
// first row names the columns; every further row is one record.
//
// Dialect. The delimiter is decided from the header row: the most frequent
// of comma, semicolon and tab outside quotes (comma when there is none).
// Cells follow RFC 4180: a cell that starts with a double quote runs to the
// closing quote, holding delimiters, line breaks (read as "\n") and doubled
// quotes (one quote each); rows end at LF, CR LF or CR. Empty lines between
// records are passed over.
//
// Encoding. UTF-8 with or without a byte order mark; a file that is not
// valid UTF-8 as a whole is read as Windows-1252. Open checks the whole file
// once (a file holding a NUL byte is no text file and is refused).
//
// Memory. The file is read in blocks and only the current record is kept:
// a million rows cost what a few rows do. A second pass (copies, preview
// pages, another run) reads the file again (Rewind). A cell longer than
// MaxCellBytes, a record longer than MaxRecordBytes or a header of more than
// MaxColumns columns is refused with a message, never allocated.
//
// Damage. A row with fewer cells than the header gets empty ones, extra cells
// are left out; such rows are counted (UnevenRows) and said once
// (UnevenRowsMessage). An empty file, a header without records, a binary file,
// an oversized cell, a quote left open at the end of the file, and a file
// that changes or goes while it is read (its size, time or identity differ
// from what Open saw) stop the reader: Next returns false and Failed() is
// true with the message in Error(). A pass that ends without Failed() has
// read the whole, unchanged file.

#include "document/TMergeColumns.h"
#include "document/TMergeRecord.h"

#include <memory>
#include <QString>

class QFile;

namespace qm {

class TCsvReader
{
public:
    static constexpr qint64 MaxCellBytes = 64 * 1024;
    static constexpr qint64 MaxRecordBytes = 1024 * 1024;
    static constexpr int MaxColumns = 1000;

    enum class TEncoding
    {
        Utf8,
        Windows1252
    };

    TCsvReader();
    ~TCsvReader();
    TCsvReader(const TCsvReader&) = delete;
    TCsvReader& operator=(const TCsvReader&) = delete;

    // Opens Path, decides its encoding and delimiter and reads the header;
    // stands before the first record. False with Error() set when the file
    // cannot be read or is no usable data file (empty, binary, header only).
    bool Open(const QString& Path);
    // Back before the first record for another pass: the file is opened
    // again and must be the one Open read. False (Failed) otherwise.
    bool Rewind();
    // The next record into Record; false at the end of the file or on an
    // error (then Failed()).
    bool Next(TMergeRecord& Record);
    // Record number Number (from 1); false when the file has fewer records
    // or on an error. The reader keeps where every 4096th record starts, so
    // a record behind its place, or far ahead in a part read before, is
    // reached from the nearest such start instead of the file's beginning.
    // A file that is no longer the one Open read fails it (Failed).
    bool ReadRecord(qint64 Number, TMergeRecord& Record);
    // One whole pass from the first record: how many records the file has
    // (and UnevenRows for all of them); -1 on an error. Stands before the
    // first record again afterwards.
    qint64 CountRecords();
    // False (Failed) when the file is no longer the one Open read: a run
    // checks it when it has placed its last label.
    bool CheckUnchanged();

    bool IsOpen() const;
    const QString& FileName() const { return m_path; }
    const TMergeColumns& Columns() const { return *m_columns; }
    const std::shared_ptr<const TMergeColumns>& SharedColumns() const { return m_columns; }
    QChar Delimiter() const { return m_delimiter; }
    TEncoding Encoding() const { return m_encoding; }
    // Records read in this pass so far.
    qint64 RecordsRead() const { return m_recordsRead; }
    // Rows with missing or extra cells read in this pass so far, and the one
    // message that says so (empty when there were none).
    qint64 UnevenRows() const { return m_unevenRows; }
    QString UnevenRowsMessage() const;

    bool Failed() const { return !m_error.isEmpty(); }
    const QString& Error() const { return m_error; }

private:
    struct TState;
    bool Fail(const QString& Message);
    // Fail with the message of a file that is no longer the one Open read.
    bool FailChanged();
    bool StartPass();
    // Reads one row's cells into the state; false at the end or on an error.
    bool ReadRow(bool Header);
    bool SameFile() const;
    // Continues before record Record, which starts at byte Offset on Line.
    bool SeekTo(qint64 Record, qint64 Offset, qint64 Line);
    QString DisplayName() const;

    QString m_path;
    std::unique_ptr<TState> m_state;
    std::shared_ptr<const TMergeColumns> m_columns;
    QChar m_delimiter = QLatin1Char(',');
    TEncoding m_encoding = TEncoding::Utf8;
    qint64 m_recordsRead = 0;
    qint64 m_unevenRows = 0;
    QString m_error;
};

} // namespace qm
