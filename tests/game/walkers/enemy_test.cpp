// The ordinary enemies' actions on real boards: the imp's plus of thickened
// floor, ooze and ice, the spider's webs, the blocker bot's scramble that
// never makes a match, and the sandworm burrowing into its block and popping
// out again; the kinds made by name.

#include <gtest/gtest.h>

#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "tests/game/walkers/enemy_fixture.h"

namespace {

using enemytest::EnemyTest;
using enemytest::Quiet;
using enemytest::OwnSounds;
using Strings = std::vector<std::string>;

TEST_F(EnemyTest, EveryKindIsMadeByItsKey) {
  LoadFloor(3, 3);
  const struct {
    const char* key;
    int32_t kind;
    int32_t moveClass;
  } kinds[] = {
      {"IMP", eWalkerKind::Imp, 2},          {"OOZE", eWalkerKind::Ooze, 2},
      {"YETI", eWalkerKind::Yeti, 2},        {"SPIDER", eWalkerKind::Spider, 2},
      {"BBOT", eWalkerKind::BlockerBot, 2},  {"sandworm", eWalkerKind::Sandworm, 2},
      {"BOSSIMP", eWalkerKind::ImpBoss, 2},  {"BOSSOOZE", eWalkerKind::OozeBoss, 2},
      {"BOSSYETI", eWalkerKind::YetiBoss, 2}, {"BOSSSPIDER", eWalkerKind::SpiderBoss, 2},
      {"BOSSWIZARD", eWalkerKind::WizardBoss, 2}, {"BOSSBBOT", eWalkerKind::BlockerBotBoss, 3},
      {"BIGBAD", eWalkerKind::BigBad, 2},
  };
  for (const auto& k : kinds) {
    std::unique_ptr<wx::WXVisBase> made(wx::WXVisBase::CreateFromName(k.key, board.get()));
    ASSERT_NE(made, nullptr) << k.key;
    auto* walker = dynamic_cast<KL3WalkerAI*>(made.get());
    ASSERT_NE(walker, nullptr) << k.key;
    EXPECT_EQ(walker->GetKind(), k.kind) << k.key;
    EXPECT_EQ(walker->m_MoveClass, k.moveClass) << k.key;
    EXPECT_TRUE(walker->IsEnemy()) << k.key;
  }
}

TEST_F(EnemyTest, AnImpAtTheEdgeThickensOnlyTilesThatHaveLayers) {
  LoadFloor(3, 3);
  Tile(0, 1).SetLayer(1, false);
  Tile(1, 0).SetLayer(3, false);
  Tile(1, 1).SetLayer(2, false);  // outside the plus
  auto* imp = Spawn<KL3WalkerImp>("imp", 0, 0);
  ClearEffects();
  imp->Act();
  EXPECT_EQ(Layer(0, 0), 0) << "cleared floor stays cleared";
  EXPECT_EQ(Layer(0, 1), 2);
  EXPECT_EQ(Layer(1, 0), 4);
  EXPECT_EQ(Layer(1, 1), 2);
  // The two cells off the board count for nothing; the cleared one still shows the effect.
  EXPECT_EQ(Effects("effect_imp"), 3);
  EXPECT_EQ(imp->m_AnimName, "magic");

  // A hole counts as nothing either, and without any cell the imp still casts.
  LoadFloor(1, 1);
  Tile(0, 0).MakeHole();
  auto* lone = Spawn<KL3WalkerImp>("imp", 0, 0);
  ClearEffects();
  lone->Act();
  EXPECT_EQ(Effects("effect_imp"), 0);
  EXPECT_EQ(lone->m_AnimName, "magic");
}

TEST_F(EnemyTest, TheImpSoundsItsHitsAndItsDeath) {
  LoadFloor(3, 3);
  auto* imp = Spawn<KL3WalkerImp>("imp", 1, 1);
  EXPECT_EQ(imp->m_WalkSound, "imp1_footsteps");
  imp->Damage(4.0f);
  EXPECT_EQ(imp->m_Health, 6.0f);
  EXPECT_EQ(OwnSounds(), (Strings{"imp1_hit"}));
  imp->Damage(6.0f);
  EXPECT_EQ(imp->m_AnimName, "die");
  EXPECT_EQ(OwnSounds(), (Strings{"imp1_hit", "imp1_die", "imp1_hit"}));
  // A dead imp acts no more.
  Tile(1, 1).SetLayer(1, false);
  imp->Act();
  EXPECT_EQ(Layer(1, 1), 1);
}

TEST_F(EnemyTest, OozeAndIceCoverTheirOwnTileOnce) {
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "yeti" : "ooze");
    LoadFloor(2, 1);
    KL3WalkerAI* enemy = ice ? static_cast<KL3WalkerAI*>(Spawn<KL3WalkerYeti>("yeti", 0, 0))
                             : static_cast<KL3WalkerAI*>(Spawn<KL3WalkerOoze>("ooze", 0, 0));
    const auto covered = [&](int32_t x) { return ice ? Tile(x, 0).HasIce() : Tile(x, 0).HasOoze(); };
    ClearEffects();
    enemy->SetFacingLeft(true);
    enemy->Act();
    EXPECT_TRUE(covered(0));
    EXPECT_FALSE(covered(1));
    ASSERT_EQ(Effects("mv"), 1);
    EXPECT_TRUE(board->m_VFX->GetPool(wx::eFXPool::VAnim)->m_Active.front()->m_Mirrored);
    EXPECT_EQ(enemy->m_AnimName, "magic");

    // Already covered: nothing is affected, so no effect, but the cast still shows.
    enemy->PlayAnimation("idle", true);
    ClearEffects();
    enemy->Act();
    EXPECT_EQ(Effects("mv"), 0);
    EXPECT_EQ(enemy->m_AnimName, "magic");
  }
}

TEST_F(EnemyTest, TheSpiderWebsNeighbouringTokensOnceItsIdleHasPlayed) {
  // The spider stands on ground in the middle; tokens around it, a special token below.
  LoadTokens({"rbg", "y.p", "bgr"});
  ASSERT_TRUE(board->PlaceBlock(Block("ground"), 1, 1, false));
  board->RemoveBlock(board->GetBlock(1, 2), true);
  ASSERT_TRUE(board->PlaceBlock(Block("clear_hor_line_blue"), 1, 2, false));
  Tile(0, 1).SetWeb(true);  // already webbed: skipped
  auto* spider = Spawn<KL3WalkerSpider>("spider", 1, 1);
  ClearEffects();
  spider->Act();
  // Above and right get webs; the special token counts but is not webbed.
  ASSERT_EQ(spider->m_PendingWebs.size(), 2u);
  EXPECT_EQ(Effects("effect_spider"), 2);
  EXPECT_EQ(spider->m_AnimName, "magic");
  EXPECT_FALSE(Tile(1, 0).HasWeb()) << "the webs land later";

  // They fade in while the action plays and land at its end; the spider counts again.
  spider->m_Counting = false;
  Run(0.5f);
  EXPECT_FALSE(Tile(1, 0).HasWeb());
  Run(0.2f);
  EXPECT_TRUE(Tile(1, 0).HasWeb());
  EXPECT_TRUE(Tile(2, 1).HasWeb());
  EXPECT_FALSE(Tile(1, 2).HasWeb());
  EXPECT_TRUE(spider->m_PendingWebs.empty());
  EXPECT_TRUE(spider->m_Counting);
}

TEST_F(EnemyTest, TheSpiderCountsFromTheStartAndTakesItsMaxMoveFromTheData) {
  LoadFloor(2, 2);
  Quiet<KL3WalkerSpider> bare(board.get());
  EXPECT_TRUE(bare.m_Counting);
  EXPECT_EQ(bare.m_MaxMove, 2);
  auto* spider = Spawn<KL3WalkerSpider>("spider", 0, 0);
  EXPECT_EQ(spider->m_MaxMove, 1);
}

// Rows of five with no run anywhere, drawn from the seeded generator.
std::vector<std::string> RandomRowsWithoutRun(int32_t seed) {
  static const char kColours[] = "bgryp";
  num::Random random;
  random.Seed(static_cast<uint32_t>(seed));
  std::vector<std::string> rows(5, std::string(5, '.'));
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x)
      for (;;) {
        const char c = kColours[random.RangeInt(0, 4)];
        const bool left = x >= 2 && rows[y][x - 1] == c && rows[y][x - 2] == c;
        const bool up = y >= 2 && rows[y - 1][x] == c && rows[y - 2][x] == c;
        if (left || up) continue;
        rows[y][x] = c;
        break;
      }
  return rows;
}

TEST_F(EnemyTest, TheBlockerBotNeverMakesAMatch) {
  int32_t changed = 0;
  for (int32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    LoadTokens(RandomRowsWithoutRun(seed));
    board->SetGameState(eWellState::Play);
    ASSERT_EQ(board->GetGameState(), eWellState::Play);
    ASSERT_FALSE(HasRun());
    const auto before = Rows();
    num::Random::Instance().Seed(static_cast<uint32_t>(seed));
    auto* bot = Spawn<KL3WalkerBbot>("bbot", 2, 2);
    KL3EnemyAction::Scramble(*bot, 2);
    EXPECT_FALSE(HasRun());
    if (Rows() != before) ++changed;
  }
  EXPECT_GT(changed, 6);
}

TEST_F(EnemyTest, TheBlockerBotSwapsFreelyOnlyOutOfPlay) {
  // Each swap of a red and the blue would line up three reds.
  for (const bool inPlay : {true, false}) {
    SCOPED_TRACE(inPlay ? "in play" : "out of play");
    LoadTokens({"rrbrr"});
    if (inPlay) board->SetGameState(eWellState::Play);
    auto* bot = Spawn<KL3WalkerBbot>("bbot", 2, 0);
    ClearEffects();
    bot->Act();
    EXPECT_EQ(Rows(), (Strings{inPlay ? "rrbrr" : "rbrrr"}));
    EXPECT_EQ(Effects("power_tileswap_tile"), inPlay ? 0 : 2);
    EXPECT_EQ(bot->m_AnimName, "magic");
    EXPECT_EQ(OwnSounds(), (Strings{"blockerbotsmini_magic"}));
  }
}

TEST_F(EnemyTest, TheBlockerBotLeavesCoveredTokensAndOtherBlocksAlone) {
  LoadTokens({"rbg", "yop", "gbr"});
  Tile(0, 0).SetIce(true);
  Tile(2, 2).SetOoze(true);
  Tile(1, 0).SetWeb(true);
  const std::vector<KL3Block*> candidates = KL3EnemyAction::ScrambleCandidates(*board, 1, 1, 1);
  Strings cells;
  for (const KL3Block* b : candidates) cells.push_back(std::to_string(b->m_TargetCell[0]) + "," + std::to_string(b->m_TargetCell[1]));
  // Columns outer; the stone in the middle is no token.
  EXPECT_EQ(cells, (Strings{"0,1", "0,2", "1,2", "2,0", "2,1"}));
}

class SandwormTest : public EnemyTest {
 protected:
  KL3WalkerSandworm* Burrowed() {
    LoadTokens({"rgbrg", "gbrgb", "brgbr"});
    auto* worm = Spawn<KL3WalkerSandworm>("worm", 1, 1);
    worm->Act();
    EXPECT_EQ(worm->m_AnimName, "popin");
    EXPECT_TRUE(worm->m_Popping);
    Run(0.6f);
    EXPECT_TRUE(worm->m_Burrowed);
    EXPECT_FALSE(worm->m_Popping);
    return worm;
  }
};

TEST_F(SandwormTest, ABurrowedWormHoldsItsBlockAndPopsOutUnhurt) {
  KL3WalkerSandworm* worm = Burrowed();
  KL3Block* held = At(1, 1);
  EXPECT_EQ(worm->m_AnimName, "idle2");
  EXPECT_TRUE(held->m_Locked);
  EXPECT_TRUE(held->m_IsStatic);
  EXPECT_FALSE(held->CanMove());
  // Burrowed it plays "idle2" over and over, and never leaves its cell.
  Run(3.0f);
  EXPECT_EQ(worm->m_AnimName, "idle2");
  EXPECT_TRUE(held->m_Locked);

  worm->Damage(7.0f);
  EXPECT_EQ(worm->m_Health, 20.0f);
  EXPECT_EQ(worm->m_AnimName, "popout");
  // While it pops, hits are ignored.
  worm->Damage(7.0f);
  EXPECT_EQ(worm->m_Health, 20.0f);
  Run(0.6f);
  EXPECT_FALSE(worm->m_Burrowed);
  EXPECT_FALSE(worm->m_Popping);
  EXPECT_EQ(worm->m_AnimName, "idle");
  EXPECT_FALSE(held->m_Locked);
  EXPECT_FALSE(held->m_IsStatic);
  // Out in the open it can be hurt.
  worm->Damage(7.0f);
  EXPECT_EQ(worm->m_Health, 13.0f);
}

TEST_F(SandwormTest, AMatchNextToItMakesItPopOut) {
  KL3WalkerSandworm* worm = Burrowed();
  worm->OnBlocksCleared({board->GetBlock(3, 0), board->GetBlock(3, 2)});
  EXPECT_EQ(worm->m_AnimName, "idle2") << "two columns away";
  worm->OnBlocksCleared({board->GetBlock(2, 2)});
  EXPECT_EQ(worm->m_AnimName, "popout");
  EXPECT_TRUE(worm->m_Popping);
}

TEST_F(SandwormTest, TheBoardTellsItOfEveryMatch) {
  KL3WalkerSandworm* worm = Burrowed();
  KL3MatchSet set;
  set.Add(At(0, 0));
  board->ClearMatches(set, 0);
  EXPECT_EQ(worm->m_AnimName, "popout");
}

TEST_F(SandwormTest, ABlockTakenFromUnderTheWormIsNoLongerHeld) {
  KL3WalkerSandworm* worm = Burrowed();
  board->RemoveBlock(board->GetBlock(1, 1), true);
  Run(0.5f);
  EXPECT_EQ(worm->HeldBlock(), nullptr);
  // A new block on the cell is not taken for the old one.
  ASSERT_TRUE(board->PlaceBlock(Block("token_red"), 1, 1, false));
  Run(0.5f);
  EXPECT_FALSE(At(1, 1)->m_Locked);
  worm->Damage(1.0f);
  Run(0.6f);
  EXPECT_FALSE(worm->m_Burrowed);
  EXPECT_FALSE(At(1, 1)->m_Locked);
}

TEST_F(SandwormTest, ItNeverBurrowsIntoCoveredOrFixedBlocks) {
  const struct {
    const char* name;
    void (*prepare)(KL3Tile&, KL3Block&);
  } cases[] = {
      {"web", [](KL3Tile& t, KL3Block&) { t.SetWeb(true); }},
      {"ice", [](KL3Tile& t, KL3Block&) { t.SetIce(true); }},
      {"ooze", [](KL3Tile& t, KL3Block&) { t.SetOoze(true); }},
      {"static", [](KL3Tile&, KL3Block& b) { b.m_IsStatic = true; }},
      {"locked", [](KL3Tile&, KL3Block& b) { b.m_Locked = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadTokens({"rgb"});
    c.prepare(Tile(1, 0), *At(1, 0));
    auto* worm = Spawn<KL3WalkerSandworm>("worm", 1, 0);
    for (int i = 0; i < 3; ++i) Move();
    EXPECT_FALSE(worm->m_Burrowed);
    EXPECT_FALSE(worm->m_Popping);
    EXPECT_EQ(worm->m_X, 1) << "a worm never wanders";
  }
  // On plain floor the same moves bury it.
  LoadTokens({"rgb"});
  auto* worm = Spawn<KL3WalkerSandworm>("worm", 1, 0);
  Move();
  EXPECT_TRUE(worm->m_Burrowed);
}

}  // namespace
