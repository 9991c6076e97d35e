// The side menu on the world map's panel and on the in-level display, over
// the packed screens: closed after Init with only its toggle and back buttons
// showing, back to the main menu from the map and to the map from a level
// (after a yes to its question, counting the level's failed attempt), its sound and music switches, and
// how to play opening the main menu's help at page 1, and each side menu's
// shop opening the store screen it owns.
#include <gtest/gtest.h>

#include <string>

#include "demos/bms/app/main_menu.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/menus/how_to_play_ui.h"
#include "demos/bms/store/store_ui.h"
#include "demos/bms/ui/side_menu.h"
#include "engine/ui/ui_manager.h"
#include "tests/game/level/pause_fixture.h"

namespace {

class SideMenuTest : public kl3test::LevelMenuTest {
 protected:
  void SetUp() override {
    LevelMenuTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/howtoplay_sprites.lua", true));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/store_sprites.lua", true));
  }
  gameflow::UIState* MakeMenu() override { return new KL3MainMenuState(nullptr); }

  // The world map's panel, with the main menu entered once (its settings own the help) and the map current.
  ui::UIWidget* MapPanel() {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.JumpToState("menu");
    flow.JumpToState("map");
    ui::UIManager& ui = ui::UIManager::Instance();
    ui::UIWidget* panel = ui.FindPanel("map_ui");
    return panel ? panel : ui.AddPanel("ui/map_ui.ui");
  }
  static bool Visible(ui::UIWidget* root, const char* name) {
    ui::UIWidget* widget = root->FindChild(name);
    return widget && widget->IsVisible();
  }
  static bool Press(ui::UIWidget* root, const char* name) {
    ui::UIWidget* widget = root->FindChild(name);
    const bool fired = widget && widget->FireEvent(ui::eWidgetEvent::LmbRelease);
    kl3test::SettlePopups();
    return fired;
  }
  static constexpr const char* kStrip[] = {"SoundSwitch", "MusicSwitch", "HowToPlay", "submenu_bg", "PauseBG"};
};

TEST_F(SideMenuTest, OnTheMapItStartsClosedOpensByItsToggleAndBackLeadsToTheMainMenu) {
  ui::UIWidget* root = MapPanel();
  ASSERT_NE(root, nullptr);
  KL3SideMenu menu;
  menu.Init(root, "menu");
  EXPECT_FALSE(menu.IsOpen());
  for (const char* name : kStrip) EXPECT_FALSE(Visible(root, name)) << name;
  EXPECT_TRUE(Visible(root, "BackMenu"));
  EXPECT_TRUE(Visible(root, "closebutton"));

  ASSERT_TRUE(Press(root, "closebutton"));
  EXPECT_TRUE(menu.IsOpen());
  for (const char* name : kStrip) EXPECT_TRUE(Visible(root, name)) << name;
  ASSERT_TRUE(Press(root, "closebutton"));
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_FALSE(Visible(root, "SoundSwitch"));
  EXPECT_TRUE(Visible(root, "BackMenu")) << "never hidden";

  ASSERT_TRUE(Press(root, "BackMenu"));
  EXPECT_EQ(TransitionTarget(), "menu");
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 0) << "no level was left";
}

TEST_F(SideMenuTest, InALevelBackAsksFirstAndOnlyYesLeadsToTheMapAndCountsAFailedAttempt) {
  Play();
  m_Display->Tick(kl3test::kFrame);  // the display makes its side menu on its first frame
  KL3SideMenu* menu = m_Display->GetSideMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetBackState(), "map");
  EXPECT_FALSE(menu->IsOpen());
  ASSERT_TRUE(PressOnDisplay("BackMenu"));
  EXPECT_EQ(TransitionTarget(), "") << "asked first";
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 0);
  ASSERT_NE(Shown("YesNo"), nullptr);
  ASSERT_TRUE(LevelMenuTest::Press("YesNo", "NoWidget"));
  EXPECT_EQ(TransitionTarget(), "");
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 0);

  ASSERT_TRUE(PressOnDisplay("BackMenu"));
  ASSERT_TRUE(AnswerYes("exit_confirm_txt"));
  EXPECT_EQ(TransitionTarget(), "map");
  EXPECT_EQ(LevelOne().GetState(), 1);
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 1);
}

TEST_F(SideMenuTest, ItsSwitchesMoveTheVolumesAndHowToPlayOpensTheHelpAtPageOne) {
  m_Store->SetSoundVolume(60.0f);
  m_Store->SetMusicVolume(0.0f);
  ui::UIWidget* root = MapPanel();
  ASSERT_NE(root, nullptr);
  KL3SideMenu menu;
  menu.Init(root, "menu");
  ASSERT_TRUE(Press(root, "closebutton"));
  EXPECT_FALSE(Checked(root->FindChild("SoundSwitch")));
  EXPECT_TRUE(Checked(root->FindChild("MusicSwitch"))) << "music at 0 shows muted";

  ASSERT_TRUE(Flip(root->FindChild("SoundSwitch")));
  EXPECT_TRUE(Checked(root->FindChild("SoundSwitch")));
  EXPECT_EQ(m_Store->GetSoundVolume(), 0.0f);
  EXPECT_EQ(m_Audio.GetSoundVolume(), 0.0f);
  ASSERT_TRUE(Flip(root->FindChild("MusicSwitch")));
  EXPECT_FALSE(Checked(root->FindChild("MusicSwitch")));
  EXPECT_EQ(m_Store->GetMusicVolume(), 100.0f);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 100.0f);

  KL3HowToPlayUI* help = KL3Utils::GetHowToPlayUI();
  ASSERT_NE(help, nullptr) << "the main menu's settings made it";
  help->Show(3, true);
  help->Close();
  ASSERT_TRUE(Press(root, "HowToPlay"));
  EXPECT_TRUE(help->IsShown());
  EXPECT_EQ(help->GetPage(), 1);
  EXPECT_TRUE(help->GetNextButton()->IsVisible());
  EXPECT_FALSE(help->GetPreviousButton()->IsVisible());
}

TEST_F(SideMenuTest, EachSideMenusShopOpensTheStoreItOwns) {
  ui::UIWidget* root = MapPanel();
  ASSERT_NE(root, nullptr);
  KL3SideMenu onMap;
  onMap.Init(root, "menu");
  ASSERT_NE(onMap.GetStoreUI(), nullptr);
  ASSERT_TRUE(Press(root, "Shop"));
  EXPECT_TRUE(onMap.GetStoreUI()->IsShown());
  onMap.GetStoreUI()->Close();
  kl3test::SettlePopups();

  gameflow::GameFlowManager::Instance().JumpToState(KL3GameState::kName);
  Play();
  m_Display->Tick(kl3test::kFrame);
  KL3SideMenu* inLevel = m_Display->GetSideMenu();
  ASSERT_NE(inLevel, nullptr);
  EXPECT_EQ(KL3Utils::GetStoreUI(), inLevel->GetStoreUI()) << "the current state's store";
  EXPECT_NE(inLevel->GetStoreUI(), onMap.GetStoreUI());
  ASSERT_TRUE(PressOnDisplay("Shop"));
  EXPECT_TRUE(inLevel->GetStoreUI()->IsShown());
}

}  // namespace
