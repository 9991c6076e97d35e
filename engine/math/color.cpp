/*
 * Packs four float channels into one integer with alpha in the top byte, and unpacks them by
 * shifting and dividing by 255.
 */
#include "engine/math/color.h"

#include "engine/util/saturate.h"

namespace math {

namespace {

uint32_t Channel(float value) {
  // The mask keeps a channel out of its neighbours' bits; 0.5 gives 127.5 and is stored as 127.
  return static_cast<uint32_t>(util::SaturateToInt(static_cast<double>(value * 255.0f))) & 0xFFu;
}

}  // namespace

uint32_t ColorToARGB(float r, float g, float b, float a) {
  return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

Vec4 ARGBToColor(uint32_t argb) {
  const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
  return Vec4(channel(16), channel(8), channel(0), channel(24));
}

}  // namespace math
