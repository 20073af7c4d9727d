#include "objects/TPictureView.h"

#include "document/GraphicData.h"
#include "metafile/MetafilePlayer.h"
#include "platform/Rounding.h"

#include <QPainter>

namespace qm {

void TPictureView::SetPicture(const TPicture& Picture)
{
    m_kind = Picture.Kind();
    m_image = QImage();
    m_metafile.clear();
    m_metafileSize96 = QSize();
    m_weight = -1;
    switch (m_kind) {
    case TGraphicKind::Bitmap:
        m_image = DecodeBitmap(Picture.Data());
        break;
    case TGraphicKind::Icon:
        m_image = QImage::fromData(Picture.Data(), "ICO");
        break;
    case TGraphicKind::Metafile:
        m_metafile = Picture.Data();
        m_metafileSize96 = MetafileNaturalSize(m_metafile);
        break;
    case TGraphicKind::None:
        break;
    }
}

QSize TPictureView::NaturalSize(int ppi) const
{
    if (m_kind == TGraphicKind::Metafile) {
        // Only metafiles follow the resolution: a frame 200 wide at 96 becomes 300 at 144.
        if (m_metafileSize96.isEmpty() || ppi == 96 || ppi <= 0)
            return m_metafileSize96;
        return QSize(MulDiv(m_metafileSize96.width(), ppi, 96), MulDiv(m_metafileSize96.height(), ppi, 96));
    }
    return m_image.size().isValid() ? m_image.size() : QSize();
}

bool TPictureView::Draw(QPainter& Painter, const QRectF& Target, const QSizeF& HatchScale,
                        const TBitmapStore* Bitmaps) const
{
    if (Target.isEmpty())
        return false;
    if (m_kind == TGraphicKind::Metafile)
        return PlayMetafile(Painter, m_metafile, Target, HatchScale, nullptr, Bitmaps);
    if (m_image.isNull())
        return false;
    Painter.save();
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(Target, m_image);
    Painter.restore();
    return true;
}

qint64 TPictureView::MetafileWeight() const
{
    if (m_kind != TGraphicKind::Metafile)
        return 0;
    if (m_weight < 0)
        m_weight = qm::MetafileWeight(m_metafile);
    return m_weight;
}

QByteArray TPictureView::RunKey() const
{
    // The bytes are shared, not copied, while the picture stands: their
    // address names them for as long as a run lasts.
    return "metafile:" + QByteArray::number(quintptr(m_metafile.constData()), 16) + ':' +
           QByteArray::number(m_metafile.size());
}

} // namespace qm
