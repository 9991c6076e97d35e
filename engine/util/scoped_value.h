#pragma once
// Puts a value back when a scope ends, for code that changes a flag or a
// position for the length of one call.

#include <cstdint>

#include "engine/math/vector.h"

namespace util {

template <typename T>
class ScopedValue {
 public:
  explicit ScopedValue(T* target) : m_Target(target), m_Saved(*target) {}
  ScopedValue(T* target, const T& value) : ScopedValue(target) { *target = value; }
  ~ScopedValue() { *m_Target = m_Saved; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T* m_Target;
  T m_Saved;
};

using ScopedFlag = ScopedValue<uint8_t>;
using ScopedVec2 = ScopedValue<math::Vec2>;

}  // namespace util
