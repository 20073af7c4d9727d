/*
 * Converts doubles to and from the ten-byte extended format, little-endian: eight bytes of
 * significand with an explicit integer bit, then sign and exponent. Widening is exact. Narrowing
 * rounds to nearest, ties to even, and gives nullopt for infinity, NaN, unnormals and values too
 * large, so an infinity can be written but not read back. Both directions use integer arithmetic
 * on the bit patterns.
 */
#include "document/Extended80.h"

#include <bit>

namespace qm {

namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t FractionMask = (std::uint64_t(1) << 52) - 1;
constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;

} // namespace

TExtended DoubleToExtended(double Value)
{
    const auto bits = std::bit_cast<std::uint64_t>(Value);
    const unsigned sign = unsigned(bits >> 63);
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & FractionMask;

    std::uint64_t significand = 0;
    unsigned biased = 0;
    if (exponent == 0) {
        if (fraction != 0) {
            // Denormal double: normalise, the extended range holds it easily.
            const int top = 63 - std::countl_zero(fraction); // 0..51
            // Moves the leading one from bit top to bit 63. The smallest denormal has fraction 1,
            // so top is 0 and biased is 15309.
            significand = fraction << (63 - top);
            biased = unsigned(top - 1074 + ExtendedBias);
        }
    } else if (exponent == 0x7FF) {
        significand = IntegerBit | (fraction << 11);
        biased = 0x7FFF;
    } else {
        // Shifting by 11 puts the 52 fraction bits directly below the integer bit; 1.0 gets biased
        // exponent 16383.
        significand = IntegerBit | (fraction << 11);
        biased = unsigned(exponent - DoubleBias + ExtendedBias);
    }

    TExtended out{};
    for (int i = 0; i < 8; ++i)
        out[std::size_t(i)] = std::uint8_t(significand >> (8 * i));
    const unsigned se = biased | (sign << 15);
    out[8] = std::uint8_t(se & 0xFF);
    out[9] = std::uint8_t(se >> 8);
    return out;
}

std::optional<double> ExtendedToDouble(const TExtended& Bytes)
{
    std::uint64_t m = 0;
    for (int i = 0; i < 8; ++i)
        m |= std::uint64_t(Bytes[std::size_t(i)]) << (8 * i);
    const unsigned se = unsigned(Bytes[8]) | (unsigned(Bytes[9]) << 8);
    const std::uint64_t sign = std::uint64_t(se >> 15) << 63;
    const int biased = int(se & 0x7FFF);

    if (biased == 0x7FFF)
        return std::nullopt; // infinity or NaN
    if (biased == 0)
        return std::bit_cast<double>(sign); // zero, or a denormal far below any double
    if ((m & IntegerBit) == 0)
        return std::nullopt; // unnormal

    int e = biased - ExtendedBias; // value = 1.f * 2^e
    if (e > DoubleBias)
        return std::nullopt;

    std::uint64_t bits = 0;
    if (e >= 1 - DoubleBias) {
        // Normal double: keep 53 bits, round on the 11 dropped.
        std::uint64_t q = m >> 11;
        const std::uint64_t rest = m & 0x7FF;
        if (rest > 0x400 || (rest == 0x400 && (q & 1)))
            ++q;
        // Rounding up 53 ones carries into bit 53. Halving loses nothing, but the larger exponent
        // may now overflow, hence the second range check.
        if (q >> 53) {
            q >>= 1;
            ++e;
            if (e > DoubleBias)
                return std::nullopt;
        }
        bits = sign | (std::uint64_t(e + DoubleBias) << 52) | (q & FractionMask);
    } else {
        // Denormal double: value = q * 2^-1074 with q = m * 2^(e + 1011).
        const int shift = -1011 - e; // at least 12
        std::uint64_t q = 0;
        bool up = false;
        // Shifting a 64-bit value by 64 or more is undefined, so those cases stay apart. Above 64
        // the value is under half the smallest denormal and becomes a signed zero. With biased
        // 15309, shift is 63 and q is 1, the smallest denormal again.
        if (shift < 64) {
            q = m >> shift;
            const std::uint64_t rest = m & ((std::uint64_t(1) << shift) - 1);
            const std::uint64_t half = std::uint64_t(1) << (shift - 1);
            up = rest > half || (rest == half && (q & 1));
        } else if (shift == 64) {
            up = (m & ~IntegerBit) != 0; // exactly half rounds to the even 0
        }
        if (up)
            ++q; // reaching 2^52 gives the smallest normal, encoded the same way
        bits = sign | q;
    }
    return std::bit_cast<double>(bits);
}

} // namespace qm
