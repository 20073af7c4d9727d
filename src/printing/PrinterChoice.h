#pragma once
// The printer that print runs go to. The print dialog lists the installed
// printers and marks this one; choosing another in the dialog makes it the
// printer of every later run, from this dialog or a new one, until the
// program ends. Until a printer is chosen it is the system's default printer.

#include <QString>

namespace qm {

// The chosen printer, or the system's default printer when none was chosen
// (empty when there is neither).
QString CurrentPrinterName();
void SetCurrentPrinterName(const QString& Name);
// Forgets the choice, so the default printer applies again (tests).
void ClearCurrentPrinterChoice();

} // namespace qm
