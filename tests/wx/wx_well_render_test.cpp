// What the board draws on the recording device: the visible cells only, each
// block once per layer however many cells it covers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/wx/wx_block_vis.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::WXTest;

// Checks which blocks the board draws, and in what order, by turning recorded draw calls into
// top-left pixel corners and comparing them with the corners expected of cells. A board must be
// stepped before it is rendered, because blocks draw once per layer until the next tick. The
// recorded calls are cleared just before the render being checked, so nothing older is counted.
// The last test leaves drawing aside and checks that a pointer drag moves the scroll offset.
class WellRenderTest : public WXTest {
 protected:
  // The top-left corners (in pixels) of the 2-D draws since the last clear.
  std::vector<std::pair<int, int>> Corners() const {
    std::vector<std::pair<int, int>> out;
    for (const NullDrawCall& call : graphics->m_Calls) {
      float x = 1e9f, y = 1e9f;
      // Takes the smallest x and y separately, so the result does not depend on the order of a
      // quad's vertices.
      for (const Vertex2D& v : call.m_Vertices2D) x = std::min(x, v.x), y = std::min(y, v.y);
      out.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    return out;
  }
  // Repeats the board's own world-to-screen step, scaled to the test screen of 1000 x 500. With no
  // origin or scroll, cell (4, 2) gives 4 * 64 / 1366 * 1000 = 187 and 2 * 64 / 768 * 500 = 83.
  std::pair<int, int> CellCorner(int32_t x, int32_t y) const {
    const math::Vec2 p = (well->GetCellPosition(x, y) - well->GetScrollOffset()) * well->GetZoom();
    return {static_cast<int>(std::lround(p.x * 1000.0f)), static_cast<int>(std::lround(p.y * 500.0f))};
  }
};

TEST_F(WellRenderTest, OnlyTheVisibleRangeIsDrawnAndEachBlockOncePerLayer) {
  // 1366 / 64 = 21.3 columns and 768 / 64 = 12 rows fit the screen at zoom 1.
  MakeWell(30, 16);
  for (int32_t x = 0; x < 30; ++x) Put("token_red", x, 15);
  Put("big", 4, 2, "back");
  wx::WXBlock* front = Put("big", 8, 2, "front");
  front->m_Visual->m_Layer = 1;
  Put("token_blue", 0, 12);
  const wx::WXWell::CellRange r = well->GetVisibleCellRange();
  EXPECT_EQ(r.m_FirstColumn, 0);
  // The end is one past the last visible column: 21.3 columns fit, so column 21 shows in part. Row
  // 12 starts right on the lower edge and still counts, which is why the blue token there is
  // drawn.
  EXPECT_EQ(r.m_EndColumn, 22);
  EXPECT_EQ(r.m_EndRow, 13);

  Step();
  graphics->m_Calls.clear();
  well->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  const auto corners = Corners();
  ASSERT_EQ(corners.size(), 3u) << "row 15 lies below the screen; the 2x2s draw once each";
  // Row 12 comes before row 2 here because column 0 is walked before column 4.
  EXPECT_EQ(corners[0], CellCorner(0, 12)) << "back pass, column by column";
  EXPECT_EQ(corners[1], CellCorner(4, 2));
  EXPECT_EQ(corners[2], CellCorner(8, 2)) << "front pass";

  graphics->m_Calls.clear();
  well->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty()) << "drawn once per frame until the next tick";
}

TEST_F(WellRenderTest, TheScrollMovesTheRangeAndTheDrawing) {
  well = std::make_unique<wxtest::TestWell>();
  // Set before CreateEmpty, so that the board is created with its scroll; the assertion below
  // confirms it.
  well->m_WithScroll = true;
  well->CreateEmpty(30, 16, 0, wx::WXWell::DefaultCellSize());
  for (int32_t x = 0; x < 30; ++x) Put("token_red", x, 15);
  ASSERT_NE(well->m_Scroll, nullptr);
  // Half a cell further than the corner of (10, 5), so column 10 and row 5 are cut by the edge but
  // must still be in the range.
  well->m_Scroll->SetScrollPos(well->GetCellPosition(10, 5) + well->m_CellSize * 0.5f, true);
  const wx::WXWell::CellRange r = well->GetVisibleCellRange();
  EXPECT_EQ(r.m_FirstColumn, 10);
  EXPECT_EQ(r.m_FirstRow, 5);
  // Held to the board's size: 10.5 + 21.3 would reach past column 30, and 5.5 + 12 past row 16.
  EXPECT_EQ(r.m_EndColumn, 30);
  EXPECT_EQ(r.m_EndRow, 16);
  Step();
  graphics->m_Calls.clear();
  well->Render(well->GetScrollOffset(), well->GetZoom());
  const auto corners = Corners();
  ASSERT_EQ(corners.size(), 20u) << "columns 10 to 29 of row 15";
  EXPECT_EQ(corners.front(), CellCorner(10, 15));
  EXPECT_EQ(corners.back(), CellCorner(29, 15));
}

}  // namespace

namespace {

class ScrollWell : public wxtest::TestWell {
 public:
  void OnUIEvent(int32_t pointerId) override { m_UIEvents.push_back(pointerId); }
  std::vector<int32_t> m_UIEvents;
};

TEST_F(WXTest, APointerDragWithoutABrushPansTheCamera) {
  // The raw pointer is kept to reach m_UIEvents, which the fixture's base-typed well does not
  // offer; well owns the board.
  auto* board = new ScrollWell();
  well.reset(board);
  board->m_WithScroll = true;
  board->CreateEmpty(40, 20, 0, wx::WXWell::DefaultCellSize());
  const math::Vec2 start = well->GetScrollOffset();
  well->MouseButtonPressedEx(0, 0, math::Vec2(0.5f, 0.5f));
  Step();
  // The pointer goes left by 0.2 and up by 0.1 while the view goes the opposite way, right and
  // down, so the board appears to follow the pointer.
  well->MouseMoveEx(0, math::Vec2(0.5f, 0.5f), math::Vec2(0.3f, 0.4f));
  Step();
  EXPECT_GT(well->GetScrollOffset().x, start.x) << "dragged left: the view moves right";
  EXPECT_GT(well->GetScrollOffset().y, start.y);
  // One entry for the whole press and drag, carrying pointer number 0; it is checked before the
  // button is released.
  EXPECT_EQ(board->m_UIEvents, std::vector<int32_t>{0});
  well->MouseButtonReleasedEx(0, 0, math::Vec2(0.3f, 0.4f));
}

}  // namespace
