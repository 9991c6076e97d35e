// The obstacle blocks on a loaded board: the bottleneck's sparks, the cage's
// visit rules, the rocks' health thirds and hits, the big rock's pieces and
// the treasure that only ever dies.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/board/block_obstacle.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/walkers/player_fixture.h"
#include "tests/util/log_capture.h"

namespace {

// These are bare entries without a table around them, since SetUp splices them into the fixture's
// block table. The cage without NumericParams ends up with a required key id of 0 and opens
// without a key.
constexpr const char* kObstacleRecords = R"(
  { Name = "neck_red", BaseType = "bottleneck", Color = "red", Idle = "tok_red.png" },
  { Name = "cage3", BaseType = "block_cage", Width = 2, Height = 2, IsStatic = 1, Idle = "tok_blue.png",
    NumericParams = "req_key_id[3]", StringParams = "closed[tok_blue.png], opening[tok_red.png], opened[tok_green.png]" },
  { Name = "cage_open", BaseType = "block_cage", Width = 2, Height = 2, IsStatic = 1, Idle = "tok_blue.png" },
  { Name = "key3", BaseType = "block_cage_key", NumericParams = "key_id[3]", Idle = "tok_blue.png" },
  { Name = "rock", BaseType = "rock", Idle = "tok_blue.png" },
  { Name = "sm_rock", BaseType = "rock", Idle = "tok_blue.png" },
  { Name = "bigrock", BaseType = "bigrock", Width = 2, Height = 2, Idle = "tok_blue.png" },
  { Name = "treasure", BaseType = "treasure", Idle = "tok_blue.png" },
)";

// Tests load an empty level in play, place blocks with Put and then either clear blocks directly
// or move the hero and step the board. Effects are ticked apart from the board, so a spark can
// land without anything falling.
class ObstacleTest : public walkertest::WalkerTest {
 protected:
  void SetUp() override {
    WalkerTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
    // here before its files are used.
    if (HasFatalFailure()) return;
    std::string data = welltest::kWellBlockData;
    // The last closing brace ends the block table, so inserting in front of it makes the records
    // further entries of that table. The file must be written before LoadData reads it.
    data.insert(data.rfind('}'), kObstacleRecords);
    m_Dir.Write("infos/wxblock.lua", data);
    wx::WXBlockData::Instance().LoadData();
    // Other suites of the process may have put stand-ins in their place.
    KL3BlockObstacle::RegisterKinds();
  }

  // A w x h level in play whose first star needs the given score.
  void LoadLevel(int32_t w, int32_t h, int32_t oneStar = 0) {
    WriteBoardFile("levels/plain.lua", w, h);
    WriteLevels("{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", "
                "LoseCon = \"rec_lose\", Score1Star = " + std::to_string(oneStar) +
                ", Score2Star = 100000, Score3Star = 200000, blue = true, red = true, green = true },");
    // The level record above names this condition, so it is registered before InitLevel is called.
    m_Kinds.Set(KL3ConditionFactory::Instance(), "rec_lose", &MakeRecording);
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(1));
    // The blocks that came with the level are taken off, so the ones a test places are the only
    // ones that can be hit or counted.
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr) board->RemoveBlock(block, true);
    board->SetGameState(eWellState::Play);
    // No refill: the tests place every block themselves.
    board->m_SpawnCells.clear();
    // Whatever was recorded while loading is dropped, so a test counts only what it causes itself.
    welltest::Hooks().clear();
  }
  template <typename T = KL3Block>
  T* Put(const std::string& name, int32_t x, int32_t y) {
    // An unknown name or a block of another kind gives null and a failed expectation, not a stop,
    // because a function that returns a value cannot use ASSERT. Tests that go on to use the block
    // check it for null first.
    auto* block = dynamic_cast<T*>(Block(name));
    EXPECT_NE(block, nullptr) << name;
    if (block == nullptr) return nullptr;
    EXPECT_TRUE(board->PlaceBlock(block, x, y, false)) << name;
    return block;
  }
  // Clears the blocks and lets the sparks they send land.
  void Clear(std::initializer_list<KL3Block*> blocks) {
    KL3MatchSet set;
    for (KL3Block* block : blocks) set.Add(block);
    board->ClearMatches(set, 0);
    FlySparks();
  }
  // A spark flies at most its two seconds; it lands the tick after it arrives.
  void FlySparks() {
    // 130 ticks of a sixtieth make about 2.17 seconds, ten ticks more than the longest flight
    // needs.
    for (int i = 0; i < 130; ++i) board->GetWellSFX()->Tick(1.0f / 60.0f);
  }
  walkertest::TestWalker* Hero(int32_t x, int32_t y) {
    auto* hero = Add<walkertest::TestWalker>("plain", x, y);
    // The hero has to be the board's player as well as a walker on it, since a test moves it
    // through m_Player too.
    board->m_Player = hero;
    return hero;
  }
  int Count(const std::vector<int32_t>& kinds, int32_t kind) const {
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
  static std::string Anim(const KL3Block* block) {
    return block->m_Visual != nullptr ? block->m_Visual->m_AnimName : std::string("(none)");
  }
};


TEST_F(ObstacleTest, ABottleneckCountsItsColourWithinRangeOnly) {
  struct Case {
    const char* token;
    int32_t dx, dy;
    int32_t counted;
  };
  const Case cases[] = {
      {"token_red", 4, 0, 1}, {"token_red", -4, 4, 1}, {"token_red", 5, 0, 0},
      {"token_red", 0, -5, 0}, {"token_blue", 1, 0, 0},
  };
  for (const Case& c : cases) {
    LoadLevel(11, 11);
    auto* neck = Put<KL3BlockBottleneck>("neck_red", 5, 5);
    ASSERT_NE(neck, nullptr);
    Clear({Put(c.token, 5 + c.dx, 5 + c.dy)});
    EXPECT_EQ(neck->m_Count, c.counted) << c.token << " at " << c.dx << "," << c.dy;
  }
}

TEST_F(ObstacleTest, ASparkCountsWhenItLandsAndNotAtABottleneckGoneMeanwhile) {
  LoadLevel(11, 11);
  auto* neck = Put<KL3BlockBottleneck>("neck_red", 5, 5);
  ASSERT_NE(neck, nullptr);
  KL3MatchSet set;
  set.Add(Put("token_red", 4, 4));
  // ClearMatches is called directly here, because Clear would also let the spark land and hide the
  // moment in between.
  board->ClearMatches(set, 0);
  ASSERT_EQ(board->GetWellSFX()->m_Streams.size(), 1u);
  EXPECT_EQ(neck->m_Count, 0) << "the spark is still flying";
  FlySparks();
  EXPECT_EQ(neck->m_Count, 1);

  KL3MatchSet again;
  again.Add(Put("token_red", 6, 6));
  board->ClearMatches(again, 0);
  // The bottleneck is removed while the second spark is in the air. The spark must then end with
  // one warning instead of counting.
  board->RemoveBlock(neck, true);
  testutil::LogCapture log;
  FlySparks();
  EXPECT_EQ(log.Count(util::MSG_WARNING, "left the board before it arrived"), 1);
}

TEST_F(ObstacleTest, ABottleneckOpensAtTheFourthSparkAndIceStopsTheCount) {
  LoadLevel(11, 11);
  auto* neck = Put<KL3BlockBottleneck>("neck_red", 5, 5);
  ASSERT_NE(neck, nullptr);
  EXPECT_EQ(neck->m_Target, 4);
  EXPECT_EQ(neck->m_State, wx::eBlockState::Resting);
  Tile(5, 5).SetLayer(2, false);
  // The reds at (3, 3), (3, 4) and (3, 5) are all within range and are cleared one at a time,
  // giving three sparks. The fill is the count over the target, 3 / 4 = 0.75.
  for (int i = 0; i < 3; ++i) Clear({Put("token_red", 3, 3 + i)});
  EXPECT_EQ(neck->m_Count, 3);
  EXPECT_FLOAT_EQ(neck->m_Fill, 0.75f);
  EXPECT_FALSE(neck->IsDyingOrDead());

  Tile(5, 5).SetIce(true);
  Clear({Put("token_red", 4, 4)});
  EXPECT_EQ(neck->m_Count, 3) << "ice under the bottleneck ignores sparks";
  // The spark that met the ice is lost, not saved up: with the ice gone the count goes on from 3,
  // and the next spark is the fourth.
  Tile(5, 5).SetIce(false);

  Clear({Put("token_red", 6, 6)});
  EXPECT_EQ(neck->m_Count, 4);
  EXPECT_EQ(neck->m_State, wx::eBlockState::Dying);
  // Opening also takes away the two layers put on its tile above.
  EXPECT_EQ(Tile(5, 5).m_Layer, 0);
  // Its own clears and the board's state changes leave it as it is.
  Clear({neck});
  EXPECT_EQ(neck->m_State, wx::eBlockState::Dying);
}

TEST_F(ObstacleTest, ACageTriggersFromItsBottomRowOnly) {
  LoadLevel(6, 6);
  auto* cage = Put<KL3BlockCage>("cage_open", 2, 2);
  ASSERT_NE(cage, nullptr);
  EXPECT_EQ(cage->m_Color, wx::eBlockColor::None);
  EXPECT_EQ(cage->m_RequiredKeyId, 0);
  // The cage covers (2, 2) to (3, 3), so its bottom row is y = 3. Three steps in the top row must
  // do nothing, and one step at (3, 3) is enough.
  auto* hero = Hero(2, 2);
  Step(1.0f / 60.0f, 3);
  EXPECT_EQ(cage->m_OpenState, KL3BlockCage::eOpenState::Closed) << "top row";
  hero->SetCell(3, 3);
  Step(1.0f / 60.0f);
  EXPECT_EQ(cage->m_OpenState, KL3BlockCage::eOpenState::Opening);
  EXPECT_EQ(walkertest::WalkerTest::Anim(*hero).m_Name, "t_magic");

  // The test ends the animations by hand instead of waiting for them. After two ends the cage must
  // be open and have reported it.
  cage->OnAnimationEnd();
  cage->OnAnimationEnd();
  EXPECT_EQ(cage->m_OpenState, KL3BlockCage::eOpenState::Opened);
  EXPECT_TRUE(cage->m_OpenReported);
}

TEST_F(ObstacleTest, WithNoStarTheCageShowsTheStarHintOncePerVisit) {
  LoadLevel(6, 6, 500);
  auto* cage = Put<KL3BlockCage>("cage_open", 2, 2);
  ASSERT_NE(cage, nullptr);
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  auto* hero = Hero(2, 3);
  // The score is 0 and the first star needs 500. Five steps on the same visit must queue the
  // notice once, not five times.
  Step(1.0f / 60.0f, 5);
  EXPECT_EQ(cage->m_OpenState, KL3BlockCage::eOpenState::Closed) << "an open lock still waits for the star";
  EXPECT_EQ(Count(wellHost.m_Notices.GetQueued(), 10), 1);
  hero->SetCell(0, 0);
  // A step with the hero away from the cage lets it notice that the visit is over, so the next one
  // counts as new.
  Step(1.0f / 60.0f);
  hero->SetCell(3, 3);
  Step(1.0f / 60.0f);
  EXPECT_EQ(cage->m_StarHintShown, true);
  bool said = false;
  for (const std::string& line : log.At(util::MSG_COMMENT)) said = said || line.find("Need to score a star") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(ObstacleTest, TheStarHintComesBeforeTheKeyAndTheKeyOpensAfterTheStar) {
  LoadLevel(6, 6, 500);
  auto* cage = Put<KL3BlockCage>("cage3", 2, 2);
  ASSERT_NE(cage, nullptr);
  // This hero is added without the Hero helper because the test gives it a key, so it has to be
  // made the board's player by hand.
  auto* hero = Add<playertest::TestHero>("plain", 3, 3);
  board->m_Player = hero;
  hero->AddKey(3);
  Step(1.0f / 60.0f, 3);
  EXPECT_EQ(cage->m_OpenState, KL3BlockCage::eOpenState::Closed) << "the right key waits for the first star";
  EXPECT_TRUE(cage->m_StarHintShown);
  // The star is checked before the key, so the key is not judged at all while the star is missing.
  EXPECT_EQ(Count(wellHost.m_Notices.GetQueued(), KL3NotificationDesc::kWrongKey), 0);

  // 600 passes the 500 needed for the first star. The hero then leaves and comes back, and the key
  // it already holds opens the cage.
  board->GetUIFX()->AddScore(600, true);
  hero->SetCell(0, 0);
  Step(1.0f / 60.0f);
  hero->SetCell(2, 3);
  Step(1.0f / 60.0f);
  EXPECT_NE(cage->m_OpenState, KL3BlockCage::eOpenState::Closed);
  EXPECT_EQ(walkertest::WalkerTest::Anim(*hero).m_Name, "t_magic");
}

TEST_F(ObstacleTest, WrongKeyIsToldAgainAfterLeavingAndComingBack) {
  LoadLevel(6, 6);
  auto* cage = Put<KL3BlockCage>("cage3", 2, 2);
  ASSERT_NE(cage, nullptr);
  EXPECT_EQ(cage->m_RequiredKeyId, 3);
  auto* hero = Hero(2, 3);
  // The hero holds no key while the cage asks for key 3, and a missing key is told with the same
  // notice as a wrong one.
  Step(1.0f / 60.0f, 5);
  EXPECT_EQ(Count(wellHost.m_Notices.GetQueued(), KL3NotificationDesc::kWrongKey), 1) << "once per visit";
  hero->SetCell(0, 0);
  Step(1.0f / 60.0f);
  // Leaving resets the flag, and that is what allows the second notice below.
  EXPECT_FALSE(cage->m_WrongKeyShown);
  hero->SetCell(2, 3);
  Step(1.0f / 60.0f);
  EXPECT_EQ(Count(wellHost.m_Notices.GetQueued(), KL3NotificationDesc::kWrongKey), 2);
  EXPECT_EQ(cage->m_OpenState, KL3BlockCage::eOpenState::Closed);
}

TEST_F(ObstacleTest, ARockShowsItsThirdsAndBreaksAtTheThirdHit) {
  LoadLevel(5, 5);
  auto* rock = Put<KL3Rock>("rock", 2, 4);
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->m_Color, wx::eBlockColor::None);
  const char* expected[] = {"token_rock", "token_rock2", "token_rock3"};
  for (int hit = 0; hit < 3; ++hit) {
    // The step brings the animation up to date with the hits taken so far: 3 left shows the first
    // name, 2 the second and 1 the third. Clearing the rock itself takes one hit and does not
    // remove it until none are left.
    Step(1.0f / 60.0f);
    EXPECT_EQ(Anim(rock), expected[hit]) << "after " << hit << " hits";
    EXPECT_FALSE(rock->IsDyingOrDead());
    Clear({rock});
  }
  EXPECT_EQ(rock->m_HitsLeft, 0);
  EXPECT_TRUE(rock->IsDyingOrDead());
}

TEST_F(ObstacleTest, NeighbouringClearsHitABigRockOnceATickButNotASmallOne) {
  LoadLevel(6, 6);
  auto* rock = Put<KL3Rock>("rock", 0, 5);
  auto* big = Put<KL3BigRock>("bigrock", 3, 4);
  ASSERT_NE(rock, nullptr);
  ASSERT_NE(big, nullptr);
  // The blocks' clocks stand for the board's ticks.
  const auto nextTick = [&] {
    // A big rock takes one hit from neighbours for each value of its clock. No board step runs
    // here, so without this advance the later clears would not count.
    for (KL3Block* block : {static_cast<KL3Block*>(rock), static_cast<KL3Block*>(big)}) block->m_Clock += 0.1f;
  };
  nextTick();
  // Two clears beside both rocks in the same tick.
  Clear({Put("token_red", 1, 5), Put("token_blue", 2, 5)});
  // The blue at (2, 5) already hit the big rock in this tick, so the green at (2, 4) beside it
  // adds nothing and 2 of 3 hits remain.
  Clear({Put("token_green", 2, 4)});
  EXPECT_EQ(rock->m_HitsLeft, 3) << "small rocks ignore neighbouring clears by default";
  EXPECT_EQ(big->m_HitsLeft, 2);
  big->UpdateVisual();
  EXPECT_EQ(Anim(big), "token_bigrock2");

  nextTick();
  Clear({Put("token_red", 3, 3)});
  EXPECT_EQ(big->m_HitsLeft, 1);
  nextTick();
  // (5, 3) touches the big rock only at the corner of (4, 4), and that counts as a neighbour too.
  // This is the third hit.
  Clear({Put("token_yellow", 5, 3)});
  EXPECT_TRUE(big->IsDyingOrDead());
  // One small rock is waiting for each of the four cells the big one covered.
  EXPECT_EQ(board->GetPendingPlacements().size(), 4u);
  // It leaves the grid at the next housekeeping, where its pieces land.
  util::FrameTimer::Instance().m_TotalTime += 0.05f;
  board->TriggerHousekeeping();
  // Placed on its cells; the upper two may slide off the lower ones at once.
  std::set<const wx::WXBlock*> pieces;
  for (const wx::WXBlock* piece : board->m_Blocks)
    if (piece != nullptr && piece->GetInfo()->m_Name.m_Name == "sm_rock") pieces.insert(piece);
  for (int32_t x : {3, 4}) EXPECT_EQ(pieces.count(board->GetBlock(x, 5)), 1u) << "the bottom row stays at " << x;
  // The upper pieces may have moved, so they are found by name, and the total shows that none was
  // lost.
  EXPECT_EQ(pieces.size(), 4u);
}

TEST_F(ObstacleTest, TheTreasureOnlyLeavesIdleToDieWhenTheHeroStepsOnIt) {
  LoadLevel(5, 5);
  Tile(2, 4).SetLayer(3, false);
  auto* treasure = Put<KL3BlockTreasure>("treasure", 2, 4);
  ASSERT_NE(treasure, nullptr);
  EXPECT_EQ(Tile(2, 4).m_Layer, 0);
  // Between being placed and being stepped on, the treasure ignores the states it is given from
  // outside and stays idle.
  for (uint32_t state : {1u, 3u, 6u, 0u}) {
    treasure->SetState(state);
    EXPECT_EQ(treasure->m_State, wx::eBlockState::Idle) << state;
  }
  Hero(0, 0);
  Step(1.0f / 60.0f);
  EXPECT_EQ(treasure->m_State, wx::eBlockState::Idle);
  // The step before this one, with the hero at (0, 0), shows that standing elsewhere does nothing.
  // Sharing the cell is what makes it die, and that is recorded once.
  board->m_Player->SetCell(2, 4);
  Step(1.0f / 60.0f);
  EXPECT_EQ(treasure->m_State, wx::eBlockState::Dying);
  EXPECT_EQ(std::count(welltest::Hooks().begin(), welltest::Hooks().end(), "rec treasure"), 1);
}

}  // namespace
