#include "surface/TGQuillmarkPanel.h"

#include "platform/FileDrops.h"
#include "platform/GraphicControl.h"
#include "surface/ObjectKinds.h"
#include "surface/TGGraphicControl.h"

#include <algorithm>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

using namespace qm;

namespace {

// The tool that takes a file of this name, the first in the tool bar's
// order; nullptr for none.
const TToolKind* ToolForFile(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    for (const TToolKind* tool : DrawingTools()) {
        if (!tool->Hooks.CreateFromFile)
            continue;
        for (const QString& pattern : tool->Hooks.FilePatterns)
            if (QDir::match(pattern, name)) // without regard to case
                return tool;
    }
    return nullptr;
}

// A drag is taken only when it carries a file some tool takes.
bool TakeDrag(QDropEvent* event)
{
    return TakeFileDrag(event, [](const QList<QUrl>& urls) {
        return !TGQuillmarkPanel::DroppableFiles(urls).isEmpty();
    });
}

} // namespace

TGQuillmarkPanel::TGQuillmarkPanel(TComponent* Owner, QWidget* parent) : TGBasePanel(Owner, parent)
{
    setAcceptDrops(true);
}

QStringList TGQuillmarkPanel::DroppableFiles(const QList<QUrl>& Files)
{
    QStringList taken;
    for (const QUrl& url : Files)
        if (url.isLocalFile() && ToolForFile(url.toLocalFile()))
            taken.append(url.toLocalFile());
    return taken;
}

int TGQuillmarkPanel::DropFiles(const QStringList& FileNames, QPoint At)
{
    // One step for all; a drop of files that hold nothing reports nothing,
    // so it records none.
    std::unique_ptr<TDesignStep> step;
    int made = 0;
    QPoint corner = At;
    for (const QString& fileName : FileNames) {
        const TToolKind* tool = ToolForFile(fileName);
        if (!tool)
            continue;
        // A copy: creating the object may register tools itself.
        const TToolFactory factory = tool->Hooks;
        if (!step)
            step = std::make_unique<TDesignStep>(this, tool->StepName);
        TGGraphicControl* object = factory.CreateFromFile(Owner(), fileName);
        if (!object)
            continue;
        object->Loaded();
        // Its own size at the current zoom, no larger than the label, with
        // the proportions kept; then moved in so that it lies on the label
        // where it can.
        const double zoom = double(Zoom());
        double w = std::max(1.0, double(object->Width()) * zoom);
        double h = std::max(1.0, double(object->Height()) * zoom);
        const double fit = std::min({1.0, double(Width()) / w, double(Height()) / h});
        w *= fit;
        h *= fit;
        const int width = std::max(1, int(w + 0.5));
        const int height = std::max(1, int(h + 0.5));
        const int left = std::max(0, std::min(corner.x(), Width() - width));
        const int top = std::max(0, std::min(corner.y(), Height() - height));
        PlaceObject(object, QRect(left, top, width, height));
        ++made;
        corner += QPoint(15, 15);
    }
    return made;
}

void TGQuillmarkPanel::dragEnterEvent(QDragEnterEvent* event)
{
    TakeDrag(event);
}

void TGQuillmarkPanel::dragMoveEvent(QDragMoveEvent* event)
{
    TakeDrag(event);
}

void TGQuillmarkPanel::dropEvent(QDropEvent* event)
{
    if (!TakeDrag(event))
        return;
    DropFiles(DroppableFiles(event->mimeData()->urls()), event->position().toPoint());
}

void TGQuillmarkPanel::SetPanelState(TLPanelState Value)
{
    if (Value == FPanelState)
        return;
    FPanelState = Value;
    SetPointing(Value == psPointing);
    // The selection stays as it is.
    SetScreenCursor(Value == psPointing ? TCursorId::Default : TCursorId::Drag);
}

QRect TGQuillmarkPanel::DropRect(const QRect& Rect)
{
    QRect r = Rect;
    if (r.width() < 25)
        r.setWidth(50);
    if (r.height() < 15)
        r.setHeight(15);
    return r;
}

bool TGQuillmarkPanel::PlaceNewObject()
{
    if (!FindTool(FPanelState))
        return false;
    const QSize size = DropRect(QRect()).size();
    const QPoint centre((Width() - size.width()) / 2, (Height() - size.height()) / 2);
    const auto taken = [this](QPoint corner) {
        for (const TGGraphicControl* o : LabelObjects())
            if (o->BoundsRect().topLeft() == corner)
                return true;
        return false;
    };
    // Down the diagonal from the centre, then once from the top left; where
    // every spot on the way is taken, the centre.
    QPoint corner = centre;
    bool wrapped = false;
    while (taken(corner)) {
        corner += QPoint(15, 15);
        if (corner.x() + size.width() > Width() || corner.y() + size.height() > Height()) {
            if (wrapped) {
                corner = centre;
                break;
            }
            wrapped = true;
            corner = QPoint(0, 0);
        }
    }
    const QRect band(corner, QSize(0, 0));
    const std::vector<TGGraphicControl*> before = LabelObjects();
    DropObject(band);
    if (DroppedObjectEvent)
        DroppedObjectEvent(band);
    // Made from the keyboard, the new object is the selection, so the keys
    // that move it and the menus that size it reach it without a mouse.
    for (TGGraphicControl* o : LabelObjects())
        if (std::find(before.begin(), before.end(), o) == before.end()) {
            SelectOnly(o);
            break;
        }
    return true;
}

void TGQuillmarkPanel::DropObject(const QRect& Rect)
{
    const TToolKind* tool = FindTool(FPanelState);
    if (!tool)
        return;
    const QRect r = DropRect(Rect);
    // A copy: the editing step may register factories itself.
    const TToolFactory factory = tool->Hooks;
    const QString stepName = tool->StepName;
    if (!factory.Create)
        return;
    // Creating the object and its editing step (a dialog) are one step.
    TDesignStep step(this, stepName);
    TGGraphicControl* object = factory.Create(Owner());
    if (!object)
        return;
    const std::weak_ptr<int> alive = object->LifeToken();
    if (factory.Dragged)
        factory.Dragged(*object, Rect.size(), r.size());
    object->Loaded();
    if (factory.Prepare)
        factory.Prepare(*this, *object);
    PlaceObject(object, r);
    // A new object is never selected; the editing step may leave it as it is.
    if (factory.Edit && !alive.expired())
        factory.Edit(*this, *object);
}

void TGQuillmarkPanel::RegisterToolFactory(TLPanelState State, TToolFactory Factory)
{
    SetToolHooks(State, std::move(Factory));
}

bool TGQuillmarkPanel::HasToolFactory(TLPanelState State)
{
    const TToolKind* tool = FindTool(State);
    return tool && bool(tool->Hooks.Create);
}
