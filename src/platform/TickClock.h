#pragma once
// One monotonic millisecond tick for the whole program. Code that measures
// intervals (the 150 ms rule for selection drags, the undo history's runs of
// nudges) asks this clock, so tests can drive time instead of sleeping.

#include <cstdint>

namespace qm {

class TTickClock
{
public:
    std::uint32_t Ticks() const; // milliseconds, wrapping like a 32-bit counter

    void Freeze(std::uint32_t ticks); // tests: time stands at ticks
    void Advance(std::uint32_t ms);   // tests: move frozen time on
    void Release();                   // back to real time

private:
    bool m_frozen = false;
    std::uint32_t m_ticks = 0;
};

TTickClock& Clock();

} // namespace qm
