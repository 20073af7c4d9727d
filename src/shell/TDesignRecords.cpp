#include "shell/TDesignRecords.h"

#include "document/TGLabelObjectFiler.h"
#include "platform/ControlHost.h"
#include "surface/TGGraphicControl.h"

#include <deque>
#include <unordered_map>

bool TDesignRecords::TKept::Holds(const TGGraphicControl& O) const
{
    // The stamp first: it is what moves at a change; the rest is what the
    // record holds of the object and costs next to nothing to compare.
    return Stamp == O.ChangeStamp() && Left == O.Left() && Top == O.Top() && Width == O.Width()
           && Height == O.Height() && Zoom == O.Zoom && Name == O.Name();
}

QByteArray TDesignRecords::LabelFileBytes(qm::TControlHost& Panel, const qm::TLabelLayout& Layout)
{
    using qm::TGLabelObjectFiler;
    m_written = 0;
    m_objects.clear();
    const int count = Panel.ControlCount();
    std::vector<QByteArrayView> records;
    records.reserve(std::size_t(count));
    m_next.clear();
    m_next.reserve(std::size_t(count));
    // Records written now; a deque, so that the views into them stay valid.
    std::deque<QByteArray> written;
    // Which label object each record is of (nullptr: a record not kept).
    std::vector<const TGGraphicControl*> recordOf;
    recordOf.reserve(std::size_t(count));
    // Where each kept record is, built only when the order has changed.
    std::unordered_map<const TGGraphicControl*, std::size_t> where;
    for (int i = 0; i < count; ++i) {
        qm::TGraphicControl* control = Panel.Controls(i);
        const auto* o = dynamic_cast<const TGGraphicControl*>(control);
        bool selfContained = true;
        if (!o) {
            // The selection frame (no record), or a streamable control of
            // another kind, written every time.
            QByteArray record = TGLabelObjectFiler::ObjectRecord(control, selfContained);
            if (!record.isEmpty()) {
                written.push_back(std::move(record));
                records.push_back(written.back());
                recordOf.push_back(nullptr);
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
        TKept next;
        if (kept && kept->Holds(*o)) {
            next = std::move(*kept); // each object comes once
            records.emplace_back(m_last.constData() + kept->Offset, kept->Length);
        } else {
            written.push_back(TGLabelObjectFiler::ObjectRecord(o, selfContained));
            records.push_back(written.back());
            ++m_written;
            if (!selfContained) {
                recordOf.push_back(nullptr);
                continue;
            }
            next.Object = o;
            next.Stamp = o->ChangeStamp();
            next.Name = o->Name();
            next.Zoom = o->Zoom;
            next.Left = o->Left();
            next.Top = o->Top();
            next.Width = o->Width();
            next.Height = o->Height();
        }
        recordOf.push_back(o);
        m_next.push_back(std::move(next));
    }
    std::vector<qsizetype> offsets;
    QByteArray bytes = TGLabelObjectFiler::LabelFileBytes(records, Layout, &offsets);
    // The kept records are now pieces of these bytes; what was not taken
    // (objects that are gone, records written again) goes.
    for (std::size_t r = 0, k = 0; r < records.size(); ++r)
        if (recordOf[r]) {
            m_next[k].Offset = offsets[r];
            m_next[k].Length = records[r].size();
            ++k;
        }
    m_kept.swap(m_next);
    m_next.clear();
    m_last = bytes;
    Q_ASSERT_X(bytes == TGLabelObjectFiler::LabelFileBytes(&Panel, Layout), "TDesignRecords",
               "a kept record is out of date: a change of the design went unreported");
    return bytes;
}
