#include "surface/TGGraphicControl.h"

#include "document/IdentTables.h"
#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "document/TGLabelObjectFiler.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "surface/TGBasePanel.h"
#include "surface/TGHandle.h"

#include <QAction>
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

} // namespace

TGGraphicControl::TGGraphicControl(qm::TComponent* AOwner) : qm::TGraphicControl(AOwner) {}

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

void TGGraphicControl::SetZoom(float Value)
{
    if (Value == Zoom)
        return;
    const float f = Value / Zoom;
    auto scaled = [f](int v) { return static_cast<int>(qm::Round(double(v) * double(f))); };
    SetBounds(scaled(Left()), scaled(Top()), scaled(Width()), scaled(Height()));
    Zoom = Value;
}

void TGGraphicControl::NotifyChanged()
{
    if (TGBasePanel* panel = Panel())
        panel->NotifyLabelChanged();
}

void TGGraphicControl::PostReframe()
{
    if (TGBasePanel* panel = Panel())
        panel->PostReframe();
}

void TGGraphicControl::DoBoundsChanged()
{
    // While the stream reader sets the bounds the object reports nothing.
    if (!Loading())
        BoundsChanged();
}

void TGGraphicControl::BoundsChanged()
{
    const qm::TRect now{Left(), Top(), Left() + Width(), Top() + Height()};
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
    m_fittingItself = true;
    try {
        SetBounds(ALeft, ATop, AWidth, AHeight);
    } catch (...) {
        m_fittingItself = false;
        throw;
    }
    m_fittingItself = false;
}

void TGGraphicControl::UpdatePopupMenu(QMenu*) {}
void TGGraphicControl::ApplyFont(const QFont&) {}
void TGGraphicControl::NextLabel() {}
void TGGraphicControl::ResetCounter() {}
void TGGraphicControl::PrintObject(qm::TReport&, double, double) {}

void TGGraphicControl::Loaded()
{
    if (ObjectMenu) {
        ObjectMenu->clear();
    } else {
        ObjectMenu = std::make_unique<QMenu>();
        QObject::connect(ObjectMenu.get(), &QMenu::aboutToShow, ObjectMenu.get(),
                         [this]() { ObjectMenuPopup(); });
        // Every item of the menu and its submenus names the step it makes,
        // whatever the class that added it.
        QObject::connect(ObjectMenu.get(), &QMenu::triggered, ObjectMenu.get(), [this](QAction* Item) {
            if (TGBasePanel* panel = Panel())
                panel->NameStep(Item->text());
        });
    }
    QMenu* menu = ObjectMenu.get();
    auto item = [this, menu](const char* Caption, void (TGGraphicControl::*Handler)()) {
        QAction* action = menu->addAction(QString::fromLatin1(Caption));
        QObject::connect(action, &QAction::triggered, menu,
                         [this, Handler]() { RunMenuCommand(Handler); });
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

void TGGraphicControl::RunMenuCommand(void (TGGraphicControl::*Handler)())
{
    const std::weak_ptr<int> alive = LifeToken();
    m_menuBusy = true;
    (this->*Handler)();
    if (!alive.expired())
        m_menuBusy = false;
}

void TGGraphicControl::ObjectMenuPopup()
{
    // "Lock All" and "Unlock All" change Locked without the menu.
    if (LockedMenuItem)
        LockedMenuItem->setChecked(Locked);
    UpdatePopupMenu(ObjectMenu.get());
}

void TGGraphicControl::PopupObjectMenu(const QPoint& ScreenPos)
{
    if (ObjectMenu)
        ObjectMenu->popup(ScreenPos);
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
    const int l = Left() - 2;
    const int t = Top() - 2;
    const int r = Left() + Width() + 2;
    const int b = Top() + Height() + 2;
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
