/*
 * Casts a component at run time to its streamable side; a null component gives nullptr too.
 */
#include "document/TStreamable.h"

#include "platform/Component.h"

namespace qm {

TStreamable* AsStreamable(TComponent* Component)
{
    return dynamic_cast<TStreamable*>(Component);
}

const TStreamable* AsStreamable(const TComponent* Component)
{
    return dynamic_cast<const TStreamable*>(Component);
}

} // namespace qm
