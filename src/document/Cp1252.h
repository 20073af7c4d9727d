#pragma once
// The Windows-1252 conversion lives in the platform layer, where the
// preferences reader uses it too.
#include "platform/Cp1252.h"
