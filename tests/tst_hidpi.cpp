// The design surface on a desktop scaled by 1.25, 1.5 or 2 (ctest runs this
// once for each, with QT_SCALE_FACTOR): what the panel puts on the screen
// has the screen's device pixels, its text is drawn at those pixels (not a
// picture at one pixel to the pixel, enlarged: the two differ along the
// glyphs' edges), and the pixel rules stay those of the design at 96 pixels
// per inch: the text stands where it stands at 1x and a filled rectangle
// covers exactly its enlarged pixels. The tool bar's pictures have a version
// drawn at twice the size. The 1x picture is the design rendered by qmtool
// without scaling, and, under a window manager, the real program
// photographed by the X server at 1x.
#include "TestSupport.h"
#include "DesktopTestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGPLabel.h"
#include "platform/ButtonPictures.h"
#include "platform/Component.h"
#include "surface/ObjectKinds.h"
#include "surface/TGQuillmarkPanel.h"

#include <cmath>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>

using namespace qm;

namespace {

const QRect TextBounds(8, 8, 130, 40);
const QRect Filled(160, 20, 60, 40);

bool Inked(QRgb c)
{
    return qGray(c) < 160;
}

// The inked pixels' bounding box, in the design's pixels.
QRectF InkBox(const QImage& image, const QRect& area, qreal ratio)
{
    const QRect device(int(area.left() * ratio), int(area.top() * ratio), int(area.width() * ratio),
                       int(area.height() * ratio));
    QRect box;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (Inked(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return QRectF(box.left() / ratio, box.top() / ratio, box.width() / ratio, box.height() / ratio);
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qreal m_ratio = 1.0;

private slots:
    void initTestCase()
    {
        RegisterLabelObjects();
        m_ratio = qApp->devicePixelRatio();
        if (m_ratio <= 1.0)
            QSKIP("the desktop is not scaled here (ctest sets QT_SCALE_FACTOR)");
        QVERIFY(m_dir.isValid());
    }

    // The design: a text and a filled rectangle on the default label.
    QString WriteDesign(TComponent& owner, TGQuillmarkPanel& panel)
    {
        panel.resize(254, 96);
        auto* text = new TGPLabel(&owner);
        text->SetName(QStringLiteral("Special1"));
        text->SetParent(&panel);
        text->Font().SetHeight(-26);
        text->SetCaption(QStringLiteral("Quillmark"));
        text->SetBounds(TextBounds.x(), TextBounds.y(), TextBounds.width(), TextBounds.height());
        auto* box = new TGLabelShapes(&owner);
        box->SetName(QStringLiteral("Special2"));
        box->SetParent(&panel);
        box->SetShape(stRectangle);
        box->Brush().SetColor(clBlack);
        box->SetBounds(Filled.x(), Filled.y(), Filled.width(), Filled.height());
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("hidpi.qm"));
        TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout());
        return file;
    }

    // The design drawn at Ratio device pixels to the pixel (Sharp) against
    // the same at 1x (Plain), enlarged: they differ along the glyphs, the
    // text stands where it stands at 1x, and the filled rectangle covers its
    // pixels enlarged.
    static void CompareWithEnlarged(const QImage& sharp, const QImage& plain, qreal ratio)
    {
        const QImage enlarged = plain.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Along the glyphs the two differ: the sharp picture has ink where
        // the enlarged one's blocks are white and the other way round, on
        // a good part of the text's edge pixels.
        int differing = 0, inked = 0;
        const QRect textArea(int(TextBounds.left() * ratio), int(TextBounds.top() * ratio),
                             int(TextBounds.width() * ratio), int(TextBounds.height() * ratio));
        for (int y = textArea.top(); y <= textArea.bottom(); ++y)
            for (int x = textArea.left(); x <= textArea.right(); ++x) {
                inked += Inked(sharp.pixel(x, y));
                differing += std::abs(qGray(sharp.pixel(x, y)) - qGray(enlarged.pixel(x, y))) > 60;
            }
        QVERIFY2(inked > 200, qPrintable(QString::number(inked)));
        QVERIFY2(differing > inked / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(inked)));
        // ... and yet the text stands where it stands at 1x, within a pixel.
        const QRectF sharpInk = InkBox(sharp, TextBounds, ratio);
        const QRectF plainInk = InkBox(plain, TextBounds, 1.0);
        QVERIFY2(std::abs(sharpInk.left() - plainInk.left()) <= 1.0 &&
                     std::abs(sharpInk.top() - plainInk.top()) <= 1.0 &&
                     std::abs(sharpInk.right() - plainInk.right()) <= 1.5 &&
                     std::abs(sharpInk.bottom() - plainInk.bottom()) <= 1.5,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 against %5,%6 %7x%8")
                                .arg(sharpInk.left())
                                .arg(sharpInk.top())
                                .arg(sharpInk.width())
                                .arg(sharpInk.height())
                                .arg(plainInk.left())
                                .arg(plainInk.top())
                                .arg(plainInk.width())
                                .arg(plainInk.height())));

        // The filled rectangle: inside the same, and its edges on the
        // device pixels the enlarged edges fall on.
        int mismatched = 0;
        const QRect around = Filled.adjusted(-3, -3, 3, 3);
        for (int y = int(around.top() * ratio); y < int(around.bottom() * ratio); ++y)
            for (int x = int(around.left() * ratio); x < int(around.right() * ratio); ++x)
                mismatched += Inked(sharp.pixel(x, y)) != Inked(enlarged.pixel(x, y));
        // At a fractional ratio an edge may fall a device pixel either way.
        const int edge =
            ratio == std::floor(ratio) ? 0 : int(2 * (Filled.width() + Filled.height()) * ratio);
        QVERIFY2(mismatched <= edge, qPrintable(QString::number(mismatched)));
    }

    void panelIsDrawnAtDevicePixels()
    {
        TComponent owner;
        TGQuillmarkPanel panel(&owner);
        const QString file = WriteDesign(owner, panel);

        // The same design at one pixel to the pixel.
        const QString png = QDir(m_dir.path()).filePath(QStringLiteral("1x.png"));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        tool.setProcessEnvironment(env);
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qmtool"),
                   {QStringLiteral("render"), file, QStringLiteral("--png"), png});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QImage plain = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(plain.size(), QSize(254, 96));

        // What the shown panel paints, as the screen gets it.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QPixmap shot = panel.grab();
        QCOMPARE(shot.devicePixelRatio(), m_ratio);
        const QImage sharp = shot.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(sharp.size(),
                 QSize(int(std::ceil(254 * m_ratio - 1e-9)), int(std::ceil(96 * m_ratio - 1e-9))));
        // The design itself is in the panel's own pixels, as at 1x.
        QCOMPARE(panel.size(), QSize(254, 96));
        QCOMPARE(panel.LabelObjects().front()->BoundsRect(), TextBounds);
        CompareWithEnlarged(sharp, plain, m_ratio);
    }

    // The real program under a window manager, photographed by the X server
    // at QT_SCALE_FACTOR 1 and 2 with the design open: the window is twice
    // the size, and the label in the 2x photograph against the 1x one
    // enlarged compares as above. Once, in the 2x run.
    void screenshotsAtOneAndTwice()
    {
        if (m_ratio != 2.0)
            QSKIP("photographed once, in the run at twice the scale");
        TComponent owner;
        TGQuillmarkPanel panel(&owner);
        const QString file = WriteDesign(owner, panel);
        QTemporaryDir home;
        qmtest::TXSession session;
        QM_START_X_SESSION(session, home.path());
        QImage shots[2];
        for (int scale : {1, 2}) {
            // Each a first start, so both windows take the first start's size.
            QTemporaryDir own;
            QProcessEnvironment env = session.Env;
            env.insert(QStringLiteral("QUILLMARK_HOME"), own.path());
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
            QProcess app;
            app.setProcessEnvironment(env);
            app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            app.start(QStringLiteral(QM_QUILLMARK_EXE), {file});
            auto end = qScopeGuard([&] {
                app.kill();
                app.waitForFinished();
            });
            QVERIFY2(session.PressIn(QStringLiteral("Information"), QStringLiteral("Return"), 20000),
                     "no start notice (no printer) appeared");
            const QString window = session.WaitForWindow(QStringLiteral("Quillmark - hidpi.qm"), 10000);
            QVERIFY(!window.isEmpty());
            QTest::qWait(500);
            shots[scale - 1] = session.Shot(window);
            QVERIFY(!shots[scale - 1].isNull());
        }
        QCOMPARE(shots[1].size(), shots[0].size() * 2);
        // The label at 100 % lies at the panel's corner, client 22, 108 at 1x.
        const QImage plain = shots[0].copy(QRect(22, 108, 254, 96));
        const QImage sharp = shots[1].copy(QRect(44, 216, 508, 192));
        CompareWithEnlarged(sharp, plain, 2.0);
    }

    // Every tool bar and button bar picture has a version at twice its size
    // that is drawn there, not the plain one enlarged.
    void toolPicturesHaveDoubleVersions()
    {
        RegisterLabelObjects();
        std::vector<std::pair<QString, QIcon>> icons{
            {QStringLiteral("Pointerbutton"), PointerIcon()}};
        for (const TToolKind* tool : DrawingTools())
            icons.emplace_back(tool->ButtonName, Icon(tool->Picture, ToolPictureSize));
        for (const char* name : {"ShowGrid", "SnapToGrid", "ShowArt"})
            icons.emplace_back(QLatin1String(name), ToggleIcon(QLatin1String(name)));
        for (const char* name : {"Save", "Cancel", "Print", "Help", "MouseHelp", "Exit"})
            icons.emplace_back(QLatin1String(name), ButtonBarIcon(QLatin1String(name)));
        for (const auto& [name, icon] : icons) {
            QVERIFY2(!icon.isNull(), qPrintable(name));
            const int size = icon.availableSizes().value(0).width();
            QVERIFY2(size == ToolPictureSize || size == ButtonBarPictureSize, qPrintable(name));
            const QImage one = icon.pixmap(QSize(size, size), 1.0)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
            const QImage two = icon.pixmap(QSize(size, size), 2.0)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(one.size(), QSize(size, size));
            QCOMPARE(two.size(), QSize(2 * size, 2 * size));
            const QImage enlarged =
                one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            int differing = 0;
            for (int y = 0; y < two.height(); ++y)
                for (int x = 0; x < two.width(); ++x)
                    differing += two.pixel(x, y) != enlarged.pixel(x, y);
            QVERIFY2(differing > 2 * size,
                     qPrintable(QStringLiteral("%1: %2").arg(name).arg(differing)));
        }
    }
};

QM_TEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
