#pragma once
// The characters of the Wingdings picture font as Unicode characters: the
// correspondence published when Unicode took in the face's pictures. The
// face's own glyphs sit at private-use codes, so a face that lacks one of
// them can still be drawn from any installed face that has the character.

namespace qm {

// The Unicode character of Wingdings code Code (32..255); 0 for a code with
// no character (127, the unassigned one, and 255, a maker's logo) and for
// codes outside that range.
char32_t WingdingsUnicode(int Code);

} // namespace qm
