#pragma once
// Plays an enhanced metafile onto a painter: reads the records through
// TMetafileReader, decodes the state records into TMetafileState (shared
// with the WMF player; object indices given by the file, stock objects by
// number) and hands each drawing record to TMetafileCanvas. The header's
// frame, in hundredths of a millimetre on the reference device, is what
// fills the target. EMF+ records, which travel in
// comments, are skipped: dual files carry the same picture as GDI records.

#include "metafile/MetafilePlayer.h"
#include "metafile/TMetafileState.h"

#include <QByteArray>
#include <QRectF>

class QPainter;

namespace qm {

class TMetafileCanvas;
class TMetafileRecord;

class TEmfPlayer
{
public:
    // False, drawing nothing, when the data is no enhanced metafile.
    // `hatchScale`, `work` and `bitmaps` as PlayMetafile takes them.
    static bool Play(QPainter& painter, const QByteArray& data, const QRectF& target,
                     const QSizeF& hatchScale = QSizeF(), TMetafileWork* work = nullptr,
                     const TBitmapStore* bitmaps = nullptr);

private:
    explicit TEmfPlayer(TMetafileCanvas& canvas) : m_canvas(canvas), m_state(canvas) {}
    void Record(const TMetafileRecord& r);
    void Store(quint32 index, TMetafileObject object);
    // The table's object at `index`, or the stock object the index names
    // (built into `stock`); null for a free slot.
    const TMetafileObject* Object(quint32 index, TMetafileObject* stock) const;
    void Text(const TMetafileRecord& r, bool wide);
    void SmallText(const TMetafileRecord& r);
    void Bitmap(const TMetafileRecord& r);
    void CreatePatternBrush(const TMetafileRecord& r, bool mono);
    void CreateExtPen(const TMetafileRecord& r);
    void Region(const TMetafileRecord& r);

    TMetafileCanvas& m_canvas;
    TMetafileState m_state;
};

} // namespace qm
