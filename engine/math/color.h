#pragma once
// Packed 0xAARRGGBB colours from float channels.

#include <cstdint>

#include "engine/math/vector.h"

namespace math {

// Each channel times 255, truncated toward zero, keeps its low 8 bits: no
// clamping, so 1.2 wraps to 50.
uint32_t ColorToARGB(float r, float g, float b, float a);
// The channels r, g, b, a of a packed colour, each 0..1.
Vec4 ARGBToColor(uint32_t argb);

}  // namespace math
