#include "report/TGlyphComposer.h"

#include "platform/ColourGlyphs.h"

#include <cmath>
#include <limits>
#include <QTextLayout>
#include <QTextOption>

namespace qm {

namespace {

// Wider than any composed or shaped text in a reference font, within a
// text layout's fixed-point range.
constexpr double kLineWidth = 1.0e7;

// A character that a simple script lays out as one glyph of its own, left
// to right: no marks, controls, format characters, surrogates or
// right-to-left text.
bool Composable(QChar c)
{
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        break;
    default:
        return false;
    }
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TGlyphComposer::Shape(const QFont& Face, const QString& Text, TLine* Line)
{
    QTextLayout shaper(Text, Face);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    shaper.setTextOption(option);
    shaper.setCacheEnabled(false);
    shaper.beginLayout();
    QTextLine line = shaper.createLine();
    if (!line.isValid()) {
        shaper.endLayout();
        return false;
    }
    line.setLineWidth(kLineWidth);
    line.setPosition(QPointF(0, 0));
    shaper.endLayout();
    if (shaper.lineCount() != 1 || line.textLength() != Text.size())
        return false;
    Line->Runs = line.glyphRuns();
    Line->Ascent = line.ascent();
    Line->Advance = line.horizontalAdvance();
    QRectF ink;
    for (const QGlyphRun& run : Line->Runs) {
        const QList<QPointF> positions = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont font = run.rawFont();
        for (qsizetype i = 0; i < positions.size() && i < glyphs.size(); ++i)
            ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
    }
    Line->GlyphInk = ink;
    return true;
}

const TGlyphComposer::TGlyph& TGlyphComposer::Glyph(TFace& face, const QFont& font, char16_t c)
{
    if (c < LowCharacters) {
        if (face.LowGlyphs.empty())
            face.LowGlyphs.resize(LowCharacters);
        if (face.LowGlyphs[c].Known)
            return face.LowGlyphs[c];
    } else if (const auto found = face.Glyphs.constFind(c); found != face.Glyphs.constEnd())
        return found.value();
    TGlyph glyph;
    glyph.Known = true;
    TLine line;
    if (Composable(QChar(c)) && Shape(font, QString(QChar(c)), &line) && line.Runs.size() == 1) {
        const QGlyphRun& run = line.Runs.front();
        if (run.glyphIndexes().size() == 1 && run.positions().size() == 1 &&
            run.glyphIndexes().front() != 0 && run.positions().front() == QPointF(0, line.Ascent) &&
            run.boundingRect().topLeft() == QPointF(0, 0)) {
            glyph.Usable = true;
            glyph.Index = run.glyphIndexes().front();
            glyph.Advance = line.Advance;
            const QRawFont raw = run.rawFont();
            glyph.Font = int(face.Fonts.indexOf(raw));
            if (glyph.Font < 0) {
                glyph.Font = int(face.Fonts.size());
                face.Fonts.append(raw);
            }
            glyph.Box = raw.boundingRect(glyph.Index);
            glyph.Ascent = line.Ascent;
            glyph.Height = run.boundingRect().height();
            glyph.Flags = run.flags();
        }
    }
    if (c < LowCharacters)
        return face.LowGlyphs[c] = glyph;
    return face.Glyphs.insert(c, glyph).value();
}

double TGlyphComposer::PairAdvance(TFace& face, const QFont& font, char16_t a, char16_t b)
{
    const bool low = a < LowCharacters && b < LowCharacters;
    const std::size_t slot = std::size_t(a) * LowCharacters + b;
    const quint32 key = (quint32(a) << 16) | b;
    if (low) {
        if (face.LowPairs.empty())
            face.LowPairs.resize(std::size_t(LowCharacters) * LowCharacters,
                                 -std::numeric_limits<double>::infinity());
        if (face.LowPairs[slot] != -std::numeric_limits<double>::infinity())
            return face.LowPairs[slot];
    } else if (const auto found = face.Pairs.constFind(key); found != face.Pairs.constEnd())
        return found.value();
    double advance = std::numeric_limits<double>::quiet_NaN();
    const TGlyph first = Glyph(face, font, a);
    const TGlyph second = Glyph(face, font, b);
    TLine line;
    const QChar pair[2] = {QChar(a), QChar(b)};
    if (first.Usable && second.Usable && Shape(font, QString(pair, 2), &line) &&
        line.Runs.size() == 1) {
        const QGlyphRun& run = line.Runs.front();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Both glyphs as they are alone, the second moved only by the
        // first one's advance: a kerning pair or none.
        if (glyphs == QList<quint32>{first.Index, second.Index} && positions.size() == 2 &&
            run.rawFont() == face.Fonts.value(first.Font) &&
            positions[0] == QPointF(0, line.Ascent) && positions[1].y() == line.Ascent &&
            line.Advance - positions[1].x() == second.Advance)
            advance = positions[1].x();
    }
    if (low)
        face.LowPairs[slot] = advance;
    else
        face.Pairs.insert(key, advance);
    return advance;
}

bool TGlyphComposer::SameLine(const TLine& a, const TLine& b)
{
    if (a.Ascent != b.Ascent || a.Advance != b.Advance || a.GlyphInk != b.GlyphInk ||
        a.Runs.size() != b.Runs.size())
        return false;
    for (qsizetype i = 0; i < a.Runs.size(); ++i)
        if (a.Runs[i] != b.Runs[i] || a.Runs[i].boundingRect() != b.Runs[i].boundingRect())
            return false;
    return true;
}

bool TGlyphComposer::Compose(const QString& FaceKey, const QFont& Face, QStringView Text,
                             TLine* Line)
{
    if (Text.isEmpty() || Text.size() > MaxLength || MayHaveColourGlyphs(Text))
        return false;
    TFace& face = m_faces[FaceKey];
    if (face.Disabled)
        return false;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(Text.size());
    positions.reserve(Text.size());
    QRectF ink;
    double x = 0;
    // A text layout shapes each script's stretch as a run of its own; a
    // composed line is one run, so it holds one script besides the common
    // characters (digits, spaces, punctuation).
    QChar::Script script = QChar::Script_Common;
    for (const QChar c : Text) {
        const QChar::Script s = c.script();
        if (s == QChar::Script_Common)
            continue;
        if (script != QChar::Script_Common && s != script)
            return false;
        script = s;
    }
    // Copies: looking up a glyph or pair not seen yet adds to the tables.
    TGlyph previous;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const TGlyph glyph = Glyph(face, Face, Text[i].unicode());
        if (!glyph.Usable)
            return false;
        if (i > 0) {
            if (glyph.Font != previous.Font || glyph.Ascent != previous.Ascent ||
                glyph.Height != previous.Height || glyph.Flags != previous.Flags)
                return false;
            const double advance =
                PairAdvance(face, Face, Text[i - 1].unicode(), Text[i].unicode());
            if (std::isnan(advance))
                return false;
            x += advance;
        }
        const QPointF at(x, glyph.Ascent);
        indexes.append(glyph.Index);
        positions.append(at);
        ink |= glyph.Box.translated(at);
        previous = glyph;
    }
    TLine composed;
    composed.Ascent = previous.Ascent;
    composed.Advance = x + previous.Advance;
    composed.GlyphInk = ink;
    QGlyphRun run;
    run.setRawFont(face.Fonts[previous.Font]);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    run.setFlags(previous.Flags);
    run.setBoundingRect(QRectF(0, 0, composed.Advance, previous.Height));
    composed.Runs.append(run);

    if (face.Composed++ % CheckEvery == 0) {
        TLine shaped;
        if (!Shape(Face, Text.toString(), &shaped) || !SameLine(shaped, composed)) {
            face.Disabled = true;
            ++m_mismatches;
            return false;
        }
    }
    ++m_composed;
    *Line = std::move(composed);
    return true;
}

} // namespace qm
