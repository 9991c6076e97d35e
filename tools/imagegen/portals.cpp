// The pictures of the blocks the hero acts on, under portals/: the portal in
// its four states (four frames in a row each, the door's glow growing,
// steady or shrinking), the trigger plate up and pressed, a lantern dark and
// lit, the five cannon types as barrels from a hub, a nest idle, launching and
// busy and an egg whole and cracking; and the soft light the dark levels'
// lanterns and cages cast, under effects/.
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

constexpr int32_t kFrame = 64;
constexpr int32_t kFrames = 4;

// A stone arch of fitted blocks with a keystone rune, on a threshold step;
// inside it a door of swirling light whose opening is 0 (a dark doorway with
// the rune unlit) to 1 (wide, the light reaching the stones and the rune lit).
void Portal(Canvas& c, int32_t left, double opening) {
  Painting p(kFrame, kFrame);
  const double cx = 32.0, springY = 30.0, outer = 27.0, inner = 19.0, bottom = 60.0;
  const auto archDistance = [&](double x, double y, double r) {
    // A half disc above the spring line on two straight sides.
    const double dx = x - cx;
    if (y < springY) return std::hypot(dx, y - springY) - r;
    return std::max(std::fabs(dx) - r, y - bottom);
  };
  // The doorway's dark, then the light that opens in it.
  p.Shape(cx - inner, springY - inner, cx + inner, bottom, [&](double x, double y) { return archDistance(x, y, inner); },
          {0.12, 0.09, 0.16, 1});
  if (opening > 0.0) {
    p.ShadeShape(cx - inner, springY - inner, cx + inner, bottom,
                 [&](double x, double y) { return archDistance(x, y, inner); },
                 [&](double x, double y) {
                   const double dx = x - cx, dy = y - 40.0;
                   const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                   const double swirl = 0.5 + 0.5 * std::sin(a * 3.0 + r * 0.45);
                   const double centre = std::clamp(1.0 - r / (inner * 1.4), 0.0, 1.0);
                   return Rgba{0.45 + 0.5 * centre + 0.1 * swirl, 0.6 + 0.35 * centre + 0.05 * swirl, 1.0,
                               std::clamp(opening * (0.55 + 0.45 * centre + 0.2 * swirl), 0.0, 1.0)};
                 });
    p.Glow(cx, 40.0, inner * (0.6 + 0.6 * opening), {0.85, 0.95, 1.0, 1}, 0.6 * opening);
  }
  // The arch's stones, each a little lighter or darker, with mortar between.
  const Rgba mortar{0.22, 0.2, 0.22, 1};
  p.Shape(cx - outer, springY - outer, cx + outer, bottom,
          [&](double x, double y) { return std::max(archDistance(x, y, outer), -archDistance(x, y, inner)); }, mortar);
  const int32_t stones = 9;
  for (int32_t i = 0; i < stones; ++i) {
    const double a0 = M_PI + M_PI * i / stones + 0.03, a1 = M_PI + M_PI * (i + 1) / stones - 0.03;
    std::vector<Point> v;
    for (int32_t k = 0; k <= 4; ++k) {
      const double a = a0 + (a1 - a0) * k / 4;
      v.emplace_back(cx + std::cos(a) * (outer - 0.8), springY + std::sin(a) * (outer - 0.8));
    }
    for (int32_t k = 4; k >= 0; --k) {
      const double a = a0 + (a1 - a0) * k / 4;
      v.emplace_back(cx + std::cos(a) * (inner + 0.8), springY + std::sin(a) * (inner + 0.8));
    }
    const double tone = 0.5 + 0.08 * ((i * 5) % 3) - (i == stones / 2 ? 0.0 : 0.04);
    p.Polygon(v, {tone, tone * 0.95, tone * 0.88, 1});
  }
  for (int32_t side = -1; side <= 1; side += 2)
    for (int32_t row = 0; row < 3; ++row) {
      const double y0 = springY + row * 10.0 + 0.8, y1 = std::min(bottom, springY + (row + 1) * 10.0) - 0.8;
      const double x0 = side < 0 ? cx - outer + 0.8 : cx + inner + 0.8, x1 = side < 0 ? cx - inner - 0.8 : cx + outer - 0.8;
      const double tone = 0.48 + 0.06 * ((row + (side > 0 ? 1 : 0)) % 2);
      p.Box(x0, y0, x1, y1, 1.0, {tone, tone * 0.95, tone * 0.88, 1});
    }
  // The keystone's rune, lit as the door opens.
  const Rgba rune = Mix({0.25, 0.22, 0.25, 1}, {0.7, 0.9, 1.0, 1}, opening);
  p.Line(cx, springY - outer + 3.0, cx, springY - inner - 2.0, 1.4, rune);
  p.Line(cx - 2.5, springY - outer + 5.0, cx + 2.5, springY - outer + 7.0, 1.2, rune);
  if (opening > 0.0) p.Glow(cx, springY - 23.0, 6.0, {0.7, 0.9, 1.0, 1}, 0.7 * opening);
  // The threshold step.
  p.Box(cx - outer - 2.0, bottom - 1.0, cx + outer + 2.0, bottom + 3.0, 1.0, {0.4, 0.37, 0.34, 1});
  const Canvas frame = p.ToCanvas();
  for (int32_t y = 0; y < kFrame; ++y)
    for (int32_t x = 0; x < kFrame; ++x) c.Set(left + x, y, frame.m_Texels[size_t(y) * kFrame + size_t(x)]);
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
