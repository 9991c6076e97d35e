/*
 * Produces the 32-bit words behind the random ranges: Seed fills the state, Reload turns it into
 * 624 new words, and Next hands these out one by one until the next Reload is due.
 */
#include "engine/num/random.h"

#include <ctime>

namespace num {
namespace {

constexpr int32_t kM = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;

}  // namespace

Random::Random() {
  for (uint32_t& w : m_State) w = 0;
}

Random& Random::Instance() {
  static Random s_Random;
  static bool s_Seeded = false;
  if (!s_Seeded) {
    s_Seeded = true;
    s_Random.Seed(static_cast<uint32_t>(std::time(nullptr)) | 1u);
  }
  return s_Random;
}

void Random::Seed(uint32_t seed) {
  uint32_t x = seed | 1u;
  m_State[0] = x;
  for (int32_t i = 1; i < kStateSize; ++i) {
    x *= 69069u;
    m_State[i] = x;
  }
  m_Left = 0;
}

uint32_t Random::Reload() {
  // Next has already lowered m_Left, so a generator never seeded arrives with -2 and gets the
  // default seed, while a seeded one arrives with -1.
  if (m_Left < -1) Seed(4357u);
  m_Left = kStateSize - 1;
  m_Next = 1;
  for (int32_t i = 0; i < kStateSize; ++i) {
    const uint32_t following = m_State[(i + 1) % kStateSize];
    const uint32_t y = (m_State[i] & 0x80000000u) | (following & 0x7FFFFFFFu);
    // The words are renewed in place and in ascending order: from i = 227 on, the word 397 ahead
    // is one already renewed.
    m_State[i] = m_State[(i + kM) % kStateSize] ^ (y >> 1) ^ ((following & 1u) ? kMatrix : 0u);
  }
  return Temper(m_State[0]);
}

int32_t Random::RangeInt(int32_t a, int32_t b) {
  if (a == b) return a;
  const int32_t lo = a < b ? a : b;
  const int32_t hi = a < b ? b : a;
  const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
  // The full 32-bit range wraps the span to 0: every drawn value is then already in range.
  const uint32_t offset = span == 0 ? Next() : Next() % span;
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + offset);
}

math::Vec2 Random::RangeVec2(const math::Vec2& a, const math::Vec2& b) {
  // Separate statements fix the order of the draws; as constructor arguments in parentheses their
  // order would be unspecified.
  const float x = RangeFloat(a.x, b.x);
  const float y = RangeFloat(a.y, b.y);
  return math::Vec2(x, y);
}

}  // namespace num
