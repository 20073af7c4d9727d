#pragma once
// TSet: a set of the members of a small enumeration (ordinals 0 to 31), the
// value type of set properties such as a font's style. The stream writes the
// members in ascending order of their ordinals.

#include <cstdint>
#include <initializer_list>

namespace qm {

template <typename E> class TSet
{
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Members)
    {
        for (E m : Members)
            Include(m);
    }
    static constexpr TSet FromBits(std::uint32_t Bits)
    {
        TSet s;
        s.m_bits = Bits;
        return s;
    }

    constexpr std::uint32_t Bits() const { return m_bits; }
    constexpr bool Contains(E Member) const { return (m_bits & Bit(Member)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr void Include(E Member) { m_bits |= Bit(Member); }
    constexpr void Exclude(E Member) { m_bits &= ~Bit(Member); }

    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint32_t Bit(E Member)
    {
        return std::uint32_t(1) << (static_cast<unsigned>(Member) & 31u);
    }
    std::uint32_t m_bits = 0;
};

} // namespace qm
