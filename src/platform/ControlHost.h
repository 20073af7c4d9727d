#pragma once
// TControlHost: a widget that hosts windowless controls (TGraphicControl).
//
// Painting: the host keeps a backing image of its own size, in device
// pixels (more than its own pixels on a scaled desktop). Composing it runs
// PaintBackground, then every visible control's Paint in z-order (top-layer
// controls last), then PaintOverlay. paintEvent only copies the image to the
// screen; Invalidate marks the image for composing before the next paint.
// DrawDirect draws straight into the image and shows that area at once, so
// outlines that follow the pointer (XOR) need no recomposing.
//
// Repaint composes and shows at once only a host that is on screen and not
// held by a TDeferredRepaints (a read, a print run): otherwise it marks the
// image like Invalidate. Nobody sees such a composition, and the controls'
// paints lay out and may resize them, which a read must not do. While held, a
// paint shows the image as it is; the first paint after the hold composes.
//
// Input: a mouse event goes to the control holding the capture, else to the
// control HitTest names, else to the topmost visible and enabled control under
// the point, else to the host's own handlers (HostMouseDown and so on). A left
// press captures the control it reaches until the left button is released.
// Keys go to the focus control when it is visible and enabled, else to
// HostKeyDown / HostKeyUp.
//
// Cursor: the screen cursor when one is set (not Default), else the cursor of
// the control under the pointer, else the host's own.

#include "platform/Cursors.h"

#include <functional>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace qm {

class TCanvas;
class TGraphicControl;

class TControlHost : public QWidget
{
    Q_OBJECT
public:
    explicit TControlHost(QWidget* parent = nullptr);
    ~TControlHost() override;

    int ControlCount() const { return int(m_controls.size()); }
    TGraphicControl* Controls(int Index) const; // z-order, 0 = bottom; nullptr out of range
    int IndexOfControl(const TGraphicControl* Control) const;
    void SetControlIndex(TGraphicControl* Control, int Index);
    // Topmost visible control at P (host coordinates), top layer first.
    TGraphicControl* ControlAtPos(QPoint P, bool AllowDisabled = false) const;

    TGraphicControl* CaptureControl() const { return m_capture; }
    void SetCaptureControl(TGraphicControl* Control); // nullptr releases
    TGraphicControl* FocusControl() const { return m_focus; }
    void SetFocusControl(TGraphicControl* Control);
    TGraphicControl* HoverControl() const { return m_hover; }

    TCursorId ScreenCursor() const { return m_screenCursor; }
    void SetScreenCursor(TCursorId Cursor); // Default: no override
    TCursorId HostCursor() const { return m_hostCursor; }
    void SetHostCursor(TCursorId Cursor);

    void Invalidate();
    void Repaint(); // compose now and show at once, when on screen and not deferred
    bool RepaintsDeferred() const { return m_deferredRepaints > 0; }
    // How often the backing image was composed (benchmarks read it).
    quint64 ComposeCount() const { return m_composeCount; }
    // The composed backing image (composed first if it is out of date), at
    // the widget's device pixel ratio: the host's size times the ratio.
    const QImage& Image();
    // Draws straight into the backing image and shows Area (host coordinates) at once.
    void DrawDirect(const std::function<void(TCanvas&)>& Draw, const QRect& Area);

protected:
    virtual void PaintBackground(TCanvas& Canvas); // default: white
    virtual void PaintOverlay(TCanvas& Canvas);
    // A control that gets the mouse at P before the normal search; nullptr for none.
    virtual TGraphicControl* HitTest(QPoint P);
    // Input that reaches no control, in host coordinates.
    virtual void HostMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void HostMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void HostMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void HostDblClick();
    virtual void HostKeyDown(int Key, Qt::KeyboardModifiers Shift);
    virtual void HostKeyUp(int Key, Qt::KeyboardModifiers Shift);
    // A control left the host (it was destroyed or given another parent).
    virtual void ControlRemoved(TGraphicControl* Control);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class TGraphicControl;
    friend class TDeferredRepaints;
    void InsertControl(TGraphicControl* Control);
    void RemoveControl(TGraphicControl* Control);
    TGraphicControl* Route(QPoint P);
    void UpdateHover(QPoint P, bool inside);
    void UpdateCursor();
    void Compose();
    bool ImageOutOfDate() const;
    // The image no longer matches the widget's size in device pixels.
    bool SizeOutOfDate() const;
    QSize DeviceSize() const;
    quint64 m_composeCount = 0;
    int m_deferredRepaints = 0;

    std::vector<TGraphicControl*> m_controls; // not owned
    TGraphicControl* m_capture = nullptr;
    TGraphicControl* m_focus = nullptr;
    TGraphicControl* m_hover = nullptr;
    TCursorId m_screenCursor = TCursorId::Default;
    TCursorId m_hostCursor = TCursorId::Default;
    TCursorId m_shownCursor = TCursorId::Default;
    bool m_cursorShown = false;
    QImage m_image;
    bool m_dirty = true;
};

// While alive, repaints of Host only mark it for composing at its next paint
// (see TControlHost). Holds nest; a host that goes first is let go.
class TDeferredRepaints
{
public:
    explicit TDeferredRepaints(TControlHost* Host);
    ~TDeferredRepaints();
    TDeferredRepaints(const TDeferredRepaints&) = delete;
    TDeferredRepaints& operator=(const TDeferredRepaints&) = delete;

private:
    QPointer<TControlHost> m_host;
};

} // namespace qm
