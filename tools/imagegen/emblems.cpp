/*
 * Draws small emblems onto a Painting the caller owns: spell badges, goal badges, shop-style
 * offers, and the heart, key, flame and plus sign they are built from. The badge and offer
 * functions lay down a ground first (a disc and ring, or a glow), then switch on the mark and call
 * the file-local helpers to draw the figure over it. Coordinates are a centre plus fractions of a
 * size or radius, with y growing downward, so one figure serves at different scales. Later calls
 * cover earlier ones, so the order of the drawing calls is part of each picture. Nothing is
 * remembered between calls.
 */
#include "tools/imagegen/emblems.h"

#include <vector>

namespace imagegen {

namespace {

constexpr Rgba kWhite{1.0, 1.0, 1.0, 1.0};
constexpr Rgba kInk{0.12, 0.08, 0.1, 1.0};
constexpr Rgba kGold{0.98, 0.8, 0.25, 1.0};
constexpr Rgba kGoldDark{0.7, 0.48, 0.1, 1.0};

// Moves a colour toward white: 0 leaves it as it is and 1 gives white.
Rgba Lift(Rgba c, double by) { return Mix(c, kWhite, by); }

// A wavy band across the badge.
void Wave(Painting& p, double x0, double x1, double y, double amp, double width, Rgba c) {
  // The sine runs one and a half periods over the band, so both ends lie on y itself. At i = 4, a
  // is a sixth of the way along, the phase is a quarter period and the line is amp below y. The
  // end of one segment is the start of the next, which keeps the band unbroken. x1 must differ
  // from x0, since the phase divides by their difference.
  const int32_t steps = 24;
  for (int32_t i = 0; i < steps; ++i) {
    const double a = x0 + (x1 - x0) * i / steps, b = x0 + (x1 - x0) * (i + 1) / steps;
    const double ya = y + amp * std::sin((a - x0) / (x1 - x0) * 2.0 * M_PI * 1.5);
    const double yb = y + amp * std::sin((b - x0) / (x1 - x0) * 2.0 * M_PI * 1.5);
    p.Line(a, ya, b, yb, width, c);
  }
}

// A leaf pointing up and to the right, with its vein.
void Leaf(Painting& p, double cx, double cy, double len, Rgba c, Rgba vein) {
  std::vector<Point> v;
  const double angle = -M_PI / 4;
  const double ca = std::cos(angle), sa = std::sin(angle);
  // An ellipse traced in the leaf's own axes, u along and w across, then turned by `angle`. The
  // sin(t * 0.5) term is small near t = 0, the tip, and largest at t = pi, the stem end, so the
  // leaf is slim at the tip and full at the base. The last point falls on the first and closes the
  // outline.
  for (int32_t i = 0; i <= 40; ++i) {
    const double t = i / 40.0 * 2.0 * M_PI;
    const double u = std::cos(t) * len * 0.5, w = std::sin(t) * len * 0.22 * std::fabs(std::sin(t * 0.5) + 0.35);
    v.emplace_back(cx + u * ca - w * sa, cy + u * sa + w * ca);
  }
  p.Polygon(v, c);
  // The vein starts at the stem end, half a length from the centre, but stops at 0.4 of the length
  // so that it doesn't reach the tip.
  p.Line(cx - len * 0.5 * ca, cy - len * 0.5 * sa, cx + len * 0.4 * ca, cy + len * 0.4 * sa, len * 0.05, vein);
}

// Distances are negative inside a shape, so the max of one disc and the negated distance of
// another cuts the second out of the first. The cutting disc has radius 0.8 r and sits up and to
// the right. With r = 10 the centre gives max(-10, 3.1), which is outside, while a point 9 to the
// left gives max(-1, -5.7), which is inside.
void Crescent(Painting& p, double cx, double cy, double r, Rgba c) {
  p.Shape(cx - r, cy - r, cx + r, cy + r,
          [=](double x, double y) {
            return std::max(std::hypot(x - cx, y - cy) - r, -(std::hypot(x - cx - r * 0.45, y - cy + r * 0.2) - r * 0.8));
          },
          c);
}

// r is the radius of the core alone; the rays begin at 1.25 r and run to 1.8 r, so a caller has to
// leave nearly twice r around the centre.
void Sun(Painting& p, double cx, double cy, double r, Rgba core, Rgba rays) {
  for (int32_t i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    p.Line(cx + std::cos(a) * r * 1.25, cy + std::sin(a) * r * 1.25, cx + std::cos(a) * r * 1.8,
           cy + std::sin(a) * r * 1.8, r * 0.28, rays);
  }
  p.Disc(cx, cy, r, core);
  p.Disc(cx - r * 0.3, cy - r * 0.3, r * 0.35, Lift(core, 0.5), 0.6);
}

// A round token with a light spot, as the board's tokens look.
void Token(Painting& p, double cx, double cy, double r, Rgba c) {
  // Shadow, dark rim, body, highlight, from back to front. The body is shifted by about 0.13 r and
  // has radius 0.82 r, which adds up to 0.95 r, so the rim shows all round and is thickest at the
  // lower right.
  p.Disc(cx + r * 0.08, cy + r * 0.12, r, {0, 0, 0, 0.35});
  p.Disc(cx, cy, r, Shade(c, 0.75));
  p.Disc(cx - r * 0.08, cy - r * 0.1, r * 0.82, c);
  p.Ellipse(cx - r * 0.3, cy - r * 0.4, r * 0.35, r * 0.2, Lift(c, 0.7), 0.8);
}

// r is the radius of the ball only: the spark reaches about 1.6 r above the centre and 1.4 r to
// the right. The fuse and cap come before the ball so that it hides their lower ends.
void Bomb(Painting& p, double cx, double cy, double r) {
  p.Line(cx + r * 0.5, cy - r * 0.6, cx + r * 0.95, cy - r * 1.15, r * 0.14, {0.55, 0.4, 0.25, 1});
  p.Star(cx + r * 1.0, cy - r * 1.22, r * 0.38, r * 0.15, 5, {1.0, 0.75, 0.2, 1});
  p.Disc(cx + r * 1.0, cy - r * 1.22, r * 0.12, kWhite);
  p.Box(cx + r * 0.2, cy - r * 0.95, cx + r * 0.75, cy - r * 0.5, r * 0.08, {0.35, 0.35, 0.4, 1});
  p.Disc(cx, cy, r, {0.16, 0.16, 0.2, 1});
  p.Ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.2, {0.6, 0.6, 0.7, 1}, 0.8);
}

// A token that clears its row: a gem with arrows out to both sides.
void RowToken(Painting& p, double cx, double cy, double r) {
  const Rgba c{0.3, 0.7, 0.95, 1};
  Token(p, cx, cy, r, c);
  for (int32_t side = -1; side <= 1; side += 2) {
    const double tip = cx + side * r * 0.85, back = cx + side * r * 0.3;
    p.Polygon({{tip, cy}, {back, cy - r * 0.35}, {back, cy + r * 0.35}}, kWhite);
  }
  // The bar reaches 0.35 r each way while the arrowheads begin at 0.3 r, and this overlap joins
  // them without a seam.
  p.Box(cx - r * 0.35, cy - r * 0.1, cx + r * 0.35, cy + r * 0.1, r * 0.05, kWhite);
}

void WildToken(Painting& p, double cx, double cy, double r) {
  const Rgba rainbow[] = {{0.9, 0.25, 0.25, 1}, {0.95, 0.65, 0.2, 1}, {0.95, 0.9, 0.3, 1},
                          {0.35, 0.8, 0.35, 1}, {0.3, 0.55, 0.95, 1}, {0.65, 0.35, 0.85, 1}};
  p.Disc(cx + r * 0.08, cy + r * 0.12, r, {0, 0, 0, 0.35});
  // Six wedges of 60 degrees, the first starting straight up and the rest following clockwise.
  // Each is a fan of the centre and nine rim points, and a wedge ends at the angle where the next
  // begins. The star drawn afterwards hides the point where all six meet.
  for (int32_t i = 0; i < 6; ++i) {
    const double a0 = -M_PI / 2 + i * M_PI / 3, a1 = a0 + M_PI / 3;
    std::vector<Point> v{{cx, cy}};
    for (int32_t k = 0; k <= 8; ++k) {
      const double a = a0 + (a1 - a0) * k / 8;
      v.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    p.Polygon(v, rainbow[i]);
  }
  p.Star(cx, cy, r * 0.55, r * 0.22, 5, kWhite);
}

// s is roughly the full height: with s = 100 the glass runs 42 above and below the centre and the
// wooden caps end at 51. The glass is translucent and goes first, so the sand painted over it
// keeps its full colour.
void Hourglass(Painting& p, double cx, double cy, double s) {
  const Rgba wood{0.55, 0.33, 0.16, 1}, glass{0.85, 0.92, 1.0, 0.55}, sand{0.95, 0.78, 0.35, 1};
  const double w = s * 0.32, h = s * 0.42;
  p.Polygon({{cx - w, cy - h}, {cx + w, cy - h}, {cx + w * 0.12, cy}, {cx + w, cy + h}, {cx - w, cy + h},
             {cx - w * 0.12, cy}},
            glass);
  p.Polygon({{cx - w * 0.55, cy - h * 0.45}, {cx + w * 0.55, cy - h * 0.45}, {cx, cy}}, sand);
  p.Polygon({{cx, cy + h * 0.45}, {cx + w * 0.85, cy + h}, {cx - w * 0.85, cy + h}}, sand);
  // The falling stream ends at 0.6 h, inside the lower heap whose peak is at 0.45 h, so the two
  // always join.
  p.Line(cx, cy, cx, cy + h * 0.6, s * 0.03, sand);
  p.Box(cx - w * 1.25, cy - h - s * 0.09, cx + w * 1.25, cy - h + s * 0.02, s * 0.03, wood);
  p.Box(cx - w * 1.25, cy + h - s * 0.02, cx + w * 1.25, cy + h + s * 0.09, s * 0.03, wood);
}

void PlusBadge(Painting& p, double cx, double cy, double r) {
  p.Disc(cx, cy, r, {0.2, 0.65, 0.3, 1});
  p.Ring(cx, cy, r, r * 0.18, kWhite);
  p.Box(cx - r * 0.55, cy - r * 0.15, cx + r * 0.55, cy + r * 0.15, r * 0.05, kWhite);
  p.Box(cx - r * 0.15, cy - r * 0.55, cx + r * 0.15, cy + r * 0.55, r * 0.05, kWhite);
}

void Flask(Painting& p, double cx, double cy, double s) {
  const Rgba glass{0.85, 0.92, 1.0, 0.6}, liquid{0.35, 0.7, 1.0, 1};
  p.Disc(cx, cy + s * 0.12, s * 0.3, glass);
  p.Box(cx - s * 0.09, cy - s * 0.38, cx + s * 0.09, cy - s * 0.08, s * 0.02, glass);
  // The liquid is a disc 0.04 s smaller than the glass, which leaves a wall, and the max with a
  // half-plane cuts it flat at cy + 0.02 s to make the surface.
  p.Shape(cx - s * 0.3, cy, cx + s * 0.3, cy + s * 0.45,
          [=](double x, double y) { return std::max(std::hypot(x - cx, y - cy - s * 0.12) - s * 0.26, cy + s * 0.02 - y); },
          liquid);
  p.Box(cx - s * 0.12, cy - s * 0.46, cx + s * 0.12, cy - s * 0.36, s * 0.03, {0.6, 0.4, 0.25, 1});
  p.Star(cx - s * 0.08, cy + s * 0.14, s * 0.1, s * 0.04, 4, kWhite);
  p.Star(cx + s * 0.1, cy + s * 0.24, s * 0.06, s * 0.025, 4, kWhite);
}

void Chest(Painting& p, double cx, double cy, double s) {
  const Rgba wood{0.6, 0.36, 0.16, 1}, band{0.85, 0.68, 0.25, 1};
  p.Box(cx - s * 0.42, cy - s * 0.05, cx + s * 0.42, cy + s * 0.36, s * 0.04, wood);
  p.Box(cx - s * 0.42, cy - s * 0.05, cx + s * 0.42, cy + s * 0.03, s * 0.02, band);
  p.Box(cx - s * 0.06, cy - s * 0.03, cx + s * 0.06, cy + s * 0.12, s * 0.02, band);
  p.Box(cx - s * 0.36, cy + s * 0.33, cx - s * 0.28, cy + s * 0.36, 0.0, band);
}

// Three tokens of a bundle, two below and one on top.
void Three(Painting& p, void (*token)(Painting&, double, double, double), double cx, double cy, double s) {
  // The lower two just touch, being 0.4 s apart with radius 0.2 s; the upper one overlaps both
  // slightly and is drawn last to lie in front. `token` is a plain function pointer, so a lambda
  // with captures can't be passed.
  token(p, cx - s * 0.2, cy + s * 0.15, s * 0.2);
  token(p, cx + s * 0.2, cy + s * 0.15, s * 0.2);
  token(p, cx, cy - s * 0.17, s * 0.2);
}

}  // namespace

// Gives other files access to the badge, whose drawing code is local to this one.
void DrawPlusBadge(Painting& p, double cx, double cy, double r) { PlusBadge(p, cx, cy, r); }

void DrawFlame(Painting& p, double cx, double base, double w, double h, Rgba outer, Rgba inner) {
  // t = 0 is the tip and t = pi the rounded bottom. The sideways term peaks at about 0.77, a third
  // of the way up, and 0.77 * 0.65 is one half, so a drop of scale 1 is w across. The w * 0.35
  // terms cancel at the tip, which lands at base - h * scale. h must be greater than w * 0.35 or
  // the drop turns over.
  auto drop = [&](double scale, Rgba c) {
    std::vector<Point> v;
    for (int32_t i = 0; i <= 48; ++i) {
      const double t = i / 48.0 * 2.0 * M_PI;
      const double x = std::sin(t) * std::sin(t * 0.5);
      const double y = (std::cos(t) + 1.0) * 0.5;  // 1 at the tip, 0 at the bottom
      v.emplace_back(cx + x * w * scale * 0.65, base - w * 0.35 * scale - y * (h - w * 0.35) * scale);
    }
    p.Polygon(v, c);
  };
  drop(1.0, outer);
  drop(0.6, inner);
}

void DrawHeart(Painting& p, double cx, double cy, double size, Rgba c) {
  const double r = size * 0.27;
  // The min of the distances joins two round lobes and a triangle into one outline, so no seams
  // show between them. With size = 100 the lobes have radius 27 and reach 52.7 to each side and
  // the point is 48 down, all within the box of 55; check that box when changing the proportions.
  p.Shape(cx - size * 0.55, cy - size * 0.5, cx + size * 0.55, cy + size * 0.55,
          [=](double x, double y) {
            const double lobes = std::min(std::hypot(x - cx + r * 0.95, y - cy + r * 0.55) - r,
                                          std::hypot(x - cx - r * 0.95, y - cy + r * 0.55) - r);
            const double point = SdPolygon(x, y, {{cx - r * 1.85, cy - r * 0.25}, {cx + r * 1.85, cy - r * 0.25},
                                                  {cx, cy + size * 0.48}});
            return std::min(lobes, point);
          },
          c);
  p.Ellipse(cx - r * 1.0, cy - r * 0.75, r * 0.4, r * 0.25, Lift(c, 0.6), 0.8);
}

void DrawKey(Painting& p, double cx, double cy, double size, Rgba c) {
  const double s = size;
  p.Ring(cx - s * 0.25, cy, s * 0.17, s * 0.1, c);
  p.Box(cx - s * 0.1, cy - s * 0.05, cx + s * 0.42, cy + s * 0.05, s * 0.02, c);
  // The two teeth start at the shaft's middle line so that they merge with it, and the outer one
  // ends flush with the shaft.
  p.Box(cx + s * 0.22, cy, cx + s * 0.3, cy + s * 0.18, s * 0.02, c);
  p.Box(cx + s * 0.34, cy, cx + s * 0.42, cy + s * 0.14, s * 0.02, c);
  p.Disc(cx - s * 0.3, cy - s * 0.06, s * 0.04, Lift(c, 0.6), 0.8);
}

void DrawSpellBadge(Painting& p, SpellMark mark, Rgba colour, double cx, double cy, double size, bool full) {
  const double r = size * 0.48;
  if (full) {
    // The blend factor is 0 at the disc's top edge and 1 at the bottom, so the badge goes from a
    // lightened colour to a darkened one.
    p.ShadeShape(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; },
                 [=](double, double y) { return Mix(Lift(colour, 0.25), Shade(colour, 0.7), (y - cy + r) / (2 * r)); });
    p.Ring(cx, cy, r * 0.9, r * 0.14, Lift(colour, 0.55));
  } else {
    // The empty badge keeps its ring in the full colour, so the spell can still be told by it,
    // over a dark and slightly translucent disc.
    p.Disc(cx, cy, r, {colour.r * 0.22, colour.g * 0.22, colour.b * 0.22, 0.85});
    p.Ring(cx, cy, r * 0.9, r * 0.12, colour);
  }
  // The mark is bright on the full badge and dimmed on the empty one.
  const double dim = full ? 1.0 : 0.55;
  // Scales the colour but keeps alpha, so a dimmed mark gets darker rather than see-through.
  // Colours for a new mark must go through it too, or that mark will look the same on full and
  // empty badges.
  auto tone = [&](Rgba c) { return Rgba{c.r * dim, c.g * dim, c.b * dim, c.a}; };
  const double s = size;
  // There is no default case: a value without a case of its own leaves just the disc and ring.
  switch (mark) {
    case SpellMark::Ember:
      DrawFlame(p, cx, cy + s * 0.3, s * 0.42, s * 0.62, tone({1.0, 0.55, 0.1, 1}), tone({1.0, 0.92, 0.45, 1}));
      break;
    case SpellMark::EmberRow:
      // The flames are 0.2 s wide and 0.2 s apart, so they stand side by side and nearly touch.
      for (int32_t i = -1; i <= 1; ++i)
        DrawFlame(p, cx + i * s * 0.2, cy + s * 0.22, s * 0.2, s * 0.36, tone({1.0, 0.55, 0.1, 1}),
                  tone({1.0, 0.92, 0.45, 1}));
      p.Polygon({{cx + s * 0.38, cy + s * 0.28}, {cx + s * 0.22, cy + s * 0.2}, {cx + s * 0.22, cy + s * 0.36}},
                tone(kWhite));
      p.Line(cx - s * 0.3, cy + s * 0.28, cx + s * 0.24, cy + s * 0.28, s * 0.05, tone(kWhite));
      break;
    case SpellMark::Tide:
      for (int32_t i = 0; i < 3; ++i)
        Wave(p, cx - s * 0.3, cx + s * 0.3, cy - s * 0.16 + i * s * 0.16, s * 0.06, s * 0.08,
             tone(i == 0 ? Rgba{0.85, 0.95, 1.0, 1} : Rgba{0.55, 0.8, 1.0, 1}));
      break;
    case SpellMark::Moss:
      Leaf(p, cx - s * 0.06, cy + s * 0.04, s * 0.56, tone({0.55, 0.9, 0.35, 1}), tone({0.2, 0.45, 0.15, 1}));
      Leaf(p, cx + s * 0.14, cy + s * 0.14, s * 0.3, tone({0.4, 0.8, 0.3, 1}), tone({0.2, 0.45, 0.15, 1}));
      break;
    case SpellMark::Sun:
      Sun(p, cx, cy, s * 0.16, tone({1.0, 0.95, 0.6, 1}), tone({1.0, 0.85, 0.35, 1}));
      break;
    case SpellMark::Dusk:
      // The first star sits in the hollow the crescent leaves at its upper right, the second just
      // off its lower edge. Moving the crescent or changing its cut means placing both again.
      Crescent(p, cx - s * 0.04, cy, s * 0.26, tone({0.95, 0.9, 1.0, 1}));
      p.Star(cx + s * 0.2, cy - s * 0.16, s * 0.08, s * 0.03, 4, tone({1.0, 0.95, 0.7, 1}));
      p.Star(cx + s * 0.24, cy + s * 0.12, s * 0.05, s * 0.02, 4, tone({1.0, 0.95, 0.7, 1}));
      break;
  }
}

void DrawGoalBadge(Painting& p, GoalMark mark, double cx, double cy, double size) {
  const double r = size * 0.48, s = size;
  p.Disc(cx, cy, r, {0.18, 0.16, 0.32, 1});
  p.Ring(cx, cy, r * 0.93, r * 0.12, kGold);
  switch (mark) {
    case GoalMark::Score:
      // The dark star is a little larger and lower than the gold one, so it shows as an edge
      // beneath it.
      p.Star(cx, cy + s * 0.02, s * 0.34, s * 0.15, 5, kGoldDark);
      p.Star(cx, cy, s * 0.32, s * 0.14, 5, kGold);
      p.Star(cx - s * 0.04, cy - s * 0.04, s * 0.12, s * 0.05, 5, Lift(kGold, 0.6));
      break;
    case GoalMark::Tiles: {
      // Three by three floor tiles, the middle one lifting away in light.
      const double t = s * 0.17, g = s * 0.02, x0 = cx - t * 1.5 - g, y0 = cy - t * 1.5 - g;
      // Three tiles and two gaps make 0.55 s, and x0 and y0 step back half of that to centre the
      // grid. With size 100 the tiles are 17 wide with gaps of 2, from 27.5 left of the centre to
      // 27.5 right.
      for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i) {
          if (i == 1 && j == 1) continue;
          const Rgba c = (i + j) % 2 == 0 ? Rgba{0.7, 0.58, 0.42, 1} : Rgba{0.58, 0.46, 0.32, 1};
          p.Box(x0 + i * (t + g), y0 + j * (t + g), x0 + i * (t + g) + t, y0 + j * (t + g) + t, s * 0.02, c);
        }
      // The radius is larger than a tile and the glow comes after the grid, so the light spills
      // onto the neighbouring tiles.
      p.Glow(cx, cy, t * 1.2, {1.0, 0.95, 0.6, 1}, 0.9);
      p.Star(cx, cy, t * 0.6, t * 0.2, 4, kWhite);
      break;
    }
    case GoalMark::Critters: {
      // An imp's face: horns, pointed ears and a grin.
      const Rgba skin{0.75, 0.25, 0.35, 1}, horn{0.95, 0.88, 0.7, 1};
      // Horns and ears go before the face, which covers their inner ends.
      p.Polygon({{cx - s * 0.2, cy - s * 0.12}, {cx - s * 0.28, cy - s * 0.36}, {cx - s * 0.08, cy - s * 0.18}}, horn);
      p.Polygon({{cx + s * 0.2, cy - s * 0.12}, {cx + s * 0.28, cy - s * 0.36}, {cx + s * 0.08, cy - s * 0.18}}, horn);
      p.Polygon({{cx - s * 0.2, cy}, {cx - s * 0.36, cy - s * 0.1}, {cx - s * 0.2, cy + s * 0.1}}, skin);
      p.Polygon({{cx + s * 0.2, cy}, {cx + s * 0.36, cy - s * 0.1}, {cx + s * 0.2, cy + s * 0.1}}, skin);
      p.Ellipse(cx, cy + s * 0.03, s * 0.22, s * 0.21, skin);
      p.Ellipse(cx - s * 0.08, cy - s * 0.02, s * 0.055, s * 0.045, {1.0, 0.9, 0.3, 1});
      p.Ellipse(cx + s * 0.08, cy - s * 0.02, s * 0.055, s * 0.045, {1.0, 0.9, 0.3, 1});
      // Both pupils are 0.01 s to the right of their eye's centre, which gives the imp a sideways
      // glance.
      p.Disc(cx - s * 0.07, cy - s * 0.02, s * 0.02, kInk);
      p.Disc(cx + s * 0.09, cy - s * 0.02, s * 0.02, kInk);
      // The grin is the bottom of a disc, cut flat at cy + 0.08 s by the max.
      p.Shape(cx - s * 0.12, cy + s * 0.05, cx + s * 0.12, cy + s * 0.16,
              [=](double x, double y) { return std::max(std::hypot(x - cx, y - cy - s * 0.04) - s * 0.11, cy + s * 0.08 - y); },
              kInk);
      break;
    }
    case GoalMark::Cages: {
      // A barred cage on its base with a small critter's eyes behind the bars.
      const Rgba wood{0.52, 0.36, 0.2, 1}, iron{0.78, 0.8, 0.86, 1};
      const double left = cx - s * 0.24, right = cx + s * 0.24, top = cy - s * 0.2, base = cy + s * 0.2;
      p.Box(left, top, right, base, s * 0.02, {0.1, 0.1, 0.16, 1});
      p.Ellipse(cx - s * 0.07, cy + s * 0.02, s * 0.045, s * 0.05, {1.0, 0.9, 0.3, 1});
      p.Ellipse(cx + s * 0.07, cy + s * 0.02, s * 0.045, s * 0.05, {1.0, 0.9, 0.3, 1});
      // Each bar stands in the middle of one of five equal strips, so the outer bars keep half a
      // strip from the sides. They come after the eyes to partly cover them, and before the boards
      // that hide the ends of the bars.
      for (int32_t i = 0; i < 5; ++i) {
        const double x = left + (right - left) * (i + 0.5) / 5.0;
        p.Line(x, top, x, base, s * 0.035, iron);
      }
      p.Box(left - s * 0.03, top - s * 0.06, right + s * 0.03, top, s * 0.015, wood);
      p.Box(left - s * 0.03, base, right + s * 0.03, base + s * 0.06, s * 0.015, wood);
      p.Ring(cx, top - s * 0.1, s * 0.05, s * 0.02, iron);
      break;
    }
  }
}

void DrawOffer(Painting& p, OfferMark mark, double cx, double cy, double size) {
  const double s = size;
  // A soft light behind every offer so it stands off the card.
  p.Glow(cx, cy, s * 0.55, {1.0, 0.95, 0.7, 1}, 0.55);
  switch (mark) {
    case OfferMark::Wild:
      Three(p, WildToken, cx, cy, s);
      break;
    case OfferMark::Bomb:
      Bomb(p, cx - s * 0.22, cy + s * 0.2, s * 0.17);
      Bomb(p, cx + s * 0.16, cy + s * 0.22, s * 0.17);
      // The third bomb is larger and drawn last, so it stands in front of the other two.
      Bomb(p, cx - s * 0.04, cy - s * 0.08, s * 0.19);
      break;
    case OfferMark::Row:
      Three(p, RowToken, cx, cy, s);
      break;
    case OfferMark::Charge:
      Flask(p, cx, cy, s * 0.85);
      break;
    case OfferMark::Lives:
      DrawHeart(p, cx - s * 0.26, cy + s * 0.12, s * 0.3, {0.85, 0.15, 0.25, 1});
      DrawHeart(p, cx + s * 0.26, cy + s * 0.12, s * 0.3, {0.85, 0.15, 0.25, 1});
      DrawHeart(p, cx, cy - s * 0.02, s * 0.5, {0.95, 0.2, 0.3, 1});
      break;
    case OfferMark::TurnsBonus:
      Hourglass(p, cx - s * 0.06, cy + s * 0.02, s * 0.8);
      p.Star(cx + s * 0.26, cy - s * 0.26, s * 0.17, s * 0.07, 5, kGold);
      break;
    case OfferMark::Turns:
      Hourglass(p, cx - s * 0.06, cy + s * 0.02, s * 0.8);
      PlusBadge(p, cx + s * 0.27, cy + s * 0.27, s * 0.15);
      break;
    case OfferMark::GateKey:
      // A darker key set slightly down and to the right shows as the thickness of the gold one.
      DrawKey(p, cx + s * 0.02, cy + s * 0.02, s * 0.9, kGoldDark);
      DrawKey(p, cx, cy, s * 0.9, kGold);
      break;
    case OfferMark::MaxLives:
      DrawHeart(p, cx - s * 0.04, cy + s * 0.02, s * 0.7, {0.95, 0.2, 0.3, 1});
      PlusBadge(p, cx + s * 0.27, cy + s * 0.27, s * 0.15);
      break;
    case OfferMark::TokenBundle:
      // The chest's own drawing lies mostly below its centre, its top edge here falling almost at
      // cy. The goods are drawn after it and a little higher, so they rise over the edge in front
      // of it.
      Chest(p, cx, cy + s * 0.05, s * 0.9);
      RowToken(p, cx - s * 0.16, cy - s * 0.1, s * 0.15);
      Bomb(p, cx + s * 0.14, cy - s * 0.08, s * 0.14);
      break;
    case OfferMark::GateBundle:
      Chest(p, cx, cy + s * 0.05, s * 0.9);
      WildToken(p, cx - s * 0.2, cy - s * 0.1, s * 0.13);
      Hourglass(p, cx + s * 0.02, cy - s * 0.14, s * 0.3);
      DrawKey(p, cx + s * 0.22, cy - s * 0.06, s * 0.36, kGold);
      break;
  }
}

}  // namespace imagegen
