/*
 * Keeps a flat list of class descriptions and finds them by a linear search on the name. Only
 * pointers are held, so a registered description must outlive its use here.
 */
#include "document/TClassRegistry.h"

#include "document/TClassInfo.h"

#include <algorithm>

namespace qm {

void TClassRegistry::RegisterClass(const TClassInfo& Info)
{
    // Duplicates are told by address, not by class name.
    for (const TClassInfo* c = &Info; c; c = c->Base())
        if (std::find(m_classes.begin(), m_classes.end(), c) == m_classes.end())
            m_classes.push_back(c);
}

const TClassInfo* TClassRegistry::FindClass(const QString& ClassName) const
{
    for (const TClassInfo* c : m_classes)
        if (c->ClassName().compare(ClassName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

TClassRegistry& ClassRegistry()
{
    static TClassRegistry registry;
    return registry;
}

} // namespace qm
