// The template catalogue: the checks on the label-stock table, the makers and
// the rule that finds a name's maker, the catalogue the build writes from the
// table (every record as the table has it, records of several makers with
// their geometry, every record what the dialog needs, the makers and the
// licence beside it), the record bytes, `qmtool catalogue build`, the old
// 300-record catalogue, and damaged or hostile catalogue and makers files
// failing cleanly.
#include "StreamTestSupport.h"
#include "TestSupport.h"

#include "document/StreamError.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "layouts/ArtPictures.h"
#include "layouts/TTemplateCatalogue.h"
#include "tool/ToolCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <sys/stat.h>

using namespace qm;

namespace {

using qmtest::ReadBytes;
using qmtest::WriteBytes;

// The table the build reads, beside the test data unless ctest names it.
QString TablePath()
{
    const QString named = qEnvironmentVariable("QM_CATALOGUE_TABLE");
    return named.isEmpty()
               ? QStringLiteral(QM_TEST_SOURCE_DATA "/../../data/catalogue/all-stock.tsv")
               : named;
}

// The other files of the catalogue's source folder.
QString SourceFile(const QString& name)
{
    return QFileInfo(TablePath()).dir().filePath(name);
}

// Tests that read this file need the build's catalogue step to have run first, since none of them
// creates it. They only read it, and buildCommand writes its own copy to a temporary folder to
// compare with it.
QString BuiltCatalogue()
{
    return ApplicationDirectory() + QStringLiteral("QM2TPL.dat");
}

QStringList MakersList()
{
    return TTemplateCatalogue::ParseMakers(ReadBytes(SourceFile("makers.txt")));
}

// The position of a name here is the column number that Line() takes: 0 is LayoutName, 13
// PrinterType, 14 PaperCode, 16 ProductType and 17 ArtName. The parser wants these 18 names in
// this order, so a changed field shifts the numbers used in tableChecks_data.
const QByteArray Header =
    "LayoutName\tLabelHeight\tLabelWidth\tNumberAcross\tNumberDown\tTopMargin\t"
    "LeftMargin\tHorizontalPitch\tVerticalPitch\tPageWidth\tPageHeight\t"
    "CentreGapAcross\tCentreGapDown\tPrinterType\tPaperCode\tLabelShape\t"
    "ProductType\tArtName\n";

// One good table line with field `column` replaced by `value`.
QByteArray Line(int column = -1, const QString& value = QString())
{
    // The text ends in a tab, and split() keeps empty parts, so the 18th cell is an empty ArtName.
    // Without that last tab the line would have 17 fields and each row built from it would fail.
    QStringList cells =
        QString::fromLatin1("Avery 5160 Address\t1.0\t2.625\t3\t10\t0.5\t0.1875\t2.75\t1.0\t"
                            "8.5\t11.0\t0.0\t0.0\tLJ\tLTR\tRR\tADDRESS/SHIPPING LABELS\t")
            .split(QLatin1Char('\t'));
    if (column >= 0)
        cells[column] = value;
    // UTF-8 is the encoding the parser expects, which lets a row pass a letter such as U+0119
    // through the decoding and reach the later check on what label files can store.
    return cells.join(QLatin1Char('\t')).toUtf8() + '\n';
}

// Values vary with n so that swapped or shifted records compare unequal. Record(5) has the name
// "Avery 5 Test", 1 label across, a width of 1.078125 and the art name AV5196, while even numbers
// have no art name. Steps of 1/64 are exact in binary, so widths can be compared without a
// tolerance.
TLabelLayout Record(int n)
{
    TLabelLayout l = DefaultLabelLayout();
    l.LayoutName = QStringLiteral("Avery %1 Test").arg(n);
    l.NumberAcross = 1 + n % 5;
    l.LabelWidth = 1.0 + n / 64.0;
    l.ArtName = n % 2 ? QStringLiteral("AV5196") : QString();
    return l;
}

// Numbering starts at 1, so element i is Record(i + 1), and the first name is "Avery 1 Test". The
// offsets in damagedFiles_data rely on that name.
std::vector<TLabelLayout> Records(int count)
{
    std::vector<TLabelLayout> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(Record(i));
    return records;
}

using qmtest::Failure;

// The streams append to the two strings, so a caller that runs the tool twice and compares whole
// texts has to clear them in between. The result is the exit code: 0 for success, 1 for a failed
// command and 2 for missing arguments in the cases tested here.
int RunTool(const QStringList& args, QString& out, QString& err)
{
    QTextStream o(&out);
    QTextStream e(&err);
    const int rc = qmtool::Run(args, o, e);
    o.flush();
    e.flush();
    return rc;
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // Each fault of a table line is named with its line and stock.
    void tableChecks_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("problem"); // empty: the table is fine

        QTest::newRow("good") << Header + Line() << QString();
        QTest::newRow("art name of a built-in picture, any case, with extension")
            << Header + Line(17, "av5196.bmp") << QString();
        QTest::newRow("CRLF line ends")
            << QByteArray(Header + Line()).replace("\n", "\r\n") << QString();
        QTest::newRow("empty name") << Header + Line(0, "") << "line 2 (): LayoutName is empty";
        QTest::newRow("no maker prefix") << Header + Line(0, "Avery5160 Address")
                                         << "LayoutName does not begin with a maker prefix";
        QTest::newRow("name too long") << Header + Line(0, "Avery " + QString(55, 'N'))
                                       << "LayoutName is longer than 60 characters";
        QTest::newRow("no category word")
            << Header + Line(16, "STICKERS") << "ProductType \"STICKERS\" holds none of";
        QTest::newRow("category word in lower case")
            << Header + Line(16, "misc labels") << QString();
        QTest::newRow("printer") << Header + Line(13, "DJ") << "PrinterType \"DJ\" is not LJ or IJ";
        QTest::newRow("empty printer")
            << Header + Line(13, "") << "PrinterType \"\" is not LJ or IJ";
        QTest::newRow("paper code")
            << Header + Line(14, "LEGAL") << "PaperCode \"LEGAL\" is not one of";
        QTest::newRow("paper code case")
            << Header + Line(14, "a4") << "PaperCode \"a4\" is not one of";
        QTest::newRow("shape") << Header + Line(15, "OV") << "LabelShape \"OV\" is not one of";
        QTest::newRow("unknown art")
            << Header + Line(17, "AV9999") << "ArtName \"AV9999\" names no built-in art picture";
        QTest::newRow("art name too long")
            << Header + Line(17, "AV5196.bitmap") << "ArtName is longer than 12 characters";
        QTest::newRow("no columns")
            << Header + Line(3, "0") << "NumberAcross and NumberDown must be at least 1";
        QTest::newRow("negative margin") << Header + Line(5, "-0.1") << "a length is negative";
        QTest::newRow("no label width") << Header + Line(2, "0") << "the label has no size";
        QTest::newRow("decimal comma")
            << Header + Line(1, "1,0") << "LabelHeight \"1,0\" is not a number";
        QTest::newRow("infinite") << Header + Line(9, "inf") << "PageWidth \"inf\" is not a number";
        QTest::newRow("count with decimals")
            << Header + Line(4, "10.5") << "NumberDown \"10.5\" is not a whole number";
        QTest::newRow("field missing")
            << Header + Line().replace("\tLJ", "") << "line 2: 17 fields, not 18";
        QTest::newRow("header") << QByteArray(Header).replace("ArtName", "Art") + Line()
                                << "line 1: the header is not the 18 field names in order";
        QTest::newRow("duplicate name")
            << Header + Line() + Line()
            << "line 3 (Avery 5160 Address): the name occurs more than once";
        // Texts beyond Windows-1252 are stored as UTF-8.
        QTest::newRow("outside Windows-1252")
            << Header + Line(0, QStringLiteral("Avery 5160 Adr\u0119ss")) << "";
        QTest::newRow("not UTF-8") << Header + QByteArray("Avery 5160 \xff\xfe") + Line().mid(18)
                                   << "the table is not valid UTF-8";
        QTest::newRow("empty") << QByteArray() << "the table is empty";
        QByteArray many = Header;
        for (int i = 0; i < 10001; ++i)
            many += Line(0, QStringLiteral("Avery %1 Address").arg(i));
        QTest::newRow("10001 records")
            << many << "10001 records, more than the 10000 the catalogue holds";
    }
    void tableChecks()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, problem);
        QStringList problems;
        TTemplateCatalogue::ParseTable(table, ArtPictureNames(), {}, problems);
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        } else {
            QVERIFY2(problems.size() == 1, qPrintable(problems.join('\n')));
            QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
        }
    }

    // A name's maker is the longest listed maker it begins with, followed by
    // a blank; a name with none is split after six characters.
    void makerOfAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("stock");
        QTest::newRow("one word") << "Herma 4625 Address"
                                  << "Herma"
                                  << "4625 Address";
        QTest::newRow("two words") << "Online Labels OL100 Address"
                                   << "Online Labels"
                                   << "OL100 Address";
        QTest::newRow("three words") << "Cable Label Co CableBug Mini Label"
                                     << "Cable Label Co"
                                     << "CableBug Mini Label";
        QTest::newRow("the longer of two") << "Online Labels Pro X1 Round"
                                           << "Online Labels Pro"
                                           << "X1 Round";
        QTest::newRow("the shorter where the longer does not fit") << "Online Labelsmith 7"
                                                                   << "Online"
                                                                   << "Labelsmith 7";
        QTest::newRow("case counts") << "APLI 01234 Address"
                                     << "APLI"
                                     << "01234 Address";
        QTest::newRow("no blank after the maker") << "Hermann 12 Round"
                                                  << "Herman"
                                                  << "n 12 Round";
        QTest::newRow("no known maker: six characters") << "Acme 5160 Address"
                                                        << "Acme 5"
                                                        << "160 Address";
        QTest::newRow("the maker alone") << "Herma"
                                         << "Herma"
                                         << "";
    }
    void makerOfAName()
    {
        QFETCH(QString, name);
        QFETCH(QString, maker);
        QFETCH(QString, stock);
        const QStringList makers{"Herma",          "Online", "Online Labels", "Online Labels Pro",
                                 "Cable Label Co", "APLI",   "Apli"};
        const TTemplateCatalogue::TStockName split = TTemplateCatalogue::SplitName(name, makers);
        QCOMPARE(split.Maker, maker);
        QCOMPARE(split.Stock, stock);
    }

    // With the makers given, every name of the table begins with one of them.
    void tableMakers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem"); // empty: fine
        QTest::newRow("one word") << "Herma 4625 Address" << QString();
        QTest::newRow("two words") << "Online Labels OL100 Address" << QString();
        QTest::newRow("no listed maker") << "Zweckform 3475 Address"
                                         << "does not begin with one of the makers";
        QTest::newRow("maker not followed by a blank") << "HermaX 4625"
                                                       << "does not begin with one of the makers";
        QTest::newRow("the maker alone") << "Herma "
                                         << "does not begin with one of the makers";
        QTest::newRow("a maker of four letters needs no six") << "Hama 50432 CD/DVD" << QString();
    }
    void tableMakers()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QStringList problems;
        TTemplateCatalogue::ParseTable(Header + Line(0, name), ArtPictureNames(),
                                       {"Herma", "Online Labels", "Hama"}, problems);
        if (problem.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        else
            QVERIFY2(problems.size() == 1 && problems.first().contains(problem),
                     qPrintable(problems.join('\n')));
    }

    void makersList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("makers");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::newRow("two") << QByteArray("Herma\nOnline Labels\n")
                             << QStringList{"Herma", "Online Labels"} << QString();
        QTest::newRow("CRLF, no last line end")
            << QByteArray("Herma\r\nOnline Labels") << QStringList{"Herma", "Online Labels"}
            << QString();
        QTest::newRow("UTF-8") << QByteArray("M\xc3\xbcller\n") << QStringList{"M\u00fcller"}
                               << QString();
        QTest::newRow("empty line") << QByteArray("Herma\n\nSigel\n")
                                    << QStringList{"Herma", "Sigel"} << "line 2 () is not";
        QTest::newRow("blank at the end")
            << QByteArray("Herma \nSigel\n") << QStringList{"Sigel"} << "line 1 (Herma ) is not";
        QTest::newRow("a tab") << QByteArray("He\trma\n") << QStringList{} << "is not a maker";
        QTest::newRow("too long") << QByteArray(41, 'M') << QStringList{} << "is not a maker";
        QTest::newRow("twice") << QByteArray("Herma\nHerma\n") << QStringList{"Herma"}
                               << "line 2 (Herma) names a maker twice";
    }
    void makersList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, makers);
        QFETCH(QString, problem);
        QStringList problems;
        QCOMPARE(TTemplateCatalogue::ParseMakers(bytes, &problems), makers);
        if (problem.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        else
            QVERIFY2(problems.size() == 1 && problems.first().contains(problem),
                     qPrintable(problems.join('\n')));
        QCOMPARE(TTemplateCatalogue::ParseMakers(TTemplateCatalogue::EncodeMakers(makers)), makers);
    }

    // A makers file that is no file, too large or not UTF-8 is refused; one
    // with more makers than there is room for keeps the first ones.
    void damagedMakersFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("folder.makers");
        QVERIFY(QDir().mkdir(folder));
        const QString large = dir.filePath("large.makers");
        WriteBytes(large, QByteArray(TTemplateCatalogue::MaxMakersFileSize + 1, 'M'));
        const QString latin1 = dir.filePath("latin1.makers");
        WriteBytes(latin1, "M\xfcller\n");
        for (const QString& file : {folder, large, latin1})
            QCOMPARE(Failure([&] { TTemplateCatalogue::ReadMakers(file); }),
                     QStringLiteral("Cannot open file %1").arg(file));
        QVERIFY(TTemplateCatalogue::ReadMakers(dir.filePath("none.makers")).isEmpty());

        QByteArray many;
        for (int i = 0; i < TTemplateCatalogue::MaxMakers + 5; ++i)
            many += "M" + QByteArray::number(i) + "\n";
        const QString full = dir.filePath("full.makers");
        WriteBytes(full, many);
        const QStringList read = TTemplateCatalogue::ReadMakers(full);
        QCOMPARE(read.size(), TTemplateCatalogue::MaxMakers);
        QCOMPARE(read.last(), QStringLiteral("M%1").arg(TTemplateCatalogue::MaxMakers - 1));
        QCOMPARE(TTemplateCatalogue::MakersFileName("/x/y/QM2TPL.dat"),
                 QStringLiteral("/x/y/QM2TPL.makers"));
    }

    // The table in the repository: clean with its makers, 1,618 stocks of 59
    // makers, the art pictures in use wherever a stock has one, the 300
    // stocks of the old table among them unchanged, and the licence notices
    // beside it.
    void repositoryTable()
    {
        const QByteArray table = ReadBytes(TablePath());
        QVERIFY2(!table.isEmpty(), qPrintable(TablePath()));
        const QStringList makers = MakersList();
        QCOMPARE(makers.size(), 59);
        QStringList problems;
        const std::vector<TLabelLayout> records =
            TTemplateCatalogue::ParseTable(table, ArtPictureNames(), makers, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(int(records.size()), 1618);
        int withArt = 0;
        QMap<QString, int> papers;
        for (const TLabelLayout& l : records) {
            ++papers[l.PaperCode];
            const QString stock = l.LayoutName.section(' ', 1, 1).toUpper();
            const QString art = QStringLiteral("AV") + stock;
            if (l.LayoutName.startsWith("Avery ") && !ArtPicture(art).isNull())
                QCOMPARE(l.ArtName, art);
            else
                QVERIFY2(l.ArtName.isEmpty(), qPrintable(l.LayoutName));
            withArt += !l.ArtName.isEmpty();
        }
        QCOMPARE(withArt, 8);
        QCOMPARE(papers, (QMap<QString, int>{{"A4", 947}, {"LTR", 666}, {"A5", 5}}));

        const std::vector<TLabelLayout> old = TTemplateCatalogue::ParseTable(
            ReadBytes(SourceFile("label-stock.tsv")), ArtPictureNames(), {}, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(int(old.size()), 300);
        for (const TLabelLayout& l : old)
            QVERIFY2(std::find(records.begin(), records.end(), l) != records.end(),
                     qPrintable(l.LayoutName));
        for (const char* notice : {"LICENSE", "LICENSE-templates.txt", "SOURCES-all.md"})
            QVERIFY2(QFile::exists(SourceFile(notice)), notice);
    }

    // What the build wrote next to the program holds the table's records,
    // each as the catalogue stores it, the makers the table uses, and the
    // licence of the database the measurements come from.
    void builtCatalogueHoldsTheTable()
    {
        QStringList problems;
        const std::vector<TLabelLayout> table = TTemplateCatalogue::ParseTable(
            ReadBytes(TablePath()), ArtPictureNames(), MakersList(), problems);
        const std::vector<TLabelLayout> built = TTemplateCatalogue::ReadAll(BuiltCatalogue());
        QCOMPARE(built.size(), table.size());
        for (std::size_t i = 0; i < built.size(); ++i)
            QVERIFY2(built[i] == StoredLayout(table[i]), qPrintable(table[i].LayoutName));

        const QStringList makers =
            TTemplateCatalogue::ReadMakers(TTemplateCatalogue::MakersFileName(BuiltCatalogue()));
        QCOMPARE(makers, MakersList());
        QMap<QString, int> perMaker;
        for (const TLabelLayout& l : built)
            ++perMaker[TTemplateCatalogue::SplitName(l.LayoutName, makers).Maker];
        QCOMPARE(perMaker.size(), 59);
        QCOMPARE(perMaker.value("Avery"), 383);
        QCOMPARE(perMaker.value("Herma"), 134);
        QCOMPARE(perMaker.value("Online Labels"), 192);
        QCOMPARE(perMaker.value("Cable Label Co"), 1);

        // The licence notice travels with the catalogue: beside it, and in
        // the help page of the template dialog, which names the file.
        const QString licence = ApplicationDirectory() + QStringLiteral("LICENSE-templates.txt");
        const QByteArray notice = ReadBytes(SourceFile("LICENSE-templates.txt"));
        QVERIFY(notice.contains("Permission is hereby granted, free of charge"));
        QCOMPARE(ReadBytes(licence), notice);
        const QByteArray help =
            ReadBytes(ApplicationDirectory() + QStringLiteral("help/1048.html"));
        QVERIFY(help.contains(notice.trimmed()));
        QVERIFY(help.contains("<code>LICENSE-templates.txt</code>"));
    }

    // Stocks of several makers as the built catalogue holds them: counts,
    // label size, margins, pitches, centre gaps, paper and shape.
    void builtStocks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("geometry"); // height width top left hpitch vpitch
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<double>>("gaps");
        QTest::addColumn<QString>("paperShape");
        QTest::newRow("Avery Letter")
            << "Avery 5160 Address" << QList<double>{1.0, 2.625, 0.5, 0.1563, 2.7813, 1.0}
            << QList<int>{3, 10} << QList<double>{0, 0} << "LTR RR";
        QTest::newRow("Avery A4") << "Avery L7160 Address"
                                  << QList<double>{1.5, 2.5194, 0.6097, 0.2944, 2.6, 1.5}
                                  << QList<int>{3, 7} << QList<double>{0, 0} << "A4 RR";
        QTest::newRow("Herma, no margins")
            << "Herma 4625 Address" << QList<double>{1.6653, 4.1339, 0, 0, 4.1339, 1.6653}
            << QList<int>{2, 7} << QList<double>{0, 0} << "A4 SR";
        QTest::newRow("Online Labels, round")
            << "Online Labels OL5275 Round" << QList<double>{0.75, 0.75, 0.656, 0.625, 0.813, 0.813}
            << QList<int>{9, 12} << QList<double>{0, 0} << "LTR EL";
        QTest::newRow("Online Labels, clamped to its pitch")
            << "Online Labels OL100 Address" << QList<double>{1.32, 4.0, 0.88, 0.1525, 4.195, 1.32}
            << QList<int>{2, 7} << QList<double>{0, 0} << "LTR RR";
        QTest::newRow("Sigel, two groups down")
            << "Sigel LA 505 CD/DVD"
            << QList<double>{4.6063, 4.6063, 0.7874, 1.7717, 4.6063, 4.6063} << QList<int>{1, 2}
            << QList<double>{0, 0.8661} << "A4 EL";
        QTest::newRow("Staples, two groups across")
            << "Staples EU BC Supreme Business Card"
            << QList<double>{2.1654, 3.3465, 0.3937, 0.5906, 3.3465, 2.1654} << QList<int>{2, 5}
            << QList<double>{0.3937, 0} << "A4 SR";
        QTest::newRow("Agipa A5") << "Agipa 114036 Rectangular"
                                  << QList<double>{1.9094, 0.7283, 0.0787, 0.1575, 0.7874, 1.9291}
                                  << QList<int>{7, 4} << QList<double>{0, 0} << "A5 RR";
        QTest::newRow("Cable Label Co, 156 labels")
            << "Cable Label Co CableBug Mini Label"
            << QList<double>{0.2756, 1.8386, 0.4724, 0.4724, 1.8386, 0.2756} << QList<int>{4, 39}
            << QList<double>{0, 0} << "A4 SR";
    }
    void builtStocks()
    {
        QFETCH(QString, name);
        QFETCH(QList<double>, geometry);
        QFETCH(QList<int>, counts);
        QFETCH(QList<double>, gaps);
        QFETCH(QString, paperShape);
        static const std::vector<TLabelLayout> built =
            TTemplateCatalogue::ReadAll(BuiltCatalogue());
        const auto it = std::find_if(built.begin(), built.end(),
                                     [&](const TLabelLayout& l) { return l.LayoutName == name; });
        QVERIFY2(it != built.end(), qPrintable(name));
        QCOMPARE((QList<double>{it->LabelHeight, it->LabelWidth, it->TopMargin, it->LeftMargin,
                                it->HorizontalPitch, it->VerticalPitch}),
                 geometry);
        QCOMPARE((QList<int>{it->NumberAcross, it->NumberDown}), counts);
        QCOMPARE((QList<double>{it->CentreGapAcross, it->CentreGapDown}), gaps);
        QCOMPARE(it->PaperCode + ' ' + it->LabelShape, paperShape);
        const bool a4 = it->PaperCode == "A4";
        QCOMPARE(it->PageWidth, a4 ? 8.2677 : it->PaperCode == "A5" ? 5.8268 : 8.5);
        QCOMPARE(it->PageHeight, a4 ? 11.6929 : it->PaperCode == "A5" ? 8.2677 : 11.0);
    }

    // Every record meets what the catalogue dialog requires of it.
    void everyRecordServesTheDialog()
    {
        const std::vector<TLabelLayout> built = TTemplateCatalogue::ReadAll(BuiltCatalogue());
        QVERIFY(!built.empty());
        QVERIFY(built.size() <= std::size_t(TTemplateCatalogue::MaxRecords));
        const QStringList makers = MakersList();
        const QStringList words{"ADDRESS", "CARD", "DISK", "FILE", "INDEX", "MISC"};
        const QStringList papers{"LTR", "LTRL", "A4", "A4L", "A5"};
        QSet<QString> listed;
        for (const TLabelLayout& l : built) {
            const char* name = qPrintable(l.LayoutName);
            const TTemplateCatalogue::TStockName split =
                TTemplateCatalogue::SplitName(l.LayoutName, makers);
            QVERIFY2(makers.contains(split.Maker) && !split.Stock.isEmpty(), name);
            QVERIFY2(l.LayoutName.size() <= 60, name);
            // What the list shows under one maker is unique, so typing a
            // number there finds one stock.
            const QString text = split.Maker + '\t' + split.Stock.toCaseFolded();
            QVERIFY2(!listed.contains(text), name);
            listed.insert(text);
            QVERIFY2(
                std::any_of(words.begin(), words.end(),
                            [&](const QString& w) { return l.ProductType.toUpper().contains(w); }),
                name);
            QVERIFY2(l.ProductType.size() <= 25, name);
            QVERIFY2(l.PrinterType == "LJ" || l.PrinterType == "IJ", name);
            QVERIFY2(papers.contains(l.PaperCode), name);
            QVERIFY2(l.LabelShape == "RR" || l.LabelShape == "SR" || l.LabelShape == "EL", name);
            QVERIFY2(l.ArtName.isEmpty() ||
                         !ArtPicture(l.ArtName.section('.', 0, 0).toUpper()).isNull(),
                     name);
            QVERIFY2(l.NumberAcross >= 1 && l.NumberDown >= 1, name);
            QVERIFY2(l.NumberAcross * l.NumberDown <= 200, name);
            QVERIFY2(l.LabelWidth > 0 && l.LabelHeight > 0, name);
            QVERIFY2(l.HorizontalPitch >= l.LabelWidth && l.VerticalPitch >= l.LabelHeight, name);
            // The last label ends on the sheet (to a hundredth of an inch).
            const TLabelRect last = LabelRectangle(l, l.NumberAcross - 1, l.NumberDown - 1);
            QVERIFY2(last.Left + last.Width <= l.PageWidth + 0.01 &&
                         last.Top + last.Height <= l.PageHeight + 0.01,
                     name);
        }
        // Each filter of the dialog has stock to show.
        for (const QString& w : words)
            QVERIFY2(std::any_of(built.begin(), built.end(),
                                 [&](const TLabelLayout& l) { return l.ProductType.contains(w); }),
                     qPrintable(w));
        QVERIFY(std::any_of(built.begin(), built.end(),
                            [](const TLabelLayout& l) { return l.PrinterType == "IJ"; }));
        QVERIFY(std::any_of(built.begin(), built.end(),
                            [](const TLabelLayout& l) { return l.PaperCode == "A4"; }));
    }

    // The bytes of one record, value by value, and the same sequence as the
    // layout behind the objects of a label file.
    void recordBytes()
    {
        // The eight lengths from TopMargin to CentreGapDown are left alone, and the expected bytes
        // below count on a new layout having them at zero.
        TLabelLayout l;
        l.LayoutName = "Avery 1 X";
        l.LabelHeight = 1.0;
        l.LabelWidth = 0.5;
        l.NumberAcross = 3;
        l.NumberDown = 300;
        l.PrinterType = "LJ";
        l.PaperCode = "A4";
        l.LabelShape = "EL";
        l.ProductType = "CARD";
        l.ArtName = "AV5196";
        const TLabelLayout one[] = {l};
        const QByteArray bytes = TTemplateCatalogue::Encode(one);
        const QByteArray zero(1, '\x00');
        // A list marker, a string tag and the length 9 come before the nine characters, 12 bytes
        // in all. The literal is split because a hex escape takes every hex digit that follows,
        // and the A of "Avery" is one.
        QByteArray expected = QByteArray("\x01\x06\x09"
                                         "Avery 1 X",
                                         12);
        // A float is a tag and ten bytes, lowest byte first. The last two hold the exponent, which
        // drops by one from 3FFF to 3FFE when 1.0 is halved.
        expected += QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f", 11); // 1.0
        expected += QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\x80\xfe\x3f", 11); // 0.5
        expected += QByteArray("\x02\x03", 2);                                      // 3
        // Whole numbers take the shortest form that holds them: 3 fits in one byte, while 300
        // needs two, low byte first, as 2C + 01 * 256 = 44 + 256.
        expected += QByteArray("\x03\x2c\x01", 3);                                  // 300
        for (int i = 0; i < 8; ++i)
            expected += QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 11); // 0
        // Four strings of 2, 2, 2 and 4 characters and one of 6, each with a tag and a length,
        // make 26 bytes. The splits again keep letters such as A, C and E out of the escapes.
        expected += QByteArray("\x06\x02LJ\x06\x02"
                               "A4\x06\x02"
                               "EL\x06\x04"
                               "CARD\x06\x06"
                               "AV5196",
                               26);
        // A single zero byte closes the list.
        expected += zero;
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));

        // A label file without objects: an empty list, then the layout's list.
        QTemporaryDir dir;
        const QString file = dir.filePath("empty.qm");
        TGLabelObjectFiler().WriteLabelFile(nullptr, file, l);
        const QByteArray label = ReadBytes(file);
        QCOMPARE(label.left(2), QByteArray("\x01\x00", 2));
        // Everything behind the first two bytes must match, so a change to the record encoding
        // that reaches only one of the two writers fails here.
        QCOMPARE(label.mid(2).toHex(' '), bytes.toHex(' '));
    }

    // Records with awkward values go to disk and back. The writer does not apply the checks of the
    // table parser, so overlong strings and a negative count get through to the encoding.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("QM2TPL.dat");
        std::vector<TLabelLayout> records = Records(20);
        records[3].LayoutName = QString(70, 'L');
        records[4].ProductType = QString(30, 'P');
        // One third has no exact binary form, so any loss of precision on the way through the file
        // would show.
        records[5].LabelHeight = 1.0 / 3.0;
        records[6].CentreGapAcross = 0.125;
        // Too large for two bytes and negative as well, so this covers a wider integer form and
        // its sign.
        records[7].NumberDown = -70000;
        TTemplateCatalogue::WriteFile(file, records);
        const std::vector<TLabelLayout> read = TTemplateCatalogue::ReadAll(file);
        QCOMPARE(read.size(), records.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            QVERIFY(read[i] == StoredLayout(records[i]));
        // Literal expectations for two of the records, so that the test does not rest on
        // StoredLayout alone: 70 characters are cut to 60, and the double comes back unchanged.
        QCOMPARE(read[3].LayoutName, QString(60, 'L'));
        QCOMPARE(read[5].LabelHeight, 1.0 / 3.0);
    }

    // The build command writes what the build put next to the program; a
    // table with problems writes nothing and leaves an old catalogue alone.
    void buildCommand()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("QM2TPL.dat");
        const QString makers = SourceFile("makers.txt");
        QString stdOut;
        QString stdErr;
        QCOMPARE(
            RunTool({"catalogue", "build", TablePath(), out, "--makers", makers}, stdOut, stdErr),
            0);
        QCOMPARE(stdOut, QStringLiteral("1618 records written to %1\n59 makers written to %2\n")
                             .arg(out, dir.filePath("QM2TPL.makers")));
        QCOMPARE(ReadBytes(out), ReadBytes(BuiltCatalogue()));
        QCOMPARE(ReadBytes(dir.filePath("QM2TPL.makers")),
                 ReadBytes(TTemplateCatalogue::MakersFileName(BuiltCatalogue())));

        // Without the makers' list a name needs the six-character prefix.
        stdOut.clear();
        QCOMPARE(RunTool({"catalogue", "build", TablePath(), out}, stdOut, stdErr), 1);
        QVERIFY2(stdErr.contains("(Online Labels OL100 Address): LayoutName does not begin with "
                                 "a maker prefix"),
                 qPrintable(stdErr));
        QVERIFY(stdOut.isEmpty());

        const QString bad = dir.filePath("bad.tsv");
        WriteBytes(bad, Header + Line() + Line(14, "LEGAL").replace("5160", "5161"));
        stdErr.clear();
        QCOMPARE(RunTool({"catalogue", "build", bad, out, "--makers", makers}, stdOut, stdErr), 1);
        QVERIFY2(
            stdErr.contains(
                QStringLiteral("%1: line 3 (Avery 5161 Address): PaperCode \"LEGAL\"").arg(bad)),
            qPrintable(stdErr));
        QVERIFY(stdOut.isEmpty());
        QCOMPARE(ReadBytes(out), ReadBytes(BuiltCatalogue()));

        // A damaged makers' list writes nothing.
        const QString badMakers = dir.filePath("makers.txt");
        WriteBytes(badMakers, "Avery\nAvery\n");
        stdErr.clear();
        QCOMPARE(RunTool({"catalogue", "build", TablePath(), out, "--makers", badMakers}, stdOut,
                         stdErr),
                 1);
        QCOMPARE(stdErr, QStringLiteral("%1: line 2 (Avery) names a maker twice\nqmtool: no "
                                        "catalogue written\n")
                             .arg(badMakers));
        QCOMPARE(ReadBytes(out), ReadBytes(BuiltCatalogue()));

        stdErr.clear();
        QCOMPARE(RunTool({"catalogue", "build", dir.filePath("missing.tsv"), out}, stdOut, stdErr),
                 1);
        QCOMPARE(stdErr, QStringLiteral("Cannot open file %1\n").arg(dir.filePath("missing.tsv")));
        QVERIFY(RunTool({"catalogue", "build", TablePath()}, stdOut, stdErr) == 2);
        QVERIFY(RunTool({"catalogue", "build", TablePath(), out, "--makers"}, stdOut, stdErr) == 2);

        stdOut.clear();
        QCOMPARE(RunTool({"catalogue", "dump", out}, stdOut, stdErr), 0);
        QVERIFY(stdOut.contains("\"LayoutName\": \"Online Labels OL100 Address\""));
    }

    // The catalogue of 300 stocks that earlier versions installed is built
    // and read as before: no makers, six-character prefixes.
    void oldCatalogueStillReads()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("QM2TPL.dat");
        QString stdOut;
        QString stdErr;
        QCOMPARE(
            RunTool({"catalogue", "build", SourceFile("label-stock.tsv"), out}, stdOut, stdErr), 0);
        QCOMPARE(stdOut, QStringLiteral("300 records written to %1\n").arg(out));
        QVERIFY(!QFile::exists(dir.filePath("QM2TPL.makers")));
        const std::vector<TLabelLayout> old = TTemplateCatalogue::ReadAll(out);
        QCOMPARE(int(old.size()), 300);
        const std::vector<TLabelLayout> built = TTemplateCatalogue::ReadAll(BuiltCatalogue());
        for (const TLabelLayout& l : old)
            QVERIFY2(std::find(built.begin(), built.end(), l) != built.end(),
                     qPrintable(l.LayoutName));
    }

    // Records past the slots are read, so damage there still fails, but
    // never stored; bytes behind the list end are not looked at.
    void slotsAreNeverOverrun()
    {
        std::vector<TLabelLayout> records = Records(305);
        const QByteArray bytes = TTemplateCatalogue::Encode(records);
        // Two more cells than the span shows to the reader. They stay empty unless a record is
        // written past the end.
        std::vector<TLabelLayout> cells(302);
        std::span<TLabelLayout> room(cells.data(), 300);
        // The result counts the records stored, 300, and not the 305 in the data.
        QCOMPARE(TTemplateCatalogue::Read(bytes, room), 300);
        QVERIFY(cells[299] == records[299]);
        QVERIFY(cells[300].LayoutName.isEmpty());
        QVERIFY(cells[301].LayoutName.isEmpty());

        QByteArray trailing = bytes + QByteArray("garbage\x05", 8);
        QCOMPARE(TTemplateCatalogue::Read(trailing, room), 300);

        // The 303rd record's first value is a float, not a string.
        QByteArray head = TTemplateCatalogue::Encode(std::span(records).first(302));
        // Taking off the closing zero byte reopens the list, so the damaged value lands where
        // record 303 would begin, beyond the 300 slots.
        head.chop(1);
        QByteArray damaged = head + QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f", 11);
        QCOMPARE(Failure([&] { TTemplateCatalogue::Read(damaged, room); }),
                 QStringLiteral("Invalid property value"));
    }

    // Every prefix of a catalogue fails with the reader's message.
    void everyTruncatedPrefixFails()
    {
        const QByteArray bytes = TTemplateCatalogue::Encode(Records(3));
        std::vector<TLabelLayout> cells(300);
        // The lengths run from 0 to one byte short of the whole, so cuts fall inside values,
        // between values and between records.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            const QString message =
                Failure([&] { TTemplateCatalogue::Read(bytes.left(n), cells); });
            QVERIFY2(message == QStringLiteral("Stream read error"),
                     qPrintable(QStringLiteral("prefix %1: \"%2\"").arg(n).arg(message)));
        }
        // The full data reads well, which shows that the failures above came from the cuts and not
        // from the records.
        QCOMPARE(TTemplateCatalogue::Read(bytes, cells), 3);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = TTemplateCatalogue::Encode(Records(2));
        // Offsets in the first record: list marker, then the name "Avery 1 Test".
        const int afterName = 1 + 2 + 12;
        QTest::newRow("empty file") << QByteArray() << "Stream read error";
        QTest::newRow("no list") << good.mid(1) << "Invalid property value";
        // The 11 bytes of the LabelHeight float are replaced by a short string, and the rest
        // follows from offset 26, so only the type of that one value is wrong.
        QTest::newRow("string where a float belongs")
            << good.left(afterName) + QByteArray("\x06\x01x", 3) + good.mid(afterName + 11)
            << "Invalid property value";
        QTest::newRow("float where a string belongs")
            << good.left(1) + QByteArray("\x05", 1) + good.mid(2) << "Invalid property value";
        // All exponent bits set with a nonzero fraction make a NaN. The type is right here and the
        // value itself is refused.
        QTest::newRow("not a number")
            << good.left(afterName) +
                   QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\xc0\xff\x7f", 11) +
                   good.mid(afterName + 11)
            << "Invalid property value";
        // The four length bytes give 2147483647 characters, and the data ends long before that.
        // The original name, up to offset 15, is left out.
        QTest::newRow("long string longer than the file")
            << good.left(1) + QByteArray("\x0c\xff\xff\xff\x7f", 5) + good.mid(15)
            << "Stream read error";
        QTest::newRow("no list end") << good.chopped(1) << "Stream read error";
        // The placeholder in the message, not the empty bytes, makes damagedFiles create an
        // oversized file for this row.
        QTest::newRow("larger than any catalogue") << QByteArray() << "Cannot open file %1";
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath("QM2TPL.dat");
        if (message.contains("%1")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing sets the length without writing any content. One byte above the limit is
            // enough to be refused, with the message for a file that cannot be opened.
            QVERIFY(f.resize(TTemplateCatalogue::MaxFileSize + 1));
            message = message.arg(file);
        } else {
            WriteBytes(file, bytes);
        }
        std::vector<TLabelLayout> cells(300);
        int count = -1;
        // The file object above is closed by the end of its block, so nothing holds the file open
        // when it is read.
        QCOMPARE(Failure([&] { TTemplateCatalogue::ReadFile(file, cells, count); }), message);
    }

    // A folder or a pipe of that name is refused without waiting on it.
    void notAPlainFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("folder.dat");
        QVERIFY(QDir().mkdir(folder));
        const QString pipe = dir.filePath("pipe.dat");
        // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
        // reader that simply opened it would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        std::vector<TLabelLayout> cells(300);
        int count = -1;
        for (const QString& file : {folder, pipe})
            QCOMPARE(Failure([&] { TTemplateCatalogue::ReadFile(file, cells, count); }),
                     QStringLiteral("Cannot open file %1").arg(file));
    }

    // A missing catalogue is no error: the call returns false and throws nothing. The count goes
    // from -1 to 0 and the cells keep what they held, so a caller can carry on with an empty
    // catalogue.
    void missingFile()
    {
        std::vector<TLabelLayout> cells(300);
        cells[0].LayoutName = "kept";
        int count = -1;
        QVERIFY(!TTemplateCatalogue::ReadFile(QDir::temp().filePath("no-such-QM2TPL.dat"), cells,
                                              count));
        QCOMPARE(count, 0);
        QCOMPARE(cells[0].LayoutName, QStringLiteral("kept"));
    }
};

QM_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
