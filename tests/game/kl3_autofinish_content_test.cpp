// The fourth sample level as the build packs it: the hero enters from the
// start portal and walks to the exit by itself, and once both imps are beaten
// and a star is scored the level finishes without another move. The final
// level with the same hero: it waits in the sealed corner for its sibling,
// their combined spell strikes the villain, and his fall opens the way out.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "demos/bms/kl3_actor_data.h"
#include "demos/bms/kl3_condition.h"
#include "demos/bms/kl3_level_data.h"
#include "demos/bms/kl3_tiles.h"
#include "demos/bms/kl3_walker_player.h"
#include "demos/bms/kl3_well.h"
#include "demos/bms/kl3_well_logic_ending.h"
#include "demos/bms/kl3_well_uifx.h"
#include "engine/ui/sprite_set.h"
#include "engine/num/hash.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/clip_folder.h"
#include "tests/game/content_level_fixture.h"

namespace {

class HeroLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("walkers/sprites.lua", true));
    KL3WalkerData::Instance().LoadData();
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

TEST_F(HeroLevelTest, TheFinalLevelsHeroMeetsItsSiblingAndTheirSpellDefeatsTheVillain) {
  gametest::ClipFolder clips;
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(8));
  auto* ending = dynamic_cast<KL3WellLogicEnding*>(board->GetLogic());
  ASSERT_NE(ending, nullptr);
  KL3WalkerPlayer* hero = board->GetPlayer();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(0, 13));

  // The hero enters as in the game and is sealed into the bottom left with
  // the villain's column; the sibling comes on the board, up and to the right.
  ASSERT_TRUE(RunUntil(20.0f, [&] { return ending->m_Sibling != nullptr; }));
  ASSERT_NE(ending->m_Boss, nullptr);
  EXPECT_LT(hero->m_X, KL3WellLogicEnding::kSealColumn) << "the hero waited behind the seal";
  EXPECT_EQ(std::make_pair(ending->m_Sibling->m_X, ending->m_Sibling->m_Y), std::make_pair(3, 9));
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  RunUntil(3.0f, [] { return false; });
  EXPECT_EQ(ending->m_Boss->m_Health, ending->m_Boss->m_MaxHealth) << "no way to the sibling yet";

  // The matches that clear the floor up to the sibling: the hero walks there
  // and their combined spell strikes, with both lightning scenes.
  for (int32_t y = 10; y <= 12; ++y) board->m_Tiles.GetTile(3, y)->SetLayer(0, false);
  const float health = ending->m_Boss->m_Health;
  ASSERT_TRUE(RunUntil(20.0f, [&] { return ending->m_Boss->m_Health < health; }));
  EXPECT_LE(std::abs(hero->m_X - 3) + std::abs(hero->m_Y - 9), 1);
  ASSERT_NE(board->m_VFX, nullptr);
  EXPECT_TRUE(board->m_VFX->IsPlaying(static_cast<int32_t>(num::HashString("fx_lightning_up", true))));
  EXPECT_TRUE(board->m_VFX->IsPlaying(static_cast<int32_t>(num::HashString("fx_lightning_down", true))));

  // The remaining hits fell the villain; the floor clears and the hero walks
  // out past the sibling, which waits below the exit.
  while (ending->m_Boss->m_Health > 0.0f) ending->OnPowersCombined();
  EXPECT_TRUE(ending->IsFinished());
  board->GetUIFX()->AddScore(KL3LevelData::Instance().FindByID(8)->m_Score1Star, false);
  ASSERT_TRUE(RunUntil(60.0f, [&] { return board->GetGameState() == eWellState::Won; }));
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
}

}  // namespace
