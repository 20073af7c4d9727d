#pragma once
// The identifier tables of the stream: colours (TColor) and cursors (TCursor)
// that have a name are written as that name, exactly as the table spells it,
// and read back by name without regard to case. Values are the ordinals of
// the property tables: a colour as its unsigned TColor value, a cursor as its
// signed number.

#include <cstdint>
#include <optional>
#include <QString>
#include <span>

namespace qm {

// A cursor as label files store it.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSize = -5;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;

struct TIdentMapEntry
{
    std::int64_t Value;
    const char* Name;
};

class TIdentTable
{
public:
    explicit constexpr TIdentTable(std::span<const TIdentMapEntry> Entries) : m_entries(Entries) {}
    std::optional<QString> NameOf(std::int64_t Value) const;
    std::optional<std::int64_t> ValueOf(const QString& Name) const;
    std::span<const TIdentMapEntry> Entries() const { return m_entries; }

private:
    std::span<const TIdentMapEntry> m_entries;
};

const TIdentTable& ColorIdents();
const TIdentTable& CursorIdents();

} // namespace qm
