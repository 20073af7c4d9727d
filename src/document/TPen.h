#pragma once
// TPen: the outline pen a shape or line holds: colour, mode, style and width
// in pixels at zoom 1. The stream writes each entry only when it differs from
// its default (clBlack, pmCopy, psSolid, 1).

#include "document/THeldObject.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace qm {

class TPen : public THeldObject
{
public:
    TPen() = default;
    TPen(const TPen&) = default;
    TPen& operator=(const TPen& Other); // copies the value, then reports a change
    bool operator==(const TPen&) const = default;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override;

    TColor Color() const { return m_color; }
    void SetColor(TColor Value);
    TPenMode Mode() const { return m_mode; }
    void SetMode(TPenMode Value);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle Value);
    int Width() const { return m_width; }
    void SetWidth(int Value);

    // The pen as the canvas takes it.
    TCanvasPen CanvasPen() const { return TCanvasPen{m_color, m_style, m_width, m_mode}; }

private:
    TColor m_color = clBlack;
    TPenMode m_mode = TPenMode::pmCopy;
    TPenStyle m_style = TPenStyle::psSolid;
    int m_width = 1;
};

} // namespace qm
