#pragma once
// The name hash under the names the registries and records use; the functions
// themselves live with the ground helpers (engine/util/hash.h).

#include "engine/util/hash.h"

namespace num {

using util::HashBuffer;
using util::HashBufferContinue;
using util::HashedName;
using util::HashString;
using util::kHashMultiplier;
using util::kHashSeed;

}  // namespace num
