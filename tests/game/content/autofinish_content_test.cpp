// The fourth sample level as the build packs it: the hero enters from the
// start portal and walks to the exit by itself, and once both imps are beaten
// and a star is scored the level finishes without another move. The final
// level with the same hero: it waits in the sealed corner for its sibling,
// their combined spell strikes the villain, and his fall opens the way out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/well_logic_ending.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/walkers/player.h"
#include "engine/cutscene/video.h"
#include "engine/num/hash.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/content/clip_folder.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

class HeroLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("walkers/sprites.lua", true));
    KL3WalkerData::Instance().LoadData();
    // What a beaten imp scores: the packed table's, not one an earlier test read.
    KL3ScoringData::Instance().LoadData();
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
  // The final level with its script and its hero.
  void LoadFinalLevel(KL3WellLogicEnding*& ending, KL3WalkerPlayer*& hero) {
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(8));
    ending = dynamic_cast<KL3WellLogicEnding*>(board->GetLogic());
    ASSERT_NE(ending, nullptr);
    hero = board->GetPlayer();
    ASSERT_NE(hero, nullptr);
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
  gametest::ClipFolder clipFolder;
  KL3WellLogicEnding* ending = nullptr;
  KL3WalkerPlayer* hero = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadFinalLevel(ending, hero));
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(0, 14));

  // The hero enters as in the game and is sealed into the bottom left with
  // the villain's column; the sibling comes on the board, up and to the right.
  std::pair<int32_t, int32_t> heroAtSibling;
  ASSERT_TRUE(RunUntil(20.0f, [&] {
    heroAtSibling = {hero->m_X, hero->m_Y};
    return ending->m_Sibling != nullptr;
  }));
  ASSERT_NE(ending->m_Boss, nullptr);
  EXPECT_LT(hero->m_X, KL3WellLogicEnding::kSealColumn) << "the hero waited behind the seal";
  EXPECT_GE(hero->m_Y, KL3WellLogicEnding::kSealFirstRow + 1);
  // Where the script puts it: three columns right of the hero and four rows up.
  const KL3Walker* sibling = ending->m_Sibling;
  EXPECT_EQ(std::make_pair(sibling->m_X, sibling->m_Y),
            std::make_pair(heroAtSibling.first + 3, heroAtSibling.second - 4));
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  RunUntil(3.0f, [] { return false; });
  EXPECT_EQ(ending->m_Boss->m_Health, ending->m_Boss->m_MaxHealth) << "no way to the sibling yet";

  // The matches that clear the floor up to the sibling: the hero walks there
  // and their combined spell strikes, with both lightning scenes.
  for (int32_t y = sibling->m_Y + 1; y <= KL3WellLogicEnding::kSealFirstRow; ++y)
    board->m_Tiles.GetTile(sibling->m_X, y)->SetLayer(0, false);
  board->m_Moved = true;  // as after a match: the walkers' ways are searched again
  const float health = ending->m_Boss->m_Health;
  ASSERT_TRUE(RunUntil(20.0f, [&] { return ending->m_Boss->m_Health < health; }))
      << "hero " << hero->m_X << "," << hero->m_Y << " sibling " << sibling->m_X << "," << sibling->m_Y << " step "
      << ending->m_Step << " state " << board->GetGameState();
  EXPECT_LE(std::abs(hero->m_X - sibling->m_X) + std::abs(hero->m_Y - sibling->m_Y), 1);
  // Both scenes are queued with their clips: the rising bolt at once, the
  // falling one on the villain a second later.
  ASSERT_NE(board->m_VFX, nullptr);
  std::set<std::string> clips;
  for (const wx::WXFXHolder* holder : board->m_VFX->GetPool(wx::eFXPool::Video)->m_Active) {
    const auto* video = static_cast<const wx::WXVideoHolder*>(holder);
    if (video->m_Video != nullptr && !video->m_Video->m_Objects.empty()) clips.insert(video->m_Video->m_Name);
  }
  EXPECT_EQ(clips, (std::set<std::string>{"cutscenes/fx_lightning_down.lua", "cutscenes/fx_lightning_up.lua"}));
  RunUntil(0.1f, [] { return false; });
  EXPECT_TRUE(board->m_VFX->IsPlaying(static_cast<int32_t>(num::HashString("fx_lightning_up", true))));
  RunUntil(1.0f, [] { return false; });
  EXPECT_TRUE(board->m_VFX->IsPlaying(static_cast<int32_t>(num::HashString("fx_lightning_down", true))));

  // The remaining hits fell the villain.
  while (ending->m_Boss->m_Health > 0.0f) ending->OnPowersCombined();
  EXPECT_TRUE(ending->IsFinished());
  board->GetUIFX()->AddScore(KL3LevelData::Instance().FindByID(8)->m_Score1Star, false);
  // The floor clears, the sibling waits below the exit and the hero walks out
  // there by itself.
  ASSERT_TRUE(RunUntil(60.0f, [&] { return board->GetGameState() == eWellState::Won; }))
      << "hero " << hero->m_X << "," << hero->m_Y << " step " << ending->m_Step;
  EXPECT_EQ(std::make_pair(sibling->m_X, sibling->m_Y),
            std::make_pair(board->m_ExitBlock->m_TargetCell[0], board->m_ExitBlock->m_TargetCell[1] + 1));
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y),
            std::make_pair(board->m_ExitBlock->m_TargetCell[0], board->m_ExitBlock->m_TargetCell[1] + 1));
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
}

TEST_F(HeroLevelTest, TheFinalLevelDoesNotFinishItselfWhileTheVillainStands) {
  KL3WellLogicEnding* ending = nullptr;
  KL3WalkerPlayer* hero = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadFinalLevel(ending, hero));
  ASSERT_TRUE(RunUntil(20.0f, [&] { return ending->m_Sibling != nullptr; }));
  ASSERT_NE(ending->m_Boss, nullptr);
  const KL3Walker* sibling = ending->m_Sibling;

  // A star scored and matches that open the way to the exit as well as to
  // the sibling, while the script still sends the hero to the sibling: the
  // board must not take the hero over and walk it out past the villain.
  board->GetUIFX()->AddScore(KL3LevelData::Instance().FindByID(8)->m_Score1Star, false);
  for (KL3Tile& tile : board->m_Tiles.m_Tiles)
    if (!tile.IsHole()) tile.SetLayer(0, false);
  board->m_Moved = true;
  board->QueueAutoFinishCheck(nullptr);
  int32_t endedAlone = eWellState::Play;
  // Up to the step before the two meet: their spell is the other test's.
  ASSERT_TRUE(RunUntil(30.0f, [&] {
    const int32_t state = board->GetGameState();
    if (state != eWellState::Play) endedAlone = state;
    return std::abs(hero->m_X - sibling->m_X) + std::abs(hero->m_Y - sibling->m_Y) <= 2;
  })) << "hero " << hero->m_X << "," << hero->m_Y << " sibling " << sibling->m_X << "," << sibling->m_Y
      << " state " << board->GetGameState();
  EXPECT_EQ(endedAlone, eWellState::Play) << "the board took the hero over during the fight";
  EXPECT_EQ(ending->m_Boss->m_Health, ending->m_Boss->m_MaxHealth);
  EXPECT_FALSE(board->GetGoals().front()->IsComplete());
}

// The player sends the hero to the exit (as a double click there does) with the way
// open and a star scored while the villain still stands: the hero may stand
// on the exit, but the level goes on until the fight is over (the other
// final-level test has the villain's fall open the way out).
TEST_F(HeroLevelTest, TheFinalLevelIsNotWonAtTheExitWhileTheVillainStands) {
  KL3WellLogicEnding* ending = nullptr;
  KL3WalkerPlayer* hero = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadFinalLevel(ending, hero));
  ASSERT_TRUE(RunUntil(20.0f, [&] { return ending->m_Sibling != nullptr; }));
  ASSERT_NE(ending->m_Boss, nullptr);
  const KL3Block* exit = board->m_ExitBlock;
  ASSERT_NE(exit, nullptr);

  board->GetUIFX()->AddScore(KL3LevelData::Instance().FindByID(8)->m_Score1Star, false);
  for (KL3Tile& tile : board->m_Tiles.m_Tiles)
    if (!tile.IsHole()) tile.SetLayer(0, false);
  board->m_Moved = true;
  bool stoodOnExit = false;
  int32_t frames = 0;
  RunUntil(40.0f, [&] {
    if (frames++ % 60 == 0) hero->MoveToCell(exit->m_TargetCell[0], exit->m_TargetCell[1] + 1, true);
    stoodOnExit |= exit->CoversCell(hero->m_X, hero->m_Y);
    return stoodOnExit && frames > 600;
  });
  ASSERT_TRUE(stoodOnExit) << "hero " << hero->m_X << "," << hero->m_Y << " step " << ending->m_Step;
  EXPECT_GT(ending->m_Boss->m_Health, 0.0f);
  EXPECT_EQ(board->GetGameState(), eWellState::Play) << "won around the villain";
  EXPECT_FALSE(Goal("exit")->IsComplete());
}

}  // namespace
