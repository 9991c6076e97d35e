// The panels built in code: a translucent backing, an entry field, a button
// in three states, a check box ticked and empty, and a round light for slider
// knobs. Also the sample banner's three slides (a sky, a field, a sunset,
// each with a mark of its number) and the dark shade behind panel animations.

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A flat face with a one-texel rim.
Canvas Framed(uint32_t w, uint32_t h, uint32_t face, uint32_t rim) {
  Canvas c(w, h, face);
  c.Rect(0, 0, static_cast<int32_t>(w), 1, rim);
  c.Rect(0, static_cast<int32_t>(h) - 1, static_cast<int32_t>(w), static_cast<int32_t>(h), rim);
  c.Rect(0, 0, 1, static_cast<int32_t>(h), rim);
  c.Rect(static_cast<int32_t>(w) - 1, 0, static_cast<int32_t>(w), static_cast<int32_t>(h), rim);
  return c;
}

Canvas Check(bool ticked) {
  Canvas c = Framed(16, 16, Rgb(0.1, 0.1, 0.12), Rgb(0.75, 0.75, 0.8));
  if (ticked) c.Fill(3, 3, 13, 13, Rgb(0.95, 0.8, 0.2), [](int32_t, int32_t) { return true; });
  return c;
}

Canvas Light() {
  Canvas c(16, 16, 0);
  c.Fill(0, 0, 16, 16, Rgb(1.0, 0.9, 0.5), [](int32_t x, int32_t y) {
    const int32_t dx = 2 * x - 15, dy = 2 * y - 15;
    return dx * dx + dy * dy <= 225;
  });
  return c;
}

// Shades from the top colour to the bottom one, with n bars in the corner.
Canvas Slide(double r0, double g0, double b0, double r1, double g1, double b1, int32_t n) {
  Canvas c(128, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    const double k = y / 63.0;
    c.Rect(0, y, 128, y + 1, Rgb(r0 + (r1 - r0) * k, g0 + (g1 - g0) * k, b0 + (b1 - b0) * k));
  }
  for (int32_t i = 0; i < n; ++i) c.Rect(8 + 8 * i, 8, 12 + 8 * i, 24, Rgb(1.0, 1.0, 1.0));
  return c;
}

}  // namespace

IMAGEGEN_AREA(panels) {
  return Framed(64, 64, Rgb(0.08, 0.1, 0.16, 220), Rgb(0.5, 0.55, 0.7)).Save(root + "/framework/panel_bg.png", kPng, true) &&
         Framed(64, 16, Rgb(0.02, 0.02, 0.04), Rgb(0.45, 0.45, 0.5)).Save(root + "/framework/entry.png", kPng, false) &&
         Framed(64, 16, Rgb(0.25, 0.3, 0.45), Rgb(0.6, 0.65, 0.8)).Save(root + "/framework/button_off.png", kPng, false) &&
         Framed(64, 16, Rgb(0.35, 0.42, 0.6), Rgb(0.85, 0.9, 1.0)).Save(root + "/framework/button_over.png", kPng, false) &&
         Framed(64, 16, Rgb(0.15, 0.18, 0.3), Rgb(0.95, 0.8, 0.2)).Save(root + "/framework/button_click.png", kPng, false) &&
         Check(true).Save(root + "/framework/checked.png", kPng, false) &&
         Check(false).Save(root + "/framework/unchecked.png", kPng, false) &&
         Light().Save(root + "/framework/light.png", kPng, true) &&
         Slide(0.3, 0.55, 0.95, 0.75, 0.9, 1.0, 1).Save(root + "/ui_img/banner_0.png", kPng, false) &&
         Slide(0.5, 0.8, 0.35, 0.2, 0.45, 0.15, 2).Save(root + "/ui_img/banner_1.png", kPng, false) &&
         Slide(0.95, 0.55, 0.2, 0.35, 0.1, 0.3, 3).Save(root + "/ui_img/banner_2.png", kPng, false) &&
         Canvas(8, 8, Rgb(0.0, 0.0, 0.0, 160)).Save(root + "/ui_img/panel_shade.png", kPng, true);
}
