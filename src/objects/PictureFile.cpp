#include "objects/PictureFile.h"

#include "document/GraphicData.h"
#include "metafile/TEmfWriter.h"
#include "objects/TPictureView.h"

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

} // namespace

QSize FitBitmapSize(double w, double h)
{
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return QSize();
    const double s = FitScale(w, h);
    const auto side = [](double v) {
        return std::clamp<qint64>(std::llround(v), 1, qint64(kMaxSide));
    };
    qint64 fw = side(w * s), fh = side(h * s);
    // Rounded to nearest, the product may land a few pixels over the limit:
    // take a pixel off the side that rounding made relatively larger.
    while (fw * fh > qint64(kMaxPixels)) {
        if (fw / w >= fh / h && fw > 1)
            --fw;
        else
            --fh;
    }
    return QSize(int(fw), int(fh));
}

namespace {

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

// An SVG's metafile is never larger than this, nor far larger than its bitmap.
constexpr qint64 kMaxSvgMetafileBytes = qint64(32) * 1024 * 1024;
// Larger pictures than this (a metafile's frame holds up to 341 inches at
// 96 pixels per inch) are kept as bitmaps.
constexpr double kMaxSvgMetafileInches = 300;

// The most a reader may allocate for a picture decoded whole before it is
// scaled down (a 16-bit 6000 x 4000 PNG takes 192 MB).
constexpr qint64 kMaxDecodeBytes = qint64(1024) * 1024 * 1024;

// Raises Qt's image allocation limit (in MiB) for one read to what a
// picture of `bytes` needs, up to kMaxDecodeBytes, and puts it back after.
class TAllocationLimit
{
public:
    explicit TAllocationLimit(qint64 bytes) : m_before(QImageReader::allocationLimit())
    {
        const qint64 needed = bytes / (1024 * 1024) + 1;
        if (m_before > 0 && needed > m_before && bytes <= kMaxDecodeBytes)
            QImageReader::setAllocationLimit(int(needed));
    }
    ~TAllocationLimit() { QImageReader::setAllocationLimit(m_before); }
    TAllocationLimit(const TAllocationLimit&) = delete;
    TAllocationLimit& operator=(const TAllocationLimit&) = delete;

private:
    int m_before;
};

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
// Nothing when the bytes are none of the raster kinds.
std::optional<bool> LoadRaster(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    const std::vector<TPictureKind>& kinds = PictureFileKinds();
    if (format.isEmpty() || std::none_of(kinds.begin(), kinds.end(), [&](const TPictureKind& k) {
            return k.QtFormat == format;
        }))
        return std::nullopt;
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0)
        return Fail(Error, QStringLiteral("The picture has no size"));
    if (FitScale(size.width(), size.height()) < 1.0)
        reader.setScaledSize(FitBitmapSize(size.width(), size.height()));
    // Qt's readers check the allocation of the whole picture against a
    // limit before they scale, and some (16-bit PNG, GIF) do decode it whole
    // first. That allocation is allowed up to kMaxDecodeBytes; 8-bit PNG and
    // JPEG decode straight at the scaled size, whatever their own size.
    // Counted at 8 bytes a pixel: a 16-bit gray PNG is decoded as 16-bit RGBA.
    const qint64 whole = qint64(size.width()) * size.height() * 8;
    TAllocationLimit limit(whole);
    QImage image = reader.read();
    if (image.isNull())
        return Fail(Error,
                    QStringLiteral("The picture cannot be decoded: ") + reader.errorString());
    return SetConverted(std::move(image), Picture, Error);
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

// What the root element of an SVG document says about its size.
struct TSvgRoot
{
    std::optional<QSizeF> Inches; // the natural size, when it gives one
    bool HasViewBox = false;
};

// Whether the bytes begin like an SVG document (or a compressed one), and
// what its root element gives.
bool SniffSvg(const QByteArray& Bytes, TSvgRoot* Root)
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
        // The view box in user units, pixels of 1/96 inch.
        const QStringList box =
            a.value(QLatin1String("viewBox"))
                .toString()
                .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        Root->HasViewBox = box.size() == 4;
        if ((!w || !h) && Root->HasViewBox) {
            w = w ? w : SvgLengthInches(box[2]);
            h = h ? h : SvgLengthInches(box[3]);
        }
        if (w && h)
            Root->Inches = QSizeF(*w, *h);
        return true;
    }
    return false;
}

// The renderer of an SVG document and its natural size in inches. Without
// a view box the renderer takes 90 user units to the inch for pt, pc, mm, cm
// and in, and would draw the picture too large and cut: its view box is set
// from the size at 96 user units to the inch, as SVG has it.
bool OpenSvg(const QByteArray& Bytes, QSvgRenderer& Renderer, QSizeF* Inches, QString* Error)
{
    TSvgRoot root;
    if (!SniffSvg(Bytes, &root))
        return Fail(Error, QStringLiteral("The file holds no picture of a known kind"));
    if (!Renderer.load(Bytes) || !Renderer.isValid())
        return Fail(Error, QStringLiteral("The SVG picture cannot be read"));
    if (!root.Inches) {
        const QSize def = Renderer.defaultSize();
        if (def.width() <= 0 || def.height() <= 0)
            return Fail(Error, QStringLiteral("The picture has no size"));
        root.Inches = QSizeF(def.width() / 96.0, def.height() / 96.0);
    } else if (!root.HasViewBox) {
        Renderer.setViewBox(QRectF(0, 0, root.Inches->width() * 96, root.Inches->height() * 96));
    }
    Renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    *Inches = *root.Inches;
    return true;
}

// An SVG is kept as an enhanced metafile of its vectors, drawn by Qt's
// renderer through our EMF writer, unless that would be far larger than the
// bitmap of it (embedded photographs, many gradients): then as the bitmap.
// The SVG's vectors as an enhanced metafile of `inches`; empty when it would
// pass maxBytes.
QByteArray SvgToEmf(QSvgRenderer& Renderer, const QSizeF& Inches, qint64 MaxBytes)
{
    TEmfWriter emf(Inches, MaxBytes);
    QPainter p;
    if (!p.begin(&emf))
        return QByteArray();
    Renderer.render(&p, emf.Bounds());
    p.end();
    return emf.Bytes();
}

bool LoadSvg(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
    QSvgRenderer renderer;
    QSizeF inches;
    if (!OpenSvg(Bytes, renderer, &inches, Error))
        return false;
    const QSize size =
        FitBitmapSize(inches.width() * SvgPixelsPerInch, inches.height() * SvgPixelsPerInch);
    const qint64 bitmapBytes = 54 + (qint64(size.width()) * 3 + 3) / 4 * 4 * size.height();
    const bool fits =
        inches.width() <= kMaxSvgMetafileInches && inches.height() <= kMaxSvgMetafileInches;
    const QByteArray emf =
        fits ? SvgToEmf(renderer, inches, std::min(kMaxSvgMetafileBytes, 2 * bitmapBytes))
             : QByteArray();
    if (!emf.isEmpty() && !MetafileNaturalSize(emf).isEmpty()) {
        Picture.SetMetafile(emf);
        return true;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    p.end();
    return SetConverted(image, Picture, Error);
}

// Whether the picture leaves white paper white: every pixel of a bitmap
// (transparent ones count as paper), and of a metafile drawn at its natural
// size (at most 1024 pixels a side), is white.
bool DrawsNothing(const TPicture& Picture)
{
    TPictureView view;
    view.SetPicture(Picture);
    QImage page;
    if (view.Kind() == TGraphicKind::Bitmap) {
        page = view.Image();
        if (page.hasAlphaChannel()) {
            QImage paper(page.size(), QImage::Format_RGB32);
            paper.fill(Qt::white);
            QPainter(&paper).drawImage(0, 0, page);
            page = paper;
        }
    } else if (view.Kind() == TGraphicKind::Metafile) {
        const QSize natural = view.NaturalSize(96);
        if (natural.isEmpty())
            return false;
        const bool large = natural.width() > 1024 || natural.height() > 1024;
        page =
            QImage(large ? natural.scaled(1024, 1024, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                         : natural,
                   QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        view.Draw(p, QRectF(page.rect()));
    } else {
        return false;
    }
    page = page.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                return false;
    }
    return true;
}

bool LoadKnownKind(const QByteArray& Bytes, TPicture& Picture, QString* Error)
{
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

} // namespace

const std::vector<TPictureKind>& PictureFileKinds()
{
    static const std::vector<TPictureKind> kinds = [] {
        // BMP, the metafiles and SVG are read by our own code above; the
        // raster kinds go through Qt's readers, when it has them.
        const std::vector<TPictureKind> all{
            {QStringLiteral("BMP"), {QStringLiteral("*.bmp")}, {}},
            {QStringLiteral("WMF"), {QStringLiteral("*.wmf")}, {}},
            {QStringLiteral("EMF"), {QStringLiteral("*.emf")}, {}},
            {QStringLiteral("PNG"), {QStringLiteral("*.png")}, "png"},
            {QStringLiteral("JPEG"), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, "jpeg"},
            {QStringLiteral("GIF"), {QStringLiteral("*.gif")}, "gif"},
            {QStringLiteral("SVG"), {QStringLiteral("*.svg"), QStringLiteral("*.svgz")}, {}},
        };
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        std::vector<TPictureKind> kept;
        for (const TPictureKind& k : all)
            if (k.QtFormat.isEmpty() || readable.contains(k.QtFormat))
                kept.push_back(k);
        return kept;
    }();
    return kinds;
}

QStringList PictureFilePatterns()
{
    QStringList patterns;
    for (const TPictureKind& k : PictureFileKinds())
        patterns << k.Patterns;
    return patterns;
}

QString PictureProblemMessage(TPictureProblem Problem)
{
    if (Problem == TPictureProblem::DrawsNothing)
        return QStringLiteral("Quillmark cannot draw the contents of this picture.");
    return QStringLiteral("Error loading file!");
}

bool LoadPictureData(const QByteArray& Bytes, TPicture& Picture, QString* Error,
                     TPictureProblem* Problem)
{
    Picture.Clear();
    if (Problem)
        *Problem = TPictureProblem::Unreadable;
    if (!LoadKnownKind(Bytes, Picture, Error)) {
        Picture.Clear();
        return false;
    }
    if (DrawsNothing(Picture)) {
        Picture.Clear();
        if (Problem)
            *Problem = TPictureProblem::DrawsNothing;
        return Fail(Error, QStringLiteral("The picture draws nothing"));
    }
    if (Problem)
        *Problem = TPictureProblem::None;
    return true;
}

bool LoadPictureFile(const QString& FileName, TPicture& Picture, QString* Error,
                     TPictureProblem* Problem)
{
    Picture.Clear();
    if (Problem)
        *Problem = TPictureProblem::Unreadable;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(Error, file.errorString());
    if (file.size() > MaxPictureFileSize)
        return Fail(Error, QStringLiteral("The file is larger than any picture"));
    const QByteArray bytes = file.read(MaxPictureFileSize + 1);
    if (bytes.size() > MaxPictureFileSize)
        return Fail(Error, QStringLiteral("The file is larger than any picture"));
    return LoadPictureData(bytes, Picture, Error, Problem);
}

} // namespace qm
