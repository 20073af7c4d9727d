#pragma once
// The drawing half of the metafile player, shared by the WMF and the EMF
// player: it holds the device context (TMetafileDC) with its SaveDC stack,
// maps logical coordinates through the world transform, the window and
// viewport and the picture's frame onto the target rectangle, and draws
// GDI's primitives through a QPainter (so screen, paper and preview show the
// same vectors). Shapes are built as paths in logical units, mapped to
// target coordinates and clamped there; while a path bracket is open they
// are collected into the current path instead of being drawn.
//
// The painter's state is saved on construction and restored on destruction;
// drawing is clipped to the target rectangle.

#include "metafile/MetafilePlayer.h"
#include "metafile/TMetafileDC.h"

#include <QPainter>
#include <QRectF>
#include <vector>

namespace qm {

class TMetafileCanvas
{
public:
    // `frame` is the part of device space that fills `target`: WMF frame
    // units (the placeable box or the file's window) or EMF reference-device
    // pixels. `wmf` selects WMF mapping (the file's window always maps onto
    // the viewport); `pixelsPerMm` gives the EMF reference device's
    // resolution for the fixed map modes.
    TMetafileCanvas(QPainter& painter, const QRectF& target, const QRectF& frame, bool wmf,
                    QSizeF pixelsPerMm = QSizeF(96 / 25.4, 96 / 25.4));
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    TMetafileDC& DC() { return m_dc; }
    // Device pixels to a screen pixel for hatch cells; empty: Qt's patterns.
    void SetHatchScale(const QSizeF& scale) { m_hatchScale = scale; }
    // Call after changing the map mode, window, viewport or world transform.
    void MappingChanged() { m_mappingValid = false; }

    void SaveDC();
    // Negative: that many levels back; positive: back to that saved level.
    void RestoreDC(int which);

    // Logical coordinates to target coordinates.
    const QTransform& Transform();
    QPointF Map(const QPointF& p) { return Transform().map(p); }
    // The scale of one logical unit along x, along y and on average.
    double ScaleX();
    double ScaleY();
    double Scale();

    // ---- Lines and shapes (logical units) ----
    void MoveTo(const QPointF& p);
    void LineTo(const QPointF& p);
    void Polyline(const std::vector<QPointF>& points);
    void PolylineTo(const std::vector<QPointF>& points);
    void PolyBezier(const std::vector<QPointF>& points);
    void PolyBezierTo(const std::vector<QPointF>& points);
    void Polygon(const std::vector<QPointF>& points);
    // `counts` splits `points` into figures; their sum is at most the size.
    void PolyPolygon(const std::vector<QPointF>& points, const std::vector<int>& counts);
    void PolyPolyline(const std::vector<QPointF>& points, const std::vector<int>& counts);
    void PolyDraw(const std::vector<QPointF>& points, const std::vector<quint8>& types);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, const QSizeF& corner);
    void Ellipse(const QRectF& box);
    enum class TArcKind
    {
        Arc,
        ArcTo,
        Chord,
        Pie
    };
    void Arc(TArcKind kind, const QRectF& box, const QPointF& start, const QPointF& end);
    void AngleArc(const QPointF& centre, double radius, double startDeg, double sweepDeg);
    void SetPixel(const QPointF& p, const QColor& color);

    // ---- Paths ----
    void BeginPath();
    void EndPath() { m_pathOpen = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath() { DrawCurrentPath(true, false); }
    void StrokePath() { DrawCurrentPath(false, true); }
    void StrokeAndFillPath() { DrawCurrentPath(true, true); }
    void SelectClipPath(int mode);

    // ---- Clipping ----
    void IntersectClipRect(const QRectF& box);
    void ExcludeClipRect(const QRectF& box);
    // A region in logical units (WMF) or device units (EMF; `device` true);
    // an empty path with RGN_COPY removes the clip.
    void SelectClipRegion(const QPainterPath& region, int mode, bool device);
    void OffsetClip(const QPointF& logicalOffset);

    // ---- Regions ----
    void FillRegion(const QPainterPath& region, const TMetafileBrush& brush, bool device);
    void FrameRegion(const QPainterPath& region, const TMetafileBrush& brush, const QSizeF& size,
                     bool device);
    void InvertRegion(const QPainterPath& region, bool device);

    // ---- Text (TMetafileCanvas_Text.cpp) ----
    // `dx`: advances in logical units, one a character, or empty;
    // `box`: the ExtTextOut rectangle in logical units, or null.
    void Text(const QPointF& reference, const QString& text, const std::vector<double>& dx,
              int options, const QRectF& box);
    // 8-bit text in the selected font's character set; `bytesPerChar`, when
    // given, gets how many bytes each UTF-16 unit of the result came from.
    QString DecodeText(QByteArrayView bytes, std::vector<int>* bytesPerChar = nullptr) const;
    // The same for a given character set (a font's face name is in its own).
    static QString DecodeText(QByteArrayView bytes, int charset,
                              std::vector<int>* bytesPerChar = nullptr);
    // Advances given a byte, summed to one a UTF-16 unit of decoded text.
    static std::vector<double> MergeAdvances(const std::vector<double>& perByte,
                                             const std::vector<int>& bytesPerChar);

    // ---- Bitmaps (TMetafileCanvas_Bitmaps.cpp) ----
    // Draws `source` (a part of `image`, in image pixels from its top-left)
    // into `dest` (logical units; negative sizes mirror) with a ternary
    // raster operation. A null image draws with the brush alone (PatBlt).
    void Blit(const QImage& image, const QRectF& source, const QRectF& dest, quint32 rop);
    // Alpha blending: constant alpha 0-255, per-pixel alpha when the image has it.
    void AlphaBlend(const QImage& image, const QRectF& source, const QRectF& dest, int alpha);
    // Counts decoded bitmap pixels against the picture's budget; false when spent.
    bool SpendPixels(qint64 pixels);
    qint64 PixelsSpent() const { return m_pixelsSpent; }
    // Decoded bitmaps of `data` (the bytes being played) are kept in
    // `store` from now on.
    void KeepBitmaps(const TBitmapStore& store, QByteArrayView data);
    // The bitmap whose header and bits sit at `info` and `bits`, read with
    // `usage` and `keepAlpha`: from the store when one is kept (its pixels
    // still counted against the budget), else decoded by `decode`.
    QImage KeptBitmap(QByteArrayView info, QByteArrayView bits, int usage, bool keepAlpha,
                      const std::function<QImage()>& decode);

private:
    // Adds to the open path, or fills and strokes a shape.
    void Shape(const QPainterPath& logical, bool fill, bool stroke);
    void DrawDevice(const QPainterPath& device, bool fill, bool stroke);
    void DrawCurrentPath(bool fill, bool stroke);
    QPainterPath ToDevice(const QPainterPath& logical);
    // Target coordinates kept within m_clampBox.
    QPointF Clamped(const QPointF& p) const;
    void ClampPath(QPainterPath* path) const;
    QPen MakePen();
    QBrush MakeBrush(const TMetafileBrush& brush) const;
    void FillWithBrush(const QPainterPath& device, const TMetafileBrush& brush);
    void ApplyClip();
    void SetClip(const QPainterPath& device, int mode);
    QPainterPath RegionToDevice(const QPainterPath& region, bool device);
    void BeginRop2();
    bool RasterDevice() const;
    // Text with glyphs of a colour font drawn with its baseline from `at` on
    // a device that keeps text as text: the colour runs as pictures at the
    // device's resolution, the others as text. False when `s` has none.
    bool DrawColourText(const QPointF& at, const QString& s, const QFont& font);

    QPainter& m_painter;
    QRectF m_target;
    QRectF m_clampBox; // the target and a wide margin: what is drawn stays inside
    QTransform m_base; // the caller's painter transform
    QTransform m_deviceToTarget;
    QSizeF m_pixelsPerMm;
    bool m_wmf = false;
    TMetafileDC m_dc;
    std::vector<TMetafileDC> m_saved;
    QTransform m_transform;
    bool m_mappingValid = false;

    bool m_pathOpen = false;
    QPainterPath m_path; // target coordinates
    qint64 m_pixelsSpent = 0;
    QSizeF m_hatchScale;
    const TBitmapStore* m_bitmaps = nullptr;
    QByteArrayView m_data; // the bytes the kept bitmaps are named within
};

} // namespace qm
