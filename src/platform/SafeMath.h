#pragma once
// Arithmetic for values that come from files. A label file may hold any
// 32-bit number in a position, size, depth or pen width; the stored value is
// kept as it is (a resave writes it back unchanged), but whatever is computed
// from it goes through these helpers: sums and products in 64 bits, results
// saturated to the int range, and what is drawn clamped to a range that any
// paint device handles and no allocation is sized from.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qm {

// Coordinates handed to a painter stay within this many pixels of the
// origin: far beyond any label (a Letter sheet at 600 dpi is 6600 pixels
// high) and far below where QPainter's fixed-point raster math overflows.
inline constexpr int kMaxDrawCoord = 1 << 20;
// The widest pen, deepest 3D layer and largest font in pixels that is drawn.
inline constexpr int kMaxDrawExtent = 1 << 14;
// The largest font size in points that is drawn (a 1000-point font fills a
// Letter sheet).
inline constexpr int kMaxFontPoints = 1000;

// V saturated to the int range.
inline constexpr int SaturateInt(std::int64_t v)
{
    return v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
           : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(v);
}

inline constexpr int SatAdd(int a, int b)
{
    return SaturateInt(static_cast<std::int64_t>(a) + b);
}

inline constexpr int SatSub(int a, int b)
{
    return SaturateInt(static_cast<std::int64_t>(a) - b);
}

inline constexpr int SatMul(int a, int b)
{
    return SaturateInt(static_cast<std::int64_t>(a) * b);
}

// -V without overflow (−2³¹ becomes 2³¹ − 1).
inline constexpr int SatNeg(int v)
{
    return SaturateInt(-static_cast<std::int64_t>(v));
}

// A coordinate or length as drawn: within ±kMaxDrawCoord.
inline constexpr int ClampCoord(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxDrawCoord, kMaxDrawCoord));
}

// A pen width, depth or similar extent as drawn: within 0..kMaxDrawExtent.
inline constexpr int ClampExtent(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxDrawExtent));
}

// A signed offset as drawn (a 3D layer's depth, a shift): within
// ±kMaxDrawExtent.
inline constexpr int ClampOffset(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxDrawExtent, kMaxDrawExtent));
}

// The rectangle of a control or figure stored as corner and size, with its
// far corner computed in 64 bits and every edge clamped as drawn.
struct TClampedBox
{
    int Left, Top, Right, Bottom;
};
inline constexpr TClampedBox ClampBox(int left, int top, int width, int height)
{
    return TClampedBox{ClampCoord(left), ClampCoord(top),
                       ClampCoord(static_cast<std::int64_t>(left) + width),
                       ClampCoord(static_cast<std::int64_t>(top) + height)};
}

// A double (for example a zoomed value) as a drawn coordinate; NaN gives 0.
inline int ClampCoordF(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -double(kMaxDrawCoord), double(kMaxDrawCoord)));
}

} // namespace qm
