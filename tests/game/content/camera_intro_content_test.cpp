// The sample level framed by "wall2" as the build packs it: its opening
// flight visits the two cages, farthest from the hero first, then the exit,
// which the hero's view does not show, and comes back to the hero, who
// appears as play starts.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/camera_intro.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/content/content_level_fixture.h"
#include "tests/util/log_capture.h"

namespace {

constexpr int32_t kLevel = 9;

class IntroLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    KL3WalkerData::Instance().LoadData();
  }
  static void ExpectAt(const math::Vec2& a, const math::Vec2& b, const char* what) {
    EXPECT_FLOAT_EQ(a.x, b.x) << what;
    EXPECT_FLOAT_EQ(a.y, b.y) << what;
  }
};

TEST_F(IntroLevelTest, TheFlightShowsTheFarCagesAndTheHiddenExitThenTheHeroAppearsAndPlayStarts) {
  const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(kLevel);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_LevelFile, "levels/level08.lua");
  board = std::make_unique<KL3Well>();
  testutil::LogCapture log;
  ASSERT_TRUE(board->InitLevel(kLevel));
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA)[0];
  ASSERT_NE(board->GetBorder(), nullptr);
  EXPECT_EQ(board->GetBorder()->m_SetName, "wall2");

  auto* hero = dynamic_cast<KL3Walker*>(board->m_Player);
  ASSERT_NE(hero, nullptr) << "the start portal makes the hero";
  auto* intro = dynamic_cast<KL3CameraIntro*>(board->m_CameraCutscene);
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->GetWaypointCount(), 4);
  ExpectAt(intro->m_Waypoints[0], board->GetCellPosition(0, 2), "the farther cage");
  ExpectAt(intro->m_Waypoints[1], board->GetCellPosition(7, 6), "the nearer cage");
  ExpectAt(intro->m_Waypoints[2], board->GetCellPosition(3, 0), "the exit");
  ExpectAt(intro->m_Waypoints[3], hero->GetWorldPosition(), "the hero");

  // Centred on the hero at the level's scale, the exit is out of view.
  const float zoom = KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE);
  const math::Vec2 view = hero->GetWorldPosition() - math::Vec2(0.5f, 0.5f) / zoom;
  const math::Vec2 exit = (board->GetCellPosition(3, 2) - view) * zoom;
  EXPECT_LT(exit.y, 0.0f) << "the exit's bottom row lies above the screen";

  // Frames until the last segment ends and the hero appears.
  // Hidden from the end of the start pause on.
  int frames = 0, hidden = 0;
  for (; !intro->m_Finished && frames < 3000; ++frames) {
    util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
    board->Tick(1.0f / 60.0f);
    if (intro->m_Finished) break;
    if (hero->m_Frozen) {
      ++hidden;
    } else {
      EXPECT_EQ(hidden, 0) << "shown again at frame " << frames;
    }
  }
  EXPECT_GT(hidden, frames - 20);
  ASSERT_TRUE(intro->m_Finished) << "the flight ended";
  EXPECT_GT(frames, 120) << "four points, three segments";
  EXPECT_FALSE(hero->m_Frozen);
  EXPECT_EQ(hero->m_AnimName, "enter");
  EXPECT_EQ(board->GetPendingGameState(), eWellState::Play);
}

}  // namespace
