// The multi-line text object: the one line-breaking routine, what the panel
// shows (the "<blank>" placeholder, the alignments, re-wrapping when the
// object or its font changes), what paper shows (alignment in device
// pixels, the last line cut at the box), its menu and change reports, the
// multi-line editor and its limit, the multi-line tool, label files written
// back byte for byte, a huge stored text, and a real print whose PDF text
// breaks where the screen does.
#include "PdfTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TMultiLineTextEditor.h"
#include "platform/SafeMath.h"
#include "platform/Screen.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TextMetrics.h"
#include "report/TReport.h"
#include "surface/TGHandle.h"
#include "tool/ToolCommands.h"

#include <cmath>
#include <limits>
#include <QAction>
#include <QClipboard>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

using namespace qm;

namespace {

using printtest::PrintedPage;
using qmtest::TSurface;

using M = TGMultiLineBaseLabel;

// A multi-line object on the surface with these lines, in black Arial 12.
TGMultiLineLabel* Make(TSurface& s, const QStringList& lines, int l, int t, int w, int h)
{
    TGMultiLineLabel* o = s.Add<TGMultiLineLabel>(l, t, w, h);
    o->Font().SetColor(clBlack);
    o->Font().SetSize(12);
    TStringList items;
    items.SetLines(lines);
    o->SetItems(items);
    return o;
}

int LineHeight(const TGMultiLineBaseLabel& o)
{
    return TextMetricsOf(o.DrawingFont()).Height;
}

// The dark pixels of the object's line band i (in panel pixels).
QRect BandInk(const QImage& image, const TGMultiLineBaseLabel& o, int i)
{
    const int h = LineHeight(o);
    return printtest::InkBox(image, QRect(o.Left(), o.Top() + i * h, o.Width(), h) &
                                        QRect(o.Left(), o.Top(), o.Width(), o.Height()));
}

// Counts the changes the panel reports.
struct TReports
{
    int count = 0;
    explicit TReports(TGBasePanel& panel)
    {
        panel.LabelChangedEvent = [this](TGBasePanel*) { ++count; };
    }
};

QString Collapsed(QString s)
{
    return s.simplified();
}

} // namespace

class TestMultiLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Screen().SetPixelsPerInch(96);
        RegisterLabelObjects();
    }

    // --- The line-breaking routine ----------------------------------------------

    // Width: the text that just fits between the edit box's insets.
    void wrapping_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("fits");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("wrapped");
        QTest::newRow("fits") << QStringList{"aaa bbb"} << "aaa bbb" << 100
                              << QStringList{"aaa bbb"};
        QTest::newRow("breaks at the blank")
            << QStringList{"aaa bbb ccc"} << "aaa bbb" << 100 << QStringList{"aaa bbb ", "ccc"};
        QTest::newRow("every word")
            << QStringList{"aa bb cc"} << "aa" << 100 << QStringList{"aa ", "bb ", "cc"};
        QTest::newRow("long word split")
            << QStringList{"abcdefghij"} << "abcde" << 100 << QStringList{"abcde", "fghij"};
        QTest::newRow("hard lines and empty ones")
            << QStringList{"one", "", "two three"} << "three" << 100
            << QStringList{"one", "", "two ", "three"};
        QTest::newRow("at most") << QStringList{"aa bb cc", "dd"} << "aa" << 2
                                 << QStringList{"aa ", "bb "};
        QTest::newRow("none") << QStringList{} << "aa" << 100 << QStringList{};
    }
    void wrapping()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, fits);
        QFETCH(int, maxLines);
        const QFont font = PixelFont(QStringLiteral("Arial"), 16, false, false, false, false);
        const int width =
            int(std::ceil(QFontMetricsF(font).horizontalAdvance(fits))) + 2 * M::kEditBoxInset;
        QTEST(M::WrapTextLines(lines, font, width, maxLines), "wrapped");
    }

    // A line far longer than the piece laid out first breaks the same when
    // only its first lines are asked for, and nothing of it is lost.
    void longLineBreaksTheSameInPieces()
    {
        QString text;
        for (int i = 0; text.size() < 5000; ++i)
            text += QStringLiteral("word%1 ").arg(i * 7919 % 1000);
        const QFont font = PixelFont(QStringLiteral("Arial"), 13, false, false, false, false);
        const QStringList all = M::WrapTextLines({text}, font, 190, 100000);
        QVERIFY(all.size() > 40);
        QCOMPARE(all.join(QString()), text);
        for (const QString& line : all)
            QVERIFY(TextWidthOf(font, line.trimmed()) <= 190 - 2 * M::kEditBoxInset);
        QCOMPARE(M::WrapTextLines({text}, font, 190, 12), all.mid(0, 12));
    }

    // Drawing and measuring take a line's leading part only when the line
    // is many times wider than any box could show.
    void shownPart_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("maxShown"); // -1: the whole line
        QTest::newRow("short") << 20 << 190 << -1;
        QTest::newRow("empty box") << 200 << 0 << -1;
        QTest::newRow("a million characters") << 1000000 << 190 << 2000;
        QTest::newRow("absurd box") << 1000000 << std::numeric_limits<int>::max() << 70000;
    }
    void shownPart()
    {
        QFETCH(int, length);
        QFETCH(int, boxWidth);
        QFETCH(int, maxShown);
        const QString line = QStringLiteral("abc ").repeated(length / 4);
        const QString shown = M::ShownPart(line, boxWidth);
        QVERIFY(line.startsWith(shown));
        if (maxShown < 0) {
            QCOMPARE(shown, line);
        } else {
            QVERIFY(shown.size() < maxShown);
            // Still far wider than the box (or anything drawn) in any readable font.
            const QFont font = PixelFont(QStringLiteral("Arial"), 8, false, false, false, false);
            QVERIFY(TextWidthOf(font, shown) > 4 * std::min(boxWidth, kMaxDrawExtent));
        }
    }

    // --- The screen -----------------------------------------------------------------

    // Lines drawn in each band: the placeholder shows an object without text.
    void placeholder_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("band0");
        QTest::addColumn<bool>("band1");
        QTest::newRow("no lines") << QStringList{} << false << true << false;
        QTest::newRow("no lines, wrapped") << QStringList{} << true << true << false;
        QTest::newRow("three blanks") << QStringList{"   "} << false << false << true;
        QTest::newRow("one empty line, wrapped") << QStringList{""} << true << false << true;
        QTest::newRow("one line") << QStringList{"Text"} << false << true << false;
        QTest::newRow("two blank lines") << QStringList{"", " "} << false << false << false;
    }
    void placeholder()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, wrap);
        TSurface s;
        TGMultiLineLabel* o = Make(s, lines, 10, 10, 190, 60);
        o->SetWordWrap(wrap);
        const QImage image = s.Image();
        QTEST(!BandInk(image, *o, 0).isEmpty(), "band0");
        QTEST(!BandInk(image, *o, 1).isEmpty(), "band1");
        if (!BandInk(image, *o, 0).isEmpty() || !BandInk(image, *o, 1).isEmpty()) {
            // What shows is the placeholder, not a stored line.
            const QRect ink = BandInk(image, *o, 0) | BandInk(image, *o, 1);
            if (lines.isEmpty() || TGGraphicControl::TrimBlanks(lines.first()).isEmpty())
                QVERIFY(qAbs(ink.width() - TextWidthOf(o->DrawingFont(), "<blank>")) <= 3);
        }
        // The placeholder is never printed.
        if (lines.isEmpty() || TGGraphicControl::TrimBlanks(lines.join(QString())).isEmpty()) {
            const QImage page = PrintedPage([&](TReport& r) { o->PrintObject(r, 1, 1); });
            QVERIFY(printtest::InkBox(page, page.rect()).isEmpty());
        }
    }

    // Each line is placed by its own width: right-aligned lines end one
    // pixel inside the right edge, centred ones follow the halved widths.
    void alignmentOnScreen_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(taLeftJustify);
        QTest::newRow("center") << int(taCenter);
        QTest::newRow("right") << int(taRightJustify);
    }
    void alignmentOnScreen()
    {
        QFETCH(int, alignment);
        const QStringList lines{"Wide line of text", "Mid", "x"};
        TSurface s;
        TGMultiLineLabel* left = Make(s, lines, 10, 10, 201, 60);
        TGMultiLineLabel* o = Make(s, lines, 10, 100, 201, 60);
        o->SetAlignment(TAlignment(alignment));
        const QImage image = s.Image();
        const int W = o->Width();
        for (int i = 0; i < lines.size(); ++i) {
            const int w = TextWidthOf(o->DrawingFont(), lines[i]);
            const int x = alignment == taRightJustify ? W - w - 1
                          : alignment == taCenter     ? W / 2 - w / 2 + 1
                                                      : 0;
            const QRect a = BandInk(image, *left, i);
            const QRect b = BandInk(image, *o, i);
            QVERIFY(!a.isEmpty());
            QCOMPARE(b.left() - a.left(), x);
            QCOMPARE(b.right() - a.right(), x);
        }
    }

    // The same on paper, in device pixels: one device pixel per design pixel
    // (300 / 96, cut to 3) takes the place of the screen's one pixel.
    void alignmentOnPaper_data() { alignmentOnScreen_data(); }
    void alignmentOnPaper()
    {
        QFETCH(int, alignment);
        const QStringList lines{"Wide line of text", "Mid"};
        TSurface s;
        TGMultiLineLabel* o = Make(s, lines, 37, 20, 201, 60);
        const QImage leftPage = PrintedPage([&](TReport& r) { o->PrintObject(r, 1, 1); });
        o->SetAlignment(TAlignment(alignment));
        std::vector<int> widths;
        int lh = 0;
        int boxWidth = 0;
        const QImage page = PrintedPage([&](TReport& r) {
            o->PrintObject(r, 1, 1);
            lh = qRound(r.LineHeight() * r.YDPI());
            boxWidth = r.XI2D(1 + (37.0 + 201) / 96) - r.XI2D(1 + 37.0 / 96);
            for (const QString& line : lines)
                widths.push_back(qRound(r.TextWidth(line) * r.XDPI()));
        });
        const int top = printtest::Px(1 + 20.0 / 96);
        for (int i = 0; i < lines.size(); ++i) {
            const QRect band(0, top + i * lh, page.width(), lh);
            const QRect a = printtest::InkBox(leftPage, band);
            const QRect b = printtest::InkBox(page, band);
            const int w = widths[std::size_t(i)];
            const int x = alignment == taRightJustify ? boxWidth - (w + 3)
                          : alignment == taCenter     ? boxWidth / 2 - w / 2 + 3
                                                      : 0;
            QVERIFY(!a.isEmpty());
            QVERIFY2(qAbs(b.left() - a.left() - x) <= 1,
                     qPrintable(QString::number(b.left() - a.left() - x)));
        }
    }

    // Underline and strike-out print as the screen shows them: both draw a
    // stroke across the blanks between the letters, underline below them.
    void printsUnderlineAndStrikeOut_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("underline") << int(TFontStyle::fsUnderline);
        QTest::newRow("strike-out") << int(TFontStyle::fsStrikeOut);
    }
    void printsUnderlineAndStrikeOut()
    {
        QFETCH(int, style);
        TSurface s;
        TGMultiLineLabel* o = Make(s, {"H        H"}, 0, 0, 190, 30);
        const auto printed = [&]() {
            return PrintedPage([&](TReport& r) { o->PrintObject(r, 1, 1); });
        };
        const QImage plain = printed();
        o->Font().SetStyle(TFontStyles{TFontStyle(style)});
        const QImage styled = printed();
        const QRect letters = printtest::InkBox(plain, plain.rect());
        QVERIFY(!letters.isEmpty());
        // The blanks between the two letters.
        const QRect gap(letters.left() + 40, 0, 60, plain.height());
        QVERIFY(printtest::InkBox(plain, gap).isEmpty());
        const QRect stroke = printtest::InkBox(styled, gap);
        QVERIFY(!stroke.isEmpty());
        if (TFontStyle(style) == TFontStyle::fsUnderline)
            QVERIFY(stroke.top() > letters.bottom() - 2);
        else
            QVERIFY(stroke.top() > letters.top() && stroke.bottom() < letters.bottom());
    }

    // The text's own Font command sets its colour: the dialog's colour
    // drop-down starts at the text's colour, OK without a pick keeps it, and
    // a colour picked there shows on the panel and on paper.
    void fontCommandSetsTheColour()
    {
        TSurface s;
        TGMultiLineLabel* o = Make(s, {"HHHH", "HHHH"}, 10, 10, 150, 60);
        o->Font().SetColor(clBlue);
        QAction* font = nullptr;
        for (QAction* a : o->Menu()->actions())
            if (a->text() == QLatin1String("Font"))
                font = a;
        QVERIFY(font);
        const auto answer = [&](const char* typed) {
            TColor preset = clNone;
            qmtest::WhenDialogShown<QFontDialog>([&, typed](QFontDialog* d) {
                auto* drop = d->findChild<TColorDrop*>(QStringLiteral("ColorDrop"));
                QVERIFY(drop && drop->isVisible());
                preset = drop->Color();
                if (*typed)
                    QTest::keyClicks(drop, QLatin1String(typed));
                d->accept();
            });
            font->trigger();
            return preset;
        };
        QCOMPARE(answer(""), clBlue);
        QCOMPARE(o->Font().Color(), clBlue);
        QCOMPARE(answer("Red"), clBlue);
        QCOMPARE(o->Font().Color(), clRed);

        const auto reddish = [](const QImage& image) {
            int red = 0, other = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.lightness() > 200)
                        continue;
                    (c.red() > 150 && c.green() < 90 && c.blue() < 90 ? red : other)++;
                }
            return red > 50 && other < red / 4;
        };
        QVERIFY(reddish(s.Image().copy(o->BoundsRect())));
        QVERIFY(reddish(PrintedPage([&](TReport& r) { o->PrintObject(r, 1, 1); })));
    }

    // Lines below the object: cut on the screen; on paper the last line that
    // partly fits is clipped at the object's bottom and the rest is left out.
    void linesCutAtTheBottom()
    {
        const QStringList lines{"HHHH", "HHHH", "HHHH", "HHHH", "HHHH"};
        TSurface s;
        TGMultiLineLabel* o = Make(s, lines, 10, 10, 150, 1);
        o->SetHeight(LineHeight(*o) * 5 / 2);
        const QImage image = s.Image();
        QVERIFY(printtest::InkBox(image, image.rect()).bottom() < o->Top() + o->Height());
        QVERIFY(!BandInk(image, *o, 2).isEmpty());

        int lh = 0;
        const QImage page = PrintedPage([&](TReport& r) {
            o->PrintObject(r, 1, 1);
            lh = qRound(r.LineHeight() * r.YDPI());
        });
        const int top = printtest::Px(1 + 10.0 / 96);
        const int bottom = printtest::Px(1 + (10.0 + o->Height()) / 96);
        const QRect ink = printtest::InkBox(page, page.rect());
        QVERIFY(ink.bottom() < bottom);
        QVERIFY(ink.bottom() >= bottom - 3); // the third line, cut
        QVERIFY(ink.bottom() > top + 2 * lh);
        QVERIFY(printtest::InkBox(page, QRect(0, bottom, page.width(), page.height())).isEmpty());
    }

    // Narrowing a wrapped object or enlarging its font re-wraps it at once;
    // without wrapping, long lines stay whole and are cut at the right edge.
    void rewraps()
    {
        const QString text = QStringLiteral("Quillmark prints labels on sheets of stock");
        TSurface s(400, 300);
        TGMultiLineLabel* o = Make(s, {text}, 10, 10, 380, 200);
        QCOMPARE(o->WrappedLines(), QStringList());
        TReports reports(s.panel);
        o->SetWordWrap(true);
        QCOMPARE(reports.count, 1);
        QCOMPARE(o->WrappedLines(), QStringList{text});
        o->SetWidth(120);
        const QStringList narrow = o->WrappedLines();
        QVERIFY(narrow.size() >= 3);
        QCOMPARE(narrow, M::WrapTextLines({text}, o->DrawingFont(), 120, 100));
        QImage image = s.Image();
        QVERIFY(!BandInk(image, *o, narrow.size() - 1).isEmpty());
        QVERIFY(BandInk(image, *o, narrow.size()).isEmpty());

        o->Font().SetSize(20);
        QVERIFY(o->WrappedLines().size() > narrow.size());
        QCOMPARE(o->WrappedLines(), M::WrapTextLines({text}, o->DrawingFont(), 120, 100));

        // At another zoom the lines break in the zoomed font at the zoomed width.
        s.panel.SetZoom(1.5f);
        QCOMPARE(o->Zoom, 1.5f);
        QCOMPARE(o->WrappedLines(), M::WrapTextLines({text}, o->DrawingFont(), o->Width(), 100));
        QVERIFY(o->DrawingFont().pixelSize() > TFont(o->Font()).ToQFont().pixelSize());
        s.panel.SetZoom(1.0f);

        o->SetWordWrap(false);
        image = s.Image();
        QVERIFY(BandInk(image, *o, 1).isEmpty());
        TStringList wide;
        wide.SetLines({QString(40, QLatin1Char('M'))});
        o->SetItems(wide);
        image = s.Image();
        QVERIFY(BandInk(image, *o, 1).isEmpty());
        QVERIFY(BandInk(image, *o, 0).right() >= o->Left() + o->Width() - 3);
    }

    // --- Menu and change reports ------------------------------------------------------

    void menu()
    {
        TSurface s;
        TGMultiLineLabel* o = Make(s, {"a"}, 10, 10, 190, 33);
        QStringList captions;
        for (QAction* a : o->Menu()->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions.mid(captions.size() - 4),
                 QStringList({"Font", "Alignment", "Text", "Word Wrap"}));
        QStringList alignments;
        for (QAction* a : o->AlignmentItems)
            alignments << a->text();
        QCOMPARE(alignments, QStringList({"Left", "Center", "Right"}));

        TReports reports(s.panel);
        o->Menu()->popup(QPoint(0, 0));
        QVERIFY(o->AlignmentItems[0]->isChecked());
        QVERIFY(!o->WordWrapItem->isChecked());
        o->Menu()->hide();
        o->AlignmentItems[2]->trigger();
        QCOMPARE(o->Alignment(), taRightJustify);
        QCOMPARE(reports.count, 1);
        o->AlignmentItems[2]->trigger(); // no change, no report
        QCOMPARE(reports.count, 1);
        o->WordWrapItem->trigger();
        QVERIFY(o->WordWrap());
        QVERIFY(o->WordWrapItem->isChecked());
        QCOMPARE(reports.count, 2);
        o->Menu()->popup(QPoint(0, 0));
        QVERIFY(o->AlignmentItems[1]->isChecked() == false && o->AlignmentItems[2]->isChecked());
        o->Menu()->hide();

        // The panel's Font command: one report, and the lines break anew.
        o->SetBounds(10, 10, 60, 180);
        o->SetItems([] {
            TStringList l;
            l.SetLines({"one two three four"});
            return l;
        }());
        o->RewrapLines();
        const int before = o->WrappedLines().size();
        const int reported = reports.count;
        o->ApplyFont(QFont(QStringLiteral("Liberation Serif"), 24), std::nullopt);
        QCOMPARE(reports.count, reported + 1);
        QCOMPARE(o->Font().Size(), 24);
        QVERIFY(o->WrappedLines().size() > before);
    }

    // --- The editor --------------------------------------------------------------------

    // 254 characters, line breaks counted: the 255th key is refused, a
    // pasted text is cut to what fits, and the pop-up help says the same.
    void editorLimit()
    {
        TMultiLineTextEditor d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Multi-line Text Editor"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.Memo->setFocus();
        QTest::keyClicks(d.Memo, QString(200, QLatin1Char('a')));
        QTest::keyClick(d.Memo, Qt::Key_Return);
        QTest::keyClicks(d.Memo, QString(53, QLatin1Char('b')));
        QCOMPARE(d.Memo->TextLength(), 254);
        QTest::keyClick(d.Memo, Qt::Key_C);
        QTest::keyClick(d.Memo, Qt::Key_Return);
        QCOMPARE(d.Memo->TextLength(), 254);
        // Undo never brings a refused key back.
        d.Memo->undo();
        QVERIFY(d.Memo->TextLength() <= 254);
        QVERIFY(!d.Memo->toPlainText().contains(QLatin1Char('c')));
        d.Memo->redo();
        QCOMPARE(d.Lines(), QStringList({QString(200, 'a'), QString(53, 'b')}));

        // Pasting over a selection of 4 leaves room for 4.
        QTest::keyClick(d.Memo, Qt::Key_Left, Qt::ShiftModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d.Memo, Qt::Key_Left, Qt::ShiftModifier);
        QApplication::clipboard()->setText(QStringLiteral("XYZW\r\nmore"));
        d.Memo->paste();
        QCOMPARE(d.Memo->TextLength(), 254);
        QCOMPARE(d.Lines(), QStringList({QString(200, 'a'), QString(49, 'b') + "XYZW"}));
        QVERIFY(d.ButtonBar->WhatsThis().TextFor(d.Memo).contains(QLatin1String("254")));
        QCOMPARE(d.ButtonBar->WhatsThis().HelpContext(), 40001);
    }

    // OK takes the lines at the typed breaks only (the memo's own wrapping
    // makes none); Cancel changes nothing and reports nothing.
    void editLines_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void editLines()
    {
        QFETCH(bool, accept);
        TSurface s;
        TGMultiLineLabel* o = Make(s, {"first", "", "third"}, 10, 10, 190, 33);
        o->Font().SetName(QStringLiteral("Liberation Serif"));
        TReports reports(s.panel);
        const QString longLine =
            QStringLiteral("a long line that the narrow memo shows on several rows");
        QString preset;
        bool focused = false;
        QFont memoFont;
        // Nothing in here may return early: the dialog must always close.
        qmtest::WhenDialogShown<TMultiLineTextEditor>([&](TMultiLineTextEditor* d) {
            preset = d->Memo->toPlainText();
            focused = QTest::qWaitFor([&]() { return QApplication::focusWidget() == d->Memo; }, 5000);
            memoFont = d->Memo->font();
            d->resize(160, d->height());
            d->Memo->selectAll();
            QTest::keyClicks(d->Memo, longLine);
            QTest::keyClick(d->Memo, Qt::Key_Return);
            QTest::keyClicks(d->Memo, QStringLiteral("next"));
            (accept ? d->ButtonBar->OKButton : d->ButtonBar->Cancelbutton)->click();
        });
        QCOMPARE(o->EditLines(), accept);
        QCOMPARE(preset, QStringLiteral("first\n\nthird"));
        QVERIFY(focused);
        QCOMPARE(memoFont.family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(o->Items().Lines(),
                 accept ? QStringList({longLine, "next"}) : QStringList({"first", "", "third"}));
        QCOMPARE(reports.count, accept ? 1 : 0);
    }

    // The multi-line tool: the panel's font, the editor, then the object is
    // fitted to its lines, also after Cancel (no lines: no height).
    void multiLineTool_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("typed") << true << false;
        QTest::newRow("cancelled") << false << false;
    }
    void multiLineTool()
    {
        QFETCH(bool, accept);
        TSurface s;
        s.panel.SetFont(QFont(QStringLiteral("Liberation Sans"), 14));
        s.panel.SetPanelState(psMultiLineLabel);
        qmtest::WhenDialogShown<TMultiLineTextEditor>([&](TMultiLineTextEditor* d) {
            QTest::keyClicks(d->Memo, QStringLiteral("One"));
            QTest::keyClick(d->Memo, Qt::Key_Return);
            QTest::keyClicks(d->Memo, QStringLiteral("A much longer second line"));
            QTest::keyClick(d->Memo, Qt::Key_Return);
            QTest::keyClicks(d->Memo, QStringLiteral("Three"));
            (accept ? d->ButtonBar->OKButton : d->ButtonBar->Cancelbutton)->click();
        });
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(100, 60));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(100, 60));
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* o = dynamic_cast<TGMultiLineLabel*>(s.owner.Components(0));
        QVERIFY(o);
        QCOMPARE(o->Font().Name(), QStringLiteral("Liberation Sans"));
        QCOMPARE(o->Font().Size(), 14);
        const int h = LineHeight(*o);
        if (accept) {
            QCOMPARE(o->Items().Count(), 3);
            QCOMPARE(o->Height(), 3 * h);
            QCOMPARE(o->Width(),
                     std::max(80, TextWidthOf(o->DrawingFont(), "A much longer second line")));
        } else {
            QCOMPARE(o->Items().Count(), 0);
            QCOMPARE(o->Height(), 0);
            // Saving clears away objects without height.
            s.panel.PurgeObjects();
            QCOMPARE(s.owner.ComponentCount(), 0);
        }
    }

    // --- Files, huge texts, print ------------------------------------------------------

    // Label files with multi-line objects read back and are written again
    // byte for byte; WordWrap read after Items wraps the stored lines.
    void labelFileRoundTrip()
    {
        QTemporaryDir dir;
        TSurface s;
        TGMultiLineLabel* a =
            Make(s, {"Ms. A. Sample", "12 High Street", "Caf\u00e9 Town"}, 10, 10, 190, 60);
        a->SetAlignment(taCenter);
        a->SetWordWrap(true);
        a->SetAutoSize(true);
        TGMultiLineLabel* b = Make(s, {}, 10, 80, 100, 20);
        b->SetAlignment(taRightJustify);
        b->Font().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut});
        TGMultiLineLabel* c = Make(s, {"", "   ", "end"}, 120, 80, 60, 40);
        a->SetName(QStringLiteral("Component0"));
        b->SetName(QStringLiteral("Component1"));
        c->SetName(QStringLiteral("Component2"));
        const QString first = dir.filePath(QStringLiteral("one.qm"));
        const QString second = dir.filePath(QStringLiteral("two.qm"));
        TGLabelObjectFiler filer;
        filer.WriteLabelFile(&s.panel, first, DefaultLabelLayout());

        TSurface t;
        TLabelLayout layout;
        const auto read = filer.ReadLabelFile(&t.owner, &t.panel, layout, first);
        QCOMPARE(int(read.size()), 3);
        auto* ra = dynamic_cast<TGMultiLineLabel*>(read[0]);
        QVERIFY(ra);
        QCOMPARE(ra->Items().Lines(), a->Items().Lines());
        QVERIFY(ra->WordWrap());
        QVERIFY(ra->Menu() && ra->WordWrapItem && ra->WordWrapItem->isChecked());
        QCOMPARE(ra->WrappedLines(), a->WrappedLines());
        QCOMPARE(ra->Alignment(), taCenter);
        QVERIFY(ra->AutoSize());
        QCOMPARE(dynamic_cast<TGMultiLineLabel*>(read[2])->Items().Lines(), c->Items().Lines());
        filer.WriteLabelFile(&t.panel, second, layout);
        const QByteArray bytes = qmtest::ReadBytes(first);
        QCOMPARE(qmtest::ReadBytes(second), bytes);
        // The bytes the format gives these objects, property by property.
        QCOMPARE(bytes,
                 qmtest::ReadBytes(qEnvironmentVariable("QM_TEST_DATA") + "/labels/multiline.qm"));
        QVERIFY(bytes.contains("TGMultiLineLabel"));
        QVERIFY(bytes.contains("Items.Strings"));
        QVERIFY(bytes.contains("taRightJustify"));
        // AutoSize is always written; WordWrap only when True.
        QCOMPARE(bytes.count("AutoSize"), 3);
        QCOMPARE(bytes.count("WordWrap"), 1);
    }

    // Thousands of lines and a line of a million characters, read from a
    // file with wrapping on and off: only what the object can show is laid
    // out, drawn and printed.
    void hugeStoredText_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("wrapped") << true;
        QTest::newRow("not wrapped") << false;
    }
    void hugeStoredText()
    {
        QFETCH(bool, wrap);
        QTemporaryDir dir;
        QStringList lines;
        QString words;
        while (words.size() < 1000000)
            words += QStringLiteral("lorem ipsum dolor ");
        lines << words;
        for (int i = 0; i < 20000; ++i)
            lines << QStringLiteral("Line %1 ").arg(i).repeated(12);
        const QString file = dir.filePath(QStringLiteral("huge.qm"));
        {
            TSurface s;
            TGMultiLineLabel* o = Make(s, lines, 10, 10, 190, 90);
            o->SetAlignment(taRightJustify);
            o->SetWordWrap(wrap);
            TGLabelObjectFiler().WriteLabelFile(&s.panel, file, DefaultLabelLayout());
        }
        TSurface t;
        TLabelLayout layout;
        const auto read = TGLabelObjectFiler().ReadLabelFile(&t.owner, &t.panel, layout, file);
        QCOMPARE(int(read.size()), 1);
        auto* o = dynamic_cast<TGMultiLineLabel*>(read[0]);
        QVERIFY(o);
        QCOMPARE(o->Items().Count(), 20001);
        const int fit = 90 / LineHeight(*o) + 1;
        QVERIFY(o->WrappedLines().size() <= (wrap ? fit : 0));
        const QImage image = t.Image();
        QVERIFY(!BandInk(image, *o, 0).isEmpty());
        QVERIFY(!BandInk(image, *o, fit - 2).isEmpty());
        const QImage page = PrintedPage([&](TReport& r) { o->PrintObject(r, 0.5, 0.5); });
        const QRect ink = printtest::InkBox(page, page.rect());
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.bottom() < printtest::Px(0.5 + 100.0 / 96));
        // Moving the object does not pile up wrapped lines.
        o->SetTop(o->Top() + 8);
        QVERIFY(o->WrappedLines().size() <= (wrap ? fit : 0));
    }

    // Sizes and fonts a damaged file may hold are kept, and what is drawn
    // from them stays within the object on the panel and on the sheet.
    void hostileValues_data()
    {
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<bool>("wrap");
        const int big = std::numeric_limits<int>::max();
        const int small = std::numeric_limits<int>::min();
        QTest::newRow("huge object") << 0 << 0 << big << big << -16 << true;
        QTest::newRow("far above and left") << small / 2 << small / 2 << big << big << -16 << false;
        QTest::newRow("far above, wrapped") << 0 << small / 2 << 300 << big << -16 << true;
        QTest::newRow("negative size") << 10 << 10 << -50 << small << -16 << true;
        QTest::newRow("huge font") << 10 << 10 << 200 << 100 << small + 1 << true;
        QTest::newRow("huge cell font") << 10 << 10 << 200 << 100 << big << false;
        QTest::newRow("zero font") << 10 << 10 << 200 << 100 << 0 << true;
    }
    void hostileValues()
    {
        QFETCH(int, l);
        QFETCH(int, t);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, fontHeight);
        QFETCH(bool, wrap);
        TSurface s;
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("Line %1 of a text from a damaged file").arg(i);
        TGMultiLineLabel* o = Make(s, lines, 0, 0, 10, 10);
        o->SetBounds(l, t, w, h);
        o->Font().SetHeight(fontHeight);
        o->SetWordWrap(wrap);
        QCOMPARE(o->Font().Height(), fontHeight);
        QCOMPARE(o->Width(), w);
        QVERIFY(o->WrappedLines().size() <= 20000);
        s.Image();
        const QImage page = PrintedPage([&](TReport& r) { o->PrintObject(r, 0, 0); });
        const QRect ink = printtest::InkBox(page, page.rect());
        if (!ink.isEmpty() && l >= 0 && t >= 0) {
            QVERIFY(ink.left() >= printtest::Px(l / 96.0) - 1);
            QVERIFY(ink.top() >= printtest::Px(t / 96.0) - 1);
        }
    }

    // As a new user would: an address typed into a new object, centred and
    // wrapped from the object's menu, the object narrowed with the selection
    // frame and given another font in the font dialog; each step breaks the
    // lines anew, and a real print run to PDF breaks them where the screen
    // does (pdftotext reads the printed text back).
    void newUsersAddress()
    {
        QTemporaryDir dir;
        TSurface s(254, 96); // the default label, 2.65 x 1 inch
        s.panel.SetFont(QFont(QStringLiteral("Arial"), 10));
        s.panel.SetPanelState(psMultiLineLabel);
        qmtest::WhenDialogShown<TMultiLineTextEditor>([&](TMultiLineTextEditor* d) {
            QTest::keyClicks(d->Memo, QStringLiteral("Quillmark Label Company"));
            QTest::keyClick(d->Memo, Qt::Key_Return);
            QTest::keyClicks(d->Memo, QStringLiteral("1234 Long Avenue of Sheets"));
            QTest::keyClick(d->Memo, Qt::Key_Return);
            QTest::keyClicks(d->Memo, QStringLiteral("Springfield Heights"));
            d->ButtonBar->OKButton->click();
        });
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(10, 8));
        QTest::mouseMove(&s.panel, QPoint(200, 40));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(200, 40));
        auto* o = dynamic_cast<TGMultiLineLabel*>(s.owner.Components(0));
        QVERIFY(o);
        QCOMPARE(o->Items().Count(), 3);
        s.panel.SetPanelState(psPointing);

        o->Menu();
        o->AlignmentItems[1]->trigger();
        o->WordWrapItem->trigger();
        QCOMPARE(o->Alignment(), taCenter);
        QVERIFY(o->WordWrap());
        QCOMPARE(o->WrappedLines(), o->Items().Lines());

        // Narrower and taller through the selection frame.
        s.panel.SelectionFrame()->Add(o);
        TGHandle* frame = s.panel.SelectionFrame();
        frame->SetBounds(frame->Left(), frame->Top(), frame->Width() - (o->Width() - 120),
                         frame->Height() + (80 - o->Height()));
        QCOMPARE(o->Width(), 120);
        QCOMPARE(o->Height(), 80);
        const QStringList narrow = o->WrappedLines();
        QVERIFY(narrow.size() >= 4);
        QCOMPARE(narrow, M::WrapTextLines(o->Items().Lines(), o->DrawingFont(), 120, 100));

        // A smaller font: fewer breaks.
        qmtest::WhenDialogShown<QFontDialog>([&](QFontDialog* d) {
            d->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 9));
            d->accept();
        });
        const QList<QAction*> items = o->Menu()->actions();
        const auto font = std::find_if(items.begin(), items.end(), [](QAction* a) {
            return a->text() == QLatin1String("Font");
        });
        QVERIFY(font != items.end());
        (*font)->trigger();
        QCOMPARE(o->Font().Name(), QStringLiteral("Liberation Serif"));
        QCOMPARE(o->Font().Size(), 9);
        const QStringList screen = o->WrappedLines();
        QCOMPARE(screen, M::WrapTextLines(o->Items().Lines(), o->DrawingFont(), 120, 100));
        QVERIFY(screen != narrow);
        QVERIFY(screen.size() > 3);

        const QString file = dir.filePath(QStringLiteral("address.qm"));
        TGLabelObjectFiler().WriteLabelFile(&s.panel, file, DefaultLabelLayout());
        const QString pdf = dir.filePath(QStringLiteral("address.pdf"));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(qmtool::Run({"print", file, "--pdf", pdf, "--labels", "1"}, out, err), 0);
        const QString text = printtest::RunTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
        QStringList printed;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                printed << Collapsed(line);
        QStringList shown;
        for (const QString& line : screen)
            shown << Collapsed(line);
        QCOMPARE(printed, shown);
    }
};

QM_TEST_MAIN(TestMultiLine)
#include "tst_multiline.moc"
