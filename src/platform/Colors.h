#pragma once
// Colours as the program stores them: a 32-bit TColor with red in the low
// byte, then green, then blue. Values with the high bit set name one of the 25
// system colours (0x80000000 plus an index); they resolve to the colours of the
// classic standard scheme so that drawing does not depend on the desktop theme.

#include <array>
#include <cstdint>
#include <QColor>

namespace qm {

using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr TColor clBlack = 0;
constexpr TColor clMaroon = 128;
constexpr TColor clGreen = 32768;
constexpr TColor clOlive = 32896;
constexpr TColor clNavy = 8388608;
constexpr TColor clPurple = 8388736;
constexpr TColor clTeal = 8421376;
constexpr TColor clGray = 8421504;
constexpr TColor clSilver = 12632256;
constexpr TColor clRed = 255;
constexpr TColor clLime = 65280;
constexpr TColor clYellow = 65535;
constexpr TColor clBlue = 16711680;
constexpr TColor clFuchsia = 16711935;
constexpr TColor clAqua = 16776960;
constexpr TColor clWhite = 16777215;
constexpr TColor clNone = 536870911;

constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clScrollBar = clSystemColor + 0;
constexpr TColor clBackground = clSystemColor + 1;
constexpr TColor clActiveCaption = clSystemColor + 2;
constexpr TColor clInactiveCaption = clSystemColor + 3;
constexpr TColor clMenu = clSystemColor + 4;
constexpr TColor clWindow = clSystemColor + 5;
constexpr TColor clWindowFrame = clSystemColor + 6;
constexpr TColor clMenuText = clSystemColor + 7;
constexpr TColor clWindowText = clSystemColor + 8;
constexpr TColor clCaptionText = clSystemColor + 9;
constexpr TColor clActiveBorder = clSystemColor + 10;
constexpr TColor clInactiveBorder = clSystemColor + 11;
constexpr TColor clAppWorkSpace = clSystemColor + 12;
constexpr TColor clHighlight = clSystemColor + 13;
constexpr TColor clHighlightText = clSystemColor + 14;
constexpr TColor clBtnFace = clSystemColor + 15;
constexpr TColor clBtnShadow = clSystemColor + 16;
constexpr TColor clGrayText = clSystemColor + 17;
constexpr TColor clBtnText = clSystemColor + 18;
constexpr TColor clInactiveCaptionText = clSystemColor + 19;
constexpr TColor clBtnHighlight = clSystemColor + 20;
constexpr TColor cl3DDkShadow = clSystemColor + 21;
constexpr TColor cl3DLight = clSystemColor + 22;
constexpr TColor clInfoText = clSystemColor + 23;
constexpr TColor clInfoBk = clSystemColor + 24;

// The plain RGB value a colour stands for: system colours are looked up in the
// classic scheme, clNone becomes white, anything else keeps its low 24 bits.
constexpr TColor ColorToRGB(TColor c)
{
    constexpr std::array<TColor, 25> scheme = {
        RGBColor(192, 192, 192), RGBColor(0, 128, 128),   RGBColor(0, 0, 128),
        RGBColor(128, 128, 128), RGBColor(192, 192, 192), RGBColor(255, 255, 255),
        RGBColor(0, 0, 0),       RGBColor(0, 0, 0),       RGBColor(0, 0, 0),
        RGBColor(255, 255, 255), RGBColor(192, 192, 192), RGBColor(192, 192, 192),
        RGBColor(128, 128, 128), RGBColor(0, 0, 128),     RGBColor(255, 255, 255),
        RGBColor(192, 192, 192), RGBColor(128, 128, 128), RGBColor(128, 128, 128),
        RGBColor(0, 0, 0),       RGBColor(192, 192, 192), RGBColor(255, 255, 255),
        RGBColor(0, 0, 0),       RGBColor(192, 192, 192), RGBColor(0, 0, 0),
        RGBColor(255, 255, 225)};
    if (c & clSystemColor) {
        const TColor index = c & 0xFF;
        return index < scheme.size() ? scheme[index] : clBlack;
    }
    if (c == clNone)
        return clWhite;
    return c & 0x00FFFFFFu;
}

inline QColor ColorToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

inline TColor QColorToColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}

// The same conversion for a pixel value as QImage gives it (0xAARRGGBB).
constexpr TColor RgbToColor(unsigned int argb)
{
    return RGBColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
}

constexpr unsigned int ColorToRgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

} // namespace qm
