#pragma once
// The device context of a metafile being played: the graphic objects a file
// creates (pens, brushes, fonts, regions) and the state that SaveDC saves
// and RestoreDC brings back (selected objects, colours, modes, mapping,
// world transform, current position, clip). Both players fill it from their
// records; TMetafileCanvas draws with it. Values are kept as the file gives
// them; what is drawn from them is clamped where it is drawn.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace qm {

// GDI's numbers, as the records carry them.
namespace Gdi {
enum : int
{
    PsSolid = 0,
    PsDash = 1,
    PsDot = 2,
    PsDashDot = 3,
    PsDashDotDot = 4,
    PsNull = 5,
    PsInsideFrame = 6,
    PsUserStyle = 7,
    PsAlternate = 8,
    PsStyleMask = 0xF,
    PsEndcapMask = 0xF00,
    PsEndcapSquare = 0x100,
    PsEndcapFlat = 0x200,
    PsJoinMask = 0xF000,
    PsJoinBevel = 0x1000,
    PsJoinMiter = 0x2000,
    PsGeometric = 0x10000,
};
enum : int
{
    BsSolid = 0,
    BsNull = 1,
    BsHatched = 2,
    BsPattern = 3,
    BsDibPattern = 5,
    BsDibPatternPt = 6
};
enum : int
{
    HsHorizontal = 0,
    HsVertical = 1,
    HsFDiagonal = 2,
    HsBDiagonal = 3,
    HsCross = 4,
    HsDiagCross = 5
};
enum : int
{
    Transparent = 1,
    Opaque = 2
};
enum : int
{
    Alternate = 1,
    Winding = 2
};
enum : int
{
    MmText = 1,
    MmLoMetric = 2,
    MmHiMetric = 3,
    MmLoEnglish = 4,
    MmHiEnglish = 5,
    MmTwips = 6,
    MmIsotropic = 7,
    MmAnisotropic = 8,
};
enum : int
{
    TaUpdateCp = 1,
    TaRight = 2,
    TaCenter = 6,
    TaHorizMask = 6,
    TaBottom = 8,
    TaBaseline = 24,
    TaVertMask = 24
};
enum : int
{
    EtoOpaque = 2,
    EtoClipped = 4,
    EtoPdy = 0x2000
};
enum : int
{
    R2Black = 1,
    R2Not = 6,
    R2XorPen = 7,
    R2MaskPen = 9,
    R2Nop = 11,
    R2MergePen = 15,
    R2CopyPen = 13,
    R2White = 16
};
enum : int
{
    RgnAnd = 1,
    RgnOr = 2,
    RgnXor = 3,
    RgnDiff = 4,
    RgnCopy = 5
};
enum : int
{
    SymbolCharset = 2
};
} // namespace Gdi

struct TMetafilePen
{
    int Style = Gdi::PsSolid; // style, end cap, join and geometric bits
    double Width = 0;         // logical units; 0 is one device pixel
    QColor Color = Qt::black;
    QList<double> Dashes; // PS_USERSTYLE lengths in logical units
};

struct TMetafileBrush
{
    int Style = Gdi::BsSolid;
    QColor Color = Qt::white;
    int Hatch = 0;
    QImage Pattern;    // pattern brushes
    bool Mono = false; // a monochrome pattern drawn in the text and background colours
};

struct TMetafileFont
{
    qint32 Height = 0; // logical units; negative: the character height, positive: the cell
    qint32 Width = 0;
    qint32 Escapement = 0; // tenths of a degree, counter-clockwise
    qint32 Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int CharSet = 0;
    int PitchAndFamily = 0;
    QString Face;
};

// An object of the file's object table. An object the file creates but
// that cannot be built (a pattern brush of a bitmap that does not decode)
// is Invalid: it holds its slot and selecting it changes nothing.
struct TMetafileObject
{
    enum class TKind
    {
        Empty,
        Pen,
        Brush,
        Font,
        Region,
        Palette,
        Invalid
    };
    TKind Kind = TKind::Empty;
    TMetafilePen Pen;
    TMetafileBrush Brush;
    TMetafileFont Font;
    QPainterPath Region; // WMF: logical units; EMF: device units
};

struct TMetafileDC
{
    TMetafilePen Pen;
    TMetafileBrush Brush;
    TMetafileFont Font;
    QColor TextColor = Qt::black;
    QColor BkColor = Qt::white;
    int BkMode = Gdi::Opaque;
    int Rop2 = Gdi::R2CopyPen;
    int FillMode = Gdi::Alternate;
    int TextAlign = 0;
    int TextCharExtra = 0;
    bool ArcClockwise = false;
    double MiterLimit = 10;

    int MapMode = Gdi::MmText;
    QPointF WindowOrg{0, 0};
    QSizeF WindowExt{1, 1};
    QPointF ViewportOrg{0, 0};
    QSizeF ViewportExt{1, 1};
    QTransform World; // EMF world-to-page transform

    QPointF Position; // the current position, logical units

    bool Clipped = false;
    QPainterPath Clip; // in target coordinates
};

// A COLORREF (0x00BBGGRR) as a colour; palette-relative values use their
// low three bytes as well.
inline QColor ColorFromRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

} // namespace qm
