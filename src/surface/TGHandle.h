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
// setter, which moves no object.
//
// Snapping: GridX and GridY are the effective steps (1 = none); the stored
// steps come back when SnapToGrid is switched on.

#include "platform/Canvas.h"
#include "platform/GraphicControl.h"

#include <cstdint>
#include <QPoint>
#include <QRect>
#include <vector>

class QMenu;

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
    bool FLocked = false;
    qm::TColor FColor = qm::clBlack;
    qm::TColor FSecondaryColor = 8421504;
    std::uint8_t FGridX = 1;
    std::uint8_t FGridY = 1;
    std::uint8_t FStoredGridX = 8;
    std::uint8_t FStoredGridY = 8;
    std::vector<qm::TGraphicControl*> FSelectedObjects; // not owned
};
