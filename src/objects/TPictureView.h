#pragma once
// TPictureView: a picture made ready for drawing. Bitmaps (and icons) are
// decoded once when the picture is given, metafiles are played from their
// bytes each time they are drawn, as vectors, through the metafile player.
// The clip-art object draws through it on the design panel and on paper,
// and the image browser's preview on its own widget, so all three show the
// same picture.

#include "metafile/MetafilePlayer.h"
#include "document/TPicture.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace qm {

class TPictureView
{
public:
    // Takes the picture's graphic (decoding a bitmap or an icon; a damaged
    // one decodes as far as it is valid, or to nothing).
    void SetPicture(const TPicture& Picture);

    TGraphicKind Kind() const { return m_kind; }
    bool Empty() const { return m_kind == TGraphicKind::None; }
    // The decoded bitmap or icon; null for the other kinds.
    const QImage& Image() const { return m_image; }
    // A metafile's bytes; empty for the other kinds.
    const QByteArray& MetafileData() const { return m_metafile; }

    // The picture's own size in screen pixels at `ppi` pixels per inch: a
    // bitmap's pixels, a metafile's frame; empty without a picture.
    QSize NaturalSize(int ppi) const;

    // Draws the picture stretched into target on painter (a metafile as
    // vectors, its hatches scaled by HatchScale as PlayMetafile takes it);
    // the painter's state is kept. False when nothing was drawn.
    // `Bitmaps` keeps a metafile's decoded bitmaps between draws (a print
    // run's, so that each is decoded once per run).
    bool Draw(QPainter& Painter, const QRectF& Target, const QSizeF& HatchScale = QSizeF(),
              const TBitmapStore* Bitmaps = nullptr) const;

    // A metafile's drawing work (MetafileWeight), measured the first time it
    // is asked for; 0 for the other kinds.
    qint64 MetafileWeight() const;
    // Names this picture's drawing among the shared images of a print run.
    QByteArray RunKey() const;

private:
    TGraphicKind m_kind = TGraphicKind::None;
    QImage m_image;
    QByteArray m_metafile;
    QSize m_metafileSize96; // the frame at 96 pixels per inch
    mutable qint64 m_weight = -1;
};

} // namespace qm
