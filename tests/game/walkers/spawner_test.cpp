// The spawner: its record, a countdown that falls by at most one a move as
// blocks die within its reach, walkers made by the visual factory around it,
// the egg that spawns once and dies, and the data faults it survives.

#include <gtest/gtest.h>

#include "demos/bms/board/tiles.h"
#include "demos/bms/walkers/spawner.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/board/portal_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using portaltest::PlaceTest;
using portaltest::Sounds;

constexpr float kDt = 1.0f / 60.0f;

std::string AnimOf(const wx::WXBlock& block) { return block.m_Visual != nullptr ? block.m_Visual->m_AnimName : "?"; }

class SpawnerTest : public PlaceTest {
 protected:
  KL3Block* Token(int32_t x, int32_t y) {
    auto* token = static_cast<KL3Block*>(Block("token_red"));
    EXPECT_TRUE(board->PlaceBlock(token, x, y, false));
    return token;
  }
  // The board tells every block of a block that died in a clear.
  void Killed(KL3Block* dead) {
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr && block != dead) static_cast<KL3Block*>(block)->OnBlockKilled(dead);
  }
  void EndTurn() {
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr) static_cast<KL3Block*>(block)->OnTurnEnd();
  }
  size_t WalkersOnBoard() const {
    size_t n = 0;
    for (wx::WXVisBase* object : board->m_Objects.Items()) n += object->IsWalker() ? 1 : 0;
    return n;
  }
};

TEST_F(SpawnerTest, TheRecordInTheBaseTypeSetsTheSpawnerUp) {
  LoadPlace(5, 5);
  auto* nest = PutAt<KL3Spawner>("nest", 2, 2);
  ASSERT_NE(nest, nullptr);
  ASSERT_NE(nest->GetSpawnerInfo(), nullptr);
  EXPECT_EQ(nest->m_SpawnerType, "nest");
  // 2.7 truncated.
  EXPECT_EQ(nest->m_Countdown, 2);
  EXPECT_EQ(AnimOf(*nest), "nest_idle");
  nest->Kill();
  EXPECT_FALSE(nest->IsDyingOrDead());
}

TEST_F(SpawnerTest, ManyKillsInOneMoveLowerTheCountdownByOne) {
  LoadPlace(7, 5);
  auto* nest = PutAt<KL3Spawner>("nest", 3, 2);
  ASSERT_NE(nest, nullptr);
  KL3Block* a = Token(2, 1);
  KL3Block* b = Token(4, 3);
  KL3Block* c = Token(1, 2);
  // A reach of 1.9 is one cell: (6, 2) is too far.
  KL3Block* far = Token(5, 2);
  Killed(far);
  EXPECT_EQ(nest->m_Countdown, 2);
  Killed(a);
  Killed(b);
  Killed(c);
  EXPECT_EQ(nest->m_Countdown, 1);
  EndTurn();
  Killed(b);
  EXPECT_EQ(nest->m_Countdown, 0);
}

TEST_F(SpawnerTest, AtZeroItSpawnsItsWalkersAroundItselfAndStartsAgain) {
  LoadPlace(6, 5);
  auto* nest = PutAt<KL3Spawner>("nest", 2, 2);
  ASSERT_NE(nest, nullptr);
  nest->m_Countdown = 0;
  nest->Tick(kDt);
  ASSERT_EQ(nest->m_SpawnedWalkers.size(), 2u);
  EXPECT_EQ(nest->m_Countdown, 2);
  EXPECT_EQ(WalkersOnBoard(), 2u);
  for (wx::WXVisBase* object : nest->m_SpawnedWalkers) {
    auto* walker = dynamic_cast<KL3Walker*>(object);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->m_Data, "plain");
    ASSERT_NE(walker->m_Info, nullptr);
    // Inactive until its spawning has played out.
    EXPECT_FALSE(walker->IsActive());
    // The rightmost column with floor, at its top.
    EXPECT_EQ(walker->m_X, 3);
    EXPECT_EQ(walker->m_Y, 1);
  }
  EXPECT_EQ(AnimOf(*nest), "nest_launch");
  // At the walkers' cell; the board's sound holder plays a name once within its repeat interval.
  EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "board nest_hatch"), 1);

  // Enough walkers out: busy; one gone from the board: idle again.
  nest->OnAnimationEnd();
  EXPECT_EQ(AnimOf(*nest), "nest_busy");
  board->m_Objects.Remove(nest->m_SpawnedWalkers[0], true);
  nest->OnAnimationEnd();
  EXPECT_EQ(AnimOf(*nest), "nest_idle");
  EXPECT_EQ(nest->m_SpawnedWalkers.size(), 1u);
  nest->ForgetWalker(nest->m_SpawnedWalkers[0]);
  EXPECT_TRUE(nest->m_SpawnedWalkers.empty());
}

TEST_F(SpawnerTest, TheSpawnCellIsTheRightmostColumnWithFloorAtItsTop) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> holes;
    int32_t x, y;
  };
  const Case cases[] = {
      {{}, 3, 1},
      {{{3, 1}}, 3, 2},
      // The three cells to the right have no floor: its own column.
      {{{3, 1}, {3, 2}, {3, 3}}, 2, 1},
      {{{3, 1}, {3, 2}, {3, 3}, {2, 1}, {2, 2}, {2, 3}}, 1, 1},
      // No floor anywhere around: its own cell.
      {{{3, 1}, {3, 2}, {3, 3}, {2, 1}, {2, 2}, {2, 3}, {1, 1}, {1, 2}, {1, 3}}, 2, 2},
  };
  for (const Case& c : cases) {
    LoadPlace(5, 5);
    auto* nest = PutAt<KL3Spawner>("nest", 2, 2);
    ASSERT_NE(nest, nullptr);
    for (const auto& [hx, hy] : c.holes) Tile(hx, hy).MakeHole();
    nest->SpawnOne();
    ASSERT_EQ(nest->m_SpawnedWalkers.size(), 1u);
    EXPECT_EQ(nest->m_SpawnedWalkers[0]->m_X, c.x) << c.holes.size() << " holes";
    EXPECT_EQ(nest->m_SpawnedWalkers[0]->m_Y, c.y) << c.holes.size() << " holes";
  }
}

TEST_F(SpawnerTest, AnEggSpawnsOnceAndDiesAfterItsBusyAnimation) {
  LoadPlace(5, 5);
  auto* egg = PutAt<KL3Spawner>("egg", 2, 2);
  ASSERT_NE(egg, nullptr);
  KL3Block* token = Token(0, 0);
  Killed(token);
  EXPECT_EQ(egg->m_Countdown, 0);
  egg->Tick(kDt);
  EXPECT_EQ(WalkersOnBoard(), 1u);
  EXPECT_EQ(AnimOf(*egg), "egg_crack");
  EXPECT_TRUE(egg->m_Vanishing);
  // More kills before the crack ends spawn nothing more.
  EndTurn();
  Killed(token);
  egg->m_Countdown = 0;
  egg->Tick(kDt);
  EXPECT_EQ(WalkersOnBoard(), 1u);
  egg->OnAnimationEnd();
  EXPECT_EQ(egg->m_State, wx::eBlockState::Dying);
}

TEST_F(SpawnerTest, BadDataLeavesAnInertOrSaferSpawner) {
  LoadPlace(5, 5);
  {
    // A type nobody wrote: logged, and the spawner does nothing at all.
    testutil::LogCapture log;
    auto* ghost = PutAt<KL3Spawner>("ghost_nest", 0, 0);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "Invalid spawner nowhere"), 1);
    EXPECT_EQ(ghost->GetSpawnerInfo(), nullptr);
    ghost->m_Countdown = 0;
    ghost->Tick(kDt);
    Killed(Token(1, 0));
    EXPECT_EQ(ghost->m_Countdown, 0);
    EXPECT_EQ(WalkersOnBoard(), 0u);
  }
  // A walker kind missing from the walker data spawns nothing.
  auto* barren = PutAt<KL3Spawner>("barren_nest", 4, 4);
  ASSERT_NE(barren, nullptr);
  barren->m_Countdown = 0;
  barren->Tick(kDt);
  EXPECT_EQ(WalkersOnBoard(), 0u);
  EXPECT_EQ(barren->m_Countdown, 1);

  // An interval below 1 is read as 1, so the nest does not spawn every frame.
  testutil::LogCapture log;
  KL3SpawnerData::Instance().LoadData();
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "SpawnInterval"), 1);
  auto* lazy = PutAt<KL3Spawner>("lazy_nest", 2, 2);
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->GetSpawnerInfo()->m_SpawnInterval, 1.0f);
  lazy->m_Countdown = 0;
  for (int i = 0; i < 5; ++i) lazy->Tick(kDt);
  EXPECT_EQ(WalkersOnBoard(), 1u);
  EXPECT_EQ(lazy->m_Countdown, 1);
}

}  // namespace
