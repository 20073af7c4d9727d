// TReader, property level: one property entry, its path through held
// objects, and its value read by the property's kind.
#include "document/TReader.h"

#include "document/IdentTables.h"
#include "document/StreamError.h"
#include "document/TClassInfo.h"
#include "document/TStreamable.h"
#include "platform/Component.h"

namespace qm {

namespace {

// Returns the first match regardless of case, or -1. Callers use the position itself as the
// ordinal value.
qsizetype IndexOfName(const QStringList& Names, const QString& Name)
{
    for (qsizetype i = 0; i < Names.size(); ++i)
        if (Names[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// These are the tags TakeIdent accepts; the two have to stay in step, since ReadOrdinal uses this
// test to choose between a name and a number.
bool IsIdentTag(TValueType Tag)
{
    return Tag == TValueType::ValueIdent || Tag == TValueType::ValueFalse ||
           Tag == TValueType::ValueTrue || Tag == TValueType::ValueNil;
}

} // namespace

void TReader::ReadProperty(TStreamable& Object)
{
    // Read outside the try block: a failure here has no path to report yet and passes on as it is.
    const QString path = TakeShortText();
    try {
        ReadPropertyPath(Object, path);
    } catch (const EStreamError& e) {
        // The message names the object by its component name, or by its class when it has none.
        const auto* component = dynamic_cast<const TComponent*>(&Object);
        const QString who = component && !component->Name().isEmpty()
                                ? component->Name()
                                : Object.ClassInfo().ClassName();
        throw EStreamError(
            QString::fromLatin1(StreamMessages::ErrorReading).arg(who, path, e.Message()));
    }
}

void TReader::ReadPropertyPath(TStreamable& Object, const QString& Path)
{
    // For "Pen.Width" the loop runs once and moves the holder from the object to its pen, leaving
    // "Width" as the last part. A path without a dot skips the loop. The split yields at least one
    // part even for an empty path, so back() is valid.
    const QStringList parts = Path.split(QLatin1Char('.'));
    TPersistent* holder = &Object;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* prop = holder->ClassInfo().FindProperty(parts[i]);
        if (!prop)
            Fail(StreamMessages::PropertyDoesNotExist);
        // Only a held object can be stepped through; another kind of property in the middle of a
        // path, or a missing object, fails.
        TPersistent* held = prop->Kind == TPropKind::Object ? prop->GetObject(*holder) : nullptr;
        if (!held)
            Fail(StreamMessages::InvalidPropertyPath);
        holder = held;
    }
    const QString& last = parts.back();
    // Ordinary properties are looked up before additional entries, so a name in both would be read
    // as the property.
    if (const TPropInfo* prop = holder->ClassInfo().FindProperty(last)) {
        if (!prop->HasSetter())
            Fail(StreamMessages::PropertyReadOnly);
        ReadValue(Object, *holder, *prop);
        return;
    }
    if (const TExtraEntry* extra = holder->ClassInfo().FindExtra(last)) {
        // The entry's own function consumes the value, such as the binary behind a picture's Data.
        extra->Read(*holder, *this);
        return;
    }
    Fail(StreamMessages::PropertyDoesNotExist);
}

void TReader::ReadValue(TStreamable& Object, TPersistent& Holder, const TPropInfo& Prop)
{
    if (Prop.IsOrdinal()) {
        // The value is read completely before the setter runs, so a failed read leaves the
        // property as it was.
        Prop.SetOrdinal(Holder, ReadOrdinal(Prop));
        return;
    }
    switch (Prop.Kind) {
    case TPropKind::Float:
        Prop.SetFloat(Holder, TakeFloat());
        return;
    case TPropKind::Text:
        Prop.SetText(Holder, TakeString());
        return;
    case TPropKind::Object: {
        // Only nil is a value for a held object; collections and component
        // names are not (no label object holds a collection).
        if (PeekTag() != TValueType::ValueNil)
            Fail(StreamMessages::InvalidPropertyValue);
        TakeTag();
        TPersistent* held = Prop.GetObject(Holder);
        if (!held || !held->AssignNil())
            Fail(StreamMessages::InvalidPropertyValue);
        return;
    }
    case TPropKind::Component:
        if (PeekTag() == TValueType::ValueNil) {
            TakeTag();
            Prop.SetComponent(Holder, nullptr);
            return;
        }
        // The named component may come later in the stream, so the name is kept until
        // ResolveAndLoad. The entry records the object as well as the holder so that ReadRecord
        // can drop it if that object fails. Holder and property must stay valid until then.
        m_fixups.push_back({&Object, &Holder, &Prop, TakeIdent()});
        return;
    case TPropKind::Method: {
        if (PeekTag() == TValueType::ValueNil) {
            TakeTag();
            Prop.SetText(Holder, QString());
            return;
        }
        const QString method = TakeIdent();
        // Without a hook the default answer applies, which is not found with Error set, so a
        // handler name fails the read. A hook that clears both flags has the name consumed and the
        // property left unchanged.
        const TMethodLookup found = m_methodHook ? m_methodHook(method) : TMethodLookup{};
        if (found.Found)
            Prop.SetText(Holder, method);
        else if (found.Error)
            Fail(StreamMessages::InvalidPropertyValue);
        return;
    }
    default:
        Fail(StreamMessages::InvalidPropertyValue);
    }
}

std::int64_t TReader::ReadOrdinal(const TPropInfo& Prop)
{
    switch (Prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Color:
    case TPropKind::Cursor: {
        if (IsIdentTag(PeekTag())) {
            const QString name = TakeIdent();
            // A plain integer has no table of names, so an identifier fails for it.
            const TIdentTable* table = Prop.Kind == TPropKind::Color    ? &ColorIdents()
                                       : Prop.Kind == TPropKind::Cursor ? &CursorIdents()
                                                                        : nullptr;
            const std::optional<std::int64_t> value = table ? table->ValueOf(name) : std::nullopt;
            if (!value)
                Fail(StreamMessages::InvalidPropertyValue);
            return *value;
        }
        const std::int32_t value = TakeInteger();
        // Colours are widened without their sign: a stored -1 becomes 4294967295, while an integer
        // or cursor stays -1.
        if (Prop.Kind == TPropKind::Color)
            return std::int64_t(static_cast<std::uint32_t>(value));
        return value;
    }
    case TPropKind::Char: {
        // A character is a short string of exactly one byte, returned as its raw code: "A" gives
        // 65.
        if (TakeTag() != TValueType::ValueString || TakeByte() != 1)
            Fail(StreamMessages::InvalidPropertyValue);
        return TakeByte();
    }
    case TPropKind::Enumeration: {
        // The position in the list is the value, so with psSolid, psDash, psDot the name "psDot"
        // gives 2.
        const qsizetype index = IndexOfName(Prop.ValueNames, TakeIdent());
        if (index < 0)
            Fail(StreamMessages::InvalidPropertyValue);
        return index;
    }
    case TPropKind::Set:
        return ReadSet(Prop);
    default:
        Fail(StreamMessages::InvalidPropertyValue);
    }
}

std::uint32_t TReader::ReadSet(const TPropInfo& Prop)
{
    if (TakeTag() != TValueType::ValueSet)
        Fail(StreamMessages::InvalidPropertyValue);
    std::uint32_t members = 0;
    bool unknown = false;
    // The names follow one another without tags of their own, and an empty name ends the set.
    for (;;) {
        const QString name = TakeShortText();
        if (name.isEmpty())
            break;
        const qsizetype index = IndexOfName(Prop.ValueNames, name);
        // The result has 32 bits, and shifting by 32 or more would be undefined, so a later
        // position counts as unknown. Positions 0 and 2 give 1 + 4 = 5; a repeated name changes
        // nothing.
        if (index < 0 || index > 31)
            unknown = true; // the rest of the set is read first
        else
            members |= std::uint32_t(1) << index;
    }
    if (unknown)
        Fail(StreamMessages::InvalidPropertyValue);
    return members;
}

} // namespace qm
