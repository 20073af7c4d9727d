#pragma once
// TMergeColumns: the column names of a merge data source (the header row of
// a CSV file), looked up the way a field names them: without regard to case
// and to blanks around the name. Where two columns have the same name in
// that sense, the first one is the one a field reaches.

#include <QHash>
#include <QString>
#include <QStringList>

namespace qm {

class TMergeColumns
{
public:
    TMergeColumns() = default;
    explicit TMergeColumns(const QStringList& Names);

    // The names as the source spells them, in column order.
    const QStringList& Names() const { return m_names; }
    int Count() const { return int(m_names.size()); }
    // The column Name stands for, from 0; -1 when none has that name.
    int IndexOf(const QString& Name) const;
    bool Has(const QString& Name) const { return IndexOf(Name) >= 0; }

    // What names are compared by: Name without surrounding blanks, case-folded.
    static QString Key(const QString& Name);

private:
    QStringList m_names;
    QHash<QString, int> m_index; // by Key
    // By the names as spelt, so a field typed as its column is spelt (the
    // usual case) is found without making its key.
    QHash<QString, int> m_spelt;
};

} // namespace qm
