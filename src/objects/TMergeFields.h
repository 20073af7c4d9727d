#pragma once
// TMergeFields: the merge fields in an object's texts. "{{Name}}" stands for
// the column Name of the current record (TMergeRecord), the name matched
// without regard to case and to the blanks around it; "{{{{" writes a
// literal "{{". A "{{" without a closing "}}", and "{{}}" with nothing but
// blanks inside, are text as typed. A field whose column the record lacks
// becomes empty text.
//
// Without a current record nothing is replaced: every text draws and prints
// exactly as typed, "{{{{" included. Expansion happens while a text is drawn
// (screen and paper alike) and is never stored: the label file holds the
// texts as typed.
//
// The objects name their texts that may hold fields through
// TGGraphicControl::MergeTexts (a text's caption, a multi-line text's lines,
// a counter's text before and after, a barcode's data); FieldsOf lists the
// fields of a whole design from them.

#include <QString>
#include <QStringList>

class TGBasePanel;

namespace qm {
class TMergeColumns;
class TMergeRecord;
} // namespace qm

class TMergeFields
{
public:
    // The most a text (or the lines of one multi-line text) takes in from a
    // record's values at one expansion; fields past it stay empty. A label
    // file's text may repeat a field thousands of times and a value may be
    // 64 KB, so without a bound one text could ask for gigabytes.
    static constexpr qsizetype MaxInsertedChars = 256 * 1024;

    // Text with its fields replaced by Record's values; Text itself when
    // Record is nullptr or Text has no "{{".
    static QString Expand(const QString& Text, const qm::TMergeRecord* Record);
    // The same for a single-line text: a line break in a value becomes a blank.
    static QString ExpandLine(const QString& Text, const qm::TMergeRecord* Record);
    // The same for lines of a multi-line text: each line expanded, a value's
    // line breaks starting further lines. Lines itself without a record.
    static QStringList ExpandLines(const QStringList& Lines, const qm::TMergeRecord* Record);

    // The field names Text uses, trimmed, in order of first use, each once
    // (names that differ only in case count as one, spelt as first used).
    static QStringList FieldsIn(const QString& Text);
    // The fields the design on Panel uses, over every label object in child
    // order, each once.
    static QStringList FieldsOf(const TGBasePanel& Panel);
    // Those of Fields that no column of Columns has.
    static QStringList MissingFields(const QStringList& Fields, const qm::TMergeColumns& Columns);
    // The one message that lists Missing before a merged run: they print as
    // empty text if the user goes on. Empty when Missing is empty.
    static QString MissingFieldsMessage(const QStringList& Missing);
};
