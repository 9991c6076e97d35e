#pragma once
// The core's internal headers and the few helpers the binding builds on them.
// For the binding's own sources only, included after every other header: the
// core defines short macro names (G, gt, cast, ...). The core is compiled as
// C++, so its internal functions have C++ linkage here as there.

#include <lua.hpp>

#include "lapi.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "lvm.h"

namespace LuaPlus::core {

// Room for n more values in the current frame; grows the stack as needed.
inline void EnsureRoom(lua_State* L, int n) {
  luaD_checkstack(L, n);
  if (L->ci->top < L->top + n) L->ci->top = L->top + n;
}

inline void PushValue(lua_State* L, const TValue* v) {
  EnsureRoom(L, 1);
  setobj2s(L, L->top, v);
  ++L->top;
}

// Truncation toward zero; NaN gives 0 and values beyond int's range its ends.
inline int TruncateToInt(double n) {
  if (!(n == n)) return 0;
  if (n >= 2147483647.0) return 2147483647;
  if (n <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(n);
}

}  // namespace LuaPlus::core
