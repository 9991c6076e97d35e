// The bosses on real boards with seeded generators: cooldowns counted in
// their own actions, the imp boss's row or column, the ooze boss's trail or
// square, the yeti boss's ice, the spider boss's egg, the wizard boss's aim,
// the blocker bot boss's chase and the big bad's hits, laugh and attacks.

#include <gtest/gtest.h>

#include <cstdlib>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/vfx/vfx_lighting.h"
#include "tests/game/walkers/enemy_fixture.h"

namespace {

using enemytest::EnemyTest;
using enemytest::OwnSounds;
using Strings = std::vector<std::string>;

// Runs each boss kind's actions by hand on small boards and reads the outcome back from tiles,
// pending placements, effects, sounds and the animation name. A test loads a board, spawns a boss
// whose kind comes from the template argument while the record only supplies its numbers and
// videos, then calls Act or a narrower method. Boards and bosses are made anew wherever earlier
// marks or a running cooldown would blur the result. Game constants outlive a test, so they are
// changed through Set, which notes the old value for TearDown to put back.
class BossTest : public EnemyTest {
 protected:
  void TearDown() override {
    for (auto& [constant, value] : m_Restore) (KL3Utils::GetGameConstants()->*constant).SetFloat(value);
    EnemyTest::TearDown();
  }
  // A w x h board whose floor has one layer everywhere.
  KL3Well& LoadLayered(int32_t w, int32_t h) {
    // LoadFloor alone leaves cells without a layer, and thickening skips those, so each tile needs
    // one layer before a floor attack can show.
    LoadFloor(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) Tile(x, y).SetLayer(1, false);
    return *board;
  }
  // The cells whose floor gained a layer, as "x,y".
  Strings Thickened() {
    // Counts from the single layer LoadLayered gives, so only tiles at two or more are listed. The
    // scan goes row by row, and expected lists must be written in that order to compare equal.
    Strings cells;
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x)
        if (Tile(x, y).m_Layer > 1) cells.push_back(std::to_string(x) + "," + std::to_string(y));
    return cells;
  }
  // The old value must be read before the new one is written, or TearDown would restore the test's
  // own value. Handles float constants only.
  void Set(KL3GameConstant KL3GameConstants::*constant, float value) {
    KL3GameConstant& c = KL3Utils::GetGameConstants()->*constant;
    m_Restore.emplace_back(constant, c.GetFloat());
    c.SetFloat(value);
  }
  std::vector<std::pair<KL3GameConstant KL3GameConstants::*, float>> m_Restore;
};

TEST_F(BossTest, AnImpBossThickensExactlyOneRowOrColumnThroughItself) {
  bool sawRow = false, sawColumn = false;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    // Each seed gets a fresh board and boss, since layers from an earlier seed would add to the
    // list and the earlier boss would be on cooldown.
    SCOPED_TRACE(seed);
    LoadLayered(5, 4);
    num::Random::Instance().Seed(seed);
    auto* boss = Spawn<KL3WalkerImpBoss>("boss", 2, 1);
    // Drops whatever loading and spawning started, so the counts below belong to Act alone.
    ClearEffects();
    boss->Act();
    const Strings cells = Thickened();
    const Strings row = {"0,1", "1,1", "2,1", "3,1", "4,1"};
    const Strings column = {"2,0", "2,1", "2,2", "2,3"};
    EXPECT_TRUE(cells == row || cells == column) << ::testing::PrintToString(cells);
    sawRow |= cells == row;
    sawColumn |= cells == column;
    // One effect per thickened cell: 5 for the row, 4 for the column.
    EXPECT_EQ(Effects("effect_imp"), static_cast<int32_t>(cells.size()));
    EXPECT_EQ(Effects("mv"), 1);
    EXPECT_EQ(boss->m_AnimName, "magic");
  }
  // Without these two checks a boss that always picked the same direction would pass the loop.
  EXPECT_TRUE(sawRow);
  EXPECT_TRUE(sawColumn);
}

// A dark board lights the imp boss with its own glow, which stays with it;
// the glow goes with the boss.
TEST_F(BossTest, OnADarkBoardTheImpBossCarriesItsOwnGlow) {
  LoadLayered(3, 3);
  auto* boss = Spawn<KL3WalkerImpBoss>("boss", 1, 1);
  // Lighting is switched on after the spawn, so the glow has to reach a boss that is already on
  // the board.
  board->SetLightingEnabled(true);
  vfx::LightingScene* scene = board->GetLightScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(boss->m_Glow, nullptr);
  EXPECT_EQ(boss->m_Glow->scene, scene);
  // The top byte of the colour is compared, and it must exceed 128 of 255.
  EXPECT_GT(boss->m_Glow->colour >> 24, 0x80u) << "well above the dark around it";
  // Handing over the same scene a second time must not add a second light.
  boss->SetLightLayer(scene);
  EXPECT_EQ(scene->m_Lights.size(), 1u) << "one glow a scene";
  // A tick of zero time is enough to bring the glow to the boss's position.
  boss->Tick(0.0f);
  EXPECT_FLOAT_EQ(boss->m_Glow->position.x, boss->GetWorldPosition().x);
  EXPECT_FLOAT_EQ(boss->m_Glow->position.y, boss->GetWorldPosition().y);
  board->SetLightingEnabled(false);
  EXPECT_EQ(boss->m_Glow, nullptr);
}

TEST_F(BossTest, TheCooldownLetsABossAttackAtItsFirstAndEveryThirdAction) {
  LoadLayered(3, 3);
  auto* boss = Spawn<KL3WalkerImpBoss>("boss", 1, 1);
  std::vector<int32_t> attacks;
  for (int32_t action = 1; action <= 7; ++action) {
    // The boss's own tile lies on both its row and its column, so it gains a layer at each attack
    // whichever is drawn, and no seed is needed.
    const int32_t before = Tile(1, 1).m_Layer;
    boss->Act();
    if (Tile(1, 1).m_Layer > before) attacks.push_back(action);
  }
  EXPECT_EQ(attacks, (std::vector<int32_t>{1, 4, 7}));
}

// The "plainboss" record differs from "boss" only in having no MagicVideo. The floor attack still
// happens, but the animation stays at the "idle" that Spawn set.
TEST_F(BossTest, WithoutAMagicVideoABossCastsNoMagic) {
  LoadLayered(3, 3);
  auto* boss = Spawn<KL3WalkerImpBoss>("plainboss", 1, 1);
  boss->Act();
  EXPECT_FALSE(Thickened().empty());
  EXPECT_EQ(boss->m_AnimName, "idle");
}

TEST_F(BossTest, TheOozeBossLeavesATrailOrCastsASquare) {
  // The default: a trail at every step, never the square.
  LoadFloor(5, 5);
  auto* trail = Spawn<KL3WalkerOozeBoss>("boss", 2, 2);
  trail->OnWalkStep();
  EXPECT_TRUE(Tile(2, 2).HasOoze());
  // Six actions span more than one full cooldown, so a clean corner at 1,1 means the square is not
  // used, not that it is still waiting.
  for (int i = 0; i < 6; ++i) trail->Act();
  EXPECT_FALSE(Tile(1, 1).HasOoze());

  Set(&KL3GameConstants::BOSS_OOZE_USE_TRACE_ATTACK, 0.0f);
  // A new board is needed because ooze from the trail half would still lie on 2,2.
  LoadFloor(5, 5);
  auto* square = Spawn<KL3WalkerOozeBoss>("boss", 2, 2);
  square->OnWalkStep();
  EXPECT_FALSE(Tile(2, 2).HasOoze()) << "no trail";
  square->Act();
  int32_t oozed = 0;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) oozed += Tile(x, y).HasOoze() ? 1 : 0;
  // The square reaches one cell each way from 2,2, which is 3 x 3 = 9 tiles with corners at 1,1
  // and 3,3.
  EXPECT_EQ(oozed, 9);
  EXPECT_TRUE(Tile(1, 1).HasOoze());
  EXPECT_TRUE(Tile(3, 3).HasOoze());
  // The next square comes at the third action after.
  Tile(1, 1).SetOoze(false);
  square->Act();
  square->Act();
  EXPECT_FALSE(Tile(1, 1).HasOoze());
  square->Act();
  EXPECT_TRUE(Tile(1, 1).HasOoze());
}

TEST_F(BossTest, TheYetiBossIcesTheSquareOfItsRadius) {
  LoadFloor(5, 5);
  // A hole inside the square takes no ice, so eight of the nine cells are expected below.
  Tile(1, 1).MakeHole();
  auto* boss = Spawn<KL3WalkerYetiBoss>("boss", 2, 2);
  boss->Act();
  Strings iced;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x)
      if (Tile(x, y).HasIce()) iced.push_back(std::to_string(x) + "," + std::to_string(y));
  EXPECT_EQ(iced, (Strings{"2,1", "3,1", "1,2", "2,2", "3,2", "1,3", "2,3", "3,3"}));
}

TEST_F(BossTest, TheSpiderBossReplacesItsTokenWithAnEgg) {
  LoadTokens({"rgb", "gbr"});
  // Kept from before the action, because the cell holds a different block once the egg has landed.
  KL3Block* token = At(1, 0);
  auto* boss = Spawn<KL3WalkerSpiderBoss>("boss", 1, 0);
  boss->Act();
  EXPECT_TRUE(token->IsDyingOrDead());
  ASSERT_EQ(board->GetPendingPlacements().size(), 1u);
  EXPECT_EQ(board->GetPendingPlacements().front().m_Block->GetInfo()->m_Name.m_Name, "spider_egg");
  EXPECT_EQ(boss->m_AnimName, "magic");
  // Once the board has cleared the token away, the egg drops in.
  for (int i = 0; i < 60; ++i) Step(1.0f / 60.0f);
  ASSERT_NE(At(1, 0), nullptr);
  EXPECT_EQ(At(1, 0)->GetInfo()->m_Name.m_Name, "spider_egg");
  // The cooldown of 1 lays an egg at every action.
  boss->Act();
  // The first egg has left the pending list by landing, so this one entry is the second egg.
  EXPECT_EQ(board->GetPendingPlacements().size(), 1u);
}

TEST_F(BossTest, ASpiderBossWithoutEggDataKeepsItsTokenAndTriesAgain) {
  // Rewrites the block data without the enemy blocks, so no "spider_egg" exists to be laid. The
  // reload has to come before the board is built from it.
  m_Dir.Write("infos/wxblock.lua", welltest::kWellBlockData);
  wx::WXBlockData::Instance().LoadData();
  LoadTokens({"rgb"});
  auto* boss = Spawn<KL3WalkerSpiderBoss>("boss", 1, 0);
  boss->Act();
  EXPECT_FALSE(At(1, 0)->IsDyingOrDead());
  EXPECT_TRUE(board->GetPendingPlacements().empty());
  EXPECT_LE(boss->m_EggCooldown, 0) << "the next action tries again";
}

TEST_F(BossTest, AWizardBossWithNoTargetAttacksAtItsNextAction) {
  // Four cells of floor: no square around any of them has more than four.
  LoadLayered(5, 5);
  // Only the 2 x 2 corner at 0,0 stays floor. A target needs more than four floor cells in its 3 x
  // 3 square, so four are just too few.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x)
      if (x > 1 || y > 1) Tile(x, y).MakeHole();
  auto* boss = Spawn<KL3WalkerWizardBoss>("boss", 0, 0);
  boss->Act();
  EXPECT_TRUE(Thickened().empty());
  EXPECT_EQ(boss->m_AnimName, "idle");

  // The floor comes back: the very next action finds a target and thickens its square.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) Tile(x, y).SetLayer(1, false);
  ClearEffects();
  boss->Act();
  const Strings cells = Thickened();
  ASSERT_FALSE(cells.empty());
  // Nine is the full 3 x 3 square; a target at the board's edge thickens fewer.
  EXPECT_LE(cells.size(), 9u);
  EXPECT_EQ(Effects("effect_imp"), 0) << "the wizard shows no effect per cell";
  EXPECT_EQ(Effects("mv"), 1);
  EXPECT_EQ(boss->m_AnimName, "magic");
}

TEST_F(BossTest, AWizardBossAimsOnlyAtFloorWithFloorAround) {
  LoadLayered(7, 7);
  auto* boss = Spawn<KL3WalkerWizardBoss>("boss", 3, 3);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    num::Random::Instance().Seed(seed);
    // FindTarget returns the cell through x and y. If it left them at -1, the square would hold
    // one floor cell at most and the count below would fail.
    int32_t x = -1, y = -1;
    ASSERT_TRUE(boss->FindTarget(5, x, y));
    // Holes and cells off the board do not count. On this full board a corner has 4 floor cells
    // and is refused, while an edge cell has 6 and is allowed.
    int32_t floor = 0;
    for (int32_t cy = y - 1; cy <= y + 1; ++cy)
      for (int32_t cx = x - 1; cx <= x + 1; ++cx)
        if (const KL3Tile* t = board->m_Tiles.GetTile(cx, cy); t != nullptr && !t->IsHole()) ++floor;
    EXPECT_NE(board->m_Tiles.GetTile(x, y), nullptr);
    EXPECT_GT(floor, 4) << x << "," << y;
  }
}

TEST_F(BossTest, TheBigBadFallsAtTheSixthOfFiveHits) {
  LoadFloor(8, 3);
  auto* bigbad = Spawn<KL3WalkerBigBad>("bigbad", 1, 1);
  EXPECT_FALSE(bigbad->IsActive());
  EXPECT_TRUE(bigbad->IsFacingLeft());
  EXPECT_EQ(bigbad->m_MaxHealth, 5.0f) << "hits, not the record's health";
  EXPECT_EQ(bigbad->LifeBarFraction(), 1.0f) << "always shown";
  std::vector<float> left;
  // Each hit costs one point, so the bar goes 0.8, 0.6, 0.4, 0.2, 0. The fifth hit leaves exactly
  // zero, which does not yet finish it; only falling below zero does.
  for (int hit = 1; hit <= 5; ++hit) {
    bigbad->OnBossHit();
    left.push_back(bigbad->m_Health);
    EXPECT_GE(bigbad->LifeBarFraction(), 0.0f);
    EXPECT_FLOAT_EQ(bigbad->LifeBarFraction(), bigbad->m_Health / 5.0f);
  }
  EXPECT_EQ(left, (std::vector<float>{4, 3, 2, 1, 0}));
  EXPECT_FALSE(bigbad->IsFinished());
  bigbad->OnBossHit();
  EXPECT_LT(bigbad->m_Health, 0.0f);
  // Its death plays nothing of its own; the next animation call finishes it.
  bigbad->PlayWalkAnimation();
  bigbad->PlayWalkAnimation();
  EXPECT_TRUE(bigbad->IsFinished());
}

TEST_F(BossTest, TheBigBadLaughsOffDamage) {
  LoadFloor(4, 3);
  auto* bigbad = Spawn<KL3WalkerBigBad>("bigbad", 1, 1);
  // Far more than its 5 points, yet nothing is lost: Damage only brings the laugh, and health
  // falls through OnBossHit.
  bigbad->Damage(50.0f);
  EXPECT_EQ(bigbad->m_Health, 5.0f);
  EXPECT_EQ(bigbad->m_AnimName, "evillaugh");
}

TEST_F(BossTest, WithNoSummonNamesTheBigBadOnlyBandsOnOddDraws) {
  LoadLayered(9, 9);
  auto* bigbad = Spawn<KL3WalkerBigBad>("bigbad", 4, 4);
  bigbad->m_HitsTaken = 1;  // the band reaches 3 cells either side
  int32_t bands = 0, quiet = 0;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 9; ++x) Tile(x, y).SetLayer(1, false);
    // The first draw is peeked at to learn its parity, then the same seed is set again so Act
    // draws that number itself. This holds only while the choice is the first std::rand call in
    // Act.
    std::srand(seed);
    const bool odd = std::rand() % 2 == 1;
    std::srand(seed);
    // The boss is reused for all seeds, so its cooldown is cleared to let each Act draw, and the
    // animation is reset so a quiet turn can be told from the last cast.
    bigbad->m_Cooldown = 0;
    bigbad->PlayAnimation("idle", true);
    bigbad->Act();
    EXPECT_EQ(bigbad->m_Cooldown, 2) << "set whatever was drawn";
    const size_t cells = Thickened().size();
    if (odd) {
      ++bands;
      // Three cells either side of the boss's line make a band 7 wide across the 9-cell board, 63
      // cells.
      EXPECT_EQ(cells, 9u * 7u);
      EXPECT_EQ(bigbad->m_AnimName, "magic");
    } else {
      ++quiet;
      EXPECT_EQ(cells, 0u);
      EXPECT_EQ(bigbad->m_AnimName, "idle");
    }
  }
  EXPECT_GT(bands, 0);
  EXPECT_GT(quiet, 0);
}

TEST_F(BossTest, TheBigBadSummonsAwayFromItselfAndTheHero) {
  KL3GameConstant& summon = KL3Utils::GetGameConstants()->BIGBAD_HIGH_SUMMON;
  summon.SetString("imp");
  // Set handles floats only, so this string is put back by a destructor, which also runs when a
  // failed ASSERT leaves the test early.
  struct Restore {
    KL3GameConstant& c;
    ~Restore() { c.SetString(""); }
  } restore{summon};
  LoadFloor(10, 3);
  auto* bigbad = Spawn<KL3WalkerBigBad>("bigbad", 0, 1);
  auto* hero = Spawn<walkertest::TestWalker>("imp", 2, 1);
  board->m_Player = hero;
  int32_t x = -1, y = -1;
  // Counted along rows and columns, 5,0 is 3 + 1 = 4 steps from the hero at 2,1, while 5,1 is only
  // 3 and too close.
  ASSERT_TRUE(bigbad->FindSpawnCell(x, y));
  // More than three steps from both, and the nearest such cell to the hero.
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  const size_t before = board->m_Objects.Items().size();
  bigbad->Summon();
  // One call summons two imps. This must hold before the last object is looked at.
  ASSERT_EQ(board->m_Objects.Items().size(), before + 2);
  const auto* imp = dynamic_cast<const KL3WalkerImp*>(board->m_Objects.Items().back());
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(imp->m_Data, "imp");
  EXPECT_EQ(Effects("summon1_power"), 2);
  EXPECT_EQ(bigbad->m_AnimName, "magic");
  board->m_Player = nullptr;
}

TEST_F(BossTest, TheBlockerBotBossScramblesWithItsOwnRadiusAndSounds) {
  LoadTokens({"rgbyp", "gbypr", "bypgr"});
  auto* boss = Spawn<KL3WalkerBbotBoss>("boss", 2, 1);
  EXPECT_TRUE(boss->FollowsPaths());
  ClearEffects();
  const auto before = Rows();
  boss->Act();
  EXPECT_NE(Rows(), before);
  EXPECT_EQ(boss->m_AnimName, "magic");
  EXPECT_EQ(OwnSounds(), (Strings{"blockerbots_magic"}));
  boss->Damage(5.0f);
  EXPECT_EQ(OwnSounds().back(), "blockerbots_hit");
  boss->Damage(100.0f);
  EXPECT_EQ(boss->m_AnimName, "die");
  // The killing blow sounds the death first and then the hit, so "blockerbots_hit" is last in both
  // checks.
  EXPECT_EQ(OwnSounds(), (Strings{"blockerbots_magic", "blockerbots_hit", "blockerbots_die", "blockerbots_hit"}));
}

TEST_F(BossTest, TheBlockerBotBossStaysWithoutAHeroOrNearIt) {
  LoadFloor(8, 1);
  auto* boss = Spawn<KL3WalkerBbotBoss>("boss", 0, 0);
  boss->BeginMove();
  EXPECT_EQ(boss->m_StepsLeft, 0);
  EXPECT_FALSE(boss->IsMoving());
  // A plain test walker stands in as the hero; the boss only looks at board->m_Player.
  auto* hero = Spawn<walkertest::TestWalker>("imp", 2, 0);
  board->m_Player = hero;
  boss->BeginMove();
  EXPECT_EQ(boss->m_StepsLeft, 0) << "within two cells";
  hero->SetCell(6, 0);
  boss->BeginMove();
  EXPECT_EQ(boss->m_GoalX, 6);
  // A distant hero gives the boss its full move allowance, not the number of cells to the goal.
  EXPECT_EQ(boss->m_StepsLeft, boss->m_MaxMove);
  // Once the hero is close again, the next step stops it.
  hero->SetCell(1, 0);
  // The step is reported by hand, without walking, to show that the distance is checked again at
  // each step and the remaining steps are dropped.
  boss->OnWalkStep();
  EXPECT_EQ(boss->m_StepsLeft, 0);
  EXPECT_FALSE(boss->IsMoving());
  board->m_Player = nullptr;
}

}  // namespace
