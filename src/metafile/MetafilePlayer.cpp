#include "metafile/MetafilePlayer.h"

#include "document/GraphicData.h"
#include "metafile/TEmfPlayer.h"
#include "metafile/TMetafileReader.h"
#include "metafile/TWmfPlayer.h"

#include <cmath>
#include <QImage>
#include <QPainter>

namespace qm {

bool PlayMetafile(QPainter& painter, const QByteArray& data, const QRectF& target,
                  const QSizeF& hatchScale, TMetafileWork* work, const TBitmapStore* bitmaps)
{
    if (work)
        *work = TMetafileWork{};
    if (!painter.isActive() || !target.isValid() || !std::isfinite(target.width()) ||
        !std::isfinite(target.height()))
        return false;
    if (IsEnhancedMetafile(data))
        return TEmfPlayer::Play(painter, data, target, hatchScale, work, bitmaps);
    return TWmfPlayer::Play(painter, data, target, hatchScale, work, bitmaps);
}

qint64 MetafileWeight(const QByteArray& data)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    QPainter painter(&pixel);
    TMetafileWork work;
    if (!PlayMetafile(painter, data, QRectF(0, 0, 1, 1), QSizeF(), &work))
        return 0;
    return work.Records + work.BitmapPixels / 64;
}

QSize MetafileFrameSize(const QByteArray& data)
{
    const QSize natural = MetafileNaturalSize(data);
    if (!natural.isEmpty() || IsEnhancedMetafile(data))
        return natural;
    TMetafileReader reader(data);
    if (reader.Kind() != TMetafileKind::Wmf)
        return {};
    const QRectF frame = TWmfPlayer::Frame(reader);
    if (frame.isEmpty() || frame.width() > 32768 || frame.height() > 32768)
        return {};
    return QSize(int(std::lround(frame.width())), int(std::lround(frame.height())));
}

} // namespace qm
