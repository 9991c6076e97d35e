// Spells on a loaded board: the areas the shapes reach, what each kind does
// to a tile when it triggers, the caster's range, the swap spell's picks and
// the summon that finds nobody to call.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/brush_spell.h"
#include "demos/bms/walkers/projectile.h"
#include "demos/bms/walkers/spell.h"
#include "tests/game/walkers/player_fixture.h"
#include "tests/util/log_capture.h"

namespace {

// Logic names the kind of spell, with an optional argument in brackets, as in Damage[4]; Target
// names the shape. Size is the reach of a shape. Range limits how far from the caster a spell may
// be aimed, except for AURA, where it is the radius around the caster.
constexpr const char* kPowers = R"(Power = {
  { Name = "cross2", Logic = "ClearTile", Target = "CROSS", Size = 2 },
  { Name = "cone2", Logic = "ClearTile", Target = "CONE_RIGHT", Size = 2 },
  { Name = "block0", Logic = "ClearTile", Target = "BLOCK", Size = 0 },
  { Name = "aura1", Logic = "ClearTile", Target = "AURA", Range = 1 },
  { Name = "clear", Logic = "ClearTile", Target = "TILE" },
  { Name = "damage", Logic = "Damage[4]", Target = "TILE" },
  { Name = "fortify", Logic = "FortifyTile", Target = "TILE" },
  { Name = "range2", Logic = "ClearTile", Target = "TILE", Range = 2 },
  { Name = "range0", Logic = "ClearTile", Target = "TILE", Range = 0 },
  { Name = "range_none", Logic = "ClearTile", Target = "TILE", Range = -1 },
  { Name = "swap", Logic = "SwapBlocks", Target = "TILE", Delay = 0.5 },
  { Name = "teleport", Logic = "Teleport", Target = "TILE" },
  { Name = "summon_nobody", Logic = "Summon[nobody]", Target = "TILE", TriggerSprite = "no_such_sprite" },
  { Name = "bolt", Logic = "ClearTile", Target = "TILE", TriggerProjectile = "slow_bolt" },
})";

// One cell a second, so a flight lasts its length in cells.
constexpr const char* kProjectiles = R"(Projectile = {
  { Name = "slow_bolt", Speed = 1 },
})";

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Gives each test an empty 10 by 10 board in play, a hero at (2, 2) and the spell and projectile
// records above. Make() builds a spell from a record; Area() and CastAt() use it to list the cells
// or run the cast.
class SpellTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    // Each table is written before its LoadData call, which reads the file that is there at that
    // moment.
    m_Dir.Write("infos/power.lua", kPowers);
    KL3SpellData::Instance().LoadData();
    m_Dir.Write("infos/projectile.lua", kProjectiles);
    KL3ProjectileData::Instance().LoadData();
    LoadEmptyLevel(10, 10);
    board->SetGameState(eWellState::Play);
    board->m_SpawnCells.clear();
    // Ranges and the aura are counted from this cell, so the coordinates in the cases below depend
    // on it.
    caster = Hero(2, 2);
  }
  void TearDown() override {
    // The spell keeps a pointer to its caster, so it is freed before the base teardown takes the
    // board down.
    spell.reset();
    KL3ProjectileData::Instance().GetRecords().Clear();
    PlayerTest::TearDown();
  }

  // Two steps: the record's Logic picks the class to create, then LoadInfo fills in the record
  // itself. The fixture owns the result, and the next call frees it, so a reference from an
  // earlier call must not be used after another Make(), Area() or CastAt().
  KL3Spell& Make(const std::string& name) {
    const KL3SpellInfo* info = KL3SpellData::Instance().FindByName(num::HashedName(name));
    EXPECT_NE(info, nullptr) << name;
    spell.reset(KL3Spell::CreateFromName(info != nullptr ? info->m_Logic.m_Name : "", caster));
    EXPECT_NE(spell, nullptr) << name;
    spell->LoadInfo(name);
    return *spell;
  }
  // Lists the cells the shape covers without casting, in the order in which BuildArea gives them.
  Cells Area(const std::string& name, int32_t x, int32_t y) {
    KL3Spell& s = Make(name);
    s.SetTarget(x, y);
    std::vector<KL3Tile*> tiles;
    s.BuildArea(tiles);
    Cells cells;
    for (const KL3Tile* tile : tiles) cells.emplace_back(tile->m_X, tile->m_Y);
    return cells;
  }
  // Cast at the cell and tick the spell until it has triggered.
  void CastAt(const std::string& name, int32_t x, int32_t y) {
    KL3Spell& s = Make(name);
    s.SetTarget(x, y);
    ASSERT_TRUE(s.Cast()) << name;
    // The limit of 120 frames is two seconds, so a spell that never triggers fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 120 && s.GetState() == eSpellState::Cast; ++i) s.Tick(1.0f / 60.0f);
    // Relies on the order of the states: Triggered and whatever follows it, such as Finished, both
    // pass.
    ASSERT_GE(s.GetState(), eSpellState::Triggered);
  }

  // The centre in board coordinates, with no scroll or zoom applied, which is what the brush and
  // the projectile work with.
  math::Vec2 Centre(int32_t x, int32_t y) const { return board->GetCellPosition(x, y) + board->m_CellSize * 0.5f; }
  // The one projectile on the board, or null.
  KL3VisProjectile* Flying() const {
    // The board keeps all its objects in one list, so projectiles are picked out by type. A second
    // one fails the test rather than being ignored.
    KL3VisProjectile* found = nullptr;
    for (wx::WXVisBase* object : board->m_Objects.Items())
      if (auto* projectile = dynamic_cast<KL3VisProjectile*>(object)) {
        EXPECT_EQ(found, nullptr) << "one projectile at a time";
        found = projectile;
      }
    return found;
  }
  // Aims the brush's spell at the cell and lets it cast.
  void AimAndCast(KL3BrushSpell& brush, int32_t x, int32_t y) {
    // The press only records the pick. The cast follows in the brush's next tick, once it has all
    // the picks it needs.
    brush.Press(Centre(x, y));
    ASSERT_EQ(brush.m_TargetCount, 1);
    brush.Tick(1.0f / 60.0f);
    ASSERT_TRUE(brush.m_IsDone);
  }

  playertest::TestHero* caster = nullptr;
  // Owned by the fixture and replaced by each Make(). Spells cast through the brush or CastAtCell
  // belong to the board's holder instead.
  std::unique_ptr<KL3Spell> spell;
};

TEST_F(SpellTest, EachShapeReachesItsCellsInOrderAndSkipsCellsOffTheGrid) {
  struct Case {
    const char* record;
    int32_t x, y;
    Cells cells;
  };
  // A cross of size 2 is the target plus four cells per step, 1 + 2 * 4 = 9; in the corner the
  // four with a negative coordinate drop out and five remain. The cone leaves out its target and
  // widens to the right: two cells in the first column, four in the second.
  const Case cases[] = {
      {"cross2", 5, 5, {{5, 5}, {6, 5}, {4, 5}, {5, 6}, {5, 4}, {7, 5}, {3, 5}, {5, 7}, {5, 3}}},
      {"cross2", 0, 0, {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}}},
      {"cone2", 5, 5, {{6, 4}, {6, 5}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}},
      {"block0", 5, 5, {{5, 5}}},
      // Around the caster at (2, 2), wherever the target is.
      {"aura1", 8, 8, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}},
  };
  // The vectors compare element by element, so a change in the order of the cells fails as well as
  // a wrong cell.
  for (const Case& c : cases) EXPECT_EQ(Area(c.record, c.x, c.y), c.cells) << c.record << " at " << c.x << "," << c.y;
}

TEST_F(SpellTest, AnUnregisteredKindMakesNoSpellAndSaysSo) {
  testutil::LogCapture log;
  EXPECT_EQ(KL3Spell::CreateFromName("Explode", caster), nullptr);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "unable to create Visual object Explode"), 1);
  // The caller owns what CreateFromName returns, hence the smart pointer.
  std::unique_ptr<KL3Spell> lower(KL3Spell::CreateFromName("cleartile", caster));
  ASSERT_NE(lower, nullptr) << "kind names ignore case";
  EXPECT_FALSE(lower->LoadInfo("no_such_record"));
  // Even with a valid target the spell must refuse, since it has no record to tell it what to do.
  lower->SetTarget(5, 5);
  EXPECT_FALSE(lower->Cast()) << "no record, no cast";
}

TEST_F(SpellTest, ClearTakesOnlyTheTopCoverAndDamageLeavesABareTileAlone) {
  KL3Tile& covered = Tile(5, 5);
  // Three things lie on this tile: ice over web over two layers. One clear may take only the ice.
  covered.SetLayer(2, false);
  covered.SetIce(true);
  covered.SetWeb(true);
  // Reset first, so that the check below shows it was the cast that marked the board as moved.
  board->m_Moved = false;
  CastAt("clear", 5, 5);
  EXPECT_FALSE(covered.HasIce());
  EXPECT_TRUE(covered.HasWeb());
  EXPECT_EQ(covered.m_Layer, 2);
  EXPECT_TRUE(board->m_Moved);

  KL3Tile& bare = Tile(6, 6);
  bare.SetLayer(2, false);
  CastAt("damage", 6, 6);
  EXPECT_EQ(bare.m_Layer, 2) << "no block: the layers stay";

  // A clear without a block still takes a layer; with a block it kills the block as well.
  CastAt("clear", 6, 6);
  // The same tile that damage left at 2 goes to 1 with a clear.
  EXPECT_EQ(bare.m_Layer, 1);
  ASSERT_TRUE(board->PlaceBlock(Block("token_red"), 7, 7, false));
  KL3Block* token = At(7, 7);
  // With a token on the tile, damage does reach the layer, taking it from 1 to 0, and kills the
  // token too.
  Tile(7, 7).SetLayer(1, false);
  CastAt("damage", 7, 7);
  EXPECT_EQ(Tile(7, 7).m_Layer, 0);
  EXPECT_TRUE(token->IsDyingOrDead());

  Tile(4, 4).SetLayer(1, false);
  CastAt("fortify", 4, 4);
  // Fortify works the other way and adds a layer, 1 to 2.
  EXPECT_EQ(Tile(4, 4).m_Layer, 2);
}

TEST_F(SpellTest, RangeLimitsTheTilesTheSpellMayBeAimedAt) {
  struct Case {
    const char* record;
    int32_t x, y;
    bool accepted;
  };
  // Distance is the larger of the two axis steps from (2, 2): (4, 4) is two away and accepted,
  // while (5, 2) and (2, 5) are three away and refused. A range of 0 or -1 sets no limit.
  const Case cases[] = {
      {"range2", 5, 2, false}, {"range2", 4, 2, true},  {"range2", 4, 4, true}, {"range2", 2, 5, false},
      {"range0", 5, 2, true},  {"range0", 9, 9, true},  {"range_none", 5, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Make(c.record).CanAffectTile(&Tile(c.x, c.y)), c.accepted) << c.record << " at " << c.x << "," << c.y;
  // The record has no range limit, and the hole lies right next to the caster, so only the hole
  // itself can cause the refusal.
  Hole(3, 2);
  EXPECT_FALSE(Make("range_none").CanAffectTile(&Tile(3, 2))) << "a hole is never a target";
  EXPECT_FALSE(Make("range_none").CanAffectTile(nullptr));
}

TEST_F(SpellTest, TheSwapSpellsSecondPickMustDifferFromTheFirst) {
  // Row 0 holds the blue token at x = 2 and a red one at x = 3; row 1 offers a blue and a green as
  // further candidates.
  PutRows({"rrbr", "bbgb"});
  // The cast holds because the swap record's Logic is SwapBlocks. The concrete type is needed to
  // read m_FirstBlock.
  auto& swap = static_cast<KL3SpellSwapBlocks&>(Make("swap"));
  EXPECT_EQ(swap.GetTargetCount(), 2);
  swap.SetTarget(2, 0);
  // Each pick takes SetTarget and then PickTarget. Once the first is made, CanAffectTile judges
  // every tile against it.
  swap.PickTarget(2, 0);
  ASSERT_EQ(swap.m_FirstBlock, At(2, 0));
  EXPECT_FALSE(swap.CanAffectTile(&Tile(2, 0))) << "the first pick itself";
  EXPECT_FALSE(swap.CanAffectTile(&Tile(0, 1))) << "a blue token like the first";
  EXPECT_TRUE(swap.CanAffectTile(&Tile(3, 0))) << "a red token";
  EXPECT_TRUE(swap.CanAffectTile(&Tile(2, 1))) << "a green token";

  // Swapping the blue and the red in the top row makes a row of three reds.
  swap.SetTarget(3, 0);
  swap.PickTarget(3, 0);
  ASSERT_TRUE(swap.Cast());
  // Sixty frames are one second, enough to pass the record's delay of 0.5 seconds and let the swap
  // finish.
  for (int i = 0; i < 60; ++i) swap.Tick(1.0f / 60.0f);
  EXPECT_EQ(swap.GetState(), eSpellState::Finished);
  for (int32_t x = 0; x < 3; ++x) EXPECT_TRUE(At(x, 0) == nullptr || At(x, 0)->IsDyingOrDead()) << x;
  ASSERT_NE(At(2, 0), nullptr);
  EXPECT_EQ(Rows()[0].substr(0, 3), "rrr") << "the red took the blue's place and cleared with its row";
}

TEST_F(SpellTest, ASwapWhosePickLeftTheBoardDuringTheDelayDoesNothing) {
  PutRows({"rrbr"});
  auto& swap = static_cast<KL3SpellSwapBlocks&>(Make("swap"));
  // Picks the blue token at x = 2 first and the red one at x = 3 second.
  for (int32_t x : {2, 3}) {
    swap.SetTarget(x, 0);
    swap.PickTarget(x, 0);
  }
  ASSERT_TRUE(swap.Cast());
  // The first pick goes; the aimed cell still holds the second.
  board->RemoveBlock(At(2, 0), true);
  // The cast is accepted but still inside its half second of delay, so the spell finds the missing
  // token only when it triggers.
  testutil::LogCapture log;
  for (int i = 0; i < 60; ++i) swap.Tick(1.0f / 60.0f);
  EXPECT_EQ(swap.GetState(), eSpellState::Finished);
  ASSERT_NE(At(3, 0), nullptr);
  // A half-done swap would have moved or cleared this token.
  EXPECT_FALSE(At(3, 0)->IsDyingOrDead()) << "the remaining pick stays where it was";
  EXPECT_EQ(At(2, 0), nullptr);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "left the board"), 1);
}

TEST_F(SpellTest, TeleportMovesTheCasterToAFreeFloorCell) {
  KL3Spell& teleport = Make("teleport");
  // Ice alone and a single layer alone are each enough to refuse a cell, so they are tried on
  // separate tiles.
  Tile(6, 6).SetIce(true);
  EXPECT_FALSE(teleport.CanAffectTile(&Tile(6, 6))) << "covered";
  Tile(6, 5).SetLayer(1, false);
  EXPECT_FALSE(teleport.CanAffectTile(&Tile(6, 5))) << "a layer left";
  // Makes a new spell and frees the one above, so the teleport reference is no longer valid from
  // here on.
  CastAt("teleport", 7, 7);
  EXPECT_EQ(caster->m_X, 7);
  EXPECT_EQ(caster->m_Y, 7);
}

TEST_F(SpellTest, ASummonOfAnUnknownWalkerCallsNobodyAndStillFinishes) {
  // Counted before the cast, so that the comparison at the end shows nothing was added to the
  // board.
  const size_t objects = board->m_Objects.Items().size();
  CastAt("summon_nobody", 6, 6);
  // At most one second of ticks; a summon that waited for its walker would fail the check instead
  // of looping on.
  for (int i = 0; i < 10 && spell->GetState() != eSpellState::Finished; ++i) spell->Tick(0.1f);
  EXPECT_EQ(spell->GetState(), eSpellState::Finished);
  EXPECT_EQ(board->m_Objects.Items().size(), objects);
}

TEST_F(SpellTest, ACastSpellHandedToTheHolderRunsThereUntilItFinishes) {
  KL3WellSFX* holder = board->GetWellSFX();
  ASSERT_NE(holder, nullptr);
  const KL3SpellInfo* info = KL3SpellData::Instance().FindByName(num::HashedName("clear"));
  ASSERT_NE(info, nullptr);
  Tile(5, 5).SetIce(true);
  // CastAtCell makes the spell, aims it, casts it and leaves it with the board's holder, which
  // ticks it from then on.
  ASSERT_TRUE(KL3Spell::CastAtCell(*info, caster, 5, 5));
  ASSERT_EQ(holder->m_Spells.size(), 1u);
  // The clear record has no delay, so a single tick triggers the spell, finishes it and lets the
  // holder drop it.
  holder->Tick(1.0f / 60.0f);
  EXPECT_FALSE(Tile(5, 5).HasIce());
  EXPECT_TRUE(holder->m_Spells.empty());
  // The cell lies outside the 10 by 10 grid on both axes; the call returns false and the holder
  // gets nothing.
  EXPECT_FALSE(KL3Spell::CastAtCell(*info, caster, -3, 40)) << "nothing to hit off the grid";
  EXPECT_TRUE(holder->m_Spells.empty());
}

TEST_F(SpellTest, TheBrushCastsOnceItHasItsPicksAndHandsTheSpellOver) {
  {
    testutil::LogCapture log;
    // An unknown record leaves the brush done from the start, so it never waits for a press.
    KL3BrushSpell unknown(board.get(), caster, 0, "no_such_power");
    EXPECT_TRUE(unknown.m_IsDone);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "Invalid power data: no_such_power"), 1);
    EXPECT_EQ(unknown.GetCursorName(), "pointer");
  }
  {
    KL3BrushSpell far(board.get(), caster, 0, "range2");
    // The cell (5, 2) is three from the hero and the range is two. A press out of range ends the
    // brush without counting as a pick.
    far.Press(Centre(5, 2));
    EXPECT_TRUE(far.m_IsDone) << "out of the caster's range";
    EXPECT_EQ(far.m_TargetCount, 0);
  }
  PutRows({"rrbr"});
  KL3BrushSpell brush(board.get(), caster, 0, "swap");
  EXPECT_FALSE(brush.CancelOnReleaseOverUI());
  brush.Press(Centre(2, 0));
  brush.Tick(1.0f / 60.0f);
  EXPECT_FALSE(brush.m_CastStarted) << "one pick of two";
  brush.Press(Centre(2, 0));
  // Unlike a press out of range, this one leaves the brush usable, and the next press can still
  // give the second pick.
  EXPECT_EQ(brush.m_TargetCount, 1) << "the first pick is refused as the second";
  brush.Press(Centre(3, 0));
  ASSERT_EQ(brush.m_TargetCount, 2);
  brush.Tick(1.0f / 60.0f);
  EXPECT_TRUE(brush.m_IsDone);
  EXPECT_EQ(brush.m_Spell, nullptr) << "the holder owns it now";
  ASSERT_EQ(board->GetWellSFX()->m_Spells.size(), 1u);
  // The swap waits out its delay with the holder, so it is still in the Cast state after the brush
  // is done.
  EXPECT_EQ(static_cast<KL3Spell&>(*board->GetWellSFX()->m_Spells[0]).GetState(), eSpellState::Cast);

  // Here the board makes and keeps the brush itself. While that one is active a second request is
  // refused.
  EXPECT_TRUE(board->BeginSpellBrush("swap"));
  EXPECT_FALSE(board->BeginSpellBrush("swap")) << "one spell is aimed at a time";
}

TEST_F(SpellTest, AProjectileSpellFliesFromTheHeroAndCastsOnlyWhereItLands) {
  // The ice shows when the clear takes effect: it has to survive the flight and go only after the
  // landing.
  Tile(6, 2).SetIce(true);
  KL3WellSFX* holder = board->GetWellSFX();
  ASSERT_NE(holder, nullptr);
  {
    // The brush lives only in this block while the projectile flies on after it, so the flight
    // must not depend on the brush or its spell.
    KL3BrushSpell brush(board.get(), caster, 0, "bolt");
    AimAndCast(brush, 6, 2);
    EXPECT_NE(brush.m_Spell, nullptr) << "the aimed spell stays with the brush";
    EXPECT_TRUE(holder->m_Spells.empty()) << "nothing is cast at the press";
  }
  KL3VisProjectile* bolt = Flying();
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->m_Source, caster);
  EXPECT_EQ(bolt->m_Caster, nullptr) << "a flight to a point casts for the hero on landing";
  EXPECT_FLOAT_EQ(bolt->m_To.x, Centre(6, 2).x);
  const math::Vec2 from = caster->GetWandHotspot();
  // The speed is one cell a second, so the duration in seconds equals the distance in cells from
  // the wand's tip to the centre of the target cell.
  EXPECT_FLOAT_EQ(bolt->m_Flight.m_Duration, (Centre(6, 2) - from).Length() / board->m_CellSize.x);

  float flown = 0.0f;
  // Stops while one more step of 0.1 would reach the end, so the bolt is still in the air after
  // the loop and lands with the next tick.
  for (; flown + 0.1f < bolt->m_Flight.m_Duration; flown += 0.1f) bolt->Tick(0.1f);
  EXPECT_TRUE(Tile(6, 2).HasIce()) << "still in flight after " << flown << " s";
  EXPECT_TRUE(holder->m_Spells.empty());
  bolt->Tick(0.1f);
  EXPECT_TRUE(bolt->IsFinished());
  // Landing hands a newly cast spell to the holder; the tile changes only when the holder ticks
  // it.
  ASSERT_EQ(holder->m_Spells.size(), 1u);
  const auto& landed = static_cast<KL3Spell&>(*holder->m_Spells[0]);
  EXPECT_EQ(landed.m_Caster, caster);
  EXPECT_EQ(landed.m_TargetX, 6);
  EXPECT_EQ(landed.m_TargetY, 2);
  holder->Tick(1.0f / 60.0f);
  EXPECT_FALSE(Tile(6, 2).HasIce());
}

TEST_F(SpellTest, AProjectileAimedAtAWalkerThatLeavesLandsWhereTheWalkerWasLastSeen) {
  auto* critter = Add<walkertest::TestWalker>("plain", 6, 4);
  {
    KL3BrushSpell brush(board.get(), caster, 0, "bolt");
    AimAndCast(brush, 6, 4);
  }
  KL3VisProjectile* bolt = Flying();
  ASSERT_NE(bolt, nullptr);
  // With a walker on the aimed cell the bolt follows the walker, and m_Caster is set, which stays
  // null for a flight to a point.
  EXPECT_EQ(bolt->m_TargetObject, critter);
  EXPECT_EQ(bolt->m_Caster, caster);
  bolt->Tick(0.1f);
  critter->SetCell(7, 5);
  // This tick, after the move and before the removal, is when the bolt sees the walker at (7, 5).
  // Without it the last known place would still be (6, 4).
  bolt->Tick(0.1f);
  board->m_Objects.Remove(critter, true);
  // The ice goes on the last seen cell and not on the aimed one, so it tells the two apart.
  Tile(7, 5).SetIce(true);
  for (int i = 0; i < 100 && !bolt->IsFinished(); ++i) bolt->Tick(0.1f);
  ASSERT_TRUE(bolt->IsFinished());
  // The bolt has to let go of the removed walker and carry on to the remembered place.
  EXPECT_EQ(bolt->m_TargetObject, nullptr);
  board->GetWellSFX()->Tick(1.0f / 60.0f);
  EXPECT_FALSE(Tile(7, 5).HasIce()) << "cast where the walker was last seen";

  testutil::LogCapture log;
  // An unknown record starts no flight: the call returns null and logs the name.
  EXPECT_EQ(board->TriggerProjectile(caster, caster, "no_such_power"), nullptr);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Invalid power for projectile no_such_power"), 1);
}

}  // namespace
