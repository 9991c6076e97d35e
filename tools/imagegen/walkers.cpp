// The walkers' pictures: the ten pieces of a planned path's trail (bands
// joining the sides of a cell, corners and arrow heads) and the life bar.
#include <cstdlib>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kCell = 64;
constexpr int32_t kHalfBand = 7;
constexpr int32_t kMid = kCell / 2;

uint32_t Trail() { return Rgb(1.0, 0.95, 0.7, 220); }

// The sides a piece joins to the middle of the cell.
struct Sides {
  bool left, right, top, bottom;
};

Canvas Band(Sides s) {
  Canvas c(kCell, kCell, 0u);
  const uint32_t col = Trail();
  c.Rect(kMid - kHalfBand, kMid - kHalfBand, kMid + kHalfBand, kMid + kHalfBand, col);
  if (s.left) c.Rect(0, kMid - kHalfBand, kMid, kMid + kHalfBand, col);
  if (s.right) c.Rect(kMid, kMid - kHalfBand, kCell, kMid + kHalfBand, col);
  if (s.top) c.Rect(kMid - kHalfBand, 0, kMid + kHalfBand, kMid, col);
  if (s.bottom) c.Rect(kMid - kHalfBand, kMid, kMid + kHalfBand, kCell, col);
  return c;
}

// A band from the side it comes from, ending in a head pointing on (dx, dy).
Canvas Arrow(int32_t dx, int32_t dy) {
  Canvas c = Band({dx > 0, dx < 0, dy > 0, dy < 0});
  const uint32_t col = Trail();
  // The head: a triangle whose base crosses the middle, its tip near the far side.
  for (int32_t along = 0; along < kMid - 4; ++along) {
    const int32_t half = (kMid - 4 - along) * 2 / 3 + 1;
    for (int32_t across = -half; across <= half; ++across) {
      const int32_t x = dx != 0 ? kMid + dx * along : kMid + across;
      const int32_t y = dy != 0 ? kMid + dy * along : kMid + across;
      c.Set(x, y, col);
    }
  }
  return c;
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
  return Band({false, false, true, true}).Save(dir + "path_horizontal.png", kPng, true) &&
         Band({true, true, false, false}).Save(dir + "path_vertical.png", kPng, true) &&
         Arrow(-1, 0).Save(dir + "arrow_left.png", kPng, true) &&
         Arrow(1, 0).Save(dir + "arrow_right.png", kPng, true) &&
         Arrow(0, -1).Save(dir + "arrow_up.png", kPng, true) &&
         Arrow(0, 1).Save(dir + "arrow_down.png", kPng, true) &&
         Band({true, false, true, false}).Save(dir + "path_top_left.png", kPng, true) &&
         Band({false, true, true, false}).Save(dir + "path_top_right.png", kPng, true) &&
         Band({true, false, false, true}).Save(dir + "path_bottom_left.png", kPng, true) &&
         Band({false, true, false, true}).Save(dir + "path_bottom_right.png", kPng, true) &&
         LifeBar(Rgb(0.25, 0.2, 0.18, 230)).Save(dir + "lifebar_empty.png", kPng, true) &&
         LifeBar(Rgb(0.85, 0.15, 0.1, 255)).Save(dir + "lifebar_full.png", kPng, true);
}
