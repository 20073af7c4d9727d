#pragma once
// TTemplateCatalogue: the template catalogue file "QM2TPL.dat" and the table
// it is built from.
//
// The file is one list of the component stream: the list-begin marker, the
// records one after another, the list-end marker. A record is the 18 fields
// of TLabelLayout in field order, the same values a label file carries
// behind its objects, each text cut to its field's maximum when it is read.
//
// The file is installed data but still read as untrusted input: it is refused
// when it is larger than any catalogue (MaxFileSize), every value is checked
// by TReader against what is left before anything is taken or allocated, and
// records beyond the slots the caller has room for are read (so a damaged one
// still fails) but not stored. Failures are EStreamError with the reader's
// own message.
//
// Beside the catalogue lies the list of its makers ("QM2TPL.makers", UTF-8,
// one maker a line). A stock's name is its maker, a blank and the stock:
// "Online Labels OL100 Address". SplitName finds the maker as the longest
// listed one the name begins with (followed by a blank); a name that begins
// with none, as in a catalogue without a makers file, is split after its first
// six characters ("Avery " and the like).
//
// The table (data/catalogue/all-stock.tsv) is tab-separated UTF-8: a header
// naming the 18 fields in order, then one stock a line. ParseTable turns it
// into records and reports, line by line, everything the catalogue dialog
// would not cope with; `qmtool catalogue build` refuses a table with problems.

#include "document/TLabelLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace qm {

class TReader;
class TWriter;

class TTemplateCatalogue
{
public:
    // The most records the catalogue dialog holds.
    static constexpr int MaxRecords = 10000;
    // No catalogue comes near this (10,000 records take about 2.5 MB); a
    // larger file is refused unread.
    static constexpr qint64 MaxFileSize = qint64(4) * 1024 * 1024;
    // Where a name begins with no known maker, the maker is taken as its
    // first six characters ("Avery ", blank included).
    static constexpr int MakerPrefixLength = 6;
    // Limits of the makers file: its size, the makers it holds, a maker's name.
    static constexpr qint64 MaxMakersFileSize = 64 * 1024;
    static constexpr int MaxMakers = 1000;
    static constexpr int MaxMakerLength = 40;

    // A layout name taken apart: "Online Labels" and "OL100 Address".
    struct TStockName
    {
        QString Maker;
        QString Stock;
    };

    // The words the dialog's product filter looks for, in the order of its
    // product buttons; every record's ProductType must hold one of them.
    static const QStringList& CategoryWords();

    // "QM2TPL.dat" in the application directory.
    static QString DefaultFileName();
    // The makers file beside a catalogue: "QM2TPL.makers" beside "QM2TPL.dat".
    static QString MakersFileName(const QString& CatalogueFileName);

    // The maker of Name: the longest of Makers that Name begins with,
    // followed by a blank and more; else its first six characters without
    // the blank. Stock is the rest of the name.
    static TStockName SplitName(const QString& Name, const QStringList& Makers);

    // The makers file's bytes for Makers, one a line.
    static QByteArray EncodeMakers(const QStringList& Makers);
    // The makers of a makers file's bytes, in file order. Problems (when
    // given) gets one line per line that is not a maker's name (empty, too
    // long, control characters, a repeat); such lines are skipped, and
    // lines past MaxMakers are dropped.
    static QStringList ParseMakers(QByteArrayView Bytes, QStringList* Problems = nullptr);
    // The makers beside a catalogue: empty when there is no such file;
    // "Cannot open file %1" when it cannot be read, is too large or is not
    // UTF-8.
    static QStringList ReadMakers(const QString& FileName);

    // One record: the 18 values in field order, texts cut to their maxima.
    static void WriteRecord(TWriter& Writer, const TLabelLayout& Layout);
    // Field by field, so that a failure leaves the fields read before it.
    static void ReadRecord(TReader& Reader, TLabelLayout& Layout);

    // The whole file for Records.
    static QByteArray Encode(std::span<const TLabelLayout> Records);
    // Writes it whole or not at all: a failed write leaves the old file alone.
    static void WriteFile(const QString& FileName, std::span<const TLabelLayout> Records);

    // Reads the list in Bytes into Slots from the first one, in file order.
    // Records beyond Slots.size() are read and dropped; bytes after the
    // list end are ignored. Returns the number of records stored.
    static int Read(QByteArrayView Bytes, std::span<TLabelLayout> Slots);
    // The same from a file. False, and nothing touched, when the file does
    // not exist; "Cannot open file %1" when it cannot be read or is too large.
    static bool ReadFile(const QString& FileName, std::span<TLabelLayout> Slots, int& Count);
    // The records of Bytes up to Room, in file order; the rest is read and
    // dropped as Read does.
    static std::vector<TLabelLayout> ReadRecords(QByteArrayView Bytes, int Room = MaxRecords);
    // The records of a file up to Room; empty when the file does not exist,
    // and the failures of ReadFile.
    static std::vector<TLabelLayout> ReadFileRecords(const QString& FileName,
                                                     int Room = MaxRecords);
    // Every record of a file (up to MaxRecords), for tools and tests;
    // "Cannot open file %1" when it does not exist.
    static std::vector<TLabelLayout> ReadAll(const QString& FileName);

    // The 18 column names of the table, in field order.
    static QStringList TableColumns();
    // The records of a table. Problems gets one line per fault found
    // ("line 12 (Avery 5160 Address): PaperCode "XY" is not ..."); records
    // are returned for the lines that could be read at all. ArtNames are the
    // built-in art pictures an ArtName may name. With Makers, every name
    // must begin with one of them and a blank; without, with a six-character
    // maker prefix.
    static std::vector<TLabelLayout> ParseTable(QByteArrayView Table, const QStringList& ArtNames,
                                                const QStringList& Makers, QStringList& Problems);
    // What the catalogue dialog needs of one record; empty when it is fine.
    static QStringList RecordProblems(const TLabelLayout& Layout, const QStringList& ArtNames,
                                      const QStringList& Makers = {});
};

} // namespace qm
