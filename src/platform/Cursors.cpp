// Our three cursors are drawn in code as 32 x 32 two-colour cursors: each
// picture is painted white-filled with a black edge on a transparent image,
// and a one-pixel white halo is added round everything painted, so the cursor
// stands out on dark and light backgrounds alike. The cursors are built on
// each request (they are tiny) rather than kept, because a cursor must not
// outlive the application object that its bitmaps belong to.

#include "platform/Cursors.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

constexpr int CursorSize = 32;

using TCursorPaint = void (*)(QPainter&);

QPen Edge()
{
    QPen pen(Qt::black, 1);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPainterPath RoundBox(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// The hand is one outline of united parts; the creases between the fingers
// are drawn over it afterwards.
void PaintHand(QPainter& p, const QList<QPainterPath>& parts, const QList<QLineF>& creases)
{
    QPainterPath hand;
    for (const QPainterPath& part : parts)
        hand = hand.united(part);
    p.setPen(Edge());
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    for (const QLineF& l : creases)
        p.drawLine(l);
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// A hand pointing up with the index finger; the fingertip is the hot spot.
constexpr QPoint HandPointHotSpot(11, 1);

void PaintHandPoint(QPainter& p)
{
    PaintHand(
        p,
        {RoundBox(9, 1, 5, 18, 2.5), // index finger
         RoundBox(13.5, 10, 5, 10, 2.5), RoundBox(18, 11, 5, 10, 2.5),
         RoundBox(22.5, 12.5, 4.5, 9, 2.2), // the curled fingers
         RoundBox(8, 15, 19, 12, 3),        // palm
         Polygon({{9.5, 17}, {5.5, 13.5}, {3.5, 13.5}, {2.5, 15.5}, {8, 24}, {10, 24}}), // thumb
         RoundBox(11, 26, 14, 5, 0)},                                                    // cuff
        {{13.5, 12, 13.5, 17}, {18, 13, 18, 18}, {22.5, 14.5, 22.5, 19}, {11, 26, 25, 26}});
}

// A closed hand holding on: all four fingers curled, thumb tucked in.
constexpr QPoint HandGrabHotSpot(16, 15);

void PaintHandGrab(QPainter& p)
{
    PaintHand(p,
              {RoundBox(7, 9, 5, 9, 2.5), RoundBox(11.5, 8, 5, 10, 2.5),
               RoundBox(16, 8, 5, 10, 2.5), RoundBox(20.5, 9.5, 4.5, 9, 2.2), // knuckles
               RoundBox(6, 13, 20, 12, 4),                                    // palm
               Polygon({{7, 15}, {3.5, 16}, {3, 18.5}, {6, 22.5}, {8, 22}}),  // thumb
               RoundBox(10, 24, 13, 5, 0)},                                   // cuff
              {{11.5, 10.5, 11.5, 15}, {16, 10, 16, 15}, {20.5, 11.5, 20.5, 16}, {10, 24, 23, 24}});
}

// A magnifying glass with a plus in the lens; the lens centre is the hot spot.
constexpr QPoint MagnifyHotSpot(12, 12);

void PaintMagnify(QPainter& p)
{
    QPen handle(Qt::black, 4);
    handle.setCapStyle(Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(QPointF(18.5, 18.5), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
    p.drawLine(QPointF(12, 9), QPointF(12, 15));
}

QCursor Build(TCursorPaint paint, QPoint hotSpot)
{
    QImage art(CursorSize, CursorSize, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing, false);
        paint(p);
    }
    // Black pixels become the cursor's ink, everything painted or next to
    // something painted becomes opaque (the rest of it white).
    QImage ink(CursorSize, CursorSize, QImage::Format_RGB32);
    QImage mask(CursorSize, CursorSize, QImage::Format_RGB32);
    ink.fill(Qt::white);
    mask.fill(Qt::white);
    const auto painted = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < CursorSize && y < CursorSize && qAlpha(art.pixel(x, y)) > 0;
    };
    for (int y = 0; y < CursorSize; ++y)
        for (int x = 0; x < CursorSize; ++x) {
            const QRgb c = art.pixel(x, y);
            if (qAlpha(c) > 0 && qGray(c) < 128)
                ink.setPixel(x, y, qRgb(0, 0, 0));
            bool opaque = false;
            for (int dy = -1; dy <= 1 && !opaque; ++dy)
                for (int dx = -1; dx <= 1 && !opaque; ++dx)
                    opaque = painted(x + dx, y + dy);
            if (opaque)
                mask.setPixel(x, y, qRgb(0, 0, 0));
        }
    // In a bitmap black is the set bit: ink and mask both set gives black,
    // mask alone gives white.
    return QCursor(QBitmap::fromImage(ink, Qt::ThresholdDither),
                   QBitmap::fromImage(mask, Qt::ThresholdDither), hotSpot.x(), hotSpot.y());
}

} // namespace

QCursor HandPointCursor()
{
    return Build(PaintHandPoint, HandPointHotSpot);
}

QCursor HandGrabCursor()
{
    return Build(PaintHandGrab, HandGrabHotSpot);
}

QCursor MagnifyCursor()
{
    return Build(PaintMagnify, MagnifyHotSpot);
}

QCursor CursorFor(TCursorId id)
{
    switch (id) {
    case TCursorId::Default:
    case TCursorId::Arrow:
        return QCursor(Qt::ArrowCursor);
    case TCursorId::Drag:
        return QCursor(Qt::DragMoveCursor);
    case TCursorId::HandPoint:
        return HandPointCursor();
    case TCursorId::HandGrab:
        return HandGrabCursor();
    case TCursorId::Magnify:
        return MagnifyCursor();
    case TCursorId::SizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case TCursorId::SizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case TCursorId::SizeNS:
        return QCursor(Qt::SizeVerCursor);
    case TCursorId::SizeWE:
        return QCursor(Qt::SizeHorCursor);
    case TCursorId::Cross:
        return QCursor(Qt::CrossCursor);
    case TCursorId::Wait:
        return QCursor(Qt::WaitCursor);
    case TCursorId::NoDrop:
        return QCursor(Qt::ForbiddenCursor);
    }
    return QCursor(Qt::ArrowCursor);
}

void SetBusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetNormalCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace qm
