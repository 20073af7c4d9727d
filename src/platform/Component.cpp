#include "platform/Component.h"

#include <algorithm>

namespace qm {

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) {
        m_owner = AOwner;
        AOwner->m_components.emplace_back(this); // no name yet: nothing to index
    }
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (m_owner) {
        // Freed directly rather than by the owner: the owner must forget us
        // without freeing us a second time.
        std::unique_ptr<TComponent> self = m_owner->RemoveComponent(this);
        (void)self.release();
    }
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= int(m_components.size()))
        return nullptr;
    return m_components[std::size_t(Index)].get();
}

int TComponent::ComponentIndex() const
{
    if (!m_owner)
        return -1;
    const auto& list = m_owner->m_components;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return int(i);
    return -1;
}

void TComponent::SetName(const QString& AName)
{
    if (m_owner)
        m_owner->UnindexName(this);
    m_name = AName;
    if (m_owner)
        m_owner->IndexName(this);
}

void TComponent::IndexName(TComponent* Component)
{
    if (!Component->m_name.isEmpty())
        m_byName.insert(Component->m_name.toCaseFolded(), Component);
}

void TComponent::UnindexName(TComponent* Component)
{
    if (!Component->m_name.isEmpty())
        m_byName.remove(Component->m_name.toCaseFolded(), Component);
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    const QString key = AName.toCaseFolded();
    auto it = m_byName.constFind(key);
    if (it == m_byName.cend())
        return nullptr;
    auto next = it;
    if (++next == m_byName.cend() || next.key() != key)
        return it.value();
    // Several components share the name (names set without the uniqueness
    // check): the first in the owner's list wins, as a scan would find it.
    for (const auto& c : m_components)
        if (c->m_name.compare(AName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> AComponent)
{
    if (!AComponent)
        return;
    if (AComponent->m_owner && AComponent->m_owner != this) {
        std::unique_ptr<TComponent> previous =
            AComponent->m_owner->RemoveComponent(AComponent.get());
        (void)previous.release(); // AComponent already holds it
    } else if (AComponent->m_owner == this) {
        (void)AComponent.release(); // already ours: keep the one owner we have
        return;
    }
    AComponent->m_owner = this;
    IndexName(AComponent.get());
    m_components.push_back(std::move(AComponent));
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* AComponent)
{
    auto it = std::find_if(
        m_components.begin(), m_components.end(),
        [AComponent](const std::unique_ptr<TComponent>& c) { return c.get() == AComponent; });
    if (it == m_components.end())
        return nullptr;
    std::unique_ptr<TComponent> result = std::move(*it);
    m_components.erase(it);
    UnindexName(result.get());
    result->m_owner = nullptr;
    return result;
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        std::unique_ptr<TComponent> last = std::move(m_components.back());
        m_components.pop_back();
        UnindexName(last.get());
        last->m_owner = nullptr;
        last.reset();
    }
}

void FreeComponent(TComponent* AComponent)
{
    if (!AComponent)
        return;
    if (TComponent* owner = AComponent->Owner()) {
        owner->RemoveComponent(AComponent).reset();
        return;
    }
    delete AComponent;
}

} // namespace qm
