#pragma once
// The help viewer: an in-application window that shows the HTML help pages in
// ApplicationDirectory()/help, one page per topic number ("1073.html") and a
// contents page ("contents.html"). One viewer window serves the program; a
// page that is missing shows a short notice in the viewer instead.
//
// The window is titled "Quillmark Help" and holds the page (a QTextBrowser
// named "HelpBrowser") under the buttons "ContentsButton" and "BackButton".

#include <QString>

class QWidget;

namespace qm {

void ShowHelpTopic(int HelpContext);
void ShowHelpContents();
// The window currently showing help, if any (tests read it).
QWidget* HelpViewerWindow();

} // namespace qm
