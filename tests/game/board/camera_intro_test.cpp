// The opening flight over a level on a test clock: its path from the board's
// cages, exit and hero, the hero hidden during the flight and appearing once
// at its end on the null audio output, and play starting exactly once when it
// ends, however short the path and whether it ends by itself or is skipped.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demos/bms/board/block_portal.h"
#include "demos/bms/board/camera_intro.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/audio/audio_set.h"
#include "engine/audio/bass_audio.h"
#include "engine/platform/sound/mixer.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/frame_timer.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

using tiletest::TilesTest;

// Counts the hand-overs to play instead of making them.
class CountingIntro : public KL3CameraIntro {
 public:
  CountingIntro(KL3Well* board, int* plays) : KL3CameraIntro(board), m_Plays(plays) {}
  void StartBoardPlay() override { ++*m_Plays; }
  int* m_Plays;
};

// Notes the effects asked of the sound bank; plays none.
class RecordingBank : public audio::AudioSet {
 public:
  explicit RecordingBank(std::vector<std::string>* played) : m_Played(played) {}
  int64_t PlayEffect(const std::string& name, int32_t /*level*/, float volume) override {
    m_Played->push_back(name + " " + std::to_string(volume));
    return -1;
  }
  std::vector<std::string>* m_Played;
};

// Notes the animations it is asked to play.
class Hero : public KL3Walker {
 public:
  using KL3Walker::KL3Walker;
  void PlayAnimation(const std::string& name, bool force) override {
    m_Played.push_back(name);
    KL3Walker::PlayAnimation(name, force);
  }
  std::vector<std::string> m_Played;
};

class CameraIntroTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    m_Cage.m_BaseType.Parse("Block_Cage");
    m_Exit.m_BaseType.Parse("exit");
    sound::Mixer::Instance().UseOutput("null");
    audio::BassAudio::Instance().Init("", false);
    ASSERT_TRUE(audio::BassAudio::Instance().m_Ready);
    audio::BassAudio::Instance().SetSoundBank(std::make_unique<RecordingBank>(&m_Sounds));
  }
  void TearDown() override {
    board.reset();
    audio::BassAudio::Instance().SetSoundBank(nullptr);
    audio::BassAudio::Instance().FreeDevice();
    TilesTest::TearDown();
  }
  Hero* AddHero(int32_t x, int32_t y) {
    auto* hero = new Hero(board.get());
    hero->SetCell(x, y);
    board->m_Objects.Add(hero);
    board->m_Player = hero;
    return hero;
  }
  static void ExpectAt(const math::Vec2& a, const math::Vec2& b, const std::string& what) {
    EXPECT_FLOAT_EQ(a.x, b.x) << what;
    EXPECT_FLOAT_EQ(a.y, b.y) << what;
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
  std::vector<std::string> m_Sounds;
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

TEST_F(CameraIntroTest, WithAHeroTheCagesComeFarthestFirstAndTheFlightEndsOnTheHero) {
  KL3Well& b = MakeLargeBoard();
  Put(&m_Cage, 6, 6);
  Put(&m_Cage, 20, 20);
  Put(&m_Cage, 12, 3);
  Put(&m_Exit, 25, 2);
  const Hero* hero = AddHero(4, 4);
  KL3CameraIntro intro(&b);
  ASSERT_EQ(intro.GetWaypointCount(), 5);
  ExpectAt(intro.m_Waypoints[0], b.GetCellPosition(20, 20), "the farthest cage first");
  ExpectAt(intro.m_Waypoints[1], b.GetCellPosition(12, 3), "then the next");
  ExpectAt(intro.m_Waypoints[2], b.GetCellPosition(6, 6), "the nearest last");
  ExpectAt(intro.m_Waypoints[3], b.GetCellPosition(25, 2), "then the exit");
  ExpectAt(intro.m_Waypoints[4], hero->GetWorldPosition(), "and back to the hero");

  // Without cages: from the exit to the hero.
  KL3Well& plain = MakeLargeBoard();
  Put(&m_Exit, 10, 2);
  const Hero* alone = AddHero(3, 20);
  KL3CameraIntro direct(&plain);
  ASSERT_EQ(direct.GetWaypointCount(), 2);
  ExpectAt(direct.m_Waypoints[0], plain.GetCellPosition(10, 2), "the exit");
  ExpectAt(direct.m_Waypoints[1], alone->GetWorldPosition(), "the hero");
}

TEST_F(CameraIntroTest, TheHeroIsHiddenDuringTheFlightAndAppearsOnceAsPlayStarts) {
  KL3Well& b = MakeLargeBoard();
  host.m_Constants.DEFAULT_SCALE.SetFloat(0.6f);
  Put(&m_Cage, 22, 22);
  auto* exit = new KL3BlockExit(&b, &m_Exit);
  ASSERT_TRUE(b.PlaceBlock(exit, 20, 6, false));
  b.m_ExitBlock = exit;
  Hero* hero = AddHero(12, 14);
  KL3WellUIFX* display = b.GetUIFX();
  ASSERT_NE(display, nullptr);
  auto* intro = new KL3CameraIntro(&b);
  b.m_CameraCutscene = intro;
  intro->Start(1.0f, 0.0f);
  EXPECT_TRUE(display->GetResultTimer().HasElapsed()) << "stopped until the start pause ends";

  // Hidden from the end of the start pause until the last segment ends, then
  // shown for the hold and after.
  int hiddenFrames = 0, shownAfter = 0;
  bool ended = false;
  for (int frames = 0; b.m_CameraCutscene != nullptr && frames < 5000; ++frames) {
    util::FrameTimer::Instance().m_TotalTime += wxtest::kDt;
    b.Tick(wxtest::kDt);
    ended = ended || b.m_CameraCutscene == nullptr || intro->m_Finished;
    if (ended) {
      EXPECT_FALSE(hero->m_Frozen);
      ++shownAfter;
    } else if (hero->m_Frozen) {
      if (++hiddenFrames == 1) {
        const math::Counter& timer = display->GetResultTimer();
        EXPECT_GT(timer.m_Remaining, timer.m_Duration - 0.1f) << "the display's popup timer restarted";
      }
      EXPECT_EQ(b.GetPendingGameState(), eWellState::Intro);
      EXPECT_TRUE(hero->m_Played.empty());
      EXPECT_TRUE(m_Sounds.empty());
      EXPECT_EQ(exit->GetPortalState(), ePortalState::Closed);
    } else {
      EXPECT_EQ(hiddenFrames, 0) << "hidden once, until the end";
    }
  }
  ASSERT_EQ(b.m_CameraCutscene, nullptr) << "the flight ended";
  EXPECT_GT(hiddenFrames, 60) << "two segments at the default speed";
  EXPECT_GT(shownAfter, 20) << "the hold shows the hero";
  EXPECT_EQ(hero->m_Played, (std::vector<std::string>{"enter"}));
  EXPECT_EQ(m_Sounds, (std::vector<std::string>{"mage_appear 1.000000"}));
  EXPECT_EQ(exit->GetPortalState(), ePortalState::Opening) << "the exit portal opens";
  EXPECT_EQ(b.GetPendingGameState(), eWellState::Play) << "switched once the board rests";
  EXPECT_FLOAT_EQ(b.m_Scroll->m_Zoom, 0.6f) << "the zoom ends at the default scale";
  const math::Vec2 centre = b.m_Scroll->m_Position + math::Vec2(0.5f, 0.5f) / b.m_Scroll->m_Zoom;
  EXPECT_NEAR(centre.x, hero->GetWorldPosition().x, 1e-3f) << "the camera ends on the hero";
  EXPECT_NEAR(centre.y, hero->GetWorldPosition().y, 1e-3f);

  for (int i = 0; i < 60; ++i) b.Tick(wxtest::kDt);
  EXPECT_EQ(hero->m_Played.size(), 1u) << "nothing repeats";
  EXPECT_EQ(m_Sounds.size(), 1u);
}

TEST_F(CameraIntroTest, WithoutAHeroTheFlightStillEndsInPlayAndNothingAppears) {
  KL3Well& b = MakeLargeBoard();
  Put(&m_Cage, 4, 20);
  Put(&m_Cage, 18, 3);
  Put(&m_Exit, 10, 10);
  auto* intro = new KL3CameraIntro(&b);
  ASSERT_EQ(intro->GetWaypointCount(), 3);
  ExpectAt(intro->m_Waypoints[0], b.GetCellPosition(18, 3), "cages in board order without a hero");
  ExpectAt(intro->m_Waypoints[1], b.GetCellPosition(4, 20), "cages in board order without a hero");
  ExpectAt(intro->m_Waypoints[2], b.GetCellPosition(10, 10), "the exit last");
  b.m_CameraCutscene = intro;
  intro->Start(1.0f, 0.0f);
  RunUntilDropped(5000);
  EXPECT_EQ(b.m_CameraCutscene, nullptr);
  EXPECT_EQ(b.GetPendingGameState(), eWellState::Play);
  EXPECT_TRUE(m_Sounds.empty());
}

// A tap ends the flight at once; the view it leaves must be the one the whole
// flight ends on, while the zoom changes on the way. A board that fits the
// view only at the end zoom shows a position kept from an earlier zoom; a
// larger one shows a path's end.
TEST_F(CameraIntroTest, ASkippedFlightLeavesTheViewWhereTheWholeFlightEnds) {
  struct Case {
    const char* what;
    int32_t size;
    bool exit;
    int skipFrame;
  };
  for (const Case& c : {Case{"no path, skipped in the start pause", 10, false, 1},
                        Case{"no path, skipped in the hold", 10, false, 30},
                        Case{"a path, skipped in the start pause", 30, true, 1},
                        Case{"a path, skipped in flight", 30, true, 40}}) {
    math::Vec2 ends[2];
    float zooms[2] = {0.0f, 0.0f};
    for (int skipped = 0; skipped < 2; ++skipped) {
      KL3Well& b = MakeBoard(c.size, c.size);
      host.m_Constants.DEFAULT_SCALE.SetFloat(0.4f);
      if (c.exit) Put(&m_Exit, 20, 20);
      auto* intro = new KL3CameraIntro(&b);
      b.m_CameraCutscene = intro;
      intro->Start(1.0f, 0.0f);
      for (int frame = 0; b.m_CameraCutscene != nullptr && frame < 5000; ++frame) {
        if (skipped != 0 && frame == c.skipFrame) {
          // As a press on the board does.
          intro->Skip();
          delete intro;
          b.m_CameraCutscene = nullptr;
          break;
        }
        b.Tick(wxtest::kDt);
      }
      ASSERT_EQ(b.m_CameraCutscene, nullptr) << c.what;
      // Long enough for any glide the end left behind to come to rest.
      for (int i = 0; i < 300; ++i) b.Tick(wxtest::kDt);
      ends[skipped] = b.m_Scroll->m_Position;
      zooms[skipped] = b.m_Scroll->m_Zoom;
    }
    EXPECT_FLOAT_EQ(zooms[1], zooms[0]) << c.what;
    EXPECT_NEAR(ends[1].x, ends[0].x, 1e-4f) << c.what;
    EXPECT_NEAR(ends[1].y, ends[0].y, 1e-4f) << c.what;
    if (c.size == 10) {
      // The board fits: the unskipped end rests inside the limits.
      const math::Vec2 lo = board->m_Scroll->GetScrollMin(), hi = board->m_Scroll->GetScrollMax();
      EXPECT_TRUE(ends[0].x >= lo.x - 1e-4f && ends[0].x <= hi.x + 1e-4f && ends[0].y >= lo.y - 1e-4f &&
                  ends[0].y <= hi.y + 1e-4f)
          << c.what;
    }
  }
}

}  // namespace
