// The biped bones, under bipeds/.
#include <cmath>

#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

// Each bone is drawn upright with its tip at the top, at the size the rig
// measures it by, lit from the front (the right) so mirroring and turning
// can be seen.

// A garment from the shoulders (the tip) down: narrower at the top, a collar,
// a belt, two folds and a darker hem.
Canvas Garment(int32_t w, int32_t h, Colour cloth, Colour belt) {
  Picture p(w, h, 0.0);
  const double top = w * 0.32, bottom = w * 0.5;
  p.Shape(0, 0, w, h, cloth, [&](double x, double y) {
    const double half = top + (bottom - top) * (y / h);
    return std::max(std::fabs(x - w / 2.0) - half, -y);
  });
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.Blend(x, y, {1, 1, 1}, 0.22 * std::max(0.0, (x - w * 0.5) / w));
  p.Shape(0, 0, w, h, Scale(cloth, 0.6), [&](double x, double y) {
    const double half = top + (bottom - top) * (y / h);
    return std::max(std::fabs(x - w / 2.0) - half, (h - 3.0) - y);
  });
  p.Line(w / 2.0 - top, 1.2, w / 2.0 + top, 1.2, 1.6, Scale(cloth, 1.3));
  p.Line(w * 0.12, h * 0.58, w * 0.88, h * 0.58, std::max(1.5, h * 0.07), belt);
  for (double fx : {0.35, 0.65}) p.Line(w * fx, h * 0.66, w * (fx + (fx - 0.5) * 0.4), h - 3.5, 0.8, Scale(cloth, 0.7));
  return p.ToCanvas(uint32_t(w), uint32_t(h), 0);
}

// A sleeve from the shoulder up to the hand at the tip.
Canvas Arm() {
  Picture p(6, 20, 0.0);
  p.Shape(0, 0, 6, 20, {0.42, 0.26, 0.52}, [](double x, double y) { return std::max(std::fabs(x - 3.0) - 2.6, 5.0 - y); });
  p.Line(0.5, 5.5, 5.5, 5.5, 1.2, {0.3, 0.18, 0.38});
  p.Disc(3.0, 3.0, 2.6, {0.98, 0.82, 0.68});
  return p.ToCanvas(6, 20, 0);
}

// A round head facing the front: the eye and the nose toward it, the hair
// and a cheek behind.
Canvas Head() {
  Picture p(14, 14, 0.0);
  p.Disc(6.5, 7.2, 6.2, {0.98, 0.82, 0.68});
  p.Polygon({{0.4, 8.5}, {1.0, 3.0}, {5.0, 0.4}, {10.5, 1.2}, {12.6, 4.2}, {8.0, 3.6}, {5.0, 5.5}, {3.5, 9.5}},
            {0.45, 0.28, 0.14});
  p.Disc(12.4, 7.6, 1.2, {0.98, 0.82, 0.68});
  p.Disc(9.6, 6.4, 1.0, {0.1, 0.1, 0.2});
  p.Disc(8.8, 9.6, 1.1, {0.95, 0.6, 0.55}, 0.7);
  return p.ToCanvas(14, 14, 0);
}

// A lantern hanging from its ring at the top, its glass alight.
Canvas Lantern() {
  Picture p(10, 12, 0.0);
  p.Line(5.0, 0.8, 5.0, 3.0, 1.2, {0.3, 0.3, 0.3});
  p.Polygon({{2.0, 3.0}, {8.0, 3.0}, {9.5, 4.8}, {0.5, 4.8}}, {0.35, 0.25, 0.1});
  p.Shape(0, 0, 10, 12, {0.35, 0.25, 0.1}, [](double x, double y) { return std::max(std::fabs(x - 5.0) - 4.0, std::fabs(y - 8.0) - 3.6); });
  p.Shape(0, 0, 10, 12, {1.0, 0.85, 0.3}, [](double x, double y) { return std::max(std::fabs(x - 5.0) - 2.8, std::fabs(y - 8.0) - 2.6); });
  p.Line(5.0, 5.5, 5.0, 10.6, 0.7, {0.55, 0.4, 0.15});
  return p.ToCanvas(10, 12, 0);
}

}  // namespace

IMAGEGEN_AREA(bipeds) {
  return Garment(12, 32, {0.3, 0.5, 0.9}, {0.45, 0.28, 0.12}).Save(root + "/bipeds/torso.png", kPng, true) &&
         Garment(16, 34, {0.5, 0.3, 0.6}, {0.85, 0.65, 0.25}).Save(root + "/bipeds/robe.png", kPng, true) &&
         Arm().Save(root + "/bipeds/arm.png", kPng, true) && Head().Save(root + "/bipeds/head.png", kPng, true) &&
         Lantern().Save(root + "/bipeds/lantern.png", kPng, true);
}
