// The dark face of the developer panels built in code (the cheat board's
// buttons, the snow brush panel's backing): a near-black face with a grey rim.

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Dark() {
  constexpr int32_t kW = 64, kH = 16;
  const uint32_t rim = Rgb(0.35, 0.35, 0.4);
  Canvas c(kW, kH, Rgb(0.05, 0.05, 0.07, 230));
  c.Rect(0, 0, kW, 1, rim);
  c.Rect(0, kH - 1, kW, kH, rim);
  c.Rect(0, 0, 1, kH, rim);
  c.Rect(kW - 1, 0, kW, kH, rim);
  return c;
}

}  // namespace

IMAGEGEN_AREA(devpanels) { return Dark().Save(root + "/framework/dark.png", kPng, true); }
