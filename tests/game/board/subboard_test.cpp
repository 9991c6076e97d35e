// Sub-boards: cutting a piece of the board out, sliding it on the move clock
// with its looping sound, setting it down over what stood there, and its saved
// table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/level_sound.h"
#include "demos/bms/board/subwell.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/frame_timer.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

// Globals, because the player callbacks capture nothing. They keep their values from test to test,
// so SetUp resets both.
std::vector<std::string> g_Sounds;
bool g_Playing = true;

class SubWellTest : public tiletest::TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    g_Sounds.clear();
    g_Playing = true;
    // The handle is the count of sounds so far, so the first is 1 and 0 is never returned. The
    // second callback ignores the handle and answers g_Playing for every sound.
    KL3LevelSound::SetPlayer([](const std::string& name, float) -> uint32_t {
      g_Sounds.push_back(name);
      return static_cast<uint32_t>(g_Sounds.size());
    }, [](uint32_t) { return g_Playing; });
    MakeBoard(10, 12);
  }
  void TearDown() override {
    // The sub-board was built on the board's pointer, so it goes before the base TearDown destroys
    // the board.
    sub.reset();
    KL3LevelSound::SetPlayer(nullptr, nullptr);
    TilesTest::TearDown();
  }
  int Played(const std::string& name) const {
    int n = 0;
    for (const std::string& s : g_Sounds) n += s == name ? 1 : 0;
    return n;
  }
  // Loads the sample table from the test data.
  bool LoadSample(KL3SubWell& into, const std::string& path = KL3_SOURCE_DIR "/tests/game/data/subwell.lua") {
    // The Lua state is destroyed before the return, so the sub-board must not need the table after
    // Load. The result tells only whether the script ran.
    LuaPlus::LuaState* state = script::ScriptHelper::CreateState(true);
    const bool ran = script::ScriptHelper::DoFile(state, path);
    if (ran) into.Load(script::ScriptHelper::GetGlobalTable(state, "SubWell"));
    LuaPlus::LuaState::Destroy(state);
    return ran;
  }
  std::string SaveText(const KL3SubWell& from, const std::string& name) {
    const std::string path = m_Dir / name;
    {
      // The inner scope ends the writer before the file is read back.
      script::WriteLua writer;
      EXPECT_TRUE(writer.Open(path));
      writer.BeginTable("SubWell");
      from.Save(writer);
      writer.EndTable(false);
    }
    return testutil::TempDir::Read(path);
  }
  void RunPlacements() {
    // Moves the frame clock on by a second so that delayed placements fall due without stepping
    // the board.
    util::FrameTimer::Instance().m_TotalTime += 1.0f;
    board->ProcessPendingPlacements();
  }

  std::unique_ptr<KL3SubWell> sub;
};

TEST_F(SubWellTest, MoveFromTwoThreeToFiveSevenTakesTwoSecondsAndWaitsForSetDownWhenAsked) {
  sub = std::make_unique<KL3SubWell>(board.get());
  ASSERT_TRUE(LoadSample(*sub));
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Waiting);
  // With this left on, the tick after arrival would set the piece down, as the next test shows.
  sub->m_ApplyOnArrival = false;
  sub->StartMove();
  // From (2,3) to (5,7) is 3 cells across and 4 down, so the straight distance is 5 and 5 * 0.4 =
  // 2 seconds.
  EXPECT_FLOAT_EQ(sub->GetMoveTime(), 2.0f) << "5 cells at 0.4 s a cell";
  EXPECT_EQ(Played("mw_begin"), 1);

  const math::Vec2 from = board->GetCellPosition(2, 3);
  const math::Vec2 to = board->GetCellPosition(5, 7);
  sub->Tick(1.0f);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Moving);
  EXPECT_NEAR(sub->GetPosition().x, (from.x + to.x) * 0.5f, 1e-5f);
  EXPECT_NEAR(sub->GetPosition().y, (from.y + to.y) * 0.5f, 1e-5f);
  // The ticks add up to 1.99 and then 2.01 seconds, one on each side of the arrival time, so
  // rounding at exactly 2 does not matter.
  sub->Tick(0.99f);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Moving);
  sub->Tick(0.02f);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Arrived);
  for (int i = 0; i < 5; ++i) sub->Tick(0.1f);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Arrived) << "without apply-on-arrival it waits";
  EXPECT_EQ(Played("mw_end"), 0);
  sub->SetDown(5, 7);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::SetDown);
  EXPECT_EQ(Played("mw_end"), 1);
}

TEST_F(SubWellTest, MoveSoundLoopsWhileMovingAndArrivalSetsDownOnItsOwn) {
  sub = std::make_unique<KL3SubWell>(board.get());
  ASSERT_TRUE(LoadSample(*sub));
  sub->StartMove();
  sub->Tick(0.5f);
  EXPECT_EQ(Played("mw_begin"), 1) << "still playing";
  // From here each tick finds the sound ended and starts it again: one start from StartMove and
  // two from the ticks make three.
  g_Playing = false;
  sub->Tick(0.5f);
  sub->Tick(0.5f);
  EXPECT_EQ(Played("mw_begin"), 3) << "started again each time it ended";
  // 0.5 * 3 + 0.6 = 2.1 seconds, past the 2 the move takes. This tick only arrives; the set-down
  // comes with the next one.
  sub->Tick(0.6f);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Arrived);
  sub->Tick(0.01f);
  EXPECT_EQ(sub->GetState(), KL3SubWell::eState::SetDown);
  EXPECT_EQ(Played("mw_end"), 1);
  // Piece cells land at the destination plus their own offset: (0,0) on (5,7), (0,1) on (5,8) and
  // the hole at (2,0) on (7,7).
  EXPECT_EQ(board->m_Tiles.GetTile(5, 7)->m_Layer, 1);
  EXPECT_EQ(board->m_Tiles.GetTile(5, 8)->m_Layer, 2);
  EXPECT_TRUE(board->m_Tiles.GetTile(7, 7)->IsHole()) << "the piece's hole comes with it";
}

TEST_F(SubWellTest, CornersInAnyOrderCutTheSameRectangleWithItsBlocks) {
  // The same two opposite corners in all four orders. Both ends are inclusive: x 1 to 3 is 3 wide,
  // y 2 to 5 is 4 high.
  const int32_t corners[][4] = {{1, 2, 3, 5}, {3, 5, 1, 2}, {1, 5, 3, 2}, {3, 2, 1, 5}};
  for (const auto& c : corners) {
    MakeBoard(10, 12);
    Tile(2, 3).SetLayer(3, false);
    wx::WXBlock* inside = Block("token_blue");
    wx::WXBlock* outside = Block("token_red");
    ASSERT_TRUE(board->PlaceBlock(inside, 2, 3, false));
    // Column 4 is the first one right of the cut, so this block must stay on the board.
    ASSERT_TRUE(board->PlaceBlock(outside, 4, 3, false));
    sub = std::make_unique<KL3SubWell>(board.get());
    sub->CutFromBoard(c[0], c[1], c[2], c[3]);
    const std::string label = std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
                              std::to_string(c[3]);
    EXPECT_EQ(sub->GetState(), KL3SubWell::eState::Waiting) << label;
    EXPECT_EQ(sub->GetWidth(), 3) << label;
    EXPECT_EQ(sub->GetHeight(), 4) << label;
    EXPECT_EQ(sub->m_FromX, 1) << label;
    EXPECT_EQ(sub->m_FromY, 2) << label;
    ASSERT_EQ(sub->GetBlocks().size(), 1u) << label;
    // Blocks and tiles are found by the piece's own cells: board (2,3) less the corner (1,2) is
    // (1,1).
    EXPECT_EQ(sub->FindBlock(1, 1), inside) << label;
    EXPECT_EQ(sub->m_Tiles.GetTile(1, 1)->m_Layer, 3) << label;
    EXPECT_EQ(board->CellAt(2, 3), nullptr) << label;
    EXPECT_EQ(board->CellAt(4, 3), outside) << label;
    EXPECT_TRUE(Tile(2, 3).IsHole()) << label;
    EXPECT_FALSE(Tile(4, 3).IsHole()) << label;
    EXPECT_TRUE(board->m_Moved) << label;
    sub->Tick(0.1f);
    EXPECT_EQ(sub->GetPosition().x, board->GetCellPosition(1, 2).x) << label << ": waits where it was lifted";
    EXPECT_EQ(sub->GetPosition().y, board->GetCellPosition(1, 2).y) << label;
    // Released before the next round's MakeBoard replaces the board it points to.
    sub.reset();
  }
}

TEST_F(SubWellTest, SetDownReplacesABlockOnTheDestinationAndKeepsBlocksThatFindNoTile) {
  sub = std::make_unique<KL3SubWell>(board.get());
  ASSERT_TRUE(LoadSample(*sub));
  ASSERT_EQ(sub->GetBlocks().size(), 2u);
  wx::WXBlock* carried = sub->FindBlock(0, 0);
  wx::WXBlock* overHole = sub->FindBlock(2, 0);
  ASSERT_NE(carried, nullptr);
  ASSERT_TRUE(board->PlaceBlock(Block("token_green"), 8, 10, false));
  // Set down at the bottom-right corner: the piece's third column leaves the board.
  sub->SetDown(8, 10);
  // The old block goes during SetDown, but the carried one is only queued, so the cell is empty
  // until RunPlacements.
  EXPECT_EQ(board->CellAt(8, 10), nullptr) << "the old block is gone at once";
  RunPlacements();
  EXPECT_EQ(board->CellAt(8, 10), carried) << "placed after its short delay";
  ASSERT_EQ(sub->GetBlocks().size(), 1u);
  // Its cell (2,0) would land on column 10, while the board's last column is 9. The sub-board
  // keeps ownership of a block it cannot place.
  EXPECT_EQ(sub->GetBlocks()[0], overHole) << "no tile under it: it stays with the sub-board";
  sub.reset();  // frees the block it kept
}

TEST_F(SubWellTest, SavedAndLoadedAgainItIsEqual) {
  sub = std::make_unique<KL3SubWell>(board.get());
  ASSERT_TRUE(LoadSample(*sub));
  const std::string first = SaveText(*sub, "first.lua");
  EXPECT_NE(first.find("FromX"), std::string::npos);
  EXPECT_NE(first.find("token_red"), std::string::npos);
  KL3SubWell again(board.get());
  ASSERT_TRUE(LoadSample(again, m_Dir / "first.lua"));
  // Comparing the two texts covers whatever Save writes. A field that Save left out would be
  // missing from both, so some values are also checked directly below.
  EXPECT_EQ(SaveText(again, "second.lua"), first);
  EXPECT_EQ(again.GetWidth(), 3);
  EXPECT_EQ(again.m_ToY, 7);
  EXPECT_EQ(again.m_Color, 1);
  EXPECT_TRUE(again.m_Tiles.GetTile(2, 0)->IsHole());
  EXPECT_EQ(again.m_Tiles.GetTile(0, 1)->m_Layer, 2);
}

}  // namespace
