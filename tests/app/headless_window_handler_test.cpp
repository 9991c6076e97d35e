// Running without a window: frame pacing, a close request, and the user folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_support.h"
#include "engine/app/headless_window_handler.h"

namespace {

using apptest::Calls;

class HeadlessTest : public ::testing::Test {
 public:
  // The application is built around the window and the recording services, and the window then
  // gets the application back as its callbacks. m_Calls is declared before the services, which
  // keep a reference to it.
  HeadlessTest() : m_Services(m_Calls), m_Window(new HeadlessWindowHandler()) {
    m_App = new apptest::TestApp(m_Window, m_Dir / "test.log", &m_Services, m_Calls);
    m_Window->SetAppCallbacks(m_App);
  }
  ~HeadlessTest() override {
    // This also ends the window. The logger is closed afterwards because its file lies in m_Dir,
    // which is removed once this body is done.
    delete m_App;
    util::Logger::Instance().Close();
  }

  testutil::TempDir m_Dir;
  Calls m_Calls;
  apptest::RecordingServices m_Services;
  HeadlessWindowHandler* m_Window;  // owned by the application
  apptest::TestApp* m_App;
};

TEST_F(HeadlessTest, EndFrameSleepsLongOnlyWithoutFocusWhenTheAppPauses) {
  struct Case {
    bool focus;
    bool pauses;
    bool paused;
  };
  m_Window->m_ActiveSleepMs = 0;
  // With 0 and 40 milliseconds, the measured time tells which of the two sleeps was taken.
  m_Window->m_InactiveSleepMs = 40;
  // The middle case matters most: without focus the window still takes the short sleep, because
  // the application does not pause.
  for (const Case c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.focus) + std::to_string(c.pauses));
    m_Window->m_HasFocus = c.focus;
    m_App->m_PausesWhenInactive = c.pauses;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_Window->EndFrame());
    const auto slept = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(m_Window->m_PausedWhileInactive, c.paused);
    if (c.paused) {
      EXPECT_GE(slept, std::chrono::milliseconds(40));
    } else {
      EXPECT_LT(slept, std::chrono::milliseconds(40));
    }
  }
}

TEST_F(HeadlessTest, ACloseRequestEndsTheWindowAtTheNextFrame) {
  ASSERT_TRUE(m_Window->InitWindow("kl3", "Title", 0, 0, 1366, 768));
  EXPECT_TRUE(m_Window->m_HasFocus);
  EXPECT_TRUE(m_App->Tick());
  // The request is static and not bound to one handler, which is why it has to be cleared once a
  // tick has seen it.
  HeadlessWindowHandler::RequestClose();
  EXPECT_FALSE(m_App->Tick());
  EXPECT_TRUE(m_App->IsQuitRequested());
  // The request is used up: a new handler does not see it.
  HeadlessWindowHandler other;
  other.Tick(0.0f);
  EXPECT_FALSE(other.m_QuitRequested);
}

TEST_F(HeadlessTest, TheSaveFolderIsMadeUnderTheUsersDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The text is copied, since setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", m_Dir.Path().c_str(), 1);
  m_Window->SetName("somegame");
  const std::string folder = m_Window->GetSaveFolder();
  EXPECT_EQ(folder, m_Dir.Path() + "/vendrel/somegame/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // A file where the folder should be: no folder, and the answer says so.
  m_Dir.Write("blocked", "x");
  setenv("XDG_DATA_HOME", (m_Dir / "blocked").c_str(), 1);
  EXPECT_EQ(m_Window->GetSaveFolder(), "");
  // The environment belongs to the whole process. A variable that was not set before is removed
  // again and not left behind empty.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
