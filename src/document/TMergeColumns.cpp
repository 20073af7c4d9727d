#include "document/TMergeColumns.h"

namespace qm {

TMergeColumns::TMergeColumns(const QStringList& Names) : m_names(Names)
{
    m_index.reserve(Names.size());
    for (int i = 0; i < Names.size(); ++i) {
        const QString key = Key(Names[i]);
        if (!m_index.contains(key)) // the first of equal names stays
            m_index.insert(key, i);
    }
    // A spelling is taken only where it reaches the column its key does.
    for (int i = 0; i < Names.size(); ++i)
        if (!m_spelt.contains(Names[i]) && m_index.value(Key(Names[i])) == i)
            m_spelt.insert(Names[i], i);
}

int TMergeColumns::IndexOf(const QString& Name) const
{
    if (const auto found = m_spelt.constFind(Name); found != m_spelt.constEnd())
        return found.value();
    return m_index.value(Key(Name), -1);
}

QString TMergeColumns::Key(const QString& Name)
{
    return Name.trimmed().toCaseFolded();
}

} // namespace qm
