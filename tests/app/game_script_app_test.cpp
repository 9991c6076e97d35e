// The script API on the application's behalf: a language switch reaches the
// UI and the audio; the file dialogs of a full-screen program show in a
// window when a window of the reference size fits (else with a prompt, over
// the full screen) and the program goes back to full screen afterwards,
// confirmed or not.
#include <gtest/gtest.h>

#include <string>

#include "app_support.h"
#include "engine/app/game_script.h"
#include "tests/util/fake_chooser.h"

namespace {

using apptest::AppFixture;
using apptest::InOrder;
using testutil::FakeChooser;

class GameScriptDialogTest : public AppFixture {
 protected:
  void Screen(bool fullscreen, uint32_t sw, uint32_t sh) {
    m_Window->m_Fullscreen = fullscreen;
    m_Window->m_WindowWidth = 1600;
    m_Window->m_WindowHeight = 900;
    m_Window->m_ReferenceWidth = 1366;
    m_Window->m_ReferenceHeight = 768;
    m_Window->m_DesktopWidth = sw;
    m_Window->m_DesktopHeight = sh;
    m_Window->m_FrameWidth = 16;
    m_Window->m_FrameHeight = 38;
    App().CreateScriptAPI();
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : m_Calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(GameScriptDialogTest, AFullScreenProgramShowsTheDialogInAWindowAndReturns) {
  struct Case {
    const char* name;
    bool fullscreen;
    uint32_t sw, sh;
    int chooserCode;
    const char* result;
    int windowed, prompts, returns;
  };
  const Case cases[] = {
      {"windowed", false, 1920, 1080, 0, "/levels/a.lvl", 0, 0, 0},
      {"full screen", true, 1920, 1080, 0, "/levels/a.lvl", 1, 0, 1},
      {"full screen, cancelled", true, 1920, 1080, 1, "", 1, 0, 1},
      // 1366 + 16 > 1380: no window fits, the dialog opens over the full screen.
      {"no window fits", true, 1380, 1024, 0, "/levels/a.lvl", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Screen(c.fullscreen, c.sw, c.sh);
    FakeChooser chooser(m_Dir, "/levels/a.lvl", c.chooserCode);
    EXPECT_EQ(GameScript::Instance()->OpenFileDialog("", "", "", ""), c.result);
    EXPECT_EQ(chooser.Arguments(), (std::vector<std::string>{"--file-selection", "--title=Load Level", "--filename=./",
                                                             "--file-filter=All Files (*.*) | *"}));
    EXPECT_EQ(Count("Window::SetWindowedSize 1600x900"), c.windowed);
    EXPECT_EQ(Count("StartPrompt 'RESOLUTION_TOO_SMALL' RESOLUTION_TOO_SMALL_TXT OK_TXT"), c.prompts);
    EXPECT_EQ(Count("Window::SetFullscreenSize 1600x900"), c.returns);
    if (c.windowed && c.returns) {
      EXPECT_TRUE(InOrder(m_Calls, {"Window::SetWindowedSize 1600x900", "Window::SetFullscreenSize 1600x900"}));
    }
  }
}

TEST_F(GameScriptDialogTest, TheSaveDialogTakesEveryArgumentGiven) {
  Screen(false, 1920, 1080);
  FakeChooser chooser(m_Dir, "/levels/new", 0);
  EXPECT_EQ(GameScript::Instance()->SaveFileDialog("lvl", "Save Map", "maps", "Maps|*.lvl"), "/levels/new.lvl");
  EXPECT_EQ(chooser.Arguments(), (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                                           "--title=Save Map", "--filename=maps/",
                                                           "--file-filter=Maps | *.lvl"}));
}

TEST_F(GameScriptDialogTest, ALanguageSwitchReachesTheUIAndTheAudio) {
  Screen(false, 1920, 1080);
  m_Calls.clear();
  GameScript::Instance()->SetLanguage("german");
  EXPECT_EQ(m_Calls, (apptest::Calls{"SetUILanguage german"}));
  EXPECT_EQ(m_Audio.m_LanguageChanges, 1);
  EXPECT_EQ(GameScript::GetCurrentBaseLanguage(), "german");
  GameScript::Instance()->SetLanguage("english");
  EXPECT_EQ(m_UI.m_UILanguage, "english");
}

}  // namespace
