/*
 * Turns a design object into a JSON tree by walking the property table of its class, so a new
 * property shows up without a change here. ObjectJson writes the class and name, then
 * propertiesJson picks a JSON form by the kind of each property. Held objects are followed
 * recursively and gain their non-property content through addExtras, while a referenced component
 * is written as its name only. LayoutJson stands apart and copies a label layout field by field.
 * The objects are only read, through const references, and no state is kept between calls.
 */
#include "tool/ObjectJson.h"

#include "document/IdentTables.h"
#include "document/PropertyTable.h"
#include "document/TBitmap.h"
#include "document/TClassInfo.h"
#include "document/TPicture.h"
#include "document/TStringList.h"
#include "platform/Component.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace qmtool {

namespace {

// A value the table has no name for stays visible as a number instead of being lost, so a reader
// must accept a string or a number under the same key.
QJsonValue identOrNumber(const qm::TIdentTable& table, std::int64_t value)
{
    if (const auto name = table.NameOf(value))
        return *name;
    // JSON numbers are doubles here: whole numbers are exact up to 2^53.
    return double(value);
}

// What a held object carries besides its properties: the lines of a string
// list, the graphic of a picture or a bitmap (its kind, size and digest; the
// bytes themselves are not printed).
void addExtras(const qm::TPersistent& object, QJsonObject& out)
{
    // Gives 64 lowercase hex digits, enough to tell whether two graphics have the same bytes.
    auto digest = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    if (const auto* list = dynamic_cast<const qm::TStringList*>(&object)) {
        out.insert(QStringLiteral("Strings"), QJsonArray::fromStringList(list->Lines()));
    } else if (const auto* picture = dynamic_cast<const qm::TPicture*>(&object)) {
        // Without a graphic there is no Data key at all, so its absence means an empty picture.
        if (picture->HasGraphic()) {
            QJsonObject data{{QStringLiteral("class"), picture->GraphicClassName()},
                             {QStringLiteral("bytes"), double(picture->Data().size())},
                             {QStringLiteral("sha256"), digest(picture->Data())}};
            if (picture->Kind() == qm::TGraphicKind::Metafile)
                data.insert(QStringLiteral("enhanced"), picture->IsEnhanced());
            out.insert(QStringLiteral("Data"), data);
        }
    } else if (const auto* bitmap = dynamic_cast<const qm::TBitmap*>(&object)) {
        if (!bitmap->Data().isEmpty())
            out.insert(QStringLiteral("Data"),
                       QJsonObject{{QStringLiteral("bytes"), double(bitmap->Data().size())},
                                   {QStringLiteral("sha256"), digest(bitmap->Data())}});
    }
}

// Held is true for a held object (a font), whose Name is a property of its
// own rather than the component's name.
QJsonObject propertiesJson(const qm::TPersistent& object, bool Held = false)
{
    QJsonObject out;
    for (const qm::TPropInfo* p : object.ClassInfo().Properties()) {
        // The comparison ignores case, and the skip applies only to the outermost object, since
        // the recursion below passes Held as true.
        if (!Held && p->Name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            continue; // the name stands beside the class
        switch (p->Kind) {
        case qm::TPropKind::Integer:
            out.insert(p->Name, double(p->GetOrdinal(object)));
            break;
        case qm::TPropKind::Color:
            out.insert(p->Name, identOrNumber(qm::ColorIdents(), p->GetOrdinal(object)));
            break;
        case qm::TPropKind::Cursor:
            out.insert(p->Name, identOrNumber(qm::CursorIdents(), p->GetOrdinal(object)));
            break;
        case qm::TPropKind::Char:
            // Keeps the low 16 bits as one UTF-16 unit, so the result is always a string of length
            // one.
            out.insert(p->Name, QString(QChar(char16_t(p->GetOrdinal(object)))));
            break;
        case qm::TPropKind::Enumeration: {
            const std::int64_t v = p->GetOrdinal(object);
            // The check guards the index: with three names, 2 gives the third name, while 3 or -1
            // is written as a number.
            if (v >= 0 && v < p->ValueNames.size())
                out.insert(p->Name, p->ValueNames[int(v)]);
            else
                out.insert(p->Name, double(v));
            break;
        }
        case qm::TPropKind::Set: {
            QJsonArray members;
            const std::int64_t bits = p->GetOrdinal(object);
            // Bit i stands for name i: with bits 5 (binary 101) the first and third names are
            // listed. Bits beyond the names are dropped, and an empty set gives an empty array.
            for (int i = 0; i < p->ValueNames.size() && i < 32; ++i)
                if (bits & (std::int64_t(1) << i))
                    members.append(p->ValueNames[i]);
            out.insert(p->Name, members);
            break;
        }
        case qm::TPropKind::Float:
            out.insert(p->Name, p->GetFloat(object));
            break;
        case qm::TPropKind::Text:
        case qm::TPropKind::Method:
            out.insert(p->Name, p->GetText(object));
            break;
        case qm::TPropKind::Object:
            if (const qm::TPersistent* held = p->GetObject(object)) {
                QJsonObject inner = propertiesJson(*held, true);
                // Runs after the properties because insert replaces an existing key: an extra wins
                // over a property of the same name.
                addExtras(*held, inner);
                out.insert(p->Name, inner);
            } else {
                // A null value keeps the key, which tells an unset property from one the class
                // does not have.
                out.insert(p->Name, QJsonValue());
            }
            break;
        case qm::TPropKind::Component: {
            // Writing the name instead of descending keeps components that refer to each other
            // from recursing without end.
            const qm::TComponent* c = p->GetComponent(object);
            out.insert(p->Name, c ? QJsonValue(c->Name()) : QJsonValue());
            break;
        }
        }
    }
    return out;
}

} // namespace

QJsonObject LayoutJson(const qm::TLabelLayout& l)
{
    // QJsonObject sorts its keys, so the order of this list does not affect the output.
    return QJsonObject{
        {QStringLiteral("LayoutName"), l.LayoutName},
        {QStringLiteral("LabelHeight"), l.LabelHeight},
        {QStringLiteral("LabelWidth"), l.LabelWidth},
        {QStringLiteral("NumberAcross"), l.NumberAcross},
        {QStringLiteral("NumberDown"), l.NumberDown},
        {QStringLiteral("TopMargin"), l.TopMargin},
        {QStringLiteral("LeftMargin"), l.LeftMargin},
        {QStringLiteral("HorizontalPitch"), l.HorizontalPitch},
        {QStringLiteral("VerticalPitch"), l.VerticalPitch},
        {QStringLiteral("PageWidth"), l.PageWidth},
        {QStringLiteral("PageHeight"), l.PageHeight},
        {QStringLiteral("CentreGapAcross"), l.CentreGapAcross},
        {QStringLiteral("CentreGapDown"), l.CentreGapDown},
        {QStringLiteral("PrinterType"), l.PrinterType},
        {QStringLiteral("PaperCode"), l.PaperCode},
        {QStringLiteral("LabelShape"), l.LabelShape},
        {QStringLiteral("ProductType"), l.ProductType},
        {QStringLiteral("ArtName"), l.ArtName},
    };
}

QJsonObject ObjectJson(const qm::TPersistent& object)
{
    QJsonObject out{{QStringLiteral("class"), object.ClassInfo().ClassName()}};
    // Other persistent objects get no name key; a component with an empty name still gets one.
    if (const auto* c = dynamic_cast<const qm::TComponent*>(&object))
        out.insert(QStringLiteral("name"), c->Name());
    out.insert(QStringLiteral("properties"), propertiesJson(object));
    return out;
}

} // namespace qmtool
