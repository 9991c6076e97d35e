// The board frame "wall2": seventeen 64-pixel pieces of dark slate, thinner
// than "wall1" and rounded where two sides meet. Each piece is drawn from the
// neighbours that are board: a side neighbour gives a band along that side,
// a diagonal neighbour alone a quarter disc in that corner. The slate is
// lightest where it meets the board.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kSize = 64;
constexpr double kBand = 11.0;

struct Towards {
  bool top, left, right, bottom, topLeft, topRight, bottomLeft, bottomRight;
};

struct Piece {
  const char* name;
  Towards board;
};

constexpr Piece kPieces[] = {
    {"l", {false, true, false, false, false, false, false, false}},
    {"r", {false, false, true, false, false, false, false, false}},
    {"t", {true, false, false, false, false, false, false, false}},
    {"b", {false, false, false, true, false, false, false, false}},
    {"corner_tl", {true, true, false, false, false, false, false, false}},
    {"corner_tr", {true, false, true, false, false, false, false, false}},
    {"corner_bl", {false, true, false, true, false, false, false, false}},
    {"corner_br", {false, false, true, true, false, false, false, false}},
    {"u_l", {true, false, true, true, false, false, false, false}},
    {"u_r", {true, true, false, true, false, false, false, false}},
    {"u_t", {false, true, true, true, false, false, false, false}},
    {"u_b", {true, true, true, false, false, false, false, false}},
    {"edge_tl", {false, false, false, false, true, false, false, false}},
    {"edge_tr", {false, false, false, false, false, true, false, false}},
    {"edge_bl", {false, false, false, false, false, false, true, false}},
    {"edge_br", {false, false, false, false, false, false, false, true}},
    {"closed", {true, true, true, true, false, false, false, false}},
};

// How far the pixel centre lies from the nearest board edge or corner the
// piece faces; a large value where it faces none.
double DistanceToBoard(const Towards& t, double x, double y) {
  const double far = 1e9, s = static_cast<double>(kSize);
  double d = far;
  if (t.top) d = std::min(d, y);
  if (t.left) d = std::min(d, x);
  if (t.right) d = std::min(d, s - x);
  if (t.bottom) d = std::min(d, s - y);
  if (t.topLeft) d = std::min(d, std::hypot(x, y));
  if (t.topRight) d = std::min(d, std::hypot(s - x, y));
  if (t.bottomLeft) d = std::min(d, std::hypot(x, s - y));
  if (t.bottomRight) d = std::min(d, std::hypot(s - x, s - y));
  return d;
}

Canvas Slate(const Towards& board) {
  Canvas c(kSize, kSize, 0);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      const double d = DistanceToBoard(board, x + 0.5, y + 0.5);
      if (d >= kBand) continue;
      // Lighter toward the board, with faint diagonal layering in the stone.
      const double light = 0.55 + 0.35 * (1.0 - d / kBand);
      const double layer = ((x + 2 * y) % 9 < 2) ? 0.85 : 1.0;
      const double m = light * layer;
      // A soft outer rim rather than a hard cut.
      const uint32_t alpha = d > kBand - 1.5 ? 160u : 255u;
      c.Set(x, y, Rgb(0.36 * m, 0.42 * m, 0.52 * m, alpha));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(border2) {
  for (const Piece& piece : kPieces)
    if (!Slate(piece.board).Save(root + "/borders/wall2_" + piece.name + ".png", kPng, true)) return false;
  return true;
}
