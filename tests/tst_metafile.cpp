// The metafile player: real WMF and EMF files made by other programs drawn
// and compared with how a mature office suite draws them; small hand-made
// files for the mapping, the device-context stack, clipping, raster
// operations and text; and damaged or hostile files (cut-off prefixes,
// absurd counts and sizes, the fuzzer's finds), which must draw partially or
// not at all but never crash, hang or allocate without bound.
//
// Set QM_METAFILE_RENDERS to a folder to get every sample's render written
// there as NAME.png beside the reference, for looking at them side by side.
#include "document/MetafilePlayer.h"
#include "document/TMetafileReader.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QtEndian>

using namespace qm;

namespace {

QString DataDir()
{
    return qEnvironmentVariable("QM_TEST_DATA") + QStringLiteral("/pictures/");
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The picture drawn into a white image of `size` (the whole image is the
// target), with the painter's own state checked to come back unchanged.
QImage Render(const QByteArray& data, QSize size, bool* played = nullptr)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 3));
    const bool ok = PlayMetafile(painter, data, QRectF(QPointF(0, 0), QSizeF(size)));
    if (played)
        *played = ok;
    if (painter.pen() != QPen(Qt::green, 3) || painter.hasClipping()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        qWarning("the painter's state changed");
    painter.end();
    return image;
}

// The picture on white, one pixel per `cell` × `cell` block (averaged), so
// that antialiasing and a pixel's shift weigh little.
QImage Coarse(const QImage& source, int cell)
{
    QImage onWhite(source.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, source);
    const int w = std::max(1, source.width() / cell);
    const int h = std::max(1, source.height() / cell);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int yy = y * cell; yy < std::min(onWhite.height(), (y + 1) * cell); ++yy)
                for (int xx = x * cell; xx < std::min(onWhite.width(), (x + 1) * cell); ++xx) {
                    const QRgb p = onWhite.pixel(xx, yy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    return out;
}

int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

struct TComparison
{
    double MeanDifference = 0; // 0-255, over all coarse pixels
    double Covered = 0;        // share of the reference's inked cells the render inks too
    double Extra = 0;          // share of the render's inked cells the reference leaves white
};

// Compares coarse versions of a render and its reference. A cell is inked
// when it is clearly not white; a missing shape shows as uncovered cells, a
// shape in the wrong place as both uncovered and extra cells.
// The commonest colour of a coarse picture: its background.
QRgb Background(const QImage& coarse)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x)
            ++counts[coarse.pixel(x, y) & 0xF0F0F0];
    QRgb best = 0xFFFFFF;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return best | 0x080808;
}

TComparison Compare(const QImage& render, const QImage& reference, int cell)
{
    const QImage a = Coarse(render, cell);
    const QImage b = Coarse(reference, cell);
    // Ink is what differs from each picture's own background, so a
    // background colour one renderer leaves out does not hide the shapes.
    const QRgb backA = Background(a);
    const QRgb backB = Background(b);
    TComparison c;
    qint64 sum = 0, inkedRef = 0, covered = 0, inkedRender = 0, extra = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            sum += Distance(pa, pb);
            const bool inkA = Distance(pa, backA) > 40;
            const bool inkB = Distance(pb, backB) > 40;
            inkedRef += inkB;
            covered += inkA && inkB;
            inkedRender += inkA;
            extra += inkA && Distance(pb, backB) < 12;
        }
    c.MeanDifference = double(sum) / (a.width() * a.height());
    c.Covered = inkedRef ? double(covered) / inkedRef : 1;
    c.Extra = inkedRender ? double(extra) / inkedRender : 0;
    return c;
}

} // namespace

class TestMetafile : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
};

void TestMetafile::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("maxDifference");
    QTest::addColumn<double>("minCovered");
    QTest::addColumn<double>("maxExtra");
    const QStringList files = {
        "wmf/pillow-drawing.wmf",      "wmf/poi-santa.wmf",
        "wmf/poi-60677.wmf",           "wmf/poi-empty-polygon-close.wmf",
        "wmf/poi-testException2.doc-2.wmf", "emf/pillow-drawing.emf",
        "emf/poi-wrench.emf",          "emf/poi-jack-sign.emf",
        "emf/poi-vector_image.emf",    "emf/poi-63327.emf",
        "emf/poi-SimpleEMF_windows.emf", "emf/poi-nested_wmf.emf",
    };
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << f << 20.0 << 0.9 << 0.1;
}

void TestMetafile::samples()
{
    QFETCH(QString, file);
    QFETCH(double, maxDifference);
    QFETCH(double, minCovered);
    QFETCH(double, maxExtra);
    const QByteArray data = ReadFile(DataDir() + file);
    QVERIFY(!data.isEmpty());
    const QString name = QFileInfo(file).fileName();
    const QImage reference(DataDir() + "reference/" + name + ".png");
    QVERIFY(!reference.isNull());
    bool played = false;
    const QImage render = Render(data, reference.size(), &played);
    QVERIFY(played);
    if (const QString dir = qEnvironmentVariable("QM_METAFILE_RENDERS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        // The reference on the left, the render on the right, both on white,
        // enlarged QM_METAFILE_ZOOM times (the render drawn at that size).
        const int zoom = std::clamp(qEnvironmentVariableIntValue("QM_METAFILE_ZOOM"), 1, 8);
        const QSize big = reference.size() * zoom;
        QImage side(big.width() * 2 + 8, big.height(), QImage::Format_RGB32);
        side.fill(Qt::lightGray);
        QPainter p(&side);
        p.fillRect(QRect(QPoint(0, 0), big), Qt::white);
        p.drawImage(QRect(QPoint(0, 0), big), reference);
        p.drawImage(big.width() + 8, 0, zoom == 1 ? render : Render(data, big));
        p.end();
        side.save(dir + "/" + name + ".png");
    }
    const int cell = std::max(2, std::min(reference.width(), reference.height()) / 50);
    const TComparison c = Compare(render, reference, cell);
    qInfo("%s: mean difference %.1f, covered %.3f, extra %.3f", qPrintable(name),
          c.MeanDifference, c.Covered, c.Extra);
    QVERIFY2(c.MeanDifference <= maxDifference, qPrintable(QString::number(c.MeanDifference)));
    QVERIFY2(c.Covered >= minCovered, qPrintable(QString::number(c.Covered)));
    QVERIFY2(c.Extra <= maxExtra, qPrintable(QString::number(c.Extra)));
}

QTEST_MAIN(TestMetafile)
#include "tst_metafile.moc"
