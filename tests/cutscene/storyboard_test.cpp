// Stream storyboards on the recording device and the null audio output, with
// clips encoded by the test and a step panel built in code.
#include "engine/cutscene/stream_storyboard.h"

#include <filesystem>
#include <fstream>

#include "engine/render/null/null_graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/audio/audio_data.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_vo_helper.h"
#include "engine/cutscene/cutscene_subtitle.h"
#include "tests/audio/audio_fixture.h"
#include "tests/audio/audio_host_fixture.h"
#include "tests/cutscene/clock_video.h"
#include "tests/util/log_capture.h"
#include "tools/videowrite/video_writer.h"

namespace {

using W = cutscene::CutsceneStoryboard::eWidget;
// Runs stream storyboards from step lists written as Lua, with short encoded clips, a story panel
// and null outputs for picture and sound. Board() turns a list into a fresh storyboard, Start()
// builds the chain of steps, and Frame() moves the streams and then the board, so steps end as
// their clips do. The tests read the result from the widgets, the step index, the audio channels
// and the recorded draw calls. An index equal to the chain's length means the storyboard is done.
// The second fixture adds the audio manager for music and voice-over. One frame here lasts as long
// as one frame of the 15 fps clips.
constexpr float kFrame = 1.0f / 15.0f;

class StoryboardTest : public testutil::AudioTest {
 protected:
  // The working folder changes before any clip is written, because the steps name their videos
  // relative to it. The graphics device must exist before the panel is built.
  void SetUp() override {
    AudioTest::SetUp();
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir);
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    // The stream infos are static and outlast a fixture, so they are cleared here and again in
    // TearDown to keep one test's clips out of the next.
    TheoraStream::ClearStreamInfos();
    ASSERT_TRUE(cliptest::OpenStoryPanel());
    std::filesystem::create_directories("video");
    const auto clip = videowrite::EncodeClip(videowrite::StripeClip(64, 48, 1.5f, 15, false));
    // One encoded clip serves all three names, as the tests only need files that can be told apart
    // by name.
    for (const char* n : {"one", "two", "three"}) ASSERT_TRUE(videowrite::WriteFile(std::string("video/") + n + ".ogv", clip));
    m_Sound = WriteWav("step.wav", soundwrite::Tone(440.0f, 0.2f, 0.5f));
  }
  // The board is released first, while the widgets, streams and audio device it works with still
  // exist; the stream manager then shuts down ahead of the graphics device.
  void TearDown() override {
    m_Board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    Graphics::Shutdown();
    std::filesystem::current_path(m_Previous);
    AudioTest::TearDown();
  }
  // Replaces the list and the storyboard. The returned reference holds until the next call or
  // TearDown, as m_Board owns the object. The new storyboard is constructed before the old one is
  // destroyed, so for a moment both exist over the same records.
  cutscene::StreamStoryboard& Board(const std::string& steps) {
    std::ofstream("steps.lua") << "StreamStoryboard = {\n" << steps << "\n}\n";
    m_Data.GetRecords().Clear();
    m_Data.LoadFile("steps.lua");
    m_Board = std::make_unique<cutscene::StreamStoryboard>(&m_Audio, &m_Data);
    return *m_Board;
  }
  bool Shown(int32_t which) const { return m_Board->GetWidget(which)->IsVisible(); }
  // The streams advance first and the board ticks second, so the board sees this frame's stream
  // time. The bounded wait between them gives the stream a chance to have a picture ready without
  // hanging the test. A step may have no stream, hence the null check.
  void Frame(float dt = kFrame) {
    TheoraStream::UpdateManager(dt);
    if (TheoraStream* s = m_Board->GetStream()) s->WaitForFrame(1, 100);
    m_Board->Tick(dt);
  }

  std::filesystem::path m_Previous;
  cutscene::StreamStoryboardDataHolder m_Data;
  std::unique_ptr<cutscene::StreamStoryboard> m_Board;
  std::string m_Sound;
};

TEST_F(StoryboardTest, ALoopInTheChainIsCutWhereItCloses) {
  auto& b = Board(R"(
    { Name = "A", Next = "B", Video = "one" },
    { Name = "B", Next = "A", Video = "two" },
    { Next = "A", Video = "three" },)");
  testutil::LogCapture log;
  // The lower-case name finds step A, so the lookup ignores case.
  ASSERT_TRUE(b.Start("a"));
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "SOMEONE MANAGED TO LOOP THE CUTSCENE ON A. CHECK THE DATA."), 1);
  ASSERT_EQ(b.GetChain().size(), 2u);
  EXPECT_EQ(b.GetChain()[1]->m_Name, "B");
  EXPECT_EQ(m_Data.GetRecords().Count(), 2u);  // the entry without a name is dropped
  // Both calls return true, including the second, which leaves the last step and takes the index
  // to 2, the length of the chain.
  EXPECT_TRUE(b.NextStep());
  EXPECT_TRUE(b.NextStep());
  EXPECT_EQ(b.GetIndex(), 2);
  EXPECT_TRUE(b.IsDone());
  // A name the set does not hold starts nothing.
  testutil::LogCapture missing;
  // Board() destroys the storyboard that b refers to, so b must not be used from here on.
  EXPECT_FALSE(Board("").Start("nowhere"));
  EXPECT_EQ(missing.Count(util::MSG_BADDATA, "Could not start cutscene 'nowhere' !!"), 1);
}

TEST_F(StoryboardTest, ButtonsAppearAfterTheNavDelayAndOnlyWhereTheyLead) {
  auto& b = Board(R"(
    { Name = "first", Next = "mid", Video = "one", NavDelay = 0.5 },
    { Name = "mid", Next = "last", Video = "two" },
    { Name = "last", Video = "three" },)");
  ASSERT_TRUE(b.Start("first"));
  for (int32_t w : {W::BtnLeft, W::BtnRight, W::BtnSkip}) EXPECT_FALSE(Shown(w)) << w;
  // Four frames of 0.1 s reach 0.4 s, short of the 0.5 s delay; the three that follow reach 0.7 s,
  // well clear of rounding at the limit.
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_FALSE(Shown(W::BtnRight));
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_TRUE(Shown(W::BtnRight));
  EXPECT_TRUE(Shown(W::BtnSkip));
  EXPECT_FALSE(Shown(W::BtnLeft));  // nothing before the first step
  b.GetWidget(W::BtnRight)->FireEvent(ui::eWidgetEvent::LmbRelease);
  EXPECT_EQ(b.GetIndex(), 1);
  // The middle step sets no NavDelay, so its buttons are there as soon as it is entered, and it
  // has a neighbour on both sides.
  EXPECT_TRUE(Shown(W::BtnLeft) && Shown(W::BtnRight));
  b.GetWidget(W::BtnLeft)->FireEvent(ui::eWidgetEvent::LmbRelease);
  EXPECT_EQ(b.GetIndex(), 0);
  b.NextStep();
  b.NextStep();
  EXPECT_FALSE(Shown(W::BtnRight));  // nothing after the last
  b.GetWidget(W::BtnRight)->FireEvent(ui::eWidgetEvent::LmbRelease);
  b.NextStep();  // the right button's handler on the last step
  // With three steps, index 3 is one past the last, and a further NextStep() must not push it
  // higher.
  EXPECT_EQ(b.GetIndex(), 3);
  EXPECT_TRUE(b.IsDone());
  b.NextStep();  // once more: nothing
  EXPECT_EQ(b.GetIndex(), 3);
}

TEST_F(StoryboardTest, TextsAreShownAsTheyStandAndTheCaptionBringsItsBackground) {
  auto& b = Board(R"(
    { Name = "a", Next = "b", Video = "one", Text = "100%s done %d", Title = "T%n", Caption = "Cap" },
    { Name = "b", Subtitle = "sub" },)");
  ASSERT_TRUE(b.Start("a"));
  // The percent signs must come through untouched: a text passed on as a printf format would read
  // arguments that are not there.
  EXPECT_EQ(b.GetWidget(W::Text)->GetText(), "100%s done %d");
  EXPECT_EQ(b.GetWidget(W::Title)->GetText(), "T%n");
  EXPECT_EQ(b.GetWidget(W::CaptionText)->GetText(), "Cap");
  EXPECT_TRUE(Shown(W::CaptionBg));
  const TheoraStream* stream = b.GetStream();
  b.NextStep();
  EXPECT_EQ(b.GetStream(), stream);  // no Video: the media goes on
  EXPECT_EQ(b.GetWidget(W::Text)->GetText(), "sub");  // Subtitle stands in for Text
  EXPECT_FALSE(Shown(W::CaptionBg));
}

TEST_F(StoryboardTest, TheStepSoundPlaysLoopsWhenAskedAndStopsOnceAtTheEnd) {
  auto& b = Board("{ Name = \"a\", Video = \"one\", LoopSound = true, Sound = \"" + m_Sound + "\" },");
  ASSERT_TRUE(b.Start("a"));
  const uint32_t first = b.GetSoundChannel();
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(first));
  // Stopping the channel by hand stands in for the sound running out; the next tick has to notice
  // and start it again because LoopSound is set.
  m_Audio.StopChannel(first);
  Frame();
  // Only a non-zero, playing channel is required, not one that differs from the first, so a reused
  // channel number would pass.
  EXPECT_NE(b.GetSoundChannel(), 0u);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(b.GetSoundChannel()));
  // The number is kept because Skip() sets the board's own channel to 0, and the old one must
  // still be checked for silence.
  const uint32_t second = b.GetSoundChannel();
  b.Skip();
  EXPECT_FALSE(m_Audio.IsChannelPlaying(second));
  EXPECT_EQ(b.GetSoundChannel(), 0u);
  b.OnDone();  // a second end changes nothing
  EXPECT_EQ(b.GetWidget(W::CaptionText)->GetText(), "");
}

TEST_F(StoryboardTest, AStreamEndsItsStepAndTheLastEndsTheStoryboard) {
  auto& b = Board(R"(
    { Name = "a", Next = "b", Video = "one" },
    { Name = "b", Video = "two" },)");
  ASSERT_TRUE(b.Start("a"));
  // A 1.5 s clip needs about 23 frames of 1/15 s; the cap of 200 leaves ample room and still ends
  // the loop if the step never changes.
  for (int i = 0; i < 200 && b.GetIndex() == 0; ++i) Frame();
  EXPECT_EQ(b.GetIndex(), 1);
  for (int i = 0; i < 200 && b.GetIndex() == 1; ++i) Frame();
  EXPECT_EQ(b.GetIndex(), 2);
  EXPECT_TRUE(b.IsDone());
}

TEST_F(StoryboardTest, AStepWhoseClipDoesNotLoadIsSkippedAndTheLastOneSkippedEndsTheStoryboard) {
  // These bytes lack the signature an Ogg file starts with, so the clip exists but cannot be
  // opened. The last step covers the other failure, a file that is not there at all.
  std::ofstream("video/broken.ogv", std::ios::binary) << std::string(2048, 'Z');
  auto& b = Board(R"(
    { Name = "a", Next = "b", Video = "broken" },
    { Name = "b", Next = "c", Video = "two" },
    { Name = "c", Video = "missing" },)");
  testutil::LogCapture log;
  // Start() succeeds although its first step fails: the skip happens inside the call, which is why
  // the index is already 1 afterwards.
  ASSERT_TRUE(b.Start("a"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Next video isn't valid! : broken; the step is skipped"), 1);
  EXPECT_EQ(b.GetIndex(), 1);
  EXPECT_FALSE(b.IsDone());
  for (int i = 0; i < 200 && b.GetIndex() == 1; ++i) Frame();
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Next video isn't valid! : missing; the step is skipped"), 1);
  // Skipping the last step ends the storyboard the same way as playing it, with the index one past
  // the end.
  EXPECT_EQ(b.GetIndex(), 3);
  EXPECT_TRUE(b.IsDone());
}

TEST_F(StoryboardTest, StreamsCoverTheScreenOrFillItAndFadeByTheirTime) {
  ASSERT_TRUE(videowrite::WriteFile("video/vga.ogv", videowrite::EncodeClip(videowrite::StripeClip(640, 480, 0.2f, 15, false))));
  TheoraStream::ClearStreamInfos();
  auto& b = Board(R"(
    { Name = "cover", Next = "fit", Video = "vga", FadeIn = true, FadeOut = true, FadeTime = 2 },
    { Name = "fit", Video = "vga", FitToScreen = true },)");
  ASSERT_TRUE(b.Start("cover"));
  // 640 x 480 on 1366 x 768 grows by 1366 / 640 and is cut at the top and bottom.
  EXPECT_NEAR(b.GetSize().x, 1.0f, 1e-4f);
  // The clip's 480 rows are 0.625 of the screen's 768; grown by 1366 / 640, about 2.134, they come
  // to 1.334 screen heights.
  EXPECT_NEAR(b.GetSize().y, 0.625f * 1366.0f / 640.0f, 1e-3f);
  EXPECT_NEAR(b.GetOffset().x, 0.0f, 1e-4f);
  // The surplus of 0.334 is split evenly, so the picture starts 0.167 of a screen height above the
  // top edge.
  EXPECT_NEAR(b.GetOffset().y, -0.167f, 1e-3f);
  b.NextStep();
  // FitToScreen stretches the picture to the whole screen in both directions without keeping its
  // shape, so nothing hangs over and the offset is zero.
  EXPECT_FLOAT_EQ(b.GetSize().x, 1.0f);
  EXPECT_FLOAT_EQ(b.GetSize().y, 1.0f);
  EXPECT_FLOAT_EQ(b.GetOffset().y, 0.0f);
}

TEST_F(StoryboardTest, TheAlphaFollowsTheFadesAtTheStreamsTime) {
  ASSERT_TRUE(videowrite::WriteFile("video/long.ogv", videowrite::EncodeClip(videowrite::StripeClip(32, 24, 10.0f, 15, false))));
  TheoraStream::ClearStreamInfos();
  auto& b = Board(R"(
    { Name = "in", Next = "out", Video = "long", FadeIn = true, FadeTime = 2 },
    { Name = "out", Next = "both", Video = "long", FadeOut = true },
    { Name = "both", Next = "none", Video = "long", FadeIn = true, FadeOut = true, FadeTime = 4 },
    { Name = "none", Video = "long" },)");
  // Expected alphas follow time / fade on the way in and (10 - time) / fade on the way out, held
  // at 1 in between. For example, 0.5 s into a 2 s fade in gives 0.25, and 9.0 s with a 4 s fade
  // out gives 1 / 4 = 0.25.
  struct Case {
    int32_t step;
    float time;
    float alpha;
  } cases[] = {{0, 0.0f, 0.0f}, {0, 0.5f, 0.25f}, {0, 1.5f, 0.75f}, {0, 5.0f, 1.0f},   // in over 2 s
               {1, 0.5f, 1.0f}, {1, 9.0f, 0.5f},  {1, 9.5f, 0.25f},                   // out over the default 2 s
               {2, 1.0f, 0.25f}, {2, 5.0f, 1.0f}, {2, 9.0f, 0.25f},                   // both over 4 s
               {3, 0.0f, 1.0f},  {3, 9.5f, 1.0f}};
  ASSERT_TRUE(b.Start("in"));
  auto* null = static_cast<NullGraphics*>(Graphics::Instance());
  for (const Case& c : cases) {
    // The loop below only steps forward, so the cases must stay sorted by step.
    SCOPED_TRACE(testing::Message() << "step " << c.step << " at " << c.time);
    while (b.GetIndex() < c.step) b.NextStep();
    ASSERT_NE(b.GetStream(), nullptr);
    // The fade out is measured back from the end, so its expected values hold only if the clip
    // really lasts ten seconds.
    EXPECT_NEAR(b.GetStream()->m_Duration, 10.0f, 1e-3f);
    b.GetStream()->Seek(c.time);
    b.Tick(0.0f);  // nothing moves the player's clock: the time is where the seek put it
    // Guards against a seek near the end finishing the step, which would compare the alpha of the
    // wrong one.
    ASSERT_EQ(b.GetIndex(), c.step);
    EXPECT_NEAR(b.GetTime(), c.time, 1e-3f);
    EXPECT_NEAR(b.GetAlpha(), c.alpha, 1e-3f);
    null->m_Calls.clear();
    b.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    // One call is expected for every case, even the first, where the alpha is 0.
    ASSERT_EQ(null->m_Calls.size(), 1u);
    ASSERT_FALSE(null->m_Calls[0].m_Vertices2D.empty());
    // The alpha sits in the top byte of the vertex colour. 0.25 becomes 63.75 there, so a
    // tolerance of one covers either way of rounding to a whole number.
    EXPECT_NEAR(double(null->m_Calls[0].m_Vertices2D[0].colour >> 24), c.alpha * 255.0, 1.0);
  }
}

// The steps' music and voice-over go through the audio manager, here on the null output.
class StoryAudioData : public audio::AudioData {
 public:
  std::string GetMusicFolder() override { return "music/"; }
  std::string GetAudioExtension() override { return ".wav"; }
  std::string GetVOExtension() override { return ".wav"; }
  int32_t GetMusicCount() override { return 2; }
  // Any index but 0 gives the second name, so the count above has to stay in step with the names
  // listed here.
  std::string GetMusicName(int32_t i) override { return i == 0 ? "theme" : "calm"; }
  int32_t GetStingCount() override { return 0; }
  std::string GetStingName(int32_t) override { return ""; }
  int32_t GetSoundCount() override { return 0; }
  std::string GetSoundName(int32_t) override { return ""; }
};

// Adds the shared audio manager to the storyboard fixture and lends it the test's device and host,
// which TearDown must take back before those members are destroyed.
class StoryboardAudioTest : public StoryboardTest {
 protected:
  void SetUp() override {
    StoryboardTest::SetUp();
    std::filesystem::create_directories("localization");
    Write("localization/english.bin", {0});
    m_Host.m_Languages = std::make_unique<lang::LangManager>();
    audio::SetAudioHost(&m_Host);
    std::filesystem::create_directories("music");
    std::filesystem::create_directories("vo");
    // Tracks of six seconds and lines of three outlast the little audio time that passes in these
    // tests, so a silent channel means it was stopped, not that it ran out.
    WriteWav("music/theme.wav", soundwrite::Tone(220.0f, 6.0f, 0.5f));
    WriteWav("music/calm.wav", soundwrite::Tone(110.0f, 6.0f, 0.5f));
    WriteWav("vo/hello.wav", soundwrite::Tone(330.0f, 3.0f, 0.3f));
    WriteWav("vo/bye.wav", soundwrite::Tone(330.0f, 3.0f, 0.3f));
    m_Manager.SetDevice(m_Audio);
    m_Manager.SetWindowFocus(true, false);
    m_Audio.FreeDevice();
    ASSERT_TRUE(m_Manager.Load(new StoryAudioData, true, true));
  }
  // The board goes while the manager can still stop its voice. The manager is destroyed on the
  // test's device and only then handed back the shared one; the host pointer is cleared before
  // m_Host goes, and the base fixture, which ends the device, comes last.
  void TearDown() override {
    m_Board.reset();
    m_Manager.Destroy();
    m_Manager.SetDevice(audio::BassAudio::Instance());
    audio::SetAudioHost(nullptr);
    StoryboardTest::TearDown();
  }
  // Both halves are needed: the helper names the current line, and the channel shows that it is
  // actually sounding.
  bool VoicePlaying(const std::string& line) {
    return audio::AudioVOHelper::IsCurrentVO(line) && m_Audio.IsChannelPlaying(m_Manager.GetVOChannel());
  }

  testutil::FakeHost m_Host;
  audio::AudioManager& m_Manager = audio::AudioManager::Instance();
};

TEST_F(StoryboardAudioTest, EachStepStartsItsMusicAndVoiceAndTheEndSilencesTheVoice) {
  auto& b = Board(R"(
    { Name = "a", Next = "b", Video = "one", Music = "theme", Voiceover = "hello" },
    { Name = "b", Next = "c", Video = "two", Music = "calm" },
    { Name = "c", Video = "three", Voiceover = "bye" },)");
  ASSERT_TRUE(b.Start("a"));
  EXPECT_TRUE(m_Manager.IsCurrentMusic("theme"));
  EXPECT_TRUE(VoicePlaying("hello"));
  Frame();
  EXPECT_TRUE(VoicePlaying("hello"));

  b.NextStep();  // a step without a line stops the one before; its music takes over
  EXPECT_TRUE(m_Manager.IsCurrentMusic("calm"));
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), nullptr);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Manager.GetVOChannel()));

  b.NextStep();  // a step without music leaves the track playing
  EXPECT_TRUE(m_Manager.IsCurrentMusic("calm"));
  EXPECT_TRUE(VoicePlaying("bye"));

  // Pausing the storyboard pauses its line; resuming picks it up again.
  b.SetPaused(true);
  // A pause leaves no current line in the helper, so the storyboard itself must remember "bye" to
  // bring it back on resuming.
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), nullptr);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Manager.GetVOChannel()));
  b.SetPaused(false);
  EXPECT_TRUE(VoicePlaying("bye"));

  b.Skip();
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), nullptr);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Manager.GetVOChannel()));
  EXPECT_TRUE(m_Manager.IsCurrentMusic("calm"));  // the music is the game's, not the storyboard's
}

TEST_F(StoryboardAudioTest, ASubtitleLineSpeaksOnceWhileItsWindowIsOpen) {
  cutscene::SubtitleData data;
  std::ofstream("subtitles.lua") << "Subtitles = { { Name = 's', Text = 'hi', Start = 1, End = 2, SoundFile = 'hello' } }\n";
  data.LoadFile("subtitles.lua");
  ui::UIWidget text(nullptr, "text");
  // The player holds pointers to the data and the widget; declared after both, it is destroyed
  // before them.
  cutscene::CutsceneSubtitle player(&data);
  player.InitGroup(0, &text);
  player.SetSubtitle("s");
  player.Update(0.5f);
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), nullptr);
  player.Update(1.0f);
  ASSERT_TRUE(VoicePlaying("hello"));
  EXPECT_TRUE(player.IsSoundPlaying());
  // The channel and the position reached after 0.3 s of output together show that the next update
  // does not start the line over: a restart would put the position back near 0.
  const uint32_t channel = m_Manager.GetVOChannel();
  Render(0.3f);
  player.Update(1.5f);  // started once: the same line goes on
  EXPECT_EQ(m_Manager.GetVOChannel(), channel);
  EXPECT_GT(m_Audio.GetVoicePosition(), 0.2f);
  player.PauseSounds(true);
  EXPECT_FALSE(player.IsSoundPlaying());
  player.PauseSounds(false);
  EXPECT_TRUE(VoicePlaying("hello"));
  // The end of the window is exclusive, so 2.0 already closes it, and the line is cut off and
  // dropped from the player's list.
  player.Update(2.0f);  // the window closed before the three-second line ended
  EXPECT_FALSE(player.IsSoundPlaying());
  EXPECT_EQ(player.GetSoundCount(), 0u);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(channel));
}

}  // namespace
