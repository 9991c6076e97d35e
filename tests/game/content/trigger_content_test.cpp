// The dark sample level as the build packs it: lit only by the lantern that
// burns from the start until the hero steps on the floor trigger, which lights
// the other red lanterns and flies the camera over them; its imp nest and
// its imp boss come from the sample records.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/board/block_light.h"
#include "demos/bms/board/block_trigger.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/walkers/spawner.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "tests/game/content/content_level_fixture.h"
#include "tests/util/log_capture.h"

namespace {

class DarkLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    KL3WalkerData::Instance().LoadData();
    KL3SpawnerData::Instance().LoadData();
  }
  KL3BlockLight* Light(const char* kind) { return dynamic_cast<KL3BlockLight*>(board->FindBlockOfType(kind)); }
};

TEST_F(DarkLevelTest, TheTriggerLightsTheLanternsAndTheNestAndBossAreThere) {
  const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(5);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_LevelFile, "levels/level05.lua");
  EXPECT_TRUE(info->m_IsDark);

  board = std::make_unique<KL3Well>();
  testutil::LogCapture log;
  ASSERT_TRUE(board->InitLevel(5));
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  ASSERT_NE(board->GetLightScene(), nullptr);
  ASSERT_EQ(board->GetGoals().size(), 1u);
  EXPECT_TRUE(board->GetGoals()[0]->TargetsBoss());

  // The hero steps out below the start portal's top row.
  ASSERT_NE(board->m_Player, nullptr);
  EXPECT_EQ(board->m_Player->m_X, 0);
  EXPECT_EQ(board->m_Player->m_Y, 1);
  int bosses = 0;
  for (const wx::WXVisBase* object : board->m_Objects.Items()) bosses += object->m_TypeName == "BOSSIMP";
  EXPECT_EQ(bosses, 1);
  auto* nest = dynamic_cast<KL3Spawner*>(board->FindBlockOfType("spawn"));
  ASSERT_NE(nest, nullptr);
  ASSERT_NE(nest->GetSpawnerInfo(), nullptr);
  EXPECT_EQ(nest->m_SpawnerType, "imp_nest");

  KL3BlockLight* lights[] = {Light("light0"), Light("light1"), Light("light2"), Light("light4")};
  for (KL3BlockLight* light : lights) ASSERT_NE(light, nullptr);
  EXPECT_FALSE(lights[0]->IsLit());
  EXPECT_FALSE(lights[2]->IsLit());
  EXPECT_TRUE(lights[3]->IsLit());

  auto* trigger = dynamic_cast<KL3BlockTrigger*>(board->FindBlockOfType("trigger"));
  ASSERT_NE(trigger, nullptr);
  board->m_Player->SetCell(trigger->m_Cell[0], trigger->m_Cell[1]);
  for (int i = 0; i < 12 && !trigger->IsPressed(); ++i) {
    util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
    board->Tick(1.0f / 60.0f);
  }
  EXPECT_TRUE(trigger->IsPressed());
  for (KL3BlockLight* light : lights) EXPECT_TRUE(light->IsLit()) << light->GetLightIndex();
  // From the view's centre over the four red lanterns and back.
  ASSERT_NE(board->m_CameraCutscene, nullptr);
  EXPECT_EQ(board->m_CameraCutscene->GetWaypointCount(), 6);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

}  // namespace
