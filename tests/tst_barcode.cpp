// The barcode object as the user gets it: every symbology printed through the
// CUPS PDF queue, rasterised at 300 and 150 pixels per inch and decoded back
// by independent decoders (zbarimg for the 1D codes and QR Code, a helper on
// libzxing for Data Matrix, PDF417 and Aztec); data that does not encode
// (the dialog's message, the framed box on screen, nothing printed and one
// notice for the run); the four angles; vectors and text in the PDF, no
// image; screen and paper agreeing on where the code lies; files that
// round-trip byte for byte and a damaged record refused; one encode per
// change.
#include "PdfTestSupport.h"
#include "PrintingTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"
#include "ToolCommandSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGBarcode.h"
#include "objects/TGetBarcode.h"
#include "platform/Screen.h"
#include "platform/TDialogButtonBar.h"
#include "printing/PrinterChoice.h"
#include "printing/TLabelPrinter.h"
#include "printing/TLabelPrintPrep.h"
#include "report/TReportPrinter.h"
#include "tool/PrintCommand.h"
#include "tool/ToolCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>

using namespace qm;
using namespace printtest;

namespace {

using qmtest::TToolRun;

TToolRun Tool(const QStringList& args)
{
    return qmtest::RunQmtool(args);
}

// One label filling a Letter sheet inside half-inch margins, so that a
// design's pixel positions are inches from the margin at 96 per inch.
TLabelLayout SheetLayout(int down = 1)
{
    TLabelLayout l = Layout3x10();
    l.LayoutName = QStringLiteral("sheet");
    l.NumberAcross = 1;
    l.NumberDown = down;
    l.LabelWidth = 7.5;
    l.LabelHeight = 10.0 / down;
    l.TopMargin = 0.5;
    l.LeftMargin = 0.5;
    l.HorizontalPitch = 7.5;
    l.VerticalPitch = 10.0 / down;
    return l;
}

struct TCode
{
    int Symbology;
    QString Data;
    QRect Bounds; // design pixels at 96 per inch, as the code lies turned
    int Angle = 0;
};

void WriteDesign(const QString& fileName, const std::vector<TCode>& codes,
                 const TLabelLayout& layout)
{
    TComponent owner;
    TGQuillmarkPanel panel(&owner);
    int n = 0;
    for (const TCode& c : codes) {
        auto* b = new TGBarcode(&owner);
        b->SetName(QStringLiteral("Barcode%1").arg(++n));
        b->SetParent(&panel);
        b->SetSymbology(TBarcodeSymbology(c.Symbology));
        b->SetData(c.Data);
        b->SetAngle(c.Angle);
        b->SetBounds(c.Bounds.x(), c.Bounds.y(), c.Bounds.width(), c.Bounds.height());
        b->Loaded();
    }
    TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

// The area of a design rectangle on a page read back at dpi (label at the
// half-inch margin), grown by a quarter inch for the quiet zone.
QRect PageArea(const QRect& design, int dpi, double labelTop = 0.5)
{
    const auto px = [dpi](double inches) { return int(std::lround(inches * dpi)); };
    const double grow = 0.25;
    return QRect(
        QPoint(px(0.5 + design.left() / 96.0 - grow), px(labelTop + design.top() / 96.0 - grow)),
        QPoint(px(0.5 + (design.right() + 1) / 96.0 + grow),
               px(labelTop + (design.bottom() + 1) / 96.0 + grow)));
}

bool NeedsZxing(int symbology)
{
    return symbology == bcDataMatrix || symbology == bcPDF417 || symbology == bcAztec;
}

// What the decoder finds in a picture: zbarimg --raw for zbar's
// symbologies, the libzxing helper for the others. One entry per code.
QStringList Decode(const QImage& picture, int symbology, const QString& workDir)
{
    if (!NeedsZxing(symbology))
        return ZbarDecode(picture, workDir);
    static int serial = 0;
    const QString file = QDir(workDir).filePath(QStringLiteral("decode-%1.png").arg(++serial));
    picture.save(file);
    QStringList found;
    for (const QString& line :
         RunTool(QStringLiteral(QM_ZXING_DECODE_EXE), {file}).split(u'\n', Qt::SkipEmptyParts))
        found << line.section(u':', 1);
    QFile::remove(file);
    return found;
}

// The fifteen symbologies: the data typed and what a decoder reads back
// (retail decoders give UPC-A and UPC-E as the EAN-13 they stand for and
// add the check digits the data left out; GS1 data reads back without brackets).
struct TTableRow
{
    const char* Name;
    int Symbology;
    const char* Data;
    const char* Decoded;
};
const TTableRow kTable[] = {
    {"Code 128", bcCode128, "Quillmark-128", "Quillmark-128"},
    {"Code 39", bcCode39, "CODE39-42", "CODE39-42"},
    {"Code 93", bcCode93, "CODE93 X", "CODE93 X"},
    {"Codabar", bcCodabar, "A123456B", "A123456B"},
    {"EAN-13", bcEAN13, "400638133393", "4006381333931"},
    {"EAN-8", bcEAN8, "96385074", "96385074"},
    {"UPC-A", bcUPCA, "036000291452", "0036000291452"},
    {"UPC-E", bcUPCE, "01234565", "0012345000065"},
    {"ITF-14", bcITF14, "1001234567890", "10012345678902"},
    {"GS1-128", bcGS1128, "[01]09501101530003", "0109501101530003"},
    {"DataBar", bcDataBar, "0950110153000", "0109501101530003"},
    {"QR Code", bcQRCode, "https://example.org/l?id=42", "https://example.org/l?id=42"},
    {"Data Matrix", bcDataMatrix, "DM-0042 shelf 7", "DM-0042 shelf 7"},
    {"PDF417", bcPDF417, "PDF417 label 42", "PDF417 label 42"},
    {"Aztec", bcAztec, "Aztec label 42", "Aztec label 42"},
};

bool HaveQueue()
{
    return QPrinterInfo::availablePrinterNames().contains(SpoolQueue);
}

// The dark ink inside an object's box on a rendered panel.
QRect PanelInk(const QImage& image, const QRect& bounds)
{
    return InkBox(image, bounds);
}

} // namespace

class TestBarcode : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString File(const QString& name) const { return m_dir.filePath(name); }

    QString m_tablePdf;
    std::map<int, QRect> m_tableBounds;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Screen().SetPixelsPerInch(96);
        RegisterLabelObjects();
    }

    // Every symbology printed through the spooler on one sheet, read back
    // at 300 and at 150 pixels per inch.
    void everySymbologyPrintsAndDecodes_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("decoded");
        for (const TTableRow& row : kTable)
            QTest::newRow(row.Name)
                << row.Symbology << QString::fromUtf8(row.Data) << QString::fromUtf8(row.Decoded);
    }
    void everySymbologyPrintsAndDecodes()
    {
        QFETCH(int, symbology);
        QFETCH(QString, data);
        QFETCH(QString, decoded);
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        if (m_tablePdf.isEmpty()) {
            // One job for the whole table, made at the first row.
            std::vector<TCode> codes;
            for (int i = 0; i < int(std::size(kTable)); ++i) {
                const int s = kTable[i].Symbology;
                const bool square = s == bcQRCode || s == bcDataMatrix || s == bcAztec;
                const QRect bounds(10 + (i % 3) * 240, 10 + (i / 3) * 190, square ? 150 : 210,
                                   square ? 150 : 120);
                codes.push_back({s, QString::fromUtf8(kTable[i].Data), bounds});
                m_tableBounds[s] = bounds;
            }
            const QString design = File(QStringLiteral("table.qm"));
            WriteDesign(design, codes, SheetLayout());
            const TFileSet before = PdfFilesIn(CupsPdfFolders());
            const TToolRun run = Tool({"print", design, "--printer", SpoolQueue, "--labels", "1"});
            QCOMPARE(run.Status, 0);
            QCOMPARE(run.Err, QString());
            const int job =
                QRegularExpression(QStringLiteral("job (\\d+)")).match(run.Out).captured(1).toInt();
            QVERIFY(job > 0);
            m_tablePdf =
                TakeJobPdf(before, job, TLabelPrinter::JobTitle, File(QStringLiteral("table.pdf")));
            QVERIFY(!m_tablePdf.isEmpty());
        }
        QVERIFY(m_tableBounds.count(symbology));
        for (const int dpi : {300, 150}) {
            const QImage page = RasterisePdfPage(m_tablePdf, 1, m_dir.path(), dpi);
            QVERIFY(!page.isNull());
            const QImage code = page.copy(PageArea(m_tableBounds[symbology], dpi));
            QCOMPARE(Decode(code, symbology, m_dir.path()), QStringList{decoded});
        }
    }

    // The table's PDF holds the bars as vectors and the text as text: no
    // picture at all, from the spooler or in a PDF file, and the file's
    // human-readable lines can be extracted (the spooler's PDF keeps the
    // glyphs, but as a font of its own making).
    void printedCodesAreVectorsAndText()
    {
        if (m_tablePdf.isEmpty())
            QSKIP("needs the table printed through the spooler");
        QCOMPARE(PdfPictures(m_tablePdf), QStringList());
        const QString pdf = File(QStringLiteral("table-file.pdf"));
        QCOMPARE(
            Tool({"print", File(QStringLiteral("table.qm")), "--pdf", pdf, "--labels", "1"}).Status,
            0);
        QCOMPARE(PdfPictures(pdf), QStringList());
        const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Quillmark-128")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(01)09501101530003")), qPrintable(text));
    }

    // Each angle turns the code inside a box whose sides swap, and the
    // turned code still reads back.
    void fourAnglesDecode_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("data");
        QTest::newRow("Code 128") << int(bcCode128) << "ANGLE-128";
        QTest::newRow("QR Code") << int(bcQRCode) << "angle QR";
        QTest::newRow("Data Matrix") << int(bcDataMatrix) << "angle DM";
    }
    void fourAnglesDecode()
    {
        QFETCH(int, symbology);
        QFETCH(QString, data);
        std::vector<TCode> codes;
        const int angles[] = {0, 90, 180, 270};
        for (int i = 0; i < 4; ++i)
            codes.push_back({symbology, data,
                             QRect(10 + (i % 2) * 300, 10 + (i / 2) * 300, i % 2 ? 120 : 220,
                                   i % 2 ? 220 : 120),
                             angles[i]});
        const QString design = File(QStringLiteral("angles.qm"));
        WriteDesign(design, codes, SheetLayout());
        const QString pdf = File(QStringLiteral("angles.pdf"));
        const TToolRun run = Tool({"print", design, "--pdf", pdf, "--labels", "1"});
        QCOMPARE(run.Status, 0);
        const QImage page = RasterisePdfPage(pdf, 1, m_dir.path());
        TComponent owner;
        TGQuillmarkPanel panel(&owner);
        TLabelLayout layout;
        bool hasLayout = false;
        const auto objects =
            TGLabelObjectFiler().ReadAnyFile(&owner, &panel, design, layout, hasLayout);
        QCOMPARE(int(objects.size()), 4);
        for (int i = 0; i < 4; ++i) {
            const QRect b = objects[std::size_t(i)]->BoundsRect();
            const QRect area = PageArea(b, Dpi);
            const QRect ink = InkBox(page, area);
            QVERIFY(!ink.isEmpty());
            if (symbology == bcCode128)
                QCOMPARE(ink.width() > ink.height(), angles[i] % 180 == 0);
            QCOMPARE(Decode(page.copy(area), symbology, m_dir.path()), QStringList{data});
        }
    }

    // Data a symbology cannot hold: the dialog says why as it is typed and
    // keeps Ok; the design shows a framed box; printing leaves the object
    // out and says so once for the run, however many labels meet it.
    void invalidData_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in EAN-13") << int(bcEAN13) << "40063813339X"
                                           << "Invalid character in data (digits only)";
        QTest::newRow("wrong EAN-13 check digit")
            << int(bcEAN13) << "4006381333932"
            << "Error 275: Invalid check digit '2', expecting '1'";
        QTest::newRow("EAN-13 of 8 digits") << int(bcEAN13) << "12345678"
                                            << "EAN-13 needs 12 digits, or 13 with the check digit";
        QTest::newRow("wrong ITF-14 check digit") << int(bcITF14) << "10012345678901"
                                                  << "Invalid check digit '1', expecting '2'";
        QTest::newRow("empty Code 128") << int(bcCode128) << ""
                                        << "Error 778: No input data";
        QTest::newRow("Codabar without start")
            << int(bcCodabar) << "123456"
            << "Error 358: Does not begin with \"A\", \"B\", \"C\" or \"D\"";
        QTest::newRow("too long for QR")
            << int(bcQRCode) << QString(7100, u'8')
            << "Error 561: Input too long for selected error correction level";
        QTest::newRow("too long for any symbol")
            << int(bcDataMatrix) << QString(9000, u'x') << "Input too long";
    }
    void invalidData()
    {
        QFETCH(int, symbology);
        QFETCH(QString, data);
        QFETCH(QString, message);

        // The dialog, typed into.
        {
            TGetBarcode dialog;
            dialog.show();
            dialog.SymbologyCombo->setCurrentIndex(symbology);
            dialog.DataEdit->clear();
            if (data.size() < 100)
                QTest::keyClicks(dialog.DataEdit, data);
            else
                dialog.DataEdit->setText(data);
            QCOMPARE(dialog.MessageLabel->text(), message);
            QVERIFY(dialog.ButtonBar->OKButton->isEnabled());
            // Mended data clears the message.
            dialog.DataEdit->setText(TBarcodeSymbol::SampleData(symbology));
            QCOMPARE(dialog.MessageLabel->text(), QString());
        }

        // The design: a framed box, no bars.
        qmtest::TSurface surface;
        auto* b = surface.Add<TGBarcode>(20, 20, 200, 100);
        b->SetSymbology(TBarcodeSymbology(symbology));
        b->SetData(data);
        QVERIFY(!b->Symbol().Valid());
        QCOMPARE(b->Symbol().Message(), message);
        const QImage image = surface.Image();
        for (int y = 21; y < 119; ++y)
            QVERIFY2(Dark(image.pixel(20, y)) && Dark(image.pixel(219, y)),
                     qPrintable(QString::number(y)));
        QVERIFY(!InkBox(image, QRect(30, 30, 180, 80)).isEmpty()); // the reason

        // Printing: three labels, a valid code beside the invalid one.
        const TLabelLayout layout = SheetLayout(3);
        const QString design = File(QStringLiteral("invalid.qm"));
        WriteDesign(design,
                    {{symbology, data, QRect(10, 10, 200, 100)},
                     {bcCode128, "fine", QRect(400, 10, 200, 100)}},
                    layout);
        const QString pdf = File(QStringLiteral("invalid.pdf"));
        const TToolRun run = Tool({"print", design, "--pdf", pdf, "--labels", "3"});
        QCOMPARE(run.Status, 0);
        TComponent owner;
        TGQuillmarkPanel panel(&owner);
        TLabelLayout read;
        bool hasLayout = false;
        const auto objects =
            TGLabelObjectFiler().ReadAnyFile(&owner, &panel, design, read, hasLayout);
        QVERIFY(!objects.empty());
        const QString notice =
            QStringLiteral("Barcode %1 could not be encoded and was not printed: %2\n")
                .arg(objects.front()->Name(),
                     QString(message).remove(QRegularExpression(QStringLiteral("^Error \\d+: "))));
        QCOMPARE(run.Err, notice);
        const QImage page = RasterisePdfPage(pdf, 1, m_dir.path());
        for (int label = 0; label < 3; ++label) {
            const double top = 0.5 + label * layout.VerticalPitch;
            QVERIFY(InkBox(page, PageArea(QRect(10, 10, 200, 100), Dpi, top)).isEmpty());
            QCOMPARE(Decode(page.copy(PageArea(QRect(400, 10, 200, 100), Dpi, top)), bcCode128,
                            m_dir.path()),
                     QStringList{QStringLiteral("fine")});
        }
    }

    // The print status window of a run through the spooler says once which
    // barcode was left out, under the outcome, however many labels met it.
    void printStatusNamesTheLeftOutCodeOnce()
    {
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        SetCurrentPrinterName(SpoolQueue);
        TLabelPrintPrep d;
        d.SetLayout(Layout3x10());
        auto* b = new TGBarcode(d.LabelOwner());
        b->SetName(QStringLiteral("Shelf"));
        b->SetParent(d.LabelPanel);
        b->SetBounds(4, 4, 120, 60);
        b->SetSymbology(bcEAN13);
        b->SetData(QStringLiteral("4006381333932"));
        b->Loaded();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.sNumberOfLabelsToPrint->setValue(6);
        QString status;
        int job = -1;
        TWhen ended([&] { return d.StatusWindow() && d.StatusWindow()->RunEnded(); },
                    [&] {
                        status = d.StatusWindow()->RStatusLabel->text();
                        job = d.StatusWindow()->LabelReportPrinter->JobId();
                        QTest::mouseClick(d.StatusWindow()->CancelButton, Qt::LeftButton);
                    });
        const TFileSet before = PdfFilesIn(CupsPdfFolders());
        QTest::mouseClick(d.PrintNow, Qt::LeftButton);
        QVERIFY(ended.Done());
        QCOMPARE(status,
                 QStringLiteral(
                     "\nLabel Print Completed!\nBarcode Shelf could not be encoded and was not "
                     "printed: Invalid check digit '2', expecting '1'"));
        // Nothing of it reached the paper.
        const QString pdf =
            TakeJobPdf(before, job, TLabelPrinter::JobTitle, File(QStringLiteral("status.pdf")));
        QVERIFY(!pdf.isEmpty());
        const QImage page = RasterisePdfPage(pdf, 1, m_dir.path());
        QVERIFY(InkBox(page, QRect(0, 0, page.width(), page.height())).isEmpty());
    }

    // Where the code lies: the bars on screen at 100 % and on paper at
    // 300 dpi cover the same box, within a module (paper rounds modules to
    // whole dots) and a screen pixel.
    void screenAndPaperAgreeOnTheBox_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("angle");
        QTest::newRow("Code 128") << int(bcCode128) << "AGREE" << 0;
        QTest::newRow("Code 128 turned") << int(bcCode128) << "AGREE" << 90;
        QTest::newRow("QR Code") << int(bcQRCode) << "agree on the box" << 0;
        QTest::newRow("PDF417") << int(bcPDF417) << "agree" << 0;
    }
    void screenAndPaperAgreeOnTheBox()
    {
        QFETCH(int, symbology);
        QFETCH(QString, data);
        QFETCH(int, angle);
        const QRect bounds(30, 20, 230, 130);
        qmtest::TSurface surface(400, 300);
        auto* b = surface.Add<TGBarcode>(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        b->SetSymbology(TBarcodeSymbology(symbology));
        b->SetData(data);
        b->SetAngle(angle);
        const QRect shown = PanelInk(surface.Image(), b->BoundsRect());
        QVERIFY(!shown.isEmpty());
        const double module =
            1.0 / 96 *
            (b->Symbol().Size().width() > 0
                 ? b->ShownCodeRect().width() /
                       (angle % 180 ? b->Symbol().Size().height() : b->Symbol().Size().width())
                 : 0);

        const QString design = File(QStringLiteral("agree.qm"));
        WriteDesign(design, {{symbology, data, b->BoundsRect(), angle}}, SheetLayout());
        const QString pdf = File(QStringLiteral("agree.pdf"));
        QCOMPARE(Tool({"print", design, "--pdf", pdf, "--labels", "1"}).Status, 0);
        const QImage page = RasterisePdfPage(pdf, 1, m_dir.path());
        const QRect printed = InkBox(page, PageArea(b->BoundsRect(), Dpi));
        QVERIFY(!printed.isEmpty());
        const double slack = module + 1.5 / 96;
        const auto screenInches = [](int px) { return px / 96.0; };
        const auto paperInches = [](int px) { return px / double(Dpi) - 0.5; };
        const QString why =
            QStringLiteral("screen %1,%2 %3x%4 px, paper %5,%6 %7x%8 at 300, slack %9 in")
                .arg(shown.x())
                .arg(shown.y())
                .arg(shown.width())
                .arg(shown.height())
                .arg(printed.x())
                .arg(printed.y())
                .arg(printed.width())
                .arg(printed.height())
                .arg(slack);
        QVERIFY2(std::abs(screenInches(shown.left()) - paperInches(printed.left())) <= slack,
                 qPrintable(why));
        QVERIFY2(std::abs(screenInches(shown.top()) - paperInches(printed.top())) <= slack,
                 qPrintable(why));
        QVERIFY2(std::abs(screenInches(shown.right() + 1) - paperInches(printed.right() + 1)) <=
                     slack,
                 qPrintable(why));
        QVERIFY2(std::abs(screenInches(shown.bottom() + 1) - paperInches(printed.bottom() + 1)) <=
                     slack,
                 qPrintable(why));
    }

    // Files: every property away from its default round-trips byte for
    // byte through a read and a write; a default barcode stores none of its
    // own properties; a damaged value is refused with the reader's message.
    void filesRoundTripAndDamageIsRefused()
    {
        TComponent owner;
        TGQuillmarkPanel panel(&owner);
        auto* plain = new TGBarcode(&owner);
        plain->SetName(QStringLiteral("Component0")); // the names a panel gives

        plain->SetParent(&panel);
        plain->Loaded();
        auto* b = new TGBarcode(&owner);
        b->SetName(QStringLiteral("Component1"));
        b->SetParent(&panel);
        b->SetSymbology(bcAztec);
        b->SetData(QStringLiteral("Grüße – 42"));
        b->SetShowText(false);
        b->SetBarColor(0x112233);
        b->SetBackColor(0x00FFFF);
        b->SetTransparent(true);
        b->SetErrorLevel(elHigh);
        b->SetAngle(270);
        b->Loaded();
        const QString file = File(QStringLiteral("round.qm"));
        TGLabelObjectFiler().WriteLabelFile(&panel, file, SheetLayout());
        const QString again = File(QStringLiteral("again.qm"));
        QCOMPARE(Tool({"resave", file, again}).Status, 0);
        QCOMPARE(qmtest::ReadBytes(again), qmtest::ReadBytes(file));

        const TToolRun dump = Tool({"dump", file});
        QCOMPARE(dump.Status, 0);
        for (const char* expected :
             {"\"Symbology\": \"bcAztec\"", "\"ErrorLevel\": \"elHigh\"", "\"Angle\": 270",
              "\"ShowText\": \"False\"", "\"Transparent\": \"True\""})
            QVERIFY2(dump.Out.contains(QLatin1String(expected)), qPrintable(dump.Out));

        // The plain object's record ends at its size: nothing of its own.
        bool selfContained = false;
        QByteArray record;
        TGLabelObjectFiler::AppendObjectRecord(record, plain, selfContained);
        for (const char* name : {"Symbology", "Data", "ShowText", "BarColor", "BackColor",
                                 "Transparent", "ErrorLevel", "Angle"})
            QVERIFY2(!record.contains(name), name);

        QByteArray bytes = qmtest::ReadBytes(file);
        const qsizetype at = bytes.indexOf("bcAztec");
        QVERIFY(at > 0);
        bytes.replace(at, 7, "bcAztex");
        const QString damaged = File(QStringLiteral("damaged.qm"));
        qmtest::WriteBytes(damaged, bytes);
        const TToolRun refused = Tool({"dump", damaged});
        QVERIFY(refused.Status != 0);
        QVERIFY2(refused.Err.contains(QStringLiteral("Invalid property value")),
                 qPrintable(refused.Err));
    }

    // The code is encoded once per change of what it depends on: paints,
    // zooms, colour changes and printed labels reuse it.
    void oneEncodePerChange()
    {
        qmtest::TSurface surface;
        auto* b = surface.Add<TGBarcode>(10, 10, 150, 80);
        b->SetSymbology(bcQRCode);
        surface.Image();
        const int first = b->EncodeCount();
        surface.panel.SetZoom(1.5f);
        surface.Image();
        b->SetBarColor(0x800000);
        b->SetAngle(90);
        b->SetErrorLevel(elMedium); // unchanged
        surface.Image();
        const QImage printed = PrintedPage([&](TReport& r) {
            for (int i = 0; i < 5; ++i)
                b->PrintObject(r, 0.5, 0.5 + i);
        });
        QVERIFY(!InkBox(printed, QRect(0, 0, printed.width(), printed.height())).isEmpty());
        QCOMPARE(b->EncodeCount(), first);
        b->SetData(QStringLiteral("another"));
        surface.Image();
        b->SetErrorLevel(elHigh);
        surface.Image();
        QCOMPARE(b->EncodeCount(), first + 2);
    }

    // The dialog shows the object's values, its sample follows what is
    // typed, and Ok hands back every value.
    void dialogPresetsAndHandsBack()
    {
        qmtest::TSurface surface;
        auto* b = surface.Add<TGBarcode>(10, 10, 150, 80);
        qmtest::WhenDialogShown<TGetBarcode>([](TGetBarcode* d) {
            QCOMPARE(d->SymbologyCombo->currentText(), QStringLiteral("Code 128"));
            QCOMPARE(d->DataEdit->text(), TGBarcode::DefaultData);
            QVERIFY(!d->ErrorLevelCombo->isEnabled());
            d->SymbologyCombo->setCurrentIndex(bcQRCode);
            QVERIFY(d->ErrorLevelCombo->isEnabled());
            d->DataEdit->selectAll();
            QTest::keyClicks(d->DataEdit, QStringLiteral("typed"));
            QVERIFY(d->SampleSymbol().Valid());
            d->ErrorLevelCombo->setCurrentIndex(elQuartile);
            d->AngleCombo->setCurrentIndex(2);
            QTest::mouseClick(d->ButtonBar->OKButton, Qt::LeftButton);
        });
        QVERIFY(b->EditBarcode());
        QCOMPARE(b->Symbology(), bcQRCode);
        QCOMPARE(b->Data(), QStringLiteral("typed"));
        QCOMPARE(b->ErrorLevel(), elQuartile);
        QCOMPARE(b->Angle(), 180);
        QCOMPARE(b->BoundsRect().size(), QSize(150, 80)); // a half turn keeps the box
    }
};

QM_TEST_MAIN_WITH(TestBarcode, qmtest::WithPdfQueueAsDefault())
#include "tst_barcode.moc"
