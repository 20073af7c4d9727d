#pragma once
// The label object kinds the program knows, registered in the registry of
// object kinds (surface/ObjectKinds.h): each kind's class for the stream
// reader (so label and transfer files can create them), its drawing tools
// for the design panel and the main window's tool bar, and its help page;
// with the symbol font the symbol objects draw in. Called at start-up by the
// application, qmtool and the tests; calling it again changes nothing.

namespace qm {

void RegisterLabelObjects();

} // namespace qm
