#pragma once
// TComponent: a named object with an owner. The owner holds its components
// and frees them when it is freed itself, the last created first. Forms own
// their label objects this way; the design panel and the stream reader find
// them by name. An owner keeps an index of its components by case-folded
// name, so finding one by name does not scan them all (a file with thousands
// of objects checks a name for each one it reads).
//
// A component constructed with an owner belongs to that owner at once: keep
// the pointer, do not wrap it in another owning pointer. It can still be
// destroyed early with FreeComponent (or delete), which takes it out of its
// owner's list. A component without an owner belongs to whoever created it.

#include <memory>
#include <QMultiHash>
#include <QString>
#include <vector>

namespace qm {

class TComponent
{
public:
    explicit TComponent(TComponent* AOwner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const QString& Name() const { return m_name; }
    virtual void SetName(const QString& AName);

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return int(m_components.size()); }
    TComponent* Components(int Index) const; // nullptr when Index is out of range
    int ComponentIndex() const;              // position in the owner's list, -1 without owner
    // The owned component of that name, compared without regard to case; nullptr if none.
    TComponent* FindComponent(const QString& AName) const;

    // Takes ownership (the component leaves its previous owner, if any).
    void InsertComponent(std::unique_ptr<TComponent> AComponent);
    // Gives up ownership of AComponent and hands it back; empty if not owned here.
    std::unique_ptr<TComponent> RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the last created first.
    void DestroyComponents();

    int Tag = 0;

private:
    void IndexName(TComponent* Component);
    void UnindexName(TComponent* Component);

    QString m_name;
    TComponent* m_owner = nullptr;
    std::vector<std::unique_ptr<TComponent>> m_components;
    // Owned components with a non-empty name, by case-folded name.
    QMultiHash<QString, TComponent*> m_byName;
};

// Frees a component, taking it out of its owner's list first. A component
// without an owner is deleted; never call it on one held by a unique_ptr.
void FreeComponent(TComponent* AComponent);

} // namespace qm
