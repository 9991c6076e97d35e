// The language dialog's pictures under ui_img/: a flag for each language of
// the sample content, and a name plaque for each (a rounded bar in the
// flag's main colour) for layouts that show pictures instead of names.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/flags.h"

using namespace imagegen;

namespace {

struct Flag {
  const char* language;
  uint32_t plaque;
};

const Flag kFlags[] = {
    {"english", Rgb(0.2, 0.3, 0.65)},
    {"german", Rgb(0.75, 0.6, 0.1)},
};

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
    ok = PaintFlag(name, 64, 40).Save(root + "/ui_img/flag_" + name + ".png", kPng, false) &&
         DrawPlaque(f).Save(root + "/ui_img/language_" + name + ".png", kPng, true) && ok;
  }
  return ok;
}
