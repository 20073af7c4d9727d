#pragma once
// The rules for component names: a name is empty or an identifier (a letter
// or underscore, then letters, digits and underscores), and no two components
// of one owner share a name, compared without regard to case.

#include <QString>

namespace qm {

class TComponent;

bool IsValidIdent(const QString& Name);

// Raises EStreamError with "''%s'' is not a valid component name" or "A
// component named %s already exists" when Component may not take Name;
// otherwise gives it the name.
void SetComponentName(TComponent& Component, const QString& Name);

} // namespace qm
