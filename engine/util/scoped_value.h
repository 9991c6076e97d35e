#pragma once
// Puts a value back when a scope ends, for code that changes a flag or a
// position for the length of one call. ScopedVec2, the guard for a position,
// is in engine/math/scoped_vec2.h.

#include <cstdint>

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

}  // namespace util
