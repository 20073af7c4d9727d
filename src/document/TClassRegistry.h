#pragma once
// TClassRegistry: the classes the stream reader may create, by class name.
// The reader creates nothing else: no lookup among the owner's fields, so a
// file can never create or change windows, menus or dialogs. The layer that
// defines the label object classes registers them at start-up; registering
// a class also registers its bases (which the reader finds but cannot create
// when they have no factory).

#include <QString>
#include <vector>

namespace qm {

class TClassInfo;

class TClassRegistry
{
public:
    // Registers Info and every base class in its chain; again is harmless.
    void RegisterClass(const TClassInfo& Info);
    // The class of that name, compared without regard to case; nullptr if none.
    const TClassInfo* FindClass(const QString& ClassName) const;
    const std::vector<const TClassInfo*>& Classes() const { return m_classes; }

private:
    std::vector<const TClassInfo*> m_classes;
};

// The program's registry, which readers use unless given another one.
TClassRegistry& ClassRegistry();

} // namespace qm
