// The script API on the application's behalf: a language switch reaches the
// UI and the audio; the file dialogs of a full-screen program show in a
// window when a window of the reference size fits (else with a prompt, over
// the full screen) and the program goes back to full screen afterwards,
// confirmed or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app_support.h"
#include "engine/app/game_script.h"
#include "engine/editor/base/editor_file_dialog.h"
#include "tests/util/fake_chooser.h"

namespace {

using apptest::AppFixture;
using apptest::InOrder;
using testutil::FakeChooser;

// The tests call GameScript against a test window, UI and audio, and compare the calls logged in
// m_Calls, the path answered and the arguments handed to the file chooser. Screen comes first in
// each dialog or language check, as it sets the window sizes and then creates the script API that
// GameScript::Instance() is used through.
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
  // The path answered at once; empty when no answer came.
  static std::string Ask(bool save, const std::string& extension, const std::string& title, const std::string& folder,
                         const std::string& filter) {
    // The callback holds a reference to this local, so it must run before Ask returns. The test of
    // the engine's own dialog gets its answers later and therefore collects them in a vector of
    // its own.
    std::string answer;
    const auto take = [&answer](const std::string& path) { answer = path; };
    if (save) {
      GameScript::Instance()->SaveFileDialog(extension, title, folder, filter, take);
    } else {
      GameScript::Instance()->OpenFileDialog(extension, title, folder, filter, take);
    }
    return answer;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 matches only at the start, so a prefix also counts calls logged with
    // further arguments.
    for (const std::string& c : m_Calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// Whether a window fits is judged by the reference size plus the frame: 1366 + 16 = 1382 by 768 +
// 38 = 806 fits 1920x1080. The window then takes 1600x900, not the reference size. Without room a
// prompt replaces the switch, but the return to full screen still happens once.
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
    EXPECT_EQ(Ask(false, "", "", "", ""), c.result);
    // The empty arguments are replaced by defaults: a title, "./" as the folder and a filter for
    // all files.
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

// The chosen "/levels/new" gains ".lvl", the folder gains a closing slash, and the filter gets
// spaces around its bar.
TEST_F(GameScriptDialogTest, TheSaveDialogTakesEveryArgumentGiven) {
  Screen(false, 1920, 1080);
  FakeChooser chooser(m_Dir, "/levels/new", 0);
  EXPECT_EQ(Ask(true, "lvl", "Save Map", "maps", "Maps|*.lvl"), "/levels/new.lvl");
  EXPECT_EQ(chooser.Arguments(), (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                                           "--title=Save Map", "--filename=maps/",
                                                           "--file-filter=Maps | *.lvl"}));
}

TEST_F(GameScriptDialogTest, WithoutADesktopChooserTheEnginesOwnDialogAnswersOnceConfirmed) {
  // No chooser anywhere on PATH, as on a fresh machine; the program is full screen.
  struct RestorePath {
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Runs after a failed ASSERT too, so later tests in the same process get their PATH back.
    ~RestorePath() { setenv("PATH", saved.c_str(), 1); }
  } restore;
  std::filesystem::create_directories(m_Dir / "bin");
  std::filesystem::create_directories(m_Dir / "maps");
  m_Dir.Write("maps/old.lvl", "x");
  // The new bin folder is empty, so a search along PATH finds no chooser.
  setenv("PATH", (m_Dir / "bin").c_str(), 1);
  Screen(true, 1920, 1080);
  GameScript& script = *GameScript::Instance();
  const std::string maps = std::filesystem::absolute(m_Dir / "maps").lexically_normal().string();
  std::vector<std::string> answers;
  const auto take = [&answers](const std::string& chosen) { answers.push_back(chosen); };
  // Looks the field up afresh each time, because accepting closes the dialog and the next request
  // opens another. It may be called only while a dialog is open.
  const auto name = [&script]() {
    return script.GetFileDialog()->GetPanel()->FindChildByName("DIALOG_NAME");
  };

  script.SaveFileDialog("lvl", "Save Map", "maps", "", take);
  ASSERT_NE(script.GetFileDialog(), nullptr);
  EXPECT_EQ(script.GetFileDialog()->GetFolder(), maps);
  EXPECT_EQ(script.GetFileDialog()->m_Entries, (std::vector<std::string>{"../", "old.lvl"}));
  EXPECT_TRUE(answers.empty()) << "nothing before it is confirmed";
  ASSERT_NE(name(), nullptr);
  name()->SetText("new");
  script.GetFileDialog()->Accept();
  EXPECT_EQ(script.GetFileDialog(), nullptr);
  EXPECT_EQ(answers, (std::vector<std::string>{maps + "/new.lvl"})) << "the extension is added";

  // Opening needs an existing file; Cancel answers nothing.
  script.OpenFileDialog("", "", "maps", "", take);
  ASSERT_NE(script.GetFileDialog(), nullptr);
  name()->SetText("missing.lvl");
  script.GetFileDialog()->Accept();
  ASSERT_NE(script.GetFileDialog(), nullptr) << "no such file: the dialog stays";
  name()->SetText("old.lvl");
  script.GetFileDialog()->Accept();
  script.OpenFileDialog("", "", "maps", "", take);
  // Cancel must add no answer: the list below still holds just the two accepted paths.
  script.GetFileDialog()->Cancel();
  EXPECT_EQ(script.GetFileDialog(), nullptr);
  EXPECT_EQ(answers, (std::vector<std::string>{maps + "/new.lvl", maps + "/old.lvl"}));
  // The desktop has room for a window here, so a count of 0 means the switch is left out for this
  // dialog, not that the window failed to fit.
  EXPECT_EQ(Count("Window::SetWindowedSize"), 0) << "the engine's dialog shows in the full-screen window";
}

TEST_F(GameScriptDialogTest, ALanguageSwitchReachesTheUIAndTheAudio) {
  Screen(false, 1920, 1080);
  // Drops the calls logged during set-up, so the exact comparison below sees only those made by
  // SetLanguage.
  m_Calls.clear();
  GameScript::Instance()->SetLanguage("german");
  EXPECT_EQ(m_Calls, (apptest::Calls{"SetUILanguage german"}));
  EXPECT_EQ(m_Audio.m_LanguageChanges, 1);
  EXPECT_EQ(GameScript::GetCurrentBaseLanguage(), "german");
  GameScript::Instance()->SetLanguage("english");
  EXPECT_EQ(m_UI.m_UILanguage, "english");
}

}  // namespace
