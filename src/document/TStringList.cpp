/*
 * Keeps the text lines and registers how the stream tests, writes and reads them as one extra
 * entry. Assignment and reading both end in SetLines, which reports a change only when the lines
 * differ, so assigning an equal list stays quiet.
 */
#include "document/TStringList.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "document/TReader.h"
#include "document/TWriter.h"

namespace qm {

TStringList& TStringList::operator=(const TStringList& Other)
{
    SetLines(Other.m_lines);
    return *this;
}

const TClassInfo& TStringList::StaticClassInfo()
{
    static const TClassInfo info(
        QStringLiteral("TStringList"), nullptr, {},
        {TExtraEntry{
            QStringLiteral("Strings"),
            [](const TPersistent& o) { return static_cast<const TStringList&>(o).Count() > 0; },
            [](const TPersistent& o, TWriter& w) {
                w.PutListBegin();
                for (const QString& line : static_cast<const TStringList&>(o).Lines())
                    w.PutString(line);
                w.PutListEnd();
            },
            [](TPersistent& o, TReader& r) {
                r.TakeListBegin();
                // Gathered first and set in one call, so a read reports one change at most, not
                // one a line.
                QStringList lines;
                while (!r.AtListEnd())
                    lines.append(r.TakeString());
                r.TakeListEnd();
                static_cast<TStringList&>(o).SetLines(lines);
            }}});
    return info;
}

const TClassInfo& TStringList::ClassInfo() const
{
    return StaticClassInfo();
}

void TStringList::SetLines(const QStringList& Lines)
{
    if (Lines == m_lines)
        return;
    m_lines = Lines;
    Changed();
}

void TStringList::Add(const QString& Line)
{
    // Reports a change even for an empty line, since the count grows.
    m_lines.append(Line);
    Changed();
}

void TStringList::Clear()
{
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    Changed();
}

} // namespace qm
