/*
 * Paints a small flag picture for a language name. A table maps each name to a painter function;
 * PaintFlag lays a grey ground, runs the matching painter over it, and finishes with a dark rim.
 * Painters place their shapes as fractions of the width and height, with y growing downwards, and
 * later shapes cover earlier ones, so the order of calls inside a painter is its layering.
 */
#include "tools/imagegen/flags.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "tools/imagegen/paint.h"

namespace imagegen {

namespace {

// Takes 0xRRGGBB and gives an opaque colour with channels from 0 to 1; bits above the low 24 are
// ignored. 0xFF8000 becomes 1.0, about 0.5 and 0.
Rgba Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

const Rgba kWhite = Hex(0xFFFFFF);

// Bands across (top to bottom) or along (left to right), in proportion to their weights.
void Bands(Painting& p, bool across, const std::vector<std::pair<uint32_t, double>>& bands) {
  // Only the ratio of the weights matters: 1, 2, 1 on a height of 40 gives bands of 10, 20 and 10.
  // An empty list draws nothing, but a list whose weights add up to zero would divide by zero.
  double total = 0.0;
  for (const auto& band : bands) total += band.second;
  const double length = across ? p.Height() : p.Width();
  double at = 0.0;
  for (const auto& band : bands) {
    const double next = at + length * band.second / total;
    if (across) p.Box(0, at, p.Width(), next, 0.0, Hex(band.first));
    else p.Box(at, 0, next, p.Height(), 0.0, Hex(band.first));
    at = next;
  }
}

// Points on a five-pointed star have their inner corners at this part of the outer radius.
constexpr double kStarInner = 0.382;

void Star5(Painting& p, double cx, double cy, double r, Rgba c, double turn = 0.0) {
  p.Star(cx, cy, r, r * kStarInner, 5, c, turn);
}

using Painter = std::function<void(Painting&, double w, double h)>;

const std::map<std::string, Painter>& Painters() {
  // Built on the first call and never changed afterwards, so every caller shares one table and its
  // iterators stay valid.
  static const std::map<std::string, Painter> painters = {
      {"dutch", [](Painting& p, double, double) { Bands(p, true, {{0xAE1C28, 1}, {0xFFFFFF, 1}, {0x21468B, 1}}); }},
      {"german", [](Painting& p, double, double) { Bands(p, true, {{0x000000, 1}, {0xDD0000, 1}, {0xFFCE00, 1}}); }},
      {"french", [](Painting& p, double, double) { Bands(p, false, {{0x0055A4, 1}, {0xFFFFFF, 1}, {0xEF4135, 1}}); }},
      {"italian", [](Painting& p, double, double) { Bands(p, false, {{0x009246, 1}, {0xFFFFFF, 1}, {0xCE2B37, 1}}); }},
      {"spanish", [](Painting& p, double, double) { Bands(p, true, {{0xAA151B, 1}, {0xF1BF00, 2}, {0xAA151B, 1}}); }},
      {"thai",
       [](Painting& p, double, double) {
         Bands(p, true, {{0xA51931, 1}, {0xF4F5F8, 1}, {0x2D2A4A, 2}, {0xF4F5F8, 1}, {0xA51931, 1}});
       }},
      {"indonesian", [](Painting& p, double, double) { Bands(p, true, {{0xFF0000, 1}, {0xFFFFFF, 1}}); }},
      {"japanese",
       [](Painting& p, double w, double h) {
         p.Box(0, 0, w, h, 0.0, kWhite);
         // The radius comes from the height alone, which keeps the disc round whatever the
         // picture's proportions.
         p.Disc(w * 0.5, h * 0.5, h * 0.3, Hex(0xBC002D));
       }},
      {"vietnamese",
       [](Painting& p, double w, double h) {
         p.Box(0, 0, w, h, 0.0, Hex(0xDA251D));
         Star5(p, w * 0.5, h * 0.52, h * 0.3, Hex(0xFFFF00));
       }},
      {"chinese_simplified",
       [](Painting& p, double w, double h) {
         p.Box(0, 0, w, h, 0.0, Hex(0xEE1C25));
         const Rgba gold = Hex(0xFFFF00);
         Star5(p, w * 0.167, h * 0.25, h * 0.15, gold);
         // The four small stars each turn a point toward the large one.
         const double small[4][2] = {{0.333, 0.1}, {0.4, 0.2}, {0.4, 0.35}, {0.333, 0.45}};
         for (const auto& s : small) {
           const double dx = w * 0.167 - w * s[0], dy = h * 0.25 - h * s[1];
           // atan2 gives the direction to the large star; the quarter turn is added because an
           // unturned star points up, at minus a quarter turn. For the first small star at 48 x
           // 32, dx is about -8 and dy 4.8, a direction of about 149 degrees and a turn of about
           // 239.
           Star5(p, w * s[0], h * s[1], h * 0.05, gold, std::atan2(dy, dx) + M_PI / 2);
         }
       }},
      {"chinese_traditional",
       [](Painting& p, double w, double h) {
         // A white five-petalled flower on red, each petal with a red star.
         p.Box(0, 0, w, h, 0.0, Hex(0xDE2910));
         for (int i = 0; i < 5; ++i) {
           // Starts at the top and steps 72 degrees. Petal centres lie about 0.19h apart with
           // radii of 0.14h, so neighbours overlap into one flower.
           const double a = -M_PI / 2 + 2 * M_PI * i / 5;
           const double px = w * 0.5 + std::cos(a) * h * 0.16, py = h * 0.5 + std::sin(a) * h * 0.16;
           p.Disc(px, py, h * 0.14, kWhite);
         }
         for (int i = 0; i < 5; ++i) {
           const double a = -M_PI / 2 + 2 * M_PI * i / 5;
           Star5(p, w * 0.5 + std::cos(a) * h * 0.18, h * 0.5 + std::sin(a) * h * 0.18, h * 0.045, Hex(0xDE2910), a + M_PI / 2);
         }
       }},
      {"portuguese",
       [](Painting& p, double w, double h) {
         // Weights 2 and 3 put the colour change at 0.4 of the width, the same place as cx below;
         // change both together.
         Bands(p, false, {{0x006600, 2}, {0xFF0000, 3}});
         const double cx = w * 0.4, cy = h * 0.5;
         p.Ring(cx, cy, h * 0.24, h * 0.06, Hex(0xFFE900));
         p.Box(cx - h * 0.12, cy - h * 0.14, cx + h * 0.12, cy + h * 0.12, h * 0.06, Hex(0xFF0000));
         p.Box(cx - h * 0.08, cy - h * 0.1, cx + h * 0.08, cy + h * 0.08, h * 0.04, kWhite);
         p.Disc(cx, cy - h * 0.01, h * 0.035, Hex(0x003399));
       }},
      {"brazilian_portuguese",
       [](Painting& p, double w, double h) {
         p.Box(0, 0, w, h, 0.0, Hex(0x009C3B));
         p.Polygon({{w * 0.085, h * 0.5}, {w * 0.5, h * 0.12}, {w * 0.915, h * 0.5}, {w * 0.5, h * 0.88}}, Hex(0xFFDF00));
         const double cx = w * 0.5, cy = h * 0.5, r = h * 0.25;
         p.Disc(cx, cy, r, Hex(0x002776));
         // The white band is an arc across the disc, kept inside it.
         const double ax = cx - w * 0.1, ay = cy + h * 1.1, radius = h * 1.18, half = h * 0.035;
         p.Shape(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) {
           // Both distances are negative inside their shape, so the larger one is negative only
           // where band and disc overlap.
           const double band = std::fabs(std::hypot(x - ax, y - ay) - radius) - half;
           return std::max(band, std::hypot(x - cx, y - cy) - r);
         }, kWhite);
       }},
      {"english",
       [](Painting& p, double w, double h) {
         p.Box(0, 0, w, h, 0.0, Hex(0x012169));
         const Rgba red = Hex(0xC8102E);
         p.Line(0, 0, w, h, h * 0.2, kWhite);
         p.Line(0, h, w, 0, h * 0.2, kWhite);
         p.Line(0, 0, w, h, h * 0.067, red);
         p.Line(0, h, w, 0, h * 0.067, red);
         // The upright cross goes over the finished diagonals. Both its arms are measured in
         // heights, so they are equally thick: a third of h in white, then 0.2h in red, leaving a
         // white edge of about 0.067h on each side.
         p.Box(w * 0.5 - h * 0.167, 0, w * 0.5 + h * 0.167, h, 0.0, kWhite);
         p.Box(0, h * 0.333, w, h * 0.667, 0.0, kWhite);
         p.Box(w * 0.5 - h * 0.1, 0, w * 0.5 + h * 0.1, h, 0.0, red);
         p.Box(0, h * 0.4, w, h * 0.6, 0.0, red);
       }},
      {"tagalog",
       [](Painting& p, double w, double h) {
         Bands(p, true, {{0x0038A8, 1}, {0xCE1126, 1}});
         p.Polygon({{0, 0}, {h * 0.866, h * 0.5}, {0, h}}, kWhite);
         const Rgba gold = Hex(0xFCD116);
         // The triangle has equal sides of length h, so its centre is a third of 0.866h from the
         // left edge, about 0.29h.
         const double sx = h * 0.29, sy = h * 0.5;
         for (int i = 0; i < 8; ++i) {
           const double a = M_PI * i / 4;
           p.Line(sx, sy, sx + std::cos(a) * h * 0.17, sy + std::sin(a) * h * 0.17, h * 0.03, gold);
         }
         // Covers the inner ends of the rays, leaving about 0.09h of each showing.
         p.Disc(sx, sy, h * 0.08, gold);
         for (const auto& at : {std::pair{h * 0.08, h * 0.1}, std::pair{h * 0.08, h * 0.9}, std::pair{h * 0.72, h * 0.5}})
           Star5(p, at.first, at.second, h * 0.05, gold);
       }},
      {"malay",
       [](Painting& p, double w, double h) {
         std::vector<std::pair<uint32_t, double>> stripes;
         for (int i = 0; i < 14; ++i) stripes.push_back({i % 2 == 0 ? 0xCC0001u : 0xFFFFFFu, 1.0});
         Bands(p, true, stripes);
         // Eight stripes high, so the blue corner ends exactly on a stripe's edge.
         const double ch = h * 8.0 / 14.0;
         const Rgba blue = Hex(0x010066), gold = Hex(0xFFCC00);
         p.Box(0, 0, w * 0.5, ch, 0.0, blue);
         p.Disc(w * 0.17, ch * 0.5, ch * 0.38, gold);
         // A smaller disc in the ground's blue, shifted right, bites the gold disc into a
         // crescent. It reaches 0.43ch from the gold centre against the gold's 0.38ch, so the
         // right side is open.
         p.Disc(w * 0.17 + ch * 0.11, ch * 0.5, ch * 0.32, blue);
         p.Star(w * 0.34, ch * 0.5, ch * 0.3, ch * 0.13, 14, gold);
       }},
      {"korean",
       [](Painting& p, double w, double h) {
         p.Box(0, 0, w, h, 0.0, kWhite);
         const Rgba red = Hex(0xCD2E3A), blue = Hex(0x0047A0), black = Hex(0x000000);
         const double cx = w * 0.5, cy = h * 0.5, r = h * 0.25;
         p.Disc(cx, cy, r, blue);
         // Keeps only the half of the disc above the middle, where y - cy is negative.
         p.Shape(cx - r, cy - r, cx + r, cy, [=](double x, double y) {
           return std::max(std::hypot(x - cx, y - cy) - r, y - cy);
         }, red);
         // Two half-size discs bend the straight border into an S: red dips on the left, blue
         // rises on the right. They must follow both halves.
         p.Disc(cx - r * 0.5, cy, r * 0.5, red);
         p.Disc(cx + r * 0.5, cy, r * 0.5, blue);
         // Three bars at each corner, across the line from the middle.
         for (const auto& corner : {std::pair{-1.0, -1.0}, std::pair{1.0, -1.0}, std::pair{-1.0, 1.0}, std::pair{1.0, 1.0}}) {
           const double dx = corner.first * w * 0.31, dy = corner.second * h * 0.3;
           // (ux, uy) points from the middle to the corner; bars are spaced along it and drawn
           // along its perpendicular (-uy, ux).
           const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
           for (int bar = -1; bar <= 1; ++bar) {
             const double bx = cx + dx + ux * bar * h * 0.065, by = cy + dy + uy * bar * h * 0.065;
             const double half = h * 0.12;
             p.Line(bx - uy * half, by + ux * half, bx + uy * half, by - ux * half, h * 0.04, black);
           }
         }
       }},
  };
  return painters;
}

}  // namespace

Canvas PaintFlag(const std::string& language, int32_t w, int32_t h) {
  Painting p(w, h, Hex(0x808080));
  // Both languages of the islands show the islands' flag.
  const auto found = Painters().find(language == "bisaya" ? std::string("tagalog") : language);
  // An unknown language is no error: it yields the plain grey ground with the rim.
  if (found != Painters().end()) found->second(p, w, h);
  const Rgba rim = Hex(0x1A1A1A);
  // The lines are centred on the picture's border, so only half their width shows: 2 pixels at a
  // height of 64, and never less than 1.
  const double edge = std::max(1.0, h / 32.0);
  p.Line(0, 0, w, 0, edge * 2, rim);
  p.Line(0, h, w, h, edge * 2, rim);
  p.Line(0, 0, 0, h, edge * 2, rim);
  p.Line(w, 0, w, h, edge * 2, rim);
  return p.ToCanvas();
}

}  // namespace imagegen
