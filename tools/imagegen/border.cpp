// The board frame "wall1": seventeen 64-pixel pieces, each the stone strips
// an empty cell shows toward its board neighbours. A side piece runs along
// that side of the cell; an edge piece is the small block in the corner
// toward a diagonal neighbour.
#include <cstdint>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kSize = 64;
constexpr int32_t kWall = 14;

enum Side : uint32_t { kTop = 1, kLeft = 2, kRight = 4, kBottom = 8 };
enum Corner : uint32_t { kTopLeft = 16, kTopRight = 32, kBottomLeft = 64, kBottomRight = 128 };

struct Piece {
  const char* name;
  uint32_t parts;
};

// The pieces by their names in the set; the sides face the board.
constexpr Piece kPieces[] = {
    {"l", kLeft},
    {"r", kRight},
    {"t", kTop},
    {"b", kBottom},
    {"corner_tl", kTop | kLeft},
    {"corner_tr", kTop | kRight},
    {"corner_bl", kBottom | kLeft},
    {"corner_br", kBottom | kRight},
    {"u_l", kTop | kBottom | kRight},
    {"u_r", kTop | kBottom | kLeft},
    {"u_t", kLeft | kRight | kBottom},
    {"u_b", kLeft | kRight | kTop},
    {"edge_tl", kTopLeft},
    {"edge_tr", kTopRight},
    {"edge_bl", kBottomLeft},
    {"edge_br", kBottomRight},
    {"closed", kTop | kLeft | kRight | kBottom},
};

bool InWall(uint32_t parts, int32_t x, int32_t y) {
  const bool top = y < kWall, left = x < kWall, right = x >= kSize - kWall, bottom = y >= kSize - kWall;
  return ((parts & kTop) && top) || ((parts & kLeft) && left) || ((parts & kRight) && right) ||
         ((parts & kBottom) && bottom) || ((parts & kTopLeft) && top && left) ||
         ((parts & kTopRight) && top && right) || ((parts & kBottomLeft) && bottom && left) ||
         ((parts & kBottomRight) && bottom && right);
}

// Grey-brown stone in courses of bricks, the mortar darker; clear elsewhere.
Canvas Wall(uint32_t parts) {
  Canvas c(kSize, kSize, 0);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      if (!InWall(parts, x, y)) continue;
      const int32_t course = y / 8, shift = (course % 2) * 8;
      const bool mortar = y % 8 == 7 || (x + shift) % 16 == 15;
      const double grain = ((x * 5 + y * 11) % 7) / 70.0;
      const double m = mortar ? 0.45 : 0.8 - grain;
      c.Set(x, y, Rgb(0.72 * m, 0.64 * m, 0.52 * m));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(border) {
  for (const Piece& piece : kPieces)
    if (!Wall(piece.parts).Save(root + "/borders/wall1_" + piece.name + ".png", kPng, true)) return false;
  return true;
}
