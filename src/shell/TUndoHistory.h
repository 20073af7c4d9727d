#pragma once
// TUndoHistory: the main window's undo and redo of the design. It keeps a
// list of states of the design, each recorded after one step (a command,
// one drag, a run of nudges) as the label-file writer writes the design:
// the objects with all their published properties and the layout. A state
// also keeps what the file does not hold but the panel shows: the zoom the
// objects' bounds were written at and which objects are locked or
// unselectable, by name. The names are the objects' own: a restore keeps
// them, so the selection can be found again.
//
// Because a state is the writer's bytes, the history needs nothing of an
// object class beyond reporting its changes: any class the stream knows is
// recorded and restored alike.
//
// Recording happens once a step is complete (the panel's DesignStepEvent),
// never while the pointer moves. The state is put together from the
// objects' records kept since the step before (TDesignRecords): only the
// objects that may have changed are written again, so a step costs the
// writing of what it changed, the copying of the other records into the
// new state and a comparison with the state before it, rather than a whole
// write of the design (bench_undo prints both figures for 200 objects).
// The bytes are the ones a whole write gives, to the byte.
//
// Steps form a line: recording drops the steps that could have been redone.
// The oldest steps go when there are more than MaxSteps or the states hold
// more than MaxBytes. Nudges of the same selection less than a second apart
// are one step. The saved point is the state last read or written as a file;
// it is lost when its state is dropped.

#include "document/TLabelLayout.h"
#include "shell/TDesignRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>

class TGBasePanel;

class TUndoHistory
{
public:
    struct TState
    {
        QByteArray Design; // the label file's bytes
        float Zoom = 1.0f; // the zoom the bounds in Design are at
        QStringList Locked;
        QStringList Unselectable;
        QStringList Selection; // selected when recorded, in selection order
        std::uint32_t Tick = 0;
        // The design as the user sees it (everything but Selection and Tick).
        bool SameDesign(const TState& Other) const;
        qint64 Size() const;
    };

    static constexpr int DefaultMaxSteps = 500;
    static constexpr qint64 DefaultMaxBytes = qint64(64) * 1024 * 1024;
    static constexpr std::uint32_t NudgeJoinMs = 1000;

    explicit TUndoHistory(int MaxSteps = DefaultMaxSteps, qint64 MaxBytes = DefaultMaxBytes);

    // The design as Panel shows it with Layout (written as a file stores it;
    // the records of objects unchanged since the last capture are kept ones).
    TState Capture(TGBasePanel& Panel, const qm::TLabelLayout& Layout);
    // Writes the records of the objects that changed since the last capture,
    // so that the next Capture finds them kept (after an undo or a zoom,
    // every object has).
    void KeepRecords(TGBasePanel& Panel, const qm::TLabelLayout& Layout);
    // Rebuilds Panel's objects from State, at the panel's zoom, with their
    // names, locks and selectability; the objects named in the current
    // selection that exist again are selected. Nothing is reported. Returns
    // the layout State holds.
    static qm::TLabelLayout Restore(TGBasePanel& Panel, const TState& State);

    // Starts again from State; Saved: it is the design of the file as stored.
    void Reset(TState State, bool Saved);
    // Records the state after a step named Name. A state the same as the
    // current one records nothing (false).
    bool Record(TState State, const QString& Name);
    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < int(m_states.size()); }
    // The name of the step Undo (Redo) takes back (again); empty when none.
    QString UndoName() const;
    QString RedoName() const;
    // Moves one step back (on) and returns the state to restore; only when
    // CanUndo (CanRedo).
    const TState& Undo();
    const TState& Redo();
    // The current state was written to a file: it becomes the saved point,
    // as State (a save may have removed stray objects).
    void MarkSaved(TState State);
    bool AtSavedPoint() const { return m_saved >= 0 && m_saved == m_current; }

    int StepCount() const { return int(m_states.size()) - 1; }
    qint64 Size() const { return m_size; }
    int MaxSteps() const { return m_maxSteps; }
    qint64 MaxBytes() const { return m_maxBytes; }

private:
    struct TEntry
    {
        TState State;
        QString Name; // of the step that led here; empty for the first state
    };
    void DropOldest();

    TDesignRecords m_records;
    std::deque<TEntry> m_states;
    int m_current = -1;
    int m_saved = -1;
    qint64 m_size = 0;
    int m_maxSteps;
    qint64 m_maxBytes;
};
