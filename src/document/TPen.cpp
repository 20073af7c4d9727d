/*
 * Gives the pen its value semantics and its property table. The setters and the assignment share
 * one rule: a value equal to the present one returns early, and a real change is stored first and
 * then reported through Changed(). The table is built once, on the first call, and ClassInfo()
 * hands out that same object.
 */
#include "document/TPen.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"

namespace qm {

TPen& TPen::operator=(const TPen& Other)
{
    // Comparing values as well as addresses keeps an assignment between equal pens from reporting
    // a change.
    if (this == &Other || *this == Other)
        return *this;
    m_color = Other.m_color;
    m_mode = Other.m_mode;
    m_style = Other.m_style;
    m_width = Other.m_width;
    Changed();
    return *this;
}

const TClassInfo& TPen::StaticClassInfo()
{
    using P = TProps<TPen>;
    // The reader turns an enumeration name into its position in these lists, pmCopy into 4 for
    // example, so their order has to match the enumerators.
    static const TClassInfo info(
        QStringLiteral("TPen"), nullptr,
        {
            P::Color("Color", &TPen::Color, &TPen::SetColor).Default(clBlack),
            P::Enumeration("Mode",
                           {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                            "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                            "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"},
                           &TPen::Mode, &TPen::SetMode)
                .Default(TPenMode::pmCopy),
            P::Enumeration("Style",
                           {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                            "psInsideFrame"},
                           &TPen::Style, &TPen::SetStyle)
                .Default(TPenStyle::psSolid),
            P::Integer("Width", &TPen::Width, &TPen::SetWidth).Default(1),
        });
    return info;
}

const TClassInfo& TPen::ClassInfo() const
{
    return StaticClassInfo();
}

void TPen::SetColor(TColor Value)
{
    if (Value == m_color)
        return;
    m_color = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (Value == m_mode)
        return;
    m_mode = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == m_style)
        return;
    m_style = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    if (Value == m_width)
        return;
    m_width = Value;
    Changed();
}

} // namespace qm
