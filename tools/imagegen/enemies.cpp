// The enemies' pictures: the web a spider spins over a token, eight threads
// from the middle crossed by three rings.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kCell = 64;
constexpr double kPi = 3.14159265358979323846;

Canvas Web() {
  Canvas c(kCell, kCell, 0u);
  const uint32_t thread = Rgb(0.92, 0.92, 0.96, 210);
  const double mid = (kCell - 1) / 2.0;
  for (int32_t spoke = 0; spoke < 8; ++spoke) {
    const double a = spoke * kPi / 4.0;
    for (double r = 0.0; r < mid; r += 0.5)
      c.Set(static_cast<int32_t>(std::lround(mid + r * std::cos(a))), static_cast<int32_t>(std::lround(mid + r * std::sin(a))),
            thread);
  }
  for (const double ring : {9.0, 18.0, 27.0})
    for (double a = 0.0; a < 2.0 * kPi; a += 0.5 / ring)
      c.Set(static_cast<int32_t>(std::lround(mid + ring * std::cos(a))), static_cast<int32_t>(std::lround(mid + ring * std::sin(a))),
            thread);
  return c;
}

}  // namespace

IMAGEGEN_AREA(enemies) { return Web().Save(root + "/enemies/spiderweb.png", kPng, true); }
