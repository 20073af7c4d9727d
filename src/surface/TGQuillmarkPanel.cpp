#include "surface/TGQuillmarkPanel.h"

#include "platform/GraphicControl.h"
#include "surface/ObjectKinds.h"
#include "surface/TGGraphicControl.h"

using namespace qm;

TGQuillmarkPanel::TGQuillmarkPanel(TComponent* Owner, QWidget* parent) : TGBasePanel(Owner, parent)
{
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

void TGQuillmarkPanel::DropObject(const QRect& Rect)
{
    const TToolKind* tool = FindTool(FPanelState);
    if (!tool)
        return;
    QRect r = Rect;
    if (r.width() < 25)
        r.setWidth(50);
    if (r.height() < 15)
        r.setHeight(15);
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
