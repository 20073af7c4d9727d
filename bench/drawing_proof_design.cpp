// Writes the design scripts/compare-drawing.sh draws with two builds: every
// object kind in many of its variants (shapes, pens, fills, shadows, text
// layers, turned text, pictures stretched and framed, barcodes of 1D and 2D
// symbologies turned, coloured and transparent), spread over one
// label, as a label file and as a print transfer file of the same objects.
// Usage: drawing_proof_design OUT.qm OUT.tmp [METAFILE]
// It draws nothing itself; both builds read the same two files.
#include "document/GraphicData.h"
#include "document/TBitmap.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TStringList.h"
#include "objects/LabelObjects.h"
#include "objects/TGBarcode.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGImage.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "objects/TSuperShape.h"
#include "platform/Component.h"
#include "surface/TGQuillmarkPanel.h"

#include "BenchSupport.h"

#include <cstdio>
#include <QApplication>
#include <QFile>
#include <QImage>

namespace {

const qm::TPenStyle kPenStyles[] = {qm::TPenStyle::psSolid, qm::TPenStyle::psDash,
                                    qm::TPenStyle::psDot, qm::TPenStyle::psDashDot,
                                    qm::TPenStyle::psClear};
const qm::TColor kColors[] = {qm::clRed,    qm::clBlue,  qm::clGreen,
                              qm::clYellow, qm::clBlack, qm::clWhite};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: drawing_proof_design OUT.qm OUT.tmp [METAFILE]\n");
        return 2;
    }
    qm::RegisterLabelObjects();
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    // Two by two labels of 3.5 by 4 inches on a letter sheet, room for all.
    qm::TLabelLayout big = qm::DefaultLabelLayout();
    big.LayoutName = QString::fromLatin1(qm::UserDefinedLayoutName);
    big.LabelWidth = 3.5;
    big.LabelHeight = 4;
    big.NumberAcross = 2;
    big.NumberDown = 2;
    big.TopMargin = 0.7;
    big.LeftMargin = 0.3;
    big.HorizontalPitch = 3.7;
    big.VerticalPitch = 4.3;
    big.PageWidth = 8.5;
    big.PageHeight = 11;
    big.CentreGapAcross = 0;
    big.CentreGapDown = 0;
    big.PaperCode = QStringLiteral("LTR");
    const qm::TLabelLayout layout = qm::DocumentPrecision(big);
    panel.resize(qm::DesignSize(layout, 96));
    std::vector<qm::TGraphicControl*> objects;
    int n = 0;
    auto place = [&](TGGraphicControl* o, int l, int t, int w, int h) {
        o->SetName(QStringLiteral("Component%1").arg(++n));
        o->SetParent(&panel);
        o->SetBounds(l, t, w, h);
        o->Loaded();
        objects.push_back(o);
    };

    // Shapes: every figure, thin and thick pens, dashed, transparent, rounded.
    for (int i = 0; i < 12; ++i) {
        auto* s = new TGLabelShapes(&owner);
        s->SetShape(TShapeType(i % 6));
        s->Pen().SetWidth(i < 6 ? 1 + i : 11 - i);
        s->Pen().SetStyle(kPenStyles[i % 5]);
        s->Pen().SetColor(kColors[i % 6]);
        s->Brush().SetColor(kColors[(i + 2) % 6]);
        s->SetTransparent(i % 4 == 3);
        s->SetRoundPerc(20 + 5 * i);
        place(s, 4 + (i % 6) * 38, 4 + (i / 6) * 30, 33 + i % 3, 25 + (i % 4) * 2);
    }
    // Lines: every style, widths 1 to 6, dashed.
    for (int i = 0; i < 8; ++i) {
        auto* l = new TGLineShape(&owner);
        l->SetLineStyle(TLineStyle(i % 4));
        l->Pen().SetWidth(1 + (i * 5) % 7);
        l->Pen().SetStyle(kPenStyles[i % 4]);
        l->Pen().SetColor(kColors[i % 5]);
        place(l, 4 + i * 29, 66, 25, 19);
    }
    // Supershapes: every figure over the four surfaces, shadows, outlines.
    qm::TBitmap texture;
    texture.SetData(qm::bench::SmallBitmap(9, 7));
    for (int i = 0; i < 20; ++i) {
        auto* s = new TSuperShape(&owner);
        s->SetShape(TGPShapeType(i % 10));
        s->SetSurfaceType(TSurfaceType(i % 4));
        if (i % 4 == 2)
            s->SetImage(texture);
        s->SetBackColor(kColors[i % 6]);
        s->SetForeColor(kColors[(i + 1) % 6]);
        s->SetGradientToColor(kColors[(i + 3) % 6]);
        s->SetFillDirection(TFillDirection(i % 4));
        s->SetPattern(i % 3 ? qm::TBrushStyle::bsCross : qm::TBrushStyle::bsSolid);
        s->SetOutlineWidth(1 + i % 4);
        s->SetOutlineStyle(kPenStyles[i % 5]);
        s->SetOutlineColor(kColors[(i + 4) % 6]);
        s->SetShadowOrient(TShadowOrient(i % 5));
        s->SetShadowDepth(2 + i % 4);
        s->SetRoundPerc(15 + i * 3);
        s->SetVectors(3 + i * 2);
        s->SetInVectorPercent(30 + i);
        s->SetStartingAngle((i * 37) % 360);
        place(s, 4 + (i % 10) * 24, 90 + (i / 10) * 26, 22, 23);
    }
    // Texts: alignments, turned, 3D layers, background, large fonts.
    for (int i = 0; i < 8; ++i) {
        auto* t = new TGPLabel(&owner);
        t->SetCaption(QStringLiteral("Quill %1 gy").arg(i));
        t->Font().SetName(i % 2 ? QStringLiteral("Liberation Serif")
                                : QStringLiteral("Liberation Sans"));
        t->Font().SetSize(i == 7 ? 72 : 8 + 3 * i);
        t->Font().SetColor(kColors[(i + 1) % 5]);
        if (i % 3 == 1)
            t->Font().SetStyle(
                qm::TFontStyles{qm::TFontStyle::fsBold, qm::TFontStyle::fsUnderline});
        t->SetTransparent(i % 2 == 0);
        t->SetBackColor(kColors[(i + 3) % 6]);
        t->SetAlignment(TAlignment(i % 3));
        t->SetAngle((i % 4) * 90);
        t->SetDirectionShadow(TShadowDirection(i % 6));
        t->SetDepthShadow(1 + i % 3);
        t->SetDirectionHighlight(THighlightDirection((i + 2) % 6));
        t->SetDepthHighlight(1 + i % 2);
        t->SetcolorShadow(qm::clGray);
        t->SetcolorHighlight(qm::clYellow);
        place(t, 4 + (i % 4) * 60, 146 + (i / 4) * 40, 56, 30);
    }
    for (int i = 0; i < 3; ++i) {
        auto* c = new TGCounterLabel(&owner);
        c->SetStartingnumber(7 + i * 100);
        c->SetLeadingZeros(i * 2);
        c->SetTextBefore(QStringLiteral("No. "));
        c->SetTextAfter(i == 1 ? QStringLiteral(" pcs") : QString());
        c->SetRepeatEach(1 + i);
        c->SetAngle(i * 90);
        c->SetTransparent(i == 2);
        place(c, 4 + i * 70, 230, 66, 20);
    }
    for (int i = 0; i < 2; ++i) {
        auto* s = new TGSymbolLabel(&owner);
        s->SetCaption(i ? QStringLiteral("J") : QStringLiteral("l"));
        s->Font().SetSize(18 + i * 10);
        s->SetDirectionShadow(sdDownRight);
        place(s, 214 + i * 30, 230, 28, 28);
    }
    for (int i = 0; i < 3; ++i) {
        auto* m = new TGMultiLineLabel(&owner);
        qm::TStringList lines;
        lines.SetLines({QStringLiteral("Ms. Jane Example"),
                        QStringLiteral("12 Sample Street, a longer line"),
                        QStringLiteral("Springfield 12345")});
        m->SetItems(lines);
        m->SetAlignment(TAlignment(i));
        m->SetWordWrap(i == 1);
        m->Font().SetSize(7 + i * 2);
        place(m, 4 + i * 85, 262, 80, 50);
    }
    for (int i = 0; i < 5; ++i) {
        auto* p = new TGImage(&owner);
        qm::TPicture picture;
        if (i == 4) {
            // no picture: the screen shows the frame
        } else if (i == 3 && argc > 3) {
            QFile f(QString::fromLocal8Bit(argv[3]));
            if (f.open(QIODevice::ReadOnly))
                picture.SetMetafile(f.readAll());
        } else {
            picture.SetBitmap(qm::bench::SmallBitmap(24 + i * 7, 16 + i * 3));
        }
        p->SetPicture(picture);
        p->SetStretch(i % 2 == 0);
        place(p, 4 + i * 60 - (i == 4 ? 230 : 0), 318 + (i == 4 ? 40 : 0), 50 + i * 2, 26);
    }
    // Barcodes down the right-hand side: 1D with their text line and 2D
    // codes, all four angles, colours, a transparent one, and data that
    // does not encode (a frame with the reason on screen, nothing on paper).
    struct TCode
    {
        qm::TBarcodeSymbology Symbology;
        int Angle;
        QRect Box;
    };
    const TCode codes[] = {
        {qm::bcCode128, 0, QRect(248, 4, 84, 40)},      {qm::bcQRCode, 0, QRect(248, 48, 50, 50)},
        {qm::bcDataMatrix, 90, QRect(302, 48, 30, 30)}, {qm::bcEAN13, 180, QRect(248, 102, 84, 44)},
        {qm::bcPDF417, 0, QRect(248, 150, 86, 36)},     {qm::bcAztec, 270, QRect(248, 190, 40, 40)},
        {qm::bcCode39, 90, QRect(278, 234, 56, 78)},    {qm::bcEAN8, 0, QRect(292, 190, 42, 36)},
    };
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        auto* b = new TGBarcode(&owner);
        b->SetSymbology(codes[i].Symbology);
        b->SetData(i == 7 ? QStringLiteral("12A")
                          : qm::TBarcodeSymbol::SampleData(codes[i].Symbology));
        b->SetAngle(codes[i].Angle);
        b->SetBarColor(i == 3 ? qm::clBlue : qm::clBlack);
        b->SetBackColor(i == 3 ? qm::clYellow : qm::clWhite);
        b->SetTransparent(i == 4);
        b->SetErrorLevel(qm::TBarcodeErrorLevel(i % 4));
        place(b, codes[i].Box.x(), codes[i].Box.y(), codes[i].Box.width(), codes[i].Box.height());
    }
    const QString label = QString::fromLocal8Bit(argv[1]);
    const QString transfer = QString::fromLocal8Bit(argv[2]);
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, label, layout);
    qm::TGLabelObjectFiler().WriteObjects(objects, transfer);
    std::printf("%d objects\n", n);
    return 0;
}
