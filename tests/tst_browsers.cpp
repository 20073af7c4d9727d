// The picture browser and the texture browser driven as a user drives them,
// on real folders in a temporary directory: a click on a folder lists it
// (and the double click users are used to lists that folder, not the one
// that slid under the pointer), a double click or Enter on a file takes it
// as OK does, a typed path lists a folder, takes a file or says what is
// wrong, each browser opens in the folder it was last used in (kept apart
// for each, forgotten quietly when the folder is gone), and the picture
// browser lists and names exactly the kinds the picture reader takes.
#include "TestSupport.h"

#include "document/GraphicData.h"
#include "objects/PictureFile.h"
#include "objects/TGBrushImageBrowser.h"
#include "objects/TGImageBrowser.h"
#include "platform/BrowserFolders.h"
#include "platform/Directories.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TPathEdit.h"

#include <QAbstractItemView>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

using namespace qm;

namespace {

// One browser, whichever kind, seen through what both have.
struct TBrowser
{
    std::unique_ptr<QDialog> Dialog;
    QAbstractItemView* Folders = nullptr;
    QListWidget* Files = nullptr;
    TPathEdit* Path = nullptr;
    TDialogButtonBar* Bar = nullptr;
    std::function<QString()> Directory;
    std::function<QString()> FileName;
    std::function<bool()> HasPreview; // a picture or texture in the preview
};

// Opens a browser as the program opens it: the picture browser as
// "Load Image From Disk" makes it, the texture browser for a supershape
// without a texture of its own (or starting at Texture).
TBrowser Open(const QString& kind, const QString& texture = QString())
{
    TBrowser b;
    if (kind == QLatin1String("picture")) {
        auto* d = new TGImageBrowser;
        b.Dialog.reset(d);
        b.Folders = d->DirectoryListBox1;
        b.Files = d->FileListBox1;
        b.Path = d->PathEdit;
        b.Bar = d->ButtonBar;
        b.Directory = [d] { return d->Directory(); };
        b.FileName = [d] { return d->FileName(); };
        b.HasPreview = [d] { return d->Image1->Picture().HasGraphic(); };
    } else {
        auto* d = new TGBrushImageBrowser;
        d->StartAt(texture);
        b.Dialog.reset(d);
        b.Folders = d->DirectoryListBox1;
        b.Files = d->FileListBox1;
        b.Path = d->PathEdit;
        b.Bar = d->ButtonBar;
        b.Directory = [d] { return d->Directory(); };
        b.FileName = [d] { return d->FileName(); };
        b.HasPreview = [d] { return !d->TileImage().Empty(); };
    }
    b.Dialog->show();
    b.Dialog->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(b.Dialog.get())); }();
    return b;
}

// The folder view's entry of that name, wherever it stands (the picture
// browser's tree nests them, the texture browser's list indents them).
QModelIndex FolderEntry(const QAbstractItemView* view, const QString& name,
                        const QModelIndex& parent = QModelIndex())
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString().trimmed() == name)
            return index;
        if (const QModelIndex inner = FolderEntry(view, name, index); inner.isValid())
            return inner;
    }
    return QModelIndex();
}

QPoint Centre(const QAbstractItemView* view, const QString& name)
{
    const QModelIndex index = FolderEntry(view, name);
    return index.isValid() ? view->visualRect(index).center() : QPoint(-1, -1);
}

QStringList Listed(const QListWidget* files)
{
    QStringList names;
    for (int i = 0; i < files->count(); ++i)
        names << files->item(i)->text();
    return names;
}

QPoint FileCentre(const QListWidget* files, const QString& name)
{
    const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? QPoint(-1, -1) : files->visualItemRect(found.first()).center();
}

// Types into the path line as a user does: the line chosen with its
// mnemonic, the text replaced, Enter.
void TypePath(TBrowser& b, const QString& text)
{
    QTest::keyClick(b.Dialog.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(b.Path->hasFocus());
    QTest::keyClick(b.Path, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(b.Path, text);
    QTest::keyClick(b.Path, Qt::Key_Return);
}

QByteArray SmallBmp()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return EncodeBitmap(image);
}

// root/alpha, root/beta with a bitmap and a folder inner, root/notes.txt.
struct TFolders
{
    QTemporaryDir Root;
    QString Alpha, Beta, Inner, Photo, Deep, Notes;
    TFolders()
    {
        const QDir root(Root.path());
        root.mkpath(QStringLiteral("alpha"));
        root.mkpath(QStringLiteral("beta/inner"));
        Alpha = root.filePath(QStringLiteral("alpha"));
        Beta = root.filePath(QStringLiteral("beta"));
        Inner = root.filePath(QStringLiteral("beta/inner"));
        Photo = root.filePath(QStringLiteral("beta/photo.bmp"));
        Deep = root.filePath(QStringLiteral("beta/inner/deep.bmp"));
        Notes = root.filePath(QStringLiteral("notes.txt"));
        qmtest::WriteBytes(Photo, SmallBmp());
        qmtest::WriteBytes(Deep, SmallBmp());
        qmtest::WriteBytes(Notes, "no picture");
    }
};

void BothBrowsers()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("picture") << QStringLiteral("picture");
    QTest::newRow("texture") << QStringLiteral("texture");
}

} // namespace

class TestBrowsers : public QObject
{
    Q_OBJECT
private slots:
    void init() { qmtest::FreshStart(); }

    void clickOpensFolder_data() { BothBrowsers(); }
    void clickOpensFolder()
    {
        QFETCH(QString, kind);
        TFolders f;
        TBrowser b = Open(kind);
        TypePath(b, f.Root.path());
        QCOMPARE(b.Directory(), f.Root.path());

        // One click on beta lists it.
        const QPoint beta = Centre(b.Folders, QStringLiteral("beta"));
        QTest::mouseClick(b.Folders->viewport(), Qt::LeftButton, {}, beta);
        QCOMPARE(b.Directory(), f.Beta);
        QCOMPARE(Listed(b.Files), QStringList{"photo.bmp"});
        QVERIFY(b.Dialog->isVisible());

        // Listing beta slides its folder inner under the pointer, so the
        // second click of a double click on beta would land on inner: the
        // double click lists beta all the same.
        TypePath(b, f.Root.path());
        const QPoint again = Centre(b.Folders, QStringLiteral("beta"));
        QTest::mouseClick(b.Folders->viewport(), Qt::LeftButton, {}, again);
        QCOMPARE(b.Folders->indexAt(again).data().toString().trimmed(), QStringLiteral("inner"));
        TypePath(b, f.Root.path());
        qmtest::DoubleClickAsDelivered(b.Folders->viewport(), again);
        QCOMPARE(b.Directory(), f.Beta);
        QVERIFY(b.Dialog->isVisible());

        // And from the keyboard: Enter on a folder lists it.
        b.Folders->setFocus();
        b.Folders->setCurrentIndex(FolderEntry(b.Folders, QStringLiteral("inner")));
        QTest::keyClick(b.Folders, Qt::Key_Return);
        QCOMPARE(b.Directory(), f.Inner);
        QVERIFY(b.Dialog->isVisible());
    }

    void fileTakenAsOk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("picture, double click") << QStringLiteral("picture") << false;
        QTest::newRow("picture, Enter") << QStringLiteral("picture") << true;
        QTest::newRow("texture, double click") << QStringLiteral("texture") << false;
        QTest::newRow("texture, Enter") << QStringLiteral("texture") << true;
    }
    void fileTakenAsOk()
    {
        QFETCH(QString, kind);
        QFETCH(bool, byKeyboard);
        TFolders f;
        TBrowser b = Open(kind);
        TypePath(b, f.Beta);
        if (byKeyboard) {
            b.Files->setFocus();
            QTest::keyClick(b.Files, Qt::Key_Down); // the first file
            QTest::keyClick(b.Files, Qt::Key_Return);
        } else {
            qmtest::DoubleClickAsDelivered(b.Files->viewport(),
                                           FileCentre(b.Files, QStringLiteral("photo.bmp")));
        }
        QTRY_VERIFY(!b.Dialog->isVisible());
        QCOMPARE(b.Dialog->result(), int(QDialog::Accepted));
        QCOMPARE(b.FileName(), f.Photo);
        QVERIFY(b.HasPreview());
    }

    // A typed path: a folder is listed and the browser stays open (Enter
    // does not reach Ok), a file is taken, a path that names nothing or a
    // file that is no picture is refused with a word and the text kept
    // selected for mending.
    void typedPath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed"); // after the root folder the line shows; %1: the root
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("told");
        for (const char* kind : {"picture", "texture"}) {
            const QString k = QLatin1String(kind);
            QTest::addRow("%s, folder", kind) << k << "beta/inner"
                                              << "beta/inner"
                                              << ""
                                              << "";
            QTest::addRow("%s, folder, home", kind) << k << "~"
                                                    << "~"
                                                    << ""
                                                    << "";
            // A whole path typed after the folder shown starts afresh.
            QTest::addRow("%s, whole path after", kind) << k << "%1/beta"
                                                        << "beta"
                                                        << ""
                                                        << "";
            QTest::addRow("%s, home after", kind) << k << "~/"
                                                  << "~"
                                                  << ""
                                                  << "";
            QTest::addRow("%s, file", kind) << k << "beta/photo.bmp"
                                            << "beta"
                                            << "beta/photo.bmp"
                                            << "";
            QTest::addRow("%s, missing", kind) << k << "beta/gone"
                                               << ""
                                               << ""
                                               << "There is no folder or file \"%1/beta/gone\".";
            QTest::addRow("%s, no picture", kind) << k << "notes.txt"
                                                  << ""
                                                  << ""
                                                  << "Error loading file!";
        }
    }
    void typedPath()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QFETCH(QString, taken);
        QFETCH(QString, told);
        TFolders f;
        TBrowser b = Open(kind);
        const QDir root(f.Root.path());
        TypePath(b, f.Root.path());
        const QString before = b.Directory();
        qmtest::TBoxWatcher boxes;
        // Typed after the folder the line shows, as a user adds a name.
        b.Path->setFocus();
        QTest::keyClick(b.Path, Qt::Key_End);
        const QString typing = typed.contains(QLatin1String("%1")) ? typed.arg(f.Root.path()) : typed;
        const QString text = b.Path->text() + typing;
        QTest::keyClicks(b.Path, typing);
        QTest::keyClick(b.Path, Qt::Key_Return);
        QTRY_COMPARE(boxes.Texts.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(boxes.Texts.first(),
                     told.contains(QLatin1String("%1")) ? told.arg(f.Root.path()) : told);
        const QString where =
            listed == QLatin1String("~") ? QDir::homePath() : root.filePath(listed);
        QCOMPARE(b.Directory(), listed.isEmpty() ? before : QDir::cleanPath(where));
        if (taken.isEmpty()) {
            QVERIFY(b.Dialog->isVisible());
        } else {
            QTRY_VERIFY(!b.Dialog->isVisible());
            QCOMPARE(b.Dialog->result(), int(QDialog::Accepted));
            QCOMPARE(b.FileName(), root.filePath(taken));
            QVERIFY(b.HasPreview());
        }
        if (!told.isEmpty()) {
            QCOMPARE(b.Path->text(), text);
            QCOMPARE(b.Path->selectedText(), text);
        } else if (taken.isEmpty()) {
            QCOMPARE(b.Path->text(), b.Directory() + QLatin1Char('/'));
        }
    }

    // Each browser opens where OK last closed it, apart from the other; a
    // cancelled visit is forgotten; a folder that is gone falls back to the
    // browser's own start without a word. The supershape's own texture
    // still comes first.
    void remembersItsFolder()
    {
        TFolders f;
        const QString pictureStart = QDir::currentPath();
        const QString textureStart =
            QDir::cleanPath(ApplicationDirectory() + QStringLiteral("bmbrush"));
        {
            TBrowser picture = Open(QStringLiteral("picture"));
            QCOMPARE(picture.Directory(), pictureStart);
            TypePath(picture, f.Beta);
            QTest::keyClick(picture.Dialog.get(), Qt::Key_Return); // Ok, the default button
            QVERIFY(!picture.Dialog->isVisible());
            TBrowser texture = Open(QStringLiteral("texture"));
            QCOMPARE(texture.Directory(), textureStart);
            TypePath(texture, f.Alpha);
            QTest::mouseClick(texture.Bar->OKButton, Qt::LeftButton);
            QVERIFY(!texture.Dialog->isVisible());
        }
        {
            TBrowser picture = Open(QStringLiteral("picture"));
            QCOMPARE(picture.Directory(), f.Beta);
            // Cancelled, the visit to inner is not kept.
            TypePath(picture, f.Inner);
            QTest::keyClick(picture.Dialog.get(), Qt::Key_Escape);
            QVERIFY(!picture.Dialog->isVisible());
        }
        QCOMPARE(Open(QStringLiteral("texture")).Directory(), f.Alpha);
        QCOMPARE(Open(QStringLiteral("picture")).Directory(), f.Beta);
        QCOMPARE(Open(QStringLiteral("texture"), f.Deep).Directory(), f.Inner);

        qmtest::TBoxWatcher boxes;
        QVERIFY(QDir(f.Beta).removeRecursively());
        QVERIFY(QDir(f.Alpha).removeRecursively());
        QCOMPARE(Open(QStringLiteral("picture")).Directory(), pictureStart);
        QCOMPARE(Open(QStringLiteral("texture")).Directory(), textureStart);
        // A file where the folder was is no folder either.
        qmtest::WriteBytes(f.Alpha, "a file now");
        QCOMPARE(Open(QStringLiteral("texture")).Directory(), textureStart);
        QTest::qWait(50);
        QCOMPARE(boxes.Texts, QStringList());
    }

    // The picture browser lists a file exactly when the picture reader takes
    // it, and its caption names those kinds: files of every kind Qt can
    // write here, each named as its kind is, side by side in one folder.
    void picturesListedAreThoseTheReaderTakes()
    {
        QTemporaryDir dir;
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::red);
        QStringList readable, unreadable;
        for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
            const QString name = QStringLiteral("picture.") + QString::fromLatin1(format);
            const QString path = QDir(dir.path()).filePath(name);
            if (!image.save(path, format.constData()))
                continue;
            TPicture picture;
            (LoadPictureFile(path, picture) ? readable : unreadable) << name;
        }
        // The kinds this machine has must be among them for the test to say much.
        QVERIFY2(readable.contains(QStringLiteral("picture.png")) &&
                     readable.contains(QStringLiteral("picture.jpg")),
                 qPrintable(readable.join(QLatin1Char(' '))));
        QVERIFY2(!unreadable.isEmpty(), "Qt writes no kind the reader refuses");
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("QM_TEST_DATA"))
                                .filePath(QStringLiteral("pictures/wmf/poi-santa.wmf")),
                            QDir(dir.path()).filePath(QStringLiteral("picture.wmf"))));
        readable << QStringLiteral("picture.wmf");

        TGImageBrowser d;
        QVERIFY(d.SetDirectory(dir.path()));
        QStringList listed = Listed(d.FileListBox1);
        listed.sort();
        readable.sort();
        QCOMPARE(listed, readable);

        QCOMPARE(d.windowTitle(), QStringLiteral("Load Image File (BMP/WMF/EMF/PNG/JPEG/GIF/SVG)"));
        for (const TPictureKind& kind : PictureFileKinds())
            QVERIFY2(d.windowTitle().contains(kind.Name), qPrintable(kind.Name));
    }

    // The path line is reachable with its mnemonic and Tab, and explained.
    void pathLineFromTheKeyboard_data() { BothBrowsers(); }
    void pathLineFromTheKeyboard()
    {
        QFETCH(QString, kind);
        TBrowser b = Open(kind);
        auto* label = b.Dialog->findChild<QLabel*>(QStringLiteral("PathLabel"));
        QVERIFY(label);
        QCOMPARE(label->buddy(), static_cast<QWidget*>(b.Path));
        b.Folders->setFocus();
        QTRY_VERIFY(b.Folders->hasFocus());
        for (int i = 0; i < 12 && QApplication::focusWidget() && !b.Path->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(b.Path->hasFocus());
        QVERIFY(b.Bar->WhatsThis().TextFor(b.Path).contains(QStringLiteral("Enter")));
    }
};

QM_TEST_MAIN(TestBrowsers)
#include "tst_browsers.moc"
