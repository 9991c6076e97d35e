// The game's options and the advanced menu on the sample layouts: the window
// sizes with the one in force inert, texts that are no size ignored, the
// restart's stored size and arguments; the sliders and the sound a change
// plays; the faded credits in a level; a refused full-screen switch and the
// restore message; the friend code; the advanced boxes and the reset.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "demos/bms/menus/settings_advanced_ui.h"
#include "engine/audio/audio_manager.h"
#include "engine/platform/system/restart_self.h"
#include "engine/ui/ui_slider.h"
#include "tests/game/menus/settings_support.h"

namespace {

class SettingsScreenTest : public kl3test::ScreenContentTest {
 protected:
  void SetUp() override {
    ScreenContentTest::SetUp();
    if (HasFatalFailure()) return;
    // The manager brings the device up with the bank, so the samples are there to play.
    m_Manager.Destroy();
    m_Audio.FreeDevice();
    ASSERT_TRUE(m_Manager.Load(new KL3Audio(KL3App::kSoundMap), true, true));
    m_Settings = std::make_unique<KL3MainMenuSettingsUI>();
  }
  void TearDown() override {
    m_Settings.reset();
    KL3MainMenuAdvancedUI::SetPending(0, 0);
    KL3MainMenuAdvancedUI::CancelRestart();
    KL3Utils::SetHost(&m_Clock);
    ScreenContentTest::TearDown();
  }
  KL3MainMenuAdvancedUI& Advanced() { return m_Settings->GetAdvancedUI(); }
  static ui::UIWidget* S(const std::string& name) { return Get(KL3MainMenuSettingsUI::kPopupName, name); }
  static ui::UIWidget* A(const std::string& name) { return Get(KL3MainMenuAdvancedUI::kPopupName, name); }
  static bool Slide(ui::UIWidget* slider, float value) {
    if (!slider) return false;
    static_cast<ui::UISliderBase*>(slider)->SetValue(value);
    return slider->FireEvent(ui::eWidgetEvent::SliderChange);
  }
  static std::pair<int32_t, int32_t> Pending() {
    return {KL3MainMenuAdvancedUI::GetPendingWidth(), KL3MainMenuAdvancedUI::GetPendingHeight()};
  }

  std::unique_ptr<KL3MainMenuSettingsUI> m_Settings;
};

TEST_F(SettingsScreenTest, TheSizeInForceIsYellowAndInertAndOnlyTextsWithOneXAreSizes) {
  Advanced().Show();
  ASSERT_NE(A("resolution9"), nullptr);
  for (int32_t i = 0; i < KL3MainMenuAdvancedUI::kResolutionCount; ++i) {
    ui::UIWidget* widget = A("resolution" + std::to_string(i + 1));
    EXPECT_EQ(widget->GetSourceText(), KL3MainMenuAdvancedUI::kResolutions[i]);
    EXPECT_EQ(widget->m_Text.m_Colour, i == 6 ? 0xFFFFFF00u : 0xFFC8C8C8u) << i;
  }
  EXPECT_EQ(A("resolution7")->GetSourceText(), "1366x768");
  EXPECT_FALSE(Press(A("resolution7"))) << "the size in force has no handler";
  EXPECT_EQ(Pending(), std::make_pair(0, 0));
  EXPECT_FALSE(Queued("Yesno"));

  const struct {
    const char* text;
    std::pair<int32_t, int32_t> pending;
  } cases[] = {{"1366", {0, 0}}, {"1366x", {0, 0}}, {"x768", {0, 0}}, {"13x66x768", {0, 0}},
               {"13xx768", {0, 0}}, {"widexhigh", {0, 0}}, {"1600x1200", {1600, 1200}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    A("resolution1")->SetText(c.text);
    EXPECT_TRUE(Press(A("resolution1")));
    EXPECT_EQ(Pending(), c.pending);
  }
  // The valid one asks first and puts the list back as it was.
  EXPECT_TRUE(Queued("Yesno"));
  EXPECT_EQ(Get("Yesno", "YesNoText")->GetSourceText(), "CHANGE_RESOLUTION_TXT");
  EXPECT_EQ(A("resolution1")->GetSourceText(), "1440x1080");
}

TEST_F(SettingsScreenTest, TheRestartKeepsTheSizeInTheProfileAndStartsTheProgramAgainWithItsArgumentsAndTheSize) {
  KL3MainMenuAdvancedUI::SetPending(1920, 1080);
  const int saves = m_Store->m_Saves;
  Advanced().RestartWithResolution();
  EXPECT_EQ(Current().m_DesiredWith, 1920);
  EXPECT_EQ(Current().m_DesiredHeight, 1080);
  EXPECT_GT(m_Store->m_Saves, saves);
  // This test program's own file stands in for the game's.
  EXPECT_TRUE(KL3MainMenuAdvancedUI::IsRestartRequested());
  EXPECT_EQ(KL3MainMenuAdvancedUI::RestartArguments({"Scale[150]", "width[800]", "HEIGHT[600]", "split_output[a b]"}),
            (std::vector<std::string>{"Scale[150]", "split_output[a b]", "width[1920]", "height[1080]"}));
  NewStore();
  EXPECT_EQ(Current().m_DesiredWith, 1920) << "the size is there for the next start";

  // A file that is not there replaces nothing: the call comes back with the error.
  EXPECT_EQ(platform::ReplaceProcess("/nonexistent/brindlemoorsaga", {"width[1920]"}), ENOENT);
  EXPECT_EQ(platform::ReplaceProcess("brindlemoorsaga", {}), ENOENT) << "only an absolute path";
  EXPECT_FALSE(platform::GetOwnProgramPath().empty());
}

TEST_F(SettingsScreenTest, TheSlidersSetTheVolumesAndTheSoundSliderPlaysOnlyWhenItsValueChanges) {
  m_Audio.SetSoundVolume(40);
  m_Store->SetSoundVolume(40.0f);
  m_Store->SetMusicVolume(80.0f);
  m_Settings->Show();
  auto* sound = static_cast<ui::UISliderBase*>(S("sound_slider"));
  auto* music = static_cast<ui::UISliderBase*>(S("music_slider"));
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(sound->GetValue(true), 0.4f);
  EXPECT_FLOAT_EQ(music->GetValue(true), 0.8f);

  audio::AudioManager& audio = audio::AudioManager::Instance();
  EXPECT_TRUE(Slide(sound, 0.4f));
  EXPECT_FALSE(audio.IsSoundPlaying(KL3MainMenuSettingsUI::kSliderSound)) << "its own value plays nothing";
  EXPECT_TRUE(Slide(sound, 0.7f));
  EXPECT_TRUE(audio.IsSoundPlaying(KL3MainMenuSettingsUI::kSliderSound));
  EXPECT_FLOAT_EQ(m_Audio.GetSoundVolume(), 70.0f);
  EXPECT_FLOAT_EQ(m_Store->GetSoundVolume(), 70.0f);

  EXPECT_TRUE(Slide(music, 0.3f));
  EXPECT_FLOAT_EQ(m_Audio.GetMusicVolume(), 30.0f);
  EXPECT_FLOAT_EQ(m_Store->GetMusicVolume(), 30.0f);
}

TEST_F(SettingsScreenTest, InALevelTheCreditsAreFadedAndInactiveAndInTheMenuNot) {
  m_Settings->Show();
  ASSERT_NE(S("Credits"), nullptr);
  EXPECT_TRUE(S("Credits")->IsActive());
  EXPECT_EQ(S("Credits")->m_Color, 0xFFFFFFFFu);
  m_Settings->Close();

  gameflow::GameFlowManager::Instance().JumpToState("game");
  m_Settings->Show();
  EXPECT_FALSE(S("Credits")->IsActive());
  EXPECT_LT(S("Credits")->m_Color >> 24, 0x80u);
  EXPECT_EQ(S("Credits")->m_Color & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(SettingsScreenTest, ARefusedFullScreenSwitchSaysSoAndTheBoxShowsTheModeInForceAndRestoreHasNothing) {
  // Without a window the shell refuses every switch.
  m_Settings->Show();
  ui::UIWidget* box = S("fullscreen_checkbox");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsChecked(box));
  EXPECT_TRUE(Toggle(box));
  EXPECT_FALSE(IsChecked(box)) << "still windowed";
  EXPECT_EQ(PromptText(), "RESOLUTION_TOO_SMALL_TXT");
  EXPECT_EQ(PromptText("namebox"), "");
  EXPECT_EQ(PromptText("btn_ok_txt"), "OK");

  Advanced().Show();
  EXPECT_TRUE(Toggle(A("fullscreen_checkbox")));
  EXPECT_FALSE(IsChecked(A("fullscreen_checkbox")));

  EXPECT_TRUE(Press(S("RestorePurchases")));
  EXPECT_EQ(PromptText(), "Nothing to restore.");
  EXPECT_EQ(PromptText("namebox"), "Restore");
  EXPECT_EQ(PromptText("btn_ok_txt"), "OK_TXT");
}

// The box follows the mode while the settings show, whatever switched it
// (Alt+Enter): a box left checked while the window is not shows it again.
TEST_F(SettingsScreenTest, TheFullScreenBoxFollowsTheModeWhileTheSettingsShow) {
  m_Settings->Show();
  kl3test::SettlePopups();
  auto* box = static_cast<ui::UICheckBox*>(S("fullscreen_checkbox"));
  ASSERT_NE(box, nullptr);
  box->SetChecked(true);
  m_Settings->Tick(0.05f);
  EXPECT_FALSE(IsChecked(box)) << "windowed";
}

TEST_F(SettingsScreenTest, TheFriendCodeAndSupportAppearOnceThereIsACode) {
  struct FriendHost : kl3test::ClockHost {
    int64_t GetMyFriendCode() override { return m_Code; }
    int64_t m_Code = 0;
  } host;
  m_Settings->Show();
  kl3test::SettlePopups();
  EXPECT_FALSE(Shown(S("friendcode_panel")));
  EXPECT_FALSE(Shown(S("CustomerSupport")));
  host.m_Code = 123456789012;
  m_Settings->Tick(0.05f);
  EXPECT_TRUE(Shown(S("friendcode_panel")));
  EXPECT_TRUE(Shown(S("CustomerSupport")));
  EXPECT_EQ(S("friendcode")->GetSourceText(), "123456789012");
  host.m_Code = 0;
  m_Settings->Tick(0.05f);
  EXPECT_FALSE(Shown(S("friendcode_panel")));
}

// The advanced menu is offered on the title only; wherever the screen shows,
// the buttons it shows take the grid's first places in order, so a hidden one
// (the about without links, the support without a friend code) leaves no gap.
TEST_F(SettingsScreenTest, TheTitleOffersTheAdvancedMenuAndTheShownButtonsFillTheGridWithoutGaps) {
  struct FriendHost : kl3test::ClockHost {
    int64_t GetMyFriendCode() override { return m_Code; }
    int64_t m_Code = 0;
  } host;
  const struct {
    const char* state;
    int64_t code;
    bool advanced;
  } cases[] = {{"menu", 0, true}, {"menu", 42, true}, {"game", 0, false}, {"game", 42, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " code " + std::to_string(c.code));
    gameflow::GameFlowManager::Instance().JumpToState(c.state);
    host.m_Code = c.code;
    m_Settings->Show();
    kl3test::SettlePopups();
    EXPECT_EQ(Shown(S("advanced_options")), c.advanced);
    EXPECT_EQ(Shown(S("CustomerSupport")), c.code != 0);
    std::vector<ui::UIWidget*> grid;
    Popup(KL3MainMenuSettingsUI::kPopupName)->m_Root->FindChildrenByTag(grid, "grid", "", true);
    ASSERT_GE(grid.size(), 11u);
    // Row by row, left to right, each row under the one before; the last row
    // stands where the grid's last row does.
    std::vector<ui::UIWidget*> shown;
    for (ui::UIWidget* button : grid)
      if (Shown(button)) shown.push_back(button);
    ASSERT_LT(shown.size(), grid.size()) << "some are hidden";
    ASSERT_GT(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(shown[i]->GetName());
      EXPECT_NEAR(shown[i]->GetLocalPos().x, grid[i % 3]->GetPos(false, false).x, 1e-5f);
      if (i % 3 != 0) {
        EXPECT_NEAR(shown[i]->GetLocalPos().y, shown[i - 1]->GetLocalPos().y, 1e-5f);
      } else if (i > 0) {
        EXPECT_GT(shown[i]->GetLocalPos().y, shown[i - 1]->GetLocalPos().y + shown[i - 1]->GetSize().y);
      }
    }
    EXPECT_NEAR(shown.back()->GetLocalPos().y, grid.back()->GetPos(false, false).y, 1e-5f) << "no empty band below";
    if (c.advanced) {
      EXPECT_TRUE(Press(S("advanced_options")));
      kl3test::SettlePopups();
      EXPECT_TRUE(KL3Utils::IsPopupShown(Advanced().GetPopup(), true));
      Advanced().Close();
    }
    m_Settings->Close();
    kl3test::SettlePopups();
  }
}

TEST_F(SettingsScreenTest, TheAdvancedBoxesStoreTheirStateTheCloseSavesAndTheResetStartsOver) {
  Current().m_ShouldAutoPath = true;
  Current().m_ShouldReplayTutorials = false;
  Advanced().Show();
  EXPECT_TRUE(IsChecked(A("autopath_checkbox")));
  EXPECT_FALSE(IsChecked(A("replay_tutorials_checkbox")));
  EXPECT_TRUE(Toggle(A("autopath_checkbox")));
  EXPECT_TRUE(Toggle(A("replay_tutorials_checkbox")));
  EXPECT_TRUE(Toggle(A("borderless_checkbox")));
  EXPECT_FALSE(Current().m_ShouldAutoPath);
  EXPECT_TRUE(Current().m_ShouldReplayTutorials);
  EXPECT_TRUE(Current().m_IsBorderless);
  const int saves = m_Store->m_Saves;
  EXPECT_TRUE(Press(A("closebutton")));
  EXPECT_GT(m_Store->m_Saves, saves);

  Current().SetLevelState(Current().GetOrCreateLevelData(3), eLevelState::TwoStars);
  Advanced().Show();
  EXPECT_TRUE(Press(A("Reset_progress")));
  EXPECT_EQ(Get("Yesno", "YesNoText")->GetSourceText(), "reset_confirm_txt");
  EXPECT_TRUE(Press("Yesno", "YesWidget"));
  EXPECT_EQ(Current().GetOrCreateLevelData(3)->State, eLevelState::NeverPlayed);
  EXPECT_EQ(PromptText("namebox"), "RESET_PROFILE_HEADING");
  EXPECT_EQ(PromptText(), "RESET_PROFILE_TEXT");
}

}  // namespace
