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

#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

enum class View { Front, Side, Back };

struct Pose {
  View view = View::Front;
  double stride = 0.0;  // legs: side view swing in radians, front/back view the lifted foot (-1 left, 1 right)
  double armL = 0.0, armR = 0.0;  // 0 hanging, 1 raised straight up
  double lean = 0.0;              // the head and shoulders' shift, in quad units
  double bob = 0.0;               // the whole figure raised, in quad units
  bool cast = false, hurt = false, grin = false;
};

// Quad units (x right, y up from the feet, negative) mapped onto the picture:
// the quad's width fills the picture's, its feet stand on the bottom edge.
Scaled Quad(Picture& pic, double quadW, double quadH) {
  const double s = pic.m_W / quadW;
  return Scaled{pic, quadW / 2, quadH, s};
}

const Colour kInk{0.12, 0.08, 0.1};

// ---- the heroes ----

void Broom(Scaled& q, double x0, double y0, double x1, double y1) {
  q.Line(x0, y0, x1, y1, 1.6, {0.5, 0.32, 0.16});
  // The bristles at the lower end, splayed away from the stick.
  const double dx = x0 - x1, dy = y0 - y1, len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
  const double bx = x0 + ux * 7, by = y0 + uy * 7;
  q.Poly({{x0 - uy * 1.2, y0 + ux * 1.2}, {x0 + uy * 1.2, y0 - ux * 1.2}, {bx + uy * 3.5, by - ux * 3.5},
          {bx - uy * 3.5, by + ux * 3.5}},
         {0.86, 0.68, 0.3});
  q.Line(x0, y0, x0 + uy * 1.4, y0 - ux * 1.4, 1.0, {0.55, 0.3, 0.12});
}

void Wand(Scaled& q, double hx, double hy, double tx, double ty, bool glowing) {
  q.Line(hx, hy, tx, ty, 1.2, {0.35, 0.2, 0.1});
  if (glowing) q.Disc(tx, ty, 3.6, {1.0, 0.95, 0.6}, 0.5);
  q.Disc(tx, ty, glowing ? 1.6 : 1.0, {1.0, 0.92, 0.5});
}

void Hero(Picture& pic, bool heroine, const Pose& pose) {
  Scaled q = Quad(pic, 36, 54);
  const Colour skin{0.98, 0.82, 0.68}, cheek{0.96, 0.6, 0.55};
  const Colour cloak = heroine ? Colour{0.5, 0.2, 0.62} : Colour{0.16, 0.4, 0.7};
  const Colour tunic = heroine ? Colour{0.9, 0.62, 0.2} : Colour{0.82, 0.3, 0.2};
  const Colour hair = heroine ? Colour{0.78, 0.32, 0.12} : Colour{0.36, 0.22, 0.1};
  const Colour legs{0.28, 0.22, 0.3}, boots{0.3, 0.18, 0.1};
  const double b = -pose.bob, l = pose.lean;
  const double hy = -20 + b, sy = -34 + b, headY = -41.5 + b, headX = l;
  if (pose.view == View::Side) {
    Broom(q, -12 + l, -14 + b, 6 + l, -46 + b);
    // The cloak streams behind, the far leg and arm are darker.
    q.Poly({{-1 + l, sy - 1}, {4 + l, sy}, {3, -8 + b}, {-13, -9 + b}, {-9, -20 + b}}, cloak);
    for (int32_t k = 0; k < 2; ++k) {
      const double a = (k == 0 ? -1 : 1) * pose.stride, fx = 19 * std::sin(a), fy = -19 * std::cos(a);
      const Colour c = k == 0 ? Scale(legs, 0.7) : legs;
      q.Line(0, hy, fx, hy + (-fy), 4.2, c);
      q.Oval(fx + 1.5, hy - fy - 0.8, 3.2, 1.8, 0, k == 0 ? Scale(boots, 0.7) : boots);
    }
    q.Poly({{-4.5 + l, sy}, {5 + l, sy}, {6, hy + 3}, {-6, hy + 3}}, tunic);
    q.Line(-6, hy + 1, 6, hy + 1, 1.4, {0.35, 0.2, 0.1});
    const double swing = pose.armR > 0.5 ? -2.2 : -pose.stride;
    const double ax = l + 13 * std::sin(swing + 0.2), ay = sy + 1 + 13 * std::cos(swing + 0.2);
    q.Line(l + 1, sy + 1, ax, ay, 3.4, cloak);
    q.Disc(ax, ay, 1.9, skin);
    if (pose.cast) Wand(q, ax, ay, ax + 4, ay - 7, true);
    // The head in profile: the nose and one eye to the right, the hair behind.
    q.Disc(headX, headY, 7, skin);
    q.Disc(headX + 6.6, headY + 0.8, 1.4, skin);
    if (heroine) {
      q.Poly({{headX - 7, headY - 3}, {headX - 2, headY - 4}, {headX - 3, headY + 11}, {headX - 10, headY + 9}}, hair);
    }
    q.Poly({{headX - 7.4, headY + 1}, {headX - 6, headY - 6}, {headX, headY - 7.8}, {headX + 6, headY - 5},
            {headX + 7, headY - 2.5}, {headX + 1, headY - 3.5}, {headX - 3, headY + 2}},
           hair);
    q.Disc(headX + 3.6, headY - 0.5, 1.1, kInk);
    q.Disc(headX + 3.4, headY + 2.6, 1.0, cheek, 0.7);
  } else {
    const bool front = pose.view == View::Front;
    if (front) Broom(q, -15, -9 + b, 9, -47 + b);
    q.Poly({{-8 + l, sy - 1}, {8 + l, sy - 1}, {13, -7 + b}, {-13, -7 + b}}, front ? Scale(cloak, 0.75) : cloak);
    for (int32_t k = 0; k < 2; ++k) {
      const double side = k == 0 ? -1 : 1, lift = pose.stride * side > 0 ? 3.0 : 0.0;
      q.Line(side * 3.4, hy, side * 4.2, -2.5 - lift, 4.2, legs);
      q.Oval(side * 4.6, -1.6 - lift, 3.0, 1.8, 0, boots);
    }
    if (front) {
      q.Poly({{-7 + l, sy}, {7 + l, sy}, {9.5, hy + 3}, {-9.5, hy + 3}}, tunic);
      q.Line(-9, hy + 1, 9, hy + 1, 1.4, {0.35, 0.2, 0.1});
      q.Disc(0, hy + 1, 1.2, {0.95, 0.8, 0.3});
    } else {
      q.Poly({{-8.5 + l, sy - 1}, {8.5 + l, sy - 1}, {12, -8 + b}, {-12, -8 + b}}, Scale(cloak, 0.85));
      Broom(q, 14, -9 + b, -9, -47 + b);
    }
    // The arms: hanging 0, raised 1, each from its shoulder.
    for (int32_t k = 0; k < 2; ++k) {
      const double side = k == 0 ? -1 : 1, raise = k == 0 ? pose.armL : pose.armR;
      const double a = raise * 2.6 + 0.25, ax = l + side * (7.5 + 12 * std::sin(a)), ay = sy + 1 + 12 * std::cos(a);
      q.Line(l + side * 7, sy + 1.5, ax, ay, 3.4, cloak);
      q.Disc(ax, ay, 1.9, skin);
      if (k == 1 && front && (pose.cast || raise > 0.5)) Wand(q, ax, ay, std::min(ax + 4, 17.0), ay - 7, pose.cast);
      if (k == 1 && front && !pose.cast && raise <= 0.5) Wand(q, ax, ay, ax + 2.5, ay + 5, false);
    }
    if (heroine) {
      // Two long locks fall to the shoulders, behind the head.
      for (int32_t k = -1; k <= 1; k += 2)
        q.Poly({{headX + k * 7.5, headY - 3}, {headX + k * 3.5, headY}, {headX + k * 5, headY + 10},
                {headX + k * 9.5, headY + 9}},
               hair);
      if (!front) q.Poly({{headX - 7, headY}, {headX + 7, headY}, {headX + 8, headY + 10}, {headX - 8, headY + 10}}, hair);
    }
    q.Disc(headX, headY, 7, front ? skin : hair);
    if (front) {
      q.Poly({{headX - 7.4, headY + 0.5}, {headX - 6.5, headY - 5.5}, {headX, headY - 7.8}, {headX + 6.5, headY - 5.5},
              {headX + 7.4, headY + 0.5}, {headX + 4.5, headY - 3.5}, {headX - 4.5, headY - 3.5}},
             hair);
      if (pose.hurt) {
        for (int32_t k = -1; k <= 1; k += 2) q.Line(headX + k * 3 - 1, headY - 0.6, headX + k * 3 + 1, headY + 0.2, 0.8, kInk);
        q.Disc(headX, headY + 3.8, 1.3, kInk);
      } else {
        for (int32_t k = -1; k <= 1; k += 2) q.Disc(headX + k * 2.8, headY, 1.15, kInk);
        if (pose.grin) {
          q.Poly({{headX - 2.6, headY + 2.6}, {headX + 2.6, headY + 2.6}, {headX, headY + 5}}, kInk);
        } else {
          q.Line(headX - 1.6, headY + 3.4, headX + 1.6, headY + 3.4, 0.8, Colour{0.6, 0.25, 0.2});
        }
        for (int32_t k = -1; k <= 1; k += 2) q.Disc(headX + k * 4.5, headY + 2.2, 1.2, cheek, 0.6);
      }
    }
  }
  if (heroine) {
    // The pointed hat, its tip bent back.
    const Colour hat = Scale(cloak, 0.7);
    q.Oval(headX, headY - 5.5, 10, 2.2, 0, hat);
    q.Poly({{headX - 6, headY - 6}, {headX + 6, headY - 6}, {headX + 2.5, headY - 11}, {headX - 3, headY - 12.4}}, hat);
    q.Line(headX - 5.5, headY - 6.6, headX + 5.5, headY - 6.6, 1.3, tunic);
  }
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
      Hero(hero, k == 1, n.pose);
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
