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
  // Inline: particles and effects draw several values per item per frame.
  uint32_t Next() {
    if (--m_Left < 0) return Reload();
    return Temper(m_State[m_Next++]);
  }
  // Regenerates all words and returns the first one, tempered.
  uint32_t Reload();

  // Inclusive range in either order.
  int32_t RangeInt(int32_t a, int32_t b);
  // [0, 1]; the rounding to float can give 1.0 for values near 2^32. Scaling by a power of
  // two is exact, so rounding the word first gives the same float as rounding the product.
  float NextFloat() { return static_cast<float>(Next()) * 0x1p-32f; }
  float RangeFloat(float a, float b) {
    if (b < a) {
      const float t = a;
      a = b;
      b = t;
    }
    if (a == b) return a;
    const float v = a + NextFloat() * (b - a);
    if (v < a) return a;
    if (v > b) return b;
    return v;
  }
  // x is drawn before y.
  math::Vec2 RangeVec2(const math::Vec2& a, const math::Vec2& b);

 private:
  static uint32_t Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

  uint32_t m_State[kStateSize + 1];
  int32_t m_Next = 0;
  int32_t m_Left = -1;  // -1: never seeded
};

}  // namespace num
