#pragma once
// TGHandle: the selection frame of a design panel. It keeps the list of
// selected label objects (not owned), covers their common bounds and lies
// above every object (top layer), so the panel routes presses inside it to the
// frame first. Its own paint only sets the mark colour and lets each selected
// object draw its selection marks on the panel canvas.
//
// Geometry: fitted to its objects, the frame spans from (min Left - 2,
// min Top - 2) to (max right edge + 3, max bottom edge + 3), right and bottom
// exclusive; Add, Remove, Clear and Reframe set it with the plain bounds
// setter, which moves no object. SetBounds (and so SetLeft, SetTop, ...) is the
// moving setter: every selected object that is not locked moves by the frame's
// displacement and grows by its change of size.
//
// Numbers (PlaceSelection, the "Position and Size" dialog): the same rules
// as the moving setter, worked out on the objects' bounds at 100 % so that
// no zoom rounds them, and without snapping.
//
// Snapping: GridX and GridY are the effective steps (1 = none); the stored
// steps come back when SnapToGrid is switched on.
//
// Pointer protocol (TGHandle_Mouse.cpp), coordinates in the frame's own:
// - hover: with one object selected the zone under the pointer (0 move,
//   1..4 corners, 5..8 edge middles) picks DragZone and the cursor; with
//   several objects the zone is always 0.
// - arm: a press on the frame, or Add (the press on an object that selected
//   it), stores MouseDownTick. A press on the frame starts the drag at once;
//   after Add the first move with the left button held more than 10 ms later
//   starts it there.
// - drag: each move XOR-draws the outline of NewFrameBounds through the
//   panel's DrawXorFrame (OutlineBounds); nothing is recomposed.
// - release: within 150 ms of arming nothing moves; otherwise the frame takes
//   NewFrameBounds through the moving setter and the panel re-fits it later.
// What the frame does not use (presses in a drawing tool, the middle button,
// releases without a drag) goes to the panel's own mouse handling.
//
// Keys (TGHandle_Keys.cpp): arrow presses move NudgeRect by one pixel (with
// Shift and one object, its right or bottom edge), XOR-drawn; the next key
// release commits it through the moving setter. Every key goes on to OnKeyDown.

#include "platform/Canvas.h"
#include "platform/GraphicControl.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <QPoint>
#include <QRect>
#include <vector>

class QMenu;
class TGBasePanel;

class TGHandle : public qm::TGraphicControl
{
public:
    explicit TGHandle(qm::TComponent* AOwner = nullptr);
    ~TGHandle() override;

    void Add(qm::TGraphicControl* Object);
    void Remove(qm::TGraphicControl* Object);
    void Clear();
    int Count() const { return int(FSelectedObjects.size()); }
    qm::TGraphicControl* Items(int Index) const; // nullptr out of range
    int IndexOf(const qm::TGraphicControl* Object) const;
    void Reframe();
    const std::vector<qm::TGraphicControl*>& SelectedObjects() const { return FSelectedObjects; }

    // Restack the selected objects in selection order; refused while Locked.
    void BringSelectionToFront();
    void SendSelectionToBack();

    // The moving bounds setter (see the top of this file).
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The selected objects' common rectangle at 100 % (left, top, width,
    // height; each edge within the drawable range); empty without a selection.
    QRect FullSizeArea() const;
    // Moves the selection so that FullSizeArea starts at Left, Top, every
    // object by the same amount, and gives each object Width and Height at
    // 100 % where they are given. Locked objects stay where they are, as they
    // do for a drag, and a locked frame moves nothing; the frame is fitted
    // again after the current operation.
    void PlaceSelection(int Left, int Top, std::optional<int> Width, std::optional<int> Height);

    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    qm::TColor Color() const { return FColor; }
    void SetColor(qm::TColor Value);
    qm::TColor SecondaryColor() const { return FSecondaryColor; }
    void SetSecondaryColor(qm::TColor Value);
    int GridX() const { return FGridX; }
    void SetGridX(int Value);
    int GridY() const { return FGridY; }
    void SetGridY(int Value);
    int StoredGridX() const { return FStoredGridX; }
    int StoredGridY() const { return FStoredGridY; }
    bool SnapToGrid() const { return FGridX > 1 || FGridY > 1; }
    void SetSnapToGrid(bool Value);

    void Paint(qm::TCanvas& Canvas) override;
    // An empty frame passes all input on to the panel, so it is never hit.
    bool HitTest(int X, int Y) const override;

    // The frame bounds a drag to (X, Y) (frame coordinates) would give, from
    // DragOrigin, DragZone and the snap steps. A moved or sized edge lands on
    // a multiple of the step: the objects' left and top edges, and their width
    // and height when the right or bottom edge is dragged.
    QRect NewFrameBounds(int X, int Y) const;
    // Erases the outline shown (if any) and, with Show, XOR-draws the area the
    // objects would occupy for a drag to (X, Y).
    void DrawDragOutline(int X, int Y, bool Show);

    // Zone number and cursor for a point in frame coordinates (0 with more
    // than one object selected).
    std::uint8_t ZoneAt(int X, int Y, qm::TCursorId* ZoneCursor = nullptr) const;

    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void DblClick() override;
    void MouseLeave() override;
    void KeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void KeyUp(int Key, Qt::KeyboardModifiers Shift) override;

    // The cursor over a locked frame.
    static constexpr qm::TCursorId NoDropCursor = qm::TCursorId::NoDrop;

    // State of pointer drags and arrow-key nudges.
    QMenu* FrameMenu = nullptr;     // the panel's menu, not owned
    std::int32_t MouseDownTick = 0; // tick of the last press or Add; 0 = none pending
    QPoint DragOrigin;              // frame coordinates where the drag started
    std::uint8_t DragZone = 0;      // 0 move, 1..4 corners, 5..8 edges
    bool Dragging = false;
    bool Nudging = false;
    qm::TRect NudgeRect; // panel coordinates
    QRect OutlineBounds; // frame bounds of the XOR outline shown; all zero = none
    bool DoubleClicked = false;

protected:
    // Sets the bounds around the selected objects by the geometry rule.
    void FitToObjects();

private:
    // The geometry rule in both directions: the objects' common rectangle
    // (right and bottom exclusive) lies 2 pixels inside the frame on the left
    // and top and 3 on the right and bottom.
    static qm::TRect ObjectArea(const QRect& FrameBounds);
    static QRect FrameAround(const qm::TRect& Area);
    // An object's rectangle as the frame goes round it.
    static qm::TRect FramedArea(const qm::TGraphicControl& Object);

    TGBasePanel* Panel() const;
    // Runs Move for every selected object the frame may move (not locked),
    // on a copy of the list: a bounds change reports and may change the
    // selection.
    void MoveObjects(const std::function<void(qm::TGraphicControl&)>& Move);
    // The selection became empty: drop a pending drag or nudge and the mouse.
    void EndGestures();
    bool InDrawingTool() const;
    void TakeFocus();
    // Limits a point so that it lies on the panel (frame coordinates).
    QPoint LimitToPanel(int X, int Y) const;
    // The press or release handed to the panel's own handling, no key flags.
    void PassDownToPanel(Qt::MouseButton Button, int X, int Y);
    void PassUpToPanel(Qt::MouseButton Button, int X, int Y);
    // Milliseconds since MouseDownTick.
    std::uint32_t SinceMouseDown() const;

    bool FLocked = false;
    qm::TColor FColor = qm::clBlack;
    qm::TColor FSecondaryColor = 8421504;
    std::uint8_t FGridX = 1;
    std::uint8_t FGridY = 1;
    std::uint8_t FStoredGridX = 8;
    std::uint8_t FStoredGridY = 8;
    std::vector<qm::TGraphicControl*> FSelectedObjects; // not owned
};
