#pragma once
// Menu pieces the shape objects share: the "Line Thickness" submenu of ten
// "n Point" items and the zoomed pen width. (The colour dialog an object's
// menu starts is qm::PickColor, beside the colour drop-down.)

#include "platform/Colors.h"

#include <array>
#include <functional>

class QAction;
class QMenu;
class TGGraphicControl;

namespace qm {

// Appends "Line Thickness" with "1 Point" .. "10 Point" to Object's Menu;
// item n calls SetWidth(n), as Object's menu command. Returns the items for
// the check marks.
std::array<QAction*, 10> AddThicknessMenu(TGGraphicControl& Object, QMenu& Menu,
                                          const std::function<void(int)>& SetWidth);

// Checks the item whose number equals Width, and no other.
void CheckThickness(const std::array<QAction*, 10>& Items, int Width);

// A pen width at the given zoom: unchanged at 1, else rounded (halves to
// even); RaiseToOne keeps a visible pen at least one pixel wide.
int ZoomedPenWidth(int Width, float Zoom, bool RaiseToOne);

} // namespace qm
