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
//
// The installed Wingdings face holds only some of its codes' glyphs. A code
// it lacks is drawn as its Unicode character (WingdingsUnicode) from a face
// that has it, Noto Sans Symbols and Symbols 2 first: WingdingsText makes
// the text, DrawingFace the font that draws and measures it. A symbol face
// is never merged with others for missing glyphs, so that font lists the
// other faces first and Wingdings after them (none of them has its
// private-use characters); the height, ascent and other vertical figures
// stay those of the font asked for.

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

// True when Font asks for the Wingdings face by name, installed or not.
bool IsWingdingsFont(const QFont& Font);
// Wingdings codes as Font draws them: a code the face serving Font has as
// its private-use character, any other as its Unicode character (the
// private-use one when it has none).
QString WingdingsText(const QFont& Font, QByteArrayView Codes);
// The font a text of Font is drawn and measured with: for Wingdings, the
// faces that have its characters with Wingdings among them; any other font
// as it is.
QFont DrawingFace(const QFont& Font);

} // namespace qm
