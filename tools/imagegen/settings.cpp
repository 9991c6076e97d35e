// The settings screens' pictures under settings/: a small flag-like icon of
// three bands for each language of the language screen, the star of the
// expert levels' rows, and the marks of the traveller slots (the chosen
// one's frame and the new traveller's plus).
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

struct Flag {
  const char* language;
  uint32_t bands[3];
  bool vertical;
};

// Colours of our own choosing: one look a language, no real flag.
const Flag kFlags[] = {
    {"portuguese", {0xFF2E7D32u, 0xFFC62828u, 0xFFC62828u}, true},
    {"dutch", {0xFFB71C1Cu, 0xFFFAFAFAu, 0xFF1565C0u}, false},
    {"english", {0xFF1A237Eu, 0xFFFAFAFAu, 0xFFB71C1Cu}, false},
    {"french", {0xFF1565C0u, 0xFFFAFAFAu, 0xFFD32F2Fu}, true},
    {"german", {0xFF212121u, 0xFFC62828u, 0xFFFFC107u}, false},
    {"italian", {0xFF388E3Cu, 0xFFFAFAFAu, 0xFFD32F2Fu}, true},
    {"spanish", {0xFFC62828u, 0xFFFFD54Fu, 0xFFC62828u}, false},
    {"brazilian_portuguese", {0xFF2E7D32u, 0xFFFDD835u, 0xFF2E7D32u}, false},
    {"tagalog", {0xFF1565C0u, 0xFFFAFAFAu, 0xFFC62828u}, false},
    {"bisaya", {0xFF0D47A1u, 0xFFFFEB3Bu, 0xFFC62828u}, true},
    {"thai", {0xFFC62828u, 0xFF283593u, 0xFFC62828u}, false},
    {"indonesian", {0xFFD32F2Fu, 0xFFD32F2Fu, 0xFFFAFAFAu}, false},
    {"malay", {0xFF1A237Eu, 0xFFFFD600u, 0xFFC62828u}, false},
    {"vietnamese", {0xFFD32F2Fu, 0xFFFFEB3Bu, 0xFFD32F2Fu}, false},
    {"chinese_simplified", {0xFFD32F2Fu, 0xFFFFD600u, 0xFFD32F2Fu}, true},
    {"chinese_traditional", {0xFF1565C0u, 0xFFD32F2Fu, 0xFFD32F2Fu}, false},
    {"japanese", {0xFFFAFAFAu, 0xFFD32F2Fu, 0xFFFAFAFAu}, true},
    {"korean", {0xFFFAFAFAu, 0xFF1565C0u, 0xFFFAFAFAu}, false},
};

Canvas FlagIcon(const Flag& flag) {
  constexpr int32_t kW = 48, kH = 32;
  Canvas c(kW, kH, 0xFF404040u);
  for (int32_t y = 1; y < kH - 1; ++y) {
    for (int32_t x = 1; x < kW - 1; ++x) {
      const int32_t band = flag.vertical ? (x - 1) * 3 / (kW - 2) : (y - 1) * 3 / (kH - 2);
      c.Set(x, y, flag.bands[band]);
    }
  }
  return c;
}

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
  for (const Flag& flag : kFlags) {
    if (!FlagIcon(flag).Save(root + "/settings/lang_" + flag.language + ".png", kPng, false)) return false;
  }
  return Star().Save(root + "/settings/star.png", kPng, true) &&
         SlotFrame(0.95, 0.8, 0.3).Save(root + "/settings/slot_selected.png", kPng, true) &&
         SlotFrame(0.5, 0.5, 0.55).Save(root + "/settings/slot_deselected.png", kPng, true) &&
         Plus().Save(root + "/settings/slot_new.png", kPng, true);
}
