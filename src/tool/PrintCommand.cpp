#include "tool/PrintCommand.h"
#include "tool/ToolCommands.h"

#include "document/TFineTuning.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TMergeFields.h"
#include "platform/Component.h"
#include "platform/Directories.h"
#include "platform/IniFile.h"
#include "printing/FineTuningPreferences.h"
#include "printing/TCsvReader.h"
#include "printing/TLabelPrinter.h"
#include "printing/TPrintJob.h"
#include "report/TReportPrinter.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGQuillmarkPanel.h"

#include <exception>
#include <memory>
#include <optional>
#include <QFileInfo>
#include <QTextStream>

namespace qmtool {

namespace {

constexpr int MaxCopies = 1000;

constexpr const char* kUsage =
    "usage: qmtool print FILE (--pdf OUT | --printer NAME) [--labels N] [--skip POSITIONS]\n"
    "                  [--nudge TOP,LEFT,VERT,HORIZ] [--outlines] [--crop-marks] [--mirror]\n"
    "                  [--alignment-sheet]\n"
    "       qmtool print FILE --data FILE.csv [--copies N] [--allow-missing-fields]\n"
    "                  (--pdf OUT | --printer NAME) [--skip POSITIONS] [--nudge ...] [options]\n"
    "A printer gets the fine-tuning of the preferences and a PDF file none; --nudge gives\n"
    "the fine-tuning for either. --alignment-sheet prints one sheet of the stock with every\n"
    "label's outline, centre cross and scales, for reading the fine-tuning off the paper;\n"
    "it takes no --labels or --skip. --data prints one label per record of the CSV file,\n"
    "each on --copies labels in a row; a field without a column stops it unless\n"
    "--allow-missing-fields prints it as empty text.\n";

// Returns the status for wrong arguments, so a caller can write "return Usage(...)". An empty why
// prints the usage text alone.
int Usage(QTextStream& err, const QString& why)
{
    if (!why.isEmpty())
        err << "qmtool print: " << why << "\n";
    err << kUsage;
    return 2;
}

// Surrounding blanks are allowed, but empty text, trailing letters or a number beyond int give no
// value instead of 0.
std::optional<int> Integer(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// "2,5-7" -> the 0-based indexes 1, 4, 5, 6; an error text when a part is
// not a position of a sheet of `count`.
QString ParsePositions(const QString& text, int count, std::vector<int>& indexes)
{
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        // A single position is a range with equal ends: "4" gives 4 to 4. "1-2-3" has three ends
        // and "-3" an empty first one, so both leave first without a value and are refused below.
        std::optional<int> first = ends.size() <= 2 ? Integer(ends.first()) : std::nullopt;
        std::optional<int> last = ends.size() == 2 ? Integer(ends.last()) : first;
        if (!first || !last || *first > *last)
            return QStringLiteral("--skip takes positions and ranges like 2,5-7, not \"%1\"")
                .arg(part);
        // First is not above last here, so testing the outer two ends covers the whole range. On a
        // sheet of 10, "8-12" is refused and the message names 12.
        if (*first < 1 || *last > count)
            return QStringLiteral("position %1 is not on the sheet (1..%2)")
                .arg(*first < 1 ? *first : *last)
                .arg(count);
        for (int p = *first; p <= *last; ++p)
            indexes.push_back(p - 1);
    }
    return QString();
}

// Opens the data file for a merged run of the design on Panel: the missing
// fields (refused unless AllowMissing), the records counted, uneven rows
// said once. The run's label count, or nothing after a message.
std::optional<int> MergedCount(const TGBasePanel& Panel, qm::TCsvReader& Data, const QString& File,
                               int Copies, bool AllowMissing, QTextStream& Err)
{
    if (!Data.Open(File)) {
        Err << Data.Error() << "\n";
        return std::nullopt;
    }
    const QStringList missing =
        TMergeFields::MissingFields(TMergeFields::FieldsOf(Panel), Data.Columns());
    if (!missing.isEmpty()) {
        Err << TMergeFields::MissingFieldsMessage(missing) << "\n";
        if (!AllowMissing) {
            Err << "Nothing was printed; --allow-missing-fields prints them as empty text.\n";
            return std::nullopt;
        }
    }
    const qint64 records = Data.CountRecords();
    if (records < 0) {
        Err << Data.Error() << "\n";
        return std::nullopt;
    }
    if (!Data.UnevenRowsMessage().isEmpty())
        Err << Data.UnevenRowsMessage() << "\n";
    if (records * Copies > qm::TPrintJob::MaxToolLabelsToPrint) {
        Err << records << " records of " << Copies << (Copies == 1 ? " copy" : " copies")
            << " are more than " << qm::TPrintJob::MaxToolLabelsToPrint << " labels\n";
        return std::nullopt;
    }
    return qm::TPrintJob::MergedLabelCount(records, Copies, qm::TPrintJob::MaxToolLabelsToPrint);
}

} // namespace

int PrintCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err, bool AsTransfer)
{
    QString file;
    QString pdf;
    QString printerName;
    bool toPrinter = false;
    std::optional<int> labels;
    std::optional<QString> skip;
    std::optional<qm::TFineTuning> nudge;
    qm::TPrintOptions options;
    bool alignmentSheet = false;
    QString dataFile;
    std::optional<int> copies;
    bool allowMissing = false;
    for (int i = 1; i < Arguments.size(); ++i) {
        const QString& a = Arguments[i];
        const bool hasValue = i + 1 < Arguments.size();
        if (a == QLatin1String("--pdf") && hasValue) {
            pdf = Arguments[++i];
        } else if (a == QLatin1String("--printer") && hasValue) {
            printerName = Arguments[++i];
            toPrinter = true;
        } else if (a == QLatin1String("--labels") && hasValue) {
            labels = Integer(Arguments[++i]);
            if (!labels || *labels < 1 || *labels > qm::TPrintJob::MaxToolLabelsToPrint)
                return Usage(Err, QStringLiteral("--labels takes a number from 1 to 1000000"));
        } else if (a == QLatin1String("--skip") && hasValue) {
            skip = Arguments[++i];
        } else if (a == QLatin1String("--nudge") && hasValue) {
            const QStringList parts = Arguments[++i].split(QLatin1Char(','));
            std::vector<int> v;
            for (const QString& p : parts) {
                const std::optional<int> n = Integer(p);
                if (!n || *n < -8 || *n > 8)
                    break;
                v.push_back(*n);
            }
            if (parts.size() != 4 || v.size() != 4)
                return Usage(
                    Err,
                    QStringLiteral(
                        "--nudge takes four steps of 1/32 inch from -8 to 8: TOP,LEFT,VERT,HORIZ"));
            nudge = qm::TFineTuning{v[0], v[1], v[2], v[3]};
        } else if (a == QLatin1String("--outlines")) {
            options.Outlines = true;
        } else if (a == QLatin1String("--crop-marks")) {
            options.CropMarks = true;
        } else if (a == QLatin1String("--mirror")) {
            options.Mirror = true;
        } else if (a == QLatin1String("--alignment-sheet")) {
            alignmentSheet = true;
        } else if (a == QLatin1String("--data") && hasValue) {
            dataFile = Arguments[++i];
            // An empty name (an unset variable in a script) would print the
            // design unmerged and report success.
            if (dataFile.isEmpty())
                return Usage(Err, QStringLiteral("--data takes the name of a CSV file"));
        } else if (a == QLatin1String("--copies") && hasValue) {
            copies = Integer(Arguments[++i]);
            if (!copies || *copies < 1 || *copies > MaxCopies)
                return Usage(Err,
                             QStringLiteral("--copies takes a number from 1 to %1").arg(MaxCopies));
        } else if (a == QLatin1String("--allow-missing-fields")) {
            allowMissing = true;
        } else if (!a.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = a;
        } else {
            return Usage(Err, QStringLiteral("unexpected argument \"%1\"").arg(a));
        }
    }
    if (file.isEmpty())
        return Usage(Err, QStringLiteral("no label file given"));
    if (pdf.isEmpty() == !toPrinter)
        return Usage(Err, QStringLiteral("give either --pdf OUT or --printer NAME"));
    // The sheet is read against blank stock: every position has its marks.
    if (alignmentSheet && (labels || skip))
        return Usage(Err, QStringLiteral("--alignment-sheet prints every position of one sheet; "
                                         "leave out --labels and --skip"));
    if (dataFile.isEmpty() && (copies || allowMissing))
        return Usage(Err, QStringLiteral("--copies and --allow-missing-fields go with --data"));
    if (!dataFile.isEmpty() && (labels || alignmentSheet))
        return Usage(Err, QStringLiteral("--data prints one label per record: no --labels or "
                                         "--alignment-sheet with it"));

    qm::RegisterLabelObjects();
    try {
        if (!QFileInfo(file).isFile()) {
            Err << "Cannot open file " << file << "\n";
            return 1;
        }
        // The design as the print dialog's hidden panel holds it: read at
        // 100 %, objects not attached for editing. The objects go first,
        // while their panel stands; the panel goes without taking the
        // user's design clipboard with it.
        auto owner = std::make_unique<qm::TComponent>();
        auto panelHolder = std::make_unique<TGQuillmarkPanel>(owner.get());
        struct TDesignEnd
        {
            std::unique_ptr<qm::TComponent>& Owner;
            std::unique_ptr<TGQuillmarkPanel>& Panel;
            ~TDesignEnd()
            {
                Owner.reset();
                Panel.reset();
            }
        } designEnd{owner, panelHolder};
        TGQuillmarkPanel& panel = *panelHolder;
        panel.RemovesTransferFiles = false;
        qm::TLabelLayout layout = qm::DefaultLabelLayout();
        bool hasLayout = false;
        ReadDesignFile(owner.get(), &panel, file, AsTransfer, layout, hasLayout);
        layout = qm::DocumentPrecision(layout);
        const QString problem = qm::TPrintJob::LayoutProblem(layout);
        if (!problem.isEmpty()) {
            Err << problem << "\n";
            return 1;
        }

        qm::TPrintJob job;
        job.ToPrinter = true;
        job.Options = options;
        job.AlignmentSheet = alignmentSheet;
        // The fine-tuning corrects where a printer puts the labels; a PDF
        // file has them where the stock has them unless --nudge asks.
        qm::TFineTuning fineTuning;
        if (nudge)
            fineTuning = *nudge;
        else if (toPrinter)
            fineTuning = qm::ReadFineTuning(qm::TIniFile(qm::PreferencesFileName()));
        job.SetGeometry(layout, fineTuning);
        job.LabelsToPrint =
            labels ? *labels : std::min(qm::LabelsOnSheet(layout), qm::TPrintJob::MaxLabelsToPrint);
        if (skip) {
            std::vector<int> indexes;
            const QString why = ParsePositions(*skip, job.PositionCount(), indexes);
            if (!why.isEmpty())
                return Usage(Err, why);
            for (int index : indexes)
                job.Selected[std::size_t(index)] = false;
        }
        if (!job.AnyChecked()) {
            Err << "Need at least one label selected\n";
            return 1;
        }

        // A merged run: every field must have its column unless empty text
        // is asked for; the count is the records times the copies.
        qm::TCsvReader data;
        if (!dataFile.isEmpty()) {
            const std::optional<int> count =
                MergedCount(panel, data, dataFile, copies.value_or(1), allowMissing, Err);
            if (!count)
                return 1;
            job.Data = &data;
            job.Copies = copies.value_or(1);
            job.LabelsToPrint = *count;
        }

        for (TGGraphicControl* o : panel.LabelObjects())
            o->Zoom = 1.0f;
        panel.Printing = true;
        panel.ResetCounters();

        qm::TReportPrinter report;
        report.SetTitle(TLabelPrinter::JobTitle);
        if (toPrinter)
            report.SetPrinterName(printerName);
        else
            report.SetOutputFileName(pdf);
        report.SetPaperSize(qm::TReport::PaperNumberForCode(layout.PaperCode));
        report.SetOrientation(qm::TReport::OrientationForCode(layout.PaperCode));
        report.SetSheetInches(QSizeF(layout.PageWidth, layout.PageHeight));
        int placed = 0;
        const bool stop = false;
        report.OnPrint = [&](qm::TReport& r) { placed = job.PrintLabels(r, panel, stop); };
        const bool done = report.Execute();
        // Data that failed during the run stopped it: nothing was delivered.
        if (job.Data && data.Failed()) {
            Err << data.Error() << "\n";
            return 1;
        }
        if (!done) {
            Err << "Label Print Canceled!\n";
            return 1;
        }
        if (alignmentSheet)
            Out << "alignment sheet on ";
        else
            Out << placed << (placed == 1 ? " label " : " labels ");
        if (job.Data)
            Out << "(" << data.RecordsRead() << (data.RecordsRead() == 1 ? " record" : " records")
                << " x " << job.Copies << ") ";
        if (!alignmentSheet)
            Out << "on ";
        Out << report.CurrentPage() << (report.CurrentPage() == 1 ? " page to " : " pages to ")
            << (toPrinter ? report.PrinterName() : pdf);
        if (toPrinter && report.JobId() > 0)
            Out << " (job " << report.JobId() << ")";
        Out << "\n";
        // What could not be printed is said, but the rest of the run stands.
        for (const QString& notice : report.Notices())
            Err << notice << "\n";
        return 0;
    } catch (const std::exception& e) {
        Err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

} // namespace qmtool
