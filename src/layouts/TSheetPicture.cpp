#include "layouts/TSheetPicture.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace {

bool Positive(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

TSheetPicture::TSheetPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SheetPicture"));
}

void TSheetPicture::SetLayout(const qm::TLabelLayout& Layout)
{
    m_layout = Layout;
    m_hasLayout = true;
    update();
}

void TSheetPicture::Clear()
{
    m_layout = qm::TLabelLayout{};
    m_hasLayout = false;
    update();
}

double TSheetPicture::scale() const
{
    if (!m_hasLayout || !Positive(m_layout.PageWidth) || !Positive(m_layout.PageHeight))
        return 0;
    const double room = std::max(0, width() - 2 * Margin - 1);
    const double roomDown = std::max(0, height() - 2 * Margin - 1);
    return std::min(room / m_layout.PageWidth, roomDown / m_layout.PageHeight);
}

QRectF TSheetPicture::PageRect() const
{
    const double s = scale();
    if (!(s > 0))
        return QRectF();
    const QSizeF page(m_layout.PageWidth * s, m_layout.PageHeight * s);
    // Centred across, at the top: the description beside it starts there too.
    return QRectF(QPointF(std::round((width() - page.width()) / 2), Margin), page);
}

QRectF TSheetPicture::LabelRect(int Column, int Row) const
{
    const QRectF page = PageRect();
    if (page.isEmpty())
        return QRectF();
    const double s = scale();
    const qm::TLabelRect r = qm::LabelRectangle(m_layout, Column, Row);
    return QRectF(page.left() + r.Left * s, page.top() + r.Top * s, r.Width * s, r.Height * s);
}

void TSheetPicture::paintEvent(QPaintEvent*)
{
    const QRectF page = PageRect();
    if (page.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Lines on the middle of pixels, so they draw crisp.
    const QRectF paper = page.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.setBrush(Qt::white);
    p.drawRect(paper);

    if (!Positive(m_layout.LabelWidth) || !Positive(m_layout.LabelHeight))
        return;
    const int across = std::clamp(m_layout.NumberAcross, 0, MaxAlongAxis);
    const int down = std::clamp(m_layout.NumberDown, 0, MaxAlongAxis);
    const qm::TLabelShape shape = qm::LabelShapeOf(m_layout.LabelShape);
    const double s = scale();
    p.setClipRect(page);
    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.setBrush(QColor(224, 232, 255));
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            const QRectF exact = LabelRect(column, row);
            if (!exact.isValid() || !exact.intersects(page))
                continue;
            // On whole pixels, so the outlines draw crisp; the lines on the
            // middle of the pixels just inside.
            const QPointF from(std::round(exact.left()), std::round(exact.top()));
            const QPointF to(std::round(exact.right()), std::round(exact.bottom()));
            const QRectF r = QRectF(from, to).adjusted(0.5, 0.5, -0.5, -0.5);
            if (!r.isValid())
                continue;
            switch (shape) {
            case qm::TLabelShape::Rectangle:
                p.drawRect(r);
                break;
            case qm::TLabelShape::RoundRect: {
                // At least MinRoundPixels, so the rounding shows at this size.
                const double radius = std::min({std::max(RoundCornerInches * s, MinRoundPixels),
                                                r.width() / 2, r.height() / 2});
                p.drawRoundedRect(r, radius, radius);
                break;
            }
            case qm::TLabelShape::Ellipse:
                p.drawEllipse(r);
                break;
            }
        }
}
