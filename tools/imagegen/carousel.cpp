// The list widget's item backgrounds under ui_img/, one per visual state, and
// the cover flow's cards: each card a colour of its own with a numbered row of
// bars, so the slant and the order of the cards can be told apart on screen.
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A flat plate with a rim; the states differ in colour only.
Canvas ItemBackground(double r, double g, double b) {
  Canvas c(64, 32, Rgb(r, g, b));
  const uint32_t rim = Rgb(r * 0.5, g * 0.5, b * 0.5);
  c.Rect(0, 0, 64, 2, rim);
  c.Rect(0, 30, 64, 32, rim);
  c.Rect(0, 0, 2, 32, rim);
  c.Rect(62, 0, 64, 32, rim);
  return c;
}

// Card n: a vertical gradient of its hue, a light frame and n + 1 bars.
Canvas Card(int32_t n) {
  static const double kHues[5][3] = {
      {0.85, 0.3, 0.25}, {0.95, 0.7, 0.2}, {0.3, 0.75, 0.35}, {0.25, 0.5, 0.9}, {0.65, 0.35, 0.85}};
  const double* hue = kHues[n];
  Canvas c(128, 128, 0);
  for (int32_t y = 0; y < 128; ++y) {
    const double t = 1.0 - 0.5 * y / 127.0;
    for (int32_t x = 0; x < 128; ++x) c.Set(x, y, Rgb(hue[0] * t, hue[1] * t, hue[2] * t));
  }
  const uint32_t frame = Rgb(0.95, 0.95, 0.95);
  c.Rect(0, 0, 128, 4, frame);
  c.Rect(0, 124, 128, 128, frame);
  c.Rect(0, 0, 4, 128, frame);
  c.Rect(124, 0, 128, 128, frame);
  for (int32_t i = 0; i <= n; ++i) c.Rect(20 + i * 18, 40, 30 + i * 18, 88, frame);
  return c;
}

}  // namespace

IMAGEGEN_AREA(carousel) {
  bool ok = ItemBackground(0.3, 0.32, 0.4).Save(root + "/ui_img/listitem_off.png", kPng, false) &&
            ItemBackground(0.45, 0.5, 0.65).Save(root + "/ui_img/listitem_over.png", kPng, false) &&
            ItemBackground(0.85, 0.65, 0.25).Save(root + "/ui_img/listitem_selected.png", kPng, false) &&
            ItemBackground(0.35, 0.35, 0.35).Save(root + "/ui_img/listitem_disabled.png", kPng, false);
  for (int32_t n = 0; ok && n < 5; ++n) {
    ok = Card(n).Save(root + "/ui_img/cover_" + std::to_string(n) + ".png", kPng, false);
  }
  return ok;
}
