// The figures of the board's vector animations, under vanim/: the two heroes
// (a cloak, a broom on the back, a wand), the imps (horns, a tail, claws) and
// their chiefs, the bosses (a crown and a cape). Each is drawn in the poses
// their animations show: from the front, walking towards the viewer, away
// from it and to the right (mirrored for the left), casting, hit, cheering
// and downcast or laughing. A picture fills its animation's quad, the feet
// on the bottom edge; the hotspot's quad takes the clear picture.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/imagegen/hero_art.h"

using namespace imagegen;

namespace {

// Quad units (x right, y up from the feet, negative) mapped onto the picture:
// the quad's width fills the picture's, its feet stand on the bottom edge.
Scaled Quad(Picture& pic, double quadW, double quadH) {
  const double s = pic.m_W / quadW;
  return Scaled{pic, quadW / 2, quadH, s};
}

// ---- the imps and their chiefs ----

void Imp(Picture& pic, bool chief, const Pose& pose) {
  Scaled q = Quad(pic, 36, 40);
  const Colour hide = chief ? Colour{0.45, 0.2, 0.5} : Colour{0.78, 0.22, 0.2};
  const Colour belly = chief ? Colour{0.68, 0.45, 0.7} : Colour{0.95, 0.55, 0.4};
  const Colour horn{0.95, 0.9, 0.75}, eye{1.0, 0.9, 0.2};
  const double b = -pose.bob, l = pose.lean;
  const double bodyY = -12 + b, headX = l, headY = -25 + b;
  const bool side = pose.view == View::Side, back = pose.view == View::Back;
  // The tail curls up behind the body and ends in an arrowhead.
  const double tx = side ? -1 : 1, tipX = tx * 15, tipY = -21 + b;
  auto tail = [&]() {
    q.Line(tx * 4, bodyY + 3, tx * 11, bodyY + 1, 1.8, hide);
    q.Line(tx * 11, bodyY + 1, tipX, tipY + 3, 1.8, hide);
    q.Poly({{tipX, tipY - 2.6}, {tipX + 2.8, tipY + 2.2}, {tipX - 2.8, tipY + 2.2}}, Scale(hide, 0.7));
  };
  if (chief) q.Poly({{-7 + l, headY + 5}, {7 + l, headY + 5}, {12, -2 + b}, {-12, -2 + b}}, {0.2, 0.08, 0.25});
  if (!back) tail();
  // Short legs with clawed feet.
  for (int32_t k = 0; k < 2; ++k) {
    const double s = k == 0 ? -1 : 1;
    double fx = s * 4.5, fy = -1.5;
    if (side) fx = 6 * std::sin(s * pose.stride), fy = -1.5;
    else if (pose.stride * s > 0) fy -= 2.5;
    q.Line(side ? 0 : s * 3.5, bodyY + 5, fx, fy, 3.4, Scale(hide, k == 0 && side ? 0.7 : 0.85));
    q.Oval(fx + (side ? 1.2 : 0), fy + 0.2, 2.8, 1.5, 0, Scale(hide, 0.55));
  }
  q.Oval(0, bodyY, side ? 7.5 : 8.5, 8, 0, hide);
  if (!back) q.Oval(side ? 2 : 0, bodyY + 1.5, side ? 4 : 5.5, 5.5, 0, belly);
  if (back) tail();
  // The arms and their claws; raised 1 means straight up.
  for (int32_t k = 0; k < 2; ++k) {
    const double s = k == 0 ? -1 : 1, raise = k == 0 ? pose.armL : pose.armR;
    if (side && k == 0) continue;
    const double a = raise * 2.6 + 0.5, ax = l + (side ? 5 : s * (7 + 7 * std::sin(a))), ay = bodyY - 4 + 7 * std::cos(a);
    q.Line(l + (side ? 1 : s * 6), bodyY - 4, ax, ay, 2.6, hide);
    q.Disc(ax, ay, 1.6, Scale(hide, 0.7));
    if (pose.cast) q.Disc(ax, ay - 1, 3.4, {0.7, 1.0, 0.4}, 0.55);
  }
  // The head: pointed ears, two horns, a crown for a chief.
  for (int32_t k = -1; k <= 1; k += 2) {
    if (side && k < 0) continue;
    const double s = side ? -1 : k;
    q.Poly({{headX + s * 5, headY - 2}, {headX + s * 12, headY - 4.5}, {headX + s * 6, headY + 2}}, Scale(hide, 0.85));
  }
  q.Disc(headX, headY, 7.4, hide);
  const double hornLen = chief ? 1.3 : 1.0;
  for (int32_t k = -1; k <= 1; k += 2) {
    const double s = k, bx = headX + s * 3.8 + (side ? -1.5 : 0), by = headY - 5.2;
    q.Poly({{bx - 1.9, by + 1}, {bx + 1.9, by + 1}, {bx + s * 4 * hornLen, by - 8 * hornLen}}, horn);
  }
  if (chief) {
    q.Poly({{headX - 4.5, headY - 5.8}, {headX - 4.5, headY - 10}, {headX - 2.2, headY - 8}, {headX, headY - 11},
            {headX + 2.2, headY - 8}, {headX + 4.5, headY - 10}, {headX + 4.5, headY - 5.8}},
           {0.98, 0.8, 0.2});
    q.Disc(headX, headY - 7.5, 0.9, {0.3, 0.8, 0.9});
  }
  if (back) return;
  const double fx = side ? headX + 3 : headX;
  if (pose.hurt) {
    for (int32_t k = -1; k <= 1; k += 2) {
      const double ex = fx + k * (side ? 0.1 : 2.8);
      q.Line(ex - 1.3, headY - 2.3, ex + 1.3, headY + 0.3, 0.8, kInk);
      q.Line(ex - 1.3, headY + 0.3, ex + 1.3, headY - 2.3, 0.8, kInk);
      if (side) break;
    }
    q.Oval(fx, headY + 3.4, 1.6, 1.2, 0, kInk);
    return;
  }
  for (int32_t k = -1; k <= 1; k += 2) {
    const double ex = fx + k * (side ? 0.1 : 2.8);
    q.Oval(ex, headY - 1, 1.8, 1.4, k * 0.4, eye);
    q.Disc(ex + (side ? 0.6 : 0), headY - 0.9, 0.7, kInk);
    if (side) break;
  }
  // The grin, with two fangs; laughing opens it wide.
  const double open = pose.grin ? 2.6 : 1.0;
  q.Poly({{fx - 3.4, headY + 2.4}, {fx + 3.4, headY + 2.4}, {fx, headY + 2.4 + open * 1.4}}, kInk);
  for (int32_t k = -1; k <= 1; k += 2) q.Poly({{fx + k * 2.4, headY + 2.5}, {fx + k * 1.4, headY + 2.5}, {fx + k * 1.9, headY + 3.8}}, horn);
}

// ---- the poses and their pictures ----

struct Named {
  const char* name;
  Pose pose;
};

std::vector<Named> Poses() {
  std::vector<Named> out;
  out.push_back({"front", Pose{}});
  for (int32_t k = 0; k < 2; ++k) {
    Pose walk;
    walk.stride = k == 0 ? -1 : 1;
    walk.bob = 0.6;
    out.push_back({k == 0 ? "down0" : "down1", walk});
    walk.view = View::Back;
    out.push_back({k == 0 ? "up0" : "up1", walk});
  }
  const double strides[4] = {0.45, 0.0, -0.45, 0.0};
  for (int32_t k = 0; k < 4; ++k) {
    Pose walk;
    walk.view = View::Side;
    walk.stride = strides[k];
    walk.bob = k % 2 ? 0.8 : 0.0;
    out.push_back({k == 0 ? "side0" : k == 1 ? "side1" : k == 2 ? "side2" : "side3", walk});
  }
  Pose cast;
  cast.armR = 0.95, cast.armL = 0.25, cast.cast = true;
  out.push_back({"cast", cast});
  Pose hit;
  hit.armL = hit.armR = 0.55, hit.lean = -2.5, hit.hurt = true;
  out.push_back({"hit", hit});
  Pose cheer;
  cheer.armL = cheer.armR = 0.9, cheer.bob = 1.5, cheer.grin = true;
  out.push_back({"cheer", cheer});
  Pose low;
  low.lean = 1.0, low.bob = -1.5;
  out.push_back({"low", low});
  return out;
}

std::string FigurePicture(const char* figure, const char* pose) {
  return std::string("vanim/") + figure + "_" + pose + ".png";
}

}  // namespace

IMAGEGEN_AREA(figures) {
  // Heroes are drawn for a quad of 36 x 54, imps for one of 36 x 40: 4 pixels to a unit.
  for (const Named& n : Poses()) {
    for (int32_t k = 0; k < 2; ++k) {
      Picture hero(144, 216, 0.0);
      Scaled q = Quad(hero, 36, 54);
      DrawHero(q, k == 1, n.pose);
      if (!hero.ToCanvas(144, 216, 0).Save(root + "/" + FigurePicture(k == 0 ? "hero1" : "hero2", n.name), kPng, true))
        return false;
      Picture imp(144, 160, 0.0);
      Imp(imp, k == 1, n.pose);
      if (!imp.ToCanvas(144, 160, 0).Save(root + "/" + FigurePicture(k == 0 ? "imp" : "chief", n.name), kPng, true))
        return false;
    }
  }
  return Canvas(4, 4, 0).Save(root + "/vanim/clear.png", kPng, true);
}
