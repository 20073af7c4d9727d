#include "platform/TickClock.h"

#include <QElapsedTimer>

namespace qm {

namespace {

// The monotonic reference all real ticks count from; started at first use.
const QElapsedTimer& referenceTimer()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

std::uint32_t TTickClock::Ticks() const
{
    if (m_frozen)
        return m_ticks;
    return static_cast<std::uint32_t>(referenceTimer().elapsed());
}

void TTickClock::Freeze(std::uint32_t ticks)
{
    m_frozen = true;
    m_ticks = ticks;
}

void TTickClock::Advance(std::uint32_t ms)
{
    if (!m_frozen)
        Freeze(Ticks()); // advancing real time first stops it where it stands
    m_ticks += ms;       // unsigned: wraps like the 32-bit counter it models
}

void TTickClock::Release()
{
    m_frozen = false;
}

TTickClock& Clock()
{
    static TTickClock clock;
    return clock;
}

} // namespace qm
