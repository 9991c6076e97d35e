// Bought turns reach the running board: its locks are released and the
// turns are added; without a board the grant does nothing. A level's play
// starting hands out the store's own rewards.
#include <gtest/gtest.h>

#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/store/iap.h"
#include "tests/game/board/well_fixture.h"
#include "tests/game/store/shop_fixture.h"

namespace {

using shoptest::ShopTest;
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

// The board reaches the store only through the port the application installs.
TEST_F(ShopTest, PlayStartingHandsOutTheRewardsTheStoreGrantsByItself) {
  KL3IapInfo* wild = KL3IapData::Instance().FindByID(1);
  ASSERT_NE(wild, nullptr);
  wild->m_HasReward = true;
  KL3Utils::SetUnlockAll(true);
  LoadEmptyLevel(3, 3);
  ASSERT_EQ(board->GetGameState(), eWellState::Intro);
  ASSERT_EQ(iap->GetPendingRewardCount(), 0u);
  board->StartPlay();
  EXPECT_EQ(iap->GetPendingRewardCount(), 1u);
  EXPECT_TRUE(KL3Save::GetCurrent()->HasReward(wild->m_ID));
}

}  // namespace
