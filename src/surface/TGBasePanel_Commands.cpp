// The design panel's menu and keyboard commands: the panel menu (also the
// selection frame's menu), with stacking, clipboard, align, centre, lock,
// selectability, select-all, font and position-and-size commands, and the
// keys of PanelKeyDown.
//
// Every command that changes the design reports once it is done, through
// NotifyLabelChanged (the objects' own setters report as well).
#include "surface/TGBasePanel.h"

#include "document/TFont.h"
#include "platform/Directories.h"
#include "platform/Messages.h"
#include "platform/Mnemonics.h"
#include "platform/SafeMath.h"
#include "platform/ScopedValue.h"
#include "platform/TColorDrop.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"
#include "surface/TPositionSize.h"

#include <QAction>
#include <QFile>
#include <QFontDialog>
#include <QMenu>
#include <algorithm>
#include <climits>

using namespace qm;

namespace {

// Turns menu picks and key presses into changes to the selected objects or to the whole panel.
// BuildPanelMenu ties the items to the command methods, and PanelMenuPopup sets which of them are
// enabled each time the menu is about to show. Clipboard items and shortcut keys meet in
// ClipboardCommand. Stacking is handed to the selection frame, while align, centre and font take
// the frame's selected objects, narrow them with LabelObjectsOf and change them one by one. The
// lock and selectability commands ignore the selection and work on LabelObjects.
std::vector<TGGraphicControl*> LabelObjectsOf(const std::vector<TGraphicControl*>& Controls)
{
    std::vector<TGGraphicControl*> objects;
    // The cast yields null for a control of another type, so such controls drop out and the rest
    // keep their order.
    for (TGraphicControl* c : Controls)
        if (auto* o = dynamic_cast<TGGraphicControl*>(c))
            objects.push_back(o);
    return objects;
}

} // namespace

void TGBasePanel::BuildPanelMenu()
{
    QMenu* menu = m_panelMenu.get();
    auto item = [this, menu](const char* Caption, auto Action) {
        QAction* a = menu->addAction(QString::fromLatin1(Caption));
        connect(a, &QAction::triggered, this, Action);
        return a;
    };
    m_items.BringToFront = item("Bring To Front", [this]() { BringSelectionToFront(); });
    m_items.SendToBack = item("Send To Back", [this]() { SendSelectionToBack(); });
    menu->addSeparator();
    m_items.Cut = item("Cu&t", [this]() { ClipboardCommand(TClipboardOp::Cut); });
    m_items.Copy = item("&Copy", [this]() { ClipboardCommand(TClipboardOp::Copy); });
    m_items.Paste = item("&Paste", [this]() { ClipboardCommand(TClipboardOp::Paste); });
    menu->addSeparator();
    m_items.Delete = item("&Delete", [this]() { ClipboardCommand(TClipboardOp::Delete); });
    menu->addSeparator();
    m_items.AlignLeft = item("Align Left", [this]() { AlignSelection(TAlignEdge::Left); });
    m_items.AlignRight = item("Align Right", [this]() { AlignSelection(TAlignEdge::Right); });
    m_items.AlignTops = item("Align Tops", [this]() { AlignSelection(TAlignEdge::Tops); });
    m_items.AlignBottoms = item("Align Bottoms", [this]() { AlignSelection(TAlignEdge::Bottoms); });
    menu->addSeparator();
    m_items.CenterVertically = item("Center Vertically", [this]() { CenterSelection(true); });
    m_items.CenterHorizontally = item("Center Horizontally", [this]() { CenterSelection(false); });
    menu->addSeparator();
    m_items.LockAll = item("Lock All", [this]() { SetAllLocked(true); });
    m_items.UnlockAll = item("Unlock All", [this]() { SetAllLocked(false); });
    menu->addSeparator();
    m_items.MarkAllSelectable = item("Mark All Selectable", [this]() { SetAllUnselectable(false); });
    m_items.MarkAllUnselectable = item("Mark All Unselectable", [this]() { SetAllUnselectable(true); });
    m_items.SelectAll = item("Select &All", [this]() { SelectAll(); });
    menu->addSeparator();
    m_items.Font = item("Font", [this]() { FontCommand(); });
    connect(menu, &QMenu::aboutToShow, this, [this]() { PanelMenuPopup(); });
}

bool TGBasePanel::ClipboardCommandApplies(TClipboardOp Op) const
{
    if (Op == TClipboardOp::Paste)
        return QFile::exists(FClipboardFile);
    return m_selectionFrame->Count() > 0;
}

void TGBasePanel::PanelMenuPopup()
{
    const bool selection = m_selectionFrame->Count() > 0;
    for (QAction* a : {m_items.BringToFront, m_items.SendToBack, m_items.AlignLeft,
                       m_items.AlignRight, m_items.AlignTops, m_items.AlignBottoms,
                       m_items.CenterVertically, m_items.CenterHorizontally, m_items.Font})
        a->setEnabled(selection);
    for (const auto& [a, op] : {std::pair{m_items.Cut, TClipboardOp::Cut},
                                {m_items.Copy, TClipboardOp::Copy},
                                {m_items.Delete, TClipboardOp::Delete},
                                {m_items.Paste, TClipboardOp::Paste}})
        a->setEnabled(ClipboardCommandApplies(op));
    const bool anyObject = !LabelObjects().empty();
    m_items.LockAll->setEnabled(anyObject);
    m_items.UnlockAll->setEnabled(anyObject);
    // Marked as it opens, with whatever the window added to it (Undo, Redo).
    AddMnemonics(*m_panelMenu);
}

void TGBasePanel::PanelKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // The clipboard and delete commands are dispatched from here; only the
    // Ctrl state is looked at, and Delete counts with any modifiers.
    if (Shift.testFlag(Qt::ControlModifier)) {
        if (Key == Qt::Key_C)
            ClipboardCommand(TClipboardOp::Copy);
        else if (Key == Qt::Key_V)
            ClipboardCommand(TClipboardOp::Paste);
        else if (Key == Qt::Key_X)
            ClipboardCommand(TClipboardOp::Cut);
    }
    // Tested outside the Ctrl branch, so Ctrl+Delete deletes too.
    if (Key == Qt::Key_Delete)
        ClipboardCommand(TClipboardOp::Delete);
    // The handler gets every key, including those already acted on above, and sees the panel as
    // the command left it.
    if (OnKeyDown)
        OnKeyDown(Key, Shift);
}

void TGBasePanel::BringSelectionToFront()
{
    if (m_selectionFrame->Count() == 0)
        return;
    // Opened after the empty check, so a command with nothing to do starts no step; it lives until
    // return and so spans the notification.
    TDesignStep step(this, QStringLiteral("Bring To Front"));
    m_selectionFrame->BringSelectionToFront();
    NotifyLabelChanged();
}

void TGBasePanel::SendSelectionToBack()
{
    if (m_selectionFrame->Count() == 0)
        return;
    TDesignStep step(this, QStringLiteral("Send To Back"));
    m_selectionFrame->SendSelectionToBack();
    // Sending to back also ends the selection, unlike Bring To Front, which leaves it as it is.
    m_selectionFrame->Clear();
    NotifyLabelChanged();
}

void TGBasePanel::AlignSelection(TAlignEdge Edge)
{
    const std::vector<TGGraphicControl*> selected =
        LabelObjectsOf(m_selectionFrame->SelectedObjects());
    if (selected.empty())
        return;
    static const char* const names[] = {"Align Left", "Align Right", "Align Tops", "Align Bottoms"};
    TDesignStep step(this, QString::fromLatin1(names[int(Edge)]));
    int m = 0;
    switch (Edge) {
    case TAlignEdge::Left:
        m = Width();
        for (const TGGraphicControl* o : selected)
            m = std::min(m, o->Left());
        for (TGGraphicControl* o : selected)
            o->SetLeft(m);
        break;
    case TAlignEdge::Right:
        for (const TGGraphicControl* o : selected)
            m = std::max(m, qm::SatAdd(o->Left(), o->Width()));
        for (TGGraphicControl* o : selected)
            o->SetLeft(qm::SatSub(m, o->Width()));
        break;
    case TAlignEdge::Tops:
        m = Height();
        for (const TGGraphicControl* o : selected)
            m = std::min(m, o->Top());
        for (TGGraphicControl* o : selected)
            o->SetTop(m);
        break;
    case TAlignEdge::Bottoms:
        for (const TGGraphicControl* o : selected)
            m = std::max(m, qm::SatAdd(o->Top(), o->Height()));
        for (TGGraphicControl* o : selected)
            o->SetTop(qm::SatSub(m, o->Height()));
        break;
    }
    NotifyLabelChanged();
    Repaint();
}

void TGBasePanel::CenterSelection(bool Vertically)
{
    // A copy: centring lets pending messages run.
    const std::vector<TGGraphicControl*> selected =
        LabelObjectsOf(m_selectionFrame->SelectedObjects());
    TDesignStep step(this, Vertically ? QStringLiteral("Center Vertically")
                                      : QStringLiteral("Center Horizontally"));
    for (TGGraphicControl* o : selected) {
        if (Vertically)
            o->CenterVertically();
        else
            o->CenterHorizontally();
    }
    Repaint();
}

void TGBasePanel::SetAllLocked(bool Value)
{
    for (TGGraphicControl* o : LabelObjects())
        o->Locked = Value;
}

void TGBasePanel::SetAllUnselectable(bool Value)
{
    for (TGGraphicControl* o : LabelObjects())
        o->SetUnselectable(Value);
    // The frame and the panel are both redrawn, once, after all objects have changed.
    m_selectionFrame->Invalidate();
    Invalidate();
}

void TGBasePanel::SelectAll()
{
    // Emptied first so that the new selection holds only what the loop adds, in child order.
    m_selectionFrame->Clear();
    for (TGGraphicControl* o : LabelObjects())
        m_selectionFrame->Add(o);
    m_selectionFrame->Invalidate();
}

void TGBasePanel::SelectOnly(TGGraphicControl* Object)
{
    m_selectionFrame->Clear();
    m_selectionFrame->Add(Object);
    // No press selected it: the frame arms no drag and keeps no mouse.
    m_selectionFrame->MouseDownTick = 0;
    m_selectionFrame->SetMouseCapture(false);
    m_selectionFrame->Invalidate();
}

// Null except while FontCommand has its dialog open; the pointer is borrowed and must not be kept
// or deleted.
QFontDialog* TGBasePanel::FontDialog() const
{
    return m_fontDialog;
}

void TGBasePanel::FontCommand()
{
    if (m_selectionFrame->Count() == 0)
        return;
    QFontDialog dialog(FFont, window());
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    // Preset with the colour the panel's font gives new text; each object
    // keeps its own colour unless the user picks one here.
    const qm::TColorDrop* color = qm::TColorDrop::AddToFontDialog(dialog, qm::TFont().Color());
    bool accepted = false;
    {
        const TScopedValue shown(m_fontDialog, &dialog);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    TDesignStep step(this, QStringLiteral("Font"));
    const QFont chosen = dialog.selectedFont();
    const std::optional<qm::TColor> picked =
        color->Picked() ? std::optional<qm::TColor>(color->Color()) : std::nullopt;
    const std::vector<TGGraphicControl*> selected =
        LabelObjectsOf(m_selectionFrame->SelectedObjects());
    for (TGGraphicControl* o : selected)
        o->ApplyFont(chosen, picked);
    NotifyLabelChanged();
    Repaint();
}

void TGBasePanel::PositionSizeCommand(TGGraphicControl* Object)
{
    if (Object && m_selectionFrame->IndexOf(Object) < 0)
        SelectOnly(Object);
    if (m_selectionFrame->Count() == 0)
        return;
    TPositionSize dialog(PreferencesFile.isEmpty() ? qm::PreferencesFileName() : PreferencesFile,
                         window());
    const QRect area = m_selectionFrame->FullSizeArea();
    dialog.SetArea(area, m_selectionFrame->Count());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TPositionSize::TChanged changed = dialog.Changed();
    // The objects report their own changes; nothing changed, no step.
    TDesignStep step(this, QStringLiteral("Position and Size\u2026"));
    m_selectionFrame->PlaceSelection(changed.Left.value_or(area.x()),
                                     changed.Top.value_or(area.y()), changed.Width, changed.Height);
    Repaint();
}
