// Files dragged from another program and dropped on the real main window:
// a label file opens (after the save question, as Open asks it), wherever
// on the window it is dropped; a picture file of every kind the image
// browser loads becomes a picture object at the drop point on the design
// panel, at its own size (smaller where the label is smaller), as one step
// that Undo takes back; anything else is refused, and nothing says a word.
// The same with the real program under a window manager, the files dragged
// from another program over X (the drag source helper).
#include "MetafileTestSupport.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "DesktopTestSupport.h"

#include "document/TPicture.h"
#include "objects/PictureFile.h"
#include "objects/TGImage.h"
#include "platform/Directories.h"
#include "surface/TGQuillmarkPanel.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QImage>
#include <QPainter>
#include <QToolButton>

using namespace qm;

namespace {

QString Source(const QString& relative)
{
    return QDir(qEnvironmentVariable("QM_TEST_DATA")).filePath(relative);
}

QList<QUrl> Urls(const QStringList& files)
{
    QList<QUrl> urls;
    for (const QString& f : files)
        urls.append(f.contains(QLatin1String("://")) ? QUrl(f) : QUrl::fromLocalFile(f));
    return urls;
}

// A picture of w x h with a black diagonal, written in the given format.
QString MakePicture(const QString& dir, const QString& name, int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawLine(0, 0, w - 1, h - 1);
    p.end();
    const QString path = QDir(dir).filePath(name);
    if (!image.save(path, format))
        return QString();
    return path;
}

TGImage* OnlyPicture(TGQuillmarkPanel* panel)
{
    const auto objects = panel->LabelObjects();
    return objects.size() == 1 ? dynamic_cast<TGImage*>(objects.front()) : nullptr;
}

} // namespace

class TestDragDrop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

    // The design changed as a user changes it: a rectangle drawn with its tool.
    static void DrawRectangle(TQMMainScreen& w)
    {
        QTest::mouseClick(w.ToolButton(psRectangle), Qt::LeftButton);
        QTest::mousePress(w.LabelPanel, Qt::LeftButton, {}, QPoint(150, 10));
        QTest::mouseMove(w.LabelPanel, QPoint(200, 40));
        QTest::mouseRelease(w.LabelPanel, Qt::LeftButton, {}, QPoint(200, 40));
        QTest::mouseClick(w.Pointerbutton, Qt::LeftButton);
    }

    // Where on the window a drop lands: the design panel at P, or the tool bar.
    static QPoint OnPanel(TQMMainScreen& w, QPoint p) { return w.LabelPanel->mapTo(&w, p); }
    static QPoint OnToolBar(TQMMainScreen& w)
    {
        return w.ToolButton(psRectangle)->mapTo(&w, w.ToolButton(psRectangle)->rect().center());
    }

private slots:
    void init() { qmtest::FreshStart(); }

    void pictureBecomesAnObjectAtTheDropPoint_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size"); // empty: the size the image browser's load gives
        QVERIFY(m_files.isValid());
        const QString dir = m_files.path();
        QTest::newRow("BMP") << Source(QStringLiteral("pictures/bmp/bmpsuite-g-rgb24.bmp"))
                             << QSize(127, 64);
        QTest::newRow("PNG") << MakePicture(dir, QStringLiteral("a.png"), 40, 30, "PNG")
                             << QSize(40, 30);
        QTest::newRow("JPEG, upper-case name")
            << MakePicture(dir, QStringLiteral("PHOTO.JPG"), 36, 24, "JPEG") << QSize(36, 24);
        // Objects are at least 15 pixels high.
        QTest::newRow("GIF") << Source(QStringLiteral("pictures/gif/made-4x2-transparent.gif"))
                             << QSize(10, 15);
        const QString wmf = QDir(dir).filePath(QStringLiteral("c.wmf"));
        qmtest::WriteBytes(
            wmf, metafiletest::TWmf().Window(0, 0, 80, 40).Rect(10, 10, 70, 30).Placeable(80, 40));
        QTest::newRow("WMF") << wmf << QSize(80, 40);
        const QString emf = QDir(dir).filePath(QStringLiteral("d.emf"));
        qmtest::WriteBytes(emf, metafiletest::TEmf().Rect(5, 5, 60, 30).Bytes(70, 35));
        QTest::newRow("EMF") << emf << QSize(70, 35);
        // Its size is the one the image browser's load gives it.
        const QString svg = QDir(dir).filePath(QStringLiteral("b.svg"));
        qmtest::WriteBytes(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='30'>"
                                "<rect x='5' y='5' width='50' height='20' fill='navy'/></svg>");
        QTest::newRow("SVG") << svg << QSize();
    }
    void pictureBecomesAnObjectAtTheDropPoint()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QVERIFY(!file.isEmpty());
        // The picture as the image browser loads it.
        TPicture loaded;
        QVERIFY(LoadPictureFile(file, loaded));
        TGImage reference;
        reference.SetPicture(loaded);
        const QSize natural = reference.PictureSize();
        if (size.isEmpty())
            size = QSize(std::max(natural.width(), 10), std::max(natural.height(), 15));

        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        QTRY_VERIFY(w->FirstActivationDone());
        const int seen = boxes.Texts.size(); // the start's printer notice
        TGQuillmarkPanel* panel = w->LabelPanel;
        const int steps = w->UndoHistory().StepCount();

        QVERIFY(qmtest::DropUrls(w.get(), OnPanel(*w, QPoint(5, 4)), Urls({file})));
        QCoreApplication::processEvents();
        TGImage* image = OnlyPicture(panel);
        QVERIFY(image);
        QCOMPARE(image->Picture(), loaded);
        QCOMPARE(image->BoundsRect().size(), size);
        // At the drop point, or as near to it as the label allows.
        QCOMPARE(image->BoundsRect().topLeft(),
                 QPoint(std::min(5, 254 - size.width()), std::min(4, 96 - size.height())));
        QVERIFY(image->Visible());
        QVERIFY(w->ChangesMade);
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Clip Art"));
        // Shown: the panel's picture is no longer white where the object is.
        const QImage shown = panel->Image().copy(image->BoundsRect());
        bool drawn = false;
        for (int y = 0; y < shown.height() && !drawn; ++y)
            for (int x = 0; x < shown.width() && !drawn; ++x)
                drawn = (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        QVERIFY(drawn);

        w->mnuUndo->trigger();
        QVERIFY(panel->LabelObjects().empty());
        QCOMPARE(boxes.Texts.size(), seen);
        w->SetChangesMade(false);
    }

    // Larger than the label: made smaller to fit, its proportions kept, and
    // moved so that it lies on the label; at another zoom the size on the
    // screen follows the zoom and the design keeps the picture's size.
    // Several pictures at once: one step.
    void picturesAreFittedToTheLabel_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("shown"); // the first one's bounds at the zoom
        // The default label is 254 x 96 pixels at 100 %.
        QTest::newRow("wider than the label, dropped right")
            << QSize(600, 150) << 1 << 1.0f << QPoint(200, 50) << QRect(0, 32, 254, 64);
        QTest::newRow("taller than the label")
            << QSize(100, 200) << 1 << 1.0f << QPoint(10, 10) << QRect(10, 0, 48, 96);
        QTest::newRow("at 150 %") << QSize(40, 30) << 1 << 1.5f << QPoint(12, 9)
                                  << QRect(12, 9, 60, 45);
        QTest::newRow("three at once, each a little further")
            << QSize(40, 30) << 3 << 1.0f << QPoint(2, 3) << QRect(2, 3, 40, 30);
    }
    void picturesAreFittedToTheLabel()
    {
        QFETCH(QSize, picture);
        QFETCH(int, count);
        QFETCH(float, zoom);
        QFETCH(QPoint, at);
        QFETCH(QRect, shown);
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << MakePicture(m_files.path(), QStringLiteral("fit%1.png").arg(i),
                                 picture.width(), picture.height(), "PNG");
        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        TGQuillmarkPanel* panel = w->LabelPanel;
        panel->SetZoom(zoom);
        const int steps = w->UndoHistory().StepCount();
        QVERIFY(qmtest::DropUrls(w.get(), OnPanel(*w, at), Urls(files)));
        QCoreApplication::processEvents();
        const auto objects = panel->LabelObjects();
        QCOMPARE(int(objects.size()), count);
        QCOMPARE(objects.front()->BoundsRect(), shown);
        for (int i = 1; i < count; ++i)
            QCOMPARE(objects[std::size_t(i)]->BoundsRect().topLeft(),
                     objects[std::size_t(i - 1)]->BoundsRect().topLeft() + QPoint(15, 15));
        QCOMPARE(w->UndoHistory().StepCount(), steps + 1);
        w->mnuUndo->trigger();
        QVERIFY(panel->LabelObjects().empty());
        w->SetChangesMade(false);
    }

    // Refused without a message box, and nothing changes: files no tool
    // takes, files that are not on this computer, a folder, and a file named
    // like a picture that holds none (taken by its name, then left).
    void otherFilesAreRefusedSilently_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("taken");
        const QString dir = m_files.path();
        const QString text = QDir(dir).filePath(QStringLiteral("notes.txt"));
        qmtest::WriteBytes(text, "not a picture\n");
        const QString fake = QDir(dir).filePath(QStringLiteral("fake.png"));
        qmtest::WriteBytes(fake, "not a picture either\n");
        QTest::newRow("a text file") << QStringList{text} << false;
        QTest::newRow("a web address")
            << QStringList{QStringLiteral("https://example.org/a.png")} << false;
        QTest::newRow("a folder") << QStringList{dir} << false;
        QTest::newRow("no picture inside") << QStringList{fake} << true;
        QTest::newRow("a damaged bitmap")
            << QStringList{Source(QStringLiteral("pictures/bmp/bmpsuite-b-badpalettesize.bmp"))}
            << true;
    }
    void otherFilesAreRefusedSilently()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, taken);
        qmtest::TBoxWatcher boxes;
        auto w = qmtest::StartMainWindow();
        QTRY_VERIFY(w->FirstActivationDone());
        QTest::qWait(50);
        const int seen = boxes.Texts.size();
        const int steps = w->UndoHistory().StepCount();
        const QString file = w->CurrentFileName;
        for (const QPoint at : {OnPanel(*w, QPoint(20, 20)), OnToolBar(*w)})
            QCOMPARE(qmtest::DropUrls(w.get(), at, Urls(files)), taken && at != OnToolBar(*w));
        QTest::qWait(50);
        QVERIFY(w->LabelPanel->LabelObjects().empty());
        QCOMPARE(w->UndoHistory().StepCount(), steps);
        QVERIFY(!w->ChangesMade);
        QCOMPARE(w->CurrentFileName, file);
        QCOMPARE(boxes.Texts.mid(seen), QStringList());
    }

    // A label file opens wherever it is dropped on the window, once the
    // question about unsaved changes is answered as Open takes the answer.
    void labelFileOpensAfterTheSaveQuestion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onPanel");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("on the panel, nothing to save")
            << QStringLiteral("shelf.qm") << true << false << int(QMessageBox::No) << true;
        QTest::newRow("on the tool bar, changes not saved")
            << QStringLiteral("shelf.qm") << false << true << int(QMessageBox::No) << true;
        QTest::newRow("changes, Cancel")
            << QStringLiteral("shelf.qm") << true << true << int(QMessageBox::Cancel) << false;
        QTest::newRow("upper-case name")
            << QStringLiteral("SHELF.QM") << true << false << int(QMessageBox::No) << true;
    }
    void labelFileOpensAfterTheSaveQuestion()
    {
        QFETCH(QString, name);
        QFETCH(bool, onPanel);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        const QString file = QDir(m_files.path()).filePath(name);
        QFile::remove(file);
        QVERIFY(QFile::copy(Source(QStringLiteral("labels/supershapes.qm")), file));

        qmtest::TBoxWatcher boxes{static_cast<QMessageBox::StandardButton>(answer)};
        auto w = qmtest::StartMainWindow();
        QTRY_VERIFY(w->FirstActivationDone());
        QTest::qWait(50);
        const int seen = boxes.Texts.size();
        if (changed) {
            DrawRectangle(*w);
            QTRY_VERIFY(w->ChangesMade);
        }
        const int before = int(w->LabelPanel->LabelObjects().size());
        const QPoint at = onPanel ? OnPanel(*w, QPoint(30, 30)) : OnToolBar(*w);
        QVERIFY(qmtest::DropUrls(w.get(), at, Urls({file})));
        // The file opens once the drag is over, not inside the drop.
        QVERIFY(w->CurrentFileName.isEmpty());
        if (opened) {
            QTRY_COMPARE(w->CurrentFileName, QFileInfo(file).absoluteFilePath());
            QCOMPARE(int(w->LabelPanel->LabelObjects().size()), 2);
            QVERIFY(!w->ChangesMade);
        } else {
            QTest::qWait(200);
            QVERIFY(w->CurrentFileName.isEmpty());
            QCOMPARE(int(w->LabelPanel->LabelObjects().size()), before);
            QVERIFY(w->ChangesMade);
        }
        QCOMPARE(boxes.Texts.mid(seen),
                 changed ? QStringList{QStringLiteral("Save changes?")} : QStringList());
        w->SetChangesMade(false);
    }

    // The real program under openbox, files dragged to it from another
    // program over X: a picture onto the label becomes a picture there, a
    // text file is refused, a label file dropped on the tool bar opens after
    // the save question.
    void dragsFromAnotherProgram()
    {
        QTemporaryDir home;
        qmtest::TXSession session;
        QM_START_X_SESSION(session, home.path());
        const QString picture = QDir(m_files.path()).filePath(QStringLiteral("red.png"));
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));
        const QString text = QDir(m_files.path()).filePath(QStringLiteral("list.txt"));
        qmtest::WriteBytes(text, "a list\n");
        const QString label = QDir(m_files.path()).filePath(QStringLiteral("address.qm"));
        QFile::remove(label);
        QVERIFY(QFile::copy(Source(QStringLiteral("labels/multiline.qm")), label));

        QProcess app;
        app.setProcessEnvironment(session.Env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(QM_QUILLMARK_EXE), {});
        auto closeApp = qScopeGuard([&] {
            app.kill();
            app.waitForFinished();
        });
        auto xdotool = [&](const QStringList& args) { return session.X(QStringLiteral("xdotool"), args); };
        QVERIFY2(session.PressIn(QStringLiteral("Information"), QStringLiteral("Return"), 20000),
                 "no start notice (no printer) appeared");
        const QString window = session.WaitForWindow(QStringLiteral("Quillmark"), 5000);
        QVERIFY(!window.isEmpty());
        QTest::qWait(300);
        // A window's corner on the screen (its client area, as xwininfo tells).
        auto corner = [&](const QString& w) {
            const auto info = session.X(QStringLiteral("xwininfo"), {QStringLiteral("-id"), w});
            auto value = [&](const char* key) {
                return QRegularExpression(QLatin1String(key) + QStringLiteral(":\\s+(-?\\d+)"))
                    .match(info.value_or(QString()))
                    .captured(1)
                    .toInt();
            };
            return QPoint(value("Absolute upper-left X"), value("Absolute upper-left Y"));
        };
        const QPoint client = corner(window);

        // Drags File from the source's window to At (client coordinates);
        // what the source was told became of it.
        auto drag = [&](const QString& file, QPoint at) -> QString {
            QProcess source;
            source.setProcessEnvironment(session.Env);
            source.start(QStringLiteral(QM_DRAG_SOURCE_EXE), {file});
            const QString from = session.WaitForWindow(QStringLiteral("Drag source"), 10000);
            if (from.isEmpty())
                return QStringLiteral("no drag source");
            const QPoint start = corner(from) + QPoint(80, 60);
            auto move = [&](QPoint p) {
                xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
                QTest::qWait(80);
            };
            move(start);
            xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            for (int i = 1; i <= 6; ++i)
                move(start + QPoint(10 * i, 5 * i));
            move(client + at - QPoint(3, 3));
            move(client + at);
            QTest::qWait(200);
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            source.waitForReadyRead(10000);
            const QString done = QString::fromUtf8(source.readAllStandardOutput()).trimmed();
            source.waitForFinished(10000);
            return done;
        };

        // The label at 100 % lies at the panel's corner in the scroll box
        // below the tool bar (client 22, 108).
        QCOMPARE(drag(picture, QPoint(60, 140)), QStringLiteral("copy"));
        QTest::qWait(300);
        QCOMPARE(QColor(session.Shot(window).pixel(80, 155)), QColor(Qt::red));
        QCOMPARE(drag(text, QPoint(150, 160)), QStringLiteral("ignore"));

        // The picture is a change: the label file dropped on the tool bar
        // asks first, and opens once the answer is No.
        QCOMPARE(drag(label, QPoint(300, 68)), QStringLiteral("copy"));
        QVERIFY2(session.PressIn(QStringLiteral("Save"), QStringLiteral("n"), 10000), "no save question");
        QVERIFY(!session.WaitForWindow(QStringLiteral("Quillmark - address.qm"), 10000).isEmpty());
        QTest::qWait(300);
        QVERIFY(QColor(session.Shot(window).pixel(80, 155)) != QColor(Qt::red));
    }
};

QM_TEST_MAIN_WITH(TestDragDrop, qmtest::WithoutPrinters())
#include "tst_dragdrop.moc"
