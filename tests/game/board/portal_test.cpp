// The level's doors: the 2 x 2 size and the exit's doorway row, the state
// animations, the exit opening at the end of its closed animation once the
// first star is earned, its closing, and the exit objective completing when
// the hero arrives in the doorway of a level that starts it at the start portal.

#include <gtest/gtest.h>

#include "demos/bms/board/block_portal.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/board/portal_fixture.h"

namespace {

using portaltest::PlaceTest;
using portaltest::Sounds;
using Names = std::vector<std::string>;

std::string AnimOf(const wx::WXBlock& block) { return block.m_Visual != nullptr ? block.m_Visual->m_AnimName : "?"; }

TEST_F(PlaceTest, PortalsAreTwoByTwoAndTheExitCountsOnlyItsBottomRow) {
  LoadPlace(6, 5);
  auto* start = PutAt<KL3BlockStart>("start", 0, 0);
  // The record asks for 3 x 1; a portal is always 2 x 2.
  auto* exit = PutAt<KL3BlockExit>("exit", 3, 1);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->m_CellWidth, 2);
  EXPECT_EQ(exit->m_CellHeight, 2);
  EXPECT_EQ(board->GetBlock(4, 2), exit);
  EXPECT_EQ(start->m_Color, wx::eBlockColor::None);
  EXPECT_FALSE(exit->CanMove());

  struct Case {
    int32_t x, y;
    bool exitCovers;
  };
  for (const Case& c : {Case{3, 1, false}, Case{4, 1, false}, Case{3, 2, true}, Case{4, 2, true},
                        Case{5, 2, false}, Case{2, 2, false}, Case{3, 3, false}, Case{3, 0, false}})
    EXPECT_EQ(exit->CoversCell(c.x, c.y), c.exitCovers) << c.x << "," << c.y;
  // The start portal keeps the whole square.
  EXPECT_TRUE(start->CoversCell(1, 0));

  // Neither dies nor is squashed.
  exit->Kill();
  exit->Squash();
  EXPECT_FALSE(exit->IsDyingOrDead());

  EXPECT_EQ(start->GetPortalState(), ePortalState::Opened);
  EXPECT_EQ(AnimOf(*start), "portal_opened");
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Closed);
  EXPECT_EQ(AnimOf(*exit), "portal_closed");
  EXPECT_STREQ(KL3BlockEntrance::GetPortalAnim(3), "portal_closing");
  EXPECT_STREQ(KL3BlockEntrance::GetPortalAnim(4), "");
}

TEST_F(PlaceTest, TheExitOpensAtTheEndOfItsClosedAnimationOnceTheFirstStarIsEarned) {
  WriteLevels("{ ID = 1, LevelFile = \"levels/plain.lua\", WinCon = \"rec\", Score1Star = 100, Score2Star = 200, "
              "Score3Star = 300, blue = true, red = true },");
  WriteBoardFile("levels/plain.lua", 6, 5);
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  ASSERT_NE(board->GetUIFX(), nullptr);
  for (wx::WXBlock* block : board->m_Blocks)
    if (block != nullptr) board->RemoveBlock(block, true);
  auto* exit = PutAt<KL3BlockExit>("exit", 3, 1);
  ASSERT_NE(exit, nullptr);

  // No hero on the board: the door stays shut whatever the score.
  board->GetUIFX()->IncreaseScore(150);
  exit->OnAnimationEnd();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Closed);

  board->GetUIFX()->IncreaseScore(-150);
  ASSERT_EQ(board->GetUIFX()->GetStarCount(), 0);
  PlayerAt(0, 4);
  exit->OnAnimationEnd();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Closed);
  EXPECT_TRUE(Sounds().empty());

  board->GetUIFX()->IncreaseScore(100);
  ASSERT_EQ(board->GetUIFX()->GetStarCount(), 1);
  exit->OnAnimationEnd();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Opening);
  EXPECT_EQ(AnimOf(*exit), "portal_opening");
  EXPECT_EQ(Sounds(), Names{"portal_open"});
  exit->OnAnimationEnd();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Opened);
  EXPECT_EQ(AnimOf(*exit), "portal_opened");
  // Open is where it stays.
  exit->OnAnimationEnd();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Opened);
  EXPECT_EQ(Sounds().size(), 1u);

  // Closing ends shut, and the floor glow gets room in the door's cells again.
  exit->Close();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Closing);
  EXPECT_EQ(Sounds(), (Names{"portal_open", "portal_open"}));
  for (int32_t x = 3; x <= 4; ++x)
    for (int32_t y = 1; y <= 2; ++y) ASSERT_FALSE(board->m_Tiles.m_Glow.GetCell(x, y)->HasMasks());
  exit->OnAnimationEnd();
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Closed);
  for (int32_t x = 3; x <= 4; ++x)
    for (int32_t y = 1; y <= 2; ++y) EXPECT_TRUE(board->m_Tiles.m_Glow.GetCell(x, y)->HasMasks()) << x << "," << y;
  EXPECT_FALSE(board->m_Tiles.m_Glow.GetCell(5, 2)->HasMasks());
}

TEST_F(PlaceTest, TheHeroStartsBelowTheStartAndCompletesTheExitGoalInTheDoorway) {
  WriteBoardFile("levels/doors.lua", 6, 5,
                 "  Tokens = { { Name = \"start\", X = 0, Y = 0 }, { Name = \"exit\", X = 3, Y = 0 } },\n");
  WriteLevels("{ ID = 1, LevelFile = \"levels/doors.lua\", WinCon = \"exit[player]\", blue = true, red = true },");
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  ASSERT_NE(board->m_Player, nullptr);
  EXPECT_EQ(board->m_Player->m_X, 0);
  EXPECT_EQ(board->m_Player->m_Y, 1);
  ASSERT_NE(dynamic_cast<KL3BlockExit*>(board->m_ExitBlock), nullptr);
  ASSERT_EQ(board->GetGoals().size(), 1u);
  const KL3Condition& goal = *board->GetGoals()[0];

  // The lintel row is not the doorway.
  board->m_Player->SetCell(3, 0);
  board->OnWalkerArrive(board->m_Player, 3, 0);
  EXPECT_FALSE(goal.IsComplete());
  board->m_Player->SetCell(4, 1);
  board->OnWalkerArrive(board->m_Player, 4, 1);
  EXPECT_TRUE(goal.IsComplete());
}

}  // namespace
