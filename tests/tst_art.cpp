// The program's own pictures: every art picture at its stock's size in pure
// black and white, unknown names refused; the three drawn cursors with their
// hot spots on the picture and a white edge; the standard cursor mapping and
// the busy cursor; the tool, toggle and button bar icons.

#include "layouts/ArtPictures.h"
#include "objects/LabelObjects.h"
#include "platform/ButtonPictures.h"
#include "platform/Cursors.h"
#include "surface/ObjectKinds.h"
#include "TestSupport.h"

#include <QBitmap>
#include <QSet>

using namespace qm;

namespace {

// Set bits of a bitmap (black in its image).
QImage Bits(const QBitmap& b)
{
    // One fixed 32-bit format gives both callers plain colours: IsSet can test the grey level, and
    // ownCursorsAreTheDrawnOnes can compare two results as whole images.
    return b.toImage().convertToFormat(QImage::Format_RGB32);
}

// A point off the picture counts as not set instead of being an error, so the walk along the
// magnifier's plus sign ends at the border even if the ink runs right up to it.
bool IsSet(const QImage& bits, int x, int y)
{
    return bits.valid(x, y) && qGray(bits.pixel(x, y)) < 128;
}

// Counts every pixel that is not fully transparent, so the faint pixels of a smoothed edge count
// as much as solid ones. The icon tests use it to tell a real drawing from an empty pixmap.
int OpaquePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

class TestArt : public QObject
{
    Q_OBJECT
private slots:
    // Each row's name is both the test tag and the name to look up. The 25 rows have to stay in
    // step with the count in everyNameHasAPicture: a new picture needs a row here and a higher
    // number there.
    void artPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const struct
        {
            const char* name;
            int w, h;
        } table[] = {
            {"AV12295", 396, 240}, {"AV12297", 600, 288}, {"AV2180", 330, 64},
            {"AV4160", 336, 234},  {"AV4161", 384, 282},  {"AV4168", 384, 208},
            {"AV4169", 480, 288},  {"AV4266", 336, 42},   {"AV5097", 384, 144},
            {"AV5196", 264, 264},  {"AV5198", 336, 160},  {"AV5305", 744, 408},
            {"AV5385", 384, 208},  {"AV5386", 480, 288},  {"AV5391", 336, 208},
            {"AV5766", 330, 65},   {"AV5776", 330, 65},   {"AV5824", 434, 432},
            {"AV5895", 324, 225},  {"AV5896", 264, 264},  {"AV8166", 330, 65},
            {"AVWSD5", 384, 32},   {"AVWSD8", 288, 32},   {"AVWSI13", 672, 48},
            {"AVWSI15", 384, 48},
        };
        for (const auto& row : table)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << QSize(row.w, row.h);
    }

    void artPicture()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QVERIFY(ArtPictureNames().contains(name));
        const QImage art = ArtPicture(name);
        QVERIFY(!art.isNull());
        QCOMPARE(art.size(), size);
        // The format is checked first because only indexed images have a colour table. For a
        // 32-bit image colorTable() is empty, and the palette check below would pass without
        // looking at anything.
        QVERIFY(art.format() == QImage::Format_Mono || art.format() == QImage::Format_MonoLSB ||
                art.format() == QImage::Format_Indexed8);
        // The whole palette is checked, not just the colours in use, so even an entry that no
        // pixel refers to must be pure black or pure white.
        const QSet<QRgb> blackWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        for (QRgb c : art.colorTable())
            QVERIFY2(blackWhite.contains(c), qPrintable(QString::number(c, 16)));
        // Pixels are counted by their colour and not by their index, so it does not matter whether
        // a picture stores black as entry 0 or entry 1.
        qsizetype black = 0;
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                black += art.pixel(x, y) == qRgb(0, 0, 0);
        // For AV2180 this is 330 x 64 = 21120 pixels, so its black count must lie between 1 and
        // 10559.
        const qsizetype all = qsizetype(size.width()) * size.height();
        QVERIFY2(black > 0, "blank picture");
        // An outline, not a filled block: most of the label stays white.
        QVERIFY2(black < all / 2, qPrintable(QStringLiteral("%1 of %2 black").arg(black).arg(all)));
    }

    // The set drops duplicates, so 25 in both checks means 25 different names. As artPicture finds
    // each of its 25 rows in the same list, the list and that table hold exactly the same names.
    void everyNameHasAPicture()
    {
        const QStringList names = ArtPictureNames();
        QCOMPARE(names.size(), 25);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 25);
    }

    // Several rows are near misses of AV5196, which does exist. They pin the lookup to an exact,
    // case-sensitive match of the whole name: no folding of case, no stripping of an extension, no
    // matching by prefix.
    void unknownArtName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("no such stock") << QStringLiteral("AV5160");
        QTest::newRow("lower case") << QStringLiteral("av5196");
        QTest::newRow("with extension") << QStringLiteral("AV5196.BMP");
        QTest::newRow("prefix only") << QStringLiteral("AV");
    }

    void unknownArtName()
    {
        QFETCH(QString, name);
        QVERIFY(ArtPicture(name).isNull());
    }

    // The hot spot must sit on the picture where the user expects it to act:
    // the tip of the pointing finger, inside the grabbing hand, the middle of
    // the lens (with the lens ring equally far on all four sides).
    void drawnCursors_data()
    {
        // The number picks both the cursor and the hot spot rule in drawnCursors, where 0 and 1
        // are tested for and any other value means the magnifier.
        QTest::addColumn<int>("which");
        QTest::newRow("hand point") << 0;
        QTest::newRow("hand grab") << 1;
        QTest::newRow("magnify") << 2;
    }

    void drawnCursors()
    {
        QFETCH(int, which);
        const QCursor c = which == 0   ? HandPointCursor()
                          : which == 1 ? HandGrabCursor()
                                       : MagnifyCursor();
        QCOMPARE(c.shape(), Qt::BitmapCursor);
        QCOMPARE(c.bitmap().size(), QSize(32, 32));
        QCOMPARE(c.mask().size(), QSize(32, 32));
        const QImage ink = Bits(c.bitmap());
        const QImage mask = Bits(c.mask());
        // The value 32 is one past the last row, so the first inked pixel always lowers top, which
        // ends as the highest row holding ink.
        int black = 0, white = 0, top = 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (IsSet(ink, x, y)) {
                    // Ink needs its mask bit too: Qt draws a set bit under a set mask as black, a
                    // clear bit under a set mask as white, and leaves a set bit without mask
                    // undefined on most platforms.
                    QVERIFY2(IsSet(mask, x, y), "ink outside the mask");
                    ++black;
                    top = std::min(top, y);
                } else if (IsSet(mask, x, y)) {
                    ++white;
                }
            }
        QVERIFY(black > 20);
        QVERIFY2(white > 20, "no white edge");
        const QPoint hot = c.hotSpot();
        QVERIFY(QRect(0, 0, 32, 32).contains(hot));
        switch (which) {
        case 0: // fingertip: on the top row of the drawing, with ink there
            // The hot spot may lie on the first inked row or one row below it. The ink is looked
            // for in the top row at the hot spot's column, so the finger's tip must be straight
            // above or at the hot spot.
            QVERIFY(hot.y() - top >= 0 && hot.y() - top <= 1);
            QVERIFY(IsSet(ink, hot.x(), top));
            break;
        case 1:
            // The mask is tested here and not the ink, because the inside of the hand may be
            // white. The second check keeps the hot spot off the topmost row of the drawing.
            QVERIFY(IsSet(mask, hot.x(), hot.y()));
            QVERIFY(hot.y() > top);
            break;
        case 2: {
            // Walking out from the hot spot, the ring is met at the same
            // distance in each direction.
            QList<int> reach;
            // Each walk has two stages: over the ink of the plus sign, then over the clear lens up
            // to the ring. If no ring is met, it stops at the first point outside the picture.
            // Only one coordinate changes, so the Manhattan length is the number of steps; from x
            // = 13 to a ring at x = 22 it is 9.
            for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                QPoint p = hot;
                while (IsSet(ink, p.x(), p.y())) // leave the plus sign
                    p += step;
                while (QRect(0, 0, 32, 32).contains(p) && !IsSet(ink, p.x(), p.y()))
                    p += step;
                reach << (p - hot).manhattanLength();
            }
            // A difference of one pixel is allowed, since a ring with an even width has no exact
            // middle pixel.
            QVERIFY2(std::ranges::max(reach) - std::ranges::min(reach) <= 1,
                     qPrintable(QStringLiteral("%1 %2 %3 %4")
                                    .arg(reach[0])
                                    .arg(reach[1])
                                    .arg(reach[2])
                                    .arg(reach[3])));
            // Testing one direction is enough for the size, because the check above holds the
            // other three within one pixel of it.
            QVERIFY(reach[0] > 3 && reach[0] < 16);
            break;
        }
        }
    }

    void standardCursors_data()
    {
        QTest::addColumn<TCursorId>("id");
        QTest::addColumn<Qt::CursorShape>("shape");
        QTest::newRow("default") << TCursorId::Default << Qt::ArrowCursor;
        QTest::newRow("arrow") << TCursorId::Arrow << Qt::ArrowCursor;
        QTest::newRow("drag") << TCursorId::Drag << Qt::DragMoveCursor;
        QTest::newRow("size nw-se") << TCursorId::SizeNWSE << Qt::SizeFDiagCursor;
        QTest::newRow("size ne-sw") << TCursorId::SizeNESW << Qt::SizeBDiagCursor;
        QTest::newRow("size n-s") << TCursorId::SizeNS << Qt::SizeVerCursor;
        QTest::newRow("size w-e") << TCursorId::SizeWE << Qt::SizeHorCursor;
        QTest::newRow("cross") << TCursorId::Cross << Qt::CrossCursor;
        QTest::newRow("wait") << TCursorId::Wait << Qt::WaitCursor;
        QTest::newRow("hand point") << TCursorId::HandPoint << Qt::BitmapCursor;
        QTest::newRow("hand grab") << TCursorId::HandGrab << Qt::BitmapCursor;
        QTest::newRow("magnify") << TCursorId::Magnify << Qt::BitmapCursor;
    }

    // For the three drawn cursors the shape only says that a bitmap is used, not which one.
    // ownCursorsAreTheDrawnOnes tells them apart by hot spot or picture.
    void standardCursors()
    {
        QFETCH(TCursorId, id);
        QFETCH(Qt::CursorShape, shape);
        QCOMPARE(CursorFor(id).shape(), shape);
    }

    void ownCursorsAreTheDrawnOnes()
    {
        QCOMPARE(CursorFor(TCursorId::HandPoint).hotSpot(), HandPointCursor().hotSpot());
        QCOMPARE(CursorFor(TCursorId::Magnify).hotSpot(), MagnifyCursor().hotSpot());
        QCOMPARE(Bits(CursorFor(TCursorId::HandGrab).bitmap()), Bits(HandGrabCursor().bitmap()));
    }

    // Qt keeps override cursors on an application-wide stack. Here it may hold two busy cursors
    // and a cross set directly through Qt, and a single SetNormalCursor has to clear them all, or
    // the pointer would stay changed for the tests that follow.
    void busyCursor()
    {
        SetBusyCursor();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        SetBusyCursor(); // nested: one call to SetNormalCursor still ends it
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        SetNormalCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        SetNormalCursor(); // harmless when nothing is overridden
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The pointer's picture and every registered tool's: drawn, and no two
    // alike.
    void toolIcons()
    {
        RegisterLabelObjects();
        std::vector<std::pair<QString, QIcon>> icons{
            {QStringLiteral("Pointerbutton"), PointerIcon()}};
        for (const TToolKind* tool : DrawingTools()) {
            QVERIFY2(tool->Picture, qPrintable(tool->ButtonName));
            icons.emplace_back(tool->ButtonName, Icon(tool->Picture, ToolPictureSize));
        }
        QVERIFY(icons.size() > 1);
        QList<QImage> seen;
        for (const auto& [name, icon] : icons) {
            QVERIFY2(!icon.isNull(), qPrintable(name));
            const QImage image = icon.pixmap(ToolPictureSize, ToolPictureSize).toImage();
            QCOMPARE(image.size(), QSize(ToolPictureSize, ToolPictureSize));
            QVERIFY2(OpaquePixels(image) > 20, qPrintable(name));
            QVERIFY2(!seen.contains(image), qPrintable(name + QStringLiteral(" shares a picture")));
            seen << image;
        }
    }

    // The toggle column decides which lookup and which picture size namedIcons uses, so a name
    // listed under the wrong family fails there.
    void namedIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("toggle");
        for (const char* n : {"ShowGrid", "SnapToGrid", "ShowArt"})
            QTest::newRow(n) << QString::fromLatin1(n) << true;
        for (const char* n : {"Save", "Cancel", "Print", "Help", "MouseHelp", "Exit"})
            QTest::newRow(n) << QString::fromLatin1(n) << false;
    }

    void namedIcons()
    {
        QFETCH(QString, name);
        QFETCH(bool, toggle);
        const QIcon icon = toggle ? ToggleIcon(name) : ButtonBarIcon(name);
        const int size = toggle ? ToolPictureSize : ButtonBarPictureSize;
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(OpaquePixels(image) > 20);
        // A name of the other family is not one of this family's.
        QVERIFY(toggle ? ButtonBarIcon(name).isNull() : ToggleIcon(name).isNull());
    }

    // ShowGrid is a valid toggle name, so the lower-case spelling shows that icon names are
    // matched with their case.
    void unknownIconNames()
    {
        QVERIFY(ToggleIcon(QStringLiteral("showgrid")).isNull());
        QVERIFY(ButtonBarIcon(QString()).isNull());
    }

    // More than 4608 of the 9216 pixels must be at least partly opaque, so a mostly transparent
    // picture fails.
    void productPicture()
    {
        const QImage image = ProductPicture().toImage();
        QCOMPARE(image.size(), QSize(96, 96));
        QVERIFY(OpaquePixels(image) > 96 * 96 / 2);
    }
};

// The macro creates the QApplication before the test object, which the pixmaps, icons and cursors
// here depend on: Qt cannot make them without a GUI application.
QM_TEST_MAIN(TestArt)
#include "tst_art.moc"
