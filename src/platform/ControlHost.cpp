#include "platform/ControlHost.h"

#include "platform/Canvas.h"
#include "platform/GraphicControl.h"

#include <algorithm>
#include <cmath>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace qm {

TControlHost::TControlHost(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    UpdateCursor();
}

TControlHost::~TControlHost()
{
    // The controls belong to their owners and may outlive the host.
    for (TGraphicControl* c : m_controls)
        c->m_parent = nullptr;
    m_controls.clear();
}

TGraphicControl* TControlHost::Controls(int Index) const
{
    if (Index < 0 || Index >= int(m_controls.size()))
        return nullptr;
    return m_controls[std::size_t(Index)];
}

int TControlHost::IndexOfControl(const TGraphicControl* Control) const
{
    const auto it = std::find(m_controls.begin(), m_controls.end(), Control);
    return it == m_controls.end() ? -1 : int(it - m_controls.begin());
}

void TControlHost::SetControlIndex(TGraphicControl* Control, int Index)
{
    const int current = IndexOfControl(Control);
    if (current < 0)
        return;
    Index = std::clamp(Index, 0, int(m_controls.size()) - 1);
    if (Index == current)
        return;
    m_controls.erase(m_controls.begin() + current);
    m_controls.insert(m_controls.begin() + Index, Control);
    Invalidate();
}

TGraphicControl* TControlHost::ControlAtPos(QPoint P, bool AllowDisabled) const
{
    for (int pass = 0; pass < 2; ++pass) {
        const bool topLayer = pass == 0;
        for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
            TGraphicControl* c = *it;
            if (c->TopLayer() != topLayer || !c->Visible() || (!c->Enabled() && !AllowDisabled))
                continue;
            if (c->HitTest(P.x() - c->Left(), P.y() - c->Top()))
                return c;
        }
    }
    return nullptr;
}

void TControlHost::SetCaptureControl(TGraphicControl* Control)
{
    if (Control && IndexOfControl(Control) < 0)
        return;
    m_capture = Control;
}

void TControlHost::SetFocusControl(TGraphicControl* Control)
{
    if (Control && IndexOfControl(Control) < 0)
        return;
    m_focus = Control;
}

void TControlHost::SetScreenCursor(TCursorId Cursor)
{
    m_screenCursor = Cursor;
    UpdateCursor();
}

void TControlHost::SetHostCursor(TCursorId Cursor)
{
    m_hostCursor = Cursor;
    UpdateCursor();
}

void TControlHost::UpdateCursor()
{
    TCursorId id = m_hostCursor;
    if (m_screenCursor != TCursorId::Default)
        id = m_screenCursor;
    else if (m_hover && m_hover->Cursor() != TCursorId::Default)
        id = m_hover->Cursor();
    // Cursors are built on request; build one only when the shape changes.
    if (m_cursorShown && id == m_shownCursor)
        return;
    m_cursorShown = true;
    m_shownCursor = id;
    setCursor(CursorFor(id));
}

void TControlHost::InsertControl(TGraphicControl* Control)
{
    if (IndexOfControl(Control) >= 0)
        return;
    m_controls.push_back(Control);
    Invalidate();
}

void TControlHost::RemoveControl(TGraphicControl* Control)
{
    const int index = IndexOfControl(Control);
    if (index < 0)
        return;
    m_controls.erase(m_controls.begin() + index);
    Control->m_parent = nullptr;
    if (m_capture == Control)
        m_capture = nullptr;
    if (m_focus == Control)
        m_focus = nullptr;
    if (m_hover == Control) {
        m_hover = nullptr;
        UpdateCursor();
    }
    Invalidate();
    ControlRemoved(Control);
}

void TControlHost::Invalidate()
{
    m_dirty = true;
    update();
}

void TControlHost::Repaint()
{
    if (m_deferredRepaints > 0 || !isVisible() || window()->isMinimized()) {
        Invalidate();
        return;
    }
    Compose();
    repaint();
}

TDeferredRepaints::TDeferredRepaints(TControlHost* Host) : m_host(Host)
{
    if (m_host)
        ++m_host->m_deferredRepaints;
}

TDeferredRepaints::~TDeferredRepaints()
{
    if (!m_host || --m_host->m_deferredRepaints > 0)
        return;
    // The paints shown while held may have left an older image on screen.
    if (m_host->m_dirty)
        m_host->update();
}

bool TControlHost::SizeOutOfDate() const
{
    return m_image.size() != DeviceSize() || m_image.devicePixelRatio() != devicePixelRatioF();
}

bool TControlHost::ImageOutOfDate() const
{
    return m_dirty || SizeOutOfDate();
}

QSize TControlHost::DeviceSize() const
{
    // Whole device pixels that cover the widget (1.25 x 99 is 123.75: 124).
    const qreal ratio = devicePixelRatioF();
    return QSize(int(std::ceil(width() * ratio - 1e-9)), int(std::ceil(height() * ratio - 1e-9)));
}

const QImage& TControlHost::Image()
{
    if (ImageOutOfDate())
        Compose();
    return m_image;
}

void TControlHost::DrawDirect(const std::function<void(TCanvas&)>& Draw, const QRect& Area)
{
    if (ImageOutOfDate())
        Compose();
    if (m_image.isNull())
        return;
    {
        TCanvas canvas(m_image);
        Draw(canvas);
    }
    update(Area.normalized().adjusted(-1, -1, 1, 1));
}

void TControlHost::Compose()
{
    ++m_composeCount;
    m_dirty = false;
    // On a screen of more than one device pixel to the pixel (a desktop
    // scaled by 1.25, 1.5 or 2) the image has the device's pixels: the
    // canvas still draws in the panel's own pixels, and Qt lays each figure
    // and each glyph on the finer grid, so text and curves stay sharp.
    const qreal ratio = devicePixelRatioF();
    if (m_image.size() != DeviceSize() || m_image.devicePixelRatio() != ratio) {
        m_image = size().isEmpty() ? QImage() : QImage(DeviceSize(), QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio);
    }
    if (m_image.isNull())
        return;
    TCanvas canvas(m_image);
    canvas.Save();
    PaintBackground(canvas);
    canvas.Restore();
    const QRect all = rect();
    for (int pass = 0; pass < 2; ++pass) {
        const bool topLayer = pass == 1;
        // A control's paint must not change the list; walk a copy.
        const std::vector<TGraphicControl*> controls = m_controls;
        for (TGraphicControl* c : controls) {
            if (c->TopLayer() != topLayer || !c->Visible() || c->Width() <= 0 || c->Height() <= 0)
                continue;
            if (!c->BoundsRect().intersects(all))
                continue;
            canvas.Save();
            canvas.ResetState();
            // Bounds read from a file may be any 32-bit number: the corner
            // and size are taken as drawn (clamped), never summed as stored.
            const QRect bounds = c->BoundsRect();
            canvas.SetOrigin(bounds.topLeft());
            canvas.PushClipRect(0, 0, bounds.width(), bounds.height());
            c->Paint(canvas);
            canvas.Restore();
        }
    }
    canvas.Save();
    PaintOverlay(canvas);
    canvas.Restore();
}

void TControlHost::PaintBackground(TCanvas& Canvas)
{
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.FillRect(0, 0, width(), height());
}

void TControlHost::PaintOverlay(TCanvas& Canvas)
{
    Q_UNUSED(Canvas);
}

TGraphicControl* TControlHost::HitTest(QPoint P)
{
    Q_UNUSED(P);
    return nullptr;
}

void TControlHost::HostMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TControlHost::HostMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
void TControlHost::HostMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TControlHost::HostDblClick() {}
void TControlHost::HostKeyDown(int, Qt::KeyboardModifiers) {}
void TControlHost::HostKeyUp(int, Qt::KeyboardModifiers) {}
void TControlHost::ControlRemoved(TGraphicControl*) {}

void TControlHost::paintEvent(QPaintEvent* event)
{
    // While repaints are deferred the image of the right size is shown as it is.
    if (SizeOutOfDate() || (m_dirty && m_deferredRepaints == 0))
        Compose();
    if (m_image.isNull())
        return;
    // The whole image at the corner, pixel for device pixel; the painter is
    // clipped to the area to repaint already.
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPointF(0, 0), m_image);
}

void TControlHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dirty = true;
}

TGraphicControl* TControlHost::Route(QPoint P)
{
    if (m_capture)
        return m_capture;
    if (TGraphicControl* c = HitTest(P))
        return c;
    return ControlAtPos(P);
}

void TControlHost::UpdateHover(QPoint P, bool inside)
{
    TGraphicControl* now = nullptr;
    if (inside) {
        now = HitTest(P);
        if (!now)
            now = ControlAtPos(P);
    }
    if (now == m_hover)
        return;
    TGraphicControl* old = m_hover;
    m_hover = now;
    if (old)
        old->MouseLeave(); // may free controls; m_hover is re-read below
    if (m_hover && m_hover == now)
        now->MouseEnter();
    UpdateCursor();
}

void TControlHost::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    UpdateHover(p, rect().contains(p));
    if (TGraphicControl* target = Route(p)) {
        if (event->button() == Qt::LeftButton)
            m_capture = target;
        target->MouseDown(event->button(), event->modifiers(), p.x() - target->Left(),
                          p.y() - target->Top());
    } else {
        HostMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    }
    event->accept();
}

void TControlHost::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    UpdateHover(p, rect().contains(p));
    if (TGraphicControl* target = Route(p))
        target->MouseMove(event->buttons(), event->modifiers(), p.x() - target->Left(),
                          p.y() - target->Top());
    else
        HostMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
    event->accept();
}

void TControlHost::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (TGraphicControl* target = Route(p)) {
        if (event->button() == Qt::LeftButton && m_capture == target)
            m_capture = nullptr;
        target->MouseUp(event->button(), event->modifiers(), p.x() - target->Left(),
                        p.y() - target->Top());
    } else {
        HostMouseUp(event->button(), event->modifiers(), p.x(), p.y());
    }
    UpdateHover(p, rect().contains(p));
    event->accept();
}

void TControlHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a double-click notification followed by a press.
    const QPoint p = event->position().toPoint();
    if (TGraphicControl* target = Route(p)) {
        const std::weak_ptr<int> alive = target->LifeToken();
        if (event->button() == Qt::LeftButton) {
            m_capture = target;
            target->DblClick();
        }
        if (!alive.expired() && target->Parent() == this)
            target->MouseDown(event->button(), event->modifiers(), p.x() - target->Left(),
                              p.y() - target->Top());
    } else {
        if (event->button() == Qt::LeftButton)
            HostDblClick();
        HostMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    }
    event->accept();
}

void TControlHost::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    UpdateHover(QPoint(), false);
}

void TControlHost::keyPressEvent(QKeyEvent* event)
{
    if (m_focus && m_focus->Visible() && m_focus->Enabled())
        m_focus->KeyDown(event->key(), event->modifiers());
    else
        HostKeyDown(event->key(), event->modifiers());
    event->accept();
}

void TControlHost::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its press; only the real release counts.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (m_focus && m_focus->Visible() && m_focus->Enabled())
        m_focus->KeyUp(event->key(), event->modifiers());
    else
        HostKeyUp(event->key(), event->modifiers());
    event->accept();
}

} // namespace qm
