#include "report/TReportFiler.h"

#include "report/ReportError.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace qm {

TReportFiler::TReportFiler(int dotsPerInch)
    : TReport(dotsPerInch > 0 ? dotsPerInch : 300, dotsPerInch > 0 ? dotsPerInch : 300),
      m_dpi(dotsPerInch > 0 ? dotsPerInch : 300)
{
}

// A run always ends its document; the painter is declared after the picture,
// so it ends before the picture goes should the filer die inside a run.
TReportFiler::~TReportFiler() = default;

QPainter* TReportFiler::OpenDocument()
{
    QSizeF fallback = m_fallbackPage;
    const bool ownPaper =
        PaperSize() == PaperLetter || PaperSize() == PaperA4 || PaperSize() == PaperA5;
    if (fallback.isEmpty() && !ownPaper) {
        const QPageSize printerPaper = QPrinterInfo::defaultPrinter().defaultPageSize();
        if (printerPaper.isValid())
            fallback = printerPaper.size(QPageSize::Inch);
    }
    if (fallback.isEmpty())
        fallback = QPageSize(QPageSize::Letter).size(QPageSize::Inch);

    if (!m_stream)
        m_stream = std::make_shared<TPageStream>();
    m_stream->Pages.clear();
    m_stream->DotsPerInch = m_dpi;
    m_stream->PageSizeInches = RequestedPageInches(fallback);
    SetDevice(m_dpi, m_dpi, m_stream->PageSizeInches);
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
