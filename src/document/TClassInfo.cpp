/*
 * Builds the flattened property and extra lists of a class once, in the constructor, and answers
 * lookups with a linear search over them that ignores case. The lists hold pointers into the m_own
 * and m_ownExtras vectors of this description and its bases, so those vectors must not change
 * afterwards and a base must outlive its derived descriptions.
 */
#include "document/TClassInfo.h"

namespace qm {

TClassInfo::TClassInfo(QString ClassName, const TClassInfo* Base, std::vector<TPropInfo> Properties,
                       std::vector<TExtraEntry> Extras, TFactory Factory)
    : m_className(std::move(ClassName)), m_base(Base), m_own(std::move(Properties)),
      m_ownExtras(std::move(Extras)), m_factory(std::move(Factory))
{
    if (m_base) {
        m_properties = m_base->m_properties;
        m_extras = m_base->m_extras;
    }
    // With inherited A, B and own b, C the list becomes A, b, C: b takes B's slot and C goes to
    // the end.
    for (const TPropInfo& p : m_own) {
        bool replaced = false;
        for (const TPropInfo*& inherited : m_properties)
            if (inherited->Name.compare(p.Name, Qt::CaseInsensitive) == 0) {
                inherited = &p;
                replaced = true;
                break;
            }
        if (!replaced)
            m_properties.push_back(&p);
    }
    // Extras are appended without a name check; for a repeated name FindExtra returns the entry
    // nearest the base.
    for (const TExtraEntry& e : m_ownExtras)
        m_extras.push_back(&e);
}

const TPropInfo* TClassInfo::FindProperty(const QString& Name) const
{
    for (const TPropInfo* p : m_properties)
        if (p->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

const TExtraEntry* TClassInfo::FindExtra(const QString& Name) const
{
    for (const TExtraEntry* e : m_extras)
        if (e->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& Other) const
{
    // Compares addresses, not names, and starts at this class, so a class inherits from itself.
    for (const TClassInfo* c = this; c; c = c->m_base)
        if (c == &Other)
            return true;
    return false;
}

bool TPropInfo::IsOrdinal() const
{
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Color:
    case TPropKind::Cursor:
    case TPropKind::Char:
    case TPropKind::Enumeration:
    case TPropKind::Set:
        return true;
    default:
        return false;
    }
}

bool TPropInfo::HasSetter() const
{
    switch (Kind) {
    case TPropKind::Float:
        return bool(SetFloat);
    case TPropKind::Text:
    case TPropKind::Method:
        return bool(SetText);
    case TPropKind::Object:
        return bool(SetObject);
    case TPropKind::Component:
        return bool(SetComponent);
    default:
        return bool(SetOrdinal);
    }
}

} // namespace qm
