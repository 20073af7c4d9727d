#include "platform/SymbolFonts.h"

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

bool IsSymbolFont(const QFont& Font)
{
    // Painting asks for every text drawn, so the answer is kept per face.
    static QHash<QString, bool> known;
    const QString key = Font.family().toLower() + QLatin1Char('/') + QString::number(Font.bold()) +
                        QString::number(Font.italic());
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    // The size does not change the character map; a small one loads fast.
    QFont probe(Font);
    probe.setPixelSize(12);
    const QRawFont raw = QRawFont::fromFont(probe);
    const bool symbol = raw.isValid() && HasSymbolSubtable(raw.fontTable("cmap"));
    known.insert(key, symbol);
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

} // namespace qm
