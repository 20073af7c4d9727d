#pragma once
// The program's main window, a process-wide fact like the screen: dialogs
// are parented to it and centre themselves over it, and saved window places
// are taken relative to it. The shell registers its window at start; the
// command-line tool and most tests have none.

class QWidget;

namespace qm {

// The registered main window; nullptr when there is none or it is gone.
QWidget* MainForm();
void SetMainForm(QWidget* Form);

} // namespace qm
