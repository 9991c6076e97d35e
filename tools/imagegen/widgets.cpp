// The widgets' state pictures (normal, pointer over, pressed, disabled) and a skin frame, under ui_img/.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A button face in one of its states: a vertical gradient between two
// shades with a one-pixel rim; pressed, the face sits one pixel lower.
Canvas ButtonFace(double r, double g, double b, bool pressed) {
  Canvas c(64, 24, 0);
  const int32_t drop = pressed ? 1 : 0;
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const bool rim = x == 0 || x == 63 || y == drop || y == 23;
      if (y < drop) continue;
      const double shade = rim ? 0.45 : 1.0 - 0.3 * (y - drop) / 23.0;
      c.Set(x, y, Rgb(r * shade, g * shade, b * shade));
    }
  }
  return c;
}

// A frame for skinned panels: a light border two pixels wide round a dark face.
Canvas SkinFrame() {
  Canvas c(32, 32, Rgb(0.12, 0.14, 0.2));
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if (x < 2 || y < 2 || x > 29 || y > 29) c.Set(x, y, Rgb(0.8, 0.75, 0.55));
  return c;
}

}  // namespace

IMAGEGEN_AREA(widgets) {
  return ButtonFace(0.25, 0.45, 0.9, false).Save(root + "/ui_img/button_normal.png", kPng, false) &&
         ButtonFace(0.4, 0.65, 1.0, false).Save(root + "/ui_img/button_over.png", kPng, false) &&
         ButtonFace(0.2, 0.35, 0.7, true).Save(root + "/ui_img/button_click.png", kPng, true) &&
         ButtonFace(0.5, 0.5, 0.5, false).Save(root + "/ui_img/button_disabled.png", kPng, false) &&
         SkinFrame().Save(root + "/ui_img/skin_frame.png", kPng, false);
}
