#include "document/TGLabelObjectFiler.h"

#include "document/LayoutRecord.h"
#include "document/StreamError.h"
#include "document/StreamFormat.h"
#include "document/TReader.h"
#include "document/TStreamable.h"
#include "document/TWriter.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/FileRead.h"
#include "platform/FileWrite.h"
#include "platform/GraphicControl.h"

#include <QFileInfo>

namespace qm {

namespace {

constexpr int ObjectOffset = 15;
// Inclusive: with Component0 there are 1001 names to give.
constexpr int LastComponentNumber = 1000;

// The layout gets a list of its own, which ReadLayout expects to open and close around the fields.
void WriteLayout(TWriter& w, const TLabelLayout& l)
{
    w.PutListBegin();
    WriteLayoutFields(w, l);
    w.PutListEnd();
}

void ReadLayout(TReader& r, TLabelLayout& l)
{
    r.TakeListBegin();
    ReadLayoutFields(r, l);
    r.TakeListEnd();
}

} // namespace

// Controls that are not streamable are skipped, so the list can hold fewer records than Objects
// has entries, or none.
QByteArray TGLabelObjectFiler::ObjectList(const std::vector<TGraphicControl*>& Objects)
{
    QByteArray bytes;
    TWriter w(bytes);
    w.PutListBegin();
    for (TGraphicControl* object : Objects)
        if (const TStreamable* s = AsStreamable(object))
            w.PutComponent(*s);
    w.PutListEnd();
    return bytes;
}

void TGLabelObjectFiler::WriteFile(const QString& FileName, const QByteArray& Bytes,
                                   TWriteTarget Target)
{
    // What could not be opened again is not written at all.
    if (Bytes.size() > MaxFileSize)
        throw EStreamError(QString::fromLatin1(StreamMessages::DesignTooLarge)
                               .arg(Bytes.size() / (1024 * 1024))
                               .arg(MaxFileSize / (1024 * 1024)));
    if (!WriteWholeFile(FileName, Bytes, Target))
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotCreateFile).arg(FileName));
}

bool TGLabelObjectFiler::LoadFile(const QString& FileName, QByteArray& Bytes)
{
    if (!QFileInfo::exists(FileName))
        return false;
    // Regular files only, and none larger than a design may be: a FIFO or
    // a device in the file's place is refused, not waited on or read for
    // good.
    TRegularFile file = ReadRegularFile(FileName, MaxFileSize);
    if (!file.Ok || file.TooLarge)
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotOpenFile).arg(FileName));
    Bytes = std::move(file.Bytes);
    return true;
}

// The reader must stand at the start of an object list. The naming hook captures this filer and
// stays set on the reader, so the filer has to outlive any further reading of components from it.
std::vector<TGraphicControl*> TGLabelObjectFiler::ReadObjectList(TReader& Reader, TComponent* Owner,
                                                                 TControlHost* Parent, bool Offset)
{
    NameOwner = Owner;
    // Names only get taken while one read goes on, so the search for the next
    // free number goes on from the last one given instead of from 0.
    Reader.SetNamingHook([this, next = 0](TComponent&, const QString& Proposed) mutable {
        if (KeepNames)
            return Proposed;
        // With Component0 and Component2 taken, the first object read becomes Component1 and the
        // second Component3. A number once passed is not tried again during this read.
        for (int n = next; n <= LastComponentNumber; ++n) {
            const QString name = QStringLiteral("Component%1").arg(n);
            if (!NameOwner || !NameOwner->FindComponent(name)) {
                next = n + 1;
                return name;
            }
        }
        // Puts the start beyond the last number, so later objects skip the search and keep their
        // proposed names at once.
        next = LastComponentNumber + 1;
        return Proposed;
    });
    // A handler the owner does not have is left unassigned and reading goes on.
    Reader.SetMethodHook([](const QString&) { return TReader::TMethodLookup{false, false}; });
    Reader.TakeListBegin();
    std::vector<TGraphicControl*> objects =
        Reader.TakeComponents(Owner, Parent, [Offset](TGraphicControl& Object) {
            if (Offset) {
                Object.SetTop(Object.Top() + ObjectOffset);
                Object.SetLeft(Object.Left() + ObjectOffset);
            }
        });
    Reader.TakeListEnd();
    return objects;
}

// A null Panel gives an empty object list followed by the layout.
QByteArray TGLabelObjectFiler::LabelFileBytes(TControlHost* Panel, const TLabelLayout& Layout)
{
    std::vector<TGraphicControl*> objects;
    for (int i = 0; Panel && i < Panel->ControlCount(); ++i)
        objects.push_back(Panel->Controls(i));
    QByteArray bytes = ObjectList(objects);
    // A second writer on the same array carries on behind the object list.
    TWriter w(bytes);
    WriteLayout(w, Layout);
    return bytes;
}

QByteArray TGLabelObjectFiler::LabelFileBytes(const std::vector<QByteArrayView>& Records,
                                              const TLabelLayout& Layout,
                                              std::vector<qsizetype>* Offsets)
{
    // Two bytes on top of the records allow for the list's begin and end. The sum is only a
    // capacity: too small a figure would cost a reallocation, not change the result.
    qsizetype size = 2;
    for (QByteArrayView r : Records)
        size += r.size();
    QByteArray bytes;
    // Room for the layout as well, so that nothing moves.
    bytes.reserve(size + 1024);
    TWriter w(bytes);
    w.PutListBegin();
    if (Offsets)
        Offsets->clear();
    // Records that lie one after the other where they come from (kept
    // from one earlier write) are copied as one piece.
    for (std::size_t i = 0; i < Records.size();) {
        std::size_t j = i + 1;
        // Extends the run while a record begins exactly where the one before it ends in memory.
        // The views must stay valid until the copy below is done.
        while (j < Records.size() &&
               Records[j].data() == Records[j - 1].data() + Records[j - 1].size())
            ++j;
        // Must come before PutBytes, while bytes.size() is still where the run will start. If the
        // result holds s bytes and the run's first record has 100, the first two offsets are s and
        // s + 100. An empty record gets an offset too, so entries match Records by index.
        for (std::size_t k = i; Offsets && k < j; ++k)
            Offsets->push_back(bytes.size() + (Records[k].data() - Records[i].data()));
        w.PutBytes(
            QByteArrayView(Records[i].data(), Records[j - 1].data() + Records[j - 1].size()));
        i = j;
    }
    w.PutListEnd();
    WriteLayout(w, Layout);
    return bytes;
}

// Each call uses a fresh writer, so the reference flag speaks for this one record and not for
// those already in Bytes.
void TGLabelObjectFiler::AppendObjectRecord(QByteArray& Bytes, const TGraphicControl* Object,
                                            bool& SelfContained)
{
    // Stands for a control that is not streamable, where nothing is written.
    SelfContained = true;
    if (const TStreamable* s = AsStreamable(Object)) {
        TWriter w(Bytes);
        w.PutComponent(*s);
        SelfContained = !w.MetReference();
    }
}

// The bytes are complete before WriteFile runs, so an error while putting them together leaves the
// existing file alone.
void TGLabelObjectFiler::WriteLabelFile(TControlHost* Panel, const QString& FileName,
                                        const TLabelLayout& Layout)
{
    WriteFile(FileName, LabelFileBytes(Panel, Layout), TWriteTarget::UserFile);
}

std::vector<TGraphicControl*> TGLabelObjectFiler::ReadLabelFile(TComponent* Owner,
                                                                TControlHost* Panel,
                                                                TLabelLayout& Layout,
                                                                const QString& FileName)
{
    // Set here as well as in ReadObjectList, so that it holds the owner even when the file is
    // missing.
    NameOwner = Owner;
    QByteArray bytes;
    if (!LoadFile(FileName, bytes))
        return {};
    TReader reader(bytes);
    std::vector<TGraphicControl*> objects = ReadObjectList(reader, Owner, Panel, OffsetObjects);
    ReadLayout(reader, Layout);
    return objects;
}

void TGLabelObjectFiler::WriteSelection(const std::vector<TGraphicControl*>& Selection,
                                        const QString& FileName)
{
    if (Selection.empty())
        return;
    WriteFile(FileName, ObjectList(Selection), TWriteTarget::OwnFile);
}

// Offsets the objects whatever OffsetObjects says. A layout behind the list is simply left unread
// in the reader.
std::vector<TGraphicControl*>
TGLabelObjectFiler::ReadObjects(TComponent* Owner, TControlHost* Panel, const QString& FileName)
{
    NameOwner = Owner;
    QByteArray bytes;
    if (!LoadFile(FileName, bytes))
        return {};
    TReader reader(bytes);
    return ReadObjectList(reader, Owner, Panel, true);
}

void TGLabelObjectFiler::WriteObjects(const std::vector<TGraphicControl*>& Objects,
                                      const QString& FileName)
{
    WriteFile(FileName, ObjectList(Objects), TWriteTarget::OwnFile);
}

std::vector<TGraphicControl*> TGLabelObjectFiler::ReadAnyFile(TComponent* Owner, TControlHost* Panel,
                                                              const QString& FileName,
                                                              TLabelLayout& Layout, bool& HasLayout)
{
    QByteArray bytes;
    // Unlike in ReadLabelFile, a missing file is an error here, so an empty result means a file
    // without objects.
    if (!LoadFile(FileName, bytes))
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotOpenFile).arg(FileName));
    return ReadAnyStream(Owner, Panel, bytes, Layout, HasLayout);
}

std::vector<TGraphicControl*> TGLabelObjectFiler::ReadAnyStream(TComponent* Owner, TControlHost* Panel,
                                                                const QByteArray& Bytes,
                                                                TLabelLayout& Layout, bool& HasLayout)
{
    HasLayout = false;
    TReader reader(Bytes);
    std::vector<TGraphicControl*> objects = ReadObjectList(reader, Owner, Panel, false);
    // A transfer file ends with its object list, so bytes left over are what marks a label file.
    // Without them Layout keeps its values.
    if (reader.BytesLeft() > 0) {
        HasLayout = true;
        ReadLayout(reader, Layout);
    }
    return objects;
}

void TGLabelObjectFiler::WriteObject(TGraphicControl* Object, const QString& FileName)
{
    WriteFile(FileName, ObjectList({Object}), TWriteTarget::OwnFile);
}

// The copy is named by the same hook as objects read from a file, so it gets a free Component
// number unless KeepNames is set. The result is null when Object is not streamable, since the list
// is then empty.
TGraphicControl* TGLabelObjectFiler::CloneObject(TGraphicControl* Object, TComponent* Owner,
                                                 TControlHost* Parent)
{
    const QByteArray bytes = ObjectList({Object});
    TReader reader(bytes);
    const std::vector<TGraphicControl*> objects = ReadObjectList(reader, Owner, Parent, false);
    return objects.empty() ? nullptr : objects.front();
}

} // namespace qm
