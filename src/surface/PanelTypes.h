#pragma once
// The enumerations of the design panel. Label files store their numbers, so
// the values and their order are fixed.

// Outline of the label on the design panel.
enum TLabelShapeType : int
{
    lsRectangle = 0,
    lsRoundRect = 1,
    lsEllipse = 2
};

// Snap step of the selection frame: 4 or 8 pixels.
enum TGridSize : int
{
    gs4x4 = 0,
    gs8x8 = 1
};

// The current tool of the design panel: the pointer or one drawing tool.
// These are the numbers the object kinds register their tools under
// (ObjectKinds.h); a new kind's tool takes the next free number there.
enum TLPanelState : int
{
    psPointing = 0,
    psLabel = 1,
    psSymbolLabel = 2,
    psCounterLabel = 3,
    psMultiLineLabel = 4,
    psRectangle = 5,
    psEllipse = 6,
    psRoundRectangle = 7,
    psLine = 8,
    psImage = 9,
    psSuperShape = 10,
    psBarcode = 11
};

// The snap step in pixels for a grid size.
constexpr int GridStep(TGridSize size)
{
    return size == gs8x8 ? 8 : 4;
}
