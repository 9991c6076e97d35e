// The in-level markers, under ui_img/: arrows at the screen's edge pointing
// toward the exit and toward the hero when they are off screen. Each points
// right (the game turns it), a filled wedge with a dark rim, amber for the
// exit and sky blue for the hero.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas MarkerArrow(double r, double g, double b) {
  constexpr int32_t kSide = 64;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      // A wedge from the left edge to a tip at the right middle.
      const double px = (x + 0.5) / kSide, py = std::fabs((y + 0.5) / kSide - 0.5);
      const double halfWidth = 0.45 * (1.0 - px);
      if (py > halfWidth || px < 0.08) continue;
      const bool rim = py > halfWidth - 0.06 || px < 0.14;
      c.Set(x, y, rim ? Rgb(r * 0.35, g * 0.35, b * 0.35) : Rgb(r, g, b));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(ingame) {
  return MarkerArrow(1.0, 0.75, 0.2).Save(root + "/ui_img/btn_exit_marker_arrow.png", kPng, true) &&
         MarkerArrow(0.35, 0.7, 1.0).Save(root + "/ui_img/btn_player_marker_arrow.png", kPng, true);
}
