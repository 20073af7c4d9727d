#pragma once
// The 80-bit extended floating-point format of the stream, converted from and
// to double by bit manipulation, so the result is the same on every processor
// and never depends on the layout of long double.
//
// Layout: bytes 0-7 are the 64-bit significand with its integer bit stored
// explicitly (bit 63), bytes 8-9 the 15-bit exponent biased by 16383 in bits
// 0-14 and the sign in bit 15, little-endian.
//
// Writing: every double (and so every float) converts exactly; zero is ten
// zero bytes (minus zero keeps its sign bit). Infinities and NaNs are encoded
// as the format's own infinities and NaNs; the program never writes them, and
// reading them back fails.
//
// Reading: the nearest double, ties to even. Values with no finite double
// give no result: infinities, NaNs, unnormals (integer bit clear with a
// non-zero exponent, invalid operands to the format) and finite values too
// large for a double. Denormal extended values are far below the smallest
// double and read as zero with their sign.

#include <array>
#include <cstdint>
#include <optional>

namespace qm {

using TExtended = std::array<std::uint8_t, 10>;

TExtended DoubleToExtended(double Value);
std::optional<double> ExtendedToDouble(const TExtended& Bytes);

} // namespace qm
