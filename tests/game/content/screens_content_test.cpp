// The game's first screens on the packed sample content: the menu state
// enters with its panel shown and its three buttons to walk, its first
// button opens the hero select while there is no traveller, the world map's
// pause button opens the settings and its back button returns to it; the backdrop
// screen shows the test scene beside its panel, and that screen's back
// button returns to the menu. The menu's
// second button asks its question in the sample yes/no popup, animated in
// and out by the sample animations, and yes leads to the backdrop screen.

#include <gtest/gtest.h>

#include "demos/bms/app/main_menu.h"
#include "demos/bms/app/map_state.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/menus/character_select_ui.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "demos/bms/menus/screens.h"
#include "engine/background/bg_state_scene.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/gameflow/game_flow_support.h"

namespace {

class ScreensContentTest : public gametest::ContentSceneTest, public flowtest::FlowFixture {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    // The map reads the levels and their regions as the game has them loaded.
    KL3LevelData::Instance().LoadData();
    KL3MapRegionData::Instance().LoadData();
    Begin();
    host.m_HasApp = false;  // no camera to draw through here
    gameflow::StateScene::SetFactory(&background::BGStateScene::Create);
  }
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    End();
    gameflow::StateScene::SetFactory(nullptr);
    ui::UIManager::Instance().RemoveAllPanels();
    KL3LevelData::Instance().GetRecords().Clear();
    KL3MapRegionData::Instance().GetRecords().Clear();
    ContentSceneTest::TearDown();
  }
  // Screens change behind a transition of about a second.
  bool FramesUntil(const std::string& state) {
    for (int i = 0; i < 40 && Manager().GetCurrentStateName() != state; ++i) Frame(0.05f);
    return Manager().GetCurrentStateName() == state;
  }
  // The screens, as the application registers them once loading ends, and the menu entered.
  static bool StartScreens() {
    if (!Manager().AddTransitionState("menu", new KL3MainMenuState(nullptr))) return false;
    Manager().AddTransitionState(KL3BackdropState::kName, new KL3BackdropState(nullptr));
    Manager().AddTransitionState(KL3MapState::kName, new KL3MapState(nullptr));
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    Manager().JumpToState("menu");
    return true;
  }
  static gameflow::UIState* Current() { return dynamic_cast<gameflow::UIState*>(Manager().GetCurrentState()); }
};

TEST_F(ScreensContentTest, TheMenuLeadsToTheMapAndTheBackdropScreenAndBack) {
  ASSERT_TRUE(StartScreens());
  gameflow::UIState* menu = Current();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetName(), "menu");
  ASSERT_EQ(menu->m_Panels.size(), 1u);
  EXPECT_TRUE(menu->m_Panels[0]->IsVisible());
  ASSERT_EQ(menu->m_NavButtons.size(), 3u);
  EXPECT_EQ(menu->m_NavButtons[2]->GetName(), "exit_btn");
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Entering game state menu"), 1);

  // No traveller yet: play asks for a hero and the menu stays.
  ASSERT_TRUE(menu->GetWidget("play")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(dynamic_cast<KL3MainMenuState*>(menu)->GetCharacterSelect()->GetShowCount(), 1);
  Frame(0.05f);
  EXPECT_EQ(Manager().GetCurrentStateName(), "menu");
  Manager().GoToState("fade", KL3MapState::kName, "", nullptr, nullptr);
  EXPECT_TRUE(FramesUntil("map"));
  auto* map = dynamic_cast<KL3MapState*>(Current());
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->GetMap(), nullptr);
  EXPECT_EQ(map->GetMap()->GetWaypoints().Count(), 14);
  ASSERT_EQ(map->m_Panels.size(), 1u);
  EXPECT_TRUE(map->m_Panels[0]->IsVisible());
  EXPECT_FALSE(menu->m_Panels[0]->IsVisible());
  // The map's pause button opens the settings over the map; its back button returns to the menu.
  ASSERT_TRUE(map->GetWidget("pause_btn")->FireEvent(ui::eWidgetEvent::LmbRelease));
  ASSERT_NE(map->GetSettings(), nullptr);
  EXPECT_TRUE(map->GetSettings()->IsShown());
  Frame(0.05f);
  EXPECT_EQ(Manager().GetCurrentStateName(), "map");
  map->GetSettings()->Close();
  ASSERT_TRUE(map->GetWidget("BackMenu")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_TRUE(FramesUntil("menu"));
  EXPECT_FALSE(map->m_Panels[0]->IsVisible());

  Manager().GoToState("fade", KL3BackdropState::kName, "", nullptr, nullptr);
  EXPECT_TRUE(FramesUntil("bgtest"));
  gameflow::UIState* backdrop = Current();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->GetName(), "bgtest");
  EXPECT_FALSE(menu->m_Panels[0]->IsVisible());
  ASSERT_EQ(backdrop->m_Panels.size(), 1u);
  EXPECT_TRUE(backdrop->m_Panels[0]->IsVisible());
  // The scene beside the panel came with its tile grid.
  auto* scene = dynamic_cast<background::BGStateScene*>(backdrop->GetScene());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetScene().GetColumns(), 3);
  EXPECT_EQ(scene->GetScene().GetRows(), 3);

  ASSERT_TRUE(backdrop->GetWidget("BACK")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_TRUE(FramesUntil("menu"));
  EXPECT_EQ(Manager().GetCurrentStateName(), "menu");
  EXPECT_EQ(Manager().m_PreviousState, backdrop);
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
  EXPECT_TRUE(log.At(util::MSG_FATAL).empty());
}

TEST_F(ScreensContentTest, TheMenusQuestionOpensOverItAndYesWalksOnBehindACircle) {
  ASSERT_TRUE(StartScreens());
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopupAnimations& animations = gameflow::UIPopupAnimations::Instance();
  ASSERT_TRUE(animations.LoadFile("infos/popup_anim.lua"));
  // The sample's two animations and their aliases.
  EXPECT_EQ(animations.Resolve("StartAnimations"), "DropIn");
  EXPECT_EQ(animations.Resolve("EndAnimations"), "SlideOut");

  KL3AskMenuQuestion(u"Take the long way to the lantern square?");
  popups.Tick(0.05f);
  gameflow::UIPopup* question = popups.FindPopup("yesno", false, false);
  ASSERT_NE(question, nullptr);
  ASSERT_NE(question->m_Root, nullptr);
  EXPECT_TRUE(question->m_Root->IsVisible());
  EXPECT_TRUE(question->m_Root->HasActiveMover());  // dropping in
  EXPECT_EQ(ui::UIManager::Instance().GetTopPanel(true), question->m_Root);
  for (int i = 0; i < 20; ++i) ui::UIManager::Instance().Tick(0.05f);
  EXPECT_FALSE(question->m_Root->HasMovers());

  ASSERT_TRUE(question->GetWidget("YesWidget")->FireEvent(ui::eWidgetEvent::LmbRelease));
  popups.Tick(0.05f);
  EXPECT_TRUE(question->m_Root->HasActiveMover());  // sliding out
  EXPECT_TRUE(Manager().m_Transitions.IsRunning());
  EXPECT_TRUE(FramesUntil("bgtest"));
  for (int i = 0; i < 20; ++i) ui::UIManager::Instance().Tick(0.05f);
  EXPECT_FALSE(question->m_Root->IsVisible());

  // The prompt's file is lower-case; the popup is still called "Prompt".
  ASSERT_NE(popups.StartPrompt(u"Note", u"Lanterns", u"OK", {}, true, true, true), nullptr);
  EXPECT_EQ(popups.FindPopup("Prompt", false, false)->m_Name, "Prompt");
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
}

}  // namespace
