// A free-the-critters level played out by the automatic finish with the
// real cage and key: the hero walks to the key, then the cage, then the exit;
// with the key walled off the finish refuses and play goes on.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/board/block_obstacle.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/level/well_uifx.h"
#include "tests/game/walkers/player_fixture.h"
#include "tests/util/log_capture.h"

namespace {

constexpr const char* kCageRecords = R"(
WXBlock[#WXBlock + 1] = { Name = "cage1", BaseType = "block_cage", Width = 2, Height = 2, IsStatic = true,
  CanWalk = true, CanSelect = false, Idle = "tok_blue.png", NumericParams = "req_key_id[1]",
  StringParams = "closed[tok_blue.png], opening[tok_red.png], opened[tok_green.png]" }
WXBlock[#WXBlock + 1] = { Name = "key1", BaseType = "block_cage_key", CanWalk = true, CanSelect = false,
  Idle = "tok_red.png", NumericParams = "key_id[1]" }
)";

class CagePlayTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string blocks = testutil::TempDir::Read(m_Dir / "infos/wxblock.lua");
    m_Dir.Write("infos/wxblock.lua", blocks + kCageRecords);
    wx::WXBlockData::Instance().LoadData();
    // The game's own cage and key in place of the fixture's stand-ins.
    KL3BlockObstacle::RegisterKinds();
    KL3ConditionFactory::Instance().RegisterGameKinds();
  }

  // An 8 x 8 ground level whose goals are a freed critter and the exit at
  // (6, 0), with a star's worth of score, in play; the hero at the bottom
  // left, the key at (6, 6), the cage at (2, 2).
  void LoadCageLevel() {
    WriteBoardFile("levels/cage.lua", 8, 8, "  Tokens = { { Name = \"exit\", X = 6, Y = 0 } },\n");
    WriteLevels("{ ID = 1, LevelName = \"Cage\", LevelFile = \"levels/cage.lua\", WinCon = \"free_critters[1],exit[player]\", "
                "LoseCon = \"turns[10]\", Score1Star = 10, Score2Star = 20, Score3Star = 30, blue = true, "
                "green = true, red = true, yellow = true, purple = true },");
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(1));
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr && block != board->m_ExitBlock) board->RemoveBlock(block, true);
    m_Cage = Put<KL3BlockCage>("cage1", 2, 2);
    m_Key = Put<KL3BlockCageKey>("key1", 6, 6);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        if (board->GetBlock(x, y) == nullptr) {
          ASSERT_TRUE(board->PlaceBlock(Block("ground"), x, y, false));
        }
    PlayFromIntro();
    board->GetUIFX()->AddScore(15, false);
    m_Hero = Hero(0, 7);
  }
  template <typename T>
  T* Put(const char* name, int32_t x, int32_t y) {
    auto* block = dynamic_cast<T*>(Block(name));
    EXPECT_NE(block, nullptr) << name;
    if (block != nullptr) {
      EXPECT_TRUE(board->PlaceBlock(block, x, y, false)) << name;
    }
    return block;
  }

  KL3BlockCage* m_Cage = nullptr;
  KL3BlockCageKey* m_Key = nullptr;
  playertest::TestHero* m_Hero = nullptr;
};

TEST_F(CagePlayTest, WithTheKeyInReachTheFinishWalksKeyCageExit) {
  LoadCageLevel();
  ASSERT_NE(m_Cage, nullptr);
  ASSERT_NE(m_Key, nullptr);
  ASSERT_TRUE(board->TryAutoFinish());
  ASSERT_EQ(board->GetGameState(), eWellState::AutoFinish);
  int keyFrame = -1, cageFrame = -1, outFrame = -1;
  for (int frame = 0; frame < 60 * 60 && outFrame < 0; ++frame) {
    Step(1.0f / 60.0f);
    if (keyFrame < 0 && m_Hero->GetKeyCount(1) > 0) keyFrame = frame;
    if (cageFrame < 0 && m_Cage->m_OpenState != KL3BlockCage::eOpenState::Closed) cageFrame = frame;
    if (board->GetGameState() == eWellState::Won || board->GetPendingGameState() == eWellState::Won) outFrame = frame;
  }
  EXPECT_GE(keyFrame, 0) << "the key was taken";
  EXPECT_GT(cageFrame, keyFrame) << "the cage opened after the key was taken";
  EXPECT_GT(outFrame, cageFrame) << "the level ended after the cage";
  EXPECT_EQ(m_Cage->m_OpenState, KL3BlockCage::eOpenState::Opened);
  EXPECT_TRUE(m_Key->IsDyingOrDead() || board->GetBlock(6, 6) != m_Key);
}

TEST_F(CagePlayTest, WithTheKeyWalledOffTheFinishRefusesAndPlayGoesOn) {
  LoadCageLevel();
  for (const auto& [x, y] : {std::pair{5, 6}, std::pair{7, 6}, std::pair{6, 5}, std::pair{6, 7}}) Hole(x, y);
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  EXPECT_FALSE(board->TryAutoFinish());
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "AF fail !HasKeysAvailable"), 1);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  EXPECT_EQ(m_Cage->m_OpenState, KL3BlockCage::eOpenState::Closed);
}

}  // namespace
