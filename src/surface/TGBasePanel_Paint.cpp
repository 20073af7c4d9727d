// Painting of the label background and the XOR outlines.
#include "surface/TGBasePanel.h"

using namespace qm;

TLabelShapeType PanelShape(TLabelShape Shape)
{
    switch (Shape) {
    case TLabelShape::Rectangle:
        return lsRectangle;
    case TLabelShape::Ellipse:
        return lsEllipse;
    case TLabelShape::RoundRect:
        break;
    }
    return lsRoundRect;
}

// Narrows drawing to the label's shape until the caller's PopClip, so each call needs one. The
// corner size of 24 matches the RoundRect outline drawn in PaintBackground.
void TGBasePanel::PushShapeClip(TCanvas& Canvas) const
{
    // The clip reaches one pixel past the label to the right and below: a 100 by 50 label clips to
    // 0, 0, 101, 51.
    const int w = width() + 1, h = height() + 1;
    switch (FShape) {
    case lsRectangle:
        Canvas.PushClipRect(0, 0, w, h);
        break;
    case lsRoundRect:
        Canvas.PushClipRoundRect(0, 0, w, h, 24, 24);
        break;
    case lsEllipse:
        Canvas.PushClipEllipse(0, 0, w, h);
        break;
    }
}

// White with one green dot every 4 pixels at x % 4 == 0 and y % 4 == 2: drawn
// with AND, the white leaves the picture alone and the dots darken it.
const QImage& TGBasePanel::GridImage()
{
    // The image is kept between paints and rebuilt only when the panel's size differs. At 10 by 10
    // the dots fall on rows 2 and 6, columns 0, 4 and 8.
    if (m_gridImage.size() != size()) {
        m_gridImage = QImage(size(), QImage::Format_RGB32);
        m_gridImage.fill(Qt::white);
        const QRgb green = qRgb(0, 128, 0);
        for (int y = 2; y < m_gridImage.height(); y += 4) {
            auto* line = reinterpret_cast<QRgb*>(m_gridImage.scanLine(y));
            for (int x = 0; x < m_gridImage.width(); x += 4)
                line[x] = green;
        }
    }
    return m_gridImage;
}

void TGBasePanel::PaintBackground(TCanvas& Canvas)
{
    const int w = width(), h = height();
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.FillRect(0, 0, w, h);

    // The artwork, then the second background picture, each stretched over
    // the label inside its shape; after either the brush is hollow.
    for (const QImage* picture : {&FPicture, &FColorPicture}) {
        if (picture->isNull())
            continue;
        PushShapeClip(Canvas);
        Canvas.CopyMode = TCopyMode::cmSrcCopy;
        Canvas.StretchDraw(0, 0, w, h, *picture);
        Canvas.PopClip();
        // Without this the outline shapes below would be filled with solid white over the picture.
        Canvas.Brush.Style = TBrushStyle::bsClear;
    }
    if (FDrawOutline) {
        Canvas.Pen.Color = clBlack;
        Canvas.Pen.Style = TPenStyle::psDot;
        Canvas.Pen.Width = 1;
        Canvas.Pen.Mode = TPenMode::pmCopy;
        switch (FShape) {
        case lsRectangle:
            Canvas.Rectangle(0, 0, w, h);
            break;
        case lsRoundRect:
            Canvas.RoundRect(0, 0, w, h, 24, 24);
            break;
        case lsEllipse:
            Canvas.Ellipse(0, 0, w, h);
            break;
        }
        Canvas.Pen.Style = TPenStyle::psSolid;
    }
    if (FShowGrid) {
        PushShapeClip(Canvas);
        // AND turns a white pixel under a dot into 0, 128, 0 and leaves a black one black. The
        // mode is put back afterwards for later copies.
        Canvas.CopyMode = TCopyMode::cmSrcAnd;
        Canvas.Draw(0, 0, GridImage());
        Canvas.CopyMode = TCopyMode::cmSrcCopy;
        Canvas.PopClip();
    }
}

// Inverts the pixels under a dotted frame, so a second call with the same Rect takes the frame
// away again.
void TGBasePanel::DrawXorFrame(const TRect& Rect)
{
    DrawDirect(
        [&](TCanvas& Canvas) {
            Canvas.Pen.Color = clWhite;
            Canvas.Pen.Mode = TPenMode::pmXor;
            Canvas.Pen.Style = TPenStyle::psDot;
            Canvas.Pen.Width = 1;
            // A hollow brush keeps the inside of the frame from being inverted too.
            Canvas.Brush.Style = TBrushStyle::bsClear;
            Canvas.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
            Canvas.Pen.Color = clBlack;
            Canvas.Pen.Mode = TPenMode::pmCopy;
            Canvas.Pen.Style = TPenStyle::psSolid;
        },
        Rect.Normalized().ToQRect());
}
