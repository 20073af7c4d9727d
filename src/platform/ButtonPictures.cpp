// Every picture is a small function that paints on a square of its nominal
// size in logical units; Render runs it at one or more device pixel ratios.
// Two tables name the functions of the toggles and the button bar; the
// drawing tools' pictures belong to the object kinds that register them.

#include "platform/ButtonPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace qm {

namespace {

// Ties a lookup key to its painter. Find compares the keys exactly, case included, so renaming one
// makes its icon come back empty.
struct TNamedPicture
{
    const char* Name;
    TPaintFn Paint;
};

// The painters work in logical units and know nothing of the ratio. A size of 24 at ratio 2 makes
// an image 48 pixels wide that still counts as 24 units.
QImage Render(TPaintFn paint, int size, qreal ratio)
{
    const int pixels = qRound(size * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this the unpainted parts would show
    // garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(ratio, ratio);
    paint(p);
    p.end();
    // Set only after painting. A QPainter opened on an image that already has a ratio applies it
    // itself, and together with the scale above the picture would be enlarged twice.
    image.setDevicePixelRatio(ratio);
    return image;
}

// Gives nullptr for an unknown name, which the public functions turn into an empty icon.
template <std::size_t N>
TPaintFn Find(const std::array<TNamedPicture, N>& table, const QString& name)
{
    const auto it = std::find_if(table.begin(), table.end(), [&](const TNamedPicture& e) {
        return name == QLatin1String(e.Name);
    });
    return it == table.end() ? nullptr : it->Paint;
}

// The classic selection arrow, tip at `tip`, about 12 x 19 units at scale 1.
void Arrow(QPainter& p, QPointF tip, qreal scale)
{
    static const QPointF shape[] = {{0, 0},      {0, 16},     {4, 12.5},   {7, 18.5},
                                    {9.5, 17.5}, {6.5, 11.5}, {11.5, 11.5}};
    QPolygonF poly;
    for (QPointF pt : shape)
        poly << tip + pt * scale;
    QPen edge(Qt::white, 1.2);
    edge.setJoinStyle(Qt::MiterJoin);
    p.setPen(edge);
    p.setBrush(PictureInk);
    p.drawPolygon(poly);
}

void Question(QPainter& p, const QRectF& r, const QColor& colour, int pixelSize)
{
    p.setPen(colour);
    p.setFont(PictureFont(pixelSize));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

// --- the tools --------------------------------------------------------------

void PaintPointer(QPainter& p)
{
    Arrow(p, {7, 2.5}, 1.0);
}

// --- the toggles ------------------------------------------------------------

// A page whose corners are marked by arrows pointing outwards, a magnifier
// in its middle: the whole label fills the window.
void PaintZoomToFit(QPainter& p)
{
    p.setPen(InkPen(1.4));
    const QPointF corners[] = {{2.5, 2.5}, {21.5, 2.5}, {2.5, 21.5}, {21.5, 21.5}};
    for (QPointF c : corners) {
        const qreal dx = c.x() < 12 ? 5 : -5;
        const qreal dy = c.y() < 12 ? 5 : -5;
        p.drawLine(c, c + QPointF(dx, 0));
        p.drawLine(c, c + QPointF(0, dy));
        p.drawLine(c, c + QPointF(dx * 0.8, dy * 0.8));
    }
    p.setBrush(PictureFill);
    p.drawEllipse(QPointF(11, 11), 4.5, 4.5);
    p.setPen(InkPen(2.4));
    p.drawLine(QPointF(14.3, 14.3), QPointF(17.5, 17.5));
}

void PaintGrid(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.setPen(QPen(QColor(70, 110, 190), 1));
    for (int i = 1; i < 4; ++i) {
        // Gives lines at 7.75, 12 and 16.25, the middle one on the centre of the square.
        const qreal v = 3.5 + i * 4.25;
        p.drawLine(QPointF(v, 3), QPointF(v, 21));
        p.drawLine(QPointF(3, v), QPointF(21, v));
    }
    // The frame comes last so that it covers the ends of the grid lines.
    p.setPen(InkPen(1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 18, 18));
}

void PaintSnap(QPainter& p)
{
    // Grid points, one of them holding a square that has snapped onto it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 190));
    // The dots lie 5 units apart, from 3.5 across and from 5.5 down. The square drawn below runs
    // from (3.5, 15.5) to (8.5, 20.5), so all four of its corners sit on dots; change the spacing
    // and the square together.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            p.drawEllipse(QPointF(3.5 + i * 5, 5.5 + j * 5), 1, 1);
    p.setPen(InkPen(1));
    p.setBrush(QColor(255, 215, 40));
    p.drawRect(QRectF(3.5, 15.5, 5, 5));
    // A horseshoe magnet pulling it there.
    QPainterPath shoe;
    shoe.moveTo(13, 3);
    shoe.lineTo(13, 9);
    // Sweeps from the left end at (13, 9) through the bottom to (22, 9). The box is 10 high from
    // 4, which puts its middle at 9, where the straight arm ends, so the path has no kink.
    shoe.arcTo(QRectF(13, 4, 9, 10), 180, 180);
    shoe.lineTo(22, 3);
    QPen red(QColor(210, 30, 30), 3.2);
    red.setCapStyle(Qt::FlatCap);
    p.setPen(red);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shoe);
    // The pole tips are painted over the red from 3 to 4 and stand out above it to 1.5. Flat caps
    // keep both colours from running past those heights.
    QPen tips(QColor(200, 200, 205), 3.2);
    tips.setCapStyle(Qt::FlatCap);
    p.setPen(tips);
    p.drawLine(QPointF(13, 1.5), QPointF(13, 4));
    p.drawLine(QPointF(22, 1.5), QPointF(22, 4));
}

void PaintArt(QPainter& p)
{
    // A disc label with its preprinted artwork.
    QRadialGradient g(QPointF(9, 8), 14);
    g.setColorAt(0, QColor(255, 250, 190));
    g.setColorAt(0.6, QColor(150, 200, 255));
    g.setColorAt(1, QColor(200, 120, 220));
    p.setPen(InkPen(1.2));
    p.setBrush(g);
    // Three circles around (12, 12), painted from the outside in because the later ones cover the
    // earlier. The hatching of the middle one leaves the artwork showing between its strokes.
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setBrush(QBrush(QColor(120, 120, 130), Qt::BDiagPattern));
    p.drawEllipse(QRectF(8, 8, 8, 8));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10.3, 10.3, 3.4, 3.4));
}

const std::array<TNamedPicture, 3> ToggleTable{{
    {"ShowGrid", PaintGrid},
    {"SnapToGrid", PaintSnap},
    {"ShowArt", PaintArt},
}};

// --- the button bar ---------------------------------------------------------

void PaintSave(QPainter& p)
{
    // The step from (24, 4) to (28, 8) is the disk's cut corner; closing the subpath adds the left
    // edge.
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.setPen(InkPen(1.2));
    p.setBrush(QColor(40, 80, 170));
    p.drawPath(body);
    p.setBrush(QColor(205, 210, 220));
    p.drawRect(QRectF(9, 4, 14, 9));
    // The opening in the metal slide is painted in the body's colour, so it looks like a hole.
    // Keep the two colours the same.
    p.setBrush(QColor(40, 80, 170));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(18, 5.5, 3, 6));
    p.setPen(InkPen(1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 16, 12));
    p.setPen(QPen(QColor(200, 60, 60), 1));
    for (qreal y : {19.5, 22.5, 25.5})
        p.drawLine(QPointF(10, y), QPointF(22, y));
}

void PaintCancel(QPainter& p)
{
    // The bright point lies up and left of the disc's centre at (16, 16), which makes it look
    // domed. The far rim is about 18.4 units away, beyond the radius of 16, and simply keeps the
    // last colour.
    QRadialGradient g(QPointF(12, 11), 16);
    g.setColorAt(0, QColor(255, 110, 100));
    g.setColorAt(1, QColor(190, 20, 20));
    p.setPen(InkPen(1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    QPen cross(Qt::white, 3.4);
    cross.setCapStyle(Qt::RoundCap);
    p.setPen(cross);
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void PaintPrint(QPainter& p)
{
    p.setPen(InkPen(1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
    QLinearGradient g(QPointF(0, 11), QPointF(0, 24));
    g.setColorAt(0, QColor(225, 225, 230));
    g.setColorAt(1, QColor(140, 140, 150));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 9)); // the printed page coming out
    p.setPen(QPen(QColor(90, 90, 100), 1));
    for (qreal y : {22, 25})
        p.drawLine(QPointF(10, y), QPointF(19, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QRectF(24, 13.5, 2.5, 2.5));
    // The lens for the preview.
    p.setPen(QPen(PictureInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25.5, 28.5), QPointF(29.5, 31));
    p.setPen(QPen(PictureInk, 1.4));
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(QPointF(22.5, 25.5), 4, 4);
}

void PaintHelp(QPainter& p)
{
    QRadialGradient g(QPointF(12, 11), 16);
    g.setColorAt(0, QColor(110, 170, 255));
    g.setColorAt(1, QColor(20, 70, 180));
    p.setPen(InkPen(1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    // The extra half unit of height lowers the centre from 16 to 16.25, setting the mark a little
    // below the middle of the disc.
    Question(p, QRectF(4, 4, 24, 24.5), Qt::white, 19);
}

void PaintMouseHelp(QPainter& p)
{
    // At this scale the arrow reaches about 17.8 to the right, but only near its lower barb; the
    // question mark is centred in a box from 17 to 31 beside it.
    Arrow(p, {4, 4}, 1.2);
    Question(p, QRectF(17, 1, 14, 22), QColor(20, 70, 200), 20);
}

void PaintExit(QPainter& p)
{
    p.setPen(InkPen(1.2));
    p.setBrush(QColor(60, 40, 25));
    p.drawRect(QRectF(7, 3, 16, 26)); // the doorway
    QLinearGradient wood(QPointF(7, 0), QPointF(17, 0));
    wood.setColorAt(0, QColor(215, 150, 80));
    wood.setColorAt(1, QColor(160, 95, 40));
    p.setBrush(wood);
    // The left side coincides with the doorway's, from 3 to 29, as the hinge. The free side is
    // shifted down, from 6 to 31, so the door appears to swing towards the viewer.
    p.drawPolygon(QPolygonF{{QPointF(7, 3), QPointF(17, 6), QPointF(17, 31), QPointF(7, 29)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 40));
    p.drawEllipse(QPointF(15, 17.5), 1.3, 1.3);
    // Leaving to the right.
    QPolygonF arrow{{QPointF(19, 14), QPointF(25, 14), QPointF(25, 10.5), QPointF(31, 16.5),
                     QPointF(25, 22.5), QPointF(25, 19), QPointF(19, 19)}};
    // The arrow starts inside the doorway at 19 and crosses its right edge at 23, so it has to be
    // painted after the door frame.
    p.setPen(InkPen(1));
    p.setBrush(QColor(40, 170, 60));
    p.drawPolygon(arrow);
}

const std::array<TNamedPicture, 6> ButtonBarTable{{
    {"Save", PaintSave},
    {"Cancel", PaintCancel},
    {"Print", PaintPrint},
    {"Help", PaintHelp},
    {"MouseHelp", PaintMouseHelp},
    {"Exit", PaintExit},
}};

// --- the product picture ----------------------------------------------------

void PaintProduct(QPainter& p)
{
    // A sheet of labels, lifted off the desk by a soft shadow ...
    p.setPen(Qt::NoPen);
    // Four faint rectangles, each shifted one unit further than the next. Where all four overlap,
    // the alpha of 18 adds up to about a quarter black, and it thins out towards the edge, which
    // gives the softness without a blur.
    for (int i = 4; i > 0; --i) {
        p.setBrush(QColor(0, 0, 0, 18));
        p.drawRoundedRect(QRectF(12 + i, 6 + i, 62, 84), 3, 3);
    }
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(Qt::white);
    // The half units put the 1 unit pen on whole pixels: around 12.5 it covers exactly 12 to 13.
    p.drawRect(QRectF(12.5, 4.5, 62, 84));
    const QColor colours[] = {
        {255, 214, 120}, {160, 210, 255}, {190, 235, 170}, {255, 175, 190}, {215, 195, 255}};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 2; ++col) {
            // Columns start at 17 and 46 and rows from 9 to 73, so the last label ends at (71,
            // 86), inside the sheet's edges at 74.5 and 88.5.
            const QRectF label(17 + col * 29, 9 + row * 16, 25, 13);
            p.setPen(QPen(QColor(110, 110, 120), 0.8));
            // Adding the column shifts the colours by one, so labels side by side or one above the
            // other differ.
            p.setBrush(colours[(row + col) % 5]);
            p.drawRoundedRect(label, 3, 3);
            p.setPen(QPen(QColor(60, 60, 80), 1));
            p.drawLine(label.topLeft() + QPointF(4, 4.5), label.topLeft() + QPointF(19, 4.5));
            p.drawLine(label.topLeft() + QPointF(4, 8.5), label.topLeft() + QPointF(14, 8.5));
        }
    // ... and a pen lying across it, writing.
    p.save();
    // From here the pen is drawn lying flat, its barrel running right from the origin and its nib
    // left to -16. The negative angle turns it anticlockwise, so the barrel rises to the right and
    // the nib lands near (47.7, 78.3) on the sheet.
    p.translate(58, 66);
    p.rotate(-50);
    QLinearGradient barrel(QPointF(0, -5), QPointF(0, 5));
    barrel.setColorAt(0, QColor(90, 130, 230));
    barrel.setColorAt(0.45, QColor(30, 60, 170));
    barrel.setColorAt(1, QColor(10, 25, 90));
    p.setPen(QPen(QColor(10, 20, 60), 1));
    p.setBrush(barrel);
    p.drawRoundedRect(QRectF(0, -5, 44, 10), 4, 4);
    QLinearGradient metal(QPointF(0, -5), QPointF(0, 5));
    metal.setColorAt(0, QColor(250, 250, 250));
    metal.setColorAt(1, QColor(140, 140, 150));
    p.setBrush(metal);
    p.drawRect(QRectF(30, -5.5, 4, 11)); // the band of the cap
    p.drawPolygon(QPolygonF{{QPointF(0, -4.5), QPointF(-12, -1.2), QPointF(-16, 0),
                             QPointF(-12, 1.2), QPointF(0, 4.5)}});
    p.setPen(QPen(QColor(10, 20, 60), 1.2));
    p.drawLine(QPointF(-15, 0), QPointF(-6, 0));
    // The ink line is given in sheet coordinates, so the shift and rotation must be undone first.
    p.restore();
    // The stroke it has just drawn.
    p.setPen(QPen(QColor(20, 40, 140), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath ink;
    ink.moveTo(30, 84);
    ink.cubicTo(34, 78, 38, 88, 42, 82);
    // Ends at (47, 78), right at the nib; move it along if the pen's position or angle changes.
    ink.cubicTo(44, 79, 45, 80, 47, 78);
    p.drawPath(ink);
}

} // namespace

QPen InkPen(qreal width)
{
    QPen pen(PictureInk, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QFont PictureFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Holds the picture at normal and at double density, both painted afresh, so Qt can pick the
// sharper one on a dense screen.
QIcon Icon(TPaintFn paint, int size)
{
    QIcon icon;
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(Render(paint, size, ratio)));
    return icon;
}

QIcon PointerIcon()
{
    return Icon(PaintPointer, ToolPictureSize);
}

QIcon ZoomToFitIcon()
{
    return Icon(PaintZoomToFit, ToolPictureSize);
}

QIcon ToggleIcon(const QString& name)
{
    const TPaintFn paint = Find(ToggleTable, name);
    return paint ? Icon(paint, ToolPictureSize) : QIcon();
}

QIcon ButtonBarIcon(const QString& name)
{
    const TPaintFn paint = Find(ButtonBarTable, name);
    return paint ? Icon(paint, ButtonBarPictureSize) : QIcon();
}

QPixmap ProductPicture(qreal Ratio)
{
    return QPixmap::fromImage(Render(PaintProduct, 96, Ratio));
}

} // namespace qm
