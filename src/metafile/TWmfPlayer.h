#pragma once
// Plays a Windows metafile (plain or placeable) onto a painter: reads the
// records through TMetafileReader, decodes the state records into
// TMetafileState (shared with the EMF player) and hands each drawing record
// to TMetafileCanvas. The frame that fills the target is
// the placeable header's bounding box, or for a plain file the window the
// file sets up first.

#include "metafile/MetafilePlayer.h"
#include "metafile/TMetafileState.h"

#include <QByteArray>
#include <QRectF>

class QPainter;

namespace qm {

class TMetafileCanvas;
class TMetafileReader;
class TMetafileRecord;

class TWmfPlayer
{
public:
    // False, drawing nothing, when the data is no Windows metafile.
    // `hatchScale`, `work` and `bitmaps` as PlayMetafile takes them.
    static bool Play(QPainter& painter, const QByteArray& data, const QRectF& target,
                     const QSizeF& hatchScale = QSizeF(), TMetafileWork* work = nullptr,
                     const TBitmapStore* bitmaps = nullptr);
    // The frame in the file's logical units; empty when the file gives none.
    static QRectF Frame(TMetafileReader& reader);

private:
    explicit TWmfPlayer(TMetafileCanvas& canvas) : m_canvas(canvas), m_state(canvas) {}
    void Record(const TMetafileRecord& r);
    void Text(const TMetafileRecord& r, bool extended);
    void Blit(const TMetafileRecord& r);

    TMetafileCanvas& m_canvas;
    TMetafileState m_state;
};

} // namespace qm
