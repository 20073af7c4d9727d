#include "document/TWriter.h"

#include "document/Cp1252.h"
#include "document/Extended80.h"
#include "document/IdentTables.h"
#include "document/TClassInfo.h"
#include "document/TStreamable.h"
#include "platform/Component.h"

#include <algorithm>

namespace qm {

namespace {

// The largest count a single length byte can hold.
constexpr qsizetype MaxShortText = 255;

} // namespace

// Output is kept by reference and must outlive the writer. Bytes already in it stay, and new ones
// follow them.
TWriter::TWriter(QByteArray& Output) : m_out(Output) {}

void TWriter::PutByte(std::uint8_t Value)
{
    m_out.append(char(Value));
}

void TWriter::PutUInt32(std::uint32_t Value)
{
    // Shifting keeps the byte order independent of the host: 0x0102 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        PutByte(std::uint8_t((Value >> (8 * i)) & 0xFF));
}

void TWriter::PutBytes(QByteArrayView Bytes)
{
    m_out.append(Bytes.data(), Bytes.size());
}

void TWriter::PutCountedBytes(QByteArrayView Bytes)
{
    PutUInt32(std::uint32_t(Bytes.size()));
    PutBytes(Bytes);
}

void TWriter::PutValueType(TValueType Type)
{
    PutByte(static_cast<std::uint8_t>(Type));
}

// A list carries no count. Its reader finds the end by the null tag, so PutListEnd must follow the
// last item.
void TWriter::PutListBegin()
{
    PutValueType(TValueType::ValueList);
}

void TWriter::PutListEnd()
{
    PutValueType(TValueType::ValueNull);
}

void TWriter::PutInteger(std::int32_t Value)
{
    // The unsigned copy holds the two's complement bits, so negative values split into bytes
    // correctly: -2 becomes the 8-bit tag and FE, while 200 is past 127 and becomes the 16-bit tag
    // and C8 00.
    const auto u = static_cast<std::uint32_t>(Value);
    if (Value >= -128 && Value <= 127) {
        PutValueType(TValueType::ValueInt8);
        PutByte(std::uint8_t(u & 0xFF));
    } else if (Value >= -32768 && Value <= 32767) {
        PutValueType(TValueType::ValueInt16);
        PutByte(std::uint8_t(u & 0xFF));
        PutByte(std::uint8_t((u >> 8) & 0xFF));
    } else {
        PutValueType(TValueType::ValueInt32);
        PutUInt32(u);
    }
}

void TWriter::PutFloat(double Value)
{
    PutValueType(TValueType::ValueExtended);
    for (std::uint8_t b : DoubleToExtended(Value))
        PutByte(b);
}

void TWriter::PutString(const QString& Text)
{
    const std::optional<QByteArray> cp1252 = ToCp1252Exact(Text);
    if (!cp1252) {
        // Windows-1252 cannot hold it: UTF-8, so that nothing is lost; every
        // other text keeps its 8-bit form.
        PutValueType(TValueType::ValueUtf8String);
        PutCountedBytes(Text.toUtf8());
        return;
    }
    const QByteArray& bytes = *cp1252;
    if (bytes.size() <= MaxShortText) {
        PutValueType(TValueType::ValueString);
        PutByte(std::uint8_t(bytes.size()));
    } else {
        PutValueType(TValueType::ValueLString);
        PutUInt32(std::uint32_t(bytes.size()));
    }
    PutBytes(bytes);
}

void TWriter::PutIdent(const QString& Text)
{
    // These three words become a bare tag without text, in whatever case they are spelled.
    if (Text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        PutValueType(TValueType::ValueFalse);
    else if (Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        PutValueType(TValueType::ValueTrue);
    else if (Text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        PutValueType(TValueType::ValueNil);
    else {
        PutValueType(TValueType::ValueIdent);
        PutShortText(Text);
    }
}

void TWriter::PutShortText(const QString& Text)
{
    // Property and class names are plain ASCII, which is its own Windows-1252
    // form: written straight out, without a conversion buffer (the undo
    // history writes the whole design at every step).
    const qsizetype n = Text.size();
    // Longer texts fall through to the path that cuts them. An empty text passes the test and
    // comes out as a single 0 byte.
    if (n <= MaxShortText
        && std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        PutByte(std::uint8_t(n));
        for (const QChar c : Text)
            m_out.append(char(c.unicode()));
        return;
    }
    // Cut after conversion, so that the limit counts the bytes the length byte announces.
    const QByteArray bytes = ToCp1252(Text).left(MaxShortText);
    PutByte(std::uint8_t(bytes.size()));
    PutBytes(bytes);
}

void TWriter::PutBinary(const QByteArray& Bytes)
{
    PutValueType(TValueType::ValueBinary);
    PutCountedBytes(Bytes);
}

void TWriter::PutSet(std::uint32_t Members, const QStringList& MemberNames)
{
    PutValueType(TValueType::ValueSet);
    // Bit i stands for MemberNames[i], and the bound of 32 keeps the shift within the type.
    // Members 5 with the names A, B, C writes A and C; bits beyond the names are dropped.
    for (int i = 0; i < 32 && i < MemberNames.size(); ++i)
        if (Members & (std::uint32_t(1) << i))
            PutShortText(MemberNames[i]);
    // An empty short text ends the set, so a member name must not be empty.
    PutByte(0);
}

void TWriter::PutComponent(const TStreamable& Object)
{
    // Null for an object that is no component: its name is then written empty, and references to
    // components with a named owner are written qualified.
    const auto* component = dynamic_cast<const TComponent*>(&Object);
    // Saved and put back at the end, so that a nested call on the same writer leaves the outer
    // root in force.
    const TComponent* previousRoot = m_root;
    m_root = component;
    PutBytes(QByteArrayView(StreamSignature, 4));
    PutShortText(Object.ClassInfo().ClassName());
    PutShortText(component ? component->Name() : QString());
    WriteProperties(Object, QString());
    PutListEnd();
    PutListEnd(); // no child records
    m_root = previousRoot;
}

// Writes no closing tag, which is what lets a held object's entries join the list of its holder.
// An additional entry without a HasData test is skipped, and its Write must supply the value for
// the name just put.
void TWriter::WriteProperties(const TPersistent& Object, const QString& Prefix)
{
    const TClassInfo& info = Object.ClassInfo();
    for (const TPropInfo* prop : info.Properties())
        WriteProperty(Object, *prop, Prefix);
    for (const TExtraEntry* extra : info.Extras())
        if (extra->HasData && extra->HasData(Object)) {
            PutShortText(Prefix + extra->Name);
            extra->Write(Object, *this);
        }
}

void TWriter::WriteProperty(const TPersistent& Object, const TPropInfo& Prop, const QString& Prefix)
{
    if (!Prop.HasSetter() || !Prop.IsStored(Object))
        return;
    // Only at the top level: a held object's own Name, as in "Font.Name", is an ordinary entry.
    if (Prefix.isEmpty() && Prop.Name == QLatin1String("Name"))
        return;
    // The entry's name, built only for what is written (most properties of
    // a design are at their defaults) and shared when there is no prefix.
    const auto putName = [&] { PutShortText(Prefix.isEmpty() ? Prop.Name : Prefix + Prop.Name); };

    if (Prop.IsOrdinal()) {
        const std::int64_t value = Prop.GetOrdinal(Object);
        if (Prop.DefaultValue && *Prop.DefaultValue == value)
            return;
        switch (Prop.Kind) {
        case TPropKind::Color:
        case TPropKind::Cursor: {
            const TIdentTable& table =
                Prop.Kind == TPropKind::Color ? ColorIdents() : CursorIdents();
            putName();
            // A value without a name goes out as a number with its low 32 bits kept, so 0x80000005
            // becomes a negative 32-bit integer.
            if (const auto name = table.NameOf(value))
                PutIdent(*name);
            else
                PutInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
            return;
        }
        case TPropKind::Char:
            putName();
            // A string of length one, its byte written as it stands without conversion.
            PutValueType(TValueType::ValueString);
            PutByte(1);
            PutByte(std::uint8_t(value & 0xFF));
            return;
        case TPropKind::Enumeration:
            // A value outside the names cannot be written as a name.
            if (value < 0 || value >= Prop.ValueNames.size())
                return;
            putName();
            PutIdent(Prop.ValueNames[qsizetype(value)]);
            return;
        case TPropKind::Set:
            putName();
            PutSet(static_cast<std::uint32_t>(value), Prop.ValueNames);
            return;
        default:
            putName();
            PutInteger(static_cast<std::int32_t>(value));
            return;
        }
    }

    switch (Prop.Kind) {
    case TPropKind::Float: {
        const double value = Prop.GetFloat(Object);
        if (value == 0)
            return;
        putName();
        PutFloat(value);
        return;
    }
    case TPropKind::Text: {
        const QString value = Prop.GetText(Object);
        if (value.isEmpty() && !Prop.WriteEmptyText)
            return;
        putName();
        PutString(value);
        return;
    }
    case TPropKind::Method: {
        const QString handler = Prop.GetText(Object);
        if (handler.isEmpty())
            return;
        putName();
        PutIdent(handler);
        return;
    }
    case TPropKind::Object:
        // The held object gets no entry of its own. If it is null or has nothing to store, no
        // trace of it is written.
        if (const TPersistent* held = Prop.GetObject(Object))
            WriteProperties(*held, Prefix + Prop.Name + QLatin1Char('.'));
        return;
    case TPropKind::Component: {
        m_metReference = true;
        const TComponent* target = Prop.GetComponent(Object);
        if (!target || target->Name().isEmpty())
            return;
        QString name = target->Name();
        const TComponent* owner = target->Owner();
        // A target Table1 owned by a named component Data other than the root is written as
        // "Data.Table1"; owned by the root, or by nothing, it is plain "Table1".
        if (owner && owner != m_root && !owner->Name().isEmpty())
            name = owner->Name() + QLatin1Char('.') + name;
        putName();
        PutIdent(name);
        return;
    }
    default:
        return;
    }
}

} // namespace qm
