#pragma once
// TGBrushImageBrowser: "Load Texture Bitmap", the texture browser of the
// supershape's properties dialog. A drive list, a folder tree and the list
// of "*.BMP" files of the chosen folder drive each other; a click on a
// folder (or Enter) lists it; choosing a file loads it into the tiled
// preview wiaTile1, which shows the texture repeated across its white panel,
// and a double click on it (or Enter) takes it as OK does. A path can be
// typed in the path line: a folder is listed, a file is taken. The opener
// reads TileImage() and FileName() after OK. Without a texture of its own
// to start from, the browser opens in the folder it was last closed with OK
// in (kept in the preferences), else in the program's "bmbrush" folder.
//
// Files are untrusted: a file is only read when it is a regular file no
// larger than kMaxFileBytes, and it is kept only when it decodes as a bitmap
// within the reader's limits. A file that fails shows "Error loading file!"
// and the preview keeps the texture it had, so a bad choice loses nothing.

#include "document/TBitmap.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace qm {
class TDialogButtonBar;
class TPathEdit;
} // namespace qm

// The tiled picture view: its image repeated from the top-left corner.
class TTileView : public QWidget
{
public:
    explicit TTileView(QWidget* parent = nullptr);
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& Picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class TGBrushImageBrowser : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40012;
    static constexpr int ClientWidth = 534;
    static constexpr int ClientHeight = 286;
    // The largest texture file the browser reads.
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;
    // The preferences key of the folder the browser was last used in.
    static constexpr const char* FolderKey = "TextureFolder";

    explicit TGBrushImageBrowser(QWidget* parent = nullptr);
    ~TGBrushImageBrowser() override;

    QLabel* PathLabel = nullptr;
    qm::TPathEdit* PathEdit = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QFrame* TilePanel = nullptr;
    TTileView* wiaTile1 = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

    // Opens at the texture chosen last when Path names a readable regular
    // file of sane size, else in the folder remembered from the last OK, else
    // in the program's "bmbrush" folder.
    void StartAt(const QString& Path);
    // The folder the folder tree and file list show (absolute, no trailing '/').
    QString Directory() const { return m_directory; }
    void SetDirectory(const QString& Path);
    // Selects a file of the current folder by name; false when it is not listed.
    bool SelectFile(const QString& FileName);
    // The full name of the selected file (or of the file typed in the path
    // line); empty when none is chosen. When the selected file could not be
    // loaded, the file the preview's texture came from.
    QString FileName() const;

    // The texture the preview shows (a complete BMP file, or empty).
    const qm::TBitmap& TileImage() const { return m_tileImage; }
    void SetTileImage(const qm::TBitmap& Image);

    // Whether Path may be opened as a texture: a regular file of sane size.
    static bool IsReadableTexture(const QString& Path);

private:
    void FileListBox1Change();
    // Loads Path into the preview; false (the user told) when it is no bitmap.
    bool LoadTexture(const QString& Path);
    bool TakeTypedFile(const QString& Path);
    void DirectoryActivated(QListWidgetItem* Item);
    void DriveChanged(int Index);
    void FillDrives();
    void OKButtonClick();
    void CancelbuttonClick();

    QString m_directory;
    qm::TBitmap m_tileImage;
    QString m_textureFile; // the file the preview's texture was read from
    bool m_selectionLoaded = false;
    bool m_typedTaken = false; // the texture came from the path line
};
