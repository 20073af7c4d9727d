#pragma once
// TGGraphicControl: the base of every label object. A windowless control on
// the design panel that is also streamable: its property table starts every
// object's record with Name, Tag, Left, Top, Width, Height, Cursor and Hint,
// and each object class chains its own table to it.
//
// Design coordinates: Left, Top, Width and Height are panel pixels at the
// object's Zoom. The truth is the object's bounds at 100 % (FullSizeBounds):
// SetZoom derives the on-screen bounds from them with half-even rounding, so
// zooming back and forth never moves or resizes anything. A change of the
// on-screen bounds at a zoom (a move or resize by the user) sets the 100 %
// value of each changed coordinate from the new on-screen one; FitBounds at a
// zoom other than 100 % only adjusts the view and leaves them. Every effective
// change of the bounds is reported once (BoundsChanged): the panel hears of
// the change and the selection frame is fitted again after the current
// operation. Nothing is reported while the stream reader sets properties.
//
// Object menu: built the first time it is shown or asked for (Menu), not at
// load, since a file may hold thousands of objects whose menus nobody opens.
// BuildObjectMenu adds the twelve common items; object classes call the base
// BuildObjectMenu first and append their own items after it.
// Whenever the menu opens, the "Locked" check mark is brought up to date and
// UpdatePopupMenu runs, so classes set their own check marks there without
// wiring anything. A menu command may destroy its own object (Cut, Delete):
// the menu then outlives the object until the event loop frees it.
//
// The selection frame asks the object through TGSelectable whether it may be
// selected or moved, and has it draw its selection marks.
//
// Changes: every command that changes the design (a setter, a menu item, a
// dialog's OK) changes the object first, held objects (font, pen, brush)
// included, and then reports it once through NotifyChanged. That report is
// all an object class does for undo: the panel gathers the reports of one
// command into one step, the main window's undo history records the whole
// design through the label-file writer at each step (writing again only the
// objects whose ChangeStamp moved, so a change that is never reported is
// never recorded either), and every menu item, connected through
// MenuCommand, runs as one step its caption names. Nothing else of a class
// is needed.

#include "document/TStreamable.h"
#include "platform/Canvas.h"
#include "platform/GraphicControl.h"
#include "surface/TGSelectable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class TGBasePanel;

namespace qm {
class TMergeRecord;
class TReport;
}

class TGGraphicControl : public qm::TGraphicControl, public qm::TStreamable, public TGSelectable
{
public:
    explicit TGGraphicControl(qm::TComponent* AOwner = nullptr);
    ~TGGraphicControl() override;

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The "Locked" item of ObjectMenu (its check mark); nullptr until the menu is built.
    QAction* LockedMenuItem = nullptr;
    // The zoom the current bounds are expressed in; 1.0 at creation. The
    // panel writes it directly for objects it places, loads or pastes.
    float Zoom = 1.0f;
    // The object's own context menu; empty until it is built (Menu).
    std::unique_ptr<QMenu> ObjectMenu;
    // The bounds last reported (Left, Top, Right, Bottom); all zero at creation.
    qm::TRect LastBounds;
    // The selection frame leaves a locked object where it is.
    bool Locked = false;

    bool Unselectable() const { return m_unselectable; }
    // Storing True also takes the object out of the selection.
    void SetUnselectable(bool Value);

    void SetZoom(float Value) override;
    // The bounds at zoom 100 %: the on-screen bounds at Zoom 1.0, else the
    // ones the on-screen bounds were derived from, with each coordinate the
    // user changed at this zoom taken back through the zoom.
    QRect FullSizeBounds() const;

    // Marks the object read; builds ObjectMenu again when it was built already.
    void Loaded() override;
    // ObjectMenu, built now if it has not been yet; nullptr until Loaded ran.
    QMenu* Menu();
    // Shows the object menu at ScreenPos, when there is one.
    void PopupObjectMenu(const QPoint& ScreenPos);
    // Runs Command whenever Item of the object menu (or one of its submenus)
    // is triggered, as one design step named by the item's caption: every
    // change the command reports, dialogs included, is recorded as that step
    // before the command returns. Every item that may change the design is
    // connected this way.
    void MenuCommand(QAction* Item, std::function<void()> Command);

    // Reports a change of the design to the panel, once the change is complete.
    void NotifyChanged();
    // Moves on whenever anything the object's record in a label file holds
    // may have changed: at every change report (held ones too, such as a
    // counter's caption derived at a paint), every change of the bounds
    // (while loading too) or of a held object (WatchHeldObjects), a change of
    // zoom, the end of a read, and a report of the panel's own while the
    // object is selected. The numbers come from
    // one counter for all objects, so an object made where a deleted one
    // lived never shows that one's number. The undo history writes an
    // object's record again only when its number has moved (TDesignRecords).
    std::uint64_t ChangeStamp() const { return m_changeStamp; }
    void MarkChanged();
    // Has every held object of the property table (font, pen, brush, ...,
    // and the ones they hold) move ChangeStamp on at each change, before
    // the handler the class gave it: a held object changed without a report
    // still changes the record. The panel calls it as it hooks the object;
    // calls after the first do nothing.
    void WatchHeldObjects();
    // Runs Steps with this object's change reports held back and tells
    // whether any came in. A command made of several setters holds them and
    // reports once when it is complete; a caption the object derives for
    // itself (a counter's number at a paint) is no change of the design.
    bool HoldReports(const std::function<void()>& Steps);
    // Asks the panel to fit the selection frame again after this operation.
    void PostReframe();
    // The design panel this object lives on, or nullptr.
    TGBasePanel* Panel() const;

    // Published as the stored cursor number (crDefault 0, crArrow -2, ...).
    int CursorValue() const { return m_cursorValue; }
    void SetCursorValue(int Value);
    int TagValue() const { return Tag; }
    void SetTagValue(int Value) { Tag = Value; }

    // The label object operations, in their fixed order. Apart from
    // BoundsChanged the base does nothing in each.
    // 1. After every effective change of the bounds (not while loading).
    virtual void BoundsChanged();
    // 2. The object menu is opening; Sender is ObjectMenu.
    virtual void UpdatePopupMenu(QMenu* Sender);
    // 3. The panel's "Font" command gives the selected objects its font,
    // and the colour when the user picked one (else each keeps its own).
    virtual void ApplyFont(const QFont& Font, std::optional<qm::TColor> Color);
    // 4. One label was printed: counters advance.
    virtual void NextLabel();
    // 5. A print or preview run starts: counters return to their start value.
    virtual void ResetCounter();
    // 6. Draws the object for the label whose top-left corner is X, Y inches
    // from the page's corner; the panel is at zoom 1.0 whenever this runs.
    virtual void PrintObject(qm::TReport& Report, double X, double Y);
    // 7. The panel's current record changed (TGBasePanel::SetMergeRecord):
    // whatever was laid out from the texts' fields is laid out again.
    virtual void MergeRecordChanged();
    // The object's texts that may hold merge fields (TMergeFields), as typed;
    // none here.
    virtual QStringList MergeTexts() const;
    // The record the object's fields show (its panel's), or nullptr: then
    // every text is drawn as typed.
    const qm::TMergeRecord* MergeRecord() const;

    // Top (Left) so that the object sits in the middle of the panel's height
    // (width), halves dropped; then the change report and a repaint.
    void CenterVertically();
    void CenterHorizontally();
    // An independent copy on the same panel, 25 pixels lower, on top of the
    // stacking order, selected instead of this object when this one was.
    // Returns the copy (nullptr when the copy could not be made).
    TGGraphicControl* Clone();

    // S without its leading and trailing spaces.
    static QString TrimBlanks(const QString& S);

    // TGSelectable
    bool IsUnselectable() const override { return m_unselectable; }
    bool IsLocked() const override { return Locked; }
    void DrawSelectionMarks(qm::TCanvas& PanelCanvas) override;

    // The pointer leaving the object restores the tool's cursor.
    void MouseLeave() override;

protected:
    // Adds the items to the empty ObjectMenu; classes call the base first.
    virtual void BuildObjectMenu();
    void DoBoundsChanged() override;
    // Bounds an object gives itself to fit what it shows (a text keeping its
    // height to its line): the selection frame follows, but the design is not
    // reported as changed, so a freshly opened file stays unchanged when its
    // objects settle at their first paint.
    void FitBounds(int ALeft, int ATop, int AWidth, int AHeight);

private:
    // The handlers of the object menu's items.
    void BringToFrontClick();
    void SendToBackClick();
    void CutClick();
    void CopyClick();
    void DeleteClick();
    void CloneClick();
    void LockedClick();
    void UnselectableClick();
    void CenterVerticallyClick();
    void CenterHorizontallyClick();
    void ObjectMenuPopup();
    // Runs a menu command inside its step named Name, noting that the menu
    // is busy while it runs.
    void RunMenuCommand(const QString& Name, const std::function<void()>& Command);

    bool m_unselectable = false;
    bool m_loaded = false;
    int m_cursorValue = 0;
    bool m_menuBusy = false;
    bool m_fittingItself = false;
    // The 100 % bounds and the on-screen bounds and zoom they were last shown
    // at; a coordinate that still shows its derived value keeps its 100 %
    // value, so rounding at one zoom never carries over to the next.
    QRect m_fullSize;
    QRect m_fullSizeShown;
    float m_fullSizeZoom = 0.0f;
    int m_reportsHeld = 0;
    bool m_reportCameIn = false;
    std::uint64_t m_changeStamp;
    bool m_watchingHeld = false;
};
