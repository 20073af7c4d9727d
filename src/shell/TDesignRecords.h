#pragma once
// TDesignRecords: the label file of a design panel's objects and a layout,
// the bytes TGLabelObjectFiler::LabelFileBytes writes, for the undo history
// at every step, without writing every object again.
//
// A list of records in the component stream holds each object's record on
// its own, one after the other, with no length or offset that reaches past
// a record; a record holds the object's class, name and properties and
// nothing of its neighbours. So the file is the list's opening tag, the
// records in the panel's order, the closing tag and the layout, and a record
// written at an earlier step stands in for an object that has not changed.
// The kept records are pieces of the bytes written last (which the state in
// the history shares), so keeping them costs no copy.
//
// A kept record is used again only when nothing it holds may have changed:
// the object's ChangeStamp is the one it was written at (the stamp moves at
// every change report, held ones too, every change of the bounds or of a
// held object such as a font, every zoom, every read and every panel
// command on the selection), and its name, zoom and
// bounds are the ones it was written with. A record that names another
// component, whose renaming would change it, is never kept, nor is one of a
// streamable control that is no label object. Records of objects that have
// left the panel are dropped at the next write. A kept record that is out of
// date would make undo restore something other than what the user had, so
// the rules err on the side of writing again, and debug builds compare every
// result with a whole write of the design.

#include "document/TLabelLayout.h"

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <vector>

class TGGraphicControl;

namespace qm {
class TControlHost;
}

class TDesignRecords
{
public:
    // The label file of Panel's streamable controls and Layout.
    QByteArray LabelFileBytes(qm::TControlHost& Panel, const qm::TLabelLayout& Layout);
    // The label objects the last LabelFileBytes met, back to front.
    const std::vector<const TGGraphicControl*>& Objects() const { return m_objects; }
    // How many records the last LabelFileBytes wrote (rather than kept).
    int Written() const { return m_written; }
    // Forgets every kept record.
    void Clear()
    {
        m_kept.clear();
        m_last.clear();
    }

private:
    struct TKept
    {
        const TGGraphicControl* Object = nullptr; // compared, never followed
        std::uint64_t Stamp = 0;
        QString Name;
        float Zoom = 0.0f;
        int Left = 0, Top = 0, Width = 0, Height = 0;
        // Where the record is in m_last.
        qsizetype Offset = 0;
        qsizetype Length = 0;
        bool Holds(const TGGraphicControl& O) const;
    };
    // The bytes of the last write (shared with the state that holds them):
    // the kept records are pieces of it.
    QByteArray m_last;
    // In the panel's order at the last write, which the next one mostly
    // meets again, so that most lookups are one comparison.
    std::vector<TKept> m_kept;
    std::vector<TKept> m_next;
    std::vector<const TGGraphicControl*> m_objects;
    int m_written = 0;
};
