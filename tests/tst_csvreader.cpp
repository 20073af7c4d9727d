// TCsvReader on real files: a table of the dialects spreadsheets and hands
// write (delimiters, quoting, line ends, encodings, uneven rows) with the
// records they must give, a table of damaged files with the message each
// must give, and files that change, shrink or go while a pass reads them.

#include "TestSupport.h"

#include "printing/TCsvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using qm::TCsvReader;
using qm::TMergeRecord;
using qmtest::WriteBytes;

namespace {

using TRows = QList<QStringList>;

// Every record of a pass, or the rows read until it failed.
TRows ReadAll(TCsvReader& reader)
{
    TRows rows;
    TMergeRecord record;
    while (reader.Next(record))
        rows.append(record.Values());
    return rows;
}

// Rows of Rows cells, each cell CellBytes long: a file larger than the
// reader's block, so a pass is still reading when the file changes.
QByteArray LargeFile(int Rows, int CellBytes)
{
    QByteArray bytes = "Name,Zip\n";
    for (int i = 0; i < Rows; ++i)
        bytes += QByteArray(CellBytes, char('a' + i % 26)) + ',' + QByteArray::number(i) + '\n';
    return bytes;
}

} // namespace

class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void dialects_data();
    void dialects();
    void damages_data();
    void damages();
    void secondPassReadsAgain();
    void changedBetweenPasses();
    void cutOrGoneDuringAPass_data();
    void cutOrGoneDuringAPass();
    void recordByNumber();
    void notARegularFile();
    void recordFarAway();

private:
    static bool WriteOk(const QString& Path, const QByteArray& Bytes)
    {
        WriteBytes(Path, Bytes);
        return QFileInfo(Path).size() == Bytes.size();
    }
    QString Write(const QByteArray& Bytes, const QString& Name = QStringLiteral("data.csv"))
    {
        const QString path = m_dir.filePath(Name);
        WriteBytes(path, Bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

void TestCsvReader::dialects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<TRows>("records");
    QTest::addColumn<int>("uneven");

    const QStringList nameCity{QStringLiteral("Name"), QStringLiteral("City")};
    QTest::newRow("comma, LF, no final line break")
        << QByteArray("Name,City\nAnn,Oslo\nBo,Rome") << "," << true << nameCity
        << TRows{{"Ann", "Oslo"}, {"Bo", "Rome"}} << 0;
    QTest::newRow("semicolon, CR LF, UTF-8 byte order mark")
        << QByteArray("\xEF\xBB\xBFName;City\r\nAnn;Oslo, Norway\r\n") << ";" << true << nameCity
        << TRows{{"Ann", "Oslo, Norway"}} << 0;
    QTest::newRow("tab, old CR line ends")
        << QByteArray("Name\tCity\rAnn\tOslo\rBo\t\r") << "\t" << true << nameCity
        << TRows{{"Ann", "Oslo"}, {"Bo", ""}} << 0;
    // A spreadsheet's export: quoted delimiters, a line break inside a cell,
    // doubled quotes, and quotes that are only text inside an unquoted cell.
    QTest::newRow("RFC 4180 quoting")
        << QByteArray("\"Name\",\"City\"\r\n\"Smith, Ann\",\"12 High St\r\nOslo\"\r\n"
                      "\"Say \"\"hi\"\"\",5\"6\r\n\"\",\"\"\r\n")
        << "," << true << nameCity
        << TRows{{"Smith, Ann", "12 High St\nOslo"}, {"Say \"hi\"", "5\"6"}, {"", ""}} << 0;
    QTest::newRow("the delimiter counted outside quotes")
        << QByteArray("\"Last; First\",City\n\"Doe; Jo\",Rome\n") << "," << true
        << QStringList{"Last; First", "City"} << TRows{{"Doe; Jo", "Rome"}} << 0;
    // A quote inside an unquoted header cell is text, as in any row, and
    // hides none of the delimiters after it.
    QTest::newRow("a quote inside an unquoted header cell")
        << QByteArray("Name;Size 5\";Note\nAnn;\"1,5\";x\n") << ";" << true
        << QStringList{"Name", "Size 5\"", "Note"} << TRows{{"Ann", "1,5", "x"}} << 0;
    QTest::newRow("UTF-8 without byte order mark")
        << QByteArray("Name,City\nJos\xC3\xA9,Z\xC3\xBCrich\n") << "," << true << nameCity
        << TRows{{QString::fromUtf8("Jos\xC3\xA9"), QString::fromUtf8("Z\xC3\xBCrich")}} << 0;
    // One byte that no UTF-8 holds decides the whole file, so the accent in
    // the first record reads as Windows-1252 too.
    QTest::newRow("Windows-1252") << QByteArray("Name,City\nJos\xE9,M\xFCnchen\nEuro \x80,x\n")
                                  << "," << false << nameCity
                                  << TRows{{QString::fromUtf8("Jos\xC3\xA9"),
                                            QString::fromUtf8("M\xC3\xBCnchen")},
                                           {QString::fromUtf8("Euro \xE2\x82\xAC"), "x"}}
                                  << 0;
    QTest::newRow("blank lines passed over")
        << QByteArray("Name,City\n\nAnn,Oslo\n\r\n\nBo,Rome\n\n\n") << "," << true << nameCity
        << TRows{{"Ann", "Oslo"}, {"Bo", "Rome"}} << 0;
    QTest::newRow("missing cells empty, extra cells left out")
        << QByteArray("Name,City,Zip\nAnn\nBo,Rome,1,2,3\nCy,Oslo,9\n") << "," << true
        << QStringList{"Name", "City", "Zip"}
        << TRows{{"Ann", "", ""}, {"Bo", "Rome", "1"}, {"Cy", "Oslo", "9"}} << 2;
    QTest::newRow("a row of 300,000 extra cells")
        << QByteArray("Name\nAnn" + QByteArray(300000, ',') + "\nBo\n") << "," << true
        << QStringList{"Name"} << TRows{{"Ann"}, {"Bo"}} << 1;
    QTest::newRow("one column") << QByteArray("Name\nAnn\n") << "," << true << QStringList{"Name"}
                                << TRows{{"Ann"}} << 0;
}

void TestCsvReader::dialects()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, delimiter);
    QFETCH(bool, utf8);
    QFETCH(QStringList, columns);
    QFETCH(TRows, records);
    QFETCH(int, uneven);

    TCsvReader reader;
    QVERIFY2(reader.Open(Write(file)), qPrintable(reader.Error()));
    QCOMPARE(reader.Delimiter(), delimiter.at(0));
    QCOMPARE(reader.Encoding() == TCsvReader::TEncoding::Utf8, utf8);
    QCOMPARE(reader.Columns().Names(), columns);
    QCOMPARE(ReadAll(reader), records);
    QVERIFY2(!reader.Failed(), qPrintable(reader.Error()));
    QCOMPARE(reader.UnevenRows(), uneven);
    QCOMPARE(reader.UnevenRowsMessage().isEmpty(), uneven == 0);
    if (uneven)
        QVERIFY(reader.UnevenRowsMessage().startsWith(QStringLiteral("%1 row").arg(uneven)));
    QCOMPARE(reader.CountRecords(), qint64(records.size()));
}

void TestCsvReader::damages_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("goodRecords"); // -1: Open refuses the file
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QByteArray() << -1 << "\"data.csv\" is empty.";
    QTest::newRow("blank lines and a byte order mark only")
        << QByteArray("\xEF\xBB\xBF\r\n  \n") << -1 << "\"data.csv\" is empty.";
    QTest::newRow("header only") << QByteArray("Name,City\r\n\r\n") << -1
                                 << "\"data.csv\" has column names but no records.";
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QTest::newRow("binary") << png << -1 << "\"data.csv\" is not a text file.";
    QTest::newRow("a NUL after good records")
        << QByteArray("Name\nAnn\nBo\0b\n", 15) << -1 << "\"data.csv\" is not a text file.";
    QTest::newRow("a cell over 64 KB")
        << QByteArray("Name,City\nAnn,Oslo\nBo,\"" + QByteArray(64 * 1024 + 1, 'x') + "\"\n") << 1
        << "\"data.csv\" has a cell longer than 64 KB (line 3).";
    QTest::newRow("a header cell over 64 KB")
        << QByteArray(QByteArray(64 * 1024 + 1, 'N') + "\nAnn\n") << -1
        << "\"data.csv\" has a cell longer than 64 KB (line 1).";
    QTest::newRow("a record over 1 MB")
        << QByteArray("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q\nx\n" +
                      (QByteArray(62000, 'y') + ',').repeated(17) + "\n")
        << 1 << "\"data.csv\" has a record longer than 1 MB (line 3).";
    QTest::newRow("a quote left open at the end")
        << QByteArray("Name,City\nAnn,Oslo\nBo,\"Rome\nCy,Oslo\n") << 1
        << "\"data.csv\" ends inside a quoted cell that starts on line 3.";
    QTest::newRow("too many columns") << QByteArray(QByteArray("c,").repeated(1000) + "c\nx\n")
                                      << -1 << "\"data.csv\" has more than 1000 columns.";
}

void TestCsvReader::damages()
{
    QFETCH(QByteArray, file);
    QFETCH(int, goodRecords);
    QFETCH(QString, message);

    TCsvReader reader;
    const bool opened = reader.Open(Write(file));
    QCOMPARE(opened, goodRecords >= 0);
    if (opened) {
        QCOMPARE(ReadAll(reader).size(), goodRecords);
        // The same file counted gives the same message.
        TCsvReader counter;
        QVERIFY(counter.Open(m_dir.filePath(QStringLiteral("data.csv"))));
        QCOMPARE(counter.CountRecords(), qint64(-1));
        QCOMPARE(counter.Error(), reader.Error());
    }
    QVERIFY(reader.Failed());
    QCOMPARE(reader.Error(), QStringLiteral("The data file ") + message);
    // A failed reader stays failed and gives nothing more.
    TMergeRecord record;
    QVERIFY(!reader.Next(record));
    QVERIFY(!reader.Rewind());
}

void TestCsvReader::secondPassReadsAgain()
{
    const QByteArray bytes = LargeFile(3000, 40); // about 130 KB, several blocks
    TCsvReader reader;
    QVERIFY(reader.Open(Write(bytes)));
    const TRows first = ReadAll(reader);
    QCOMPARE(first.size(), 3000);
    QCOMPARE(first.last().last(), QStringLiteral("2999"));
    QVERIFY(reader.Rewind());
    QCOMPARE(ReadAll(reader), first);
    QVERIFY(!reader.Failed());
    QCOMPARE(reader.CountRecords(), qint64(3000));
    // Counting leaves the reader before the first record.
    TMergeRecord record;
    QVERIFY(reader.Next(record));
    QCOMPARE(record.Number(), qint64(1));
    QCOMPARE(record.Values(), first.first());
}

void TestCsvReader::changedBetweenPasses()
{
    const QString path = Write("Name\nAnn\nBo\n");
    TCsvReader reader;
    QVERIFY(reader.Open(path));
    QCOMPARE(ReadAll(reader).size(), 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("Cy\n");
    file.close();
    QVERIFY(!reader.Rewind());
    QCOMPARE(reader.Error(),
             QStringLiteral("The data file \"data.csv\" changed or went away while it was being "
                            "read."));
}

void TestCsvReader::cutOrGoneDuringAPass_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("cut") << false;
    QTest::newRow("gone") << true;
}

void TestCsvReader::cutOrGoneDuringAPass()
{
    QFETCH(bool, remove);
    const QString path = Write(LargeFile(3000, 40));
    TCsvReader reader;
    QVERIFY(reader.Open(path));
    TMergeRecord record;
    QVERIFY(reader.Next(record));
    if (remove)
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QFile::resize(path, 100 * 1024));
    qint64 read = 1;
    while (reader.Next(record))
        ++read;
    // The pass never ends as if it had read the whole file.
    QVERIFY(reader.Failed());
    QVERIFY(reader.Error().contains(QStringLiteral("changed or went away")));
    QVERIFY(remove ? read == 3000 : read < 3000);
}

void TestCsvReader::recordByNumber()
{
    TCsvReader reader;
    QVERIFY(reader.Open(Write("Name,Zip\nAnn,1\nBo,2\nCy,3\n")));
    TMergeRecord record;
    QVERIFY(reader.ReadRecord(3, record));
    QCOMPARE(record.Values(), QStringList({"Cy", "3"}));
    QCOMPARE(*record.Value(QStringLiteral(" zip ")), QStringLiteral("3"));
    QVERIFY(!record.Value(QStringLiteral("City")));
    QVERIFY(reader.ReadRecord(1, record)); // behind: read again from the start
    QCOMPARE(record.Values(), QStringList({"Ann", "1"}));
    QCOMPARE(record.Number(), qint64(1));
    QVERIFY(!reader.ReadRecord(4, record));
    QVERIFY(!reader.Failed());

    // Saved again in place while record 1 is shown: a record further on is
    // not taken from the new bytes at the old place.
    const QString path = Write(LargeFile(3000, 40));
    QVERIFY(reader.Open(path));
    QVERIFY(reader.ReadRecord(1, record));
    WriteBytes(path, LargeFile(3000, 41));
    QVERIFY(!reader.ReadRecord(2500, record));
    QCOMPARE(reader.Error(),
             QStringLiteral("The data file \"data.csv\" changed or went away while it was being "
                            "read."));
}

// Only a regular file is read: a folder, a pipe (which would block) and a
// name that is not there are refused at once.
void TestCsvReader::notARegularFile()
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {m_dir.path(), fifo, m_dir.filePath(QStringLiteral("none.csv"))}) {
        TCsvReader reader;
        QVERIFY(!reader.Open(path));
        QCOMPARE(reader.Error(),
                 QStringLiteral("Cannot open the data file \"%1\".").arg(QFileInfo(path).fileName()));
    }
}

// Records far behind or ahead of the reader's place come from the nearest
// kept start: the same values as a pass from the beginning gives, and a
// damage later in the file names the same line (cells with line breaks
// make lines and records differ).
void TestCsvReader::recordFarAway()
{
    QByteArray bytes = "Name,Note\n";
    for (int i = 1; i <= 10000; ++i)
        bytes += "R" + QByteArray::number(i) + (i % 3 ? ",plain\n" : ",\"two\nlines\"\n");
    bytes += "Last,\"" + QByteArray(64 * 1024 + 1, 'x') + "\"\n";
    const QString path = Write(bytes);
    TCsvReader reader;
    QVERIFY(reader.Open(path));
    QCOMPARE(reader.CountRecords(), qint64(-1)); // the damaged last record
    QCOMPARE(reader.Error(), QStringLiteral("The data file \"data.csv\" has a cell longer than "
                                            "64 KB (line 13335)."));
    QVERIFY(reader.Open(path));
    TMergeRecord record;
    for (const qint64 n : {9000, 5000, 4097, 4096, 1, 8193, 10000, 2}) {
        QVERIFY2(reader.ReadRecord(n, record), qPrintable(QString::number(n)));
        QCOMPARE(record.Number(), n);
        QCOMPARE(record.Values().first(), QStringLiteral("R%1").arg(n));
        QCOMPARE(record.Values().last(),
                 n % 3 ? QStringLiteral("plain") : QStringLiteral("two\nlines"));
    }
    QVERIFY(reader.ReadRecord(9999, record));
    QVERIFY(reader.Next(record));
    QCOMPARE(record.Number(), qint64(10000));
    QVERIFY(!reader.Next(record));
    QCOMPARE(reader.Error(), QStringLiteral("The data file \"data.csv\" has a cell longer than "
                                            "64 KB (line 13335)."));

    // A changed file is never read from a kept start.
    TCsvReader again;
    QVERIFY(WriteOk(path, bytes.left(bytes.indexOf("Last,"))));
    QVERIFY(again.Open(path));
    QVERIFY(again.ReadRecord(9000, record));
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("R10001,x\n");
    file.close();
    QVERIFY(!again.ReadRecord(5000, record));
    QVERIFY(again.Error().contains(QStringLiteral("changed or went away")));
}

QM_TEST_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
