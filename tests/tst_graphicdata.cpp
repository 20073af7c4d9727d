// Picture data: real BMP, WMF and EMF files made by other programs (decoded,
// partly decoded or refused as each deserves), damaged headers, every cut-off
// prefix of a good bitmap, bitmaps written and read back, and the metafile
// header rules (enhanced-metafile test, placeable header, natural size).
#include "document/GraphicData.h"
#include "TestSupport.h"

#include <QFile>
#include <QtEndian>

using namespace qm;

namespace {

// The variable is read on each call. When it is unset the path becomes "/pictures/", and the
// samples then show up as unreadable in the tests that use them.
QString PictureDir()
{
    return qEnvironmentVariable("QM_TEST_DATA") + QStringLiteral("/pictures/");
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// the sample check for emptiness before judging the decoder.
QByteArray ReadSample(const QString& name)
{
    QFile f(PictureDir() + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// How a decoded bmpsuite picture is checked: its colour bands, its black and
// white dither, or the bands with the interior of the letters left clear.
enum class Look
{
    // For rows that do not reach the colour checks: partial and refused bitmaps, and all
    // metafiles.
    None,
    Bands,
    Mono,
    BandsClearLetters
};

// Average colour of a rectangle, as r, g, b.
QList<int> Average(const QImage& image, const QRect& r)
{
    // The sums are 64-bit so that large areas cannot overflow them. The rectangle must lie inside
    // the image and must not be empty, because its area is the divisor below.
    qint64 s[3] = {0, 0, 0};
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            s[0] += qRed(p);
            s[1] += qGreen(p);
            s[2] += qBlue(p);
        }
    }
    const qint64 n = qint64(r.width()) * r.height();
    return {int(s[0] / n), int(s[1] / n), int(s[2] / n)};
}

// Each channel is judged separately and the tolerance is inclusive: with 12 allowed, a wanted 241
// accepts 229 but not 228. Both lists need at least three entries.
bool Near(const QList<int>& got, const QList<int>& want, int tolerance)
{
    for (int i = 0; i < 3; ++i) {
        if (qAbs(got[i] - want[i]) > tolerance)
            return false;
    }
    return true;
}

// Overwrites size bytes in little-endian order, the order BMP and WMF headers use. The array must
// already reach at + size, since nothing is appended. Negative values come out in two's
// complement: -5 in 4 bytes is FB FF FF FF.
void Patch(QByteArray& bytes, int at, int size, qint64 value)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// An 8-bit indexed image of 5 x 3 with a 4-entry colour table, written as a
// 40-byte-header BMP; the base for the damaged-header cases.
QByteArray SmallIndexedBitmap()
{
    QImage image(5, 3, QImage::Format_Indexed8);
    // Seventeen colours are one more than 4 bits can index, so the encoder writes 8 bits per
    // pixel. The pixels start at 54 + 17 * 4 = 122, which the colour-count rows of
    // refusedHeaders_data() rely on.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                         qRgb(9, 9, 9), qRgb(8, 8, 8), qRgb(7, 7, 7), qRgb(6, 6, 6), qRgb(5, 5, 5),
                         qRgb(4, 4, 4), qRgb(3, 3, 3), qRgb(2, 2, 2), qRgb(1, 1, 1), qRgb(1, 2, 3),
                         qRgb(3, 2, 1), qRgb(2, 1, 3), qRgb(30, 20, 10)});
    // Only indexes 0 to 3 are used, so each pixel stays valid for the table above.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, uint((x + y) % 4));
    return EncodeBitmap(image);
}

} // namespace

// Needed to carry Look through a test table column. Like any template specialisation of Qt's, it
// has to sit outside the unnamed namespace.
Q_DECLARE_METATYPE(Look)

class TestGraphicData : public QObject
{
    Q_OBJECT
private slots:
    // Each sample file with what a careful reader must do with it.
    void samples_data()
    {
        // The rows below stream one value per column in exactly this order. The two lambdas fill
        // in the columns that do not apply to their kind of file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<Look>("look");          // bitmaps decoded fully
        QTest::addColumn<QString>("refusal");    // bitmaps refused: part of the message
        QTest::addColumn<bool>("placeable");     // Windows metafiles
        QTest::addColumn<bool>("referenceAt96"); // metafiles: reference PNG at 96 px/in

        // The name is both the row's tag and the file name. Parts of it also steer samples():
        // "topdown", "-g-" and "pal4" select checks there, so renaming a file changes what is
        // tested.
        const auto bmp = [](const char* name, const char* expect, Look look,
                            const QString& refusal = QString()) {
            QTest::newRow(name) << QStringLiteral("bmp/") + QLatin1String(name)
                                << QString::fromLatin1(expect) << look << refusal << false << false;
        };
        bmp("bmpsuite-g-pal1.bmp", "ok", Look::Mono);
        bmp("bmpsuite-g-pal4rle.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-pal8rle.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-pal8topdown.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-pal8v5.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-pal8os2.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-rgb16-565.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-rgb24.bmp", "ok", Look::Bands);
        bmp("bmpsuite-g-rgb32bf.bmp", "ok", Look::Bands);
        // Skipped pixels and zero alpha both leave the letters clear.
        bmp("bmpsuite-q-pal8rletrns.bmp", "ok", Look::BandsClearLetters);
        bmp("bmpsuite-q-rgba32-1.bmp", "ok", Look::BandsClearLetters);
        bmp("bmpsuite-b-badrle.bmp", "partial", Look::None);
        bmp("bmpsuite-b-shortfile.bmp", "partial", Look::None);
        // The texts given for refused files are matched as a prefix of the message, so they may
        // stop before details that are not worth fixing here.
        bmp("bmpsuite-b-reallybig.bmp", "reject", Look::None,
            QStringLiteral("Bitmap is too large (3000000 x 2000000 pixels)"));
        bmp("bmpsuite-b-badpalettesize.bmp", "reject", Look::None,
            QStringLiteral("Bitmap colour table is too large"));

        // The extension picks both the subfolder and, in samples(), whether the file is expected
        // to be an enhanced metafile.
        const auto meta = [](const char* name, bool placeable, bool referenceAt96) {
            const QString file = QLatin1String(name);
            QTest::newRow(name) << (file.endsWith(QLatin1String(".emf")) ? "emf/" : "wmf/") + file
                                << QStringLiteral("ok") << Look::None << QString() << placeable
                                << referenceAt96;
        };
        meta("pillow-drawing.wmf", true, true);
        meta("poi-santa.wmf", true, true);
        // Page-sized: its reference is drawn at about 49 px/in.
        meta("poi-60677.wmf", true, false);
        meta("poi-empty-polygon-close.wmf", true, true);
        // No placeable header, so no size of its own.
        meta("poi-testException2.doc-2.wmf", false, false);
        meta("pillow-drawing.emf", false, true);
        meta("poi-wrench.emf", false, true);
        meta("poi-jack-sign.emf", false, true);
        meta("poi-vector_image.emf", false, true);
        meta("poi-63327.emf", false, true);
        meta("poi-SimpleEMF_windows.emf", false, true);
        meta("poi-nested_wmf.emf", false, true);
    }

    void samples()
    {
        QFETCH(QString, file);
        QFETCH(QString, expect);
        QFETCH(Look, look);
        QFETCH(QString, refusal);
        QFETCH(bool, placeable);
        QFETCH(bool, referenceAt96);

        const QByteArray bytes = ReadSample(file);
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));

        if (file.endsWith(QLatin1String(".bmp"))) {
            // This first check is a shallow one: it passes for the files refused below as well.
            // Their real faults are found only by ReadBitmapInfo and DecodeBitmap.
            QVERIFY(CheckBitmapFile(bytes).isEmpty());
            TBitmapInfo info;
            QString infoError;
            const bool infoOk = ReadBitmapInfo(bytes, &info, &infoError);
            // Starts non-empty so that the isEmpty() check further down proves that a successful
            // decode, even a partial one, clears the message.
            QString error = QStringLiteral("unset");
            const QImage image = DecodeBitmap(bytes, &error);
            if (expect == QLatin1String("reject")) {
                // Reading the header alone and decoding the whole file must agree, down to the
                // same message.
                QVERIFY(!infoOk);
                QVERIFY(image.isNull());
                QVERIFY2(error.startsWith(refusal), qPrintable(error));
                QCOMPARE(infoError, error);
                return;
            }
            QVERIFY2(infoOk, qPrintable(infoError));
            // The bitmaps that are accepted all show the same 127 x 64 test picture. Height is
            // reported as positive for the top-down file too, with the direction kept in TopDown.
            QCOMPARE(info.Width, 127);
            QCOMPARE(info.Height, 64);
            QCOMPARE(info.TopDown, file.contains(QLatin1String("topdown")));
            QVERIFY2(!image.isNull(), qPrintable(error));
            QVERIFY(error.isEmpty());
            QCOMPARE(image.size(), QSize(127, 64));
            if (expect == QLatin1String("partial")) {
                // What was valid is drawn (the bottom rows come first in the
                // file); what is missing is left clear.
                QCOMPARE(qAlpha(image.pixel(0, 63)), 255);
                QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
                return;
            }
            if (file.contains(QLatin1String("-g-"))) {
                // Qt's own reader takes the good files too; it narrows 5- and
                // 6-bit channels by shifting where this one scales to full
                // range, so channels may differ by up to 7.
                const QImage other = QImage::fromData(bytes, "BMP");
                QCOMPARE(other.size(), image.size());
                // The largest difference over all pixels and channels is gathered first, so a
                // failure reports how far apart the readers are. A full 5-bit channel of 31 gives
                // 248 when shifted and 255 when scaled, which is the 7 allowed.
                int worst = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb a = image.pixel(x, y);
                        const QRgb b = other.pixel(x, y);
                        worst =
                            std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                      qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))});
                    }
                }
                QVERIFY2(worst <= 7, qPrintable(QString::number(worst)));
            }
            const QRgb bottomLeft = image.pixel(0, 63);
            QCOMPARE(bottomLeft, qRgb(0, 0, 0));
            // One-bit files must stay one-bit images. The neighbouring white and black pixels show
            // the dither, and the return skips the band averages, which have no meaning without
            // colour.
            if (look == Look::Mono) {
                QCOMPARE(image.format(), QImage::Format_Mono);
                QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
                QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 0));
                QCOMPARE(image.pixel(30, 32), qRgb(255, 255, 255));
                return;
            }
            // Pure red in the top-left corner, then the red, green, blue and
            // grey bands along the top, as averages (the indexed files dither).
            QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
            // Sixteen colours approximate the bands much more coarsely, so those files get a wider
            // tolerance and skip the grey band altogether.
            const int tolerance = file.contains(QLatin1String("pal4")) ? 50 : 12;
            QVERIFY(Near(Average(image, QRect(0, 0, 16, 8)), {241, 61, 61}, tolerance));
            QVERIFY(Near(Average(image, QRect(32, 0, 16, 8)), {61, 241, 61}, tolerance));
            QVERIFY(Near(Average(image, QRect(64, 0, 16, 8)), {61, 61, 241}, tolerance));
            if (!file.contains(QLatin1String("pal4")))
                QVERIFY(Near(Average(image, QRect(96, 0, 16, 8)), {155, 155, 163}, tolerance));
            // Pixel (30, 32) lies inside a letter. There it is either opaque white or fully clear,
            // depending on whether the file leaves its letters transparent.
            const int letterAlpha = look == Look::BandsClearLetters ? 0 : 255;
            QCOMPARE(qAlpha(image.pixel(30, 32)), letterAlpha);
            if (letterAlpha == 255)
                QCOMPARE(image.pixel(30, 32), qRgb(255, 255, 255));
            return;
        }

        // Metafiles.
        const bool enhanced = file.endsWith(QLatin1String(".emf"));
        QCOMPARE(IsEnhancedMetafile(bytes), enhanced);
        TPlaceableHeader header;
        // For enhanced files the expected value is false, so this also checks that an EMF is not
        // mistaken for a placeable WMF.
        QCOMPARE(ReadPlaceableHeader(bytes, &header), placeable);
        if (placeable) {
            QCOMPARE(header.Key, 0x9AC6CDD7u);
            // The 22 bytes passed in include the stored checksum itself, yet the result must equal
            // it, so that field cannot be part of the sum.
            QCOMPARE(PlaceableChecksum(bytes.left(22)), header.Checksum);
            QVERIFY(header.UnitsPerInch > 0);
        }
        const QSize natural = MetafileNaturalSize(bytes);
        // A plain WMF has neither an enhanced nor a placeable header to take a size from, so an
        // empty size is the right answer and not a failure.
        if (!enhanced && !placeable)
            QVERIFY(natural.isEmpty());
        else
            QVERIFY(!natural.isEmpty());
        if (referenceAt96) {
            // The reference keeps the full sample name and adds .png, as in
            // pillow-drawing.wmf.png, so a WMF and an EMF with the same base name do not collide.
            const QImage reference(PictureDir() + QStringLiteral("reference/") +
                                   file.section(QLatin1Char('/'), -1) + QStringLiteral(".png"));
            QVERIFY(!reference.isNull());
            // Two pixels either way leave room for different rounding of the size.
            QVERIFY2(qAbs(natural.width() - reference.width()) <= 2 &&
                         qAbs(natural.height() - reference.height()) <= 2,
                     qPrintable(QStringLiteral("%1x%2 against %3x%4")
                                    .arg(natural.width())
                                    .arg(natural.height())
                                    .arg(reference.width())
                                    .arg(reference.height())));
        }
    }

    // Hostile or broken headers are refused with a message that names the
    // problem, before anything is allocated.
    void refusedHeaders_data()
    {
        // Each row overwrites one field of the small bitmap. Offsets count from the start of the
        // file: 14 bytes of file header, then the 40-byte info header.
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("message");

        // 0x4D42 is "BM" read as a little-endian word, so adding 1 turns the first letter into C.
        QTest::newRow("magic") << 0 << 2 << qint64(0x4D42 + 1) << "Bitmap image is not valid";
        QTest::newRow("header past the end")
            << 14 << 4 << qint64(4000) << "Bitmap header is truncated";
        QTest::newRow("odd header size")
            << 14 << 4 << qint64(13) << "Unsupported bitmap header size 13";
        QTest::newRow("zero width") << 18 << 4 << qint64(0) << "Bitmap has an invalid size (0 x 3";
        QTest::newRow("negative width") << 18 << 4 << qint64(-5) << "Bitmap has an invalid size";
        // A negative height means top-down rows, but the magnitude of INT_MIN does not fit in an
        // int. The message wants 2147483648, so the sign has to be dropped in a wider type.
        QTest::newRow("lowest height")
            << 22 << 4 << qint64(INT_MIN) << "Bitmap is too large (5 x 2147483648 pixels)";
        // With three rows this is only 98307 pixels, so the refusal concerns the length of one
        // side and not the total area.
        QTest::newRow("wide") << 18 << 4 << qint64(32769) << "Bitmap is too large (32769 x 3";
        QTest::newRow("3 bpp") << 28 << 2 << qint64(3) << "Unsupported bitmap depth (3 bits";
        QTest::newRow("jpeg inside")
            << 30 << 4 << qint64(4) << "Unsupported bitmap compression (4)";
        // Both values are valid alone; it is the pairing of a 4-bit run-length scheme with 8-bit
        // pixels that is refused, and the message names the depth.
        QTest::newRow("rle4 at 8 bpp")
            << 30 << 4 << qint64(2) << "Unsupported bitmap depth (8 bits";
        // The two headers take 54 bytes, so pixels at 40 would overlap them.
        QTest::newRow("pixels inside the header")
            << 10 << 4 << qint64(40) << "Bitmap pixel data offset 40";
        // Only 15 below the largest 32-bit int, so adding the 24 bytes of pixel rows in int
        // arithmetic would overflow and could make the offset look valid.
        QTest::newRow("pixels past the end")
            << 10 << 4 << qint64(0x7FFFFFF0) << "Bitmap pixel data lies outside";
        // One more than 8-bit pixels can address. The next row has a permitted count, but 18
        // entries end at 54 + 72 = 126, past the pixel start at 122.
        QTest::newRow("257 colours")
            << 46 << 4 << qint64(257) << "Bitmap colour table is too large (257";
        QTest::newRow("colours over the pixels")
            << 46 << 4 << qint64(18) << "Bitmap colour table (18 entries) overlaps";
    }

    void refusedHeaders()
    {
        QFETCH(int, at);
        QFETCH(int, size);
        QFETCH(qint64, value);
        QFETCH(QString, message);

        QByteArray bytes = SmallIndexedBitmap();
        // Shows that the untouched file decodes, so the refusal below can only come from the
        // patched field.
        QVERIFY(!DecodeBitmap(bytes).isNull());
        Patch(bytes, at, size, value);
        QString error;
        QVERIFY(DecodeBitmap(bytes, &error).isNull());
        QVERIFY2(error.startsWith(message), qPrintable(error));
        TBitmapInfo info;
        // The header reader has to refuse on its own as well, since a caller may use it without
        // decoding.
        QVERIFY(!ReadBitmapInfo(bytes, &info, &error));
    }

    // Bit-field channels of any width are scaled to 8 bits; a channel whose
    // mask is empty reads as zero.
    void unusualBitfields()
    {
        QByteArray bytes;
        // Appends zero bytes first because Patch only overwrites, then fills them with the value
        // in little-endian order.
        const auto put = [&bytes](int size, qint64 value) {
            bytes.append(QByteArray(size, '\0'));
            Patch(bytes, int(bytes.size()) - size, size, value);
        };
        bytes.append("BM", 2);
        // The total length: 14 + 40 bytes of headers, 12 of masks and two 4-byte pixels make 74.
        put(4, 74);
        put(4, 0);
        put(4, 66); // pixels after the header and three masks
        put(4, 40);
        put(4, 2);
        put(4, 1);
        put(2, 1);
        put(2, 32);
        put(4, 3); // bit fields
        put(4, 8);
        put(4, 0);
        put(4, 0);
        put(4, 0);
        put(4, 0);
        put(4, 0xC0000000); // red: 2 bits
        put(4, 0x000FFC00); // green: 10 bits
        put(4, 0);          // no blue
        // The top two bits hold 2 of at most 3, so red becomes 2 * 255 / 3 = 170. In the next
        // pixel red is 1, giving 85, and all ten green bits are set, giving 255.
        put(4, 0x80000000);
        put(4, 0x400FFC00);
        QString error;
        const QImage image = DecodeBitmap(bytes, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // There is no alpha mask, so the image must be opaque and not 32-bit with zero alpha.
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.pixel(0, 0), qRgb(170, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(85, 255, 0));
    }

    // Every cut-off prefix of every good sample either is refused with a
    // message or decodes at full size with what it holds.
    void truncatedBitmaps()
    {
        const QStringList files = {
            "bmpsuite-g-pal1.bmp",    "bmpsuite-g-pal4rle.bmp",  "bmpsuite-g-pal8rle.bmp",
            "bmpsuite-g-pal8os2.bmp", "bmpsuite-g-pal8v5.bmp",   "bmpsuite-g-rgb16-565.bmp",
            "bmpsuite-g-rgb32bf.bmp", "bmpsuite-q-rgba32-1.bmp", "bmpsuite-g-pal8topdown.bmp"};
        for (const QString& name : files) {
            const QByteArray whole = ReadSample(QStringLiteral("bmp/") + name);
            QVERIFY(!whole.isEmpty());
            // Below 1200 bytes each length is tried, which takes in the headers and colour table:
            // 14 + 124 + 256 * 4 = 1162 for a full V5 palette file. After that steps of 61 keep
            // the run short. The whole file is left out, as samples() covers it.
            for (qsizetype n = 0; n < whole.size(); n += n < 1200 ? 1 : 61) {
                QString error;
                const QImage image = DecodeBitmap(whole.left(n), &error);
                // A length of 0 is included, so even empty input needs a message. An accepted
                // prefix keeps the size from its header, however few rows it holds.
                if (image.isNull())
                    QVERIFY2(!error.isEmpty(),
                             qPrintable(QStringLiteral("%1 at %2").arg(name).arg(n)));
                else
                    QCOMPARE(image.size(), QSize(127, 64));
            }
        }
        QCOMPARE(CheckBitmapFile(QByteArray("BM", 2)), QStringLiteral("Bitmap image is not valid"));
        QCOMPARE(CheckBitmapFile(QByteArray()), QStringLiteral("Bitmap image is not valid"));
        // Fourteen bytes with the right magic are enough here, even with zeros for the rest, which
        // shows how little this check looks at.
        QVERIFY(CheckBitmapFile(QByteArray("BM") + QByteArray(12, '\0')).isEmpty());
    }

    // A bitmap written and read back has the same pixels, and the file it
    // writes is a plain bottom-up BMP that another reader takes too.
    void roundTrip_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("bitsPerPixel");

        // 37 one-bit pixels need 5 bytes and are padded to 8. Colours other than black and white
        // make sure the table is really written and read back.
        QImage mono(37, 5, QImage::Format_Mono);
        mono.setColorTable({qRgb(10, 20, 30), qRgb(240, 230, 220)});
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x)
                mono.setPixel(x, y, uint((x * 7 + y * 3) % 5 < 2));
        QTest::newRow("mono, odd width") << mono << 1;

        // Three colours fit in 4 bits, so the 8-bit source is stored at 4. Nine pixels also leave
        // half a byte unused before the padding.
        QImage few(9, 4, QImage::Format_Indexed8);
        few.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(1, 2, 3)});
        for (int y = 0; y < few.height(); ++y)
            for (int x = 0; x < few.width(); ++x)
                few.setPixel(x, y, uint((x + 2 * y) % 3));
        QTest::newRow("indexed, 3 colours") << few << 4;

        // More than 16 colours force 8 bits. The colour count must be kept at 200 and not be
        // rounded up to 256, since roundTrip() checks the file size from it.
        QImage many(21, 6, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 200; ++i)
            table.append(qRgb(i, 255 - i, (i * 37) % 256));
        many.setColorTable(table);
        for (int y = 0; y < many.height(); ++y)
            for (int x = 0; x < many.width(); ++x)
                many.setPixel(x, y, uint((x * 13 + y * 31) % 200));
        QTest::newRow("indexed, 200 colours") << many << 8;

        // 13 pixels take 39 bytes, so each row has one byte of padding. The factors keep red and
        // green within 255 at the far edges: 12 * 19 = 228 and 6 * 36 = 216.
        QImage rgb(13, 7, QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                rgb.setPixel(x, y, qRgb(x * 19, y * 36, (x * y * 11) % 256));
        QTest::newRow("rgb, odd width") << rgb << 24;
    }

    void roundTrip()
    {
        QFETCH(QImage, image);
        QFETCH(int, bitsPerPixel);

        const QByteArray bytes = EncodeBitmap(image);
        const int colours = bitsPerPixel <= 8 ? image.colorCount() : 0;
        // Rows are padded to whole 32-bit words: 13 pixels at 24 bits are 312 bits, which become
        // 10 words or 40 bytes. The rgb file is then 54 + 40 * 7 = 334 bytes.
        const int stride = ((image.width() * bitsPerPixel + 31) / 32) * 4;
        QCOMPARE(bytes.size(), 14 + 40 + 4 * colours + stride * image.height());
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // The header stores the total length at 2, the start of the pixels at 10 and the info
        // header's size at 14. The pixel start moves with the colour table, which has 4 bytes per
        // entry.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 2), quint32(bytes.size()));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 10), quint32(54 + 4 * colours));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 14), 40u);

        TBitmapInfo info;
        QString error;
        QVERIFY2(ReadBitmapInfo(bytes, &info, &error), qPrintable(error));
        QCOMPARE(info.BitsPerPixel, bitsPerPixel);
        QVERIFY(!info.TopDown);
        QCOMPARE(info.Compression, 0);
        QCOMPARE(info.PaletteSize, colours);

        const QImage back = DecodeBitmap(bytes, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // QImage's comparison includes the format, so the picture stored at 4 bits has to come
        // back as Format_Indexed8 like its source.
        QCOMPARE(back, image);
        const QImage other = QImage::fromData(bytes, "BMP");
        // The other reader may pick a different pixel format, so both sides are converted and only
        // the colours count.
        QCOMPARE(other.convertToFormat(QImage::Format_RGB32),
                 image.convertToFormat(QImage::Format_RGB32));

        // The top-left pixel is in the last row of the file.
        const QRgb topLeft = image.pixel(0, 0);
        // Points at the final stride bytes. Only 24-bit files are compared there, because their
        // bytes are colours, in the order blue, green, red, while the others hold table indexes.
        const char* last = bytes.constData() + bytes.size() - stride;
        if (bitsPerPixel == 24)
            QCOMPARE(qRgb(uchar(last[2]), uchar(last[1]), uchar(last[0])), topLeft);
    }

    void enhancedMetafileRule_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<quint32>("first");
        QTest::addColumn<quint32>("signature");
        QTest::addColumn<bool>("enhanced");

        // These two rows pin the length limit: a file needs more than 88 bytes, however right its
        // fields are.
        QTest::newRow("89 bytes") << 89 << 1u << 0x464D4520u << true;
        QTest::newRow("88 bytes") << 88 << 1u << 0x464D4520u << false;
        QTest::newRow("44 bytes") << 44 << 1u << 0x464D4520u << false;
        QTest::newRow("record type 2") << 200 << 2u << 0x464D4520u << false;
        QTest::newRow("signature byte-swapped") << 200 << 1u << 0x20454D46u << false;
    }

    void enhancedMetafileRule()
    {
        QFETCH(int, size);
        QFETCH(quint32, first);
        QFETCH(quint32, signature);
        QFETCH(bool, enhanced);

        // Zero-filled, with only the two tested fields set at offsets 0 and 40. A row's size must
        // be at least 44 for the second write to fit.
        QByteArray data(size, '\0');
        qToLittleEndian(first, data.data());
        qToLittleEndian(signature, data.data() + 40);
        QCOMPARE(IsEnhancedMetafile(data), enhanced);
        // Forty bytes end just before the signature, so the test must refuse on length without
        // reading past the end.
        QVERIFY(!IsEnhancedMetafile(data.left(40)));
    }

    // The header written for a standard metafile is the one real files carry.
    void placeableHeader()
    {
        // All 22 bytes are compared, so the checksum and the zero left and top values have to
        // match the real file as well.
        QCOMPARE(MakePlaceableHeader(1369, 1369, 1200),
                 ReadSample(QStringLiteral("wmf/pillow-drawing.wmf")).left(22));
        QCOMPARE(MakePlaceableHeader(1270, 857, 72),
                 ReadSample(QStringLiteral("wmf/poi-60677.wmf")).left(22));

        // Passing 0 units per inch selects 2540. At 96 pixels per inch, 300 units are then 11.3
        // pixels and 200 are 7.6, which round to the 11 x 8 expected below.
        const QByteArray made = MakePlaceableHeader(300, 200, 0);
        QCOMPARE(made.size(), 22);
        TPlaceableHeader h;
        QVERIFY(ReadPlaceableHeader(made, &h));
        QCOMPARE(h.Left, qint16(0));
        QCOMPARE(h.Top, qint16(0));
        QCOMPARE(h.Right, qint16(300));
        QCOMPARE(h.Bottom, qint16(200));
        QCOMPARE(h.UnitsPerInch, quint16(2540));
        QCOMPARE(h.Checksum, PlaceableChecksum(made));
        // The handle at 4 and the reserved field at 16 carry no information here, but they have to
        // be zero bytes and not leftovers.
        QCOMPARE(made.mid(4, 2), QByteArray(2, '\0'));
        QCOMPARE(made.mid(16, 4), QByteArray(4, '\0'));
        // 300 units at 2540 per inch.
        QCOMPARE(MetafileNaturalSize(made), QSize(11, 8));

        // One byte short of a full header is already too little.
        QVERIFY(!ReadPlaceableHeader(made.left(21), &h));
        QByteArray wrongKey = made;
        // The key is stored low byte first, so this changes its last digit from 7 to 6. Without a
        // recognised key the bytes are no longer placeable and have no natural size.
        wrongKey[0] = char(0xD6);
        QVERIFY(!ReadPlaceableHeader(wrongKey, &h));
        QVERIFY(MetafileNaturalSize(wrongKey).isEmpty());
        QByteArray noUnits = made;
        // Offset 14 holds the units per inch. Zero leaves nothing to divide by, so the size must
        // come back empty.
        Patch(noUnits, 14, 2, 0);
        QVERIFY(MetafileNaturalSize(noUnits).isEmpty());
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp and not in
// a header.
QM_TEST_MAIN(TestGraphicData)
#include "tst_graphicdata.moc"
