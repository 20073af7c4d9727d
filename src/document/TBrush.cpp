/*
 * Gives the brush its property table and makes changes visible: assignment and both setters
 * compare first and call Changed() only when a value really differs.
 */
#include "document/TBrush.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"

namespace qm {

TBrush& TBrush::operator=(const TBrush& Other)
{
    // An equal brush returns here, so it reports nothing. A differing one reports once, after both
    // fields are set; going through SetColor and SetStyle could report twice, the first time with
    // a half-copied brush.
    if (this == &Other || *this == Other)
        return *this;
    m_color = Other.m_color;
    m_style = Other.m_style;
    Changed();
    return *this;
}

const TClassInfo& TBrush::StaticClassInfo()
{
    using P = TProps<TBrush>;
    static const TClassInfo info(
        QStringLiteral("TBrush"), nullptr,
        {
            P::Color("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite),
            P::Enumeration("Style",
                           {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                            "bsBDiagonal", "bsCross", "bsDiagCross"},
                           &TBrush::Style, &TBrush::SetStyle)
                .Default(TBrushStyle::bsSolid),
        });
    return info;
}

const TClassInfo& TBrush::ClassInfo() const
{
    return StaticClassInfo();
}

void TBrush::SetColor(TColor Value)
{
    if (Value == m_color)
        return;
    m_color = Value;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == m_style)
        return;
    m_style = Value;
    Changed();
}

} // namespace qm
