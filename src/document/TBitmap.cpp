/*
 * Keeps a bitmap as the undecoded bytes of a BMP file. Assignment and stream reading both end in
 * SetData, which decides whether anything changed and announces it.
 */
#include "document/TBitmap.h"

#include "document/GraphicData.h"
#include "document/PropertyTable.h"
#include "document/StreamError.h"
#include "document/TClassInfo.h"
#include "document/TReader.h"
#include "document/TWriter.h"

namespace qm {

TBitmap& TBitmap::operator=(const TBitmap& Other)
{
    SetData(Other.m_data);
    return *this;
}

const TClassInfo& TBitmap::StaticClassInfo()
{
    static const TClassInfo info(
        QStringLiteral("TBitmap"), nullptr, {},
        {TExtraEntry{QStringLiteral("Data"),
                     [](const TPersistent& o) { return !static_cast<const TBitmap&>(o).Empty(); },
                     [](const TPersistent& o, TWriter& w) {
                         // The bytes are wrapped twice: a counted block is built in `payload`,
                         // which then becomes one binary value. Reading unwraps in the reverse
                         // order.
                         QByteArray payload;
                         TWriter(payload).PutCountedBytes(static_cast<const TBitmap&>(o).Data());
                         w.PutBinary(payload);
                     },
                     [](TPersistent& o, TReader& r) {
                         const QByteArray payload = r.TakeBinary();
                         TReader inner(payload);
                         // ReadData finishes before SetData starts, so a rejected bitmap leaves
                         // the old one in place.
                         static_cast<TBitmap&>(o).SetData(ReadData(inner));
                     }}});
    return info;
}

const TClassInfo& TBitmap::ClassInfo() const
{
    return StaticClassInfo();
}

bool TBitmap::AssignNil()
{
    Clear();
    return true;
}

void TBitmap::SetData(const QByteArray& BmpFile)
{
    // Equal bytes cause no change notice, which also covers self-assignment.
    if (BmpFile == m_data)
        return;
    m_data = BmpFile;
    Changed();
}

QByteArray TBitmap::ReadData(TReader& Reader)
{
    QByteArray bytes = Reader.TakeCountedBytes();
    // A block of length zero is a valid empty bitmap and skips the file check, whose message
    // otherwise becomes the error raised.
    if (bytes.isEmpty())
        return QByteArray();
    const QString problem = CheckBitmapFile(bytes);
    if (!problem.isEmpty())
        throw EStreamError(problem);
    return bytes;
}

} // namespace qm
