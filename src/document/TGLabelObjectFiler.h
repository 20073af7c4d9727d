#pragma once
// TGLabelObjectFiler: writes and reads label files and object transfer
// files on top of the component stream.
//
// Label file: a list of root object records (the design panel's streamable
// controls, back to front), then a list holding the 18 fields of the layout.
// Transfer file: the list of records alone. Files are written whole or not
// at all (WriteWholeFile), so a failed write leaves the previous file as it
// was. A label file is the user's: a link to it is followed and its target
// replaced. A transfer file is one of the program's own files (the design
// clipboard, a print transfer file): its name is replaced, never a link's
// target, and only its owner may read it.
//
// Reading names every object "Component" plus the first free number
// (Component0, Component1, ... up to Component1000, compared without regard
// to case among NameOwner's components; when all are taken the record's name
// is kept), ignores event handler names the owner does not have, and with
// OffsetObjects moves each object read 15 pixels down and then 15 right.
// Nothing is caught: every failure reaches the caller as an EStreamError.
// A filer is made for one operation.

#include "document/TLabelLayout.h"
#include "platform/FileWrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace qm {

class TComponent;
class TControlHost;
class TGraphicControl;
class TReader;

class TGLabelObjectFiler
{
public:
    bool OffsetObjects = false;      // for ReadLabelFile; the other reads decide themselves
    // Reads keep the names the records have instead of renaming (for a design
    // read back into a panel that was emptied first: undo and redo).
    bool KeepNames = false;
    TComponent* NameOwner = nullptr; // not owned; set by every read

    // The label file of Panel's streamable controls (the selection frame and
    // any other control without a property table are left out) and Layout.
    void WriteLabelFile(TControlHost* Panel, const QString& FileName, const TLabelLayout& Layout);
    // The bytes WriteLabelFile writes.
    static QByteArray LabelFileBytes(TControlHost* Panel, const TLabelLayout& Layout);
    // The same bytes put together from the records of the panel's controls
    // (each AppendObjectRecord's, back to front): a list of records holds them one
    // after the other, each record standing alone, so a record kept from an
    // earlier write can stand in for an object that has not changed since.
    // The layout is written anew. Offsets, when given, receives where each
    // record starts in the result.
    static QByteArray LabelFileBytes(const std::vector<QByteArrayView>& Records,
                                     const TLabelLayout& Layout,
                                     std::vector<qsizetype>* Offsets = nullptr);
    // Appends one control's record as the files hold it to Bytes; nothing
    // for a control without a property table. SelfContained is false when
    // the record names another component (whose renaming changes it), true
    // when it follows from the object alone.
    static void AppendObjectRecord(QByteArray& Bytes, const TGraphicControl* Object,
                                   bool& SelfContained);
    // Reads a label file: the objects become Owner's with Panel as parent,
    // the layout read replaces Layout field by field. A missing file changes
    // nothing. Returns the objects read.
    std::vector<TGraphicControl*> ReadLabelFile(TComponent* Owner, TControlHost* Panel,
                                                TLabelLayout& Layout, const QString& FileName);
    // A transfer file of the selected objects, in selection order; with no
    // selection nothing happens and an existing file is left as it was.
    void WriteSelection(const std::vector<TGraphicControl*>& Selection, const QString& FileName);
    // Reads the objects of a transfer file or label file (whose layout is not
    // read), each moved 15 pixels down and right. A missing file changes nothing.
    std::vector<TGraphicControl*> ReadObjects(TComponent* Owner, TControlHost* Panel,
                                              const QString& FileName);
    // A transfer file holding one object.
    void WriteObject(TGraphicControl* Object, const QString& FileName);
    // A transfer file of Objects, in the order given (nothing is skipped when
    // the list is empty: the file then holds an empty list).
    void WriteObjects(const std::vector<TGraphicControl*>& Objects, const QString& FileName);
    // Reads a label file or a transfer file, whichever it is, without offset:
    // HasLayout tells whether a layout followed the objects (and was read
    // into Layout). Used by the tools that inspect and rewrite files.
    std::vector<TGraphicControl*> ReadAnyFile(TComponent* Owner, TControlHost* Panel,
                                              const QString& FileName, TLabelLayout& Layout,
                                              bool& HasLayout);
    // The same from bytes in memory.
    std::vector<TGraphicControl*> ReadAnyStream(TComponent* Owner, TControlHost* Panel,
                                                const QByteArray& Bytes, TLabelLayout& Layout,
                                                bool& HasLayout);
    // A copy of Object through a transfer stream in memory, owned by Owner,
    // the last child of Parent, not offset.
    TGraphicControl* CloneObject(TGraphicControl* Object, TComponent* Owner, TControlHost* Parent);

    // The largest label or transfer file: reading refuses a larger one
    // before it takes its bytes, and writing a larger one fails before
    // anything is written, so every file written can be opened again.
    static constexpr qint64 MaxFileSize = qint64(512) * 1024 * 1024;

private:
    static QByteArray ObjectList(const std::vector<TGraphicControl*>& Objects);
    // "The design is too large ..." for more than MaxFileSize bytes, else the
    // whole file or nothing ("Cannot create file %s").
    static void WriteFile(const QString& FileName, const QByteArray& Bytes, TWriteTarget Target);
    // False when the file does not exist; "Cannot open file %s" when it is
    // no regular file, cannot be read or is larger than MaxFileSize.
    static bool LoadFile(const QString& FileName, QByteArray& Bytes);
    // The list of records; with Offset each object read moves 15 pixels down
    // and right.
    std::vector<TGraphicControl*> ReadObjectList(TReader& Reader, TComponent* Owner,
                                                 TControlHost* Parent, bool Offset);
};

} // namespace qm
