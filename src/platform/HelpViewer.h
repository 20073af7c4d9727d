#pragma once
// The help viewer: an in-application window that shows the HTML help pages in
// ApplicationDirectory()/help, one page per topic number ("1073.html") and a
// contents page ("contents.html"). One viewer window serves the program.

#include <QString>

class QWidget;

namespace qm {

void ShowHelpTopic(int HelpContext);
void ShowHelpContents();
// The window currently showing help, if any (tests read it).
QWidget* HelpViewerWindow();

} // namespace qm
