// The sample levels of the obstacles, the water and the ending as the build
// packs them: each loads cleanly with its blocks of the right kinds, the
// water level carries its pool, and the final level names the ending.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/board/block_obstacle.h"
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

  std::unique_ptr<KL3Well> board;
};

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
