#pragma once
// TSuperShape: the many-figured shape of a label. One of ten figures
// (rectangle, rounded rectangle, ellipse, diamond, star, four triangles and a
// regular polygon) with an optional drop shadow, a surface (transparent, a
// solid colour, a tiled texture bitmap or a 256-band colour gradient) and an
// outline.
//
// How the parts meet:
// - TSuperShape.cpp: the property table and the setters with their side
//   effects (the star's defaults, the refused ranges, the surface switch);
//   the object menu and the "Properties" command.
// - TSuperShape_Outline.cpp: the shape and shadow rectangles, the figures,
//   drawing shadow, surface and outline on screen and on paper.
// - TSuperShape_Surface.cpp: the surface bitmaps and how they fill the
//   figure on screen (tiles clipped to the figure) and on paper.
//
// The surface bitmaps are caches: the setters rebuild them when a change may
// alter them, so a repaint copies tiles and computes nothing. A bitmap the
// size of the object is only built for the part of it that can be seen
// (within the panel) and never larger than kMaxSurfaceSide on a side, so a
// shape stored 100000 pixels wide costs no more than one the panel's size.
//
// OutlineWidth, ShadowDepth and texture tiles are screen pixels and do not
// follow the zoom; on paper the outline width is hundredths of an inch.

#include "document/TBitmap.h"
#include "objects/TFigure.h"
#include "surface/TGGraphicControl.h"

#include <QImage>
#include <QPolygon>
#include <QString>

class TSheetPlace;

enum TGPShapeType : int
{
    gstRectangle,
    gstRoundRect,
    gstEllipse,
    gstDiamond,
    gstStar,
    gstTriangleLeft,
    gstTriangleRight,
    gstTriangleUp,
    gstTriangleDown,
    gstPolyGon
};

enum TSurfaceType : int
{
    stBrushTransparent,
    stBrushPattern,
    stBrushImage,
    stGradientFill
};

enum TFillDirection : int
{
    gdUp,
    gdDown,
    gdLeft,
    gdRight
};

enum TShadowOrient : int
{
    soNone,
    soLowerRight,
    soUpperRight,
    soUpperLeft,
    soLowerLeft
};

class TSuperShape : public TGGraphicControl
{
public:
    // The longest side of a surface bitmap built for the object's area.
    static constexpr int kMaxSurfaceSide = 4096;
    // The most tiles drawn one by one on paper; more go through one bitmap.
    static constexpr int kMaxPrintedTiles = 4096;
    // The most pixels of the bitmap a printed texture is composed into.
    static constexpr qint64 kMaxPrintBitmapPixels = qint64(16) << 20;
    // On paper a gradient prints as one image per run shared by every label;
    // off, it prints as 256 filled bands, each label anew. The pixels are the
    // same. For comparisons.
    static void SetSharedGradients(bool On) { s_sharedGradients = On; }
    static bool SharedGradients() { return s_sharedGradients; }

    explicit TSuperShape(qm::TComponent* AOwner = nullptr);
    ~TSuperShape() override;

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // --- Published properties, in file order ----------------------------
    qm::TColor BackColor() const { return FBackColor; }
    void SetBackColor(qm::TColor Value);
    TFillDirection FillDirection() const { return FFillDirection; }
    void SetFillDirection(TFillDirection Value);
    qm::TColor ForeColor() const { return FForeColor; }
    void SetForeColor(qm::TColor Value);
    qm::TColor GradientToColor() const { return FGradientToColor; }
    void SetGradientToColor(qm::TColor Value);
    qm::TBitmap& Image() { return FImage; }
    const qm::TBitmap& Image() const { return FImage; }
    void SetImage(const qm::TBitmap& Value) { FImage = Value; }
    int InVectorPercent() const { return FInVectorPercent; }
    void SetInVectorPercent(int Value); // 0..100, else refused
    qm::TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(qm::TColor Value);
    qm::TPenStyle OutlineStyle() const { return FOutlineStyle; }
    void SetOutlineStyle(qm::TPenStyle Value);
    int OutlineWidth() const { return FOutlineWidth; }
    void SetOutlineWidth(int Value);
    qm::TBrushStyle Pattern() const { return FPattern; }
    void SetPattern(qm::TBrushStyle Value);
    int RoundPerc() const { return FRoundPerc; }
    void SetRoundPerc(int Value);
    qm::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(qm::TColor Value);
    int ShadowDepth() const { return FShadowDepth; }
    // Refused while the depth held before exceeds half the width or height.
    void SetShadowDepth(int Value);
    TShadowOrient ShadowOrient() const { return FShadowOrient; }
    void SetShadowOrient(TShadowOrient Value); // above soLowerLeft refused
    TGPShapeType Shape() const { return FShape; }
    void SetShape(TGPShapeType Value); // a star gets its own defaults
    int StartingAngle() const { return FStartingAngle; }
    void SetStartingAngle(int Value); // 0..359, else refused
    TSurfaceType SurfaceType() const { return FSurfaceType; }
    void SetSurfaceType(TSurfaceType Value);
    int Vectors() const { return FVectors; }
    void SetVectors(int Value); // 3..60, else refused
    const QString& LastBitmapFileNameandPath() const { return FLastBitmapFileNameandPath; }
    void SetLastBitmapFileNameandPath(const QString& Value) { FLastBitmapFileNameandPath = Value; }

    // Copies the properties the properties dialog edits from From to To
    // through To's setters, in their fixed order (their side effects apply).
    static void CopyProperties(const TSuperShape& From, TSuperShape& To);

    // --- Geometry, in the object's pixels -------------------------------
    struct TShapeRects
    {
        qm::TRect Shape;
        qm::TRect Shadow;
        bool HasShadow = false;
    };
    TShapeRects ShapeRects() const;
    // The corner ellipse of the rounded rectangle.
    int CornerSize() const;
    // The corners of a polygon figure on rectangle R (diamond, triangles,
    // star, polygon); empty for the rectangle, rounded rectangle and ellipse.
    QPolygon FigurePolygon(const qm::TRect& R) const;
    // The Vectors corners of a star or polygon on rectangle R.
    QPolygon StarCorners(const qm::TRect& R) const;
    // The figure on rectangle R (the shape's or the shadow's), the same on
    // screen and paper.
    TFigure Figure(const qm::TRect& R) const;

    // --- Label object ---------------------------------------------------
    void BuildObjectMenu() override;
    void Paint(qm::TCanvas& Canvas) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;
    void BoundsChanged() override;

    // "Properties": the properties dialog on this object; true after OK.
    bool EditProperties();

    // --- Surface bitmaps (caches; see the top of the file) ---------------
    const QImage& GradientBitmap() const { return m_gradient; }
    // Where GradientBitmap's corner lies in the object.
    QPoint GradientOrigin() const { return m_gradientArea.topLeft(); }
    const QImage& SolidBitmap() const { return m_solid; }
    // The texture decoded for drawing; null when Image is empty or unreadable.
    const QImage& TextureImage() const { return m_texture; }
    // How often each bitmap was built (a repaint builds nothing).
    int GradientBuilds() const { return m_gradientBuilds; }
    int SolidBuilds() const { return m_solidBuilds; }

private:
    static bool s_sharedGradients;
    // TSuperShape_Surface.cpp
    void BuildGradientBitmap();
    void BuildSolidBitmap();
    void DecodeTexture();
    // The part of the object (object pixels) a surface bitmap is built for:
    // what lies within the host, at most kMaxSurfaceSide on a side; empty
    // without a host.
    QRect VisibleArea() const;
    // Makes sure the gradient covers Needed at the current size.
    void EnsureGradient(const QRect& Needed);
    // The bitmap whose tiles fill the surface now (null: nothing to fill).
    const QImage* SurfaceTile();
    void PaintSurface(qm::TCanvas& Canvas);
    void PrintSurface(const TSheetPlace& Place);
    void PrintTiles(const TSheetPlace& Place, const QImage& Tile, bool Solid);
    void PrintGradient(const TSheetPlace& Place);

    // TSuperShape_Outline.cpp
    qm::TRect ScreenLimited(const qm::TRect& R) const;

    void ShowPropertiesClick();

    qm::TColor FBackColor = qm::clWhite;
    TFillDirection FFillDirection = gdUp;
    qm::TColor FForeColor = qm::clBlack;
    qm::TColor FGradientToColor = qm::clBlack;
    qm::TBitmap FImage;
    int FInVectorPercent = 50;
    qm::TColor FOutlineColor = qm::clBlack;
    qm::TPenStyle FOutlineStyle = qm::TPenStyle::psSolid;
    int FOutlineWidth = 1;
    qm::TBrushStyle FPattern = qm::TBrushStyle::bsClear;
    int FRoundPerc = 25;
    qm::TColor FShadowColor = qm::clBlack;
    int FShadowDepth = 5;
    TShadowOrient FShadowOrient = soNone;
    TGPShapeType FShape = gstRectangle;
    int FStartingAngle = 90;
    TSurfaceType FSurfaceType = stBrushTransparent;
    int FVectors = 10;
    QString FLastBitmapFileNameandPath;

    QImage m_gradient;
    QRect m_gradientArea; // object pixels GradientBitmap covers
    QSize m_gradientSize; // the object size it was built for
    QImage m_solid;
    QImage m_texture;
    int m_gradientBuilds = 0;
    int m_solidBuilds = 0;
    // The star's corners from its centre for the last size and settings: a
    // paint asks for them for the shadow, the clip and the outline.
    struct TStarOffsets
    {
        std::int64_t W = -1, H = -1;
        int Vectors = 0, InPercent = 0, StartAngle = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> Offsets;
    };
    mutable TStarOffsets m_starOffsets;
};
