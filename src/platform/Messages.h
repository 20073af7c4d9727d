#pragma once
// Queued calls and "let pending messages run". A posted request runs once,
// after the operation that posted it, from the event loop.

#include <QObject>
#include <functional>

namespace qm {

// Queue fn to run on ctx's thread once control returns to the event loop.
// Nothing runs if ctx is destroyed first.
void PostCall(QObject* ctx, std::function<void()> fn);

// Process the queued window messages (painting among them) before going on.
void ProcessMessages();

} // namespace qm
