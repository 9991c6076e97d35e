/*
 * Answers questions about screen shapes by plain arithmetic on the sizes, keeping no state.
 */
#include "engine/render/display_rules.h"

#include <algorithm>
#include <utility>

bool IsWidescreenDesktop(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return false;
  const bool portrait = width < height;
  const uint32_t longer = portrait ? height : width;
  const uint32_t shorter = portrait ? width : height;
  // 1920 x 1080 gives 1.78 and counts as wide; 800 x 480 gives 1.67 but its longer side is not
  // above 800.
  return IsUnusualAspect(static_cast<float>(longer) / static_cast<float>(shorter)) && longer > 800;
}

void MatchOrientation(int32_t& width, int32_t& height, int32_t screenWidth, int32_t screenHeight) {
  if ((width < height) != (screenWidth < screenHeight)) std::swap(width, height);
}

void CenterOnDesktop(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height, int32_t& x,
                     int32_t& y) {
  // 800 x 600 on a 1920 x 1080 desktop goes to 560, 240.
  x = std::max<int32_t>(0, (desktopWidth - width) / 2);
  y = std::max<int32_t>(0, (desktopHeight - height) / 2);
}
