#include "layouts/TTemplateCatalogue.h"

#include "document/LayoutRecord.h"
#include "document/StreamError.h"
#include "document/StreamFormat.h"
#include "document/TReader.h"
#include "document/TWriter.h"
#include "platform/Directories.h"
#include "platform/FileRead.h"
#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Matched exactly and with regard to case, so "a4" is reported although "A4" passes.
const QStringList& PaperCodes()
{
    static const QStringList codes{QStringLiteral("LTR"), QStringLiteral("LTRL"),
                                   QStringLiteral("A4"), QStringLiteral("A4L"),
                                   QStringLiteral("A5")};
    return codes;
}

void CheckText(QStringList& Problems, const char* Field, const QString& Text, int Max)
{
    if (Text.size() > Max)
        Problems
            << QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(Field)).arg(Max);
}

// The bytes of an existing plain file of at most MaxSize bytes; "Cannot open
// file %1" for anything else. Only a plain file: a pipe or device of that
// name could block or never end.
QByteArray ReadPlainFile(const QString& FileName, qint64 MaxSize)
{
    const qm::TRegularFile file = qm::ReadRegularFile(FileName, MaxSize);
    if (!file.Ok || file.TooLarge)
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotOpenFile).arg(FileName));
    return file.Bytes;
}

// Reads the list in Bytes, handing record n (from 0) to Store(n), which
// returns where to put it or null to drop it.
template <typename TStore> int ReadList(QByteArrayView Bytes, TStore Store)
{
    TReader r(Bytes);
    r.TakeListBegin();
    int count = 0;
    TLabelLayout dropped;
    // Every record takes at least one byte for each of its 18 values or
    // fails, so the loop ends within the data.
    while (!r.AtListEnd()) {
        TLabelLayout* slot = Store(count);
        if (slot) {
            TTemplateCatalogue::ReadRecord(r, *slot);
            ++count;
        } else {
            TTemplateCatalogue::ReadRecord(r, dropped);
        }
    }
    r.TakeListEnd();
    return count;
}

bool MakerName(const QString& Maker)
{
    return !Maker.isEmpty() && Maker.size() <= TTemplateCatalogue::MaxMakerLength &&
           Maker.trimmed() == Maker && std::none_of(Maker.begin(), Maker.end(), [](QChar c) {
               return c.category() == QChar::Other_Control;
           });
}

} // namespace

// The words have to stay in capitals, because RecordProblems looks for them in an upper-cased
// ProductType.
const QStringList& TTemplateCatalogue::CategoryWords()
{
    static const QStringList words{QStringLiteral("ADDRESS"), QStringLiteral("CARD"),
                                   QStringLiteral("DISK"),    QStringLiteral("FILE"),
                                   QStringLiteral("INDEX"),   QStringLiteral("MISC")};
    return words;
}

QString TTemplateCatalogue::DefaultFileName()
{
    // The name is appended without a separator, so the directory text has to end with one.
    return ApplicationDirectory() + QStringLiteral("QM2TPL.dat");
}

QString TTemplateCatalogue::MakersFileName(const QString& CatalogueFileName)
{
    const QFileInfo info(CatalogueFileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".makers"));
}

TTemplateCatalogue::TStockName TTemplateCatalogue::SplitName(const QString& Name,
                                                             const QStringList& Makers)
{
    qsizetype longest = -1;
    for (const QString& maker : Makers)
        if (maker.size() > longest && Name.size() > maker.size() + 1 && Name.startsWith(maker) &&
            Name.at(maker.size()) == QLatin1Char(' '))
            longest = maker.size();
    if (longest > 0)
        return {Name.left(longest), Name.mid(longest + 1)};
    return {Name.left(MakerPrefixLength).trimmed(), Name.mid(MakerPrefixLength)};
}

QByteArray TTemplateCatalogue::EncodeMakers(const QStringList& Makers)
{
    QByteArray bytes;
    for (const QString& maker : Makers)
        bytes += maker.toUtf8() + '\n';
    return bytes;
}

QStringList TTemplateCatalogue::ParseMakers(QByteArrayView Bytes, QStringList* Problems)
{
    QStringList makers;
    QStringList lines = QString::fromUtf8(Bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QSet<QString> seen;
    for (qsizetype i = 0; i < lines.size() && makers.size() < MaxMakers; ++i) {
        QString maker = lines[i];
        if (maker.endsWith(QLatin1Char('\r')))
            maker.chop(1);
        const char* problem = nullptr;
        if (!MakerName(maker))
            problem = "is not a maker's name (empty, blanks at an end, control characters or "
                      "longer than 40 characters)";
        else if (seen.contains(maker))
            problem = "names a maker twice";
        if (problem) {
            if (Problems)
                *Problems << QStringLiteral("line %1 (%2) %3")
                                 .arg(i + 1)
                                 .arg(maker.left(MaxMakerLength + 10), QLatin1String(problem));
            continue;
        }
        seen.insert(maker);
        makers << maker;
    }
    return makers;
}

QStringList TTemplateCatalogue::ReadMakers(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return {};
    const QByteArray bytes = ReadPlainFile(FileName, MaxMakersFileSize);
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotOpenFile).arg(FileName));
    return ParseMakers(bytes);
}

void TTemplateCatalogue::WriteRecord(TWriter& w, const TLabelLayout& l)
{
    WriteLayoutFields(w, l);
}

void TTemplateCatalogue::ReadRecord(TReader& r, TLabelLayout& l)
{
    ReadLayoutFields(r, l);
}

// The number of records is not limited here: 301 records are all written, and a reader with 300
// slots then stores the first 300.
QByteArray TTemplateCatalogue::Encode(std::span<const TLabelLayout> Records)
{
    QByteArray bytes;
    TWriter w(bytes);
    w.PutListBegin();
    for (const TLabelLayout& l : Records)
        WriteRecord(w, l);
    w.PutListEnd();
    return bytes;
}

void TTemplateCatalogue::WriteFile(const QString& FileName, std::span<const TLabelLayout> Records)
{
    // Encoding is finished before the file is touched, so an exception raised here leaves an
    // existing catalogue as it was.
    const QByteArray bytes = Encode(Records);
    if (!WriteWholeFile(FileName, bytes, TWriteTarget::UserFile))
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotCreateFile).arg(FileName));
}

int TTemplateCatalogue::Read(QByteArrayView Bytes, std::span<TLabelLayout> Slots)
{
    return ReadList(Bytes, [&](int n) {
        return std::size_t(n) < Slots.size() ? &Slots[std::size_t(n)] : nullptr;
    });
}

std::vector<TLabelLayout> TTemplateCatalogue::ReadRecords(QByteArrayView Bytes, int Room)
{
    std::vector<TLabelLayout> records;
    ReadList(Bytes, [&](int n) -> TLabelLayout* {
        if (n >= Room)
            return nullptr;
        records.emplace_back();
        return &records.back();
    });
    return records;
}

bool TTemplateCatalogue::ReadFile(const QString& FileName, std::span<TLabelLayout> Slots,
                                  int& Count)
{
    Count = 0;
    if (!QFileInfo::exists(FileName))
        return false;
    Count = Read(ReadPlainFile(FileName, MaxFileSize), Slots);
    return true;
}

std::vector<TLabelLayout> TTemplateCatalogue::ReadFileRecords(const QString& FileName, int Room)
{
    if (!QFileInfo::exists(FileName))
        return {};
    return ReadRecords(ReadPlainFile(FileName, MaxFileSize), Room);
}

std::vector<TLabelLayout> TTemplateCatalogue::ReadAll(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotOpenFile).arg(FileName));
    return ReadFileRecords(FileName);
}

// ParseTable takes cells by fixed position, 0 to 17, so a change of order here has to be made in
// its assignments too.
QStringList TTemplateCatalogue::TableColumns()
{
    return {QStringLiteral("LayoutName"),    QStringLiteral("LabelHeight"),
            QStringLiteral("LabelWidth"),    QStringLiteral("NumberAcross"),
            QStringLiteral("NumberDown"),    QStringLiteral("TopMargin"),
            QStringLiteral("LeftMargin"),    QStringLiteral("HorizontalPitch"),
            QStringLiteral("VerticalPitch"), QStringLiteral("PageWidth"),
            QStringLiteral("PageHeight"),    QStringLiteral("CentreGapAcross"),
            QStringLiteral("CentreGapDown"), QStringLiteral("PrinterType"),
            QStringLiteral("PaperCode"),     QStringLiteral("LabelShape"),
            QStringLiteral("ProductType"),   QStringLiteral("ArtName")};
}

QStringList TTemplateCatalogue::RecordProblems(const TLabelLayout& l, const QStringList& ArtNames,
                                               const QStringList& Makers)
{
    QStringList problems;
    if (l.LayoutName.isEmpty())
        problems << QStringLiteral("LayoutName is empty");
    else if (Makers.isEmpty() && (l.LayoutName.size() <= MakerPrefixLength ||
                                  l.LayoutName.at(MakerPrefixLength - 1) != QLatin1Char(' ')))
        problems << QStringLiteral(
            "LayoutName does not begin with a maker prefix such as \"Avery \"");
    else if (!Makers.isEmpty()) {
        const TStockName name = SplitName(l.LayoutName, Makers);
        if (!Makers.contains(name.Maker) || name.Stock.trimmed().isEmpty() ||
            l.LayoutName != name.Maker + QLatin1Char(' ') + name.Stock)
            problems << QStringLiteral("LayoutName does not begin with one of the makers and a "
                                       "blank, followed by the stock");
    }
    CheckText(problems, "LayoutName", l.LayoutName, MaxLayoutNameLength);
    CheckText(problems, "PrinterType", l.PrinterType, MaxPrinterTypeLength);
    CheckText(problems, "PaperCode", l.PaperCode, MaxPaperCodeLength);
    CheckText(problems, "LabelShape", l.LabelShape, MaxLabelShapeLength);
    CheckText(problems, "ProductType", l.ProductType, MaxProductTypeLength);
    CheckText(problems, "ArtName", l.ArtName, MaxArtNameLength);

    const QString product = l.ProductType.toUpper();
    if (std::none_of(CategoryWords().begin(), CategoryWords().end(),
                     [&](const QString& word) { return product.contains(word); }))
        problems << QStringLiteral("ProductType \"%1\" holds none of %2")
                        .arg(l.ProductType, CategoryWords().join(QStringLiteral(", ")));
    if (l.PrinterType != QLatin1String("LJ") && l.PrinterType != QLatin1String("IJ"))
        problems << QStringLiteral("PrinterType \"%1\" is not LJ or IJ").arg(l.PrinterType);
    if (!PaperCodes().contains(l.PaperCode))
        problems << QStringLiteral("PaperCode \"%1\" is not one of %2")
                        .arg(l.PaperCode, PaperCodes().join(QStringLiteral(", ")));
    if (!LabelShapeCodes().contains(l.LabelShape))
        problems << QStringLiteral("LabelShape \"%1\" is not one of %2")
                        .arg(l.LabelShape, LabelShapeCodes().join(QStringLiteral(", ")));
    // Only the part before the first "." names the picture, in any case.
    const QString art = l.ArtName.section(QLatin1Char('.'), 0, 0).toUpper();
    if (!l.ArtName.isEmpty() && !ArtNames.contains(art))
        problems << QStringLiteral("ArtName \"%1\" names no built-in art picture").arg(l.ArtName);

    if (l.NumberAcross < 1 || l.NumberDown < 1)
        problems << QStringLiteral("NumberAcross and NumberDown must be at least 1");
    const double lengths[] = {l.LabelHeight,     l.LabelWidth,    l.TopMargin, l.LeftMargin,
                              l.HorizontalPitch, l.VerticalPitch, l.PageWidth, l.PageHeight,
                              l.CentreGapAcross, l.CentreGapDown};
    if (std::any_of(std::begin(lengths), std::end(lengths),
                    [](double v) { return !std::isfinite(v) || v < 0; }))
        problems << QStringLiteral("a length is negative or not a number");
    if (!(l.LabelHeight > 0) || !(l.LabelWidth > 0))
        problems << QStringLiteral("the label has no size");
    return problems;
}

std::vector<TLabelLayout> TTemplateCatalogue::ParseTable(QByteArrayView Table,
                                                         const QStringList& ArtNames,
                                                         const QStringList& Makers,
                                                         QStringList& Problems)
{
    std::vector<TLabelLayout> records;
    const QString text = QString::fromUtf8(Table);
    if (text.toUtf8() != Table) {
        Problems << QStringLiteral("the table is not valid UTF-8");
        return records;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        Problems << QStringLiteral("the table is empty");
        return records;
    }
    const QStringList columns = TableColumns();
    auto cells = [](QString line) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line.split(QLatin1Char('\t'));
    };
    if (cells(lines.first()) != columns)
        Problems << QStringLiteral("line 1: the header is not the %1 field names in order: %2")
                        .arg(columns.size())
                        .arg(columns.join(QLatin1Char(' ')));

    QSet<QString> names;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList c = cells(lines[i]);
        QString where = QStringLiteral("line %1").arg(i + 1);
        if (c.size() != columns.size()) {
            Problems << QStringLiteral("%1: %2 fields, not %3")
                            .arg(where)
                            .arg(c.size())
                            .arg(columns.size());
            continue;
        }
        where += QStringLiteral(" (%1)").arg(c[0]);
        bool readable = true;
        auto number = [&](int column) {
            bool ok = false;
            const double v = c[column].toDouble(&ok);
            if (!ok || !std::isfinite(v) || c[column].trimmed() != c[column]) {
                Problems << QStringLiteral("%1: %2 \"%3\" is not a number")
                                .arg(where, columns[column], c[column]);
                readable = false;
            }
            return v;
        };
        auto whole = [&](int column) {
            bool ok = false;
            const int v = c[column].toInt(&ok);
            if (!ok) {
                Problems << QStringLiteral("%1: %2 \"%3\" is not a whole number")
                                .arg(where, columns[column], c[column]);
                readable = false;
            }
            return v;
        };
        TLabelLayout l;
        l.LayoutName = c[0];
        l.LabelHeight = number(1);
        l.LabelWidth = number(2);
        l.NumberAcross = whole(3);
        l.NumberDown = whole(4);
        l.TopMargin = number(5);
        l.LeftMargin = number(6);
        l.HorizontalPitch = number(7);
        l.VerticalPitch = number(8);
        l.PageWidth = number(9);
        l.PageHeight = number(10);
        l.CentreGapAcross = number(11);
        l.CentreGapDown = number(12);
        l.PrinterType = c[13];
        l.PaperCode = c[14];
        l.LabelShape = c[15];
        l.ProductType = c[16];
        l.ArtName = c[17];
        if (!readable)
            continue;
        for (const QString& problem : RecordProblems(l, ArtNames, Makers))
            Problems << QStringLiteral("%1: %2").arg(where, problem);
        if (names.contains(l.LayoutName))
            Problems << QStringLiteral("%1: the name occurs more than once").arg(where);
        names.insert(l.LayoutName);
        records.push_back(std::move(l));
    }
    if (records.size() > std::size_t(MaxRecords))
        Problems << QStringLiteral("%1 records, more than the %2 the catalogue holds")
                        .arg(records.size())
                        .arg(MaxRecords);
    return records;
}

} // namespace qm
