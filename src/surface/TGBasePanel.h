#pragma once
// TGBasePanel: the design panel, the surface on which one label is designed.
// It is one widget sized to the label at the current zoom; its windowless
// children are the label objects and one selection frame (SelectionFrame).
//
// How the parts meet:
// - Painting (TGBasePanel_Paint.cpp): the backing image of TControlHost gets
//   the label background (white, shape, artwork, outline, grid); the objects
//   paint over it and the frame draws the selection marks on top.
//   DrawXorFrame draws rubber bands and drag outlines straight into the image.
// - Zoom: SetZoom shows the panel and every label object at the new zoom,
//   each derived from its size and bounds at 100 %, so zooming back gives
//   them exactly; ZoomChanging keeps the resulting change reports from
//   firing LabelChangedEvent.
// - Changes: every command that changes the design reports once it is
//   complete, through the object's NotifyChanged or NotifyLabelChanged here;
//   bounds changes also post a re-frame request (PostReframe), run once from
//   the event loop. The reports of one command make one step
//   (DesignStepEvent), which the main window's undo history records: every
//   command opens a TDesignStep where it runs, and its step is recorded
//   before the command returns. Only what has no command (a drag, a run of
//   nudges) is gathered until control is back in the event loop. Nothing is
//   reported while the zoom changes or while Restoring is set; both are set
//   for a scope only.
// - Input (TGBasePanel_Mouse.cpp): presses inside the frame go to the frame,
//   on an object to that object, elsewhere to the panel's own handling
//   (PanelMouseDown and so on), which runs the rubber band and then raises
//   OnMouseDown, OnMouseMove and OnMouseUp in panel coordinates. The panel
//   attaches its handlers to every label object (HookObject) and to the
//   frame: ObjectMouseDown selects by click and shift-click, FrameMouseDown
//   deselects by shift-click, and what the objects and the frame do not use
//   they hand on to the panel's own handling in panel coordinates. A press on
//   an unselectable object, or any press in a drawing tool, acts as a press
//   on the empty panel. Keys reach PanelKeyDown, directly or through the frame.
// - Objects (TGBasePanel_Objects.cpp): placing and naming new objects, the
//   clean-up operations the document commands call, the printing loops and
//   the clipboard commands through the transfer file ClipboardFile, which is
//   written and read at zoom 100 % like a label file.
// - Commands (TGBasePanel_Commands.cpp): the panel menu, built here and used
//   as the selection frame's menu too, with its stacking, align, centre,
//   lock, selectability, select-all and font commands, and the clipboard
//   keys of PanelKeyDown. The main window's Edit menu calls the same
//   commands.
//
// Label objects are owned by Owner() (the form's component owner) and have the
// panel as their parent; the frame, the pictures and the panel menu are owned
// by the panel.

#include "document/TLabelLayout.h"
#include "document/TMergeRecord.h"
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "surface/PanelTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QFont>
#include <QImage>
#include <QRect>
#include <vector>

class QAction;
class QFontDialog;
class QMenu;
class TGGraphicControl;
class TGHandle;

namespace qm {
class TReport;
}

// The panel's outline for a layout's label shape (qm::LabelShapeOf reads
// the layout's code).
TLabelShapeType PanelShape(qm::TLabelShape Shape);

// The clipboard commands of the panel and of an object's own menu.
enum class TClipboardOp
{
    Cut,
    Copy,
    Paste,
    Delete
};

// The edges the panel menu's Align items line the selection up on.
enum class TAlignEdge
{
    Left,
    Right,
    Tops,
    Bottoms
};

class TGBasePanel : public qm::TControlHost
{
    Q_OBJECT
public:
    // Owner owns the label objects placed on the panel; with nullptr the panel
    // keeps an owner of its own.
    explicit TGBasePanel(qm::TComponent* Owner, QWidget* parent = nullptr);
    ~TGBasePanel() override;

    qm::TComponent* Owner() const { return m_owner; }
    TGHandle* SelectionFrame() const { return m_selectionFrame.get(); }
    // The context menu of the empty panel and of the selection frame.
    QMenu* PanelMenu() const { return m_panelMenu.get(); }
    // The panel menu's items whose enabled state the panel sets when the
    // menu opens, or whose action other menus share.
    struct TPanelMenuItems
    {
        QAction* BringToFront = nullptr;
        QAction* SendToBack = nullptr;
        QAction* Cut = nullptr;
        QAction* Copy = nullptr;
        QAction* Paste = nullptr;
        QAction* Delete = nullptr;
        QAction* AlignLeft = nullptr;
        QAction* AlignRight = nullptr;
        QAction* AlignTops = nullptr;
        QAction* AlignBottoms = nullptr;
        QAction* CenterVertically = nullptr;
        QAction* CenterHorizontally = nullptr;
        QAction* LockAll = nullptr;
        QAction* UnlockAll = nullptr;
        QAction* MarkAllSelectable = nullptr;
        QAction* MarkAllUnselectable = nullptr;
        QAction* SelectAll = nullptr;
        QAction* Font = nullptr;
    };
    const TPanelMenuItems& MenuItems() const { return m_items; }

    float Zoom() const { return FZoom; }
    void SetZoom(float Value);
    bool ZoomChanging() const { return FZoomChanging; }
    bool Pointing() const { return FPointing; }

    TLabelShapeType Shape() const { return FShape; }
    void SetShape(TLabelShapeType Value);
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool SnapToGrid() const { return FSnapToGrid; }
    void SetSnapToGrid(bool Value);
    TGridSize GridSize() const { return FGridSize; }
    void SetGridSize(TGridSize Value);
    bool DrawOutline() const { return FDrawOutline; }
    void SetDrawOutline(bool Value);
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value); // copies; an empty image clears it
    const QImage& ColorPicture() const { return FColorPicture; }
    void SetColorPicture(const QImage& Value);
    // The default font of new text objects.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value) { FFont = Value; }

    const QString& ClipboardFile() const { return FClipboardFile; }
    const QString& SpareTempFile() const { return FSpareTempFile; }
    // The design panel removes the clipboard and spare files when it goes.
    // Every panel names the same two files in the user's folder, so panels
    // that only read or print a design (the print dialog's, qmtool's) clear
    // this and leave the user's design clipboard alone.
    bool RemovesTransferFiles = true;

    // Geometry in the parent's coordinates (the label at the current zoom).
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Plain state.
    bool Printing = false;       // set by the print run for its duration
    bool PreviewMode = false;    // set while a preview is prepared
    qm::TRect RubberBand;        // the band dragged out on the empty panel
    bool RubberBanding = false;

    // Fires LabelChangedEvent unless the zoom is being changed or the design
    // is being restored, and gathers the report into the current step. A
    // report of the panel's own (a command on the selection, objects added,
    // removed or restacked, the layout) also marks every selected object
    // changed (MarkChanged), since the panel's commands act on the selection.
    void NotifyLabelChanged();
    // The same for an object's report (its NotifyChanged), which marked the
    // object itself.
    void NotifyObjectChanged();

    // One command, one step: the reports made while the outermost
    // TDesignStep lives fire DesignStepEvent once, with its name, when it
    // ends, on every way out of the command (none fires when nothing was
    // reported). Every command that may change the design opens one: the
    // menus' items, the dialogs' OK, the drawing tools, the clipboard, the
    // layout; pending messages and dialogs on the way stay inside the step.
    class TDesignStep
    {
    public:
        TDesignStep(TGBasePanel* Panel, const QString& Name);
        ~TDesignStep();
        TDesignStep(const TDesignStep&) = delete;
        TDesignStep& operator=(const TDesignStep&) = delete;

    private:
        TGBasePanel* m_panel;
    };
    // Names the step being gathered from the event loop unless it has a name
    // already (the frame's "Move", "Size" and "Nudge", which are no commands).
    // A name no change follows is forgotten at the next press or key on the
    // panel.
    void NameStep(const QString& Name);
    // Forgets a gathered step without firing (a document was replaced).
    void DiscardStep();
    // Set while an undo or redo rebuilds the design, for that scope only
    // (qm::TScopedValue or the history's own guard): nothing is reported.
    bool Restoring = false;
    // A step of the design is complete; Name is the command's ("Move",
    // "Align Left", "Paste", ...; "Change" when none was given).
    std::function<void(const QString& Name)> DesignStepEvent;
    // Queues one call of SelectionFrame()->Reframe(); requests made before it
    // runs are merged into it.
    void PostReframe();
    // XOR outline of (Left, Top)-(Right, Bottom), white dotted pen, hollow;
    // drawing the same rectangle again restores the pixels.
    void DrawXorFrame(const qm::TRect& Rect);
    void DrawXorFrame(const QRect& Rect) { DrawXorFrame(qm::TRect::FromQRect(Rect)); }

    // The panel's key handling: Ctrl+C copies, Ctrl+V pastes, Ctrl+X cuts,
    // Delete (with any modifiers) deletes, then OnKeyDown. A key reaches it
    // once: from the panel's own key handling or the focused selection frame
    // when the panel has the focus, else from the main window.
    virtual void PanelKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // The panel's own mouse handling, in panel coordinates; objects and the
    // frame forward to it what they do not use. A press starts the rubber
    // band (left button) or opens the panel menu (any other); the release
    // selects what the band touches (pointer tool) or drops a new object.
    virtual void PanelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void PanelMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                                int Y);
    virtual void PanelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // The panel's own operations, in their fixed order.
    // Creates the object of the current drawing tool for a finished drag
    // (Rect: Left, Top, Right - Left, Bottom - Top); nothing here.
    virtual void DropObject(const QRect& Rect);
    // The press handler of every label object (X, Y in its coordinates).
    virtual void ObjectMouseDown(qm::TGraphicControl* Sender, Qt::MouseButton Button,
                                 Qt::KeyboardModifiers Shift, int X, int Y);
    // Called by an object's Clone after the copy was made; nothing here.
    virtual void AfterClone();
    // Every label object prints itself, in child order, at the label origin
    // X, Y (inches from the page's corner).
    virtual void PrintLabel(qm::TReport& Report, double X, double Y);
    // Moves objects below or right of the label back inside (after a change
    // of layout): Top at most Height - 10, Left at most Width - 20.
    virtual void PullObjectsInside();
    // Destroys the objects that show nothing on the label before a save:
    // those wholly outside it and those without width or height. The
    // removal is one step ("Remove Objects Outside the Label"); the
    // selection is cleared only when something goes. Returns how many went.
    virtual int PurgeObjects();

    // The handlers attached to the frame and the objects.
    void FrameMouseDown(qm::TGraphicControl* Sender, Qt::MouseButton Button,
                        Qt::KeyboardModifiers Shift, int X, int Y);
    void ObjectMouseMove(qm::TGraphicControl* Sender, Qt::MouseButtons Buttons,
                         Qt::KeyboardModifiers Shift, int X, int Y);
    void ObjectMouseUp(qm::TGraphicControl* Sender, Qt::MouseButton Button,
                       Qt::KeyboardModifiers Shift, int X, int Y);
    void ObjectDblClick(qm::TGraphicControl* Sender);
    // Selects every child the rectangle overlaps (with Shift down: toggles
    // them in the current selection).
    void SelectInRect(const qm::TRect& Rect);

    // Inserts a newly created object: named Special1, Special2, ..., given
    // Rect (Left, Top, Width, Height; at least 10 x 15), hooked, at the
    // panel's zoom, not selected; then the change report.
    void PlaceObject(TGGraphicControl* Object, const QRect& Rect);
    // Prefix followed by the smallest N in 1..1000 that names no component
    // of Owner(); empty when all are taken.
    QString UniqueObjectName(const QString& Prefix) const;
    // Attaches the panel's mouse handlers to a child (never to the frame).
    void HookObject(qm::TGraphicControl* Object);
    // HookObject for every child, last first, and the panel's zoom for every
    // label object; run after objects were read from a file or pasted.
    void RehookObjects();
    // Clears the selection and destroys every label object, last child first.
    void ClearObjects();
    // Every label object, in child order: ResetCounter before a print or
    // preview run, NextLabel after each printed label.
    void ResetCounters();
    void AdvanceCounters();
    // The label objects in child order (bottom of the stacking order first).
    std::vector<TGGraphicControl*> LabelObjects() const;

    // The record whose values the objects' merge fields show (TMergeFields),
    // or nullptr: every text as typed. The design panel's record view sets
    // it to show a record; a merged print run sets it for each label and
    // puts back what it found. The panel keeps a copy of Record; setting it
    // tells every label object (MergeRecordChanged) and repaints.
    const qm::TMergeRecord* MergeRecord() const;
    void SetMergeRecord(const qm::TMergeRecord* Record);

    // Cut, copy, paste or delete applied to the selection, through
    // ClipboardFile. Every paste is taken, and each further paste of the
    // same clipboard lands 15 pixels (at 100 %) further down and right than
    // the one before; a copy or cut starts again from 15. The pasted objects
    // become the selection.
    void ClipboardCommand(TClipboardOp Op);
    // Whether Op has anything to act on: cut, copy and delete a selection,
    // paste the clipboard file. The menus offer the commands only then.
    bool ClipboardCommandApplies(TClipboardOp Op) const;
    // The same from one object's own menu: a selected object stands for the
    // whole selection; otherwise only Object is copied, cut or deleted.
    void ObjectClipboardCommand(TGGraphicControl* Object, TClipboardOp Op);

    // The panel menu's commands on the selection (TGBasePanel_Commands.cpp).
    // Stacking and aligning do nothing without a selection; Send To Back
    // clears it afterwards. Locked objects take part in all of them.
    void BringSelectionToFront();
    void SendSelectionToBack();
    // Every selected object's edge on the outermost one; the search for the
    // smallest Left (Top) starts from the panel's Width (Height) and the one
    // for the largest right (bottom) edge from 0.
    void AlignSelection(TAlignEdge Edge);
    // Each selected object centres itself on the panel.
    void CenterSelection(bool Vertically);
    // Every label object's Locked or Unselectable flag; marking them
    // unselectable also empties the selection.
    void SetAllLocked(bool Value);
    void SetAllUnselectable(bool Value);
    // Clears the selection and adds every label object in child order; the
    // frame refuses the unselectable ones.
    void SelectAll();
    // Makes Object the whole selection, as a command does (not a press: the
    // frame arms no drag and keeps no mouse).
    void SelectOnly(TGGraphicControl* Object);
    // The font dialog on Font(); OK gives every selected object the font
    // chosen (ApplyFont), Cancel changes nothing.
    void FontCommand();
    // The font dialog of FontCommand while it is open (tests answer it).
    QFontDialog* FontDialog() const;
    // "Position and Size…": the dialog (TPositionSize) on the selection's
    // common rectangle at 100 %; OK moves and sizes the selection through
    // the frame's rules (TGHandle::PlaceSelection) as one step. From an
    // object's menu (Object given) on an object that is not selected, that
    // object becomes the selection first. Nothing happens without a selection.
    void PositionSizeCommand(TGGraphicControl* Object = nullptr);
    // The preferences file the dialogs of the panel keep their choices in
    // (the Position and Size unit); the user's own when empty.
    QString PreferencesFile;

    std::function<void(TGBasePanel* Sender)> LabelChangedEvent;
    // After a drawing tool's drop; r is the band (Left, Top, Right - Left,
    // Bottom - Top) before the size correction.
    std::function<void(QRect r)> DroppedObjectEvent;
    std::function<void(TGBasePanel* Sender)> OnDblClick;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseDown;
    std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseUp;
    std::function<void(int Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

protected:
    void SetPointing(bool Value) { FPointing = Value; }

    void PaintBackground(qm::TCanvas& Canvas) override;
    qm::TGraphicControl* HitTest(QPoint P) override;
    void HostMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void HostMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                       int Y) override;
    void HostMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void HostDblClick() override;
    void HostKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void ControlRemoved(qm::TGraphicControl* Control) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Pushes the label shape, covering (0, 0)-(Width + 1, Height + 1), as a clip.
    void PushShapeClip(qm::TCanvas& Canvas) const;
    const QImage& GridImage();
    void PopupPanelMenu(const QPoint& ScreenPos);
    // Fires DesignStepEvent for the gathered reports, if any.
    void FinishStep();

    // Builds the panel menu and its items (construction only).
    void BuildPanelMenu();
    // Sets the items' enabled states as the menu opens.
    void PanelMenuPopup();
    // Reads ClipboardFile into the panel at zoom 100 %, moved for the
    // pastes of it so far, and returns the objects read; a file that fails
    // to read leaves none of its objects behind.
    std::vector<TGGraphicControl*> ReadClipboardFile();
    // ClipboardFile's identity, size and time, to tell when another window
    // (or another run of the program) wrote it; empty when there is none.
    QByteArray ClipboardStamp() const;
    // The panel wrote ClipboardFile: its pastes start again.
    void ClipboardWritten();
    // Takes Object out of the selection and destroys it.
    void DestroyObject(qm::TGraphicControl* Object);
    void DeleteSelection();

    std::unique_ptr<qm::TComponent> m_ownOwner; // only when no owner was given
    qm::TComponent* m_owner = nullptr;
    std::unique_ptr<QMenu> m_panelMenu;
    TPanelMenuItems m_items;
    QFontDialog* m_fontDialog = nullptr;
    std::unique_ptr<TGHandle> m_selectionFrame;
    bool m_reframePending = false;
    int m_stepDepth = 0;
    bool m_stepPending = false;
    bool m_stepPosted = false;
    QString m_stepName;
    QImage m_gridImage;

    float FZoom = 1.0f;
    bool FZoomChanging = false;
    // The size at 100 % and the size it was last shown at.
    QSize m_fullSize;
    QSize m_fullSizeShown;
    bool FPointing = true;
    QImage FPicture;
    QImage FColorPicture;
    TLabelShapeType FShape = lsRoundRect;
    TGridSize FGridSize = gs4x4;
    bool FShowGrid = false;
    bool FSnapToGrid = false;
    bool FDrawOutline = false;
    QFont FFont;
    QString FClipboardFile;
    QString FSpareTempFile;
    // Pastes of the clipboard since it was last written by this panel, and
    // its stamp then.
    int m_pastes = 0;
    QByteArray m_pasteSource;
    std::optional<qm::TMergeRecord> m_mergeRecord;
};
