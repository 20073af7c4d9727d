// Fuzz target for the metafile player: any bytes are played as a WMF or EMF
// picture into a small image, as the canvas hands it over, and recorded into
// a picture as the report kit's page stream does (the vector path, where
// raster operations are drawn as transparency), which is then replayed as
// the preview replays its pages.
// Besides not crashing, hanging or allocating without bound, the player must
// hand the painter back in the state it got it.
#include "metafile/MetafilePlayer.h"

#include <cstdint>
#include <cstdlib>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed, so nothing runs after the statics it uses are gone.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)qm::MetafileFrameSize(bytes);
    QImage image(48, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPen pen(Qt::green, 2);
    painter.setPen(pen);
    painter.translate(2, 3);
    const QTransform before = painter.worldTransform();
    (void)qm::PlayMetafile(painter, bytes, QRectF(1, 1, 40, 32));
    // The font cache is trimmed by a timer, as the application's event loop
    // runs it between paints.
    static int runs = 0;
    if (++runs % 256 == 0)
        QCoreApplication::processEvents();
    if (painter.pen() != pen || painter.worldTransform() != before || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        __builtin_trap();
    QPicture recorded;
    QPainter recorder(&recorded);
    // On paper hatch cells take the printer's resolution (1200 dpi here).
    (void)qm::PlayMetafile(recorder, bytes, QRectF(0, 0, 300, 200), QSizeF(12.5, 12.5));
    recorder.end();
    // Replayed as the preview shows a page of the page stream.
    QImage page(60, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter replay(&page);
    replay.scale(0.2, 0.2);
    recorded.play(&replay);
    replay.end();
    return 0;
}
