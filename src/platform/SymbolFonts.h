#pragma once
// Symbol fonts. The product's picture font is Wingdings; Debian ships a
// Wingdings face with Wine's fonts in a folder fontconfig does not read, so
// RegisterSymbolFonts adds that file to the application's font database once
// at start (the application, qmtool and the tests all register their label
// objects, which does it), and "WingDings" then resolves to it on the screen
// and in printed PDFs.
//
// A symbol-encoded face (its character map is the (3, 0) "symbol" table)
// keeps its glyphs at the private-use codes U+F020..U+F0FF, one for each
// 8-bit character code 32..255: text that is 8-bit on file reaches those
// glyphs through SymbolCodes.

#include <QByteArrayView>
#include <QFont>
#include <QString>

namespace qm {

// Adds the installed symbol faces to the application's font database; the
// first call does the work. Needs the application object.
void RegisterSymbolFonts();
// The file that RegisterSymbolFonts found for Wingdings; empty when none.
QString WingdingsFontFile();

// True when the face that serves Font has a symbol character map.
bool IsSymbolFont(const QFont& Font);

// The 8-bit codes as the private-use characters of a symbol face.
QString SymbolCodes(QByteArrayView Codes);

} // namespace qm
