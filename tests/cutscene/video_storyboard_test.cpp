// Video storyboards over the tests' clock video, ticked by a fixed frame time,
// with steps made in code and a step panel built in code.
#include "engine/cutscene/video_storyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/vfs.h"
#include "tests/cutscene/clock_video.h"
#include "tests/util/temp_dir.h"

namespace {

constexpr float kDt = 0.1f;

class VideoStoryboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cliptest::MountClockVideos(m_Dir.Path()));
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    ASSERT_TRUE(cliptest::OpenStoryPanel());
  }
  void TearDown() override {
    m_Board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    vfs::VFS::Instance().UnmountAll();
    Graphics::Shutdown();
  }
  cutscene::StoryboardData* Step(const std::string& name, const std::string& next, const std::string& video) {
    auto* s = new cutscene::StoryboardData;
    s->m_Name = name;
    s->m_Next = next;
    s->m_Video = video;
    EXPECT_TRUE(m_Steps.Add(name, s));
    return s;
  }
  cutscene::VideoStoryboard& Board() {
    m_Board = std::make_unique<cutscene::VideoStoryboard>(&m_Steps);
    return *m_Board;
  }
  // Ticks and draws until the step index leaves `index` (at most `seconds`);
  // the time that took.
  float RunStep(int32_t index, float seconds) {
    float t = 0.0f;
    while (m_Board->GetIndex() == index && t < seconds) {
      m_Board->Tick(kDt);
      m_Board->Render(math::Vec2(0.0f, 0.0f), 1.0f);
      t += kDt;
    }
    return t;
  }

  testutil::TempDir m_Dir;
  num::NamedSet<cutscene::StoryboardData*> m_Steps;
  std::unique_ptr<cutscene::VideoStoryboard> m_Board;
};

TEST_F(VideoStoryboardTest, TheFadeInHoldsTheFirstFrameAndTheEndFadesToBlack) {
  Step("a", "b", "a");  // fade-in and fade-out 0.5 s by default, the video's own 1 s
  Step("b", "", "b");
  cutscene::VideoStoryboard& b = Board();
  ASSERT_TRUE(b.Start("a"));
  cutscene::Video* video = b.GetVideo();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->m_Colour.x, 0.0f);  // black before the first draw
  EXPECT_EQ(video->m_Colour.w, 1.0f);
  EXPECT_FALSE(video->m_Looping);
  // Through the fade-in the clock stands still and the grey rises with it.
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    b.Tick(kDt);
    b.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(video->m_Time, 0.0f);
    EXPECT_NEAR(video->m_Colour.x, 0.2f * static_cast<float>(i), 1e-4f);
    EXPECT_EQ(video->m_Colour.x, video->m_Colour.y);
    EXPECT_EQ(video->m_Colour.w, 1.0f);
  }
  float t = 0.4f, last = 1.0f;
  for (; b.GetIndex() == 0 && t < 5.0f; t += kDt) {
    last = video->m_Colour.x;
    b.Tick(kDt);
    b.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    if (b.GetIndex() == 0 && !video->IsFinished()) {
      EXPECT_NEAR(video->m_Colour.x, 1.0f, 1e-4f) << t;
    }
  }
  EXPECT_NEAR(t, 0.5f + 1.0f + 0.5f, 1.5f * kDt);  // in, the clip, out
  EXPECT_LE(last, 0.2f + 1e-4f);  // it had gone down to black
  EXPECT_NE(b.GetVideo(), video);
  EXPECT_EQ(b.GetVideo()->m_Time, 0.0f);
}

TEST_F(VideoStoryboardTest, AFixedDurationOrTheClipsEndMovesOnUnlessTheStepWaitsForTheButtons) {
  Step("short", "long", "a")->m_FadeIn = 0.0f;
  cutscene::StoryboardData* fixed = Step("long", "stay", "b");
  fixed->m_Duration = 3.0f;
  fixed->m_FadeOut = 1.0f;
  Step("stay", "", "c")->m_AutoAdvance = false;
  cutscene::VideoStoryboard& b = Board();
  ASSERT_TRUE(b.Start("short"));
  EXPECT_EQ(b.GetVideo()->m_Colour.x, 1.0f);  // no fade-in: not darkened
  struct Case {
    int32_t step;
    float seconds;  // until it moves on
  } cases[] = {{0, 0.0f + 1.0f + 0.5f}, {1, 0.5f + 3.0f + 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_NEAR(RunStep(c.step, 20.0f), c.seconds, 1.5f * kDt);
    EXPECT_EQ(b.GetIndex(), c.step + 1);
  }
  // Twenty seconds past the clip's end the last step still waits.
  EXPECT_GE(RunStep(2, 20.0f), 20.0f - kDt);
  EXPECT_EQ(b.GetIndex(), 2);
  EXPECT_FALSE(b.IsDone());
  EXPECT_TRUE(b.GetVideo()->IsFinished());
  EXPECT_EQ(b.GetShade(), 1.0f);  // no fade-out without the move on
  b.NextStep();
  EXPECT_TRUE(b.IsDone());
}

// The data set of the video storyboards ---------------------------------------------------------------------------

TEST(StoryboardDataHolder, EntriesTakeTheirDefaultsAndTheFirstOfANameWins) {
  testutil::TempDir dir;
  cutscene::StoryboardDataHolder data;
  data.LoadFile(dir.Write("video_storyboard.lua",
                          "VideoStoryboard = {\n"
                          " { Name = 'intro', Next = 'gate', Video = 'intro' },\n"
                          " { Name = 'INTRO', Video = 'other' },\n"
                          " 'not a table',\n"
                          " { Video = 'nameless' },\n"
                          " { Name = 'gate', Video = 'gate', FadeIn = 0, FadeOut = 2, Duration = 0,"
                          " AutoAdvance = false, NavDelay = 1.5 },\n"
                          "}\n"));
  ASSERT_EQ(data.GetRecords().Count(), 2u);
  for (const char* name : {"intro", "INTRO", "Intro"}) {
    const cutscene::StoryboardData* intro = data.Find(name);
    ASSERT_NE(intro, nullptr) << name;
    EXPECT_EQ(intro->m_Video, "intro") << name;
  }
  const cutscene::StoryboardData& intro = *data.Find("intro");
  EXPECT_FLOAT_EQ(intro.m_FadeIn, 0.5f);
  EXPECT_FLOAT_EQ(intro.m_FadeOut, 0.5f);
  EXPECT_FLOAT_EQ(intro.m_Duration, -1.0f);
  EXPECT_TRUE(intro.m_AutoAdvance);
  EXPECT_EQ(intro.m_UIPanel, "story");
  const cutscene::StoryboardData& gate = *data.Find("gate");
  EXPECT_FLOAT_EQ(gate.m_FadeIn, 0.0f);
  EXPECT_FLOAT_EQ(gate.m_FadeOut, 2.0f);
  EXPECT_FLOAT_EQ(gate.m_Duration, 0.0f);
  EXPECT_FALSE(gate.m_AutoAdvance);
  EXPECT_FLOAT_EQ(gate.m_NavDelay, 1.5f);
  // A file without the table, or none at all, leaves the records alone.
  data.LoadFile(dir.Write("empty.lua", "Other = {}\n"));
  data.LoadFile(dir / "missing.lua");
  EXPECT_EQ(data.GetRecords().Count(), 2u);
}

TEST_F(VideoStoryboardTest, ADurationOfZeroEndsWithTheVideo) {
  Step("zero", "", "a")->m_Duration = 0.0f;
  cutscene::VideoStoryboard& b = Board();
  ASSERT_TRUE(b.Start("zero"));
  EXPECT_NEAR(RunStep(0, 20.0f), 0.5f + 1.0f + 0.5f, 1.5f * kDt);
  EXPECT_TRUE(b.IsDone());
}

// A step's Text names a subtitle set shown over the video's clock; without one the text itself shows.
TEST_F(VideoStoryboardTest, TheStepsTextNamesItsSubtitlesOrStandsAsItIs) {
  cutscene::SubtitleData subtitles;
  subtitles.LoadFile(m_Dir.Write("subtitles.lua", "Subtitles = {\n"
                                                   " { Name = 'lines', Text = 'early', Start = 0, End = 0.35 },\n"
                                                   " { Name = 'lines', Text = 'late', Start = 0.35, End = 0.8 },\n"
                                                   "}\n"));
  Step("a", "b", "a")->m_Text = "lines";
  Step("b", "", "b")->m_Text = "plain words";
  m_Board = std::make_unique<cutscene::VideoStoryboard>(&m_Steps, nullptr, &subtitles);
  cutscene::VideoStoryboard& b = *m_Board;
  ASSERT_TRUE(b.Start("a"));
  ui::UIWidget* text = b.GetWidget(cutscene::CutsceneStoryboard::eWidget::Text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "");
  std::vector<std::string> seen;
  while (b.GetIndex() == 0 && seen.size() < 100) {
    b.Tick(kDt);
    if (seen.empty() || seen.back() != text->GetText()) seen.push_back(text->GetText());
  }
  // The last tick moved on to the next step, whose text names no set.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "early", "late", "", "plain words"}));
}

}  // namespace
