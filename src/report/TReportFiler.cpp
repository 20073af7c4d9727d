#include "report/TReportFiler.h"

#include "platform/Printers.h"
#include "report/ReportError.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace qm {

namespace {

int RecordingDpi(int dotsPerInch)
{
    return dotsPerInch > 0 ? dotsPerInch : 300;
}

} // namespace

// The resolution stays the one given here: only OpenDocument sets the device,
// always to it, so XDPI() is the recording's resolution.
TReportFiler::TReportFiler(int dotsPerInch)
    : TReport(RecordingDpi(dotsPerInch), RecordingDpi(dotsPerInch))
{
}

// A run always ends its document; the painter is declared after the picture,
// so it ends before the picture goes should the filer die inside a run.
TReportFiler::~TReportFiler() = default;

QPainter* TReportFiler::OpenDocument()
{
    QSizeF fallback = m_fallbackPage;
    const bool ownPaper = PageSizeForNumber(PaperSize()).isValid();
    if (fallback.isEmpty() && !ownPaper) {
        const QPageSize printerPaper =
            QPrinterInfo::printerInfo(DefaultPrinterName()).defaultPageSize();
        if (printerPaper.isValid())
            fallback = printerPaper.size(QPageSize::Inch);
    }
    if (fallback.isEmpty())
        fallback = QPageSize(QPageSize::Letter).size(QPageSize::Inch);

    if (!m_stream)
        m_stream = std::make_shared<TPageStream>();
    m_stream->Pages.clear();
    const int dpi = XDPI();
    m_stream->DotsPerInch = dpi;
    m_stream->PageSizeInches = RequestedPageInches(fallback);
    SetDevice(dpi, dpi, m_stream->PageSizeInches);
    return BeginPicture();
}

QPainter* TReportFiler::BeginPicture()
{
    m_picture = std::make_unique<QPicture>();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_picture.get())) {
        m_painter.reset();
        m_picture.reset();
        throw EReportError(QStringLiteral("Unable to record the report's pages."));
    }
    return m_painter.get();
}

void TReportFiler::FinishPicture()
{
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
    // The picture covers the whole sheet, whatever was drawn on it.
    m_picture->setBoundingRect(QRect(QPoint(0, 0), m_stream->PageSizePixels()));
    m_stream->Pages.push_back(*m_picture);
    m_picture.reset();
}

QPainter* TReportFiler::OpenNextPage()
{
    FinishPicture();
    return BeginPicture();
}

void TReportFiler::CloseDocument()
{
    FinishPicture();
}

void TReportFiler::AbandonDocument() noexcept
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_picture.reset();
    if (m_stream)
        m_stream->Pages.clear();
}

} // namespace qm
