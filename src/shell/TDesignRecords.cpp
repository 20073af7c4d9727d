#include "shell/TDesignRecords.h"

#include "document/TGLabelObjectFiler.h"
#include "platform/ControlHost.h"
#include "surface/TGGraphicControl.h"

#include <unordered_map>

bool TDesignRecords::TKept::Holds(const TGGraphicControl& O) const
{
    // The stamp first: it is what moves at a change; the rest is what the
    // record holds of the object and costs next to nothing to compare.
    return Stamp == O.ChangeStamp() && Left == O.Left() && Top == O.Top() && Width == O.Width() &&
           Height == O.Height() && Zoom == O.Zoom && Name == O.Name();
}

QByteArray TDesignRecords::LabelFileBytes(qm::TControlHost& Panel, const qm::TLabelLayout& Layout)
{
    using qm::TGLabelObjectFiler;
    m_written = 0;
    m_objects.clear();
    const int count = Panel.ControlCount();
    m_next.clear();
    m_next.reserve(std::size_t(count));
    // Each record, where it lies: in m_last (kept) or in written (written
    // now, one after the other in one buffer; views are made once it is
    // complete, since it may move while it grows).
    struct TPiece
    {
        bool Kept;
        qsizetype Offset;
        qsizetype Length;
        const TGGraphicControl* Of; // nullptr: a record not kept
    };
    std::vector<TPiece> pieces;
    pieces.reserve(std::size_t(count));
    QByteArray written;
    // Where each kept record is, built only when the order has changed.
    std::unordered_map<const TGGraphicControl*, std::size_t> where;
    for (int i = 0; i < count; ++i) {
        qm::TGraphicControl* control = Panel.Controls(i);
        const auto* o = dynamic_cast<const TGGraphicControl*>(control);
        bool selfContained = true;
        const qsizetype start = written.size();
        if (!o) {
            // The selection frame (no record), or a streamable control of
            // another kind, written every time.
            TGLabelObjectFiler::AppendObjectRecord(written, control, selfContained);
            if (written.size() > start) {
                pieces.push_back({false, start, written.size() - start, nullptr});
                ++m_written;
            }
            continue;
        }
        m_objects.push_back(o);
        TKept* kept = nullptr;
        const std::size_t at = m_next.size();
        if (at < m_kept.size() && m_kept[at].Object == o) {
            kept = &m_kept[at];
        } else {
            if (where.empty())
                for (std::size_t j = 0; j < m_kept.size(); ++j)
                    where.emplace(m_kept[j].Object, j);
            if (const auto found = where.find(o); found != where.end())
                kept = &m_kept[found->second];
        }
        if (kept && kept->Holds(*o)) {
            pieces.push_back({true, kept->Offset, kept->Length, o});
            m_next.push_back(std::move(*kept)); // each object comes once
            continue;
        }
        TGLabelObjectFiler::AppendObjectRecord(written, o, selfContained);
        ++m_written;
        pieces.push_back({false, start, written.size() - start, selfContained ? o : nullptr});
        if (!selfContained)
            continue;
        TKept& next = m_next.emplace_back();
        next.Object = o;
        next.Stamp = o->ChangeStamp();
        next.Name = o->Name();
        next.Zoom = o->Zoom;
        next.Left = o->Left();
        next.Top = o->Top();
        next.Width = o->Width();
        next.Height = o->Height();
    }
    std::vector<QByteArrayView> records;
    records.reserve(pieces.size());
    for (const TPiece& p : pieces)
        records.emplace_back((p.Kept ? m_last.constData() : written.constData()) + p.Offset,
                             p.Length);
    std::vector<qsizetype> offsets;
    QByteArray bytes = TGLabelObjectFiler::LabelFileBytes(records, Layout, &offsets);
    // The kept records are now pieces of these bytes; what was not taken
    // (objects that are gone, records written again) goes.
    for (std::size_t r = 0, k = 0; r < pieces.size(); ++r)
        if (pieces[r].Of) {
            m_next[k].Offset = offsets[r];
            m_next[k].Length = pieces[r].Length;
            ++k;
        }
    m_kept.swap(m_next);
    m_next.clear();
    m_last = bytes;
    Q_ASSERT_X(bytes == TGLabelObjectFiler::LabelFileBytes(&Panel, Layout), "TDesignRecords",
               "a kept record is out of date: a change of the design went unreported");
    return bytes;
}
