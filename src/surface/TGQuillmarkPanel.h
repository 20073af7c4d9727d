#pragma once
// TGQuillmarkPanel: the design panel with the current tool (PanelState). A
// drag in a drawing tool ends in DropObject, which hands the rectangle to the
// object factory registered for that tool. The object classes live in higher
// layers and register their factories at start-up, so this layer never
// includes them.

#include "surface/TGBasePanel.h"

#include <functional>

class TGQuillmarkPanel : public TGBasePanel
{
    Q_OBJECT
public:
    // Creates, places and edits the object of one drawing tool for Rect
    // (panel coordinates, already widened to the minimum drop size).
    using TObjectFactory = std::function<void(TGQuillmarkPanel& Panel, const QRect& Rect)>;

    explicit TGQuillmarkPanel(qm::TComponent* Owner, QWidget* parent = nullptr);

    TLPanelState PanelState() const { return FPanelState; }
    void SetPanelState(TLPanelState Value);

    void DropObject(const QRect& Rect) override;

    // Registers (or with an empty function removes) the factory of a drawing tool.
    static void RegisterToolFactory(TLPanelState State, TObjectFactory Factory);
    static bool HasToolFactory(TLPanelState State);

private:
    TLPanelState FPanelState = psPointing;
};
