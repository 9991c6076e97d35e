// The window handler's wallpaper: the image made absolute from the working
// folder, copied under the user's Documents into the folder the handler names
// (one folder per part) and shown from there; the full path when no copy is
// made. An image inside an archive is taken out into the copy.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/system/desktop_files.h"
#include "tests/platform/handler_fixture.h"
#include "engine/vfs/vfs.h"
#include "tests/util/fake_program.h"
#include "tests/vfs/archive_fixture.h"
#include "tests/util/scoped_env.h"
#include "tests/util/temp_dir.h"

namespace {

class DocumentsHandler : public testutil::TestHandler {
 public:
  std::string GetDocumentsFolderName() override { return m_Documents; }
  std::string m_Documents;
};

// Runs in the test's folder, with HOME there and no user-dirs.dirs, so
// Documents is home/Documents.
class WallpaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_Dir / "home");
    std::filesystem::create_directories(m_Dir / "images");
    m_Dir.Write("images/w.png", "picture");
    m_OldCwd = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
  }
  void TearDown() override { std::filesystem::current_path(m_OldCwd); }

  testutil::TempDir m_Dir;
  testutil::ScopedEnv m_Home{"HOME", m_Dir / "home"};
  testutil::ScopedEnv m_Config{"XDG_CONFIG_HOME", m_Dir / "config"};
  std::filesystem::path m_OldCwd;
};

}  // namespace

TEST_F(WallpaperTest, TheImageIsCopiedIntoTheNamedDocumentsFolderAndShownFromThere) {
  struct Case {
    const char* name;
    std::string image;
    std::string applied;
    std::string shown;
  };
  const std::string full = std::filesystem::current_path().string() + "/images/w.png";
  const std::string copy = m_Dir / "home/Documents/studio/game/w.png";
  const Case cases[] = {
      // Doubled and trailing separators make no empty folder.
      {"studio//game/", "images/w.png", copy, "Documents/studio/game/w.png"},
      {"studio\\game", full, copy, "Documents/studio/game/w.png"},
      {"", "images/w.png", full, full},
      // Nothing to copy: the full path is applied as it is.
      {"studio", "images/missing.png", std::filesystem::current_path().string() + "/images/missing.png",
       std::filesystem::current_path().string() + "/images/missing.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentsHandler handler;
    handler.m_Documents = c.name;
    testutil::FakeProgram gsettings(m_Dir, "gsettings", "", 0);
    std::string shown = "unset";
    EXPECT_TRUE(handler.SetWallpaper(c.image, shown));
    EXPECT_EQ(shown, c.shown);
    const auto calls = gsettings.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].back(), platform::FileUri(c.applied));
    if (c.applied == copy) {
      EXPECT_EQ(testutil::TempDir::Read(copy), "picture");
    }
  }
  std::vector<std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Dir / "home/Documents"))
    tree.push_back(std::filesystem::relative(entry.path(), m_Dir / "home/Documents").string());
  std::sort(tree.begin(), tree.end());
  EXPECT_EQ(tree, (std::vector<std::string>{"studio", "studio/game", "studio/game/w.png"}));
}

TEST_F(WallpaperTest, WithoutGsettingsTheWallpaperIsRefused) {
  DocumentsHandler handler;
  handler.m_Documents = "studio";
  testutil::ScopedEnv path("PATH", m_Dir / "nobin");
  std::string shown;
  EXPECT_FALSE(handler.SetWallpaper("images/w.png", shown));
  // The copy is made all the same: the player can still set it by hand.
  EXPECT_EQ(shown, "Documents/studio/w.png");
  EXPECT_TRUE(std::filesystem::exists(m_Dir / "home/Documents/studio/w.png"));
}

TEST_F(WallpaperTest, AnImageInsideAnArchiveIsTakenOutIntoTheDocumentsFolder) {
  const std::string archive =
      testutil::WriteBytes(m_Dir / "pack.arc", testutil::BuildArchive({{"images/packed.png", "packed picture"}}));
  ASSERT_NE(vfs::VFS::Instance().AddArchive(archive), nullptr);
  DocumentsHandler handler;
  handler.m_Documents = "studio";
  testutil::FakeProgram gsettings(m_Dir, "gsettings", "", 0);
  std::string shown;
  EXPECT_TRUE(handler.SetWallpaper("images/packed.png", shown));
  vfs::VFS::Instance().UnmountAll();
  const std::string copy = m_Dir / "home/Documents/studio/packed.png";
  EXPECT_EQ(shown, "Documents/studio/packed.png");
  EXPECT_EQ(testutil::TempDir::Read(copy), "packed picture");
  ASSERT_FALSE(gsettings.Calls().empty());
  EXPECT_EQ(gsettings.Calls()[0].back(), platform::FileUri(copy));
}
