// The game's window handler: its user folder, and its graphics device made
// over the window or, when that fails, the player told and no device left.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demos/bms/app/win32_handler.h"
#include "engine/app/window_cursor.h"
#include "engine/platform/gpu/api.h"
#include "engine/platform/window/cursor.h"
#include "engine/render/graphics.h"
#include "engine/util/utf8.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"
#include "tools/cursorwrite/cursor_writer.h"

namespace {

// Message boxes are recorded, not shown: a shown one waits for a click.
class Handler : public KL3Win32Handler {
 public:
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override {
    messages.push_back(util::WideToUtf8(caption) + "|" + util::WideToUtf8(text));
  }
  std::vector<std::string> messages;
};

class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) m_Old = old, m_Had = true;
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~ScopedDataHome() {
    if (m_Had) setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }

 private:
  std::string m_Old;
  bool m_Had = false;
};

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(KL3Win32Handler, TheUserFolderIsTheCompanysThenTheGamesOrNoneWithTheMessage) {
  testutil::TempDir dir;
  dir.Write("blocked", "x");
  struct Case {
    std::string dataHome;
    std::string folder;
    size_t messages;
  };
  const Case cases[] = {
      {dir.Path(), dir.Path() + "/vendrel/brindlemoorsaga/", 0},
      // A file where the folder should be: no folder, and the player is told.
      {dir / "blocked", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome);
    ScopedDataHome home(c.dataHome);
    Handler handler;
    EXPECT_EQ(handler.GetSaveFolder(), c.folder);
    if (!c.folder.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.folder));
    }
    ASSERT_EQ(handler.messages.size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(handler.messages[0], "Savegame Error|Error creating savegame folder!");
    }
  }
}

TEST(KL3Win32Handler, TheGraphicsDeviceIsMadeOverTheWindowOrTheFailureIsShown) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  testutil::TempDir dir;
  ScopedDataHome home(dir.Path());
  struct Case {
    int32_t apiFaults;
    bool made;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.apiFaults);
    testutil::LogCapture log;
    Handler handler;
    ASSERT_TRUE(handler.InitWindow("kl3handlertest", "Handler test", 0, 0, 320, 200));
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
      EXPECT_EQ(handler.messages[0].rfind("Failed to init graphics. Exiting|Unable to initialize graphics.", 0), 0u);
    }
    Graphics::Shutdown();
  }
}

}  // namespace

TEST(KL3Win32Handler, ACursorFileLoadsOnceAndBecomesThePointersAFailedOneChangesNothing) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  testutil::TempDir dir;
  const std::vector<uint8_t> bytes = cursorwrite::StillCursor(16, 0xFF3060C0u, 2, 3);
  const std::string path = dir.Write("hand.cur", std::string(bytes.begin(), bytes.end()));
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
  for (size_t i = path.size() - 8; i < path.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  ASSERT_TRUE(handler.SetCursorFile(upper));
  EXPECT_EQ(platform::GetAppliedCursor(), first);
}

TEST(KL3Win32Handler, TheGeneratedSamplePointersLoadWithTheirLargeVariants) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  const std::string folder = std::string(KL3_DATA_DIR) + "/../cursors/";
  testutil::LogCapture log;
  WindowCursor cursors;
  cursors.Init(folder);
  // "point" has a picture only: no record while there are cursor files.
  EXPECT_EQ(cursors.Count(), 5u);
  EXPECT_EQ(cursors.Find("point"), nullptr);
  // The board's pointers.
  for (const char* name : {"pointer", "pointer_pan", "pointer_swap"}) {
    ASSERT_NE(cursors.Find(name), nullptr) << name;
    EXPECT_NE(cursors.Find(name)->m_Cursor, nullptr) << name;
  }
  ASSERT_NE(cursors.Find("busy"), nullptr);
  ASSERT_NE(cursors.Find("busy")->m_Cursor, nullptr);
  EXPECT_EQ(cursors.Find("busy")->m_Cursor->GetPath(), folder + "busy_xl.ani");
  EXPECT_EQ(cursors.Find("busy")->m_Cursor->StepCount(), 4u);
  ASSERT_NE(cursors.Find("arrow"), nullptr);
  ASSERT_NE(cursors.Find("arrow")->m_Cursor, nullptr);
  EXPECT_EQ(cursors.Find("arrow")->m_Cursor->GetPath(), folder + "arrow_xl.cur");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Cursor file"), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No cursor made"), 0);
}
