#include "document/MetafilePlayer.h"

namespace qm {

// Placeholder until the record reader and player land: draws nothing.
bool PlayMetafile(QPainter&, const QByteArray&, const QRectF&)
{
    return false;
}

} // namespace qm
