// The world map's pictures under map/: three ground tiles, the ash tiles
// along the green land's shore, the path
// textures, the level and gate nodes, the stars, the avatar, a cloud and the
// lives box's plate.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/emblems.h"

using namespace imagegen;

namespace {

// A ground colour with a soft ripple, so scrolling shows movement. The ripple
// repeats with the tile and is the same turned by any quarter, so tiles of a
// kind meet without an edge however the map turns them; toward its rim a
// tile's colour runs into `rim`, the colour a region's kinds share, so two
// kinds of one region meet without an edge either.
struct Tone {
  double r, g, b;
};
constexpr double kTwoPi = 6.283185307179586;
double Ripple(int32_t x, int32_t y) {
  const double u = (x + 0.5) / 256.0 - 0.5, w = (y + 0.5) / 256.0 - 0.5;
  return 0.92 + 0.05 * std::cos(kTwoPi * 3.0 * u) * std::cos(kTwoPi * 3.0 * w) +
         0.03 * (std::cos(kTwoPi * 5.0 * u) + std::cos(kTwoPi * 5.0 * w));
}
uint32_t Toned(Tone a, Tone b, double k, double v) {
  return Rgb((a.r + (b.r - a.r) * k) * v, (a.g + (b.g - a.g) * k) * v, (a.b + (b.b - a.b) * k) * v);
}
Canvas Ground(Tone own, Tone rim) {
  Canvas c(256, 256, 0);
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      // 0 from a quarter of the tile inwards, 1 on its rim.
      const double edge = std::fmin(std::fmin(x + 0.5, 256.0 - (x + 0.5)), std::fmin(y + 0.5, 256.0 - (y + 0.5)));
      const double t = std::fmax(0.0, 1.0 - edge / 64.0), k = t * t * (3.0 - 2.0 * t);
      c.Set(x, y, Toned(own, rim, k, Ripple(x, y)));
    }
  }
  return c;
}

// The map's tiles as map/map.lua lays them out, 5 by 3: where the green
// regions lie. The ash tiles beside them are drawn for their place.
constexpr int32_t kMapColumns = 5, kMapRows = 3;
constexpr bool kGreenTile[kMapRows][kMapColumns] = {
    {true, true, true, false, false}, {true, true, true, false, false}, {true, true, true, true, false}};

// Smooth noise in 0..1 from a lattice of hashed values, the same every run.
double Lattice(int32_t x, int32_t y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFFu) / 65535.0;
}
double Noise(double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const double tx = x - fx, ty = y - fy, sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * sx;
  const double bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// An ash tile where the green land runs in from the sides it shares with a
// green tile: along that rim it has the green regions' rim colour, and the
// shore between the two wanders, reaching in by uneven amounts. Worked out in
// map texels, so neighbouring tiles meet along the same shore.
Canvas AshShore(int32_t column, int32_t row, Tone ash, Tone green) {
  Canvas c(256, 256, 0);
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      const double mx = column * 256.0 + x + 0.5, my = row * 256.0 + y + 0.5;
      double d = 1e9;
      for (int32_t r = 0; r < kMapRows; ++r)
        for (int32_t q = 0; q < kMapColumns; ++q) {
          if (!kGreenTile[r][q]) continue;
          const double dx = std::fmax(0.0, std::fmax(q * 256.0 - mx, mx - (q + 1) * 256.0));
          const double dy = std::fmax(0.0, std::fmax(r * 256.0 - my, my - (r + 1) * 256.0));
          d = std::fmin(d, std::hypot(dx, dy));
        }
      const double n = 0.65 * Noise(mx / 48.0, my / 48.0) + 0.35 * Noise(mx / 14.0, my / 14.0);
      const double t = std::clamp(1.0 - d * (0.4 + 1.2 * n) / 96.0, 0.0, 1.0), k = t * t * (3.0 - 2.0 * t);
      c.Set(x, y, Toned(ash, green, k, Ripple(x, y)));
    }
  }
  return c;
}

// The ash tiles that border the green land, by column and row.
constexpr int32_t kShoreTiles[][2] = {{3, 0}, {3, 1}, {4, 1}, {4, 2}};

// A band that tiles along its length: darker rims, stones across.
Canvas Path(double r, double g, double b) {
  Canvas c(32, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double rim = std::abs(x - 15.5) / 16.0;
      const double stone = (y % 16 < 3) ? 0.75 : 1.0;
      const double v = (1.0 - 0.5 * rim * rim) * stone;
      c.Set(x, y, Rgb(r * v, g * v, b * v, rim > 0.9 ? 128 : 255));
    }
  }
  return c;
}

// A disc with a darker rim; the inner colour tells the state.
Canvas Node(double r, double g, double b, int32_t size = 64) {
  Canvas c(static_cast<uint32_t>(size), static_cast<uint32_t>(size), 0);
  const double centre = (size - 1) / 2.0, outer = size / 2.0 - 1.0;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const double d = std::hypot(x - centre, y - centre);
      if (d > outer) continue;
      const double k = d > outer - 5.0 ? 0.45 : 1.0;
      const uint32_t a = d > outer - 1.0 ? uint32_t((outer - d) * 255.0) : 255u;
      c.Set(x, y, Rgb(r * k, g * k, b * k, a));
    }
  }
  return c;
}

// A gate: two posts and a lintel; the bar across it closes it.
Canvas Gate(bool locked) {
  Canvas c(72, 72, 0);
  const uint32_t stone = Rgb(0.55, 0.52, 0.5);
  c.Rect(8, 12, 20, 70, stone);
  c.Rect(52, 12, 64, 70, stone);
  c.Rect(4, 4, 68, 16, stone);
  if (locked) c.Rect(20, 36, 52, 46, Rgb(0.55, 0.25, 0.1));
  else c.Rect(20, 16, 52, 70, Rgb(0.95, 0.85, 0.4, 120));
  return c;
}

Canvas Star(double r, double g, double b, uint32_t alpha) {
  Canvas c(24, 24, 0);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 24; ++x) {
      const double a = StarAlpha(x - 11.5, y - 11.5, 12.0);
      if (a > 0.0) c.Set(x, y, Rgb(r, g, b, uint32_t(a * alpha)));
    }
  }
  return c;
}

// The player's token: a light ring round a blue face.
Canvas Avatar() {
  Canvas c = Node(0.2, 0.45, 0.9, 48);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 48; ++x)
      if (std::abs(std::hypot(x - 23.5, y - 23.5) - 17.0) < 1.5) c.Set(x, y, Rgb(1, 1, 1));
  return c;
}

Canvas Cloud() {
  Canvas c(128, 96, 0);
  const double blobs[4][3] = {{40, 52, 30}, {72, 40, 34}, {96, 58, 26}, {60, 66, 28}};
  for (int32_t y = 0; y < 96; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      double best = 0.0;
      for (const auto& blob : blobs) best = std::fmax(best, 1.0 - std::hypot(x - blob[0], y - blob[1]) / blob[2]);
      if (best > 0.0) c.Set(x, y, Rgb(0.95, 0.96, 1.0, uint32_t(std::fmin(1.0, best * 3.0) * 240)));
    }
  }
  return c;
}

// The lives box: a dark plate in a gold rim with a heart where the count
// stands, in the top 112 of 128 rows (the box's shape).
Canvas LivesPlate() {
  Painting p(512, 128);
  p.Box(2, 2, 510, 110, 26, {0.86, 0.66, 0.28, 1});
  p.Box(8, 8, 504, 104, 20, {0.2, 0.15, 0.28, 1});
  p.Box(12, 12, 500, 40, 14, {1, 1, 1, 1}, 0.06);
  DrawHeart(p, 77, 57, 84, {0.86, 0.16, 0.24, 1});
  return p.ToCanvas();
}

}  // namespace

IMAGEGEN_AREA(worldmap) {
  const std::string m = root + "/map/";
  // Meadow and forest are the two kinds of the green regions; ash has one.
  const Tone meadow{0.35, 0.62, 0.3}, forest{0.3, 0.5, 0.28}, green{0.325, 0.56, 0.29}, ash{0.5, 0.42, 0.38};
  for (const auto& tile : kShoreTiles) {
    const std::string name = "tile_shore_" + std::to_string(tile[0]) + "_" + std::to_string(tile[1]) + ".png";
    if (!AshShore(tile[0], tile[1], ash, green).Save(m + name, kPng, false)) return false;
  }
  return Ground(meadow, green).Save(m + "tile_meadow.png", kPng, false) &&
         Ground(forest, green).Save(m + "tile_forest.png", kPng, false) &&
         Ground(ash, ash).Save(m + "tile_ash.png", kPng, false) &&
         Path(0.8, 0.7, 0.45).Save(m + "path_fernhollow.png", kPng, true) &&
         Path(0.6, 0.55, 0.55).Save(m + "path_ashmire.png", kPng, true) &&
         Path(0.85, 0.8, 0.6).Save(m + "path_gate_fernhollow.png", kPng, true) &&
         Node(0.3, 0.75, 0.35).Save(m + "node_open.png", kPng, true) &&
         Node(0.45, 0.45, 0.45).Save(m + "node_closed.png", kPng, true) &&
         Node(0.95, 0.7, 0.2).Save(m + "node_current.png", kPng, true) &&
         Gate(true).Save(m + "gate_locked.png", kPng, true) &&
         Gate(false).Save(m + "gate_unlocked.png", kPng, true) &&
         Star(0.3, 0.3, 0.3, 160).Save(m + "star_container.png", kPng, true) &&
         Star(0.8, 0.5, 0.25, 255).Save(m + "star_bronze.png", kPng, true) &&
         Star(0.8, 0.82, 0.88, 255).Save(m + "star_silver.png", kPng, true) &&
         Star(1.0, 0.85, 0.2, 255).Save(m + "star_gold.png", kPng, true) &&
         Avatar().Save(m + "map_avatar.png", kPng, true) && Cloud().Save(m + "cloud.png", kPng, true) &&
         LivesPlate().Save(m + "lives_box.png", kPng, true) &&
         // What a waypoint shows before its record names a node picture.
         Node(0.6, 0.6, 0.6).Save(root + "/img/node.png", kPng, true);
}
