#include "surface/TGHandle.h"

#include "platform/ControlHost.h"
#include "platform/SafeMath.h"
#include "platform/TickClock.h"
#include "surface/TGBasePanel.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGSelectable.h"

#include <algorithm>

using namespace qm;

namespace {

// The snap steps GridX and GridY can take.
std::uint8_t GridValue(int v)
{
    // Clamping comes before the narrowing cast: 300 gives 32, where a bare cast would wrap to 44.
    return static_cast<std::uint8_t>(std::clamp(v, 1, 32));
}

// The frame leaves a locked object where it is.
bool IsLockedObject(const TGraphicControl* Object)
{
    // An object that does not implement TGSelectable counts as not locked.
    const auto* s = dynamic_cast<const TGSelectable*>(Object);
    return s && s->IsLocked();
}

// An object's bounds at 100 %: a label object keeps them itself, any other
// control is taken as it stands.
QRect FullSizeOf(const TGraphicControl& Object)
{
    if (const auto* o = dynamic_cast<const TGGraphicControl*>(&Object))
        return o->FullSizeBounds();
    return Object.BoundsRect();
}

void SetFullSizeOf(TGraphicControl& Object, int Left, int Top, int Width, int Height)
{
    if (auto* o = dynamic_cast<TGGraphicControl*>(&Object))
        o->SetFullSizeBounds(Left, Top, Width, Height);
    else
        Object.SetBounds(Left, Top, Width, Height);
}

} // namespace

TGHandle::TGHandle(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetTopLayer(true);
    // The qualified call skips this class's override, which works on the selection. With nothing
    // selected the frame neither paints nor takes hits, although it is visible.
    TGraphicControl::SetBounds(0, 0, 24, 24);
    SetEnabled(false);
    SetVisible(true);
}

TGHandle::~TGHandle() = default;

TGraphicControl* TGHandle::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FSelectedObjects[std::size_t(Index)];
}

int TGHandle::IndexOf(const TGraphicControl* Object) const
{
    const auto it = std::find(FSelectedObjects.begin(), FSelectedObjects.end(), Object);
    return it == FSelectedObjects.end() ? -1 : int(it - FSelectedObjects.begin());
}

// The inverse of FrameAround: a frame at 8, 18 sized 105 by 55 gives back the area 10, 20, 110,
// 70.
TRect TGHandle::ObjectArea(const QRect& FrameBounds)
{
    const QRect& b = FrameBounds;
    return TRect{b.x() + 2, b.y() + 2, b.x() + b.width() - 3, b.y() + b.height() - 3};
}

TRect TGHandle::FramedArea(const TGraphicControl& Object)
{
    // Clamped as drawn, less the frame's margin: whatever positions a file
    // gave, the frame's own bounds stay within what is drawn, unclamped.
    static constexpr std::int64_t most = qm::kMaxDrawCoord - 3;
    const auto edge = [](std::int64_t v) { return int(std::clamp(v, -most, most)); };
    const std::int64_t left = Object.Left(), top = Object.Top();
    return TRect{edge(left), edge(top), edge(left + Object.Width()), edge(top + Object.Height())};
}

// Leaves a margin of 2 pixels at the left and top and 3 at the right and bottom, hence the 5 added
// to each size. The same margins are written out in Add, so the two must change together.
QRect TGHandle::FrameAround(const TRect& Area)
{
    return QRect(Area.Left - 2, Area.Top - 2, Area.Right - Area.Left + 5,
                 Area.Bottom - Area.Top + 5);
}

void TGHandle::FitToObjects()
{
    if (FSelectedObjects.empty())
        return;
    TRect area = FramedArea(*FSelectedObjects.front());
    for (const TGraphicControl* o : FSelectedObjects) {
        const TRect r = FramedArea(*o);
        area = TRect{std::min(area.Left, r.Left), std::min(area.Top, r.Top),
                     std::max(area.Right, r.Right), std::max(area.Bottom, r.Bottom)};
    }
    const QRect b = FrameAround(area);
    TGraphicControl::SetBounds(b.x(), b.y(), b.width(), b.height());
}

void TGHandle::Add(TGraphicControl* Object)
{
    if (!Object)
        return;
    if (const auto* s = dynamic_cast<const TGSelectable*>(Object); s && s->IsUnselectable())
        return;
    // Arms a drag for the press that caused the adding.
    MouseDownTick = static_cast<std::int32_t>(Clock().Ticks());
    if (IndexOf(Object) >= 0)
        return;
    if (Parent())
        Parent()->SetScreenCursor(TCursorId::HandGrab);
    if (FSelectedObjects.empty()) {
        OutlineBounds = QRect(0, 0, 0, 0);
        SetEnabled(true);
        SetVisible(true);
        const QRect b = FrameAround(FramedArea(*Object));
        TGraphicControl::SetBounds(b.x(), b.y(), b.width(), b.height());
    } else {
        const TRect r = FramedArea(*Object);
        const int left = std::min(Left(), r.Left - 2);
        const int top = std::min(Top(), r.Top - 2);
        const int right = std::max(Left() + Width(), r.Right + 3);
        const int bottom = std::max(Top() + Height(), r.Bottom + 3);
        TGraphicControl::SetBounds(left, top, right - left, bottom - top);
    }
    FSelectedObjects.push_back(Object);
    DragZone = 0;
    BringToFront();
    Invalidate();
    SetMouseCapture(true);
    TakeFocus();
}

// Does nothing for an object that is not selected. Taking out the last one resets the frame's
// state as Clear does, but leaves its size alone.
void TGHandle::Remove(TGraphicControl* Object)
{
    const int index = IndexOf(Object);
    if (index < 0)
        return;
    FSelectedObjects.erase(FSelectedObjects.begin() + index);
    if (!FSelectedObjects.empty()) {
        FitToObjects();
        Invalidate();
        return;
    }
    FLocked = false;
    SetEnabled(false);
    SetVisible(false);
    OutlineBounds = QRect(0, 0, 0, 0);
    EndGestures();
}

void TGHandle::Clear()
{
    FSelectedObjects.clear();
    FLocked = false;
    SetVisible(false);
    TGraphicControl::SetBounds(Left(), Top(), 24, 24);
    SetEnabled(false);
    OutlineBounds = QRect(0, 0, 0, 0);
    EndGestures();
}

void TGHandle::EndGestures()
{
    // A hidden frame gets no release: a drag or nudge it had begun is over
    // (hiding it recomposes the panel, which takes the outlines away), and it
    // must not keep the mouse.
    Dragging = false;
    Nudging = false;
    SetMouseCapture(false);
}

void TGHandle::Reframe()
{
    if (FSelectedObjects.empty())
        return;
    BringToFront();
    FitToObjects();
    Invalidate();
}

void TGHandle::MoveObjects(const std::function<void(TGraphicControl&)>& Move)
{
    const std::vector<TGraphicControl*> objects = FSelectedObjects;
    for (TGraphicControl* o : objects)
        if (!IsLockedObject(o) && IndexOf(o) >= 0)
            Move(*o);
}

void TGHandle::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const int l = Left(), t = Top(), w = Width(), h = Height();
    MoveObjects([&](TGraphicControl& o) {
        // Each object moves and grows by the frame's change, in 64 bits:
        // a file may put an object at the far end of the int range.
        const auto shifted = [](int value, int to, int from) {
            return qm::SaturateInt(std::int64_t(value) + to - from);
        };
        o.SetBounds(shifted(o.Left(), ALeft, l), shifted(o.Top(), ATop, t),
                    shifted(o.Width(), AWidth, w), shifted(o.Height(), AHeight, h));
    });
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Locked objects stayed where they were: the frame is fitted to what is
    // there once the current operation is over, even when nothing moved.
    if (TGBasePanel* panel = Panel(); panel && !FSelectedObjects.empty())
        panel->PostReframe();
}

QRect TGHandle::FullSizeArea() const
{
    if (FSelectedObjects.empty())
        return QRect();
    static constexpr std::int64_t most = qm::kMaxDrawCoord;
    std::int64_t left = most, top = most, right = -most, bottom = -most;
    for (const TGraphicControl* o : FSelectedObjects) {
        const QRect b = FullSizeOf(*o);
        left = std::min<std::int64_t>(left, b.x());
        top = std::min<std::int64_t>(top, b.y());
        right = std::max(right, std::int64_t(b.x()) + b.width());
        bottom = std::max(bottom, std::int64_t(b.y()) + b.height());
    }
    const auto edge = [](std::int64_t v) { return int(std::clamp(v, -most, most)); };
    return QRect(QPoint(edge(left), edge(top)), QPoint(edge(right) - 1, edge(bottom) - 1));
}

void TGHandle::PlaceSelection(int Left, int Top, std::optional<int> Width,
                              std::optional<int> Height)
{
    // A locked frame is not dragged either.
    if (FSelectedObjects.empty() || FLocked)
        return;
    const QRect area = FullSizeArea();
    const std::int64_t dx = std::int64_t(Left) - area.x();
    const std::int64_t dy = std::int64_t(Top) - area.y();
    MoveObjects([&](TGraphicControl& o) {
        const QRect b = FullSizeOf(o);
        SetFullSizeOf(o, qm::SaturateInt(b.x() + dx), qm::SaturateInt(b.y() + dy),
                      Width.value_or(b.width()), Height.value_or(b.height()));
    });
    if (TGBasePanel* panel = Panel())
        panel->PostReframe();
}

// Raises the objects in selection order, so the last selected ends highest, then puts the frame
// above them. A locked frame leaves the stacking order as it is.
void TGHandle::BringSelectionToFront()
{
    if (FSelectedObjects.empty() || FLocked)
        return;
    for (TGraphicControl* o : FSelectedObjects)
        o->BringToFront();
    BringToFront();
    TakeFocus();
}

void TGHandle::SendSelectionToBack()
{
    if (FSelectedObjects.empty() || FLocked)
        return;
    // One after the other to the bottom: the last selected ends lowest.
    for (TGraphicControl* o : FSelectedObjects)
        o->SendToBack();
    BringToFront();
    TakeFocus();
}

TGBasePanel* TGHandle::Panel() const
{
    return dynamic_cast<TGBasePanel*>(Parent());
}

void TGHandle::TakeFocus()
{
    TControlHost* host = Parent();
    if (!host || !Visible() || !Enabled())
        return;
    // The host is first told which of its controls has the focus, then takes the keyboard focus
    // itself.
    host->SetFocusControl(this);
    host->setFocus(Qt::OtherFocusReason);
}

void TGHandle::SetColor(TColor Value)
{
    FColor = Value;
    Invalidate();
}

void TGHandle::SetSecondaryColor(TColor Value)
{
    FSecondaryColor = Value;
    Invalidate();
}

void TGHandle::SetGridX(int Value)
{
    const std::uint8_t v = GridValue(Value);
    // The clamped value is compared with the stored step, not the working one, which is 1 while
    // snapping is off.
    if (v == FStoredGridX)
        return;
    FStoredGridX = v;
    FGridX = v;
    Invalidate();
}

void TGHandle::SetGridY(int Value)
{
    const std::uint8_t v = GridValue(Value);
    if (v == FStoredGridY)
        return;
    FStoredGridY = v;
    FGridY = v;
    Invalidate();
}

// Switches the working steps between the stored ones and 1. A stored step of 8 survives switching
// off and is used again when snapping returns.
void TGHandle::SetSnapToGrid(bool Value)
{
    if (Value) {
        FGridX = FStoredGridX;
        FGridY = FStoredGridY;
    } else {
        FGridX = 1;
        FGridY = 1;
    }
    Invalidate();
}

bool TGHandle::HitTest(int X, int Y) const
{
    // An empty selection never catches the mouse, whatever the frame's bounds are.
    return !FSelectedObjects.empty() && TGraphicControl::HitTest(X, Y);
}

void TGHandle::Paint(TCanvas& Canvas)
{
    if (FSelectedObjects.empty())
        return;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = Count() == 1 ? FColor : FSecondaryColor;
    // The marks are drawn in panel coordinates, within the frame's clip.
    Canvas.SetOrigin(QPoint(0, 0));
    for (TGraphicControl* o : FSelectedObjects)
        if (auto* s = dynamic_cast<TGSelectable*>(o))
            s->DrawSelectionMarks(Canvas);
}
