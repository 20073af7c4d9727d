#pragma once
// TRunImages: images made once per report run and shared by every label that
// draws them. A label design prints the same picture on every label; handing
// the device the same QImage each time lets it keep one copy (a PDF writes
// one image object and refers to it from every label, a page stream shares
// the pixels), where an image made anew for each label would be written
// again each time.
//
// An image is kept under a key that says everything it is made from, and is
// made by the caller's function the first time the key is asked for in a
// run. The report empties the store when a run starts and when it ends. The
// store keeps at most MaxBytes of pixels; an image beyond that is still made
// and drawn, but not kept.

#include <functional>
#include <QByteArray>
#include <QHash>
#include <QImage>

namespace qm {

class TRunImages
{
public:
    static constexpr qint64 MaxBytes = qint64(64) << 20;

    // The image kept under Key, made by Make when the run has none yet (a
    // null image when Make fails; that is kept too, so it is not tried again).
    // The reference is valid until the next call.
    const QImage& Image(const QByteArray& Key, const std::function<QImage()>& Make);
    void Clear();
    int Count() const { return int(m_images.size()); }

private:
    QHash<QByteArray, QImage> m_images;
    qint64 m_bytes = 0;
    QImage m_unkept; // the last image too large to keep
};

} // namespace qm
