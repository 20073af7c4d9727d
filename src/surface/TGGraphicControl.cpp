#include "surface/TGGraphicControl.h"

#include "document/IdentTables.h"
#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "document/TGLabelObjectFiler.h"
#include "document/THeldObject.h"
#include "platform/Messages.h"
#include "platform/Mnemonics.h"
#include "platform/Rounding.h"
#include "platform/ScopedValue.h"
#include "surface/TGBasePanel.h"
#include "surface/TGHandle.h"

#include <QAction>
#include <atomic>
#include <QMenu>

namespace {

// The cursor a stored cursor number shows on the design panel.
qm::TCursorId CursorIdFor(int value)
{
    switch (value) {
    case qm::crArrow:
        return qm::TCursorId::Arrow;
    case -3: // crCross
        return qm::TCursorId::Cross;
    case -6: // crSizeNESW
        return qm::TCursorId::SizeNESW;
    case -7: // crSizeNS
        return qm::TCursorId::SizeNS;
    case -8: // crSizeNWSE
        return qm::TCursorId::SizeNWSE;
    case -9: // crSizeWE
        return qm::TCursorId::SizeWE;
    case -11: // crHourGlass
        return qm::TCursorId::Wait;
    case -12: // crDrag
        return qm::TCursorId::Drag;
    case -13: // crNoDrop
        return qm::TCursorId::NoDrop;
    default:
        return qm::TCursorId::Default;
    }
}

std::uint64_t NextChangeStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

TGGraphicControl::TGGraphicControl(qm::TComponent* AOwner)
    : qm::TGraphicControl(AOwner), m_changeStamp(NextChangeStamp())
{
}

TGGraphicControl::~TGGraphicControl()
{
    // A menu command that destroys its own object (Cut, Delete) is still
    // running inside the menu: the menu goes once control is back in the loop.
    if (ObjectMenu && m_menuBusy)
        ObjectMenu.release()->deleteLater();
}

const qm::TClassInfo& TGGraphicControl::StaticClassInfo()
{
    using P = qm::TProps<TGGraphicControl>;
    // Left, Top, Width and Height have no declared default: they are always
    // written. The base class creates nothing itself (no factory).
    static const qm::TClassInfo info(
        QStringLiteral("TGGraphicControl"), nullptr,
        {
            P::ComponentName(),
            P::Integer("Tag", &TGGraphicControl::TagValue, &TGGraphicControl::SetTagValue)
                .Default(0),
            P::Integer("Left", &TGGraphicControl::Left, &TGGraphicControl::SetLeft),
            P::Integer("Top", &TGGraphicControl::Top, &TGGraphicControl::SetTop),
            P::Integer("Width", &TGGraphicControl::Width, &TGGraphicControl::SetWidth),
            P::Integer("Height", &TGGraphicControl::Height, &TGGraphicControl::SetHeight),
            P::Cursor("Cursor", &TGGraphicControl::CursorValue, &TGGraphicControl::SetCursorValue)
                .Default(qm::crDefault),
            P::Text("Hint", &TGGraphicControl::Hint, &TGGraphicControl::SetHint),
        });
    return info;
}

void TGGraphicControl::SetCursorValue(int Value)
{
    m_cursorValue = Value;
    SetCursor(CursorIdFor(Value));
}

TGBasePanel* TGGraphicControl::Panel() const
{
    return dynamic_cast<TGBasePanel*>(Parent());
}

void TGGraphicControl::SetUnselectable(bool Value)
{
    if (Value == m_unselectable)
        return;
    m_unselectable = Value;
    if (Value)
        if (TGBasePanel* panel = Panel())
            panel->SelectionFrame()->Remove(this);
}

QRect TGGraphicControl::FullSizeBounds() const
{
    const QRect shown = BoundsRect();
    if (Zoom == 1.0f || !(Zoom > 0.0f))
        return shown;
    const bool known = m_fullSizeZoom == Zoom;
    auto full = [this, known](int now, int wasShown, int wasFull) {
        return known && now == wasShown ? wasFull
                                        : static_cast<int>(qm::Round(double(now) / double(Zoom)));
    };
    return QRect(full(shown.x(), m_fullSizeShown.x(), m_fullSize.x()),
                 full(shown.y(), m_fullSizeShown.y(), m_fullSize.y()),
                 full(shown.width(), m_fullSizeShown.width(), m_fullSize.width()),
                 full(shown.height(), m_fullSizeShown.height(), m_fullSize.height()));
}

void TGGraphicControl::SetZoom(float Value)
{
    if (Value == Zoom)
        return;
    const QRect full = FullSizeBounds();
    auto scaled = [Value](int v) { return static_cast<int>(qm::Round(double(v) * double(Value))); };
    // Zoom changes first, so that the bounds hook sees the new zoom.
    Zoom = Value;
    MarkChanged();
    SetBounds(scaled(full.x()), scaled(full.y()), scaled(full.width()), scaled(full.height()));
    m_fullSize = full;
    m_fullSizeShown = BoundsRect();
    m_fullSizeZoom = Value;
}

void TGGraphicControl::MarkChanged()
{
    m_changeStamp = NextChangeStamp();
}

void TGGraphicControl::WatchHeldObjects()
{
    if (m_watchingHeld)
        return;
    m_watchingHeld = true;
    // Held objects hold others in turn (a brush its bitmap); a few levels are
    // all there are.
    std::function<void(const qm::TPersistent&, int)> watch = [&](const qm::TPersistent& Holder,
                                                                 int Depth) {
        for (const qm::TPropInfo* p : Holder.ClassInfo().Properties()) {
            if (p->Kind != qm::TPropKind::Object || !p->GetObject)
                continue;
            auto* held = dynamic_cast<qm::THeldObject*>(p->GetObject(Holder));
            if (!held)
                continue;
            held->OnChange = [this, classHandler = std::move(held->OnChange)]() {
                MarkChanged();
                if (classHandler)
                    classHandler();
            };
            if (Depth < 4)
                watch(*held, Depth + 1);
        }
    };
    watch(*this, 0);
}

void TGGraphicControl::NotifyChanged()
{
    // A held report is no step of the design, but the record has changed.
    MarkChanged();
    if (m_reportsHeld > 0) {
        m_reportCameIn = true;
        return;
    }
    if (TGBasePanel* panel = Panel())
        panel->NotifyObjectChanged();
}

bool TGGraphicControl::HoldReports(const std::function<void()>& Steps)
{
    const bool outer = m_reportsHeld == 0;
    const bool before = m_reportCameIn;
    m_reportCameIn = false;
    ++m_reportsHeld;
    try {
        Steps();
    } catch (...) {
        --m_reportsHeld;
        m_reportCameIn = outer ? false : before;
        throw;
    }
    --m_reportsHeld;
    const bool cameIn = m_reportCameIn;
    // An inner hold hands what it saw on to the outer one.
    m_reportCameIn = outer ? false : (before || cameIn);
    return cameIn;
}

void TGGraphicControl::PostReframe()
{
    if (TGBasePanel* panel = Panel())
        panel->PostReframe();
}

void TGGraphicControl::DoBoundsChanged()
{
    MarkChanged();
    // While the stream reader sets the bounds the object reports nothing.
    if (!Loading())
        BoundsChanged();
}

void TGGraphicControl::BoundsChanged()
{
    const qm::TClampedBox box = qm::ClampBox(Left(), Top(), Width(), Height());
    const qm::TRect now{box.Left, box.Top, box.Right, box.Bottom};
    if (LastBounds == qm::TRect{})
        LastBounds = now; // the first report after creation only records the bounds
    if (now == LastBounds)
        return;
    if (!m_fittingItself)
        NotifyChanged();
    LastBounds = now;
    PostReframe();
}

void TGGraphicControl::FitBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // At a zoom other than 100 % the fit belongs to the view: what the object
    // holds at 100 % stays, and fits itself again when it is shown there.
    const QRect full = FullSizeBounds();
    {
        const qm::TScopedValue fitting(m_fittingItself, true);
        SetBounds(ALeft, ATop, AWidth, AHeight);
    }
    if (Zoom != 1.0f) {
        m_fullSize = full;
        m_fullSizeShown = BoundsRect();
        m_fullSizeZoom = Zoom;
    }
}

void TGGraphicControl::UpdatePopupMenu(QMenu*) {}
void TGGraphicControl::ApplyFont(const QFont&, std::optional<qm::TColor>) {}
void TGGraphicControl::NextLabel() {}
void TGGraphicControl::ResetCounter() {}
void TGGraphicControl::PrintObject(qm::TReport&, double, double) {}
void TGGraphicControl::MergeRecordChanged() {}

QStringList TGGraphicControl::MergeTexts() const
{
    return {};
}

const qm::TMergeRecord* TGGraphicControl::MergeRecord() const
{
    const TGBasePanel* panel = Panel();
    return panel ? panel->MergeRecord() : nullptr;
}

void TGGraphicControl::Loaded()
{
    m_loaded = true;
    MarkChanged();
    // A menu already built is built again, so it follows what was read; one
    // not built yet waits until it is first shown or asked for.
    if (ObjectMenu) {
        ObjectMenu->clear();
        BuildObjectMenu();
    }
}

QMenu* TGGraphicControl::Menu()
{
    if (!m_loaded)
        return nullptr;
    if (!ObjectMenu) {
        ObjectMenu = std::make_unique<QMenu>();
        QObject::connect(ObjectMenu.get(), &QMenu::aboutToShow, ObjectMenu.get(),
                         [this]() { ObjectMenuPopup(); });
        // The items set their check marks as they are added; UpdatePopupMenu
        // brings them up to date whenever the menu opens.
        BuildObjectMenu();
    }
    return ObjectMenu.get();
}

void TGGraphicControl::BuildObjectMenu()
{
    QMenu* menu = ObjectMenu.get();
    auto item = [this, menu](const char* Caption, void (TGGraphicControl::*Handler)()) {
        QAction* action = menu->addAction(QString::fromLatin1(Caption));
        MenuCommand(action, [this, Handler]() { (this->*Handler)(); });
        return action;
    };
    item("Bring To Front", &TGGraphicControl::BringToFrontClick);
    item("Send To Back", &TGGraphicControl::SendToBackClick);
    item("Cut", &TGGraphicControl::CutClick);
    item("Copy", &TGGraphicControl::CopyClick);
    item("Delete", &TGGraphicControl::DeleteClick);
    item("Clone", &TGGraphicControl::CloneClick);
    menu->addSeparator();
    LockedMenuItem = item("Locked", &TGGraphicControl::LockedClick);
    LockedMenuItem->setCheckable(true);
    LockedMenuItem->setChecked(Locked);
    item("Unselectable", &TGGraphicControl::UnselectableClick);
    menu->addSeparator();
    item("Center Vertically", &TGGraphicControl::CenterVerticallyClick);
    item("Center Horizontally", &TGGraphicControl::CenterHorizontallyClick);
}

void TGGraphicControl::MenuCommand(QAction* Item, std::function<void()> Command)
{
    QObject::connect(Item, &QAction::triggered, Item, [this, Item, Command = std::move(Command)]() {
        RunMenuCommand(QString(Item->text()).remove(QLatin1Char('&')), Command);
    });
}

void TGGraphicControl::RunMenuCommand(const QString& Name, const std::function<void()>& Command)
{
    // The step is the panel's, which outlives an object the command destroys.
    const TGBasePanel::TDesignStep step(Panel(), Name);
    // The busy mark is the object's: it is taken back on the way out only
    // while the object still lives.
    struct TMenuBusy
    {
        bool& Busy;
        std::weak_ptr<int> Alive;
        ~TMenuBusy()
        {
            if (!Alive.expired())
                Busy = false;
        }
    };
    m_menuBusy = true;
    const TMenuBusy busy{m_menuBusy, LifeToken()};
    Command();
}

void TGGraphicControl::ObjectMenuPopup()
{
    // "Lock All" and "Unlock All" change Locked without the menu.
    if (LockedMenuItem)
        LockedMenuItem->setChecked(Locked);
    UpdatePopupMenu(ObjectMenu.get());
    qm::AddMnemonics(*ObjectMenu);
}

void TGGraphicControl::PopupObjectMenu(const QPoint& ScreenPos)
{
    if (QMenu* menu = Menu())
        menu->popup(ScreenPos);
}

void TGGraphicControl::BringToFrontClick()
{
    BringToFront();
    NotifyChanged();
}

void TGGraphicControl::SendToBackClick()
{
    SendToBack();
    if (TGBasePanel* panel = Panel())
        panel->SelectionFrame()->Clear();
    NotifyChanged();
}

void TGGraphicControl::CutClick()
{
    // The panel reports the change once the object is gone.
    if (TGBasePanel* panel = Panel())
        panel->ObjectClipboardCommand(this, TClipboardOp::Cut);
}

void TGGraphicControl::CopyClick()
{
    if (TGBasePanel* panel = Panel())
        panel->ObjectClipboardCommand(this, TClipboardOp::Copy);
}

void TGGraphicControl::DeleteClick()
{
    if (TGBasePanel* panel = Panel())
        panel->ObjectClipboardCommand(this, TClipboardOp::Delete);
}

void TGGraphicControl::CloneClick()
{
    Clone();
}

void TGGraphicControl::LockedClick()
{
    Locked = !Locked;
    if (LockedMenuItem)
        LockedMenuItem->setChecked(Locked);
}

void TGGraphicControl::UnselectableClick()
{
    SetUnselectable(true);
}

void TGGraphicControl::CenterVerticallyClick()
{
    CenterVertically();
}

void TGGraphicControl::CenterHorizontallyClick()
{
    CenterHorizontally();
}

void TGGraphicControl::CenterVertically()
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    SetTop(qm::DivTrunc(panel->Height(), 2) - qm::DivTrunc(Height(), 2));
    NotifyChanged();
    qm::ProcessMessages();
    panel->Repaint();
}

void TGGraphicControl::CenterHorizontally()
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    SetLeft(qm::DivTrunc(panel->Width(), 2) - qm::DivTrunc(Width(), 2));
    NotifyChanged();
    qm::ProcessMessages();
    panel->Repaint();
}

TGGraphicControl* TGGraphicControl::Clone()
{
    // The copy goes through the object transfer format in memory, so it gets
    // every published property, a fresh "Component" name, and Locked and
    // Unselectable False.
    // Reading the copy and moving it are one step, though pending messages
    // run in between.
    TGBasePanel::TDesignStep step(Panel(), QStringLiteral("Clone"));
    qm::TGLabelObjectFiler filer;
    auto* copy = dynamic_cast<TGGraphicControl*>(filer.CloneObject(this, Owner(), Parent()));
    qm::ProcessMessages();
    if (!copy)
        return nullptr;
    // The copy holds this object's 100 % bounds, not ones taken back through
    // the zoom from its rounded on-screen bounds.
    copy->Zoom = Zoom;
    copy->m_fullSize = FullSizeBounds();
    copy->m_fullSizeShown = copy->BoundsRect();
    copy->m_fullSizeZoom = Zoom;
    copy->SetTop(Top() + 25);
    copy->BringToFront();
    if (TGBasePanel* panel = Panel()) {
        panel->AfterClone();
        TGHandle* frame = panel->SelectionFrame();
        if (frame->IndexOf(this) >= 0) {
            frame->Remove(this);
            frame->Add(copy);
        }
        panel->RehookObjects();
    }
    NotifyChanged();
    return copy;
}

void TGGraphicControl::MouseLeave()
{
    qm::TGraphicControl::MouseLeave();
    if (TGBasePanel* panel = Panel())
        panel->SetScreenCursor(panel->Pointing() ? qm::TCursorId::Default : qm::TCursorId::Drag);
}

QString TGGraphicControl::TrimBlanks(const QString& S)
{
    qsizetype first = 0;
    qsizetype last = S.size();
    while (first < last && S[first] == QLatin1Char(' '))
        ++first;
    while (last > first && S[last - 1] == QLatin1Char(' '))
        --last;
    return S.mid(first, last - first);
}

void TGGraphicControl::DrawSelectionMarks(qm::TCanvas& Canvas)
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    TGHandle* frame = panel->SelectionFrame();
    if (frame->IndexOf(this) < 0)
        return;
    const bool single = frame->Count() == 1;
    Canvas.Brush.Style = qm::TBrushStyle::bsSolid;
    Canvas.Brush.Color = single ? frame->Color() : frame->SecondaryColor();
    const qm::TClampedBox box = qm::ClampBox(Left(), Top(), Width(), Height());
    const int l = box.Left - 2;
    const int t = box.Top - 2;
    const int r = box.Right + 2;
    const int b = box.Bottom + 2;
    auto square = [&](int x, int y, int w, int h) { Canvas.FillRect(x, y, x + w, y + h); };
    square(l, t, 5, 5);
    square(r - 5, t, 5, 5);
    square(r - 5, b - 5, 5, 5);
    square(l, b - 5, 5, 5);
    if (single) {
        const int mx = l + static_cast<int>(qm::Trunc((r - l) * 0.5));
        const int my = t + static_cast<int>(qm::Trunc((b - t) * 0.5));
        square(mx - 2, t, 5, 5);
        square(mx - 2, b - 5, 5, 5);
        square(l, my - 2, 5, 5);
        square(r - 5, my - 2, 5, 5);
    }
}
