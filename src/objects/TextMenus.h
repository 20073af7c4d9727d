#pragma once
// Pieces the text objects share in their menus: the "Alignment" submenu with
// its three check marks, and the font dialog that "Font" opens on an
// object's font and colour. The single-line and the multi-line text both use them, so
// the two menus read and behave alike.

#include "document/TFont.h"
#include "objects/TGBaseLabel.h"

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace qm {

// Appends the submenu "Alignment" with "Left", "Center" and "Right" to
// Object's Menu; each item calls Choose with taLeftJustify, taCenter or
// taRightJustify, as Object's menu command. Returns the items in that
// order, for the check marks.
std::array<QAction*, 3> AddAlignmentMenu(TGGraphicControl& Object, QMenu& Menu,
                                         const std::function<void(TAlignment)>& Choose);

// Checks exactly the item that stands for Value.
void CheckAlignment(const std::array<QAction*, 3>& Items, TAlignment Value);

// The font dialog, with the font's colour among its effects, preset with
// Current; on OK the chosen face, size, styles and colour, else nothing.
std::optional<TFont> ChooseFont(const TFont& Current);

} // namespace qm
