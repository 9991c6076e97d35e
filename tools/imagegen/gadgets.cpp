// The dial needle, five reel faces and a star-shaped badge (an irregular
// opaque shape on a clear ground), under ui_img/.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr double kPi = 3.14159265358979;

// A needle pointing up from the picture's centre, tapering to its tip; the
// lower half is a short counterweight, so the picture turns about its centre.
Canvas Needle() {
  Canvas c(16, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    const double along = y < 32 ? (32 - y) / 32.0 : (y - 32) / 12.0;
    if (along > 1.0) continue;
    const double half = y < 32 ? 1.0 + 4.0 * (1.0 - along) : 3.0;
    for (int32_t x = 0; x < 16; ++x)
      if (std::fabs(x + 0.5 - 8.0) <= half) c.Set(x, y, y < 32 ? Rgb(0.9, 0.2, 0.15) : Rgb(0.3, 0.3, 0.35));
  }
  return c;
}

// A reel face: a light ground with a coloured block and as many bars as its
// number plus one, so neighbouring faces tell apart at a glance.
Canvas ReelFace(int32_t n) {
  static const double kColours[5][3] = {{0.9, 0.2, 0.2}, {0.2, 0.7, 0.25}, {0.2, 0.35, 0.9},
                                        {0.9, 0.75, 0.15}, {0.6, 0.25, 0.8}};
  Canvas c(48, 48, Rgb(0.95, 0.93, 0.88));
  const double* k = kColours[n];
  c.Rect(8, 6, 40, 30, Rgb(k[0], k[1], k[2]));
  for (int32_t i = 0; i <= n; ++i) c.Rect(8 + i * 7, 34, 12 + i * 7, 42, Rgb(0.15, 0.15, 0.2));
  return c;
}

// A five-pointed star, opaque inside and clear outside.
Canvas StarBadge() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
      const double a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
      // The radius swings between the points and the notches five times a turn.
      const double edge = 17.0 + 13.0 * std::cos(5.0 * (a + kPi / 2.0));
      if (r <= edge) c.Set(x, y, Rgb(1.0, 0.8 - 0.01 * r, 0.2));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(gadgets) {
  bool ok = Needle().Save(root + "/ui_img/dial_needle.png", kPng, true) &&
            StarBadge().Save(root + "/ui_img/star_badge.png", kPng, true);
  for (int32_t n = 0; n < 5 && ok; ++n)
    ok = ReelFace(n).Save(root + "/ui_img/reel_" + std::to_string(n) + ".png", kPng, false);
  return ok;
}
