// The single-line text object: its layout (layer offsets and margin, the
// size kept between one and 1.2 lines, alignment, turning), what the panel
// shows of the three layers at every angle and zoom, what a page shows when
// it prints, its menu, the text tool, and label files with text objects
// written back byte for byte.
#include "PdfTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGPLabel.h"
#include "objects/TGetLabelText.h"
#include "platform/Screen.h"
#include "platform/TextMetrics.h"
#include "report/TReport.h"
#include "report/TReportPrinter.h"
#include "surface/TGQuillmarkPanel.h"

#include <QAction>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>

using namespace qm;

namespace {

using printtest::PrintedPage;
using qmtest::TSurface;

// Pixels where one colour channel stands out: the text layers are drawn in
// pure red, green and blue, so antialiased edges still classify cleanly.
enum class TInk
{
    Red,
    Green,
    Blue
};

bool IsInk(QRgb p, TInk ink)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    switch (ink) {
    case TInk::Red:
        return r > 160 && g < 90 && b < 90;
    case TInk::Green:
        return g > 100 && r < 90 && b < 90;
    case TInk::Blue:
        return b > 160 && r < 90 && g < 90;
    }
    return false;
}

QRect InkBox(const QImage& image, TInk ink, const QRect& within = QRect())
{
    const QRect area = within.isNull() ? image.rect() : within;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(image.pixel(x, y), ink))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The bounding box of the dark pixels of a whole picture.
QRect DarkBox(const QImage& image)
{
    return printtest::InkBox(image, image.rect());
}

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00C000;
constexpr TColor Blue = 0xFF0000;

void ColourLayers(TGBaseLabel* l)
{
    l->SetcolorShadow(Red);
    l->SetcolorHighlight(Blue);
    l->Font().SetColor(Green);
    l->Font().SetSize(20);
    l->Font().SetStyle(TFontStyles{TFontStyle::fsBold});
}

// The line height the layout reckons with for a font.
int LineHeight(const QFont& f)
{
    const TTextMetric m = TextMetricsOf(f);
    return m.Height + m.InternalLeading + m.ExternalLeading;
}

} // namespace

class TestTextLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Screen().SetPixelsPerInch(96);
        RegisterLabelObjects();
    }

    void defaultsAndMenu()
    {
        TSurface s;
        TGPLabel* l = s.Add<TGPLabel>(10, 10, 142, 33);
        QCOMPARE(l->Caption(), QStringLiteral("Text"));
        QCOMPARE(l->Font().Name(), QStringLiteral("Arial"));
        QCOMPARE(l->Font().Size(), 10);
        QCOMPARE(l->Font().Color(), clBlack);
        QVERIFY(l->Transparent());
        QCOMPARE(l->BackColor(), clWhite);
        QCOMPARE(l->ShadowOffset, QPoint(0, 0));

        // The menu shows the transparency and the alignment as they are.
        l->Menu()->popup(QPoint(0, 0));
        QVERIFY(l->TransparentItem->isChecked());
        QVERIFY(l->AlignmentItems[0]->isChecked());
        QVERIFY(!l->AlignmentItems[1]->isChecked());
        l->Menu()->hide();
        l->SetAlignment(taRightJustify);
        l->TransparentItem->trigger();
        QVERIFY(!l->Transparent());
        QVERIFY(!l->TransparentItem->isChecked());
        l->Menu()->popup(QPoint(0, 0));
        QVERIFY(l->AlignmentItems[2]->isChecked());
        QVERIFY(!l->AlignmentItems[0]->isChecked());
        l->Menu()->hide();

        QStringList captions;
        for (QAction* a : l->Menu()->actions())
            if (!a->isSeparator())
                captions << qmtest::Caption(a);
        for (const char* c : {"Font", "3D Effects", "Alignment", "Background Color", "Transparent", "Text", "Rotation"})
            QVERIFY2(captions.contains(QLatin1String(c)), c);
        const QList<QAction*> items = l->Menu()->actions();
        const auto text = std::find_if(items.begin(), items.end(), [](QAction* a) {
            return qmtest::Caption(a) == QLatin1String("Text");
        });
        QVERIFY(text != items.end());
        QCOMPARE((*text)->data().toInt(), 1000);
        QStringList angles;
        for (QAction* a : l->RotationMenu->actions())
            angles << qmtest::Caption(a);
        QCOMPARE(angles, QStringList({"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"}));
        // The rotation submenu checks the current angle, and only it.
        const auto checkedAngles = [&]() {
            l->Menu()->popup(QPoint(0, 0));
            QStringList checked;
            for (QAction* a : l->RotationMenu->actions())
                if (a->isChecked())
                    checked << qmtest::Caption(a);
            l->Menu()->hide();
            return checked;
        };
        QCOMPARE(checkedAngles(), QStringList{"No Rotation"});
        l->RotationItems[1]->trigger();
        QCOMPARE(l->Angle(), 90);
        QCOMPARE(checkedAngles(), QStringList{"90 Degrees"});
        l->RotationItems[3]->trigger();
        QCOMPARE(checkedAngles(), QStringList{"270 Degrees"});
        l->RotationItems[3]->trigger(); // the angle it has: still checked
        QCOMPARE(checkedAngles(), QStringList{"270 Degrees"});
    }

    void layerOffsets_data()
    {
        QTest::addColumn<int>("shadowDir");
        QTest::addColumn<int>("highlightDir");
        QTest::addColumn<QPoint>("shadow");
        QTest::addColumn<QPoint>("highlight");
        QTest::newRow("none") << int(sdNone) << int(hdNone) << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("right") << int(sdRight) << int(hdright) << QPoint(4, 0) << QPoint(4, 0);
        QTest::newRow("left") << int(sdLeft) << int(hdLeft) << QPoint(-4, 0) << QPoint(-4, 0);
        QTest::newRow("diagonal right") << int(sdDownRight) << int(hdUpRight) << QPoint(4, 4) << QPoint(4, -4);
        QTest::newRow("diagonal left") << int(sdDownLeft) << int(hdUpLeft) << QPoint(-4, 4) << QPoint(-4, -4);
        QTest::newRow("vertical") << int(sdDown) << int(hdUp) << QPoint(0, 4) << QPoint(0, -4);
    }
    void layerOffsets()
    {
        QFETCH(int, shadowDir);
        QFETCH(int, highlightDir);
        TGPLabel l;
        l.SetDepthShadow(4);
        l.SetDepthHighlight(4);
        l.SetDirectionShadow(TShadowDirection(shadowDir));
        l.SetDirectionHighlight(THighlightDirection(highlightDir));
        QTEST(l.ShadowOffset, "shadow");
        QTEST(l.HighlightOffset, "highlight");
    }

    // Depths 2 and 3 in the default directions: room of 3 pixels left and up,
    // the shadow 2 pixels right and down of the face, the highlight 3 up and
    // left, all inside the object; the picture shows the layers there.
    void threeLayersInTheirColours()
    {
        TSurface s;
        TGPLabel* l = s.Add<TGPLabel>(20, 20, 200, 60);
        ColourLayers(l);
        l->SetCaption(QStringLiteral("HI"));
        l->SetDepthShadow(2);
        l->SetDepthHighlight(3);
        l->RecalcLayout();
        QCOMPARE(l->LayerMargin, QPoint(3, 3));
        QCOMPARE(l->FaceOrigin, QPoint(3, 3));
        QCOMPARE(l->ShadowOrigin, QPoint(5, 5));
        QCOMPARE(l->HighlightOrigin, QPoint(0, 0));
        const int n = LineHeight(l->DrawingFont()) + 2 + 3;
        QVERIFY(l->Height() >= n && l->Height() <= n * 1.2);

        const QImage image = s.Image();
        const QRect object(l->Left(), l->Top(), l->Width(), l->Height());
        const QRect face = InkBox(image, TInk::Green);
        const QRect shadow = InkBox(image, TInk::Red);
        const QRect highlight = InkBox(image, TInk::Blue);
        QVERIFY(!face.isEmpty() && !shadow.isEmpty() && !highlight.isEmpty());
        QVERIFY(object.contains(face) && object.contains(shadow) && object.contains(highlight));
        // The face covers the layers where they overlap, so compare the ends
        // that stay visible: the highlight's top-left, the shadow's bottom-right.
        QCOMPARE(highlight.topLeft(), face.topLeft() - QPoint(3, 3));
        QCOMPARE(shadow.bottomRight(), face.bottomRight() + QPoint(2, 2));
    }

    // A layer without depth or direction is not drawn, on the screen or on
    // paper: black text in the default layer colours shows no tint at all.
    void layerWithoutDepth()
    {
        {
            TSurface plain;
            TGPLabel* t = plain.Add<TGPLabel>(20, 20, 200, 60);
            t->Font().SetColor(clBlack);
            t->Font().SetSize(20);
            t->SetCaption(QStringLiteral("Quite plain"));
            const QImage image = plain.Image();
            int tinted = 0, inked = 0;
            for (int y = t->Top(); y < t->Top() + t->Height(); ++y)
                for (int x = t->Left(); x < t->Left() + t->Width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    inked += qRed(p) < 128;
                    tinted += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
                }
            QVERIFY(inked > 50);
            QCOMPARE(tinted, 0);
        }
        TSurface s;
        TGPLabel* l = s.Add<TGPLabel>(20, 20, 200, 60);
        ColourLayers(l);
        l->SetDirectionShadow(sdRight);
        l->SetDepthHighlight(3);
        l->SetDirectionHighlight(hdNone);
        const QImage image = s.Image();
        QVERIFY(InkBox(image, TInk::Red).isEmpty());
        QVERIFY(InkBox(image, TInk::Blue).isEmpty());
        QVERIFY(!InkBox(image, TInk::Green).isEmpty());
        QCOMPARE(l->ShadowOrigin, l->FaceOrigin);

        // On paper, with the face white, only layers that are printed show.
        l->Font().SetColor(clWhite);
        l->SetDepthShadow(0);
        const QImage page = PrintedPage([&](TReport& r) { l->PrintObject(r, 1, 1); });
        QVERIFY(DarkBox(page).isEmpty());
        l->SetDepthShadow(2);
        const QImage shadowed = PrintedPage([&](TReport& r) { l->PrintObject(r, 1, 1); });
        QVERIFY(!InkBox(shadowed, TInk::Red).isEmpty());
    }

    void emptyCaption()
    {
        TSurface s;
        TGPLabel* l = s.Add<TGPLabel>(20, 20, 100, 100);
        l->Font().SetColor(clBlack);
        l->SetCaption(QString());
        const QImage image = s.Image();
        const QFont f = l->DrawingFont();
        QCOMPARE(l->Height(), int(LineHeight(f) * 1.2));
        QVERIFY(DarkBox(image.copy(l->Left(), l->Top(), l->Width(), l->Height())).isEmpty());
    }

    // A text settling its height at its first paint is not a change of the
    // design (a file just opened stays unchanged); a user's resize is.
    void settlingIsNoChange()
    {
        TSurface s;
        TGPLabel* l = s.Add<TGPLabel>(10, 10, 142, 100);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        s.Image();
        QVERIFY(l->Height() < 100);
        QCOMPARE(changes, 0);
        l->SetBounds(10, 10, 160, l->Height());
        QCOMPARE(changes, 1);
    }

    void sizeFollowsText_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("0: tall shrinks to 1.2 lines") << 0 << 142 << 100;
        QTest::newRow("0: tiny width takes the text") << 0 << 3 << 33;
        QTest::newRow("0: flat grows to a line") << 0 << 142 << 6;
        QTest::newRow("180: wide shrinks to twice the text") << 180 << 600 << 33;
        QTest::newRow("90: long shrinks to 1.2 texts") << 90 << 33 << 600;
        QTest::newRow("270: narrow grows to a line") << 270 << 4 << 300;
    }
    void sizeFollowsText()
    {
        QFETCH(int, angle);
        QFETCH(int, width);
        QFETCH(int, height);
        TGPLabel l;
        l.SetCaption(QStringLiteral("Label text"));
        l.SetAngle(angle);
        l.SetBounds(0, 0, width, height);
        l.RecalcLayout();
        const QFont f = l.DrawingFont();
        const int n = LineHeight(f);
        const int w = TextWidthOf(f, QStringLiteral("Label text "));
        // The across direction lies between one and 1.2 lines.
        const int across = angle == 0 || angle == 180 ? l.Height() : l.Width();
        QVERIFY2(across >= n && across <= int(n * 1.2), qPrintable(QString::number(across)));
        if (height == 100)
            QCOMPARE(l.Height(), int(n * 1.2));
        if (width == 3)
            QCOMPARE(l.Width(), w);
        if (width == 600)
            QCOMPARE(l.Width(), 2 * w);
        if (height == 600)
            QCOMPARE(l.Height(), int(w * 1.2));
        // A second layout of the same object keeps what the first settled on.
        const QSize settled(l.Width(), l.Height());
        l.NeedsLayout = true;
        l.RecalcLayout();
        QCOMPARE(QSize(l.Width(), l.Height()), settled);
    }

    void alignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(taLeftJustify);
        QTest::newRow("center") << int(taCenter);
        QTest::newRow("right") << int(taRightJustify);
    }
    void alignment()
    {
        QFETCH(int, alignment);
        TSurface s;
        TGPLabel* l = s.Add<TGPLabel>(0, 10, 100, 33);
        ColourLayers(l);
        l->Font().SetSize(10);
        l->SetCaption(QStringLiteral("ab"));
        l->SetDepthHighlight(4);
        l->SetDirectionHighlight(hdLeft);
        l->SetAlignment(TAlignment(alignment));
        l->RecalcLayout();
        QCOMPARE(l->LayerMargin.x(), 4);
        const int w = TextWidthOf(l->DrawingFont(), QStringLiteral("ab "));
        const int x = alignment == taLeftJustify ? 4 : alignment == taCenter ? (100 - 4) / 2 - w / 2 : 100 - w;
        QCOMPARE(l->FaceOrigin.x(), x);
        QCOMPARE(l->HighlightOrigin.x(), x - 4);
        // The face is drawn where the layout put it.
        const QRect face = InkBox(s.Image(), TInk::Green);
        QVERIFY(face.left() >= x && face.left() <= x + 3);
    }

    void turning()
    {
        TGPLabel l;
        l.SetBounds(0, 0, 142, 33);
        l.SetAlignment(taCenter);
        l.SetAngle(45);
        QCOMPARE(l.Angle(), 0);
        l.SetAngle(90);
        QCOMPARE(l.Angle(), 90);
        QCOMPARE(QSize(l.Width(), l.Height()), QSize(33, 142));
        QCOMPARE(l.Alignment(), taLeftJustify);
        l.SetAngle(270); // already upright along its height: no exchange
        QCOMPARE(QSize(l.Width(), l.Height()), QSize(33, 142));
        l.SetAngle(180);
        QCOMPARE(QSize(l.Width(), l.Height()), QSize(142, 33));
        l.SetAlignment(taRightJustify);
        l.SetAngle(0);
        QCOMPARE(l.Alignment(), taRightJustify);
    }

    // At every angle the text stays inside the object, lies along the
    // object's long side, and reads from the reference corner: the highlight
    // (offset up along the text) sits on the side the angle turns it to.
    void turnedTextOnThePanel_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QPoint>("highlightShift"); // where the highlight sticks out of the face
        QTest::newRow("0") << 0 << QPoint(0, -1);
        QTest::newRow("90") << 90 << QPoint(-1, 0);
        QTest::newRow("180") << 180 << QPoint(0, 1);
        QTest::newRow("270") << 270 << QPoint(1, 0);
    }
    void turnedTextOnThePanel()
    {
        QFETCH(int, angle);
        QFETCH(QPoint, highlightShift);
        TSurface s(400, 400);
        TGPLabel* l = s.Add<TGPLabel>(50, 50, 250, 40);
        ColourLayers(l);
        l->SetCaption(QStringLiteral("Turn me"));
        l->SetDepthHighlight(3);
        l->SetDirectionHighlight(hdUp);
        l->SetAngle(angle);
        const QImage image = s.Image();
        const QRect object(l->Left(), l->Top(), l->Width(), l->Height());
        const QRect face = InkBox(image, TInk::Green);
        const QRect highlight = InkBox(image, TInk::Blue);
        QVERIFY(!face.isEmpty());
        QVERIFY2(object.contains(face), qPrintable(QStringLiteral("face %1,%2 %3x%4").arg(face.x()).arg(face.y()).arg(face.width()).arg(face.height())));
        const bool upright = angle == 0 || angle == 180;
        QCOMPARE(face.width() > face.height(), upright);
        QVERIFY(!highlight.isEmpty());
        const QPoint d = highlight.center() - face.center();
        QCOMPARE(QPoint(d.x() == 0 ? 0 : d.x() / std::abs(d.x()), d.y() == 0 ? 0 : d.y() / std::abs(d.y())),
                 highlightShift);
    }

    void zoomedFontAndDepth()
    {
        TGPLabel l;
        l.Font().SetSize(10);
        l.Zoom = 1.5f;
        QCOMPARE(l.DrawingFont().pixelSize(), FontEmPixels(15, 96));
        l.Zoom = 0.75f;
        QCOMPARE(l.DrawingFont().pixelSize(), FontEmPixels(7, 96));
        l.Zoom = 1.0f;
        QCOMPARE(l.DrawingFont().pixelSize(), 13);

        // A depth is screen pixels at every zoom.
        TSurface s;
        TGPLabel* z = s.Add<TGPLabel>(10, 10, 142, 33);
        s.panel.SetZoom(2.0f);
        z->SetDepthShadow(3);
        z->SetDirectionShadow(sdDownRight);
        z->NeedsLayout = true;
        z->RecalcLayout();
        QCOMPARE(z->ShadowOrigin - z->FaceOrigin, QPoint(3, 3));
    }

    void fitToText()
    {
        TGPLabel l;
        l.SetBounds(0, 0, 20, 8);
        l.SetCaption(QStringLiteral("A longer caption"));
        l.RecalcLayout();
        const QFont f = l.DrawingFont();
        const int x = std::max({l.FaceRect.Left, l.ShadowRect.Left, l.HighlightRect.Left});
        l.FitToText();
        QCOMPARE(l.Width(), x + TextWidthOf(f, QStringLiteral("A longer caption     ")));
        QVERIFY(l.NeedsLayout);
        const int w = l.Width();
        l.SetCaption(QStringLiteral("A"));
        l.FitToText(); // never shrinks
        QCOMPARE(l.Width(), w);
        l.SetAngle(90);
        const QSize turned(l.Width(), l.Height());
        l.SetCaption(QStringLiteral("A much much longer caption than before"));
        l.FitToText(); // turned text is left alone
        QCOMPARE(QSize(l.Width(), l.Height()), turned);
    }

    // The printed text lands where the screen shows it, in inches, at every
    // angle; a background is filled; an underline is printed.
    void printsWhereTheScreenShows_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("0") << 0;
        QTest::newRow("90") << 90;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
    }
    void printsWhereTheScreenShows()
    {
        QFETCH(int, angle);
        TSurface s(400, 400);
        TGPLabel* l = s.Add<TGPLabel>(40, 30, 240, 40);
        ColourLayers(l);
        l->SetCaption(QStringLiteral("Printed"));
        l->SetAngle(angle);
        const QRect screen = InkBox(s.Image(), TInk::Green);
        const QImage page = PrintedPage([&](TReport& r) { l->PrintObject(r, 1.0, 0.5); });
        const QRect paper = InkBox(page, TInk::Green);
        QVERIFY(!paper.isEmpty());
        // Screen pixels are 1/96 inch; the page has 300 dots per inch.
        const double k = 300.0 / 96.0;
        const QRectF expected(300 * 1.0 + screen.left() * k, 300 * 0.5 + screen.top() * k, screen.width() * k,
                              screen.height() * k);
        const double slack = 3 * k; // hinting on the screen, outlines on paper
        QVERIFY2(std::abs(paper.left() - expected.left()) <= slack && std::abs(paper.top() - expected.top()) <= slack
                     && std::abs(paper.right() - expected.right()) <= slack
                     && std::abs(paper.bottom() - expected.bottom()) <= slack,
                 qPrintable(QStringLiteral("paper %1,%2 %3x%4 expected %5,%6 %7x%8")
                                .arg(paper.x()).arg(paper.y()).arg(paper.width()).arg(paper.height())
                                .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    }

    // On paper each layer's clip reaches 0.03 inch (9 dots at 300 dpi)
    // further left and up than the layer: right-aligned text too long for its
    // box shows that much more of itself on the left, and no more.
    void printClipReachesFurtherLeft()
    {
        TGPLabel l;
        l.SetBounds(96, 48, 60, 40);
        l.SetCaption(QStringLiteral("MMMMMMMMMMMM"));
        l.Font().SetSize(20);
        l.Font().SetColor(Green);
        l.SetAlignment(taRightJustify);
        const QImage page = PrintedPage([&](TReport& r) { l.PrintObject(r, 1.0, 1.0); });
        const QRect ink = InkBox(page, TInk::Green);
        QVERIFY(!ink.isEmpty());
        const int layerLeft = qRound(300 * (1.0 + (96 + l.FaceRect.Left) / 96.0));
        QVERIFY2(std::abs(ink.left() - (layerLeft - 9)) <= 1,
                 qPrintable(QStringLiteral("ink from %1, layer from %2").arg(ink.left()).arg(layerLeft)));
    }

    void printsBackgroundAndUnderline()
    {
        TGPLabel l;
        l.SetBounds(96, 48, 192, 40);
        l.SetCaption(QStringLiteral("under"));
        l.Font().SetSize(20);
        l.Font().SetColor(Green);
        l.SetBackColor(Blue);
        l.SetTransparent(false);
        const QImage page = PrintedPage([&](TReport& r) { l.PrintObject(r, 0, 0); });
        const QRect back = InkBox(page, TInk::Blue);
        // The rectangle runs from L to L + W - 1 pixels, in inches.
        QVERIFY(std::abs(back.left() - 300) <= 1 && std::abs(back.top() - 150) <= 1);
        QVERIFY(std::abs(back.right() - (96 + 191) * 300 / 96) <= 2);

        auto faceBox = [&](bool underline) {
            l.Font().SetStyle(underline ? TFontStyles{TFontStyle::fsUnderline} : TFontStyles{});
            l.SetTransparent(true);
            return InkBox(PrintedPage([&](TReport& r) { l.PrintObject(r, 0, 0); }), TInk::Green);
        };
        const QRect plain = faceBox(false);
        const QRect underlined = faceBox(true);
        QVERIFY(underlined.bottom() > plain.bottom() || underlined.width() > plain.width());
    }

    // The text tool: a new text reads "<text>" in the panel's font and the
    // text dialog opens; what the user types becomes the caption.
    void textTool_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("typed") << true << "Hello label" << "Hello label";
        QTest::newRow("emptied") << true << "" << "";
        QTest::newRow("cancelled") << false << "ignored" << "<text>";
    }
    void textTool()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        TSurface s;
        QFont panelFont(QStringLiteral("Liberation Serif"), 14);
        panelFont.setItalic(true);
        s.panel.SetFont(panelFont);
        s.panel.SetPanelState(psLabel);
        QString preset;
        bool focused = false;
        // Nothing in here may return early: the dialog must always close.
        qmtest::WhenDialogShown<TGetLabelText>([&](TGetLabelText* d) {
            preset = d->Edit1->text();
            focused = QTest::qWaitFor([&]() { return QApplication::focusWidget() == d->Edit1; }, 5000);
            d->Edit1->setFocus();
            d->Edit1->selectAll();
            QTest::keyClick(d->Edit1, Qt::Key_Delete);
            QTest::keyClicks(d->Edit1, typed);
            QTest::keyClick(d->Edit1, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(150, 60));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(150, 60));
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* l = dynamic_cast<TGPLabel*>(s.owner.Components(0));
        QVERIFY(l);
        QCOMPARE(preset, QStringLiteral("<text>"));
        QVERIFY(focused);
        QTEST(l->Caption(), "caption");
        QCOMPARE(l->Font().Name(), QStringLiteral("Liberation Serif"));
        QCOMPARE(l->Font().Size(), 14);
        QVERIFY(l->Font().Style().Contains(TFontStyle::fsItalic));
        if (accept && !typed.isEmpty())
            QVERIFY(l->Width() >= TextWidthOf(l->DrawingFont(), typed + QStringLiteral("     ")));
    }

    // A label file with text objects in every variation reads back and is
    // written again byte for byte.
    void labelFileRoundTrip()
    {
        TSurface s;
        TGPLabel* a = s.Add<TGPLabel>(10, 10, 142, 33);
        a->SetCaption(QStringLiteral("Plain"));
        TGPLabel* b = s.Add<TGPLabel>(20, 60, 33, 142);
        b->SetAngle(270);
        b->SetCaption(QStringLiteral("Caf\u00e9 turned"));
        b->SetDepthShadow(2);
        b->SetDirectionShadow(sdDown);
        b->SetDepthHighlight(15);
        b->SetDirectionHighlight(hdright);
        b->SetcolorShadow(clRed);
        b->SetcolorHighlight(0x123456);
        b->Font().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
        b->Font().SetSize(18);
        b->SetBackColor(0xABCDEF);
        b->SetTransparent(false);
        TGPLabel* c = s.Add<TGPLabel>(100, 10, 100, 30);
        c->SetAlignment(taCenter);
        c->SetCaption(QString());
        // Read objects are named Component0, 1, ...; name these so already.
        a->SetName(QStringLiteral("Component0"));
        b->SetName(QStringLiteral("Component1"));
        c->SetName(QStringLiteral("Component2"));

        const QString first = QDir::temp().filePath(QStringLiteral("qm_text_rt1.qm"));
        const QString second = QDir::temp().filePath(QStringLiteral("qm_text_rt2.qm"));
        TGLabelObjectFiler filer;
        filer.WriteLabelFile(&s.panel, first, DefaultLabelLayout());

        TSurface t;
        TLabelLayout layout;
        const auto read = filer.ReadLabelFile(&t.owner, &t.panel, layout, first);
        QCOMPARE(int(read.size()), 3);
        auto* rb = dynamic_cast<TGPLabel*>(read[1]);
        QVERIFY(rb);
        QCOMPARE(rb->Angle(), 270);
        QCOMPARE(rb->DirectionHighlight(), hdright);
        QCOMPARE(rb->DepthHighlight(), 15);
        QCOMPARE(rb->HighlightOffset, QPoint(15, 0));
        QCOMPARE(rb->Caption(), QStringLiteral("Caf\u00e9 turned"));
        QVERIFY(!rb->Transparent());
        QCOMPARE(dynamic_cast<TGPLabel*>(read[2])->Caption(), QString());
        filer.WriteLabelFile(&t.panel, second, layout);
        QFile f1(first), f2(second);
        QVERIFY(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
        const QByteArray bytes = f1.readAll();
        QCOMPARE(f2.readAll(), bytes);
        // The stored value names are the ones the format spells.
        QVERIFY(bytes.contains("hdright"));
        QVERIFY(bytes.contains("taCenter"));
        // An empty caption is written as an empty string, so it stays empty.
        QVERIFY(bytes.contains(QByteArray("\x07" "Caption\x06\x00", 10)));
        QVERIFY(!bytes.contains("DirectionShadow\x07\x0B" "sdDownRight"));
        QFile::remove(first);
        QFile::remove(second);
    }

    // An emoji in a caption prints as a picture of its colour glyph, in its
    // place and at the printer's resolution; the words around it stay text.
    // The preview's page stream shows the same, and a second run lays the
    // line out as the first did (outlining a colour glyph once spoilt the
    // face's advances for the rest of the process).
    void emojiPrintsAsPicture()
    {
        if (!QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
            QSKIP("the colour emoji face (fonts-noto-color-emoji) is not installed");
        TSurface s(500, 100);
        TGPLabel* l = s.Add<TGPLabel>(10, 10, 480, 60);
        l->Font().SetSize(24);
        l->Font().SetColor(clBlack);
        // U+1F389 PARTY POPPER: in no face the scripts install but the colour one.
        l->SetCaption(QStringLiteral("Party \U0001F389 Time"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("emoji.pdf"));
        const auto printToPdf = [&] {
            TReportPrinter printer;
            printer.SetOutputFileName(pdf);
            printer.SetPaperSize(PaperLetter);
            printer.OnPrint = [&](TReport& r) { l->PrintObject(r, 1.0, 1.0); };
            return printer.Execute() ? QSize(printer.XDPI(), printer.YDPI()) : QSize();
        };
        const QSize dpi = printToPdf();
        QVERIFY(!dpi.isEmpty());

        const QString text =
            printtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Party")) && text.contains(QStringLiteral("Time")),
                 qPrintable(text));
        // One picture (its transparency a soft mask beside it), at the
        // printer's resolution.
        const QStringList images = printtest::PdfPictures(pdf);
        QVERIFY2(images.size() == 1, qPrintable(images.join(QLatin1Char('\n'))));
        const QStringList f = images.first().simplified().split(QLatin1Char(' '));
        QVERIFY2(std::abs(f.value(12).toInt() - dpi.width()) <= 3 &&
                     std::abs(f.value(13).toInt() - dpi.height()) <= 3,
                 qPrintable(QStringLiteral("%1 at %2 dpi").arg(images.first()).arg(dpi.width())));

        // Where the glyph's colours lie on a page read at 300 dpi, and the
        // dark ink of the words before and after them.
        struct TLine
        {
            QRect Colour, Before, After;
            int Colourful = 0;
        };
        const auto measure = [](const QImage& page) {
            TLine m;
            const QRect band(printtest::Px(1.0), printtest::Px(1.0), printtest::Px(5.0),
                             printtest::Px(0.7));
            m.Colour = printtest::ColourBox(page, band, &m.Colourful);
            if (m.Colour.isEmpty())
                return m;
            m.Before = printtest::InkBox(
                page, QRect(band.left(), band.top(), m.Colour.left() - band.left(), band.height()));
            m.After =
                printtest::InkBox(page, QRect(m.Colour.right() + 1, band.top(),
                                              band.right() - m.Colour.right(), band.height()));
            return m;
        };
        const TLine paper = measure(printtest::RasterisePdfPage(pdf, 1, dir.path()));
        const TLine streamed =
            measure(PrintedPage([&](TReport& r) { l->PrintObject(r, 1.0, 1.0); }));
        QVERIFY(!printToPdf().isEmpty());
        const TLine again = measure(printtest::RasterisePdfPage(pdf, 1, dir.path()));
        for (const auto& [m, where] :
             {std::pair{paper, "paper"}, {streamed, "page stream"}, {again, "paper again"}}) {
            const QString why = QStringLiteral("%1: %2 colour pixels in %3,%4 %5x%6")
                                    .arg(where)
                                    .arg(m.Colourful)
                                    .arg(m.Colour.x())
                                    .arg(m.Colour.y())
                                    .arg(m.Colour.width())
                                    .arg(m.Colour.height());
            // About a square of the words' height in colour, on their line,
            // between them, placed as on the first page.
            QVERIFY2(m.Colourful > m.Before.height() * m.Before.height() / 4, qPrintable(why));
            QVERIFY2(!m.Before.isEmpty() && !m.After.isEmpty(), qPrintable(why));
            QVERIFY2(m.Colour.top() < m.Before.bottom() && m.Colour.bottom() > m.Before.top(),
                     qPrintable(why));
            QVERIFY2(m.Colour.height() > m.Before.height() / 2 &&
                         m.Colour.height() < m.Before.height() * 2,
                     qPrintable(why));
            QVERIFY2(std::abs(m.Colour.left() - paper.Colour.left()) <= 3 &&
                         std::abs(m.After.left() - paper.After.left()) <= 3,
                     qPrintable(why + QStringLiteral(", the next word at %1, first at %2")
                                          .arg(m.After.left())
                                          .arg(paper.After.left())));
        }
    }
};

QM_TEST_MAIN(TestTextLabel)
#include "tst_textlabel.moc"
