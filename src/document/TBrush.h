#pragma once
// TBrush: the fill brush a shape holds: colour and style. The stream writes
// each entry only when it differs from its default (clWhite, bsSolid).

#include "document/THeldObject.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace qm {

class TBrush : public THeldObject
{
public:
    TBrush() = default;
    TBrush(const TBrush&) = default;
    TBrush& operator=(const TBrush& Other); // copies the value, then reports a change
    bool operator==(const TBrush&) const = default;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override;

    TColor Color() const { return m_color; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle Value);

    // The brush as the canvas takes it (no pattern bitmap).
    TCanvasBrush CanvasBrush() const { return TCanvasBrush{m_color, m_style, {}}; }

private:
    TColor m_color = clWhite;
    TBrushStyle m_style = TBrushStyle::bsSolid;
};

} // namespace qm
