#include "objects/TGLabelShapes.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/ShapeMenus.h"
#include "objects/TSheetPlace.h"
#include "platform/SafeMath.h"
#include "platform/TColorDrop.h"
#include "report/TReport.h"

#include <QAction>
#include <QMenu>

TGLabelShapes::TGLabelShapes(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    SetBounds(Left(), Top(), 25, 25);
    // The menu edits the pen and brush directly, past SetPen and SetBrush, so the repaint is
    // requested from here.
    FPen.OnChange = [this]() { Invalidate(); };
    FBrush.OnChange = [this]() { Invalidate(); };
}

const qm::TClassInfo& TGLabelShapes::StaticClassInfo()
{
    using P = qm::TProps<TGLabelShapes>;
    // Built once, on the first call. The Shape names stand in the order of TShapeType, and the
    // defaults repeat the member initialisers, so each pair must change together.
    static const qm::TClassInfo info(
        QStringLiteral("TGLabelShapes"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Boolean("Transparent", &TGLabelShapes::Transparent, &TGLabelShapes::SetTransparent),
            P::Object("Brush", &TGLabelShapes::FBrush, &TGLabelShapes::SetBrush),
            P::Object("Pen", &TGLabelShapes::FPen, &TGLabelShapes::SetPen),
            P::Integer("RoundPerc", &TGLabelShapes::RoundPerc, &TGLabelShapes::SetRoundPerc).Default(25),
            P::Enumeration("Shape",
                           {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
                           &TGLabelShapes::Shape, &TGLabelShapes::SetShape)
                .Default(stRectangle),
        },
        {}, qm::CreatorFor<TGLabelShapes>());
    return info;
}

// Works through the brush style: true makes it bsClear, false makes it bsSolid whatever it was
// before. An unchanged value returns early and leaves the style alone.
void TGLabelShapes::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    FBrush.SetStyle(Value ? qm::TBrushStyle::bsClear : qm::TBrushStyle::bsSolid);
    Invalidate();
}

void TGLabelShapes::SetRoundPerc(int Value)
{
    if (Value == FRoundPerc)
        return;
    FRoundPerc = Value;
    Invalidate();
}

void TGLabelShapes::SetShape(TShapeType Value)
{
    if (Value == FShape)
        return;
    FShape = Value;
    Invalidate();
}

qm::TRect TGLabelShapes::FigureBox(int p) const
{
    // In 64 bits and clamped as drawn: the size and pen may be any number a
    // file holds.
    const int h = p / 2;
    // The box moves in by half the pen. For Width() 25, p = 5 gives h = 2 and a box from 2 to 25 -
    // 5 + 1 + 2 = 23; p = 1 gives 0 to 25.
    return qm::TRect{h, h, qm::ClampCoord(std::int64_t(Width()) - p + 1 + h),
                     qm::ClampCoord(std::int64_t(Height()) - p + 1 + h)};
}

int TGLabelShapes::CornerSize() const
{
    // The percentage applies to the longer side: 200 by 100 at 25 gives 50. The 64-bit product
    // cannot overflow before the clamp.
    return qm::ClampCoord(std::int64_t(std::max(Width(), Height())) * FRoundPerc / 100);
}

int TGLabelShapes::DrawnPenWidth(int Width) const
{
    // A pen wider than the shape covers it whole already.
    const std::int64_t side = std::max<std::int64_t>({1, this->Width(), Height()});
    // The 1 in side keeps the limit positive for an empty or negative size. A 25 by 10 shape with
    // pen 40 is drawn with 25.
    return qm::ClampExtent(std::min<std::int64_t>(Width, side));
}

void TGLabelShapes::Loaded()
{
    // Only a shape that is rounded when it is read offers the rounding,
    // whenever its menu is first built.
    m_roundedMenu = FShape == stRoundRect || FShape == stRoundSquare;
    TGGraphicControl::Loaded();
}

void TGLabelShapes::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Background Color")), [this]() {
        if (const auto c = qm::PickColor(FBrush.Color())) {
            FBrush.SetColor(*c);
            SetTransparent(false);
            Invalidate();
            NotifyChanged();
        }
    });
    MenuCommand(menu.addAction(QStringLiteral("Line Color")), [this]() {
        if (const auto c = qm::PickColor(FPen.Color())) {
            FPen.SetColor(*c);
            NotifyChanged();
            Invalidate();
        }
    });
    ThicknessItems = qm::AddThicknessMenu(*this, menu, [this](int n) {
        FPen.SetWidth(n);
        NotifyChanged();
    });
    menu.addSeparator();
    TransparentItem = menu.addAction(QStringLiteral("Transparent"));
    TransparentItem->setCheckable(true);
    MenuCommand(TransparentItem, [this]() {
        SetTransparent(!FTransparent);
        NotifyChanged();
    });
    if (m_roundedMenu) {
        menu.addSeparator();
        QMenu* rounding = menu.addMenu(QStringLiteral("Degree of Rounding"));
        for (int perc = 20; perc <= 80; perc += 10)
            MenuCommand(rounding->addAction(QStringLiteral("%1 %").arg(perc)), [this, perc]() {
                SetRoundPerc(perc);
                NotifyChanged();
            });
    }
}

void TGLabelShapes::UpdatePopupMenu(QMenu*)
{
    if (TransparentItem)
        TransparentItem->setChecked(FTransparent);
    qm::CheckThickness(ThicknessItems, FPen.Width());
}

TFigure TGLabelShapes::Figure() const
{
    const qm::TRect box{0, 0, Width(), Height()};
    switch (FShape) {
    case stRoundRect:
    case stRoundSquare:
        return TFigure::Shape(TFigure::TKind::RoundRect, box, CornerSize(), FRoundPerc);
    case stEllipse:
    case stCircle:
        return TFigure::Shape(TFigure::TKind::Ellipse, box);
    default:
        return TFigure::Shape(TFigure::TKind::Rectangle, box);
    }
}

void TGLabelShapes::Paint(qm::TCanvas& Canvas)
{
    Canvas.Pen.Color = FPen.Color();
    Canvas.Pen.Style = FPen.Style();
    Canvas.Pen.Mode = FPen.Mode();
    Canvas.Pen.Width = qm::ZoomedPenWidth(DrawnPenWidth(FPen.Width()), Zoom, true);
    Canvas.Brush.Color = FBrush.Color();
    Canvas.Brush.Style = FBrush.Style();
    // The canvas centres its pen on the outline, so the screen moves the
    // figure in by the pen; on paper the report keeps the outline inside.
    Figure().WithBox(FigureBox(Canvas.Pen.Width)).PaintOn(Canvas);
}

void TGLabelShapes::PrintObject(qm::TReport& Report, double X, double Y)
{
    const TSheetPlace place(Report, X, Y, Left(), Top());
    // The report keeps the outline at least one device pixel wide.
    Report.SetPen(FPen.Color(), FPen.Style(),
                  TSheetPlace::PenFromPixels(DrawnPenWidth(FPen.Width())), FPen.Mode());
    Report.SetBrush(FBrush.Color(), FBrush.Style());
    place.Draw(Figure());
}
