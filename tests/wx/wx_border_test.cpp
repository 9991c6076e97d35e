// The board frame: the pieces each empty cell gets from its neighbours, and
// what one frame draws on the recording device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/wx/wx_border.h"
#include "tests/ui/sprite_test_support.h"

namespace {

// A grid drawn as text: '#' board cells, anything else empty. Cells of 0.1 x 0.2 world units.
class GridController : public wx::BorderController {
 public:
  explicit GridController(std::vector<std::string> rows) : m_Rows(std::move(rows)) {}
  int32_t GetWidth() const override { return static_cast<int32_t>(m_Rows[0].size()); }
  int32_t GetHeight() const override { return static_cast<int32_t>(m_Rows.size()); }
  math::Vec2 GetCellSize() const override { return math::Vec2(0.1f, 0.2f); }
  math::Vec2 GetCellPosition(int32_t x, int32_t y) const override {
    return math::Vec2(0.1f * static_cast<float>(x), 0.2f * static_cast<float>(y));
  }
  std::string GetBorderName() const override { return "wall1"; }
  bool IsBoardCell(int32_t x, int32_t y) const override {
    return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight() && m_Rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
  }
  bool IsBorderCell(int32_t x, int32_t y) const override {
    if (IsBoardCell(x, y)) return false;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if ((dx != 0 || dy != 0) && IsBoardCell(x + dx, y + dy)) return true;
    return false;
  }
  std::vector<std::string> m_Rows;
};

// The names of a cell's pieces in drawing order, joined by spaces; "" for none.
std::string Pieces(const wx::WXBorder& border, int32_t x, int32_t y) {
  const wx::WXBorder::Cell* cell = border.GetCell(x, y);
  if (cell == nullptr || cell->m_Mask == 0) return "";
  std::string out;
  for (int32_t n : cell->m_Pieces) {
    if (n == 0) break;
    out += (out.empty() ? "" : " ") + border.GetPieceName(n);
  }
  return out;
}

const std::vector<std::string> kRing = {".....", ".###.", ".###.", ".###.", "....."};

TEST(WXBorderTest, ARingAroundAThreeByThreeBoardGetsCornersAndSides) {
  wx::WXBorder border(new GridController(kRing));
  border.Rebuild();
  EXPECT_EQ(Pieces(border, 0, 0), "edge_br");
  EXPECT_EQ(Pieces(border, 4, 0), "edge_bl");
  EXPECT_EQ(Pieces(border, 0, 4), "edge_tr");
  EXPECT_EQ(Pieces(border, 4, 4), "edge_tl");
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(Pieces(border, i, 0), "b") << "above, column " << i;
    EXPECT_EQ(Pieces(border, i, 4), "t") << "below, column " << i;
    EXPECT_EQ(Pieces(border, 0, i), "r") << "left, row " << i;
    EXPECT_EQ(Pieces(border, 4, i), "l") << "right, row " << i;
  }
  for (int32_t y = 1; y <= 3; ++y)
    for (int32_t x = 1; x <= 3; ++x) EXPECT_EQ(border.GetCell(x, y)->m_Mask, 0) << x << "," << y;
  EXPECT_EQ(border.GetCell(5, 0), nullptr);
  EXPECT_EQ(border.GetCell(-1, 0), nullptr);
}

TEST(WXBorderTest, AnEnclosedEmptyCellIsClosedAndCornersShowOnlyBesideClearSides) {
  wx::WXBorder border(new GridController({"###", "#.#", "###"}));
  border.Rebuild();
  EXPECT_EQ(Pieces(border, 1, 1), "closed") << "the diagonals lie beside set sides";
  EXPECT_EQ(border.GetCell(1, 1)->m_Mask, 255);

  // A notch open below: its foot sees the board's two lower corners beside clear sides.
  wx::WXBorder notch(new GridController({"###", "#.#", "#.#", "..."}));
  notch.Rebuild();
  EXPECT_EQ(Pieces(notch, 1, 1), "u_b");
  EXPECT_EQ(Pieces(notch, 1, 2), "l r");
  EXPECT_EQ(Pieces(notch, 1, 3), "edge_tl edge_tr");
}

TEST(WXBorderTest, MasksGiveThePiecesInDrawingOrder) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""},
      {2, "t"},
      {10, "corner_tl"},
      {26, "u_b"},
      {88, "u_t"},
      {82, "u_l"},
      {74, "u_r"},
      {66, "t b"},
      {24, "l r"},
      {12, "l edge_tr"},
      {165, "edge_tl edge_tr edge_bl edge_br"},
      {7, "t"},
      {80, "corner_br"},
  };
  for (const auto& [mask, expected] : cases) {
    int32_t pieces[wx::WXBorder::kPiecesPerCell];
    wx::WXBorder::ChoosePieces(static_cast<uint8_t>(mask), pieces);
    std::string got;
    wx::WXBorder names(nullptr);
    for (int32_t n : pieces) {
      if (n == 0) break;
      got += (got.empty() ? "" : " ") + names.GetPieceName(n);
    }
    EXPECT_EQ(got, expected) << "mask " << mask;
  }
}

TEST(WXBorderTest, PieceNamesAndAMissingController) {
  wx::WXBorder border(nullptr);
  EXPECT_EQ(border.GetPieceName(5), "corner_tl");
  EXPECT_EQ(border.GetPieceName(17), "closed");
  EXPECT_EQ(border.GetPieceName(0), "none");
  EXPECT_EQ(border.GetPieceName(18), "none");
  border.Rebuild();
  border.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(border.ComputeMask(0, 0), 0);
}

class BorderRenderTest : public spritetest::SpriteTest {
 protected:
  // Every piece but "t" has a picture of its own in the set "wall1".
  void SetUp() override {
    SpriteTest::SetUp();
    std::string entries;
    wx::WXBorder names(nullptr);
    for (int32_t n = 1; n <= 17; ++n) {
      const std::string name = "wall1_" + names.GetPieceName(n);
      if (name == "wall1_t") continue;
      Solid("borders/" + name + ".png", 16, 16, 0xFF000000u | static_cast<uint32_t>(n));
      entries += "{ Name = \"" + name + "\", ImageFile = \"borders/" + name + ".png\", SpriteC = 1 },\n";
    }
    ASSERT_TRUE(Set().AddSet(Script("borders.lua", entries), true));
  }
  // Top-left corners in pixels of every quad drawn since the last clear, and its draw's filtering.
  struct Quad {
    int x, y, w, h;
    bool linear;
  };
  std::vector<Quad> Quads() const {
    std::vector<Quad> out;
    for (const NullDrawCall& call : graphics->m_Calls) {
      for (size_t i = 0; i + 6 <= call.m_Vertices2D.size(); i += 6) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t k = i; k < i + 6; ++k) {
          const Vertex2D& v = call.m_Vertices2D[k];
          x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        // Vertices sit half a pixel up and left: round halves up.
        out.push_back({static_cast<int>(std::floor(x0 + 0.5f)), static_cast<int>(std::floor(y0 + 0.5f)),
                       static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0)),
                       call.m_LinearFiltering});
      }
    }
    return out;
  }
};

TEST_F(BorderRenderTest, VisiblePiecesWithPicturesAreDrawnAtTheirCellsWithPointFiltering) {
  wx::WXBorder border(new GridController(kRing));
  border.Rebuild();
  graphics->m_Calls.clear();
  graphics->SetLinearFiltering(true, 0);
  // Zoom 2 from (0.1, 0.2): cell (x, y) lies at ((x - 1) * 0.2, (y - 1) * 0.4), 0.2 x 0.4 in size.
  border.Render(math::Vec2(0.1f, 0.2f), 2.0f);
  const std::vector<Quad> quads = Quads();
  // Row 0 starts a cell above the screen, column 0 a cell left of it, and both
  // still show; row 4 starts at 1.2, below it.
  std::vector<std::pair<int, int>> corners;
  for (const Quad& q : quads) {
    corners.emplace_back(q.x, q.y);
    EXPECT_EQ(q.w, 200);
    EXPECT_EQ(q.h, 200);
    EXPECT_FALSE(q.linear);
  }
  const std::vector<std::pair<int, int>> expected = {{-200, -200}, {0, -200},  {200, -200}, {400, -200}, {600, -200},
                                                     {-200, 0},    {600, 0},   {-200, 200}, {600, 200},  {-200, 400},
                                                     {600, 400}};
  EXPECT_EQ(corners, expected);
  EXPECT_TRUE(graphics->IsLinearFiltering()) << "filtering restored";

  graphics->m_Calls.clear();
  border.m_Offset = math::Vec2(0.0f, -0.5f);
  border.Render(math::Vec2(0.1f, 0.2f), 2.0f);
  // Up a screen: rows 3 and 4 show; row 4's "t" pieces have no picture.
  corners.clear();
  for (const Quad& q : Quads()) corners.emplace_back(q.x, q.y);
  EXPECT_EQ(corners, (std::vector<std::pair<int, int>>{{-200, -100}, {600, -100}, {-200, 100}, {600, 100}}));
}

}  // namespace
