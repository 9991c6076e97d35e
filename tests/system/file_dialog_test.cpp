// The file dialogs start the desktop's chooser found on PATH with one argument
// per option, read the chosen path from its output, and count a failing or
// missing chooser as a cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/system/file_dialog.h"
#include "tests/util/fake_chooser.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

using testutil::FakeChooser;

TEST(FileDialog, HandsTheChooserOneArgumentPerOptionAndReturnsTheChosenPath) {
  struct Case {
    const char* name;
    platform::FileDialogRequest request;
    std::string answer;
    std::vector<std::string> args;
    std::string result;
  };
  const Case cases[] = {
      {"open",
       {false, "Load Level", "levels", "Levels|*.lvl *.txt", ""},
       "/home/dev/levels/one.lvl",
       {"--file-selection", "--title=Load Level", "--filename=levels/", "--file-filter=Levels | *.lvl *.txt"},
       "/home/dev/levels/one.lvl"},
      // A name typed without an extension gets the default one; the title
      // stays a value even when it looks like an option.
      {"save",
       {true, "--help", "", "", "lvl"},
       "/tmp/new level",
       {"--file-selection", "--save", "--confirm-overwrite", "--title=--help", "--filename=./"},
       "/tmp/new level.lvl"},
      {"save keeps an extension", {true, "Save Level", "./", "", "lvl"}, "/tmp/x.txt",
       {"--file-selection", "--save", "--confirm-overwrite", "--title=Save Level", "--filename=./"}, "/tmp/x.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    FakeChooser chooser(dir, c.answer, 0);
    EXPECT_EQ(platform::ShowFileDialog(c.request), c.result);
    EXPECT_EQ(chooser.Arguments(), c.args);
  }
}

TEST(FileDialog, ACancelledOrMissingChooserGivesNoPath) {
  testutil::TempDir dir;
  FakeChooser chooser(dir, "/should/not/be/used", 1);
  testutil::LogCapture log;
  EXPECT_EQ(platform::ShowFileDialog({}), "");
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "File dialog cancelled"), 1);

  // No chooser installed: nothing is started and the cancel is logged.
  const std::string empty = dir / "empty";
  std::filesystem::create_directories(empty);
  chooser.Use(empty);
  log.Clear();
  EXPECT_EQ(platform::ShowFileDialog({true, "Save Level", ".", "", ""}), "");
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No file dialog could be shown (zenity: "), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "); cancelled"), 1);
}
