/*
 * Paints the twins out of lines, discs, ovals and polygons laid back to front, so the order of the
 * calls decides what covers what. The whole figure is built in quad units from hip, shoulder and
 * head anchors, with one branch for the side view and one shared by front and back. The head alone
 * is drawn in multiples of its radius, and the portrait paints it on a second picture and blends
 * that through a round mask. Figure and head share no drawing code: the hair colours stand in
 * both, so a new shade has to be set twice.
 */
#include "tools/imagegen/hero_art.h"

#include <algorithm>
#include <cmath>

namespace imagegen {

namespace {

// (x0, y0) is the bristle end and (x1, y1) the tip of the stick. The two must differ, since the
// direction is divided by their distance.
void Broom(Scaled& q, double x0, double y0, double x1, double y1) {
  q.Line(x0, y0, x1, y1, 1.6, {0.5, 0.32, 0.16});
  // The bristles at the lower end, splayed away from the stick.
  const double dx = x0 - x1, dy = y0 - y1, len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
  // The unit vector runs from the tip to the bristle end, so the bristles reach 7 units past the
  // stick, widening from 1.2 to 3.5 on either side.
  const double bx = x0 + ux * 7, by = y0 + uy * 7;
  q.Poly({{x0 - uy * 1.2, y0 + ux * 1.2}, {x0 + uy * 1.2, y0 - ux * 1.2}, {bx + uy * 3.5, by - ux * 3.5},
          {bx - uy * 3.5, by + ux * 3.5}},
         {0.86, 0.68, 0.3});
  q.Line(x0, y0, x0 + uy * 1.4, y0 - ux * 1.4, 1.0, {0.55, 0.3, 0.12});
}

void Wand(Scaled& q, double hx, double hy, double tx, double ty, bool glowing) {
  q.Line(hx, hy, tx, ty, 1.2, {0.35, 0.2, 0.1});
  // The half-clear halo goes down first so that the bright core stays crisp on top of it.
  if (glowing) q.Disc(tx, ty, 3.6, {1.0, 0.95, 0.6}, 0.5);
  q.Disc(tx, ty, glowing ? 1.6 : 1.0, {1.0, 0.92, 0.5});
}

}  // namespace

void DrawHero(Scaled& q, bool heroine, const Pose& pose) {
  const Colour skin{0.98, 0.82, 0.68}, cheek{0.96, 0.6, 0.55};
  const Colour cloak = heroine ? Colour{0.5, 0.2, 0.62} : Colour{0.16, 0.4, 0.7};
  const Colour tunic = heroine ? Colour{0.9, 0.62, 0.2} : Colour{0.82, 0.3, 0.2};
  const Colour hair = heroine ? Colour{0.78, 0.32, 0.12} : Colour{0.36, 0.22, 0.1};
  const Colour legs{0.28, 0.22, 0.3}, boots{0.3, 0.18, 0.1};
  // Up is negative, so a positive bob becomes a negative offset. The lean is added to the
  // shoulders and head but not to the hips or hems, which makes the figure tilt over its feet
  // instead of sliding.
  const double b = -pose.bob, l = pose.lean;
  const double hy = -20 + b, sy = -34 + b, headY = -41.5 + b, headX = l;
  if (pose.view == View::Side) {
    Broom(q, -12 + l, -14 + b, 6 + l, -46 + b);
    // The cloak streams behind, the far leg and arm are darker.
    q.Poly({{-1 + l, sy - 1}, {4 + l, sy}, {3, -8 + b}, {-13, -9 + b}, {-9, -20 + b}}, cloak);
    for (int32_t k = 0; k < 2; ++k) {
      // The far leg (k = 0) swings to -stride and the near one to +stride, 19 units from the hip.
      // At stride 0 the foot is at -20 + 19 = -1 and the boot's sole comes out on y = 0.
      const double a = (k == 0 ? -1 : 1) * pose.stride, fx = 19 * std::sin(a), fy = -19 * std::cos(a);
      const Colour c = k == 0 ? Scale(legs, 0.7) : legs;
      q.Line(0, hy, fx, hy + (-fy), 4.2, c);
      q.Oval(fx + 1.5, hy - fy - 0.8, 3.2, 1.8, 0, k == 0 ? Scale(boots, 0.7) : boots);
    }
    q.Poly({{-4.5 + l, sy}, {5 + l, sy}, {6, hy + 3}, {-6, hy + 3}}, tunic);
    q.Line(-6, hy + 1, 6, hy + 1, 1.4, {0.35, 0.2, 0.1});
    // Here armR is only a switch at 0.5, and the lowered arm swings against the near leg. armL,
    // hurt and grin have no effect in this view.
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
    // From the front this is the inside of the cloak behind the body, hence darker; the tunic then
    // covers its middle.
    q.Poly({{-8 + l, sy - 1}, {8 + l, sy - 1}, {13, -7 + b}, {-13, -7 + b}}, front ? Scale(cloak, 0.75) : cloak);
    for (int32_t k = 0; k < 2; ++k) {
      // Just the sign of stride counts here: -1 lifts the left foot by 3 units, 0 leaves both
      // down.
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
      // Drawn after the cloak, since from behind the broom lies over the back; the front view
      // draws it first instead.
      Broom(q, 14, -9 + b, -9, -47 + b);
    }
    // The arms: hanging 0, raised 1, each from its shoulder.
    for (int32_t k = 0; k < 2; ++k) {
      const double side = k == 0 ? -1 : 1, raise = k == 0 ? pose.armL : pose.armR;
      // The angle is measured from straight down. Raise 0 gives 0.25, a hand hanging slightly
      // outward at about x = 10.5; raise 1 gives 2.85, nearly straight up, with the hand about
      // 11.5 above the shoulder joint.
      const double a = raise * 2.6 + 0.25, ax = l + side * (7.5 + 12 * std::sin(a)), ay = sy + 1 + 12 * std::cos(a);
      q.Line(l + side * 7, sy + 1.5, ax, ay, 3.4, cloak);
      q.Disc(ax, ay, 1.9, skin);
      // The tip is held at x = 17 to stay near the quad's edge at 18: with raise 0.8 and no lean
      // the hand is at about 16.2, and the tip would otherwise land at 20.2.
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
    // From behind the head is a plain disc of hair, and the face below is skipped.
    q.Disc(headX, headY, 7, front ? skin : hair);
    if (front) {
      q.Poly({{headX - 7.4, headY + 0.5}, {headX - 6.5, headY - 5.5}, {headX, headY - 7.8}, {headX + 6.5, headY - 5.5},
              {headX + 7.4, headY + 0.5}, {headX + 4.5, headY - 3.5}, {headX - 4.5, headY - 3.5}},
             hair);
      // hurt wins over grin, and it also drops the cheeks.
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
    // With no bob the tip is at -41.5 - 12.4 = -53.9, just inside the quad's 54 units, so a taller
    // hat would leave it.
    q.Poly({{headX - 6, headY - 6}, {headX + 6, headY - 6}, {headX + 2.5, headY - 11}, {headX - 3, headY - 12.4}}, hat);
    q.Line(headX - 5.5, headY - 6.6, headX + 5.5, headY - 6.6, 1.3, tunic);
  }
}


// The outfit colours only the hat and its band, so for the hero it changes nothing.
void DrawHeroHead(Scaled& p, double x, double y, double r, bool heroine, const Outfit& o, double blink) {
  const Colour hair = heroine ? Colour{0.78, 0.32, 0.12} : Colour{0.36, 0.22, 0.1};
  if (heroine) {
    p.Poly({{x - r * 0.9, y - r * 0.4}, {x - r * 0.2, y - r * 0.6}, {x - r * 0.8, y + r * 1.6},
               {x - r * 2.6, y + r * 1.3}, {x - r * 2.2, y + r * 0.6}},
              hair);
  }
  p.Disc(x, y, r, kSkin);
  p.Disc(x + r * 0.95, y + r * 0.12, r * 0.2, kSkin);
  p.Poly({{x - r * 1.05, y + r * 0.2}, {x - r * 0.9, y - r * 0.8}, {x, y - r * 1.1}, {x + r * 0.85, y - r * 0.75},
             {x + r, y - r * 0.3}, {x + r * 0.2, y - r * 0.45}, {x - r * 0.4, y + r * 0.35}},
            hair);
  // The eye's half height shrinks with blink but stops at 0.03 r, while its centre sinks by up to
  // 0.09 r. As blink nears 0 this meets the open eye below, so the lid moves without a jump.
  if (blink > 0.0) {
    // The lid comes down over the eye, leaving a lash line when shut.
    p.Oval(x + r * 0.5, y - r * 0.05 + r * 0.09 * blink, r * 0.13, std::max(r * 0.03, r * 0.18 * (1.0 - blink)), 0.0,
           kInk);
  } else {
    p.Oval(x + r * 0.5, y - r * 0.05, r * 0.13, r * 0.18, 0.0, kInk);
  }
  p.Disc(x + r * 0.45, y + r * 0.4, r * 0.17, kCheek, 0.7);
  p.Line(x + r * 0.45, y + r * 0.62, x + r * 0.75, y + r * 0.55, r * 0.08, {0.6, 0.25, 0.2});
  if (heroine) {
    const Colour hat = Scale(o.cloak, 0.7);
    p.Oval(x, y - r * 0.75, r * 1.5, r * 0.32, -0.1, hat);
    p.Poly({{x - r * 0.85, y - r * 0.8}, {x + r * 0.85, y - r * 0.95}, {x + r * 0.1, y - r * 1.9},
               {x - r * 1.0, y - r * 2.5}, {x - r * 1.6, y - r * 2.2}, {x - r * 0.6, y - r * 1.8}},
              hat);
    p.Line(x - r * 0.8, y - r * 0.92, x + r * 0.8, y - r * 1.05, r * 0.18, o.tunic);
  }
}

Picture HeroPortrait(bool heroine, double nod, double blink, double glint) {
  const Outfit& o = kOutfits[0];
  Picture p(128, 128, 0.0);
  p.Disc(64, 64, 62, {0.86, 0.66, 0.28});
  // Covers all but the outer 6 pixels of the gold disc, which leaves the ring.
  p.Disc(64, 64, 56, heroine ? Colour{0.3, 0.22, 0.42} : Colour{0.2, 0.3, 0.45});
  Picture innerPic(128, 128, 0.0);
  Scaled inner{innerPic, 0, 0, 1.0};
  // The shoulders in the cloak and the head above them.
  inner.Oval(64, 122, 40, 30, 0.0, o.cloak);
  inner.Poly({{52, 94}, {76, 94}, {70, 110}, {58, 110}}, o.tunic);
  // The heroine's head is smaller and lower to make room for the hat: its tip is 2.5 radii up, at
  // 76 - 57.5 = 18.5, while the hero's 62 and 26 would put it at -3, off the picture.
  DrawHeroHead(inner, 66, (heroine ? 76 : 62) - nod, heroine ? 23 : 26, heroine, o, blink);
  // Only what falls inside the ring's disc is kept.
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      const size_t i = size_t(y) * 128 + size_t(x);
      // Full up to 55 pixels from the centre, half at 55.5 and nothing from 56 on, so the
      // shoulders end in a soft edge and never spill onto the ring.
      const double keep = std::clamp(56.0 - std::hypot(x + 0.5 - 64, y + 0.5 - 64), 0.0, 1.0);
      p.Blend(x, y, innerPic.m_Px[i], innerPic.m_A[i] * keep);
    }
  // Radius 59 is the middle of the ring. 0 is at the top and the gleam runs clockwise, 0.25 being
  // the right side; 1 falls on 0 again, so a clip can loop.
  if (glint >= 0.0) {
    // A gleam running round the gold ring.
    const double a = glint * 6.283185307179586, gx = 64 + 59 * std::sin(a), gy = 64 - 59 * std::cos(a);
    p.Shape(int32_t(gx) - 8, int32_t(gy) - 8, int32_t(gx) + 9, int32_t(gy) + 9, {1.0, 0.97, 0.8},
            [gx, gy](double x, double y) { return (std::hypot(x - gx, y - gy) - 5.0) * 0.4; }, 0.8);
  }
  return p;
}

}  // namespace imagegen
