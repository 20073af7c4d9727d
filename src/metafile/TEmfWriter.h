#pragma once
// TEmfWriter: a paint device that keeps what is painted on it as an
// enhanced metafile (EMF) of our own writing, so that a picture drawn by Qt
// (an SVG through Qt's SVG renderer) is stored in a graphic kind every
// reader of label files knows and prints as vectors at any size.
//
// The device is the picture's size in units of 1/1200 inch; a painter on it
// paints into Bounds(). The records are written by TEmfPaintEngine; the
// header, written when the painter ends, names a reference device of 1200
// pixels per inch and the picture's frame in hundredths of a millimetre.
// A picture whose records grow past the byte limit given is dropped whole
// (Bytes() is empty), so the caller can keep another form of it.

#include <memory>
#include <QByteArray>
#include <QPaintDevice>
#include <QRectF>
#include <QSizeF>

namespace qm {

class TEmfPaintEngine;

class TEmfWriter : public QPaintDevice
{
public:
    static constexpr int UnitsPerInch = 1200;

    // A picture of `inches` (each side at least one unit, at most 300
    // inches), its metafile at most `maxBytes` long.
    TEmfWriter(const QSizeF& inches, qint64 maxBytes);
    ~TEmfWriter() override;
    TEmfWriter(const TEmfWriter&) = delete;
    TEmfWriter& operator=(const TEmfWriter&) = delete;

    QPaintEngine* paintEngine() const override;
    // Where a painter on this device paints the picture: (0, 0) to its size in units.
    QRectF Bounds() const;
    // The metafile once the painter has ended; empty while painting, when
    // nothing was painted yet, or when it grew past the limit.
    QByteArray Bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_units;
    std::unique_ptr<TEmfPaintEngine> m_engine;
};

} // namespace qm
