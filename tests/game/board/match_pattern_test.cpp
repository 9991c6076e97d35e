// Possible moves: the board's twelve patterns and their variants, the cell
// test with its claims and barred blocks, the visibility rule, both searches
// on hand-made boards, and the match set.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "demos/bms/board/match_pattern.h"
#include "engine/num/random.h"
#include "tests/game/board/block_fixture.h"

namespace {

using blocktest::BlockBoardTest;

// The pattern's cells as its rows: C colour, M displaced, "." anything.
std::string Rows(const KL3MatchPattern& pattern) {
  // Rows are joined with a slash from top to bottom, in the same notation that FromRows takes, so
  // a 3 x 2 pattern reads "..C/CCM".
  std::string out;
  for (int32_t y = 0; y < pattern.GetHeight(); ++y) {
    if (y > 0) out += '/';
    for (int32_t x = 0; x < pattern.GetWidth(); ++x) {
      const int32_t flags = pattern.GetCell(x, y);
      // The whole flag value is compared, so a cell that is neither exactly Color nor exactly
      // Displaced prints as a dot.
      out += flags == ePatternCell::Color ? 'C' : flags == ePatternCell::Displaced ? 'M' : '.';
    }
  }
  return out;
}

class PatternTest : public BlockBoardTest {
 protected:
  void SetUp() override {
    BlockBoardTest::SetUp();
    finder.AddDefaultPatterns();
  }
  KL3PatternFinder finder;
};

TEST_F(PatternTest, TheTwelvePatternsMakeFortyFourEntriesHighestPriorityFirst) {
  const auto& entries = finder.GetEntries();
  // The one-row patterns pI3_4 and pI3_5 give two entries each and the other ten give four: 2 * 2
  // + 10 * 4 = 44.
  ASSERT_EQ(entries.size(), 44u);
  // Equal neighbours are allowed. The order matters because the entries are tried in it at each
  // cell, so where two shapes start at the same cell the one of higher priority claims its blocks
  // first.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i - 1].m_Priority, entries[i].m_Priority);
  // The variants of a two-row pattern: itself, its transpose, its vertical mirror, the mirror's transpose.
  std::vector<std::string> variants;
  for (const auto& e : entries)
    if (e.m_Pattern->GetName() == "pI3_2") variants.push_back(Rows(*e.m_Pattern));
  // Worked through for "..C/CCM": its columns read as rows give ".C/.C/CM"; swapping its two rows
  // gives "CCM/..C", whose columns give "C./C./MC".
  EXPECT_EQ(variants, (std::vector<std::string>{"..C/CCM", ".C/.C/CM", "CCM/..C", "C./C./MC"}));
  variants.clear();
  for (const auto& e : entries)
    if (e.m_Pattern->GetName() == "pI3_4") variants.push_back(Rows(*e.m_Pattern));
  // Mirroring a single row top to bottom gives the same row again, so those two variants are not
  // entered twice.
  EXPECT_EQ(variants, (std::vector<std::string>{"CMCC", "C/M/C/C"})) << "one row: itself and its transpose";
  struct Count {
    const char* name;
    int32_t priority;
    int entries;
  };
  // The priority rises with the shape: 1 for these threes, 2 for the four, 3 for the five, 4 for
  // the L and 5 for the T.
  for (const Count c : {Count{"pI3_1", 1, 4}, Count{"pI3_5", 1, 2}, Count{"pI4_2", 2, 4}, Count{"pI5_1", 3, 4},
                        Count{"pL_2", 4, 4}, Count{"pT_2", 5, 4}}) {
    int n = 0;
    for (const auto& e : entries)
      if (e.m_Pattern->GetName() == c.name) {
        ++n;
        EXPECT_EQ(e.m_Priority, c.priority) << c.name;
      }
    EXPECT_EQ(n, c.entries) << c.name;
  }
}

TEST_F(PatternTest, TheDisplacedBlockIsNotClaimedOnlyTheRunsColour) {
  KL3Well& well = MakeRows({"..r.", "rrb.", "...."});
  auto pattern = KL3MatchPattern::FromRows("pI3_2", "..C/CCM");
  KL3PatternHit hit;
  // Laid at (0, 0), the colour cells fall on the reds at (2, 0), (0, 1) and (1, 1), and the
  // displaced cell on the blue at (2, 1). Swapping (2, 0) with (2, 1) would line up three reds in
  // row 1. A success writes the given priority, here 1, into the colour blocks.
  ASSERT_TRUE(pattern->TryAt(well, 0, 0, 1, &hit));
  EXPECT_EQ(hit.m_Pattern, pattern.get());
  EXPECT_EQ(hit.m_X, 0);
  EXPECT_EQ(hit.m_Y, 0);
  EXPECT_EQ(At(2, 0)->m_PatternClaim, 1);
  EXPECT_EQ(At(0, 1)->m_PatternClaim, 1);
  EXPECT_EQ(At(1, 1)->m_PatternClaim, 1);
  EXPECT_EQ(At(2, 1)->m_PatternClaim, -1) << "the blue block only moves";
  EXPECT_EQ(pattern->m_Color, static_cast<uint32_t>(wx::eBlockColor::Red));

  EXPECT_FALSE(pattern->TryAt(well, 0, 0, 1, &hit)) << "claimed at this priority already";
  // This success raises the claims to 2. The two calls after it ask with 3, so an old claim cannot
  // be what refuses them.
  EXPECT_TRUE(pattern->TryAt(well, 0, 0, 2, &hit)) << "a higher priority may take them";
  EXPECT_FALSE(pattern->TryAt(well, 1, 0, 3, &hit)) << "one column on the colours differ";
  // The pattern is three wide, so from column 2 it would need column 4 of a board whose last
  // column is 3.
  EXPECT_FALSE(pattern->TryAt(well, 2, 1, 3, &hit)) << "does not fit";
}

TEST_F(PatternTest, AWebbedBlockARockOrABottleneckIsNeverPartOfAMove) {
  struct Case {
    const char* what;
    int32_t x, y;
  };
  // The board has the one move of the test above, in the middle of a 5 x 4 board.
  for (const Case c : {Case{"web", 1, 2}, Case{"rock", 2, 2}, Case{"bottleneck", 3, 2}, Case{"web", 3, 1},
                       Case{"static", 3, 2}, Case{"none", 0, 0}}) {
    // The board is laid afresh for each case, so a web or static flag from the case before cannot
    // decide this one.
    MakeRows({".....", "...r.", ".rrb.", "....."});
    const std::string what = c.what;
    if (what == "web") Tile(c.x, c.y).SetWeb(true);
    // The rock and the bottleneck are made from the token of the colour that stood there, so it is
    // their kind that bars them and not a change of colour.
    if (what == "rock") PutKind<blocktest::TestRock>("token_red", c.x, c.y);
    if (what == "bottleneck") PutKind<blocktest::TestBottleneck>("token_blue", c.x, c.y);
    if (what == "static") At(c.x, c.y)->m_IsStatic = true;
    KL3PatternHit hit;
    const bool expected = what == "none";
    // With true the search answers whether a move exists at all; with false it looks for a hint.
    // The bar must hold for both.
    EXPECT_EQ(finder.Find(*board, true, &hit), expected) << what << " at " << c.x << "," << c.y;
    EXPECT_EQ(finder.Find(*board, false, &hit), expected) << what << " at " << c.x << "," << c.y;
  }
}

TEST_F(PatternTest, AMoveWhollyInTheFirstVisibleColumnIsNoHintButStillAMove) {
  KL3Well& well = MakeRows({"r...", "b...", "r...", "r..."});
  // The range takes in all four columns, the end being exclusive. The refused hint below is
  // therefore due to the first column rule and not to cells outside the view.
  const wx::WXWell::CellRange range = well.GetVisibleCellRange();
  ASSERT_EQ(range.m_FirstColumn, 0);
  ASSERT_EQ(range.m_EndColumn, 4);
  KL3PatternHit hit;
  EXPECT_FALSE(finder.Find(well, false, &hit));
  ASSERT_TRUE(finder.Find(well, true, &hit)) << "whether a move exists ignores what is shown";
  EXPECT_EQ(hit.m_Pattern->GetName(), "pI3_4");
  EXPECT_EQ(hit.m_X, 0);

  // The same upright shape one column further right is accepted as a hint, which pins the rule to
  // column 0.
  MakeRows({".r..", ".b..", ".r..", ".r.."});
  ASSERT_TRUE(finder.Find(*board, false, &hit));
  EXPECT_EQ(hit.m_Pattern->GetName(), "pI3_4");
  EXPECT_EQ(hit.m_X, 1);
}

TEST_F(PatternTest, TheHintIsTheHighestPriorityAndTheFirstOnlySearchTheFirstInScanOrder) {
  // The greens in row 1 make a three, "CMCC" at (0, 1). The reds make an L at (1, 4): the row r,
  // b, r, r with two more reds below the blue. The three comes first in the scan, but the L has
  // the higher priority.
  MakeRows({"......", "gbgg..", "......", "......", ".rbrr.", "..r...", "..r...", "......"});
  KL3PatternHit hit;
  ASSERT_TRUE(finder.Find(*board, false, &hit));
  EXPECT_EQ(hit.m_Pattern->GetName(), "pL_1");
  EXPECT_EQ(hit.m_X, 1);
  EXPECT_EQ(hit.m_Y, 4);
  // The best hits are keyed by priority and hold one hit for each. They are read here before the
  // next Find call.
  ASSERT_EQ(finder.GetBestHits().count(1), 1u) << "the three was seen, and is visible";

  ASSERT_TRUE(finder.Find(*board, true, &hit));
  EXPECT_EQ(hit.m_Pattern->GetName(), "pI3_4");
  EXPECT_EQ(hit.m_X, 0);
  EXPECT_EQ(hit.m_Y, 1);
}

TEST_F(PatternTest, OnAHandMadeFullBoardTheSearchKeepsTheHitsWorkedOutByHand) {
  // Made from a layout without moves, (x + 2y) mod 5, with a T (red, around
  // (5, 4)), an L (green, top right), a five (purple, bottom left) and a four
  // (yellow, left) laid in; the hits below follow the scan with its claims.
  MakeRows({"bgrygbgg", "yypbggyp", "pygrygbg", "yrypbrry", "ypbgryrb", "bgryprgr", "rypbgryp", "ppgppbbg"});
  // The cells are listed beside the name because up to four variants share one name, and the name
  // alone would not tell which one was hit.
  struct Expected {
    int32_t priority;
    const char* name;
    const char* rows;
    int32_t x, y;
  };
  const Expected table[] = {
      {5, "pT_1", ".C./CMC/.C./.C.", 4, 3},
      {4, "pL_1", "CMCC/.C../.C..", 4, 0},
      {3, "pI5_1", "..C../CCMCC", 0, 6},
      {2, "pI4_1", "C./MC/C./C.", 0, 1},
  };
  KL3PatternHit hit;
  ASSERT_TRUE(finder.Find(*board, false, &hit));
  EXPECT_EQ(hit.m_Pattern->GetName(), "pT_1");
  EXPECT_EQ(hit.m_X, 4);
  EXPECT_EQ(hit.m_Y, 3);
  const auto& best = finder.GetBestHits();
  ASSERT_EQ(best.size(), std::size(table)) << "every three falls inside a claimed shape";
  for (const Expected& e : table) {
    ASSERT_EQ(best.count(e.priority), 1u) << e.priority;
    const KL3PatternHit& h = best.at(e.priority);
    EXPECT_EQ(h.m_Pattern->GetName(), e.name) << e.priority;
    EXPECT_EQ(Rows(*h.m_Pattern), e.rows) << e.priority;
    EXPECT_EQ(h.m_X, e.x) << e.priority;
    EXPECT_EQ(h.m_Y, e.y) << e.priority;
  }
  ASSERT_TRUE(finder.Find(*board, true, &hit));
  EXPECT_EQ(hit.m_Pattern->GetName(), "pL_1") << "row 0 comes first";
  EXPECT_EQ(hit.m_X, 4);
  EXPECT_EQ(hit.m_Y, 0);
}

TEST_F(PatternTest, TheSearchFindsWhatTryingEveryEntryAtEveryCellFinds) {
  // The plain scan, written out with TryAt, against the search on seeded boards
  // of every colour with gaps, a rock and a web.
  num::Random::Instance().Seed(99);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < 7; ++y) {
      std::string row;
      // The remainder keeps the index within the six characters, so a row never gets a character
      // that MakeRows is not meant to read.
      for (int32_t x = 0; x < 9; ++x) row += ".bgryp"[num::Random::Instance().RangeInt(0, 5) % 6];
      rows.push_back(row);
    }
    KL3Well& well = MakeRows(rows);
    PutKind<blocktest::TestRock>("token_red", num::Random::Instance().RangeInt(0, 8), 3);
    Tile(num::Random::Instance().RangeInt(0, 8), 5).SetWeb(true);

    KL3PatternHit first;
    const bool anyMove = finder.Find(well, true, &first);
    KL3PatternHit best;
    const bool anyHint = finder.Find(well, false, &best);
    // This is a copy, so the hits can be compared after the plain scan below has run.
    const std::map<int32_t, KL3PatternHit> kept = finder.GetBestHits();

    KL3PatternGrid grid;
    grid.Read(well);
    // The scan has to start with nothing claimed, because TryAt refuses cells already held at the
    // same priority.
    grid.ResetClaims();
    std::map<int32_t, KL3PatternHit> expected;
    KL3PatternHit expectedFirst;
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 9; ++x)
        for (const auto& entry : finder.GetEntries()) {
          KL3PatternHit hit;
          // A hit that is not stored below has still claimed its blocks and so bars later shapes
          // from them. The scan must therefore make every call, even for a priority that already
          // has its hit.
          if (!entry.m_Pattern->TryAt(grid, x, y, entry.m_Priority, &hit)) continue;
          if (!expectedFirst.IsValid()) expectedFirst = hit;
          auto stored = expected.find(entry.m_Priority);
          // The first hit of a priority is kept. A later one replaces it only if the kept one is
          // not visible and the new one is, so once a visible hit is stored it stays.
          if (stored == expected.end())
            expected.emplace(entry.m_Priority, hit);
          else if (!KL3PatternFinder::IsVisible(well, grid, stored->second) &&
                   KL3PatternFinder::IsVisible(well, grid, hit))
            stored->second = hit;
        }
    ASSERT_EQ(anyMove, expectedFirst.IsValid()) << round;
    if (anyMove) {
      EXPECT_EQ(first.m_Pattern, expectedFirst.m_Pattern) << round;
      EXPECT_EQ(first.m_X, expectedFirst.m_X) << round;
      EXPECT_EQ(first.m_Y, expectedFirst.m_Y) << round;
    }
    ASSERT_EQ(kept.size(), expected.size()) << round;
    for (const auto& [priority, hit] : expected) {
      ASSERT_EQ(kept.count(priority), 1u) << round;
      EXPECT_EQ(kept.at(priority).m_Pattern, hit.m_Pattern) << round << " priority " << priority;
      EXPECT_EQ(kept.at(priority).m_X, hit.m_X) << round;
      EXPECT_EQ(kept.at(priority).m_Y, hit.m_Y) << round;
    }
    // The return value and the hit have to agree: when no hint is found, the hit must remain
    // invalid as it was created.
    EXPECT_EQ(anyHint, best.IsValid());
  }
}

TEST_F(PatternTest, AMatchSetHoldsEachBlockOnceInThreeOrders) {
  MakeRows({"rg", "by"});
  KL3MatchSet set;
  EXPECT_TRUE(set.Add(At(1, 1)));
  EXPECT_TRUE(set.Add(At(0, 1)));
  EXPECT_TRUE(set.Add(At(1, 0)));
  EXPECT_FALSE(set.Add(At(0, 1)));
  EXPECT_FALSE(set.Add(nullptr));
  ASSERT_EQ(set.Size(), 3u);
  set.Sort();
  // GetBlocks keeps the order of the Add calls even after Sort. GetByColumn goes by x and then y,
  // and GetByRow by y and then x, which is why (0, 1) and (1, 0) change places between the two.
  EXPECT_EQ(set.GetBlocks(), (std::vector<KL3Block*>{At(1, 1), At(0, 1), At(1, 0)}));
  EXPECT_EQ(set.GetByColumn(), (std::vector<KL3Block*>{At(0, 1), At(1, 0), At(1, 1)}));
  EXPECT_EQ(set.GetByRow(), (std::vector<KL3Block*>{At(1, 0), At(0, 1), At(1, 1)}));
  EXPECT_EQ(set.FindAt(0, 1), At(0, 1));
  // The board does have a block at (0, 0), but it was never added, and the lookup covers the set
  // alone.
  EXPECT_EQ(set.FindAt(0, 0), nullptr);
  // The block must leave all three lists at once, without another Sort, and must be accepted again
  // afterwards.
  set.Remove(At(0, 1));
  EXPECT_EQ(set.Size(), 2u);
  EXPECT_FALSE(set.Contains(At(0, 1)));
  EXPECT_EQ(set.GetByColumn().size(), 2u);
  EXPECT_EQ(set.GetByRow().size(), 2u);
  EXPECT_TRUE(set.Add(At(0, 1)));
}

}  // namespace
