#pragma once
// The one source of randomness for the engine and the game: a Mersenne Twister
// seeded from the clock on first use, with integer and float ranges on top.

#include <cstdint>

#include "engine/math/vector.h"

namespace num {

class Random {
 public:
  static constexpr int32_t kStateSize = 624;

  Random();

  // The global generator, seeded with the current time on first use.
  static Random& Instance();

  // Seeds by repeated multiplication with 69069; the seed is forced odd.
  void Seed(uint32_t seed);
  uint32_t Next();
  // Regenerates all words and returns the first one, tempered.
  uint32_t Reload();

  // Inclusive range in either order.
  int32_t RangeInt(int32_t a, int32_t b);
  // [0, 1]; the rounding to float can give 1.0 for values near 2^32.
  float NextFloat();
  float RangeFloat(float a, float b);
  // x is drawn before y.
  math::Vec2 RangeVec2(const math::Vec2& a, const math::Vec2& b);

 private:
  uint32_t m_State[kStateSize + 1];
  int32_t m_Next = 0;
  int32_t m_Left = -1;  // -1: never seeded
};

}  // namespace num
