// The game's window handler: the desktop handler under the game's names, so
// its user folder is the company's and in it the game's; and the game's sample
// pointers as the cursor manager finds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "demos/bms/app/win32_handler.h"
#include "engine/app/window_cursor.h"
#include "engine/platform/window/cursor.h"
#include "tests/util/log_capture.h"
#include "tests/util/scoped_env.h"
#include "tests/util/temp_dir.h"

namespace {

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(KL3Win32Handler, TheUserFolderIsTheCompanysThenTheGames) {
  testutil::TempDir dir;
  testutil::ScopedEnv home("XDG_DATA_HOME", dir.Path());
  KL3Win32Handler handler;
  EXPECT_EQ(handler.GetSaveFolder(), dir.Path() + "/vendrel/brindlemoorsaga/");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/vendrel/brindlemoorsaga/"));
}

}  // namespace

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
