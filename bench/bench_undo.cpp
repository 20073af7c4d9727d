// Prints what recording one undo step costs for a design of 200 objects
// (shapes, lines and texts): the design put together as the label-file
// writer writes it, from the records kept since the step before and the
// records of the objects that changed written again, compared with the
// state before it and kept. The step is recorded once a command is
// complete, never while the pointer moves, so this is the whole cost a
// command adds. For comparison it prints the same for a step that moves
// every object (every record written again) and a whole write of the design
// as the label file is saved. Also prints what an undo (the design rebuilt
// from a recorded state) costs, and the bytes a step holds.
// Run it with `cmake --build build --target bench`; it asserts nothing.
#include "document/TGLabelObjectFiler.h"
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
    history.Reset(history.Capture(panel, layout), true);
    QElapsedTimer t;
    // Steps that move the objects in Moved back and forth, so that every
    // step is a change and is kept; the time of the recording alone.
    auto record = [&](const std::vector<TGGraphicControl*>& Moved, int Rounds) {
        qint64 spent = 0;
        for (int i = 0; i < Rounds; ++i) {
            for (TGGraphicControl* o : Moved)
                o->SetLeft(o->Left() + (i % 2 ? -1 : 1));
            QCoreApplication::processEvents();
            t.start();
            history.Record(history.Capture(panel, layout), QStringLiteral("Move"));
            spent += t.nsecsElapsed();
        }
        return double(spent) / 1e6 / Rounds;
    };
    const std::vector<TGGraphicControl*> objects = panel.LabelObjects();
    const double oneMs = record({objects.front()}, 400);
    std::printf(
        "undo: recording a step that moves 1 of 200 objects: %.3f ms (%lld bytes a state)\n", oneMs,
        history.Size() / (history.StepCount() + 1));
    const double allMs = record(objects, 100);
    std::printf(
        "undo: recording a step that moves all 200 objects: %.3f ms (%d steps, %.1f MiB held)\n",
        allMs, history.StepCount(), double(history.Size()) / (1024.0 * 1024.0));
    const int writes = 200;
    qint64 bytes = 0;
    t.start();
    for (int i = 0; i < writes; ++i)
        bytes += qm::TGLabelObjectFiler::LabelFileBytes(&panel, layout).size();
    std::printf("undo: a whole write of the 200 objects, for comparison: %.3f ms (%lld bytes)\n",
                double(t.nsecsElapsed()) / 1e6 / writes, bytes / writes);

    const int undos = 20;
    t.start();
    for (int i = 0; i < undos; ++i)
        TUndoHistory::Restore(panel, history.Undo());
    std::printf("undo: restoring a step, 200 objects: %.2f ms\n", double(t.nsecsElapsed()) / 1e6 / undos);
    return 0;
}
