// The language dialog's pictures under ui_img/: a flag for each language of
// the sample content, and a name plaque for each (a rounded bar in the
// flag's main colour) for layouts that show pictures instead of names.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

struct Flag {
  const char* language;
  uint32_t bands[3];  // top to bottom
  uint32_t plaque;
};

const Flag kFlags[] = {
    // A blue field with a white cross and a red cross inside it.
    {"english", {Rgb(0.1, 0.2, 0.55), Rgb(0.1, 0.2, 0.55), Rgb(0.1, 0.2, 0.55)}, Rgb(0.2, 0.3, 0.65)},
    {"german", {Rgb(0.05, 0.05, 0.05), Rgb(0.8, 0.1, 0.1), Rgb(0.95, 0.8, 0.1)}, Rgb(0.75, 0.6, 0.1)},
};

Canvas DrawFlag(const Flag& f) {
  Canvas c(64, 40, 0);
  for (int32_t band = 0; band < 3; ++band) c.Rect(0, band * 40 / 3, 64, (band + 1) * 40 / 3 + 1, f.bands[band]);
  if (std::string(f.language) == "english") {
    c.Rect(26, 0, 38, 40, Rgb(1, 1, 1));
    c.Rect(0, 14, 64, 26, Rgb(1, 1, 1));
    c.Rect(29, 0, 35, 40, Rgb(0.8, 0.1, 0.15));
    c.Rect(0, 17, 64, 23, Rgb(0.8, 0.1, 0.15));
  }
  // A dark rim so a pale flag stands out on the frame.
  for (int32_t x = 0; x < 64; ++x) c.Set(x, 0, Rgb(0.1, 0.1, 0.1)), c.Set(x, 39, Rgb(0.1, 0.1, 0.1));
  for (int32_t y = 0; y < 40; ++y) c.Set(0, y, Rgb(0.1, 0.1, 0.1)), c.Set(63, y, Rgb(0.1, 0.1, 0.1));
  return c;
}

Canvas DrawPlaque(const Flag& f) {
  Canvas c(128, 32, 0);
  c.Fill(0, 0, 128, 32, f.plaque, [](int32_t x, int32_t y) {
    const double dx = std::fmax(0.0, std::fabs(x + 0.5 - 64.0) - 48.0);
    const double dy = std::fabs(y + 0.5 - 16.0);
    return std::hypot(dx, dy) <= 15.5;
  });
  return c;
}

}  // namespace

IMAGEGEN_AREA(dialogs) {
  bool ok = true;
  for (const Flag& f : kFlags) {
    const std::string name = f.language;
    ok = DrawFlag(f).Save(root + "/ui_img/flag_" + name + ".png", kPng, false) &&
         DrawPlaque(f).Save(root + "/ui_img/language_" + name + ".png", kPng, true) && ok;
  }
  return ok;
}
