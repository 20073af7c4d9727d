#pragma once
// TRunImages: images made once per report run and shared by every label of
// it, as a decoded picture already is. A drawing that would cost too much to
// repeat on every label (a heavy metafile, a gradient) is drawn once into an
// image at the device's resolution under a key that names what it shows and
// at what size; every later label of the run gets the same image, so the
// PDF holds it once and the page stream replays the same pixels. The run
// empties the cache when it starts and when it ends.

#include <functional>
#include <QByteArray>
#include <QHash>
#include <QImage>

namespace qm {

class TRunImages
{
public:
    // The most pixels one image may have (a bigger one is made at a lower
    // resolution by its maker): 128 MB of 32-bit pixels.
    static constexpr qint64 MaxPixels = qint64(32) * 1024 * 1024;
    // The most bytes kept at once; an image made beyond them is handed out
    // without being kept (and made again when asked for again).
    static constexpr qint64 MaxBytes = qint64(256) * 1024 * 1024;

    // The image kept under `key`, made by `make` the first time it is asked
    // for in this run (a null image is kept too, and made only once).
    const QImage& Image(const QByteArray& key, const std::function<QImage()>& make);
    bool Contains(const QByteArray& key) const { return m_images.contains(key); }
    void Clear();
    int Count() const { return int(m_images.size()); }
    qint64 Bytes() const { return m_bytes; }

private:
    QHash<QByteArray, QImage> m_images;
    qint64 m_bytes = 0;
    QImage m_unkept; // the last image made beyond MaxBytes
};

} // namespace qm
