#include "objects/LabelObjects.h"

#include "document/TClassRegistry.h"
#include "objects/PictureFile.h"
#include "objects/TGBarcode.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGImage.h"
#include "objects/TGImageBrowser.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "objects/TSuperShape.h"
#include "platform/SymbolFonts.h"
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
    registry.RegisterClass(TGMultiLineLabel::StaticClassInfo());
    registry.RegisterClass(TGImage::StaticClassInfo());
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

    // A new counter starts at 1000 in the panel's font, and the counter
    // dialog opens once it is placed.
    registry.RegisterClass(TGCounterLabel::StaticClassInfo());
    TGQuillmarkPanel::TToolFactory counter = ToolFactory<TGCounterLabel>([](TGCounterLabel&) {});
    counter.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        auto& label = static_cast<TGCounterLabel&>(Object);
        label.SetStartingnumber(1000);
        label.SetTextBefore(QString());
        label.SetTextAfter(QString());
        label.Font().Assign(Panel.Font());
    };
    counter.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGCounterLabel&>(Object).EditCounter();
    };
    TGQuillmarkPanel::RegisterToolFactory(psCounterLabel, std::move(counter));

    // A new symbol keeps its own font; it sizes itself to its character at
    // the panel's zoom when placed, and the symbol selector opens.
    RegisterSymbolFonts();
    registry.RegisterClass(TGSymbolLabel::StaticClassInfo());
    TGQuillmarkPanel::TToolFactory symbol = ToolFactory<TGSymbolLabel>([](TGSymbolLabel&) {});
    symbol.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) { Object.Zoom = Panel.Zoom(); };
    symbol.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGSymbolLabel&>(Object).EditSymbol();
    };
    TGQuillmarkPanel::RegisterToolFactory(psSymbolLabel, std::move(symbol));
    // A new multi-line text takes the panel's font; the editor opens once it
    // is placed, and the object is then fitted to its lines.
    TGQuillmarkPanel::TToolFactory multiLine = ToolFactory<TGMultiLineLabel>([](TGMultiLineLabel&) {});
    multiLine.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        static_cast<TGMultiLineLabel&>(Object).Font().Assign(Panel.Font());
    };
    multiLine.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGMultiLineLabel&>(Object).EditObject();
    };
    TGQuillmarkPanel::RegisterToolFactory(psMultiLineLabel, std::move(multiLine));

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
    // A new picture is empty; it is loaded through its menu, no dialog opens.
    // A picture file dropped on the panel is loaded as the image browser
    // loads it and shown at its own size.
    TGQuillmarkPanel::TToolFactory image = ToolFactory<TGImage>([](TGImage&) {});
    image.FilePatterns = TGImageBrowser::FileMask();
    image.CreateFromFile = [](qm::TComponent* Owner, const QString& FileName) -> TGGraphicControl* {
        TPicture picture;
        if (!LoadPictureFile(FileName, picture))
            return nullptr;
        auto* object = new TGImage(Owner);
        object->SetPicture(picture);
        const QSize size = object->PictureSize();
        if (size.width() > 0 && size.height() > 0)
            object->SetBounds(0, 0, size.width(), size.height());
        return object;
    };
    TGQuillmarkPanel::RegisterToolFactory(psImage, std::move(image));
    TGQuillmarkPanel::RegisterToolFactory(psSuperShape, ToolFactory<TSuperShape>([](TSuperShape&) {}));

    // A new barcode is a Code 128 of the default data; its properties
    // dialog opens once it is placed.
    registry.RegisterClass(TGBarcode::StaticClassInfo());
    TGQuillmarkPanel::TToolFactory barcode = ToolFactory<TGBarcode>([](TGBarcode&) {});
    barcode.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) { static_cast<TGBarcode&>(Object).EditBarcode(); };
    TGQuillmarkPanel::RegisterToolFactory(psBarcode, std::move(barcode));
}

} // namespace qm
