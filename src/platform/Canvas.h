#pragma once

#include <functional>
// TCanvas: drawing on an image with the state and the pixel rules of a classic
// 2D device, which is what every label object's paint code is written against.
//
// State: Pen (colour, style, width, mix mode), Brush (colour, style, optional
// bitmap pattern), Font with its colour and escapement, a clip stack, an origin
// and the current pen position. The drawing calls read that state each time.
//
// Pixel rules:
// - Rectangles are given as Left, Top, Right, Bottom with Right and Bottom
//   exclusive: Rectangle(l, t, r, b) outlines and fills columns l..r-1 and rows
//   t..b-1; FillRect and the clip calls cover the same pixels. QRect overloads
//   mean the QRect's own pixels (left()..right()).
// - Lines exclude their end point (MoveTo(0,0); LineTo(4,0) sets 0..3).
// - One-pixel outlines of every figure are walked pixel by pixel, so the dash
//   styles are exact and deterministic (dotted = every other pixel, starting
//   with a set pixel). With a solid brush the gaps take the brush colour, as on
//   an opaque background; with any other brush they are left untouched.
//   Pens wider than one pixel are always solid.
// - Nothing is antialiased except text. The pen mode applies to the pen and to
//   the brush fills of figures; all sixteen mix modes are real raster
//   operations, so XOR drawn twice restores every pixel. FillRect, text and
//   images ignore the pen mode; images use CopyMode.
// - Clip regions intersect with the one below them on the stack; the bottom is
//   the whole image (or what the owner of the canvas set with SetBaseClip).

#include "platform/Colors.h"

#include <cstdint>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <vector>

namespace qm {

// A rectangle as the program's data stores it: right and bottom exclusive.
struct TRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    TRect Normalized() const;
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect& r)
    {
        return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

enum class TPenMode
{
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum class TBrushStyle
{
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// How images are combined with what is on the canvas (StretchDraw, Draw, CopyRect).
enum class TCopyMode
{
    cmSrcCopy,
    cmSrcAnd,
    cmSrcPaint,
    cmSrcInvert,
    cmNotSrcCopy
};

struct TCanvasPen
{
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
    TPenMode Mode = TPenMode::pmCopy;
};

struct TCanvasBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    QImage Bitmap; // when not null: a pattern brush, tiled from the image's origin
};

class TCanvas
{
public:
    // Paints on image, which must stay alive and unshared while the canvas lives.
    explicit TCanvas(QImage& image);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // State, read by every drawing call.
    TCanvasPen Pen;
    TCanvasBrush Brush;
    QFont Font; // give it a pixel size; Arial 8 pt by default
    TColor FontColor = clBlack;
    int FontEscapement = 0; // text angle in tenths of a degree, counter-clockwise
    Qt::FillRule PolyFillMode = Qt::OddEvenFill;
    TCopyMode CopyMode = TCopyMode::cmSrcCopy;

    void ResetState(); // pen, brush, font, modes and pen position to their defaults

    // The device point that is (0, 0) for all calls; translating does not move
    // clip regions already pushed (they are kept in device coordinates).
    QPoint Origin() const { return m_origin; }
    void SetOrigin(QPoint deviceOrigin);

    // Clip stack. Every push intersects with the current clip.
    void PushClipRect(int l, int t, int r, int b);
    void PushClipEllipse(int l, int t, int r, int b);
    void PushClipRoundRect(int l, int t, int r, int b, int ew, int eh);
    void PushClipPolygon(const QPolygon& points, Qt::FillRule rule = Qt::WindingFill);
    void PushClipRegion(const QRegion& region); // in current coordinates
    void PopClip();
    int ClipDepth() const { return int(m_clipStack.size()); }
    QRegion ClipRegion() const; // in current coordinates
    // Replaces the bottom of the stack (device coordinates) and empties it.
    void SetBaseClip(const QRegion& deviceRegion);

    // Saves and restores the whole state: pen, brush, font, modes, origin,
    // pen position and the clip stack.
    void Save();
    void Restore();

    // Figures.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_penPos; }
    void Polyline(const QPolygon& points); // last point excluded, like LineTo
    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const QRect& r)
    {
        Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    void RoundRect(int l, int t, int r, int b, int ew, int eh);
    void Ellipse(int l, int t, int r, int b);
    void Polygon(const QPolygon& points);
    void FillRect(int l, int t, int r, int b); // brush only, plain copy
    void FillRect(const QRect& r)
    {
        FillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    void FrameRect(int l, int t, int r, int b); // one-pixel frame in the brush colour

    // Text: the top left of the text cell is at (x, y). With a solid brush the
    // cell is first filled in the brush colour.
    void TextOut(int x, int y, const QString& text);
    // Text at (x, y) clipped to (l, t, r, b); a solid brush fills that rectangle first.
    void TextRect(int l, int t, int r, int b, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Images.
    void StretchDraw(int l, int t, int r, int b, const QImage& image);
    void Draw(int x, int y, const QImage& image);
    void CopyRect(int dl, int dt, int dr, int db, const QImage& source, int sl, int st, int sr,
                  int sb);

    // Single pixels (set ignores the pen mode but respects the clip).
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    QImage& Image() { return m_image; }
    // The underlying painter, with the origin and clip of the canvas applied.
    // Raw painting through it is for special effects; set what you need.
    QPainter& Painter();

private:
    struct TSavedState;

    // The image's area in the pixels the canvas draws in: the image's own
    // size, or less on an image of a scaled screen (device pixel ratio).
    QRect LogicalRect() const;
    // Coordinates as drawn: within kMaxDrawExtent pixels of the image, so
    // a figure with corners far off it (values read from a file) costs no
    // more than one that just covers it, and no sum can overflow.
    int FitX(int x) const;
    int FitY(int y) const;
    void Fit(int& l, int& t, int& r, int& b) const;
    QPolygon Fit(const QPolygon& points) const;
    int PenWidth() const; // Pen.Width as drawn (0..kMaxDrawExtent)
    void ApplyClip();
    void ApplyMode(TPenMode mode);
    void ApplyCopyMode();
    QBrush MakeBrush() const;
    bool PenVisible() const;
    bool WidePen() const;
    // The painter set up to stroke with the current pen wider than a pixel.
    void ApplyWidePen(Qt::PenCapStyle cap, Qt::PenJoinStyle join);
    // Where a wide pen's stroke runs for a figure in (l, t)-(r, b).
    QRectF WidePenBox(int l, int t, int r, int b) const;
    // Fills region and draws the outline of a closed figure with the pen.
    void DrawClosedFigure(int l, int t, int r, int b, const QRegion& region,
                          const std::vector<QPoint>& outline,
                          const std::function<void(const QRectF&)>& strokeWide);
    // Walks the figure outline through these pixels (logical coordinates),
    // applying the dash pattern; returns them, and when asked the region
    // they cover, for fills that must skip them.
    std::vector<QPoint> StrokePixels(const std::vector<QPoint>& pixels, QRegion* covered = nullptr);
    void FillRegion(const QRegion& region); // logical coordinates, pen mode applies
    void PlotPixels(const std::vector<QPoint>& pixels, TColor color, TPenMode mode);
    void PlotSpans(const std::vector<QRect>& spans, TColor color, TPenMode mode);

    QImage& m_image;
    QPainter m_painter;
    QPoint m_origin;
    QPoint m_penPos;
    QRegion m_baseClip;               // device coordinates
    std::vector<QRegion> m_clipStack; // device coordinates, each already intersected
    std::vector<TSavedState> m_saved;
};

// The dash pattern of a styled one-pixel pen, on and off lengths in pixels
// (empty for solid styles).
std::vector<int> DashPattern(TPenStyle style);

// The Qt fill pattern of a brush style (bsClear: no fill).
Qt::BrushStyle BrushPattern(TBrushStyle style);

// A hatch (one of Qt's line patterns) as a texture of 8 x 8 cells with clear
// gaps, each cell sx x sy device pixels: the printer's resolution over the
// screen's. The PDF writer does not scale Qt's own patterns, so a hatch on
// paper would come out as lines a device pixel apart, a flat tint; it does
// scale textures.
QBrush ScaledHatchBrush(const QColor& color, Qt::BrushStyle pattern, double sx, double sy);

// Pixel sets of the classic figures in pixel-index coordinates, right and
// bottom exclusive. Used by the canvas for fills and clips; exposed so that
// hit testing and tests agree with what is drawn.
QRegion EllipseRegion(int l, int t, int r, int b);
QRegion RoundRectRegion(int l, int t, int r, int b, int ew, int eh);
// The one-pixel outline walk of a figure: the pixels in drawing order.
std::vector<QPoint> LinePixels(QPoint from, QPoint to); // end point excluded
std::vector<QPoint> EllipseOutlinePixels(int l, int t, int r, int b);
std::vector<QPoint> RoundRectOutlinePixels(int l, int t, int r, int b, int ew, int eh);

} // namespace qm
