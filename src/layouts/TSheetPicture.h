#pragma once
// TSheetPicture: a small picture of a sheet of label stock, drawn to scale
// from its layout: the page in white, each label at its place on it, round
// or with rounded corners where the stock's labels are, so the user sees at
// a glance how the sheet is cut. The "Select Template" dialog shows it beside
// the description of the selected stock. The shape code is read as every
// outline reads it (qm::LabelShapeOf).
//
// Layouts come from files (the catalogue, the user's stocks): lengths that
// are not numbers or not positive draw no page, positions are counted at
// most MaxAlongAxis a side, and whatever runs off the page is cut there.

#include "document/TLabelLayout.h"

#include <QRectF>
#include <QWidget>

class TSheetPicture : public QWidget
{
public:
    static constexpr int MaxAlongAxis = 200;
    // The rounded corner, as the label panel and the print draw it.
    static constexpr double RoundCornerInches = 0.125;
    static constexpr double MinRoundPixels = 2.5;
    // The margin round the page inside the widget.
    static constexpr int Margin = 3;

    explicit TSheetPicture(QWidget* parent = nullptr);

    // The layout drawn, or none (an empty picture).
    void SetLayout(const qm::TLabelLayout& Layout);
    void Clear();
    const qm::TLabelLayout& Layout() const { return m_layout; }
    bool HasLayout() const { return m_hasLayout; }

    // Where the page lies in the widget (empty when no page is drawn), and
    // the label at column, row there.
    QRectF PageRect() const;
    QRectF LabelRect(int Column, int Row) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    double scale() const;

    qm::TLabelLayout m_layout;
    bool m_hasLayout = false;
};
