#pragma once
// The built-in art pictures: the preprinted artwork and the non-printable
// areas of particular label stocks (disc hubs, cassette windows, fold lines,
// colour strips, tab divisions ...), each a black-on-white picture drawn at
// 96 pixels per inch of the label. The design panel shows one behind the
// objects when the layout names it; the pictures are never printed.

#include <QImage>
#include <QString>
#include <QStringList>

namespace qm {

// The art picture called Name (exact, upper case, no extension, e.g.
// "AV5196"): a two-colour image (Format_Mono, colour table black, white) at
// the picture's own size. A null image when no picture has that name.
QImage ArtPicture(const QString& Name);

// Every name ArtPicture knows, in alphabetical order.
QStringList ArtPictureNames();

} // namespace qm
