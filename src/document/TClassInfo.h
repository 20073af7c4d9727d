#pragma once
// TClassInfo: the description of one streamable class: its name, its base
// class's description, the properties it declares (PropertyTable.h), its
// additional entries and, for classes the reader may create, a factory.
//
// The chain gives the property order of the file: the most basic class's
// properties first, in declaration order, then each derived class's new ones.
// A property a derived class declares again keeps the place of the first
// declaration and takes the derived class's entry. Each class keeps its
// description in a function-local static that names its base's:
//
//     const qm::TClassInfo& TGLabelShapes::StaticClassInfo()
//     {
//         using P = qm::TProps<TGLabelShapes>;
//         static const qm::TClassInfo info(
//             "TGLabelShapes", &TGGraphicControl::StaticClassInfo(),
//             {P::Boolean(...), P::Object(...), ...}, {},
//             qm::CreatorFor<TGLabelShapes>());
//         return info;
//     }
//     const qm::TClassInfo& TGLabelShapes::ClassInfo() const { return StaticClassInfo(); }

#include "document/PropertyTable.h"

#include <functional>
#include <QString>
#include <vector>

namespace qm {

class TComponent;
class TGraphicControl;

class TClassInfo
{
public:
    // Creates an object of the class owned by Owner (which frees it).
    using TFactory = std::function<TGraphicControl*(TComponent* Owner)>;

    TClassInfo(QString ClassName, const TClassInfo* Base, std::vector<TPropInfo> Properties,
               std::vector<TExtraEntry> Extras = {}, TFactory Factory = {});
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const QString& ClassName() const { return m_className; }
    const TClassInfo* Base() const { return m_base; }
    const TFactory& Factory() const { return m_factory; }

    // Every property of the chain in file order.
    const std::vector<const TPropInfo*>& Properties() const { return m_properties; }
    // By name, without regard to case; nullptr when the class has none.
    const TPropInfo* FindProperty(const QString& Name) const;

    // The additional entries of the chain, the base's first.
    const std::vector<const TExtraEntry*>& Extras() const { return m_extras; }
    const TExtraEntry* FindExtra(const QString& Name) const;

    bool InheritsFrom(const TClassInfo& Other) const;

private:
    QString m_className;
    const TClassInfo* m_base;
    std::vector<TPropInfo> m_own;
    std::vector<TExtraEntry> m_ownExtras;
    std::vector<const TPropInfo*> m_properties;
    std::vector<const TExtraEntry*> m_extras;
    TFactory m_factory;
};

// The factory of a control class whose constructor takes the owner.
template <typename T> TClassInfo::TFactory CreatorFor()
{
    return [](TComponent* Owner) -> TGraphicControl* { return new T(Owner); };
}

} // namespace qm
