// Prints what recording one undo step costs for a design of 200 objects
// (shapes, lines and texts): the design written through the label-file
// writer into memory, compared with the state before it and kept. The step
// is recorded once a command is complete, never while the pointer moves, so
// this is the whole cost a command adds. Also prints what an undo (the
// design rebuilt from a recorded state) costs, and the bytes a step holds.
// Run it with `cmake --build build --target bench`; it asserts nothing.
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "shell/TUndoHistory.h"
#include "surface/TGQuillmarkPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::RegisterLabelObjects();
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    panel.resize(576, 384);
    panel.show();
    for (int i = 0; i < 200; ++i) {
        TGGraphicControl* o = nullptr;
        if (i % 4 == 3) {
            o = new TGLineShape(&owner);
        } else if (i % 4 == 2) {
            auto* t = new TGPLabel(&owner);
            t->SetCaption(QStringLiteral("Text %1").arg(i));
            o = t;
        } else {
            auto* s = new TGLabelShapes(&owner);
            s->SetShape(TShapeType((i * 2) % 6));
            o = s;
        }
        o->Loaded();
        panel.PlaceObject(o, QRect((i * 37) % 520, (i * 23) % 340, 30 + i % 40, 20 + i % 30));
    }
    QCoreApplication::processEvents();
    const qm::TLabelLayout layout = qm::DefaultLabelLayout();

    TUndoHistory history;
    history.Reset(TUndoHistory::Capture(panel, layout), true);
    auto* moved = panel.LabelObjects().front();
    const int rounds = 200;
    QElapsedTimer t;
    qint64 spent = 0;
    for (int i = 0; i < rounds; ++i) {
        moved->SetLeft(moved->Left() + (i % 2 ? -1 : 1)); // a change, so every step is kept
        QCoreApplication::processEvents();
        t.start();
        history.Record(TUndoHistory::Capture(panel, layout), QStringLiteral("Move"));
        spent += t.nsecsElapsed();
    }
    const double recordMs = double(spent) / 1e6 / rounds;
    std::printf("undo: recording a step, 200 objects: %.3f ms (%lld bytes a state, %d steps, %.1f MiB held)\n",
                recordMs, history.Size() / (history.StepCount() + 1), history.StepCount(),
                double(history.Size()) / (1024.0 * 1024.0));

    const int undos = 20;
    t.start();
    for (int i = 0; i < undos; ++i)
        TUndoHistory::Restore(panel, history.Undo());
    std::printf("undo: restoring a step, 200 objects: %.2f ms\n", double(t.nsecsElapsed()) / 1e6 / undos);
    return 0;
}
