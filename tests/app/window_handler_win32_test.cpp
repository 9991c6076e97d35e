// The desktop window handler's own parts: the user folder, the graphics device
// made over the window or, when that fails, the player told and no device
// left, and the cursor files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/window_handler_win32.h"
#include "engine/platform/gpu/api.h"
#include "engine/platform/window/cursor.h"
#include "engine/render/graphics.h"
#include "engine/util/utf8.h"
#include "tests/util/log_capture.h"
#include "tests/util/scoped_env.h"
#include "tests/util/temp_dir.h"
#include "tools/cursorwrite/cursor_writer.h"

namespace {

// Message boxes are recorded, not shown: a shown one waits for a click.
class Handler : public WindowHandlerWin32 {
 public:
  // This name becomes the last part of the save folder, so the expected path below ends in
  // vendrel/handlertest/.
  Handler() { SetName("handlertest"); }
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override {
    messages.push_back(util::WideToUtf8(caption) + "|" + util::WideToUtf8(text));
  }
  std::vector<std::string> messages;
};

// An unset DISPLAY and an empty one both count as no display; the tests that need a window or a
// pointer then skip rather than fail.
bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(WindowHandlerWin32, TheUserFolderIsTheCompanysThenTheGamesOrNoneWithTheMessage) {
  testutil::TempDir dir;
  // A plain file stands where the second case's data home points, so no folder can be created
  // beneath it.
  dir.Write("blocked", "x");
  struct Case {
    std::string dataHome;
    std::string folder;
    size_t messages;
  };
  const Case cases[] = {
      {dir.Path(), dir.Path() + "/vendrel/handlertest/", 0},
      // A file where the folder should be: no folder, and the player is told.
      {dir / "blocked", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome);
    // The variable is set before the handler exists and lasts for one pass, so each case looks
    // under its own data home.
    testutil::ScopedEnv home("XDG_DATA_HOME", c.dataHome);
    Handler handler;
    EXPECT_EQ(handler.GetSaveFolder(), c.folder);
    if (!c.folder.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.folder));
    }
    // Asserted, not expected: with no message recorded, the index below would read past the end of
    // the vector.
    ASSERT_EQ(handler.messages.size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(handler.messages[0], "Savegame Error|Error creating savegame folder!");
    }
  }
}

TEST(WindowHandlerWin32, TheGraphicsDeviceIsMadeOverTheWindowOrTheFailureIsShown) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  testutil::TempDir dir;
  testutil::ScopedEnv home("XDG_DATA_HOME", dir.Path());
  struct Case {
    int32_t apiFaults;
    bool made;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.apiFaults);
    testutil::LogCapture log;
    Handler handler;
    ASSERT_TRUE(handler.InitWindow("kl3handlertest", "Handler test", 0, 0, 320, 200));
    // The fault is armed only after the window is open, so it strikes InitGraphics alone, and it
    // is cleared right after so that nothing later inherits it.
    gpu::TestFaults().apiCreate = c.apiFaults;
    EXPECT_EQ(handler.InitGraphics(), c.made);
    gpu::TestFaults() = gpu::Faults();
    EXPECT_EQ(Graphics::Instance() != nullptr, c.made);
    EXPECT_EQ(log.Count(util::MSG_INIT, "DirectX9 initialized successfully!"), c.made ? 1 : 0);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Failed to initialize graphics system"), c.made ? 0 : 1);
    if (c.made) {
      EXPECT_EQ(log.Count(util::MSG_INIT, "Init successful with size 320 x 200 windowed!"), 1);
      EXPECT_TRUE(handler.messages.empty());
      // Ending the window leaves a device with nothing to draw into, quietly.
      EXPECT_TRUE(handler.OnSuspend());
      EXPECT_FALSE(Graphics::Instance()->BeginScene());
      EXPECT_EQ(log.Count(util::MSG_WARNING, "cannot be made current"), 0);
    } else {
      ASSERT_EQ(handler.messages.size(), 1u);
      // Searching back from position 0 can match only at the start, so this checks a prefix and
      // leaves the rest of the message free.
      EXPECT_EQ(handler.messages[0].rfind("Failed to init graphics. Exiting|Unable to initialize graphics.", 0), 0u);
    }
    // The device is reached through a global instance. Without this call the first case's device
    // could still be there when the second expects none.
    Graphics::Shutdown();
  }
}

}  // namespace

TEST(WindowHandlerWin32, ACursorFileLoadsOnceAndBecomesThePointersAFailedOneChangesNothing) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  testutil::TempDir dir;
  const std::vector<uint8_t> bytes = cursorwrite::StillCursor(16, 0xFF3060C0u, 2, 3);
  const std::string path = dir.Write("hand.cur", std::string(bytes.begin(), bytes.end()));
  // Only the first 30 bytes are written, giving a file that exists but ends too early, unlike
  // missing.cur, which is never written.
  dir.Write("broken.cur", std::string(bytes.begin(), bytes.begin() + 30));
  Handler handler;
  ASSERT_TRUE(handler.SetCursorFile(path));
  platform::HardwareCursor* first = platform::GetAppliedCursor();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPath(), path);

  testutil::LogCapture log;
  EXPECT_FALSE(handler.SetCursorFile(dir / "broken.cur"));
  EXPECT_FALSE(handler.SetCursorFile(dir / "missing.cur"));
  EXPECT_EQ(platform::GetAppliedCursor(), first);
  EXPECT_GE(log.Count(util::MSG_BADDATA, "refused"), 1);

  // The same path in other letters reuses the cursor already made.
  platform::ApplyCursor(nullptr);
  std::string upper = path;
  // The name hand.cur has 8 characters, so only that part is raised and the folder stays as it
  // was. The pointer was cleared just before, so the match below must come from this second
  // SetCursorFile.
  for (size_t i = path.size() - 8; i < path.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  ASSERT_TRUE(handler.SetCursorFile(upper));
  EXPECT_EQ(platform::GetAppliedCursor(), first);
}
