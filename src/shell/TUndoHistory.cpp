/*
 * Keeps undo and redo as a line of whole design states, with an index on the one the panel shows.
 * A state travels from Capture to Record after a step, and from Undo or Redo to Restore, which
 * rebuilds the panel without touching the line. Reset or MarkSaved has to supply a first state
 * before Undo or Redo is called, since both return an existing entry. The index, the saved point
 * and the byte total change together whenever entries are added, replaced or dropped.
 */
#include "shell/TUndoHistory.h"

#include "document/TGLabelObjectFiler.h"
#include "platform/Component.h"
#include "platform/TickClock.h"
#include "surface/TGBasePanel.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"

#include <utility>

namespace {

QStringList SelectedNames(TGBasePanel& Panel)
{
    QStringList names;
    for (const qm::TGraphicControl* o : Panel.SelectionFrame()->SelectedObjects())
        names << o->Name();
    return names;
}

// Keeps the panel from reporting while the design is rebuilt, also when the
// rebuild fails.
struct TRestoring
{
    TGBasePanel& Panel;
    explicit TRestoring(TGBasePanel& P) : Panel(P) { Panel.Restoring = true; }
    ~TRestoring()
    {
        // Discarding comes first, so no step gathered earlier is left to fire once reporting is on
        // again.
        Panel.DiscardStep();
        Panel.Restoring = false;
    }
};

} // namespace

bool TUndoHistory::TState::SameDesign(const TState& Other) const
{
    // Selection and Tick stay out, so a step that only changed the selection records nothing.
    return Design == Other.Design && Zoom == Other.Zoom && Locked == Other.Locked
           && Unselectable == Other.Unselectable;
}

qint64 TUndoHistory::TState::Size() const
{
    qint64 n = Design.size();
    for (const QStringList* list : {&Locked, &Unselectable, &Selection})
        for (const QString& s : *list)
            n += s.size() * 2;
    return n;
}

TUndoHistory::TUndoHistory(int MaxSteps, qint64 MaxBytes) : m_maxSteps(MaxSteps), m_maxBytes(MaxBytes) {}

TUndoHistory::TState TUndoHistory::Capture(TGBasePanel& Panel, const qm::TLabelLayout& Layout)
{
    TState state;
    state.Design = m_records.LabelFileBytes(Panel, Layout);
    state.Zoom = Panel.Zoom();
    for (const TGGraphicControl* o : m_records.Objects()) {
        if (o->Locked)
            state.Locked << o->Name();
        if (o->Unselectable())
            state.Unselectable << o->Name();
    }
    state.Selection = SelectedNames(Panel);
    state.Tick = qm::Clock().Ticks();
    return state;
}

void TUndoHistory::KeepRecords(TGBasePanel& Panel, const qm::TLabelLayout& Layout)
{
    m_records.LabelFileBytes(Panel, Layout);
}

qm::TLabelLayout TUndoHistory::Restore(TGBasePanel& Panel, const TState& State)
{
    // Taken before ClearObjects, which empties the selection and destroys the objects; only names
    // survive the rebuild.
    const QStringList selected = SelectedNames(Panel);
    TRestoring restoring(Panel);
    Panel.ClearObjects();
    qm::TLabelLayout layout;
    bool hasLayout = false;
    qm::TGLabelObjectFiler filer;
    filer.KeepNames = true;
    const std::vector<qm::TGraphicControl*> objects =
        filer.ReadAnyStream(Panel.Owner(), &Panel, State.Design, layout, hasLayout);
    for (qm::TGraphicControl* c : objects) {
        auto* o = dynamic_cast<TGGraphicControl*>(c);
        if (!o)
            continue;
        // The bounds read are at the zoom they were recorded at.
        o->Zoom = State.Zoom;
        o->SetZoom(Panel.Zoom());
        o->Locked = State.Locked.contains(o->Name());
        o->SetUnselectable(State.Unselectable.contains(o->Name()));
    }
    Panel.RehookObjects();
    for (const QString& name : selected)
        for (TGGraphicControl* o : Panel.LabelObjects())
            if (o->Name() == name)
                Panel.SelectionFrame()->Add(o);
    Panel.Invalidate();
    return layout;
}

void TUndoHistory::Reset(TState State, bool Saved)
{
    m_states.clear();
    // Measured before the move below empties State.
    m_size = State.Size();
    m_states.push_back({std::move(State), QString()});
    m_current = 0;
    m_saved = Saved ? 0 : -1;
}

bool TUndoHistory::Record(TState State, const QString& Name)
{
    if (m_current < 0)
        return false;
    TEntry& current = m_states[std::size_t(m_current)];
    // Tested before the redo states are dropped, so an unchanged design leaves redo available.
    if (State.SameDesign(current.State))
        return false;
    // What could have been redone is gone.
    while (int(m_states.size()) > m_current + 1) {
        m_size -= m_states.back().State.Size();
        m_states.pop_back();
    }
    if (m_saved > m_current)
        m_saved = -1;
    // Joining replaces the tick too, so nudges at 0, 900 and 1800 ms form one step. The unsigned
    // difference stays right when the tick count wraps. The first state is never joined into,
    // which keeps the design before the nudges reachable.
    const bool joinNudge = m_current > 0 && Name == QLatin1String("Nudge") && current.Name == Name
                           && current.State.Selection == State.Selection
                           && State.Tick - current.State.Tick < NudgeJoinMs;
    if (joinNudge) {
        // The saved design is about to be overwritten, so no entry matches the file any more.
        if (m_saved == m_current)
            m_saved = -1;
        m_size += State.Size() - current.State.Size();
        current.State = std::move(State);
    } else {
        m_size += State.Size();
        m_states.push_back({std::move(State), Name});
        ++m_current;
    }
    // The newest state stays even when it alone exceeds m_maxBytes; undo is then unavailable.
    while (int(m_states.size()) > 1 && (StepCount() > m_maxSteps || m_size > m_maxBytes))
        DropOldest();
    return true;
}

void TUndoHistory::DropOldest()
{
    m_size -= m_states.front().State.Size();
    m_states.pop_front();
    // The new first state has no predecessor, so its step can't be undone.
    m_states.front().Name.clear();
    --m_current;
    // Indexes shift down by one: a saved point at 3 becomes 2, while one at 0 is lost with its
    // state.
    m_saved = m_saved > 0 ? m_saved - 1 : -1;
}

QString TUndoHistory::UndoName() const
{
    return CanUndo() ? m_states[std::size_t(m_current)].Name : QString();
}

QString TUndoHistory::RedoName() const
{
    // A name is stored with the state its step led to, so redo reads the next entry and undo the
    // current one.
    return CanRedo() ? m_states[std::size_t(m_current + 1)].Name : QString();
}

const TUndoHistory::TState& TUndoHistory::Undo()
{
    if (CanUndo())
        --m_current;
    return m_states[std::size_t(m_current)].State;
}

const TUndoHistory::TState& TUndoHistory::Redo()
{
    if (CanRedo())
        ++m_current;
    return m_states[std::size_t(m_current)].State;
}

void TUndoHistory::MarkSaved(TState State)
{
    if (m_current < 0) {
        Reset(std::move(State), true);
        return;
    }
    TEntry& current = m_states[std::size_t(m_current)];
    m_size += State.Size() - current.State.Size();
    // Only the state is replaced: the step's name and any redo states stay.
    current.State = std::move(State);
    m_saved = m_current;
}
