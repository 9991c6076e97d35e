// The particle and light pictures and the score digits of effects/, and the
// special effects' fan under img/.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// Particle pictures, white so the colour ramps tint them: the soft dot of the
// shared shapes, a spark with a bright core and four thin rays, and four
// 16 x 16 frames of a twinkle that grows and fades.
Canvas Spark() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double dx = std::fabs(x - 15.5) / 16.0, dy = std::fabs(y - 15.5) / 16.0;
      const double core = std::fmax(0.0, 1.0 - std::hypot(dx, dy) * 3.0);
      const double rays = std::fmax(std::fmax(0.0, 1.0 - dx) * std::fmax(0.0, 1.0 - dy * 12.0),
                                    std::fmax(0.0, 1.0 - dy) * std::fmax(0.0, 1.0 - dx * 12.0));
      const double a = std::fmin(1.0, core + rays);
      c.Set(x, y, Rgb(1, 1, 0.85 + 0.15 * core, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

// The spark streams' ribbon: across (u) a bright core fading to nothing at
// both edges, along (v) full at the head (top) and fading out toward the
// tail (bottom). White, so each stream's colour tints it.
Canvas SparkRibbon() {
  constexpr int32_t kWide = 32, kLong = 64;
  Canvas c(kWide, kLong, 0);
  for (int32_t y = 0; y < kLong; ++y) {
    const double along = std::pow(1.0 - (y + 0.5) / kLong, 1.3);
    for (int32_t x = 0; x < kWide; ++x) {
      const double fromMiddle = std::fabs(x + 0.5 - kWide / 2.0) / (kWide / 2.0);
      const double soft = 1.0 - fromMiddle;
      const double across = soft * soft * (3.0 - 2.0 * soft);
      const double core = std::fmax(0.0, 1.0 - fromMiddle * 4.0);
      const double a = std::fmin(1.0, across * along * 1.1);
      c.Set(x, y, Rgb(1, 1, 0.8 + 0.2 * core, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

constexpr int32_t kTwinkleFrames = 4;

Canvas Twinkle() {
  Canvas c(16 * kTwinkleFrames, 16, 0);
  const double radius[kTwinkleFrames] = {3.0, 5.5, 7.5, 5.0};
  const double bright[kTwinkleFrames] = {0.6, 0.9, 1.0, 0.7};
  for (int32_t f = 0; f < kTwinkleFrames; ++f) {
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const double a = StarAlpha(std::fabs(x - 7.5), std::fabs(y - 7.5), radius[f]) * bright[f];
        c.Set(f * 16 + x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * a))));
      }
    }
  }
  return c;
}

// The light scene's star, its points reaching the edge (the darkness the
// alpha-grid lights clear is among the sprites).
Canvas LightStar() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double a = StarAlpha(std::fabs(x - 31.5), std::fabs(y - 31.5), 30.0);
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

// The score numbers' strip: 700 x 64, the digits 1 to 9 as seven-segment
// figures and the 0 as an oval in cells of the widths effects/score_number.lua
// gives, then a thousands separator and a minus sign; white on clear ground,
// so the numbers take their colour from the vertices.
Canvas ScoreDigits() {
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  static const int32_t kEdges[] = {0, 64, 111, 178, 236, 297, 357, 412, 475, 530, 592, 618, 700};
  const uint32_t white = 0xFFFFFFFFu;
  Canvas c(700, 64, 0);
  for (int32_t d = 0; d < 10; ++d) {
    const int32_t l = kEdges[d] + 6, r = kEdges[d + 1] - 6, t = 4, b = 60, m = 32, s = kSegments[d];
    if (d == 0) {
      // An oval, not a box: a closed box reads as a missing glyph.
      c.Ring(l, t, r, b, 8.0, white);
      continue;
    }
    if (s & 0x01) c.Rect(l, t, r, t + 8, white);
    if (s & 0x02) c.Rect(r - 8, t, r, m, white);
    if (s & 0x04) c.Rect(r - 8, m, r, b, white);
    if (s & 0x08) c.Rect(l, b - 8, r, b, white);
    if (s & 0x10) c.Rect(l, m, l + 8, b, white);
    if (s & 0x20) c.Rect(l, t, l + 8, m, white);
    if (s & 0x40) c.Rect(l, m - 4, r, m + 4, white);
  }
  c.Rect(kEdges[10] + 8, 48, kEdges[11] - 8, 62, white);
  c.Rect(kEdges[11] + 12, 28, kEdges[12] - 12, 36, white);
  return c;
}

// The special effects' fan: five blades round a hub, 64 x 64.
Canvas Fan() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x - 31.5, dy = y - 31.5, d = std::hypot(dx, dy);
      const double blade = std::fmod(std::atan2(dy, dx) + 7.0 * M_PI, 2.0 * M_PI / 5.0);
      if (d < 6.0) c.Set(x, y, Rgb(0.3, 0.3, 0.35));
      else if (d < 30.0 && blade < 0.6) c.Set(x, y, Rgb(0.55, 0.75, 0.95));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(effects) {
  return SoftDot().Save(root + "/effects/default_part.png", kPng, true) &&
         Spark().Save(root + "/effects/spark.png", kPng, true) &&
         Twinkle().Save(root + "/effects/twinkle.png", kPng, true) &&
         SparkRibbon().Save(root + "/effects/spark_ribbon.png", kPng, true) &&
         SoftDot(64).Save(root + "/effects/light_disc.png", kPng, true) &&
         LightStar().Save(root + "/effects/light_star.png", kPng, true) &&
         ScoreDigits().Save(root + "/effects/score_digits.png", kPng, true) &&
         Fan().Save(root + "/img/fan.png", kPng, true);
}
