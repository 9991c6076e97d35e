// The settings object over layouts of its dialogs written into the test's
// folder: the settings dialog filled from the save header and the devices,
// its volume sliders, the full-screen toggle and its refusals, the profile
// list, the create-profile form, the language list, and dialogs with widgets
// missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/game_settings.h"
#include "engine/audio/bass_audio.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_slider.h"
#include "tests/app/app_support.h"
#include "tests/app/rms_support.h"
#include "tests/gameflow/popup_flow_support.h"
#include "tests/lang/lang_fixture.h"

namespace {

// Gives one row of a layout's widget table. The closing comma lets rows be joined by plain string
// addition, and extra lands inside the braces, so it has to bring its own leading comma.
std::string Widget(const std::string& name, const std::string& extra = "") {
  return "{ Name = '" + name + "', Pos = { 0.1, 0.1 }, Size = { 0.1, 0.05 }, Localize = false" + extra + " },";
}
std::string Check(const std::string& name) { return Widget(name, ", Type = 'checkbox'"); }
std::string Slider(const std::string& name) { return Widget(name, ", Type = 'slider'"); }

// Records the languages it would load instead of loading them.
class Settings : public GameSettings {
 public:
  std::vector<std::string> m_Loaded;
  int m_Restored = 0;
  // Only counts the calls; the test of a pending device reset reads the number.
  void OnDeviceRestored() override { ++m_Restored; }

 protected:
  // The language still goes into the save header, as tests compare the header with m_Loaded after
  // a click.
  void SetupLanguage(const std::string& language) override {
    m_Loaded.push_back(language);
    GameRMS::Instance()->SetLanguage(language);
  }
};

class SettingsTest : public popuptest::PopupFlowTest {
 protected:
  // Prepares the store and writes the layouts but does not call Init, so each test can first set
  // volumes, profiles, strings or the audio state that Init will read.
  void SetUp() override {
    PopupFlowTest::SetUp();
    m_Host.m_Store = &m_Store;
    m_Store.m_Ready = 1;
    m_Store.SetLanguage("english");
    Popups().m_RefuseWhileBusy = false;
    // The audio object is shared by the whole process and tests flip its ready flag, so the old
    // value is kept for TearDown.
    m_OldAudioReady = audio::BassAudio::Instance().m_Ready;
    std::string settings;
    for (const char* name : {"HintsOn", "FULLSCREEN_ON", "borderless_window", "SYSTEMCURSOR_ON", "NOTIFICATION_ON",
                             "Music_volume1", "Sound_volume1", "vo_volume1"}) {
      settings += Check(name);
    }
    for (const char* name : {"Music_volume2", "Sound_volume2", "vo_volume2", "gamma_level"}) settings += Slider(name);
    settings += Widget("Language") + Widget("Credits") + Widget("Resume");
    PopupFile("ui/settings.ui", "Settings", settings);
    std::string rows;
    // Four rows are fewer than the seven profiles a store can hold, and more than the three that
    // one test adds, which leaves an empty row to click.
    for (int n = 1; n <= 4; ++n) rows += Widget("ProfileEntry" + std::to_string(n));
    PopupFile("ui/profile.ui", "Profile",
              rows + Widget("arrowup") + Widget("arrowdown") + Widget("OkBtn") + Widget("NewProfile") +
                  Widget("DeleteProfile"));
    PopupFile("ui/createprofile.ui", "CreateProfile",
              Widget("NAME") + Widget("LOC") + Widget("OKWidget") + Widget("CancelButton"));
    std::string languages;
    // Only two language rows, each a name with a flag, so that a list of five languages has to
    // scroll.
    for (int n = 1; n <= 2; ++n) languages += Widget("language_" + std::to_string(n)) + Widget("flag_" + std::to_string(n));
    PopupFile("ui/language.ui", "language", languages + Widget("arrowup") + Widget("arrowdown") + Widget("OkBtn"));
    PopupFile("ui/prompt.ui", "Prompt", Widget("namebox") + Widget("messagebox") + Widget("btn_ok"));
    PopupFile("ui/yesno.ui", "YesNo", Widget("YesWidget") + Widget("NoWidget") + Widget("YesNoText"));
    PopupFile("ui/pause.ui", "pause", Widget("closebutton"));
    // This one is a plain panel and not a popup, so it is written without PopupFile and later
    // looked up through the UI manager.
    File("ui/gameui.ui", "Panel = { Name = 'gameui', Pos = { 0, 0 }, Size = { 1, 0.1 } }\n");
  }
  void TearDown() override {
    audio::BassAudio::Instance().m_Ready = m_OldAudioReady;
    ResetPopups();
    // Only tests that wrote language tables need this. The folder goes first and the relisting
    // second; the other way round, the manager would list the tables about to be deleted and carry
    // them into the next test.
    if (m_Languages) {
      std::filesystem::remove_all(m_Dir / "localization");
      RelistLanguages();
    }
    // Some tests load a string table. Left in place, it would turn keys that later tests expect to
    // see as they are into text.
    lang::StrMan::Instance().Clear();
    PopupFlowTest::TearDown();
  }

  // Tests call this between a click and a look at Shown, so that the popup manager can carry out
  // what the click asked for.
  void Tick() { Popups().Tick(0.05f); }
  gameflow::UIPopup* Popup(const std::string& name) { return Popups().FindPopup(name, false, false); }
  // The popup is used without a check for null, so its name must already be registered: call this
  // only after Init.
  ui::UIWidget* Get(const std::string& popup, const std::string& name) { return Popup(popup)->GetWidget(name); }
  // An unregistered popup, or one without a root, counts as not shown, so this may be asked for
  // any name.
  bool Shown(const std::string& name) {
    gameflow::UIPopup* popup = Popup(name);
    return popup && popup->m_Root && popup->m_Root->IsVisible();
  }
  // The release is sent straight to the widget, without a mouse position or a visibility test, so
  // widgets of hidden dialogs can be clicked too. An event nobody handles fails the assert, which
  // leaves only this helper; the test itself goes on.
  static void Click(ui::UIWidget* widget) { ASSERT_TRUE(widget->FireEvent(ui::eWidgetEvent::LmbRelease)); }
  // The cast is unchecked: the name must be one whose layout row was built by Check.
  bool Checked(const std::string& name) { return static_cast<ui::UICheckBox*>(Get("Settings", name))->IsChecked(); }
  ui::UISliderBase* SliderOf(const std::string& name) {
    return static_cast<ui::UISliderBase*>(Get("Settings", name));
  }
  // Each added profile becomes the current one, so after three names the current index is 2. Tests
  // that want another call SetProfile afterwards.
  void AddProfiles(std::initializer_list<const char*> names) {
    for (const char* name : names) ASSERT_TRUE(m_Store.AddProfile(name, "english", ""));
  }
  std::string RowText(int n) { return Get("Profile", "ProfileEntry" + std::to_string(n))->GetSourceText(); }
  // The lists mark the current entry by colour: opaque white for it, grey for the other rows, the
  // empty ones included.
  uint32_t RowColor(int n) { return Get("Profile", "ProfileEntry" + std::to_string(n))->m_Text.m_Colour; }

  // The manager lists the tables again whenever the fonts file it reads changes.
  static void RelistLanguages() {
    // The manager is fetched first, so that there is one to notice the change of name below.
    lang::LangManager::Instance();
    const std::string fonts = lang::LangManager::GetFontsFile();
    // Setting the name it already has would be no change, so the name is altered and then put
    // back. The manager ends with the file it started with.
    lang::LangManager::SetFontsFile(fonts + ".relist");
    lang::LangManager::SetFontsFile(fonts);
  }
  // String tables for these languages, offered by the language manager.
  void Languages(const std::vector<std::string>& names) {
    std::filesystem::create_directories(m_Dir / "localization");
    for (const std::string& name : names) {
      // The file name gives the language its name, and the table holds that same name under NAME,
      // so a row's text can be compared directly with the list.
      m_Dir.Write("localization/" + name + ".bin", langtest::Table({{u"NAME", util::Utf8ToWide(name)}}));
    }
    // Tells TearDown to remove the folder and list the languages again.
    m_Languages = true;
    RelistLanguages();
  }

  bool m_Languages = false;
  rmstest::TestHost m_Host;
  rmstest::TestStore m_Store;
  // Declared after the host and the store, so it is destroyed before them and they outlive it.
  Settings m_Settings;
  bool m_OldAudioReady = false;
};

TEST_F(SettingsTest, InitRegistersTheSevenPopupsWithTheirOptionsAndHidesTheGamePanel) {
  m_Settings.Init();
  for (const char* name : {"Settings", "language", "Profile", "CreateProfile", "Prompt", "YesNo", "pause"}) {
    ASSERT_NE(Popup(name), nullptr) << name;
    EXPECT_FALSE(Shown(name)) << name;
  }
  EXPECT_EQ(Popup("Settings")->m_CloseButtonName, "Resume");
  EXPECT_EQ(Popup("Prompt")->m_CloseButtonName, "btn_ok");
  EXPECT_TRUE(Popup("Settings")->m_BlockInput);
  EXPECT_TRUE(Popup("Settings")->m_Modal);
  EXPECT_TRUE(Popup("CreateProfile")->m_ShowWhileBusy);
  EXPECT_TRUE(Popup("YesNo")->m_ShowWhileBusy);
  EXPECT_FALSE(Popup("Profile")->m_ShowWhileBusy);
  ui::UIWidget* gameUI = ui::UIManager::Instance().FindPanel("gameui");
  ASSERT_NE(gameUI, nullptr);
  EXPECT_FALSE(gameUI->IsVisible());
  EXPECT_EQ(m_Settings.GetSettingsRoot(), Popup("Settings")->m_Root);
}

TEST_F(SettingsTest, VolumesShowTheStoredValuesOnlyWithAudioAndWriteChangesBack) {
  // The header keeps volumes from 0 to 100 and the sliders run from 0 to 1, so 6 shows as 0.06 and
  // a slider at 0.42 stores 42. The value 5 is chosen because it sits exactly on the limit of the
  // check box.
  m_Store.SetSoundVolume(5.0f);
  m_Store.SetMusicVolume(6.0f);
  m_Store.SetVoiceVolume(100.0f);
  // Set before Init, which fills the controls according to this flag.
  audio::BassAudio::Instance().m_Ready = false;
  m_Settings.Init();
  // Without audio every volume control is inactive, unchecked and at 0.
  for (const char* box : {"Music_volume1", "Sound_volume1", "vo_volume1"}) {
    EXPECT_FALSE(Checked(box)) << box;
    EXPECT_FALSE(Get("Settings", box)->IsActive()) << box;
    EXPECT_TRUE(Get("Settings", box)->IsVisible()) << box;
  }
  for (const char* slider : {"Music_volume2", "Sound_volume2", "vo_volume2"}) {
    EXPECT_FALSE(SliderOf(slider)->IsActive()) << slider;
    EXPECT_FLOAT_EQ(SliderOf(slider)->GetValue(true), 0.0f) << slider;
  }
  SliderOf("Sound_volume2")->SetValue(0.5f);
  // The handler is called directly, past the inactive slider. The slider stands at 0.5, which
  // would store 50, but without audio the handler must leave the stored 5 alone.
  m_Settings.OnSoundVolumeChanged(SliderOf("Sound_volume2"));
  EXPECT_FLOAT_EQ(m_Store.GetSoundVolume(), 5.0f);

  audio::BassAudio::Instance().m_Ready = true;
  // Opening the dialog fills it again, so the changed audio flag takes effect without a second
  // Init.
  m_Settings.OpenSettings();
  EXPECT_FALSE(Checked("Sound_volume1"));  // 5 is not above 5
  EXPECT_TRUE(Checked("Music_volume1"));
  EXPECT_TRUE(Checked("vo_volume1"));
  EXPECT_NEAR(SliderOf("Music_volume2")->GetValue(true), 0.06f, 1e-6f);
  // At 5 the box is off while the slider still shows 0.05: the box is a threshold on the volume,
  // not a sign that it is zero.
  EXPECT_NEAR(SliderOf("Sound_volume2")->GetValue(true), 0.05f, 1e-6f);
  EXPECT_TRUE(SliderOf("vo_volume2")->IsActive());

  // A move of the slider reaches the device and the save header at once.
  SliderOf("Sound_volume2")->SetValue(0.42f);
  ASSERT_TRUE(SliderOf("Sound_volume2")->FireEvent(ui::eWidgetEvent::SliderChange));
  EXPECT_FLOAT_EQ(m_Store.GetSoundVolume(), 42.0f);
  EXPECT_FLOAT_EQ(audio::BassAudio::Instance().GetSoundVolume(), 42.0f);
  SliderOf("Music_volume2")->SetValue(0.8f);
  ASSERT_TRUE(SliderOf("Music_volume2")->FireEvent(ui::eWidgetEvent::SliderChange));
  EXPECT_FLOAT_EQ(m_Store.GetMusicVolume(), 80.0f);
  SliderOf("vo_volume2")->SetValue(0.3f);
  ASSERT_TRUE(SliderOf("vo_volume2")->FireEvent(ui::eWidgetEvent::SliderChange));
  EXPECT_FLOAT_EQ(m_Store.GetVoiceVolume(), 30.0f);
}

// An edition whose volume sliders act on their moves only.
class ReleaseFreeSettings : public Settings {
 protected:
  // The answer has reached the sliders once Init has run, as the test below reads their flags
  // right after it.
  bool SlidersIgnoreRelease() override { return true; }
};

TEST_F(SettingsTest, TheVolumeSlidersIgnoreReleasesExactlyWhenTheEditionSaysSo) {
  audio::BassAudio::Instance().m_Ready = true;
  m_Settings.Init();
  for (const char* slider : {"Music_volume2", "Sound_volume2", "vo_volume2"}) {
    EXPECT_FALSE(SliderOf(slider)->m_IgnoreRelease) << slider;
  }
  // The second settings object registers popups under the same names, so those of the first have
  // to go before its Init.
  ResetPopups();
  // The reset starts the popup manager afresh, so the option from SetUp is given again.
  Popups().m_RefuseWhileBusy = false;
  ReleaseFreeSettings quiet;
  quiet.Init();
  for (const char* slider : {"Music_volume2", "Sound_volume2", "vo_volume2"}) {
    EXPECT_TRUE(SliderOf(slider)->m_IgnoreRelease) << slider;
    // The move still reaches the save.
    EXPECT_TRUE(SliderOf(slider)->FireEvent(ui::eWidgetEvent::SliderChange)) << slider;
  }
}

TEST_F(SettingsTest, TogglesWriteTheHeaderOptionsAndUnavailableOnesHideOrGreyOut) {
  m_Settings.Init();
  // No application: the full-screen box is inactive but shown, the borderless
  // and notification boxes disappear.
  EXPECT_FALSE(Get("Settings", "FULLSCREEN_ON")->IsActive());
  EXPECT_TRUE(Get("Settings", "FULLSCREEN_ON")->IsVisible());
  EXPECT_FALSE(Get("Settings", "borderless_window")->IsVisible());
  EXPECT_FALSE(Get("Settings", "NOTIFICATION_ON")->IsVisible());
  EXPECT_FALSE(Checked("FULLSCREEN_ON"));

  // The starting value is read and not assumed, so the test holds whatever the default of the
  // option is. Two clicks must bring it back.
  const bool hints = m_Store.IsHintsOn();
  Click(Get("Settings", "HintsOn"));
  EXPECT_EQ(m_Store.IsHintsOn(), !hints);
  Click(Get("Settings", "HintsOn"));
  EXPECT_EQ(m_Store.IsHintsOn(), hints);
  const bool cursor = m_Store.IsSystemCursor();
  Click(Get("Settings", "SYSTEMCURSOR_ON"));
  EXPECT_EQ(m_Store.IsSystemCursor(), !cursor);

  // Without gamma calibration the gamma slider is inactive at the middle.
  Graphics* graphics = Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  // Whether gamma can be calibrated depends on the graphics object the tests run with, so only one
  // of the two branches is checked in a given run.
  const bool noGamma = graphics->IsNoGammaCalibration();
  if (noGamma) {
    EXPECT_FALSE(SliderOf("gamma_level")->IsActive());
    EXPECT_FLOAT_EQ(SliderOf("gamma_level")->GetValue(true), 0.5f);
  } else {
    SliderOf("gamma_level")->SetValue(0.7f);
    ASSERT_TRUE(SliderOf("gamma_level")->FireEvent(ui::eWidgetEvent::SliderChange));
    // A single slider drives the colour channels together, so red and blue must both show its
    // value.
    EXPECT_FLOAT_EQ(graphics->GetGammaR(), 0.7f);
    EXPECT_FLOAT_EQ(graphics->GetGammaB(), 0.7f);
    // The graphics object is shared with later tests, so the ramp goes back to the middle.
    graphics->SetGammaRamp(0.5f, 0.5f, 0.5f);
  }
}

// An application over recording doubles whose save store and settings are the fixture's.
class ToggleApp : public apptest::TestApp {
 public:
  // The store and the settings are borrowed from the fixture. Setting m_Initialised makes the
  // application count as started without its real start-up having run.
  ToggleApp(WindowHandler* window, const std::string& log, const app::AppPorts* ports, apptest::Calls& calls,
            GameRMS* store, GameSettings* settings)
      : TestApp(window, log, ports, calls) {
    m_RMS = store;
    m_Settings = settings;
    m_Initialised = true;
  }
  // Both pointers belong to the fixture. They are cleared before the base destructors run, so
  // these cannot release or use objects they do not own.
  ~ToggleApp() override {
    m_RMS = nullptr;
    m_Settings = nullptr;
  }
};

class FullScreenTest : public SettingsTest {
 protected:
  // The doubles all write into the one m_Calls, so a test can count calls across the ports. The
  // list is declared before them because each takes a reference to it as it is built.
  FullScreenTest()
      : m_Render(m_Calls),
        m_Text(m_Calls),
        m_UI(m_Calls),
        m_GameFlow(m_Calls),
        m_Audio(m_Calls),
        m_System(m_Calls),
        m_Ports{&m_Render, &m_Text, &m_UI, &m_GameFlow, &m_Audio, &m_System} {}
  void SetUp() override {
    SettingsTest::SetUp();
    // The application takes the window over, so TearDown deletes the application only.
    m_Window = new apptest::RecordingWindow(m_Calls, m_Render);
    // The reference size is the size windowed mode asks for; the tests make the desktop smaller or
    // larger than it.
    m_Window->m_ReferenceWidth = 1366;
    m_Window->m_ReferenceHeight = 768;
    m_App = new ToggleApp(m_Window, m_Dir / "app.log", &m_Ports, m_Calls, &m_Store, &m_Settings);
    // The application and the save header both start in full screen. The first toggle therefore
    // goes to a window, and a later difference between the two can only come from the toggle.
    m_App->SetFullscreenState(true);
    m_Store.SetFullScreen(true);
    // The listener gets the address of m_Toggles as its user pointer and adds one for each
    // completed toggle.
    m_Settings.m_FullScreenToggled.Add(1, [](GameSettings*, int32_t, void* n) { ++*static_cast<int*>(n); },
                                       &m_Toggles);
    m_Settings.Init();
  }
  void TearDown() override {
    // The application goes first, while the store and settings it points to are alive. The log is
    // then closed, since its file lies in the test's folder, and the base cleans up last.
    delete m_App;
    util::Logger::Instance().Close();
    SettingsTest::TearDown();
  }
  // Counts only the lines about windowed mode, so unrelated warnings from the start-up cannot
  // disturb the result.
  int Warnings() {
    int n = 0;
    for (const std::string& line : m_Log.At(util::MSG_WARNING)) {
      n += line.find("Computer unable to support windowed mode") != std::string::npos ? 1 : 0;
    }
    return n;
  }

  apptest::Calls m_Calls;
  apptest::RecordingRenderPort m_Render;
  apptest::RecordingTextPort m_Text;
  apptest::RecordingUIPort m_UI;
  apptest::RecordingGameFlowPort m_GameFlow;
  apptest::RecordingAudioPort m_Audio;
  apptest::RecordingSystemPort m_System;
  app::AppPorts m_Ports;
  apptest::RecordingWindow* m_Window = nullptr;
  ToggleApp* m_App = nullptr;
  int m_Toggles = 0;
  testutil::LogCapture m_Log;
};

TEST_F(FullScreenTest, AWindowTooBigForTheDesktopKeepsFullScreenWithOneWarningAndAMessage) {
  // 1024x600 cannot hold the reference window of 1366x768, so the switch must be refused.
  m_Window->m_DesktopWidth = 1024;
  m_Window->m_DesktopHeight = 600;
  m_Settings.OpenSettings();
  Tick();
  ASSERT_TRUE(Get("Settings", "FULLSCREEN_ON")->IsActive());
  EXPECT_TRUE(Checked("FULLSCREEN_ON"));
  // Without this, the later check that the box is on would pass even if the refusal never put it
  // back.
  static_cast<ui::UICheckBox*>(Get("Settings", "FULLSCREEN_ON"))->SetChecked(false);  // the click's own flip
  m_Calls.clear();
  Click(Get("Settings", "FULLSCREEN_ON"));
  Tick();
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(Shown("Prompt"));
  EXPECT_EQ(Get("Prompt", "messagebox")->GetSourceText(), "RESOLUTION_TOO_SMALL_TXT");
  EXPECT_TRUE(Checked("FULLSCREEN_ON"));
  EXPECT_TRUE(m_Store.IsFullScreen());
  EXPECT_TRUE(m_App->IsFullscreen());
  EXPECT_EQ(apptest::Count(m_Calls, "Window::SetWindowedSize 1366x768"), 0);
  EXPECT_EQ(m_Toggles, 0);
}

TEST_F(FullScreenTest, ACompletedToggleSwitchesTheWindowAndTellsTheListenersOnce) {
  m_Window->m_DesktopWidth = 1920;
  m_Window->m_DesktopHeight = 1080;
  ASSERT_TRUE(m_Settings.CanToggleFullScreen());
  m_Calls.clear();
  m_App->ToggleFullscreen();  // what Alt+Enter reaches
  // Leaving full screen uses the reference size; the way back, further down, uses the size of the
  // desktop.
  EXPECT_EQ(apptest::Count(m_Calls, "Window::SetWindowedSize 1366x768"), 1);
  EXPECT_FALSE(m_App->IsFullscreen());
  EXPECT_FALSE(m_Store.IsFullScreen());
  EXPECT_EQ(m_Toggles, 1);
  EXPECT_EQ(Warnings(), 0);
  m_App->ToggleFullscreen();
  EXPECT_EQ(apptest::Count(m_Calls, "Window::SetFullscreenSize 1920x1080"), 1);
  EXPECT_TRUE(m_App->IsFullscreen());
  EXPECT_TRUE(m_Store.IsFullScreen());
  EXPECT_EQ(m_Toggles, 2);

  // A window that is quitting, or without the focus, does not switch.
  m_Window->m_HasFocus = false;
  EXPECT_FALSE(m_Settings.CanToggleFullScreen());
  m_App->ToggleFullscreen();
  EXPECT_EQ(m_Toggles, 2);
  // Refused, the box shows the mode that stays.
  static_cast<ui::UICheckBox*>(Get("Settings", "FULLSCREEN_ON"))->SetChecked(false);
  Click(Get("Settings", "FULLSCREEN_ON"));
  EXPECT_TRUE(Checked("FULLSCREEN_ON"));
}

TEST_F(FullScreenTest, ASwitchToFullScreenTellsOfADeviceWhoseResetHadFailedOnce) {
  m_Window->m_DesktopWidth = 1920;
  m_Window->m_DesktopHeight = 1080;
  Graphics* graphics = Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  // The flag is set by hand, which stands for a failed reset without a device that really fails.
  graphics->SetResetPending(true);
  m_App->ToggleFullscreen();  // to a window: the flag waits
  ASSERT_FALSE(m_App->IsFullscreen());
  EXPECT_EQ(m_Settings.m_Restored, 0);
  EXPECT_TRUE(graphics->IsResetPending());
  m_App->ToggleFullscreen();
  ASSERT_TRUE(m_App->IsFullscreen());
  EXPECT_EQ(m_Settings.m_Restored, 1);
  EXPECT_FALSE(graphics->IsResetPending());
  // One toggle to a window and one back. The earlier switch has used up the flag, so this second
  // arrival in full screen reports nothing.
  m_App->ToggleFullscreen();
  m_App->ToggleFullscreen();
  EXPECT_EQ(m_Settings.m_Restored, 1) << "nothing was pending the second time";
}

TEST_F(SettingsTest, ThreeProfilesOnFourRowsAndTheEmptyRowOpensTheForm) {
  AddProfiles({"Ann", "Bob", "Cy"});
  // Adding the three left index 2 current. Index 1 is Bob, shown on row 2: rows count from 1 and
  // profiles from 0.
  m_Store.SetProfile(1);
  m_Settings.Init();
  m_Settings.ChangeUser();
  Tick();
  ASSERT_TRUE(Shown("Profile"));
  EXPECT_EQ(RowText(1), "Ann");
  EXPECT_EQ(RowText(2), "Bob");
  EXPECT_EQ(RowText(3), "Cy");
  EXPECT_EQ(RowText(4), "");
  EXPECT_EQ(RowColor(2), 0xFFFFFFFFu);
  for (int n : {1, 3, 4}) EXPECT_EQ(RowColor(n), 0xFF808080u) << n;

  // A name row makes its profile current; the list shows it at once.
  Click(Get("Profile", "ProfileEntry3"));
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, 2);
  EXPECT_EQ(RowColor(3), 0xFFFFFFFFu);
  EXPECT_EQ(RowColor(2), 0xFF808080u);

  Click(Get("Profile", "ProfileEntry4"));
  Tick();
  EXPECT_TRUE(Shown("CreateProfile"));
  EXPECT_FALSE(Shown("Profile"));
}

TEST_F(SettingsTest, ASeventhProfileLeavesNoRoomAndTheMessageCarriesTheLimit) {
  // Seven is the most the store holds, so the list is exactly full and the next request has to be
  // turned down.
  AddProfiles({"a", "b", "c", "d", "e", "f", "g"});
  m_Dir.Write("strings.bin", langtest::Table({{u"TOO_MANY_PROFILES_TXT", u"At most %PARAM% travellers."}}));
  ASSERT_TRUE(lang::StrMan::Instance().LoadFile("strings.bin", true));
  m_Settings.Init();
  m_Settings.ChangeUser();
  Tick();
  Click(Get("Profile", "NewProfile"));
  Tick();
  EXPECT_FALSE(Shown("CreateProfile"));
  ASSERT_TRUE(Shown("Prompt"));
  EXPECT_EQ(Get("Prompt", "messagebox")->GetSourceText(), "At most 7 travellers.");
  // The loaded table has no entry for this key, so the heading shows the key itself, while the
  // message was found and had %PARAM% replaced by 7.
  EXPECT_EQ(Get("Prompt", "namebox")->GetSourceText(), "TOO_MANY_PROFILES");
  // The form itself refuses an eighth as well.
  m_Settings.OnCreateProfileOk();
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 7);
}

TEST_F(SettingsTest, TheFormTrimsNamesAndKeepsOpenOnARefusedName) {
  AddProfiles({"Ann"});
  m_Dir.Write("strings.bin", langtest::Table({{u"DEFAULT_LOC", u"Brindlemoor"}}));
  ASSERT_TRUE(lang::StrMan::Instance().LoadFile("strings.bin", true));
  m_Settings.Init();
  ASSERT_TRUE(Popups().ShowPopup("CreateProfile"));
  Tick();
  ui::UIWidget* name = Get("CreateProfile", "NAME");
  EXPECT_EQ(name->GetSourceText(), "");
  // The village field shows the village's name, not its key.
  EXPECT_EQ(Get("CreateProfile", "LOC")->GetSourceText(), "Brindlemoor");

  // Another case of an existing name, and a blank one, are refused.
  for (const char* refused : {"  aNN ", "   "}) {
    name->SetText(refused);
    Click(Get("CreateProfile", "OKWidget"));
    Tick();
    EXPECT_TRUE(Shown("CreateProfile")) << refused;
    EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 1) << refused;
  }
  name->SetText(" \tBea  ");
  // Enter in the name field does the same as the OK widget. The tab is trimmed along with the
  // spaces, which leaves "Bea".
  ASSERT_TRUE(name->FireEvent(ui::eWidgetEvent::TextEnter));
  Tick();
  EXPECT_FALSE(Shown("CreateProfile"));
  ASSERT_EQ(m_Store.m_Header.m_ProfileCount, 2);
  EXPECT_STREQ(m_Store.GetProfile(1)->m_Name, "Bea");
  // The location comes from the form's village field and the language from the save header, and
  // the new profile, index 1, becomes current.
  EXPECT_STREQ(m_Store.GetProfile(1)->m_Location, "Brindlemoor");
  EXPECT_STREQ(m_Store.GetProfile(1)->m_Language, "english");
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, 1);
}

TEST_F(SettingsTest, DeletingTheOnlyProfileOpensTheFormWhoseCancelWaitsForAProfile) {
  AddProfiles({"Ann"});
  m_Settings.Init();
  m_Settings.ChangeUser();
  Tick();
  Click(Get("Profile", "DeleteProfile"));
  Tick();
  ASSERT_TRUE(Shown("YesNo"));
  Click(Get("YesNo", "YesWidget"));
  Tick();
  Tick();
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 0);
  EXPECT_TRUE(Shown("CreateProfile"));
  EXPECT_FALSE(Shown("Profile"));
  // Cancel is handled but must not close the form: without a profile there is nothing to go back
  // to.
  Click(Get("CreateProfile", "CancelButton"));
  Tick();
  EXPECT_TRUE(Shown("CreateProfile"));
  // Nothing to close to while no profile exists, and nothing to delete.
  Click(Get("Profile", "OkBtn"));
  // The Profile dialog is hidden by now, yet its handlers can still be reached, so they must cope
  // with an empty list by themselves.
  Click(Get("Profile", "DeleteProfile"));
  Tick();
  EXPECT_FALSE(Shown("YesNo"));
}

TEST_F(SettingsTest, DeletingTheCurrentLastOfThreeMakesTheNewLastCurrent) {
  AddProfiles({"Ann", "Bob", "Cy"});
  ASSERT_EQ(m_Store.m_Header.m_CurrentProfile, 2);
  m_Settings.Init();
  m_Settings.ChangeUser();
  Tick();
  // Confirms without going through the question. Index 2 is removed from three profiles, so the
  // old current index would point past the end and has to drop to 1.
  m_Settings.OnDeleteConfirmed();
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 2);
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, 1);
  EXPECT_EQ(RowText(2), "Bob");
  EXPECT_EQ(RowColor(2), 0xFFFFFFFFu);
  EXPECT_EQ(RowText(3), "");
  // An index outside the list changes nothing.
  m_Settings.DeleteProfileAndRefresh(5);
  // With two profiles left, the valid indexes are 0 and 1, so 5 lies above the range and -1 below
  // it.
  m_Settings.DeleteProfileAndRefresh(-1);
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 2);
}

TEST_F(SettingsTest, TheLanguageListScrollsBackToTheCurrentOneAndClickingItReloadsNothing) {
  Languages({"danish", "dutch", "english", "french", "german"});
  const std::vector<lang::LangInfo*>& list = lang::LangManager::Instance().GetLanguages();
  ASSERT_EQ(list.size(), 5u);
  // The name is taken from the manager's list, so the test does not depend on how the manager
  // orders the languages.
  const std::string second = list[1]->m_Name;
  m_Store.SetLanguage(second);
  m_Settings.Init();
  // Two rows scrolled to the last two; refilled with the current one shown,
  // the current language becomes the first visible row.
  m_Settings.SetLanguageFirstVisible(3);
  ASSERT_TRUE(Popups().ShowPopup("language"));
  m_Settings.FillLanguagePanel(Popup("language"), false, true);
  // Five languages on two rows allow first rows from 0 to 3. The current language has index 1,
  // above the visible 3 and 4, so the list scrolls up until it is on top.
  EXPECT_EQ(m_Settings.GetLanguageFirstVisible(), 1);
  EXPECT_EQ(Get("language", "language_1")->GetSourceText(), second);
  EXPECT_EQ(Get("language", "language_2")->GetSourceText(), list[2]->m_Name);
  // The arrows walk the list and stop at its ends.
  Click(Get("language", "arrowdown"));
  Click(Get("language", "arrowdown"));
  Click(Get("language", "arrowdown"));
  // Starting from 1, three clicks would give 4, but the last start that fills both rows is 3, so
  // the third click does nothing.
  EXPECT_EQ(m_Settings.GetLanguageFirstVisible(), 3);
  Click(Get("language", "arrowup"));
  EXPECT_EQ(m_Settings.GetLanguageFirstVisible(), 2);
  // Scrolled past it, the current one comes back as the last visible row.
  m_Settings.SetLanguageFirstVisible(0);
  m_Settings.FillLanguagePanel(Popup("language"), false, true);
  // From 0 the rows show indexes 0 and 1. The current one is already visible, so nothing scrolls.
  EXPECT_EQ(m_Settings.GetLanguageFirstVisible(), 0);
  m_Settings.SetLanguageFirstVisible(2);
  m_Settings.FillLanguagePanel(Popup("language"), false, true);
  EXPECT_EQ(m_Settings.GetLanguageFirstVisible(), 1);
  ui::UIWidget* current = nullptr;
  for (const GameSettings::LanguageEntry& entry : m_Settings.GetLanguageEntries()) {
    // Searching backwards from position 0 only is a test for a prefix. It selects the name widget,
    // whose colour is checked below, and not a flag.
    if (entry.m_Language == second && entry.m_Widget->GetName().rfind("language_", 0) == 0) current = entry.m_Widget;
  }
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->m_Text.m_Colour, 0xFFFFFFFFu);
  Click(current);
  EXPECT_TRUE(m_Settings.m_Loaded.empty());
  // Another language loads.
  for (const GameSettings::LanguageEntry& entry : m_Settings.GetLanguageEntries()) {
    // The loop ends right after the first click: exactly one load is expected, and the click may
    // refill the very list being walked.
    if (entry.m_Language != second) {
      Click(entry.m_Widget);
      break;
    }
  }
  ASSERT_EQ(m_Settings.m_Loaded.size(), 1u);
  EXPECT_STREQ(m_Store.GetLanguage(), m_Settings.m_Loaded[0].c_str());
}

TEST_F(SettingsTest, DialogsWithoutTheirWidgetsAreFilledWithoutHarm) {
  for (const char* file : {"ui/settings.ui", "ui/profile.ui", "ui/createprofile.ui", "ui/language.ui"}) {
    // The popup name is cut from the path: "ui/settings.ui" has 14 characters, and dropping three
    // at each end leaves the 8 of "settings". The files replace those from SetUp and must be
    // written before Init loads them.
    PopupFile(file, std::string(file).substr(3, std::string(file).size() - 6), Widget("unrelated"));
  }
  AddProfiles({"Ann"});
  m_Settings.Init();
  m_Settings.OpenSettings();
  m_Settings.ChangeUser();
  // There is no name field to read here, so no profile may be added and the count below stays 1.
  m_Settings.OnCreateProfileOk();
  m_Settings.OnNewProfile();
  m_Settings.FillLanguagePanel(Popup("language"), false, true);
  Tick();
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 1);
  EXPECT_TRUE(m_Settings.GetLanguageEntries().empty());
  // And with no popups at all.
  GameSettings bare;
  bare.FillSettingsPanel(nullptr, true);
  bare.FillProfilePanel(nullptr, true);
  bare.InitCreateProfilePanel(nullptr, true);
  bare.FillLanguagePanel(nullptr, true, true);
  bare.OnLanguageClicked(nullptr);
  bare.OnProfileEntryClicked(nullptr);
}

}  // namespace
