#include "objects/TGLineShape.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/ShapeMenus.h"
#include "objects/TSheetPlace.h"
#include "platform/SafeMath.h"
#include "platform/TColorDrop.h"
#include "report/TReport.h"
#include "surface/TGBasePanel.h"

#include <QAction>
#include <QMenu>

TGLineShape::TGLineShape(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    SetBounds(Left(), Top(), 10, 10);
    FPen.OnChange = [this]() { Invalidate(); };
}

const qm::TClassInfo& TGLineShape::StaticClassInfo()
{
    using P = qm::TProps<TGLineShape>;
    // The names stand in the order of TLineStyle, and the default repeats FLineStyle's
    // initialiser, so each pair must change together.
    static const qm::TClassInfo info(
        QStringLiteral("TGLineShape"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Enumeration("LineStyle", {"stHorizontal", "stVertical", "stAngleSlopingUp", "stAngleSlopingDown"},
                           &TGLineShape::LineStyle, &TGLineShape::SetLineStyle)
                .Default(stHorizontal),
            P::Object("Pen", &TGLineShape::FPen, &TGLineShape::SetPen),
        },
        {}, qm::CreatorFor<TGLineShape>());
    return info;
}

void TGLineShape::SetLineStyle(TLineStyle Value)
{
    if (Value == FLineStyle)
        return;
    FLineStyle = Value;
    Invalidate();
}

// Replaces only the long dimension: a horizontal line keeps its top and height, a vertical one its
// left and width. A diagonal keeps its bounds, and without a panel nothing happens.
void TGLineShape::StretchToEdges()
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    if (FLineStyle == stHorizontal)
        SetBounds(0, Top(), panel->Width(), Height());
    else if (FLineStyle == stVertical)
        SetBounds(Left(), 0, Width(), panel->Height());
    Invalidate();
}

void TGLineShape::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    QMenu* style = menu.addMenu(QStringLiteral("Style"));
    const char* names[] = {"Horizontal", "Vertical", "Angled Sloping Up", "Angled Sloping Down"};
    for (int i = 0; i < 4; ++i) {
        QAction* item = style->addAction(QString::fromLatin1(names[i]));
        item->setCheckable(true);
        MenuCommand(item, [this, i]() {
            SetLineStyle(static_cast<TLineStyle>(i));
            NotifyChanged();
        });
        StyleItems[std::size_t(i)] = item;
    }
    MenuCommand(menu.addAction(QStringLiteral("Color")), [this]() {
        if (const auto c = qm::PickColor(FPen.Color())) {
            FPen.SetColor(*c);
            Invalidate();
            NotifyChanged();
        }
    });
    ThicknessItems = qm::AddThicknessMenu(*this, menu, [this](int n) {
        FPen.SetWidth(n);
        NotifyChanged();
    });
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Stretch To Edges")), [this]() { StretchToEdges(); });
}

void TGLineShape::UpdatePopupMenu(QMenu*)
{
    qm::CheckThickness(ThicknessItems, FPen.Width());
    // Entries are null until the menu is built. Qt toggles a checkable item when it is clicked, so
    // the marks are set anew to leave just the current style checked.
    for (std::size_t i = 0; i < StyleItems.size(); ++i)
        if (StyleItems[i])
            StyleItems[i]->setChecked(int(i) == int(FLineStyle));
}

TFigure TGLineShape::Figure() const
{
    switch (FLineStyle) {
    case stVertical:
        return TFigure::Line(QPoint(0, 0), QPoint(0, Height()));
    case stAngleSlopingUp:
        return TFigure::Line(QPoint(Width(), 0), QPoint(0, Height()));
    case stAngleSlopingDown:
        return TFigure::Line(QPoint(0, 0), QPoint(Width(), Height()));
    default:
        return TFigure::Line(QPoint(0, 0), QPoint(Width(), 0));
    }
}

void TGLineShape::Paint(qm::TCanvas& Canvas)
{
    Canvas.Pen.Color = FPen.Color();
    Canvas.Pen.Style = FPen.Style();
    Canvas.Pen.Mode = FPen.Mode();
    // The width and length as drawn: a file may hold any number in them.
    Canvas.Pen.Width = qm::ZoomedPenWidth(qm::ClampExtent(FPen.Width()), Zoom, false);
    TFigure line = Figure();
    if (FLineStyle == stHorizontal || FLineStyle == stVertical) {
        // The canvas centres its pen on the line: a straight line moves in by
        // half the pen and ends a pen short, so it stays inside the object.
        const int p = Canvas.Pen.Width;
        const int h = p / 2;
        auto end = [&](int v) { return qm::ClampCoord(std::int64_t(v) - p + 1 + h); };
        const QPoint to = line.Points[1];
        line.Points[0] = QPoint(h, h);
        line.Points[1] =
            FLineStyle == stHorizontal ? QPoint(end(to.x()), h) : QPoint(h, end(to.y()));
    }
    line.PaintOn(Canvas);
}

void TGLineShape::PrintObject(qm::TReport& Report, double X, double Y)
{
    const TSheetPlace place(Report, X, Y, Left(), Top());
    Report.SetPen(FPen.Color(), FPen.Style(), TSheetPlace::PenAsHundredths(FPen.Width()),
                  qm::TPenMode::pmCopy);
    // On paper every line moves down by half its pen, the pixels taken as
    // they stand, and keeps its length; the rising line is drawn from its
    // lower end, where its dashes start.
    TFigure line = Figure();
    const int h = FPen.Width() / 2;
    for (QPoint& e : line.Points)
        e.setY(qm::ClampCoord(std::int64_t(e.y()) + h));
    if (FLineStyle == stAngleSlopingUp)
        std::swap(line.Points[0], line.Points[1]);
    place.Draw(line);
}
