#pragma once
// The scoped guard for a position. util::ScopedValue knows no vectors (util is
// the ground and includes nothing of ours), so the alias for Vec2 lives here,
// under the name the rest of the program uses.

#include "engine/math/vector.h"
#include "engine/util/scoped_value.h"

namespace util {

using ScopedVec2 = ScopedValue<math::Vec2>;

}  // namespace util
