#pragma once
// TReportPrinter: the report backend that prints, either to a printer of the
// spooler (CUPS) chosen by name or to a PDF file.
//
// Every run draws on a QPrinter in PDF format at high resolution (1200 dpi)
// in full-page mode, so the device origin is the physical corner of the
// sheet. The pages go to a private temporary file first; only a run that
// completes is delivered: renamed over the PDF file asked for (a file that
// was there stays untouched until then), or handed to the spooler as one job
// titled with Title (with the paper as its media and no scaling, so the sheet
// prints 1:1). An aborted run deletes the temporary file, so nothing of it
// reaches the file or the spooler. Delivering the job ourselves is what makes
// that possible: a printer's own print engine submits whatever it has when
// its painter ends and cannot abandon a job.
//
// Paper: PaperLetter, PaperA4 or PaperA5 by number; any other number keeps
// the printer's default paper; a PDF file then takes the stock's sheet when
// one is given (SetSheetInches), else Qt's default.

#include "report/TReport.h"

#include <memory>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QString>

class QTemporaryFile;

namespace qm {

class TReportPrinter : public TReport
{
public:
    TReportPrinter();
    ~TReportPrinter() override;

    // The spooler's name of the printer; empty: the default printer (the
    // spooler's default, else its first queue).
    void SetPrinterName(const QString& AName) { m_printerName = AName; }
    QString PrinterName() const { return m_printerName; }
    // When set, runs write this PDF file instead of printing.
    void SetOutputFileName(const QString& AFileName) { m_outputFileName = AFileName; }
    QString OutputFileName() const { return m_outputFileName; }

    // The spooler's id of the last job handed over (0: none, or a PDF file).
    int JobId() const { return m_jobId; }

protected:
    QPainter* OpenDocument() override;
    QPainter* OpenNextPage() override;
    void CloseDocument() override;
    void AbandonDocument() noexcept override;
    bool WritesText() const override { return true; }

private:
    void Deliver();
    void RemoveWorkFile() noexcept;

    QString m_printerName;
    QString m_outputFileName;
    int m_jobId = 0;

    // One run's device and its work file.
    QString m_queue;    // the printer of this run; empty for a PDF file
    QString m_workFile; // where the pages are being written
    QPageSize m_media;  // the paper of this run, for the spooler
    std::unique_ptr<QTemporaryFile> m_spoolFile;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace qm
