#include "report/TReportPrinter.h"

#include "platform/Printers.h"
#include "platform/FileWrite.h"
#include "report/ReportError.h"

#include <cmath>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <system_error>
#include <vector>

namespace qm {

namespace {

// The few entry points of the CUPS client library the job needs, bound at
// run time so that building needs no CUPS headers. cups_option_t is two
// C strings.
struct TCupsOption
{
    char* name;
    char* value;
};
using TCupsPrintFile = int (*)(const char* printer, const char* file, const char* title,
                               int numOptions, TCupsOption* options);
using TCupsLastErrorString = const char* (*)();

// Hands `file` to the spooler as one job; returns the job id or raises.
int SpoolFile(const QString& queue, const QString& file, const QString& title,
              const QPageSize& media)
{
    QLibrary cups(QStringLiteral("cups"), 2);
    if (!cups.load()) {
        cups.setFileName(QStringLiteral("cups"));
        if (!cups.load())
            throw EReportError(QStringLiteral("The printer spooler is not available."));
    }
    const auto printFile = reinterpret_cast<TCupsPrintFile>(cups.resolve("cupsPrintFile"));
    const auto lastError =
        reinterpret_cast<TCupsLastErrorString>(cups.resolve("cupsLastErrorString"));
    if (!printFile)
        throw EReportError(QStringLiteral("The printer spooler is not available."));

    // The pages are full sheets of the paper asked for: print them as they are.
    std::vector<std::pair<QByteArray, QByteArray>> values;
    if (media.isValid())
        values.emplace_back("media", media.key().toUtf8());
    values.emplace_back("print-scaling", "none");
    values.emplace_back("fit-to-page", "false");
    std::vector<TCupsOption> options;
    for (auto& [name, value] : values)
        options.push_back(TCupsOption{name.data(), value.data()});

    const QByteArray queueName = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray fileName = QFile::encodeName(file);
    const QByteArray jobTitle = title.toUtf8();
    const int job = printFile(queueName.constData(), fileName.constData(), jobTitle.constData(),
                              int(options.size()), options.data());
    if (job <= 0) {
        QString why = lastError ? QString::fromUtf8(lastError()) : QString();
        QString message = QStringLiteral("Unable to print to \"%1\".").arg(queue);
        if (!why.isEmpty())
            message += QStringLiteral("\r\n") + why;
        throw EReportError(message);
    }
    return job;
}

// Whether the spooler answers at all: a queue that cannot be found may be
// missing or the scheduler may be down, and the two call for different
// messages. The list of queues is asked for; a server-class failure (the
// 0x05xx statuses: service unavailable, connection refused) means no
// scheduler could be reached.
bool SpoolerUnreachable()
{
    using TCupsGetDests = int (*)(void** dests);
    using TCupsFreeDests = void (*)(int count, void* dests);
    using TCupsLastError = int (*)();
    QLibrary cups(QStringLiteral("cups"), 2);
    if (!cups.load())
        return true;
    const auto getDests = reinterpret_cast<TCupsGetDests>(cups.resolve("cupsGetDests"));
    const auto freeDests = reinterpret_cast<TCupsFreeDests>(cups.resolve("cupsFreeDests"));
    const auto lastError = reinterpret_cast<TCupsLastError>(cups.resolve("cupsLastError"));
    if (!getDests || !freeDests || !lastError)
        return false;
    void* dests = nullptr;
    const int count = getDests(&dests);
    freeDests(count, dests);
    const int status = lastError();
    return count == 0 && status >= 0x0500 && status <= 0x05FF;
}

bool IsPlainSheet(const QSizeF& sheet)
{
    return std::isfinite(sheet.width()) && std::isfinite(sheet.height()) && sheet.width() >= 0.5 &&
           sheet.height() >= 0.5 && sheet.width() <= 200 && sheet.height() <= 200;
}

// A file name beside `target` that does not exist yet.
QString WorkFileBeside(const QString& target)
{
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".%1.%2.part")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
    return dir.filePath(QStringLiteral(".%1.part").arg(info.fileName()));
}

// The PDF writer reports no error of its own when its file could not be
// written whole (on a full disk the loss shows only when its buffer is
// flushed at the end), so the file is checked before it is used: it must be
// on disk (synced) and complete, ending with the cross-reference offset and
// end-of-file marker the writer puts last, the offset pointing at the table.
bool CompletePdf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !SyncToDisk(file.handle()))
        return false;
    const qint64 size = file.size();
    if (size < 32 || !file.seek(std::max<qint64>(0, size - 64)))
        return false;
    const QByteArray tail = file.read(64).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size || !file.seek(xref))
        return false;
    return file.read(4) == "xref";
}

// Claims the work file beside the PDF before the writer opens it, so a
// folder that is missing or not writable is reported as what it is.
void ClaimWorkFile(const QString& workFile, const QString& target)
{
    QFile file(workFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString why = QFileInfo(target).absoluteDir().exists()
                                ? file.errorString()
                                : QStringLiteral("The folder %1 does not exist.")
                                      .arg(QFileInfo(target).absolutePath());
        throw EReportError(QStringLiteral("Unable to write to \"%1\".").arg(target) +
                           QStringLiteral("\r\n") + why);
    }
}

} // namespace

TReportPrinter::TReportPrinter() : TReport(1200, 1200)
{
    SetTitle(QStringLiteral("Quillmark Labels"));
}

TReportPrinter::~TReportPrinter()
{
    AbandonDocument();
}

QPainter* TReportPrinter::OpenDocument()
{
    m_jobId = 0;
    m_queue.clear();
    QPageSize defaultPaper;
    if (m_outputFileName.isEmpty()) {
        const QString name =
            m_printerName.isEmpty() ? DefaultPrinterName() : m_printerName;
        if (name.isEmpty())
            throw EReportError(QStringLiteral("There is no default printer selected."));
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) {
            if (SpoolerUnreachable())
                throw EReportError(
                    QStringLiteral("The printer spooler cannot be reached to print to \"%1\".")
                        .arg(name));
            throw EReportError(QStringLiteral("The printer \"%1\" is not installed.").arg(name));
        }
        m_queue = info.printerName();
        defaultPaper = info.defaultPageSize();
        m_spoolFile = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("quillmark-job-XXXXXX.pdf")));
        if (!m_spoolFile->open())
            throw EReportError(QStringLiteral("Unable to print to \"%1\".").arg(m_queue));
        m_spoolFile->close();
        m_workFile = m_spoolFile->fileName();
    } else {
        m_workFile = WorkFileBeside(m_outputFileName);
        ClaimWorkFile(m_workFile, m_outputFileName);
    }

    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_workFile);
    m_printer->setDocName(Title());
    m_printer->setCreator(QStringLiteral("Quillmark II"));

    QPageSize paper = PageSizeForNumber(PaperSize());
    QPageLayout::Orientation orientation =
        Orientation() == TOrientation::poLandScape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (m_queue.isEmpty() && !paper.isValid() && IsPlainSheet(SheetInches())) {
        // A PDF file of a stock whose paper code names no paper is a page
        // of the stock's own sheet.
        const QSizeF sheet = SheetInches();
        const bool wide = sheet.width() > sheet.height();
        paper = QPageSize(wide ? sheet.transposed() : sheet, QPageSize::Inch);
        orientation = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
    if (!paper.isValid())
        paper = defaultPaper.isValid() ? defaultPaper : m_printer->pageLayout().pageSize();
    QPageLayout layout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    layout.setMode(QPageLayout::FullPageMode);
    m_printer->setPageLayout(layout);
    m_printer->setFullPage(true);
    m_media = paper;

    const int dpi = m_printer->resolution();
    SetDevice(dpi, dpi, m_printer->pageLayout().fullRect(QPageLayout::Inch).size());

    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        m_painter.reset();
        m_printer.reset();
        const QString target = m_queue.isEmpty() ? m_outputFileName : m_queue;
        RemoveWorkFile();
        throw EReportError(m_queue.isEmpty()
                               ? QStringLiteral("Unable to write to \"%1\".").arg(target)
                               : QStringLiteral("Unable to print to \"%1\".").arg(target));
    }
    return m_painter.get();
}

QPainter* TReportPrinter::OpenNextPage()
{
    if (!m_printer->newPage())
        throw EReportError(QStringLiteral("Unable to start a new page."));
    return m_painter.get();
}

void TReportPrinter::CloseDocument()
{
    const bool ended = m_painter->end() && m_printer->printerState() != QPrinter::Error;
    m_painter.reset();
    m_printer.reset(); // closes the file
    if (!ended || !CompletePdf(m_workFile)) {
        const QString target = m_queue.isEmpty() ? m_outputFileName : m_queue;
        RemoveWorkFile();
        throw EReportError(m_queue.isEmpty()
                               ? QStringLiteral("Unable to write to \"%1\".").arg(target)
                               : QStringLiteral("Unable to print to \"%1\".").arg(target));
    }
    Deliver();
    RemoveWorkFile();
}

void TReportPrinter::Deliver()
{
    if (!m_queue.isEmpty()) {
        m_jobId = SpoolFile(m_queue, m_workFile, Title(), m_media);
        return;
    }
    // Over the old file in one step, so it is either the old or the new one.
    std::error_code error;
    std::filesystem::rename(
        std::filesystem::path(QFile::encodeName(m_workFile).toStdString()),
        std::filesystem::path(QFile::encodeName(m_outputFileName).toStdString()), error);
    if (error)
        throw EReportError(QStringLiteral("Unable to write to \"%1\".").arg(m_outputFileName));
    m_workFile.clear();
}

void TReportPrinter::AbandonDocument() noexcept
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_printer.reset();
    RemoveWorkFile();
}

void TReportPrinter::RemoveWorkFile() noexcept
{
    if (m_spoolFile) {
        m_spoolFile.reset(); // removes the file
        m_workFile.clear();
    }
    if (!m_workFile.isEmpty()) {
        QFile::remove(m_workFile);
        m_workFile.clear();
    }
}

} // namespace qm
