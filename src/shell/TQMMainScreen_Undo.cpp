// The main window's undo and redo: every step the design panel reports is
// recorded in the history as the label file would store the design; Undo
// and Redo put a recorded design back, layout included, leaving the zoom and
// the selection (where its objects exist again) as the user has them. The
// changed mark follows the saved point.
#include "shell/TQMMainScreen.h"

#include "platform/Messages.h"
#include "platform/ScopedValue.h"
#include "surface/TGQuillmarkPanel.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

TUndoHistory::TState TQMMainScreen::CurrentDesign()
{
    return m_undo.Capture(*LabelPanel, qm::StoredLayout(CurrentLayout));
}

void TQMMainScreen::LabelPanelDesignStep(const QString& Name)
{
    // The start, opening a file, zooming and an undo are no steps of the
    // design.
    if (!FirstActivationDone())
        return;
    if (m_undo.Record(CurrentDesign(), Name))
        updateUndoItems();
}

void TQMMainScreen::ResetUndo(bool Saved)
{
    LabelPanel->DiscardStep();
    m_undo.Reset(CurrentDesign(), Saved);
    updateUndoItems();
}

void TQMMainScreen::MarkDesignSaved()
{
    m_undo.MarkSaved(CurrentDesign());
    updateUndoItems();
}

void TQMMainScreen::mnuUndoClick()
{
    if (!m_undo.CanUndo())
        return;
    restoreDesign(m_undo.Undo());
}

void TQMMainScreen::mnuRedoClick()
{
    if (!m_undo.CanRedo())
        return;
    restoreDesign(m_undo.Redo());
}

void TQMMainScreen::restoreDesign(const TUndoHistory::TState& State)
{
    // A copy: the history is not touched while the panel is rebuilt, but
    // the state is kept apart from it all the same.
    const TUndoHistory::TState state = State;
    {
        const qm::TScopedValue busy(Busy, true);
        try {
            rebuildDesign(state);
        } catch (...) {
            updateUndoItems();
            throw;
        }
    }
    SetChangesMade(!m_undo.AtSavedPoint());
    updateUndoItems();
    LabelPanel->Repaint();
    keepUndoRecordsLater();
}

void TQMMainScreen::rebuildDesign(const TUndoHistory::TState& State)
{
    const QString artBefore = CurrentLayout.ArtName;
    CurrentLayout = qm::DocumentPrecision(TUndoHistory::Restore(*LabelPanel, State));
    SetLabelSizeFromInches(CurrentLayout.LabelShape, CurrentLayout.LabelHeight, CurrentLayout.LabelWidth);
    TemplateType->setText(qm::DisplayName(CurrentLayout));
    // A layout with other art shows it, as when it was chosen; otherwise the
    // art stays as the user has it.
    const bool artShown = CurrentLayout.ArtName == artBefore ? ShowArt->isChecked() : true;
    SetArtButton();
    ShowArt->setChecked(artShown && ShowArt->isEnabled());
    DoDrawArt();
    qm::ProcessMessages();
    LabelPanel->DiscardStep();
}

void TQMMainScreen::keepUndoRecordsLater()
{
    if (m_keepRecordsPosted)
        return;
    m_keepRecordsPosted = true;
    qm::PostCall(this, [this]() {
        m_keepRecordsPosted = false;
        if (FirstActivationDone())
            m_undo.KeepRecords(*LabelPanel, qm::StoredLayout(CurrentLayout));
    });
}

void TQMMainScreen::updateUndoItems()
{
    const QString undo = m_undo.UndoName();
    const QString redo = m_undo.RedoName();
    mnuUndo->setText(undo.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + undo);
    mnuRedo->setText(redo.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + redo);
    mnuUndo->setEnabled(m_undo.CanUndo());
    mnuRedo->setEnabled(m_undo.CanRedo());
}
