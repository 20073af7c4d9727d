#include "objects/TMergeFields.h"

#include "document/TMergeColumns.h"
#include "document/TMergeRecord.h"
#include "surface/TGBasePanel.h"
#include "surface/TGGraphicControl.h"

#include <algorithm>
#include <QSet>

namespace {

const QString kOpen = QStringLiteral("{{");
const QString kClose = QStringLiteral("}}");

// Walks Text once: Literal(from, length) for the text as it stands, Field(name)
// for each field (its name as typed, blanks included), a literal "{{" for
// each "{{{{".
template <typename L, typename F> void Scan(const QString& Text, L Literal, F Field)
{
    qsizetype at = 0;
    while (at < Text.size()) {
        const qsizetype open = Text.indexOf(kOpen, at);
        if (open < 0)
            break;
        Literal(at, open - at);
        if (Text.mid(open + 2, 2) == kOpen) {
            Literal(open, 2);
            at = open + 4;
            continue;
        }
        const qsizetype close = Text.indexOf(kClose, open + 2);
        const QString name = close < 0 ? QString() : Text.mid(open + 2, close - open - 2);
        // A name holding "{{" means this "{{" was never closed (as in
        // "{{ {{Name}}"): it is text, and the field after it still counts.
        if (close < 0 || name.trimmed().isEmpty() || name.contains(kOpen)) {
            // No field: the braces are text as typed.
            Literal(open, 2);
            at = open + 2;
            continue;
        }
        Field(name);
        at = close + 2;
    }
    Literal(at, Text.size() - at);
}

// Text with its fields filled from Record, taking at most Budget characters
// of values (what it takes is counted off).
QString Filled(const QString& Text, const qm::TMergeRecord& Record, qsizetype& Budget)
{
    QString out;
    out.reserve(Text.size());
    Scan(
        Text,
        [&](qsizetype From, qsizetype Length) { out.append(QStringView(Text).mid(From, Length)); },
        [&](const QString& Name) {
            if (const QString* value = Record.Value(Name)) {
                const qsizetype taken = std::min(value->size(), Budget);
                out.append(QStringView(*value).left(taken));
                Budget -= taken;
            }
        });
    return out;
}

} // namespace

QString TMergeFields::Expand(const QString& Text, const qm::TMergeRecord* Record)
{
    if (!Record || !Text.contains(kOpen))
        return Text;
    qsizetype budget = MaxInsertedChars;
    return Filled(Text, *Record, budget);
}

QString TMergeFields::ExpandLine(const QString& Text, const qm::TMergeRecord* Record)
{
    QString out = Expand(Text, Record);
    if (Record && out.contains(QLatin1Char('\n')))
        out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QStringList TMergeFields::ExpandLines(const QStringList& Lines, const qm::TMergeRecord* Record)
{
    if (!Record)
        return Lines;
    QStringList out;
    out.reserve(Lines.size());
    qsizetype budget = MaxInsertedChars; // shared by all the lines
    for (const QString& line : Lines) {
        if (!line.contains(kOpen))
            out.append(line);
        else
            out.append(Filled(line, *Record, budget).split(QLatin1Char('\n')));
    }
    return out;
}

QStringList TMergeFields::FieldsIn(const QString& Text)
{
    QStringList fields;
    QSet<QString> seen;
    Scan(
        Text, [](qsizetype, qsizetype) {},
        [&](const QString& Name) {
            const QString key = qm::TMergeColumns::Key(Name);
            if (!seen.contains(key)) {
                seen.insert(key);
                fields.append(Name.trimmed());
            }
        });
    return fields;
}

QStringList TMergeFields::FieldsOf(const TGBasePanel& Panel)
{
    QStringList fields;
    QSet<QString> seen;
    for (const TGGraphicControl* object : Panel.LabelObjects())
        for (const QString& text : object->MergeTexts())
            for (const QString& field : FieldsIn(text)) {
                const QString key = qm::TMergeColumns::Key(field);
                if (!seen.contains(key)) {
                    seen.insert(key);
                    fields.append(field);
                }
            }
    return fields;
}

QStringList TMergeFields::MissingFields(const QStringList& Fields, const qm::TMergeColumns& Columns)
{
    QStringList missing;
    for (const QString& field : Fields)
        if (!Columns.Has(field))
            missing.append(field);
    return missing;
}

QString TMergeFields::MissingFieldsMessage(const QStringList& Missing)
{
    if (Missing.isEmpty())
        return QString();
    QStringList named;
    for (const QString& field : Missing)
        named.append(QStringLiteral("{{%1}}").arg(field));
    return Missing.size() == 1
               ? QStringLiteral("The field %1 has no column in the data file. If you go on, it "
                                "prints as empty text.")
                     .arg(named.first())
               : QStringLiteral("These fields have no column in the data file: %1. If you go on, "
                                "they print as empty text.")
                     .arg(named.join(QStringLiteral(", ")));
}
