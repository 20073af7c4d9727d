#include "objects/TGImageBrowser.h"

#include "objects/PictureFile.h"
#include "platform/BrowserFolders.h"
#include "platform/Directories.h"
#include "platform/MessageBoxes.h"
#include "platform/Screen.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TPathEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The full path behind an entry in the drive box, the tree and the file list. The visible text is
// just a name or a path in native form, so code reads this role instead.
constexpr int kPathRole = Qt::UserRole;
// The preview panel, and the margin the preview keeps inside it.
constexpr int kPanelSide = 210;
// The preview's normal side is 210 - 2 * 5 = 200 pixels.
constexpr int kPreviewInset = 5;

} // namespace

// --- TImagePreview --------------------------------------------------------------

TImagePreview::TImagePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
}

void TImagePreview::SetPicture(const qm::TPicture& Picture)
{
    // The view is filled from the preview's own copy, since the caller's picture may be a local,
    // as in FileListBox1Change.
    m_picture = Picture;
    m_view.SetPicture(m_picture);
    if (m_autoSize)
        FitToPicture();
    update();
}

void TImagePreview::SetStretch(bool Value)
{
    m_stretch = Value;
    update();
}

// Switching off keeps the size the widget has now; AutoSizeCheckBoxClick brings back the normal
// one.
void TImagePreview::SetAutoSize(bool Value)
{
    m_autoSize = Value;
    if (Value)
        FitToPicture();
    update();
}

void TImagePreview::FitToPicture()
{
    const QSize size = m_view.NaturalSize(qm::Screen().PixelsPerInch());
    // Without a picture the size is empty and the widget keeps its size. A picture larger than the
    // panel makes the widget larger too, and the panel, as its parent, cuts it off.
    if (size.width() > 0 && size.height() > 0)
        resize(size);
}

void TImagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSize natural = m_view.NaturalSize(qm::Screen().PixelsPerInch());
    // Unstretched, the picture starts at the top-left corner at its own size, and the widget's
    // edges clip what does not fit.
    m_view.Draw(painter, m_stretch ? QRectF(rect()) : QRectF(QPointF(0, 0), QSizeF(natural)));
}

// --- TGImageBrowser -------------------------------------------------------------

const QStringList& TGImageBrowser::FileMask()
{
    static const QStringList mask = qm::PictureFilePatterns();
    return mask;
}

QString TGImageBrowser::Caption()
{
    QStringList names;
    for (const qm::TPictureKind& kind : qm::PictureFileKinds())
        names << kind.Name;
    return QStringLiteral("Load Image File (%1)").arg(names.join(QLatin1Char('/')));
}

TGImageBrowser::TGImageBrowser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GImageBrowser"));
    setWindowTitle(Caption());
    setModal(true);
    setFont(qm::FormFont());

    PathEdit = new qm::TPathEdit(this);
    PathLabel = new QLabel(QStringLiteral("&Path:"), this);
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    PathLabel->setBuddy(PathEdit);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new QTreeWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setHeaderHidden(true);
    DirectoryListBox1->setRootIsDecorated(false);
    DirectoryListBox1->setIndentation(10);
    DirectoryListBox1->setFixedSize(180, 218);
    DriveComboBox1->setFixedWidth(180);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setFixedSize(200, 246);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setFixedSize(kPanelSide, kPanelSide);
    Image1 = new TImagePreview(Panel1);
    Image1->setGeometry(kPreviewInset, kPreviewInset, kPanelSide - 2 * kPreviewInset,
                        kPanelSide - 2 * kPreviewInset);

    GroupBox1 = new QGroupBox(QStringLiteral(" Options "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StretchCheckBox = new QCheckBox(QStringLiteral("Stretch"), GroupBox1);
    StretchCheckBox->setObjectName(QStringLiteral("StretchCheckBox"));
    StretchCheckBox->setToolTip(QStringLiteral("Stretch image to max display size"));
    AutoSizeCheckBox = new QCheckBox(QStringLiteral("AutoSize"), GroupBox1);
    AutoSizeCheckBox->setObjectName(QStringLiteral("AutoSizeCheckBox"));
    AutoSizeCheckBox->setToolTip(QStringLiteral("AutoSize TImage"));
    auto* options = new QHBoxLayout(GroupBox1);
    options->addWidget(StretchCheckBox);
    options->addWidget(AutoSizeCheckBox);
    GroupBox1->setFixedWidth(kPanelSide);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to load the selected picture and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(DriveComboBox1, QStringLiteral("Choose the drive or place the picture is on"));
    help.Add(DirectoryListBox1, QStringLiteral("Click a folder to open it and list its pictures"));
    help.Add(FileListBox1,
             QStringLiteral("Click a picture file to see it in the preview; double-click it "
                            "to load it"));
    help.Add(PathEdit,
             QStringLiteral("Type the path of a folder to list it, or of a picture file to load "
                            "it, and press Enter"));
    help.Add(PathLabel, help.TextFor(PathEdit));
    help.Add(Panel1, QStringLiteral("A preview of the selected picture"));
    help.Add(StretchCheckBox, QStringLiteral("Check to stretch the picture to the size of the object"));
    help.Add(AutoSizeCheckBox, QStringLiteral("Check to give the object the picture's own size"));

    connect(DriveComboBox1, &QComboBox::activated, this, &TGImageBrowser::DriveComboBox1Change);
    connect(DirectoryListBox1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { DirectoryListBox1Change(item); });
    qm::OpenOnEnter(DirectoryListBox1);
    qm::OpenOnClick(DirectoryListBox1);
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, &TGImageBrowser::FileListBox1Change);
    // A double click on a file, or Enter, takes it as OK does.
    connect(FileListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item)
            return;
        // Enter on the focused file takes it even when it was not chosen yet.
        if (!item->isSelected())
            FileListBox1->setCurrentItem(item);
        OKButtonClick();
    });
    qm::OpenOnEnter(FileListBox1);
    PathEdit->OnFolder = [this](const QString& folder) {
        if (SetDirectory(folder))
            return true;
        qm::ShowErrorBox(QStringLiteral("The folder \"%1\" cannot be read.")
                             .arg(QDir::toNativeSeparators(folder)));
        return false;
    };
    PathEdit->OnFile = [this](const QString& file) { return TakeTypedFile(file); };
    connect(StretchCheckBox, &QCheckBox::toggled, this, &TGImageBrowser::StretchCheckBoxClick);
    connect(AutoSizeCheckBox, &QCheckBox::toggled, this, &TGImageBrowser::AutoSizeCheckBoxClick);
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGImageBrowser::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this, &TGImageBrowser::CancelbuttonClick);

    auto* folders = new QVBoxLayout;
    folders->addWidget(DriveComboBox1);
    folders->addWidget(DirectoryListBox1);
    folders->addStretch();
    auto* preview = new QVBoxLayout;
    preview->addWidget(Panel1);
    preview->addWidget(GroupBox1);
    preview->addStretch();
    auto* lists = new QHBoxLayout;
    lists->setContentsMargins(8, 8, 8, 8);
    lists->addLayout(folders);
    lists->addWidget(FileListBox1, 0, Qt::AlignTop);
    lists->addLayout(preview);
    auto* path = new QHBoxLayout;
    path->setContentsMargins(8, 8, 8, 0);
    path->addWidget(PathLabel);
    path->addWidget(PathEdit, 1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(path);
    all->addLayout(lists);
    all->addWidget(ButtonBar);
    setTabOrder(PathEdit, DriveComboBox1);

    FillDrives();
    const QString remembered =
        qm::RememberedFolder(qm::PreferencesFileName(), QLatin1String(FolderKey));
    if (remembered.isEmpty() || !SetDirectory(remembered))
        SetDirectory(QDir::currentPath());
    setFixedSize(sizeHint());
    qm::CenterOverMainForm(this);
}

void TGImageBrowser::FillDrives()
{
    // The root and the home folder are offered in any case. Mounted volumes join them when they
    // are ready and lie under the usual mount folders, which keeps system mounts out of the list.
    // Duplicates go, for instance when the home folder is the root itself.
    QStringList places{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() &&
            (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
             root.startsWith(QLatin1String("/run/media/"))))
            places << root;
    }
    places.removeDuplicates();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& place : places) {
        DriveComboBox1->addItem(icon, QDir::toNativeSeparators(place));
        DriveComboBox1->setItemData(DriveComboBox1->count() - 1, place, kPathRole);
    }
}

bool TGImageBrowser::SetDirectory(const QString& Path)
{
    const QFileInfo info(Path);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const QString dir = QDir::cleanPath(info.absoluteFilePath());
    m_directory = dir;
    m_typedFile.clear();
    PathEdit->SetFolder(dir);

    // The folder tree: the way down from the root, then the subfolders.
    DirectoryListBox1->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto* item = new QTreeWidgetItem(DirectoryListBox1, {QDir::rootPath()});
    item->setIcon(0, open);
    item->setData(0, kPathRole, QDir::rootPath());
    QString path = QDir::rootPath();
    for (const QString& part : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(part);
        item = new QTreeWidgetItem(item, {part});
        item->setIcon(0, open);
        item->setData(0, kPathRole, path);
    }
    QTreeWidgetItem* current = item;
    const QFileInfoList subfolders =
        QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        auto* child = new QTreeWidgetItem(current, {sub.fileName()});
        child->setIcon(0, closed);
        child->setData(0, kPathRole, sub.absoluteFilePath());
    }
    DirectoryListBox1->expandAll();
    DirectoryListBox1->setCurrentItem(current);
    DirectoryListBox1->scrollToItem(current);

    // The picture files of the folder; none is selected.
    FileListBox1->blockSignals(true);
    FileListBox1->clear();
    const QFileInfoList files = QDir(dir).entryInfoList(FileMask(), QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        auto* entry = new QListWidgetItem(file.fileName(), FileListBox1);
        entry->setData(kPathRole, file.absoluteFilePath());
    }
    FileListBox1->setCurrentRow(-1);
    FileListBox1->blockSignals(false);

    // The drive box shows the place the folder is in.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString place = DriveComboBox1->itemData(i, kPathRole).toString();
        const bool inside = dir == place || dir.startsWith(place.endsWith(QLatin1Char('/')) ? place : place + QLatin1Char('/'));
        if (inside && place.size() > bestLength) {
            best = i;
            bestLength = place.size();
        }
    }
    DriveComboBox1->setCurrentIndex(best);
    return true;
}

QString TGImageBrowser::FileName() const
{
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    return selected.isEmpty() ? m_typedFile : selected.first()->data(kPathRole).toString();
}

bool TGImageBrowser::Stretch() const
{
    return StretchCheckBox->isChecked();
}

bool TGImageBrowser::AutoSize() const
{
    return AutoSizeCheckBox->isChecked();
}

void TGImageBrowser::SetStretch(bool Value)
{
    // toggled does not fire when the box already has the value, so the handler is called directly.
    // Otherwise SetStretch(false) on a fresh, unchecked box would never reach the preview.
    if (StretchCheckBox->isChecked() == Value)
        StretchCheckBoxClick();
    else
        StretchCheckBox->setChecked(Value);
}

void TGImageBrowser::SetAutoSize(bool Value)
{
    // As in SetStretch; for false the handler also puts the preview back to its normal size.
    if (AutoSizeCheckBox->isChecked() == Value)
        AutoSizeCheckBoxClick();
    else
        AutoSizeCheckBox->setChecked(Value);
}

void TGImageBrowser::DriveComboBox1Change(int Index)
{
    if (Index >= 0)
        SetDirectory(DriveComboBox1->itemData(Index, kPathRole).toString());
}

void TGImageBrowser::DirectoryListBox1Change(QTreeWidgetItem* Item)
{
    // SetDirectory clears the tree and so deletes Item. The path is read out as a string first,
    // and Item must not be used after the call.
    if (Item)
        SetDirectory(Item->data(0, kPathRole).toString());
}

void TGImageBrowser::FileListBox1Change()
{
    m_typedFile.clear();
    const QString file = FileName();
    if (!file.isEmpty())
        PreviewFile(file);
}

bool TGImageBrowser::PreviewFile(const QString& File)
{
    // A file that fails leaves the preview as it was.
    qm::TPicture picture;
    qm::TPictureProblem problem = qm::TPictureProblem::None;
    if (!qm::LoadPictureFile(File, picture, nullptr, &problem)) {
        qm::ShowErrorBox(qm::PictureProblemMessage(problem));
        return false;
    }
    Image1->SetPicture(picture);
    return true;
}

bool TGImageBrowser::TakeTypedFile(const QString& File)
{
    // Read first: a file that is refused leaves the browser as it was.
    const QFileInfo info(File);
    qm::TPicture picture;
    qm::TPictureProblem problem = qm::TPictureProblem::None;
    if (!qm::LoadPictureFile(info.absoluteFilePath(), picture, nullptr, &problem)) {
        qm::ShowErrorBox(qm::PictureProblemMessage(problem));
        return false;
    }
    if (!SetDirectory(info.absolutePath()))
        return false;
    // Selected in the list when it is listed, so the browser shows what it took.
    QListWidgetItem* listed = nullptr;
    for (int i = 0; i < FileListBox1->count() && !listed; ++i)
        if (FileListBox1->item(i)->data(kPathRole).toString() == info.absoluteFilePath())
            listed = FileListBox1->item(i);
    {
        const QSignalBlocker quiet(FileListBox1);
        FileListBox1->setCurrentItem(listed);
    }
    if (!listed)
        m_typedFile = info.absoluteFilePath();
    Image1->SetPicture(picture);
    OKButtonClick();
    return true;
}

void TGImageBrowser::StretchCheckBoxClick()
{
    Image1->SetStretch(StretchCheckBox->isChecked());
    // Unchecking AutoSize runs AutoSizeCheckBoxClick, which finds its box off and leaves Stretch
    // alone, so the two handlers do not call each other endlessly. If the preview had grown to 640
    // by 480, that call also shrinks it to 200 by 200, which the stretched picture then fills.
    if (StretchCheckBox->isChecked())
        AutoSizeCheckBox->setChecked(false);
}

void TGImageBrowser::AutoSizeCheckBoxClick()
{
    Image1->SetAutoSize(AutoSizeCheckBox->isChecked());
    if (AutoSizeCheckBox->isChecked())
        StretchCheckBox->setChecked(false);
    // The preview may still have the size of the last picture, so it gets back the panel's size
    // less the inset on both sides. This has to follow SetAutoSize, whose new state is tested
    // here.
    if (!Image1->AutoSize())
        Image1->resize(Panel1->width() - 2 * kPreviewInset, Panel1->height() - 2 * kPreviewInset);
}

void TGImageBrowser::OKButtonClick()
{
    qm::RememberFolder(qm::PreferencesFileName(), QLatin1String(FolderKey), m_directory);
    accept();
}

void TGImageBrowser::CancelbuttonClick()
{
    reject();
}
