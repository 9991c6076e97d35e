// Level 1's own tutorial on the packed first level: while the chain goes
// from one step to the next every block is locked, and the board's search
// for moves must not take that for a board without any and deal new tokens,
// or the lit tokens of the match step would no longer make their line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/coord.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/tutorial/manager.h"
#include "engine/util/frame_timer.h"
#include "tests/game/content/content_level_fixture.h"
#include "tests/game/tutorial/support.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelOneTutorialTest : public gametest::ContentLevelTest {
 protected:
  void TearDown() override {
    Tutorial().Clear();
    KL3TutorialData::Instance().GetRecords().Clear();
    ContentLevelTest::TearDown();
  }
  static KL3TutorialManager& Tutorial() { return KL3TutorialManager::Instance(); }
  void Tick() {
    util::FrameTimer::Instance().m_TotalTime += kFrame;
    board->Tick(kFrame);
  }
  static std::string Shown() { return tutorialtest::ShownStep(); }
  std::vector<const wx::WXBlock*> Blocks() const {
    std::vector<const wx::WXBlock*> blocks;
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x) blocks.push_back(board->GetBlock(x, y));
    return blocks;
  }
  std::string FreeCells() const { return tutorialtest::FreeCells(*board); }
};

TEST_F(LevelOneTutorialTest, TheFrameBetweenTheDialogAndTheMatchDealsNoNewTokensAndTheLitSwapMakesItsLine) {
  KL3TutorialData::Instance().LoadData();
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  Tutorial().LoadLevel(1, board.get());
  ASSERT_EQ(Tutorial().GetSteps().size(), 2u);
  for (int i = 0; i < 600 && board->GetGameState() != eWellState::Play; ++i) Tick();
  ASSERT_EQ(board->GetGameState(), eWellState::Play);
  for (int i = 0; i < 120 && (Shown().empty() || !board->IsSettled()); ++i) Tick();
  ASSERT_EQ(Shown(), "l1_welcome");
  for (float t = 0.0f; t < 1.6f; t += kFrame) Tick();

  // The dialog ends at a press; the match step shows a few frames later. The
  // board looks for moves in those frames, ahead of the tutorial's tick.
  board->m_OnBoardPressed.Invoke();
  ASSERT_EQ(Tutorial().GetCurrent(), nullptr);
  ASSERT_TRUE(Tutorial().HoldsBlocks());
  EXPECT_EQ(FreeCells(), "");
  board->RestartHints();
  const std::vector<const wx::WXBlock*> before = Blocks();
  for (int i = 0; i < 5 && Shown().empty(); ++i) Tick();
  ASSERT_EQ(Shown(), "l1_first_match");
  EXPECT_EQ(Blocks(), before) << "the locked board was taken for one without moves";
  Tick();
  EXPECT_EQ(FreeCells(), "2,4 3,4 4,4 ");

  // The lit tokens, where the level put them, make the blue line.
  auto* blue = static_cast<KL3Block*>(board->GetBlock(2, 4));
  auto* green = static_cast<KL3Block*>(board->GetBlock(3, 4));
  ASSERT_TRUE(blue && green);
  board->SwapBlocks(blue, green);
  KL3MatchSet set;
  board->CollectMatchesAt(set, blue);
  EXPECT_FALSE(set.Empty());
}

TEST_F(LevelOneTutorialTest, OpeningTheLevelEditorEndsTheTutorialAndFreesEveryBlock) {
  KL3TutorialData::Instance().LoadData();
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  Tutorial().LoadLevel(1, board.get());
  for (int i = 0; i < 600 && board->GetGameState() != eWellState::Play; ++i) Tick();
  for (int i = 0; i < 120 && Shown().empty(); ++i) Tick();
  ASSERT_EQ(Shown(), "l1_welcome");
  ASSERT_EQ(FreeCells(), "");

  KL3Well::SetEditorKeys(true);
  board->KeyPressed(112);
  KL3Well::SetEditorKeys(false);
  ASSERT_NE(board->m_Editor, nullptr);
  EXPECT_FALSE(Tutorial().HoldsBlocks());
  EXPECT_EQ(Shown(), "");
  int32_t blocks = 0;
  for (const wx::WXBlock* block : Blocks()) blocks += block != nullptr;
  ASSERT_GT(blocks, 0);
  for (int i = 0; i < 5; ++i) Tick();
  int32_t free = 0;
  for (const wx::WXBlock* block : Blocks()) free += block != nullptr && !static_cast<const KL3Block*>(block)->m_Locked;
  EXPECT_EQ(free, blocks) << "the editor's board is not held by the ended tutorial";
}

// A step that takes its cells only (a spell's landing tile, the hero's goal)
// refuses every other press without a word: each of its cells must be lit or
// pointed at, or the player cannot find it. Only a dialog ends at a tap on the
// board, so only a dialog may say so.
class TutorialContentTest : public gametest::ContentSceneTest {
 protected:
  void TearDown() override {
    KL3TutorialData::Instance().GetRecords().Clear();
    ContentSceneTest::TearDown();
  }
};

TEST_F(TutorialContentTest, EveryCellAStepWaitsForIsMarkedAndOnlyADialogOffersATapToGoOn) {
  KL3TutorialData& data = KL3TutorialData::Instance();
  data.LoadData();
  ASSERT_GT(data.Count(), 0u);
  const auto marks = [](const std::vector<KL3Coord>& coords, const math::Vec2& cell) {
    for (const KL3Coord& coord : coords) {
      const bool onCell = coord.m_Space == eCoordSpace::Block || coord.m_Space == eCoordSpace::BlockTL ||
                          coord.m_Space == eCoordSpace::Tile || coord.m_Space == eCoordSpace::TileTL;
      if (onCell && static_cast<int32_t>(coord.m_X) == static_cast<int32_t>(cell.x) &&
          static_cast<int32_t>(coord.m_Y) == static_cast<int32_t>(cell.y))
        return true;
    }
    return false;
  };
  int32_t checked = 0;
  for (uint32_t i = 0; i < data.Count(); ++i) {
    const KL3TutorialInfo& step = *data.At(i);
    if (step.m_ShowTapToClose) {
      EXPECT_EQ(step.m_Type, eTutorialType::ShowDialog) << step.m_Name.m_Name;
    }
    if (step.m_Type != eTutorialType::CastSpell && step.m_Type != eTutorialType::GoToBlock) continue;
    for (const math::Vec2& cell : step.m_UnlockedBlocks) {
      ++checked;
      const bool lit = !step.m_LightName.empty() && marks(step.m_LightPositions, cell);
      const bool pointed = !step.m_ArrowName.empty() && marks(step.m_ArrowPositions, cell);
      EXPECT_TRUE(lit || pointed) << step.m_Name.m_Name << " waits for " << cell.x << "," << cell.y
                                  << " and marks it with neither a light nor an arrow";
    }
  }
  EXPECT_GE(checked, 2) << "the walk's and the spell's cells";
}

}  // namespace
