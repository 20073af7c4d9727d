#pragma once
// TEmfPaintEngine: the paint engine of TEmfWriter. QPainter hands it every
// primitive untouched (it claims all features) and it writes EMF records in
// the writer's units (1/1200 inch), transformed by the painter's matrix:
//
// - shapes as paths (moves, lines and Bézier segments, figures closed),
//   filled with the path's fill rule (alternate or winding);
// - solid opaque brushes as brush objects; pens as geometric pens with
//   their width, caps, joins, miter limit and dashes, where the matrix keeps
//   circles round (otherwise, and for what a pen record cannot say, the
//   stroke's outline is filled instead);
// - gradients, textures, patterns and translucent colours as a bitmap of the
//   brush clipped to the shape (StretchDIBits, or AlphaBlend when it has
//   alpha);
// - clipping as clip paths; images as StretchDIBits or AlphaBlend under a
//   world transform; text as its glyphs' outlines (QPaintEngine's own text
//   path, which comes back through drawPath).
//
// Objects are created only when the pen or brush changes; a handle pair
// each for brushes and pens alternates, so the one selected is never the
// one deleted. Writing stops, and the picture is marked overflowed, once
// the records pass the byte limit.

#include <QBrush>
#include <QByteArray>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <QTransform>

namespace qm {

class TEmfPaintEngine : public QPaintEngine
{
public:
    // `units`: the picture's size in device units; `unitsPerInch` their size.
    TEmfPaintEngine(const QSize& units, int unitsPerInch, qint64 maxBytes);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    Type type() const override { return QPaintEngine::User; }

    // The whole metafile after end(); empty before, or when it overflowed.
    QByteArray Bytes() const { return m_finished; }

private:
    void Emit(const QByteArray& record);
    void SyncClip();
    void WritePath(const QPainterPath& device);
    void SetFillMode(Qt::FillRule rule);
    void SelectBrush(const QColor* color);         // null: the stock null brush
    void SelectPen(const QPen* pen, double width); // null: the stock null pen
    bool PenAsRecord(const QPen& pen, double* width) const;
    bool Opaque(const QBrush& brush) const;
    void Shape(const QPainterPath& logical, bool fill, bool stroke);
    void FillWithBrush(const QPainterPath& device, const QPainterPath& logical, const QBrush& brush,
                       bool logicalFill);
    void FillWithImage(const QPainterPath& device, const QPainterPath& logical, const QBrush& brush,
                       bool logicalFill);
    void Bitmap(const QImage& image, const QRectF& dest, const QTransform& world);
    QPainterPath StrokeOutline(const QPainterPath& logical, const QPen& pen) const;

    QSize m_units;
    int m_unitsPerInch;
    qint64 m_maxBytes;
    QByteArray m_records;
    QByteArray m_finished;
    qint64 m_count = 0;
    bool m_overflow = false;

    // The painter's state as last given.
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    double m_opacity = 1;
    QPainterPath m_clip; // device units
    bool m_hasClip = false;
    bool m_clipEnabled = false;
    bool m_clipDirty = false;

    // What the records have selected so far.
    int m_fillMode = 0;
    int m_miterLimit = 10;
    int m_brushHandle = 0; // 0: a stock object
    int m_penHandle = 0;
    QColor m_brushColor;
    QByteArray m_penKey;
};

} // namespace qm
