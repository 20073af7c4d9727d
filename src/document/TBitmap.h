#pragma once
// TBitmap: a bitmap held by an object (the supershape's texture), kept as
// the complete BMP file it was read or made from, so that writing it back is
// byte-identical; decoding for drawing is DecodeBitmap's job. The stream
// carries it as the additional entry "Data": a binary holding a 4-byte length
// and that many bytes of BMP file, written when the bitmap is not empty. A
// length of 0 reads as an empty bitmap; other data must begin with a BMP
// file header ("Bitmap image is not valid").

#include "document/THeldObject.h"

#include <QByteArray>

namespace qm {

class TReader;

class TBitmap : public THeldObject
{
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = default;
    TBitmap& operator=(const TBitmap& Other); // copies the data, then reports a change
    bool operator==(const TBitmap&) const = default;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override;
    bool AssignNil() override; // nil empties the bitmap

    bool Empty() const { return m_data.isEmpty(); }
    const QByteArray& Data() const { return m_data; } // a complete BMP file, or empty
    void SetData(const QByteArray& BmpFile);
    void Clear() { SetData(QByteArray()); }

    // Reads a bitmap's data as the stream holds it: the 4-byte length and the
    // BMP file (TWriter::PutCountedBytes writes it). The length is checked
    // against what is left, then the file header; a length of 0 gives an
    // empty array.
    static QByteArray ReadData(TReader& Reader);

private:
    QByteArray m_data;
};

} // namespace qm
