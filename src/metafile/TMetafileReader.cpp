#include "metafile/TMetafileReader.h"

#include "document/GraphicData.h"

#include <cmath>
#include <cstring>
#include <QtEndian>

namespace qm {

namespace {

constexpr qint64 PlaceableHeaderSize = 22;
constexpr qint64 WmfHeaderSize = 18;
constexpr quint32 EmfHeaderType = 1;
constexpr quint32 EmfEofType = 14;

} // namespace

// ---- TMetafileRecord ----------------------------------------------------------

bool TMetafileRecord::Has(qint64 at, qint64 count, qint64 itemSize) const
{
    if (at < 0 || count < 0 || itemSize < 0)
        return false;
    // Counts come from the file; 2^31 items of 2^31 bytes still fit 64 bits,
    // and anything larger than the record is refused before multiplying.
    if (count > m_bytes.size() || itemSize > m_bytes.size())
        return count == 0 || itemSize == 0 ? at <= m_bytes.size() : false;
    return at + count * itemSize <= m_bytes.size();
}

quint8 TMetafileRecord::U8(qint64 at) const
{
    return Has(at, 1) ? quint8(m_bytes[at]) : 0;
}

quint16 TMetafileRecord::U16(qint64 at) const
{
    return Has(at, 2) ? qFromLittleEndian<quint16>(m_bytes.data() + at) : 0;
}

qint16 TMetafileRecord::I16(qint64 at) const
{
    return qint16(U16(at));
}

quint32 TMetafileRecord::U32(qint64 at) const
{
    return Has(at, 4) ? qFromLittleEndian<quint32>(m_bytes.data() + at) : 0;
}

qint32 TMetafileRecord::I32(qint64 at) const
{
    return qint32(U32(at));
}

float TMetafileRecord::F32(qint64 at) const
{
    const quint32 bits = U32(at);
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return std::isfinite(v) ? v : 0.0f;
}

QByteArrayView TMetafileRecord::Bytes(qint64 at, qint64 length) const
{
    if (at < 0 || at > m_bytes.size() || length <= 0)
        return {};
    return m_bytes.sliced(at, std::min(length, m_bytes.size() - at));
}

// ---- TMetafileReader ----------------------------------------------------------

TMetafileReader::TMetafileReader(const QByteArray& data) : m_data(data)
{
    m_clock.start();
    const qint64 size = data.size();
    if (IsEnhancedMetafile(data)) {
        m_kind = TMetafileKind::Emf;
        m_first = 0;
    } else {
        qint64 at = 0;
        TPlaceableHeader placeable;
        if (ReadPlaceableHeader(data, &placeable)) {
            at = PlaceableHeaderSize;
            m_placeableBox = QRect(QPoint(placeable.Left, placeable.Top),
                                   QPoint(placeable.Right - 1, placeable.Bottom - 1));
            m_unitsPerInch = placeable.UnitsPerInch;
        }
        if (size - at < WmfHeaderSize)
            return;
        // Bounds-checked although the size was checked above, so the
        // optimiser sees no read past the data.
        const auto u16 = [&](qint64 o) -> quint16 {
            return o >= 0 && o + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + o) : 0;
        };
        const quint16 type = u16(at);
        const quint16 headerWords = u16(at + 2);
        // Type 1 (memory) or 2 (disk), a 9-word header, and a version of
        // 0x0100 or 0x0300; anything else is no Windows metafile.
        const quint16 version = u16(at + 4);
        if ((type != 1 && type != 2) || headerWords != 9 ||
            (version != 0x0100 && version != 0x0300))
            return;
        m_declaredObjects = u16(at + 10);
        m_kind = at ? TMetafileKind::PlaceableWmf : TMetafileKind::Wmf;
        m_first = at + WmfHeaderSize;
    }
    m_at = m_first;
}

bool TMetafileReader::Next(TMetafileRecord* record)
{
    if (m_kind == TMetafileKind::None || m_damaged || m_budgetSpent)
        return false;
    if (m_records >= kMetafileMaxRecords || m_clock.elapsed() > kMetafileTimeBudgetMs) {
        m_budgetSpent = true;
        return false;
    }
    const qint64 left = m_data.size() - m_at;
    const char* p = m_data.constData() + m_at;
    if (m_kind == TMetafileKind::Emf) {
        if (left < 8)
            return false; // ran out without an end record: a truncated file
        const quint32 type = qFromLittleEndian<quint32>(p);
        const quint32 size = qFromLittleEndian<quint32>(p + 4);
        if (size < 8 || qint64(size) > left || (m_at == 0 && type != EmfHeaderType)) {
            m_damaged = true;
            return false;
        }
        if (type == EmfEofType)
            return false;
        *record = TMetafileRecord(type, QByteArrayView(p, size));
        m_at += size;
    } else {
        if (left < 6)
            return false;
        const qint64 words = qFromLittleEndian<quint32>(p);
        const quint16 function = qFromLittleEndian<quint16>(p + 4);
        if (words < 3 || words > left / 2) {
            m_damaged = true;
            return false;
        }
        if (function == 0)
            return false; // META_EOF
        *record = TMetafileRecord(function, QByteArrayView(p, words * 2));
        m_at += words * 2;
    }
    ++m_records;
    return true;
}

} // namespace qm
