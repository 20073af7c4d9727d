/*
 * Holds a control's bounds, flags and cursor, and passes whatever concerns the screen, stacking
 * order or mouse capture to the parent host. Setters that change the picture store the new value
 * before they invalidate, so the next composing sees it. Without a parent a control still keeps
 * its state, but repaint and capture requests do nothing. The input methods just call the matching
 * handler if one is set.
 */
#include "platform/GraphicControl.h"

#include "platform/Canvas.h"
#include "platform/ControlHost.h"

namespace qm {

TGraphicControl::TGraphicControl(TComponent* AOwner) : TComponent(AOwner) {}

// Runs after any derived destructor, so virtual calls made on this control during its removal
// reach only this class's versions.
TGraphicControl::~TGraphicControl()
{
    if (m_parent)
        m_parent->RemoveControl(this);
}

void TGraphicControl::SetParent(TControlHost* AParent)
{
    if (AParent == m_parent)
        return;
    // The old host is left while m_parent still names it, and the new one is entered only once
    // m_parent points to it.
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = AParent;
    if (m_parent)
        m_parent->InsertControl(this);
}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == m_left && ATop == m_top && AWidth == m_width && AHeight == m_height)
        return;
    m_left = ALeft;
    m_top = ATop;
    m_width = AWidth;
    m_height = AHeight;
    Invalidate();
    // Called last so that an override sees all four new values; setting equal bounds returns
    // earlier and does not get here.
    DoBoundsChanged();
}

void TGraphicControl::SetVisible(bool AVisible)
{
    if (AVisible == m_visible)
        return;
    m_visible = AVisible;
    Invalidate();
}

void TGraphicControl::SetEnabled(bool AEnabled)
{
    if (AEnabled == m_enabled)
        return;
    m_enabled = AEnabled;
    Invalidate();
}

void TGraphicControl::BringToFront()
{
    if (m_parent)
        m_parent->SetControlIndex(this, m_parent->ControlCount() - 1);
}

void TGraphicControl::SendToBack()
{
    if (m_parent)
        m_parent->SetControlIndex(this, 0);
}

int TGraphicControl::ZOrder() const
{
    return m_parent ? m_parent->IndexOfControl(this) : -1;
}

void TGraphicControl::SetTopLayer(bool ATopLayer)
{
    if (ATopLayer == m_topLayer)
        return;
    m_topLayer = ATopLayer;
    Invalidate();
}

void TGraphicControl::SetCursor(TCursorId ACursor)
{
    m_cursor = ACursor;
    if (m_parent)
        m_parent->UpdateCursor();
}

bool TGraphicControl::MouseCapture() const
{
    return m_parent && m_parent->CaptureControl() == this;
}

void TGraphicControl::SetMouseCapture(bool ACapture)
{
    if (!m_parent)
        return;
    // Release only a capture this control holds, or another control would lose the mouse.
    if (ACapture)
        m_parent->SetCaptureControl(this);
    else if (m_parent->CaptureControl() == this)
        m_parent->SetCaptureControl(nullptr);
}

void TGraphicControl::Invalidate()
{
    if (m_parent)
        m_parent->Invalidate();
}

void TGraphicControl::Repaint()
{
    if (m_parent)
        m_parent->Repaint();
}

void TGraphicControl::Paint(TCanvas& Canvas)
{
    Q_UNUSED(Canvas);
}

bool TGraphicControl::HitTest(int X, int Y) const
{
    // X and Y count from the control's own corner: a width of 10 accepts 0 to 9, and a zero size
    // accepts nothing.
    return X >= 0 && Y >= 0 && X < m_width && Y < m_height;
}

void TGraphicControl::SetZoom(float Value)
{
    Q_UNUSED(Value);
}

// An override that does not call this base version keeps OnMouseDown from firing.
void TGraphicControl::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TGraphicControl::MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Buttons, Shift, X, Y);
}

void TGraphicControl::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TGraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TGraphicControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TGraphicControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TGraphicControl::KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TGraphicControl::KeyUp(int Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TGraphicControl::DoBoundsChanged() {}

} // namespace qm
