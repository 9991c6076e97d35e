// The engine's default states: the settings object, the main menu with its
// buttons bound to the settings, the achievements and the game links, and the
// credits that go back to the menu and the settings popup.
#include <gtest/gtest.h>

#include <string>

#include "app_support.h"
#include "engine/app/achievements.h"
#include "engine/app/game_settings.h"
#include "engine/gameflow/ui_state.h"

namespace {

using apptest::AppFixture;
using apptest::Calls;
using apptest::InOrder;

class CountingSettings : public GameSettings {
 public:
  explicit CountingSettings(Calls& calls) : m_Calls(calls) {}
  void Init() override { m_Calls.push_back("Settings::Init"); }
  void Open() override { m_Calls.push_back("Settings::Open"); }
  void ChangeUser() override { m_Calls.push_back("Settings::ChangeUser"); }
  void ConfirmQuit() override { m_Calls.push_back("Settings::ConfirmQuit"); }
  Calls& m_Calls;
};

class CountingAchievements : public Achievements {
 public:
  explicit CountingAchievements(Calls& calls) : m_Calls(calls) {}
  void OpenScreen() override { m_Calls.push_back("Achievements::OpenScreen"); }
  Calls& m_Calls;
};

class MenuApp : public apptest::TestApp {
 public:
  using TestApp::TestApp;
  GameSettings* CreateSettings() override { return m_WithSettings ? new CountingSettings(m_Log) : nullptr; }
  bool HasMainMenu() override { return m_HasMenu; }
  bool OnQuitPressed(int32_t a, int32_t b) override {
    m_Log.push_back("OnQuitPressed " + std::to_string(a) + " " + std::to_string(b));
    return m_QuitHandled;
  }
  void GiveAchievements() { m_Achievements = new CountingAchievements(m_Log); }

  Calls m_Log;
  bool m_WithSettings = true;
  bool m_HasMenu = true;
  bool m_QuitHandled = false;
};

class DefaultStatesTest : public AppFixture {
 protected:
  MenuApp& Make() {
    auto* app = new MenuApp(m_Window, m_Dir / "test.log", &m_Ports, m_Calls);
    m_App = app;
    return *app;
  }
  gameflow::UIState* State(const std::string& name) {
    return dynamic_cast<gameflow::UIState*>(m_GameFlow.FindState(name));
  }
};

TEST_F(DefaultStatesTest, TheMainMenuButtonsReachTheirTargets) {
  MenuApp& app = Make();
  app.GiveAchievements();
  app.CreateDefaultStates();
  gameflow::UIState* menu = State("MainMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetLayout(), "ui/main_menu.ui");
  EXPECT_EQ(menu->GetCamera(), app.GetCamera());
  EXPECT_EQ(app.m_Log, (Calls{"Settings::Init"}));

  struct Case {
    const char* widget;
    bool quitHandled;
    Calls log;    // the application's own calls
    Calls ports;  // the game flow's
  };
  const Case cases[] = {
      {"HIGHSCORE", false, {}, {"ShowPopup createprofile"}},
      {"SETTINGS", false, {"Settings::Open"}, {}},
      {"CHANGE_USER", false, {"Settings::ChangeUser"}, {}},
      {"QUIT_GAME", false, {"OnQuitPressed 3 4", "Settings::ConfirmQuit"}, {}},
      {"QUIT_GAME", true, {"OnQuitPressed 3 4"}, {}},
      {"ACHIEVEMENTS", false, {"Achievements::OpenScreen"}, {}},
      {"MORE_GAMES", false, {}, {"ShowGameLink more_games"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    app.m_Log.clear();
    m_Calls.clear();
    app.m_QuitHandled = c.quitHandled;
    EXPECT_TRUE(menu->PressWidget(c.widget, 3, 4));
    EXPECT_EQ(app.m_Log, c.log);
    EXPECT_EQ(m_Calls, c.ports);
  }
}

TEST_F(DefaultStatesTest, TheCreditsGoBackToTheMenuAndTheSettingsPopup) {
  MenuApp& app = Make();
  app.CreateDefaultStates();
  EXPECT_TRUE(InOrder(m_Calls, {"RegisterState MainMenu", "RegisterState credits", "LoadGameLinkPanels"}));
  gameflow::UIState* credits = State("credits");
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->GetLayout(), "scripts/credits.lua");
  m_Calls.clear();
  EXPECT_TRUE(credits->PressWidget("ReturnWidget", 0, 0));
  EXPECT_EQ(m_Calls, (Calls{"SwitchState MainMenu ''", "ShowPopup Settings"}));
}

TEST_F(DefaultStatesTest, MissingTargetsLeaveTheirButtonsInert) {
  // No settings object and no achievements: the settings button is not bound,
  // the others that need them do nothing; the quit still asks the game.
  MenuApp& app = Make();
  app.m_WithSettings = false;
  app.CreateDefaultStates();
  gameflow::UIState* menu = State("MainMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->HasWidgetCallback("SETTINGS"));
  for (const char* widget : {"CHANGE_USER", "ACHIEVEMENTS", "QUIT_GAME"}) menu->PressWidget(widget, 1, 2);
  EXPECT_EQ(app.m_Log, (Calls{"OnQuitPressed 1 2"}));

  // A game without the engine's menu, and a game flow that refuses every
  // state: only the credits are tried, and nothing is bound.
  Restart();
  m_GameFlow.m_States.clear();
  MenuApp& bare = Make();
  bare.m_HasMenu = false;
  m_GameFlow.m_RefuseStates = true;
  bare.CreateDefaultStates();
  EXPECT_EQ(m_Calls, (Calls{"CreateFontTextBuffer", "RegisterState credits", "LoadGameLinkPanels"}));
  EXPECT_EQ(m_GameFlow.FindState("credits"), nullptr);
}

}  // namespace
