// The board and goal helpers of the utilities: square neighbourhoods,
// distance orderings under a stable sort, cage keys, the critter goal table
// and hex text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/gamedata/utils_data.h"
#include "engine/math/vector.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

using tiletest::TilesTest;

TEST(KL3UtilsBoard, NearnessIsASquareNeighbourhood) {
  struct Case {
    int32_t x1, y1, x2, y2, n;
    bool within;
  };
  // Each axis is compared on its own: (2, -2) is within 2 although the straight distance is about
  // 2.8, while (5, 5) to (4, 7) fails for 1 because the rows differ by 2.
  for (const Case& c : {Case{0, 0, 2, -2, 2, true}, Case{0, 0, 3, 0, 2, false}, Case{0, 0, 0, 0, 0, true},
                        Case{5, 5, 4, 7, 1, false}, Case{-3, 4, -1, 2, 2, true}}) {
    EXPECT_EQ(KL3Utils::IsWithinRange(c.x1, c.y1, c.x2, c.y2, c.n), c.within)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " n " << c.n;
  }
}

TEST(KL3UtilsBoard, DistanceOrdersKeepTiesInPlaceUnderAStableSort) {
  const math::Vec2 origin(1.0f, 1.0f);
  // Distances from the origin: a and b are both 1, near is 0.5, and far is 5 from its offset of
  // (3, 4).
  const math::Vec2 a(2.0f, 1.0f), b(1.0f, 0.0f), near(1.0f, 1.5f), far(4.0f, 5.0f);
  const KL3Utils::DistanceOrder nearest = KL3Utils::MakeDistanceOrder(origin, true);
  const KL3Utils::DistanceOrder farthest = KL3Utils::MakeDistanceOrder(origin, false);
  // Equal distances must compare false both ways and in both orders. The standard sorts require a
  // strict ordering, and answering true for a tie would be undefined behaviour there.
  EXPECT_FALSE(KL3Utils::CompareDistance(nearest, a, b));
  EXPECT_FALSE(KL3Utils::CompareDistance(nearest, b, a));
  EXPECT_FALSE(KL3Utils::CompareDistance(farthest, a, b));
  EXPECT_TRUE(KL3Utils::CompareDistance(nearest, near, far));
  EXPECT_TRUE(KL3Utils::CompareDistance(farthest, far, near));

  // Indices into the points, so the order of the tie shows.
  const std::vector<math::Vec2> points = {a, far, b, near};
  std::vector<int> order = {0, 1, 2, 3};
  const auto sortBy = [&](const KL3Utils::DistanceOrder& by) {
    std::vector<int> out = order;
    std::stable_sort(out.begin(), out.end(), [&](int i, int j) { return KL3Utils::CompareDistance(by, points[i], points[j]); });
    return out;
  };
  // By distance: 0.5, then the tie of points 0 and 2, then 5.
  EXPECT_EQ(sortBy(nearest), (std::vector<int>{3, 0, 2, 1}));
  // This is not the nearest order reversed: the tied points keep 0 before 2, as they stood in the
  // input.
  EXPECT_EQ(sortBy(farthest), (std::vector<int>{1, 0, 2, 3}));
}

// A block whose cage key is set by the test, so that key lookups need no block data.
class KeyBlock : public KL3Block {
 public:
  KeyBlock(wx::WXWell* well, wx::WXBlockInfo* info, int32_t key) : KL3Block(well, info), m_Key(key) {}
  int32_t GetCageKeyID() const override { return m_Key; }
  int32_t m_Key;
};

class UtilsBoardTest : public TilesTest {};

TEST_F(UtilsBoardTest, CellsBlocksAndCageKeysOnABoard) {
  KL3Well& b = MakeBoard(6, 6);
  // The larger of the two differences decides: 2 columns and 1 row are within 2, while 3 columns
  // are not.
  EXPECT_TRUE(KL3Utils::AreCellsWithinRange(b.m_Tiles.GetTile(0, 0), b.m_Tiles.GetTile(2, 1), 2));
  EXPECT_FALSE(KL3Utils::AreCellsWithinRange(b.m_Tiles.GetTile(0, 0), b.m_Tiles.GetTile(3, 1), 2));
  // A missing tile is never within range, however large the range.
  EXPECT_FALSE(KL3Utils::AreCellsWithinRange(nullptr, b.m_Tiles.GetTile(0, 0), 5));

  wx::WXBlockInfo info;
  KeyBlock k1(&b, &info, 1), k2(&b, &info, 2), k1b(&b, &info, 1);
  // The blocks are not placed on the board, so their target cells are set by hand. Nearness is
  // measured between these: (1, 1) to (4, 2) is 3 columns and 1 row, within 3 but not 2.
  k1.m_TargetCell[0] = 1, k1.m_TargetCell[1] = 1;
  k2.m_TargetCell[0] = 4, k2.m_TargetCell[1] = 2;
  EXPECT_TRUE(KL3Utils::IsBlockNearBottleneck(&k1, &k2, 3));
  EXPECT_FALSE(KL3Utils::IsBlockNearBottleneck(&k1, &k2, 2));
  EXPECT_FALSE(KL3Utils::IsBlockNearBottleneck(&k1, nullptr, 9));

  // The list starts with a block of the wrong key, so the test shows that old contents are
  // dropped. The null entry in the input is skipped.
  std::vector<KL3Block*> found = {&k2};
  EXPECT_TRUE(KL3Utils::CollectBlocksWithKeyId({&k1, nullptr, &k2, &k1b}, 1, found));
  EXPECT_EQ(found, (std::vector<KL3Block*>{&k1, &k1b})) << "emptied first, then in list order";
  // Without a match the result is false and the list is still emptied, so a caller never sees the
  // earlier blocks.
  EXPECT_FALSE(KL3Utils::CollectBlocksWithKeyId({&k1, &k2}, 7, found));
  EXPECT_TRUE(found.empty());

  // Cells by their centres on the current board: from the centre of (1, 0),
  // (1, 1) is a cell away and (3, 0) two.
  const math::Vec2 centre = b.m_Tiles.GetCellPosition(1, 0) + b.m_Tiles.m_CellSize * 0.5f;
  EXPECT_TRUE(KL3Utils::CompareCellsByDistance(KL3Utils::MakeDistanceOrder(centre, true), 1, 1, 3, 0));
  EXPECT_FALSE(KL3Utils::CompareCellsByDistance(KL3Utils::MakeDistanceOrder(centre, true), 3, 0, 1, 1));
  EXPECT_TRUE(KL3Utils::CompareCellsByDistance(KL3Utils::MakeDistanceOrder(centre, false), 3, 0, 1, 1));
  // A cell compared with itself is a tie and gives false, as the point comparison does.
  EXPECT_FALSE(KL3Utils::CompareCellsByDistance(KL3Utils::MakeDistanceOrder(centre, true), 1, 0, 1, 0));
}

TEST(KL3UtilsBoard, TheCritterGoalTableMatchesWholeCaseSensitiveNames) {
  struct Case {
    const char* kind;
    const char* icon;
    const char* body;
    int32_t index;
    const char* header;
  };
  // A name without an entry gets no icon, no note body and the index 36. The header is chosen
  // apart from the table: "bossimp2" has no entry but still gets the boss header, whereas "Imp"
  // misses its entry by the capital letter alone.
  const Case cases[] = {
      {"imp", "goal_icon_critter_imp_01", "gnote_defeat_imp_body", 14, "gnote_defeat_critter_header"},
      {"bossooze", "goal_icon_boss_ooze_01", "gnote_defeat_bossooze_body", 20, "gnote_defeat_boss_header"},
      {"bbot", "goal_icon_critter_blockerminion_01", "gnote_defeat_bbot_body", 23, "gnote_defeat_critter_header"},
      {"sandworm", "goal_icon_sandworm_01", "gnote_defeat_sandworm_body", 25, "gnote_defeat_critter_header"},
      {"Imp", nullptr, nullptr, 36, "gnote_defeat_critter_header"},
      {"bossimp2", nullptr, nullptr, 36, "gnote_defeat_boss_header"},
      {"", nullptr, nullptr, 36, "gnote_defeat_critter_header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const char* icon = KL3Utils::GetCritterGoalIcon(c.kind);
    const char* body = KL3Utils::GetDefeatNoteBody(c.kind);
    // Building a std::string from null is undefined, so a missing text is compared as "none".
    EXPECT_EQ(icon ? std::string(icon) : "none", c.icon ? std::string(c.icon) : "none");
    EXPECT_EQ(body ? std::string(body) : "none", c.body ? std::string(c.body) : "none");
    EXPECT_EQ(KL3Utils::GetCritterGoalIconIndex(c.kind), c.index);
    EXPECT_STREQ(KL3Utils::GetDefeatNoteHeader(c.kind), c.header);
  }
}

TEST(KL3UtilsBoard, HexTextIsTwoLowerCaseDigitsAByte) {
  // 0x0A shows that the leading zero is kept and the letter is lower case; 0x00 must come out as
  // two digits and not end the text.
  const uint8_t bytes[] = {0x0A, 0xFF, 0x00, 0x7b};
  EXPECT_EQ(KL3Utils::ToHex(bytes, 2), "0aff");
  EXPECT_EQ(KL3Utils::ToHex(bytes, 4), "0aff007b");
  EXPECT_EQ(KL3Utils::ToHex(bytes, 0), "");
  // A null pointer gives empty text even with a length of 3, so nothing is read through it.
  EXPECT_EQ(KL3Utils::ToHex(nullptr, 3), "");
}

}  // namespace
