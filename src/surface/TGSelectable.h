#pragma once
// TGSelectable: what the selection frame asks of a label object besides its
// bounds. The label object base implements it; a control that does not is
// treated as selectable, never locked, and without selection marks.

namespace qm {
class TCanvas;
}

class TGSelectable
{
public:
    virtual ~TGSelectable() = default;

    // The object cannot be selected (presses on it act on the empty panel).
    virtual bool IsUnselectable() const = 0;
    // The frame does not move or size the object.
    virtual bool IsLocked() const = 0;
    // Draws the object's selection marks; PanelCanvas has the panel's
    // top-left corner as its origin and the frame's brush already set.
    virtual void DrawSelectionMarks(qm::TCanvas& PanelCanvas) = 0;
};
