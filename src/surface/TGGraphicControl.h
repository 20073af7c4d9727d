#pragma once
// TGGraphicControl: the base of every label object. A windowless control on
// the design panel that is also streamable: its property table starts every
// object's record with Name, Tag, Left, Top, Width, Height, Cursor and Hint,
// and each object class chains its own table to it.
//
// Design coordinates: Left, Top, Width and Height are panel pixels at the
// object's Zoom; SetZoom rescales them with a single-precision factor and
// half-even rounding, exactly as the panel rescales itself. Every effective
// change of the bounds is reported once (BoundsChanged): the panel hears of
// the change and the selection frame is fitted again after the current
// operation. Nothing is reported while the stream reader sets properties.
//
// The selection frame asks the object through TGSelectable whether it may be
// selected or moved, and has it draw its selection marks.

#include "document/TStreamable.h"
#include "platform/Canvas.h"
#include "platform/GraphicControl.h"
#include "surface/TGSelectable.h"

#include <QFont>
#include <QString>

class TGBasePanel;

class TGGraphicControl : public qm::TGraphicControl, public qm::TStreamable, public TGSelectable
{
public:
    explicit TGGraphicControl(qm::TComponent* AOwner = nullptr);
    ~TGGraphicControl() override;

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The zoom the current bounds are expressed in; 1.0 at creation. The
    // panel writes it directly for objects it places, loads or pastes.
    float Zoom = 1.0f;
    // The bounds last reported (Left, Top, Right, Bottom); all zero at creation.
    qm::TRect LastBounds;
    // The selection frame leaves a locked object where it is.
    bool Locked = false;

    bool Unselectable() const { return m_unselectable; }
    // Storing True also takes the object out of the selection.
    void SetUnselectable(bool Value);

    void SetZoom(float Value) override;

    // Reports a change of the design to the panel.
    void NotifyChanged();
    // Asks the panel to fit the selection frame again after this operation.
    void PostReframe();
    // The design panel this object lives on, or nullptr.
    TGBasePanel* Panel() const;

    // Published as the stored cursor number (crDefault 0, crArrow -2, ...).
    int CursorValue() const { return m_cursorValue; }
    void SetCursorValue(int Value);
    int TagValue() const { return Tag; }
    void SetTagValue(int Value) { Tag = Value; }

    // The label object operations; the base does nothing in each.
    virtual void BoundsChanged();
    virtual void ApplyFont(const QFont& Font);
    virtual void NextLabel();
    virtual void ResetCounter();

    // S without its leading and trailing spaces.
    static QString TrimBlanks(const QString& S);

    // TGSelectable
    bool IsUnselectable() const override { return m_unselectable; }
    bool IsLocked() const override { return Locked; }
    void DrawSelectionMarks(qm::TCanvas& PanelCanvas) override;

protected:
    void DoBoundsChanged() override;

private:
    bool m_unselectable = false;
    int m_cursorValue = 0;
};
