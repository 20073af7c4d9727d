#pragma once
// Cursors: the three of our own (hand-point, hand-grab, magnify), drawn in
// code, and the busy cursor helpers.

#include <QCursor>

namespace qm {

enum class TCursorId { Default, Arrow, Drag, HandPoint, HandGrab, Magnify, SizeNWSE, SizeNESW, SizeNS, SizeWE, Cross, Wait, NoDrop };

QCursor CursorFor(TCursorId id);
QCursor HandPointCursor();
QCursor HandGrabCursor();
QCursor MagnifyCursor();

void SetBusyCursor();   // the whole application shows the hourglass
void SetNormalCursor(); // and back

} // namespace qm
