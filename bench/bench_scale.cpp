// How reading, rendering and printing grow with the number of objects: writes
// label files with 1,000 and 10,000 objects (rectangles and texts in turn,
// spread over the label), then times `qmtool dump` (the read), `qmtool
// render` (read and one paint at 100 %) and `qmtool print` of one sheet to
// PDF, each in its own process, and prints the wall times, the peak memory,
// the memory each further object costs and the ratio of the larger figure to
// the smaller (10 means linear); then renders and prints a text with a
// 256 KB caption.
// Usage: bench_scale QMTOOL [COUNT...]; `cmake --build build --target bench`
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
#include <QTemporaryDir>

namespace {

void WriteDesign(const QString& fileName, int count)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    const QSize size = qm::DesignSize(layout, 96);
    panel.resize(size);
    for (int i = 0; i < count; ++i) {
        const int left = (i * 7) % std::max(1, size.width() - 40);
        const int top = (i * 3) % std::max(1, size.height() - 20);
        TGGraphicControl* object = nullptr;
        if (i % 2 == 0) {
            auto* box = new TGLabelShapes(&owner);
            box->SetBounds(left, top, 30, 16);
            object = box;
        } else {
            auto* text = new TGPLabel(&owner);
            text->SetBounds(left, top, 60, 18);
            text->SetCaption(QStringLiteral("Item %1").arg(i));
            object = text;
        }
        object->SetName(QStringLiteral("Component%1").arg(i + 1));
        object->SetParent(&panel);
    }
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

// One text whose caption holds 256 KB, the most a file gives one caption.
void WriteLongCaption(const QString& fileName)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    panel.resize(qm::DesignSize(layout, 96));
    auto* text = new TGPLabel(&owner);
    text->SetBounds(4, 4, 200, 18);
    text->SetCaption(QStringLiteral("Quillmark ").repeated(256 * 1024 / 10));
    text->SetName(QStringLiteral("Component1"));
    text->SetParent(&panel);
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

struct TFigures
{
    qm::bench::TRun Read, Render, Print;
};

} // namespace

int main(int argc, char** argv)
{
    qm::bench::TApplication app(argc, argv);
    QString tool;
    std::vector<int> counts;
    if (!qm::bench::ToolArguments("bench_scale QMTOOL [COUNT...]", {1000, 10000}, tool, counts))
        return 2;

    qm::RegisterLabelObjects();
    QTemporaryDir dir;
    std::printf("objects on one label: qmtool dump (read), render (read and paint), print (one sheet)\n");
    std::vector<TFigures> figures;
    for (int n : counts) {
        const QString design = dir.filePath(QStringLiteral("scale%1.qm").arg(n));
        WriteDesign(design, n);
        TFigures f;
        f.Read = qm::bench::RunTool(tool, {QStringLiteral("dump"), design}, dir.path());
        f.Render = qm::bench::RunTool(
            tool, {QStringLiteral("render"), design, QStringLiteral("--png"), dir.filePath(QStringLiteral("s.png"))},
            dir.path());
        f.Print = qm::bench::RunTool(
            tool,
            {QStringLiteral("print"), design, QStringLiteral("--pdf"), dir.filePath(QStringLiteral("s.pdf"))},
            dir.path());
        std::printf("%6d objects: read %.3f s (%.1f MiB), render %.3f s (%.1f MiB), print %.3f s (%.1f MiB)%s\n",
                    n, f.Read.Seconds, f.Read.PeakKiB / 1024.0, f.Render.Seconds, f.Render.PeakKiB / 1024.0,
                    f.Print.Seconds, f.Print.PeakKiB / 1024.0,
                    (f.Read.Status || f.Render.Status || f.Print.Status) ? "  (a command failed)" : "");
        figures.push_back(f);
    }
    for (std::size_t i = 1; i < figures.size(); ++i) {
        const TFigures& a = figures[i - 1];
        const TFigures& b = figures[i];
        const double objects = counts[i] - counts[i - 1];
        std::printf("%d -> %d objects: read x%.1f, render x%.1f, print x%.1f; %.1f KiB more memory per object\n",
                    counts[i - 1], counts[i], b.Read.Seconds / a.Read.Seconds,
                    b.Render.Seconds / a.Render.Seconds, b.Print.Seconds / a.Print.Seconds,
                    (b.Read.PeakKiB - a.Read.PeakKiB) / objects);
    }

    const QString longCaption = dir.filePath(QStringLiteral("long.qm"));
    WriteLongCaption(longCaption);
    const qm::bench::TRun render =
        qm::bench::RunTool(tool,
                           {QStringLiteral("render"), longCaption, QStringLiteral("--png"),
                            dir.filePath(QStringLiteral("l.png"))},
                           dir.path());
    const qm::bench::TRun print =
        qm::bench::RunTool(tool,
                           {QStringLiteral("print"), longCaption, QStringLiteral("--pdf"),
                            dir.filePath(QStringLiteral("l.pdf"))},
                           dir.path());
    std::printf("a 256 KB caption: render %.3f s, print one sheet %.3f s%s\n", render.Seconds,
                print.Seconds, (render.Status || print.Status) ? "  (a command failed)" : "");
    return 0;
}
