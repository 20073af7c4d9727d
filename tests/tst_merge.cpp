// Mail merge end to end: the {{Column}} fields of the texts (expansion and
// the design's field list), the design panel showing a record as the typed
// values would show, barcodes encoding each record's data once, and merged
// print runs read back from the PDF by pdftotext (one label per record in
// order with copies, skipped positions, sheets and counters), through
// qmtool as a user runs it. A design without fields prints the same PDF
// bytes with and without a data source; data that fails during a run leaves
// no output behind.

#include "PdfTestSupport.h"
#include "PrintingTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "document/TFineTuning.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TStringList.h"
#include "objects/LabelObjects.h"
#include "objects/TGBarcode.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "objects/TMergeFields.h"
#include "printing/TCsvReader.h"
#include "printing/TPrintJob.h"
#include "report/TReportPrinter.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using qm::TCsvReader;
using qm::TMergeColumns;
using qm::TMergeRecord;
using qmtest::qmtool;
using qmtest::ReadBytes;
using qmtest::TRun;
using qmtest::TSurface;
using qmtest::WriteBytes;

namespace {

TMergeRecord Record(const QStringList& Columns, const QStringList& Values, qint64 Number = 1)
{
    return TMergeRecord(std::make_shared<TMergeColumns>(Columns), Values, Number);
}

const QStringList kAddressColumns{"Name", "Street", "City", "Zip", "Email"};

TMergeRecord Address()
{
    return Record(kAddressColumns, {"Ann Lee", "1 Main St", "Oslo", "0150", "ann@example.org"});
}

// The lines of a multi-line text.
qm::TStringList Lines(const QStringList& Lines)
{
    qm::TStringList list;
    list.SetLines(Lines);
    return list;
}

// A PDF's bytes with its creation time taken out: two runs of the same
// labels differ in nothing else (with Qt's hash seed fixed).
QByteArray WithoutDate(QByteArray Pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+\\-']*\\)"));
    return QString::fromLatin1(Pdf).remove(date).toLatin1();
}

QProcessEnvironment FixedHashSeed()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
    return env;
}

} // namespace

class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qm::Screen().SetPixelsPerInch(96);
        qm::RegisterLabelObjects();
    }

    void expand_data();
    void expand();
    void expansionIsBounded();
    void designFields();
    void panelShowsRecordAsTyped();
    void barcodeEncodesEachRecordOnce();
    void mergedRunPlacesRecordsInOrder();
    void addressList();
    void withoutFieldsSamePdf();
    void missingFieldsAndBadData();
    void dataCutDuringRun();

private:
    QString File(const QString& Name) const { return m_dir.filePath(Name); }
    QTemporaryDir m_dir;
};

void TestMerge::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("one field") << "{{Name}}"
                               << "Ann Lee" << QStringList{"Name"};
    QTest::newRow("any case, blanks around the name")
        << "Dear {{ name }}, {{CITY}}{{Zip }}"
        << "Dear Ann Lee, Oslo0150" << QStringList{"name", "CITY", "Zip"};
    QTest::newRow("a name used twice is listed once") << "{{Name}}/{{NAME}}"
                                                      << "Ann Lee/Ann Lee" << QStringList{"Name"};
    QTest::newRow("{{{{ writes {{") << "{{{{Name}} {{{{{{Zip}}"
                                    << "{{Name}} {{0150" << QStringList{"Zip"};
    QTest::newRow("no closing braces") << "{{Name"
                                       << "{{Name" << QStringList{};
    QTest::newRow("an unclosed {{ before a field")
        << "Size {{ {{Name}}, {{a{{Zip}}}}"
        << "Size {{ Ann Lee, {{a0150}}" << QStringList{"Name", "Zip"};
    QTest::newRow("a field at the very end, then {{") << "{{Zip}}{{"
                                                      << "0150{{" << QStringList{"Zip"};
    QTest::newRow("nothing inside") << "a {{ }} b"
                                    << "a {{ }} b" << QStringList{};
    QTest::newRow("closing braces alone") << "a}}b{{Zip}}"
                                          << "a}}b0150" << QStringList{"Zip"};
    QTest::newRow("a column the record lacks is empty") << "[{{Phone}}]"
                                                        << "[]" << QStringList{"Phone"};
}

void TestMerge::expand()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QFETCH(QStringList, fields);
    const TMergeRecord record = Address();
    QCOMPARE(TMergeFields::Expand(text, &record), expanded);
    QCOMPARE(TMergeFields::FieldsIn(text), fields);
    // Without a record every text is as typed.
    QCOMPARE(TMergeFields::Expand(text, nullptr), text);
}

// A text that repeats a field thousands of times, filled from a 64 KB
// value, takes in no more than the bound; so do the lines of a multi-line
// text together, however many line breaks the value has.
void TestMerge::expansionIsBounded()
{
    const TMergeRecord record =
        Record({"A"}, {QString(64 * 1024 - 1, QLatin1Char('x')) + QLatin1Char('\n')});
    const QString text = QStringLiteral("{{A}}").repeated(10000);
    const QString one = TMergeFields::Expand(text, &record);
    QCOMPARE(one.size(), TMergeFields::MaxInsertedChars);
    QVERIFY(one.startsWith(QString(64 * 1024 - 1, QLatin1Char('x')) + QLatin1Char('\n')));
    const QStringList lines = TMergeFields::ExpandLines(QStringList(1000, text), &record);
    qsizetype chars = 0;
    for (const QString& line : lines)
        chars += line.size();
    QCOMPARE(chars + lines.size() - 1000, TMergeFields::MaxInsertedChars);
}

void TestMerge::designFields()
{
    // Every kind that takes fields, in child order, and one that does not.
    const QString file = File(QStringLiteral("Fields.qm"));
    {
        TSurface s;
        s.Add<TGPLabel>(5, 5, 120, 20)->SetCaption(QStringLiteral("{{Name}}"));
        auto* counter = s.Add<TGCounterLabel>(5, 30, 120, 20);
        counter->SetTextBefore(QStringLiteral("{{Zip}}-"));
        counter->SetTextAfter(QStringLiteral(" {{Phone}}"));
        s.Add<TGMultiLineLabel>(5, 60, 150, 60)
            ->SetItems(Lines({"{{name}}", "{{Street}}", "{{City}} {{Zip}}"}));
        s.Add<TGBarcode>(160, 5, 80, 80)->SetData(QStringLiteral("mailto:{{ Email }}"));
        s.Add<TGSymbolLabel>(160, 90, 30, 30)->SetCaption(QStringLiteral("{{Symbol}}"));
        const QStringList expected{"Name", "Zip", "Phone", "Street", "City", "Email"};
        QCOMPARE(TMergeFields::FieldsOf(s.panel), expected);
        const QStringList missing =
            TMergeFields::MissingFields(expected, TMergeColumns(kAddressColumns));
        QCOMPARE(missing, QStringList{"Phone"});
        QCOMPARE(TMergeFields::MissingFieldsMessage(missing),
                 QStringLiteral("The field {{Phone}} has no column in the data file. If you go "
                                "on, it prints as empty text."));
        QCOMPARE(TMergeFields::MissingFieldsMessage({"Phone", "Fax"}),
                 QStringLiteral("These fields have no column in the data file: {{Phone}}, {{Fax}}. "
                                "If you go on, they print as empty text."));
        QVERIFY(TMergeFields::MissingFieldsMessage({}).isEmpty());
        qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, file, qm::DefaultLabelLayout());
    }
    const TRun fields = qmtool({QStringLiteral("fields"), file});
    QCOMPARE(fields.exitCode, 0);
    QCOMPARE(QString::fromUtf8(fields.out),
             QStringLiteral("Name\nZip\nPhone\nStreet\nCity\nEmail\n"));
}

// The record view shows exactly what the values typed into the design show,
// changes no object's size or text, and is gone again with the record.
void TestMerge::panelShowsRecordAsTyped()
{
    const auto design = [](TSurface& s, const QString& Name, const QStringList& Block,
                           const QString& Before) {
        auto* text = s.Add<TGPLabel>(5, 5, 200, 24);
        text->SetCaption(Name);
        text->SetAlignment(taRightJustify); // placed by the width of what is drawn
        s.Add<TGMultiLineLabel>(5, 40, 200, 70)->SetItems(Lines(Block));
        // The same lines broken at a narrow width: wrapped from what is drawn.
        auto* wrapped = s.Add<TGMultiLineLabel>(210, 5, 60, 140);
        wrapped->SetItems(Lines(Block));
        wrapped->SetWordWrap(true);
        auto* counter = s.Add<TGCounterLabel>(5, 120, 200, 24);
        counter->SetTextBefore(Before);
        counter->ResetCounter();
    };
    TSurface merged;
    design(merged, QStringLiteral("{{Name}}"), {"{{Name}}", "{{Street}}", "{{City}} {{Zip}}"},
           QStringLiteral("{{Zip}}-"));
    TSurface typed;
    design(typed, QStringLiteral("Ann Lee"), {"Ann Lee", "1 Main St", "Oslo 0150"},
           QStringLiteral("0150-"));

    const QImage asTyped = merged.Image();
    const QString before = File(QStringLiteral("before.qm"));
    qm::TGLabelObjectFiler().WriteLabelFile(&merged.panel, before, qm::DefaultLabelLayout());
    std::vector<QRect> bounds;
    for (TGGraphicControl* o : merged.panel.LabelObjects())
        bounds.push_back(o->BoundsRect());

    const TMergeRecord record = Address();
    merged.panel.SetMergeRecord(&record);
    const QImage shown = merged.Image();
    QVERIFY(shown != asTyped);
    QCOMPARE(shown, typed.Image());
    // Nothing of the record is in the design.
    const QString during = File(QStringLiteral("during.qm"));
    qm::TGLabelObjectFiler().WriteLabelFile(&merged.panel, during, qm::DefaultLabelLayout());
    QCOMPARE(ReadBytes(during), ReadBytes(before));
    for (std::size_t i = 0; i < bounds.size(); ++i)
        QCOMPARE(merged.panel.LabelObjects()[i]->BoundsRect(), bounds[i]);

    merged.panel.SetMergeRecord(nullptr);
    QCOMPARE(merged.Image(), asTyped);

    // Fitted to its lines while a record is shown (as after editing them,
    // the second time at the size it has), a wrapped text is sized by the
    // lines as typed and still shows the record.
    merged.panel.SetMergeRecord(&record);
    auto* wrapped = static_cast<TGMultiLineLabel*>(merged.panel.LabelObjects()[2]);
    wrapped->FitToLines();
    wrapped->FitToLines();
    const QString wrappedText = wrapped->WrappedLines().join(u' ');
    QVERIFY2(wrappedText.contains(QStringLiteral("Oslo")), qPrintable(wrappedText));
}

void TestMerge::barcodeEncodesEachRecordOnce()
{
    TSurface s;
    auto* code = s.Add<TGBarcode>(5, 5, 100, 100);
    code->SetSymbology(qm::bcQRCode);
    code->SetData(QStringLiteral("{{Email}}"));
    code->Symbol();
    const int start = code->EncodeCount();
    const QStringList columns{"Email"};
    const TMergeRecord a = Record(columns, {"a@example.org"}, 1);
    const TMergeRecord a2 = Record(columns, {"a@example.org"}, 2);
    const TMergeRecord b = Record(columns, {"b@example.org"}, 3);
    s.panel.SetMergeRecord(&a);
    s.Image();
    s.Image();
    QCOMPARE(code->ShownData(), QStringLiteral("a@example.org"));
    QCOMPARE(code->EncodeCount(), start + 1);
    s.panel.SetMergeRecord(&a2); // the same data: the same symbol
    s.Image();
    QCOMPARE(code->EncodeCount(), start + 1);
    s.panel.SetMergeRecord(&b);
    s.Image();
    QCOMPARE(code->EncodeCount(), start + 2);

    // Printed: every code scans to its own record's data.
    const QString csv = File(QStringLiteral("emails.csv"));
    WriteBytes(csv, "Email\nann@example.org\nbo@example.org\ncy@example.org\n");
    const QString design = File(QStringLiteral("qr.qm"));
    s.panel.SetMergeRecord(nullptr);
    qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, design, printtest::GridLayout(3, 1));
    const QString pdf = File(QStringLiteral("qr.pdf"));
    const TRun run = qmtool({QStringLiteral("print"), design, QStringLiteral("--data"), csv,
                             QStringLiteral("--pdf"), pdf});
    QCOMPARE(run.exitCode, 0);
    const QString png = File(QStringLiteral("qr.png"));
    QVERIFY(printtest::RasterisePdfPage(pdf, 1, m_dir.path()).save(png));
    QStringList scanned = printtest::RunTool(QStringLiteral("zbarimg"),
                                             {QStringLiteral("--raw"), QStringLiteral("-q"), png})
                              .split(u'\n', Qt::SkipEmptyParts);
    scanned.sort();
    QCOMPARE(scanned, QStringList({"ann@example.org", "bo@example.org", "cy@example.org"}));

    // Records whose data the symbology refuses: those labels go without the
    // code, and the run says so once, as for typed data.
    code->SetSymbology(qm::bcEAN13);
    code->SetData(QStringLiteral("{{Code}}"));
    qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, design, printtest::GridLayout(3, 1));
    WriteBytes(csv, "Code\n5901234123457\nnot a number\nnor this\n");
    const TRun refused = qmtool({QStringLiteral("print"), design, QStringLiteral("--data"), csv,
                                 QStringLiteral("--pdf"), pdf});
    QCOMPARE(refused.exitCode, 0);
    QCOMPARE(QString::fromUtf8(refused.err).count(QStringLiteral("could not be encoded")), 1);
    QVERIFY(printtest::RasterisePdfPage(pdf, 1, m_dir.path()).save(png));
    QCOMPARE(printtest::RunTool(QStringLiteral("zbarimg"),
                                {QStringLiteral("--raw"), QStringLiteral("-q"), png})
                 .split(u'\n', Qt::SkipEmptyParts),
             QStringList{"5901234123457"});
}

// Five records of two copies each on a sheet of six positions, two of them
// skipped: each record's labels follow one another, in the file's order, on
// the free positions sheet after sheet, and the counter counts every label.
void TestMerge::mergedRunPlacesRecordsInOrder()
{
    const qm::TLabelLayout layout = printtest::GridLayout(2, 3);
    const QString design = File(QStringLiteral("run.qm"));
    {
        TSurface s;
        s.Add<TGPLabel>(5, 5, 150, 24)->SetCaption(QStringLiteral("{{Name}}"));
        auto* counter = s.Add<TGCounterLabel>(5, 50, 150, 24);
        counter->SetTextBefore(QStringLiteral("n"));
        qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, design, layout);
    }
    const QString csv = File(QStringLiteral("run.csv"));
    WriteBytes(csv, "Name;Zip\r\nRec1;1\r\nRec2;2\r\n\"Rec3\";3\r\nRec4\r\nRec5;5;extra\r\n");
    const QString pdf = File(QStringLiteral("run.pdf"));
    const TRun run =
        qmtool({QStringLiteral("print"), design, QStringLiteral("--data"), csv,
                QStringLiteral("--copies"), QStringLiteral("2"), QStringLiteral("--skip"),
                QStringLiteral("2,5"), QStringLiteral("--pdf"), pdf});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out),
             QStringLiteral("10 labels (5 records x 2) on 3 pages to %1\n").arg(pdf));
    QVERIFY(QString::fromUtf8(run.err).contains(
        QStringLiteral("2 rows of the data file \"run.csv\" have missing or extra cells")));
    QCOMPARE(printtest::PdfPageCount(pdf), 3);

    qm::TPrintJob job;
    job.SetGeometry(layout, qm::TFineTuning{});
    const std::vector<int> free{0, 2, 3, 5};          // positions 1, 3, 4 and 6
    std::map<std::pair<int, int>, QStringList> found; // (page, position) -> its words
    for (const printtest::TPdfWord& w : printtest::PdfWords(pdf))
        for (int p = 0; p < job.PositionCount(); ++p)
            if (job.LabelBox(p % 2, p / 2).contains(w.Box.center()))
                found[{w.Page, p}] << w.Text;
    std::map<std::pair<int, int>, QStringList> expected;
    for (int k = 0; k < 10; ++k)
        expected[{k / 4, free[std::size_t(k % 4)]}] =
            QStringList{QStringLiteral("Rec%1").arg(k / 2 + 1), QStringLiteral("n%1").arg(k + 1)};
    QCOMPARE(found, expected);
}

// An address list as a spreadsheet exports it (byte order mark, CR LF,
// quoted commas, a line break inside a cell, accented names), 95 records on
// the default stock: four pages, each record once, in order, in its label,
// and every QR code scans to its record's address.
void TestMerge::addressList()
{
    const QString design = File(QStringLiteral("address.qm"));
    {
        TSurface s;
        s.Add<TGMultiLineLabel>(4, 2, 160, 90)
            ->SetItems(Lines({"{{Name}}", "{{Street}}", "{{City}} {{Zip}}"}));
        auto* code = s.Add<TGBarcode>(170, 8, 78, 78);
        code->SetSymbology(qm::bcQRCode);
        code->SetData(QStringLiteral("{{Email}}"));
        qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, design, qm::DefaultLabelLayout());
    }
    QByteArray csv = "\xEF\xBB\xBFName,Street,City,Zip,Email\r\n";
    std::vector<QStringList> names;
    for (int i = 1; i <= 95; ++i) {
        const QString name = i % 10 == 0 ? QStringLiteral("\"Lee, Ann\" R%1").arg(i)
                                         : QStringLiteral("Jos\u00e9 M\u00fcller R%1").arg(i);
        const QString street = i % 7 == 0 ? QStringLiteral("%1 High St\r\nFlat 2").arg(i)
                                           : QStringLiteral("%1 Main St").arg(i);
        csv += "\"" + name.toUtf8().replace("\"", "\"\"") + "\",\"" + street.toUtf8() +
               "\",Z\xC3\xBCrich," + QByteArray::number(8000 + i) + ",r" + QByteArray::number(i) +
               "@example.org\r\n";
        names.push_back(name.split(u' '));
    }
    const QString data = File(QStringLiteral("addresses.csv"));
    WriteBytes(data, csv);
    const QString pdf = File(QStringLiteral("addresses.pdf"));
    const TRun run = qmtool({QStringLiteral("print"), design, QStringLiteral("--data"), data,
                             QStringLiteral("--pdf"), pdf});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out),
             QStringLiteral("95 labels (95 records x 1) on 4 pages to %1\n").arg(pdf));
    QVERIFY(run.err.isEmpty() || !run.err.contains("rows"));

    qm::TPrintJob job;
    job.SetGeometry(printtest::Layout3x10(), qm::TFineTuning{});
    std::map<int, QStringList> labels; // label number -> its words in reading order
    for (const printtest::TPdfWord& w : printtest::PdfWords(pdf))
        for (int p = 0; p < job.PositionCount(); ++p)
            if (job.LabelBox(p % 3, p / 3).contains(w.Box.center()))
                labels[w.Page * 30 + p] << w.Text;
    QCOMPARE(int(labels.size()), 95);
    for (int k = 0; k < 95; ++k) {
        const int i = k + 1;
        QStringList expected = names[std::size_t(k)];
        expected << QString::number(i) << (i % 7 == 0 ? QStringLiteral("High") : QStringLiteral("Main"))
                 << QStringLiteral("St");
        if (i % 7 == 0)
            expected << QStringLiteral("Flat") << QStringLiteral("2");
        expected << QStringLiteral("Z\u00fcrich") << QString::number(8000 + i);
        QCOMPARE(labels[k], expected);
    }

    // Each label's code, cut out of its page, scans to its own record.
    const QString png = File(QStringLiteral("label.png"));
    for (int page = 0; page < 4; ++page) {
        const QImage sheet = printtest::RasterisePdfPage(pdf, page + 1, m_dir.path());
        for (int p = 0; p < 30 && page * 30 + p < 95; ++p) {
            const QRectF box = job.LabelBox(p % 3, p / 3);
            const double dpi = printtest::Dpi;
            QVERIFY(sheet.copy(QRectF(box.topLeft() * dpi, box.size() * dpi).toRect()).save(png));
            const QString scanned = printtest::RunTool(
                QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
            QCOMPARE(scanned.trimmed(), QStringLiteral("r%1@example.org").arg(page * 30 + p + 1));
        }
    }
}

// A design without fields prints the same bytes with a data source as
// without one, and a design with fields prints them as typed without data.
void TestMerge::withoutFieldsSamePdf()
{
    const QString design = File(QStringLiteral("plain.qm"));
    const QString fielded = File(QStringLiteral("fielded.qm"));
    {
        TSurface s;
        s.Add<TGPLabel>(5, 5, 150, 24)->SetCaption(QStringLiteral("Plain text"));
        auto* counter = s.Add<TGCounterLabel>(5, 30, 150, 24);
        counter->SetTextBefore(QStringLiteral("No. "));
        s.Add<TGMultiLineLabel>(5, 60, 150, 40)->SetItems(Lines({"First line", "Second line"}));
        auto* code = s.Add<TGBarcode>(160, 5, 70, 70);
        code->SetSymbology(qm::bcQRCode);
        code->SetData(QStringLiteral("https://example.org"));
        s.Add<TGLabelShapes>(160, 80, 40, 20);
        qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, design, qm::DefaultLabelLayout());
        s.Add<TGPLabel>(5, 100, 150, 24)->SetCaption(QStringLiteral("{{Name}} {{{{x"));
        qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, fielded, qm::DefaultLabelLayout());
    }
    const QString csv = File(QStringLiteral("six.csv"));
    WriteBytes(csv, "Unused\n1\n2\n3\n4\n5\n6\n");
    const QString plainPdf = File(QStringLiteral("plain.pdf"));
    const QString mergedPdf = File(QStringLiteral("merged.pdf"));
    QCOMPARE(qmtool({QStringLiteral("print"), design, QStringLiteral("--labels"),
                     QStringLiteral("6"), QStringLiteral("--pdf"), plainPdf},
                    0, FixedHashSeed())
                 .exitCode,
             0);
    QCOMPARE(qmtool({QStringLiteral("print"), design, QStringLiteral("--data"), csv,
                     QStringLiteral("--pdf"), mergedPdf},
                    0, FixedHashSeed())
                 .exitCode,
             0);
    const QByteArray plain = WithoutDate(ReadBytes(plainPdf));
    QVERIFY(plain.size() > 1000);
    QCOMPARE(WithoutDate(ReadBytes(mergedPdf)), plain);

    const QString typedPdf = File(QStringLiteral("typed.pdf"));
    QCOMPARE(qmtool({QStringLiteral("print"), fielded, QStringLiteral("--labels"),
                     QStringLiteral("1"), QStringLiteral("--pdf"), typedPdf})
                 .exitCode,
             0);
    QVERIFY(printtest::RunTool(QStringLiteral("pdftotext"), {typedPdf, QStringLiteral("-")})
                .contains(QStringLiteral("{{Name}} {{{{x")));
}

void TestMerge::missingFieldsAndBadData()
{
    const QString design = File(QStringLiteral("phone.qm"));
    {
        TSurface s;
        s.Add<TGPLabel>(5, 5, 150, 24)->SetCaption(QStringLiteral("{{Name}} {{Phone}}"));
        qm::TGLabelObjectFiler().WriteLabelFile(&s.panel, design, qm::DefaultLabelLayout());
    }
    const QString csv = File(QStringLiteral("names.csv"));
    WriteBytes(csv, "Name\nAnn\nBo\n");
    const QString pdf = File(QStringLiteral("phone.pdf"));
    const QStringList args{QStringLiteral("print"), design, QStringLiteral("--data"), csv,
                           QStringLiteral("--pdf"), pdf};
    const TRun stopped = qmtool(args);
    QCOMPARE(stopped.exitCode, 1);
    QVERIFY(QString::fromUtf8(stopped.err)
                .contains(QStringLiteral("The field {{Phone}} has no column in the data file.")));
    QVERIFY(!QFile::exists(pdf));

    const TRun goneOn = qmtool(args + QStringList{QStringLiteral("--allow-missing-fields")});
    QCOMPARE(goneOn.exitCode, 0);
    const QString text =
        printtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Ann")) && text.contains(QStringLiteral("Bo")));
    QVERIFY(!text.contains(QStringLiteral("Phone")));
    QVERIFY(QFile::remove(pdf));

    WriteBytes(csv, QByteArray("Name\nAnn\0", 9));
    const TRun binary = qmtool(args);
    QCOMPARE(binary.exitCode, 1);
    QCOMPARE(binary.LastErrorLine(),
             QStringLiteral("The data file \"names.csv\" is not a text file."));
    QVERIFY(!QFile::exists(pdf));

    const TRun misuse = qmtool({QStringLiteral("print"), design, QStringLiteral("--copies"),
                                QStringLiteral("2"), QStringLiteral("--pdf"), pdf});
    QCOMPARE(misuse.exitCode, 2);
    const TRun noName = qmtool({QStringLiteral("print"), design, QStringLiteral("--data"),
                                QString(), QStringLiteral("--pdf"), pdf});
    QCOMPARE(noName.exitCode, 2);
    QVERIFY(!QFile::exists(pdf));
}

// The data file is cut after the first label is placed: the run is
// abandoned (no PDF) and says why, however far it got.
void TestMerge::dataCutDuringRun()
{
    printtest::FreshPrintingStart();
    const QString csv = File(QStringLiteral("cut.csv"));
    WriteBytes(csv, "Name\nAnn\nBo\nCy\n");
    TSurface s;
    s.Add<TGPLabel>(5, 5, 150, 24)->SetCaption(QStringLiteral("{{Name}}"));
    const TMergeRecord own = Record({"Name"}, {"Shown"}, 7);
    s.panel.SetMergeRecord(&own);
    for (TGGraphicControl* o : s.panel.LabelObjects())
        o->Zoom = 1.0f;

    TCsvReader data;
    QVERIFY(data.Open(csv));
    const qm::TLabelLayout layout = printtest::Layout3x10();
    qm::TPrintJob job;
    job.SetGeometry(layout, qm::TFineTuning{});
    job.Data = &data;
    job.LabelsToPrint = 3;
    const QString pdf = File(QStringLiteral("cut.pdf"));
    qm::TReportPrinter report;
    report.SetOutputFileName(pdf);
    report.SetSheetInches(QSizeF(layout.PageWidth, layout.PageHeight));
    const bool stop = false;
    int placed = 0;
    report.OnPrint = [&](qm::TReport& r) {
        placed = job.PrintLabels(r, s.panel, stop, [&]() { QFile::resize(csv, 8); });
    };
    QVERIFY(!report.Execute());
    QVERIFY(placed >= 1);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(data.Failed());
    QCOMPARE(data.Error(), QStringLiteral("The data file \"cut.csv\" changed or went away while "
                                          "it was being read."));
    // The panel shows its own record again.
    QVERIFY(s.panel.MergeRecord() && *s.panel.MergeRecord() == own);
}

QM_TEST_MAIN(TestMerge)
#include "tst_merge.moc"
