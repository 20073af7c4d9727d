#pragma once
// TStringList: the lines a multi-line text object holds. It has no
// properties of its own; the stream carries the lines as the additional
// entry "Strings", a list of texts, written when there is at least one line.

#include "document/THeldObject.h"

#include <QString>
#include <QStringList>

namespace qm {

class TStringList : public THeldObject
{
public:
    TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList& Other); // copies the lines, then reports a change
    bool operator==(const TStringList&) const = default;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override;

    int Count() const { return int(m_lines.size()); }
    const QString& Strings(int Index) const { return m_lines.at(Index); }
    const QStringList& Lines() const { return m_lines; }
    void SetLines(const QStringList& Lines);
    void Add(const QString& Line);
    void Clear();

private:
    QStringList m_lines;
};

} // namespace qm
