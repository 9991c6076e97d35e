// The pointers: ".cur" and ".ani" files and the software cursor's pictures.
#include <cmath>

#include "tools/cursorwrite/cursor_writer.h"
#include "tools/imagegen/canvas.h"

namespace imagegen {

namespace {

// A shape of a 16-unit design, white with a black rim, from its inside test.
template <typename Inside>
Canvas RimmedShape(uint32_t scale, Inside inside) {
  const int32_t side = int32_t(16 * scale);
  Canvas c{static_cast<uint32_t>(side), static_cast<uint32_t>(side), 0};
  auto at = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < side && y < side && inside((x + 0.5) / scale, (y + 0.5) / scale);
  };
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      if (!at(x, y)) continue;
      const bool rim = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
      c.Set(x, y, rim ? Rgb(0, 0, 0) : Rgb(1, 1, 1));
    }
  return c;
}

// An arrow pointing up and left from its tip at (0, 0), white with a black
// rim, scale pixels per unit of a 16-unit design.
Canvas ArrowPointer(uint32_t scale) {
  return RimmedShape(scale, [](double u, double v) {
    // The head is a wedge down to v = 11; the tail a slanted bar below it.
    const bool head = v < 11.5 && u < v * 0.62 + 0.6;
    const bool tail = v >= 8.0 && v < 15.0 && u > (v - 8.0) * 0.45 + 3.2 && u < (v - 8.0) * 0.45 + 5.6;
    return head || tail;
  });
}

// A ring for the busy pointer, its lit quarter turned by step of four.
Canvas BusyRing(uint32_t scale, int step) {
  const int32_t side = int32_t(16 * scale);
  Canvas c{static_cast<uint32_t>(side), static_cast<uint32_t>(side), 0};
  const double mid = side / 2.0, outer = side * 0.45, inner = side * 0.28;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const double dx = x + 0.5 - mid, dy = y + 0.5 - mid, d = std::hypot(dx, dy);
      if (d < inner || d > outer) continue;
      const int quarter = (static_cast<int>(std::floor((std::atan2(dy, dx) + M_PI) / (M_PI / 2))) % 4 + 4) % 4;
      c.Set(x, y, quarter == step ? Rgb(1.0, 0.85, 0.2) : Rgb(0.25, 0.3, 0.55));
    }
  return c;
}

// A double-headed arrow across the middle: the board's swap pointer.
bool SwapArrow(double u, double v) {
  const double du = std::fabs(u - 8.0), dv = std::fabs(v - 8.0);
  return (du < 4.0 && dv < 1.3) || (du >= 4.0 && du < 7.5 && dv < 7.5 - du);
}

// Four arrow heads around a cross: the board's pan pointer.
bool PanCross(double u, double v) {
  const double du = std::fabs(u - 8.0), dv = std::fabs(v - 8.0);
  const auto arm = [](double along, double across) {
    return (along < 4.5 && across < 1.1) || (along >= 4.5 && along < 7.5 && across < 7.5 - along);
  };
  return arm(du, dv) || arm(dv, du);
}

std::vector<uint8_t> Still(const Canvas& c, uint16_t hotX, uint16_t hotY) {
  return cursorwrite::StillCursor(c.m_Width, c.m_Height, c.m_Texels, hotX, hotY);
}

// The four steps of the busy ring, a tenth of a second each (sixtieths).
std::vector<uint8_t> Busy(uint32_t scale) {
  std::vector<std::vector<uint8_t>> frames;
  for (int step = 0; step < 4; ++step) frames.push_back(Still(BusyRing(scale, step), uint16_t(8 * scale), uint16_t(8 * scale)));
  return cursorwrite::AnimatedCursor(frames, {6, 6, 6, 6}, {0, 1, 2, 3});
}

}  // namespace

// arrow.cur and its large variant; busy.ani and its large variant; the
// pictures of the software cursor; "point", which has a picture only; and the
// board's three pointers.
bool WriteCursors(const std::string& folder) {
  return WriteBytes(folder + "/arrow.cur", Still(ArrowPointer(2), 0, 0)) &&
         WriteBytes(folder + "/pointer.cur", Still(ArrowPointer(2), 0, 0)) &&
         WriteBytes(folder + "/pointer_swap.cur", Still(RimmedShape(2, SwapArrow), 16, 16)) &&
         WriteBytes(folder + "/pointer_pan.cur", Still(RimmedShape(2, PanCross), 16, 16)) &&
         WriteBytes(folder + "/arrow_xl.cur", Still(ArrowPointer(4), 0, 0)) &&
         WriteBytes(folder + "/busy.ani", Busy(2)) && WriteBytes(folder + "/busy_xl.ani", Busy(4)) &&
         ArrowPointer(2).Save(folder + "/arrow.png", kPng, true) &&
         BusyRing(2, 0).Save(folder + "/busy.png", kPng, true) &&
         ArrowPointer(3).Save(folder + "/point.png", kPng, true);
}

}  // namespace imagegen
