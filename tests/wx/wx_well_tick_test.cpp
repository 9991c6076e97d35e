// Gravity, delayed placement, housekeeping and settling on a test clock of 1/60 s frames.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::WXTest;

// The frame in which each tagged block noted that it landed for good; -1 when it did not.
class LandingTest : public WXTest {
 protected:
  int LandingFrame(const std::string& tag, int frames) {
    for (int f = 1; f <= frames; ++f) {
      journal.m_Events.clear();
      Step();
      if (journal.Count(tag + " landed") == 1) return f;
    }
    return -1;
  }
};

TEST_F(LandingTest, AColumnEmptiedUnderTwoBlocksLandsThemInExactFrames) {
  MakeWell(6, 6);
  for (int32_t x = 0; x < 6; ++x)
    for (int32_t y = 0; y < 6; ++y)
      if (x != 2 || y < 2 || y > 4) Put(x % 2 ? "token_red" : "token_blue", x, y, std::to_string(x) + "," + std::to_string(y));
  // Housekeeping comes every 13 frames (the counter must run below 0). Its bottom-up drop
  // starts both blocks at frame 13, the lower first, which frees the cell for the upper.
  // A cell of 64/768 units at 1 unit/s takes 5 frames (6 where the float steps fall just
  // short); a landing goes on to the next free row at once. The upper block lands in row 1
  // at frame 18 while the lower still holds row 2 (it ticks first, in grid order), so it
  // stops there until the housekeeping of frame 26; the lower lands in row 4 at frame 29,
  // the upper in row 3 at frame 36.
  std::vector<int> frames;
  for (int f = 1; f <= 80; ++f) {
    journal.m_Events.clear();
    Step();
    if (journal.Count("2,1 landed")) frames.push_back(f);
    if (journal.Count("2,0 landed")) frames.push_back(-f);
  }
  EXPECT_EQ(frames, (std::vector<int>{-18, 29, -36}));
  EXPECT_EQ(well->m_HousekeepingFrames[1], 26);
  EXPECT_EQ(well->GetBlock(2, 4)->m_Cell[1], 4);
  EXPECT_EQ(well->GetBlock(2, 3)->m_Cell[1], 3);
  EXPECT_EQ(well->GetBlock(2, 2), nullptr);
  EXPECT_EQ(well->m_HousekeepingFrames.front(), 13);
}

TEST_F(LandingTest, ATwoByTwoFallsOnlyWhenBothCellsBeneathAreFree) {
  MakeWell(4, 3);
  Put("big", 0, 0, "big");
  wx::WXBlock* under = Put("token_red", 1, 2, "under");  // on the floor
  EXPECT_EQ(LandingFrame("big", 40), -1);
  EXPECT_EQ(well->GetBlock(0, 0)->m_Cell[1], 0);
  well->RemoveBlock(under, true);
  EXPECT_GT(LandingFrame("big", 60), 0);
  EXPECT_EQ(well->GetBlock(0, 2), well->GetBlock(1, 1));
  EXPECT_EQ(well->GetBlock(0, 0), nullptr);
  EXPECT_EQ(well->GetBlock(0, 1)->m_Cell[1], 1) << "the bottom row is the floor";
}

TEST_F(WXTest, LandingSquashesTheColumnBeneathLowestFirst) {
  MakeWell(1, 6);
  Put("token_red", 0, 0, "falling");
  for (int32_t y : {3, 4, 5}) Put("token_red", 0, y, "r" + std::to_string(y));
  journal.m_Events.clear();
  Step(60);
  std::vector<std::string> squashed;
  for (const std::string& e : journal.m_Events)
    if (e.find("squashed") != std::string::npos) squashed.push_back(e);
  EXPECT_EQ(squashed, (std::vector<std::string>{"r5 squashed", "r4 squashed", "r3 squashed"}));
}

TEST_F(WXTest, PlacementsWithoutDelayNeverQueueAndDueOnesLandEarliestFirst) {
  MakeWell(4, 4);
  EXPECT_NE(well->QueuePlacement(Make("token_red", "now"), 0, 3, 0.0f), nullptr);
  EXPECT_TRUE(well->GetPendingPlacements().empty());
  EXPECT_EQ(journal.Count("now created"), 1);
  EXPECT_EQ(well->QueuePlacement(Make("token_red", "clash"), 0, 3, 0.0f), nullptr) << "refused and deleted";
  EXPECT_EQ(journal.Count("clash deleted"), 1);

  journal.m_Events.clear();
  well->QueuePlacement(Make("token_red", "late"), 1, 3, 0.15f);
  well->QueuePlacement(Make("token_red", "early"), 2, 3, 0.05f);
  well->QueuePlacement(Make("token_red", "tie"), 3, 3, 0.05f);
  well->QueuePlacement(Make("token_red", "later"), 3, 2, 1.0f);
  EXPECT_EQ(well->GetPendingPlacements().size(), 4u);
  Step(13);  // the first housekeeping: the first three are due
  std::vector<std::string> created;
  for (const std::string& e : journal.m_Events)
    if (e.find("created") != std::string::npos) created.push_back(e);
  EXPECT_EQ(created, (std::vector<std::string>{"early created", "tie created", "late created"}));
  ASSERT_EQ(well->GetPendingPlacements().size(), 1u);
  EXPECT_EQ(well->GetPendingPlacements()[0].m_Block->GetInfo()->m_Name.m_Name, "token_red");
}

TEST_F(WXTest, HousekeepingKeepsItsPeriodWhileBlocksMoveAndSettlingIsReportedOnce) {
  MakeWell(3, 6);
  well->m_BlockSpeed = 0.05f;  // slow enough to be moving for the whole second
  Put("token_red", 0, 0, "slow");
  Step(60);
  EXPECT_EQ(well->m_HousekeepingFrames, (std::vector<int>{13, 26, 39, 52}));
  EXPECT_EQ(well->m_Settled, 0) << "still moving";
  well->m_BlockSpeed = 10.0f;
  Step(120);
  EXPECT_EQ(well->m_Settled, 1);
  EXPECT_EQ(well->GetBlock(0, 5)->m_Cell[1], 5);
  Step(60);
  EXPECT_EQ(well->m_Settled, 1) << "nothing moved since";
  well->QueuePlacement(Make("token_red", "q"), 1, 0, 0.5f);
  Step(2);
  EXPECT_EQ(well->m_Settled, 2) << "a queued placement counts as movement for one tick";
}

TEST_F(WXTest, APendingPlacementHoldsItsCellAndTheWellIsAtRestOnlyOnceAllHasLanded) {
  MakeWell(1, 6);
  well->m_BlockSpeed = 10.0f;
  Put("token_red", 0, 0, "faller");
  Put("token_red", 0, 5, "floor");
  well->QueuePlacement(Make("token_red", "held"), 0, 4, 0.5f);
  EXPECT_TRUE(well->IsCellHeld(0, 4));
  EXPECT_FALSE(well->IsCellEmpty(0, 4));
  EXPECT_FALSE(well->IsAtRest()) << "a placement waits";
  // The faller comes down at the first housekeeping and stops over the held cell.
  Step(20);
  EXPECT_NE(well->GetBlock(0, 3), nullptr);
  EXPECT_EQ(well->GetBlock(0, 4), nullptr);
  EXPECT_EQ(journal.Count("held created"), 0);
  Step(30);
  EXPECT_EQ(journal.Count("held created"), 1);
  EXPECT_EQ(journal.Count("held deleted"), 0);
  EXPECT_FALSE(well->IsCellHeld(0, 4));
  EXPECT_TRUE(well->IsAtRest());

  // A cell freed under a resting block: not at rest until the falling pass has run.
  well->RemoveBlock(well->GetBlock(0, 5), true);
  Step();
  EXPECT_FALSE(well->IsAtRest()) << "no falling pass since";
  Step(20);
  EXPECT_TRUE(well->IsAtRest());
  EXPECT_NE(well->GetBlock(0, 5), nullptr);
}

TEST_F(WXTest, BlocksPlayTheirEffectsThroughTheHolder) {
  MakeWell(4, 4);
  Put("walker", 2, 1, "w");
  EXPECT_EQ(well->Effects().m_Calls,
            (std::vector<std::string>{"sprite spark_a 0 2,1", "sprite spark_b 0 2,1", "vanim swirl attached",
                                      "video flash attached", "particles burst 2,1 x3"}));
}

TEST_F(WXTest, APausedBoardOnlyTicksItsPausedHook) {
  MakeWell(2, 4);
  Put("token_red", 0, 0, "p");
  well->m_Paused = true;
  Step(60);
  EXPECT_TRUE(well->m_HousekeepingFrames.empty());
  EXPECT_EQ(well->GetBlock(0, 0)->m_Cell[1], 0);
}

}  // namespace
