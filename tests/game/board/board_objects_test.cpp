// Board objects made while a level runs: on a dark level they get the light
// layer the level's own objects got, and shots and powers in flight stand on
// no cell, so the board's look-up of who stands on a cell finds the walker.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/board/vis_bullet.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/projectile.h"
#include "demos/bms/walkers/spawner.h"
#include "engine/vfx/vfx_lighting.h"
#include "tests/game/board/portal_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A walker that remembers the light layer it was last given.
class LitWalker : public walkertest::TestWalker {
 public:
  using TestWalker::TestWalker;
  void SetLightLayer(vfx::LightingScene* layer) override { m_Layer = layer; }
  vfx::LightingScene* m_Layer = nullptr;
};

class BoardObjectsTest : public portaltest::PlaceTest {
 protected:
  void SetUp() override {
    PlaceTest::SetUp();
    if (HasFatalFailure()) return;
    // The spawner's walkers are of this kind.
    m_Kinds.Set(wx::GetObjFactory(), "TEST", &MakeLit);
    m_Dir.Write("infos/projectile.lua", "Projectile = { { Name = \"plain\", Speed = 2 } }");
    KL3ProjectileData::Instance().LoadData();
    m_Power.m_Name = num::HashedName("ember_burst");
  }
  void TearDown() override {
    KL3ProjectileData::Instance().GetRecords().Clear();
    PlaceTest::TearDown();
  }
  static wx::WXVisBase* MakeLit(wx::WXWell* well) {
    auto* walker = new LitWalker(well);
    walker->SetAnim(std::make_unique<walkertest::FakeAnim>());
    return walker;
  }
  // A power on the board flying from cell (1, 2) three cells to the right.
  KL3VisProjectile* Launch() {
    auto* projectile = new KL3VisProjectile(board.get(), nullptr, &m_Power);
    projectile->SetData("plain");
    const math::Vec2 from = board->GetCellPosition(1, 2);
    projectile->SetPath(from, from + math::Vec2(board->m_CellSize.x * 3.0f, 0.0f));
    board->AddObject(projectile);
    return projectile;
  }

  KL3SpellInfo m_Power;
};

TEST_F(BoardObjectsTest, WalkersMadeDuringADarkLevelGetTheLightLayerOfTheLevelsOwn) {
  LoadPlace(6, 5);
  auto* loaded = Add<LitWalker>("plain", 0, 0);
  auto* nest = PutAt<KL3Spawner>("nest", 2, 2);
  ASSERT_NE(nest, nullptr);
  board->SetLightingEnabled(true);
  vfx::LightingScene* scene = board->GetLightScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(loaded->m_Layer, scene);

  // What spells, bosses and the ending make goes through the board's AddObject too.
  auto* summoned = static_cast<LitWalker*>(wx::WXVisBase::CreateFromName("TEST", board.get()));
  summoned->SetData("plain");
  summoned->SetCell(4, 4);
  board->AddObject(summoned);
  EXPECT_EQ(summoned->m_Layer, scene);

  nest->m_Countdown = 0;
  nest->Tick(kDt);
  ASSERT_EQ(nest->m_SpawnedWalkers.size(), 2u);
  for (wx::WXVisBase* object : nest->m_SpawnedWalkers) {
    auto* spawned = dynamic_cast<LitWalker*>(object);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->m_Layer, scene);
  }

  // Lights on again: every one of them lets its layer go.
  board->SetLightingEnabled(false);
  for (wx::WXVisBase* object : board->m_Objects.Items())
    if (auto* walker = dynamic_cast<LitWalker*>(object)) {
      EXPECT_EQ(walker->m_Layer, nullptr);
    }
  // On a lit level a new walker gets none.
  auto* later = static_cast<LitWalker*>(wx::WXVisBase::CreateFromName("TEST", board.get()));
  board->AddObject(later);
  EXPECT_EQ(later->m_Layer, nullptr);
}

TEST_F(BoardObjectsTest, APowerInFlightDoesNotHideTheWalkerStandingOnItsDefaultCell) {
  LoadPlace(6, 5);
  KL3VisProjectile* projectile = Launch();
  // Listed after the projectile, on the cell the projectile never leaves.
  auto* walker = Add<walkertest::TestWalker>("plain", 0, 0);
  projectile->Tick(0.2f);
  ASSERT_FALSE(projectile->IsFinished());
  EXPECT_EQ(std::make_pair(projectile->m_X, projectile->m_Y), std::make_pair(0, 0));
  EXPECT_EQ(board->FindObjectAt(0, 0), walker);
  EXPECT_EQ(board->FindObjectAt(2, 2), nullptr) << "not where it flies either";
}

TEST_F(BoardObjectsTest, AShotReachingAWalkerHurtsItAndNotItself) {
  LoadPlace(6, 5);
  PlayerAt(4, 4);
  wellHost.m_Constants.CANNON_DAMAGE.SetFloat(7);
  auto* bullet = new KL3VisBullet(board.get(), -1, 0);
  bullet->SetCell(1, 0);
  bullet->SetData("");
  bullet->m_StepsLeft = 3;
  board->AddObject(bullet);
  // Not of the hero's kind, listed after the shot.
  auto* enemy = Add<walkertest::TestWalker>("plain", 0, 0);
  enemy->m_MoveClass = board->m_Player->m_MoveClass + 1;
  enemy->m_MaxHealth = enemy->m_Health = 100.0f;
  bullet->Tick(KL3VisBullet::kStepTime + 0.001f);
  ASSERT_EQ(std::make_pair(bullet->m_X, bullet->m_Y), std::make_pair(0, 0));
  EXPECT_EQ(board->FindObjectAt(0, 0), enemy);
  EXPECT_FLOAT_EQ(enemy->m_Health, 93.0f);
}

}  // namespace
