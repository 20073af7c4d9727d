#include "platform/SymbolFonts.h"

#include "platform/WingdingsUnicode.h"

#include <bitset>
#include <cstdint>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStringList>

namespace qm {

namespace {

// Where Debian's fonts-wine puts the face (and the same under /usr/local).
const QStringList& WingdingsCandidates()
{
    static const QStringList files{QStringLiteral("/usr/share/wine/fonts/wingding.ttf"),
                                   QStringLiteral("/usr/local/share/wine/fonts/wingding.ttf")};
    return files;
}

struct TRegistered
{
    bool Done = false;
    QString File;
};

TRegistered& Registered()
{
    static TRegistered registered;
    return registered;
}

std::uint32_t BigEndian(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

// Whether a TrueType 'cmap' table lists a subtable for platform 3
// (Windows), encoding 0 (symbol). Every read is checked against the table's
// length.
bool HasSymbolSubtable(const QByteArray& cmap)
{
    if (cmap.size() < 4)
        return false;
    const std::uint32_t count = BigEndian(cmap, 2, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype at = 4 + qsizetype(i) * 8;
        if (at + 4 > cmap.size())
            return false;
        if (BigEndian(cmap, at, 2) == 3 && BigEndian(cmap, at + 2, 2) == 0)
            return true;
    }
    return false;
}

} // namespace

void RegisterSymbolFonts()
{
    TRegistered& r = Registered();
    if (r.Done)
        return;
    r.Done = true;
    for (const QString& file : WingdingsCandidates()) {
        if (!QFile::exists(file))
            continue;
        if (QFontDatabase::addApplicationFont(file) >= 0) {
            r.File = file;
            break;
        }
    }
}

QString WingdingsFontFile()
{
    return Registered().File;
}

namespace {

QString FaceKey(const QFont& Font)
{
    return Font.family().toLower() + QLatin1Char('/') + QString::number(Font.bold()) +
           QString::number(Font.italic());
}

// The face that serves Font; the size does not change its characters, and
// a small one loads fast.
QRawFont RawFace(const QFont& Font)
{
    QFont probe(Font);
    probe.setPixelSize(12);
    return QRawFont::fromFont(probe);
}

// Which of the codes 0..255 the face serving Font has at its private-use
// character: none for a face without a symbol character map.
std::bitset<256> PrivateGlyphs(const QFont& Font)
{
    // Painting asks for every text drawn, so the answer is kept per face.
    static QHash<QString, std::bitset<256>> known;
    const QString key = FaceKey(Font);
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    std::bitset<256> glyphs;
    if (IsSymbolFont(Font)) {
        const QRawFont raw = RawFace(Font);
        for (int code = 0; code < 256; ++code)
            glyphs[code] = raw.supportsCharacter(QChar(char16_t(0xF000 + code)));
    }
    known.insert(key, glyphs);
    return glyphs;
}

} // namespace

bool IsSymbolFont(const QFont& Font)
{
    // A label laid out again asks for the same face each time: the last
    // answer is checked first, without building the face's key.
    thread_local QString lastFamily;
    thread_local bool lastBold = false, lastItalic = false, lastSymbol = false;
    if (!lastFamily.isNull() && Font.bold() == lastBold && Font.italic() == lastItalic &&
        Font.family() == lastFamily)
        return lastSymbol;
    // Painting asks for every text drawn, so the answer is kept per face.
    static QHash<QString, bool> known;
    const QString key = FaceKey(Font);
    const auto it = known.constFind(key);
    bool symbol;
    if (it != known.constEnd())
        symbol = *it;
    else {
        const QRawFont raw = RawFace(Font);
        symbol = raw.isValid() && HasSymbolSubtable(raw.fontTable("cmap"));
        known.insert(key, symbol);
    }
    lastFamily = Font.family();
    lastBold = Font.bold();
    lastItalic = Font.italic();
    lastSymbol = symbol;
    return symbol;
}

QString SymbolCodes(QByteArrayView Codes)
{
    QString text;
    text.reserve(Codes.size());
    for (const char c : Codes)
        text.append(QChar(char16_t(0xF000 + static_cast<unsigned char>(c))));
    return text;
}

bool IsWingdingsFont(const QFont& Font)
{
    return Font.family().compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

QString WingdingsText(const QFont& Font, QByteArrayView Codes)
{
    const std::bitset<256> own = PrivateGlyphs(Font);
    QString text;
    text.reserve(Codes.size());
    for (const char c : Codes) {
        const int code = static_cast<unsigned char>(c);
        const char32_t unicode = WingdingsUnicode(code);
        if (own[code] || unicode == 0)
            text.append(QChar(char16_t(0xF000 + code)));
        else
            text.append(QString::fromUcs4(&unicode, 1));
    }
    return text;
}

QFont DrawingFace(const QFont& Font)
{
    if (!IsWingdingsFont(Font))
        return Font;
    // Debian names the second face "Noto Sans Symbols2", other systems
    // "Noto Sans Symbols 2"; a name not installed is passed over.
    QFont face(Font);
    face.setFamilies({QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Noto Sans Symbols 2"),
                      QStringLiteral("Noto Sans Symbols"), Font.family()});
    return face;
}

} // namespace qm
