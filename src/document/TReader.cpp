// TReader, value level: tags, integers, floats, texts, identifiers, binary.
#include "document/TReader.h"

#include "document/Cp1252.h"
#include "document/Extended80.h"
#include "document/StreamError.h"
#include "document/TClassRegistry.h"

namespace qm {

TReader::TReader(QByteArrayView Data, const TClassRegistry* Registry)
    : m_data(Data), m_registry(Registry ? Registry : &ClassRegistry())
{
}

void TReader::Fail(const char* Message)
{
    // Fail never returns, which is why the switches below can end in it without a return value.
    throw EStreamError(QString::fromLatin1(Message));
}

void TReader::Need(qsizetype Count) const
{
    // The count is compared with what is left instead of being added to the position, so a huge
    // count cannot overflow. A negative one is refused here too.
    if (Count < 0 || Count > BytesLeft())
        Fail(StreamMessages::StreamReadError);
}

std::uint8_t TReader::TakeByte()
{
    Need(1);
    return static_cast<std::uint8_t>(m_data[m_pos++]);
}

std::uint32_t TReader::TakeUInt32()
{
    Need(4);
    std::uint32_t v = 0;
    // The lowest byte comes first: 10 27 00 00 in hex gives 0x2710, or 10000. Without the unsigned
    // cast a byte above 0x7F could extend its sign into the higher bits.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<std::uint8_t>(m_data[m_pos + i])) << (8 * i);
    m_pos += 4;
    return v;
}

QByteArray TReader::TakeBytes(qsizetype Count)
{
    Need(Count); // before anything is allocated
    QByteArray bytes(m_data.data() + m_pos, Count);
    m_pos += Count;
    return bytes;
}

QByteArray TReader::TakeCountedBytes()
{
    return TakeBytes(qsizetype(TakeUInt32()));
}

QString TReader::TakeText(qsizetype Length)
{
    Need(Length);
    // The length counts bytes, and Windows-1252 has one byte per character, so the position moves
    // by the same number.
    const QString text = FromCp1252(m_data.sliced(m_pos, Length));
    m_pos += Length;
    return text;
}

TValueType TReader::PeekTag() const
{
    Need(1);
    return static_cast<TValueType>(static_cast<std::uint8_t>(m_data[m_pos]));
}

TValueType TReader::TakeTag()
{
    return static_cast<TValueType>(TakeByte());
}

bool TReader::AtListEnd() const
{
    // Where a property name may follow, the byte looked at is the name's length, so a zero length
    // is what ends the list.
    return PeekTag() == TValueType::ValueNull;
}

void TReader::TakeListBegin()
{
    if (TakeTag() != TValueType::ValueList)
        Fail(StreamMessages::InvalidPropertyValue);
}

void TReader::TakeListEnd()
{
    if (TakeTag() != TValueType::ValueNull)
        Fail(StreamMessages::InvalidPropertyValue);
}

std::int32_t TReader::TakeInteger()
{
    // The narrow forms are signed: the byte FF becomes -1, and FE FF becomes 0xFFFE, or -2. The
    // 16-bit form reads its bytes in two statements because their order matters.
    switch (TakeTag()) {
    case TValueType::ValueInt8:
        return static_cast<std::int8_t>(TakeByte());
    case TValueType::ValueInt16: {
        const std::uint16_t lo = TakeByte();
        const std::uint16_t hi = TakeByte();
        return static_cast<std::int16_t>(std::uint16_t(lo | (hi << 8)));
    }
    case TValueType::ValueInt32:
        return static_cast<std::int32_t>(TakeUInt32());
    default:
        Fail(StreamMessages::InvalidPropertyValue);
    }
}

double TReader::TakeFloat()
{
    // The tag is only looked at, because TakeInteger consumes it itself and also refuses tags that
    // are not integers.
    if (PeekTag() != TValueType::ValueExtended)
        return double(TakeInteger());
    TakeTag();
    // Checks all ten bytes before the first is consumed.
    Need(10);
    TExtended bytes{};
    for (std::uint8_t& b : bytes)
        b = TakeByte();
    const std::optional<double> value = ExtendedToDouble(bytes);
    if (!value)
        Fail(StreamMessages::InvalidPropertyValue);
    return *value;
}

QString TReader::TakeString()
{
    qsizetype length = 0;
    switch (TakeTag()) {
    case TValueType::ValueString:
        length = TakeByte();
        break;
    case TValueType::ValueLString:
        length = qsizetype(TakeUInt32());
        break;
    case TValueType::ValueWString: {
        const qsizetype units = qsizetype(TakeUInt32());
        Need(2 * units); // in 64 bits: up to 8 GiB asked for, checked first
        QString text(units, Qt::Uninitialized);
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_data.data() + m_pos);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        m_pos += 2 * units;
        return text;
    }
    case TValueType::ValueUtf8String: {
        const qsizetype bytes = qsizetype(TakeUInt32());
        Need(bytes);
        const QString text = QString::fromUtf8(m_data.sliced(m_pos, bytes));
        m_pos += bytes;
        return text;
    }
    default:
        Fail(StreamMessages::InvalidPropertyValue);
    }
    return TakeText(length);
}

QString TReader::TakeShortText()
{
    return TakeText(TakeByte());
}

QString TReader::TakeIdent()
{
    // False, True and nil have tags of their own with no text behind them. Returning them as names
    // lets a caller look them up like an ordinary identifier, for instance in an enumeration's
    // list of names.
    switch (TakeTag()) {
    case TValueType::ValueIdent:
        return TakeShortText();
    case TValueType::ValueFalse:
        return QStringLiteral("False");
    case TValueType::ValueTrue:
        return QStringLiteral("True");
    case TValueType::ValueNil:
        return QStringLiteral("nil");
    default:
        Fail(StreamMessages::InvalidPropertyValue);
    }
}

QByteArray TReader::TakeBinary()
{
    if (TakeTag() != TValueType::ValueBinary)
        Fail(StreamMessages::InvalidPropertyValue);
    return TakeCountedBytes();
}

} // namespace qm
