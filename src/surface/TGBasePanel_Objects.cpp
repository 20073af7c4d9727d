// The design panel's label objects: placing and naming new ones, wiring
// them to the panel, the clean-up operations of the document commands, the
// printing loops and the clipboard commands.
//
// Loops that destroy objects walk the children from the last to the first
// and re-read the count each step, since freeing a child shortens the list.
#include "surface/TGBasePanel.h"

#include "document/TGLabelObjectFiler.h"
#include "platform/Messages.h"
#include "platform/SafeMath.h"
#include "surface/TFullSizeZoom.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"

#include <algorithm>
#include <QFile>
#include <unordered_set>

#include <sys/stat.h>

using namespace qm;

namespace {

constexpr int LastObjectNumber = 1000;
// Each further paste of the same clipboard lands this much further down and
// right (design pixels at 100 %), so the copies fan out.
constexpr int PasteStep = 15;

TGGraphicControl* AsLabelObject(TGraphicControl* Control)
{
    return dynamic_cast<TGGraphicControl*>(Control);
}

// Calls Action for every label object of Panel, in child order, without
// building a list: the print loop runs this for every label.
template <typename F> void ForEachLabelObject(const TGBasePanel& Panel, F Action)
{
    for (int i = 0; i < Panel.ControlCount(); ++i)
        if (TGGraphicControl* o = AsLabelObject(Panel.Controls(i)))
            Action(*o);
}

} // namespace

std::vector<TGGraphicControl*> TGBasePanel::LabelObjects() const
{
    std::vector<TGGraphicControl*> objects;
    ForEachLabelObject(*this, [&](TGGraphicControl& o) { objects.push_back(&o); });
    return objects;
}

void TGBasePanel::PlaceObject(TGGraphicControl* Object, const QRect& Rect)
{
    if (!Object)
        return;
    Object->SetVisible(false);
    Object->SetParent(this);
    Object->SetName(UniqueObjectName(QStringLiteral("Special")));
    // One step, so the first report after creation only records the bounds.
    Object->SetBounds(Rect.left(), Rect.top(), std::max(Rect.width(), 10),
                      std::max(Rect.height(), 15));
    HookObject(Object);
    // The rectangle is in current-zoom pixels already: nothing is rescaled.
    Object->Zoom = FZoom;
    Object->SetVisible(true);
    NotifyLabelChanged();
    ProcessMessages();
}

QString TGBasePanel::UniqueObjectName(const QString& Prefix) const
{
    for (int n = 1; n <= LastObjectNumber; ++n) {
        const QString name = Prefix + QString::number(n);
        if (!m_owner->FindComponent(name))
            return name;
    }
    return QString();
}

void TGBasePanel::HookObject(TGraphicControl* Object)
{
    if (!Object || Object == m_selectionFrame.get())
        return;
    if (TGGraphicControl* o = AsLabelObject(Object))
        o->WatchHeldObjects();
    Object->OnMouseDown = [this](TGraphicControl* Sender, Qt::MouseButton Button,
                                 Qt::KeyboardModifiers Shift, int X,
                                 int Y) { ObjectMouseDown(Sender, Button, Shift, X, Y); };
    Object->OnMouseUp = [this](TGraphicControl* Sender, Qt::MouseButton Button,
                               Qt::KeyboardModifiers Shift, int X,
                               int Y) { ObjectMouseUp(Sender, Button, Shift, X, Y); };
    Object->OnMouseMove = [this](TGraphicControl* Sender, Qt::MouseButtons Buttons,
                                 Qt::KeyboardModifiers Shift, int X,
                                 int Y) { ObjectMouseMove(Sender, Buttons, Shift, X, Y); };
    Object->OnDblClick = [this](TGraphicControl* Sender) { ObjectDblClick(Sender); };
}

void TGBasePanel::RehookObjects()
{
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TGraphicControl* c = Controls(i);
        if (c == m_selectionFrame.get())
            continue;
        HookObject(c);
        if (TGGraphicControl* o = AsLabelObject(c))
            o->Zoom = FZoom;
    }
}

void TGBasePanel::DestroyObject(TGraphicControl* Object)
{
    m_selectionFrame->Remove(Object);
    FreeComponent(Object);
}

void TGBasePanel::ClearObjects()
{
    m_selectionFrame->Clear();
    for (int i = ControlCount() - 1; i >= 0; --i)
        if (i < ControlCount())
            if (TGGraphicControl* o = AsLabelObject(Controls(i)))
                FreeComponent(o);
}

int TGBasePanel::PurgeObjects()
{
    // A save starts with no selection.
    const int w = Width(), h = Height();
    std::vector<TGGraphicControl*> stray;
    for (int i = 0; i < ControlCount(); ++i) {
        TGGraphicControl* o = AsLabelObject(Controls(i));
        if (!o)
            continue;
        // Edges in 64 bits: a file may hold any position and size.
        const std::int64_t left = o->Left(), top = o->Top();
        const std::int64_t right = left + o->Width(), bottom = top + o->Height();
        if (o->Width() < 1 || o->Height() < 1 || right <= 0 || bottom <= 0 || left >= w || top >= h)
            stray.push_back(o);
    }
    m_selectionFrame->Clear();
    if (stray.empty())
        return 0;
    TDesignStep step(this, QStringLiteral("Remove Objects Outside the Label"));
    for (TGGraphicControl* o : stray)
        FreeComponent(o);
    NotifyLabelChanged();
    return int(stray.size());
}

void TGBasePanel::PullObjectsInside()
{
    m_selectionFrame->Clear();
    const int w = Width(), h = Height();
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TGGraphicControl* o = AsLabelObject(Controls(i));
        if (!o)
            continue;
        if (o->Top() > h - 10)
            o->SetTop(h - 10);
        if (o->Left() > w - 20)
            o->SetLeft(w - 20);
    }
}

void TGBasePanel::PrintLabel(TReport& Report, double X, double Y)
{
    ForEachLabelObject(*this, [&](TGGraphicControl& o) { o.PrintObject(Report, X, Y); });
}

const qm::TMergeRecord* TGBasePanel::MergeRecord() const
{
    return m_mergeRecord ? &*m_mergeRecord : nullptr;
}

void TGBasePanel::SetMergeRecord(const qm::TMergeRecord* Record)
{
    if (!Record && !m_mergeRecord)
        return;
    if (Record)
        m_mergeRecord = *Record;
    else
        m_mergeRecord.reset();
    ForEachLabelObject(*this, [](TGGraphicControl& o) {
        o.MergeRecordChanged();
        o.Invalidate();
    });
}

void TGBasePanel::ResetCounters()
{
    ForEachLabelObject(*this, [](TGGraphicControl& o) { o.ResetCounter(); });
}

void TGBasePanel::AdvanceCounters()
{
    ForEachLabelObject(*this, [](TGGraphicControl& o) { o.NextLabel(); });
}

void TGBasePanel::DeleteSelection()
{
    for (int i = m_selectionFrame->Count() - 1; i >= 0; --i) {
        if (i >= m_selectionFrame->Count())
            continue;
        DestroyObject(m_selectionFrame->Items(i));
        NotifyLabelChanged();
    }
}

std::vector<TGGraphicControl*> TGBasePanel::ReadClipboardFile()
{
    std::unordered_set<const TGraphicControl*> before;
    for (int i = 0; i < ControlCount(); ++i)
        before.insert(Controls(i));
    // The file holds the objects at 100 %; they take the user's zoom with
    // the others when the guard ends.
    TFullSizeZoom fullSize(this);
    const auto pasted = [&]() {
        std::vector<TGGraphicControl*> objects;
        for (int i = 0; i < ControlCount(); ++i)
            if (!before.count(Controls(i)))
                if (TGGraphicControl* o = AsLabelObject(Controls(i)))
                    objects.push_back(o);
        return objects;
    };
    try {
        TGLabelObjectFiler().ReadObjects(m_owner, this, FClipboardFile);
    } catch (...) {
        // A damaged file pastes nothing: the objects read before the damage go.
        for (TGGraphicControl* o : pasted())
            DestroyObject(o);
        throw;
    }
    // The reader moved them one step; each earlier paste of this clipboard
    // adds one more, until that would put one of them wholly off the label
    // (where it is not shown, and the next save removes it): then they start
    // again one step from the copied objects.
    int further = qm::SatMul(PasteStep, m_pastes);
    std::vector<TGGraphicControl*> objects = pasted();
    const auto onLabel = [&](std::int64_t by) {
        return std::all_of(objects.begin(), objects.end(), [&](const TGGraphicControl* o) {
            const std::int64_t left = o->Left() + by, top = o->Top() + by;
            return left < Width() && top < Height() && left + o->Width() > 0 &&
                   top + o->Height() > 0;
        });
    };
    if (further != 0 && onLabel(0) && !onLabel(further)) {
        further = 0;
        m_pastes = 0;
    }
    if (further != 0)
        for (TGGraphicControl* o : objects)
            o->SetBounds(qm::SatAdd(o->Left(), further), qm::SatAdd(o->Top(), further), o->Width(),
                         o->Height());
    RehookObjects();
    return objects;
}

QByteArray TGBasePanel::ClipboardStamp() const
{
    // Told by the file's identity and time rather than by reading it: the
    // file is written whole under a new name and renamed into place, and a
    // FIFO in its place must not hang a paste before the reader refuses it.
    struct stat st
    {};
    if (::stat(QFile::encodeName(FClipboardFile).constData(), &st) != 0)
        return QByteArray();
    const std::int64_t parts[] = {std::int64_t(st.st_dev), std::int64_t(st.st_ino),
                                  std::int64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec),
                                  std::int64_t(st.st_mtim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char*>(parts), sizeof parts);
}

void TGBasePanel::ClipboardWritten()
{
    m_pastes = 0;
    m_pasteSource = ClipboardStamp();
}

namespace {

QString StepName(TClipboardOp Op)
{
    switch (Op) {
    case TClipboardOp::Cut:
        return QStringLiteral("Cut");
    case TClipboardOp::Copy:
        return QStringLiteral("Copy");
    case TClipboardOp::Paste:
        return QStringLiteral("Paste");
    case TClipboardOp::Delete:
        break;
    }
    return QStringLiteral("Delete");
}

} // namespace

void TGBasePanel::ClipboardCommand(TClipboardOp Op)
{
    TDesignStep step(this, StepName(Op));
    switch (Op) {
    case TClipboardOp::Copy:
    case TClipboardOp::Cut:
        // With nothing selected the file keeps what it held.
        if (m_selectionFrame->Count() > 0) {
            TFullSizeZoom fullSize(this);
            TGLabelObjectFiler().WriteSelection(m_selectionFrame->SelectedObjects(),
                                                FClipboardFile);
            ClipboardWritten();
        }
        if (Op == TClipboardOp::Cut)
            DeleteSelection();
        break;
    case TClipboardOp::Delete:
        DeleteSelection();
        break;
    case TClipboardOp::Paste: {
        // Written since by someone else: a new clipboard, pasted afresh.
        if (QByteArray stamp = ClipboardStamp(); stamp != m_pasteSource) {
            m_pastes = 0;
            m_pasteSource = std::move(stamp);
        }
        const std::vector<TGGraphicControl*> pasted = ReadClipboardFile();
        if (!pasted.empty())
            ++m_pastes;
        // The pasted objects are the selection, to be dragged away together.
        m_selectionFrame->Clear();
        for (TGGraphicControl* o : pasted)
            m_selectionFrame->Add(o);
        // No press selected them: the frame arms no drag and keeps no mouse.
        m_selectionFrame->MouseDownTick = 0;
        m_selectionFrame->SetMouseCapture(false);
        NotifyLabelChanged();
        ProcessMessages();
        break;
    }
    }
}

void TGBasePanel::ObjectClipboardCommand(TGGraphicControl* Object, TClipboardOp Op)
{
    if (!Object || Op == TClipboardOp::Paste || m_selectionFrame->IndexOf(Object) >= 0) {
        ClipboardCommand(Op);
        return;
    }
    TDesignStep step(this, StepName(Op));
    if (Op == TClipboardOp::Copy || Op == TClipboardOp::Cut) {
        TFullSizeZoom fullSize(this);
        TGLabelObjectFiler().WriteObject(Object, FClipboardFile);
        ClipboardWritten();
    }
    if (Op == TClipboardOp::Cut || Op == TClipboardOp::Delete) {
        DestroyObject(Object);
        NotifyLabelChanged();
    }
}

void TGBasePanel::DropObject(const QRect& Rect)
{
    Q_UNUSED(Rect);
}

void TGBasePanel::AfterClone() {}
