// Video scenes playing: the clock and its minimum step, the end and looping,
// keyframe sounds on the null audio output, and the mask render target on
// the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/render/image_cache.h"
#include "engine/render/null/null_graphics.h"
#include "tests/audio/audio_fixture.h"
#include "tests/cutscene/lua_text.h"
#include "tests/render/recording_image_cache.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using cutscene::VidObjBase;
using cutscene::Video;

bool LoadVideo(Video& video, const std::string& text) {
  testutil::LuaText lua(text);
  return lua.Ran() && video.LoadState(lua.State());
}

// One object over frames 0..29 (a second), whose keyframe at 0 may name a sound and at 10 an event.
std::string Scene(const std::string& settings, const std::string& sound = "") {
  return "VideoSettings = { " + settings + " }\n"
         "VideoObjects = { { Type = 'sprite', Timeline = { { Frame = 0, TriggerSound = '" + sound + "' },"
         " { Frame = 10, TriggerEvent = 'ten' }, { Frame = 29 } } } }\n";
}

// A visual that only writes down the steps it is ticked with.
class StepVisual : public cutscene::VideoVisBase {
 public:
  using VideoVisBase::VideoVisBase;
  void Render(const math::Vec2&, float) override {}
  void RenderSelected(const math::Vec2&, float) override {}
  bool Tick(float seconds) override {
    steps.push_back(seconds);
    return true;
  }
  bool HitTest(const math::Vec2&) const override { return false; }
  bool IsLoaded() const override { return true; }
  std::vector<float> steps;
};

int g_Ends = 0;
void CountEnd(Video*, int32_t, void*) { ++g_Ends; }
int g_Events = 0;
int32_t CountEvent(VidObjBase*, cutscene::VidKeyframe*, int32_t) { return ++g_Events; }

class VideoClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    g_Ends = g_Events = 0;
  }
  void TearDown() override { Graphics::Shutdown(); }
  void Play(Video& video, bool looping) {
    ASSERT_TRUE(LoadVideo(video, Scene(looping ? "Looping = 1" : "Looping = 0")));
    video.Start();
    video.m_EndEvent.Add(1, &CountEnd, nullptr);
    video.m_EventCallback = &CountEvent;
  }
};

TEST_F(VideoClockTest, ShortTicksGatherUntilTheMinimumStep) {
  Video video;
  Play(video, false);
  // The first tick after Start rebuilds and applies its step; then every second one moves by two.
  const float expected[] = {0.005f, 0.005f, 0.015f, 0.015f, 0.025f, 0.025f, 0.035f};
  for (const float t : expected) {
    video.Tick(0.005f, false);
    EXPECT_NEAR(video.m_Time, t, 1e-5f);
  }
  EXPECT_NEAR(video.m_StepAccumulator, 0.0f, 1e-6f);
  video.Tick(0.005f, false);
  EXPECT_NEAR(video.m_StepAccumulator, 0.005f, 1e-6f);
}

TEST_F(VideoClockTest, TheEndHoldsTheLastFrameOrLoopsOncePerPass) {
  struct Case {
    bool looping;
    int ticks;
    float time;
    int ends;
    bool finished;
  } cases[] = {
      {false, 8, 1.0f, 0, true},    // exactly at the end: nothing sent yet
      {false, 10, 1.0f, 2, true},   // past it: sent on every tick, the time held
      {true, 10, 0.125f, 1, false}, // back to 0 once past the end, then on
      {true, 20, 0.25f, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.looping << " " << c.ticks);
    Video video;
    Play(video, c.looping);
    for (int i = 0; i < c.ticks; ++i) video.Tick(0.125f, false);
    EXPECT_EQ(video.m_FrameCount, 30);
    EXPECT_NEAR(video.m_Time, c.time, 1e-5f);
    EXPECT_EQ(g_Ends, c.ends);
    EXPECT_EQ(video.IsFinished(), c.finished);
    g_Ends = 0;
  }
}

TEST_F(VideoClockTest, SetTimeClampsAndAForcedStillTickFiresNothing) {
  Video video;
  Play(video, false);
  video.SetTime(75.0f);
  EXPECT_FLOAT_EQ(video.m_Time, 60.0f);
  video.SetTime(-1.0f);
  EXPECT_FLOAT_EQ(video.m_Time, 0.0f);
  for (int i = 0; i < 4; ++i) video.Tick(0.125f, false);  // past frame 10
  EXPECT_EQ(g_Events, 1);
  video.Tick(0.0f, true);
  video.Tick(0.0f, true);
  EXPECT_EQ(g_Events, 1);
  EXPECT_NEAR(video.m_Time, 0.5f, 1e-5f);
  // Stop drops the owner's hooks, the end listeners with them.
  video.Stop();
  EXPECT_EQ(video.m_EventCallback, nullptr);
  video.Start();
  for (int i = 0; i < 12; ++i) video.Tick(0.125f, false);
  EXPECT_EQ(g_Ends, 0);
}

TEST_F(VideoClockTest, APausedVideoStandsStillWhileItsObjectsTick) {
  Video video;
  Play(video, false);
  VidObjBase& o = *video.m_Objects[0];
  delete o.m_Visual;
  auto* visual = new StepVisual(&o);
  o.m_Visual = visual;
  video.Tick(0.1f, false);
  video.m_Paused = true;
  video.Tick(0.1f, false);
  video.Tick(0.1f, false);
  EXPECT_NEAR(video.m_Time, 0.1f, 1e-5f);
  ASSERT_EQ(visual->steps.size(), 3u);
  EXPECT_NEAR(visual->steps[2], 0.1f, 1e-6f);
  // A key press unpauses it.
  video.OnKeyDown(80);
  video.Tick(0.1f, false);
  EXPECT_NEAR(video.m_Time, 0.2f, 1e-5f);
}

// Keyframe sounds on the null output ---------------------------------------------------------------------------

class VideoSoundTest : public testutil::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    m_Long = WriteWav("long.wav", soundwrite::Tone(440.0f, 5.0f, 0.5f));
  }
  void TearDown() override {
    Graphics::Shutdown();
    AudioTest::TearDown();
  }
  static bool Heard() { return Peak(Render(0.03f)) > 0.01f; }
  std::string m_Long;
};

TEST_F(VideoSoundTest, AKeyframeSoundPlaysPastTheFirstFrameOnlyOnAPositiveStep) {
  Video video;
  ASSERT_TRUE(LoadVideo(video, Scene("ContainAudio = 0", m_Long)));
  video.SetAudioDevice(&m_Audio);
  video.Start();
  video.Tick(0.0f, false);
  video.Tick(0.0f, true);
  EXPECT_FALSE(Heard());
  video.Tick(0.05f, false);
  EXPECT_TRUE(Heard());
}

TEST_F(VideoSoundTest, ALongSoundStopsWithAVideoThatContainsAudioAndPlaysOutOtherwise) {
  for (const bool containsAudio : {true, false}) {
    SCOPED_TRACE(containsAudio);
    Video video;
    ASSERT_TRUE(LoadVideo(video, Scene(containsAudio ? "ContainAudio = 1" : "ContainAudio = 0", m_Long)));
    video.SetAudioDevice(&m_Audio);
    video.Start();
    video.Tick(0.05f, false);
    video.Tick(0.05f, false);
    ASSERT_TRUE(Heard());
    EXPECT_EQ(video.GetSounds().size(), containsAudio ? 1u : 0u);
    video.Stop();
    EXPECT_TRUE(video.GetSounds().empty());
    EXPECT_EQ(Heard(), !containsAudio);
    m_Audio.StopAll();
  }
}

// The mask target on the recording device ---------------------------------------------------------------------------

class VideoMaskTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Graphics::SetScreenSize(1366, 768);
    Solid("face.png", 8, 8);
    Script("face.lua", "{ Name = 'face', ImageFile = 'face.png', SpriteC = 1 },");
    ASSERT_TRUE(Set().AddSet("face.lua", false));
    graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
  }
  // A mask shape, an object it cuts out (CanMask by default) and one it leaves alone.
  static std::string MaskScene(bool disableMask) {
    const std::string keys = "Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } }, { Frame = 29, Pos = { 0.5, 0.5 } } }";
    return std::string("VideoSettings = { AbsoluteRes = 1, DisableMask = ") + (disableMask ? "1" : "0") +
           ", TotalMin = { 0, 0 }, TotalMax = { 1, 1 }, MaskMin = { 0.25, 0.25 }, MaskMax = { 0.75, 0.75 } }\n"
           "VideoObjects = {\n"
           " { Type = 'sprite', ID = 0, Vis = 'sprite', VisImage = 'face', Mask = 1, " + keys + " },\n"
           " { Type = 'sprite', ID = 1, Vis = 'sprite', VisImage = 'face', " + keys + " },\n"
           " { Type = 'sprite', ID = 2, Vis = 'sprite', VisImage = 'face', CanMask = 0, " + keys + " } }\n";
  }
  rendertest::RecordingCache* Target(const Video& video) const {
    return static_cast<rendertest::RecordingCache*>(video.GetMaskTarget());
  }
};

TEST_F(VideoMaskTest, TheTargetCoversTheMaskAreaAndIsDrawnOncePerFrame) {
  Video video;
  ASSERT_TRUE(LoadVideo(video, MaskScene(false)));
  video.Start();
  graphics->m_Calls.clear();
  video.Tick(0.01f, false);
  ASSERT_TRUE(video.m_MaskActive);
  rendertest::RecordingCache* target = Target(video);
  ASSERT_NE(target, nullptr);
  // Half of 1366 x 768 is 683 x 384 pixels: 1024 x 512 in powers of two.
  EXPECT_EQ(target->m_Width, 1024u);
  EXPECT_EQ(target->m_Height, 512u);
  EXPECT_NEAR(video.m_MaskTargetUsed.x, 683.0f / 1024.0f, 1e-3f);
  EXPECT_NEAR(video.m_MaskTargetUsed.y, 0.75f, 1e-4f);
  EXPECT_EQ(target->m_Begins, 1);
  // The shape writes alpha only, the cut-out object colour only; the third is not in the target.
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  EXPECT_EQ(graphics->m_Calls[0].m_RenderStates[Video::kColourWriteState], Video::kWriteAlpha);
  EXPECT_EQ(graphics->m_Calls[1].m_RenderStates[Video::kColourWriteState], Video::kWriteColour);
  EXPECT_EQ(graphics->GetRenderState(Video::kColourWriteState), Video::kWriteAll);

  video.Tick(0.01f, false);  // still frame 1
  EXPECT_EQ(target->m_Begins, 1);
  video.Tick(0.05f, false);  // frame 3
  EXPECT_EQ(target->m_Begins, 2);
  video.Tick(0.0f, true);
  EXPECT_EQ(target->m_Begins, 3);

  // Drawn: the target as one white quad where the shape was, and the object it leaves alone.
  graphics->m_Calls.clear();
  target->boundAt.clear();
  video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  EXPECT_EQ(target->boundAt, std::vector<uint32_t>{0});
  const auto& quad = graphics->m_Calls[0].m_Vertices2D;
  ASSERT_EQ(quad.size(), 6u);
  float x0 = 1e9f, x1 = -1e9f, u1 = 0.0f;
  for (const Vertex2D& v : quad) {
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), u1 = std::max(u1, v.u);
  }
  EXPECT_NEAR(x0, 0.25f * 1366.0f, 0.5f);
  EXPECT_NEAR(x1, 0.75f * 1366.0f, 0.5f);
  EXPECT_NEAR(u1, video.m_MaskTargetUsed.x, 1e-4f);

  video.Stop();
  EXPECT_EQ(video.GetMaskTarget(), nullptr);
  EXPECT_TRUE(graphics->GetImageCachePool()->GetUsed().empty());
}

TEST_F(VideoMaskTest, WithoutMaskingMaskedObjectsDrawAsUsual) {
  struct Case {
    const char* what;
    bool disableMask, targetsOff;
    size_t draws;
  } cases[] = {
      {"DisableMask in the file", true, false, 3},  // the shape too, as any object
      {"render targets off", false, true, 2},       // shapes are not drawn at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics->SetRenderTargetsDisabled(c.targetsOff);
    if (!c.targetsOff) graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    Video video;
    ASSERT_TRUE(LoadVideo(video, MaskScene(c.disableMask)));
    video.Start();
    video.Tick(0.01f, false);
    EXPECT_EQ(video.GetMaskTarget(), nullptr);
    EXPECT_FALSE(video.m_MaskActive);
    graphics->m_Calls.clear();
    video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(graphics->m_Calls.size(), c.draws);
  }
}

}  // namespace
