#include "platform/Messages.h"

#include <QCoreApplication>

namespace qm {

void PostCall(QObject* ctx, std::function<void()> fn)
{
    if (!ctx || !fn)
        return;
    // A queued functor call is dropped by Qt when ctx dies before it runs.
    QMetaObject::invokeMethod(ctx, std::move(fn), Qt::QueuedConnection);
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
    // Calls queued while the events above ran go too, so "let pending
    // messages run" leaves nothing behind that was posted before it returned.
    QCoreApplication::sendPostedEvents();
}

} // namespace qm
