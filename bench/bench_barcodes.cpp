// What barcodes cost. Printing: `qmtool print` of a design with a box, a
// text and a QR code on every label against the same design without the QR
// code, 100 and 1,000 sheets of the default stock (30 labels a sheet), as
// milliseconds and PDF bytes per further sheet and their ratios. Screen: 200 barcodes of
// every symbology repainted at 150 % against 200 rectangles of the same
// sizes. Run it with `cmake --build build --target bench` (or
// bench_barcodes QMTOOL); it prints figures and asserts nothing.
#include "BenchSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGBarcode.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "surface/TGQuillmarkPanel.h"

#include <cstdio>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void Place(TGGraphicControl* o, TGQuillmarkPanel& panel, int n, QRect r)
{
    o->SetName(QStringLiteral("Component%1").arg(n));
    o->SetParent(&panel);
    o->SetBounds(r.x(), r.y(), r.width(), r.height());
    o->Loaded();
}

// A box and a text on the default stock, with a QR code beside them.
void WriteLabelDesign(const QString& fileName, bool withCode)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    const qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    Place(new TGLabelShapes(&owner), panel, 1, QRect(6, 6, 150, 84));
    auto* text = new TGPLabel(&owner);
    text->SetCaption(QStringLiteral("Shelf 42, bin 7"));
    Place(text, panel, 2, QRect(12, 12, 130, 20));
    if (withCode) {
        auto* code = new TGBarcode(&owner);
        code->SetSymbology(qm::bcQRCode);
        code->SetData(QStringLiteral("https://example.org/item?shelf=42&bin=7"));
        Place(code, panel, 3, QRect(164, 6, 84, 84));
    }
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout);
}

// Seconds for `sheets` full sheets of the design, and the PDF's bytes.
double PrintSeconds(const QString& tool, const QString& design, int sheets, const QDir& dir,
                    qint64* bytes)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const qm::bench::TRun run = qm::bench::RunTool(
        tool,
        {QStringLiteral("print"), design, QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"),
         QString::number(sheets * 30)},
        dir.path());
    *bytes = QFileInfo(pdf).size();
    return run.Status == 0 ? run.Seconds : -1;
}

// Milliseconds per full repaint of a panel at 150 % holding what Fill puts.
double RepaintMs(const std::function<void(qm::TComponent&, TGQuillmarkPanel&)>& Fill)
{
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    panel.resize(1600, 1200);
    panel.show();
    Fill(owner, panel);
    panel.SetZoom(1.5f);
    panel.Repaint();
    constexpr int rounds = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        panel.Invalidate();
        panel.Repaint();
    }
    return clock.nsecsElapsed() / 1e6 / rounds;
}

QRect Cell(int i)
{
    return QRect(4 + (i % 20) * 52, 4 + (i / 20) * 78, 48, 72);
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qm::bench::BenchApplication(argc, argv);
    QString tool;
    std::vector<int> unused;
    if (!qm::bench::ToolArguments("bench_barcodes QMTOOL", {}, tool, unused))
        return 2;
    qm::RegisterLabelObjects();
    QTemporaryDir temp;
    // QM_BENCH_KEEP=1 keeps the designs and the last PDF to look at.
    if (qEnvironmentVariableIsSet("QM_BENCH_KEEP")) {
        temp.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(temp.path()));
    }
    const QDir dir(temp.path());

    const QString coded = dir.filePath(QStringLiteral("qr.qm"));
    const QString plain = dir.filePath(QStringLiteral("plain.qm"));
    WriteLabelDesign(coded, true);
    WriteLabelDesign(plain, false);
    qint64 cb100 = 0, cb1000 = 0, pb100 = 0, pb1000 = 0;
    const double c100 = PrintSeconds(tool, coded, 100, dir, &cb100),
                 c1000 = PrintSeconds(tool, coded, 1000, dir, &cb1000);
    const double p100 = PrintSeconds(tool, plain, 100, dir, &pb100),
                 p1000 = PrintSeconds(tool, plain, 1000, dir, &pb1000);
    const double cms = (c1000 - c100) * 1000 / 900, pms = (p1000 - p100) * 1000 / 900;
    const double cbytes = double(cb1000 - cb100) / 900, pbytes = double(pb1000 - pb100) / 900;
    std::printf("a QR code on every label against none, per further sheet (100 -> 1000 sheets):\n"
                "  %.2f ms against %.2f ms: x%.2f; 1000 sheets %.1f s against %.1f s\n"
                "  PDF %.0f bytes against %.0f bytes a sheet: x%.2f\n",
                cms, pms, pms > 0 ? cms / pms : 0.0, c1000, p1000, cbytes, pbytes,
                pbytes > 0 ? cbytes / pbytes : 0.0);

    const double codes = RepaintMs([](qm::TComponent& owner, TGQuillmarkPanel& panel) {
        for (int i = 0; i < 200; ++i) {
            auto* b = new TGBarcode(&owner);
            const int s = i % qm::kBarcodeSymbologyCount;
            b->SetSymbology(qm::TBarcodeSymbology(s));
            b->SetData(qm::TBarcodeSymbol::SampleData(s));
            Place(b, panel, i + 1, Cell(i));
        }
    });
    const double boxes = RepaintMs([](qm::TComponent& owner, TGQuillmarkPanel& panel) {
        for (int i = 0; i < 200; ++i)
            Place(new TGLabelShapes(&owner), panel, i + 1, Cell(i));
    });
    std::printf(
        "200 barcodes (every symbology) repainted at 150 %%: %.2f ms against 200 rectangles "
        "%.2f ms: x%.2f\n",
        codes, boxes, boxes > 0 ? codes / boxes : 0.0);
    return 0;
}
