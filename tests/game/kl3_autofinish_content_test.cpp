// The fourth sample level as the build packs it: the hero enters from the
// start portal and walks to the exit by itself, and once both imps are beaten
// and a star is scored the level finishes without another move.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "demos/bms/kl3_actor_data.h"
#include "demos/bms/kl3_block.h"
#include "demos/bms/kl3_condition.h"
#include "demos/bms/kl3_level_data.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_walker_player.h"
#include "demos/bms/kl3_well.h"
#include "demos/bms/kl3_well_uifx.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/content_scene_fixture.h"
#include "tests/game/kl3_tiles_fixture.h"

namespace {

class HeroLevelTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    if (HasFatalFailure()) return;
    host = std::make_unique<tiletest::ConstantsHost>();
    KL3Utils::SetHost(host.get());
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "borders/sprites.lua", "walkers/sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    wx::WXBlockData::Instance().LoadData();
    KL3WalkerData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
  }
  void TearDown() override {
    board.reset();
    wx::WXBlockVis::ClearPool();
    KL3Utils::SetHost(nullptr);
    ContentSceneTest::TearDown();
  }
  // Frames of 1/60 s until the test holds, at most the seconds given.
  template <typename Until>
  bool RunUntil(float seconds, Until until) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (until()) return true;
      util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
      board->Tick(1.0f / 60.0f);
    }
    return until();
  }
  const KL3Condition* Goal(const char* kind) const {
    for (const auto& goal : board->GetGoals())
      if (goal->IsKind(kind)) return goal.get();
    return nullptr;
  }

  std::unique_ptr<tiletest::ConstantsHost> host;
  std::unique_ptr<KL3Well> board;
};

TEST_F(HeroLevelTest, TheHeroWalksOutOnceTheImpsAreBeatenAndAStarIsScored) {
  const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(4);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_LevelFile, "levels/level04.lua");
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(4));
  KL3WalkerPlayer* hero = board->GetPlayer();
  ASSERT_NE(hero, nullptr);
  // One row below the start portal's top: its lower row.
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(0, 1));
  ASSERT_NE(board->m_ExitBlock, nullptr);
  std::vector<wx::WXVisBase*> imps;
  for (wx::WXVisBase* object : board->m_Objects.Items())
    if (object->m_TypeName == "IMP") imps.push_back(object);
  ASSERT_EQ(imps.size(), 2u);
  const KL3Condition* kills = Goal("kill");
  const KL3Condition* exit = Goal("exit");
  ASSERT_NE(kills, nullptr);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(kills->m_Target, 2);

  ASSERT_TRUE(RunUntil(15.0f, [&] { return board->GetGameState() == eWellState::Play; }));
  // After its entrance the hero heads for the exit's lower row by itself,
  // where it waits: the imps still stand and no star is scored.
  ASSERT_TRUE(RunUntil(30.0f, [&] { return hero->m_X == 6 && hero->m_Y == 7; }));
  RunUntil(2.0f, [] { return false; });
  EXPECT_FALSE(exit->IsComplete());
  EXPECT_EQ(board->GetGameState(), eWellState::Play);

  for (wx::WXVisBase* imp : imps) imp->Kill();
  EXPECT_TRUE(kills->IsComplete());
  board->GetUIFX()->AddScore(info->m_Score1Star, false);
  ASSERT_TRUE(RunUntil(20.0f, [&] { return board->GetGameState() == eWellState::Won; }));
  EXPECT_TRUE(exit->IsComplete());
  EXPECT_EQ(board->GetTurnsUsed(), 0);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(6, 7));
}

}  // namespace
