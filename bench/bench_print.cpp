// Times `qmtool print` of full sheets of the default layout (3 x 10 address
// labels) with a text and a rectangle on each label, to a PDF file, and
// prints the wall time, the peak memory of the qmtool process, the PDF's
// size and page count, and whether the PDF holds the text as text (its
// embedded fonts and the captions pdftotext finds). It runs 10, 100 and 300
// sheets, so a peak memory that grows with the number of sheets would show.
// Usage: bench_print QMTOOL [SHEETS...]; `cmake --build build --target bench`
// runs it. It prints figures and asserts nothing.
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_print QMTOOL [SHEETS...]\n");
        return 2;
    }
    const QString tool = args.at(1);
    std::vector<int> sheets;
    for (int i = 2; i < args.size(); ++i)
        sheets.push_back(args.at(i).toInt());
    if (sheets.empty())
        sheets = {10, 100, 300};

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
    for (int n : sheets) {
        if (n < 1 || n * 30 > 9999)
            continue;
        const QString pdf = dir.filePath(QStringLiteral("bench%1.pdf").arg(n));
        const qm::bench::TRun run =
            qm::bench::RunTool(tool,
                    QStringList{QStringLiteral("print"), design, QStringLiteral("--pdf"), pdf,
                                QStringLiteral("--labels"), QString::number(n * 30),
                                QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")},
                    dir.path());
        if (run.Status != 0) {
            std::printf("%4d sheets: qmtool failed (status %d)\n", n, run.Status);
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
    }
    return 0;
}
