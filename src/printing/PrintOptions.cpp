#include "printing/PrintOptions.h"

#include "platform/IniFile.h"

namespace qm {

namespace {
const QString Section = QStringLiteral("Print Options");
const QString Outlines = QStringLiteral("Outlines");
const QString CropMarks = QStringLiteral("CropMarks");
const QString Mirror = QStringLiteral("Mirror");
const QString FineTuningInPdf = QStringLiteral("FineTuningInPdf");
const QString ExportFolder = QStringLiteral("ExportFolder");
} // namespace

TPrintOptions ReadPrintOptions(const TIniFile& Ini)
{
    TPrintOptions o;
    o.Outlines = Ini.ReadBool(Section, Outlines, false);
    o.CropMarks = Ini.ReadBool(Section, CropMarks, false);
    o.Mirror = Ini.ReadBool(Section, Mirror, false);
    o.FineTuningInPdf = Ini.ReadBool(Section, FineTuningInPdf, false);
    return o;
}

void WritePrintOptions(TIniFile& Ini, const TPrintOptions& Options)
{
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    Ini.WriteStrings(Section, {{Outlines, flag(Options.Outlines)},
                               {CropMarks, flag(Options.CropMarks)},
                               {Mirror, flag(Options.Mirror)},
                               {FineTuningInPdf, flag(Options.FineTuningInPdf)}});
}

QString ReadExportFolder(const TIniFile& Ini)
{
    return Ini.ReadString(Section, ExportFolder, QString());
}

void WriteExportFolder(TIniFile& Ini, const QString& Folder)
{
    Ini.WriteString(Section, ExportFolder, Folder);
}

} // namespace qm
