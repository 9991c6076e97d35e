// The levels' backdrops, one per region of the road, under images/: 512 x 512
// pictures that repeat seamlessly (every wave has a whole number of periods
// across the picture and every spot is measured around the edges), since the
// board's backdrop repeats behind the board in every direction. Quiet and
// dark enough that the tokens stand out over them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kSide = 512;
constexpr double kTau = 6.283185307179586;

// A wave with `periods` whole periods across the picture.
double Wave(double t, int32_t periods, double phase) { return std::sin(kTau * periods * t / kSide + phase); }

// The distance between two points of the picture, measured around its edges.
double WrappedDistance(double x0, double y0, double x1, double y1) {
  double dx = std::fabs(x0 - x1), dy = std::fabs(y0 - y1);
  dx = std::min(dx, kSide - dx);
  dy = std::min(dy, kSide - dy);
  return std::hypot(dx, dy);
}

// A fixed scatter of points: the same picture on every build.
struct Scatter {
  uint32_t m_State;
  double Next() {
    m_State = m_State * 1664525u + 1013904223u;
    return static_cast<double>(m_State >> 8) / 16777216.0;
  }
};

struct Colour {
  double r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Spot {
  double x, y, radius;
  Colour colour;
};

// Ground of two colours blended by a sum of waves, with soft spots over it.
template <typename Shade>
Canvas Ground(const Colour& low, const Colour& high, Shade shade, const std::vector<Spot>& spots) {
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      Colour px = Mix(low, high, shade(static_cast<double>(x), static_cast<double>(y)));
      for (const Spot& s : spots) {
        const double d = WrappedDistance(x, y, s.x, s.y);
        if (d < s.radius) px = Mix(px, s.colour, 1.0 - d / s.radius);
      }
      c.Set(x, y, Rgb(px.r, px.g, px.b));
    }
  }
  return c;
}

std::vector<Spot> Scattered(uint32_t seed, int32_t count, double radius, const Colour* colours, int32_t colourCount) {
  Scatter random{seed};
  std::vector<Spot> spots;
  for (int32_t i = 0; i < count; ++i) {
    const double x = random.Next() * kSide, y = random.Next() * kSide;
    const double r = radius * (0.6 + 0.8 * random.Next());
    spots.push_back({x, y, r, colours[i % colourCount]});
  }
  return spots;
}

// Fernhollow: a meadow, tufts of grass in bands and small flowers.
Canvas Fernhollow() {
  const Colour flowers[] = {{0.95, 0.9, 0.55}, {0.95, 0.95, 0.95}, {0.9, 0.6, 0.75}};
  return Ground({0.16, 0.30, 0.14}, {0.30, 0.48, 0.22},
                [](double x, double y) {
                  return 0.5 + 0.22 * Wave(x + y, 3, 0.0) + 0.16 * Wave(x - 2 * y, 5, 1.0) +
                         0.1 * Wave(3 * x, 11, 0.5) * Wave(y, 7, 0.0);
                },
                Scattered(11u, 36, 5.0, flowers, 3));
}

// Ashmire: grey ash with darker cracks and a few glowing embers.
Canvas Ashmire() {
  const Colour embers[] = {{0.95, 0.45, 0.12}, {0.85, 0.3, 0.1}};
  return Ground({0.14, 0.12, 0.11}, {0.34, 0.30, 0.27},
                [](double x, double y) {
                  const double crack = std::fabs(Wave(x + 0.5 * y, 4, 0.3) + 0.6 * Wave(y - x, 3, 1.7));
                  return 0.35 + 0.5 * std::min(1.0, crack * 1.6) + 0.1 * Wave(x, 9, 0.0) * Wave(y, 6, 2.0);
                },
                Scattered(23u, 18, 6.0, embers, 2));
}

// The Thornwood: a dark undergrowth crossed by thorny stems.
Canvas Thornwood() {
  const Colour berries[] = {{0.45, 0.12, 0.25}};
  return Ground({0.07, 0.10, 0.09}, {0.20, 0.26, 0.20},
                [](double x, double y) {
                  // Stems: thin dark lines where the waves cross zero, with thorns along them.
                  const double stem = std::fabs(Wave(y, 2, 0.0) * 0.8 + Wave(x, 3, 0.7) * 0.5 + Wave(x + y, 1, 0.0) * 0.3);
                  const double thorn = 0.5 + 0.5 * Wave(x + y, 40, 0.0);
                  const double line = stem < 0.05 + 0.04 * thorn ? 0.0 : 1.0;
                  return line * (0.45 + 0.25 * Wave(x - y, 5, 0.4) + 0.15 * Wave(2 * x, 7, 0.0));
                },
                Scattered(37u, 14, 4.0, berries, 1));
}

// Morvane's hall: dark violet flagstones, each of its own shade.
Canvas Morvane() {
  Canvas c(kSide, kSide, 0);
  constexpr int32_t kStone = 128;
  Scatter random{41u};
  double shades[4][4];
  for (auto& row : shades)
    for (double& shade : row) shade = 0.75 + 0.25 * random.Next();
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      // Every other row of stones is shifted by half a stone, which still repeats.
      const int32_t row = y / kStone;
      const int32_t sx = (x + (row % 2) * kStone / 2) % kSide;
      const int32_t column = sx / kStone;
      const int32_t ix = sx % kStone, iy = y % kStone;
      const bool mortar = ix < 4 || iy < 4;
      const double grain = 0.06 * Wave(x, 13, 0.0) * Wave(y, 9, 1.0);
      const double s = mortar ? 0.45 : shades[row][column] + grain;
      c.Set(x, y, Rgb(0.20 * s, 0.14 * s, 0.26 * s));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(level_backdrops) {
  return Fernhollow().Save(root + "/images/bg_level_fernhollow.png", kPng, false) &&
         Ashmire().Save(root + "/images/bg_level_ashmire.png", kPng, false) &&
         Thornwood().Save(root + "/images/bg_level_thornwood.png", kPng, false) &&
         Morvane().Save(root + "/images/bg_level_morvane.png", kPng, false);
}
