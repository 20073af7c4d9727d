/*
 * Copies the four fine-tuning numbers between a TFineTuning and the printer section of an ini
 * file. Reading and writing share the section and key constants below, so what one stores the
 * other finds; rename a key only for both at once.
 */
#include "printing/FineTuningPreferences.h"

#include "platform/IniFile.h"

namespace qm {

namespace {
const QString Printer = QStringLiteral("Printer");
const QString TopMarginNudge = QStringLiteral("TopMarginNudge");
const QString LeftMarginNudge = QStringLiteral("LeftMarginNudge");
const QString VerticalSpacing = QStringLiteral("VerticalSpacing");
const QString HorizontalSpacing = QStringLiteral("HorizontalSpacing");
} // namespace

TFineTuning ReadFineTuning(const TIniFile& Ini)
{
    TFineTuning f;
    f.TopMarginNudge = Ini.ReadInteger(Printer, TopMarginNudge, 0);
    f.LeftMarginNudge = Ini.ReadInteger(Printer, LeftMarginNudge, 0);
    f.VerticalSpacing = Ini.ReadInteger(Printer, VerticalSpacing, 0);
    f.HorizontalSpacing = Ini.ReadInteger(Printer, HorizontalSpacing, 0);
    return f;
}

// Writes all four keys, zeros included, so that an earlier nonzero value does not linger in the
// file.
void WriteFineTuning(TIniFile& Ini, const TFineTuning& FineTuning)
{
    Ini.WriteInteger(Printer, TopMarginNudge, FineTuning.TopMarginNudge);
    Ini.WriteInteger(Printer, LeftMarginNudge, FineTuning.LeftMarginNudge);
    Ini.WriteInteger(Printer, VerticalSpacing, FineTuning.VerticalSpacing);
    Ini.WriteInteger(Printer, HorizontalSpacing, FineTuning.HorizontalSpacing);
}

} // namespace qm
