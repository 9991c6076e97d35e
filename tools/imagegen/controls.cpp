// The settings controls: a check box ticked and empty, a bar's full and empty
// faces, a slider's track and knob, a drop-down's button and list backing.
#include <cstdlib>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A framed square; with a tick, a diagonal cross of the tick colour.
Canvas CheckBox(bool ticked) {
  Canvas c(32, 32, Rgb(0.12, 0.14, 0.2));
  c.Rect(0, 0, 32, 3, Rgb(0.8, 0.8, 0.85));
  c.Rect(0, 29, 32, 32, Rgb(0.8, 0.8, 0.85));
  c.Rect(0, 0, 3, 32, Rgb(0.8, 0.8, 0.85));
  c.Rect(29, 0, 32, 32, Rgb(0.8, 0.8, 0.85));
  if (ticked) {
    c.Fill(6, 6, 26, 26, Rgb(0.3, 0.9, 0.35), [](int32_t x, int32_t y) { return std::abs(x - y) < 3 || std::abs(x + y - 19) < 3; });
  }
  return c;
}

// A bar face shading from top to bottom.
Canvas Bar(double r, double g, double b) {
  Canvas c(64, 16, 0);
  for (int32_t y = 0; y < 16; ++y) {
    const double k = 1.0 - 0.03 * y;
    c.Rect(0, y, 64, y + 1, Rgb(r * k, g * k, b * k));
  }
  return c;
}

Canvas Knob() {
  Canvas c(16, 32, 0);
  c.Fill(0, 0, 16, 32, Rgb(0.95, 0.85, 0.3), [](int32_t x, int32_t y) { return x > 1 && x < 14 && y > 1 && y < 30; });
  return c;
}

// A down-pointing triangle on a dark square.
Canvas DropButton() {
  Canvas c(32, 32, Rgb(0.25, 0.3, 0.45));
  c.Fill(6, 10, 26, 24, Rgb(0.95, 0.95, 0.95), [](int32_t x, int32_t y) { return std::abs(2 * x - 19) <= 19 - 2 * y; });
  return c;
}

}  // namespace

IMAGEGEN_AREA(controls) {
  return CheckBox(true).Save(root + "/ui_img/check_on.png", kPng, false) &&
         CheckBox(false).Save(root + "/ui_img/check_off.png", kPng, false) &&
         Bar(0.2, 0.75, 0.95).Save(root + "/ui_img/bar_full.png", kPng, false) &&
         Bar(0.2, 0.22, 0.3).Save(root + "/ui_img/bar_empty.png", kPng, false) &&
         Bar(0.35, 0.35, 0.4).Save(root + "/ui_img/slider_track.png", kPng, false) &&
         Knob().Save(root + "/ui_img/slider_knob.png", kPng, true) &&
         DropButton().Save(root + "/ui_img/drop_button.png", kPng, false) &&
         Canvas(16, 16, Rgb(0.1, 0.12, 0.18, 230)).Save(root + "/ui_img/drop_list.png", kPng, true);
}
