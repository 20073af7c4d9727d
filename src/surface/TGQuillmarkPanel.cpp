#include "surface/TGQuillmarkPanel.h"

#include "platform/GraphicControl.h"
#include "surface/TGGraphicControl.h"

#include <array>

using namespace qm;

namespace {

constexpr int kToolCount = psSuperShape + 1;

std::array<TGQuillmarkPanel::TToolFactory, kToolCount>& Factories()
{
    static std::array<TGQuillmarkPanel::TToolFactory, kToolCount> factories;
    return factories;
}

bool ValidTool(TLPanelState State)
{
    return State >= psPointing && State <= psSuperShape;
}

// The name of the step a drawing tool's drop makes, by tool.
QString ToolStepName(TLPanelState State)
{
    static const char* const names[kToolCount] = {
        "",          "Text",      "Symbol", "Counter", "Multi-line Text", "Rectangle",
        "Ellipse",   "Round Rectangle",     "Line",    "Clip Art",        "SuperShape"};
    return QString::fromLatin1(names[std::size_t(State)]);
}

} // namespace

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
    if (FPanelState == psPointing || !ValidTool(FPanelState))
        return;
    QRect r = Rect;
    if (r.width() < 25)
        r.setWidth(50);
    if (r.height() < 15)
        r.setHeight(15);
    // A copy: the editing step may register factories itself.
    const TToolFactory factory = Factories()[std::size_t(FPanelState)];
    if (!factory.Create)
        return;
    // Creating the object and its editing step (a dialog) are one step.
    TDesignStep step(this, ToolStepName(FPanelState));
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
    if (State == psPointing || !ValidTool(State))
        return;
    Factories()[std::size_t(State)] = std::move(Factory);
}

bool TGQuillmarkPanel::HasToolFactory(TLPanelState State)
{
    return ValidTool(State) && bool(Factories()[std::size_t(State)].Create);
}
