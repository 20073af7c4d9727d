#pragma once
// The printer fine-tuning values as the preferences file keeps them: four
// integers in its [Printer] section, 0 when missing. The main window and
// `qmtool print` read them the same way; a value beyond the dialog's range
// (edited by hand) is read as the nearest end of the range.

#include "document/TFineTuning.h"

namespace qm {

class TIniFile;

TFineTuning ReadFineTuning(const TIniFile& Ini);
void WriteFineTuning(TIniFile& Ini, const TFineTuning& FineTuning);

} // namespace qm
