#include "surface/ObjectKinds.h"

#include "document/TClassRegistry.h"

namespace qm {

namespace {

std::vector<TObjectKind>& Kinds()
{
    static std::vector<TObjectKind> kinds;
    return kinds;
}

TToolKind* FindMutable(TLPanelState Id)
{
    if (Id == psPointing)
        return nullptr;
    for (TObjectKind& kind : Kinds())
        for (TToolKind& tool : kind.Tools)
            if (tool.Id == Id)
                return &tool;
    return nullptr;
}

} // namespace

void RegisterObjectKind(TObjectKind Kind)
{
    if (Kind.Class)
        ClassRegistry().RegisterClass(*Kind.Class);
    std::vector<TToolKind> fresh;
    for (TToolKind& tool : Kind.Tools) {
        if (tool.Id == psPointing)
            continue;
        if (TToolKind* known = FindMutable(tool.Id))
            *known = std::move(tool);
        else
            fresh.push_back(std::move(tool));
    }
    Kind.Tools = std::move(fresh);
    // A kind registered again (every start-up path registers them all) is
    // already there with its tools: nothing is appended twice.
    if (Kind.Tools.empty() && Kind.Class) {
        for (const TObjectKind& known : Kinds())
            if (known.Class == Kind.Class)
                return;
    }
    Kinds().push_back(std::move(Kind));
}

const std::vector<TObjectKind>& ObjectKinds()
{
    return Kinds();
}

std::vector<const TToolKind*> DrawingTools()
{
    std::vector<const TToolKind*> tools;
    for (const TObjectKind& kind : Kinds())
        for (const TToolKind& tool : kind.Tools)
            tools.push_back(&tool);
    return tools;
}

const TToolKind* FindTool(TLPanelState Id)
{
    return FindMutable(Id);
}

void SetToolHooks(TLPanelState Id, TGQuillmarkPanel::TToolFactory Hooks)
{
    if (Id == psPointing)
        return;
    if (TToolKind* tool = FindMutable(Id)) {
        tool->Hooks = std::move(Hooks);
        return;
    }
    TObjectKind bare;
    TToolKind tool;
    tool.Id = Id;
    tool.Hooks = std::move(Hooks);
    bare.Tools.push_back(std::move(tool));
    Kinds().push_back(std::move(bare));
}

} // namespace qm
