// The colour weights of new blocks: from the current board's level record,
// the board's own colours without one, and the excluded colours.

#include <gtest/gtest.h>

#include "demos/bms/board/utils_board.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/num/prob_set.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using tiletest::TilesTest;

// Holds one level record, ID 5, and a 4 by 4 board. GenColorProbs takes no board argument, so each
// test chooses its case through the board's level ID: 5 finds the record, 12 does not.
class ColorProbsTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    // Blue, green and yellow: colours 0, 1 and 3.
    m_Dir.Write("infos/leveldata.lua", "LevelData = { { ID = 5, blue = true, green = true, yellow = true } }");
    KL3LevelData::Instance().LoadData();
    MakeBoard(4, 4);
  }
};

TEST_F(ColorProbsTest, TheLevelsColoursCountOnceAndExcludedColoursNot) {
  board->m_LevelID = 5;
  num::ProbSet set(5);
  const int32_t excluded[] = {1};
  KL3Utils::GenColorProbs(set, excluded, 1);
  // The set went in with 5 entries and comes back with 29. Colours 0, 1 and 3 get weight 1, then
  // the exclusion takes colour 1 out, which leaves a total of 2.
  ASSERT_EQ(set.GetCount(), 29u);
  for (uint32_t i = 0; i < 29; ++i) EXPECT_FLOAT_EQ(set.GetWeight(i), i == 0 || i == 3 ? 1.0f : 0.0f) << i;
  EXPECT_FLOAT_EQ(set.GetTotal(), 2.0f);
  // Picks are random, so one draw would prove little about the zero weights.
  for (int i = 0; i < 50; ++i) {
    const uint32_t pick = set.Pick();
    EXPECT_TRUE(pick == 0 || pick == 3) << pick;
  }
}

TEST_F(ColorProbsTest, WithoutALevelRecordTheBoardsColoursWeighEquallyAndTheGapIsLogged) {
  board->m_LevelID = 12;
  board->m_ColorCount = 5;
  num::ProbSet set(29);
  const int32_t excluded[] = {4, 40, -1};
  testutil::LogCapture log;
  KL3Utils::GenColorProbs(set, excluded, 3);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No info for level # 12"), 1);
  ASSERT_EQ(set.GetCount(), 5u);
  // Here the set shrinks from 29 to the board's 5 colours. Of the exclusions only 4 falls inside
  // it.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(set.GetWeight(i), 1.0f) << i;
  EXPECT_FLOAT_EQ(set.GetWeight(4), 0.0f);
  EXPECT_FLOAT_EQ(set.GetTotal(), 4.0f) << "indices outside the set are left alone";

  board.reset();
  num::ProbSet untouched(3);
  KL3Utils::GenColorProbs(untouched, nullptr, 0);
  EXPECT_EQ(untouched.GetCount(), 3u) << "nothing without a board";
}

}  // namespace
