// The bitmap font's glyph sheet and its alternate colouring, under fonts/.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// The bitmap font's glyph sheet: the digits 1 to 9 as seven-segment figures
// and the 0 as an oval, each 10 x 14 in a cell 12 wide, on clear ground; the
// alternate sheet in red.
Canvas Digits(uint32_t colour) {
  // Segments a..g of each digit, one bit each.
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  Canvas c(128, 16, 0);
  for (int32_t d = 0; d < 10; ++d) {
    const int32_t x = d * 12, s = kSegments[d];
    // A zero of four straight segments is a closed box, the very look of a
    // missing glyph: it is an oval instead.
    if (d == 0) {
      c.Ring(x, 0, x + 10, 14, 2.0, colour);
      continue;
    }
    if (s & 0x01) c.Rect(x + 1, 0, x + 9, 2, colour);
    if (s & 0x02) c.Rect(x + 8, 1, x + 10, 7, colour);
    if (s & 0x04) c.Rect(x + 8, 7, x + 10, 13, colour);
    if (s & 0x08) c.Rect(x + 1, 12, x + 9, 14, colour);
    if (s & 0x10) c.Rect(x, 7, x + 2, 13, colour);
    if (s & 0x20) c.Rect(x, 1, x + 2, 7, colour);
    if (s & 0x40) c.Rect(x + 1, 6, x + 9, 8, colour);
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(fonts) {
  return Digits(0xFFFFFFFFu).Save(root + "/fonts/digits.png", kPng, true) &&
         Digits(0xFFE03020u).Save(root + "/fonts/digits_alt.png", kPng, true);
}
