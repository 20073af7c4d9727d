// Print output beyond the design: label outlines in the stock's shape and
// crop marks in the sheet's margins, mirrored labels, the alignment sheet
// (its centre crosses and 1/32-inch scales, moved by the fine-tuning), the
// PDF page of a stock without a named paper, all read back from real PDFs
// at 600 dpi; and the print dialog's "PDF file…" choice, which writes what
// the printer gets, remembers its folder, asks before replacing a file and
// keeps the print options in the preferences. The fine-tuning dialog's
// alignment sheet goes through the CUPS queue QuillmarkPDF (skipped without it).
// A stock's shape code reads the same wherever the label is drawn.
#include "PrintingTestSupport.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "ToolCommandSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "platform/Component.h"
#include "platform/IniFile.h"
#include "platform/TSpinButton.h"
#include "printing/PrinterChoice.h"
#include "printing/PrintOptions.h"
#include "printing/TLabelPrinter.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPreviewForm.h"
#include "printing/TPrintFineTune.h"
#include "printing/TPrintJob.h"
#include "shell/TQMMainScreen.h"
#include "report/TFilePreview.h"
#include "report/TReportPrinter.h"
#include "surface/TGQuillmarkPanel.h"
#include "tool/PrintCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QToolButton>

using namespace qm;
using namespace printtest;

namespace {

// Pages are measured at 600 dpi; the marks are at most a device pixel wide.
constexpr int Fine = 600;
constexpr double Step = 1.0 / 32;

double F(double inches)
{
    return inches * Fine;
}

bool Inked(QRgb c)
{
    return qGray(c) < 200;
}

int RunTool(const QStringList& args, QString* err = nullptr)
{
    QString out, errors;
    QTextStream o(&out), e(&errors);
    const int status = qmtool::PrintCommand(QStringList{QStringLiteral("print")} + args, o, e);
    e.flush();
    if (err)
        *err = errors;
    return status;
}

// A label file: a black box in the label's top-left part (48 x 24 design
// pixels at 8, 8) and, with a caption, a probe printing it as text further
// right, so that nothing of the design is symmetric.
void WriteDesign(const QString& file, const TLabelLayout& layout, bool withDesign = true,
                 const QString& caption = QString())
{
    TComponent owner;
    TGQuillmarkPanel panel(&owner);
    if (withDesign) {
        auto* box = new TGLabelShapes(&owner);
        box->SetName(QStringLiteral("Box"));
        box->SetParent(&panel);
        box->SetBounds(8, 8, 48, 24);
        box->Brush().SetColor(clBlack);
        box->Loaded();
    }
    if (!caption.isEmpty()) {
        auto* probe = new TProbe(&owner);
        probe->SetName(QStringLiteral("Caption"));
        probe->SetParent(&panel);
        probe->SetBounds(80, 10, 6, 6);
        probe->SetCaption(caption);
    }
    TGLabelObjectFiler().WriteLabelFile(&panel, file, layout);
}

// Whether any pixel within `reach` pixels of (x, y) (inches) is inked.
bool InkNear(const QImage& page, double x, double y, int reach = 3)
{
    const QRect area(int(F(x)) - reach, int(F(y)) - reach, 2 * reach + 1, 2 * reach + 1);
    for (int j = area.top(); j <= area.bottom(); ++j)
        for (int i = area.left(); i <= area.right(); ++i)
            if (page.rect().contains(i, j) && Inked(page.pixel(i, j)))
                return true;
    return false;
}

// The centres (pixel-edge coordinates, so x inches sits at F(x)) of the
// inked runs along row y from x1 to x2, or along column x from y1 to y2.
std::vector<double> Runs(const QImage& page, double across, double from, double to, bool alongRow)
{
    std::vector<double> centres;
    const int fixed = int(F(across));
    int start = -1;
    for (int v = int(F(from)); v <= int(F(to)) + 1; ++v) {
        const QPoint p = alongRow ? QPoint(v, fixed) : QPoint(fixed, v);
        const bool ink = v <= int(F(to)) && page.rect().contains(p) && Inked(page.pixel(p));
        if (ink && start < 0)
            start = v;
        if (!ink && start >= 0) {
            centres.push_back((start + v) / 2.0);
            start = -1;
        }
    }
    return centres;
}

std::vector<double> RunsAlongRow(const QImage& page, double y, double x1, double x2)
{
    return Runs(page, y, x1, x2, true);
}

std::vector<double> RunsAlongColumn(const QImage& page, double x, double y1, double y2)
{
    return Runs(page, x, y1, y2, false);
}

QString Join(const std::vector<double>& v)
{
    QStringList s;
    for (double d : v)
        s << QString::number(d, 'f', 1);
    return s.join(QLatin1Char(' '));
}

TLabelLayout Shaped(TLabelLayout l, const QString& shape)
{
    l.LabelShape = shape;
    return l;
}

// The shape of the outline of a label `width` inches wide whose box starts
// at `origin` (pixels) on a picture of `ppi` pixels per inch: ink at the
// corner (square), else along the top edge past a rounded corner's curve
// (rounded), else only around the middle of the top edge (round).
QString OutlineShape(const QImage& image, QPointF origin, double ppi, double width, int reach)
{
    const auto ink = [&](double x, double y) {
        const QPoint at = (origin + QPointF(x, y) * ppi).toPoint();
        for (int j = at.y() - reach; j <= at.y() + reach; ++j)
            for (int i = at.x() - reach; i <= at.x() + reach; ++i)
                if (image.rect().contains(i, j) && Inked(image.pixel(i, j)))
                    return true;
        return false;
    };
    if (!ink(width / 2, 0))
        return QStringLiteral("no outline");
    if (ink(0, 0))
        return QStringLiteral("square");
    return ink(0.17, 0) ? QStringLiteral("rounded") : QStringLiteral("round");
}

bool HaveQueue()
{
    return QPrinterInfo::availablePrinterNames().contains(SpoolQueue);
}

// The checks of an alignment sheet of GridLayout(2, 2) printed with the
// fine-tuning `nudge`: crosses at the (nudged) label centres, and at the
// outer corners of the first and last label 17 ticks 1/32 inch apart with
// their zero on the label's edge. Empty when all hold, else what failed.
QString CheckAlignmentSheet(const QImage& page, const TFineTuning& nudge)
{
    const TLabelLayout l = GridLayout(2, 2);
    const double dx = nudge.LeftMarginNudge * Step;
    const double dy = nudge.TopMarginNudge * Step;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const double cx = l.LeftMargin + c * l.HorizontalPitch + l.LabelWidth / 2 + dx;
            const double cy = l.TopMargin + r * l.VerticalPitch + l.LabelHeight / 2 + dy;
            // The upright arm crossed below the centre, the level arm beside it.
            const std::vector<double> upright = RunsAlongRow(page, cy + 0.08, cx - 0.05, cx + 0.05);
            const std::vector<double> level =
                RunsAlongColumn(page, cx + 0.08, cy - 0.05, cy + 0.05);
            if (upright.size() != 1 || level.size() != 1 || std::abs(upright[0] - F(cx)) > 1 ||
                std::abs(level[0] - F(cy)) > 1)
                return QStringLiteral("cross %1,%2: x at %3, y at %4 for %5, %6")
                    .arg(c)
                    .arg(r)
                    .arg(Join(upright), Join(level))
                    .arg(F(cx))
                    .arg(F(cy));
        }
    const auto ticks = [&](const std::vector<double>& found, double zero, const QString& which) {
        if (found.size() != std::size_t(2 * TPrintJob::ScaleSteps + 1))
            return QStringLiteral("%1: %2 ticks: %3").arg(which).arg(found.size()).arg(Join(found));
        for (std::size_t k = 0; k < found.size(); ++k) {
            const double expected = F(zero + (int(k) - TPrintJob::ScaleSteps) * Step);
            if (std::abs(found[k] - expected) > 1)
                return QStringLiteral("%1: tick %2 at %3, not %4: %5")
                    .arg(which)
                    .arg(int(k) - TPrintJob::ScaleSteps)
                    .arg(found[k])
                    .arg(expected)
                    .arg(Join(found));
        }
        return QString();
    };
    const double reach = TPrintJob::ScaleSteps * Step + 0.02;
    // The ticks point at the corner from baselines 3/8 inch along the edges.
    const double left = l.LeftMargin + dx, top = l.TopMargin + dy;
    const double right = l.LeftMargin + l.HorizontalPitch + l.LabelWidth + dx;
    const double bottom = l.TopMargin + l.VerticalPitch + l.LabelHeight + dy;
    for (const QString& why :
         {ticks(RunsAlongRow(page, top + 0.375 - 0.04, left - reach, left + reach), left,
                QStringLiteral("first label, across")),
          ticks(RunsAlongColumn(page, left + 0.375 - 0.04, top - reach, top + reach), top,
                QStringLiteral("first label, down")),
          ticks(RunsAlongRow(page, bottom - 0.375 + 0.04, right - reach, right + reach), right,
                QStringLiteral("last label, across")),
          ticks(RunsAlongColumn(page, right - 0.375 + 0.04, bottom - reach, bottom + reach), bottom,
                QStringLiteral("last label, down"))})
        if (!why.isEmpty())
            return why;
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(TLabelLayout)
Q_DECLARE_METATYPE(TFineTuning)

class TestPrintOutput : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString File(const QString& name) const { return m_dir.filePath(name); }
    QImage Page(const QString& pdf, int page = 1) const
    {
        return RasterisePdfPage(pdf, page, m_dir.path(), Fine);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A Letter page at 600 dpi is more than the reader's default limit.
        QImageReader::setAllocationLimit(512);
        RegisterLabelObjects();
        RegisterProbe();
    }
    void init() { FreshPrintingStart(); }

    // An empty design printed with outlines and crop marks: a line at each
    // label's edges, its corners as the stock's shape has them, nothing
    // inside or between the labels, and marks in the margins in line with
    // every column's and row's edges, clear of the labels.
    void outlinesAndCropMarks_data()
    {
        QTest::addColumn<TLabelLayout>("layout");
        QTest::addColumn<bool>("squareCorners");
        TLabelLayout round = GridLayout(2, 2);
        round.LabelWidth = round.LabelHeight = 1.25;
        QTest::newRow("square corners") << Shaped(GridLayout(2, 2), "SR") << true;
        QTest::newRow("rounded corners") << Shaped(GridLayout(2, 2), "RR") << false;
        QTest::newRow("round labels") << Shaped(round, "EL") << false;
    }
    void outlinesAndCropMarks()
    {
        QFETCH(TLabelLayout, layout);
        QFETCH(bool, squareCorners);
        const QString design = File(QStringLiteral("marks.qm"));
        const QString pdf = File(QStringLiteral("marks.pdf"));
        WriteDesign(design, layout, false);
        QCOMPARE(
            RunTool({design, "--pdf", pdf, "--nudge", "0,0,0,0", "--outlines", "--crop-marks"}), 0);
        const QImage page = Page(pdf);
        QVERIFY(!page.isNull());
        const TLabelLayout& l = layout;
        const double w = l.LabelWidth, h = l.LabelHeight;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const double x = l.LeftMargin + c * l.HorizontalPitch;
                const double y = l.TopMargin + r * l.VerticalPitch;
                const QString at = QStringLiteral("label %1,%2").arg(c).arg(r);
                for (const QPointF& edge : {QPointF(x, y + h / 2), QPointF(x + w, y + h / 2),
                                            QPointF(x + w / 2, y), QPointF(x + w / 2, y + h)})
                    QVERIFY2(InkNear(page, edge.x(), edge.y()), qPrintable(at + " edge"));
                QCOMPARE(InkNear(page, x, y), squareCorners);
                QCOMPARE(InkNear(page, x + w, y + h), squareCorners);
                QVERIFY2(!InkNear(page, x + w / 2, y + h / 2, int(F(h / 2 - 0.05) * 0.7)),
                         qPrintable(at + " inside"));
            }
        // The gap between the columns and between the rows stays blank.
        const double gapX = l.LeftMargin + (l.LabelWidth + l.HorizontalPitch) / 2;
        const double gapY = l.TopMargin + (l.LabelHeight + l.VerticalPitch) / 2;
        QVERIFY(!InkNear(page, gapX, l.TopMargin + h / 2, int(F(l.HorizontalPitch - w) / 2) - 4));
        QVERIFY(!InkNear(page, l.LeftMargin + w / 2, gapY, int(F(l.VerticalPitch - h) / 2) - 4));

        // Crop marks: above and below the sheet's labels at every column
        // edge, beside them at every row edge, a gap away from the labels.
        const double top = l.TopMargin, left = l.LeftMargin;
        const double bottom = l.TopMargin + l.VerticalPitch + h;
        const double right = l.LeftMargin + l.HorizontalPitch + w;
        const double gap = TPrintJob::CropMarkGap;
        for (int c = 0; c < 2; ++c)
            for (double x : {left + c * l.HorizontalPitch, left + c * l.HorizontalPitch + w}) {
                QVERIFY2(InkNear(page, x, top - gap - 0.1, 2), qPrintable(QString::number(x)));
                QVERIFY2(InkNear(page, x, bottom + gap + 0.1, 2), qPrintable(QString::number(x)));
                QVERIFY(!InkNear(page, x, top - gap / 2, 2));
                QVERIFY(!InkNear(page, x, bottom + gap / 2, 2));
            }
        for (int r = 0; r < 2; ++r)
            for (double y : {top + r * l.VerticalPitch, top + r * l.VerticalPitch + h}) {
                QVERIFY2(InkNear(page, left - gap - 0.1, y, 2), qPrintable(QString::number(y)));
                QVERIFY2(InkNear(page, right + gap + 0.1, y, 2), qPrintable(QString::number(y)));
            }
        // No mark where no edge is: above a label's middle.
        QVERIFY(!InkNear(page, left + w / 2, top - gap - 0.1, 10));
        QVERIFY(!InkNear(page, left - gap - 0.1, top + h / 2, 10));
    }

    // The shape code of a stock is read in one way wherever the label is
    // drawn: exactly, and a code of no shape as rounded corners. The design
    // panel of the main window (after a stock of another shape), qmtool's
    // picture of the panel, the print dialog's preview and qmtool's PDF
    // with outlines all show the same shape, and the code is saved as read.
    void shapeCodesReadAlike_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shape");
        QTest::newRow("RR") << "RR" << "rounded";
        QTest::newRow("SR") << "SR" << "square";
        QTest::newRow("EL") << "EL" << "round";
        QTest::newRow("lower case el") << "el" << "rounded";
        QTest::newRow("lower case sr") << "sr" << "rounded";
        QTest::newRow("empty") << "" << "rounded";
        QTest::newRow("unknown XY") << "XY" << "rounded";
    }
    void shapeCodesReadAlike()
    {
        QFETCH(QString, code);
        QFETCH(QString, shape);
        const TLabelLayout layout = Shaped(GridLayout(2, 2), code);
        const QString design = File(QStringLiteral("shape.qm"));
        WriteDesign(design, layout, false);
        const double w = layout.LabelWidth;
        QStringList seen;

        // The main window, coming from a round stock and from a square one.
        const QString before = File(QStringLiteral("before.qm"));
        for (const char* previous : {"EL", "SR"}) {
            WriteDesign(before, Shaped(layout, QLatin1String(previous)), false);
            auto win = qmtest::StartMainWindow(before);
            win->OpenLabelFile(design);
            QCOMPARE(win->CurrentLayout.LabelShape, code);
            const QImage panel = win->LabelPanel->grab().toImage();
            seen << OutlineShape(panel, QPointF(0, 0), 96, w, 1);
            const QString saved = File(QStringLiteral("saved.qm"));
            win->SaveLabelFile(saved);
            const qmtest::TToolRun dump = qmtest::RunQmtool({QStringLiteral("dump"), saved});
            QVERIFY2(dump.Out.contains(QStringLiteral("\"LabelShape\": \"%1\"").arg(code)),
                     qPrintable(dump.Out.left(600)));
        }

        // qmtool's picture of the design panel.
        const QString png = File(QStringLiteral("shape.png"));
        QCOMPARE(qmtest::RunQmtool({QStringLiteral("render"), design, QStringLiteral("--png"), png})
                     .Status,
                 0);
        seen << OutlineShape(QImage(png).convertToFormat(QImage::Format_RGB32), QPointF(0, 0), 96,
                             w, 1);

        // The print dialog's preview with outlines.
        {
            TLabelPrintPrep d;
            d.SetLayout(layout);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QTest::mouseClick(d.OutlinesCheck, Qt::LeftButton);
            QImage page;
            TWhen preview([] { return ModalOf<TPreviewForm>() != nullptr; },
                          [&] {
                              TPreviewForm* f = ModalOf<TPreviewForm>();
                              page = ReplayPage(*f->FilePreview1->Stream(), 0);
                              QTest::mouseClick(f->CloseButton, Qt::LeftButton);
                          });
            QTest::mouseClick(d.Previewbutton, Qt::LeftButton);
            QVERIFY(preview.Done());
            const double ppi = page.width() / layout.PageWidth;
            seen << OutlineShape(page, QPointF(0.5, 0.5) * ppi, ppi, w, 2);
        }

        // qmtool's PDF with outlines, read back at 600 dpi.
        const QString pdf = File(QStringLiteral("shape.pdf"));
        QCOMPARE(RunTool({design, "--pdf", pdf, "--outlines"}), 0);
        seen << OutlineShape(Page(pdf), QPointF(F(0.5), F(0.5)), Fine, w, 3);

        QCOMPARE(seen.join(QStringLiteral(", ")), QStringList(5, shape).join(QStringLiteral(", ")));
    }

    // A mirrored label is the unmirrored one flipped left to right in its
    // own place, pixel for pixel, text included.
    void mirror()
    {
        const TLabelLayout layout = GridLayout(2, 1);
        const QString design = File(QStringLiteral("mirror.qm"));
        WriteDesign(design, layout, true, QStringLiteral("Transfer 42"));
        const QString plain = File(QStringLiteral("plain.pdf"));
        const QString mirrored = File(QStringLiteral("mirrored.pdf"));
        QCOMPARE(RunTool({design, "--pdf", plain, "--nudge", "0,0,0,0", "--labels", "2"}), 0);
        QCOMPARE(
            RunTool({design, "--pdf", mirrored, "--nudge", "0,0,0,0", "--labels", "2", "--mirror"}),
            0);
        const QImage a = Page(plain);
        const QImage b = Page(mirrored);
        for (int c = 0; c < 2; ++c) {
            // The label's cell; the design stays inside the label.
            const QRect label(int(F(layout.LeftMargin + c * layout.HorizontalPitch)),
                              int(F(layout.TopMargin)), int(F(layout.LabelWidth)),
                              int(F(layout.LabelHeight)));
            const QImage unmirrored = a.copy(label);
            const QImage flipped = unmirrored.mirrored(true, false);
            const QImage printed = b.copy(label);
            // Pixels of x that no pixel of y within one pixel matches: glyph
            // edges may fall a pixel apart in the rasteriser.
            const auto differing = [](const QImage& x, const QImage& y) {
                int n = 0;
                for (int j = 0; j < x.height(); ++j)
                    for (int i = 0; i < x.width(); ++i) {
                        bool matched = false;
                        for (int dj = -1; dj <= 1 && !matched; ++dj)
                            for (int di = -1; di <= 1 && !matched; ++di)
                                matched = y.rect().contains(i + di, j + dj) &&
                                          std::abs(qGray(x.pixel(i, j)) -
                                                   qGray(y.pixel(i + di, j + dj))) <= 96;
                        n += !matched;
                    }
                return n;
            };
            const int inked = [&] {
                int n = 0;
                for (int j = 0; j < printed.height(); ++j)
                    for (int i = 0; i < printed.width(); ++i)
                        n += Inked(printed.pixel(i, j));
                return n;
            }();
            QVERIFY2(inked > 10000, qPrintable(QString::number(inked)));
            QVERIFY2(differing(printed, flipped) <= inked / 500,
                     qPrintable(QStringLiteral("%1 of %2 pixels differ")
                                    .arg(differing(printed, flipped))
                                    .arg(inked)));
            QVERIFY(differing(printed, unmirrored) > inked / 2);
        }
        // Still text in the PDF.
        QVERIFY(printtest::RunTool(QStringLiteral("pdffonts"), {mirrored}).contains(" yes "));
    }

    // The alignment sheet: one page, crosses at the label centres, scales
    // in 1/32 inch at two opposite corners, and a nudge of the top margin
    // by +2 and the left margin by -3 moves all of it by that much.
    void alignmentSheet_data()
    {
        QTest::addColumn<TFineTuning>("nudge");
        QTest::newRow("as the stock has it") << TFineTuning{};
        QTest::newRow("top +2, left -3") << TFineTuning{2, -3, 0, 0};
    }
    void alignmentSheet()
    {
        QFETCH(TFineTuning, nudge);
        const QString design = File(QStringLiteral("align.qm"));
        const QString pdf = File(QStringLiteral("align.pdf"));
        // The design does not print on the alignment sheet.
        WriteDesign(design, Shaped(GridLayout(2, 2), "RR"), true);
        QCOMPARE(
            RunTool(
                {design, "--pdf", pdf, "--alignment-sheet", "--nudge",
                 QStringLiteral("%1,%2,0,0").arg(nudge.TopMarginNudge).arg(nudge.LeftMarginNudge)}),
            0);
        QCOMPARE(PdfPageCount(pdf), 1);
        const QImage page = Page(pdf);
        const QString why = CheckAlignmentSheet(page, nudge);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The box of the design is not there.
        const TLabelLayout l = GridLayout(2, 2);
        QVERIFY(!InkNear(page, l.LeftMargin + 0.15 + nudge.LeftMarginNudge * Step,
                         l.TopMargin + 0.12 + nudge.TopMarginNudge * Step, 10));
        // The scale's numbers are text.
        const QString text =
            printtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QLatin1String("-8")) && text.contains(QLatin1String("4")),
                 qPrintable(text));
    }

    // A PDF of a stock whose paper code names no paper has the stock's sheet
    // as its page.
    void pageOfTheStock_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("4 x 6 card") << 4.0 << 6.0;
        QTest::newRow("6 x 4 card") << 6.0 << 4.0;
    }
    void pageOfTheStock()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        TLabelLayout l = GridLayout(1, 1, QString());
        l.PageWidth = width;
        l.PageHeight = height;
        const QString design = File(QStringLiteral("card.qm"));
        const QString pdf = File(QStringLiteral("card.pdf"));
        WriteDesign(design, l);
        QCOMPARE(RunTool({design, "--pdf", pdf, "--nudge", "0,0,0,0"}), 0);
        const QSizeF points = PdfPageSizePoints(pdf);
        QVERIFY2(std::abs(points.width() - width * 72) < 1 &&
                     std::abs(points.height() - height * 72) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(points.width()).arg(points.height())));
    }

    // "PDF file…" in the print dialog: the run the printer gets (counts,
    // skipped positions, places), without the fine-tuning unless asked,
    // into the file the user names; the next export starts in that folder
    // and asks before replacing the file. The print options are kept in
    // the preferences as they are ticked.
    void exportFromThePrintDialog()
    {
        TBoxWatcher boxes(QMessageBox::Yes);
        const QString preferences = File(QStringLiteral("export.ini"));
        const TLabelLayout layout = GridLayout(2, 2);
        TLabelPrintPrep d;
        d.PreferencesFile = preferences;
        d.SetLayout(layout);
        d.FineTuning = TFineTuning{4, 0, 0, 0};
        auto* probe = new TProbe(d.LabelOwner());
        probe->SetParent(d.LabelPanel);
        probe->SetBounds(10, 10, 40, 20);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        // The options: ticked, kept; a new dialog shows them ticked.
        QTest::mouseClick(d.MirrorCheck, Qt::LeftButton);
        QVERIFY(ReadPrintOptions(TIniFile(preferences)).Mirror);
        {
            TLabelPrintPrep again;
            again.PreferencesFile = preferences;
            again.SetLayout(layout);
            again.show();
            QVERIFY(QTest::qWaitForWindowExposed(&again));
            QVERIFY(again.MirrorCheck->isChecked() && !again.OutlinesCheck->isChecked());
        }
        QTest::mouseClick(d.MirrorCheck, Qt::LeftButton);
        QVERIFY(!ReadPrintOptions(TIniFile(preferences)).Mirror);

        // "PDF file…" is the list's last entry, chosen from the keyboard.
        d.PrinterCombo->setFocus();
        QTest::keyClick(d.PrinterCombo, Qt::Key_End);
        QVERIFY(d.PdfChosen());
        QVERIFY(d.FineTuningInPdfCheck->isEnabled());
        d.sNumberOfLabelsToPrint->setValue(5);
        const TRect second = d.LabelRects[1];
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, QPoint(second.Left + 3, second.Top + 3));

        const QString pdf = File(QStringLiteral("exported.pdf"));
        QString startFolder;
        const auto exportTo = [&](const QString& typed) {
            TWhen name([] { return ModalOf<QFileDialog>() != nullptr; },
                       [&] {
                           auto* fd = ModalOf<QFileDialog>();
                           startFolder = fd->directory().absolutePath();
                           auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                           QVERIFY(edit);
                           edit->setText(typed);
                           QTest::keyClick(edit, Qt::Key_Return);
                       });
            TWhen ended([&] { return d.StatusWindow() && d.StatusWindow()->RunEnded(); },
                        [&] { QTest::mouseClick(d.StatusWindow()->CancelButton, Qt::LeftButton); });
            QTest::mouseClick(d.PrintNow, Qt::LeftButton);
            QVERIFY(name.Done() && ended.Done());
        };
        exportTo(pdf);
        QCOMPARE(d.ExportedPdf(), pdf);
        QCOMPARE(startFolder, QDir(LabelDirectory()).absolutePath());
        QCOMPARE(PdfPageCount(pdf), 2);

        // The same run through qmtool without fine-tuning: the same pages.
        const QString design = File(QStringLiteral("export.qm"));
        TGLabelObjectFiler().WriteLabelFile(d.LabelPanel, design, layout);
        const QString tool = File(QStringLiteral("tool.pdf"));
        QCOMPARE(
            RunTool({design, "--pdf", tool, "--nudge", "0,0,0,0", "--labels", "5", "--skip", "2"}),
            0);
        for (int k = 1; k <= 2; ++k) {
            const std::vector<QRect> a = LabelInk(RasterisePdfPage(pdf, k, m_dir.path()), layout);
            const std::vector<QRect> b = LabelInk(RasterisePdfPage(tool, k, m_dir.path()), layout);
            QCOMPARE(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                QCOMPARE(a[i].isEmpty(), b[i].isEmpty());
                if (!a[i].isEmpty())
                    QVERIFY2((a[i].topLeft() - b[i].topLeft()).manhattanLength() <= 1 &&
                                 (a[i].bottomRight() - b[i].bottomRight()).manhattanLength() <= 1,
                             qPrintable(QStringLiteral("page %1, position %2").arg(k).arg(i)));
            }
        }
        QCOMPARE(InkedPositions(RasterisePdfPage(pdf, 1, m_dir.path()), layout),
                 (std::vector<int>{0, 2, 3}));

        // Again, with the fine-tuning asked for, under the same name typed
        // alone: the dialog starts in the last folder, asks, and replaces.
        QTest::mouseClick(d.FineTuningInPdfCheck, Qt::LeftButton);
        const QDateTime before = QFileInfo(pdf).lastModified();
        boxes.Texts.clear();
        exportTo(QFileInfo(pdf).fileName());
        QCOMPARE(startFolder, QFileInfo(pdf).absolutePath());
        QCOMPARE(boxes.Texts.size(), 1);
        QVERIFY2(boxes.Texts.first().contains(QLatin1String("already exists")),
                 qPrintable(boxes.Texts.first()));
        QVERIFY(QFileInfo(pdf).lastModified() >= before);
        const QRect plainFirst = LabelInk(RasterisePdfPage(tool, 1, m_dir.path()), layout)[0];
        const QRect tuned =
            InkBox(RasterisePdfPage(pdf, 1, m_dir.path()), QRect(0, 0, Px(2.5), Px(1.5)));
        QVERIFY2(std::abs(tuned.top() - plainFirst.top() - 4 * Step * Dpi) <= 1,
                 qPrintable(QStringLiteral("%1 -> %2").arg(plainFirst.top()).arg(tuned.top())));
    }

    // "Export PDF…" in the File menu, after "Print or Preview", opens the
    // print dialog with "PDF file…" chosen and the design's name proposed.
    void exportFromTheFileMenu()
    {
        TBoxWatcher boxes;
        const QString design = File(QStringLiteral("Party invitations.qm"));
        WriteDesign(design, GridLayout(2, 2));
        auto w = qmtest::StartMainWindow(design);
        const QList<QAction*> file = w->FileMenu->actions();
        QVERIFY(file.indexOf(w->mnuExportPdf) == file.indexOf(w->mnuPrint) + 1);
        QCOMPARE(w->mnuExportPdf->text(), QStringLiteral("&Export PDF\u2026"));
        bool pdf = false, fineTuningOffered = false;
        QString proposed;
        TWhen dialog([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                     [&] {
                         TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                         pdf = d->PdfChosen();
                         fineTuningOffered = d->FineTuningInPdfCheck->isEnabled();
                         proposed = d->PdfFileName;
                         QTest::mouseClick(d->OKButton, Qt::LeftButton);
                     });
        w->mnuExportPdf->trigger();
        QVERIFY(dialog.Done());
        QVERIFY(pdf && fineTuningOffered);
        QCOMPARE(proposed, QStringLiteral("Party invitations.pdf"));
        // Print or Preview keeps the printer.
        bool printer = true;
        TWhen again([] { return ModalOf<TLabelPrintPrep>() != nullptr; },
                    [&] {
                        TLabelPrintPrep* d = ModalOf<TLabelPrintPrep>();
                        printer = !d->PdfChosen() || d->PrinterCombo->count() == 1;
                        QTest::mouseClick(d->OKButton, Qt::LeftButton);
                    });
        w->mnuPrint->trigger();
        QVERIFY(again.Done() && printer);
    }

    // The fine-tuning dialog prints the alignment sheet of the caller's
    // stock with the values it shows, through the spooler.
    void alignmentSheetFromTheFineTuningDialog()
    {
        if (!HaveQueue())
            QSKIP("no CUPS queue QuillmarkPDF: skipped (scripts/start-cups.sh adds it as root)");
        SetCurrentPrinterName(SpoolQueue);
        TBoxWatcher boxes;
        TFineTuning settings;
        TPrintFineTune dialog(settings);
        dialog.Layout = GridLayout(2, 2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.AlignmentHint->text(), TPrintFineTune::AlignmentHintText);
        QVERIFY(dialog.AlignmentSheetButton->isEnabled());
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(dialog.TopMarginSpinner->DownButton(), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(dialog.LeftMarginSpinner->UpButton(), Qt::LeftButton);
        QCOMPARE(dialog.Values, (TFineTuning{2, -3, 0, 0}));

        const TFileSet before = PdfFilesIn(CupsPdfFolders());
        int job = 0;
        QString status;
        TWhen ended([] { return ModalOf<TLabelPrinter>() && ModalOf<TLabelPrinter>()->RunEnded(); },
                    [&] {
                        TLabelPrinter* s = ModalOf<TLabelPrinter>();
                        job = s->LabelReportPrinter->JobId();
                        status = s->RStatusLabel->text();
                        QTest::mouseClick(s->CancelButton, Qt::LeftButton);
                    });
        QTest::mouseClick(dialog.AlignmentSheetButton, Qt::LeftButton);
        QVERIFY(ended.Done());
        QCOMPARE(status, QStringLiteral("\nLabel Print Completed!"));
        QVERIFY(job > 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            JobDone(job) && !Arrived(before, CupsPdfFolders(), TLabelPrinter::JobTitle).isEmpty(),
            30000);
        const QStringList arrived = Arrived(before, CupsPdfFolders(), TLabelPrinter::JobTitle);
        const QString mine =
            arrived.filter(QStringLiteral("-job_%1.pdf").arg(job)).value(0, arrived.last());
        const QString copy = File(QStringLiteral("spooled-alignment.pdf"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(mine, copy));
        QFile::remove(mine);
        QCOMPARE(PdfPageCount(copy), 1);
        const QString why = CheckAlignmentSheet(Page(copy), TFineTuning{2, -3, 0, 0});
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The dialog's values are still its own until OK.
        QCOMPARE(settings, TFineTuning{});
    }
};

QM_TEST_MAIN(TestPrintOutput)
#include "tst_printoutput.moc"
