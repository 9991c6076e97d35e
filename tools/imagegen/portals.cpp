// The pictures of the blocks the hero acts on, under portals/: the portal in
// its four states (four frames in a row each, the door's glow growing,
// steady or shrinking), the trigger plate up and pressed, a lantern dark and
// lit, the five cannon types as barrels from a hub, a nest idle, launching and
// busy and an egg whole and cracking; and the soft light the dark levels'
// lanterns and cages cast, under effects/.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kFrame = 64;
constexpr int32_t kFrames = 4;

// A stone arch with a door of light whose opening is 0 (shut) to 1 (wide).
void Portal(Canvas& c, int32_t left, double opening) {
  for (int32_t y = 0; y < kFrame; ++y) {
    for (int32_t x = 0; x < kFrame; ++x) {
      const double dx = (x - 31.5) / 28.0, dy = (y - 40.0) / 36.0;
      const double d = std::hypot(dx, dy < 0 ? dy : 0.0);
      if (y < 4 || d > 1.0) continue;
      if (d > 0.8) {
        c.Set(left + x, y, Rgb(0.45, 0.42, 0.4));
      } else if (std::fabs(dx) < 0.8 * opening) {
        const double glow = 1.0 - std::fabs(dx) / 0.8;
        c.Set(left + x, y, Rgb(0.5 + 0.5 * glow, 0.7 + 0.3 * glow, 1.0));
      } else {
        c.Set(left + x, y, Rgb(0.25, 0.18, 0.12));
      }
    }
  }
}

Canvas PortalStrip(double from, double to) {
  Canvas c(kFrame * kFrames, kFrame, 0);
  for (int32_t f = 0; f < kFrames; ++f) Portal(c, f * kFrame, from + (to - from) * f / (kFrames - 1));
  return c;
}

// A round plate, raised (light rim) or pressed (dark and lit in the middle).
Canvas Plate(bool pressed) {
  Canvas c(kFrame, kFrame, 0);
  for (int32_t y = 0; y < kFrame; ++y)
    for (int32_t x = 0; x < kFrame; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 26.0;
      if (d > 1.0) continue;
      if (d > 0.8)
        c.Set(x, y, pressed ? Rgb(0.3, 0.28, 0.26) : Rgb(0.75, 0.7, 0.62));
      else
        c.Set(x, y, pressed ? Rgb(0.95, 0.8, 0.3) : Rgb(0.55, 0.5, 0.45));
    }
  return c;
}

// A lantern: a dark frame round a pane that is dull, or bright when lit.
Canvas Lantern(bool lit) {
  Canvas c(kFrame, kFrame, 0);
  c.Rect(26, 4, 38, 10, Rgb(0.2, 0.2, 0.22));
  c.Rect(18, 10, 46, 56, Rgb(0.2, 0.2, 0.22));
  c.Rect(22, 14, 42, 52, lit ? Rgb(1.0, 0.85, 0.4) : Rgb(0.3, 0.28, 0.25));
  c.Rect(14, 56, 50, 60, Rgb(0.2, 0.2, 0.22));
  return c;
}

// A hub with a barrel toward each of the directions (0 up, 1 left, 2 down, 3 right).
Canvas Cannon(std::initializer_list<int32_t> directions) {
  Canvas c(kFrame, kFrame, 0);
  const uint32_t metal = Rgb(0.35, 0.37, 0.42);
  for (const int32_t k : directions) {
    switch (k) {
      case 0: c.Rect(26, 2, 38, 32, metal); break;
      case 1: c.Rect(2, 26, 32, 38, metal); break;
      case 2: c.Rect(26, 32, 38, 62, metal); break;
      default: c.Rect(32, 26, 62, 38, metal); break;
    }
  }
  c.Fill(16, 16, 48, 48, Rgb(0.22, 0.2, 0.2), [](int32_t x, int32_t y) { return std::hypot(x - 15.5, y - 15.5) < 16; });
  return c;
}

// A mound with a hole; the hole glows by frame when launching, stays bright when busy.
Canvas Nest(double glowFrom, double glowTo) {
  Canvas c(kFrame * kFrames, kFrame, 0);
  for (int32_t f = 0; f < kFrames; ++f) {
    const double glow = glowFrom + (glowTo - glowFrom) * f / (kFrames - 1);
    for (int32_t y = 0; y < kFrame; ++y)
      for (int32_t x = 0; x < kFrame; ++x) {
        const double d = std::hypot((x - 31.5) / 30.0, (y - 44.0) / 20.0);
        if (d > 1.0) continue;
        const double hole = std::hypot((x - 31.5) / 12.0, (y - 40.0) / 7.0);
        c.Set(f * kFrame + x, y, hole < 1.0 ? Rgb(0.1 + 0.8 * glow, 0.05 + 0.3 * glow, 0.05) : Rgb(0.4, 0.3, 0.2));
      }
  }
  return c;
}

// An egg, whole, or cracking further frame by frame.
Canvas Egg(bool cracking) {
  Canvas c(kFrame * kFrames, kFrame, 0);
  for (int32_t f = 0; f < kFrames; ++f) {
    for (int32_t y = 0; y < kFrame; ++y)
      for (int32_t x = 0; x < kFrame; ++x) {
        const double dy = (y - 34.0) / (y < 34 ? 28.0 : 22.0);
        if (std::hypot((x - 31.5) / 20.0, dy) > 1.0) continue;
        const bool crack = cracking && std::abs((x + y) % 16 - 8) < f && std::abs(y - 30) < 4 + 4 * f;
        c.Set(f * kFrame + x, y, crack ? Rgb(0.15, 0.1, 0.1) : Rgb(0.85, 0.9, 0.7));
      }
  }
  return c;
}

// The soft round light a lantern casts: white, its alpha falling off to the
// rim. 256 texels are four cells of the board on the design screen, so a
// lantern lights its neighbours, and the fall-off stays high through the first
// ring of cells before it fades out smoothly at the rim.
Canvas Falloff() {
  Canvas c(256, 256, 0);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const double d = std::fmin(1.0, std::hypot(x - 127.5, y - 127.5) / 128.0);
      const double fall = 1.0 - d * d;
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255.0 * fall * fall))));
    }
  return c;
}

}  // namespace

IMAGEGEN_AREA(portals) {
  const std::string dir = root + "/portals/";
  return PortalStrip(0.0, 0.0).Save(dir + "portal_closed.png", kPng, true) &&
         PortalStrip(0.1, 1.0).Save(dir + "portal_opening.png", kPng, true) &&
         PortalStrip(1.0, 0.9).Save(dir + "portal_opened.png", kPng, true) &&
         PortalStrip(1.0, 0.1).Save(dir + "portal_closing.png", kPng, true) &&
         Plate(false).Save(dir + "trigger_up.png", kPng, true) && Plate(true).Save(dir + "trigger_down.png", kPng, true) &&
         Lantern(false).Save(dir + "lantern_off.png", kPng, true) &&
         Lantern(true).Save(dir + "lantern_on.png", kPng, true) &&
         Cannon({0, 1, 2, 3}).Save(dir + "cannon_x.png", kPng, true) &&
         Cannon({1, 2, 3}).Save(dir + "cannon_t.png", kPng, true) &&
         Cannon({0, 3}).Save(dir + "cannon_l.png", kPng, true) &&
         Cannon({0, 2}).Save(dir + "cannon_i.png", kPng, true) &&
         Cannon({0}).Save(dir + "cannon_single.png", kPng, true) &&
         Nest(0.0, 0.1).Save(dir + "nest_idle.png", kPng, true) &&
         Nest(0.2, 1.0).Save(dir + "nest_launch.png", kPng, true) &&
         Nest(0.8, 0.9).Save(dir + "nest_busy.png", kPng, true) &&
         Egg(false).Save(dir + "egg_idle.png", kPng, true) && Egg(true).Save(dir + "egg_crack.png", kPng, true) &&
         Falloff().Save(root + "/effects/light_falloff0.png", kPng, true);
}
