// The supershape's properties dialog and its texture browser: the presets
// and their clamping, the panels shown per shape and surface, the sample,
// copying in and out through the Properties command, the folder tree, the
// file list and what a file that is not a bitmap does.
#include "SuperShapeTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/GraphicData.h"
#include "objects/LabelObjects.h"
#include "objects/TGBrushImageBrowser.h"
#include "objects/TSuperShape.h"
#include "objects/TSuperShapeProperties.h"
#include "platform/ControlHost.h"
#include "platform/Directories.h"
#include "platform/Screen.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TSpinEdit.h"
#include "platform/WhatsThis.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using namespace qm;
using namespace sstest;
using qmtest::TSurface;

class TestSuperShapeDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterLabelObjects(); }
    // Runs before each test and each data row, so no test depends on a pixel density that another
    // one left behind.
    void init() { Screen().SetPixelsPerInch(96); }

    // --- The properties dialog ---------------------------------------------------------

    void dialogDefaultsAndCancel()
    {
        TSurface surface;
        auto* s = surface.Add<TSuperShape>(10, 10, 60, 60);
        int changes = 0;
        surface.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        qmtest::WhenDialogShown<TSuperShapeProperties>([](TSuperShapeProperties* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Super Shape Properties"));
            // 577 x 393, taller where the fonts need room for a star's
            // settings beside a gradient's (surfacePanelsAreNotSquashed).
            QCOMPARE(d->width(), 577);
            QVERIFY(d->height() >= 393 && d->height() <= 500);
            QCOMPARE(d->ShapeCombo->currentText(), QStringLiteral("Rectangle"));
            QCOMPARE(d->SurfaceTypeCombo->currentText(), QStringLiteral("Transparent"));
            QCOMPARE(d->ShadowOrientationCombo->currentText(), QStringLiteral("None"));
            for (QWidget* panel :
                 {d->StarPanel, d->RRPanel, d->PatternPanel, d->FillPanel, d->ImagePanel})
                QVERIFY(!panel->isVisible());
            QCOMPARE(d->Sample->BoundsRect(), QRect(20, 30, 96, 96));
            d->ShapeCombo->setCurrentIndex(gstStar);
            emit d->ShapeCombo->activated(gstStar);
            QVERIFY(d->StarPanel->isVisible());
            d->ButtonBar->Cancelbutton->click();
        });
        QAction* properties = s->Menu()->actions().last();
        QCOMPARE(properties->text(), QStringLiteral("Properties"));
        properties->trigger(); // the dialog runs and is cancelled
        QCOMPARE(s->Shape(), gstRectangle);
        QCOMPARE(changes, 0);
    }

    void dialogStarThenOk()
    {
        TSurface surface;
        auto* s = surface.Add<TSuperShape>(10, 10, 60, 60);
        // Starts from 0 so that the 50 read in the dialog cannot simply be the object's own value
        // carried over.
        s->SetInVectorPercent(0);
        int changes = 0;
        surface.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        qmtest::WhenDialogShown<TSuperShapeProperties>([](TSuperShapeProperties* d) {
            d->ShapeCombo->setCurrentIndex(gstStar);
            emit d->ShapeCombo->activated(gstStar);
            QCOMPARE(d->PointsOnStar->Value(), 5);
            QCOMPARE(d->PercentinVector->Value(), 50);
            // One key press takes 50 to 55, and the Key_Down after the check brings it back, which
            // is why OK later delivers 50.
            QTest::keyClick(d->PercentinVector->Edit(), Qt::Key_Up); // steps of 5
            QCOMPARE(d->Sample->InVectorPercent(), 55);
            QTest::keyClick(d->PercentinVector->Edit(), Qt::Key_Down);
            // A star has two vectors for each point, so 7 points give 14. The text reaches the
            // sample as it is set, without Enter or a change of focus.
            d->PointsOnStar->Edit()->setText(QStringLiteral("7"));
            QCOMPARE(d->Sample->Vectors(), 14);
            d->ButtonBar->OKButton->click();
        });
        // Returns true because the callback pressed OK. Several fields were edited, but the panel
        // reports one change for the whole dialog.
        QVERIFY(s->EditProperties());
        QCOMPARE(s->Shape(), gstStar);
        QCOMPARE(s->Vectors(), 14);
        QCOMPARE(s->InVectorPercent(), 50);
        QCOMPARE(s->StartingAngle(), 90);
        QCOMPARE(changes, 1);
    }

    // Out-of-range values reach the sample as the spin edits' bounds.
    void dialogClampsWhenItOpens()
    {
        // Each value lies outside its edit's range: 6 vectors come out as 10 (5 points), a
        // rounding of 100 as 90 and an outline of 15 as 10.
        TSuperShape edited;
        edited.SetBounds(0, 0, 100, 100);
        edited.SetShape(gstPolyGon);
        edited.SetVectors(6);
        edited.SetRoundPerc(100);
        edited.SetOutlineWidth(15);
        TSuperShapeProperties d;
        // The copy comes before show() because the values are clamped as the dialog opens.
        TSuperShape::CopyProperties(edited, *d.Sample);
        d.show();
        QCOMPARE(d.Sample->Vectors(), 10);
        QCOMPARE(d.Sample->RoundPerc(), 90);
        QCOMPARE(d.Sample->OutlineWidth(), 10);
        QCOMPARE(d.Sample->Shape(), gstPolyGon); // the list does not offer it; it stays
        QCOMPARE(d.ShapeCombo->currentIndex(), -1);
    }

    void dialogSurfaces()
    {
        TSuperShape edited;
        edited.SetSurfaceType(stBrushImage);
        edited.SetImage(BitmapOf(QuarterTexture()));
        TSuperShapeProperties d;
        TSuperShape::CopyProperties(edited, *d.Sample);
        d.show();
        QVERIFY(d.ImagePanel->isVisible());
        auto choose = [&](QComboBox* box, int index) {
            box->setCurrentIndex(index);
            emit box->activated(index);
        };
        choose(d.SurfaceTypeCombo, stGradientFill);
        QVERIFY(d.FillPanel->isVisible() && !d.ImagePanel->isVisible());
        QVERIFY(d.Sample->Image().Empty());
        choose(d.SurfaceTypeCombo, stBrushImage);
        QCOMPARE(d.Sample->Image(), edited.Image()); // the last used texture is back

        // The two background colours follow each other.
        choose(d.SurfaceTypeCombo, stBrushPattern);
        const int red = d.BackGroundColorCombo->findText(QStringLiteral("Red"));
        QVERIFY(red >= 0);
        d.BackGroundColorCombo->setCurrentIndex(red);
        emit d.BackGroundColorCombo->activated(red);
        QCOMPARE(d.Sample->BackColor(), clRed);
        QCOMPARE(d.BackGroundColorCombo2->Color(), clRed);
        // The sample shows it at once.
        QCOMPARE(d.shapepanel->Image().pixel(20 + 48, 30 + 48), qRgb(255, 0, 0));
        Keep(d.grab().toImage(), QStringLiteral("dialog.png"));

        QCOMPARE(
            d.ButtonBar->WhatsThis().TextFor(d.OutlineStyleCombo),
            QStringLiteral(
                "Select the style of outline.\n\nNOTE: If the width of the outline is more than 1, "
                "the style will always be solid."));
        QCOMPARE(
            d.ButtonBar->WhatsThis().TextFor(d.FillDirectionCombo),
            QStringLiteral("Set the direction of the gradient fill from one of these options"));
        QCOMPARE(d.ButtonBar->WhatsThis().HelpContext(), 40011);
    }

    // Every shape's and surface's panel gets the room its captions and
    // controls ask for, a star's two settings beside the gradient's three
    // ("Fill Direction", "From Color", "To Color") included, and nothing
    // runs past its group's frame.
    void surfacePanelsAreNotSquashed()
    {
        TSuperShapeProperties d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const auto choose = [&](QComboBox* box, int index) {
            box->setCurrentIndex(index);
            emit box->activated(index);
            QApplication::processEvents();
        };
        for (int shape : {int(gstRectangle), int(gstRoundRect), int(gstStar)})
            for (int type : {int(stBrushPattern), int(stBrushImage), int(stGradientFill)}) {
                choose(d.ShapeCombo, shape);
                choose(d.SurfaceTypeCombo, type);
                for (QWidget* panel :
                     {d.StarPanel, d.RRPanel, d.PatternPanel, d.FillPanel, d.ImagePanel}) {
                    if (!panel->isVisible())
                        continue;
                    auto* group = qobject_cast<QGroupBox*>(panel->parentWidget());
                    QVERIFY(group);
                    const QRect inside = group->contentsRect();
                    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                        const QString what = w->objectName().isEmpty()
                                                 ? qobject_cast<QLabel*>(w)->text()
                                                 : w->objectName();
                        QVERIFY2(w->height() >= w->sizeHint().height(),
                                 qPrintable(QStringLiteral("%1: %2 of %3")
                                                .arg(what)
                                                .arg(w->height())
                                                .arg(w->sizeHint().height())));
                        const QRect r(w->mapTo(group, QPoint(0, 0)), w->size());
                        QVERIFY2(inside.contains(r), qPrintable(what));
                    }
                }
            }
        Keep(d.grab().toImage(), QStringLiteral("gradient.png"));
    }

    // --- The texture browser --------------------------------------------------------------

    void browserStartsInTextureFolder_data()
    {
        // None of these paths names a usable picture, and each must lead to the same folder.
        // /dev/zero exists but is no regular file, and reading it would never reach an end.
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QStringLiteral("/nonexistent/x.bmp");
        QTest::newRow("a folder") << QStringLiteral("/tmp");
        QTest::newRow("a device") << QStringLiteral("/dev/zero");
    }
    void browserStartsInTextureFolder()
    {
        QFETCH(QString, path);
        TGBrushImageBrowser b;
        b.StartAt(path);
        QCOMPARE(b.Directory(),
                 QDir::cleanPath(ApplicationDirectory() + QStringLiteral("bmbrush")));
        QVERIFY(b.FileListBox1->count() >= 5); // the textures we ship
        QVERIFY(b.FileListBox1->findItems(QStringLiteral("Bricks.bmp"), Qt::MatchExactly).size() ==
                1);
        // Listing the folder selects nothing, so no file name is reported yet.
        QCOMPARE(b.FileName(), QString());
    }

    void browserLoadsAndKeepsOldOnFailure()
    {
        const QString dir = WorkDir().filePath(QStringLiteral("textures"));
        QDir().mkpath(dir);
        qmtest::WriteBytes(dir + QStringLiteral("/GOOD.BMP"), EncodeBitmap(QuarterTexture()));
        qmtest::WriteBytes(dir + QStringLiteral("/bad.bmp"), QByteArray("BM not really a bitmap"));
        qmtest::WriteBytes(dir + QStringLiteral("/notes.txt"), QByteArray("x"));
        TGBrushImageBrowser b;
        b.StartAt(dir + QStringLiteral("/GOOD.BMP"));
        QCOMPARE(b.Directory(), dir);
        QCOMPARE(b.FileListBox1->count(), 2); // "*.BMP" in any case, nothing else
        QCOMPARE(b.FileName(), dir + QStringLiteral("/GOOD.BMP"));
        b.SetDirectory(dir);
        QVERIFY(b.SelectFile(QStringLiteral("GOOD.BMP")));
        QCOMPARE(b.TileImage().Data(), EncodeBitmap(QuarterTexture()));
        b.show();
        Keep(b.grab().toImage(), QStringLiteral("browser.png"));
        qmtest::TBoxWatcher boxes;
        QVERIFY(b.SelectFile(QStringLiteral("bad.bmp")));
        QCOMPARE(boxes.Texts, QStringList{QStringLiteral("Error loading file!")});
        QCOMPARE(b.TileImage().Data(), EncodeBitmap(QuarterTexture())); // kept
        QCOMPARE(b.FileName(), dir + QStringLiteral("/GOOD.BMP"));

        // A double click in the folder tree opens a subfolder, and its parent again.
        QDir(dir).mkdir(QStringLiteral("more"));
        qmtest::WriteBytes(dir + QStringLiteral("/more/other.bmp"), EncodeBitmap(QuarterTexture()));
        b.SetDirectory(dir);
        const QList<QListWidgetItem*> sub =
            b.DirectoryListBox1->findItems(QStringLiteral("more"), Qt::MatchEndsWith);
        QCOMPARE(sub.size(), 1);
        const QPoint where = b.DirectoryListBox1->visualItemRect(sub.first()).center();
        QTest::mouseClick(b.DirectoryListBox1->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(b.DirectoryListBox1->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(b.Directory(), dir + QStringLiteral("/more"));
        QCOMPARE(b.FileListBox1->count(), 1);
        const QList<QListWidgetItem*> up =
            b.DirectoryListBox1->findItems(QStringLiteral("textures"), Qt::MatchEndsWith);
        QCOMPARE(up.size(), 1);
        b.DirectoryListBox1->setCurrentItem(up.first()); // and the keyboard's Enter,
        QTest::keyClick(b.DirectoryListBox1, Qt::Key_Return);
        QCOMPARE(b.Directory(), dir);
        QVERIFY(b.isVisible()); // which does not also press Ok
        QCOMPARE(b.result(), int(QDialog::Rejected));
    }

    // The folder list, the file list and the tiles share the width 3 : 2 : 3
    // whatever the places in the drive box are called: a long mount point is
    // cut short there instead of widening the folder column.
    void browserColumnsKeepTheirShare()
    {
        TGBrushImageBrowser b;
        b.DriveComboBox1->addItem(QStringLiteral("/media/") + QString(80, QLatin1Char('x')));
        b.show();
        // The widths are compared only once the window is up and its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const int tiles = b.TilePanel->width();
        // With tiles 300 wide the folder list may be 299 to 301 and the file list 198 to 202; the
        // slack absorbs rounding to whole pixels.
        QVERIFY2(std::abs(b.DirectoryListBox1->width() - tiles) <= 1 &&
                     std::abs(b.FileListBox1->width() - tiles * 2 / 3) <= 2,
                 qPrintable(QStringLiteral("%1 : %2 : %3")
                                .arg(b.DirectoryListBox1->width())
                                .arg(b.FileListBox1->width())
                                .arg(tiles)));
    }

    void loadTextureThroughDialog()
    {
        TSuperShapeProperties d;
        d.Sample->SetSurfaceType(stBrushImage);
        d.show();
        // Remembered because browsing for a texture must not move the program's working directory.
        const QString cwd = QDir::currentPath();
        qmtest::WhenDialogShown<TGBrushImageBrowser>([](TGBrushImageBrowser* b) {
            QVERIFY(b->SelectFile(QStringLiteral("Checks.bmp")));
            b->ButtonBar->OKButton->click();
        });
        d.LoadImageButtonClick();
        QCOMPARE(QDir::currentPath(), cwd);
        QVERIFY(!d.Sample->Image().Empty());
        QCOMPARE(d.Sample->TextureImage().size(), QSize(16, 16));
        QCOMPARE(d.TexturePath,
                 QDir::cleanPath(ApplicationDirectory() + QStringLiteral("bmbrush/Checks.bmp")));
        // A texture chosen and the browser cancelled leaves the sample alone.
        const TBitmap before = d.Sample->Image();
        // Selecting loads the texture into the browser alone; without OK it goes no further.
        qmtest::WhenDialogShown<TGBrushImageBrowser>([](TGBrushImageBrowser* b) {
            QVERIFY(b->SelectFile(QStringLiteral("Bricks.bmp")));
            b->ButtonBar->Cancelbutton->click();
        });
        d.LoadImageButtonClick();
        QCOMPARE(d.Sample->Image(), before);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included after it.
QM_TEST_MAIN(TestSuperShapeDialog)
#include "tst_supershapedialog.moc"
