// The achievement medals under ui_img/: each a round medal with its own mark,
// in a lit form, a grey form for a locked medal, a dark padlocked form, a
// second-level form with a silver rim and, for three-tier medals, a third
// with a golden one.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

struct Medal {
  const char* name;
  double r, g, b;
  int32_t mark;  // 0 a star, 1 a paw, 2 a key, 3 a gem, 4 a sword, 5 a peak, 6 three dots, 7 a cross
  bool third;
};

constexpr Medal kMedals[] = {
    {"ach_steps", 0.95, 0.7, 0.2, 0, false},
    {"ach_critter", 0.3, 0.75, 0.35, 1, false},
    {"ach_explorer", 0.3, 0.5, 0.95, 2, false},
    {"ach_collector", 0.85, 0.3, 0.75, 3, false},
    {"ach_victory", 0.9, 0.8, 0.15, 0, false},
    {"ach_boss", 0.75, 0.2, 0.2, 4, false},
    {"ach_region", 0.45, 0.4, 0.35, 5, false},
    {"ach_match", 0.2, 0.65, 0.7, 6, true},
    {"ach_combo", 0.6, 0.3, 0.9, 7, false},
};

enum Form { kLit, kGrey, kLocked, kSecond, kThird };

bool InMark(int32_t mark, double dx, double dy) {
  const double r = std::sqrt(dx * dx + dy * dy);
  switch (mark) {
    case 0: {
      const double a = std::atan2(dy, dx);
      return r <= 8.0 + 6.0 * std::cos(5.0 * (a + 1.5707963));
    }
    case 1:  // a pad and three toes
      return std::hypot(dx, dy - 4.0) <= 7.0 || std::hypot(dx - 7.0, dy + 6.0) <= 3.0 ||
             std::hypot(dx, dy + 9.0) <= 3.0 || std::hypot(dx + 7.0, dy + 6.0) <= 3.0;
    case 2:  // a ring and a shaft
      return (r <= 7.0 && r >= 4.0 && dy < 3.0) || (std::fabs(dx) <= 1.5 && dy >= 3.0 && dy <= 13.0) ||
             (dx >= 1.5 && dx <= 5.0 && dy >= 9.0 && dy <= 11.0);
    case 3:  // a diamond
      return std::fabs(dx) + std::fabs(dy) <= 11.0;
    case 4:  // a blade and a guard
      return (std::fabs(dx) <= 2.0 && dy >= -13.0 && dy <= 8.0) || (std::fabs(dx) <= 7.0 && dy >= 4.0 && dy <= 6.0);
    case 5:  // a mountain
      return dy <= 9.0 && std::fabs(dx) <= (dy + 11.0) * 0.6;
    case 6:  // three in a row
      return std::hypot(dx + 9.0, dy) <= 4.0 || std::hypot(dx, dy) <= 4.0 || std::hypot(dx - 9.0, dy) <= 4.0;
    default:  // two crossed bars
      return std::fabs(dx) <= 11.0 && std::fabs(dy) <= 11.0 && (std::fabs(dx - dy) <= 5.0 || std::fabs(dx + dy) <= 5.0);
  }
}

Canvas Draw(const Medal& m, Form form) {
  Canvas c(64, 64, 0);
  double r = m.r, g = m.g, b = m.b;
  if (form == kGrey || form == kLocked) {
    const double v = (r + g + b) / 3.0 * (form == kLocked ? 0.45 : 0.8);
    r = g = b = v;
  }
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > 30.0) continue;
      const bool rim = d > 25.0;
      const double shade = 1.0 - 0.25 * (dy + 30.0) / 60.0;
      if (rim && form == kSecond) c.Set(x, y, Rgb(0.85, 0.87, 0.92));
      else if (rim && form == kThird) c.Set(x, y, Rgb(0.98, 0.8, 0.25));
      else if (rim) c.Set(x, y, Rgb(r * 0.6, g * 0.6, b * 0.6));
      else if (InMark(m.mark, dx, dy)) c.Set(x, y, Rgb(1.0, 1.0, 0.95));
      else c.Set(x, y, Rgb(r * shade, g * shade, b * shade));
    }
  }
  if (form == kLocked) {
    // A padlock over the lower half: a body and a shackle.
    c.Rect(22, 34, 42, 50, Rgb(0.2, 0.2, 0.22));
    for (int32_t y = 24; y < 35; ++y)
      for (int32_t x = 24; x < 40; ++x) {
        const double d = std::hypot(x + 0.5 - 32.0, y + 0.5 - 34.0);
        if (d <= 8.0 && d >= 5.0) c.Set(x, y, Rgb(0.2, 0.2, 0.22));
      }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(achievements) {
  bool ok = true;
  for (const Medal& m : kMedals) {
    const std::string base = root + "/ui_img/" + m.name;
    ok = Draw(m, kLit).Save(base + ".png", kPng, true) && Draw(m, kLit).Save(base + "_on.png", kPng, true) &&
         Draw(m, kGrey).Save(base + "_off.png", kPng, true) &&
         Draw(m, kLocked).Save(base + "_locked.png", kPng, true) &&
         Draw(m, kSecond).Save(base + "_2.png", kPng, true) &&
         Draw(m, kSecond).Save(base + "_2_on.png", kPng, true) && ok;
    if (m.third) {
      ok = Draw(m, kThird).Save(base + "_3.png", kPng, true) && Draw(m, kThird).Save(base + "_3_on.png", kPng, true) && ok;
    }
  }
  return ok;
}
