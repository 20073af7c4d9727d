#include "metafile/TEmfPaintEngine.h"

#include "metafile/EmfRecordTypes.h"
#include "metafile/TMetafileDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <vector>

namespace qm {

namespace {

constexpr quint32 kNullBrush = 0x80000005;
constexpr quint32 kNullPen = 0x80000008;
// Points in one record: well within what readers take.
constexpr int kMaxRecordPoints = 1 << 16;
// Bitmaps of brushes: their resolution (gradients are smooth and drawn
// smoothly scaled; the clip path gives the sharp edge), and at most this
// many pixels.
constexpr double kBrushImagePerInch = 72;
constexpr qint64 kMaxBrushImagePixels = qint64(4) * 1024 * 1024;
constexpr qint64 kMaxImagePixels = qint64(16) * 1024 * 1024;
// Coordinates are kept within what a 32-bit record holds with room to spare.
constexpr double kMaxCoord = 1 << 28;

// One record, assembled little-endian; its size is set when it is taken.
class TRecord
{
public:
    explicit TRecord(quint32 type)
    {
        U32(type);
        U32(0);
    }
    TRecord& U32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    TRecord& I32(qint64 v)
    {
        return U32(quint32(qint32(std::clamp<qint64>(v, INT32_MIN, INT32_MAX))));
    }
    TRecord& I16(int v)
    {
        const quint16 u = quint16(qint16(std::clamp(v, -32768, 32767)));
        m_bytes.append(char(u & 0xFF));
        m_bytes.append(char(u >> 8));
        return *this;
    }
    TRecord& F32(double v)
    {
        const float f = std::isfinite(v) ? float(v) : 0.0f;
        quint32 bits = 0;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    TRecord& Rect(const QRect& r)
    {
        return I32(r.left()).I32(r.top()).I32(r.right()).I32(r.bottom());
    }
    TRecord& XForm(const QTransform& t)
    {
        return F32(t.m11()).F32(t.m12()).F32(t.m21()).F32(t.m22()).F32(t.dx()).F32(t.dy());
    }
    TRecord& Bytes(const QByteArray& b)
    {
        m_bytes.append(b);
        return *this;
    }
    qsizetype Size() const { return m_bytes.size(); }
    QByteArray Take()
    {
        while (m_bytes.size() % 4)
            m_bytes.append('\0');
        const quint32 size = quint32(m_bytes.size());
        for (int i = 0; i < 4; ++i)
            m_bytes[4 + i] = char((size >> (8 * i)) & 0xFF);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
};

quint32 ColorRef(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

// A coordinate or length within what a record holds; what is not a number is 0.
double Held(double v)
{
    return std::isfinite(v) ? std::clamp(v, -kMaxCoord, kMaxCoord) : (v > 0 ? kMaxCoord : v < 0 ? -kMaxCoord : 0.0);
}

QPoint Rounded(const QPointF& p)
{
    return QPoint(int(std::lround(Held(p.x()))), int(std::lround(Held(p.y()))));
}

// The whole pixels a rectangle touches.
QRect Covering(const QRectF& r)
{
    const int left = int(std::floor(Held(r.left()))), top = int(std::floor(Held(r.top())));
    const int right = int(std::ceil(Held(r.right()))), bottom = int(std::ceil(Held(r.bottom())));
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

// Bounds as records give them: both corners inclusive.
QRect Bounds(const QRectF& r)
{
    return QRect(QPoint(int(std::floor(Held(r.left()))), int(std::floor(Held(r.top())))),
                 QPoint(int(std::ceil(Held(r.right()))), int(std::ceil(Held(r.bottom())))));
}

// Whether the matrix keeps circles circles: a rotation, a uniform scale and
// perhaps a mirror, so that one pen width holds in every direction.
bool Conformal(const QTransform& t)
{
    if (t.type() > QTransform::TxRotate)
        return false;
    const double tolerance = 1e-6 * std::max({std::abs(t.m11()), std::abs(t.m12()), 1e-12});
    return (std::abs(t.m11() - t.m22()) <= tolerance && std::abs(t.m12() + t.m21()) <= tolerance) ||
           (std::abs(t.m11() + t.m22()) <= tolerance && std::abs(t.m12() - t.m21()) <= tolerance);
}

// A DIB of an image: a BITMAPINFOHEADER and rows bottom-up, 24 bits for an
// opaque image, 32 bits of premultiplied BGRA for one with alpha.
void AppendDib(const QImage& source, bool alpha, QByteArray* info, QByteArray* bits)
{
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const int bpp = alpha ? 32 : 24;
    const qsizetype stride = (qsizetype(w) * bpp / 8 + 3) / 4 * 4;
    QByteArray b;
    const auto put32 = [&b](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    put32(40), put32(quint32(w)), put32(quint32(h));
    b.append(char(1)), b.append(char(0)), b.append(char(bpp)), b.append(char(0));
    put32(0), put32(quint32(stride * h)), put32(0), put32(0), put32(0), put32(0);
    *info = b;
    bits->resize(stride * h);
    std::fill(bits->begin(), bits->end(), '\0');
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* out = bits->data() + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            *out++ = char(qBlue(p));
            *out++ = char(qGreen(p));
            *out++ = char(qRed(p));
            if (alpha)
                *out++ = char(qAlpha(p));
        }
    }
}

bool HasAlpha(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

TEmfPaintEngine::TEmfPaintEngine(const QSize& units, int unitsPerInch, qint64 maxBytes)
    : QPaintEngine(QPaintEngine::AllFeatures), m_units(units), m_unitsPerInch(unitsPerInch),
      m_maxBytes(maxBytes)
{
}

bool TEmfPaintEngine::begin(QPaintDevice*)
{
    m_records.clear();
    m_finished.clear();
    m_count = 0;
    m_overflow = false;
    m_transform = QTransform();
    m_pen = QPen();
    m_brush = QBrush();
    m_opacity = 1;
    m_hasClip = m_clipEnabled = m_clipDirty = false;
    m_clip = QPainterPath();
    m_fillMode = 0;
    m_miterLimit = 10;
    m_brushHandle = m_penHandle = 0;
    m_penKey.clear();
    // Gaps of dashes and hatches stay clear.
    Emit(TRecord(EmrSetBkMode).U32(1).Take());
    return true;
}

bool TEmfPaintEngine::end()
{
    Emit(TRecord(EmrEof).U32(0).U32(16).U32(20).Take());
    if (m_overflow)
        return true;
    const QRect frameUnits(0, 0, m_units.width(), m_units.height());
    const auto hundredthsMm = [this](int units) {
        return qint64(std::llround(units * 2540.0 / m_unitsPerInch));
    };
    // A reference device of US Letter at the units' resolution.
    const qint64 deviceW = qint64(m_unitsPerInch) * 17 / 2, deviceH = qint64(m_unitsPerInch) * 11;
    TRecord header(EmrHeader);
    header.I32(0).I32(0).I32(frameUnits.width() - 1).I32(frameUnits.height() - 1);
    header.I32(0)
        .I32(0)
        .I32(hundredthsMm(frameUnits.width()))
        .I32(hundredthsMm(frameUnits.height()));
    header.U32(0x464D4520).U32(0x10000);
    header.U32(0).U32(0); // bytes and records, set below
    header.U32(5);        // handles (16 bits) and the reserved word: stock, two brushes, two pens
    header.U32(0).U32(0).U32(0);
    header.I32(deviceW).I32(deviceH).I32(216).I32(279);
    header.U32(0).U32(0).U32(0);
    header.I32(215900).I32(279400);
    QByteArray all = header.Take() + m_records;
    const quint32 bytes = quint32(all.size());
    const quint32 records = quint32(m_count + 1);
    for (int i = 0; i < 4; ++i) {
        all[48 + i] = char((bytes >> (8 * i)) & 0xFF);
        all[52 + i] = char((records >> (8 * i)) & 0xFF);
    }
    m_finished = all;
    m_records.clear();
    return true;
}

void TEmfPaintEngine::Emit(const QByteArray& record)
{
    if (m_overflow)
        return;
    m_records.append(record);
    ++m_count;
    if (m_records.size() > m_maxBytes) {
        m_overflow = true;
        m_records.clear();
    }
}

// ---- State ---------------------------------------------------------------------

void TEmfPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyBrushOrigin)
        m_brushOrigin = state.brushOrigin();
    if (flags & DirtyOpacity)
        m_opacity = std::isfinite(state.opacity()) ? std::clamp(state.opacity(), 0.0, 1.0) : 1.0;
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath logical;
        if (flags & DirtyClipPath) {
            logical = state.clipPath();
        } else {
            logical.addRegion(state.clipRegion());
        }
        const QPainterPath device = m_transform.map(logical);
        switch (state.clipOperation()) {
        case Qt::NoClip:
            m_hasClip = false;
            m_clip = QPainterPath();
            break;
        case Qt::ReplaceClip:
            m_clip = device;
            m_hasClip = true;
            break;
        case Qt::IntersectClip:
            m_clip = m_hasClip ? m_clip.intersected(device) : device;
            m_hasClip = true;
            break;
        }
        m_clipEnabled = m_hasClip;
        m_clipDirty = true;
    }
    if (flags & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        m_clipDirty = true;
    }
}

void TEmfPaintEngine::SyncClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    if (!m_clipEnabled || !m_hasClip) {
        Emit(TRecord(EmrExtSelectClipRgn).U32(0).U32(Gdi::RgnCopy).Take());
        return;
    }
    SetFillMode(m_clip.fillRule());
    WritePath(m_clip);
    Emit(TRecord(EmrSelectClipPath).U32(Gdi::RgnCopy).Take());
}

void TEmfPaintEngine::SetFillMode(Qt::FillRule rule)
{
    const int mode = rule == Qt::WindingFill ? Gdi::Winding : Gdi::Alternate;
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    Emit(TRecord(EmrSetPolyFillMode).U32(quint32(mode)).Take());
}

void TEmfPaintEngine::SelectBrush(const QColor* color)
{
    if (!color) {
        if (m_brushHandle != 0) {
            Emit(TRecord(EmrSelectObject).U32(kNullBrush).Take());
            Emit(TRecord(EmrDeleteObject).U32(quint32(m_brushHandle)).Take());
            m_brushHandle = 0;
        }
        return;
    }
    if (m_brushHandle != 0 && m_brushColor == *color)
        return;
    const int handle = m_brushHandle == 1 ? 2 : 1;
    Emit(TRecord(EmrCreateBrushIndirect)
             .U32(quint32(handle))
             .U32(0)
             .U32(ColorRef(*color))
             .U32(0)
             .Take());
    Emit(TRecord(EmrSelectObject).U32(quint32(handle)).Take());
    if (m_brushHandle != 0)
        Emit(TRecord(EmrDeleteObject).U32(quint32(m_brushHandle)).Take());
    m_brushHandle = handle;
    m_brushColor = *color;
}

void TEmfPaintEngine::SelectPen(const QPen* pen, double width)
{
    if (!pen) {
        if (m_penHandle != 0) {
            Emit(TRecord(EmrSelectObject).U32(kNullPen).Take());
            Emit(TRecord(EmrDeleteObject).U32(quint32(m_penHandle)).Take());
            m_penHandle = 0;
        }
        return;
    }
    quint32 style = Gdi::PsGeometric;
    switch (pen->capStyle()) {
    case Qt::SquareCap:
        style |= Gdi::PsEndcapSquare;
        break;
    case Qt::FlatCap:
        style |= Gdi::PsEndcapFlat;
        break;
    default:
        break; // round
    }
    switch (pen->joinStyle()) {
    case Qt::BevelJoin:
        style |= Gdi::PsJoinBevel;
        break;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin:
        style |= Gdi::PsJoinMiter;
        break;
    default:
        break; // round
    }
    TRecord record(EmrExtCreatePen);
    std::vector<quint32> dashes;
    if (pen->style() != Qt::SolidLine) {
        style |= Gdi::PsUserStyle;
        for (qreal d : pen->dashPattern())
            dashes.push_back(quint32(std::max<qint64>(1, std::llround(Held(d * width)))));
    }
    const quint32 w = quint32(std::max<qint64>(1, std::llround(Held(width))));
    const QColor color = pen->color();
    // The key: what makes two pens the same record.
    TRecord key(0);
    key.U32(style).U32(w).U32(ColorRef(color));
    for (quint32 d : dashes)
        key.U32(d);
    const QByteArray k = key.Take();
    if ((style & Gdi::PsJoinMiter) && m_miterLimit != int(pen->miterLimit())) {
        m_miterLimit = int(pen->miterLimit());
        Emit(TRecord(EmrSetMiterLimit).U32(quint32(m_miterLimit)).Take());
    }
    if (m_penHandle != 0 && k == m_penKey)
        return;
    const int handle = m_penHandle == 3 ? 4 : 3;
    record.U32(quint32(handle)).U32(0).U32(0).U32(0).U32(0);
    record.U32(style).U32(w).U32(0).U32(ColorRef(color)).U32(0).U32(quint32(dashes.size()));
    for (quint32 d : dashes)
        record.U32(d);
    Emit(record.Take());
    Emit(TRecord(EmrSelectObject).U32(quint32(handle)).Take());
    if (m_penHandle != 0)
        Emit(TRecord(EmrDeleteObject).U32(quint32(m_penHandle)).Take());
    m_penHandle = handle;
    m_penKey = k;
}

// ---- Paths -----------------------------------------------------------------------

void TEmfPaintEngine::WritePath(const QPainterPath& device)
{
    Emit(TRecord(EmrBeginPath).Take());
    std::vector<QPoint> points;
    bool curves = false;
    const auto flush = [&]() {
        if (points.empty())
            return;
        bool small = true;
        QRect box;
        for (const QPoint& p : points) {
            small = small && p.x() >= -32768 && p.x() <= 32767 && p.y() >= -32768 && p.y() <= 32767;
            box |= QRect(p, QSize(1, 1));
        }
        TRecord r(curves ? (small ? EmrPolyBezierTo16 : EmrPolyBezierTo)
                         : (small ? EmrPolylineTo16 : EmrPolylineTo));
        r.Rect(box.adjusted(0, 0, -1, -1)).U32(quint32(points.size()));
        for (const QPoint& p : points) {
            if (small)
                r.I16(p.x()).I16(p.y());
            else
                r.I32(p.x()).I32(p.y());
        }
        Emit(r.Take());
        points.clear();
    };
    QPoint start;
    QPoint last;
    bool figure = false;
    const auto closeIfBack = [&]() {
        if (figure && last == start) {
            flush();
            Emit(TRecord(EmrCloseFigure).Take());
        }
    };
    const int n = device.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = device.elementAt(i);
        if (e.isMoveTo()) {
            flush();
            closeIfBack();
            start = last = Rounded(e);
            figure = false;
            Emit(TRecord(EmrMoveToEx).I32(start.x()).I32(start.y()).Take());
        } else if (e.isLineTo()) {
            if (curves)
                flush();
            curves = false;
            last = Rounded(e);
            points.push_back(last);
            figure = true;
        } else if (e.isCurveTo() && i + 2 < n) {
            if (!curves)
                flush();
            curves = true;
            points.push_back(Rounded(e));
            points.push_back(Rounded(device.elementAt(i + 1)));
            last = Rounded(device.elementAt(i + 2));
            points.push_back(last);
            figure = true;
            i += 2;
        }
        if (int(points.size()) >= kMaxRecordPoints)
            flush();
    }
    flush();
    closeIfBack();
    Emit(TRecord(EmrEndPath).Take());
}

bool TEmfPaintEngine::Opaque(const QBrush& brush) const
{
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 && m_opacity >= 1.0;
}

// Whether the pen can be written as a pen record, and its width in units.
bool TEmfPaintEngine::PenAsRecord(const QPen& pen, double* width) const
{
    if (!Opaque(pen.brush()) || !Conformal(m_transform))
        return false;
    const double scale = std::sqrt(std::abs(m_transform.determinant()));
    // A cosmetic pen is as wide as on a 100 % screen.
    *width = pen.isCosmetic() ? std::max(1.0, pen.widthF()) * m_unitsPerInch / 96.0
                              : pen.widthF() * scale;
    if (!(*width >= 1) || *width > kMaxCoord)
        return false;
    if ((pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin) &&
        (pen.miterLimit() != std::floor(pen.miterLimit()) || pen.miterLimit() < 1 ||
         pen.miterLimit() > 100))
        return false;
    if (pen.style() != Qt::SolidLine) {
        // Dashes the player and other readers draw as Qt does: an even count
        // from the start, ends cut square.
        const QList<qreal> dashes = pen.dashPattern();
        if (pen.style() == Qt::NoPen || dashes.isEmpty() || dashes.size() % 2 ||
            dashes.size() > 16 || pen.dashOffset() != 0 || pen.capStyle() == Qt::RoundCap ||
            pen.capStyle() == Qt::SquareCap)
            return false;
    }
    return true;
}

QPainterPath TEmfPaintEngine::StrokeOutline(const QPainterPath& logical, const QPen& pen) const
{
    QPainterPathStroker stroker(pen);
    if (pen.isCosmetic()) {
        // Cosmetic widths are device widths: stroked after the transform.
        stroker.setWidth(std::max(1.0, pen.widthF()) * m_unitsPerInch / 96.0);
        return stroker.createStroke(m_transform.map(logical));
    }
    return m_transform.map(stroker.createStroke(logical));
}

void TEmfPaintEngine::Shape(const QPainterPath& logical, bool fill, bool stroke)
{
    if (m_overflow || logical.isEmpty())
        return;
    fill = fill && m_brush.style() != Qt::NoBrush;
    stroke = stroke && m_pen.style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    SyncClip();
    const QPainterPath device = m_transform.map(logical);
    double width = 0;
    const bool penRecord = stroke && PenAsRecord(m_pen, &width);
    if (fill && penRecord && Opaque(m_brush)) {
        const QColor color = m_brush.color();
        SelectBrush(&color);
        SelectPen(&m_pen, width);
        SetFillMode(device.fillRule());
        WritePath(device);
        Emit(TRecord(EmrStrokeAndFillPath).Rect(Bounds(device.boundingRect())).Take());
        return;
    }
    if (fill)
        FillWithBrush(device, logical, m_brush, true);
    if (!stroke)
        return;
    if (penRecord) {
        SelectBrush(nullptr);
        SelectPen(&m_pen, width);
        WritePath(device);
        Emit(TRecord(EmrStrokePath).Rect(Bounds(device.boundingRect())).Take());
        return;
    }
    QPainterPath outline = StrokeOutline(logical, m_pen);
    outline.setFillRule(Qt::WindingFill);
    FillWithBrush(outline, QPainterPath(), m_pen.brush(), false);
}

// Fills a device-unit path: with a brush record when the brush is solid
// and opaque, otherwise with a bitmap of the brush clipped to the path.
// `logical` is the path before the transform when the brush is the fill's
// (gradients are laid out in those coordinates); empty for stroke outlines.
void TEmfPaintEngine::FillWithBrush(const QPainterPath& device, const QPainterPath& logical,
                                    const QBrush& brush, bool logicalFill)
{
    if (Opaque(brush)) {
        const QColor color = brush.color();
        SelectBrush(&color);
        SelectPen(nullptr, 0);
        SetFillMode(device.fillRule());
        WritePath(device);
        Emit(TRecord(EmrFillPath).Rect(Bounds(device.boundingRect())).Take());
        return;
    }
    FillWithImage(device, logical, brush, logicalFill);
}

void TEmfPaintEngine::FillWithImage(const QPainterPath& device, const QPainterPath& logical,
                                    const QBrush& brush, bool logicalFill)
{
    QRectF visible(0, 0, m_units.width(), m_units.height());
    if (m_clipEnabled && m_hasClip)
        visible &= m_clip.boundingRect();
    QRectF box = device.boundingRect().intersected(visible);
    if (box.isEmpty() || brush.style() == Qt::NoBrush)
        return;
    box = QRectF(Covering(box));
    QImage image;
    if (brush.style() == Qt::SolidPattern) {
        // A translucent colour: one pixel stretched over the shape.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(brush.color());
    } else {
        double perUnit = kBrushImagePerInch / m_unitsPerInch;
        const double pixels = box.width() * perUnit * box.height() * perUnit;
        if (pixels > double(kMaxBrushImagePixels))
            perUnit *= std::sqrt(double(kMaxBrushImagePixels) / pixels);
        const int w = std::max(1, int(std::ceil(box.width() * perUnit)));
        const int h = std::max(1, int(std::ceil(box.height() * perUnit)));
        // A brush without transparent parts is kept without alpha, on white
        // that the clip hides: a quarter smaller.
        bool opaque =
            brush.style() == Qt::TexturePattern && !brush.textureImage().hasAlphaChannel();
        if (const QGradient* g = brush.gradient()) {
            opaque = true;
            for (const QGradientStop& stop : g->stops())
                opaque = opaque && stop.second.alpha() == 255;
        }
        image = QImage(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.fill(opaque ? Qt::white : Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QTransform toImage = QTransform::fromTranslate(-box.left(), -box.top()) *
                                   QTransform::fromScale(w / box.width(), h / box.height());
        // The brush laid out in the painter's coordinates (a stroke's outline
        // is taken back into them), over the shape and a little beyond: the
        // clip path gives the edge.
        const bool inLogical = logicalFill || m_transform.isInvertible();
        const QTransform full = (inLogical ? m_transform : QTransform()) * toImage;
        const QPainterPath shape = logicalFill ? logical
                                   : inLogical ? m_transform.inverted().map(device)
                                               : device;
        p.setTransform(full);
        p.setBrushOrigin(inLogical ? m_brushOrigin : QPointF());
        p.fillPath(shape, brush);
        const double scale = std::sqrt(std::abs(full.determinant()));
        if (scale > 0)
            p.strokePath(shape, QPen(brush, 3 / scale));
        p.end();
    }
    SetFillMode(device.fillRule());
    Emit(TRecord(EmrSaveDc).Take());
    WritePath(device);
    Emit(TRecord(EmrSelectClipPath).U32(Gdi::RgnAnd).Take());
    Bitmap(image, box, QTransform());
    Emit(TRecord(EmrRestoreDc).I32(-1).Take());
}

// An image drawn into a rectangle of whole logical units, which the world
// transform given (the one the records have set) maps onto units; through
// the opacity.
void TEmfPaintEngine::Bitmap(const QImage& source, const QRectF& dest, const QTransform& world)
{
    QImage image = source;
    if (qint64(image.width()) * image.height() > kMaxImagePixels)
        image = image.scaled(QSize(4096, 4096), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        return;
    const bool alpha = HasAlpha(image);
    QByteArray info, bits;
    AppendDib(image, alpha, &info, &bits);
    const QRect d = Covering(dest);
    const QRect bounds = Bounds(world.mapRect(QRectF(d)));
    const int constantAlpha = int(std::lround(m_opacity * 255));
    if (!alpha && constantAlpha >= 255) {
        TRecord r(EmrStretchDiBits);
        r.Rect(bounds)
            .I32(d.left())
            .I32(d.top())
            .I32(0)
            .I32(0)
            .I32(image.width())
            .I32(image.height());
        r.U32(80)
            .U32(quint32(info.size()))
            .U32(quint32(80 + info.size()))
            .U32(quint32(bits.size()));
        r.U32(0).U32(0x00CC0020).I32(d.width()).I32(d.height());
        r.Bytes(info).Bytes(bits);
        Emit(r.Take());
        return;
    }
    if (constantAlpha <= 0)
        return;
    TRecord r(EmrAlphaBlend);
    r.Rect(bounds).I32(d.left()).I32(d.top()).I32(d.width()).I32(d.height());
    // Blend function: source over, the constant alpha, per-pixel alpha when there is some.
    r.U32(quint32(constantAlpha) << 16 | (alpha ? 0x01000000u : 0u));
    r.I32(0).I32(0).XForm(QTransform()).U32(0).U32(0);
    r.U32(108).U32(quint32(info.size())).U32(quint32(108 + info.size())).U32(quint32(bits.size()));
    r.I32(image.width()).I32(image.height());
    r.Bytes(info).Bytes(bits);
    Emit(r.Take());
}

// ---- Primitives ------------------------------------------------------------------

void TEmfPaintEngine::drawPath(const QPainterPath& path)
{
    Shape(path, true, true);
}

void TEmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < pointCount; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        Shape(path, false, true);
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    Shape(path, true, true);
}

void TEmfPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr)
{
    drawImage(r, pixmap.toImage(), sr);
}

void TEmfPaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                                Qt::ImageConversionFlags)
{
    if (m_overflow || image.isNull() || r.isEmpty())
        return;
    const QRect part = sr.toAlignedRect().intersected(image.rect());
    if (part.isEmpty())
        return;
    SyncClip();
    const QImage piece = image.copy(part);
    // Image pixels onto the logical rectangle, then the painter's matrix.
    const QTransform world =
        QTransform(r.width() / sr.width(), 0, 0, r.height() / sr.height(),
                   r.left() - (sr.left() - part.left()) * r.width() / sr.width(),
                   r.top() - (sr.top() - part.top()) * r.height() / sr.height()) *
        m_transform;
    if (!world.isAffine() || !world.isInvertible())
        return;
    Emit(TRecord(EmrSetWorldTransform).XForm(world).Take());
    Bitmap(piece, QRectF(0, 0, piece.width(), piece.height()), world);
    Emit(TRecord(EmrModifyWorldTransform).XForm(QTransform()).U32(1).Take());
}

} // namespace qm
