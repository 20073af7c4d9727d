// Times `qmtool print` of full sheets of the default layout (3 x 10 address
// labels) with a text and a rectangle on each label, to a PDF file, and
// prints the wall time, the peak memory of the qmtool process, the PDF's
// size and page count, and whether the PDF holds the text as text (its
// embedded fonts and the captions pdftotext finds). It runs 10, 100 and 1000
// sheets, so a peak memory that grows with the number of sheets would show.
// Usage: bench_print QMTOOL [SHEETS...]; `cmake --build build --target bench`
// runs it. It prints figures and asserts nothing.
//
// Beside each run it times the floor: the same boxes and texts drawn by the
// plainest Qt code straight into a QPdfWriter, in a child process of its own,
// and prints the ratio of qmtool to it, for the whole run and for the sheets
// added between runs (the cost of a further sheet without the start-up).
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "surface/TGQuillmarkPanel.h"

#include "BenchSupport.h"

#include <cstdio>
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString Caption = QStringLiteral("Quillmark Bench");

// The design: a rectangle and a text.
void WriteDesign(const QString& fileName)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    const QSize size = qm::DesignSize(layout, 96);
    panel.resize(size);
    auto* box = new TGLabelShapes(&owner);
    box->SetName(QStringLiteral("Component1"));
    box->SetParent(&panel);
    box->SetBounds(8, 8, 120, 60);
    box->Loaded();
    auto* label = new TGPLabel(&owner);
    label->SetName(QStringLiteral("Component2"));
    label->SetParent(&panel);
    label->SetBounds(16, 20, 200, 24);
    label->SetCaption(Caption);
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

// The floor: every label's white rectangle (1/100 inch pen) and its text in
// 10-point Arial drawn with
// QPainter into a QPdfWriter at the printer backend's 1200 dpi on Letter.
bool DrawFloor(const QString& pdf, int sheets)
{
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    const double dpi = 1200;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    painter.setFont(font);
    QPen pen(Qt::black);
    pen.setWidthF(0.01 * dpi);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        if (sheet > 0)
            writer.newPage();
        for (int down = 0; down < layout.NumberDown; ++down)
            for (int across = 0; across < layout.NumberAcross; ++across) {
                const double x = (layout.LeftMargin + across * layout.HorizontalPitch) * dpi;
                const double y = (layout.TopMargin + down * layout.VerticalPitch) * dpi;
                painter.setPen(pen);
                painter.setBrush(Qt::white);
                painter.drawRect(QRectF(x + 8 / 96.0 * dpi, y + 8 / 96.0 * dpi, 120 / 96.0 * dpi, 60 / 96.0 * dpi));
                painter.drawText(QPointF(x + 16 / 96.0 * dpi, y + 36 / 96.0 * dpi), Caption);
            }
    }
    return painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    qm::bench::TApplication app(argc, argv);
    QString tool;
    std::vector<int> sheets;
    if (!qm::bench::ToolArguments("bench_print QMTOOL [SHEETS...]", {10, 100, 1000}, tool, sheets))
        return 2;

    qm::RegisterLabelObjects();
    QTemporaryDir dir;
    // QM_BENCH_KEEP=1 keeps the design and the PDFs for a closer look.
    if (qEnvironmentVariableIntValue("QM_BENCH_KEEP") != 0) {
        dir.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(dir.path()));
    }
    const QString design = dir.filePath(QStringLiteral("bench.qm"));
    WriteDesign(design);
    std::printf("qmtool print, default layout (3 x 10), a rectangle and a text on every label\n");
    qm::bench::TRun lastTool, lastFloor;
    int lastSheets = 0;
    for (int n : sheets) {
        if (n < 1 || n * 30 > 1000000)
            continue;
        const QString pdf = dir.filePath(QStringLiteral("bench%1.pdf").arg(n));
        const QString floorPdf = dir.filePath(QStringLiteral("floor%1.pdf").arg(n));
        const qm::bench::TRun run =
            qm::bench::RunTool(tool,
                    QStringList{QStringLiteral("print"), design, QStringLiteral("--pdf"), pdf,
                                QStringLiteral("--labels"), QString::number(n * 30),
                                QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")},
                    dir.path());
        const qm::bench::TRun floor = qm::bench::RunChild([&] { return DrawFloor(floorPdf, n); });
        if (run.Status != 0 || floor.Status != 0) {
            std::printf("%4d sheets: qmtool or the floor failed (status %d, %d)\n", n, run.Status, floor.Status);
            continue;
        }
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                               QRegularExpression::MultilineOption)
                .match(qm::bench::Output(QStringLiteral("pdfinfo"), {pdf}));
        const QStringList fonts =
            qm::bench::Output(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int embedded = std::max(0, int(fonts.size()) - 2); // two header lines
        const int captions =
            int(qm::bench::Output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).count(Caption));
        std::printf(
            "%4d sheets (%5d labels): wall %.3f s, peak memory %.1f MiB, PDF %.1f KiB, %s pages, "
            "fonts %d, text found %d times\n",
            n, n * 30, run.Seconds, run.PeakKiB / 1024.0, QFileInfo(pdf).size() / 1024.0,
            pages.hasMatch() ? qPrintable(pages.captured(1)) : "?", embedded, captions);
        std::printf("      floor: wall %.3f s, peak memory %.1f MiB, PDF %.1f KiB; qmtool / floor: time x%.2f, PDF x%.2f\n",
                    floor.Seconds, floor.PeakKiB / 1024.0, QFileInfo(floorPdf).size() / 1024.0,
                    run.Seconds / floor.Seconds, double(QFileInfo(pdf).size()) / QFileInfo(floorPdf).size());
        if (lastSheets > 0 && n > lastSheets) {
            const double toolPerSheet = (run.Seconds - lastTool.Seconds) / (n - lastSheets);
            const double floorPerSheet = (floor.Seconds - lastFloor.Seconds) / (n - lastSheets);
            std::printf("      each further sheet (%d -> %d): qmtool %.2f ms, floor %.2f ms, x%.2f\n", lastSheets, n,
                        toolPerSheet * 1e3, floorPerSheet * 1e3, toolPerSheet / floorPerSheet);
        }
        lastTool = run;
        lastFloor = floor;
        lastSheets = n;
    }
    return 0;
}
