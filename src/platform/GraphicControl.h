#pragma once
// TGraphicControl: a windowless control. It has no window of its own: it lives
// in the child list of a TControlHost, which paints it onto its backing image
// (translated to the control's corner and clipped to its bounds) and routes
// mouse and key input to it. Label objects and the selection frame are built
// on it.
//
// Bounds are Left, Top, Width and Height in the host's pixels. Every effective
// change of the bounds runs DoBoundsChanged() afterwards; setting the same
// bounds again runs nothing. The mouse and key handlers are virtual; their
// base versions raise the matching event member (OnMouseDown and so on), so a
// container can attach its own handlers to a control without subclassing it.

#include "platform/Component.h"
#include "platform/Cursors.h"

#include "platform/SafeMath.h"

#include <functional>
#include <memory>

#include <QRect>
#include <QString>
#include <Qt>

namespace qm {

class TCanvas;
class TControlHost;
class TGraphicControl;

using TNotifyEvent = std::function<void(TGraphicControl* Sender)>;
using TMouseEvent = std::function<void(TGraphicControl* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TGraphicControl* Sender, Qt::MouseButtons Buttons,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
using TKeyEvent =
    std::function<void(TGraphicControl* Sender, int Key, Qt::KeyboardModifiers Shift)>;

class TGraphicControl : public TComponent
{
public:
    explicit TGraphicControl(TComponent* AOwner = nullptr);
    ~TGraphicControl() override;

    // The host the control lives in; setting one puts the control on top of
    // that host's z-order, setting nullptr takes it out.
    TControlHost* Parent() const { return m_parent; }
    void SetParent(TControlHost* AParent);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int ALeft) { SetBounds(ALeft, m_top, m_width, m_height); }
    void SetTop(int ATop) { SetBounds(m_left, ATop, m_width, m_height); }
    void SetWidth(int AWidth) { SetBounds(m_left, m_top, AWidth, m_height); }
    void SetHeight(int AHeight) { SetBounds(m_left, m_top, m_width, AHeight); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The bounds as drawn: a corner or size read from a file may be any
    // 32-bit number, so the far corner is computed in 64 bits and clamped.
    QRect BoundsRect() const
    {
        const TClampedBox b = ClampBox(m_left, m_top, m_width, m_height);
        return QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1));
    }

    bool Visible() const { return m_visible; }
    void SetVisible(bool AVisible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool AEnabled);

    // Z-order among the host's controls; index 0 is painted first (bottom).
    void BringToFront();
    void SendToBack();
    int ZOrder() const; // -1 without a host
    // Top-layer controls are painted after, and hit before, all the others,
    // the way child windows lie above windowless controls.
    bool TopLayer() const { return m_topLayer; }
    void SetTopLayer(bool ATopLayer);

    TCursorId Cursor() const { return m_cursor; }
    void SetCursor(TCursorId ACursor);
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& AHint) { m_hint = AHint; }

    // Mouse capture: while captured, all mouse input of the host comes here.
    bool MouseCapture() const;
    void SetMouseCapture(bool ACapture);

    void Invalidate(); // repaint the host later
    void Repaint();    // repaint the host now

    // Draws the control; the canvas origin is the control's top-left corner and
    // the clip is its bounds. The canvas comes in its default state.
    virtual void Paint(TCanvas& Canvas);
    // Whether the point (control coordinates) belongs to the control; the whole
    // bounds by default.
    virtual bool HitTest(int X, int Y) const;
    // The design surface rescales its controls through this; nothing here.
    virtual void SetZoom(float Value);

    // Input, in control coordinates. The base versions raise the events.
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void DblClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void KeyDown(int Key, Qt::KeyboardModifiers Shift);
    virtual void KeyUp(int Key, Qt::KeyboardModifiers Shift);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Expires when the control is destroyed: lets callers notice that a
    // handler they called freed the control.
    std::weak_ptr<int> LifeToken() const { return m_life; }

protected:
    // Runs after every effective change of Left, Top, Width or Height.
    virtual void DoBoundsChanged();

private:
    friend class TControlHost;

    TControlHost* m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_topLayer = false;
    TCursorId m_cursor = TCursorId::Default;
    QString m_hint;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace qm
