#include "objects/TGLineShape.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/ShapeMenus.h"
#include "platform/SafeMath.h"
#include "platform/Screen.h"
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
    for (std::size_t i = 0; i < StyleItems.size(); ++i)
        if (StyleItems[i])
            StyleItems[i]->setChecked(int(i) == int(FLineStyle));
}

void TGLineShape::Paint(qm::TCanvas& Canvas)
{
    Canvas.Pen.Color = FPen.Color();
    Canvas.Pen.Style = FPen.Style();
    Canvas.Pen.Mode = FPen.Mode();
    // The width and length as drawn: a file may hold any number in them.
    Canvas.Pen.Width = qm::ZoomedPenWidth(qm::ClampExtent(FPen.Width()), Zoom, false);
    const int p = Canvas.Pen.Width;
    const int h = p / 2;
    switch (FLineStyle) {
    case stHorizontal:
        Canvas.MoveTo(h, h);
        Canvas.LineTo(qm::ClampCoord(std::int64_t(Width()) - p + 1 + h), h);
        break;
    case stVertical:
        Canvas.MoveTo(h, h);
        Canvas.LineTo(h, qm::ClampCoord(std::int64_t(Height()) - p + 1 + h));
        break;
    case stAngleSlopingUp:
        Canvas.MoveTo(Width(), 0);
        Canvas.LineTo(0, Height());
        break;
    case stAngleSlopingDown:
        Canvas.MoveTo(0, 0);
        Canvas.LineTo(Width(), Height());
        break;
    }
}

void TGLineShape::PrintObject(qm::TReport& Report, double X, double Y)
{
    const double ppi = qm::Screen().PixelsPerInch();
    // The line's width in pixels is taken as hundredths of an inch as it is.
    Report.SetPen(FPen.Color(), FPen.Style(), qm::SatNeg(FPen.Width()), qm::TPenMode::pmCopy);
    const double h = FPen.Width() / 2;
    const double x1 = X + Left() / ppi;
    const double x2 = X + (double(Left()) + Width()) / ppi;
    const double y1 = Y + (Top() + h) / ppi;
    const double y2 = Y + (double(Top()) + Height() + h) / ppi;
    switch (FLineStyle) {
    case stHorizontal:
        Report.MoveTo(x1, y1);
        Report.LineTo(x2, y1);
        break;
    case stVertical:
        Report.MoveTo(x1, y1);
        Report.LineTo(x1, y2);
        break;
    case stAngleSlopingUp:
        Report.MoveTo(x1, y2);
        Report.LineTo(x2, y1);
        break;
    case stAngleSlopingDown:
        Report.MoveTo(x1, y1);
        Report.LineTo(x2, y2);
        break;
    }
}
