// The sample level with cannons as the build packs it: the hero on the lane
// cannon fires it up the iced column, its shot sets off the cross cannon,
// and between them the shots break every ice cover, hit both rocks and leave
// smoke along their way.

#include <gtest/gtest.h>

#include <vector>

#include "demos/bms/board/block_cannon.h"
#include "demos/bms/board/block_obstacle.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/vis_bullet.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/part2d/part2d.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/content/content_level_fixture.h"
#include "tests/util/log_capture.h"

namespace {

constexpr int32_t kLevel = 10;

class CannonLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    KL3WalkerData::Instance().LoadData();
  }
  std::vector<KL3VisBullet*> Bullets() const {
    std::vector<KL3VisBullet*> bullets;
    for (wx::WXVisBase* object : board->m_Objects.Items())
      if (auto* bullet = dynamic_cast<KL3VisBullet*>(object)) bullets.push_back(bullet);
    return bullets;
  }
  int32_t IcedTiles() const {
    int32_t n = 0;
    for (const KL3Tile& tile : board->m_Tiles.m_Tiles) n += tile.HasIce() ? 1 : 0;
    return n;
  }
};

TEST_F(CannonLevelTest, TheLaneCannonsShotSetsOffTheCrossCannonAndTheirShotsClearTheLanes) {
  const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(kLevel);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_LevelFile, "levels/level10.lua");
  EXPECT_EQ(info->m_PreQuestLevelID, 9);
  board = std::make_unique<KL3Well>();
  testutil::LogCapture log;
  ASSERT_TRUE(board->InitLevel(kLevel));
  ASSERT_NE(board->m_Player, nullptr) << "the start portal makes the hero";

  auto* lane = dynamic_cast<KL3BlockCannon*>(board->GetBlock(4, 7));
  auto* cross = dynamic_cast<KL3BlockCannon*>(board->GetBlock(4, 4));
  ASSERT_NE(lane, nullptr);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(lane->m_CannonType, 3);
  EXPECT_EQ(cross->m_CannonType, 0);
  std::vector<KL3RockBase*> rocks;
  for (const auto& [x, y] : {std::pair{4, 1}, std::pair{7, 4}}) {
    rocks.push_back(dynamic_cast<KL3RockBase*>(board->GetBlock(x, y)));
    ASSERT_NE(rocks.back(), nullptr) << x << "," << y;
  }
  const int32_t hits[] = {rocks[0]->m_HitsLeft, rocks[1]->m_HitsLeft};
  EXPECT_EQ(IcedTiles(), 13);
  EXPECT_TRUE(Bullets().empty());

  board->m_Player->SetCell(4, 7);
  lane->Update();
  EXPECT_TRUE(lane->m_Fired);
  ASSERT_EQ(Bullets().size(), 2u) << "up and down the column";

  // The shots and the rocks on their own clock, so the hero and the board stay
  // still; a jump every two ticks.
  constexpr float kTick = 0.0625f;
  for (int step = 0; step < 40; ++step) {
    for (KL3VisBullet* bullet : Bullets())
      if (!bullet->IsFinished()) bullet->Tick(kTick);
    for (KL3RockBase* rock : rocks) rock->Tick(kTick);
  }

  EXPECT_TRUE(cross->m_Fired);
  EXPECT_TRUE(cross->IsDyingOrDead());
  const std::vector<KL3VisBullet*> shots = Bullets();
  ASSERT_EQ(shots.size(), 6u) << "two from the lane cannon, four from the cross";
  for (const KL3VisBullet* bullet : shots) EXPECT_TRUE(bullet->IsFinished());
  EXPECT_EQ(IcedTiles(), 0);
  // Both cannons' shots cross the column's rock: a hit each.
  EXPECT_EQ(rocks[0]->m_HitsLeft, hits[0] - 2);
  EXPECT_EQ(rocks[1]->m_HitsLeft, hits[1] - 1);

  const part2d::Part2D* smoke = board->m_VFX->GetParticleSystem("cannon_trail");
  ASSERT_NE(smoke, nullptr) << "the shots' trail file is packed";
  EXPECT_GT(smoke->GetGroup(0)->m_Live, 0);
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA)[0];
}

}  // namespace
