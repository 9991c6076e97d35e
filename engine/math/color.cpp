#include "engine/math/color.h"

#include "engine/util/saturate.h"

namespace math {

namespace {

uint32_t Channel(float value) {
  return static_cast<uint32_t>(util::SaturateToInt(static_cast<double>(value * 255.0f))) & 0xFFu;
}

}  // namespace

uint32_t ColorToARGB(float r, float g, float b, float a) {
  return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

}  // namespace math
