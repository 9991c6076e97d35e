// The splash pages shown while the game loads, under branding/: 2048 x 1024
// pictures whose top-left 1366 x 768 is shown. The maker's page (its mark and
// name), then the game's title over the moor at dusk, then over the moor by
// night. The clipped remainder of each picture is one flat
// colour of its own, so a cross-fade over the whole texture reads back there
// as the mean of the two colours. Beside them the window's icon.
#include <cmath>
#include <string>

#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

constexpr int32_t kShownW = 1366, kShownH = 768;

// The maker's page: a lantern-and-moor mark in a gold ring over a deep red
// field with a soft light behind it, the maker's name and a line beneath.
void MakerPage(Picture& p, Pen& serif, Pen& sans) {
  const double cx = 683.0, cy = 300.0;
  for (int32_t y = 0; y < kShownH; ++y)
    for (int32_t x = 0; x < kShownW; ++x) {
      const double d = std::hypot((x - cx) / 900.0, (y - cy) / 700.0);
      p.At(x, y) = Mix(Colour{0.62, 0.2, 0.12}, Colour{0.18, 0.04, 0.04}, std::min(1.0, d * 1.4));
    }
  const Colour gold{0.96, 0.78, 0.36}, dark{0.25, 0.06, 0.05};
  // The ring and the disc inside it.
  p.Shape(0, 0, kShownW, kShownH, gold, [&](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - 150.0) - 10.0; });
  p.Disc(cx, cy, 134.0, {0.34, 0.09, 0.07});
  // Inside: a crescent moon over two hills.
  p.Disc(cx + 40, cy - 50, 42.0, gold);
  p.Disc(cx + 58, cy - 62, 38.0, {0.34, 0.09, 0.07});
  p.Shape(int32_t(cx - 140), int32_t(cy - 20), int32_t(cx + 140), int32_t(cy + 140), gold, [&](double x, double y) {
    const double inside = std::hypot(x - cx, y - cy) - 126.0;
    const double hill = (cy + 40 - 28 * std::cos((x - cx) / 45.0)) - y;
    return std::max(inside, hill);
  });
  // A standing stone in the hills' dip, dark against the gold.
  p.Shape(int32_t(cx - 30), int32_t(cy - 40), int32_t(cx + 30), int32_t(cy + 80), dark, [&](double x, double y) {
    return std::max(std::fabs(x - cx) - 14.0 + (y - (cy - 10)) * 0.06, std::fabs(y - (cy + 25)) - 40.0);
  });
  serif.Line(p, "VENDREL", 110, cx, 590, gold, dark, 14.0);
  sans.Line(p, "p r e s e n t s", 30, cx, 660, {0.98, 0.9, 0.75}, dark);
}

// The moor at dusk or by night: a sky, stars, a moon, three ranges of hills
// and a keep on the farthest ridge with a lit window, the road winding down.
void MoorPage(Picture& p, Pen& serif, Pen& sans, bool night) {
  PaintMoor(p, night);
  // The title on a soft dark band so it reads over any sky.
  for (int32_t y = 90; y < 330; ++y)
    for (int32_t x = 0; x < kShownW; ++x) p.Blend(x, y, {0, 0, 0}, 0.28 * std::sin((y - 90) / 240.0 * M_PI));
  const Colour gold{0.99, 0.83, 0.4}, edge{0.3, 0.12, 0.04};
  serif.Line(p, "Brindlemoor", 140, 683.0, 230, gold, edge, 2.0);
  sans.Line(p, "S A G A", 44, 683.0, 300, {1.0, 0.95, 0.85}, edge);
}

bool Save(const Picture& p, Colour flat, const std::string& path) {
  return p.ToCanvas(2048, 1024, Rgb(flat.r, flat.g, flat.b)).Save(path, kPng, false);
}

// The window's icon: a 64 x 64 amber disc on a clear ground with a pale
// three-pointed star in it.
Canvas Icon() {
  Canvas c(64, 64, Rgb(0.0, 0.0, 0.0, 0));
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
      if (std::hypot(dx, dy) >= 30.0) continue;
      const double reach = 14.0 + 8.0 * std::cos(3 * std::atan2(dy, dx));
      c.Set(x, y, std::hypot(dx, dy) < reach ? Rgb(0.95, 0.92, 0.8) : Rgb(0.85, 0.45, 0.1));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(branding) {
  Pen serif(kSerifBold), sans(kSans);
  if (!serif.Ok() || !sans.Ok()) return false;
  Picture maker(kShownW, kShownH), dusk(kShownW, kShownH), night(kShownW, kShownH);
  MakerPage(maker, serif, sans);
  MoorPage(dusk, serif, sans, false);
  MoorPage(night, serif, sans, true);
  return Save(maker, {0.6, 0.15, 0.1}, root + "/branding/page1.png") &&
         Save(dusk, {0.1, 0.5, 0.2}, root + "/branding/page2.png") &&
         Save(night, {0.1, 0.2, 0.6}, root + "/branding/page3.png") &&
         Icon().Save(root + "/branding/icon.png", kPng, true);
}
