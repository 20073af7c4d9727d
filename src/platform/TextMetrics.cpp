#include "platform/TextMetrics.h"

#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/SymbolFonts.h"

#include <algorithm>
#include <QFontMetrics>

namespace qm {

int FontEmPixels(int Points, int Ppi)
{
    return MulDiv(Points, Ppi, 72);
}

QFont PixelFont(const QString& Name, int EmPixels, bool Bold, bool Italic, bool Underline, bool StrikeOut)
{
    QFont font(Name);
    // Qt cannot make a font with an em of zero pixels; a tiny font is one pixel.
    // A height read from a file may be any number; what is drawn is at most
    // kMaxDrawExtent pixels high.
    font.setPixelSize(std::clamp(EmPixels, 1, kMaxDrawExtent));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    return font;
}

TTextMetric TextMetricsOf(const QFont& Font)
{
    // A label laid out again (a counter's next caption on every printed
    // label) asks for the same font's metrics each time; a font of a pixel
    // size measures the same on every screen, so the last answer is kept.
    // Fonts are used on the GUI thread only. The kept font is never
    // destroyed: a font outliving the application cannot be.
    static QFont* lastFont = nullptr;
    static TTextMetric lastMetric;
    const bool keep = Font.pixelSize() > 0;
    if (keep && lastFont && Font == *lastFont)
        return lastMetric;
    const QFontMetrics fm(Font);
    TTextMetric m;
    m.Ascent = fm.ascent();
    m.Descent = fm.descent();
    m.Height = m.Ascent + m.Descent;
    const int em = Font.pixelSize() > 0 ? Font.pixelSize() : m.Height;
    m.InternalLeading = std::max(0, m.Height - em);
    m.ExternalLeading = std::max(0, fm.leading());
    if (keep) {
        if (lastFont)
            *lastFont = Font;
        else
            lastFont = new QFont(Font);
        lastMetric = m;
    }
    return m;
}

int TextWidthOf(const QFont& Font, const QString& Text)
{
    return QFontMetrics(DrawingFace(Font)).horizontalAdvance(Text);
}

} // namespace qm
