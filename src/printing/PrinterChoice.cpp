/*
 * Keeps the chosen printer name in one static string shared by the whole process; while it is
 * empty, each query asks for the default printer.
 */
#include "printing/PrinterChoice.h"

#include "platform/Printers.h"

namespace qm {

namespace {

QString& ChosenPrinter()
{
    static QString chosen;
    return chosen;
}

} // namespace

QString CurrentPrinterName()
{
    const QString& chosen = ChosenPrinter();
    return chosen.isEmpty() ? DefaultPrinterName() : chosen;
}

void SetCurrentPrinterName(const QString& Name)
{
    ChosenPrinter() = Name;
}

void ClearCurrentPrinterChoice()
{
    ChosenPrinter().clear();
}

} // namespace qm
