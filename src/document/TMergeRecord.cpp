#include "document/TMergeRecord.h"

namespace qm {

TMergeRecord::TMergeRecord(std::shared_ptr<const TMergeColumns> Columns, QStringList Values,
                           qint64 Number)
    : m_columns(std::move(Columns)), m_values(std::move(Values)), m_number(Number)
{
    const qsizetype count = m_columns ? m_columns->Count() : 0;
    if (m_values.size() > count)
        m_values.resize(count);
    while (m_values.size() < count)
        m_values.append(QString());
}

const TMergeColumns& TMergeRecord::Columns() const
{
    static const TMergeColumns none;
    return m_columns ? *m_columns : none;
}

const QString* TMergeRecord::Value(const QString& Name) const
{
    const int i = Columns().IndexOf(Name);
    return i >= 0 && i < m_values.size() ? &m_values[i] : nullptr;
}

bool TMergeRecord::operator==(const TMergeRecord& Other) const
{
    return m_number == Other.m_number && m_values == Other.m_values &&
           Columns().Names() == Other.Columns().Names();
}

} // namespace qm
