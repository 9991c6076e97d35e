// Bought turns reach the running board: its locks are released and the
// turns are added; without a board the grant does nothing.
#include <gtest/gtest.h>

#include "demos/bms/store/iap.h"
#include "demos/bms/gamedata/iap_data.h"
#include "tests/game/board/well_fixture.h"

namespace {

using welltest::WellTest;

TEST_F(WellTest, BoughtTurnsUnlockTheRunningBoardAndAddToItsTurns) {
  KL3Iap iap;
  iap.ApplyLogic(eIapLogic::AddTurns, 5.0f);  // no board yet: nothing to do
  LoadEmptyLevel(3, 3, "turns[20]");
  board->m_LockBlocks = true;
  board->m_LockPlayerControl = true;
  ASSERT_EQ(board->GetTurnsLeft(), 20);
  iap.ApplyLogic(eIapLogic::AddTurns, 5.9f);
  EXPECT_EQ(board->GetTurnsLeft(), 25);
  EXPECT_FALSE(board->m_LockBlocks);
  EXPECT_FALSE(board->m_LockPlayerControl);
}

}  // namespace
