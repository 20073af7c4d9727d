#pragma once
// Printer presence, from the printers Qt lists (CUPS on Linux).

#include <QString>
#include <QStringList>

namespace qm {

QStringList InstalledPrinters();
// The printer used when none was chosen: the spooler's default, or else the
// first installed queue (CUPS need not name a default); empty when no
// printer is installed.
QString DefaultPrinterName();
// Whether DefaultPrinterName names a printer.
bool HasDefaultPrinter();
// The presence check run at start and before printing: shows one of its two
// messages and returns false when there is no printer or no default one.
bool CheckPrinters();

} // namespace qm
