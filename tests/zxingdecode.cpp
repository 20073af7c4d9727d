// qm_zxingdecode IMAGE: the 2D codes that libzxing finds in a picture, one
// line each as FORMAT:TEXT (DataMatrix, PDF417, Aztec, QRCode), for the
// barcode tests' symbologies that zbarimg does not read. Exit status 0 when
// at least one code was found, 4 when none, 2 when the picture cannot be read.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <cstdio>
#include <QImage>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_zxingdecode IMAGE\n");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull()) {
        std::fprintf(stderr, "qm_zxingdecode: cannot read %s\n", argv[1]);
        return 2;
    }
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::PDF417 |
                     ZXing::BarcodeFormat::Aztec | ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    int found = 0;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        std::printf("%s:%s\n", ZXing::ToString(r.format()), r.text().c_str());
        ++found;
    }
    return found > 0 ? 0 : 4;
}
