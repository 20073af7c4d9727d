#pragma once
// TGImageBrowser: the "Load Image File" dialog in which a picture file is
// found on disk, previewed and chosen, with the Stretch and AutoSize options
// of the clip-art object. Its caption names the kinds of picture the reader
// takes (PictureFileKinds), and the file list shows files of those kinds.
//
// The drive box lists the places folders hang from (the file system's root,
// the home folder, mounted media); the folder tree shows the way from the
// root down to the current folder with its subfolders (a click, or Enter,
// opens one); the file list shows the current folder's picture files. A
// path can be typed in the path line: a folder is listed, a file is taken
// as OK takes it. Choosing a file loads it into the white preview panel; a
// file that holds no picture shows "Error loading file!" and the preview
// keeps what it had. A double click on a file, or Enter, takes it as OK
// does. Stretch and AutoSize exclude each other, and the preview follows
// them; setting them from code runs the same rules. The browser opens in
// the folder it was last closed with OK in (kept in the preferences), else
// in the working directory; browsing never changes the working directory.

#include "document/TPicture.h"
#include "objects/TPictureView.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm {
class TDialogButtonBar;
class TPathEdit;
} // namespace qm

// The preview image on the browser's white panel: the picture at its own
// size from the corner, stretched over the whole widget, or with the widget
// taking the picture's size.
class TImagePreview : public QWidget
{
public:
    explicit TImagePreview(QWidget* parent = nullptr);

    const qm::TPicture& Picture() const { return m_picture; }
    void SetPicture(const qm::TPicture& Picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool Value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitToPicture();

    qm::TPicture m_picture;
    qm::TPictureView m_view;
    bool m_stretch = false;
    bool m_autoSize = false;
};

class TGImageBrowser : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40003;
    // The picture kinds the file list shows, matched without regard to case.
    static const QStringList& FileMask();
    // "Load Image File (BMP/WMF/...)", the kinds the picture reader takes.
    static QString Caption();
    // The preferences key of the folder the browser was last used in.
    static constexpr const char* FolderKey = "PictureFolder";

    explicit TGImageBrowser(QWidget* parent = nullptr);

    QLabel* PathLabel = nullptr;
    qm::TPathEdit* PathEdit = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QTreeWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QFrame* Panel1 = nullptr;
    TImagePreview* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* StretchCheckBox = nullptr;
    QCheckBox* AutoSizeCheckBox = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

    // The folder the lists show (absolute, clean).
    QString Directory() const { return m_directory; }
    // Shows Path in the folder tree and its picture files in the file list;
    // a folder that cannot be read leaves everything as it was.
    bool SetDirectory(const QString& Path);
    // The selected file's full name (or the file typed in the path line),
    // or empty when none is chosen.
    QString FileName() const;

    bool Stretch() const;
    bool AutoSize() const;
    // As a click on the box would, also for an unchanged value.
    void SetStretch(bool Value);
    void SetAutoSize(bool Value);

private:
    void FillDrives();
    void DriveComboBox1Change(int Index);
    void DirectoryListBox1Change(QTreeWidgetItem* Item);
    void FileListBox1Change();
    // Loads File into the preview; false (the user told) when it holds no picture.
    bool PreviewFile(const QString& File);
    bool TakeTypedFile(const QString& File);
    void StretchCheckBoxClick();
    void AutoSizeCheckBoxClick();
    void OKButtonClick();
    void CancelbuttonClick();

    QString m_directory;
    QString m_typedFile; // a file taken from the path line
};
