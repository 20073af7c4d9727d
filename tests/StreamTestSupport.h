#pragma once
// What the tests of the stream readers share: the message a read fails with.

#include "document/StreamError.h"

#include <functional>
#include <QString>

namespace qmtest {

// The stream error's message `operation` throws, or empty when it succeeds.
inline QString Failure(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const qm::EStreamError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace qmtest
