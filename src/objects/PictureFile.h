#pragma once
// Reading a picture file from disk into the picture a clip-art object holds.
//
// Label files carry only the graphic kinds every reader of the format
// knows: a complete BMP file, a placeable Windows metafile or an enhanced
// metafile. BMP files, placeable WMF files and EMF files are taken byte for
// byte. A Windows metafile without the placeable header gets one made from
// its own window origin and extent (one logical unit to the screen pixel,
// 96 to the inch). PNG, JPEG and GIF files are converted into a BMP file,
// transparent parts on white paper. An SVG file becomes an enhanced
// metafile of its natural size (96 user units to the inch), drawn by Qt's
// SVG renderer through our EMF writer, so it stays vectors; one whose
// metafile would be more than twice its bitmap is drawn on white at 300
// pixels per inch instead. A picture larger than a BMP file may hold (a side
// over 32768 pixels or more than 16 Mi pixels) is scaled down to fit. The
// kind is told by the file's content, not by its name.
//
// The files are untrusted: nothing larger than MaxPictureFileSize is read,
// sizes are checked before anything is allocated, and a file that is none
// of these kinds, or a damaged one, is refused with a reason. So is a
// picture that draws nothing on white paper (an SVG whose parts Qt's SVG
// module cannot draw comes out that way): the user is told rather than
// given a blank picture. Loading fills a separate picture, so a refused
// file never touches the caller's.

#include "document/TPicture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace qm {

constexpr qint64 MaxPictureFileSize = qint64(64) * 1024 * 1024;
// The resolution an SVG picture kept as a bitmap is drawn at, in pixels per inch.
constexpr int SvgPixelsPerInch = 300;

// Why a picture file was refused.
enum class TPictureProblem
{
    None,
    Unreadable,  // missing, damaged or of no known kind
    DrawsNothing // read, but every pixel it draws is the white of the paper
};

// A kind of picture file the reader takes: its name as the user knows it
// ("PNG"), the name patterns its files go by ("*.png"), and for the kinds
// Qt's image readers decode, the reader's format name ("png").
struct TPictureKind
{
    QString Name;
    QStringList Patterns;
    QByteArray QtFormat;
};

// The kinds LoadPictureFile reads, in the order the browser names them: the
// list the reader itself checks the raster kinds against, less any whose Qt
// reader this installation lacks.
const std::vector<TPictureKind>& PictureFileKinds();
// Every pattern of those kinds, for file lists and drops.
QStringList PictureFilePatterns();

// What the user is told about a refused file: "Error loading file!", or
// that Quillmark cannot draw its contents.
QString PictureProblemMessage(TPictureProblem Problem);

// Reads FileName into Picture (emptied first). False with a reason in Error
// (for the log) and the kind of refusal in Problem when the file cannot be
// read, holds no picture of a known kind, or holds one that draws nothing.
bool LoadPictureFile(const QString& FileName, TPicture& Picture, QString* Error = nullptr,
                     TPictureProblem* Problem = nullptr);
// The same for a file's bytes.
bool LoadPictureData(const QByteArray& Bytes, TPicture& Picture, QString* Error = nullptr,
                     TPictureProblem* Problem = nullptr);

// The largest size within a BMP file's limits (a side up to 32768, up to
// 16 Mi pixels) for a picture of w x h, keeping its proportions: w x h
// itself when it fits; an empty size for sizes that are not positive.
QSize FitBitmapSize(double w, double h);

} // namespace qm
