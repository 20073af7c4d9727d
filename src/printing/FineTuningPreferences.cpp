#include "printing/FineTuningPreferences.h"

#include "platform/IniFile.h"

#include <algorithm>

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
    const auto read = [&](const QString& Key) {
        return std::clamp(Ini.ReadInteger(Printer, Key, 0), MinFineTuning, MaxFineTuning);
    };
    TFineTuning f;
    f.TopMarginNudge = read(TopMarginNudge);
    f.LeftMarginNudge = read(LeftMarginNudge);
    f.VerticalSpacing = read(VerticalSpacing);
    f.HorizontalSpacing = read(HorizontalSpacing);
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
