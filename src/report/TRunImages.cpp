#include "report/TRunImages.h"

namespace qm {

const QImage& TRunImages::Image(const QByteArray& key, const std::function<QImage()>& make)
{
    if (const auto found = m_images.constFind(key); found != m_images.constEnd())
        return found.value();
    QImage made = make ? make() : QImage();
    const qint64 bytes = made.sizeInBytes();
    if (bytes > MaxBytes - m_bytes) {
        m_unkept = std::move(made);
        return m_unkept;
    }
    m_bytes += bytes;
    return m_images.insert(key, std::move(made)).value();
}

void TRunImages::Clear()
{
    m_images.clear();
    m_bytes = 0;
    m_unkept = QImage();
}

} // namespace qm
