#include "platform/Cp1252.h"

#include <array>

namespace qm {

namespace {

// Code points of bytes 0x80..0x9F; the unassigned ones map to themselves.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of code unit U, or -1 when the code page has none.
int EncodeUnit(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < HighTable.size(); ++i)
        if (HighTable[i] == u)
            return int(0x80 + i);
    return -1;
}

// Text in Windows-1252; with Exact, nothing as soon as a character has no byte.
std::optional<QByteArray> Encode(const QString& Text, bool Exact)
{
    QByteArray out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        int b = EncodeUnit(c.unicode());
        if (b < 0) {
            if (Exact)
                return std::nullopt;
            if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
                ++i;
            b = '?';
        }
        out.append(char(b));
    }
    return out;
}

} // namespace

QByteArray ToCp1252(const QString& Text)
{
    return *Encode(Text, false);
}

std::optional<QByteArray> ToCp1252Exact(const QString& Text)
{
    return Encode(Text, true);
}

QString FromCp1252(QByteArrayView Bytes)
{
    QString out;
    out.reserve(Bytes.size());
    for (const char ch : Bytes) {
        // Where char is signed, byte 0x80 would read as -128 and miss the table range without this
        // cast.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(HighTable[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

} // namespace qm
