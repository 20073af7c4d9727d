// Bitmap output of the metafile canvas: blits with GDI's common raster
// operations and alpha blending. On raster devices (the screen's images) the
// operations combine pixels as GDI does; on vector devices (PDF, printers)
// the usual mask idioms are drawn as transparency: AND keeps the source's
// non-white pixels, OR and XOR its non-black ones.
#include "metafile/TMetafileCanvas.h"
#include "platform/SafeMath.h"

#include <cmath>

namespace qm {

namespace {

// The operation index of a ternary raster operation (its third byte).
enum : int
{
    RopBlackness = 0x00,
    RopNotSrcErase = 0x11,
    RopNotSrcCopy = 0x33,
    RopSrcErase = 0x44,
    RopDstInvert = 0x55,
    RopPatInvert = 0x5A,
    RopSrcInvert = 0x66,
    RopSrcAnd = 0x88,
    RopNop = 0xAA,
    RopMergePaint = 0xBB,
    RopMergeCopy = 0xC0,
    RopSrcCopy = 0xCC,
    RopSrcPaint = 0xEE,
    RopPatCopy = 0xF0,
    RopPatPaint = 0xFB,
    RopWhiteness = 0xFF,
};

// The image with pixels of one colour made transparent.
QImage WithoutColor(const QImage& image, QRgb color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (color & 0xFFFFFF))
                line[x] = 0;
    }
    return out;
}

bool UsesSource(int op)
{
    return ((op >> 2) & 0x33) != (op & 0x33);
}

} // namespace

void TMetafileCanvas::Blit(const QImage& image, const QRectF& source, const QRectF& dest,
                           quint32 rop)
{
    if (m_pathOpen || dest.width() == 0 || dest.height() == 0)
        return;
    const int op = int((rop >> 16) & 0xFF);
    if (op == RopNop)
        return;
    const QTransform& t = Transform();
    const QRectF deviceBox = t.mapRect(dest);
    if (!std::isfinite(deviceBox.left()) || !std::isfinite(deviceBox.top()) ||
        !std::isfinite(deviceBox.right()) || !std::isfinite(deviceBox.bottom()) ||
        std::abs(deviceBox.left()) > kMaxDrawCoord || std::abs(deviceBox.right()) > kMaxDrawCoord ||
        std::abs(deviceBox.top()) > kMaxDrawCoord || std::abs(deviceBox.bottom()) > kMaxDrawCoord)
        return;
    const bool raster = RasterDevice();

    if (!UsesSource(op) || image.isNull()) {
        QPainterPath box;
        box.addRect(dest.normalized());
        const QPainterPath device = ToDevice(box);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        switch (op) {
        case RopBlackness:
            m_painter.fillPath(device, Qt::black);
            break;
        case RopWhiteness:
            m_painter.fillPath(device, Qt::white);
            break;
        case RopDstInvert:
            if (raster) {
                m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
                m_painter.fillPath(device, Qt::black);
            }
            break;
        case RopPatInvert:
            if (raster) {
                m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                m_painter.fillPath(device, MakeBrush(m_dc.Brush));
            }
            break;
        case RopPatCopy:
        case RopPatPaint:
            FillWithBrush(device, m_dc.Brush);
            break;
        default:
            if (!image.isNull())
                break;
            FillWithBrush(device, m_dc.Brush); // a source operation without a source
        }
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }

    QRectF src = source.normalized().intersected(QRectF(image.rect()));
    if (src.isEmpty())
        return;
    QImage picture = image;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (op) {
    case RopNotSrcCopy:
    case RopNotSrcErase:
        picture = image.convertToFormat(QImage::Format_RGB32);
        picture.invertPixels();
        break;
    case RopSrcAnd:
        if (raster)
            mode = QPainter::RasterOp_SourceAndDestination;
        else
            picture = WithoutColor(image, 0xFFFFFF);
        break;
    case RopSrcPaint:
    case RopSrcInvert:
        if (raster)
            mode = op == RopSrcPaint ? QPainter::RasterOp_SourceOrDestination
                                     : QPainter::RasterOp_SourceXorDestination;
        else
            picture = WithoutColor(image, 0);
        break;
    case RopMergePaint:
        picture = image.convertToFormat(QImage::Format_RGB32);
        picture.invertPixels();
        if (raster)
            mode = QPainter::RasterOp_SourceOrDestination;
        else
            picture = WithoutColor(picture, 0);
        break;
    default:
        break; // SRCCOPY and the rest copy the source
    }
    if (mode != QPainter::CompositionMode_SourceOver)
        picture = picture.convertToFormat(QImage::Format_RGB32);

    // Source pixels onto the logical destination (negative sizes mirror).
    const QTransform toDest(dest.width() / source.width(), 0, 0, dest.height() / source.height(),
                            dest.left() - source.left() * dest.width() / source.width(),
                            dest.top() - source.top() * dest.height() / source.height());
    if (!toDest.isAffine() || !std::isfinite(toDest.m11()) || !std::isfinite(toDest.m22()) ||
        !std::isfinite(toDest.dx()) || !std::isfinite(toDest.dy()))
        return;
    m_painter.save();
    m_painter.setWorldTransform(toDest * t * m_base);
    m_painter.setCompositionMode(mode);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform,
                            mode == QPainter::CompositionMode_SourceOver);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.drawImage(src, picture, src);
    m_painter.restore();
}

void TMetafileCanvas::AlphaBlend(const QImage& image, const QRectF& source, const QRectF& dest,
                                 int alpha)
{
    if (image.isNull() || alpha <= 0)
        return;
    const double saved = m_painter.opacity();
    m_painter.setOpacity(saved * std::min(alpha, 255) / 255.0);
    Blit(image, source, dest, 0x00CC0020);
    m_painter.setOpacity(saved);
}

} // namespace qm
