#include "document/TFont.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/Screen.h"
#include "platform/TextMetrics.h"

namespace qm {

TFont::TFont() : m_name(QStringLiteral("Arial"))
{
    // A negative height is an em height, a positive one a whole cell. At 96 pixels per inch 10
    // points give -13.
    m_height = -MulDiv(10, Screen().PixelsPerInch(), 72);
}

TFont& TFont::operator=(const TFont& Other)
{
    if (this == &Other)
        return *this;
    // Must be worked out before the fields are copied, since afterwards the two are equal. However
    // many fields differ, the holder hears of one change, once all are in place.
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
    // Two sizes that come to the same height count as no change. At 96 pixels per inch 12 points
    // store -16.
    SetHeight(-MulDiv(Value, Screen().PixelsPerInch(), 72));
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == m_style)
        return;
    m_style = Value;
    Changed();
}

QFont TFont::ToQFont(float Zoom) const
{
    const bool bold = m_style.Contains(TFontStyle::fsBold);
    const bool italic = m_style.Contains(TFontStyle::fsItalic);
    const bool underline = m_style.Contains(TFontStyle::fsUnderline);
    const bool strikeOut = m_style.Contains(TFontStyle::fsStrikeOut);
    if (Zoom != 1.0f) {
        // Zooming works in whole points: size 10 at 1.25 is 12.5, cut to 12, and only then turned
        // into pixels.
        const int points = ClampCoordF(Trunc(static_cast<double>(Size()) * Zoom));
        return PixelFont(m_name, FontEmPixels(points, Screen().PixelsPerInch()), bold, italic, underline,
                         strikeOut);
    }
    // Plain negation would overflow for the lowest int. Zero takes this path too.
    if (m_height <= 0)
        return PixelFont(m_name, SatNeg(m_height), bold, italic, underline, strikeOut);
    // A positive height is the whole cell: find the em whose cell is that high.
    QFont probe = PixelFont(m_name, m_height, bold, italic, underline, strikeOut);
    // The probe's em is clamped as drawn; the cell asked for is too.
    const int height = std::min(m_height, kMaxDrawExtent);
    const TTextMetric metric = TextMetricsOf(probe);
    // Scales the em by asked height over measured height. For height 20 and a probe cell of 23 the
    // em becomes 20 * 20 / 23, about 17. The lower bound of 1 is there because setPixelSize needs
    // a positive value.
    if (metric.Height > 0)
        probe.setPixelSize(std::clamp(MulDiv(height, height, metric.Height), 1, kMaxDrawExtent));
    return probe;
}

TFont TFont::WithFace(const TFont& Base, const QFont& Face, std::optional<TColor> Color)
{
    TFont value(Base);
    value.Assign(Face);
    value.SetColor(Color.value_or(Base.Color()));
    return value;
}

void TFont::Assign(const QFont& Font)
{
    // The fields are changed on a copy, which has no OnChange, so the holder gets at most one
    // notice, from the final assignment.
    TFont value(*this);
    value.m_color = clWindowText;
    value.m_name = Font.family();
    value.m_pitch = TFontPitch::fpDefault;
    // Qt gives -1 as point size for a font set in pixels; the pixel size is then used, at least 1.
    if (Font.pointSize() > 0)
        value.m_height = -MulDiv(Font.pointSize(), Screen().PixelsPerInch(), 72);
    else
        value.m_height = -std::max(1, Font.pixelSize());
    TFontStyles style;
    if (Font.bold())
        style.Include(TFontStyle::fsBold);
    if (Font.italic())
        style.Include(TFontStyle::fsItalic);
    if (Font.underline())
        style.Include(TFontStyle::fsUnderline);
    if (Font.strikeOut())
        style.Include(TFontStyle::fsStrikeOut);
    value.m_style = style;
    *this = value;
}

} // namespace qm
