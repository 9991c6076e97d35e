// A cannon's shot: the cells it visits, what it breaks on them, whom it hurts,
// and the cannon firing one along each of its directions.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/board/block_cannon.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/vis_bullet.h"
#include "tests/game/board/portal_fixture.h"

namespace {

using portaltest::PlaceTest;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

constexpr float kJump = KL3VisBullet::kStepTime + 0.001f;

// Jumps until the shot finishes (at most 20), noting each cell it reaches.
Cells Fly(KL3VisBullet& bullet) {
  Cells cells;
  for (int32_t i = 0; i < 20 && !bullet.IsFinished(); ++i) {
    const int32_t x = bullet.m_X, y = bullet.m_Y;
    bullet.Tick(kJump);
    if (bullet.m_X != x || bullet.m_Y != y) cells.emplace_back(bullet.m_X, bullet.m_Y);
  }
  return cells;
}

TEST_F(PlaceTest, ABulletJumpsItsDistanceAndActsOnlyOnTheCellsBeforeTheLast) {
  LoadPlace(8, 7);
  wellHost.m_Constants.CANNON_DIST.SetFloat(3);
  Tile(3, 5).SetLayer(2, false);
  Tile(3, 5).SetIce(true);
  Tile(4, 5).SetWeb(true);
  Tile(5, 5).SetLayer(2, false);

  KL3VisBullet first(board.get(), 1, 0);
  first.SetCell(2, 5);
  first.m_StepsLeft = 3;
  // Halfway through a jump it is halfway to the next cell.
  first.Tick(KL3VisBullet::kStepTime / 2);
  const math::Vec2 a = board->GetCellPosition(2, 5), b = board->GetCellPosition(3, 5);
  EXPECT_NEAR(first.GetWorldPosition().x, (a.x + b.x) / 2, 1e-3f);
  EXPECT_EQ(first.m_X, 2);
  EXPECT_EQ(Fly(first), (Cells{{3, 5}, {4, 5}, {5, 5}}));
  EXPECT_TRUE(first.IsFinished());
  // Ice goes first and leaves the layers; the web goes; the last cell is untouched.
  EXPECT_FALSE(Tile(3, 5).HasIce());
  EXPECT_EQ(Tile(3, 5).m_Layer, 2);
  EXPECT_FALSE(Tile(4, 5).HasWeb());
  EXPECT_EQ(Tile(5, 5).m_Layer, 2);

  KL3VisBullet second(board.get(), 1, 0);
  second.SetCell(2, 5);
  second.m_StepsLeft = 3;
  Fly(second);
  EXPECT_EQ(Tile(3, 5).m_Layer, 1);
}

TEST_F(PlaceTest, ABulletHurtsWhatIsNotOfTheHerosKindAndKnocksOutCannons) {
  LoadPlace(8, 3);
  PlayerAt(0, 0);
  auto* friendly = Add<walkertest::TestWalker>("plain", 2, 1);
  auto* enemy = Add<walkertest::TestWalker>("plain", 3, 1);
  ASSERT_TRUE(friendly && enemy);
  enemy->m_MoveClass = board->m_Player->m_MoveClass + 1;
  friendly->m_MaxHealth = friendly->m_Health = enemy->m_MaxHealth = enemy->m_Health = 100.0f;
  wellHost.m_Constants.CANNON_DAMAGE.SetFloat(7);
  auto* cannon = PutAt<KL3BlockCannon>("cannon", 4, 1);
  ASSERT_NE(cannon, nullptr);

  KL3VisBullet bullet(board.get(), 1, 0);
  bullet.SetCell(1, 1);
  bullet.m_StepsLeft = 5;
  Fly(bullet);
  EXPECT_EQ(friendly->m_Health, 100.0f);
  EXPECT_EQ(enemy->m_Health, 93.0f);
  EXPECT_TRUE(cannon->IsDyingOrDead());
}

TEST_F(PlaceTest, AFiredCannonSendsOneBulletAlongEachOfItsDirections) {
  LoadPlace(7, 7);
  wellHost.m_Constants.CANNON_DIST.SetFloat(4);
  auto* cannon = PutAt<KL3BlockCannon>("cannon", 3, 3);
  ASSERT_NE(cannon, nullptr);
  cannon->m_CannonType = 1;
  const std::vector<KL3BlockCannon::Step> steps = KL3BlockCannon::GetFireSteps(1, 0);
  cannon->OnRemoved();
  cannon->OnRemoved();
  std::vector<KL3BlockCannon::Step> fired;
  for (wx::WXVisBase* object : board->m_Objects.Items())
    if (auto* bullet = dynamic_cast<KL3VisBullet*>(object)) {
      fired.push_back({bullet->m_StepX, bullet->m_StepY});
      EXPECT_EQ(bullet->m_StepsLeft, 4);
      EXPECT_EQ(bullet->m_X, 3);
      EXPECT_EQ(bullet->m_Y, 3);
      EXPECT_EQ(bullet->m_TypeName, "bullet");
    }
  EXPECT_EQ(fired, steps) << "once, in the cannon's order";
  // The board runs them to their end and retires them.
  for (int32_t i = 0; i < 60; ++i) Step(1.0f / 60.0f);
  for (wx::WXVisBase* object : board->m_Objects.Items()) EXPECT_EQ(dynamic_cast<KL3VisBullet*>(object), nullptr);
}

}  // namespace
