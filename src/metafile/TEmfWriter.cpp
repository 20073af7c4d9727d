#include "metafile/TEmfWriter.h"

#include "metafile/TEmfPaintEngine.h"

#include <algorithm>
#include <cmath>
#include <QImage>

namespace qm {

namespace {

constexpr double kMaxInches = 300;

int Units(double inches)
{
    if (!(inches > 0))
        return 1;
    return int(std::max(1L, std::lround(std::min(inches, kMaxInches) * TEmfWriter::UnitsPerInch)));
}

// Fonts are sized at the resolution Qt's images have, so text given in
// points keeps the size it has when Qt draws the same picture on an image.
int FontDpi()
{
    static const int dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiX();
    return dpi;
}

} // namespace

TEmfWriter::TEmfWriter(const QSizeF& inches, qint64 maxBytes)
    : m_units(Units(inches.width()), Units(inches.height())),
      m_engine(std::make_unique<TEmfPaintEngine>(m_units, UnitsPerInch, maxBytes))
{
}

TEmfWriter::~TEmfWriter() = default;

QPaintEngine* TEmfWriter::paintEngine() const
{
    return m_engine.get();
}

QRectF TEmfWriter::Bounds() const
{
    return QRectF(0, 0, m_units.width(), m_units.height());
}

QByteArray TEmfWriter::Bytes() const
{
    return m_engine->isActive() ? QByteArray() : m_engine->Bytes();
}

int TEmfWriter::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_units.width();
    case PdmHeight:
        return m_units.height();
    case PdmWidthMM:
        return int(std::lround(m_units.width() * 25.4 / UnitsPerInch));
    case PdmHeightMM:
        return int(std::lround(m_units.height() * 25.4 / UnitsPerInch));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return FontDpi();
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace qm
