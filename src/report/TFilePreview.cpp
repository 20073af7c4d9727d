/*
 * Shows one page of a recorded stream as a pixmap in a scroll area, at a zoom in percent of the
 * screen's pixels per inch. Changes of page, zoom, margin or shadow end in ShowPage, which sizes
 * this widget to the page with its margins and shadow and takes the picture from Rendering, a
 * small cache. Pages can be turned only between Start and Finish, while a zoom set earlier is kept
 * for Start. The change callbacks run after the view is updated. The fit functions only compute a
 * zoom, which the caller passes to SetZoomFactor.
 */
#include "report/TFilePreview.h"

#include "platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace qm {

namespace {

// Renderings kept for going back and forth between pages and zooms.
constexpr std::size_t kCachedRenderings = 4;
// A page larger than this on the screen is not rendered: the sheets of a
// report run are a few inches, so only a broken stream gets here.
constexpr int kMaxSide = 20000;
// Needed beside the side limit, which alone would allow 400 million pixels; at 4 bytes each, this
// cap keeps an image to 200 MB.
constexpr qint64 kMaxPixels = 50'000'000;

} // namespace

TFilePreview::TFilePreview(QScrollArea* scrollBox)
    : QWidget(nullptr), m_scrollBox(scrollBox), m_image(new QLabel(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    m_image->setAutoFillBackground(false);
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Presses on the page land on the label, so they are caught there for OnPageMouseDown.
    m_image->installEventFilter(this);
    m_image->hide();
    resize(0, 0);
    if (m_scrollBox) {
        // The size ShowPage gives this widget must stand, as it decides when scroll bars appear.
        m_scrollBox->setWidgetResizable(false);
        m_scrollBox->setAlignment(Qt::AlignCenter);
        m_scrollBox->viewport()->setBackgroundRole(QPalette::Dark);
        // The scroll area takes ownership here; without one, the creator keeps it.
        m_scrollBox->setWidget(this);
    }
}

TFilePreview::~TFilePreview() = default;

void TFilePreview::SetStream(std::shared_ptr<const TPageStream> AStream)
{
    m_stream = std::move(AStream);
    // Renderings are keyed by page and size only, so old ones would pass for pages of the new
    // stream.
    ClearRenderings();
    if (m_running)
        Start();
}

void TFilePreview::SetStream(const TPageStream* AStream)
{
    // Borrowed: the caller keeps the stream alive, so nothing is freed here.
    SetStream(std::shared_ptr<const TPageStream>(AStream, [](const TPageStream*) {}));
}

void TFilePreview::Start()
{
    m_running = true;
    // Page 0 stands for no page when the stream is absent or empty.
    m_page = PageCount() > 0 ? FirstPage() : 0;
    ShowPage();
    if (OnPageChange)
        OnPageChange();
}

void TFilePreview::Finish()
{
    // Cleared before ShowPage, which then hides the image. Stream and zoom stay, so Start can show
    // the pages again.
    m_running = false;
    m_page = 0;
    ShowPage();
    ClearRenderings();
}

void TFilePreview::SetZoomFactor(double AZoom)
{
    // clamp would let NaN through, since its comparisons are all false.
    if (std::isnan(AZoom))
        return;
    const double zoom = std::clamp(AZoom, MinZoom, MaxZoom);
    // Compared after clamping, so zooming in further at MaxZoom neither redraws nor calls
    // OnZoomChange.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    ShowPage();
    if (OnZoomChange)
        OnZoomChange();
}

void TFilePreview::SetMarginPercent(double AMarginPercent)
{
    if (std::isnan(AMarginPercent))
        return;
    m_marginPercent = std::clamp(AMarginPercent, 0.0, 50.0);
    ShowPage();
}

void TFilePreview::SetShadowDepth(int AShadowDepth)
{
    m_shadowDepth = std::clamp(AShadowDepth, 0, 100);
    ShowPage();
}

int TFilePreview::PageCount() const
{
    return m_stream ? m_stream->PageCount() : 0;
}

void TFilePreview::PrevPage()
{
    // A step that would pass the first page is ignored, not shortened; NextPage does the same at
    // the last.
    if (m_running && m_page - PageStep() >= FirstPage())
        PrintPage(m_page - PageStep());
}

void TFilePreview::NextPage()
{
    if (m_running && m_page + PageStep() <= LastPage())
        PrintPage(m_page + PageStep());
}

void TFilePreview::PrintPage(int APage)
{
    // Pages out of range are ignored, not clamped. Asking for the current page still redraws and
    // calls OnPageChange.
    if (!m_running || APage < FirstPage() || APage > LastPage())
        return;
    m_page = APage;
    ShowPage();
    if (OnPageChange)
        OnPageChange();
}

void TFilePreview::RedrawPage()
{
    ShowPage();
}

QWidget* TFilePreview::PageImage() const
{
    return m_image;
}

// The page's size on the screen, or an empty size when it cannot be drawn. At 96 pixels per inch
// and 50 %, 8.5 x 11 inches give 408 x 528.
QSize TFilePreview::PagePixels(double zoom) const
{
    if (!m_stream)
        return QSize();
    const QSizeF inches = m_stream->PageSizeInches;
    if (!(inches.width() > 0) || !(inches.height() > 0))
        return QSize();
    const double scale = Screen().PixelsPerInch() * zoom / 100.0;
    const double w = std::round(inches.width() * scale);
    const double h = std::round(inches.height() * scale);
    // Phrased so that NaN fails too. The sides are checked first, which keeps the conversion to
    // qint64 in range.
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide) || qint64(w) * qint64(h) > kMaxPixels)
        return QSize();
    return QSize(int(w), int(h));
}

// The page width sets the margin on all four sides: 5 % of 408 is 20 pixels.
int TFilePreview::MarginPixels(const QSize& page) const
{
    return int(std::round(page.width() * m_marginPercent / 100.0));
}

QSize TFilePreview::FieldSize(double zoom) const
{
    const QSize page = PagePixels(zoom);
    if (page.isEmpty())
        return QSize(0, 0);
    // The shadow counts once because it falls only to the right and below: margin 20 and depth 6
    // add 46 each way.
    const int edge = 2 * MarginPixels(page) + m_shadowDepth;
    return page + QSize(edge, edge);
}

double TFilePreview::FitFactor(QSize space, bool fitHeight) const
{
    // Also guards the use of m_stream below, as a missing stream gives an empty size.
    if (PagePixels(MinZoom).isEmpty())
        return m_zoom;
    const auto fits = [&](double zoom) {
        const QSize field = FieldSize(zoom);
        return !field.isEmpty() && field.width() <= space.width() &&
               (!fitHeight || field.height() <= space.height());
    };
    // The field grows with the zoom in whole pixels, so the largest zoom that
    // still fits is found by halving the interval around the exact ratio.
    const QSizeF inches = m_stream->PageSizeInches;
    const double ppi = Screen().PixelsPerInch();
    // Both side margins grow with the page: 5 % makes the width factor 1.1. The height below adds
    // margins taken from the width as well.
    const double spread = 1 + 2 * m_marginPercent / 100.0;
    double exact = (space.width() - m_shadowDepth) / (inches.width() * ppi * spread) * 100.0;
    if (fitHeight) {
        const double tall = inches.height() + 2 * m_marginPercent / 100.0 * inches.width();
        exact = std::min(exact, (space.height() - m_shadowDepth) / (tall * ppi) * 100.0);
    }
    double lo = 0;
    // Starts a little above the exact ratio, 106 for 100, to leave room for rounding to whole
    // pixels.
    double hi = std::max(exact, 0.0) * 1.05 + 1;
    while (hi > lo && fits(hi))
        hi *= 2; // cannot happen for the exact ratio, but stay safe
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    // lo is the largest zoom tried that fitted. If none did, the exact ratio goes back, even when
    // negative; SetZoomFactor clamps it.
    return lo > 0 ? lo : exact;
}

double TFilePreview::ZoomPageWidthFactor() const
{
    if (!m_scrollBox)
        return m_zoom;
    // The size without scroll bars, so the result does not depend on whether they show at the
    // moment.
    const QSize space = m_scrollBox->maximumViewportSize();
    double zoom = FitFactor(space, false);
    // A page taller than the view brings the vertical scroll bar, which takes
    // its width from the view.
    if (m_scrollBox->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
        FieldSize(zoom).height() > space.height()) {
        const int bar = m_scrollBox->verticalScrollBar()->sizeHint().width();
        zoom = FitFactor(space - QSize(bar, 0), false);
    }
    return zoom;
}

double TFilePreview::ZoomPageFactor() const
{
    if (!m_scrollBox)
        return m_zoom;
    return FitFactor(m_scrollBox->maximumViewportSize(), true);
}

QPixmap TFilePreview::Rendering(int page, const QSize& size)
{
    for (auto it = m_renderings.begin(); it != m_renderings.end(); ++it)
        if (it->Page == page && it->Size == size) {
            // Moves the entry to the front without copying, keeping the list in order of last use.
            m_renderings.splice(m_renderings.begin(), m_renderings, it);
            return m_renderings.front().Pixmap;
        }

    QImage image(size, QImage::Format_RGB32);
    // A failed allocation is not cached, so the next call tries again.
    if (image.isNull())
        return QPixmap();
    image.fill(Qt::white);
    const QSizeF inches = m_stream->PageSizeInches;
    const int dpi = m_stream->DotsPerInch;
    // Without a resolution the page stays blank white and is cached like that.
    if (dpi > 0) {
        // The picture is in the recording's device pixels from the sheet's
        // corner; scale it so that the whole sheet covers the image.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        // A 4 x 6 inch sheet recorded at 300 dpi is 1200 x 1800; on an image of 384 x 576 the
        // scale is 0.32.
        const QSizeF sheet(inches.width() * dpi, inches.height() * dpi);
        painter.scale(size.width() / sheet.width(), size.height() / sheet.height());
        painter.setClipRect(QRectF(QPointF(0, 0), sheet));
        painter.drawPicture(QPointF(0, 0), m_stream->Pages[std::size_t(page - 1)]);
    }

    m_renderings.push_front(TRendering{page, size, QPixmap::fromImage(std::move(image))});
    // The entry at the back is the one unused for longest.
    if (m_renderings.size() > kCachedRenderings)
        m_renderings.pop_back();
    return m_renderings.front().Pixmap;
}

void TFilePreview::ShowPage()
{
    const QSize page =
        m_running && m_page >= FirstPage() && m_page <= LastPage() ? PagePixels(m_zoom) : QSize();
    // Covers a stopped preview, a page out of range and a size PagePixels refuses. Shrinking to
    // nothing also removes the scroll bars.
    if (page.isEmpty()) {
        m_image->hide();
        m_image->clear();
        resize(0, 0);
        return;
    }
    const int margin = MarginPixels(page);
    resize(FieldSize(m_zoom));
    m_image->setGeometry(margin, margin, page.width(), page.height());
    m_image->setPixmap(Rendering(m_page, page));
    m_image->show();
    // The shadow is painted by this widget, not by the label, so it needs its own repaint.
    update();
}

void TFilePreview::ClearRenderings()
{
    m_renderings.clear();
}

bool TFilePreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image && OnPageMouseDown) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // the second press of a double click
            OnPageMouseDown(static_cast<QMouseEvent*>(event)->button());
            // Ends the event here; otherwise it could pass up to a parent and count as a second
            // click.
            return true;
        case QEvent::MouseButtonRelease: // the press was handled: so is its end
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFilePreview::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_shadowDepth <= 0 || m_image->isHidden())
        return;
    QPainter painter(this);
    // A full page rectangle, shifted; the label is drawn over it, so only the right and bottom
    // strips show.
    painter.fillRect(m_image->geometry().translated(m_shadowDepth, m_shadowDepth),
                     QColor(64, 64, 64));
}

} // namespace qm
