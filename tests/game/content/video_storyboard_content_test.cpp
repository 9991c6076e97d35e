// The sample's opening storyboard from the packed content, on a test clock,
// the recording device and the null audio output: it fades in, shows its three
// subtitle lines from the English table and speaks the second, moves on to the
// gate scene when the opening has ended, and ends with that scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_data.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_vo_helper.h"
#include "engine/cutscene/cutscene_subtitle.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_storyboard.h"
#include "engine/lang/strman.h"
#include "engine/render/theora_stream.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"
#include "tests/audio/audio_host_fixture.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

using W = cutscene::CutsceneStoryboard::eWidget;

// Voice-over lines are listed on disk beside the program, as the clips are.
class LinesBesideTheProgram : public audio::AudioData {
 public:
  std::string GetMusicFolder() override { return "music/"; }
  int32_t GetMusicCount() override { return 0; }
  std::string GetMusicName(int32_t) override { return ""; }
  int32_t GetStingCount() override { return 0; }
  std::string GetStingName(int32_t) override { return ""; }
  int32_t GetSoundCount() override { return 0; }
  std::string GetSoundName(int32_t) override { return ""; }
};

class VideoStoryboardContentTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(std::string(KL3_BINARY_DIR) + "/demos/bms");
    TheoraStream::ClearStreamInfos();
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/scene_sprites.lua", true));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("effects/sprites.lua", true));
    sound::Mixer::Instance().UseOutput("null");
    m_Audio.Init("", false);
    ASSERT_TRUE(m_Audio.m_Ready);
    m_Host.m_Languages = std::make_unique<lang::LangManager>();
    audio::SetAudioHost(&m_Host);
    m_Manager.SetDevice(m_Audio);
    m_Manager.SetWindowFocus(true, false);
    m_Audio.FreeDevice();
    ASSERT_TRUE(m_Manager.Load(new LinesBesideTheProgram, true, true));
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) +
                                                    "/demos/bms/generated/localization/english.bin"));
  }
  void TearDown() override {
    lang::StrMan::Instance().Clear();
    m_Board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    m_Manager.Destroy();
    m_Manager.SetDevice(audio::BassAudio::Instance());
    audio::SetAudioHost(nullptr);
    m_Audio.FreeDevice();
    std::filesystem::current_path(m_Previous);
    ContentSceneTest::TearDown();
  }

  std::filesystem::path m_Previous;
  testutil::TestAudio m_Audio;
  testutil::FakeHost m_Host;
  audio::AudioManager& m_Manager = audio::AudioManager::Instance();
  std::unique_ptr<cutscene::VideoStoryboard> m_Board;
};

TEST_F(VideoStoryboardContentTest, TheOpeningRunsThroughItsFadesLinesAndVoiceAndEndsWithItsScene) {
  const cutscene::StoryboardData* opening = cutscene::VideoStoryboard::FindData("OPENING");
  ASSERT_NE(opening, nullptr);
  EXPECT_FLOAT_EQ(opening->m_FadeIn, 0.5f);
  ASSERT_NE(cutscene::SubtitleData::Instance().Find("opening_lines"), nullptr);

  m_Board = std::make_unique<cutscene::VideoStoryboard>(nullptr, &m_Audio);
  cutscene::VideoStoryboard& b = *m_Board;
  ASSERT_TRUE(b.Start("opening"));
  ASSERT_EQ(b.GetChain().size(), 2u);
  ASSERT_NE(b.GetVideo(), nullptr);
  ui::UIWidget* text = b.GetWidget(W::Text);
  ASSERT_NE(text, nullptr);

  constexpr float kDt = 1.0f / 30.0f;
  std::vector<std::string> lines;
  float voiceAt = -1.0f, firstStepEnds = -1.0f, shadeAtQuarter = -1.0f, t = 0.0f;
  for (; !b.IsDone() && t < 40.0f; t += kDt) {
    b.Tick(kDt);
    b.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    if (shadeAtQuarter < 0.0f && t >= 0.25f) shadeAtQuarter = b.GetShade();
    const std::string shown = text->GetText();
    if (b.GetIndex() == 0 && !shown.empty() && (lines.empty() || lines.back() != shown)) lines.push_back(shown);
    if (voiceAt < 0.0f && audio::AudioVOHelper::IsCurrentVO("opening_words")) voiceAt = t;
    if (firstStepEnds < 0.0f && b.GetIndex() == 1) {
      firstStepEnds = t;
      EXPECT_TRUE(cutscene::VideoCache::Instance().HasVideo(b.GetVideo()));
      EXPECT_EQ(b.GetVideo()->m_Name, "cutscenes/gate_scene.lua");
    }
  }
  EXPECT_TRUE(b.IsDone());
  EXPECT_NEAR(shadeAtQuarter, 0.5f, 0.1f);  // half way up from black
  const lang::StrMan& texts = lang::StrMan::Instance();
  std::vector<std::string> expected;
  for (const char* key : {"STORY_OPENING_1", "STORY_OPENING_2", "STORY_OPENING_3"}) {
    ASSERT_TRUE(texts.Has(key)) << key;
    expected.push_back(util::WideToUtf8(texts.GetString(key, u"")));
  }
  EXPECT_EQ(lines, expected);
  // The line speaks when its window opens, 4 s into the scene after the half-second fade.
  EXPECT_NEAR(voiceAt, 0.5f + 4.0f, 0.1f);
  // In, the twelve-second scene, out; then the gate's quarter second, five seconds and one to fade.
  EXPECT_NEAR(firstStepEnds, 0.5f + 360.0f / 30.0f + 0.5f, 0.15f);
  EXPECT_NEAR(t, firstStepEnds + 0.25f + 5.0f + 1.0f, 0.2f);
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
}

}  // namespace
