#include "metafile/MetafilePlayer.h"

#include "document/GraphicData.h"
#include "metafile/TEmfPlayer.h"
#include "metafile/TMetafileReader.h"
#include "metafile/TWmfPlayer.h"

#include <cmath>
#include <QPainter>

namespace qm {

bool PlayMetafile(QPainter& painter, const QByteArray& data, const QRectF& target,
                  const QSizeF& hatchScale)
{
    if (!painter.isActive() || !target.isValid() || !std::isfinite(target.width()) ||
        !std::isfinite(target.height()))
        return false;
    if (IsEnhancedMetafile(data))
        return TEmfPlayer::Play(painter, data, target, hatchScale);
    return TWmfPlayer::Play(painter, data, target, hatchScale);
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
