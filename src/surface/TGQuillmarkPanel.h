#pragma once
// TGQuillmarkPanel: the design panel with the current tool (PanelState). A
// drag in a drawing tool ends in DropObject, which widens a small drag to
// the least drop size and builds the tool's object in the fixed sequence:
// create it (owned by the panel's owner, with the properties that come
// before Loaded), Loaded, the first properties after Loaded, PlaceObject,
// the editing step. The object classes live in higher layers and register
// their tools at start-up in the registry of object kinds (ObjectKinds.h),
// which gives the panel its tools, their hooks and step names, so this layer
// never includes them; a tool without a Create hook creates nothing.

#include "surface/TGBasePanel.h"

#include <functional>

class TGQuillmarkPanel : public TGBasePanel
{
    Q_OBJECT
public:
    // The class-specific steps of one drawing tool; only Create is required.
    struct TToolFactory
    {
        // A new object owned by Owner, with the properties set before Loaded
        // (the shape of a rectangle, the line style of a line).
        std::function<TGGraphicControl*(qm::TComponent* Owner)> Create;
        // The first properties set after Loaded (a caption, the panel's Font).
        std::function<void(TGQuillmarkPanel& Panel, TGGraphicControl& Object)> Prepare;
        // The editing step once the object is placed (a dialog).
        std::function<void(TGQuillmarkPanel& Panel, TGGraphicControl& Object)> Edit;
    };

    explicit TGQuillmarkPanel(qm::TComponent* Owner, QWidget* parent = nullptr);

    TLPanelState PanelState() const { return FPanelState; }
    void SetPanelState(TLPanelState Value);

    // Rect: Left, Top, Right - Left, Bottom - Top. A width under 25 becomes
    // 50 and a height under 15 becomes 15.
    void DropObject(const QRect& Rect) override;

    // Sets (or with an empty Create removes) the hooks of a drawing tool in
    // the registry of object kinds.
    static void RegisterToolFactory(TLPanelState State, TToolFactory Factory);
    static bool HasToolFactory(TLPanelState State);

private:
    TLPanelState FPanelState = psPointing;
};
