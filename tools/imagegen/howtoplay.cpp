// The how-to-play pages' pictures, under ui_img/how_to_play/, one a page on a
// pale board: two tokens trading places, a line of four leaving a special
// token, the goal flag at the end of a path, a spell orb with its sparks, and
// three stars.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;

struct Colour {
  double r, g, b;
};
constexpr Colour kRed{0.9, 0.25, 0.2};
constexpr Colour kGreen{0.3, 0.8, 0.3};
constexpr Colour kBlue{0.25, 0.45, 0.95};
constexpr Colour kGold{1.0, 0.8, 0.2};
constexpr Colour kViolet{0.65, 0.35, 0.9};

Canvas Board() {
  Canvas c(kWidth, kHeight, Rgb(0.93, 0.88, 0.74));
  // A dark frame, and a faint grid of cells 32 across.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      if (x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4) c.Set(x, y, Rgb(0.35, 0.25, 0.15));
      else if (x % 32 == 0 || y % 32 == 0) c.Set(x, y, Rgb(0.85, 0.8, 0.66));
    }
  return c;
}

void Disc(Canvas& c, double cx, double cy, double radius, const Colour& k) {
  for (int32_t y = static_cast<int32_t>(cy - radius) - 1; y <= static_cast<int32_t>(cy + radius) + 1; ++y)
    for (int32_t x = static_cast<int32_t>(cx - radius) - 1; x <= static_cast<int32_t>(cx + radius) + 1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > radius) continue;
      const double shade = d > radius - 2.5 ? 0.55 : 1.0;
      c.Set(x, y, Rgb(k.r * shade, k.g * shade, k.b * shade));
    }
}

// A four-pointed star blended over what is there.
void Star(Canvas& c, double cx, double cy, double radius, const Colour& k) {
  for (int32_t y = static_cast<int32_t>(cy - radius); y <= static_cast<int32_t>(cy + radius); ++y)
    for (int32_t x = static_cast<int32_t>(cx - radius); x <= static_cast<int32_t>(cx + radius); ++x) {
      const double a = StarAlpha(x + 0.5 - cx, y + 0.5 - cy, radius);
      if (a <= 0.0 || x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const uint32_t under = c.m_Texels[size_t(y) * kWidth + size_t(x)];
      const auto mix = [a, under](uint32_t shift, double top) {
        return (1.0 - a) * (((under >> shift) & 0xFF) / 255.0) + a * top;
      };
      c.Set(x, y, Rgb(mix(16, k.r), mix(8, k.g), mix(0, k.b)));
    }
}

// A thick horizontal or vertical bar, for arrows and paths.
void Bar(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) { c.Rect(x0, y0, x1, y1, colour); }

Canvas Swap() {
  Canvas c = Board();
  const Colour row[] = {kRed, kRed, kBlue, kRed, kGreen};
  for (int32_t i = 0; i < 5; ++i) Disc(c, 48 + i * 40, 110, 15, row[i]);
  // The arrow over the two tokens that trade places.
  const uint32_t ink = Rgb(0.2, 0.15, 0.1);
  Bar(c, 132, 70, 172, 74, ink);
  for (int32_t k = 0; k < 8; ++k) {
    Bar(c, 124 + k, 72 - k, 125 + k, 73 + k, ink);
    Bar(c, 179 - k, 72 - k, 180 - k, 73 + k, ink);
  }
  return c;
}

Canvas LineOfFour() {
  Canvas c = Board();
  for (int32_t i = 0; i < 4; ++i) Disc(c, 40 + i * 34, 96, 14, kGreen);
  // The special token it leaves behind.
  Disc(c, 212, 96, 20, kGreen);
  Star(c, 212, 96, 18, Colour{1.0, 1.0, 1.0});
  return c;
}

Canvas Goal() {
  Canvas c = Board();
  // A path of stones to a flag.
  for (int32_t i = 0; i < 5; ++i) Disc(c, 30 + i * 34, 150 - i * 16, 8, Colour{0.6, 0.55, 0.5});
  Bar(c, 200, 40, 205, 150, Rgb(0.35, 0.25, 0.15));
  // A pennant pointing away from the pole.
  c.Fill(205, 40, 245, 71, Rgb(kRed.r, kRed.g, kRed.b),
         [](int32_t x, int32_t y) { return y * 40 >= x * 15 && (30 - y) * 40 >= x * 15; });
  return c;
}

Canvas Spell() {
  Canvas c = Board();
  Disc(c, 128, 100, 34, kViolet);
  Star(c, 118, 88, 14, Colour{1.0, 1.0, 1.0});
  const double sparks[][2] = {{60, 50}, {196, 54}, {70, 150}, {190, 150}, {128, 30}};
  for (const auto& s : sparks) Star(c, s[0], s[1], 12, kGold);
  return c;
}

Canvas Stars() {
  Canvas c = Board();
  for (int32_t i = 0; i < 3; ++i) {
    Disc(c, 64 + i * 64, 96, 26, Colour{0.55, 0.4, 0.15});
    Star(c, 64 + i * 64, 96, 30, kGold);
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(howtoplay) {
  const std::string folder = root + "/ui_img/how_to_play/how_to_play_img_";
  return Swap().Save(folder + "1.png", kPng, false) && LineOfFour().Save(folder + "2.png", kPng, false) &&
         Goal().Save(folder + "3.png", kPng, false) && Spell().Save(folder + "4.png", kPng, false) &&
         Stars().Save(folder + "5.png", kPng, false);
}
