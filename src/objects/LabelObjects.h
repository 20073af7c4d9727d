#pragma once
// The label object classes the program knows: registered with the stream
// reader (so label and transfer files can create them) and with the design
// panel's drawing tools (so a drag creates them), with the symbol font the
// symbol objects draw in. Called once at start-up by the application, qmtool
// and the tests.

namespace qm {

void RegisterLabelObjects();

} // namespace qm
