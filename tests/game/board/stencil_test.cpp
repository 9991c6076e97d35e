// Special tokens from matched blocks: which shape gives which token, where it
// is queued, which blocks it uses up, and the unlock levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/stencil.h"
#include "engine/num/random.h"
#include "tests/game/board/block_fixture.h"

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Each test goes through the same path: Match builds the board, the red tokens and the stencils,
// Apply runs the stencils over the set, and Queued and FlaggedCount read the result. Match must
// come first, as nothing else here makes the board. Tokens stay in the pending queue and are not
// placed, so the matched blocks can still be inspected.
class StencilTest : public blocktest::BlockBoardTest {
 protected:
  void SetUp() override {
    BlockBoardTest::SetUp();
    if (HasFatalFailure()) return;
    // The progress level without a save is 1: every token unlocked.
    for (KL3GameConstant KL3GameConstants::*c :
         {&KL3GameConstants::UNLOCK_SLASH_TOKEN, &KL3GameConstants::UNLOCK_WILD_TOKEN,
          &KL3GameConstants::UNLOCK_BOMB_TOKEN})
      (host.m_Constants.*c).SetFloat(1.0f);
    // The switch is static and outlives a test; left on, it would override the unlock levels set
    // through the host.
    KL3Utils::SetUnlockAll(false);
  }

  // A 7 x 7 board with red tokens on the cells and the set of them, in the order given.
  KL3MatchSet& Match(const Cells& cells) {
    // The set holds pointers to the previous board's blocks, so it is emptied before a new board
    // is made.
    set.Clear();
    MakeBoard(7, 7);
    for (const auto& [x, y] : cells) set.Add(Put("token_red", x, y));
    // The stencils are given the board's pointer, so they are built again for each new board.
    KL3Stencil::MakeDefaultSet(board.get(), stencils);
    return set;
  }
  void Apply() { KL3Stencil::ApplyAll(stencils, set); }
  // One "name@x,y" string for each queued placement, in queue order, such as "wild@4,3".
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (const auto& p : board->GetPendingPlacements())
      out.push_back(p.m_Block->GetInfo()->m_Name.m_Name + "@" + std::to_string(p.m_X) + "," + std::to_string(p.m_Y));
    return out;
  }
  // Takes the row first, then both end columns inclusive: Row(3, 1, 5) gives (1,3) to (5,3), five
  // cells.
  static Cells Row(int32_t y, int32_t x0, int32_t x1) {
    Cells out;
    for (int32_t x = x0; x <= x1; ++x) out.emplace_back(x, y);
    return out;
  }
  static Cells Column(int32_t x, int32_t y0, int32_t y1) {
    Cells out;
    for (int32_t y = y0; y <= y1; ++y) out.emplace_back(x, y);
    return out;
  }
  // Skips cells that a already has, so the crossing cell gets only one token: a column and a row
  // of three sharing a cell give 3 + 3 - 1 = 5.
  static Cells Join(Cells a, const Cells& b) {
    for (const auto& c : b)
      if (std::find(a.begin(), a.end(), c) == a.end()) a.push_back(c);
    return a;
  }
  int FlaggedCount() const {
    int n = 0;
    for (KL3Block* block : set.GetBlocks()) n += block->m_StencilFlag ? 1 : 0;
    return n;
  }

  KL3MatchSet set;
  std::vector<std::unique_ptr<KL3Stencil>> stencils;
};

TEST_F(StencilTest, FiveInARowMakeOneWildcardAndLeaveNothingForTheFour) {
  Match(Row(3, 1, 5));
  At(4, 3)->m_IsSwapSource = true;
  Apply();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"wild@4,3"}));
  // A run of four would also fit in these five, but every block is flagged as used, so only the
  // wildcard is queued.
  EXPECT_EQ(FlaggedCount(), 5);
}

TEST_F(StencilTest, AFourMadeByTheSwapPutsItsLineClearerOnTheSwappedCell) {
  Match(Row(2, 0, 3));
  // Here the swap's target marks the cell, in the column case below its source: either end of a
  // swap decides the place.
  At(2, 2)->m_IsSwapTarget = true;
  Apply();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"clear_hor_line_red@2,2"}));

  set.Clear();
  Match(Column(5, 1, 4));
  At(5, 1)->m_IsSwapSource = true;
  Apply();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"clear_vert_line_red@5,1"}));
}

TEST_F(StencilTest, ACascadeFourTakesTheCellTheSeededGeneratorPicks) {
  for (uint32_t seed : {1u, 2u, 3u, 11u}) {
    set.Clear();
    Match(Row(4, 2, 5));
    // Seeded after Match, so that nothing drawn while the board is set up can shift the sequence.
    // Seeding again below repeats the draw, which agrees only if the stencil's choice of cell is
    // the first number taken.
    num::Random::Instance().Seed(seed);
    Apply();
    num::Random::Instance().Seed(seed);
    const int32_t column = num::Random::Instance().RangeInt(2, 5);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"clear_hor_line_red@" + std::to_string(column) + ",4"})) << seed;
  }
}

TEST_F(StencilTest, CrossingRunsMakeAColourBombOnTheSwappedBlockOrARandomCellOfARun) {
  struct Case {
    const char* shape;
    Cells cells;
    std::pair<int32_t, int32_t> swapped;  // (-1, -1) for none
  };
  const Case cases[] = {
      {"L: bar at the stem's foot", Join(Column(1, 1, 3), Row(3, 1, 3)), {3, 3}},
      {"L: bar at the stem's head, four long", Join(Column(2, 2, 4), Row(2, 1, 4)), {2, 4}},
      {"T: bar across the head", Join(Row(1, 2, 4), Column(3, 1, 3)), {3, 3}},
      {"T: bar from the stem's middle", Join(Column(1, 1, 3), Row(2, 1, 3)), {1, 1}},
      {"T: cross with a bar of four", Join(Column(2, 1, 3), Row(2, 1, 4)), {-1, -1}},
  };
  for (const Case& c : cases) {
    set.Clear();
    Match(c.cells);
    if (c.swapped.first >= 0) At(c.swapped.first, c.swapped.second)->m_IsSwapTarget = true;
    num::Random::Instance().Seed(5);
    Apply();
    const std::vector<std::string> queued = Queued();
    // Just one token, even where a bar is four long: its blocks go to the bomb and give no line
    // clearer as well.
    ASSERT_EQ(queued.size(), 1u) << c.shape;
    EXPECT_EQ(queued[0].substr(0, queued[0].find('@')), "color_bomb_red") << c.shape;
    if (c.swapped.first >= 0) {
      EXPECT_EQ(queued[0], "color_bomb_red@" + std::to_string(c.swapped.first) + "," +
                               std::to_string(c.swapped.second))
          << c.shape;
    }
    const auto& p = board->GetPendingPlacements()[0];
    EXPECT_NE(std::find(c.cells.begin(), c.cells.end(), std::make_pair(p.m_X, p.m_Y)), c.cells.end()) << c.shape;
    // Both arms are used up whole, for example 3 + 4 - 1 = 6 blocks for the bar of four.
    EXPECT_EQ(FlaggedCount(), static_cast<int>(c.cells.size())) << c.shape;
  }
}

TEST_F(StencilTest, TwoRunsApartMakeNoBomb) {
  // A bar of three two rows under a stem of three: no cell in common.
  Match(Join(Column(1, 0, 2), Row(4, 1, 3)));
  Apply();
  EXPECT_TRUE(Queued().empty());
  // A run of three gives no token by itself, so its blocks stay unflagged.
  EXPECT_EQ(FlaggedCount(), 0);
}

TEST_F(StencilTest, LockedTokensAreNotMadeButTheirBlocksAreStillUsed) {
  // The progress level is 1, so a threshold of 5 locks the line clearers.
  host.m_Constants.UNLOCK_SLASH_TOKEN.SetFloat(5.0f);
  Match(Row(1, 0, 3));
  Apply();
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(FlaggedCount(), 4);

  KL3Utils::SetUnlockAll(true);
  set.Clear();
  Match(Row(1, 0, 3));
  Apply();
  EXPECT_EQ(Queued().size(), 1u) << "the developer switch unlocks every token";
  // Switched off again, or the bomb's threshold below would have no effect.
  KL3Utils::SetUnlockAll(false);

  host.m_Constants.UNLOCK_BOMB_TOKEN.SetFloat(5.0f);
  set.Clear();
  Match(Join(Column(1, 1, 3), Row(3, 1, 3)));
  Apply();
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(FlaggedCount(), 5);
}

TEST_F(StencilTest, ARunStopsAtAnotherColourAndAtAUsedBlock) {
  Match(Row(2, 0, 4));
  Put("token_blue", 5, 2);
  set.Add(At(5, 2));
  KL3StencilLine four(board.get(), 4);
  KL3StencilLine::Run run = four.FindRun(set, false);
  ASSERT_TRUE(run.IsValid());
  EXPECT_EQ(run.m_First, At(0, 2));
  EXPECT_EQ(run.m_Last, At(3, 2)) << "cut at the maximum length";
  // Splits the five reds into columns 0 to 1 and 3 to 4, two on each side, and the blue at column
  // 5 cannot lengthen the second part.
  At(2, 2)->m_StencilFlag = true;
  run = four.FindRun(set, false);
  EXPECT_FALSE(run.IsValid()) << "no four left either side of the used block";
  EXPECT_FALSE(four.FindRun(set, true).IsValid());
}

}  // namespace
