#include "objects/PictureFile.h"

#include "document/GraphicData.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qm {

namespace {

// The largest bitmap a BMP file of a label may hold (what DecodeBitmap reads).
constexpr double kMaxSide = 32768;
constexpr double kMaxPixels = 16.0 * 1024 * 1024;

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableSize = 22;
constexpr int kWmfHeaderSize = 18;
constexpr int kMetaSetWindowOrg = 0x020B;
constexpr int kMetaSetWindowExt = 0x020C;
constexpr int kMetaEof = 0x0000;

quint16 U16(const QByteArray& d, qsizetype at)
{
    return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8);
}

quint32 U32(const QByteArray& d, qsizetype at)
{
    return quint32(U16(d, at)) | quint32(U16(d, at + 2)) << 16;
}

void PutU16(QByteArray& d, int v)
{
    d.append(char(v & 0xFF));
    d.append(char((v >> 8) & 0xFF));
}

bool Fail(QString* Error, const QString& Reason)
{
    if (Error)
        *Error = Reason;
    return false;
}

// The standard metafile header at `at`: a memory or disk metafile of nine
// header words, version 1 or 3.
bool IsWmfHeader(const QByteArray& d, qsizetype at)
{
    if (d.size() - at < kWmfHeaderSize)
        return false;
    const quint16 type = U16(d, at);
    const quint16 words = U16(d, at + 2);
    const quint16 version = U16(d, at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// The factor (at most 1) that brings w x h within the bitmap limits.
double FitScale(double w, double h)
{
    double s = 1.0;
    s = std::min(s, kMaxSide / w);
    s = std::min(s, kMaxSide / h);
    s = std::min(s, std::sqrt(kMaxPixels / (w * h)));
    return s;
}

QSize Fitted(double w, double h)
{
    const double s = FitScale(w, h);
    return QSize(std::clamp(int(std::lround(w * s)), 1, int(kMaxSide)),
                 std::clamp(int(std::lround(h * s)), 1, int(kMaxSide)));
}

// A standard metafile (no placeable header) with a placeable header made
// from its window origin and extent; empty when it sets no extent.
QByteArray WithPlaceableHeader(const QByteArray& d)
{
    std::optional<QPoint> org;
    std::optional<QPoint> ext;
    qsizetype at = 2 * qsizetype(U16(d, 2)); // the header's length in words
    while (d.size() - at >= 6) {
        const qint64 words = U32(d, at);
        const int function = U16(d, at + 4);
        if (words < 3 || words * 2 > d.size() - at || function == kMetaEof)
            break;
        // Both records hold y before x.
        if (words >= 5 && (function == kMetaSetWindowOrg || function == kMetaSetWindowExt)) {
            const QPoint p(qint16(U16(d, at + 8)), qint16(U16(d, at + 6)));
            if (function == kMetaSetWindowOrg && !org)
                org = p;
            if (function == kMetaSetWindowExt && !ext)
                ext = p;
        }
        if (org && ext)
            break;
        at += words * 2;
    }
    if (!ext || ext->x() == 0 || ext->y() == 0)
        return QByteArray();
    const QPoint o = org.value_or(QPoint());
    const auto clamp16 = [](qint64 v) { return int(std::clamp<qint64>(v, -32768, 32767)); };
    const int x1 = clamp16(o.x()), x2 = clamp16(qint64(o.x()) + ext->x());
    const int y1 = clamp16(o.y()), y2 = clamp16(qint64(o.y()) + ext->y());
    QByteArray header;
    PutU16(header, int(kPlaceableKey & 0xFFFF));
    PutU16(header, int(kPlaceableKey >> 16));
    PutU16(header, 0); // handle
    PutU16(header, std::min(x1, x2));
    PutU16(header, std::min(y1, y2));
    PutU16(header, std::max(x1, x2));
    PutU16(header, std::max(y1, y2));
    PutU16(header, 96); // one logical unit to the pixel of a 96 per inch screen
    PutU16(header, 0);  // reserved
    PutU16(header, 0);
    PutU16(header, PlaceableChecksum(header));
    return header + d;
}

bool LoadMetafile(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
    if (MetafileNaturalSize(Bytes).isEmpty())
        return Fail(Error, QStringLiteral("The metafile has no size"));
    Picture.SetMetafile(Bytes);
    return true;
}

// A converted picture as a BMP file: transparent parts on white, indexed
// and mono pictures kept as they are.
bool SetConverted(QImage Image, TPicture& Picture, QString* Error)
{
    if (Image.isNull())
        return Fail(Error, QStringLiteral("The picture cannot be decoded"));
    if (Image.hasAlphaChannel()) {
        QImage paper(Image.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter p(&paper);
        p.drawImage(0, 0, Image);
        p.end();
        Image = paper;
    } else if (Image.format() != QImage::Format_Mono && Image.format() != QImage::Format_Indexed8) {
        Image = Image.convertToFormat(QImage::Format_RGB32);
    }
    const QByteArray bmp = EncodeBitmap(Image);
    if (bmp.isEmpty())
        return Fail(Error, QStringLiteral("The picture is too large"));
    Picture.SetBitmap(bmp);
    return true;
}

// PNG, JPEG and GIF through Qt's readers, scaled down to the bitmap limits.
// Nothing when the bytes are none of the three.
std::optional<bool> LoadRaster(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "gif")
        return std::nullopt;
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0)
        return Fail(Error, QStringLiteral("The picture has no size"));
    if (FitScale(size.width(), size.height()) < 1.0)
        reader.setScaledSize(Fitted(size.width(), size.height()));
    return SetConverted(reader.read(), Picture, Error);
}

// A length of the root element ("12", "3.5in", "40mm") in inches; nothing
// for relative units, percentages and what does not parse.
std::optional<double> SvgLengthInches(QStringView Text)
{
    static const struct
    {
        const char* Unit;
        double PerInch;
    } units[] = {{"px", 96}, {"pt", 72}, {"pc", 6}, {"mm", 25.4}, {"cm", 2.54}, {"in", 1}};
    const QString t = Text.trimmed().toString();
    double perInch = 96;
    QString number = t;
    for (const auto& u : units)
        if (t.endsWith(QLatin1String(u.Unit))) {
            perInch = u.PerInch;
            number.chop(2);
            break;
        }
    bool ok = false;
    const double v = number.trimmed().toDouble(&ok);
    if (!ok || !(v > 0) || !std::isfinite(v))
        return std::nullopt;
    return v / perInch;
}

// Whether the bytes begin like an SVG document (or a compressed one), and
// the natural size in inches that its root element gives, when it gives one.
bool SniffSvg(const QByteArray& Bytes, std::optional<QSizeF>* Inches)
{
    if (Bytes.startsWith("\x1F\x8B"))
        return true; // compressed: the renderer tells
    QXmlStreamReader xml(Bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("svg"))
            return false;
        const QXmlStreamAttributes a = xml.attributes();
        auto w = SvgLengthInches(a.value(QLatin1String("width")));
        auto h = SvgLengthInches(a.value(QLatin1String("height")));
        if (!w || !h) {
            // The view box in user units, pixels of 1/96 inch.
            const QStringList box = a.value(QLatin1String("viewBox"))
                                        .toString()
                                        .split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                               Qt::SkipEmptyParts);
            if (box.size() == 4) {
                w = w ? w : SvgLengthInches(box[2]);
                h = h ? h : SvgLengthInches(box[3]);
            }
        }
        if (w && h)
            *Inches = QSizeF(*w, *h);
        return true;
    }
    return false;
}

bool LoadSvg(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
    std::optional<QSizeF> inches;
    if (!SniffSvg(Bytes, &inches))
        return Fail(Error, QStringLiteral("The file holds no picture of a known kind"));
    QSvgRenderer renderer(Bytes);
    if (!renderer.isValid())
        return Fail(Error, QStringLiteral("The SVG picture cannot be read"));
    if (!inches) {
        const QSize def = renderer.defaultSize();
        if (def.width() <= 0 || def.height() <= 0)
            return Fail(Error, QStringLiteral("The picture has no size"));
        inches = QSizeF(def.width() / 96.0, def.height() / 96.0);
    }
    const QSize size = Fitted(inches->width() * SvgPixelsPerInch, inches->height() * SvgPixelsPerInch);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    p.end();
    return SetConverted(image, Picture, Error);
}

} // namespace

bool LoadPictureData(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
    Picture.Clear();
    if (Bytes.isEmpty())
        return Fail(Error, QStringLiteral("The file is empty"));
    if (Bytes.startsWith("BM")) {
        QString problem;
        if (DecodeBitmap(Bytes, &problem).isNull())
            return Fail(Error, problem);
        Picture.SetBitmap(Bytes);
        return true;
    }
    if (Bytes.size() >= kPlaceableSize && U32(Bytes, 0) == kPlaceableKey) {
        if (!IsWmfHeader(Bytes, kPlaceableSize))
            return Fail(Error, QStringLiteral("The metafile is damaged"));
        return LoadMetafile(Bytes, Picture, Error);
    }
    if (IsEnhancedMetafile(Bytes))
        return LoadMetafile(Bytes, Picture, Error);
    if (IsWmfHeader(Bytes, 0)) {
        const QByteArray placeable = WithPlaceableHeader(Bytes);
        if (placeable.isEmpty())
            return Fail(Error, QStringLiteral("The metafile gives no size"));
        return LoadMetafile(placeable, Picture, Error);
    }
    if (const std::optional<bool> raster = LoadRaster(Bytes, Picture, Error))
        return *raster;
    return LoadSvg(Bytes, Picture, Error);
}

bool LoadPictureFile(const QString& FileName, TPicture& Picture, QString* Error)
{
    Picture.Clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(Error, file.errorString());
    if (file.size() > MaxPictureFileSize)
        return Fail(Error, QStringLiteral("The file is larger than any picture"));
    const QByteArray bytes = file.read(MaxPictureFileSize + 1);
    if (bytes.size() > MaxPictureFileSize)
        return Fail(Error, QStringLiteral("The file is larger than any picture"));
    return LoadPictureData(bytes, Picture, Error);
}

} // namespace qm
