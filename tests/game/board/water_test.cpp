// Water pools on a test clock: which triggers flood them, how many steps the
// water takes up and down, the hero flinching under water, the moving
// water's sound, and the pools a level file carries.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/board/water.h"
#include "demos/bms/board/well.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/game/walkers/player_fixture.h"

namespace {

// Counts sound starts and stops in place of playing anything.
class TestWater : public KL3Water {
 public:
  using KL3Water::KL3Water;
  int m_Starts = 0;
  int m_Stops = 0;

 protected:
  // The running count doubles as the channel, so the first is 1 and none is 0, which
  // IsSoundPlaying reads as silent.
  uint32_t StartSound() override { return static_cast<uint32_t>(++m_Starts); }
  void StopSound(uint32_t /*channel*/) override { ++m_Stops; }
  bool IsSoundPlaying(uint32_t channel) const override { return channel != 0; }
};

// The game's hero, counting the hits it shows.
class Hero : public playertest::TestHero {
 public:
  using TestHero::TestHero;
  // Counts calls, not health lost: the count rises before the base handles the hit.
  void Damage(float amount) override {
    ++m_Hits;
    TestHero::Damage(amount);
  }
  int m_Hits = 0;
};

class WaterTest : public walkertest::WalkerTest {
 protected:
  // A pool on a level of cleared floor; seconds of the test clock pass in steps of 0.1 s.
  TestWater& Pool(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t colour = 2) {
    // Keeps a board the test has already loaded.
    if (!board) LoadEmptyLevel(8, 8);
    m_Water = std::make_unique<TestWater>(board.get());
    m_Water->SetArea(fromX, fromY, toX, toY, colour);
    return *m_Water;
  }
  // Hides the walkers' Run with its 1/60 s frames. The pool is not in the board's own list, so it
  // is ticked here, before the objects.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
      m_Water->Tick(0.1f);
      for (wx::WXVisBase* object : board->m_Objects.Items()) object->Tick(0.1f);
    }
  }
  void TearDown() override {
    // The pool was built on a raw pointer to the board, so it goes before the base destroys the
    // board.
    m_Water.reset();
    WalkerTest::TearDown();
  }
  std::unique_ptr<TestWater> m_Water;
};

TEST_F(WaterTest, OnlyATriggerOfItsColourFloodsAnIdlePool) {
  TestWater& water = Pool(2, 3, 4, 5, 1);
  EXPECT_FALSE(water.Trigger(2));
  EXPECT_FALSE(water.m_Active);
  ASSERT_TRUE(water.Trigger(1));
  // The water starts one row below the area, 5 + 1, and its target is the top row, 3.
  EXPECT_EQ(water.m_CurrentRow, 6);
  EXPECT_EQ(water.m_TargetRow, 3);
  // 31 ticks, just past the first three-second step, so the row has gone from 6 to 5.
  Run(3.1f);
  EXPECT_EQ(water.m_CurrentRow, 5);
  EXPECT_FALSE(water.Trigger(1)) << "a trigger while flooding does nothing";
  EXPECT_EQ(water.m_CurrentRow, 5);
  EXPECT_EQ(water.m_TargetRow, 3);
}

TEST_F(WaterTest, AOneRowPoolFillsInOneStepAndDrainsInTwo) {
  TestWater& water = Pool(1, 4, 3, 4);
  ASSERT_TRUE(water.Trigger(2));
  EXPECT_EQ(water.m_CurrentRow, 5) << "no water yet";
  // Steps of three seconds, three seconds full: samples between the steps.
  Run(1.5f);
  EXPECT_EQ(water.m_CurrentRow, 5) << "still rising";
  EXPECT_EQ(water.m_Starts, 1) << "the moving water's sound";
  Run(3.0f);
  EXPECT_EQ(water.m_CurrentRow, 4) << "full after one step";
  EXPECT_EQ(water.m_Stops, 1) << "no sound while it stands";
  Run(3.0f);
  EXPECT_EQ(water.m_TargetRow, 6) << "draining toward to row + 2";
  EXPECT_EQ(water.m_CurrentRow, 4);
  Run(3.0f);
  EXPECT_EQ(water.m_CurrentRow, 5);
  EXPECT_TRUE(water.m_Active);
  Run(3.0f);
  EXPECT_EQ(water.m_CurrentRow, 6) << "drained after two steps";
  EXPECT_FALSE(water.m_Active);
  // One start for the rise and one for the drain.
  EXPECT_EQ(water.m_Starts, 2);
  EXPECT_TRUE(water.Trigger(2)) << "a drained pool floods again";
}

TEST_F(WaterTest, TheHeroUnderWaterKeepsFlinchingUntilItDrainsBelow) {
  LoadEmptyLevel(8, 8);
  TestWater& water = Pool(2, 5, 4, 6);
  auto* hero = Add<Hero>("plain", 3, 6);
  // The check for "t_gethit" below needs this prefix.
  hero->SetAnimPrefix("t_");
  board->m_Player = hero;
  ASSERT_TRUE(water.Trigger(2));
  // The water starts at row 7 and reaches the hero's row 6 at 3 s, so 2.5 s is still dry and 3.5 s
  // is flooded.
  Run(2.5f);
  EXPECT_EQ(hero->m_Hits, 0) << "dry until its row is under water";
  Run(1.0f);
  // Rows 6 then 5 and 6 under water, three seconds full, then a step down to 7 (no longer its row).
  for (int i = 0; i < 16; ++i) {
    const int before = hero->m_Hits;
    Run(0.5f);
    EXPECT_EQ(hero->m_Hits - before, 5) << "every tick while flooded, " << i;
    // Run ticks the hero last, so one more tick of the pool alone makes a hit the latest event
    // before the animation is read. That hit stays out of the next difference, because the count
    // is read again first.
    m_Water->Tick(0.1f);
    EXPECT_EQ(Anim(*hero).m_Name, "t_gethit") << i;
  }
  // Each pass takes 0.6 s of water time, so the loop ends at 3.5 + 16 * 0.6 = 13.1 s. This goes on
  // to 17.6 s, past the step to row 7 at 15 s.
  Run(4.5f);
  EXPECT_GE(water.m_CurrentRow, 7);
  const int after = hero->m_Hits;
  Run(1.0f);
  EXPECT_EQ(hero->m_Hits, after);
}

TEST_F(WaterTest, BubblesRiseInTheColumnOfAOneColumnPool) {
  TestWater& water = Pool(5, 2, 5, 6);
  ASSERT_TRUE(water.Trigger(2));
  // Five rows fill in 15 s and stand full until 18 s; the first step down comes at 21 s, so the
  // pool is still full here.
  Run(20.0f);
  // With no bubbles the loop below would check nothing.
  ASSERT_FALSE(water.m_Bubbles.empty());
  const math::Vec2 cell = board->m_CellSize;
  for (const KL3Water::Bubble& b : water.m_Bubbles) {
    EXPECT_GE(b.m_Position.x, board->GetCellPosition(5, 0).x);
    EXPECT_LE(b.m_Position.x, board->GetCellPosition(5, 0).x + cell.x);
  }
}

TEST_F(WaterTest, APoolLoadedWithoutKeysNeverTicks) {
  // The empty table still makes a pool, with every corner at -1 and colour 2.
  WriteBoardFile("levels/plain.lua", 8, 8, "  CustomData = { Waters = { {} } },\n");
  WriteLevels("{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", LoseCon = \"rec\", "
              "blue = true, red = true },");
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  ASSERT_EQ(board->m_Waters.size(), 1u);
  KL3Water& water = *board->m_Waters[0];
  EXPECT_EQ(water.m_FromX, -1);
  EXPECT_EQ(water.m_FromY, -1);
  EXPECT_EQ(water.m_ToX, -1);
  EXPECT_EQ(water.m_ToY, -1);
  EXPECT_EQ(water.m_Color, 2);
  board->TriggerWaters(2);
  // Read after the trigger, which may set the row. The 10 s that follow would hold three steps of
  // a working pool.
  const int32_t row = water.m_CurrentRow;
  Step(0.1f, 100);
  EXPECT_EQ(water.m_CurrentRow, row) << "its rows stay below 0";
  EXPECT_TRUE(water.m_Bubbles.empty());
}

TEST_F(WaterTest, ALevelCarriesItsPoolsInItsCustomData) {
  // Colour 0 differs from the default 2, so the checks show that the key is read and written. The
  // 7 is the entry to be skipped.
  WriteBoardFile("levels/plain.lua", 8, 8,
                 "  CustomData = { BaseBorder = \"wall1\", Waters = { { FromX = 1, FromY = 2, ToX = 3, ToY = 4, "
                 "Color = 0 }, 7 } },\n");
  WriteLevels("{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", LoseCon = \"rec\", "
              "blue = true, red = true },");
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  ASSERT_EQ(board->m_Waters.size(), 1u) << "entries that are not tables are skipped";
  const KL3Water& water = *board->m_Waters[0];
  EXPECT_EQ(water.m_FromX, 1);
  EXPECT_EQ(water.m_FromY, 2);
  EXPECT_EQ(water.m_ToX, 3);
  EXPECT_EQ(water.m_ToY, 4);
  EXPECT_EQ(water.m_Color, 0);

  board->TriggerWaters(0);
  EXPECT_TRUE(board->m_Waters[0]->m_Active);

  script::WriteLua writer;
  writer.OpenMemory();
  board->SaveCustomData(writer);
  auto* file = static_cast<util::MemoryFile*>(writer.GetFile());
  // The length is passed along, so the text does not rely on a closing zero in the buffer.
  const std::string text(reinterpret_cast<const char*>(file->Data()), file->Size());
  EXPECT_NE(text.find("Waters"), std::string::npos) << text;
  EXPECT_NE(text.find("FromY = 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Color = 0"), std::string::npos) << text;
}

}  // namespace
