#pragma once
// Printer presence, from the printers Qt lists (CUPS on Linux).

#include <QString>
#include <QStringList>

namespace qm {

QStringList InstalledPrinters();
QString DefaultPrinterName(); // empty when none is the default
bool HasDefaultPrinter();
// The presence check run at start and before printing: shows one of its two
// messages and returns false when there is no printer or no default one.
bool CheckPrinters();

} // namespace qm
