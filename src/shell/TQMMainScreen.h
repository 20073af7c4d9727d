#pragma once
// TQMMainScreen: the main window. It holds the one open document (the current
// layout, the file name, the changes flag and the design panel LabelPanel in
// its scroll box), the tool bar with the drawing tools, zoom and toggles, the
// button bar, the menus, the coordinate display and the preferences.
//
// The window is built in TQMMainScreen.cpp, its handlers live in
// TQMMainScreen_Commands.cpp and the preferences in
// TQMMainScreen_Preferences.cpp, the merge data (the data file, its record
// view on the design panel and the data file remembered for each label file)
// in TQMMainScreen_Merge.cpp. FormCreate runs from the constructor,
// FormActivate once at the first show, FormClose on every close.

#include "document/TFineTuning.h"
#include "document/TLabelLayout.h"
#include "shell/TUndoHistory.h"
#include "surface/PanelTypes.h"

#include <memory>
#include <QFontDialog>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class QAction;
class QButtonGroup;

class QLabel;
class QSpinBox;
class QTimer;
class QMenu;
class QScrollArea;
class QToolButton;
class TGBasePanel;
class TGQuillmarkPanel;

namespace qm {
class TComponent;
class TCsvReader;
class TIniFile;
class TMRUFileList;
class TSpinButton;
class TWhatsThis;
} // namespace qm

class TQMMainScreen : public QMainWindow
{
    Q_OBJECT
public:
    explicit TQMMainScreen(QString PreferencesFile = QString(), QWidget* parent = nullptr);
    ~TQMMainScreen() override;

    // Document state.
    qm::TLabelLayout CurrentLayout;
    QString CurrentFileName;
    bool ChangesMade = false;
    // The window is busy (starting, reading a file, zooming, restoring a
    // step): what the panel reports meanwhile is no change of the design.
    // Set only for a scope, through qm::TScopedValue.
    bool Busy = false;
    QString AppliedShape;

    // Printer fine-tuning, read from and written to the preferences.
    qm::TFineTuning FineTuning;

    // Layout bar.
    QLabel* TemplateType = nullptr;
    QLabel* CoordinateLeft = nullptr;
    QLabel* CoordinateTop = nullptr;
    // What the last command has to say (how many objects a save removed),
    // shown for a while.
    QLabel* StatusMessage = nullptr;
    void ShowStatusMessage(const QString& Text);

    // Tool bar.
    QToolButton* Pointerbutton = nullptr;
    // The button of a registered drawing tool (named as the tool's
    // ButtonName), built from the registry of object kinds; Pointerbutton for
    // psPointing, nullptr for a number without a tool.
    QToolButton* ToolButton(TLPanelState Tool) const;
    qm::TSpinButton* ZoomSpinner = nullptr;
    QLabel* ZoomCaption = nullptr;
    QToolButton* ZoomToFitButton = nullptr;
    // The record view beside the zoom: 0 ("Fields") shows the fields as
    // typed, 1..the number of records that record of the data file; shown
    // only while there is a data file.
    QLabel* RecordCaption = nullptr;
    QSpinBox* RecordSpinner = nullptr;
    QToolButton* ShowGrid = nullptr;
    QToolButton* SnapToGrid = nullptr;
    QToolButton* ShowArt = nullptr;

    // Design area.
    QScrollArea* ScrollBox1 = nullptr;
    TGQuillmarkPanel* LabelPanel = nullptr;

    // Button bar.
    QToolButton* SaveButton = nullptr;
    QToolButton* CancelButton = nullptr;
    QToolButton* PrintNow = nullptr;
    QToolButton* Helpbutton = nullptr;
    QToolButton* MouseHelpButton = nullptr;
    QToolButton* CloseButton = nullptr;

    // Menus.
    QMenu* FileMenu = nullptr;
    QAction* mnuNewFromTemplate = nullptr;
    QAction* mnuNewUserDefinedLayout = nullptr;
    QAction* Open1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuMergeData = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExportPdf = nullptr;
    QAction* PrinterFineTuning1 = nullptr;
    QAction* Exit1 = nullptr;
    // Undo and redo (Edit menu and the top of the panel menu).
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    // The design panel's clipboard commands and Select All, with shortcuts.
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuDeleteObjects = nullptr;
    QAction* mnuSelectAll = nullptr;
    // "Position and Size…" of the selection (also a double click on the
    // layout bar's Left and Top).
    QAction* mnuPositionSize = nullptr;
    QAction* mnuDefaultFont = nullptr;
    QAction* mnuChangeFromTemplate = nullptr;
    QAction* mnuChangeUserDefinedLayout = nullptr;
    // The Insert menu: an item for every drawing tool, built from the
    // registry of object kinds with the tool's caption and shortcut; it
    // chooses the tool as its button does.
    QMenu* InsertMenu = nullptr;
    QAction* InsertItem(TLPanelState Tool) const;
    // The View menu's zoom items: a step up (Ctrl+plus, with or without
    // Shift, and the keypad's), a step down (Ctrl+minus), 100 % (Ctrl+0) and
    // Zoom to Fit (Ctrl+Shift+F).
    QMenu* ViewMenu = nullptr;
    QAction* mnuZoomIn = nullptr;
    QAction* mnuZoomOut = nullptr;
    QAction* mnuZoomActualSize = nullptr;
    QAction* mnuZoomToFit = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;

    qm::TMRUFileList* MRU = nullptr;
    qm::TWhatsThis* WhatsThis() const { return m_whatsThis.get(); }
    const QString& PreferencesFile() const { return m_preferencesFile; }
    bool FirstActivationDone() const { return m_activated && !Busy; }

    // Operations used by the document commands and printing.
    void SetChangesMade(bool Value);
    void SetButtons();
    static constexpr int MaxLabelPixels = 4096; // a side of the panel at 100 %
    void SetLabelSizeFromInches(const QString& Shape, double LabelHeight, double LabelWidth);
    void DoDrawArt();
    void SetArtButton();
    void LoadDefaultTemplateValues();
    void SetDefaultFontCaption();
    void LoadPreferences();
    void SavePreferences();

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FormClose();
    void PointerButtonClick();
    // A drawing tool's button: the panel takes that tool.
    void DrawToolClick(TLPanelState Tool);
    void ShowGridClick();
    void SnapToGridClick();
    void ShowArtClick();
    void ZoomSpinnerUpClick();
    void ZoomSpinnerDownClick();
    // The zoom at 100 %, and the largest step that shows the whole label in
    // the design area without scrolling.
    void ZoomActualSizeClick();
    void ZoomToFitClick();
    void LabelPanelChangeEvent(TGBasePanel* Sender);
    void LabelPanelDroppedObjectEvent(QRect r);
    void LabelPanelMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void mnuDefaultFontClick();
    void HelpbuttonClick();
    void Contents1Click();
    void MouseHelpButtonClick();
    void About1Click();
    void Exit1Click();
    void CloseButtonClick();
    // Document commands (TQMMainScreen_Document.cpp).
    void mnuNewFromTemplateClick();
    void mnuNewUserDefinedLayoutClick();
    void Open1Click();
    void Delete1Click();
    void mnuSaveClick();
    void mnuSaveAsClick();
    void mnuChangeFromTemplateClick();
    void mnuChangeUserDefinedLayoutClick();
    void SaveButtonClick();
    void CancelButtonClick();
    void RecentFileClick(const QString& FileName);
    // Whether the command that asks may go on: true unless the user called
    // the command off at the question, or wanted the changes saved and the
    // save was cancelled or failed.
    bool CheckSaveNeeded();
    // Reads FileName as the whole design; a file that cannot be read leaves
    // an empty design with the default layout and says so.
    void OpenLabelFile(const QString& FileName);
    // Writes the design at zoom 100 % after removing the objects that show
    // nothing on the label (one step, its count in the status message);
    // throws the filer's error.
    void SaveLabelFile(const QString& FileName);
    // The Save As dialog and the save; true when the file was written.
    bool SaveAs();
    // The name Save As proposes: the current file's, else the first free
    // QM0001.QM, QM0002.QM, ... in the label folder.
    QString ProposedFileName() const;
    bool GetLayoutFromTemplate(bool ForNewLabel);
    bool GetUserDefinedLayout();
    // Opens a label file named from outside (command line, a second start):
    // after the save question, with the extension check.
    void OpenRequestedFile(const QString& FileName);
    // A label file dropped on the window: the first local *.qm file of
    // Files, empty when there is none. The drop opens it as OpenRequestedFile
    // does, once the drag has ended.
    static QString DroppedLabelFile(const QList<QUrl>& Files);
    // Opened at the first activation instead of the most recent file.
    QString StartupFile;
    // The file dialog or layout dialog of a running command (tests read them).
    QDialog* CommandDialog() const { return m_fileDialog ? m_fileDialog.data() : m_layoutDialog.data(); }
    // Merge data (TQMMainScreen_Merge.cpp). The data file merged with the
    // design (absolute; empty for none). Choosing one is no change of the
    // design: the label file does not hold it, the preferences remember it
    // for the label file (MergeDataSection), and undo leaves it alone.
    QString MergeDataFile;
    static const QString MergeDataSection;
    // The "Merge Data" dialog; OK makes its file the data file.
    void mnuMergeDataClick();
    // Makes FileName (empty: none) the data file: its records for the record
    // view, which goes back to the fields; with Remember, kept in the
    // preferences for the current label file (none is kept for a design
    // without a file name until Save As gives it one). A file that cannot be
    // read is said and leaves no data file; false then.
    bool SetMergeData(const QString& FileName, bool Remember);
    // The data file remembered for the label file just opened, merged
    // again; one message when it is gone or cannot be read.
    void RestoreMergeData();
    // The data file remembered for LabelFile in the preferences (empty: none).
    QString RememberedMergeData(const QString& LabelFile) const;
    void RecordSpinnerChange(int Value);
    // Printing (TQMMainScreen_Print.cpp).
    void mnuPrintClick();
    // The print dialog with "PDF file…" chosen.
    void mnuExportPdfClick();
    void PrintNowClick();
    void PrinterFineTuning1Click();
    // Returns true when the key was used and must not go further.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    bool FormKeyUp(int Key, Qt::KeyboardModifiers Shift);

    // Undo and redo (TQMMainScreen_Undo.cpp). Each step the panel reports is
    // recorded; New, Open, a recent file and Cancel start the history again.
    const TUndoHistory& UndoHistory() const { return m_undo; }
    void mnuUndoClick();
    void mnuRedoClick();
    void LabelPanelDesignStep(const QString& Name);
    // The design as it stands, as the label file would store it.
    TUndoHistory::TState CurrentDesign();
    // The history starts again from the design as it stands; Saved: that is
    // the design of the file as stored.
    void ResetUndo(bool Saved);
    // The design was written to its file.
    void MarkDesignSaved();

    // The font dialog of the default-font command (exists while it is open).
    QFontDialog* FontDialog() const { return m_fontDialog; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The print command; toPdf chooses "PDF file…" in its dialog.
    void OpenPrintDialog(bool toPdf);
    void buildWindow();
    void buildMenus();
    QWidget* buildLayoutBar();
    QWidget* buildToolBar();
    QWidget* buildButtonBar();
    void registerWhatsThis();
    void selectTool(int state, QToolButton* button);
    void fitScrollContent();
    // One zoom step up or down (the spinner and the keypad + and -), the
    // window busy while zoomBy changes the zoom.
    void stepZoom(bool up);
    void zoomBy(bool up);
    // Sets one of the zoom steps as stepZoom does.
    void setZoomStep(float zoom);
    // The label's size in pixels at 100 %.
    QSize fullLabelSize() const;
    // The once-only start work of FormActivate, run while the window is busy.
    void startWork();
    void newDocument(bool FromTemplate);
    void changeLayout(bool FromTemplate);
    QString chooseExistingLabelFile(const QString& Title);
    void OpenFile(const QString& FileName);
    bool trySaveLabelFile(const QString& FileName);
    void AddRecentFile(const QString& FileName);
    void saveRecentFiles();

    // Puts State back (undo, redo); rebuildDesign is the part run while the
    // window is busy.
    void restoreDesign(const TUndoHistory::TState& State);
    void rebuildDesign(const TUndoHistory::TState& State);
    void updateUndoItems();
    // Once the current event is over, has the history write the records of
    // every object that changed without a step (an undo rebuilt them all, a
    // zoom moved them all), so that the next step writes only its own.
    void keepUndoRecordsLater();
    // Keeps DataFile (empty: forgets any) as the data file of LabelFile.
    void rememberMergeData(const QString& LabelFile, const QString& DataFile);
    // The record spinner's range, state and caption for the data file.
    void updateRecordView();

    TUndoHistory m_undo;
    QTimer* m_statusTimer = nullptr;
    QString m_preferencesFile;
    std::unique_ptr<qm::TComponent> m_components; // owns the label objects
    std::unique_ptr<qm::TWhatsThis> m_whatsThis;
    // The data file's reader for the record view (open while there is one).
    std::unique_ptr<qm::TCsvReader> m_mergeReader;
    qint64 m_mergeRecords = 0;
    QButtonGroup* m_toolGroup = nullptr;
    QWidget* m_scrollContent = nullptr;
    QPointer<QFontDialog> m_fontDialog;
    QPointer<QDialog> m_fileDialog;
    QPointer<QDialog> m_layoutDialog;
    bool m_activated = false;
    bool m_activationPosted = false;
    bool m_keepRecordsPosted = false;
    // The keypad + or - whose press reached FormKeyDown: its release zooms.
    // A press taken as a shortcut (Ctrl and the key) never comes here, so
    // its release, whichever key is let go first, zooms no further.
    int m_keypadZoomKey = 0;
};
