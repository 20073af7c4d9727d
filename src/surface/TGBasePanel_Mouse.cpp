// The design panel's mouse handling: the rubber band on the empty panel,
// selection by click, shift-click and band, and the handlers attached to the
// label objects and the selection frame.
//
// "Shift is down" always means the keyboard's Shift key at that moment, not
// the state an event carried, so forwarded presses and the band's release
// agree with what the user is holding.
#include "surface/TGBasePanel.h"

#include "platform/Messages.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TGSelectable.h"

#include <algorithm>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

using namespace qm;

namespace {

bool ShiftIsDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Whether the rectangles share at least one pixel (right and bottom exclusive).
bool Overlaps(const QRect& Bounds, const TRect& Rect)
{
    const int left = std::max(Bounds.left(), Rect.Left);
    const int right = std::min(Bounds.left() + Bounds.width(), Rect.Right);
    const int top = std::max(Bounds.top(), Rect.Top);
    const int bottom = std::min(Bounds.top() + Bounds.height(), Rect.Bottom);
    return left < right && top < bottom;
}

bool IsUnselectableControl(const TGraphicControl* Control)
{
    const auto* s = dynamic_cast<const TGSelectable*>(Control);
    return s && s->IsUnselectable();
}

} // namespace

TGraphicControl* TGBasePanel::HitTest(QPoint P)
{
    // The frame lies above the objects: inside it, it gets the mouse first.
    TGHandle* frame = m_selectionFrame.get();
    if (frame && frame->Visible() && frame->Enabled() &&
        frame->HitTest(P.x() - frame->Left(), P.y() - frame->Top()))
        return frame;
    return nullptr;
}

void TGBasePanel::HostMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    PanelMouseDown(Button, Shift, X, Y);
}

void TGBasePanel::HostMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y)
{
    PanelMouseMove(Buttons, Shift, X, Y);
}

void TGBasePanel::HostMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    PanelMouseUp(Button, Shift, X, Y);
}

void TGBasePanel::HostDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TGBasePanel::PopupPanelMenu(const QPoint& ScreenPos)
{
    if (m_panelMenu && !m_panelMenu->isEmpty())
        m_panelMenu->popup(ScreenPos);
}

void TGBasePanel::PanelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    RubberBand = TRect{X, Y, X, Y};
    if (Button != Qt::LeftButton) {
        PopupPanelMenu(mapToGlobal(QPoint(X, Y)));
    } else {
        RubberBanding = true;
        SetScreenCursor(TCursorId::HandPoint);
    }
    if (OnMouseDown)
        OnMouseDown(Button, Shift, X, Y);
}

void TGBasePanel::PanelMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                                 int Y)
{
    Q_UNUSED(Buttons);
    if (RubberBanding) {
        SetScreenCursor(TCursorId::HandPoint);
        // XOR: drawing the old band again erases it; nothing is repainted.
        DrawXorFrame(RubberBand.Normalized());
        RubberBand.Right = X;
        RubberBand.Bottom = Y;
        DrawXorFrame(RubberBand.Normalized());
    }
    if (OnMouseMove)
        OnMouseMove(Shift, X, Y);
}

void TGBasePanel::PanelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (RubberBanding) {
        if (RubberBand.Left > RubberBand.Right) {
            RubberBand.Right = RubberBand.Left;
            RubberBand.Left = X;
        }
        if (RubberBand.Top > RubberBand.Bottom) {
            RubberBand.Bottom = RubberBand.Top;
            RubberBand.Top = Y;
        }
        // Composing the image again takes the XOR band away.
        Invalidate();
        RubberBanding = false;
        const QRect band = RubberBand.ToQRect();
        if (Pointing()) {
            SelectInRect(RubberBand);
            SelectionFrame()->Invalidate();
        } else {
            DropObject(band);
            if (DroppedObjectEvent)
                DroppedObjectEvent(band);
        }
        if (Pointing())
            SetScreenCursor(TCursorId::Default);
    }
    if (OnMouseUp)
        OnMouseUp(Button, Shift, X, Y);
}

void TGBasePanel::ObjectMouseDown(TGraphicControl* Sender, Qt::MouseButton Button,
                                  Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Drawing and banding work over objects, and over unselectable ones in
    // every tool.
    if (!Pointing() || IsUnselectableControl(Sender)) {
        PanelMouseDown(Button, Shift, X + Sender->Left(), Y + Sender->Top());
        return;
    }
    TGHandle* frame = SelectionFrame();
    if (!ShiftIsDown())
        frame->Clear();
    // Adding captures the mouse for the frame and arms it, so dragging on
    // from this press moves the object.
    frame->Add(Sender);
    frame->Invalidate();
    if (frame->Count() == 1 && Button == Qt::RightButton)
        if (auto* object = dynamic_cast<TGGraphicControl*>(Sender))
            object->PopupObjectMenu(mapToGlobal(QPoint(X + Sender->Left(), Y + Sender->Top())));
}

void TGBasePanel::FrameMouseDown(TGraphicControl* Sender, Qt::MouseButton Button,
                                 Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    if (!ShiftIsDown())
        return;
    // A shift-click deselects every selected object under the pointer.
    const QPoint p(X + Sender->Left(), Y + Sender->Top());
    TGHandle* frame = SelectionFrame();
    std::vector<std::pair<TGraphicControl*, std::weak_ptr<int>>> kept;
    for (TGraphicControl* o : frame->SelectedObjects())
        kept.emplace_back(o, o->LifeToken());
    frame->Clear();
    ProcessMessages();
    for (const auto& [object, alive] : kept)
        if (!alive.expired() && !object->BoundsRect().contains(p))
            frame->Add(object);
    ProcessMessages();
}

void TGBasePanel::ObjectMouseMove(TGraphicControl* Sender, Qt::MouseButtons Buttons,
                                  Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Sender != SelectionFrame() && Pointing())
        SetScreenCursor(TCursorId::HandPoint);
    PanelMouseMove(Buttons, Shift, X + Sender->Left(), Y + Sender->Top());
}

void TGBasePanel::ObjectMouseUp(TGraphicControl* Sender, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift, int X, int Y)
{
    PanelMouseUp(Button, Shift, X + Sender->Left(), Y + Sender->Top());
}

void TGBasePanel::ObjectDblClick(TGraphicControl* Sender)
{
    const QPoint screen = QCursor::pos();
    TGHandle* frame = SelectionFrame();
    TGGraphicControl* target = nullptr;
    if (Sender == frame) {
        if (frame->Count() > 1)
            return;
        const QPoint p = mapFromGlobal(screen);
        for (TGraphicControl* o : frame->SelectedObjects())
            if (o->BoundsRect().adjusted(-2, -2, 2, 2).contains(p)) {
                target = dynamic_cast<TGGraphicControl*>(o);
                break;
            }
    } else {
        target = dynamic_cast<TGGraphicControl*>(Sender);
    }
    if (target)
        target->PopupObjectMenu(screen);
    frame->DoubleClicked = true;
}

void TGBasePanel::SelectInRect(const TRect& Rect)
{
    const bool shift = ShiftIsDown();
    TGHandle* frame = SelectionFrame();
    std::vector<TGraphicControl*> list;
    if (shift)
        list = frame->SelectedObjects();
    frame->Clear();
    // From the top of the stacking order down; with Shift a touched object
    // that was selected drops out.
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TGraphicControl* c = Controls(i);
        if (c == frame || !Overlaps(c->BoundsRect(), Rect))
            continue;
        const auto it = std::find(list.begin(), list.end(), c);
        if (shift && it != list.end())
            list.erase(it);
        else
            list.push_back(c);
    }
    // The frame refuses unselectable objects.
    for (TGraphicControl* c : list)
        frame->Add(c);
}
