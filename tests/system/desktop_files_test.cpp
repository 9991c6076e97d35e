// The user's Documents and Pictures folders from the XDG user dirs, the
// wallpaper through gsettings with exact arguments, file copies and error texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/system/desktop_files.h"
#include "tests/util/fake_program.h"
#include "tests/util/log_capture.h"
#include "tests/util/scoped_env.h"
#include "tests/util/temp_dir.h"

using testutil::FakeProgram;
using testutil::ScopedEnv;
using testutil::TempDir;

namespace {

// HOME and the configuration folder inside the test's folder, and a PATH
// without xdg-user-dir.
class UserDirs {
 public:
  // Points the three variables into the test's folder, so the user's real folders and an installed
  // xdg-user-dir stay out of it. The nobin folder is not created, so a program search finds
  // nothing there. A fake program has to be set up after this object, because this replaces PATH.
  explicit UserDirs(const TempDir& dir)
      : m_Home("HOME", dir / "home"), m_Config("XDG_CONFIG_HOME", dir / "config"), m_Path("PATH", dir / "nobin") {
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "config");
  }

 private:
  ScopedEnv m_Home, m_Config, m_Path;
};

}  // namespace

// Checks the order of sources without the tool: a well-formed line in user-dirs.dirs wins, with
// $HOME expanded and leading blanks and comment lines tolerated. Otherwise the folder falls back
// to Documents or Pictures under HOME. The folder returned has to exist afterwards, even if nobody
// had made it.
TEST(DesktopFiles, UserFoldersComeFromTheUserDirsFileOrFallBackUnderHome) {
  TempDir dir;
  UserDirs env(dir);
  const std::string home = dir / "home";
  const std::string absolute = dir / "elsewhere/pics";
  struct Case {
    const char* what;
    const char* file;  // null: no user-dirs.dirs
    std::string documents;
    std::string pictures;
  };
  const Case cases[] = {
      {"no file", nullptr, home + "/Documents", home + "/Pictures"},
      {"home-relative and absolute",
       "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n"
       "XDG_PICTURES_DIR=\"ABS\"\n",
       home + "/Papiers", absolute},
      // Unquoted or relative values are not of the file's format.
      {"malformed values", "XDG_DOCUMENTS_DIR=$HOME/Docs\nXDG_PICTURES_DIR=\"relative/pics\"\n", home + "/Documents",
       home + "/Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's file, so a case without one finds none wherever it stands in the
    // list.
    std::filesystem::remove(dir / "config/user-dirs.dirs");
    if (c.file) {
      std::string text = c.file;
      // The absolute path depends on the test's folder, so the table holds ABS as a mark that is
      // replaced here before the file is written.
      const size_t at = text.find("ABS");
      if (at != std::string::npos) text.replace(at, 3, absolute);
      dir.Write("config/user-dirs.dirs", text);
    }
    EXPECT_EQ(platform::GetDocumentsFolder(), c.documents);
    EXPECT_EQ(platform::GetPicturesFolder(), c.pictures);
    // Made when missing.
    EXPECT_TRUE(std::filesystem::is_directory(c.documents));
    EXPECT_TRUE(std::filesystem::is_directory(c.pictures));
  }
}

// While the tool is installed, its answer beats the file, which names another folder. The inner
// scope ends the first fake before the second, with a different answer, takes its place.
TEST(DesktopFiles, AnInstalledXdgUserDirIsAskedFirst) {
  TempDir dir;
  UserDirs env(dir);
  dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromFile\"\n");
  {
    FakeProgram tool(dir, "xdg-user-dir", dir / "asked/docs", 0);
    EXPECT_EQ(platform::GetDocumentsFolder(), dir / "asked/docs");
    // One call with the single word DOCUMENTS, so the folder is asked for by its XDG name.
    EXPECT_EQ(tool.Calls(), (std::vector<std::vector<std::string>>{{"DOCUMENTS"}}));
  }
  // The tool answers the home folder itself for a kind it does not know: the
  // file then decides.
  FakeProgram tool(dir, "xdg-user-dir", dir / "home", 0);
  EXPECT_EQ(platform::GetDocumentsFolder(), dir / "home/FromFile");
}

// The path contains a space, a quote and shell characters. They are percent-encoded into the
// address, for example a space as %20 and the percent sign itself as %25, so w%1.png becomes
// w%251.png, while slashes stay. The address must arrive as one argument with nothing expanded by
// a shell.
TEST(DesktopFiles, TheWallpaperIsSetThroughGsettingsWithTheFileAddressAsOneArgument) {
  TempDir dir;
  FakeProgram gsettings(dir, "gsettings", "", 0);
  testutil::LogCapture log;
  EXPECT_TRUE(platform::SetDesktopWallpaper("/home/p l/it's;$(x)/w%1.png"));
  const std::vector<std::vector<std::string>> expected = {
      {"set", "org.gnome.desktop.background", "picture-uri", "file:///home/p%20l/it%27s%3B%24%28x%29/w%251.png"},
      {"set", "org.gnome.desktop.background", "picture-options", "stretched"}};
  // The order counts too: the picture is set first, then how it is stretched.
  EXPECT_EQ(gsettings.Calls(), expected);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

TEST(DesktopFiles, AMissingOrRefusingGsettingsLeavesTheWallpaperAndSaysSo) {
  TempDir dir;
  {
    // Installed, but the desktop has no such settings.
    FakeProgram gsettings(dir, "gsettings", "", 1);
    testutil::LogCapture log;
    EXPECT_FALSE(platform::SetDesktopWallpaper("/tmp/w.png"));
    // When setting the picture fails, the second setting is not tried.
    EXPECT_EQ(gsettings.Calls().size(), 1u);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Fail to set wallpaper"), 1);
    EXPECT_EQ(log.Count(util::MSG_FATAL, "set wallpaper error: gsettings ended with 1"), 1);
  }
  // The fake is out of scope, and PATH now names a folder without gsettings. Failing to start the
  // program gives another message than a program that ends with 1, and it carries the system's
  // text for ENOENT.
  ScopedEnv path("PATH", dir / "nobin");
  testutil::LogCapture log;
  EXPECT_FALSE(platform::SetDesktopWallpaper("/tmp/w.png"));
  EXPECT_EQ(log.Count(util::MSG_FATAL, std::string("Fail to get active desktop (gsettings: ") + std::strerror(ENOENT)),
            1);
}

// A refused copy must leave the target's old text in place and log one error. Copying a source
// that does not exist must fail without leaving an empty target, even when replacing is allowed.
TEST(DesktopFiles, CopiesReplaceOnlyWhenAskedAndErrorTextsAreTheSystems) {
  TempDir dir;
  const std::string a = dir.Write("a.txt", "new");
  const std::string b = dir.Write("b.txt", "old");
  testutil::LogCapture log;
  EXPECT_FALSE(platform::CopyFile(a, b, false));
  EXPECT_EQ(TempDir::Read(b), "old");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to copy "), 1);
  EXPECT_TRUE(platform::CopyFile(a, b, true));
  EXPECT_EQ(TempDir::Read(b), "new");
  EXPECT_FALSE(platform::CopyFile(dir / "missing", dir / "c.txt", true));
  EXPECT_FALSE(std::filesystem::exists(dir / "c.txt"));
  EXPECT_EQ(platform::ErrorText(ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(platform::ErrorText(EACCES), std::strerror(EACCES));
}
