#pragma once
// TGlyphComposer: one line of text laid out from glyphs shaped once.
//
// A print run lays out a new text for every label of a counter ("No. 1",
// "No. 2", ...), and shaping each one asks the font for every glyph again.
// Where a face maps each character of a text to one glyph of its own and
// adjusts a pair of neighbours at most by the first one's advance (kerning),
// the shaped line is the single glyphs placed one after the other with the
// pairs' advances. The composer shapes each character and each neighbouring
// pair once per face, and composes a text from them when every character and
// pair is of that kind; otherwise (ligatures, marks, complex scripts, glyphs
// of different fonts) it says no and the caller shapes the text. Every so
// often a composed text is shaped as well and compared; a face whose shaped
// line differs is not composed again.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <vector>

namespace qm {

class TGlyphComposer
{
public:
    // A line as a text layout gives it: the glyph runs with the line's top
    // at 0 and its baseline at Ascent, the line's advance, and the box every
    // glyph's ink lies in.
    struct TLine
    {
        QList<QGlyphRun> Runs;
        double Ascent = 0;
        double Advance = 0;
        QRectF GlyphInk;
    };

    // Texts longer than this are not composed.
    static constexpr qsizetype MaxLength = 256;
    // One composed text in this many (the first of a face included) is
    // shaped as well and compared.
    static constexpr int CheckEvery = 1024;

    // Text shaped by a text layout on one line in Face, left to right, not
    // wrapped; false when it does not lie on one line.
    static bool Shape(const QFont& Face, const QString& Text, TLine* Line);

    // Text composed in Face (FaceKey names it among the faces this composer
    // has seen); false when it cannot be composed.
    bool Compose(const QString& FaceKey, const QFont& Face, QStringView Text, TLine* Line);

    // How many texts were composed, and how many faces were found to differ.
    int ComposedCount() const { return m_composed; }
    int MismatchCount() const { return m_mismatches; }

private:
    struct TGlyph
    {
        bool Known = false; // shaped already
        bool Usable = false;
        quint32 Index = 0;
        double Advance = 0;
        QRectF Box;    // the glyph's ink, origin at its baseline point
        int Font = -1; // in the face's Fonts
        double Ascent = 0;
        double Height = 0; // the run's box height (the line's)
        QGlyphRun::GlyphRunFlags Flags;
    };
    struct TFace
    {
        bool Disabled = false;
        int Composed = 0;
        QList<QRawFont> Fonts; // the fonts its glyphs come from
        // By character: the first LowCharacters in a table, the rest hashed.
        std::vector<TGlyph> LowGlyphs;
        QHash<char16_t, TGlyph> Glyphs;
        // The first glyph's advance when followed by the second, or NaN
        // where the pair is not composed; pairs of low characters in a
        // table (-infinity where not shaped yet), the rest hashed.
        std::vector<double> LowPairs;
        QHash<quint32, double> Pairs;
    };
    static constexpr char16_t LowCharacters = 128;

    const TGlyph& Glyph(TFace& face, const QFont& font, char16_t c);
    double PairAdvance(TFace& face, const QFont& font, char16_t a, char16_t b);
    static bool SameLine(const TLine& a, const TLine& b);

    QHash<QString, TFace> m_faces;
    int m_composed = 0;
    int m_mismatches = 0;
};

} // namespace qm
