#pragma once
// The print options a run may add to the labels, as the print dialog offers
// them and the preferences file keeps them ([Print Options]), and the
// corner of a rounded label's outline. qmtool print takes them as
// --outlines, --crop-marks and --mirror.

#include <QString>

namespace qm {

class TIniFile;

struct TPrintOptions
{
    bool Outlines = false;  // a hairline at each label's edge
    bool CropMarks = false; // marks in the sheet's margins at the labels' edges
    bool Mirror = false;    // each label flipped left to right in its place
    // A PDF file leaves the printer fine-tuning out unless this asks for it.
    bool FineTuningInPdf = false;

    bool operator==(const TPrintOptions&) const = default;
};

TPrintOptions ReadPrintOptions(const TIniFile& Ini);
void WritePrintOptions(TIniFile& Ini, const TPrintOptions& Options);

// The folder the last PDF was exported to (empty: none yet).
QString ReadExportFolder(const TIniFile& Ini);
void WriteExportFolder(TIniFile& Ini, const QString& Folder);

// The corner ellipse of a rounded label, in inches: the design panel's.
inline constexpr double RoundCornerInches = 0.25;

} // namespace qm
