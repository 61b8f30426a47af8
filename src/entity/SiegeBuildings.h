#pragma once
// Whether an entity type names a siege building.
#include "core/HalixID2.h"

// Kind 50 whose script is a siege building of a known type (1 to 15).
bool IsSiegeBuilding(const HalixID2& id);
