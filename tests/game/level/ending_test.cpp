// The final level's script on a test clock with seeded generators: the
// steps in order, one spoken notice at a time, the floor fortified a tile
// every 0.02 s from the villain out, and after the last hit the sealed column
// back and the blocked floor cleared nearest first; and the logic's factory.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/tiles.h"
#include "demos/bms/level/well_logic_ending.h"
#include "demos/bms/walkers/boss.h"
#include "engine/num/random.h"
#include "tests/game/walkers/player_fixture.h"

namespace {

constexpr const char* kEndingWalkers = R"(
Walker[#Walker + 1] = { Name = "BigBad1", BaseType = "BIGBAD", AnimBase = "t_", MaxMove = 0, MoveDelay = 1 }
Walker[#Walker + 1] = { Name = "Sibling1", BaseType = "SIBLING", AnimBase = "t_" }
)";

// Steps of 0.003 s never land on a timer's end: a 0.02 s wait takes 7 ticks.
constexpr float kDt = 0.003f;

class EndingTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    m_Dir.Write("infos/walker.lua",
                std::string(walkertest::kWalkerData) + playertest::kPlayerWalkers + kEndingWalkers);
    KL3WalkerData::Instance().LoadData();
    std::srand(7);
    num::Random::Instance().Seed(7);
    KL3WellLogicEnding::BossHits() = 0;
  }
  // The final level's shape: 11 x 16 of walkable ground, the ending named by
  // the level record, the hero at the bottom left.
  void LoadEnding(int32_t w = 11, int32_t h = 16) {
    WriteBoardFile("levels/end.lua", w, h);
    WriteLevels("{ ID = 1, LevelName = \"End\", LevelFile = \"levels/end.lua\", WinCon = \"rec\", "
                "LoseCon = \"rec\", Logic = \"ending\", Score1Star = 10, Score2Star = 20, Score3Star = 30, "
                "blue = true, red = true },");
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(1));
    m_Logic = dynamic_cast<KL3WellLogicEnding*>(board->GetLogic());
    ASSERT_NE(m_Logic, nullptr);
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr) board->RemoveBlock(block, true);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) ASSERT_TRUE(board->PlaceBlock(Block("ground"), x, y, false));
    m_Hero = Hero(1, std::min(14, h - 1));
    m_Logic->Start();
  }
  // Test-clock ticks of the logic alone until the step changes; the steps seen.
  std::vector<int32_t> RunLogic(float seconds) {
    std::vector<int32_t> steps;
    for (int i = 0; i < static_cast<int>(std::ceil(seconds / kDt)); ++i) {
      m_Logic->Tick(kDt);
      if (steps.empty() || steps.back() != m_Logic->m_Step) steps.push_back(m_Logic->m_Step);
    }
    return steps;
  }
  int32_t BossDistance(const KL3Tile* tile) const {
    return std::abs(tile->m_X - m_Logic->m_Boss->m_X) + std::abs(tile->m_Y - m_Logic->m_Boss->m_Y);
  }
  int CountEndingNotices() const {
    int n = 0;
    for (int32_t kind : wellHost.m_Notices.GetQueued()) n += kind == KL3EndingNotice::kKind;
    return n;
  }

  KL3WellLogicEnding* m_Logic = nullptr;
  playertest::TestHero* m_Hero = nullptr;
};

TEST_F(EndingTest, OnlyTheEndingIsALogic) {
  for (const char* name : {"ending", "ENDING", "Ending"}) {
    std::unique_ptr<KL3WellLogic> logic(KL3WellLogic::CreateFromName(name, nullptr));
    EXPECT_NE(dynamic_cast<KL3WellLogicEnding*>(logic.get()), nullptr) << name;
  }
  for (const char* name : {"", "Score", "ClearTiles", "endings"})
    EXPECT_EQ(KL3WellLogic::CreateFromName(name, nullptr), nullptr) << name;
}

TEST_F(EndingTest, TheStepsRunInOrderUpToTheSibling) {
  LoadEnding();
  EXPECT_TRUE(m_Hero->m_Frozen) << "the hero waits for its entrance";
  const std::vector<int32_t> steps = RunLogic(7.0f);
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(m_Hero->m_Frozen);
  ASSERT_NE(m_Logic->m_Boss, nullptr);
  EXPECT_NE(dynamic_cast<KL3WalkerBigBad*>(m_Logic->m_Boss), nullptr);
  EXPECT_EQ(m_Logic->m_Boss->m_X, 8);
  EXPECT_EQ(m_Logic->m_Boss->m_Y, 14);
  for (int32_t y = 12; y <= 15; ++y) EXPECT_TRUE(Tile(6, y).IsHole()) << y;
  EXPECT_EQ(m_Logic->m_SealedTiles.size(), 4u);
  ASSERT_NE(m_Logic->m_Sibling, nullptr);
  EXPECT_EQ(m_Logic->m_Sibling->m_X, m_Hero->m_X + 3);
  EXPECT_EQ(m_Logic->m_Sibling->m_Y, 14 - 4);
  EXPECT_TRUE(m_Logic->m_Sibling->IsFacingLeft());
  EXPECT_GT(board->m_FX.m_Started, 0) << "each appearance sends a shockwave";
  EXPECT_FALSE(m_Logic->IsFinished());
}

TEST_F(EndingTest, NoticesAreNotQueuedWhileOneShows) {
  LoadEnding();
  m_Logic->ShowNotice("bigbad_greeting", KL3WellLogicEnding::ePortrait::Villain);
  m_Logic->ShowNotice("bigbad_that_hurt", KL3WellLogicEnding::ePortrait::Sibling);
  EXPECT_EQ(CountEndingNotices(), 1);
  ASSERT_FALSE(wellHost.m_Notices.GetQueue().empty());
  EXPECT_EQ(wellHost.m_Notices.GetQueue().back().m_Icon, "portrait_morvane");
  EXPECT_EQ(wellHost.m_Notices.GetQueue().back().m_BodyKey, "bigbad_greeting");

  // Shown, then taken down at the end of its time: the next one may come.
  KL3NotificationDesc shown(KL3EndingNotice::kKind);
  wellHost.m_Notices.m_OnShown.Invoke(&shown);
  m_Logic->Tick(kDt);
  m_Logic->ShowNotice("bigbad_that_hurt", KL3WellLogicEnding::ePortrait::Sibling);
  EXPECT_EQ(CountEndingNotices(), 1) << "still showing";
  wellHost.m_Notices.m_OnHidden.Invoke(&shown);
  m_Logic->Tick(kDt);
  m_Logic->ShowNotice("bigbad_that_hurt", KL3WellLogicEnding::ePortrait::Sibling);
  EXPECT_EQ(CountEndingNotices(), 2);
}

TEST_F(EndingTest, AHitFortifiesTheFloorFromTheVillainOutThenTheLastHitClearsIt) {
  LoadEnding();
  RunLogic(7.0f);
  ASSERT_EQ(m_Logic->m_Step, 5);
  ASSERT_NE(m_Logic->m_Boss, nullptr);
  auto* villain = dynamic_cast<KL3WalkerBigBad*>(m_Logic->m_Boss);
  ASSERT_NE(villain, nullptr);

  EXPECT_FALSE(board->IsFullBoardSequenceRunning()) << "waiting for the hero";
  m_Logic->OnPowersCombined();
  EXPECT_GT(m_Logic->m_Boss->m_Health, 0.0f);
  EXPECT_EQ(m_Logic->m_Step, 6);
  EXPECT_TRUE(board->IsFullBoardSequenceRunning()) << "the villain's answer to a hit works over the board";
  const size_t fortify = m_Logic->m_FortifyTiles.size();
  ASSERT_GT(fortify, 10u);
  RunLogic(1.002f);
  ASSERT_EQ(m_Logic->m_Step, 7) << "the villain casts, the sibling moves";
  EXPECT_TRUE(m_Logic->m_BossHurtSaid);
  // One tile every 0.02 s, each no nearer the villain than the one before.
  int32_t last = -1;
  for (int i = 0; i < 5; ++i) {
    const size_t before = m_Logic->m_FortifyTiles.size();
    KL3Tile* next = m_Logic->m_FortifyTiles.back();
    RunLogic(0.021f);
    EXPECT_EQ(m_Logic->m_FortifyTiles.size(), before - 1) << i;
    EXPECT_EQ(next->m_Layer, 1) << i;
    EXPECT_GE(BossDistance(next), last) << i;
    last = BossDistance(next);
  }
  RunLogic(0.021f * static_cast<float>(fortify + 1));
  EXPECT_TRUE(m_Logic->m_FortifyTiles.empty());
  EXPECT_EQ(m_Logic->m_Step, 5);
  EXPECT_FALSE(board->IsFullBoardSequenceRunning());

  // The last hit: the sealed column comes back with one layer, then every
  // blocked tile is cleared, the nearest to the villain first.
  villain->m_HitsTaken = villain->m_MaxHits - 1;
  m_Logic->OnPowersCombined();
  EXPECT_LE(m_Logic->m_Boss->m_Health, 0.0f);
  EXPECT_EQ(m_Logic->m_Step, 8);
  EXPECT_TRUE(m_Logic->IsFinished());
  EXPECT_TRUE(board->IsFullBoardSequenceRunning());
  for (int32_t y = 12; y <= 15; ++y) EXPECT_EQ(Tile(6, y).m_Layer, 1) << y;
  EXPECT_TRUE(m_Logic->m_SealedTiles.empty());
  ASSERT_FALSE(m_Logic->m_ClearTiles.empty());
  const KL3Tile* first = m_Logic->m_ClearTiles.back();
  for (const KL3Tile* tile : m_Logic->m_ClearTiles) EXPECT_GE(BossDistance(tile), BossDistance(first));
  const size_t clear = m_Logic->m_ClearTiles.size();
  RunLogic(2.01f + 0.021f * static_cast<float>(clear + 2));
  EXPECT_EQ(m_Logic->m_Step, 10);
  EXPECT_FALSE(board->IsFullBoardSequenceRunning()) << "the board is cleared";
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 11; ++x) EXPECT_EQ(Tile(x, y).m_Layer, 0) << x << "," << y;
}

TEST_F(EndingTest, ASmallBoardIsSealedWhereItHasCells) {
  LoadEnding(9, 13);
  testutil::LogCapture log;
  RunLogic(7.0f);
  EXPECT_EQ(m_Logic->m_Step, 5);
  EXPECT_EQ(m_Logic->m_Boss, nullptr) << "its cell (8, 14) is off this board";
  EXPECT_EQ(m_Logic->m_SealedTiles.size(), 1u) << "only row 12 of column 6 exists";
  m_Logic->OnPowersCombined();
  EXPECT_EQ(m_Logic->m_Step, 5) << "nothing to hit";
}

}  // namespace
