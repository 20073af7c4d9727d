#pragma once
// TFont: the font a text object holds: colour, height in pixels, face name,
// pitch and style. The size in points follows from the height and the
// screen's pixels per inch P: Size = -MulDiv(Height, 72, P), and setting a
// size s sets Height = -MulDiv(s, P, 72). The stream writes Color, Height and
// Style always, Name when not empty, Pitch when not fpDefault, never Size.

#include "document/THeldObject.h"
#include "document/TSet.h"
#include "platform/Colors.h"

#include <optional>
#include <QFont>
#include <QString>

namespace qm {

enum class TFontPitch
{
    fpDefault,
    fpVariable,
    fpFixed
};

enum class TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};

using TFontStyles = TSet<TFontStyle>;

class TFont : public THeldObject
{
public:
    // Arial, 10 points at the screen's resolution, clWindowText, no style.
    TFont();
    TFont(const TFont&) = default;
    TFont& operator=(const TFont& Other); // copies the value, then reports a change
    bool operator==(const TFont&) const = default;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override;

    TColor Color() const { return m_color; }
    void SetColor(TColor Value);
    int Height() const { return m_height; }
    void SetHeight(int Value);
    const QString& Name() const { return m_name; }
    void SetName(const QString& Value);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch Value);
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles Value);

    // The font to draw with at a zoom factor: at 1.0 the stored height as it
    // is, else the size in points times the zoom, cut to whole points.
    QFont ToQFont(float Zoom = 1.0f) const;
    // Face, size and styles from a font given in points (the panel's font);
    // the colour stays the one the panel's font has, the window text colour.
    void Assign(const QFont& Font);
    // Base with the face, size and styles of Face (given in points) and the
    // colour Color, or Base's own colour when there is none.
    static TFont WithFace(const TFont& Base, const QFont& Face, std::optional<TColor> Color);

private:
    TColor m_color = clWindowText;
    int m_height = 0;
    QString m_name;
    TFontPitch m_pitch = TFontPitch::fpDefault;
    TFontStyles m_style;
};

} // namespace qm
