#include "surface/TGQuillmarkPanel.h"

#include <array>

using namespace qm;

namespace {

constexpr int kToolCount = psSuperShape + 1;

std::array<TGQuillmarkPanel::TObjectFactory, kToolCount>& Factories()
{
    static std::array<TGQuillmarkPanel::TObjectFactory, kToolCount> factories;
    return factories;
}

bool ValidTool(TLPanelState State)
{
    return State >= psPointing && State <= psSuperShape;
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
    const TObjectFactory& factory = Factories()[std::size_t(FPanelState)];
    if (factory)
        factory(*this, r);
}

void TGQuillmarkPanel::RegisterToolFactory(TLPanelState State, TObjectFactory Factory)
{
    if (State == psPointing || !ValidTool(State))
        return;
    Factories()[std::size_t(State)] = std::move(Factory);
}

bool TGQuillmarkPanel::HasToolFactory(TLPanelState State)
{
    return ValidTool(State) && bool(Factories()[std::size_t(State)]);
}
