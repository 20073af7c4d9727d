// The main window's printing commands: the print command, which hands a copy
// of the design to the print dialog through the print transfer file, with
// the data file merged with it, and the printer fine-tuning dialog.
#include "shell/TQMMainScreen.h"

#include "document/TGLabelObjectFiler.h"
#include "platform/Directories.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/Printers.h"
#include "platform/WindowPlacement.h"
#include "printing/PrintTransferFile.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPrintFineTune.h"
#include "printing/TPrintJob.h"
#include "surface/TFullSizeZoom.h"
#include "surface/TGQuillmarkPanel.h"

#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

void TQMMainScreen::PrintNowClick()
{
    mnuPrintClick();
}

void TQMMainScreen::mnuPrintClick()
{
    OpenPrintDialog(false);
}

void TQMMainScreen::mnuExportPdfClick()
{
    OpenPrintDialog(true);
}

void TQMMainScreen::OpenPrintDialog(bool toPdf)
{
    // A layout without label positions (or a damaged one) is not printed.
    const QString problem = qm::TPrintJob::LayoutProblem(CurrentLayout);
    if (!problem.isEmpty()) {
        qm::ShowInformation(problem);
        return;
    }
    // The check shows its notice when no printer is installed; the print
    // dialog then still offers the preview.
    if (!toPdf)
        qm::CheckPrinters();

    // The layout as the transfer file carries it: the numbers, the gaps and
    // the paper code; every other text empty.
    qm::TLabelLayout transfer = CurrentLayout;
    transfer.LayoutName.clear();
    transfer.PrinterType.clear();
    transfer.LabelShape.clear();
    transfer.ProductType.clear();
    transfer.ArtName.clear();

    // The transfer file goes when the command ends, however it ends.
    struct TTransferFile
    {
        QString Name;
        ~TTransferFile()
        {
            if (!Name.isEmpty())
                QFile::remove(Name);
        }
    } transferFile;
    std::unique_ptr<TLabelPrintPrep> dialog;
    try {
        qm::ProcessMessages();
        {
            TFullSizeZoom fullSize(LabelPanel);
            transferFile.Name = qm::CreatePrintTransferFile(qm::UserDirectory());
            qm::TGLabelObjectFiler().WriteLabelFile(LabelPanel, transferFile.Name, transfer);
        }

        qm::ProcessMessages();
        dialog = std::make_unique<TLabelPrintPrep>(this);
        dialog->SetLayout(qm::DocumentPrecision(CurrentLayout));
        dialog->FineTuning = FineTuning;
        dialog->PreferencesFile = m_preferencesFile;
        dialog->PdfFileName =
            (CurrentFileName.isEmpty() ? QStringLiteral("Labels")
                                       : QFileInfo(CurrentFileName).completeBaseName()) +
            QStringLiteral(".pdf");
        if (toPdf)
            dialog->ChoosePdfFile();

        qm::ProcessMessages();
        qm::TLabelLayout read = transfer;
        qm::TGLabelObjectFiler().ReadLabelFile(dialog->LabelOwner(), dialog->LabelPanel, read,
                                               transferFile.Name);

        dialog->LabelsPerPageCaption->setText(
            QStringLiteral("(%1 labels per page)")
                .arg(qm::LabelsOnSheet(qm::DocumentPrecision(CurrentLayout))));
        dialog->SetDataFile(MergeDataFile);
        qm::CenterForm(dialog.get(), this);
    } catch (...) {
        dialog.reset();
        qm::ShowInformation(QStringLiteral(
            "An error was encountered trying Print/Preview.\r (possibly Printer Driver related)"));
        return;
    }
    // The dialog handles the failures of its own runs. It is freed before
    // the transfer file goes.
    dialog->exec();
    // A data file chosen or cleared in the dialog is the design's from now on.
    const QString data = dialog->DataFile();
    dialog.reset();
    if (data != MergeDataFile)
        SetMergeData(data, true);
}

void TQMMainScreen::PrinterFineTuning1Click()
{
    TPrintFineTune dialog(FineTuning, this);
    dialog.Layout = CurrentLayout;
    qm::CenterForm(&dialog, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        SavePreferences();
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}
