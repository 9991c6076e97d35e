// The settings screens' pictures under settings/: the flag of each language
// of the language screen, the star of the
// expert levels' rows, and the marks of the traveller slots (the chosen
// one's frame and the new traveller's plus).
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/flags.h"

using namespace imagegen;

namespace {

// The languages of the language screen, each shown by its flag.
const char* const kLanguages[] = {
    "portuguese", "dutch",      "english", "french",   "german",  "italian",  "spanish",
    "brazilian_portuguese",     "tagalog", "bisaya",   "thai",    "indonesian", "malay",
    "vietnamese", "chinese_simplified",    "chinese_traditional", "japanese", "korean",
};

Canvas Star() {
  constexpr int32_t kSide = 32;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double dx = x - 15.5, dy = y - 15.5;
      const double a = std::atan2(dy, dx);
      const double r = std::hypot(dx, dy);
      if (r <= 9.0 + 5.5 * std::cos(5.0 * (a + 1.5707963))) c.Set(x, y, Rgb(0.98, 0.8, 0.15));
    }
  }
  return c;
}

// A rounded frame, bright for the chosen traveller.
Canvas SlotFrame(double r, double g, double b) {
  constexpr int32_t kW = 64, kH = 32;
  Canvas c(kW, kH, 0);
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      const bool rim = x < 3 || y < 3 || x >= kW - 3 || y >= kH - 3;
      c.Set(x, y, rim ? Rgb(r, g, b) : Rgb(r * 0.3, g * 0.3, b * 0.3, 160));
    }
  }
  return c;
}

Canvas Plus() {
  constexpr int32_t kSide = 32;
  Canvas c(kSide, kSide, 0);
  c.Rect(13, 4, 19, 28, Rgb(0.4, 0.85, 0.4));
  c.Rect(4, 13, 28, 19, Rgb(0.4, 0.85, 0.4));
  return c;
}

}  // namespace

IMAGEGEN_AREA(settings) {
  // Twice the size they are shown at, so the screen's filtering smooths them.
  for (const char* language : kLanguages) {
    if (!PaintFlag(language, 96, 64).Save(root + "/settings/lang_" + language + ".png", kPng, false)) return false;
  }
  return Star().Save(root + "/settings/star.png", kPng, true) &&
         SlotFrame(0.95, 0.8, 0.3).Save(root + "/settings/slot_selected.png", kPng, true) &&
         SlotFrame(0.5, 0.5, 0.55).Save(root + "/settings/slot_deselected.png", kPng, true) &&
         Plus().Save(root + "/settings/slot_new.png", kPng, true);
}
