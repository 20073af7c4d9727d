#pragma once
// TGLineShape: one straight line inside the object's bounds: horizontal,
// vertical or along either diagonal, drawn with its pen at the panel's zoom
// and printed in inches.

#include "document/TPen.h"
#include "objects/TFigure.h"
#include "surface/TGGraphicControl.h"

#include <array>

class QAction;

enum TLineStyle : int { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };

class TGLineShape : public TGGraphicControl
{
public:
    explicit TGLineShape(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TLineStyle Value);
    qm::TPen& Pen() { return FPen; }
    void SetPen(const qm::TPen& Value) { FPen = Value; }

    // Horizontal lines span the panel's width, vertical ones its height.
    void StretchToEdges();

    void BuildObjectMenu() override;
    // The line through the object's own pixels, the same on screen and
    // paper: along the top or left edge, or corner to corner.
    TFigure Figure() const;
    void Paint(qm::TCanvas& Canvas) override;
    void UpdatePopupMenu(QMenu* Sender) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;

private:
    TLineStyle FLineStyle = stHorizontal;
    qm::TPen FPen;
    std::array<QAction*, 4> StyleItems{};
    std::array<QAction*, 10> ThicknessItems{};
};
