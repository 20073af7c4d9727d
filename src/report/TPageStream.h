#pragma once
// TPageStream: the pages of one report run recorded in memory, one QPicture
// per sheet, drawn in device pixels of a fixed resolution with the origin at
// the physical top-left corner of the sheet. It outlives the run; the file
// preview replays its pages at any zoom.

#include <QPicture>
#include <QSizeF>
#include <vector>

namespace qm {

struct TPageStream
{
    QSizeF PageSizeInches;         // the sheet, in the run's orientation
    int DotsPerInch = 300;         // the resolution the pages were drawn in
    std::vector<QPicture> Pages;   // one per sheet, in order

    int PageCount() const { return int(Pages.size()); }
    // The sheet in device pixels of the recording.
    QSize PageSizePixels() const
    {
        return QSize(qRound(PageSizeInches.width() * DotsPerInch),
                     qRound(PageSizeInches.height() * DotsPerInch));
    }
};

} // namespace qm
