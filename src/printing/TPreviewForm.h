#pragma once
// TPreviewForm: the preview window of a preview run ("Label Preview"). It
// shows the pages the run recorded, one at a time, through the report kit's
// file preview (FilePreview1) inside ScrollBox1, with the zoom and page
// buttons of the bottom bar Panel2.
//
// The preview starts at the first activation (FormActivate): the window's
// stored size and position come back from the preferences, the first page
// shows and InitialZoom applies (1 the whole page, 2 the page width, else
// that many percent). The caption follows every page and zoom change:
// "Preview Page n of m ( z% )". A left click on the page (or beside it)
// zooms in, any other button zooms out; the up and down arrow keys scroll
// the view wherever the focus is. Closing stores the placement again and
// finishes the preview.

#include <memory>
#include <QDialog>
#include <QString>

class QFrame;
class QPushButton;
class QScrollArea;

namespace qm {
class TFilePreview;
class TWhatsThis;
struct TPageStream;
} // namespace qm

class TPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget* parent = nullptr);
    ~TPreviewForm() override;

    bool FirstActivation = true;
    int InitialZoom = 1;
    // The preferences file that keeps the window's placement.
    QString PreferencesFile;

    QScrollArea* ScrollBox1 = nullptr;
    qm::TFilePreview* FilePreview1 = nullptr; // owned by ScrollBox1
    QFrame* Panel2 = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* sbZoomIn = nullptr;
    QPushButton* sbZoomOut = nullptr;
    QPushButton* sbZoomPageWidth = nullptr;
    QPushButton* sbZoomPage = nullptr;
    QPushButton* zbZoom100 = nullptr;
    QPushButton* sbFirstPage = nullptr;
    QPushButton* sbPrevPage = nullptr;
    QPushButton* sbNextPage = nullptr;
    QPushButton* sbLastPAge = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;
    qm::TWhatsThis* WhatsThis() const { return m_whatsThis.get(); }

    // The pages to show (shared with the run that recorded them).
    void SetStream(std::shared_ptr<const qm::TPageStream> Stream);

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FormClose();
    // Returns true when the key was used.
    bool FormKeyDown(int Key);
    void ScrollBox1MouseDown(Qt::MouseButton Button);
    void FilePreview1PageChange();
    void FilePreview1ZoomChange();
    void CloseButtonClick();
    void SBZoomInClick();
    void SBZoomOutClick();
    void SBZoomPageWidthClick();
    void SBZoomPageClick();
    void zbZoom100Click();
    void sbFirstPageClick();
    void SBPrevPageClick();
    void SBNextPageClick();
    void sbLastPageClick();
    void HelpButtonClick();
    void MouseHelpButtonClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void registerWhatsThis();
    // Key and mouse handling for every control of the window.
    void watchChildren();

    std::unique_ptr<qm::TWhatsThis> m_whatsThis;
    bool m_closed = false;
};
