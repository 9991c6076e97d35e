// The level result popups' hero pictures, under ui_img/result/: each hero as
// the board draws it, downcast for a lost level ("jorr", "vix") and cheering
// for a won one ("<hero>_<k>star"), the arms raised higher and a gold star
// over the head for each star earned. The figure fills the top 256 x 320 of a
// 256 x 512 picture, the popup's box shape, so it stays sharp at full HD.
// Beside them the out-of-turns dialog's sobbing head ("<hero>_sad"), which
// its scene shows at the picture's own size, and the empty place of a star
// ("star_place"), which the result and start popups show where a star is
// not earned: a five-pointed hollow with a pale rim, the earned star's shape.
#include <cmath>
#include <string>

#include "tools/imagegen/hero_art.h"
#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

constexpr int32_t kWidth = 256, kHeight = 512, kShownHeight = 320;
constexpr double kScale = 4.6;  // pixels to a quad unit of the figure

Pose PoseFor(int32_t stars) {
  Pose pose;
  if (stars == 0) {
    pose.lean = 1.0, pose.bob = -1.5;
  } else {
    pose.armR = 0.35 + 0.2 * stars;
    pose.armL = stars == 1 ? 0.1 : pose.armR;
    pose.grin = stars >= 2;
    pose.cast = stars == 3;
    pose.bob = stars == 3 ? 1.5 : 0.0;
  }
  return pose;
}

void Star(Picture& p, double cx, double cy, double r) {
  const Colour edge{0.45, 0.26, 0.06}, gold{1.0, 0.82, 0.22}, shine{1.0, 0.95, 0.6};
  auto star = [cx, cy](double outer, double inner) {
    return [=](double x, double y) { return SdStar(x, y, cx, cy, outer, inner, 5); };
  };
  const int32_t x0 = int32_t(cx - r) - 3, y0 = int32_t(cy - r) - 3, x1 = int32_t(cx + r) + 4, y1 = int32_t(cy + r) + 4;
  p.Shape(x0, y0, x1, y1, edge, star(r + 2.5, r * 0.45 + 1.5));
  p.Shape(x0, y0, x1, y1, gold, star(r, r * 0.45));
  p.Shape(x0, y0, x1, y1, shine, star(r * 0.45, r * 0.2), 0.7);
}

Canvas Figure(bool heroine, int32_t stars) {
  Picture pic(kWidth, kHeight, 0.0);
  // A soft shadow on the ground under the feet.
  pic.Shape(40, 296, 216, 320, {0.05, 0.03, 0.08}, [](double x, double y) {
    return (std::hypot((x - 128.0) / 70.0, (y - 308.0) / 9.0) - 1.0) * 9.0;
  }, 0.35);
  Scaled q{pic, kWidth / 2.0 / kScale, 310.0 / kScale, kScale};
  DrawHero(q, heroine, PoseFor(stars));
  for (int32_t k = 0; k < stars; ++k) {
    const double off = k - (stars - 1) * 0.5;
    Star(pic, 128.0 + off * 62.0, 30.0 + std::abs(off) * 12.0, 19.0);
  }
  return pic.ToCanvas(kWidth, kHeight, 0);
}

// The head bowed, the eyes shut and a tear on the cheek, over the shoulders:
// 96 x 96, drawn in the portrait's 128-unit frame.
Canvas Sad(bool heroine) {
  const Outfit& o = kOutfits[heroine ? 0 : 3];
  Picture pic(96, 96, 0.0);
  Scaled p{pic, 0, 0, 96.0 / 128.0};
  p.Oval(64, 124, 40, 30, 0.0, o.cloak);
  p.Poly({{52, 96}, {76, 96}, {70, 110}, {58, 110}}, o.tunic);
  const double r = heroine ? 23 : 26, x = 64, y = heroine ? 80 : 68;
  DrawHeroHead(p, x, y, r, heroine, o, 1.0);
  // The brow drawn up and in, and the mouth turned down.
  p.Line(x + r * 0.3, y - r * 0.38, x + r * 0.68, y - r * 0.28, r * 0.08, {0.3, 0.18, 0.1});
  p.Line(x + r * 0.4, y + r * 0.66, x + r * 0.72, y + r * 0.6, r * 0.09, {0.12, 0.08, 0.1});
  const Colour tear{0.55, 0.8, 1.0};
  p.Oval(x + r * 0.46, y + r * 0.3, r * 0.09, r * 0.15, 0.0, tear);
  p.Disc(x + r * 0.46, y + r * 0.42, r * 0.11, tear);
  return pic.ToCanvas(96, 96, 0);
}

// Whether a point (from the centre, y down) lies inside an upright
// five-pointed star whose points reach `outer` and whose notches `inner`.
bool InStar(double x, double y, double outer, double inner) {
  constexpr double kSector = 2.0 * 3.14159265358979 / 5.0;
  // The angle from the top point, folded into half a sector.
  double a = std::fmod(std::atan2(x, -y) + 2.0 * kSector * 5.0, kSector);
  if (a > kSector / 2.0) a = kSector - a;
  // The point's place along the edge from the point (angle 0) to the notch.
  const double px = outer, py = 0.0, nx = inner * std::cos(kSector / 2.0), ny = inner * std::sin(kSector / 2.0);
  const double r = std::hypot(x, y), rx = r * std::cos(a), ry = r * std::sin(a);
  // Inside while on the centre's side of that edge.
  return (nx - px) * (ry - py) - (ny - py) * (rx - px) >= 0.0;
}

// As wide as the popups' places are for their height (0.05 x 0.07 of the
// design screen), so the star keeps its shape there.
Canvas StarPlace() {
  constexpr int32_t kWide = 120, kHigh = 96, kSamples = 4;
  constexpr double kOuter = 46.0, kInner = 21.5, kRim = 0.84;
  Canvas c(kWide, kHigh, 0);
  for (int32_t y = 0; y < kHigh; ++y) {
    for (int32_t x = 0; x < kWide; ++x) {
      int32_t rim = 0, hollow = 0;
      for (int32_t sy = 0; sy < kSamples; ++sy) {
        for (int32_t sx = 0; sx < kSamples; ++sx) {
          const double u = x + (sx + 0.5) / kSamples - kWide / 2.0, v = y + (sy + 0.5) / kSamples - kHigh / 2.0 - 2.0;
          if (!InStar(u, v, kOuter, kInner)) continue;
          if (InStar(u, v, kOuter * kRim, kInner * kRim)) ++hollow;
          else ++rim;
        }
      }
      const int32_t all = kSamples * kSamples;
      if (rim + hollow == 0) continue;
      // The hollow is dark and half clear; the rim pale and nearly solid.
      const double w = double(rim) / double(rim + hollow);
      const double alpha = (rim * 0.9 + hollow * 0.5) / all;
      c.Set(x, y, Rgb(0.12 + 0.66 * w, 0.12 + 0.62 * w, 0.2 + 0.44 * w, uint32_t(alpha * 255.0 + 0.5)));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(levelresult) {
  if (!StarPlace().Save(root + "/ui_img/result/star_place.png", kPng, true)) return false;
  static_assert(kShownHeight * 8 == kHeight * 5, "the layouts show the top 0.625 of the picture");
  for (const bool heroine : {false, true}) {
    const std::string base = root + "/ui_img/result/" + (heroine ? "vix" : "jorr");
    if (!Figure(heroine, 0).Save(base + ".png", kPng, true) || !Sad(heroine).Save(base + "_sad.png", kPng, true))
      return false;
    for (int32_t k = 1; k <= 3; ++k)
      if (!Figure(heroine, k).Save(base + "_" + std::to_string(k) + "star.png", kPng, true)) return false;
  }
  return true;
}
