#pragma once
// TGQuillmarkPanel: the design panel with the current tool (PanelState). A
// drag in a drawing tool ends in DropObject, which widens a small drag to
// the least drop size and builds the tool's object in the fixed sequence:
// create it (owned by the panel's owner, with the properties that come
// before Loaded), Loaded, the first properties after Loaded, PlaceObject,
// the editing step. The object classes live in higher layers and register
// their tools at start-up in the registry of object kinds (ObjectKinds.h),
// which gives the panel its tools, their hooks and step names, so this layer
// never includes them; a tool without a Create hook creates nothing.
//
// Files dropped on the panel: a tool whose factory takes files (its
// FilePatterns and CreateFromFile) makes an object of each file it takes,
// with its corner at the drop point, all of them one step. The drag is
// refused where no tool takes any of its files, without a message: the
// window under the panel may take them (a label file), or nothing does.

#include "surface/TGBasePanel.h"

#include <functional>
#include <QList>
#include <QStringList>
#include <QUrl>

class TGQuillmarkPanel : public TGBasePanel
{
    Q_OBJECT
public:
    // The class-specific steps of one drawing tool; only Create is required.
    struct TToolFactory
    {
        // A new object owned by Owner, with the properties set before Loaded
        // (the shape of a rectangle, the line style of a line).
        std::function<TGGraphicControl*(qm::TComponent* Owner)> Create;
        // What the drag decides, before Loaded (a line's direction): Drag is
        // the band as dragged (0 x 0 for a click or Enter), Placed the size
        // the object is given.
        std::function<void(TGGraphicControl& Object, QSize Drag, QSize Placed)> Dragged;
        // The first properties set after Loaded (a caption, the panel's Font).
        std::function<void(TGQuillmarkPanel& Panel, TGGraphicControl& Object)> Prepare;
        // The editing step once the object is placed (a dialog).
        std::function<void(TGQuillmarkPanel& Panel, TGGraphicControl& Object)> Edit;
        // The file names the tool takes when dropped ("*.png", matched
        // without regard to case) and the object made from one: owned by
        // Owner, sized at zoom 100 %, or nullptr when the file holds nothing
        // the tool can show (read errors included; nothing is shown then).
        QStringList FilePatterns;
        std::function<TGGraphicControl*(qm::TComponent* Owner, const QString& FileName)>
            CreateFromFile;
    };

    explicit TGQuillmarkPanel(qm::TComponent* Owner, QWidget* parent = nullptr);

    TLPanelState PanelState() const { return FPanelState; }
    void SetPanelState(TLPanelState Value);

    // Rect: Left, Top, Right - Left, Bottom - Top. A width under 25 becomes
    // 50 and a height under 15 becomes 15.
    void DropObject(const QRect& Rect) override;
    // The rectangle DropObject gives the object of a drag of Rect.
    static QRect DropRect(const QRect& Rect);
    // Enter in a drawing tool: a new object of the tool's default size (that
    // of a click) at the panel's centre, or 15 pixels further down and right
    // when an object's corner is there already (and so on, starting again
    // at the top left once the label's edge is reached), made as a click
    // makes it: DropObject, then DroppedObjectEvent. False in the pointer
    // tool, where nothing is made.
    bool PlaceNewObject();

    // The local files of Files that a tool takes, by name.
    static QStringList DroppableFiles(const QList<QUrl>& Files);
    // Makes an object of each of FileNames that a tool takes, its corner at
    // At (panel coordinates) and each next one a little further down and
    // right, at its own size at the current zoom, made smaller to fit on
    // the label; all of them one step. The number made.
    int DropFiles(const QStringList& FileNames, QPoint At);

    // Sets (or with an empty Create removes) the hooks of a drawing tool in
    // the registry of object kinds.
    static void RegisterToolFactory(TLPanelState State, TToolFactory Factory);
    static bool HasToolFactory(TLPanelState State);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TLPanelState FPanelState = psPointing;
};
