// Fuzz target for label files read with the program's own object classes:
// any bytes are read as a label or transfer file into a design panel holding
// the real text, shape, line and barcode classes, then what was read is laid out on
// the panel, painted off-screen at two zooms and printed into a page stream
// through the print run's label loop, whose first page is then replayed as
// the preview shows it. A read either succeeds or fails with a
// stream error, and whatever it accepted must draw and print without a
// crash, a hang, a sanitizer report or a huge allocation.
#include "document/StreamError.h"
#include "document/TFineTuning.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "platform/Component.h"
#include "printing/TPrintJob.h"
#include "report/TReportFiler.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGQuillmarkPanel.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

// The panel of a label larger than this (in pixels at 100 %) is not drawn
// whole: the surface of a real label is a few hundred pixels across, and the
// work a file may cause here is bounded by the clamping in the objects, not
// by the label's size.
constexpr int kMaxPanelSide = 1200;

void Exercise(TGQuillmarkPanel& panel, qm::TLabelLayout layout)
{
    layout = qm::DocumentPrecision(layout);
    if (!qm::TPrintJob::LayoutProblem(layout).isEmpty())
        layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    QSize size = qm::DesignSize(layout, 96);
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxPanelSide ||
        size.height() > kMaxPanelSide)
        size = QSize(300, 100);
    if (layout.LabelShape == QLatin1String("EL"))
        panel.SetShape(lsEllipse);
    else if (layout.LabelShape == QLatin1String("RR"))
        panel.SetShape(lsRoundRect);
    panel.resize(size);
    panel.SetDrawOutline(true);
    for (TGGraphicControl* o : panel.LabelObjects())
        o->Zoom = 1.0f;
    (void)panel.Image();
    panel.SetZoom(2.0f);
    (void)panel.Image();
    panel.SetZoom(1.0f);

    // A run of a few labels of one sheet into a page stream at a low
    // resolution: the same drawing path as the printer and the preview.
    qm::TPrintJob job;
    job.SetGeometry(layout, qm::TFineTuning{});
    job.LabelsToPrint = std::min(job.PositionCount(), 3);
    if (job.LabelsToPrint < 1)
        return;
    panel.Printing = true;
    panel.ResetCounters();
    qm::TReportFiler report(72);
    report.SetFallbackPageSize(QSizeF(8.5, 11));
    const bool stop = false;
    report.OnPrint = [&](qm::TReport& r) { job.PrintLabels(r, panel, stop); };
    report.Execute();
    panel.Printing = false;
    // The first page replayed, as the preview shows it.
    if (report.Stream() && report.Stream()->PageCount() > 0) {
        QImage page(153, 198, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(0.25, 0.25);
        report.Stream()->Pages.front().play(&painter);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: a static application object went down after the
    // statics its destructor still uses, a crash at exit that made every
    // run look like a finding.
    new QApplication(*argc, *argv);
    qm::RegisterLabelObjects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The objects go first, while their panel stands.
    auto owner = std::make_unique<qm::TComponent>();
    auto panel = std::make_unique<TGQuillmarkPanel>(owner.get());
    panel->RemovesTransferFiles = false;
    qm::TLabelLayout layout = qm::DefaultLabelLayout();
    bool hasLayout = false;
    bool read = false;
    try {
        qm::TGLabelObjectFiler().ReadAnyStream(
            owner.get(), panel.get(),
            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), layout, hasLayout);
        read = true;
    } catch (const qm::EStreamError&) {
    }
    if (read)
        Exercise(*panel, layout);
    owner.reset();
    panel.reset();
    return 0;
}
