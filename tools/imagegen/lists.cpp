// The scroll list's pictures under ui_img/: its frame, the cell every item is
// drawn on, the bars' tracks and knob, and the arrows of its next and
// previous buttons.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A dark frame with a lighter rim, behind the whole list.
Canvas Frame() {
  Canvas c(128, 128, Rgb(0.12, 0.14, 0.2));
  const uint32_t rim = Rgb(0.45, 0.5, 0.65);
  c.Rect(0, 0, 128, 3, rim);
  c.Rect(0, 125, 128, 128, rim);
  c.Rect(0, 0, 3, 128, rim);
  c.Rect(125, 0, 128, 128, rim);
  return c;
}

// A cell: a warm gradient from top to bottom with a thin border, so a cell cut
// at the list's edge shows where it was cut.
Canvas Cell() {
  Canvas c(128, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    const double t = y / 63.0;
    for (int32_t x = 0; x < 128; ++x) c.Set(x, y, Rgb(0.95 - 0.25 * t, 0.75 - 0.3 * t, 0.3 + 0.2 * t));
  }
  const uint32_t edge = Rgb(0.35, 0.2, 0.1);
  c.Rect(0, 0, 128, 2, edge);
  c.Rect(0, 62, 128, 64, edge);
  c.Rect(0, 0, 2, 64, edge);
  c.Rect(126, 0, 128, 64, edge);
  return c;
}

Canvas Track(uint32_t w, uint32_t h) {
  Canvas c(w, h, Rgb(0.25, 0.27, 0.33));
  const uint32_t groove = Rgb(0.1, 0.1, 0.14);
  if (w > h) c.Rect(2, static_cast<int32_t>(h / 2) - 2, static_cast<int32_t>(w) - 2, static_cast<int32_t>(h / 2) + 2, groove);
  else c.Rect(static_cast<int32_t>(w / 2) - 2, 2, static_cast<int32_t>(w / 2) + 2, static_cast<int32_t>(h) - 2, groove);
  return c;
}

// A round knob, clear around it.
Canvas Knob() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0, r = std::sqrt(dx * dx + dy * dy);
      if (r <= 14.0) c.Set(x, y, Rgb(0.85 - 0.02 * r, 0.88 - 0.02 * r, 0.95));
    }
  }
  return c;
}

// A triangle pointing up (or down) on a button plate.
Canvas Arrow(bool up) {
  Canvas c(48, 48, Rgb(0.3, 0.45, 0.7));
  for (int32_t y = 12; y < 36; ++y) {
    const int32_t row = up ? y - 12 : 35 - y;
    const int32_t half = row / 2;
    c.Rect(24 - half - 1, y, 24 + half + 1, y + 1, Rgb(0.95, 0.95, 1.0));
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(lists) {
  return Frame().Save(root + "/ui_img/list_frame.png", kPng, false) &&
         Cell().Save(root + "/ui_img/list_cell.png", kPng, false) &&
         Track(16, 128).Save(root + "/ui_img/list_track_vert.png", kPng, false) &&
         Track(128, 16).Save(root + "/ui_img/list_track_horz.png", kPng, false) &&
         Knob().Save(root + "/ui_img/list_knob.png", kPng, true) &&
         Arrow(true).Save(root + "/ui_img/list_prev.png", kPng, false) &&
         Arrow(false).Save(root + "/ui_img/list_next.png", kPng, false);
}
