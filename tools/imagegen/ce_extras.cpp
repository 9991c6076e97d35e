// The collector's edition's extras: wallpapers in both screen shapes with
// their thumbnails and previews, concept-art sketches, the ten avatars and
// the soundtrack player's buttons. Each picture is a soft gradient with a
// few rings, its hue telling the pictures apart.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// The hue is an angle in radians, not a fraction: the offsets 2.1 and 4.2 set the channels about a
// third of a turn apart. Red and green fade down the picture while blue grows.
Canvas Scene(uint32_t w, uint32_t h, double hue) {
  Canvas c(w, h, 0);
  const double cx = w * 0.5, cy = h * 0.55;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const double t = double(y) / h;
      // Both axes are divided by half the height, so the rings stay round in any screen shape and
      // scale with the picture. They repeat about every 0.7 of that unit, or 84 pixels at a height
      // of 240.
      const double d = std::hypot(x - cx, y - cy) / (h * 0.5);
      const double ring = 0.5 + 0.5 * std::cos(d * 9.0);
      const double r = 0.25 + 0.5 * std::fabs(std::sin(hue)) * (1.0 - t) + 0.15 * ring;
      const double g = 0.2 + 0.5 * std::fabs(std::sin(hue + 2.1)) * (1.0 - t) + 0.1 * ring;
      const double b = 0.3 + 0.5 * std::fabs(std::sin(hue + 4.2)) * t + 0.1 * ring;
      c.Set(int32_t(x), int32_t(y), Rgb(std::fmin(r, 1.0), std::fmin(g, 1.0), std::fmin(b, 1.0)));
    }
  }
  return c;
}

Canvas Button(bool stop, bool on) {
  Canvas c(32, 32, 0);
  const uint32_t fill = on ? Rgb(1.0, 0.85, 0.35) : Rgb(0.75, 0.75, 0.8);
  c.Fill(0, 0, 32, 32, Rgb(0.2, 0.2, 0.3, 200), [](int32_t x, int32_t y) { return std::hypot(x - 15.5, y - 15.5) <= 15.5; });
  if (stop) {
    c.Rect(10, 10, 22, 22, fill);
  } else {
    // A triangle pointing right, tested in offsets from the box corner. Multiplying before the
    // integer division keeps the slope: row 0 is one texel wide, rows 7 and 8 reach x = 7 * 13 / 8
    // = 11, and row 15 is back to one.
    c.Fill(11, 8, 24, 24, fill, [](int32_t x, int32_t y) { return x <= (y < 8 ? y : 15 - y) * 13 / 8; });
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(ce_extras) {
  bool ok = true;
  for (int32_t i = 1; i <= 3 && ok; ++i) {
    const std::string base = root + "/ce_extras/wallpaper0" + std::to_string(i);
    // One hue for the four sizes, so the icon and preview match their wallpaper.
    const double hue = 0.7 * i;
    ok = Scene(320, 240, hue).Save(base + "_4x3.jpg", kJpg, false) &&
         Scene(384, 216, hue).Save(base + "_16x9.jpg", kJpg, false) &&
         Scene(96, 54, hue).Save(base + "_icon.png", kPng, false) &&
         Scene(480, 270, hue).Save(base + "_preview.jpg", kJpg, false);
  }
  for (int32_t i = 1; i <= 3 && ok; ++i) {
    const std::string base = root + "/ce_extras/concept0" + std::to_string(i);
    const double hue = 2.9 + 0.5 * i;
    ok = Scene(96, 72, hue).Save(base + "_icon.png", kPng, false) &&
         Scene(400, 300, hue).Save(base + "_preview.jpg", kJpg, false);
  }
  for (int32_t i = 1; i <= 10 && ok; ++i) {
    // Pads to two digits: 9 becomes "09", 10 stays as it is.
    const std::string name = std::string("/ce_avatars/bm_avatar") + (i < 10 ? "0" : "") + std::to_string(i) + ".jpg";
    ok = Scene(64, 64, 0.45 * i).Save(root + name, kJpg, false);
  }
  for (const bool stop : {false, true}) {
    const std::string base = root + "/ce_extras/btn_music_" + (stop ? "stop" : "play");
    // Testing ok first skips the remaining buttons after a failure, as this loop has no stop
    // condition of its own.
    ok = ok && Button(stop, false).Save(base + "_off.png", kPng, true) && Button(stop, true).Save(base + "_on.png", kPng, true);
  }
  return ok && Scene(32, 32, 1.0).Save(root + "/ce_extras/track_off.png", kPng, false) &&
         Scene(32, 32, 2.0).Save(root + "/ce_extras/track_on.png", kPng, false) &&
         Scene(64, 16, 3.0).Save(root + "/ce_extras/slider_bg.png", kPng, false);
}
