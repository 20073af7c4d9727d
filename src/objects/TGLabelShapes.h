#pragma once
// TGLabelShapes: a rectangle, rounded rectangle or ellipse filling the
// object's bounds, outlined with its pen and filled with its brush. A thick
// outline stays inside the bounds; the rounded corners follow the longer
// side. It draws itself at the panel's zoom and prints in inches.

#include "document/TBrush.h"
#include "document/TPen.h"
#include "objects/TFigure.h"
#include "surface/TGGraphicControl.h"

#include <array>

class QAction;

enum TShapeType : int { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TGLabelShapes : public TGGraphicControl
{
public:
    explicit TGLabelShapes(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    qm::TBrush& Brush() { return FBrush; }
    void SetBrush(const qm::TBrush& Value) { FBrush = Value; }
    qm::TPen& Pen() { return FPen; }
    void SetPen(const qm::TPen& Value) { FPen = Value; }
    int RoundPerc() const { return FRoundPerc; }
    void SetRoundPerc(int Value);
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);

    // The figure's box on the object's own canvas for a canvas pen of width p.
    qm::TRect FigureBox(int p) const;
    // The figure, the same on screen and paper: the object's bounds, with
    // the corner ellipse of a rounded one.
    TFigure Figure() const;
    // The width of the corner ellipse on the screen.
    int CornerSize() const;
    // The pen width as drawn: at most the shape's larger side.
    int DrawnPenWidth(int Width) const;

    void Loaded() override;
    void BuildObjectMenu() override;
    void Paint(qm::TCanvas& Canvas) override;
    void UpdatePopupMenu(QMenu* Sender) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;

private:
    bool FTransparent = false;
    qm::TBrush FBrush;
    qm::TPen FPen;
    int FRoundPerc = 25;
    TShapeType FShape = stRectangle;
    QAction* TransparentItem = nullptr;
    std::array<QAction*, 10> ThicknessItems{};
    // Whether the menu offers the "Degree of Rounding" (the shape when read).
    bool m_roundedMenu = false;
};
