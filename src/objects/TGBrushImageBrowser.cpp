#include "objects/TGBrushImageBrowser.h"

#include "document/GraphicData.h"
#include "platform/BrowserFolders.h"
#include "platform/Directories.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TPathEdit.h"

#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

// Tree items carry their full path under this role, because their text is indented and, below the
// top entry, shows just the last folder name.
constexpr int kPathRole = Qt::UserRole;

// Gives drive roots and the current folder one spelling, so that SetDirectory can compare them as
// plain strings: "/home/a/../b/" becomes "/home/b". A relative path is taken from the process's
// working directory.
QString CleanFolder(const QString& Path)
{
    QString clean = QDir::cleanPath(QDir(Path).absolutePath());
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

} // namespace

TTileView::TTileView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wiaTile1"));
}

void TTileView::SetPicture(const QImage& Picture)
{
    m_picture = Picture;
    update();
}

void TTileView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // White goes down first, so it shows when there is no picture and through any transparent
    // pixels of the texture.
    p.fillRect(rect(), Qt::white);
    if (!m_picture.isNull() && m_picture.width() > 0 && m_picture.height() > 0) {
        p.setBrushOrigin(0, 0);
        p.fillRect(rect(), QBrush(m_picture));
    }
}

TGBrushImageBrowser::TGBrushImageBrowser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GBrushImageBrowser"));
    setWindowTitle(QStringLiteral("Load Texture Bitmap"));
    setModal(true);

    PathEdit = new qm::TPathEdit(this);
    PathLabel = new QLabel(QStringLiteral("&Path:"), this);
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    PathLabel->setBuddy(PathEdit);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // A long mount point is cut short in the box rather than widening the
    // folder column and squeezing the file list.
    DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DriveComboBox1->setMinimumContentsLength(8);
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    TilePanel = new QFrame(this);
    TilePanel->setObjectName(QStringLiteral("TilePanel"));
    TilePanel->setFrameShape(QFrame::Panel);
    TilePanel->setFrameShadow(QFrame::Sunken);
    TilePanel->setAutoFillBackground(true);
    QPalette white = TilePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    TilePanel->setPalette(white);
    wiaTile1 = new TTileView(TilePanel);
    auto* inPanel = new QVBoxLayout(TilePanel);
    inPanel->setContentsMargins(2, 2, 2, 2);
    inPanel->addWidget(wiaTile1);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(DriveComboBox1, QStringLiteral("Click here to select a drive"));
    help.Add(DirectoryListBox1, QStringLiteral("Click here to select a directory"));
    help.Add(FileListBox1, QStringLiteral("Click here to select a file"));
    help.Add(PathEdit,
             QStringLiteral("Type the path of a folder to list it, or of a bitmap file to load "
                            "it, and press Enter"));
    help.Add(PathLabel, help.TextFor(PathEdit));

    connect(DriveComboBox1, &QComboBox::activated, this, &TGBrushImageBrowser::DriveChanged);
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            &TGBrushImageBrowser::DirectoryActivated);
    qm::OpenOnEnter(DirectoryListBox1);
    qm::OpenOnClick(DirectoryListBox1);
    connect(FileListBox1, &QListWidget::currentRowChanged, this,
            [this](int) { FileListBox1Change(); });
    // A double click on a file, or Enter, takes it as OK does.
    connect(FileListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            OKButtonClick();
    });
    qm::OpenOnEnter(FileListBox1);
    PathEdit->OnFolder = [this](const QString& folder) {
        SetDirectory(folder);
        return true;
    };
    PathEdit->OnFile = [this](const QString& file) { return TakeTypedFile(file); };
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGBrushImageBrowser::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this,
            &TGBrushImageBrowser::CancelbuttonClick);

    auto* lists = new QVBoxLayout;
    lists->addWidget(DriveComboBox1);
    lists->addWidget(DirectoryListBox1, 1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(lists, 3);
    body->addWidget(FileListBox1, 2);
    body->addWidget(TilePanel, 3);
    auto* path = new QHBoxLayout;
    path->setContentsMargins(8, 8, 8, 0);
    path->addWidget(PathLabel);
    path->addWidget(PathEdit, 1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(path);
    all->addLayout(body, 1);
    all->addWidget(ButtonBar);
    setFixedSize(ClientWidth, ClientHeight);

    FillDrives();
    qm::CenterOverMainForm(this);
}

TGBrushImageBrowser::~TGBrushImageBrowser() = default;

bool TGBrushImageBrowser::IsReadableTexture(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    const QFileInfo info(Path);
    // The size is tested before the file is opened; the limit of 64 << 20 is 67108864 bytes, and a
    // file of exactly that size still passes.
    return info.isFile() && info.isReadable() && info.size() <= kMaxFileBytes;
}

void TGBrushImageBrowser::StartAt(const QString& Path)
{
    if (IsReadableTexture(Path)) {
        const QFileInfo info(Path);
        SetDirectory(info.absolutePath());
        m_textureFile = info.absoluteFilePath();
        // The texture the caller hands over came from this file: selecting it
        // must not read it again over the caller's texture.
        const QSignalBlocker quiet(FileListBox1);
        const QList<QListWidgetItem*> found =
            FileListBox1->findItems(info.fileName(), Qt::MatchExactly);
        if (!found.isEmpty()) {
            FileListBox1->setCurrentItem(found.first());
            m_selectionLoaded = true;
        }
        return;
    }
    const QString remembered =
        qm::RememberedFolder(qm::PreferencesFileName(), QLatin1String(FolderKey));
    SetDirectory(remembered.isEmpty() ? qm::ApplicationDirectory() + QStringLiteral("bmbrush/")
                                      : remembered);
}

void TGBrushImageBrowser::FillDrives()
{
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives())
        roots << CleanFolder(drive.absoluteFilePath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots << CleanFolder(volume.rootPath());
    // The two sources overlap, for example both can report "/", and CleanFolder has made such
    // entries identical strings.
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    const QSignalBlocker quiet(DriveComboBox1);
    DriveComboBox1->clear();
    DriveComboBox1->addItems(roots);
}

void TGBrushImageBrowser::DriveChanged(int Index)
{
    if (Index >= 0)
        SetDirectory(DriveComboBox1->itemText(Index));
}

// SetDirectory clears the tree and so deletes Item; toString hands over a separate string that
// outlives it.
void TGBrushImageBrowser::DirectoryActivated(QListWidgetItem* Item)
{
    if (Item)
        SetDirectory(Item->data(kPathRole).toString());
}

void TGBrushImageBrowser::SetDirectory(const QString& Path)
{
    m_directory = CleanFolder(Path);
    PathEdit->SetFolder(m_directory);

    // The drive that holds the folder: the longest root it lies under.
    int drive = -1, best = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString root = DriveComboBox1->itemText(i);
        const bool under = root == QLatin1String("/") || m_directory == root ||
                           m_directory.startsWith(root + QLatin1Char('/'));
        if (under && root.size() > best) {
            best = int(root.size());
            drive = i;
        }
    }
    {
        const QSignalBlocker quiet(DriveComboBox1);
        DriveComboBox1->setCurrentIndex(drive);
    }

    // The folder tree: the folders from the root down to this one, then its
    // subfolders one level further in.
    DirectoryListBox1->clear();
    QStringList chain;
    for (QDir d(m_directory);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto* item =
            new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, DirectoryListBox1);
        item->setData(kPathRole, folder);
        ++depth;
    }
    DirectoryListBox1->setCurrentRow(DirectoryListBox1->count() - 1);
    const QDir here(m_directory);
    for (const QString& sub :
         here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item =
            new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, DirectoryListBox1);
        item->setData(kPathRole, here.absoluteFilePath(sub));
    }

    // The bitmap files of the folder; name filters ignore case.
    const QSignalBlocker quiet(FileListBox1);
    FileListBox1->clear();
    FileListBox1->addItems(here.entryList({QStringLiteral("*.BMP")}, QDir::Files | QDir::Readable,
                                          QDir::Name | QDir::IgnoreCase));
    FileListBox1->setCurrentRow(-1);
    m_selectionLoaded = false;
    m_typedTaken = false;
}

// True means that the name is listed, not that the file loaded: the load runs inside
// setCurrentItem and reports its own failure. Selecting the row that is already current emits no
// signal and reads nothing.
bool TGBrushImageBrowser::SelectFile(const QString& FileName)
{
    const QList<QListWidgetItem*> found = FileListBox1->findItems(FileName, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    FileListBox1->setCurrentItem(found.first());
    return true;
}

QString TGBrushImageBrowser::FileName() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    if (!item)
        return m_typedTaken ? m_textureFile : QString();
    return m_selectionLoaded ? QDir(m_directory).absoluteFilePath(item->text()) : m_textureFile;
}

// Leaves m_textureFile and the selection alone; the caller gives the matching path through
// StartAt, which does not load the file, so the two calls may come in either order.
void TGBrushImageBrowser::SetTileImage(const qm::TBitmap& Image)
{
    m_tileImage = Image;
    wiaTile1->SetPicture(Image.Empty() ? QImage() : qm::DecodeBitmap(Image.Data()));
}

void TGBrushImageBrowser::FileListBox1Change()
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    if (!item)
        return;
    m_typedTaken = false;
    m_selectionLoaded = LoadTexture(QDir(m_directory).absoluteFilePath(item->text()));
}

bool TGBrushImageBrowser::LoadTexture(const QString& Path)
{
    QByteArray bytes;
    QImage decoded;
    if (IsReadableTexture(Path)) {
        QFile file(Path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(kMaxFileBytes + 1);
        if (bytes.size() <= kMaxFileBytes)
            decoded = qm::DecodeBitmap(bytes);
    }
    if (decoded.isNull()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                        QStringLiteral("Error loading file!"), QMessageBox::Ok, this);
        box.exec();
        return false; // the preview keeps the texture it had
    }
    m_textureFile = Path;
    m_tileImage.SetData(bytes);
    wiaTile1->SetPicture(decoded);
    return true;
}

bool TGBrushImageBrowser::TakeTypedFile(const QString& Path)
{
    // Read first: a file that is refused leaves the browser as it was.
    const QFileInfo info(Path);
    if (!LoadTexture(info.absoluteFilePath()))
        return false;
    SetDirectory(info.absolutePath());
    const QList<QListWidgetItem*> found =
        FileListBox1->findItems(info.fileName(), Qt::MatchExactly);
    if (!found.isEmpty()) {
        // Shown selected; its texture is already read.
        const QSignalBlocker quiet(FileListBox1);
        FileListBox1->setCurrentItem(found.first());
        m_selectionLoaded = true;
    } else {
        m_typedTaken = true;
    }
    OKButtonClick();
    return true;
}

void TGBrushImageBrowser::OKButtonClick()
{
    qm::RememberFolder(qm::PreferencesFileName(), QLatin1String(FolderKey), m_directory);
    accept();
}

void TGBrushImageBrowser::CancelbuttonClick()
{
    reject();
}
