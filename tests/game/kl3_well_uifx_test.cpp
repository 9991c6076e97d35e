// The in-level display's values as the board hands them over: stars against
// the level's star scores, turns left and the spell slot a cast empties.

#include <gtest/gtest.h>

#include "demos/bms/kl3_level_data.h"
#include "demos/bms/kl3_spell_data.h"
#include "demos/bms/kl3_well_uifx.h"
#include "tests/game/kl3_tiles_fixture.h"

namespace {

using tiletest::TilesTest;

// Builds a display straight over a small 3 x 3 board and drives it by direct calls, with no frames
// or input. The fixture loads a level record with id 2 before the board is made; the tests then
// set the display's fields by hand and read the results back through its getters.
class WellUIFXTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
    m_Dir.Write("infos/leveldata.lua",
                "LevelData = { { ID = 2, Score1Star = 100, Score2Star = 200, Score3Star = 300 } }");
    KL3LevelData::Instance().LoadData();
    MakeBoard(3, 3);
  }
};

TEST_F(WellUIFXTest, StarsCountOnlyScoresAboveEachThreshold) {
  board->m_LevelID = 2;
  KL3WellUIFX display(board.get());
  const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 0},   {100, 0}, {101, 1}, {200, 1},
                                                          {201, 2}, {300, 2}, {301, 3}, {5000, 3}};
  for (const auto& [score, stars] : cases) {
    // AddScore adds to the running score: without this reset the third case would reach 0 + 100 +
    // 101 = 201 and earn two stars, not one.
    display.m_Score = 0;
    display.AddScore(score, false);
    EXPECT_EQ(display.GetStarCount(), stars) << score;
  }
  board->m_LevelID = 9;
  KL3WellUIFX unknown(board.get());
  unknown.AddScore(1000, true);
  EXPECT_EQ(unknown.GetStarCount(), 0) << "no level info";
}

TEST_F(WellUIFXTest, TurnsClampAtZeroAndACastEmptiesTheFirstSlotHoldingItsSpell) {
  KL3WellUIFX display(board.get());
  EXPECT_EQ(display.GetTurnsLeft(), 10);
  display.SetTurnsLeft(-3, 20, false);
  EXPECT_EQ(display.GetTurnsLeft(), 0);

  KL3SpellInfo ember, tide;
  display.m_SpellSlots = {&tide, &ember, nullptr, &ember, nullptr, nullptr};
  // The armed slot 3 also holds ember, yet the cast empties slot 1: the search runs from the front
  // and ignores which slot was armed.
  display.m_SelectedSlot = 3;
  display.OnSpellCast(&ember);
  EXPECT_FALSE(display.HasSelectedSpell());
  EXPECT_EQ(display.m_SpellSlots[1], nullptr);
  EXPECT_EQ(display.m_SpellSlots[3], &ember) << "only the first slot holding it";
  // Arms a slot again so that the unmatched cast below has a selection to drop.
  display.m_SelectedSlot = 0;
  EXPECT_EQ(display.GetSelectedSpell(), &tide);
  KL3SpellInfo other;
  display.OnSpellCast(&other);
  EXPECT_FALSE(display.HasSelectedSpell()) << "a spell no slot holds only drops the armed slot";
  EXPECT_EQ(display.m_SpellSlots[0], &tide);
}

}  // namespace
