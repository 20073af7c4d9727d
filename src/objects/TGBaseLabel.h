#pragma once
// TGBaseLabel: a single line of text in one font, drawn as up to three
// superimposed layers (shadow, highlight, face). The shadow and highlight are
// offset from the face by a depth in screen pixels in one of six directions;
// the whole text can be turned by 90, 180 or 270 degrees; the rectangle can
// be filled with a background colour; unturned text is aligned left, right
// or centred. The object keeps its height (its width, when turned) between
// one and 1.2 lines of text.
//
// The layout (layer rectangles and origins, the room kept for layers that
// reach left or up) is measured in RecalcLayout and cached until something
// that moves the text changes (NeedsLayout), so an ordinary repaint only fills
// and draws. Everything is in the object's own pixels at its zoom; printing
// lays the object out at zoom 1 and converts pixels to inches.
//
// TGPLabel is the plain text; further text objects derive from this class.

#include "document/TFont.h"
#include "platform/Colors.h"
#include "surface/TGGraphicControl.h"

#include <array>
#include <QPoint>

class QAction;
class QMenu;

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum THighlightDirection : int { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };
enum TShadowDirection : int { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };

class TGBaseLabel : public TGGraphicControl
{
public:
    explicit TGBaseLabel(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Published properties; each setter does nothing when the value is unchanged.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int DepthHighlight() const { return FDepthHighlight; }
    void SetDepthHighlight(int Value);
    int DepthShadow() const { return FDepthShadow; }
    void SetDepthShadow(int Value);
    THighlightDirection DirectionHighlight() const { return FDirectionHighlight; }
    void SetDirectionHighlight(THighlightDirection Value);
    TShadowDirection DirectionShadow() const { return FDirectionShadow; }
    void SetDirectionShadow(TShadowDirection Value);
    qm::TColor colorHighlight() const { return FcolorHighlight; }
    void SetcolorHighlight(qm::TColor Value);
    qm::TColor colorShadow() const { return FcolorShadow; }
    void SetcolorShadow(qm::TColor Value);
    // 0, 90, 180 or 270; other values are ignored.
    int Angle() const { return FAngle; }
    void SetAngle(int Value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    qm::TFont& Font() { return FFont; }
    const qm::TFont& Font() const { return FFont; }
    void SetFont(const qm::TFont& Value) { FFont = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    qm::TColor BackColor() const { return FBackColor; }
    void SetBackColor(qm::TColor Value);

    // The cached layout, in the object's pixels at its zoom.
    bool NeedsLayout = true;
    QPoint ShadowOffset;
    QPoint HighlightOffset;
    QPoint LayerMargin;
    qm::TRect FaceRect;
    qm::TRect ShadowRect;
    qm::TRect HighlightRect;
    QPoint FaceOrigin;
    QPoint ShadowOrigin;
    QPoint HighlightOrigin;

    // The menu items with check marks; nullptr until the menu is built.
    std::array<QAction*, 3> AlignmentItems{}; // Left, Center, Right
    QAction* TransparentItem = nullptr;
    QMenu* RotationMenu = nullptr;
    std::array<QAction*, 4> RotationItems{}; // No Rotation, 90, 180, 270

    // One layer of the text: its colour, its rectangle and the origin of its
    // text, in the object's pixels at its zoom.
    struct TTextLayer
    {
        qm::TColor Color = 0;
        qm::TRect Rect;
        QPoint Origin;
    };
    // The layers of the laid-out text, bottom first, the same on screen and
    // paper: the shadow and highlight when they have depth, then the face.
    // Returns how many of Out it filled.
    int Layers(std::array<TTextLayer, 3>& Out) const;

    // The font the object draws with at its zoom (not turned).
    QFont DrawingFont() const;
    // Measures the text and lays out the three layers; may resize the object.
    // Does nothing unless NeedsLayout is set.
    void RecalcLayout();
    // Grows the object to hold its unturned text; never shrinks it.
    void FitToText();
    // The font dialog on the object's font.
    virtual void EditFont();
    // The 3D effects dialog on this object; true when it ended with OK.
    bool Edit3DEffects();
    // Text as it is drawn in Font: 8-bit codes reach the glyphs of a
    // symbol-encoded face at its private-use codes (Wingdings codes its face
    // lacks become their Unicode characters, drawn through
    // qm::DrawingFace); other faces take the text as it is.
    static QString TextForFont(const QFont& Font, const QString& Text);
    // The caption as DrawingFont draws it.
    QString DrawnCaption() const;
    // The caption as it is drawn, on screen and paper alike: its merge
    // fields filled from the current record (TMergeFields), or as typed
    // without one. The object's size rules measure the caption as typed,
    // so a record never resizes the design.
    virtual QString ShownCaption() const;
    QStringList MergeTexts() const override;
    void MergeRecordChanged() override;

    void BuildObjectMenu() override;
    void Paint(qm::TCanvas& Canvas) override;
    void BoundsChanged() override;
    void UpdatePopupMenu(QMenu* Sender) override;
    void ApplyFont(const QFont& Font, std::optional<qm::TColor> Color) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;

protected:
    // Appends the separator and the "Rotation" submenu with its four angles.
    void AddRotationMenu();
    // True for a class that decides its own size (the symbol): the layout
    // then only places the layers and never resizes the object.
    virtual bool KeepsOwnSize() const { return false; }

private:
    void BackgroundColorClick();
    void TransparentClick();
    void UpdateShadowOffset();
    void UpdateHighlightOffset();
    // What the layout is computed from; a print lays the text out again only
    // when one of them changed since the last layout.
    struct TLayoutInputs
    {
        QString Caption;
        QString FontName;
        int FontHeight = 0;
        qm::TFontPitch FontPitch = qm::TFontPitch::fpDefault;
        qm::TFontStyles FontStyle;
        float Zoom = 1.0f;
        int Angle = 0;
        TAlignment Alignment = taLeftJustify;
        QPoint ShadowOffset;
        QPoint HighlightOffset;
        int Width = 0;
        int Height = 0;
        bool operator==(const TLayoutInputs&) const = default;
    };
    // Shown: the caption as drawn (ShownCaption), worked out once by the caller.
    TLayoutInputs LayoutInputs(const QString& Shown) const;
    TLayoutInputs FLaidOutFor;
    // The caption as drawn in the font of the last layout.
    QString FLaidOutText;
    // An offset given along the text, as it lies on the object at Angle.
    QPoint Turned(QPoint Offset) const;

    TAlignment FAlignment = taLeftJustify;
    int FDepthHighlight = 0;
    int FDepthShadow = 0;
    THighlightDirection FDirectionHighlight = hdUpLeft;
    TShadowDirection FDirectionShadow = sdDownRight;
    qm::TColor FcolorHighlight = 16776960;
    qm::TColor FcolorShadow = 8421504;
    int FAngle = 0;
    QString FCaption = QStringLiteral("Text");
    qm::TFont FFont;
    bool FTransparent = true;
    qm::TColor FBackColor = qm::clWhite;
};
