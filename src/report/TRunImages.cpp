#include "report/TRunImages.h"

namespace qm {

const QImage& TRunImages::Image(const QByteArray& Key, const std::function<QImage()>& Make)
{
    if (const auto found = m_images.constFind(Key); found != m_images.constEnd())
        return found.value();
    QImage made = Make ? Make() : QImage();
    const qint64 bytes = made.sizeInBytes();
    if (m_bytes + bytes > MaxBytes) {
        m_unkept = std::move(made);
        return m_unkept;
    }
    m_bytes += bytes;
    return m_images.insert(Key, std::move(made)).value();
}

void TRunImages::Clear()
{
    m_images.clear();
    m_bytes = 0;
    m_unkept = QImage();
}

} // namespace qm
