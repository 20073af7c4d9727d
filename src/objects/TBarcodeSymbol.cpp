#include "objects/TBarcodeSymbol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>
#include <zint.h>

namespace qm {

namespace {

struct TSymbologyInfo
{
    const char* Name;
    const char* Display;
    int Zint;
    const char* Sample;
};

// Index = TBarcodeSymbology.
constexpr TSymbologyInfo kSymbologies[kBarcodeSymbologyCount] = {
    {"bcCode128", "Code 128", BARCODE_CODE128, "12345678"},
    {"bcCode39", "Code 39", BARCODE_CODE39, "CODE39-42"},
    {"bcCode93", "Code 93", BARCODE_CODE93, "CODE93"},
    {"bcCodabar", "Codabar", BARCODE_CODABAR, "A123456B"},
    {"bcEAN13", "EAN-13", BARCODE_EANX, "4006381333931"},
    {"bcEAN8", "EAN-8", BARCODE_EANX, "96385074"},
    {"bcUPCA", "UPC-A", BARCODE_UPCA, "036000291452"},
    {"bcUPCE", "UPC-E", BARCODE_UPCE, "01234565"},
    {"bcITF14", "ITF-14", BARCODE_ITF14, "10012345678902"},
    {"bcGS1128", "GS1-128", BARCODE_GS1_128, "[01]09501101530003"},
    {"bcDataBar", "GS1 DataBar", BARCODE_DBAR_OMN, "0950110153000"},
    {"bcQRCode", "QR Code", BARCODE_QRCODE, "https://example.org/label?id=42"},
    {"bcDataMatrix", "Data Matrix", BARCODE_DATAMATRIX, "DM-0042 shelf 7"},
    {"bcPDF417", "PDF417", BARCODE_PDF417, "PDF417 label 42"},
    {"bcAztec", "Aztec", BARCODE_AZTEC, "Aztec label 42"},
};

// More than any symbology holds; longer data is refused before zint sees it.
constexpr int kMaxDataBytes = 8000;

bool AllDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The GS1 check digit of the digits before the last.
int Gs1CheckDigit(const QString& digits)
{
    int sum = 0;
    const int n = int(digits.size()) - 1;
    for (int i = 0; i < n; ++i)
        sum += (digits[n - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// Fixed-length retail codes: the digits the symbology takes (without and
// with the check digit). zint would quietly make another code of other
// lengths (EAN-8 from 8 digits given as EAN-13), so the lengths are ours.
struct TLengths
{
    int Without;
    int With;
};

std::optional<TLengths> FixedLengths(int Symbology)
{
    switch (Symbology) {
    case bcEAN13:
        return TLengths{12, 13};
    case bcEAN8:
        return TLengths{7, 8};
    case bcUPCA:
        return TLengths{11, 12};
    case bcITF14:
        return TLengths{13, 14};
    case bcDataBar:
        return TLengths{13, 14};
    default:
        return std::nullopt;
    }
}

// zint gives a matrix code's modules as runs along each row (and a 1D
// code's bars as one rectangle each). Each rectangle is one operator in a
// PDF, written again on every label, so the dark area is covered with as few
// rectangles as a greedy cover finds: the edges of all rectangles cut the
// figure into a grid of cells, and from each dark cell not yet covered (row
// by row) the larger of the rectangle that runs right first and the one
// that runs down first is taken, over dark cells not yet covered. The cover
// has exactly the dark area, without overlaps, so a fill draws it as before.
// Coordinates are half modules, exact in floating point.
constexpr qsizetype kMaxCoverCells = 4'000'000;

QList<QRectF> CoverWithRectangles(const QList<QRectF>& Rects)
{
    std::vector<double> xs, ys;
    xs.reserve(std::size_t(Rects.size()) * 2);
    ys.reserve(std::size_t(Rects.size()) * 2);
    for (const QRectF& r : Rects) {
        xs.push_back(r.left());
        xs.push_back(r.right());
        ys.push_back(r.top());
        ys.push_back(r.bottom());
    }
    const auto unique = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unique(xs);
    unique(ys);
    if (xs.size() < 2 || ys.size() < 2)
        return Rects;
    const qsizetype nx = qsizetype(xs.size()) - 1, ny = qsizetype(ys.size()) - 1;
    if (nx * ny > kMaxCoverCells)
        return Rects;
    const auto column = [&](double x) {
        return qsizetype(std::lower_bound(xs.begin(), xs.end(), x) - xs.begin());
    };
    const auto row = [&](double y) {
        return qsizetype(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin());
    };
    // 0 light, 1 dark, 2 dark and covered.
    std::vector<unsigned char> cells(std::size_t(nx * ny), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> unsigned char& {
        return cells[std::size_t(j * nx + i)];
    };
    for (const QRectF& r : Rects) {
        const qsizetype i0 = column(r.left()), i1 = column(r.right());
        const qsizetype j0 = row(r.top()), j1 = row(r.bottom());
        for (qsizetype j = j0; j < j1; ++j)
            for (qsizetype i = i0; i < i1; ++i)
                at(i, j) = 1;
    }
    const auto free = [&](qsizetype i, qsizetype j) { return at(i, j) == 1; };
    const auto spanFree = [&](qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1) {
        for (qsizetype j = j0; j < j1; ++j)
            for (qsizetype i = i0; i < i1; ++i)
                if (!free(i, j))
                    return false;
        return true;
    };
    const auto area = [&](qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1) {
        return (xs[std::size_t(i1)] - xs[std::size_t(i0)]) *
               (ys[std::size_t(j1)] - ys[std::size_t(j0)]);
    };
    QList<QRectF> cover;
    for (qsizetype j = 0; j < ny; ++j) {
        for (qsizetype i = 0; i < nx; ++i) {
            if (!free(i, j))
                continue;
            // Right first, then down as far as the whole span is free.
            qsizetype wideRight = i + 1;
            while (wideRight < nx && free(wideRight, j))
                ++wideRight;
            qsizetype wideBottom = j + 1;
            while (wideBottom < ny && spanFree(i, wideRight, wideBottom, wideBottom + 1))
                ++wideBottom;
            // Down first, then right.
            qsizetype tallBottom = j + 1;
            while (tallBottom < ny && free(i, tallBottom))
                ++tallBottom;
            qsizetype tallRight = i + 1;
            while (tallRight < nx && spanFree(tallRight, tallRight + 1, j, tallBottom))
                ++tallRight;
            qsizetype right = wideRight, bottom = wideBottom;
            if (area(i, tallRight, j, tallBottom) > area(i, wideRight, j, wideBottom)) {
                right = tallRight;
                bottom = tallBottom;
            }
            for (qsizetype b = j; b < bottom; ++b)
                for (qsizetype a = i; a < right; ++a)
                    at(a, b) = 2;
            cover.append(QRectF(QPointF(xs[std::size_t(i)], ys[std::size_t(j)]),
                                QPointF(xs[std::size_t(right)], ys[std::size_t(bottom)])));
        }
    }
    return cover;
}

struct TZintDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

const QStringList& TBarcodeSymbol::SymbologyNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& s : kSymbologies)
            list << QString::fromLatin1(s.Name);
        return list;
    }();
    return names;
}

const QStringList& TBarcodeSymbol::ErrorLevelNames()
{
    static const QStringList names{QStringLiteral("elLow"), QStringLiteral("elMedium"),
                                   QStringLiteral("elQuartile"), QStringLiteral("elHigh")};
    return names;
}

QString TBarcodeSymbol::DisplayName(int Symbology)
{
    return Symbology >= 0 && Symbology < kBarcodeSymbologyCount
               ? QString::fromLatin1(kSymbologies[Symbology].Display)
               : QString();
}

QString TBarcodeSymbol::SampleData(int Symbology)
{
    return Symbology >= 0 && Symbology < kBarcodeSymbologyCount
               ? QString::fromLatin1(kSymbologies[Symbology].Sample)
               : QString();
}

bool TBarcodeSymbol::HasErrorLevel(int Symbology)
{
    return Symbology == bcQRCode || Symbology == bcPDF417 || Symbology == bcAztec;
}

bool TBarcodeSymbol::Is2D(int Symbology)
{
    return Symbology >= bcQRCode;
}

void TBarcodeSymbol::Encode(int Symbology, const QString& Data, bool ShowText, int ErrorLevel)
{
    m_valid = false;
    m_message.clear();
    m_reason.clear();
    m_size = QSizeF();
    m_rects.clear();
    m_hexagons = QPainterPath();
    m_rings.clear();
    m_texts.clear();
    m_2d = Is2D(Symbology);
    const auto fail = [this](const QString& message) {
        m_message = message;
        // "Error 275: Invalid check digit" -> "Invalid check digit"
        static const QRegularExpression number(QStringLiteral("^(Error|Warning) \\d+: "));
        m_reason = QString(message).remove(number);
    };
    if (Symbology < 0 || Symbology >= kBarcodeSymbologyCount)
        return fail(QStringLiteral("Unknown symbology"));

    QString data = Data;
    if (const auto lengths = FixedLengths(Symbology)) {
        if (data.isEmpty())
            return fail(QStringLiteral("No input data"));
        if (!AllDigits(data))
            return fail(QStringLiteral("Invalid character in data (digits only)"));
        if (data.size() != lengths->Without && data.size() != lengths->With)
            return fail(QStringLiteral("%1 needs %2 digits, or %3 with the check digit")
                            .arg(DisplayName(Symbology))
                            .arg(lengths->Without)
                            .arg(lengths->With));
        // zint reads 8 digits given as EAN-8 as an EAN-13 and refuses a
        // 14th ITF-14 digit, so a given check digit is checked here and the
        // code encoded from the digits before it (zint adds it again).
        if (Symbology != bcEAN13 && Symbology != bcUPCA && data.size() == lengths->With) {
            const int expected = Gs1CheckDigit(data);
            if (data.back().unicode() - u'0' != expected)
                return fail(QStringLiteral("Invalid check digit '%1', expecting '%2'")
                                .arg(data.back())
                                .arg(expected));
            data.chop(1);
        }
    } else if (Symbology == bcUPCE && (!AllDigits(data) || data.size() < 6 || data.size() > 8)) {
        return fail(data.isEmpty() ? QStringLiteral("No input data")
                                   : QStringLiteral("UPC-E needs 6 to 8 digits"));
    }
    const QByteArray bytes = data.toUtf8();
    if (bytes.size() > kMaxDataBytes)
        return fail(QStringLiteral("Input too long"));

    std::unique_ptr<zint_symbol, TZintDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return fail(QStringLiteral("Out of memory"));
    symbol->symbology = kSymbologies[Symbology].Zint;
    symbol->input_mode = (Symbology == bcGS1128) ? GS1_MODE : UNICODE_MODE;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = ShowText ? 1 : 0;
    const int level = std::clamp(ErrorLevel, int(elLow), int(elHigh));
    if (Symbology == bcQRCode)
        symbol->option_1 = level + 1; // L, M, Q, H
    else if (Symbology == bcAztec)
        symbol->option_1 = level + 1; // 10 %, 23 %, 36 %, 50 %
    else if (Symbology == bcPDF417)
        symbol->option_1 = level + 2; // security levels 2..5
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()),
        0);
    if (result >= ZINT_ERROR || !symbol->vector)
        return fail(QString::fromUtf8(symbol->errtxt));

    // zint's vector units are half a module.
    constexpr double unit = 0.5;
    const zint_vector& v = *symbol->vector;
    m_size = QSizeF(v.width * unit, v.height * unit);
    m_hexagons.setFillRule(Qt::WindingFill);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        m_rects.append(QRectF(r->x * unit, r->y * unit, r->width * unit, r->height * unit));
    m_rects = CoverWithRectangles(m_rects);
    for (const zint_vector_hexagon* h = v.hexagons; h; h = h->next) {
        QPolygonF hexagon;
        const double radius = h->diameter * unit / 2;
        for (int i = 0; i < 6; ++i) {
            const double a = (h->rotation + 90 + 60 * i) * std::numbers::pi / 180;
            hexagon << QPointF(h->x * unit + radius * std::cos(a),
                               h->y * unit - radius * std::sin(a));
        }
        hexagon << hexagon.front();
        m_hexagons.addPolygon(hexagon);
    }
    for (const zint_vector_circle* c = v.circles; c; c = c->next)
        m_rings.push_back({QPointF(c->x * unit, c->y * unit), c->diameter * unit, c->width * unit,
                           c->colour != 0});
    for (const zint_vector_string* s = v.strings; s; s = s->next)
        m_texts.push_back({QPointF(s->x * unit, s->y * unit), s->fsize * unit, s->halign,
                           QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    m_valid = m_size.width() > 0 && m_size.height() > 0;
    if (!m_valid)
        fail(QStringLiteral("Nothing to draw"));
}

namespace {

// The figure's scale (device units per module) along its own axes inside a
// box of the given size, as it lies in the figure's frame.
QSizeF FigureScale(const QSizeF& Figure, const QSizeF& Room, bool KeepAspect, bool SnapToDots)
{
    double sx = Room.width() / Figure.width();
    double sy = Room.height() / Figure.height();
    if (KeepAspect)
        sx = sy = std::min(sx, sy);
    // Whole dots per module across the bars; the bars' height needs none.
    if (SnapToDots && sx >= 1) {
        sx = std::floor(sx);
        if (KeepAspect)
            sy = sx;
    }
    return {std::max(sx, 0.0), std::max(sy, 0.0)};
}

} // namespace

QRectF TBarcodeSymbol::Placement(const QRectF& Box, int Angle, bool SnapToDots) const
{
    if (!m_valid)
        return QRectF();
    const bool across = Angle == 90 || Angle == 270;
    const QSizeF room = across ? Box.size().transposed() : Box.size();
    const QSizeF scale = FigureScale(m_size, room, m_2d, SnapToDots);
    QSizeF drawn(m_size.width() * scale.width(), m_size.height() * scale.height());
    if (across)
        drawn.transpose();
    return QRectF(Box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
}

bool TBarcodeSymbol::Frame(const QRectF& Box, int Angle, bool SnapToDots, TFrame* Out) const
{
    if (!m_valid || Box.isEmpty())
        return false;
    const bool across = Angle == 90 || Angle == 270;
    const QSizeF room = across ? Box.size().transposed() : Box.size();
    const QSizeF scale = FigureScale(m_size, room, m_2d, SnapToDots);
    if (scale.isEmpty())
        return false;
    Out->Sx = scale.width();
    Out->Sy = scale.height();
    // The figure centred on the box's centre, turned counter-clockwise; the
    // scale goes into the coordinates, not the painter, so the text keeps a
    // real font size.
    Out->Centre = Box.center();
    Out->Angle = Angle;
    const QPointF origin(-m_size.width() * Out->Sx / 2, -m_size.height() * Out->Sy / 2);
    Out->ToDevice = QTransform::fromScale(Out->Sx, Out->Sy);
    Out->ToDevice *= QTransform::fromTranslate(origin.x(), origin.y());
    return true;
}

QPointF TBarcodeSymbol::TextStart(const TText& Text, const TFrame& Frame, QFont* Font,
                                  QFontMetricsF* Metrics) const
{
    // Unhinted outlines, as the report kit's own text: the PDF keeps the
    // glyphs as text with their characters.
    *Font = QFont(QStringLiteral("Arial"));
    // A box of any size a file gives still gets a font a painter handles.
    const double fontScale = std::min(Frame.Sx, Frame.Sy);
    Font->setPixelSize(int(std::clamp(std::lround(Text.Size * fontScale), 1L, 4096L)));
    Font->setHintingPreference(QFont::PreferNoHinting);
    Font->setStyleStrategy(QFont::ForceOutline);
    *Metrics = QFontMetricsF(*Font);
    const QPointF at = Frame.ToDevice.map(Text.Pos);
    const double advance = Metrics->horizontalAdvance(Text.Text);
    const double x = Text.HAlign == 1   ? at.x()
                     : Text.HAlign == 2 ? at.x() - advance
                                        : at.x() - advance / 2;
    return QPointF(x, at.y());
}

QRectF TBarcodeSymbol::Extent(const QRectF& Box, int Angle, bool Transparent, bool SnapToDots) const
{
    QRectF extent = Transparent ? QRectF() : Box;
    TFrame frame;
    if (!Frame(Box, Angle, SnapToDots, &frame))
        return extent;
    extent |= Placement(Box, Angle, SnapToDots);
    for (const TRing& ring : m_rings) {
        const QPointF c = frame.ToDevice.map(ring.Centre);
        const double rx = ring.Diameter * frame.Sx / 2 + ring.Width * std::min(frame.Sx, frame.Sy);
        const double ry = ring.Diameter * frame.Sy / 2 + ring.Width * std::min(frame.Sx, frame.Sy);
        extent |=
            frame.Turned(QTransform()).mapRect(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry));
    }
    for (const TText& text : m_texts) {
        QFont font;
        QFontMetricsF metrics(font);
        const QPointF start = TextStart(text, frame, &font, &metrics);
        // The line's cell and its glyphs' ink, with a margin for what glyph
        // boxes leave out.
        QRectF line(start.x(), start.y() - metrics.ascent(), metrics.horizontalAdvance(text.Text),
                    metrics.ascent() + metrics.descent());
        line |= metrics.boundingRect(text.Text).translated(start);
        const double margin = font.pixelSize() * 0.1 + 1;
        extent |=
            frame.Turned(QTransform()).mapRect(line.adjusted(-margin, -margin, margin, margin));
    }
    return extent;
}

void TBarcodeSymbol::Draw(QPainter& Painter, const QRectF& Box, int Angle, const QColor& BarColor,
                          const QColor& BackColor, bool Transparent, bool SnapToDots) const
{
    Painter.save();
    // The pen goes first: on a PDF the background's fill then shares its
    // change of graphics state with the bars.
    Painter.setPen(Qt::NoPen);
    if (!Transparent)
        Painter.fillRect(Box, BackColor);
    TFrame frame;
    if (!Frame(Box, Angle, SnapToDots, &frame)) {
        Painter.restore();
        return;
    }
    const double sx = frame.Sx;
    const double sy = frame.Sy;
    const QTransform& toDevice = frame.ToDevice;
    const QTransform turned = frame.Turned(Painter.transform());
    Painter.setBrush(BarColor);
    // The bars as rectangles under the figure's scale, all in one fill: a
    // PDF gets one short operator each, and nothing is copied per label. The
    // transform is set rather than saved and restored: each restore of a
    // painter's state costs a PDF page a change of graphics state.
    Painter.setTransform(toDevice * turned);
    Painter.drawRects(m_rects);
    if (!m_hexagons.isEmpty())
        Painter.drawPath(m_hexagons);
    Painter.setTransform(turned);
    for (const TRing& ring : m_rings) {
        const QPointF c = toDevice.map(ring.Centre);
        const double rx = ring.Diameter * sx / 2;
        const double ry = ring.Diameter * sy / 2;
        if (ring.Width > 0) {
            Painter.setBrush(Qt::NoBrush);
            Painter.setPen(
                QPen(ring.Background ? BackColor : BarColor, ring.Width * std::min(sx, sy)));
        } else {
            Painter.setPen(Qt::NoPen);
            Painter.setBrush(ring.Background ? BackColor : BarColor);
        }
        Painter.drawEllipse(c, rx, ry);
    }
    if (!m_texts.empty()) {
        Painter.setPen(BarColor);
        Painter.setBrush(Qt::NoBrush);
        for (const TText& text : m_texts) {
            QFont font;
            QFontMetricsF metrics(font);
            const QPointF start = TextStart(text, frame, &font, &metrics);
            Painter.setFont(font);
            Painter.drawText(start, text.Text);
        }
    }
    Painter.restore();
}

} // namespace qm
