#include "objects/LabelObjects.h"

#include "document/TClassRegistry.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGPLabel.h"
#include "objects/TSuperShape.h"
#include "surface/TGQuillmarkPanel.h"

namespace qm {

namespace {

// A tool that creates a shape of the given kind; the panel builds its menu
// and places it in the dragged rectangle.
template <typename T, typename Setup>
TGQuillmarkPanel::TToolFactory ToolFactory(Setup setup)
{
    TGQuillmarkPanel::TToolFactory factory;
    factory.Create = [setup](qm::TComponent* Owner) -> TGGraphicControl* {
        auto* object = new T(Owner);
        setup(*object);
        return object;
    };
    return factory;
}

} // namespace

void RegisterLabelObjects()
{
    TClassRegistry& registry = ClassRegistry();
    registry.RegisterClass(TGLineShape::StaticClassInfo());
    registry.RegisterClass(TGLabelShapes::StaticClassInfo());
    registry.RegisterClass(TGPLabel::StaticClassInfo());
    registry.RegisterClass(TSuperShape::StaticClassInfo());

    // A new text reads "<text>" in the panel's font, and the text dialog
    // opens once it is placed.
    TGQuillmarkPanel::TToolFactory text = ToolFactory<TGPLabel>([](TGPLabel&) {});
    text.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        auto& label = static_cast<TGPLabel&>(Object);
        label.SetCaption(QStringLiteral("<text>"));
        label.Font().Assign(Panel.Font());
    };
    text.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) { static_cast<TGPLabel&>(Object).EditObject(); };
    TGQuillmarkPanel::RegisterToolFactory(psLabel, std::move(text));

    // The shape kind is set before the object is placed (and its menu built),
    // so the rounded tool's shape gets the rounding submenu.
    TGQuillmarkPanel::RegisterToolFactory(psRectangle,
                                          ToolFactory<TGLabelShapes>([](TGLabelShapes& s) { s.SetShape(stRectangle); }));
    TGQuillmarkPanel::RegisterToolFactory(psEllipse,
                                          ToolFactory<TGLabelShapes>([](TGLabelShapes& s) { s.SetShape(stEllipse); }));
    TGQuillmarkPanel::RegisterToolFactory(psRoundRectangle,
                                          ToolFactory<TGLabelShapes>([](TGLabelShapes& s) { s.SetShape(stRoundRect); }));
    TGQuillmarkPanel::RegisterToolFactory(psLine,
                                          ToolFactory<TGLineShape>([](TGLineShape& l) { l.SetLineStyle(stVertical); }));
    TGQuillmarkPanel::RegisterToolFactory(psSuperShape, ToolFactory<TSuperShape>([](TSuperShape&) {}));
}

} // namespace qm
