// Prints how long a full repaint of the design panel takes with 200 objects at
// 150 % zoom, and with 2,000 objects at 100 % (a quarter of them gradient
// stars with shadows, the rest shapes, lines and texts), what one step of a
// selection drag costs (time and whether the backing image was composed
// again), and what a huge multi-line text costs on the screen and on paper. Run it with `cmake
// --build build
// --target bench`; it prints figures and asserts nothing.
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TSuperShape.h"
#include "platform/Component.h"
#include "report/TReportFiler.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::RegisterLabelObjects();
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    panel.SetDrawOutline(true);
    panel.SetShowGrid(qEnvironmentVariableIntValue("QM_BENCH_GRID") != 0);
    panel.resize(576, 384); // a 6 x 4 inch label at 96 pixels per inch
    panel.show();
    for (int i = 0; i < 200; ++i) {
        TGGraphicControl* o = nullptr;
        if (i % 4 == 3) {
            auto* l = new TGLineShape(&owner);
            l->SetLineStyle(TLineStyle(i % 4));
            o = l;
        } else {
            auto* s = new TGLabelShapes(&owner);
            s->SetShape(TShapeType((i * 2) % 6));
            s->Pen().SetWidth(1 + i % 4);
            o = s;
        }
        o->SetParent(&panel);
        o->SetBounds((i * 37) % 520, (i * 23) % 340, 30 + i % 40, 20 + i % 30);
        o->Loaded();
    }
    panel.SetZoom(1.5f);
    QCoreApplication::processEvents();

    const int rounds = 50;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i)
        panel.Repaint();
    const double repaintMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    std::printf("full repaint, 200 objects at 150%% (%dx%d): %.2f ms\n", panel.width(), panel.height(),
                repaintMs);

    {
        // 2,000 objects at 100 %, a quarter of them gradient stars.
        qm::TComponent many;
        TGQuillmarkPanel big(&many);
        big.SetDrawOutline(true);
        big.resize(576, 384);
        big.show();
        for (int i = 0; i < 2000; ++i) {
            TGGraphicControl* o = nullptr;
            switch (i % 4) {
            case 0: {
                auto* star = new TSuperShape(&many);
                star->SetShape(gstStar);
                star->SetSurfaceType(stGradientFill);
                star->SetBackColor(qm::clRed);
                star->SetGradientToColor(qm::clYellow);
                star->SetFillDirection(TFillDirection(i % 3));
                star->SetShadowOrient(soLowerRight);
                o = star;
                break;
            }
            case 1: {
                auto* s = new TGLabelShapes(&many);
                s->SetShape(TShapeType((i / 4) % 6));
                o = s;
                break;
            }
            case 2: {
                auto* l = new TGLineShape(&many);
                l->SetLineStyle(TLineStyle((i / 4) % 4));
                o = l;
                break;
            }
            default: {
                auto* text = new TGPLabel(&many);
                text->SetCaption(QStringLiteral("Item %1").arg(i));
                o = text;
                break;
            }
            }
            o->SetParent(&big);
            o->SetBounds((i * 37) % 520, (i * 23) % 340, 30 + i % 40, 24 + i % 30);
            o->Loaded();
        }
        QCoreApplication::processEvents();
        big.Repaint(); // the first paint lays the texts out
        QElapsedTimer manyClock;
        manyClock.start();
        for (int i = 0; i < rounds; ++i)
            big.Repaint();
        std::printf("full repaint, 2000 objects (500 gradient stars) at 100%% (%dx%d): %.2f ms\n",
                    big.width(), big.height(), double(manyClock.nsecsElapsed()) / 1e6 / rounds);
    }

    // One object selected and dragged: each pointer step draws the XOR
    // outline straight into the backing image.
    auto* target = static_cast<TGGraphicControl*>(panel.Controls(0));
    panel.SelectionFrame()->Add(target);
    QCoreApplication::processEvents();
    const QPoint start(panel.SelectionFrame()->Left() + panel.SelectionFrame()->Width() / 2,
                       panel.SelectionFrame()->Top() + panel.SelectionFrame()->Height() / 2);
    QTest::mousePress(&panel, Qt::LeftButton, {}, start);
    const quint64 composedBefore = panel.ComposeCount();
    const int steps = 200;
    t.restart();
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(&panel, start + QPoint(i % 50, i % 30));
    const double stepUs = double(t.nsecsElapsed()) / 1e3 / steps;
    const quint64 composed = panel.ComposeCount() - composedBefore;
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, start + QPoint(10, 10));
    std::printf("drag step: %.1f us, backing image composed %llu times in %d steps\n", stepUs,
                static_cast<unsigned long long>(composed), steps);

    // A multi-line text with 20000 lines and a line of a million characters,
    // wrapped, as a label file may hold it: only what fits is laid out.
    panel.SetZoom(1.0f);
    auto* text = new TGMultiLineLabel(&owner);
    text->SetParent(&panel);
    text->SetBounds(20, 20, 190, 120);
    text->Loaded();
    QStringList lines{QStringLiteral("lorem ipsum dolor ").repeated(55556)};
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("Line %1 ").arg(i).repeated(12);
    qm::TStringList items;
    items.SetLines(lines);
    text->SetItems(items);
    t.restart();
    text->SetWordWrap(true);
    const double wrapMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    for (int i = 0; i < rounds; ++i)
        text->SetWidth(150 + i % 40);
    const double resizeMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    t.restart();
    for (int i = 0; i < rounds; ++i)
        panel.Repaint();
    const double hugeRepaintMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    qm::TReportFiler report(300);
    report.OnPrint = [&](qm::TReport& r) { text->PrintObject(r, 1, 1); };
    t.restart();
    report.Execute();
    const double printMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("multi-line text of %lld lines, wrapped: wrap %.2f ms, resize step %.2f ms, repaint %.2f ms, "
                "print %.2f ms\n",
                static_cast<long long>(lines.size()), wrapMs, resizeMs, hugeRepaintMs, printMs);
    return 0;
}
