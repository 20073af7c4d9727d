#pragma once
// Mnemonics for menus whose items are built in many places (an object's
// menu gathers the base class's items and its own, the panel menu gets the
// window's Undo and Redo): each item without one gets a character no other
// item of the same menu has, so every item can be reached by its key.

class QMenu;

namespace qm {

// Items already marked with "&" keep their character. Each other item takes
// the first free initial of its words, else its first free letter or digit,
// else goes without; submenus get theirs the same way. Running it again
// changes nothing, so it may run each time the menu opens.
void AddMnemonics(QMenu& Menu);

} // namespace qm
