#include "platform/ColourGlyphs.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <QPainter>

namespace qm {

bool IsColourFont(const QRawFont& font)
{
    static QHash<QString, bool> known;
    const QString key = font.familyName() + QChar(0x1F) + font.styleName();
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    // The small index tables, not the glyph data.
    bool colour = false;
    for (const char* table : {"CBLC", "COLR", "sbix", "SVG "})
        colour = colour || !font.fontTable(table).isEmpty();
    known.insert(key, colour);
    return colour;
}

bool MayHaveColourGlyphs(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x2000; });
}

QRectF ColourRunBox(const QList<QGlyphRun>& line, qsizetype index, double lineEnd)
{
    const QGlyphRun& run = line.at(index);
    const QList<QPointF> positions = run.positions();
    if (positions.isEmpty())
        return {};
    // The shaped places hold where a bitmap face's ink boxes can be empty.
    double left = positions.first().x(), last = left;
    for (const QPointF& p : positions)
        left = std::min(left, p.x()), last = std::max(last, p.x());
    double right = lineEnd;
    for (const QGlyphRun& other : line)
        for (const QPointF& p : other.positions())
            if (p.x() > last + 1e-6)
                right = std::min(right, p.x());
    const QRectF box = run.boundingRect();
    QRectF covered(left, box.top(), std::max(right, last) - left, box.height());
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        covered |= font.boundingRect(glyphs[i]).translated(positions[i]);
    return covered;
}

QImage ColourRunPicture(const QGlyphRun& run, const QRectF& box, double pixelsPerUnit,
                        double maxPixels, const QColor& pen, QRectF* drawnBox)
{
    if (!(box.width() > 0 && box.height() > 0 && pixelsPerUnit > 0))
        return {};
    const double f = std::min(pixelsPerUnit, std::sqrt(maxPixels / (box.width() * box.height())));
    const QSize size(std::max(1, int(std::ceil(box.width() * f))),
                     std::max(1, int(std::ceil(box.height() * f))));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    // The shaped run itself, scaled by the painter.
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(pen);
    painter.scale(f, f);
    painter.translate(-box.topLeft());
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    *drawnBox = QRectF(box.topLeft(), QSizeF(size) / f);
    return picture;
}

} // namespace qm
