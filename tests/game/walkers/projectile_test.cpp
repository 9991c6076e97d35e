// A power in flight: its flight time by speed, the arc at mid-flight, the
// trail's rate and its cap per tick, the start delay, the cast at the arrival
// cell for the caster or the hero, a target that leaves the board, and
// records that are missing or have no speed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/projectile.h"
#include "tests/game/board/portal_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using portaltest::PlaceTest;

struct Cast {
  const KL3SpellInfo* power;
  KL3Walker* caster;
  int32_t x, y;
};

std::vector<Cast>& Casts() {
  static std::vector<Cast> casts;
  return casts;
}

class ProjectileTest : public PlaceTest {
 protected:
  void SetUp() override {
    PlaceTest::SetUp();
    if (HasFatalFailure()) return;
    m_Dir.Write("infos/projectile.lua", R"(Projectile = {
  { Name = "Plain", Speed = 2 },
  { Name = "arc", Speed = 2, ParabolicCurve = 0.5 },
  { Name = "trail", Particles = "wave_trail", GenRate = 1000 },
  { Name = "late", Delay = 0.5 },
  { Name = "still", Speed = 0 },
})");
    testutil::LogCapture log;
    KL3ProjectileData::Instance().LoadData();
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "Projectile still has speed"), 1);
    m_Before = KL3VisProjectile::GetCastFunc();
    KL3VisProjectile::SetCastFunc([](const KL3SpellInfo& power, KL3Walker* caster, int32_t x, int32_t y) {
      Casts().push_back({&power, caster, x, y});
      return true;
    });
    Casts().clear();
    m_Power.m_Name = num::HashedName("ember_burst");
    LoadPlace(8, 6);
  }
  void TearDown() override {
    KL3VisProjectile::SetCastFunc(m_Before);
    KL3ProjectileData::Instance().GetRecords().Clear();
    PlaceTest::TearDown();
  }
  // A projectile of the record from cell (1, 2) to `cells` cell widths right of it.
  KL3VisProjectile& Fly(const std::string& record, float cells, KL3Walker* source = nullptr) {
    m_Flying = std::make_unique<KL3VisProjectile>(board.get(), source, &m_Power);
    m_Flying->SetData(record);
    const math::Vec2 from = board->GetCellPosition(1, 2);
    m_Flying->SetPath(from, from + math::Vec2(board->m_CellSize.x * cells, 0.0f));
    return *m_Flying;
  }

  KL3VisProjectile::CastFunc m_Before = nullptr;
  KL3SpellInfo m_Power;
  std::unique_ptr<KL3VisProjectile> m_Flying;
};

TEST_F(ProjectileTest, TheFlightTakesItsLengthInCellsOverTheSpeedAndArcsAtMidFlight) {
  EXPECT_FLOAT_EQ(Fly("plain", 3.0f).m_Flight.m_Duration, 1.5f) << "record names ignore case";
  const float length = board->m_CellSize.x * 3.0f;
  KL3VisProjectile& arc = Fly("arc", 3.0f);
  EXPECT_FLOAT_EQ(arc.m_Flight.m_Duration, 1.5f);
  const math::Vec2 mid = arc.GetPositionAt(0.5f);
  EXPECT_FLOAT_EQ(mid.x, arc.m_From.x + length / 2);
  EXPECT_NEAR(mid.y, arc.m_From.y - 0.5f * length, 1e-5f) << "negative y is up";
  EXPECT_FLOAT_EQ(arc.GetPositionAt(0.0f).y, arc.m_From.y);
  // Halfway through the time it stands at mid-flight.
  arc.Tick(0.75f);
  EXPECT_NEAR(arc.GetWorldPosition().y, mid.y, 1e-4f);
  EXPECT_FALSE(arc.IsFinished());
}

TEST_F(ProjectileTest, TheTrailEmitsAtItsRateAtMost21ATickAndKeepsTheRest) {
  KL3VisProjectile& trail = Fly("trail", 3.0f);
  trail.Tick(0.1f);
  // 21 periods of 1 ms were spent of the 100 ms.
  EXPECT_NEAR(trail.m_TrailTime, 0.1f - 21 * 0.001f, 1e-5f);
  trail.Tick(0.1f);
  EXPECT_NEAR(trail.m_TrailTime, 0.2f - 42 * 0.001f, 1e-5f);
}

TEST_F(ProjectileTest, ADelayedProjectileNeitherMovesNorTicksUntilItsDelayIsOver) {
  KL3VisProjectile& late = Fly("late", 3.0f);
  EXPECT_FLOAT_EQ(late.m_StartDelay, 0.5f);
  const float full = late.m_Flight.m_Remaining;
  late.Tick(0.25f);
  late.Tick(0.24f);
  EXPECT_FLOAT_EQ(late.m_Flight.m_Remaining, full);
  EXPECT_FALSE(late.m_StartSoundDone);
  late.Tick(0.02f);
  EXPECT_TRUE(late.m_StartSoundDone);
  EXPECT_LT(late.m_Flight.m_Remaining, full);
}

TEST_F(ProjectileTest, OnArrivalThePowerIsCastAtTheArrivalCellForTheCasterOrElseTheHero) {
  // No caster: the hero casts.
  walkertest::TestWalker* hero = PlayerAt(0, 0);
  KL3VisProjectile& toPoint = Fly("plain", 3.0f);
  toPoint.Tick(1.4f);
  EXPECT_TRUE(Casts().empty());
  toPoint.Tick(0.2f);
  EXPECT_TRUE(toPoint.IsFinished());
  ASSERT_EQ(Casts().size(), 1u);
  EXPECT_EQ(Casts()[0].power, &m_Power);
  EXPECT_EQ(Casts()[0].caster, hero);
  EXPECT_EQ(Casts()[0].x, 4);
  EXPECT_EQ(Casts()[0].y, 2);
  EXPECT_EQ(toPoint.m_Caster, hero);

  // Aimed at a walker: the end follows it while the board holds it; once it
  // is gone the flight ends where it was last seen.
  Casts().clear();
  auto* caster = Add<walkertest::TestWalker>("plain", 1, 1);
  auto* target = Add<walkertest::TestWalker>("plain", 5, 1);
  m_Flying = std::make_unique<KL3VisProjectile>(board.get(), caster, &m_Power);
  m_Flying->SetData("plain");
  m_Flying->SetTarget(caster, target);
  EXPECT_EQ(m_Flying->m_Caster, caster);
  m_Flying->Tick(0.1f);
  target->SetCell(6, 3);
  m_Flying->Tick(0.1f);
  EXPECT_FLOAT_EQ(m_Flying->m_To.x, target->GetWorldPosition().x);
  board->m_Objects.Remove(target, true);
  for (int i = 0; i < 40 && !m_Flying->IsFinished(); ++i) m_Flying->Tick(0.1f);
  EXPECT_TRUE(m_Flying->IsFinished());
  EXPECT_EQ(m_Flying->m_TargetObject, nullptr);
  ASSERT_EQ(Casts().size(), 1u);
  EXPECT_EQ(Casts()[0].caster, caster);
  EXPECT_EQ(Casts()[0].x, 6);
  EXPECT_EQ(Casts()[0].y, 3);
}

TEST_F(ProjectileTest, WithoutARecordItFinishesAtOnceAndCastsNothing) {
  PlayerAt(0, 0);
  testutil::LogCapture log;
  KL3VisProjectile lost(board.get(), nullptr, &m_Power);
  lost.SetData("nowhere");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "No projectile named nowhere"), 1);
  lost.SetPath(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 0.0f));
  EXPECT_EQ(lost.GetWorldPosition().x, 0.0f);
  lost.Tick(0.01f);
  EXPECT_TRUE(lost.IsFinished());
  EXPECT_TRUE(Casts().empty());
  // A record of no speed flies at one cell a second.
  EXPECT_FLOAT_EQ(Fly("still", 2.0f).m_Flight.m_Duration, 2.0f);
}

}  // namespace
