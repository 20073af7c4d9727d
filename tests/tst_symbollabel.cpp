// The symbol object and its selector: the picture font reached on the screen,
// in the grid and in a printed PDF (codes 32..255 reaching the face's glyphs,
// codes the face lacks drawn as their Unicode characters from the faces that
// have them, a code no face has shown as a box), the size tied to the character (snapping
// back, following the zoom, settling without further layouts), the menu,
// the selector's grid, font button and OK/Cancel, the symbol tool, and label
// files with symbols written back byte for byte.
#define QTEST_QPA_MOUSE_HANDLING
#include "PrintingTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/Cp1252.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGetSymbol.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "platform/SymbolFonts.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TextMetrics.h"
#include "platform/TickClock.h"
#include "platform/WhatsThis.h"
#include "surface/TGHandle.h"
#include "tool/PrintCommand.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>

using namespace qm;
using qmtest::TSurface;

namespace {

using qmtest::MenuItem;

// The character of an 8-bit code, as a caption holds it.
QString CodeChar(int code)
{
    return FromCp1252(QByteArray(1, char(code)));
}

// The dark pixels of a picture: their bounding box and how many there are.
struct TInk
{
    QRect Box;
    int Count = 0;
};

TInk InkOf(const QImage& image, const QRect& area)
{
    TInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                ink.Box = ink.Box.united(QRect(x, y, 1, 1));
                ++ink.Count;
            }
    return ink;
}

// The symbol as the panel shows it, on its own at 100 %.
TInk PanelInk(const QString& caption, const QString& face = QStringLiteral("WingDings"))
{
    TSurface s(300, 200);
    auto* l = s.Add<TGSymbolLabel>(20, 20, 10, 10);
    l->Font().SetName(face);
    l->SetCaption(caption);
    l->BoundsChanged();
    const QImage image = s.Image();
    return InkOf(image, l->BoundsRect());
}

// A symbol that counts its bounds changes.
class TCountingSymbol : public TGSymbolLabel
{
public:
    using TGSymbolLabel::TGSymbolLabel;
    void BoundsChanged() override
    {
        ++BoundsChanges;
        TGSymbolLabel::BoundsChanged();
    }
    int BoundsChanges = 0;
};

// Prints the first Labels labels of a label file to a PDF with qmtool; its
// exit status.
int PrintToPdf(const QString& file, const QString& pdf, int labels)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    return qmtool::PrintCommand({QStringLiteral("print"), file, QStringLiteral("--pdf"), pdf,
                                 QStringLiteral("--labels"), QString::number(labels)},
                                o, e);
}

// Clicks grid item Index the way a user does.
void ClickItem(TSymbolGrid* grid, int index)
{
    grid->scrollToItem(grid->item(index));
    const QRect r = grid->visualItemRect(grid->item(index));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestSymbolLabel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Screen().SetPixelsPerInch(96);
        RegisterLabelObjects();
    }

    // "WingDings" is the installed Wingdings face, a symbol-encoded one.
    void pictureFontResolves()
    {
        QVERIFY2(!WingdingsFontFile().isEmpty(), "fonts-wine's Wingdings face is not installed");
        TGSymbolLabel l;
        QCOMPARE(l.Font().Name(), QStringLiteral("WingDings"));
        QCOMPARE(l.Font().Size(), 24);
        QCOMPARE(l.Caption(), QStringLiteral("["));
        QCOMPARE(QFontInfo(l.DrawingFont()).family(), QStringLiteral("Wingdings"));
        QVERIFY(IsSymbolFont(l.DrawingFont()));
        QVERIFY(!IsSymbolFont(QFont(QStringLiteral("Liberation Sans"))));
    }

    // Codes reach the face's own glyphs, those Windows-1252 gives other
    // characters (0x9E is "z with caron") included: code 0x6C is a filled
    // disc, 0x9E a small dot, where a text face would draw letters.
    void codesReachTheGlyphs()
    {
        const TInk disc = PanelInk(CodeChar(0x6C));
        QVERIFY(!disc.Box.isEmpty());
        QVERIFY2(std::abs(disc.Box.width() - disc.Box.height()) <= 2, "a round disc");
        QVERIFY(disc.Count > disc.Box.width() * disc.Box.height() * 6 / 10);
        const TInk letter = PanelInk(CodeChar(0x6C), QStringLiteral("Liberation Sans"));
        QVERIFY(letter.Box.height() > 2 * letter.Box.width());

        const TInk dot = PanelInk(CodeChar(0x9E));
        QCOMPARE(CodeChar(0x9E), QString(QChar(0x017E)));
        QVERIFY(!dot.Box.isEmpty());
        QVERIFY2(dot.Box.height() <= 10 && dot.Box.width() <= 10,
                 qPrintable(QStringLiteral("%1 x %2").arg(dot.Box.width()).arg(dot.Box.height())));
    }

    // A new symbol is 1.1 times its character's extent; dragged to another
    // size it snaps back (one change report); at zoom 2 it follows the
    // zoomed font; and an unchanged symbol's paints lay nothing out again.
    // A face with much leading (DejaVu Sans) is where the text label's
    // own height rule would ask for more than the symbol's 1.1 times.
    void sizeTiedToCharacter_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("code");
        QTest::newRow("Wingdings check mark") << "WingDings" << 0xFC;
        QTest::newRow("DejaVu Sans A") << "DejaVu Sans" << int('A');
    }
    void sizeTiedToCharacter()
    {
        QFETCH(QString, face);
        QFETCH(int, code);
        TSurface s(400, 300);
        auto* l = s.Add<TCountingSymbol>(20, 20, 100, 100);
        l->Font().SetName(face);
        l->SetCaption(CodeChar(code));
        l->BoundsChanged();
        const QFont font = l->DrawingFont();
        const QString text = l->DrawnCaption();
        const QSize want(int(Trunc(1.1 * TextWidthOf(font, text))),
                         int(Trunc(1.1 * TextMetricsOf(font).Height)));
        QCOMPARE(l->BoundsRect().size(), want);

        s.Image();
        QTest::qWait(20);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        // The paint lays the symbol out and leaves its size alone (no bounds
        // change back and forth), so it asks for no further paint: the
        // panel stays composed once.
        l->NeedsLayout = true;
        l->Invalidate();
        l->BoundsChanges = 0;
        s.panel.Repaint();
        QVERIFY(!l->NeedsLayout);
        QCOMPARE(l->BoundsChanges, 0);
        const quint64 composed = s.panel.ComposeCount();
        QTest::qWait(50);
        QCOMPARE(s.panel.ComposeCount(), composed);
        s.panel.Repaint();
        QVERIFY(!l->NeedsLayout);
        QCOMPARE(l->BoundsRect().size(), want);
        QCOMPARE(changes, 0);

        l->SetBounds(30, 40, 200, 12);
        QCOMPARE(l->BoundsRect(), QRect(QPoint(30, 40), want));
        QCOMPARE(changes, 1);

        s.panel.SetZoom(2.0f);
        const QFont zoomed = l->DrawingFont();
        QCOMPARE(l->BoundsRect().size(), QSize(int(Trunc(1.1 * TextWidthOf(zoomed, text))),
                                               int(Trunc(1.1 * TextMetricsOf(zoomed).Height))));
        QVERIFY(l->Width() > want.width() * 3 / 2);
    }

    // Dragging the selection frame's corner handle: the symbol snaps back
    // to its character's size where it stands, and the frame follows it.
    void handleDragSnapsBack()
    {
        Clock().Freeze(100000);
        TSurface s(400, 300);
        auto* l = s.Add<TGSymbolLabel>(40, 40, 10, 10);
        l->SetCaption(CodeChar(0xFC));
        l->BoundsChanged();
        s.Image();
        const QRect settled = l->BoundsRect();
        TGHandle* frame = s.panel.SelectionFrame();
        frame->Add(l);
        QCoreApplication::processEvents();
        const QPoint corner = frame->BoundsRect().bottomRight() - QPoint(1, 1);
        qmtest::Move(&s.panel, corner);
        QCOMPARE(int(frame->DragZone), 4);
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, corner);
        Clock().Advance(200);
        qmtest::Move(&s.panel, corner + QPoint(20, 30), Qt::LeftButton);
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, corner + QPoint(20, 30));
        QCoreApplication::processEvents();
        Clock().Release();
        QCOMPARE(l->BoundsRect(), settled);
        QCOMPARE(frame->BoundsRect(), QRect(settled.left() - 2, settled.top() - 2,
                                            settled.width() + 5, settled.height() + 5));
    }

    void menuAndPanelFont()
    {
        TSurface s;
        auto* l = s.Add<TGSymbolLabel>(10, 10, 40, 40);
        QStringList captions;
        for (QAction* a : l->Menu()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const qsizetype effects = captions.indexOf(QStringLiteral("3D Effects"));
        QVERIFY(effects > 0);
        QCOMPARE(captions.mid(effects - 1), (QStringList{"-", "3D Effects", "-", "Background Color",
                                                         "Transparent", "-", "Symbol Selector"}));
        for (const char* gone : {"Font", "Alignment", "Rotation", "Text"})
            QVERIFY2(!captions.contains(QLatin1String(gone)), gone);
        l->Menu()->popup(QPoint(0, 0));
        QVERIFY(l->TransparentItem->isChecked());
        l->Menu()->hide();

        // The panel's font command changes text objects, not symbols.
        auto* t = s.Add<TGPLabel>(60, 10, 100, 30);
        const QFont panelFont(QStringLiteral("Liberation Serif"), 18);
        for (TGGraphicControl* o : s.panel.LabelObjects())
            o->ApplyFont(panelFont, std::nullopt);
        QCOMPARE(t->Font().Name(), QStringLiteral("Liberation Serif"));
        QCOMPARE(l->Font().Name(), QStringLiteral("WingDings"));
        QCOMPARE(l->Font().Size(), 24);
    }

    void columnsForSize_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("columns");
        const std::pair<int, int> rows[] = {{5, 1},  {6, 14}, {10, 14}, {11, 10}, {20, 10}, {21, 8},
                                            {30, 8}, {31, 6}, {40, 6},  {41, 4},  {50, 4},  {51, 3},
                                            {60, 3}, {61, 2}, {72, 2},  {73, 1}};
        for (const auto& [points, columns] : rows)
            QTest::addRow("%d pt", points) << points << columns;
    }
    void columnsForSize()
    {
        QFETCH(int, points);
        QTEST(TGetSymbol::ColumnsForSize(points), "columns");
    }

    // The selector from the menu: the grid in the symbol's face at 20 points
    // with 10 columns, the caption's character selected and the focus in the
    // grid; a click on another character and Enter take it (and report
    // once); Escape keeps everything.
    void selector_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void selector()
    {
        QFETCH(bool, accept);
        TSurface s(400, 300);
        auto* l = s.Add<TGSymbolLabel>(20, 20, 40, 40);
        l->SetCaption(CodeChar(0x6C));
        s.Image();
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        const QRect before = l->BoundsRect();
        int selected = -2, columns = 0, count = 0, itemHeight = 0;
        QString title, button, gridFace;
        bool centred = false;
        QString focused;
        qmtest::WhenDialogShown<TGetSymbol>([&](TGetSymbol* d) {
            if (QTest::qWaitForWindowExposed(d)) {
                title = d->windowTitle();
                focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
                selected = d->SymbolList->SelectedIndex();
                columns = d->SymbolList->Columns();
                count = d->SymbolList->count();
                button = d->FontButton->text();
                itemHeight = d->SymbolList->visualItemRect(d->SymbolList->item(0)).height();
                gridFace = QFontInfo(d->SymbolList->font()).family();
                const QRect screen = d->screen()->geometry();
                centred = std::abs(d->frameGeometry().center().x() - screen.center().x()) <= 2;
                d->grab().save(QDir::temp().filePath(QStringLiteral("qm_symbol_selector.png")));
                ClickItem(d->SymbolList, 0xFC - 32);
                // The grid has the keys: Enter there is OK, Escape Cancel.
                QTest::keyClick(d->SymbolList, accept ? Qt::Key_Return : Qt::Key_Escape);
            }
            if (d->isVisible())
                d->reject();
        });
        MenuItem(*l, QStringLiteral("Symbol Selector"))->trigger();
        QCOMPARE(title, QStringLiteral("Symbol Selector"));
        QCOMPARE(focused, QStringLiteral("SymbolList"));
        QCOMPARE(count, 224);
        QCOMPARE(selected, 0x6C - 32);
        QCOMPARE(columns, 10);
        QCOMPARE(itemHeight, 30);
        QCOMPARE(button, QStringLiteral("WingDings, 20pt "));
        QCOMPARE(gridFace, QStringLiteral("Wingdings"));
        QVERIFY(centred);
        if (accept) {
            QCOMPARE(l->Caption(), CodeChar(0xFC));
            QCOMPARE(l->BoundsRect().size(), l->SymbolSize());
            QCOMPARE(changes, 1);
        } else {
            QCOMPARE(l->Caption(), CodeChar(0x6C));
            QCOMPARE(l->BoundsRect(), before);
            QCOMPARE(changes, 0);
        }
    }

    // The font button: a bold italic face picked in the font dialog becomes
    // the grid's face (not its size) and the button ends with "Italic "; OK
    // gives the symbol that font, its size included.
    void fontButton()
    {
        TSurface s(400, 300);
        auto* l = s.Add<TGSymbolLabel>(20, 20, 40, 40);
        const QSize oldSize = l->BoundsRect().size();
        QString button;
        int gridSize = 0;
        QString gridFace;
        bool scalableOnly = false;
        QFont shownFont;
        qmtest::WhenDialogShown<TGetSymbol>([&](TGetSymbol* d) {
            qmtest::WhenDialogShown<QFontDialog>([&](QFontDialog* f) {
                scalableOnly = f->testOption(QFontDialog::ScalableFonts);
                shownFont = f->currentFont();
                f->grab().save(QDir::temp().filePath(QStringLiteral("qm_symbol_fontdialog.png")));
                QFont chosen(QStringLiteral("Liberation Serif"), 36);
                chosen.setBold(true);
                chosen.setItalic(true);
                f->setCurrentFont(chosen);
                if (auto* color = f->findChild<TColorDrop*>())
                    color->SetColor(clBlue);
                f->accept();
            });
            d->FontButton->click();
            button = d->FontButton->text();
            gridSize = d->SymbolList->GridFont().Size();
            gridFace = d->SymbolList->GridFont().Name();
            ClickItem(d->SymbolList, 'A' - 32);
            d->ButtonBar->OKButton->click();
        });
        QVERIFY(l->EditSymbol());
        QVERIFY(scalableOnly);
        QCOMPARE(shownFont.family(), QStringLiteral("Wingdings"));
        QCOMPARE(shownFont.pointSize(), 24);
        QCOMPARE(gridFace, QStringLiteral("Liberation Serif"));
        QCOMPARE(gridSize, 20);
        QVERIFY2(button.endsWith(QStringLiteral("Italic ")), qPrintable(button));
        QCOMPARE(button, QStringLiteral("Liberation Serif, 20pt Italic "));
        QCOMPARE(l->Font().Name(), QStringLiteral("Liberation Serif"));
        QCOMPARE(l->Font().Size(), 36);
        QCOMPARE(l->Font().Color(), clBlue);
        QVERIFY(l->Font().Style().Contains(TFontStyle::fsItalic));
        QCOMPARE(l->Caption(), QStringLiteral("A"));
        QVERIFY(l->Height() > oldSize.height());
        QCOMPARE(l->BoundsRect().size(), l->SymbolSize());
    }

    // A caption that starts below code 32 has no grid item: nothing is
    // selected, and OK keeps the caption (the font still goes through).
    void okWithoutSelection()
    {
        TSurface s;
        auto* l = s.Add<TGSymbolLabel>(20, 20, 40, 40);
        l->SetCaption(QString(QChar(0x01)));
        int selected = -2;
        qmtest::WhenDialogShown<TGetSymbol>([&](TGetSymbol* d) {
            selected = d->SymbolList->SelectedIndex();
            d->ButtonBar->OKButton->click();
        });
        QVERIFY(l->EditSymbol());
        QCOMPARE(selected, -1);
        QCOMPARE(l->Caption(), QString(QChar(0x01)));
    }

    // The installed Wingdings face holds about fifty of its codes' glyphs.
    // Every code whose Unicode character an installed face has (fontconfig
    // says which, on its own) is drawn in the grid, "[" (yin yang) among
    // them; the two codes without a character (127 and 255), which the face
    // lacks too, show a box and the grid paints every item without trouble.
    void missingGlyphs()
    {
        const QString charsets = printtest::RunTool(QStringLiteral("fc-list"),
                                                    {QStringLiteral("--format=%{charset}\n")});
        QVERIFY(!charsets.isEmpty());
        QList<std::pair<uint, uint>> installed;
        static const QRegularExpression range(QStringLiteral("([0-9a-f]+)(?:-([0-9a-f]+))?"));
        for (auto m = range.globalMatch(charsets); m.hasNext();) {
            const QRegularExpressionMatch r = m.next();
            const uint from = r.captured(1).toUInt(nullptr, 16);
            installed.append({from, r.hasCaptured(2) ? r.captured(2).toUInt(nullptr, 16) : from});
        }
        const auto anyFaceHas = [&](uint c) {
            return std::any_of(installed.begin(), installed.end(),
                               [c](const auto& r) { return c >= r.first && c <= r.second; });
        };

        TGetSymbol d;
        TFont face;
        face.SetName(QStringLiteral("WingDings"));
        d.SetListFace(face);
        QStringList boxes;
        for (int code = 33; code <= 255; ++code) {
            const QList<uint> drawn = d.SymbolList->ItemText(code).toUcs4();
            QCOMPARE(drawn.size(), 1);
            const bool privateUse = drawn[0] >= 0xF000 && drawn[0] <= 0xF0FF;
            if (!d.SymbolList->HasGlyph(code) && (privateUse || anyFaceHas(drawn[0])))
                boxes << QString::number(code, 16);
        }
        QVERIFY2(boxes == (QStringList{QStringLiteral("7f"), QStringLiteral("ff")}),
                 qPrintable(boxes.join(u' ')));
        QVERIFY(d.SymbolList->HasGlyph('['));
        QCOMPARE(d.SymbolList->ItemText('['), QString(QChar(0x262F)));
        QVERIFY(d.SymbolList->HasGlyph(0xFC));
        QVERIFY(!d.SymbolList->HasGlyph(0xFF));
        QCOMPARE(d.ButtonBar->WhatsThis().HelpContext(), 40005);
        QCOMPARE(d.ButtonBar->WhatsThis().TextFor(d.SymbolList),
                 QStringLiteral("Select the symbol from this list"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const auto cellInk = [&](int code) {
            d.SymbolList->scrollToItem(d.SymbolList->item(code - 32));
            const QImage grid = d.SymbolList->viewport()->grab().toImage();
            const QRect cell = d.SymbolList->visualItemRect(d.SymbolList->item(code - 32));
            return grid.rect().contains(cell) ? InkOf(grid, cell) : TInk{};
        };
        // 0xFF: an outlined box, empty inside.
        const TInk box = cellInk(0xFF);
        QVERIFY(!box.Box.isEmpty());
        QCOMPARE(box.Count < box.Box.width() * box.Box.height() / 2, true);
        // "[": a yin yang, mostly ink, no longer an empty box.
        const TInk yinYang = cellInk('[');
        QVERIFY(yinYang.Box.width() >= 15);
        QVERIFY2(yinYang.Count > yinYang.Box.width() * yinYang.Box.height() / 3,
                 qPrintable(QString::number(yinYang.Count)));
        d.grab().save(QDir::temp().filePath(QStringLiteral("qm_symbol_missing.png")));
    }

    // On the panel a code the face lacks is drawn from the face that has its
    // character, at the symbol's size; the size follows that character.
    void missingCodesOnThePanel()
    {
        const TInk yinYang = PanelInk(QStringLiteral("["));
        QVERIFY2(yinYang.Box.width() >= 20 &&
                     std::abs(yinYang.Box.width() - yinYang.Box.height()) <= 2,
                 qPrintable(
                     QStringLiteral("%1 x %2").arg(yinYang.Box.width()).arg(yinYang.Box.height())));
        QVERIFY(yinYang.Count > yinYang.Box.width() * yinYang.Box.height() / 3);
        // Code 0x81 (circled digit one) beside the face's own disc (0x6C):
        // both are about the em of a 24-point symbol.
        const TInk one = PanelInk(CodeChar(0x81));
        const TInk disc = PanelInk(CodeChar(0x6C));
        QVERIFY(one.Box.height() >= disc.Box.height() * 2 / 3);
    }

    // The symbol tool: the new symbol keeps its own font (not the panel's),
    // sizes itself at the panel's zoom and the selector opens.
    void symbolTool()
    {
        TSurface s(400, 300);
        s.panel.SetFont(QFont(QStringLiteral("Liberation Serif"), 16));
        s.panel.SetZoom(1.5f);
        s.panel.SetPanelState(psSymbolLabel);
        bool opened = false;
        qmtest::WhenDialogShown<TGetSymbol>([&](TGetSymbol* d) {
            opened = true;
            d->ButtonBar->Cancelbutton->click();
        });
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(150, 90));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(150, 90));
        QVERIFY(opened);
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* l = dynamic_cast<TGSymbolLabel*>(s.owner.Components(0));
        QVERIFY(l);
        QCOMPARE(l->Font().Name(), QStringLiteral("WingDings"));
        QCOMPARE(l->Caption(), QStringLiteral("["));
        QCOMPARE(l->Zoom, 1.5f);
        QCOMPARE(l->BoundsRect().size(), l->SymbolSize());
        QCOMPARE(l->DrawingFont().pixelSize(), FontEmPixels(36, 96));
    }

    // Label files keep symbols byte for byte, the stored size included, and
    // a printed symbol is drawn in the Wingdings face, embedded in the PDF.
    void labelFileAndPrint()
    {
        const QString first = m_dir.filePath(QStringLiteral("symbol1.qm"));
        const QString second = m_dir.filePath(QStringLiteral("symbol2.qm"));
        {
            TSurface s;
            auto* a = s.Add<TGSymbolLabel>(10, 10, 40, 40);
            a->SetName(QStringLiteral("Component0"));
            a->SetCaption(CodeChar(0x9E));
            a->SetDepthShadow(2);
            auto* b = s.Add<TGSymbolLabel>(60, 10, 40, 40);
            b->SetName(QStringLiteral("Component1"));
            b->SetCaption(CodeChar(0xFC));
            b->Font().SetSize(30);
            b->BoundsChanged();
            s.Image();
            TGLabelObjectFiler().WriteLabelFile(&s.panel, first, printtest::GridLayout(3, 2));
        }
        const QByteArray bytes = qmtest::ReadBytes(first);
        QVERIFY(bytes.contains(QByteArray("\x07"
                                          "Caption\x06\x01\x9E",
                                          11)));
        TSurface t;
        TLabelLayout layout;
        TGLabelObjectFiler filer;
        const auto read = filer.ReadLabelFile(&t.owner, &t.panel, layout, first);
        QCOMPARE(int(read.size()), 2);
        auto* a = dynamic_cast<TGSymbolLabel*>(read[0]);
        QVERIFY(a);
        QCOMPARE(a->Caption(), CodeChar(0x9E));
        QVERIFY(MenuItem(*a, QStringLiteral("Symbol Selector")));
        t.Image();
        filer.WriteLabelFile(&t.panel, second, layout);
        QCOMPARE(qmtest::ReadBytes(second), bytes);

        const QString pdf = m_dir.filePath(QStringLiteral("symbol.pdf"));
        QCOMPARE(PrintToPdf(first, pdf, 2), 0);
        const QString fonts = printtest::RunTool(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.contains(QLatin1String("Wingdings")), qPrintable(fonts));
        const std::vector<QImage> pages = printtest::RasterisePdf(pdf, m_dir.path());
        QVERIFY(!pages.empty());
        const std::vector<int> inked =
            printtest::InkedPositions(pages[0], printtest::GridLayout(3, 2));
        QCOMPARE(inked, (std::vector<int>{0, 1}));
    }

    // On paper, codes the face lacks print as the characters of the faces
    // that have them, embedded as text (pdftotext reads them back), beside a
    // code the face has; each symbol of the first label prints as a glyph of
    // its size, not as a box, in its own column.
    void missingCodesOnPaper()
    {
        const QString file = m_dir.filePath(QStringLiteral("symbols.qm"));
        const QList<int> codes{'[', 0x22, 0x81, 0x4E, 0x6C};
        {
            TSurface s;
            for (qsizetype i = 0; i < codes.size(); ++i) {
                auto* l = s.Add<TGSymbolLabel>(10 + 30 * int(i), 10, 10, 10);
                l->SetCaption(CodeChar(codes[i]));
                l->BoundsChanged();
            }
            s.Image();
            TGLabelObjectFiler().WriteLabelFile(&s.panel, file, printtest::GridLayout(3, 2));
        }
        const QString pdf = m_dir.filePath(QStringLiteral("symbols.pdf"));
        QCOMPARE(PrintToPdf(file, pdf, 1), 0);
        const QString fonts = printtest::RunTool(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.contains(QLatin1String("Wingdings")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QLatin1String("NotoSansSymbols")), qPrintable(fonts));
        const QString text =
            printtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (const char32_t c : {U'\u262F', U'\u2702', U'\u2460', U'\u2620'})
            QVERIFY2(text.contains(QString::fromUcs4(&c, 1)), qPrintable(text));
        const std::vector<QImage> pages = printtest::RasterisePdf(pdf, m_dir.path());
        QVERIFY(!pages.empty());
        // The first label, at 0.5, 0.5 inch: each symbol's ink in its own
        // 30-pixel (0.3125-inch) column.
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const double left = 0.5 + (10 + 30 * double(i)) / 96.0;
            const QRect area(printtest::Px(left), printtest::Px(0.5), printtest::Px(30 / 96.0),
                             printtest::Px(0.5));
            const QRect ink = printtest::InkBox(pages[0], area);
            QVERIFY2(ink.width() >= printtest::Px(0.1), qPrintable(QString::number(codes[i], 16)));
            int dark = 0;
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int x = ink.left(); x <= ink.right(); ++x)
                    dark += printtest::Dark(pages[0].pixel(x, y));
            // A box's outline is a small share of its area; these glyphs are not.
            QVERIFY2(dark > ink.width() * ink.height() / 5,
                     qPrintable(QStringLiteral("%1: %2 of %3 x %4")
                                    .arg(codes[i], 0, 16)
                                    .arg(dark)
                                    .arg(ink.width())
                                    .arg(ink.height())));
        }
    }
};

QM_TEST_MAIN(TestSymbolLabel)
#include "tst_symbollabel.moc"
