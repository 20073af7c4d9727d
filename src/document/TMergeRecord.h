#pragma once
// TMergeRecord: one record of a merge data source: a value for every column
// of its source's header (a cell the file left out is empty), and its number
// in the source (from 1). The columns are shared by every record of a pass,
// so a record costs its values only.

#include "document/TMergeColumns.h"

#include <memory>
#include <QString>
#include <QStringList>

namespace qm {

class TMergeRecord
{
public:
    TMergeRecord() = default;
    // Values are cut or padded with empty texts to the number of Columns.
    TMergeRecord(std::shared_ptr<const TMergeColumns> Columns, QStringList Values, qint64 Number);

    // The columns (none for a default-made record).
    const TMergeColumns& Columns() const;
    const std::shared_ptr<const TMergeColumns>& SharedColumns() const { return m_columns; }
    const QStringList& Values() const { return m_values; }
    qint64 Number() const { return m_number; }

    // The value of the column Name names (TMergeColumns::IndexOf); nullptr
    // when no column has that name.
    const QString* Value(const QString& Name) const;

    bool operator==(const TMergeRecord& Other) const;

private:
    std::shared_ptr<const TMergeColumns> m_columns;
    QStringList m_values;
    qint64 m_number = 0;
};

} // namespace qm
