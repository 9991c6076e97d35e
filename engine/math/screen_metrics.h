#pragma once
// The render size that aspect-corrected angles and the rotated-rectangle test
// read. The rendering service sets it whenever the render size changes; until
// then it holds the game's reference size.

#include <cstdint>

namespace math {

struct ScreenMetrics {
  uint32_t m_Width = 1366;
  uint32_t m_Height = 768;
  float m_HeightOverWidth = 768.0f / 1366.0f;
  float m_WidthOverHeight = 1366.0f / 768.0f;
};

// A zero side is ignored (the ratios would be meaningless).
void SetScreenMetrics(uint32_t width, uint32_t height);
const ScreenMetrics& GetScreenMetrics();

}  // namespace math
