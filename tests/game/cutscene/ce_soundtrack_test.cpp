// The collector's-edition music player on the null audio output: the
// question when the music is off, play, stop and cross-fade by row, the
// default music for a name the sound map does not know, and the playing
// row's buttons and progress following the music.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demos/bms/base/audio.h"
#include "demos/bms/cutscene/soundtrack_ui.h"
#include "demos/bms/gamedata/ce_data.h"
#include "engine/audio/audio_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/script/state_holder.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"
#include "engine/vfs/vfs.h"
#include "tests/audio/audio_host_fixture.h"
#include "tests/game/cutscene/ce_support.h"

namespace {

// Drives the music player's screen against a real audio manager whose device is the fixture's own.
// SetUp writes short tones as the sounds and music, a sound map and a track list that names one
// track the map lacks, then loads the manager and shows the screen. Tests call OnTrackClicked and
// run Frame, which lets the popups, the widgets and then the screen catch up. They compare the
// manager's current music with what the rows show. The manager, popups, sprites and texts are
// shared by the process, so TearDown has to clear them for the next test.
class SoundtrackTest : public testutil::HostedAudioTest {
 protected:
  void SetUp() override {
    HostedAudioTest::SetUp();
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    std::filesystem::copy(std::string(KL3_TEST_DATA_DIR) + "/sounds", m_Dir + "/sounds",
                          std::filesystem::copy_options::recursive);
    for (const char* name : {"clear_a", "clear_b", "rain", "wild", "portal"}) Tone("sounds/" + std::string(name) + ".wav", 1);
    std::filesystem::create_directories(m_Dir + "/music");
    for (const char* name : {"theme_main", "theme_loading", "theme_forest"}) {
      // Three seconds of sound, long enough for a test to look at a track part way through.
      Write("music/" + std::string(name) + ".ogg", soundwrite::EncodeOgg(soundwrite::Tone(220.0f, 3.0f, 0.4f)));
    }
    Text("infos/soundmap.lua",
         "SoundMap = { { Name = 'theme_main', Type = 'music' }, { Name = 'theme_loading', Type = 'music' },\n"
         "  { Name = 'theme_forest', Type = 'music' } }\n");
    // no_such_track is left out of the sound map above on purpose, and the rows are not in name
    // order, so that sorting shows.
    Text("infos/soundtrack.lua",
         "Soundtrack = {\n"
         "  { Name = 'theme_main', Title = 'Main' }, { Name = 'theme_forest', Title = 'Forest', ImageOff = 'ce_extras/track_off.png' },\n"
         "  { Name = 'no_such_track', Title = 'Lost' },\n"
         "}\n");
    kl3test::TakeOutOfContent({"ui/soundtrack.ui", "ui/yesno.ui", "ui_img/ce_sprites.lua", "ce_extras/track_off.png",
                               "ce_extras/btn_music_play_off.png", "ce_extras/btn_music_play_on.png",
                               "ce_extras/btn_music_stop_off.png", "ce_extras/btn_music_stop_on.png"},
                              m_Dir);
    ui::SpriteSet::Instance().Clear();
    // The sprite set was only just taken out of the archive, and it has to be there before the
    // rows ask for their buttons by sprite name.
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/ce_sprites.lua", true));
    SoundtrackData::Instance().LoadData();
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    kl3test::ShowPopupsAtOnce(m_Dir);

    audio::AudioManager& manager = audio::AudioManager::Instance();
    // The device is set before Load, so that the sound map is loaded on the fixture's output and
    // not on the global one.
    manager.SetDevice(m_Audio);
    manager.SetWindowFocus(true, false);
    m_Audio.FreeDevice();
    ASSERT_TRUE(manager.Load(new KL3Audio("infos/soundmap.lua"), true, true));
    // Makes sure that each test starts in silence, whatever loading may have started.
    manager.StopMusic(true);
    screen.Show();
    Frame();
    ASSERT_NE(screen.GetList(), nullptr);
  }
  void TearDown() override {
    audio::AudioManager& manager = audio::AudioManager::Instance();
    // The manager lets go of its sounds while m_Audio is still alive; then it is pointed back at
    // the global device, as m_Audio goes away with the fixture.
    manager.Destroy();
    manager.SetDevice(audio::BassAudio::Instance());
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    lang::StrMan::Instance().Clear();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    HostedAudioTest::TearDown();
  }
  // Creates the parent folder first, so the infos/ files can be written without preparing it.
  void Text(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(m_Dir + "/" + name).parent_path());
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void Frame() {
    gameflow::UIPopupManager::Instance().Tick(0.05f);
    ui::UIManager::Instance().Tick(0.05f);
    // The screen ticks last, so it updates rows that the list has already bound in this frame.
    screen.Tick(0.05f);
  }
  static SoundtrackInfo* Track(const char* name) { return SoundtrackData::Instance().Find(name); }
  static bool Current(const char* name) { return audio::AudioManager::Instance().IsCurrentMusic(name); }
  // Looks the row up by its track and not by its position, so it does not depend on the sorting.
  // The result is null while no widget is bound to that track.
  ui::UIWidget* Row(const char* name) { return screen.GetList()->GetItemWidgetByData(Track(name)); }
  // The button tells the row's state: btn_music_play_off on a silent row, btn_music_stop_off on
  // the playing one.
  std::string Control(const char* name) {
    ui::UIWidget* row = Row(name);
    return row ? row->FindChild("soundtrack_ctrl")->m_StateImages[0].GetName() : "no row";
  }
  // Gives null when the question is hidden as well as when it was never created.
  gameflow::UIPopup* Question() {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup("YesNo", false, false);
    return popup && popup->m_Root && popup->m_Root->IsVisible() ? popup : nullptr;
  }

  // A plain member, so it is constructed before SetUp and destroyed after TearDown; its
  // constructor and destructor must manage without graphics and popups.
  KL3SoundtrackUI screen;
};

}  // namespace

TEST_F(SoundtrackTest, RowsShowTheirTrackSortedByNameWithThePlayButtons) {
  ui::UIScrollList* list = screen.GetList();
  ASSERT_EQ(list->GetItemCount(), 3);
  std::vector<std::string> order;
  for (int32_t i = 0; i < 3; ++i) order.push_back(static_cast<SoundtrackInfo*>(list->GetItemData(i))->m_Name);
  // The order follows Name, not Title, which would give Forest, Lost, Main.
  EXPECT_EQ(order, (std::vector<std::string>{"no_such_track", "theme_forest", "theme_main"}));
  ui::UIWidget* forest = Row("theme_forest");
  ASSERT_NE(forest, nullptr);
  EXPECT_EQ(forest->FindChild("soundtrack_title")->GetText(), "Forest");
  // The picture comes from ImageOff in the track's own row of the catalogue.
  EXPECT_EQ(forest->FindChild("soundtrack_play")->m_StateImages[0].GetName(), "ce_extras/track_off.png");
  EXPECT_EQ(Control("theme_forest"), "btn_music_play_off");
  EXPECT_FALSE(forest->FindChild("soundtrack_slider_bg")->IsVisible());
}

TEST_F(SoundtrackTest, WithTheMusicOffAClickAsksFirstAndOnlyYesSwitchesItOnAndPlays) {
  m_Audio.SetMusicVolume(0);
  // No comes first because it leaves the volume at 0, so the second click has to ask again; Yes
  // would end that condition.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    screen.OnTrackClicked(Track("theme_forest"));
    Frame();
    gameflow::UIPopup* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetWidget("YesNoText")->GetText(), "The music is off. Switch it on?");
    // The clicked track waits here until the question is answered, and both answers have to clear
    // it.
    EXPECT_EQ(screen.GetPendingTrack(), Track("theme_forest"));
    ASSERT_TRUE(question->GetWidget(yes ? "YesWidget" : "NoWidget")->FireEvent(ui::eWidgetEvent::LmbRelease));
    Frame();
    EXPECT_EQ(m_Audio.GetMusicVolume(), yes ? 50.0f : 0.0f);
    EXPECT_EQ(Current("theme_forest"), yes);
    EXPECT_EQ(m_Audio.m_MusicChannel != 0, yes);
    EXPECT_EQ(screen.GetPendingTrack(), nullptr);
    // Gives the closing question time to disappear, so that the next pass can't find the old one.
    for (int i = 0; i < 30; ++i) Frame();
  }
}

TEST_F(SoundtrackTest, ClicksPlayCrossFadeAndStopAndTheRowFollowsTheMusic) {
  screen.OnTrackClicked(Track("theme_forest"));
  Frame();
  ASSERT_TRUE(Current("theme_forest"));
  EXPECT_EQ(Control("theme_forest"), "btn_music_stop_off");
  ui::UIWidget* background = Row("theme_forest")->FindChild("soundtrack_slider_bg");
  EXPECT_TRUE(background->IsVisible());
  auto* slider = dynamic_cast<ui::UISliderBase*>(background->FindChild("soundtrack_slider"));
  ASSERT_NE(slider, nullptr);
  const float start = slider->GetValue(true);
  Render(1.0f);
  Frame();
  const float later = slider->GetValue(true);
  // Progress runs from 0 to 1; after the rendering it has to have moved on without reaching the
  // end of the track.
  EXPECT_LT(start, 0.1f);
  EXPECT_GT(later, start);
  EXPECT_LT(later, 1.0f);

  // Remembered before the switch, to recognise the same channel as the one fading out.
  const uint32_t forest = m_Audio.m_MusicChannel;
  screen.OnTrackClicked(Track("theme_main"));
  Frame();
  EXPECT_TRUE(Current("theme_main"));
  // The old track fades out beside the new one.
  EXPECT_EQ(m_Audio.m_OldMusicChannel, forest);
  EXPECT_EQ(Control("theme_forest"), "btn_music_play_off");
  EXPECT_EQ(Control("theme_main"), "btn_music_stop_off");

  // A second click on the playing row stops it, and -1 is the index for no current music.
  screen.OnTrackClicked(Track("theme_main"));
  Frame();
  EXPECT_EQ(audio::AudioManager::Instance().GetCurrentMusic(), -1);
  EXPECT_EQ(Control("theme_main"), "btn_music_play_off");
  EXPECT_FALSE(Row("theme_main")->FindChild("soundtrack_slider_bg")->IsVisible());

  // A name the sound map does not know starts the default music instead.
  screen.OnTrackClicked(Track("no_such_track"));
  Frame();
  EXPECT_TRUE(Current("theme_main"));
  // The default music belongs to theme_main, so the clicked row must not claim to be playing.
  EXPECT_EQ(Control("no_such_track"), "btn_music_play_off");
}
