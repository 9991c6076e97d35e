// The pictures of the video scenes, under images/. The test scene's hero
// standing idle and a mouth closed, half open and open, each in colours of its
// own so a drawn frame can be told apart. The story scenes' backdrops, at the
// design size: Fernhollow at dusk with its lanterns lit, the road over the moor
// at dawn with Morvane's tower on the horizon, the gate in the hedge wall,
// Lantern Brook, and Morvane's Hall in the morning once the storm has broken;
// and their props: the storm cloud with its eyes, a lantern's glow and a
// plain shade that darkens a scene.
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

constexpr int32_t kW = 1366, kH = 768;

// A blue body with a skin-coloured head on a clear ground.
Canvas HeroIdle() {
  Canvas c(32, 64, 0);
  c.Rect(4, 20, 28, 64, 0xFF3060C0u);
  c.Rect(8, 0, 24, 20, 0xFFF0C090u);
  return c;
}

// A lip line that opens from nothing to a dark red hole.
Canvas Mouth(int32_t open, uint32_t inside) {
  Canvas c(16, 8, 0xFFC04040u);
  if (open > 0) c.Rect(2, 4 - open, 14, 4 + open, inside);
  return c;
}

// A range of hills: everything under the ridge line, in one colour fading to
// `low` toward the bottom of the range.
template <typename Ridge>
void Hills(Painting& p, double top, Ridge ridge, Rgba c, Rgba low, double depth = 200.0) {
  p.ShadeShape(0, top, kW, kH, [&](double x, double y) { return ridge(x) - y; },
               [&](double, double y) { return Mix(c, low, std::clamp((y - top) / depth, 0.0, 1.0)); });
}

void Stars(Painting& p, double below, double strength) {
  for (int32_t y = 0; y < int32_t(below); ++y)
    for (int32_t x = 0; x < kW; ++x)
      if (Hash(x, y) > 0.9994) p.Blend(x, y, {1, 1, 0.9, 1}, strength * (1.0 - y / below));
}

// A pale road from (x0, y0) on the horizon widening to the bottom edge.
void Road(Painting& p, double x0, double y0, double x1, double bend, Rgba c) {
  p.Shape(0, y0, kW, kH,
          [&](double x, double y) {
            const double t = (y - y0) / (kH - y0);
            const double centre = x0 + (x1 - x0) * t + bend * std::sin(t * M_PI * 1.6);
            return std::fabs(x - centre) - (3.0 + 150.0 * t * t);
          },
          c);
}

// A post with a lantern on it; `lit` lanterns glow.
void LanternPost(Painting& p, double x, double ground, double h, bool lit) {
  const Rgba iron{0.14, 0.12, 0.12, 1};
  p.Line(x, ground, x, ground - h, h * 0.05, iron);
  p.Line(x, ground - h, x + h * 0.18, ground - h, h * 0.03, iron);
  const double lx = x + h * 0.18, ly = ground - h + h * 0.14;
  if (lit) p.Glow(lx, ly, h * 0.55, {1.0, 0.8, 0.4, 1}, 0.7);
  p.Box(lx - h * 0.06, ly - h * 0.08, lx + h * 0.06, ly + h * 0.08, h * 0.015, iron);
  p.Box(lx - h * 0.045, ly - h * 0.06, lx + h * 0.045, ly + h * 0.06, h * 0.01,
        lit ? Rgba{1.0, 0.88, 0.5, 1} : Rgba{0.3, 0.28, 0.25, 1});
}

void Cottage(Painting& p, double x, double ground, double w, Rgba wall, Rgba roof, bool lit) {
  const double h = w * 0.6;
  p.Box(x, ground - h, x + w, ground, 2.0, wall);
  p.Polygon({{x - w * 0.1, ground - h}, {x + w * 0.5, ground - h - w * 0.45}, {x + w * 1.1, ground - h}}, roof);
  p.Box(x + w * 0.68, ground - h - w * 0.45, x + w * 0.8, ground - h - w * 0.15, 1.0, Shade(wall, 0.8));
  const Rgba window = lit ? Rgba{1.0, 0.82, 0.45, 1} : Rgba{0.2, 0.18, 0.2, 1};
  if (lit) p.Glow(x + w * 0.27, ground - h * 0.55, w * 0.35, {1.0, 0.8, 0.4, 1}, 0.35);
  p.Box(x + w * 0.18, ground - h * 0.7, x + w * 0.36, ground - h * 0.4, 1.0, window);
  p.Box(x + w * 0.58, ground - h * 0.62, x + w * 0.78, ground, 1.5, Shade(roof, 0.7));
}

void Tree(Painting& p, double x, double ground, double h, Rgba leaf) {
  p.Line(x, ground, x, ground - h * 0.5, h * 0.09, {0.3, 0.2, 0.12, 1});
  p.Disc(x, ground - h * 0.65, h * 0.3, leaf);
  p.Disc(x - h * 0.18, ground - h * 0.5, h * 0.22, Shade(leaf, 0.9));
  p.Disc(x + h * 0.2, ground - h * 0.52, h * 0.2, Shade(leaf, 1.1));
}

// Morvane's tower: a dark spire on a crag with one red window.
void Tower(Painting& p, double x, double ground, double h, Rgba stone, bool broken) {
  const double w = h * 0.16;
  p.Polygon({{x - w * 2.2, ground}, {x - w, ground - h * 0.15}, {x + w, ground - h * 0.15}, {x + w * 2.4, ground}},
            stone);
  p.Box(x - w, ground - h * (broken ? 0.62 : 0.85), x + w, ground - h * 0.1, 1.0, stone);
  if (broken) {
    p.Polygon({{x - w, ground - h * 0.62}, {x - w * 0.2, ground - h * 0.74}, {x + w * 0.3, ground - h * 0.6},
               {x + w, ground - h * 0.68}, {x + w, ground - h * 0.55}, {x - w, ground - h * 0.55}},
              stone);
  } else {
    p.Polygon({{x - w * 1.3, ground - h * 0.85}, {x, ground - h}, {x + w * 1.3, ground - h * 0.85}}, stone);
    p.Glow(x, ground - h * 0.68, w * 2.0, {1.0, 0.2, 0.2, 1}, 0.6);
    p.Box(x - w * 0.25, ground - h * 0.72, x + w * 0.25, ground - h * 0.62, 0.5, {1.0, 0.35, 0.3, 1});
  }
}

// Fernhollow at dusk: cottages under the hills, lanterns along the lane.
Painting Village() {
  Painting p(kW, kH);
  p.VerticalGradient({0.2, 0.18, 0.42, 1}, {0.98, 0.6, 0.38, 1}, 0.0, 470.0);
  Stars(p, 260.0, 0.5);
  p.Glow(1040, 430, 260, {1.0, 0.75, 0.45, 1}, 0.5);
  p.Disc(1040, 430, 46, {1.0, 0.85, 0.55, 1});
  Hills(p, 330, [](double x) { return 420 - 50 * std::sin(x / 170.0 + 1.0) - 25 * std::sin(x / 63.0); },
        {0.5, 0.36, 0.48, 1}, {0.4, 0.3, 0.4, 1});
  Hills(p, 420, [](double x) { return 500 - 40 * std::sin(x / 130.0 + 2.5) - 15 * std::sin(x / 41.0); },
        {0.28, 0.32, 0.3, 1}, {0.2, 0.25, 0.22, 1});
  Tree(p, 150, 515, 150, {0.18, 0.3, 0.2, 1});
  Cottage(p, 240, 520, 150, {0.7, 0.6, 0.48, 1}, {0.45, 0.25, 0.2, 1}, true);
  Cottage(p, 930, 510, 120, {0.68, 0.58, 0.5, 1}, {0.35, 0.28, 0.3, 1}, true);
  Tree(p, 1230, 520, 170, {0.16, 0.28, 0.2, 1});
  Hills(p, 490, [](double x) { return 540 - 12 * std::sin(x / 200.0); }, {0.3, 0.42, 0.24, 1}, {0.16, 0.24, 0.14, 1},
        260.0);
  Road(p, 700, 520, 560, 80, {0.72, 0.6, 0.45, 1});
  for (int32_t i = 0; i < 4; ++i) LanternPost(p, 470 + i * 150 - (i % 2) * 20, 560 + i * 30, 120 + i * 20, true);
  return p;
}

// The road over the moor at dawn toward Morvane's tower on the horizon.
Painting RoadAtDawn() {
  Painting p(kW, kH);
  p.VerticalGradient({0.35, 0.5, 0.78, 1}, {1.0, 0.85, 0.6, 1}, 0.0, 430.0);
  p.Glow(320, 400, 380, {1.0, 0.9, 0.6, 1}, 0.7);
  p.Disc(320, 410, 55, {1.0, 0.95, 0.75, 1});
  Hills(p, 330, [](double x) { return 410 - 35 * std::sin(x / 210.0 + 0.3) - 18 * std::sin(x / 70.0); },
        {0.55, 0.55, 0.68, 1}, {0.5, 0.5, 0.62, 1});
  Tower(p, 1080, 450, 250, {0.28, 0.24, 0.34, 1}, false);
  // Storm clouds still hang over the tower.
  for (int32_t i = 0; i < 7; ++i)
    p.Ellipse(900 + i * 60, 150 + 18 * std::sin(i * 1.7), 95 - 8 * (i % 3), 34 + 6 * (i % 2), {0.34, 0.3, 0.42, 1}, 0.85);
  Hills(p, 400, [](double x) { return 470 - 30 * std::sin(x / 150.0 + 2.0) - 12 * std::sin(x / 45.0); },
        {0.45, 0.5, 0.36, 1}, {0.36, 0.42, 0.28, 1});
  Hills(p, 480, [](double x) { return 540 - 18 * std::sin(x / 240.0 + 4.0); }, {0.4, 0.55, 0.3, 1},
        {0.24, 0.36, 0.18, 1}, 250.0);
  Road(p, 1050, 470, 420, -150, {0.82, 0.72, 0.55, 1});
  // Heather and stones along the verge.
  for (int32_t i = 0; i < 60; ++i) {
    const double x = Hash(i, 7) * kW, y = 560 + Hash(i, 11) * 200;
    p.Ellipse(x, y, 10 + 14 * Hash(i, 3), 5 + 6 * Hash(i, 5), Hash(i, 9) > 0.5 ? Rgba{0.55, 0.35, 0.55, 1} : Rgba{0.5, 0.5, 0.48, 1});
  }
  return p;
}

// The gate in the hedge wall, standing open on the next region.
Painting Gate() {
  Painting p(kW, kH);
  p.VerticalGradient({0.45, 0.62, 0.85, 1}, {0.9, 0.88, 0.75, 1}, 0.0, 450.0);
  Hills(p, 330, [](double x) { return 420 - 40 * std::sin(x / 180.0 + 1.0); }, {0.5, 0.58, 0.62, 1},
        {0.45, 0.52, 0.55, 1});
  Hills(p, 420, [](double x) { return 560 - 10 * std::sin(x / 300.0); }, {0.42, 0.58, 0.32, 1}, {0.28, 0.42, 0.2, 1},
        260.0);
  Road(p, 683, 430, 620, 30, {0.8, 0.7, 0.52, 1});
  // The hedge wall on both sides, then the gateposts and the open wings.
  const Rgba hedge{0.18, 0.36, 0.2, 1};
  for (int32_t side = 0; side < 2; ++side) {
    const double x0 = side == 0 ? 0.0 : 820.0, x1 = side == 0 ? 546.0 : double(kW);
    p.Box(x0, 360, x1, 600, 30.0, hedge);
    for (int32_t i = 0; i < 14; ++i) p.Disc(x0 + (x1 - x0) * (i + 0.5) / 14, 372 + 10 * Hash(i, side), 34, Shade(hedge, 1.1));
  }
  const Rgba stone{0.62, 0.58, 0.52, 1};
  for (double x : {520.0, 846.0}) {
    p.Box(x - 34, 250, x + 34, 610, 4.0, stone);
    p.Box(x - 42, 236, x + 42, 262, 4.0, Shade(stone, 1.1));
    p.Disc(x, 222, 20, Shade(stone, 1.1));
  }
  p.Shape(486, 120, 880, 260,
          [](double x, double y) { return std::max(std::fabs(std::hypot(x - 683.0, y - 300.0) - 150.0) - 16.0, y - 250.0); },
          stone);
  p.Disc(683, 150, 18, {0.98, 0.8, 0.3, 1});
  const Rgba wood{0.45, 0.3, 0.18, 1};
  // The wings swung open toward the viewer.
  p.Polygon({{554, 300}, {470, 330}, {470, 640}, {554, 600}}, wood);
  p.Polygon({{812, 300}, {896, 330}, {896, 640}, {812, 600}}, wood);
  for (int32_t i = 1; i < 4; ++i) {
    p.Line(554, 300 + i * 75, 470, 330 + i * 77, 4, Shade(wood, 0.7));
    p.Line(812, 300 + i * 75, 896, 330 + i * 77, 4, Shade(wood, 0.7));
  }
  return p;
}

// Lantern Brook: a stream winding through the meadow, lanterns on its bank.
Painting Brook() {
  Painting p(kW, kH);
  p.VerticalGradient({0.3, 0.35, 0.6, 1}, {0.85, 0.7, 0.6, 1}, 0.0, 420.0);
  Stars(p, 200.0, 0.3);
  Hills(p, 320, [](double x) { return 400 - 45 * std::sin(x / 160.0 + 0.5); }, {0.35, 0.4, 0.45, 1},
        {0.3, 0.35, 0.4, 1});
  Hills(p, 400, [](double x) { return 470 - 14 * std::sin(x / 260.0 + 1.5); }, {0.3, 0.46, 0.3, 1},
        {0.18, 0.3, 0.18, 1}, 300.0);
  p.ShadeShape(0, 460, kW, kH,
               [](double x, double y) {
                 const double t = (y - 460.0) / (kH - 460.0);
                 const double centre = 500.0 + 400.0 * t + 140.0 * std::sin(t * M_PI * 2.0);
                 return std::fabs(x - centre) - (6.0 + 120.0 * t);
               },
               [](double x, double y) {
                 const double ripple = 0.5 + 0.5 * std::sin(x * 0.08 + y * 0.3);
                 return Rgba{0.35 + 0.15 * ripple, 0.55 + 0.15 * ripple, 0.8, 1};
               });
  Tree(p, 120, 480, 180, {0.2, 0.34, 0.22, 1});
  Tree(p, 1260, 470, 150, {0.22, 0.36, 0.24, 1});
  LanternPost(p, 420, 520, 110, true);
  LanternPost(p, 760, 560, 140, true);
  LanternPost(p, 340, 690, 170, true);
  LanternPost(p, 1150, 650, 160, true);
  return p;
}

// Morvane's Hall in the morning: the broken tower, blue sky, lanterns lit.
Painting Hall() {
  Painting p(kW, kH);
  p.VerticalGradient({0.4, 0.62, 0.92, 1}, {1.0, 0.92, 0.72, 1}, 0.0, 460.0);
  p.Glow(683, 300, 500, {1.0, 0.95, 0.75, 1}, 0.5);
  for (int32_t i = 0; i < 12; ++i) {
    const double a = i * M_PI / 12;
    p.Polygon({{683, 300}, {683 + std::cos(a - 0.05) * 900, 300 - std::sin(a - 0.05) * 900},
               {683 + std::cos(a + 0.05) * 900, 300 - std::sin(a + 0.05) * 900}},
              {1.0, 0.97, 0.85, 0.12});
  }
  Hills(p, 380, [](double x) { return 470 - 30 * std::sin(x / 200.0 + 1.0); }, {0.5, 0.6, 0.55, 1},
        {0.45, 0.55, 0.5, 1});
  Tower(p, 683, 505, 330, {0.42, 0.4, 0.46, 1}, true);
  Hills(p, 470, [](double x) { return 560 - 10 * std::sin(x / 250.0 + 3.0); }, {0.42, 0.6, 0.32, 1},
        {0.28, 0.44, 0.2, 1}, 250.0);
  for (int32_t i = 0; i < 40; ++i) {
    const double x = Hash(i, 21) * kW, y = 580 + Hash(i, 23) * 180;
    const Rgba bloom = i % 3 == 0 ? Rgba{1.0, 0.85, 0.3, 1} : (i % 3 == 1 ? Rgba{1.0, 0.6, 0.7, 1} : Rgba{0.95, 0.95, 1.0, 1});
    p.Disc(x, y, 4 + 3 * Hash(i, 27), bloom);
  }
  LanternPost(p, 250, 640, 150, true);
  LanternPost(p, 1110, 640, 150, true);
  return p;
}

// Morvane's storm: a heavy cloud with two glowing eyes, on a clear ground.
Painting StormCloud() {
  Painting p(512, 256);
  const Rgba cloud{0.16, 0.12, 0.22, 1};
  for (int32_t i = 0; i < 9; ++i)
    p.Disc(60 + i * 49, 150 - 40 * std::sin(i / 8.0 * M_PI) + 12 * Hash(i, 1), 56 + 24 * std::sin(i / 8.0 * M_PI), cloud);
  p.Box(40, 150, 472, 210, 40, cloud);
  for (double x : {210.0, 300.0}) {
    p.Glow(x, 130, 40, {1.0, 0.2, 0.2, 1}, 0.9);
    p.Ellipse(x, 130, 18, 8, {1.0, 0.8, 0.3, 1});
  }
  // Lightning under it.
  p.Line(320, 200, 300, 230, 5, {1.0, 0.95, 0.6, 1});
  p.Line(300, 230, 318, 236, 5, {1.0, 0.95, 0.6, 1});
  p.Line(318, 236, 296, 256, 5, {1.0, 0.95, 0.6, 1});
  return p;
}

Painting Dusk() {
  Painting p(8, 8, {0.02, 0.02, 0.08, 1});
  return p;
}

Painting LanternGlow() {
  Painting p(128, 128);
  p.Glow(64, 64, 64, {1.0, 0.85, 0.5, 1}, 1.0);
  return p;
}

}  // namespace

IMAGEGEN_AREA(cutscenes) {
  const std::string dir = root + "/images/";
  return HeroIdle().Save(dir + "hero_idle.png", kPng, true) && Mouth(0, 0).Save(dir + "mouth.png", kPng, false) &&
         Mouth(1, 0xFF602020u).Save(dir + "mouth_vo1.png", kPng, false) &&
         Mouth(3, 0xFF300000u).Save(dir + "mouth_vo2.png", kPng, false) &&
         Village().ToCanvas().Save(dir + "story_village.png", kPng, false) &&
         RoadAtDawn().ToCanvas().Save(dir + "story_road.png", kPng, false) &&
         Gate().ToCanvas().Save(dir + "story_gate.png", kPng, false) &&
         Brook().ToCanvas().Save(dir + "story_brook.png", kPng, false) &&
         Hall().ToCanvas().Save(dir + "story_hall.png", kPng, false) && StormCloud().Save(dir + "story_storm.png") &&
         Dusk().Save(dir + "story_shade.png") && LanternGlow().Save(dir + "story_glow.png");
}
