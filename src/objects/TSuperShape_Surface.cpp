// TSuperShape: the surface bitmaps and how they fill the figure.
//
// On screen the figure's clip is pushed by the caller; the surface is the
// chosen bitmap repeated as tiles from the object's corner, a texture's
// tiles scaled with the zoom as the object is, so the screen shows the
// tiles that print.
// GradientBitmap covers only the part of the object that can be seen (see
// VisibleArea) and knows where in the object it lies; the texture and the
// solid block are tiled through a pattern brush, so a small texture on a
// large object costs one fill rather than thousands of copies.
//
// On paper every label recomputes the device rectangle. The gradient's 256
// bands run the same way as on screen and end at the figure's bottom edge, so
// paper matches the screen; they print as one image of a pixel per device row
// (column) on the sheet, each the colour of its band, stretched across the
// figure. The run makes that image once for each distinct gradient and size
// and every label draws the same one (TRunImages), so a PDF holds it once.
#include "objects/TSuperShape.h"

#include "document/GraphicData.h"
#include "objects/TSheetPlace.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "report/TReport.h"
#include "surface/TGBasePanel.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace {

// The side of the solid block when nothing of the object can be seen.
constexpr int kHiddenSolidSide = 256;

struct TRamp
{
    qm::TColor Start;
    qm::TColor End;
    bool Horizontal; // bands top to bottom (else left to right)
};

TRamp RampFor(TFillDirection Direction, qm::TColor Back, qm::TColor To)
{
    switch (Direction) {
    case gdDown:
        return {Back, To, true};
    case gdLeft:
        return {To, Back, false};
    case gdRight:
        return {Back, To, false};
    case gdUp:
    default:
        return {To, Back, true};
    }
}

// Band i of the ramp as a QImage pixel value (0xFFRRGGBB).
QRgb BandColor(const TRamp& Ramp, int i)
{
    const qm::TColor s = qm::ColorToRGB(Ramp.Start);
    const qm::TColor e = qm::ColorToRGB(Ramp.End);
    auto channel = [&](int shift) {
        const int a = int((s >> shift) & 0xFF);
        const int b = int((e >> shift) & 0xFF);
        return (a + qm::MulDiv(i, b - a, 255)) & 0xFF;
    };
    return qRgb(channel(0), channel(8), channel(16));
}

// Rows (columns) First..Last-1 of a ramp over Extent rows: the band ranges
// partition the rows, and each row takes the colour of its band.
std::vector<QRgb> BandLine(const TRamp& Ramp, int Extent, int First, int Last)
{
    std::vector<QRgb> line(std::size_t(std::max(0, Last - First)));
    for (int i = 0; i < 256; ++i) {
        const int from = std::max(qm::MulDiv(i, Extent, 256), First);
        const int to = std::min(qm::MulDiv(i + 1, Extent, 256), Last);
        if (from >= to)
            continue;
        std::fill(line.begin() + (from - First), line.begin() + (to - First), BandColor(Ramp, i));
    }
    return line;
}

} // namespace

bool TSuperShape::s_sharedGradients = true;

QRect TSuperShape::VisibleArea() const
{
    // Without a host nothing shows (an object being read, or one that only
    // prints); painting builds what it needs once there is one.
    const qm::TControlHost* host = Parent();
    if (!host)
        return QRect();
    std::int64_t x0 = std::max<std::int64_t>(0, -std::int64_t(Left()));
    std::int64_t y0 = std::max<std::int64_t>(0, -std::int64_t(Top()));
    std::int64_t x1 =
        std::min<std::int64_t>(std::max(0, Width()), std::int64_t(host->width()) - Left());
    std::int64_t y1 =
        std::min<std::int64_t>(std::max(0, Height()), std::int64_t(host->height()) - Top());
    if (x1 <= x0 || y1 <= y0)
        return QRect();
    x1 = std::min<std::int64_t>(x1, x0 + kMaxSurfaceSide);
    y1 = std::min<std::int64_t>(y1, y0 + kMaxSurfaceSide);
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

void TSuperShape::BuildGradientBitmap()
{
    const QRect area = VisibleArea();
    ++m_gradientBuilds;
    m_gradientSize = QSize(Width(), Height());
    m_gradientArea = QRect();
    m_gradient = QImage();
    // No repaint asked for here: the setters that rebuild have asked for one
    // already, and painting itself may build the gradient.
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return; // out of memory: the figure stays unfilled
    const TRamp ramp = RampFor(FFillDirection, FBackColor, FGradientToColor);
    const int extent = ramp.Horizontal ? Height() : Width();
    const int first = ramp.Horizontal ? area.top() : area.left();
    const int last = ramp.Horizontal ? area.bottom() : area.right();
    const std::vector<QRgb> line = BandLine(ramp, extent, first, last + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (ramp.Horizontal)
            std::fill(row, row + image.width(), line[std::size_t(y)]);
        else
            std::copy(line.begin(), line.end(), row);
    }
    m_gradient = std::move(image);
    m_gradientArea = area;
}

void TSuperShape::EnsureGradient(const QRect& Needed)
{
    if (m_gradientSize == QSize(Width(), Height()) && !m_gradient.isNull() &&
        m_gradientArea.contains(Needed))
        return;
    if (Needed.isEmpty() || (m_gradientSize == QSize(Width(), Height()) && m_gradient.isNull() &&
                             VisibleArea().isEmpty()))
        return; // nothing to see, nothing to build
    BuildGradientBitmap();
}

void TSuperShape::BuildSolidBitmap()
{
    ++m_solidBuilds;
    QSize size = VisibleArea().size();
    if (size.isEmpty() && Width() > 0 && Height() > 0)
        size = QSize(std::min(Width(), kHiddenSolidSide), std::min(Height(), kHiddenSolidSide));
    m_solid = QImage();
    if (!size.isEmpty()) {
        QImage block(size, QImage::Format_RGB32);
        if (!block.isNull()) {
            block.fill(qm::ColorToRgb(FBackColor));
            m_solid = std::move(block);
        }
    }
}

void TSuperShape::DecodeTexture()
{
    // DecodeBitmap refuses what the reader's bitmap limits refuse.
    QImage decoded = FImage.Empty() ? QImage() : qm::DecodeBitmap(FImage.Data());
    if (!decoded.isNull())
        decoded = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_texture = std::move(decoded);
}

const QImage* TSuperShape::SurfaceTile()
{
    const QImage* tile = nullptr;
    switch (FSurfaceType) {
    case stBrushPattern:
        tile = &m_solid;
        break;
    case stBrushImage:
        tile = &m_texture;
        break;
    case stGradientFill:
        tile = &m_gradient;
        break;
    default:
        return nullptr;
    }
    return tile->isNull() || tile->width() == 0 || tile->height() == 0 ? nullptr : tile;
}

void TSuperShape::PaintSurface(qm::TCanvas& Canvas)
{
    const QRect needed = Canvas.ClipRegion().boundingRect() &
                         QRect(0, 0, std::max(0, Width()), std::max(0, Height()));
    if (needed.isEmpty())
        return;
    if (FSurfaceType == stGradientFill)
        EnsureGradient(needed);
    const QImage* tile = SurfaceTile();
    if (!tile)
        return;
    QPainter& p = Canvas.Painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (FSurfaceType == stGradientFill) {
        // The gradient is one tile the size of the object, built where it shows.
        p.drawImage(m_gradientArea.topLeft(), *tile);
    } else {
        // Tiles from the object's corner; a texture's scaled by the zoom as
        // the object is, so they repeat where the printed ones do.
        QBrush brush(*tile);
        if (FSurfaceType == stBrushImage && Zoom != 1.0f)
            brush.setTransform(QTransform::fromScale(double(Zoom), double(Zoom)));
        p.setPen(Qt::NoPen);
        p.setBrushOrigin(0, 0);
        p.fillRect(needed, brush);
    }
    p.restore();
}

// --- On paper -----------------------------------------------------------------------

void TSuperShape::PrintSurface(const TSheetPlace& Place)
{
    if (FSurfaceType == stGradientFill) {
        PrintGradient(Place);
        return;
    }
    if (FSurfaceType == stBrushPattern && !m_solid.isNull())
        PrintTiles(Place, m_solid, true);
    else if (FSurfaceType == stBrushImage && !m_texture.isNull())
        PrintTiles(Place, m_texture, false);
}

void TSuperShape::PrintTiles(const TSheetPlace& Place, const QImage& Tile, bool Solid)
{
    qm::TReport& Report = Place.Report();
    const QRect dev = Place.DeviceRect(Width(), Height());
    const int tw = qm::ClampCoord(qm::Round(Tile.width() * double(Place.ScaleX())));
    const int th = qm::ClampCoord(qm::Round(Tile.height() * double(Place.ScaleY())));
    if (tw <= 0 || th <= 0 || dev.isEmpty())
        return;
    const std::int64_t a = dev.left(), b = dev.top();
    const std::int64_t w = dev.width(), h = dev.height();
    // Only tiles on the sheet can show.
    const std::int64_t pageW = std::int64_t(std::ceil(Report.PageWidth() * Report.XDPI()));
    const std::int64_t pageH = std::int64_t(std::ceil(Report.PageHeight() * Report.YDPI()));
    const std::int64_t nx = (w + tw - 1) / tw, ny = (h + th - 1) / th;
    const std::int64_t ix0 = std::clamp<std::int64_t>(-a / tw, 0, nx);
    const std::int64_t iy0 = std::clamp<std::int64_t>(-b / th, 0, ny);
    const std::int64_t ix1 = std::clamp<std::int64_t>((pageW - a + tw - 1) / tw, ix0, nx);
    const std::int64_t iy1 = std::clamp<std::int64_t>((pageH - b + th - 1) / th, iy0, ny);
    if (ix1 <= ix0 || iy1 <= iy0)
        return;
    const std::int64_t ux = Place.UnprintableX(), uy = Place.UnprintableY();
    if (Solid) {
        // A solid block tiled is the block's colour over the tiles' extent.
        Report.SetBrush(FBackColor, qm::TBrushStyle::bsSolid);
        Report.FillRectPixels(qm::ClampCoord(a + ix0 * tw - ux), qm::ClampCoord(b + iy0 * th - uy),
                              qm::ClampCoord(a + ix1 * tw - ux), qm::ClampCoord(b + iy1 * th - uy));
        return;
    }
    const double xr = Report.XDPI(), yr = Report.YDPI();
    const TGBasePanel* panel = Panel();
    const bool preview = panel && panel->PreviewMode;
    const std::int64_t count = (ix1 - ix0) * (iy1 - iy0);
    if (!preview && count <= kMaxPrintedTiles) {
        for (std::int64_t iy = iy0; iy < iy1; ++iy)
            for (std::int64_t ix = ix0; ix < ix1; ++ix) {
                const double x = double(a + ix * tw - ux), y = double(b + iy * th - uy);
                Report.StretchBitmap(x / xr, y / yr, (x + tw) / xr, (y + th) / yr, Tile);
            }
        return;
    }
    // One work bitmap for the visible tiles, drawn once: what a preview does,
    // and what keeps a tiny texture on a large shape from becoming thousands
    // of pictures. It is capped in pixels; beyond the cap it is composed at
    // a lower resolution and stretched.
    const std::int64_t vx0 = std::max<std::int64_t>(0, ix0 * tw),
                       vy0 = std::max<std::int64_t>(0, iy0 * th);
    const std::int64_t vx1 = std::min<std::int64_t>(w, ix1 * tw),
                       vy1 = std::min<std::int64_t>(h, iy1 * th);
    if (vx1 <= vx0 || vy1 <= vy0)
        return;
    const double pixels = double(vx1 - vx0) * double(vy1 - vy0);
    const double s = pixels > double(kMaxPrintBitmapPixels)
                         ? std::sqrt(double(kMaxPrintBitmapPixels) / pixels)
                         : 1.0;
    const int bw = std::max(1, int(std::ceil((vx1 - vx0) * s)));
    const int bh = std::max(1, int(std::ceil((vy1 - vy0) * s)));
    QImage work(bw, bh, QImage::Format_ARGB32_Premultiplied);
    if (work.isNull())
        return;
    work.fill(Qt::transparent);
    {
        QPainter p(&work);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.scale(s, s);
        p.translate(-double(vx0), -double(vy0));
        QBrush brush(Tile);
        brush.setTransform(
            QTransform::fromScale(double(tw) / Tile.width(), double(th) / Tile.height()));
        p.setBrushOrigin(0, 0);
        p.fillRect(QRectF(double(vx0), double(vy0), double(vx1 - vx0), double(vy1 - vy0)), brush);
    }
    const double x = double(a + vx0 - ux), y = double(b + vy0 - uy);
    Report.StretchBitmap(x / xr, y / yr, (x + double(vx1 - vx0)) / xr, (y + double(vy1 - vy0)) / yr,
                         work);
}

void TSuperShape::PrintGradient(const TSheetPlace& Place)
{
    qm::TReport& Report = Place.Report();
    const QRect dev = Place.DeviceRect(Width(), Height());
    if (dev.isEmpty())
        return;
    Report.SetPen(qm::clBlack, qm::TPenStyle::psSolid, -1, qm::TPenMode::pmCopy);
    // The same ramp as the screen's (RampFor), drawn differently: the screen
    // copies the bitmap built in the object's pixels, paper fills the device
    // rectangle at the printer's resolution, as one image a run shares among
    // its labels (or as 256 bands, SetSharedGradients). The ramp spans the
    // object's device rectangle, so it ends where the figure ends.
    const int W = qm::ClampCoord(std::int64_t(dev.width()) + 1);
    const int H = qm::ClampCoord(std::int64_t(dev.height()) + 1);
    const TRamp ramp = RampFor(FFillDirection, FBackColor, FGradientToColor);
    const int dx = dev.left() - Place.UnprintableX();
    const int dy = dev.top() - Place.UnprintableY();
    if (!s_sharedGradients) {
        for (int i = 0; i < 256; ++i) {
            const QRgb c = BandColor(ramp, i);
            Report.SetBrush(qm::RGBColor(qRed(c), qGreen(c), qBlue(c)), qm::TBrushStyle::bsSolid);
            if (ramp.Horizontal)
                Report.FillRectPixels(dx, dy + qm::MulDiv(i, H, 256), dx + W,
                                      dy + qm::MulDiv(i + 1, H, 256));
            else
                Report.FillRectPixels(dx + qm::MulDiv(i, W, 256), dy,
                                      dx + qm::MulDiv(i + 1, W, 256), dy + H);
        }
        return;
    }
    // Only the rows (columns) on the sheet are made and drawn; across the
    // ramp every pixel of a row is the same, so one pixel is stretched.
    const std::int64_t pageW = std::int64_t(std::ceil(Report.PageWidth() * Report.XDPI()));
    const std::int64_t pageH = std::int64_t(std::ceil(Report.PageHeight() * Report.YDPI()));
    const int extent = ramp.Horizontal ? H : W;
    const std::int64_t along = ramp.Horizontal ? dy : dx;
    const std::int64_t alongSheet = ramp.Horizontal ? pageH : pageW;
    const int first = int(std::clamp<std::int64_t>(-along, 0, extent));
    const int last = int(std::clamp<std::int64_t>(alongSheet - along, first, extent));
    const std::int64_t across = ramp.Horizontal ? dx : dy;
    const std::int64_t acrossSheet = ramp.Horizontal ? pageW : pageH;
    const std::int64_t from = std::max<std::int64_t>(across, 0);
    const std::int64_t to = std::min<std::int64_t>(across + (ramp.Horizontal ? W : H), acrossSheet);
    if (last <= first || to <= from)
        return;
    QByteArray key("gradient:");
    key += QByteArray::number(BandColor(ramp, 0)) + ',' + QByteArray::number(BandColor(ramp, 255)) +
           (ramp.Horizontal ? ",rows," : ",columns,") + QByteArray::number(extent) + ',' +
           QByteArray::number(first) + ',' + QByteArray::number(last);
    const QImage& image = Report.RunImages().Image(key, [&] {
        QImage made = ramp.Horizontal ? QImage(1, last - first, QImage::Format_RGB32)
                                      : QImage(last - first, 1, QImage::Format_RGB32);
        if (made.isNull())
            return made; // out of memory: the figure stays unfilled
        const std::vector<QRgb> line = BandLine(ramp, extent, first, last);
        for (int k = 0; k < last - first; ++k)
            made.setPixel(ramp.Horizontal ? 0 : k, ramp.Horizontal ? k : 0, line[std::size_t(k)]);
        return made;
    });
    if (image.isNull())
        return;
    const double xr = Report.XDPI(), yr = Report.YDPI();
    const double a0 = double(along + first), a1 = double(along + last);
    if (ramp.Horizontal)
        Report.StretchBitmap(double(from) / xr, a0 / yr, double(to) / xr, a1 / yr, image);
    else
        Report.StretchBitmap(a0 / xr, double(from) / yr, a1 / xr, double(to) / yr, image);
}

void TSuperShape::BoundsChanged()
{
    if (FSurfaceType == stGradientFill)
        BuildGradientBitmap();
    TGGraphicControl::BoundsChanged();
}
