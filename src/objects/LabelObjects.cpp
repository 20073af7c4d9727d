// The registry of the label object kinds: one RegisterObjectKind per kind,
// in the order of the tool bar, each beside the picture of its tools.
// Adding a kind is its class, its dialog, one registration here with its
// picture, and its help page.

#include "objects/LabelObjects.h"

#include "objects/PictureFile.h"
#include "objects/TGBarcode.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGetBarcode.h"
#include "objects/TGetCounter.h"
#include "objects/TGetLabelText.h"
#include "objects/TGetSymbol.h"
#include "objects/TGImage.h"
#include "objects/TGImageBrowser.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "objects/TMultiLineTextEditor.h"
#include "objects/TSuperShape.h"
#include "objects/TSuperShapeProperties.h"
#include "platform/ButtonPictures.h"
#include "platform/SymbolFonts.h"
#include "surface/ObjectKinds.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace qm {

namespace {

// Hooks whose Create makes a T, set up by setup before Loaded.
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

template <typename T> TGQuillmarkPanel::TToolFactory ToolFactory()
{
    return ToolFactory<T>([](T&) {});
}

void PaintText(QPainter& p)
{
    p.setPen(InkPen(2.4));
    p.drawPolyline(QPolygonF{{QPointF(5, 20), QPointF(12, 3.5), QPointF(19, 20)}});
    p.drawLine(QPointF(8, 14), QPointF(16, 14));
    p.setPen(InkPen(1.6));
    p.drawLine(QPointF(2.5, 20.5), QPointF(8, 20.5));
    p.drawLine(QPointF(16, 20.5), QPointF(21.5, 20.5));
}

// A new text reads "<text>" in the panel's font, and the text dialog opens
// once it is placed.
TObjectKind TextKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGPLabel>();
    hooks.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        auto& label = static_cast<TGPLabel&>(Object);
        label.SetCaption(QStringLiteral("<text>"));
        label.Font().Assign(Panel.Font());
    };
    hooks.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGPLabel&>(Object).EditObject();
    };
    return {
        &TGPLabel::StaticClassInfo(),
        TGetLabelText::HelpContext,
        {{psLabel, QStringLiteral("DrawLabelButton"), QStringLiteral("Text tool"),
          QStringLiteral("Click here to draw a text object on the label"), QStringLiteral("Text"),
          QStringLiteral("&Text"), QKeySequence(Qt::Key_T), PaintText, std::move(hooks)}}};
}

void PaintMultiLine(QPainter& p)
{
    p.setPen(InkPen(2));
    const qreal ends[] = {20, 18, 20, 14, 17};
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(4, 4 + i * 4), QPointF(ends[i], 4 + i * 4));
}

// A new multi-line text takes the panel's font; the editor opens once it is
// placed, and the object is then fitted to its lines.
TObjectKind MultiLineKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGMultiLineLabel>();
    hooks.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        static_cast<TGMultiLineLabel&>(Object).Font().Assign(Panel.Font());
    };
    hooks.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGMultiLineLabel&>(Object).EditObject();
    };
    return {&TGMultiLineLabel::StaticClassInfo(),
            TMultiLineTextEditor::HelpContext,
            {{psMultiLineLabel, QStringLiteral("DrawMLTextButton"),
              QStringLiteral("Multi-line text tool"),
              QStringLiteral("Click here to draw a multi-line text object on the label"),
              QStringLiteral("Multi-line Text"), QStringLiteral("&Multi-line Text"),
              QKeySequence(Qt::Key_M), PaintMultiLine, std::move(hooks)}}};
}

void PaintCounter(QPainter& p)
{
    p.setPen(InkPen(1.2));
    p.setBrush(PictureFill);
    p.drawRoundedRect(QRectF(1.5, 5.5, 21, 13), 2.5, 2.5);
    p.setPen(PictureInk);
    p.setFont(PictureFont(11));
    p.drawText(QRectF(1.5, 5.5, 21, 13), Qt::AlignCenter, QStringLiteral("123"));
}

// A new counter starts at 1000 in the panel's font, and the counter dialog
// opens once it is placed.
TObjectKind CounterKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGCounterLabel>();
    hooks.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        auto& label = static_cast<TGCounterLabel&>(Object);
        label.SetStartingnumber(1000);
        label.SetTextBefore(QString());
        label.SetTextAfter(QString());
        label.Font().Assign(Panel.Font());
    };
    hooks.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGCounterLabel&>(Object).EditCounter();
    };
    return {&TGCounterLabel::StaticClassInfo(),
            TGetCounter::HelpContext,
            {{psCounterLabel, QStringLiteral("DrawCounterbutton"), QStringLiteral("Counter tool"),
              QStringLiteral("Click here to draw a counter (serial number) object on the label"),
              QStringLiteral("Counter"), QStringLiteral("&Counter"), QKeySequence(Qt::Key_C),
              PaintCounter, std::move(hooks)}}};
}

void PaintSymbol(QPainter& p)
{
    p.setPen(InkPen(1.4));
    p.setBrush(QColor(255, 215, 40));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setBrush(PictureInk);
    p.drawEllipse(QRectF(8, 8, 2, 3));
    p.drawEllipse(QRectF(14, 8, 2, 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6.5, 8, 11, 9), -20 * 16, -140 * 16);
}

// A new symbol keeps its own font; it sizes itself to its character at the
// panel's zoom when placed, and the symbol selector opens.
TObjectKind SymbolKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGSymbolLabel>();
    hooks.Prepare = [](TGQuillmarkPanel& Panel, TGGraphicControl& Object) {
        Object.Zoom = Panel.Zoom();
    };
    hooks.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGSymbolLabel&>(Object).EditSymbol();
    };
    return {&TGSymbolLabel::StaticClassInfo(),
            TGetSymbol::HelpContext,
            {{psSymbolLabel, QStringLiteral("DrawSymbolButton"), QStringLiteral("Symbol tool"),
              QStringLiteral("Click here to draw a symbol object on the label"),
              QStringLiteral("Symbol"), QStringLiteral("S&ymbol"), QKeySequence(Qt::Key_Y),
              PaintSymbol, std::move(hooks)}}};
}

void PaintRectangle(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(PictureFill);
    p.drawRect(QRectF(3, 5.5, 18, 13));
}

void PaintEllipse(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(PictureFill);
    p.drawEllipse(QRectF(2.5, 5, 19, 14));
}

void PaintRoundRectangle(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(PictureFill);
    p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 5, 5);
}

// Three tools make shapes. The shape is set before the object is placed
// (and its menu built), so the rounded tool's shape gets the rounding
// submenu. No dialog opens.
TObjectKind ShapeKind()
{
    auto shape = [](TShapeType Shape) {
        return ToolFactory<TGLabelShapes>([Shape](TGLabelShapes& s) { s.SetShape(Shape); });
    };
    return {&TGLabelShapes::StaticClassInfo(),
            0,
            {{psRectangle, QStringLiteral("DrawRectanglebutton"), QStringLiteral("Rectangle tool"),
              QStringLiteral("Click here to draw a rectangle object on the label"),
              QStringLiteral("Rectangle"), QStringLiteral("&Rectangle"), QKeySequence(Qt::Key_R),
              PaintRectangle, shape(stRectangle)},
             {psEllipse, QStringLiteral("DrawEllipseButton"), QStringLiteral("Ellipse tool"),
              QStringLiteral("Click here to draw an ellipse (circular) object on the label"),
              QStringLiteral("Ellipse"), QStringLiteral("&Ellipse"), QKeySequence(Qt::Key_E),
              PaintEllipse, shape(stEllipse)},
             {psRoundRectangle, QStringLiteral("DrawRoundrectbutton"),
              QStringLiteral("Round Rectangle tool"),
              QStringLiteral("Click here to draw a rounded rectangle object on the label"),
              QStringLiteral("Round Rectangle"), QStringLiteral("R&ound Rectangle"),
              QKeySequence(Qt::Key_O), PaintRoundRectangle, shape(stRoundRect)}}};
}

void PaintLine(QPainter& p)
{
    p.setPen(InkPen(2.2));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

// A new line takes the drag's direction: horizontal when the drag was wider
// than tall, vertical when taller than wide; a click (or a square drag) by
// the box it gets, 50 x 15 for a click. No dialog opens.
TObjectKind LineKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGLineShape>();
    hooks.Dragged = [](TGGraphicControl& Object, QSize Drag, QSize Placed) {
        const bool wide = Drag.width() != Drag.height() ? Drag.width() > Drag.height()
                                                        : Placed.width() > Placed.height();
        static_cast<TGLineShape&>(Object).SetLineStyle(wide ? stHorizontal : stVertical);
    };
    return {&TGLineShape::StaticClassInfo(),
            0,
            {{psLine, QStringLiteral("DrawLinebutton"), QStringLiteral("Line Tool"),
              QStringLiteral(
                  "Click here to draw a line object on the label. You can change the line to "
                  "horizontal, vertical or angled by right clicking on it and selecting the Style "
                  "option from the menu."),
              QStringLiteral("Line"), QStringLiteral("&Line"), QKeySequence(Qt::Key_L), PaintLine,
              std::move(hooks)}}};
}

void PaintClipArt(QPainter& p)
{
    const QRectF frame(2.5, 4.5, 19, 15);
    p.setPen(InkPen(1.2));
    p.setBrush(QColor(150, 205, 245));
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 30));
    p.drawEllipse(QRectF(14.5, 6.5, 4.5, 4.5));
    p.setBrush(QColor(60, 150, 60));
    p.drawPolygon(QPolygonF{{QPointF(3.2, 18.8), QPointF(9, 10), QPointF(13, 15),
                             QPointF(15.5, 12.5), QPointF(20.8, 18.8)}});
    p.setPen(InkPen(1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
}

// A new picture is empty; it is loaded through its menu, no dialog opens. A
// picture file dropped on the panel is loaded as the image browser loads it
// and shown at its own size.
TObjectKind ImageKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGImage>();
    hooks.FilePatterns = TGImageBrowser::FileMask();
    hooks.CreateFromFile = [](qm::TComponent* Owner, const QString& FileName) -> TGGraphicControl* {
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
    return {&TGImage::StaticClassInfo(),
            TGImageBrowser::HelpContext,
            {{psImage, QStringLiteral("DrawImageButton"), QStringLiteral("Clip Art Tool"),
              QStringLiteral("Click here to draw an image (clip art) object on the label"),
              QStringLiteral("Clip Art"), QStringLiteral("Clip &Art"), QKeySequence(Qt::Key_A),
              PaintClipArt, std::move(hooks)}}};
}

QPolygonF Star(QPointF centre, qreal outer, qreal inner, int points)
{
    QPolygonF poly;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        poly << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return poly;
}

void PaintSuperShape(QPainter& p)
{
    QLinearGradient g(QPointF(12, 2), QPointF(12, 22));
    g.setColorAt(0, QColor(255, 240, 80));
    g.setColorAt(1, QColor(240, 110, 20));
    p.setPen(InkPen(1.2));
    p.setBrush(g);
    p.drawPolygon(Star({12, 13}, 10.5, 4.5, 5));
}

// A new supershape has its default figure; no dialog opens.
TObjectKind SuperShapeKind()
{
    return {&TSuperShape::StaticClassInfo(),
            TSuperShapeProperties::HelpContext,
            {{psSuperShape, QStringLiteral("DrawSupershape"),
              QStringLiteral("Supershape tool \rMulti-purpose shapes and surfaces"),
              QStringLiteral("Click here to draw a SuperShape object on the label"),
              QStringLiteral("SuperShape"), QStringLiteral("&SuperShape"), QKeySequence(Qt::Key_S),
              PaintSuperShape, ToolFactory<TSuperShape>()}}};
}

// Bars of a 1D code on a white label, a line of digits below.
void PaintBarcode(QPainter& p)
{
    p.setPen(InkPen(1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(PictureInk);
    // Widths in quarter units, alternating bar and gap.
    static constexpr int pattern[] = {2, 2, 4, 2, 2, 4, 6, 2, 2, 2, 4, 4, 2, 2, 2};
    qreal x = 5;
    for (std::size_t i = 0; i < std::size(pattern); ++i) {
        const qreal w = pattern[i] * 0.25;
        if (i % 2 == 0)
            p.drawRect(QRectF(x, 6, w, 10));
        x += w;
    }
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(5.5 + i * 2.3, 17.2, 1.5, 1.6));
}

// A new barcode is a Code 128 of the default data; its properties dialog
// opens once it is placed.
TObjectKind BarcodeKind()
{
    TGQuillmarkPanel::TToolFactory hooks = ToolFactory<TGBarcode>();
    hooks.Edit = [](TGQuillmarkPanel&, TGGraphicControl& Object) {
        static_cast<TGBarcode&>(Object).EditBarcode();
    };
    return {&TGBarcode::StaticClassInfo(),
            TGetBarcode::HelpContext,
            {{psBarcode, QStringLiteral("DrawBarcodeButton"),
              QStringLiteral("Barcode tool \rBarcodes and 2D codes"),
              QStringLiteral(
                  "Click here to draw a barcode or 2D code (QR Code, Data Matrix, PDF417, Aztec) "
                  "on the label"),
              QStringLiteral("Barcode"), QStringLiteral("&Barcode"), QKeySequence(Qt::Key_B),
              PaintBarcode, std::move(hooks)}}};
}

} // namespace

void RegisterLabelObjects()
{
    // The symbols' own face comes first: a symbol sizes itself by it.
    RegisterSymbolFonts();
    RegisterObjectKind(TextKind());
    RegisterObjectKind(MultiLineKind());
    RegisterObjectKind(CounterKind());
    RegisterObjectKind(SymbolKind());
    RegisterObjectKind(ShapeKind());
    RegisterObjectKind(LineKind());
    RegisterObjectKind(ImageKind());
    RegisterObjectKind(SuperShapeKind());
    RegisterObjectKind(BarcodeKind());
}

} // namespace qm
