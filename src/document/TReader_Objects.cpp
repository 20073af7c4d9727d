// TReader, object level: root records, creation from the registry, naming,
// reference fix-up and the Loaded calls.
#include "document/TReader.h"

#include "document/ComponentName.h"
#include "document/StreamError.h"
#include "document/TClassInfo.h"
#include "document/TClassRegistry.h"
#include "document/TStreamable.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/GraphicControl.h"

#include <algorithm>
#include <QLocale>
#include <stdexcept>

namespace qm {

namespace {

// A name as written by the writer: "Name", or "OwnerName.Name" for a
// component whose owner was not the root written. Only streamable
// components of the owner are found.
TComponent* ResolveReference(TComponent* Owner, const QString& Name)
{
    QString local = Name;
    const qsizetype dot = Name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (Name.left(dot).compare(Owner->Name(), Qt::CaseInsensitive) != 0)
            return nullptr;
        local = Name.mid(dot + 1);
    }
    TComponent* target = Owner->FindComponent(local);
    return AsStreamable(target) ? target : nullptr;
}

} // namespace

QString TReader::TooManyObjectsMessage()
{
    return QString::fromLatin1(StreamMessages::TooManyObjects)
        .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                 .toString(qlonglong(MaxObjectsPerRead)));
}

std::vector<TGraphicControl*> TReader::TakeComponents(TComponent* Owner, TControlHost* Parent,
                                                      const TObjectHook& Hook)
{
    if (!Owner)
        throw std::invalid_argument("TReader::TakeComponents needs an owner");
    m_read.clear();
    m_fixups.clear();
    // Setters that ask for a repaint only mark the panel: a read lays nothing
    // out, so it keeps every stored size and costs the same for every kind.
    const TDeferredRepaints quiet(Parent);
    try {
        while (PeekTag() != TValueType::ValueNull) {
            // No design holds anywhere near this many objects; a file that
            // does is refused before it can exhaust memory.
            if (m_read.size() >= MaxObjectsPerRead)
                throw EStreamError(TooManyObjectsMessage());
            ReadRecord(Owner, Parent, Hook);
        }
    } catch (...) {
        // The objects completed before the failure stay where they were put;
        // they are finished like any other so that none stays half-built.
        ResolveAndLoad(Owner);
        throw;
    }
    ResolveAndLoad(Owner);
    std::vector<TGraphicControl*> result;
    result.reserve(m_read.size());
    for (const TReadObject& r : m_read)
        result.push_back(r.Control);
    m_read.clear();
    return result;
}

void TReader::ReadRecord(TComponent* Owner, TControlHost* Parent, const TObjectHook& Hook)
{
    if (TakeBytes(4) != QByteArrayView(StreamSignature, 4))
        Fail(StreamMessages::InvalidStreamFormat);

    int flags = 0;
    if ((static_cast<std::uint8_t>(PeekTag()) & 0xF0) == 0xF0) {
        flags = TakeByte() & 0x0F;
        if (flags & FilerFlagChildPos)
            TakeInteger(); // a child position, which only child records use
    }
    const QString className = TakeShortText();
    const QString recordName = TakeShortText();

    if (flags & FilerFlagInherited) {
        // Updates an object of this read, found by the name its record had.
        auto it = std::find_if(m_read.begin(), m_read.end(), [&](const TReadObject& r) {
            return !recordName.isEmpty() &&
                   r.RecordName.compare(recordName, Qt::CaseInsensitive) == 0;
        });
        if (it == m_read.end())
            throw EStreamError(
                QString::fromLatin1(StreamMessages::AncestorNotFound).arg(recordName));
        ReadPropertiesAndChildren(*it->Object);
        return;
    }

    const TClassInfo* info = m_registry->FindClass(className);
    if (!info || !info->Factory())
        throw EStreamError(QString::fromLatin1(StreamMessages::ClassNotFound).arg(className));
    TGraphicControl* control = info->Factory()(Owner);
    TStreamable* object = AsStreamable(control);
    if (!object) {
        FreeComponent(control);
        throw EStreamError(QString::fromLatin1(StreamMessages::ClassNotFound).arg(className));
    }
    try {
        object->SetLoading(true);
        control->SetParent(Parent);
        const QString name = m_namingHook ? m_namingHook(*control, recordName) : recordName;
        SetComponentName(*control, name);
        ReadPropertiesAndChildren(*object);
    } catch (...) {
        std::erase_if(m_fixups, [object](const TFixup& f) { return f.Object == object; });
        FreeComponent(control);
        throw;
    }
    m_read.push_back({control, object, recordName});
    if (Hook)
        Hook(*control);
}

void TReader::ReadPropertiesAndChildren(TStreamable& Object)
{
    while (!AtListEnd())
        ReadProperty(Object);
    TakeTag();
    // Child records: no label object has children, so none are accepted.
    if (!AtListEnd())
        Fail(StreamMessages::InvalidStreamFormat);
    TakeTag();
}

void TReader::ResolveAndLoad(TComponent* Owner)
{
    std::vector<TFixup> fixups;
    fixups.swap(m_fixups);
    for (const TFixup& f : fixups)
        f.Prop->SetComponent(*f.Holder, ResolveReference(Owner, f.Name));
    for (const TReadObject& r : m_read) {
        r.Object->SetLoading(false);
        r.Object->Loaded();
    }
}

} // namespace qm
