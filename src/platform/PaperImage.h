#pragma once
// An image that stands for paper. Drawing code that combines pixels with
// raster operations where it draws on an image (the screen's way) draws on a
// paper image as on a printer or a PDF instead, so that an image made for
// printing shows exactly what the vectors would print.

#include <QImage>
#include <QPaintDevice>
#include <QString>

namespace qm {

inline QString PaperImageKey()
{
    return QStringLiteral("quillmark-paper");
}

inline void MarkAsPaper(QImage& image)
{
    image.setText(PaperImageKey(), QStringLiteral("1"));
}

inline bool IsPaperImage(const QPaintDevice* device)
{
    return device && device->devType() == QInternal::Image &&
           !static_cast<const QImage*>(device)->text(PaperImageKey()).isEmpty();
}

} // namespace qm
