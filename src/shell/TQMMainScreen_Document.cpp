// The document commands of the main window: new (from a template or with a
// user-defined layout), open, the recent files, save, save as, delete,
// cancel, exit and the changes of layout, with the steps they share.
//
// No unsaved work is lost without a question: CheckSaveNeeded answers
// whether the command that asked may go on, and a save that is cancelled or
// fails stops it. Files are written atomically by the label filer, and the
// document takes a new file name only once that file was written.
#include "shell/TQMMainScreen.h"

#include "document/StreamError.h"
#include "document/TGLabelObjectFiler.h"
#include "layouts/TSelectTemplate.h"
#include "layouts/TUserEditLabelLayout.h"
#include "platform/Directories.h"
#include "platform/FileDrops.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/ScopedValue.h"
#include "platform/WindowPlacement.h"
#include "shell/TMRUFileList.h"
#include "surface/TFullSizeZoom.h"
#include "surface/TGQuillmarkPanel.h"

#include <optional>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace {

const QString OpenFilter = QStringLiteral("Quillmark File (*.qm *.QM)");
const QString SaveFilter = QStringLiteral("QM File (*.QM *.qm)");

// The file list's size, type and date columns as wide as what they show, so
// that no size reads "806…tes", and the name column takes the rest.
void FitFileColumns(QFileDialog& dialog)
{
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

bool HasLabelExtension(const QString& FileName)
{
    return QFileInfo(FileName).suffix().toUpper() == QLatin1String("QM");
}

} // namespace

// --- Shared steps -----------------------------------------------------------------

bool TQMMainScreen::CheckSaveNeeded()
{
    if (!ChangesMade)
        return true;
    switch (qm::ShowQuestionWithCancel(QStringLiteral("Save changes?"), QStringLiteral("Save"))) {
    case qm::TQuestionAnswer::No:
        return true;
    case qm::TQuestionAnswer::Cancel:
        return false; // back to editing, as after a cancelled Save As
    case qm::TQuestionAnswer::Yes:
        break;
    }
    if (!CurrentFileName.isEmpty()) {
        if (!trySaveLabelFile(CurrentFileName))
            return false;
        ChangesMade = false;
        MarkDesignSaved();
        return true;
    }
    return SaveAs();
}

void TQMMainScreen::OpenLabelFile(const QString& Name)
{
    // A copy: the name given may be CurrentFileName itself (Cancel reads the
    // open file again) or an entry of the recent-file list, both of which
    // change below.
    const QString FileName = Name;
    // Busy while the file is read: until the release below, and on any way
    // out before it.
    std::optional<qm::TScopedValue<bool>> busy(std::in_place, Busy, true);
    LabelPanel->ClearObjects();
    TFullSizeZoom fullSize(LabelPanel);
    bool opened = false;
    try {
        LabelPanel->ClearObjects();
        // The reader leaves everything alone for a missing file; a file that
        // vanished after it was chosen is a file that could not be opened.
        if (!QFileInfo(FileName).isFile())
            throw qm::EStreamError(QStringLiteral("Cannot open file ") + FileName);
        qm::TLabelLayout layout = CurrentLayout;
        qm::TGLabelObjectFiler().ReadLabelFile(LabelPanel->Owner(), LabelPanel, layout, FileName);
        CurrentLayout = qm::DocumentPrecision(layout);
        SetLabelSizeFromInches(CurrentLayout.LabelShape, CurrentLayout.LabelHeight, CurrentLayout.LabelWidth);
        LabelPanel->RehookObjects();
        CurrentFileName = FileName;
        opened = true;
    } catch (const std::exception&) {
        LabelPanel->ClearObjects();
        LoadDefaultTemplateValues();
        CurrentFileName.clear();
        // The panel takes the default layout's size too, so that what is
        // shown is the document held.
        SetLabelSizeFromInches(CurrentLayout.LabelShape, CurrentLayout.LabelHeight, CurrentLayout.LabelWidth);
        qm::ShowInformation(QStringLiteral("Unable to open ") + FileName
                            + QStringLiteral(". Possibly corrupted, posibly not a Quillmark file"));
    }
    // The recent-file list is saved apart: a good label file is never
    // reported as damaged because the preferences could not be written.
    if (opened)
        AddRecentFile(FileName);
    SetChangesMade(false);
    qm::ProcessMessages();
    busy.reset();
    SetButtons();
    fullSize.Restore();
    LabelPanel->Repaint();
    TemplateType->setText(qm::DisplayName(CurrentLayout));
    SetArtButton();
    ShowArt->setChecked(ShowArt->isEnabled());
    DoDrawArt();
    ResetUndo(true);
    // The data file merged with it last time, if any (none for a file that
    // could not be read).
    if (opened)
        RestoreMergeData();
    else
        SetMergeData(QString(), false);
}

void TQMMainScreen::SaveLabelFile(const QString& FileName)
{
    {
        TFullSizeZoom fullSize(LabelPanel);
        // Only what shows nothing on the label goes, as a step of its own
        // that Undo brings back, and the user is told how much went.
        if (const int removed = LabelPanel->PurgeObjects())
            ShowStatusMessage(
                removed == 1
                    ? QStringLiteral("1 object that showed nothing on the label was removed")
                    : QStringLiteral("%1 objects that showed nothing on the label were removed")
                          .arg(removed));
        qm::TGLabelObjectFiler().WriteLabelFile(LabelPanel, FileName, qm::StoredLayout(CurrentLayout));
    }
    qm::ProcessMessages();
}

bool TQMMainScreen::trySaveLabelFile(const QString& FileName)
{
    try {
        SaveLabelFile(FileName);
        return true;
    } catch (const std::exception& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

void TQMMainScreen::AddRecentFile(const QString& FileName)
{
    MRU->AddItem(FileName);
    saveRecentFiles();
}

void TQMMainScreen::saveRecentFiles()
{
    try {
        qm::TIniFile ini(m_preferencesFile);
        MRU->SaveToIni(ini);
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}

bool TQMMainScreen::GetLayoutFromTemplate(bool ForNewLabel)
{
    TSelectTemplate dialog(this);
    qm::CenterForm(&dialog, this);
    dialog.SetCurrentLayout(CurrentLayout);
    dialog.ForNewLabel = ForNewLabel;
    m_layoutDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_layoutDialog = nullptr;
    if (!accepted)
        return false;
    CurrentLayout = qm::DocumentPrecision(dialog.ChosenLayout);
    SetLabelSizeFromInches(CurrentLayout.LabelShape, CurrentLayout.LabelHeight, CurrentLayout.LabelWidth);
    SetArtButton();
    ShowArt->setChecked(ShowArt->isEnabled());
    DoDrawArt();
    if (!ForNewLabel)
        SetChangesMade(true);
    return true;
}

bool TQMMainScreen::GetUserDefinedLayout()
{
    TUserEditLabelLayout dialog(this);
    qm::CenterForm(&dialog, this);
    dialog.setWindowTitle(QStringLiteral("User Defined Label Layout"));
    dialog.SetLayout(CurrentLayout);
    m_layoutDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_layoutDialog = nullptr;
    if (!accepted)
        return false;
    CurrentLayout = qm::DocumentPrecision(dialog.ResultLayout());
    SetLabelSizeFromInches(CurrentLayout.LabelShape, CurrentLayout.LabelHeight, CurrentLayout.LabelWidth);
    ShowArt->setChecked(false);
    ShowArt->setEnabled(false);
    DoDrawArt();
    SetChangesMade(true);
    return true;
}

// --- New ----------------------------------------------------------------------------

void TQMMainScreen::newDocument(bool FromTemplate)
{
    const bool artWasShown = ShowArt->isChecked();
    if (!CheckSaveNeeded())
        return;
    if (!(FromTemplate ? GetLayoutFromTemplate(true) : GetUserDefinedLayout()))
        return;
    LabelPanel->ClearObjects();
    CurrentFileName.clear();
    SetArtButton();
    if (artWasShown && ShowArt->isEnabled()) {
        ShowArt->setChecked(true);
        DoDrawArt();
    }
    TemplateType->setText(qm::DisplayName(CurrentLayout));
    SetChangesMade(true);
    SetButtons();
    ResetUndo(false);
    // The data file belonged to the label that was open.
    SetMergeData(QString(), false);
}

void TQMMainScreen::mnuNewFromTemplateClick() { newDocument(true); }
void TQMMainScreen::mnuNewUserDefinedLayoutClick() { newDocument(false); }

// --- Change of layout ---------------------------------------------------------------

void TQMMainScreen::changeLayout(bool FromTemplate)
{
    const bool artWasShown = ShowArt->isChecked();
    // The new layout and the objects it pulls inside are one step.
    TGBasePanel::TDesignStep step(LabelPanel, QStringLiteral("Change Label Layout"));
    if (!(FromTemplate ? GetLayoutFromTemplate(false) : GetUserDefinedLayout()))
        return;
    LabelPanel->PullObjectsInside();
    LabelPanel->NotifyLabelChanged();
    SetArtButton();
    if (artWasShown && ShowArt->isEnabled()) {
        ShowArt->setChecked(true);
        DoDrawArt();
    }
    TemplateType->setText(qm::DisplayName(CurrentLayout));
    SetButtons();
}

void TQMMainScreen::mnuChangeFromTemplateClick() { changeLayout(true); }
void TQMMainScreen::mnuChangeUserDefinedLayoutClick() { changeLayout(false); }

// --- Open, recent files, delete -----------------------------------------------------

QString TQMMainScreen::chooseExistingLabelFile(const QString& Title)
{
    QFileDialog dialog(this, Title, qm::LabelDirectory(), OpenFilter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("QM"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    FitFileColumns(dialog);
    m_fileDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_fileDialog = nullptr;
    return accepted ? QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath() : QString();
}

void TQMMainScreen::Open1Click()
{
    if (!CheckSaveNeeded())
        return;
    const QString chosen = chooseExistingLabelFile(QStringLiteral("Open Label File"));
    if (chosen.isEmpty())
        return;
    OpenFile(chosen);
}

void TQMMainScreen::OpenFile(const QString& FileName)
{
    if (!HasLabelExtension(FileName)) {
        qm::ShowInformation(QStringLiteral("Must be a QM (Quillmark) file"));
        return;
    }
    OpenLabelFile(FileName);
}

void TQMMainScreen::OpenRequestedFile(const QString& FileName)
{
    if (!CheckSaveNeeded())
        return;
    OpenFile(QFileInfo(FileName).absoluteFilePath());
}

QString TQMMainScreen::DroppedLabelFile(const QList<QUrl>& Files)
{
    for (const QUrl& url : Files)
        if (url.isLocalFile() && HasLabelExtension(url.toLocalFile()))
            return QFileInfo(url.toLocalFile()).absoluteFilePath();
    return QString();
}

namespace {

// A drag over the window is taken when it carries a label file; anything
// else is refused (the design panel takes pictures).
bool TakeLabelDrag(QDropEvent* event)
{
    return qm::TakeFileDrag(event, [](const QList<QUrl>& urls) {
        return !TQMMainScreen::DroppedLabelFile(urls).isEmpty();
    });
}

} // namespace

void TQMMainScreen::dragEnterEvent(QDragEnterEvent* event)
{
    TakeLabelDrag(event);
}

void TQMMainScreen::dragMoveEvent(QDragMoveEvent* event)
{
    TakeLabelDrag(event);
}

void TQMMainScreen::dropEvent(QDropEvent* event)
{
    if (!TakeLabelDrag(event))
        return;
    // The save question is a modal box: it waits until the drag has ended,
    // so the program the file came from is not held up by it.
    const QString file = DroppedLabelFile(event->mimeData()->urls());
    qm::PostCall(this, [this, file]() { OpenRequestedFile(file); });
}

void TQMMainScreen::RecentFileClick(const QString& FileName)
{
    // The entry has left the list and the menu already.
    if (!CheckSaveNeeded()) {
        // The command stopped: the file keeps its place at the front.
        MRU->AddItem(FileName);
        return;
    }
    if (QFileInfo(FileName).isFile())
        OpenLabelFile(FileName);
    else
        qm::ShowInformation(FileName + QStringLiteral(" no longer exists"));
}

void TQMMainScreen::Delete1Click()
{
    const QString chosen = chooseExistingLabelFile(QStringLiteral("Delete Label File"));
    if (chosen.isEmpty())
        return;
    if (!HasLabelExtension(chosen)) {
        qm::ShowInformation(QStringLiteral("Must be a QM (Quillmark) file"));
        return;
    }
    if (!qm::ShowQuestion(QStringLiteral("Delete ") + chosen + QStringLiteral("?"), QStringLiteral("CONFIRM")))
        return;
    QFile file(chosen);
    if (!file.remove())
        qm::ShowError(QStringLiteral("Unable to delete ") + chosen + QStringLiteral(": ") + file.errorString());
}

// --- Save, Save As ------------------------------------------------------------------

void TQMMainScreen::mnuSaveClick()
{
    if (CurrentFileName.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (trySaveLabelFile(CurrentFileName)) {
        SetChangesMade(false);
        MarkDesignSaved();
    }
}

QString TQMMainScreen::ProposedFileName() const
{
    if (!CurrentFileName.isEmpty())
        return QFileInfo(CurrentFileName).fileName();
    const QDir folder(qm::LabelDirectory());
    for (int n = 10001; n <= 99999; ++n) {
        const QString name = QStringLiteral("QM") + QString::number(n).mid(1, 4) + QStringLiteral(".QM");
        if (!QFileInfo::exists(folder.filePath(name)))
            return name;
    }
    return QStringLiteral("*.qm");
}

bool TQMMainScreen::SaveAs()
{
    QFileDialog dialog(this, QStringLiteral("Save As"), qm::LabelDirectory(), SaveFilter);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("QM"));
    dialog.selectFile(ProposedFileName());
    FitFileColumns(dialog);
    m_fileDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_fileDialog = nullptr;
    bool saved = false;
    if (accepted) {
        const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
        if (trySaveLabelFile(chosen)) {
            CurrentFileName = chosen;
            SetChangesMade(false);
            MarkDesignSaved();
            AddRecentFile(chosen);
            // The file takes the design's data file with it.
            if (!MergeDataFile.isEmpty())
                rememberMergeData(chosen, MergeDataFile);
            saved = true;
        }
    }
    SetButtons();
    return saved;
}

void TQMMainScreen::mnuSaveAsClick() { SaveAs(); }

void TQMMainScreen::SaveButtonClick()
{
    if (CurrentFileName.isEmpty())
        mnuSaveAsClick();
    else
        mnuSaveClick();
}

// --- Cancel, Exit ---------------------------------------------------------------------

void TQMMainScreen::CancelButtonClick()
{
    if (!qm::ShowQuestion(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    LabelPanel->ClearObjects();
    if (!CurrentFileName.isEmpty())
        OpenLabelFile(CurrentFileName);
    SetChangesMade(false);
    ResetUndo(true);
    LabelPanel->Repaint();
}
