// The selection frame's pointer handling: zones and cursors, pressing,
// dragging with the XOR outline, snapping and the release that commits.
#include "surface/TGHandle.h"

#include "platform/ControlHost.h"
#include "platform/TickClock.h"
#include "surface/TGBasePanel.h"
#include "surface/TGGraphicControl.h"

#include <algorithm>
#include <cmath>
#include <QMenu>

using namespace qm;

namespace {

// A quick click (press and release closer together than this) moves nothing.
constexpr std::uint32_t QuickClickMs = 150;
// After Add, a drag starts at the first move with the left button held this
// long after the arming press.
constexpr std::uint32_t ArmDelayMs = 10;

bool Near(double a, double b, double range)
{
    return std::abs(a - b) < range;
}

} // namespace

bool TGHandle::InDrawingTool() const
{
    const TGBasePanel* panel = Panel();
    return panel && !panel->Pointing();
}

std::uint32_t TGHandle::SinceMouseDown() const
{
    return Clock().Ticks() - static_cast<std::uint32_t>(MouseDownTick);
}

QPoint TGHandle::LimitToPanel(int X, int Y) const
{
    const TControlHost* host = Parent();
    if (!host)
        return QPoint(X, Y);
    return QPoint(std::clamp(X, -Left(), std::max(-Left(), host->width() - Left())),
                  std::clamp(Y, -Top(), std::max(-Top(), host->height() - Top())));
}

void TGHandle::PassDownToPanel(Qt::MouseButton Button, int X, int Y)
{
    if (TGBasePanel* panel = Panel())
        panel->PanelMouseDown(Button, Qt::NoModifier, X + Left(), Y + Top());
}

void TGHandle::PassUpToPanel(Qt::MouseButton Button, int X, int Y)
{
    if (TGBasePanel* panel = Panel())
        panel->PanelMouseUp(Button, Qt::NoModifier, X + Left(), Y + Top());
}

std::uint8_t TGHandle::ZoneAt(int X, int Y, TCursorId* ZoneCursor) const
{
    std::uint8_t zone = 0;
    TCursorId cursor = TCursorId::HandGrab;
    if (Count() == 1) {
        const int W = Width(), H = Height();
        // The middles of odd sizes end in .5.
        const double w = W * 0.5, h = H * 0.5;
        auto hit = [&](std::uint8_t z, TCursorId c) {
            zone = z;
            cursor = c;
        };
        // Later hits replace earlier ones where zones overlap on small frames.
        if (Near(X, 0, 8) && Near(Y, 0, 8))
            hit(1, TCursorId::SizeNWSE);
        if (Near(X, W, 8) && Near(Y, H, 8))
            hit(4, TCursorId::SizeNWSE);
        if (Near(X, W, 8) && Near(Y, 0, 8))
            hit(2, TCursorId::SizeNESW);
        if (Near(X, 0, 8) && Near(Y, H, 8))
            hit(3, TCursorId::SizeNESW);
        if (Near(X, w, 6) && Near(Y, 0, 8))
            hit(5, TCursorId::SizeNS);
        if (Near(X, w, 6) && Near(Y, H, 8))
            hit(7, TCursorId::SizeNS);
        if (Near(Y, h, 6) && Near(X, 0, 8))
            hit(6, TCursorId::SizeWE);
        if (Near(Y, h, 6) && Near(X, W, 8))
            hit(8, TCursorId::SizeWE);
    }
    if (ZoneCursor)
        *ZoneCursor = cursor;
    return zone;
}

QRect TGHandle::NewFrameBounds(int X, int Y) const
{
    const int L = Left(), T = Top(), W = Width(), H = Height();
    const int dx = X - DragOrigin.x();
    const int dy = Y - DragOrigin.y();
    // Snapping truncates toward zero, like integer division.
    auto SX = [this](int v) { return FGridX * (v / FGridX); };
    auto SY = [this](int v) { return FGridY * (v / FGridY); };
    // The objects' common rectangle lies 2 pixels inside the frame on the left
    // and top and 3 on the right and bottom; snapping acts on its edges.
    const int movedLeft = SX(L + 2 + dx) - 2;
    const int movedTop = SY(T + 2 + dy) - 2;
    const int movedWidth = SX(W - 5 + dx) + 5;
    const int movedHeight = SY(H - 5 + dy) + 5;

    int l = L, t = T, w = W, h = H;
    switch (DragZone) {
    case 0: // move
        l = movedLeft;
        t = movedTop;
        break;
    case 1: // top-left corner
        l = movedLeft;
        t = movedTop;
        w = W + L - l;
        h = H + T - t;
        break;
    case 2: // top-right corner
        t = movedTop;
        w = movedWidth;
        h = H + T - t;
        break;
    case 3: // bottom-left corner
        l = movedLeft;
        w = W + L - l;
        h = movedHeight;
        break;
    case 4: // bottom-right corner
        w = movedWidth;
        h = movedHeight;
        break;
    case 5: // top edge
        t = movedTop;
        h = H + T - t;
        break;
    case 6: // left edge
        l = movedLeft;
        w = W + L - l;
        break;
    case 7: // bottom edge
        h = movedHeight;
        break;
    case 8: // right edge
        w = movedWidth;
        break;
    default:
        break;
    }
    // A frame of 5 pixels holds an object of size 0; it gets no smaller.
    if (w <= 4)
        w = 5;
    if (h <= 4)
        h = 5;
    return QRect(l, t, w, h);
}

void TGHandle::DrawDragOutline(int X, int Y, bool Show)
{
    TGBasePanel* panel = Panel();
    auto draw = [panel](const QRect& b) {
        if (panel)
            panel->DrawXorFrame(ObjectArea(b));
    };
    if (OutlineBounds != QRect(0, 0, 0, 0)) {
        draw(OutlineBounds); // drawn again, the outline is gone
        OutlineBounds = QRect(0, 0, 0, 0);
    }
    if (Show) {
        const QRect b = NewFrameBounds(X, Y);
        draw(b);
        OutlineBounds = b;
    }
}

void TGHandle::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    MouseDownTick = static_cast<std::int32_t>(Clock().Ticks());
    if (!InDrawingTool() && Button == Qt::LeftButton && Count() > 0) {
        if (!FLocked) {
            DragOrigin = QPoint(X, Y);
            Dragging = true;
        }
        TGraphicControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Button == Qt::RightButton) {
        const QPoint at(X + Left(), Y + Top());
        const QPoint screen = Parent() ? Parent()->mapToGlobal(at) : at;
        TGraphicControl* only = Count() == 1 ? FSelectedObjects.front() : nullptr;
        if (only && only->BoundsRect().contains(at)) {
            if (auto* object = dynamic_cast<TGGraphicControl*>(only))
                object->PopupObjectMenu(screen);
        } else if (FrameMenu) {
            FrameMenu->popup(screen);
        }
        return;
    }
    // A drawing tool or the middle button: the press belongs to the panel
    // (a rubber band or a drawing drag).
    if (TControlHost* host = Parent())
        host->SetScreenCursor(TCursorId::Default);
    PassDownToPanel(Button, X, Y);
}

void TGHandle::MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // A double click cancels the drag its second press armed.
    if (DoubleClicked)
        Dragging = false;
    DoubleClicked = false;

    TControlHost* host = Parent();
    if (InDrawingTool()) {
        if (host)
            host->SetScreenCursor(TCursorId::Drag);
        TGraphicControl::MouseMove(Buttons, Shift, X, Y);
        return;
    }
    const bool left = Buttons.testFlag(Qt::LeftButton);
    // The frame holds the mouse from its own press or from Add. A drag that
    // began elsewhere (a rubber band on the panel) only passes over it.
    if (left && !MouseCapture()) {
        TGraphicControl::MouseMove(Buttons, Shift, X, Y);
        return;
    }
    if (left && !Dragging && !FLocked) {
        // Armed by Add: the drag starts here once the arming press is old
        // enough, with this point as its origin.
        if (MouseDownTick != 0 && SinceMouseDown() > ArmDelayMs) {
            DragOrigin = QPoint(X, Y);
            Dragging = true;
        }
        return;
    }
    if (!left)
        SetMouseCapture(false);
    std::uint8_t zone = 0;
    if (!Dragging) {
        // The hand-grab of Add gives way to the frame's own cursor.
        if (host)
            host->SetScreenCursor(TCursorId::Default);
        TCursorId cursor = TCursorId::HandGrab;
        zone = ZoneAt(X, Y, &cursor);
        SetCursor(cursor);
    }
    if (FLocked)
        SetCursor(NoDropCursor);
    if (Dragging) {
        const QPoint p = LimitToPanel(X, Y);
        DrawDragOutline(p.x(), p.y(), true);
    } else {
        DragZone = zone;
    }
    TGraphicControl::MouseMove(Buttons, Shift, X, Y);
}

void TGHandle::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    const bool quick = Dragging && SinceMouseDown() < QuickClickMs;
    MouseDownTick = 0;
    if (Dragging && Button == Qt::LeftButton) {
        const QPoint p = LimitToPanel(X, Y);
        if (quick)
            DragOrigin = p; // a quick click moves nothing
        // The outline goes first, from the image it was drawn on.
        DrawDragOutline(p.x(), p.y(), false);
        if (p != DragOrigin) {
            Invalidate();
            const QRect b = NewFrameBounds(p.x(), p.y());
            // The whole drag is one step of the design.
            if (TGBasePanel* panel = Panel())
                panel->NameStep(DragZone == 0 ? QStringLiteral("Move") : QStringLiteral("Size"));
            SetBounds(b.x(), b.y(), b.width(), b.height());
        }
        TakeFocus();
        Dragging = false;
        if (TControlHost* host = Parent())
            host->SetScreenCursor(TCursorId::Default);
        SetMouseCapture(false);
        TGraphicControl::MouseUp(Button, Shift, X, Y);
    } else {
        PassUpToPanel(Button, X, Y);
    }
    Invalidate();
}

void TGHandle::DblClick()
{
    DoubleClicked = true;
    TGraphicControl::DblClick();
}

void TGHandle::MouseLeave()
{
    if (!Dragging)
        if (TControlHost* host = Parent())
            host->SetScreenCursor(InDrawingTool() ? TCursorId::Drag : TCursorId::Default);
    TGraphicControl::MouseLeave();
}
