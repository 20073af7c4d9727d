#pragma once
// TGSymbolLabel: one character of a symbol font on the label, by default
// "[" of WingDings at 24 points. It is the text label with a one-character
// caption (the symbol is its first character, its font the symbol's font),
// keeping the layers, background and transparency, and painting and
// printing as the text label does.
//
// Its size is tied to the character: after every bounds change on a design
// panel it makes itself 1.1 times the character's extent at its zoom, so
// dragging the handles snaps back. That rule alone decides the size (the
// text label's layout never resizes a symbol), so a paint of an unchanged
// symbol lays nothing out again and starts no further paint.
//
// Its menu has the symbol selector in place of the font, alignment and
// rotation commands, and the panel's font command leaves it alone.

#include "objects/TGBaseLabel.h"

#include <QSize>

class TGSymbolLabel : public TGBaseLabel
{
public:
    explicit TGSymbolLabel(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The size the character asks for at the object's zoom: 1.1 times its
    // width and height, cut toward zero, at least 1 by 1.
    QSize SymbolSize() const;
    // The symbol selector; OK takes its font and character and reports the
    // change. Returns true on OK.
    bool EditSymbol();

    void BuildObjectMenu() override;
    // A symbol is one glyph of its face: it holds no merge fields.
    QString ShownCaption() const override { return Caption(); }
    QStringList MergeTexts() const override { return {}; }
    void BoundsChanged() override;
    void ApplyFont(const QFont& Font, std::optional<qm::TColor> Color) override;
    // The bounds are rescaled before the zoom is stored; the character is
    // measured again at the new zoom once it is.
    void SetZoom(float Value) override;

protected:
    bool KeepsOwnSize() const override { return true; }
};
