// The walkers' pictures: the ten pieces of a planned path's trail (bands
// joining the sides of a cell, corners and arrow heads) and the life bar.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/paint.h"

using namespace imagegen;

namespace {

constexpr int32_t kCell = 64;
constexpr double kHalfBand = 9.0;  // the outline included
constexpr double kRim = 2.0;
constexpr double kMid = kCell / 2.0;

// The sides a piece joins to the middle of the cell.
struct Sides {
  bool left, right, top, bottom;
};

// One piece: a rounded band from the middle to each joined side (run past the
// edge so neighbouring cells meet without a seam), with a pale, outlined body
// shaded across the band only (lit on its top or left side), so pieces join
// whatever cell they are in; an arrow piece adds a head pointing on (dx, dy).
Canvas Piece(Sides s, int32_t dx = 0, int32_t dy = 0) {
  struct Run {
    double x, y;      // the far end past the side
    bool horizontal;  // along a row
  };
  std::vector<Run> runs;
  const double past = kMid + 8.0;
  if (s.left) runs.push_back({kMid - past, kMid, true});
  if (s.right) runs.push_back({kMid + past, kMid, true});
  if (s.top) runs.push_back({kMid, kMid - past, false});
  if (s.bottom) runs.push_back({kMid, kMid + past, false});
  std::vector<Point> head;
  if (dx != 0 || dy != 0) {
    const auto at = [&](double along, double across) {
      return dx != 0 ? Point{kMid + dx * along, kMid + across} : Point{kMid + across, kMid + dy * along};
    };
    head = {at(-2.0, -24.0), at(kMid - 2.0, 0.0), at(-2.0, 24.0)};
  }
  const auto band = [&](double x, double y, const Run** nearest) {
    double d = 1e9;
    for (const Run& r : runs) {
      const double e = SdCapsule(x, y, kMid, kMid, r.x, r.y, kHalfBand);
      if (e < d) d = e, *nearest = &r;
    }
    return d;
  };
  const auto distance = [&](double x, double y) {
    const Run* nearest = nullptr;
    const double d = band(x, y, &nearest);
    return head.empty() ? d : std::min(d, SdPolygon(x, y, head));
  };
  // The offset from the band's middle line toward its dark side, in parts of its half width.
  const auto offset = [&](double x, double y) {
    const Run* nearest = nullptr;
    const double d = band(x, y, &nearest);
    const bool inHead = !head.empty() && SdPolygon(x, y, head) < d;
    const bool horizontal = inHead ? dx != 0 : nearest != nullptr && nearest->horizontal;
    return ((horizontal ? y : x) - kMid) / (inHead ? 24.0 : kHalfBand);
  };
  Painting p(kCell, kCell);
  p.Shape(0, 0, kCell, kCell, distance, Rgba{0.3, 0.2, 0.08, 1});
  p.ShadeShape(
      0, 0, kCell, kCell, [&](double x, double y) { return distance(x, y) + kRim; },
      [&](double x, double y) {
        const double t = std::clamp(0.5 + offset(x, y) * 0.5, 0.0, 1.0);
        return Mix(Rgba{1.0, 0.98, 0.85, 1}, Rgba{0.78, 0.66, 0.4, 1}, t);
      });
  // Opaque: the game draws the trail see-through over the board.
  return p.ToCanvas();
}

Canvas LifeBar(uint32_t fill) {
  Canvas c(64, 10, Rgb(0.1, 0.08, 0.06, 230));
  c.Rect(1, 1, 63, 9, fill);
  return c;
}

}  // namespace

IMAGEGEN_AREA(walkers) {
  // A run along a column is drawn with "path_horizontal", along a row with "path_vertical".
  const std::string dir = root + "/walkers/";
  return Piece({false, false, true, true}).Save(dir + "path_horizontal.png", kPng, true) &&
         Piece({true, true, false, false}).Save(dir + "path_vertical.png", kPng, true) &&
         Piece({false, true, false, false}, -1, 0).Save(dir + "arrow_left.png", kPng, true) &&
         Piece({true, false, false, false}, 1, 0).Save(dir + "arrow_right.png", kPng, true) &&
         Piece({false, false, false, true}, 0, -1).Save(dir + "arrow_up.png", kPng, true) &&
         Piece({false, false, true, false}, 0, 1).Save(dir + "arrow_down.png", kPng, true) &&
         Piece({true, false, true, false}).Save(dir + "path_top_left.png", kPng, true) &&
         Piece({false, true, true, false}).Save(dir + "path_top_right.png", kPng, true) &&
         Piece({true, false, false, true}).Save(dir + "path_bottom_left.png", kPng, true) &&
         Piece({false, true, false, true}).Save(dir + "path_bottom_right.png", kPng, true) &&
         LifeBar(Rgb(0.25, 0.2, 0.18, 230)).Save(dir + "lifebar_empty.png", kPng, true) &&
         LifeBar(Rgb(0.85, 0.15, 0.1, 255)).Save(dir + "lifebar_full.png", kPng, true);
}
