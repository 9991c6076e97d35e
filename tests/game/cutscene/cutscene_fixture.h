/*
 * Brings up the process-wide singletons that cutscene tests share and takes them down again around
 * each test. SetUp works from the bottom up: save store, null graphics, packed archive and working
 * folder first, then sprites and sound, and the trigger, storyboard and subtitle tables last.
 * TearDown starts with the game flow and ends with graphics and the save store. Derived fixtures
 * register their states through Add after SetUp and read the result of a switch through
 * CurrentState and TransitionTarget.
 */
#pragma once
// The game's cutscene and credits states over the packed sample content: a
// save store with one fresh profile, the recording device, the sample sound
// map on the null audio output, the working folder beside the program (where
// the clips and tracks are), and the states registered with the game flow.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demos/bms/app/app.h"
#include "demos/bms/base/audio.h"
#include "demos/bms/gamedata/map_data.h"
#include "engine/audio/audio_manager.h"
#include "engine/cutscene/cutscene_subtitle.h"
#include "engine/cutscene/stream_storyboard.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video_storyboard.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/null/null_graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "tests/audio/audio_fixture.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/save/save_support.h"

namespace kl3test {

class StateContentTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the setup would go on with no usable save store.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_Store->AddProfile("Wren", "english", ""));
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    gameflow::ScreenScale::Instance().SetReferenceSize(1366.0f, 768.0f);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    // The working folder belongs to the whole process, and relative paths used after this line
    // resolve against it.
    std::filesystem::current_path(std::string(KL3_BINARY_DIR) + "/demos/bms");
    ui::SpriteSet::Instance().Clear();
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/scene_sprites.lua", true));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("effects/sprites.lua", true));
    TheoraStream::ClearStreamInfos();
    sound::Mixer::Instance().UseOutput("null");
    m_Audio.Init("", false);
    ASSERT_TRUE(m_Audio.m_Ready);
    m_Manager.SetDevice(m_Audio);
    m_Manager.SetWindowFocus(true, false);
    ASSERT_TRUE(m_Manager.Load(new KL3Audio(KL3App::kSoundMap), true, true));
    KL3CutsceneTriggerData::Instance().LoadData();
    cutscene::StoryboardDataHolder::Instance().LoadData();
    cutscene::StreamStoryboardDataHolder::Instance().LoadData();
    cutscene::SubtitleData::Instance().LoadData();
  }
  void TearDown() override {
    // The flow goes down first, while the storyboard caches, sound and graphics set up for its
    // states still exist.
    gameflow::GameFlowManager::Instance().Shutdown();
    gameflow::GameFlowManager::Instance().Reset();
    ui::UIManager::Instance().RemoveAllPanels();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    m_Manager.Destroy();
    // The audio manager is a singleton and outlives the fixture, while m_Audio is a member of it.
    // Handing the manager another device keeps it from holding on to a destroyed one.
    m_Manager.SetDevice(audio::BassAudio::Instance());
    m_Audio.FreeDevice();
    KL3CutsceneTriggerData::Instance().GetRecords().Clear();
    part2d::Part2DCache::Instance().Clear();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    SaveTest::TearDown();
  }

  // Takes the state.
  template <typename State>
  State* Add(const std::string& name, State* state) {
    // The caller gets its pointer back with the concrete type, so a test can look into the state
    // while the flow holds it. The pointer must not be used after the flow's Shutdown.
    gameflow::GameFlowManager::Instance().AddTransitionState(name, state);
    return state;
  }
  static std::string CurrentState() { return gameflow::GameFlowManager::Instance().GetCurrentStateName(); }
  // Where a running transition leads; empty when none runs.
  static std::string TransitionTarget() {
    const gameflow::TransitionManager& t = gameflow::GameFlowManager::Instance().m_Transitions;
    return t.IsRunning() ? t.m_Target : std::string();
  }

  testutil::TestAudio m_Audio;
  audio::AudioManager& m_Manager = audio::AudioManager::Instance();
};

}  // namespace kl3test
