#pragma once
// What the supershape tests share: a small texture with four coloured
// quarters and a scratch folder, with the general helpers for comparing
// colours and keeping what a test looks at (qmtest::Near, qmtest::Keep).

#include "TestSupport.h"

#include "document/GraphicData.h"
#include "document/TBitmap.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace sstest {

// A 16 x 16 texture of four coloured 8 x 8 quarters.
inline QImage QuarterTexture()
{
    QImage t(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t.setPixel(x, y,
                       x < 8 ? (y < 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                             : (y < 8 ? qRgb(0, 255, 0) : qRgb(255, 255, 0)));
    return t;
}

inline qm::TBitmap BitmapOf(const QImage& image)
{
    qm::TBitmap b;
    b.SetData(qm::EncodeBitmap(image));
    return b;
}

using qmtest::Keep;
using qmtest::Near;

inline QTemporaryDir& WorkDir()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace sstest
