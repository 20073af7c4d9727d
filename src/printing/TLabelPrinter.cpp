#include "printing/TLabelPrinter.h"

#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "printing/TCsvReader.h"
#include "report/TReport.h"
#include "report/TReportFiler.h"
#include "report/TReportPrinter.h"

#include <exception>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

const QString TLabelPrinter::JobTitle = QStringLiteral("Quillmark Labels");

namespace {

// The glyph of the finished run's "Ok" button: a green check mark.
QPixmap OkGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(0, 128, 0), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return pixmap;
}

QFont BoldArial(int pointSize)
{
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(true);
    return f;
}

} // namespace

TLabelPrinter::TLabelPrinter(QWidget* parent)
    : QDialog(parent), LabelReportPrinter(std::make_unique<qm::TReportPrinter>()),
      LabelReportFiler(std::make_unique<qm::TReportFiler>())
{
    setObjectName(QStringLiteral("LabelPrinter"));
    setWindowTitle(QStringLiteral("Print Status Screen"));
    // A dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The window is set up as a modal dialog, then its controls are built; FormCreate only clears
    // the stop flag, so SetUpRun can follow as soon as the constructor returns.
    setModal(true);
    buildWindow();
    FormCreate();
}

TLabelPrinter::~TLabelPrinter() = default;

void TLabelPrinter::buildWindow()
{
    setFont(QFont(QStringLiteral("System")));
    // The fixed positions below rely on this size: the panel leaves 8 on both sides (8 + 348 + 8 =
    // 364), the button is centred (132 + 100 + 132 = 364) and ends 8 above the lower edge (96 + 26
    // + 8 = 130).
    setFixedSize(364, 130);

    RStatusPanel = new QFrame(this);
    RStatusPanel->setObjectName(QStringLiteral("RStatusPanel"));
    RStatusPanel->setFrameShape(QFrame::Box);
    RStatusPanel->setFrameShadow(QFrame::Plain);
    RStatusPanel->setGeometry(8, 8, 348, 78);
    auto* inside = new QVBoxLayout(RStatusPanel);
    inside->setContentsMargins(2, 2, 2, 2);
    RStatusLabel = new QLabel(RStatusPanel);
    RStatusLabel->setObjectName(QStringLiteral("RStatusLabel"));
    RStatusLabel->setAlignment(Qt::AlignCenter);
    RStatusLabel->setFont(BoldArial(9));
    RStatusLabel->setWordWrap(false);
    inside->addWidget(RStatusLabel);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFont(BoldArial(9));
    CancelButton->setGeometry(132, 96, 100, 26);
    // Without auto-default the Enter key does not press the button, so a stray Enter cannot stop a
    // run.
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &TLabelPrinter::CancelButtonClick);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(OkGlyph());
    Image1->setGeometry(0, 0, 16, 16);
    Image1->hide();
}

void TLabelPrinter::FormCreate()
{
    StopRequested = false;
}

// Has to run before the window is shown, because FormActivate does nothing while ActiveReport is
// null. Stream is used by a preview only and PrinterName by a print run only. The captions set
// here matter beyond their looks, as CancelButtonClick compares them.
void TLabelPrinter::SetUpRun(bool AToPrinter, const QString& PaperCode, const QString& PrinterName,
                             std::shared_ptr<qm::TPageStream> Stream)
{
    ToPrinter = AToPrinter;
    if (ToPrinter) {
        LabelReportPrinter->SetPrinterName(PrinterName);
        LabelReportPrinter->SetTitle(JobTitle);
        ActiveReport = LabelReportPrinter.get();
        setWindowTitle(QStringLiteral("Print Status"));
        CancelButton->setText(QStringLiteral("Cancel"));
    } else {
        LabelReportFiler->SetStream(std::move(Stream));
        LabelReportFiler->SetTitle(JobTitle);
        ActiveReport = LabelReportFiler.get();
        setWindowTitle(QStringLiteral("Preview Status"));
        CancelButton->setText(QStringLiteral("Stop"));
    }
    // One paper code gives both the paper size and the orientation, whichever report was chosen.
    ActiveReport->SetPaperSize(qm::TReport::PaperNumberForCode(PaperCode));
    ActiveReport->SetOrientation(qm::TReport::OrientationForCode(PaperCode));
    // The callbacks capture this window, which owns both reports, so they cannot outlive it
    // through the reports.
    ActiveReport->OnBeforePrint = [this](qm::TReport& r) { BeforePrintLabels(r); };
    ActiveReport->OnPrint = [this](qm::TReport& r) { PrintLabels(r); };
}

bool TLabelPrinter::RunAborted() const
{
    return m_failed || (ActiveReport && ActiveReport->Aborted());
}

void TLabelPrinter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The run belongs to the first showing only, and starts from the event
    // loop so that the window is on the screen while it runs.
    if (!m_runPosted) {
        m_runPosted = true;
        qm::PostCall(this, [this]() { FormActivate(); });
    }
}

void TLabelPrinter::FormActivate()
{
    if (m_started || !ActiveReport || (!SourcePanel && !AlignmentSheet))
        return;
    m_started = true;
    HalfAcross = NumberAcross / 2;
    HalfDown = NumberDown / 2;
    setWindowTitle(ToPrinter ? QStringLiteral("Print Status ") : QStringLiteral("Preview Status"));
    ActiveReport->SetStatusLabel(RStatusLabel);

    QString failure;
    try {
        ActiveReport->Execute();
    } catch (const std::exception& e) {
        m_failed = true;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        m_failed = true;
        failure = QStringLiteral("An unexpected error occurred.");
    }
    // Merge data that failed during the run aborted it: it reads as failed,
    // with the data's own message.
    if (!m_failed && Data && Data->Failed()) {
        m_failed = true;
        failure = Data->Error();
    }

    CancelButton->setText(QStringLiteral("Ok"));
    CancelButton->setIcon(QIcon(Image1->pixmap()));
    bool closeNow = false;
    if (RunAborted()) {
        ActiveReport->StatusFormat =
            QStringLiteral("\r") + (ToPrinter ? QStringLiteral("Label Print Canceled!")
                                              : QStringLiteral("Label Preview Canceled!"));
    } else if (StopRequested) {
        ActiveReport->StatusFormat = QStringLiteral("\rPreview Stopped at page %p!");
    } else if (ToPrinter) {
        ActiveReport->StatusFormat = QStringLiteral("\rLabel Print Completed!");
    } else {
        closeNow = true; // the progress text stays; the preview follows
    }
    // What the run could not print, each said once, under the outcome.
    // They go in as lines of StatusText, so no '%' in them is read as a field.
    for (const QString& notice : ActiveReport->Notices()) {
        const qsizetype line = ActiveReport->StatusText.size();
        if (line > 9)
            break;
        ActiveReport->StatusText.append(notice);
        ActiveReport->StatusFormat += QStringLiteral("\r%") + QString::number(line);
    }
    if (!closeNow)
        ActiveReport->RefreshStatus();
    m_ended = true;
    if (m_failed)
        qm::ShowError(failure);
    if (closeNow)
        qm::PostCall(this, [this]() { QDialog::done(QDialog::Accepted); });
}

void TLabelPrinter::BeforePrintLabels(qm::TReport& Report)
{
    Report.StatusFormat = (ToPrinter ? QStringLiteral("Printing Page %p")
                                     : QStringLiteral("Preparing Preview Page %p")) +
                          QStringLiteral("\r%0\r%1");
    // Two empty entries go with the %0 and %1 at the end of the status format.
    Report.StatusText.append(QString());
    Report.StatusText.append(QString());
}

void TLabelPrinter::PrintLabels(qm::TReport& Report)
{
    m_labelsPrinted = 0;
    if (AlignmentSheet) {
        PrintAlignmentSheet(Report); // one sheet, no design
        return;
    }
    m_labelsPrinted = TPrintJob::PrintLabels(Report, *SourcePanel, StopRequested,
                                             []() { qm::ProcessMessages(); });
}

// The caption is compared in upper case, so "Cancel" and "Stop" lead to the running-job branch and
// "Ok" to closing. Before the run has started a click is ignored and the window stays open.
void TLabelPrinter::CancelButtonClick()
{
    const QString caption = CancelButton->text().toUpper();
    if (caption == QLatin1String("CANCEL") || caption == QLatin1String("STOP")) {
        if (!m_started || m_ended)
            return;
        if (ToPrinter) {
            // The state is tested again after the question, since events are handled while it is
            // open. Aborting marks the report, which RunAborted reads later.
            if (qm::ShowQuestion(QStringLiteral("Cancel Label Printing?"),
                                 QStringLiteral("Print Status")) &&
                ActiveReport && !m_ended)
                ActiveReport->Abort();
        } else {
            StopRequested = true;
        }
        return;
    }
    QDialog::done(QDialog::Rejected);
}

// Goes through the button's logic instead of closing at once. There is no recursion, because
// CancelButtonClick closes with QDialog::done and not with reject.
void TLabelPrinter::reject()
{
    CancelButtonClick();
}

void TLabelPrinter::closeEvent(QCloseEvent* event)
{
    // While the run goes on only the button can end it.
    if (m_started && !m_ended) {
        event->ignore();
        return;
    }
    // The base handler calls reject for a visible dialog, so closing from the title bar also ends
    // in CancelButtonClick and closes once the caption is "Ok".
    QDialog::closeEvent(event);
}
