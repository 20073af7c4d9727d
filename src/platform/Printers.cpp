/*
 * Asks Qt for the printer queues afresh on each call, so nothing here is cached. CheckPrinters is
 * the gate before printing: it combines the other queries and turns a missing printer into a
 * message and a false result.
 */
#include "platform/Printers.h"

#include "platform/MessageBoxes.h"

#include <QPrinterInfo>

namespace qm {

QStringList InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    const QString system = QPrinterInfo::defaultPrinterName();
    if (!system.isEmpty())
        return system;
    // Reached only when the spooler names no default; an empty list gives an empty name, which
    // HasDefaultPrinter reads as no printer.
    const QStringList installed = InstalledPrinters();
    return installed.isEmpty() ? QString() : installed.first();
}

bool HasDefaultPrinter()
{
    return !DefaultPrinterName().isEmpty();
}

bool CheckPrinters()
{
    bool anyPrinter = false;
    bool hasDefault = false;
    try {
        anyPrinter = !InstalledPrinters().isEmpty();
        // With no printers installed the && skips the second query.
        hasDefault = anyPrinter && HasDefaultPrinter();
    } catch (...) {
        return false; // the spooler could not be asked: no message, no printing
    }
    if (!anyPrinter) {
        ShowInformation(QStringLiteral(
            "There are no installed printers.\r\nUnable to perform printer related operations"));
        return false;
    }
    if (!hasDefault) {
        ShowInformation(QStringLiteral("There is no default printer selected.\r\nUnable to perform "
                                       "printer related operations"));
        return false;
    }
    return true;
}

} // namespace qm
