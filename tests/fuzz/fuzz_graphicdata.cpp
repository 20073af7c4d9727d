// Fuzz target for picture data: the input is taken as a BMP file and as
// metafile data, as the label file reader hands them over. Besides not
// crashing, a bitmap that decodes completely must survive being written and
// read back unchanged.
#include "document/GraphicData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    qm::TBitmapInfo info;
    QString error;
    const bool headerOk = qm::ReadBitmapInfo(bytes, &info, &error);
    (void)qm::CheckBitmapFile(bytes);
    const QImage image = qm::DecodeBitmap(bytes, &error);
    if (image.isNull() == headerOk)
        __builtin_trap(); // the header check and the decoder must agree
    if (!image.isNull() && image.format() != QImage::Format_ARGB32) {
        // Fully decoded (nothing left clear): the written copy reads back equal.
        const QImage back = qm::DecodeBitmap(qm::EncodeBitmap(image));
        if (back != image)
            __builtin_trap();
    }

    (void)qm::IsEnhancedMetafile(bytes);
    qm::TPlaceableHeader header;
    if (qm::ReadPlaceableHeader(bytes, &header))
        (void)qm::PlaceableChecksum(bytes.left(22));
    (void)qm::MetafileNaturalSize(bytes);
    return 0;
}
