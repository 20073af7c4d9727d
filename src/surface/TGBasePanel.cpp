#include "surface/TGBasePanel.h"

#include "platform/Directories.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "platform/ScopedValue.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGHandle.h"

#include <QFile>
#include <QMenu>

using namespace qm;

TGBasePanel::TGBasePanel(TComponent* Owner, QWidget* parent)
    : TControlHost(parent), m_owner(Owner), FFont(QStringLiteral("Arial"), 10)
{
    if (!m_owner) {
        m_ownOwner = std::make_unique<TComponent>();
        m_owner = m_ownOwner.get();
    }
    // The whole surface is painted from the backing image; nothing is erased first.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);

    // The selection frame: the panel's child, enabled; its press goes to
    // FrameMouseDown, what it does not use of moves, releases and double
    // clicks to the object handlers, and its keys to the panel's key handling.
    m_panelMenu = std::make_unique<QMenu>();
    m_selectionFrame = std::make_unique<TGHandle>();
    m_selectionFrame->SetParent(this);
    m_selectionFrame->SetEnabled(true);
    m_selectionFrame->OnMouseDown = [this](TGraphicControl* Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X,
                                           int Y) { FrameMouseDown(Sender, Button, Shift, X, Y); };
    m_selectionFrame->OnMouseMove = [this](TGraphicControl* Sender, Qt::MouseButtons Buttons,
                                           Qt::KeyboardModifiers Shift, int X, int Y) {
        ObjectMouseMove(Sender, Buttons, Shift, X, Y);
    };
    m_selectionFrame->OnMouseUp = [this](TGraphicControl* Sender, Qt::MouseButton Button,
                                         Qt::KeyboardModifiers Shift, int X,
                                         int Y) { ObjectMouseUp(Sender, Button, Shift, X, Y); };
    m_selectionFrame->OnDblClick = [this](TGraphicControl* Sender) { ObjectDblClick(Sender); };
    m_selectionFrame->OnKeyDown = [this](TGraphicControl*, int Key, Qt::KeyboardModifiers Shift) {
        PanelKeyDown(Key, Shift);
    };
    m_selectionFrame->SetSnapToGrid(false);
    m_selectionFrame->SetVisible(true);
    BuildPanelMenu();
    m_selectionFrame->FrameMenu = m_panelMenu.get();

    const QString dir = UserDirectory();
    FClipboardFile = dir + QStringLiteral("Clipbrd.tmp");
    FSpareTempFile = dir + QStringLiteral("TempFile.tmp");
}

TGBasePanel::~TGBasePanel()
{
    // The frame goes first, while the panel is whole; SelectionFrame() is
    // already empty while it leaves the child list.
    std::unique_ptr<TGHandle> frame = std::move(m_selectionFrame);
    frame.reset();
    if (RemovesTransferFiles) {
        QFile::remove(FClipboardFile);
        QFile::remove(FSpareTempFile);
    }
}

void TGBasePanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TGBasePanel::SetZoom(float Value)
{
    if (Value == FZoom)
        return;
    const TScopedValue zooming(FZoomChanging, true);
    // The panel's size at 100 % is kept like the objects' bounds, so that
    // zooming back and forth gives the label's own size again.
    if (FZoom == 1.0f || size() != m_fullSizeShown)
        m_fullSize = FZoom == 1.0f ? size()
                                   : QSize(int(Round(double(width()) / double(FZoom))),
                                           int(Round(double(height()) / double(FZoom))));
    const int w = int(Round(double(m_fullSize.width()) * double(Value)));
    const int h = int(Round(double(Value) * double(m_fullSize.height())));
    resize(w, h);
    m_fullSizeShown = size();
    FZoom = Value;
    for (int i = 0; i < ControlCount(); ++i) {
        TGraphicControl* c = Controls(i);
        if (c != m_selectionFrame.get())
            c->SetZoom(Value);
    }
    ProcessMessages();
}

void TGBasePanel::SetShape(TLabelShapeType Value)
{
    if (Value == FShape)
        return;
    FShape = Value;
    Invalidate();
}

void TGBasePanel::SetShowGrid(bool Value)
{
    if (Value == FShowGrid)
        return;
    FShowGrid = Value;
    Invalidate();
}

void TGBasePanel::SetSnapToGrid(bool Value)
{
    if (Value == FSnapToGrid)
        return;
    FSnapToGrid = Value;
    if (!m_selectionFrame)
        return;
    m_selectionFrame->SetSnapToGrid(Value);
    if (Value) {
        m_selectionFrame->SetGridX(GridStep(FGridSize));
        m_selectionFrame->SetGridY(GridStep(FGridSize));
    }
}

void TGBasePanel::SetGridSize(TGridSize Value)
{
    if (Value == FGridSize)
        return;
    FGridSize = Value;
    if (m_selectionFrame) {
        m_selectionFrame->SetGridX(GridStep(FGridSize));
        m_selectionFrame->SetGridY(GridStep(FGridSize));
    }
    Invalidate();
}

void TGBasePanel::SetDrawOutline(bool Value)
{
    if (Value == FDrawOutline)
        return;
    FDrawOutline = Value;
    Invalidate();
}

void TGBasePanel::SetPicture(const QImage& Value)
{
    FPicture = Value;
    Invalidate();
}

void TGBasePanel::SetColorPicture(const QImage& Value)
{
    FColorPicture = Value;
    Invalidate();
}

void TGBasePanel::NotifyLabelChanged()
{
    if (m_selectionFrame)
        for (TGraphicControl* c : m_selectionFrame->SelectedObjects())
            if (auto* o = dynamic_cast<TGGraphicControl*>(c))
                o->MarkChanged();
    NotifyObjectChanged();
}

void TGBasePanel::NotifyObjectChanged()
{
    if (FZoomChanging || Restoring)
        return;
    if (LabelChangedEvent)
        LabelChangedEvent(this);
    m_stepPending = true;
    // Outside a named command, everything reported until control is back in
    // the event loop (a drag moving each selected object, a dialog's OK
    // setting each property) is one step.
    if (m_stepDepth == 0 && !m_stepPosted) {
        m_stepPosted = true;
        PostCall(this, [this]() {
            m_stepPosted = false;
            if (m_stepDepth == 0)
                FinishStep();
        });
    }
}

void TGBasePanel::FinishStep()
{
    if (!m_stepPending)
        return;
    m_stepPending = false;
    const QString name = m_stepName.isEmpty() ? QStringLiteral("Change") : m_stepName;
    m_stepName.clear();
    if (DesignStepEvent)
        DesignStepEvent(name);
}

void TGBasePanel::NameStep(const QString& Name)
{
    if (m_stepName.isEmpty())
        m_stepName = QString(Name).remove(QLatin1Char('&'));
}

void TGBasePanel::DiscardStep()
{
    m_stepPending = false;
    m_stepName.clear();
}

TGBasePanel::TDesignStep::TDesignStep(TGBasePanel* Panel, const QString& Name) : m_panel(Panel)
{
    if (!m_panel)
        return;
    if (m_panel->m_stepDepth++ == 0) {
        // What was reported before this command is a step of its own.
        m_panel->FinishStep();
        m_panel->m_stepName = Name;
    }
}

TGBasePanel::TDesignStep::~TDesignStep()
{
    if (!m_panel || --m_panel->m_stepDepth > 0)
        return;
    m_panel->FinishStep();
    m_panel->m_stepName.clear();
}

void TGBasePanel::mousePressEvent(QMouseEvent* event)
{
    // A name given by a command that changed nothing is not the next step's.
    if (m_stepDepth == 0 && !m_stepPending)
        m_stepName.clear();
    TControlHost::mousePressEvent(event);
}

void TGBasePanel::keyPressEvent(QKeyEvent* event)
{
    if (m_stepDepth == 0 && !m_stepPending)
        m_stepName.clear();
    TControlHost::keyPressEvent(event);
}

void TGBasePanel::PostReframe()
{
    if (m_reframePending)
        return;
    m_reframePending = true;
    PostCall(this, [this]() {
        m_reframePending = false;
        if (m_selectionFrame)
            m_selectionFrame->Reframe();
    });
}

void TGBasePanel::HostKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    PanelKeyDown(Key, Shift);
}

void TGBasePanel::ControlRemoved(TGraphicControl* Control)
{
    // An object that leaves the panel leaves the selection too.
    TGHandle* frame = m_selectionFrame.get();
    if (frame && Control != frame && frame->IndexOf(Control) >= 0)
        frame->Remove(Control);
}
