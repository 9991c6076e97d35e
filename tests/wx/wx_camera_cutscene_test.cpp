// The board camera's scripted flight on a test clock: the start pause, the
// segment timing, the final hold, skipping, the zoom easing and the board
// ticking it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/wx/wx_camera_cutscene.h"
#include "tests/wx/wx_fixture.h"

namespace {

// Drives a camera flight in fixed ticks and compares the tick numbers at which it began, ended and
// was done with the expected seconds. A full run is a 0.5 s pause, OnBegin, the segments, OnEnd
// and a 1 s hold, after which IsDone is true. The plain tests pass no board and read the flight's
// own position. The well tests add a scrolling board whose scroll follows the flight, and in the
// last one the board ticks and deletes it.
constexpr float kStep = 0.01f;

// Notes the tick at which its hooks ran.
class RecordingFlight : public wx::WXCameraCutscene {
 public:
  RecordingFlight(wx::WXWell* well, std::vector<math::Vec2> points, bool* deleted = nullptr)
      : WXCameraCutscene(well), m_Deleted(deleted) {
    m_Waypoints = std::move(points);
  }
  ~RecordingFlight() override {
    if (m_Deleted != nullptr) *m_Deleted = true;
  }
  void Tick(float dt) override {
    // Counted before the base runs, so a hook called from this tick records this tick's number.
    ++m_Ticks;
    WXCameraCutscene::Tick(dt);
  }
  void OnBegin() override { m_Begins.push_back(m_Ticks); }
  void OnEnd() override { m_Ends.push_back(m_Ticks); }
  // Ticks of kStep until done, at most the given seconds' worth.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep) && !IsDone(); ++i) Tick(kStep);
  }

  int m_Ticks = 0;
  std::vector<int> m_Begins, m_Ends;
  bool* m_Deleted;
};

float Seconds(int ticks) { return static_cast<float>(ticks) * kStep; }

TEST(WXCameraCutsceneTest, SegmentsTakeTheirLengthOverTheSpeedAndShortPathsSevenSeconds) {
  struct Case {
    const char* what;
    std::vector<math::Vec2> points;
    float flight;
  };
  // Flight time is path length over a speed of 0.5 per second: 0.2 + 0.2 gives 0.8 s, and 0.5 +
  // 0.2 + 0.2 gives 1.8 s. A path of two points takes 7 s whatever its length.
  const std::vector<Case> cases = {
      {"two far points", {{0.0f, 0.0f}, {3.0f, 4.0f}}, 7.0f},
      {"two near points", {{0.0f, 0.0f}, {0.01f, 0.0f}}, 7.0f},
      {"three points 0.2 apart", {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.2f, 0.2f}}, 0.8f},
      {"four points, one segment 0.5 long", {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.2f}, {0.3f, 0.2f}}, 1.8f},
  };
  for (const Case& c : cases) {
    RecordingFlight flight(nullptr, c.points);
    flight.Start(1.0f, 0.0f);
    flight.Run(20.0f);
    ASSERT_EQ(flight.m_Begins.size(), 1u) << c.what;
    ASSERT_EQ(flight.m_Ends.size(), 1u) << c.what;
    EXPECT_NEAR(Seconds(flight.m_Begins[0]), 0.5f, 1.5f * kStep) << c.what << ": the start pause";
    // Each segment ends on the first tick past its time.
    const float slack = static_cast<float>(c.points.size()) * kStep;
    EXPECT_NEAR(Seconds(flight.m_Ends[0] - flight.m_Begins[0]), c.flight, slack) << c.what;
    EXPECT_NEAR(Seconds(flight.m_Ticks - flight.m_Ends[0]), 1.0f, 1.5f * kStep) << c.what << ": the hold";
    EXPECT_TRUE(flight.IsDone()) << c.what;
    EXPECT_NEAR(flight.m_Position.x, c.points.back().x, 1e-4f) << c.what;
    EXPECT_NEAR(flight.m_Position.y, c.points.back().y, 1e-4f) << c.what;
  }
}

TEST(WXCameraCutsceneTest, TheCameraMovesAtAConstantSpeedAlongASegment) {
  RecordingFlight flight(nullptr, {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.2f, 0.4f}});
  flight.Start(1.0f, 0.0f);
  while (flight.m_Begins.empty()) flight.Tick(kStep);
  // Twenty ticks are 0.2 s of the segment's 0.2 / 0.5 = 0.4 s. The 61 ticks further down bring the
  // flight to 0.81 s, about the middle of the second segment.
  for (int i = 0; i < 20; ++i) flight.Tick(kStep);
  EXPECT_NEAR(flight.m_Position.x, 0.1f, 1e-3f) << "half of the first 0.4 s segment";
  EXPECT_EQ(flight.m_Segment, 0);
  for (int i = 0; i < 61; ++i) flight.Tick(kStep);
  EXPECT_EQ(flight.m_Segment, 1) << "the second segment is 0.8 s long";
  EXPECT_NEAR(flight.m_Position.y, 0.2f, 0.01f);
}

TEST(WXCameraCutsceneTest, SkipInTheStartPauseEndsOnceAndIsDone) {
  RecordingFlight flight(nullptr, {{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 1.0f}});
  flight.Start(1.0f, 0.0f);
  flight.Tick(0.1f);
  // Skip runs OnEnd itself, since the flight will not reach its last segment. The ten seconds of
  // ticks below would cover the pause, the 2 s path and the hold if it were still running.
  flight.Skip();
  EXPECT_EQ(flight.m_Ends.size(), 1u);
  EXPECT_TRUE(flight.IsDone());
  EXPECT_FLOAT_EQ(flight.m_To.x, 1.0f) << "the end point is the last waypoint";
  EXPECT_FLOAT_EQ(flight.m_To.y, 1.0f);
  EXPECT_FLOAT_EQ(flight.m_Position.x, 0.5f) << "the camera stays where it was";
  // Ticked on, as a board that has not deleted it yet would: it neither begins nor ends again.
  for (int i = 0; i < 1000; ++i) flight.Tick(kStep);
  EXPECT_EQ(flight.m_Ends.size(), 1u);
  EXPECT_TRUE(flight.m_Begins.empty());
  EXPECT_FLOAT_EQ(flight.m_Position.x, 0.5f);
}

// With no segment to fly, the flight goes from OnBegin to the hold and is done after 0.5 + 1 s
// without OnEnd. Work needed at the finish of such a path cannot hang on OnEnd alone.
TEST(WXCameraCutsceneTest, FewerThanTwoWaypointsBeginAndHoldButNeverEndByThemselves) {
  for (size_t count : {0u, 1u}) {
    RecordingFlight flight(nullptr, std::vector<math::Vec2>(count, math::Vec2(0.3f, 0.3f)));
    flight.Start(1.0f, 0.0f);
    flight.Run(10.0f);
    EXPECT_TRUE(flight.IsDone()) << count;
    EXPECT_EQ(flight.m_Begins.size(), 1u) << count;
    EXPECT_TRUE(flight.m_Ends.empty()) << count;
    EXPECT_NEAR(Seconds(flight.m_Ticks), 1.5f, 2.0f * kStep) << count << ": the pause and the hold";
  }
}

class CameraCutsceneWellTest : public wxtest::WXTest {
 protected:
  wxtest::TestWell& MakeScrolledWell() {
    well = std::make_unique<wxtest::TestWell>();
    // CreateScroll reads this flag, so it is set before the board is created; left false, m_Scroll
    // would be null in the checks.
    well->m_WithScroll = true;
    well->CreateEmpty(30, 20, 0, wx::WXWell::DefaultCellSize());
    return *well;
  }
};

TEST_F(CameraCutsceneWellTest, StartCentresTheFirstPointAndTheZoomEasesTowardItsTarget) {
  wxtest::TestWell& board = MakeScrolledWell();
  RecordingFlight flight(&board, {{1.0f, 1.0f}, {1.2f, 1.0f}, {1.2f, 1.2f}});
  flight.m_TargetZoom = 0.8f;
  flight.Start(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(flight.m_TargetZoom, 0.8f) << "a target of 0 keeps the current one";
  EXPECT_NEAR(board.m_Scroll->m_Position.x, 0.5f, 1e-5f) << "the point at the middle of the screen";
  EXPECT_NEAR(board.m_Scroll->m_Position.y, 0.5f, 1e-5f);

  flight.Start(1.0f, 0.7f);
  // One step of 0.1 s gives 1 + (0.7 - 1) * 0.1 = 0.97. The start pause is still running, so the
  // zoom eases while the camera waits, and the scroll position moves to keep the point centred.
  flight.Tick(0.1f);
  EXPECT_NEAR(flight.m_Zoom, 0.97f, 1e-5f) << "(target - zoom) per second";
  EXPECT_NEAR(board.m_Scroll->m_Zoom, 0.97f, 1e-5f) << "the board's zoom follows at once";
  EXPECT_NEAR(board.m_Scroll->m_Position.x, 1.0f - 0.5f / 0.97f, 1e-4f);
  // Four more seconds shrink the remaining 0.27 by a factor of 0.99 a tick, to about 0.005.
  for (int i = 0; i < 400; ++i) flight.Tick(kStep);
  EXPECT_NEAR(flight.m_Zoom, 0.7f, 0.01f);
}

TEST_F(CameraCutsceneWellTest, TheBoardTicksItTwiceAFrameAndDeletesItOnceDone) {
  wxtest::TestWell& board = MakeScrolledWell();
  bool deleted = false;
  auto* flight = new RecordingFlight(&board, {{1.0f, 1.0f}, {1.0f, 1.2f}}, &deleted);
  board.m_CameraCutscene = flight;
  flight->Start(1.0f, 0.0f);
  int frames = 0;
  while (flight->m_Ends.empty() && frames < 2000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(flight->m_Ticks, 2 * frames);
  EXPECT_NEAR(static_cast<float>(frames) * wxtest::kDt, (0.5f + 7.0f) / 2.0f, 2.0f * wxtest::kDt)
      << "the pause and 7 s of flight in half the time";
  EXPECT_NEAR(board.m_Scroll->m_Position.y, 1.2f - 0.5f, 1e-3f) << "the camera followed";
  const int ended = frames;
  // The board deletes the flight inside one of these steps, so the loop asks the flag and no
  // longer touches the pointer.
  while (!deleted && frames < 2000) {
    Step();
    ++frames;
  }
  EXPECT_TRUE(deleted);
  EXPECT_EQ(board.m_CameraCutscene, nullptr);
  EXPECT_NEAR(static_cast<float>(frames - ended) * wxtest::kDt, 0.5f, 2.0f * wxtest::kDt) << "the hold";
}

}  // namespace
