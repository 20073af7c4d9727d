#include "document/TFont.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

namespace qm {

TFont::TFont() : m_name(QStringLiteral("Arial"))
{
    m_height = -MulDiv(10, Screen().PixelsPerInch(), 72);
}

TFont& TFont::operator=(const TFont& Other)
{
    if (this == &Other)
        return *this;
    const bool differs = !(*this == Other);
    m_color = Other.m_color;
    m_height = Other.m_height;
    m_name = Other.m_name;
    m_pitch = Other.m_pitch;
    m_style = Other.m_style;
    if (differs)
        Changed();
    return *this;
}

const TClassInfo& TFont::StaticClassInfo()
{
    using P = TProps<TFont>;
    static const TClassInfo info(
        QStringLiteral("TFont"), nullptr,
        {
            P::Color("Color", &TFont::Color, &TFont::SetColor),
            P::Integer("Height", &TFont::Height, &TFont::SetHeight),
            P::Text("Name", &TFont::Name, &TFont::SetName),
            P::Enumeration("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::Pitch,
                           &TFont::SetPitch)
                .Default(TFontPitch::fpDefault),
            // Follows from Height; read when a file has it, never written.
            P::Integer("Size", &TFont::Size, &TFont::SetSize).Stored([](const TFont&) {
                return false;
            }),
            P::SetOf("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::Style,
                     &TFont::SetStyle),
        });
    return info;
}

const TClassInfo& TFont::ClassInfo() const
{
    return StaticClassInfo();
}

void TFont::SetColor(TColor Value)
{
    if (Value == m_color)
        return;
    m_color = Value;
    Changed();
}

void TFont::SetHeight(int Value)
{
    if (Value == m_height)
        return;
    m_height = Value;
    Changed();
}

void TFont::SetName(const QString& Value)
{
    if (Value == m_name)
        return;
    m_name = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == m_pitch)
        return;
    m_pitch = Value;
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(m_height, 72, Screen().PixelsPerInch());
}

void TFont::SetSize(int Value)
{
    SetHeight(-MulDiv(Value, Screen().PixelsPerInch(), 72));
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == m_style)
        return;
    m_style = Value;
    Changed();
}

} // namespace qm
