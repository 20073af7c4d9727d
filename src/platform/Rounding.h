#pragma once
// Rounding helpers with the exact rules the design uses everywhere: Round takes
// halves to the even neighbour, Trunc cuts toward zero, MulDiv rounds halves
// away from zero, DivTrunc is integer division toward zero. Kept in one place
// so that geometry computed in different parts of the program agrees.

#include <cmath>
#include <cstdint>

namespace qm {

inline std::int64_t Round(double v)
{
    return static_cast<std::int64_t>(std::nearbyint(v)); // default FE_TONEAREST: halves to even
}

inline std::int64_t Trunc(double v)
{
    return static_cast<std::int64_t>(std::trunc(v));
}

inline int DivTrunc(int a, int b)
{
    return a / b; // C++ integer division already truncates toward zero
}

inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t ap = p < 0 ? -p : p;
    const std::int64_t ac = c < 0 ? -c : c;
    const std::int64_t q = (ap + half) / ac;
    return static_cast<int>(negative ? -q : q);
}

} // namespace qm
