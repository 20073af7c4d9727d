// Text output of the metafile canvas: the selected font sized through the
// mapping, alignment to the reference point, escapement, per-character
// advances, the opaque background and the clipping rectangle.
#include "document/Cp1252.h"
#include "metafile/TMetafileCanvas.h"
#include "metafile/TMetafileReader.h"
#include "platform/ColourGlyphs.h"
#include "platform/SafeMath.h"

#include <algorithm>
#include <cmath>
#include <iconv.h>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>

namespace qm {

namespace {

// GDI's default font height on its reference device, in device pixels.
constexpr double DefaultFontPixels = 16;
constexpr double MaxFontPixels = 256;
// Above this height on the device, text is filled as outlines.
constexpr double MaxCachedGlyphPixels = 128;
// The most pixels one picture of colour glyphs has.
constexpr double kMaxColourPixels = 1.0e6;

QFont::StyleHint StyleHint(int pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::Monospace;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// The language tag of the installed CJK faces for a Far Eastern character
// set; empty for the others.
QLatin1String CjkLanguage(int charset)
{
    switch (charset) {
    case 128: // Shift-JIS
        return QLatin1String("JP");
    case 129: // Hangul
    case 130: // Johab
        return QLatin1String("KR");
    case 134: // GB 2312
        return QLatin1String("SC");
    case 136: // Big5
        return QLatin1String("TC");
    default:
        return QLatin1String();
    }
}

// For a Far Eastern character set whose face is not installed: the CJK face
// of that language (mincho faces serif, fixed-pitch ones mono), so that
// its text is drawn in one known face with the glyph forms of its language
// rather than in whatever face fontconfig falls back to. Empty when that
// face is not installed either.
QString CjkFaceFor(const TMetafileFont& lf, bool serif, bool fixedPitch)
{
    const QLatin1String language = CjkLanguage(lf.CharSet);
    if (language.isEmpty())
        return {};
    const QString face = lf.Face;
    // Mincho, Ming and Song faces and Korean Batang and Gungsuh are serif.
    static const QStringList serifNames{QStringLiteral("明朝"), QStringLiteral("明體"),
                                        QStringLiteral("明体"), QStringLiteral("宋体"),
                                        QStringLiteral("宋體"), QStringLiteral("바탕"),
                                        QStringLiteral("궁서"), QStringLiteral("mincho"),
                                        QStringLiteral("batang"), QStringLiteral("song")};
    for (const QString& name : serifNames)
        serif = serif || face.contains(name, Qt::CaseInsensitive);
    const QString family = serif ? QStringLiteral("Noto Serif CJK %1")
                           : fixedPitch ? QStringLiteral("Noto Sans Mono CJK %1")
                                        : QStringLiteral("Noto Sans CJK %1");
    const QString name = family.arg(language);
    return QFontDatabase::hasFamily(name) ? name : QString();
}

// The face to draw with: the file's when it is installed, else the free
// face metric-compatible with the Windows core font of its family (sans
// serif unless the file says serif or fixed pitch), so that text keeps its
// width where fontconfig would pick a wider face. Far Eastern text takes
// the installed CJK face of its language.
QString FaceFor(const TMetafileFont& lf)
{
    if (!lf.Face.isEmpty() && QFontDatabase::hasFamily(lf.Face))
        return lf.Face;
    if (lf.CharSet == Gdi::SymbolCharset && !lf.Face.isEmpty())
        return lf.Face;
    const QString face = lf.Face.toLower();
    const int family = lf.PitchAndFamily & 0xF0;
    const bool fixedPitch = (lf.PitchAndFamily & 3) == 1;
    const bool serif = family == 0x10 || face.contains(QLatin1String("times")) ||
                       (face.contains(QLatin1String("serif")) && !face.contains(QLatin1String("sans")));
    if (const QString cjk = CjkFaceFor(lf, serif, fixedPitch); !cjk.isEmpty())
        return cjk;
    if (family == 0x30 || fixedPitch || face.contains(QLatin1String("courier")) ||
        face.contains(QLatin1String("mono")) || face.contains(QLatin1String("fixed")))
        return QStringLiteral("Liberation Mono");
    if (serif)
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

} // namespace

QString TMetafileCanvas::DecodeText(QByteArrayView bytes, std::vector<int>* bytesPerChar) const
{
    return DecodeText(bytes, m_dc.Font.CharSet, bytesPerChar);
}

QString TMetafileCanvas::DecodeText(QByteArrayView bytes, int charset,
                                    std::vector<int>* bytesPerChar)
{
    if (bytesPerChar)
        bytesPerChar->clear();
    // Symbol fonts keep their byte values, Western fonts read Windows-1252,
    // and the other character sets their own Windows code page.
    const char* codePage = nullptr;
    bool doubleByte = false;
    switch (charset) {
    case 128:
        codePage = "CP932", doubleByte = true;
        break;
    case 129:
        codePage = "CP949", doubleByte = true;
        break;
    case 134:
        codePage = "CP936", doubleByte = true;
        break;
    case 136:
        codePage = "CP950", doubleByte = true;
        break;
    case 161:
        codePage = "CP1253";
        break;
    case 162:
        codePage = "CP1254";
        break;
    case 163:
        codePage = "CP1258";
        break;
    case 177:
        codePage = "CP1255";
        break;
    case 178:
        codePage = "CP1256";
        break;
    case 186:
        codePage = "CP1257";
        break;
    case 204:
        codePage = "CP1251";
        break;
    case 222:
        codePage = "CP874";
        break;
    case 238:
        codePage = "CP1250";
        break;
    default:
        break;
    }
    if (!codePage) {
        if (bytesPerChar)
            bytesPerChar->assign(size_t(bytes.size()), 1);
        if (charset == Gdi::SymbolCharset)
            return QString::fromLatin1(bytes.data(), bytes.size());
        return FromCp1252(bytes);
    }
    // One character at a time, so that each character's bytes are known
    // (advances are given a byte); a byte that does not convert shows as
    // U+FFFD.
    const iconv_t cd = iconv_open("UTF-16LE", codePage);
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const quint8 b = quint8(bytes[at]);
        const bool lead = doubleByte && at + 1 < bytes.size() &&
                          (charset == 128 ? (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)
                                          : b >= 0x81 && b <= 0xFE);
        const int n = lead ? 2 : 1;
        char in[2] = {bytes[at], lead ? bytes[at + 1] : '\0'};
        char16_t out[4] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = size_t(n);
        size_t outLeft = sizeof out;
        QString ch;
        if (cd != iconv_t(-1) && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) &&
            inLeft == 0)
            ch = QString::fromUtf16(out, qsizetype((sizeof out - outLeft) / 2));
        if (ch.isEmpty())
            ch = QChar(QChar::ReplacementCharacter);
        if (cd != iconv_t(-1))
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        text += ch;
        if (bytesPerChar) {
            bytesPerChar->push_back(n);
            for (qsizetype i = 1; i < ch.size(); ++i)
                bytesPerChar->push_back(0); // a surrogate pair's second half
        }
        at += n;
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return text;
}

std::vector<double> TMetafileCanvas::MergeAdvances(const std::vector<double>& perByte,
                                                   const std::vector<int>& bytesPerChar)
{
    std::vector<double> merged;
    size_t at = 0;
    for (int n : bytesPerChar) {
        double sum = 0;
        for (int i = 0; i < n && at < perByte.size(); ++i)
            sum += perByte[at++];
        merged.push_back(sum);
    }
    return at == perByte.size() ? merged : std::vector<double>();
}

void TMetafileCanvas::Text(const QPointF& reference, const QString& text,
                           const std::vector<double>& dx, int options, const QRectF& box)
{
    if (m_pathOpen)
        return; // text in a path bracket would add glyph outlines; it is left out
    const TMetafileFont& lf = m_dc.Font;
    const QTransform& t = Transform();
    const QPointF origin = t.map(QPointF(0, 0));
    const QPointF xAxis = t.map(QPointF(1, 0)) - origin;
    const double scaleX = ScaleX();
    const double scaleY = ScaleY();
    const double deviceDefault =
        DefaultFontPixels * std::sqrt(std::abs(m_deviceToTarget.determinant()));

    QFont font(FaceFor(lf));
    // Qt's picture recording (the report kit's page stream, which the
    // preview replays) reads the first family of every font it records and
    // crashes on a font without any; a face name may split into none.
    if (font.families().isEmpty())
        font.setFamilies({QStringLiteral("Liberation Sans")});
    font.setStyleHint(StyleHint(lf.PitchAndFamily));
    font.setWeight(QFont::Weight(std::clamp(lf.Weight == 0 ? 400 : lf.Weight, 1, 1000)));
    font.setItalic(lf.Italic);
    font.setUnderline(lf.Underline);
    font.setStrikeOut(lf.StrikeOut);
    double height = lf.Height == 0 ? deviceDefault : std::abs(double(lf.Height)) * scaleY;
    if (lf.Height > 0) {
        // A positive height is the cell (ascent plus descent), not the em.
        font.setPixelSize(100);
        const QFontMetricsF probe(font);
        const double cell = probe.ascent() + probe.descent();
        if (cell > 0)
            height = height * 100 / cell;
    }
    if (!std::isfinite(height) || height < 0.2)
        return;
    height = std::min(height, double(kMaxDrawExtent));
    // Large type is drawn from a font of at most MaxFontPixels, scaled, so a
    // file cannot make the font machinery build engines of every size.
    const int pixels = std::max(1, int(std::lround(std::min(height, MaxFontPixels))));
    const double fontScale = height / pixels;
    font.setPixelSize(pixels);
    if (lf.Width > 0) {
        const double average = QFontMetricsF(font).averageCharWidth() * fontScale;
        const double wanted = double(lf.Width) * scaleX;
        if (average > 0 && std::isfinite(wanted))
            font.setStretch(std::clamp(int(std::lround(100 * wanted / average)), 1, 4000));
    }
    const QFontMetricsF fm(font);

    QPointF ref = reference;
    const bool updateCp = (m_dc.TextAlign & Gdi::TaUpdateCp) != 0;
    if (updateCp)
        ref = m_dc.Position;

    // Advances in local (font pixel) units along the baseline.
    const double toLocal = scaleX / fontScale;
    std::vector<double> offsets;
    double width = 0;
    if (!dx.empty()) {
        offsets.reserve(size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            offsets.push_back(width);
            const double d = size_t(i) < dx.size() ? dx[size_t(i)] : 0;
            width += std::isfinite(d) ? d * toLocal : 0;
        }
        if (!std::isfinite(width) || std::abs(width) > kMaxDrawCoord)
            return;
    } else {
        width = fm.horizontalAdvance(text);
    }

    double x0 = 0;
    switch (m_dc.TextAlign & Gdi::TaHorizMask) {
    case Gdi::TaRight:
        x0 = -width;
        break;
    case Gdi::TaCenter:
        x0 = -width / 2;
        break;
    default:
        break;
    }
    double baseline = fm.ascent();
    switch (m_dc.TextAlign & Gdi::TaVertMask) {
    case Gdi::TaBottom:
        baseline = -fm.descent();
        break;
    case Gdi::TaBaseline:
        baseline = 0;
        break;
    default:
        break;
    }

    const QPointF device = t.map(ref);
    if (!std::isfinite(device.x()) || !std::isfinite(device.y()) ||
        std::abs(device.x()) > kMaxDrawCoord || std::abs(device.y()) > kMaxDrawCoord)
        return;
    // The escapement taken round to one turn: a huge angle would reach the
    // glyph cache as an imprecise rotation.
    const double angle = qRadiansToDegrees(std::atan2(xAxis.y(), xAxis.x())) -
                         std::fmod(double(lf.Escapement), 3600.0) / 10.0;

    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const bool hasBox = box.isValid() || (box.width() != 0 && box.height() != 0);
    if (hasBox && (options & (Gdi::EtoOpaque | Gdi::EtoClipped))) {
        QPainterPath boxPath;
        boxPath.addRect(box.normalized());
        const QPainterPath deviceBox = ToDevice(boxPath);
        if (options & Gdi::EtoOpaque)
            m_painter.fillPath(deviceBox, m_dc.BkColor);
        if (options & Gdi::EtoClipped)
            m_painter.setClipPath(deviceBox, Qt::IntersectClip);
    }
    m_painter.translate(device);
    m_painter.rotate(angle);
    m_painter.scale(fontScale, fontScale);
    if (m_dc.BkMode == Gdi::Opaque && !(options & Gdi::EtoOpaque))
        m_painter.fillRect(QRectF(x0, baseline - fm.ascent(), width, fm.ascent() + fm.descent()),
                           m_dc.BkColor);
    m_painter.setFont(font);
    m_painter.setPen(m_dc.TextColor);
    // Large type is filled as outlines: the raster engine keeps colour glyphs
    // (a fallback for some characters) as images at any size, which at
    // thousands of pixels would be gigabytes.
    const double devicePixels = height * std::sqrt(std::abs(m_base.determinant()));
    const bool outlines = devicePixels > MaxCachedGlyphPixels;
    // Paper cannot hold a colour face's glyphs as text.
    const bool colour = !outlines && !RasterDevice() && MayHaveColourGlyphs(text);
    QPainterPath outline;
    const auto draw = [&](const QPointF& at, const QString& s) {
        if (outlines)
            outline.addText(at, font, s);
        else if (!colour || !DrawColourText(at, s, font))
            m_painter.drawText(at, s);
    };
    if (offsets.empty()) {
        draw(QPointF(x0, baseline), text);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is drawn as one character at the first half's place.
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            draw(QPointF(x0 + offsets[size_t(i)], baseline), text.mid(i, n));
            i += n - 1;
        }
    }
    if (outlines)
        m_painter.fillPath(outline, m_dc.TextColor);
    m_painter.restore();

    if (updateCp && scaleX > 0)
        m_dc.Position = ref + QPointF(width / toLocal, 0);
}

bool TMetafileCanvas::DrawColourText(const QPointF& at, const QString& s, const QFont& font)
{
    QTextLayout shaper(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    shaper.setTextOption(option);
    shaper.beginLayout();
    QTextLine line = shaper.createLine();
    if (!line.isValid()) {
        shaper.endLayout();
        return false;
    }
    line.setPosition(QPointF(0, 0));
    shaper.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (std::none_of(runs.cbegin(), runs.cend(),
                     [](const QGlyphRun& run) { return IsColourFont(run.rawFont()); }))
        return false;
    // Device pixels per font pixel: the painter holds the text's placement.
    const double perPixel = std::sqrt(std::abs(m_painter.deviceTransform().determinant()));
    const QPointF origin = at - QPointF(0, line.ascent());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (!IsColourFont(runs[i].rawFont())) {
            m_painter.drawGlyphRun(origin, runs[i]);
            continue;
        }
        const QRectF box = ColourRunBox(runs, i, line.naturalTextWidth());
        // Counted against the picture's budget for decoded pixels.
        const double pixels = box.width() * box.height() * perPixel * perPixel;
        if (!std::isfinite(pixels) || !SpendPixels(qint64(std::min(pixels, 1.0e12))))
            continue;
        QRectF drawn;
        const QImage picture =
            ColourRunPicture(runs[i], box, perPixel, kMaxColourPixels, m_dc.TextColor, &drawn);
        if (!picture.isNull())
            m_painter.drawImage(drawn.translated(origin), picture);
    }
    return true;
}

} // namespace qm
