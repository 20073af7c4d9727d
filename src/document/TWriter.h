#pragma once
// TWriter: writes values and whole objects in the component stream encoding
// to a byte array. Values are assembled byte by byte, little-endian.
//
// PutComponent writes a root object record: "TPF0", the class and object
// names, the property entries in the order of the class's property table,
// and the two closing null tags (label objects have no children). Which
// properties are written follows the storage rules of the table: ordinal
// kinds when they differ from their declared default (always without one),
// floats unless 0, texts unless empty, held objects as their own entries
// under "Holder.", references by name, then the additional entries. Name is
// never an entry, and properties without setter or whose storage condition
// is false are skipped.

#include "document/StreamFormat.h"

#include <cstdint>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace qm {

class TComponent;
class TPersistent;
class TStreamable;
struct TPropInfo;

class TWriter
{
public:
    explicit TWriter(QByteArray& Output);

    void PutListBegin();
    void PutListEnd();
    void PutInteger(std::int32_t Value);     // narrowest of tags 2, 3, 4
    void PutFloat(double Value);             // tag 5, 80-bit extended
    // Tag 6, or 12 from 256 characters; a text Windows-1252 cannot hold as
    // tag 20 (a 4-byte length and UTF-8).
    void PutString(const QString& Text);
    void PutIdent(const QString& Text);      // tag 7; False, True, nil as 8, 9, 13
    void PutShortText(const QString& Text);  // untagged, cut to 255 characters
    void PutBinary(const QByteArray& Bytes); // tag 10
    void PutSet(std::uint32_t Members, const QStringList& MemberNames); // tag 11
    void PutComponent(const TStreamable& Object);

    // The property entries of Object, each path prefixed by Prefix ("Font.").
    void WriteProperties(const TPersistent& Object, const QString& Prefix);

    // Whether a reference to another component was met (written or not):
    // what was written then depends on that component's name as well.
    bool MetReference() const { return m_metReference; }

    // Raw little-endian pieces, for additional entries that build their own
    // payloads (with a second writer on the payload's buffer).
    void PutByte(std::uint8_t Value);
    void PutUInt32(std::uint32_t Value);
    void PutBytes(QByteArrayView Bytes);
    // A 4-byte length and the bytes, as pictures and bitmaps store their data.
    void PutCountedBytes(QByteArrayView Bytes);

private:
    void PutValueType(TValueType Type);
    void WriteProperty(const TPersistent& Object, const TPropInfo& Prop, const QString& Prefix);

    QByteArray& m_out;
    const TComponent* m_root = nullptr;
    bool m_metReference = false;
};

} // namespace qm
