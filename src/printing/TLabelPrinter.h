#pragma once
// TLabelPrinter: the status window of a print or preview run ("Print Status
// Screen"), which carries the run itself. The print dialog fills in the job
// (TPrintJob: count, geometry, selection), SourcePanel and the kind of run
// (SetUpRun), then shows the window modally.
//
// The run starts once, from the event loop, right after the window is first
// shown (FormActivate); later activations (after the Cancel question or an
// error box) start nothing. The run executes ActiveReport: LabelReportPrinter
// for a print run, which delivers the pages to the chosen printer only when
// the run completes, or LabelReportFiler for a preview, which records them
// into the page stream the preview window shows afterwards. The kit writes
// the progress ("Printing Page n") into RStatusLabel at every new page.
//
// CancelButton decides by its caption: during a print run it asks "Cancel
// Label Printing?" and on Yes aborts the job, so nothing of it is printed;
// during a preview ("Stop") it ends the loop before the next label; once the
// run has ended ("Ok") it closes the window. A completed print waits for
// "Ok"; a completed preview closes by itself. A run that fails (the printer
// cannot be opened, the spooler refuses the job) is abandoned, reads as
// cancelled and its error is shown; RunAborted tells the dialog not to open
// a preview after it.

#include "printing/TPrintJob.h"
#include "report/TPageStream.h"

#include <memory>
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class TGBasePanel;

namespace qm {
class TReport;
class TReportFiler;
class TReportPrinter;
} // namespace qm

class TLabelPrinter : public QDialog, public qm::TPrintJob
{
    Q_OBJECT
public:
    // The title the spooler shows for every print job.
    static const QString JobTitle;

    explicit TLabelPrinter(QWidget* parent = nullptr);
    ~TLabelPrinter() override;

    QFrame* RStatusPanel = nullptr;
    QLabel* RStatusLabel = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Image1 = nullptr; // holds the glyph the button shows once the run has ended
    std::unique_ptr<qm::TReportPrinter> LabelReportPrinter;
    std::unique_ptr<qm::TReportFiler> LabelReportFiler;

    TGBasePanel* SourcePanel = nullptr;  // not owned
    qm::TReport* ActiveReport = nullptr; // one of the two reports above
    bool StopRequested = false;

    // Chooses the report for a print run (to PrinterName; empty: the default
    // printer) or a preview run (into Stream), the captions, the paper and
    // orientation of PaperCode, and connects the report's events.
    void SetUpRun(bool AToPrinter, const QString& PaperCode, const QString& PrinterName,
                  std::shared_ptr<qm::TPageStream> Stream = {});

    // The run's outcome, valid once it has ended.
    bool RunStarted() const { return m_started; }
    bool RunEnded() const { return m_ended; }
    bool RunFailed() const { return m_failed; }
    // Aborted by the user or failed: no preview follows.
    bool RunAborted() const;
    int LabelsPrinted() const { return m_labelsPrinted; }

    // Handlers.
    void FormCreate();
    void FormActivate();
    void CancelButtonClick();
    void BeforePrintLabels(qm::TReport& Report);
    void PrintLabels(qm::TReport& Report);

    // Escape presses CancelButton.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();

    bool m_runPosted = false;
    bool m_started = false;
    bool m_ended = false;
    bool m_failed = false;
    int m_labelsPrinted = 0;
};
