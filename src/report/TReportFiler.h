#pragma once
// TReportFiler: the report backend that records a run into a page stream in
// memory, one QPicture per sheet, drawn in device pixels of a fixed
// resolution (300 dpi unless told otherwise) with the origin at the physical
// corner of the sheet. The stream is shared with the caller, so it outlives
// the run and the filer; the file preview replays it at any zoom.
//
// A run empties the stream first and fills in its sheet size and resolution.
// An aborted run (or one that fails) leaves the stream without pages.

#include "report/TPageStream.h"
#include "report/TReport.h"

#include <memory>
#include <QPainter>
#include <QPicture>

namespace qm {

class TReportFiler : public TReport
{
public:
    explicit TReportFiler(int dotsPerInch = 300);
    ~TReportFiler() override;

    // The stream to record into; when none is set, a run creates one.
    void SetStream(std::shared_ptr<TPageStream> AStream) { m_stream = std::move(AStream); }
    std::shared_ptr<TPageStream> Stream() const { return m_stream; }

    // The sheet, portrait, when the paper number names none of the kit's
    // papers; by default the default printer's paper, else Letter.
    void SetFallbackPageSize(const QSizeF& inches) { m_fallbackPage = inches; }

protected:
    QPainter* OpenDocument() override;
    QPainter* OpenNextPage() override;
    void CloseDocument() override;
    void AbandonDocument() noexcept override;

private:
    QPainter* BeginPicture();
    void FinishPicture();

    QSizeF m_fallbackPage;
    std::shared_ptr<TPageStream> m_stream;
    std::unique_ptr<QPicture> m_picture;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace qm
