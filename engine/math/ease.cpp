/*
 * Evaluates easing curves chosen by a packed type and mode, and converts that value to and from
 * text. EaseIn holds one "in" curve per type; EvaluateEase clamps the time and derives the other
 * modes from it by mirroring and halving. Parsing falls back to linear and in for unknown names,
 * and the two Next functions step through types and modes, wrapping at the end.
 */
#include "engine/math/ease.h"

#include <cmath>

#include "engine/util/string_utils.h"

namespace math {
namespace {

// Indexed by EaseType, so the order must follow that enum.
const char* const kTypeNames[EaseType::Count] = {"linear", "back", "bounce", "circ",  "cubic", "elastic",
                                                  "expo",   "quad", "quart",  "quint", "sine"};
// Entry i belongs to the mode bits i << 12, which ParseEaseMode relies on.
const char* const kModeNames[4] = {"in", "out", "inout", "outin"};

// Four parabolic arcs, each lower than the one after it.
float Bounce(float t) {
  // The starts descend, so the first one below t picks the arc. For t = 0.5 that is the second:
  // 0.25 - 7.5625 * 0.04545 * 0.04545 gives about 0.234.
  static const float kStart[] = {0.6363636f, 0.27272728f, 0.09090909f, 0.0f};
  static const float kCentre[] = {1.0f, 0.45454547f, 0.18181819f, 0.045454547f};
  static const float kTop[] = {1.0f, 0.25f, 0.0625f, 0.015625f};
  for (int i = 0; i < 4; ++i) {
    if (t > kStart[i]) {
      const float d = t - kCentre[i];
      return kTop[i] - 7.5625f * d * d;
    }
  }
  return 0.0f;
}

// The "in" form of each curve.
float EaseIn(uint32_t type, float t, float s) {
  switch (type) {
    // A positive s makes the curve dip below 0 while t < s / (s + 1); s = 0 leaves a plain cubic.
    case EaseType::Back: return t * t * ((s + 1.0f) * t - s);
    case EaseType::Bounce: return Bounce(t);
    // The root needs t within 0..1, which the clamp in EvaluateEase ensures for each mode.
    case EaseType::Circ: return 1.0f - std::sqrt(1.0f - t * t);
    case EaseType::Cubic: return t * t * t;
    case EaseType::Elastic: {
      // exp2(-10) is about 0.001, so without this the curve could start slightly off zero.
      if (t == 0.0f) return 0.0f;
      // A shape of 0 selects the default period and keeps the division below valid.
      const float p = s == 0.0f ? 0.3f : s;
      const float e = t - 1.0f;
      // sin(x + pi/2) taken as cos(x): adding pi/2 in float would round x away
      return std::exp2(10.0f * e) * std::cos(e * 6.2831855f / p);
    }
    case EaseType::Expo: return t > 0.0f ? std::exp2(10.0f * (t - 1.0f)) : 0.0f;
    case EaseType::Quad: return t * t;
    case EaseType::Quart: {
      const float q = t * t;
      return q * q;
    }
    case EaseType::Quint: {
      const float q = t * t;
      return t * q * q;
    }
    case EaseType::Sine: return 1.0f - std::cos(t * 1.5707964f);
    default: return t;
  }
}

}  // namespace

float EvaluateEase(uint32_t ease, float t, float shape1, float /*shape2*/) {
  // Low 16 bits of 0x4000 and above name none of the four modes and are treated as In; higher bits
  // are ignored.
  const uint32_t mode = (ease & 0xFFFFu) < 0x4000u ? (ease & kEaseModeMask) : EaseMode::In;
  // Written as a negation so that NaN also becomes 0.
  if (!(t > 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const uint32_t type = ease & kEaseTypeMask;
  switch (mode) {
    // Out is In turned by half a circle: quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    case EaseMode::Out: return 1.0f - EaseIn(type, 1.0f - t, shape1);
    case EaseMode::InOut:
      // The first half runs the curve at double speed and half height, the second mirrors it; both
      // meet at 0.5.
      if (t <= 0.5f) return EaseIn(type, 2.0f * t, shape1) * 0.5f;
      return 1.0f - EaseIn(type, 2.0f - 2.0f * t, shape1) * 0.5f;
    case EaseMode::OutIn:
      if (t <= 0.5f) return 0.5f - EaseIn(type, 1.0f - 2.0f * t, shape1) * 0.5f;
      return EaseIn(type, 2.0f * t - 1.0f, shape1) * 0.5f + 0.5f;
    default: return EaseIn(type, t, shape1);
  }
}

const char* GetEaseName(uint32_t type) { return type < EaseType::Count ? kTypeNames[type] : kTypeNames[0]; }

const char* GetEaseModeName(uint32_t modeBits) {
  switch (modeBits) {
    case EaseMode::Out: return kModeNames[1];
    case EaseMode::InOut: return kModeNames[2];
    case EaseMode::OutIn: return kModeNames[3];
    default: return kModeNames[0];
  }
}

uint32_t ParseEaseType(std::string_view text) {
  for (uint32_t i = 0; i < EaseType::Count; ++i) {
    if (util::EqualsIgnoreCase(text, kTypeNames[i])) return i;
  }
  return EaseType::Linear;
}

uint32_t ParseEaseMode(std::string_view text) {
  for (uint32_t i = 0; i < 4; ++i) {
    if (util::EqualsIgnoreCase(text, kModeNames[i])) return i << 12;
  }
  return EaseMode::In;
}

uint32_t ParseEase(const std::string& text) {
  std::string name, inner;
  util::SplitBracket(text, name, inner, '[', ']');
  // "back[out]" gives 0x1000 | 1 = 0x1001.
  return ParseEaseMode(inner) | ParseEaseType(name);
}

std::string FormatEase(uint32_t ease, std::string_view open, std::string_view close) {
  std::string out = GetEaseName(ease & kEaseTypeMask);
  out += open;
  out += GetEaseModeName(ease & kEaseModeMask);
  out += close;
  return out;
}

uint32_t NextEaseType(uint32_t ease, int32_t step) {
  // The sum is taken in 64 bits, so no step can overflow it.
  const int64_t n = static_cast<int64_t>(ease & kEaseTypeMask) + step;
  const int64_t count = EaseType::Count;
  // % keeps the sign of a negative n, so that side counts back from the last type: one step back
  // from Linear is n = -1 and gives 10, Sine.
  const int64_t type = n < 0 ? (count - 1) - ((-n - 1) % count) : n % count;
  return (ease & ~kEaseTypeMask) | static_cast<uint32_t>(type);
}

uint32_t NextEaseMode(uint32_t ease) {
  const uint32_t mode = ease & 0xFFFFu;
  uint32_t next = EaseMode::In;
  if (mode < EaseMode::Out) next = EaseMode::Out;
  else if (mode < EaseMode::InOut) next = EaseMode::InOut;
  else if (mode < EaseMode::OutIn) next = EaseMode::OutIn;
  // Bits above the mode are dropped here, while NextEaseType keeps them.
  return (ease & kEaseTypeMask) | next;
}

}  // namespace math
