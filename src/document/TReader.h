#pragma once
// TReader: reads values and whole objects of the component stream encoding
// from bytes in memory. Every read checks what is left before it takes or
// allocates anything: a stream that ends too early fails with "Stream read
// error", a wrong tag with "Invalid property value", and the object level
// with the other messages of StreamFormat.h. Every failure is an
// EStreamError; nothing is repaired or skipped silently.
//
// Value level (TReader.cpp): the Take functions consume one value each;
// PeekTag and AtListEnd look without consuming.
//
// Object level (TReader_Objects.cpp): TakeComponents reads root object
// records until a null tag, creating each object from the class registry
// with the given owner and parent, marking it as loading, naming it through
// the naming hook, then setting its properties by name through its property
// table (TReader_Properties.cpp). A record that names no registered class
// fails; records with flag 1 may only update an object created earlier in the
// same read; child records and collections, which no label object has, fail
// the read rather than nest. At the end component references are resolved
// among the streamable components of the owner and every object gets its
// Loaded call, in reading order. When a record fails, the object being read
// is destroyed and the objects read completely before it keep their place
// and still get their references and Loaded call, so no half-built object
// stays behind; then the failure is passed on.

#include "document/StreamFormat.h"

#include <cstdint>
#include <functional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace qm {

class TClassRegistry;
class TComponent;
class TControlHost;
class TGraphicControl;
class TPersistent;
class TStreamable;
struct TPropInfo;

class TReader
{
public:
    // The most objects one read creates; a file with more is refused with
    // TooManyObjectsMessage (a file of its own kind, not a damaged one).
    static constexpr std::size_t MaxObjectsPerRead = 100000;
    static QString TooManyObjectsMessage();

    // Proposed name (from the record) -> the name the object gets.
    using TNamingHook = std::function<QString(TComponent& Object, const QString& ProposedName)>;
    // What the method hook answers for an event handler name.
    struct TMethodLookup
    {
        bool Found = false; // the handler exists and is assigned
        bool Error = true;  // when not found: fail the read ("Invalid property value")
    };
    using TMethodHook = std::function<TMethodLookup(const QString& MethodName)>;
    // Runs after each object read, before references and Loaded.
    using TObjectHook = std::function<void(TGraphicControl& Object)>;

    // Data must outlive the reader. Without a registry the program's is used.
    explicit TReader(QByteArrayView Data, const TClassRegistry* Registry = nullptr);

    qsizetype Position() const { return m_pos; }
    qsizetype BytesLeft() const { return m_data.size() - m_pos; }

    // Values.
    TValueType PeekTag() const; // the next tag, not consumed
    bool AtListEnd() const;     // whether the next tag is 0, not consumed
    void TakeListBegin();
    void TakeListEnd();
    std::int32_t TakeInteger(); // tags 2, 3, 4
    double TakeFloat();         // tag 5, or an integer tag; never infinite or NaN
    QString TakeString();       // tags 6, 12 (Windows-1252), 18 (UTF-16), 20 (UTF-8)
    QString TakeIdent();        // tag 7; 8, 9, 13 as False, True, nil
    QString TakeShortText();
    QByteArray TakeBinary(); // tag 10
    // Raw pieces, checked against what is left.
    std::uint8_t TakeByte();
    std::uint32_t TakeUInt32();
    QByteArray TakeBytes(qsizetype Count);
    // A 4-byte length and that many bytes, as pictures and bitmaps store their data.
    QByteArray TakeCountedBytes();

    // Objects.
    void SetNamingHook(TNamingHook Hook) { m_namingHook = std::move(Hook); }
    void SetMethodHook(TMethodHook Hook) { m_methodHook = std::move(Hook); }
    // Reads root objects until the next tag is 0 (not consumed). Owner must
    // not be null; Parent may be. Returns the objects created, in order.
    std::vector<TGraphicControl*> TakeComponents(TComponent* Owner, TControlHost* Parent,
                                                 const TObjectHook& Hook = {});

private:
    struct TFixup
    {
        TStreamable* Object; // the record the entry belongs to
        TPersistent* Holder; // the object holding the property
        const TPropInfo* Prop;
        QString Name;
    };
    struct TReadObject
    {
        TGraphicControl* Control;
        TStreamable* Object;
        QString RecordName;
    };

    [[noreturn]] static void Fail(const char* Message);

    void Need(qsizetype Count) const;
    TValueType TakeTag();
    // Length bytes of Windows-1252 text.
    QString TakeText(qsizetype Length);

    // Object level.
    void ReadRecord(TComponent* Owner, TControlHost* Parent, const TObjectHook& Hook);
    void ReadPropertiesAndChildren(TStreamable& Object);
    void ResolveAndLoad(TComponent* Owner);

    // Property level.
    void ReadProperty(TStreamable& Object);
    void ReadPropertyPath(TStreamable& Object, const QString& Path);
    void ReadValue(TStreamable& Object, TPersistent& Holder, const TPropInfo& Prop);
    std::int64_t ReadOrdinal(const TPropInfo& Prop);
    std::uint32_t ReadSet(const TPropInfo& Prop);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    const TClassRegistry* m_registry;
    TNamingHook m_namingHook;
    TMethodHook m_methodHook;
    std::vector<TReadObject> m_read;
    std::vector<TFixup> m_fixups;
};

} // namespace qm
