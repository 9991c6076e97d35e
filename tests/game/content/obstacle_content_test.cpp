// The sample levels of the obstacles, the water and the ending as the build
// packs them: each loads cleanly with its blocks of the right kinds, the
// water level carries its pool, and the final level names the ending.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/block_obstacle.h"
#include "demos/bms/board/block_portal.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/water.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/ui/sprite_set.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/util/log_capture.h"

namespace {

class ObstacleLevelsTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("tokens/sprites.lua", true));
    wx::WXBlockData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    board = std::make_unique<KL3Well>();
  }
  void TearDown() override {
    board.reset();
    wx::WXBlockVis::ClearPool();
    ContentSceneTest::TearDown();
  }
  template <typename T>
  T* At(int32_t x, int32_t y) const {
    return dynamic_cast<T*>(board->GetBlock(x, y));
  }

  // The fewest covers the hero must have cleared to walk from one of the
  // cells `from` to (x, y): every covered cell on the way counts its layers;
  // rocks and bottlenecks bar the way (INT_MAX when nothing leads there).
  int32_t CoversOnTheWay(const std::vector<std::array<int32_t, 2>>& from, int32_t x, int32_t y) const {
    const int32_t w = board->GetWidth(), h = board->GetHeight();
    std::vector<int32_t> cost(static_cast<size_t>(w * h), INT_MAX);
    const auto at = [w](int32_t cx, int32_t cy) { return static_cast<size_t>(cy * w + cx); };
    for (const auto& cell : from) cost[at(cell[0], cell[1])] = 0;
    // Few cells: relaxing until nothing changes is enough.
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t cy = 0; cy < h; ++cy)
        for (int32_t cx = 0; cx < w; ++cx) {
          const KL3Tile* tile = board->m_Tiles.GetTile(cx, cy);
          const auto* block = dynamic_cast<const KL3Block*>(board->GetBlock(cx, cy));
          if (tile == nullptr || tile->HasNoFloor() || (block && (block->IsRock() || block->IsBottleneck()))) continue;
          for (const auto& d : {std::array<int32_t, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int32_t nx = cx + d[0], ny = cy + d[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || cost[at(nx, ny)] == INT_MAX) continue;
            const int32_t through = cost[at(nx, ny)] + tile->m_Layer;
            if (through < cost[at(cx, cy)]) {
              cost[at(cx, cy)] = through;
              changed = true;
            }
          }
        }
    }
    return cost[at(x, y)];
  }

  std::unique_ptr<KL3Well> board;
};

// The hero of each level won by walking to its goals leaves the start portal
// from its cleared cells; the covers on the way to each goal in turn are
// thick enough that no goal is reached by walking alone after a swap or two.
TEST_F(ObstacleLevelsTest, TheWayToEachWalkingLevelsGoalsIsCoveredThickly) {
  const struct {
    const char* file;
    std::vector<std::array<int32_t, 2>> goals;  // in the order the hero takes them
    int32_t covers;
  } levels[] = {
      {"levels/level06.lua", {{3, 8}, {4, 8}}, 14},   // the key, then the cage's lower row
      {"levels/level07.lua", {{7, 7}}, 8},            // the exit
      {"levels/level08.lua", {{3, 10}, {0, 4}}, 3},   // the key, then below the far cage
  };
  for (const auto& level : levels) {
    ASSERT_TRUE(board->Load(level.file)) << level.file;
    std::vector<std::array<int32_t, 2>> from;
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x)
        if (dynamic_cast<const KL3BlockStart*>(board->GetBlock(x, y)) != nullptr &&
            board->m_Tiles.GetTile(x, y)->IsCleared())
          from.push_back({x, y});
    ASSERT_FALSE(from.empty()) << level.file;
    int32_t covers = 0;
    for (const auto& goal : level.goals) {
      const int32_t leg = CoversOnTheWay(from, goal[0], goal[1]);
      ASSERT_NE(leg, INT_MAX) << level.file << " " << goal[0] << "," << goal[1];
      covers += leg;
      from = {goal};
    }
    EXPECT_GE(covers, level.covers) << level.file;
  }
}

TEST_F(ObstacleLevelsTest, TheSampleLevelsLoadWithTheirObstacles) {
  testutil::LogCapture log;
  ASSERT_TRUE(board->Load("levels/level06.lua"));
  EXPECT_EQ(board->GetWidth(), 9);
  auto* cage = At<KL3BlockCage>(4, 7);
  auto* key = At<KL3BlockCageKey>(3, 8);
  ASSERT_NE(cage, nullptr);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(cage->m_RequiredKeyId, key->m_KeyId) << "the key opens the cage";
  EXPECT_GT(cage->m_RequiredKeyId, 0);
  EXPECT_EQ(board->GetBlock(5, 8), cage) << "two cells on a side";
  // The hero leaves the portal from its cleared cells; the key and then the
  // cage (entered from its lower row) lie behind enough covered floor that
  // the level is not won by walking after a swap or two.
  std::vector<std::array<int32_t, 2>> portal;
  const wx::WXBlock* start = nullptr;
  for (int32_t y = 0; y < board->GetHeight(); ++y)
    for (int32_t x = 0; x < board->GetWidth(); ++x) {
      if (const auto* block = dynamic_cast<const KL3BlockStart*>(board->GetBlock(x, y))) {
        start = block;
        if (board->m_Tiles.GetTile(x, y)->IsCleared()) portal.push_back({x, y});
      }
    }
  ASSERT_NE(start, nullptr);
  ASSERT_FALSE(portal.empty());
  const int32_t toKey = CoversOnTheWay(portal, 3, 8);
  const int32_t onToCage = CoversOnTheWay({{3, 8}}, 4, 8);
  ASSERT_NE(toKey, INT_MAX);
  ASSERT_NE(onToCage, INT_MAX);
  EXPECT_GE(toKey + onToCage, 8);
  EXPECT_NE(At<KL3BlockBottleneck>(6, 8), nullptr);
  EXPECT_NE(At<KL3Rock>(3, 3), nullptr);
  EXPECT_NE(At<KL3BigRock>(5, 2), nullptr);
  const std::unique_ptr<wx::WXBlock> piece(wx::WXBlock::CreateFromData(KL3BigRock::kPieceName, board.get()));
  EXPECT_NE(piece, nullptr);

  ASSERT_TRUE(board->Load("levels/level07.lua"));
  ASSERT_EQ(board->m_Waters.size(), 1u);
  const KL3Water& water = *board->m_Waters[0];
  const wx::WXBlock* trigger = board->GetBlock(2, 8);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(water.m_Color), trigger->m_Color) << "the trigger floods the pool";
  EXPECT_LT(water.m_FromY, water.m_ToY);

  ASSERT_TRUE(board->Load("levels/level_ending.lua"));
  EXPECT_GE(board->GetWidth(), 9);
  EXPECT_GE(board->GetHeight(), 16);
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA)[0];
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR)[0];

  const KL3LevelInfo* ending = KL3LevelData::Instance().FindByID(8);
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->m_LevelFile, "levels/level_ending.lua");
  std::unique_ptr<KL3WellLogic> logic(KL3WellLogic::CreateFromName(ending->m_Logic.m_Name, board.get()));
  EXPECT_NE(logic, nullptr);
}

}  // namespace
