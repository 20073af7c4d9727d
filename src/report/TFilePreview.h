#pragma once
// TFilePreview: shows one page of a recorded page stream inside a scroll area,
// at a zoom in percent, with page navigation. The widget itself is the scroll
// area's content: a grey field sized to the page plus its margins, holding the
// page image control (a label with the rendered page) at the margin, with an
// optional drop shadow behind it. The scroll area centres the field when it is
// smaller than the viewport.
//
// 100 % is the sheet at its real size on the screen: physical inches at the
// screen's logical pixels per inch. A page is rendered by replaying its
// picture, scaled from the stream's resolution to the screen at the zoom,
// onto a white image; recent renderings are cached per page and size, so
// going back and forth between pages or zooms does not replay them again.
//
// The stream is supplied by the caller (shared, or borrowed for the preview's
// life). Start reads it and shows the first page; navigation and redrawing do
// nothing until then and after Finish. The zoom may be set at any time.

#include "report/TPageStream.h"

#include <functional>
#include <list>
#include <memory>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace qm {

class TFilePreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr double MinZoom = 10;
    static constexpr double MaxZoom = 200;

    // Places the preview into scrollBox as its content widget; the scroll box
    // owns it from then on (without a scroll box the caller owns it).
    explicit TFilePreview(QScrollArea* scrollBox);
    ~TFilePreview() override;

    QScrollArea* ScrollBox() const { return m_scrollBox; }

    // The page stream to show. A borrowed stream must outlive the preview.
    // Setting a stream while running starts again on its first page.
    void SetStream(std::shared_ptr<const TPageStream> AStream);
    void SetStream(const TPageStream* AStream);
    const TPageStream* Stream() const { return m_stream.get(); }

    // Start: read the stream, show its first page and fire OnPageChange.
    // Finish: take the page away and forget the renderings.
    void Start();
    void Finish();
    bool Running() const { return m_running; }

    // Zoom in percent, kept between MinZoom and MaxZoom. An effective change
    // redraws the page and then fires OnZoomChange.
    double ZoomFactor() const { return m_zoom; }
    void SetZoomFactor(double AZoom);
    double ZoomInc() const { return m_zoomInc; }
    void SetZoomInc(double AZoomInc) { m_zoomInc = AZoomInc; }
    void ZoomIn() { SetZoomFactor(m_zoom + m_zoomInc); }
    void ZoomOut() { SetZoomFactor(m_zoom - m_zoomInc); }
    // The zoom at which the page width, with its margins and shadow, fills
    // the scroll box's viewport (a vertical scroll bar taken into account
    // when the page is then taller than the view), and at which the whole
    // page fits the viewport. Not clamped: SetZoomFactor clamps. Without a
    // stream they give the current zoom.
    double ZoomPageWidthFactor() const;
    double ZoomPageFactor() const;

    // Space around the page on every side, in percent of the page's shown
    // width; the shadow's offset in screen pixels.
    double MarginPercent() const { return m_marginPercent; }
    void SetMarginPercent(double AMarginPercent);
    int ShadowDepth() const { return m_shadowDepth; }
    void SetShadowDepth(int AShadowDepth);

    // Pages are numbered FirstPage (1) to LastPage (the page count); 0 while
    // nothing is shown.
    int CurrentPage() const { return m_page; }
    int FirstPage() const { return 1; }
    int LastPage() const { return PageCount(); }
    int PageCount() const;
    int PageStep() const { return 1; }
    // Moves by PageStep; on the first or last page nothing changes.
    void PrevPage();
    void NextPage();
    // Shows page APage and fires OnPageChange; a page outside the stream is
    // ignored.
    void PrintPage(int APage);
    void RedrawPage();

    // The image control showing the page; mouse presses on it go to
    // OnPageMouseDown (and no further) while that is set.
    QWidget* PageImage() const;

    std::function<void()> OnPageChange;
    std::function<void()> OnZoomChange;
    std::function<void(Qt::MouseButton)> OnPageMouseDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct TRendering
    {
        int Page = 0;
        QSize Size;
        QPixmap Pixmap;
    };

    // The page's size on the screen at a zoom; empty without a usable stream.
    QSize PagePixels(double zoom) const;
    int MarginPixels(const QSize& page) const;
    // The content field at a zoom: page, margins and shadow.
    QSize FieldSize(double zoom) const;
    // The largest zoom whose field fits `space` in the dimensions asked for.
    double FitFactor(QSize space, bool fitHeight) const;
    QPixmap Rendering(int page, const QSize& size);
    void ShowPage();
    void ClearRenderings();

    QScrollArea* m_scrollBox;
    QLabel* m_image;
    std::shared_ptr<const TPageStream> m_stream;
    bool m_running = false;
    int m_page = 0;
    double m_zoom = 100;
    double m_zoomInc = 10;
    double m_marginPercent = 2.5;
    int m_shadowDepth = 0;
    std::list<TRendering> m_renderings; // most recent first
};

} // namespace qm
