// The opening flight over a level on a test clock: its path from the board's
// cages and exit, and play starting exactly once when it ends, however short
// the path and whether it ends by itself or is skipped.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demos/bms/kl3_camera_intro.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/frame_timer.h"
#include "tests/game/kl3_tiles_fixture.h"

namespace {

using tiletest::TilesTest;

// Counts the hand-overs to play instead of making them.
class CountingIntro : public KL3CameraIntro {
 public:
  CountingIntro(KL3Well* board, int* plays) : KL3CameraIntro(board), m_Plays(plays) {}
  void StartBoardPlay() override { ++*m_Plays; }
  int* m_Plays;
};

class CameraIntroTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    m_Cage.m_BaseType.Parse("Block_Cage");
    m_Exit.m_BaseType.Parse("exit");
  }
  // Large enough that the camera can centre every cell used here.
  KL3Well& MakeLargeBoard() { return MakeBoard(30, 30); }
  void Put(wx::WXBlockInfo* info, int32_t x, int32_t y) {
    ASSERT_TRUE(board->PlaceBlock(new wx::WXBlock(board.get(), info), x, y, false));
  }
  // Frames of 1/60 s until the board has dropped its flight; the frames run.
  int RunUntilDropped(int limit) {
    int frames = 0;
    for (; board->m_CameraCutscene != nullptr && frames < limit; ++frames) {
      util::FrameTimer::Instance().m_TotalTime += wxtest::kDt;
      board->Tick(wxtest::kDt);
    }
    return frames;
  }

  wx::WXBlockInfo m_Cage, m_Exit;
};

TEST_F(CameraIntroTest, ThePathVisitsTheCagesThenTheExitAndAimsAtTheDefaultScale) {
  KL3Well& b = MakeLargeBoard();
  host.m_Constants.DEFAULT_SCALE.SetFloat(0.6f);
  Put(&m_Exit, 1, 1);
  Put(&m_Cage, 5, 2);
  Put(&m_Cage, 9, 7);
  KL3CameraIntro intro(&b);
  ASSERT_EQ(intro.GetWaypointCount(), 3) << "cage types match without regard to case";
  std::vector<math::Vec2> expected = {b.GetCellPosition(5, 2), b.GetCellPosition(9, 7), b.GetCellPosition(1, 1)};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(intro.m_Waypoints[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(intro.m_Waypoints[i].y, expected[i].y) << i;
  }
  EXPECT_FLOAT_EQ(intro.m_TargetZoom, 0.6f);
}

TEST_F(CameraIntroTest, PlayStartsOnceWhenTheFlightEndsWhateverItsPath) {
  struct Case {
    const char* what;
    int cages;
    bool exit;
  };
  for (const Case& c : {Case{"no cage, no exit", 0, false}, Case{"the exit only", 0, true},
                        Case{"a cage and the exit", 1, true}, Case{"three cages and the exit", 3, true}}) {
    KL3Well& b = MakeLargeBoard();
    for (int i = 0; i < c.cages; ++i) Put(&m_Cage, 2 + 3 * i, 4);
    if (c.exit) Put(&m_Exit, 10, 10);
    int plays = 0;
    auto* intro = new CountingIntro(&b, &plays);
    b.m_CameraCutscene = intro;
    intro->Start(1.0f, 0.0f);
    const int frames = RunUntilDropped(5000);
    EXPECT_EQ(b.m_CameraCutscene, nullptr) << c.what;
    EXPECT_EQ(plays, 1) << c.what;
    EXPECT_FLOAT_EQ(b.m_Scroll->m_Zoom, 0.7f) << c.what << ": the target zoom at once";
    if (c.exit) {
      const math::Vec2 centre = b.m_Scroll->m_Position + math::Vec2(0.5f, 0.5f) / b.m_Scroll->m_Zoom;
      EXPECT_NEAR(centre.x, b.GetCellPosition(10, 10).x, 1e-3f) << c.what << ": ends on the last point";
      EXPECT_NEAR(centre.y, b.GetCellPosition(10, 10).y, 1e-3f) << c.what;
    }
    // The board ticks a flight twice a frame, so its seconds pass at twice the frames' pace.
    if (c.cages + (c.exit ? 1 : 0) < 2) {
      EXPECT_NEAR(static_cast<float>(frames) * wxtest::kDt, 1.5f / 2.0f, 2.0f * wxtest::kDt) << c.what;
    }
    for (int i = 0; i < 60; ++i) b.Tick(wxtest::kDt);
    EXPECT_EQ(plays, 1) << c.what;
  }
}

TEST_F(CameraIntroTest, SkipInTheStartPauseStartsPlayOnce) {
  KL3Well& b = MakeLargeBoard();
  Put(&m_Cage, 3, 3);
  Put(&m_Exit, 8, 8);
  int plays = 0;
  auto* intro = new CountingIntro(&b, &plays);
  b.m_CameraCutscene = intro;
  intro->Start(1.0f, 0.0f);
  b.Tick(wxtest::kDt);
  intro->Skip();
  EXPECT_TRUE(intro->m_Finished);
  EXPECT_EQ(plays, 1);
  intro->Skip();
  EXPECT_EQ(plays, 1) << "a second end does nothing";
  EXPECT_EQ(RunUntilDropped(10), 1) << "dropped on the next frame";
  EXPECT_EQ(plays, 1);
}

}  // namespace
