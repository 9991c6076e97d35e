// Files and folders on disk: results that tell the truth, existence tests and
// creating a whole path before writing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/util/disk.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testutil::TempDir;

// Each test works in its own TempDir and compares what a disk function returns with what
// std::filesystem or a fresh read then finds there. Failures matter as much as successes: a
// refused call must return false and leave existing files and folders as they were. The later
// tests cover path handling, from splitting off a file title to building all missing folders
// before a write.
TEST(Disk, RenameAndDeleteReportWhatHappened) {
  TempDir dir;
  const std::string a = dir.Write("a.txt", "A");
  EXPECT_TRUE(util::RenameFile(a, dir / "b.txt"));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(TempDir::Read(dir / "b.txt"), "A");
  EXPECT_FALSE(util::RenameFile(a, dir / "c.txt"));
  // Renaming does not create the target's folder, so a missing one makes it fail.
  EXPECT_FALSE(util::RenameFile(dir / "b.txt", dir / "nowhere/c.txt"));

  EXPECT_TRUE(util::DeleteFile(dir / "b.txt"));
  EXPECT_FALSE(fs::exists(dir / "b.txt"));
  EXPECT_FALSE(util::DeleteFile(dir / "b.txt"));
  fs::create_directory(dir / "sub");
  EXPECT_FALSE(util::DeleteFile(dir / "sub"));  // files only
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST(Disk, CopyNeverOverwrites) {
  TempDir dir;
  const std::string src = dir.Write("src", "source");
  const std::string old = dir.Write("old", "keep me");
  EXPECT_TRUE(util::CopyFile(src, dir / "copy"));
  EXPECT_EQ(TempDir::Read(dir / "copy"), "source");
  EXPECT_FALSE(util::CopyFile(src, old));
  EXPECT_EQ(TempDir::Read(old), "keep me");
  EXPECT_FALSE(util::CopyFile(dir / "missing", dir / "copy2"));
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(dir / "copy2"));
}

TEST(Disk, CreateDirectoryMakesOneLevel) {
  TempDir dir;
  EXPECT_TRUE(util::CreateDirectory(dir / "one"));
  // A folder that already exists counts as success, so callers need not test for it first.
  EXPECT_TRUE(util::CreateDirectory(dir / "one"));  // exists already
  // Only the last part is created. With its parent missing the call fails, and the parent is not
  // made either.
  EXPECT_FALSE(util::CreateDirectory(dir / "two/three"));
  EXPECT_FALSE(fs::exists(dir / "two"));
  dir.Write("file", "");
  EXPECT_FALSE(util::CreateDirectory(dir / "file"));  // a file is in the way
}

TEST(Disk, ExistenceAndOpening) {
  TempDir dir;
  const std::string file = dir.Write("file.txt", "x");
  fs::create_directory(dir / "folder");
  // Links are judged by what they lead to: one to a file exists and opens, while one to a folder
  // fails both tests, just like the folder itself.
  fs::create_symlink(file, dir / "to_file");
  fs::create_symlink(dir / "folder", dir / "to_folder");
  // Links that lead round in a circle: the entry is there, its target cannot be read.
  fs::create_symlink(dir / "loop_b", dir / "loop_a");
  fs::create_symlink(dir / "loop_a", dir / "loop_b");
  // The two answers differ only for the circular link, so existing does not imply that a file can
  // be opened.
  struct Case {
    std::string path;
    bool exists;
    bool opens;
  };
  const Case cases[] = {
      {file, true, true},
      {dir / "folder", false, false},
      {dir / "missing", false, false},
      {dir / "file.txt/inner", false, false},
      {dir / "to_file", true, true},
      {dir / "to_folder", false, false},
      {dir / "loop_a", true, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::FileExists(c.path), c.exists) << c.path;
    EXPECT_EQ(util::CanOpenFile(c.path), c.opens) << c.path;
  }
}

// Either slash ends the folder part, and only the last dot after it starts the extension. That is
// why pic.tar.gz gives pic.tar, the dot in dir.v2 is ignored, and .profile has an empty title
// without its extension.
TEST(Disk, FileTitle) {
  struct Case {
    const char* path;
    bool withExtension;
    const char* title;
  };
  const Case cases[] = {
      {"saves/slot1.sav", false, "slot1"}, {"saves/slot1.sav", true, "slot1.sav"},
      {"a\\b\\pic.tar.gz", false, "pic.tar"}, {"a\\b\\pic.tar.gz", true, "pic.tar.gz"},
      {"noext", false, "noext"},            {"dir.v2/noext", false, "noext"},
      {"dir/.profile", false, ""},          {"dir/.profile", true, ".profile"},
      {"dir/", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(util::GetFileTitle(c.path, c.withExtension), c.title) << c.path;
}

TEST(Disk, CreatePathAndWriteMakesEveryFolderFirst) {
  TempDir dir;
  const std::string dump = dir / "logs/2017/x.dmp";
  ASSERT_TRUE(util::CreatePathAndWrite(dump, "dump", 4));
  EXPECT_TRUE(fs::is_directory(dir / "logs"));
  EXPECT_TRUE(fs::is_directory(dir / "logs/2017"));
  EXPECT_EQ(TempDir::Read(dump), "dump");
  // An existing file is emptied and written again.
  ASSERT_TRUE(util::CreatePathAndWrite(dump, "ab", 2));
  EXPECT_EQ(TempDir::Read(dump), "ab");
  // A non-null pointer with size 0 still means a file, which ends up empty. A null pointer is what
  // selects the folders-only form used further down.
  ASSERT_TRUE(util::CreatePathAndWrite(dump, "", 0));
  EXPECT_EQ(TempDir::Read(dump), "");

  // Backslashes are folders too.
  ASSERT_TRUE(util::CreatePathAndWrite(dir.Path() + "\\win\\style.txt", "w", 1));
  EXPECT_EQ(TempDir::Read(dir / "win/style.txt"), "w");

  // Without bytes the whole path becomes folders.
  EXPECT_TRUE(util::CreatePathAndWrite(dir / "saves/profile/", nullptr, 0));
  // The trailing slash makes no difference in this form, and folders that exist already are
  // accepted.
  EXPECT_TRUE(util::CreatePathAndWrite(dir / "saves/profile", nullptr, 0));
  EXPECT_TRUE(fs::is_directory(dir / "saves/profile"));
}

TEST(Disk, CreatePathAndWriteRefuses) {
  TempDir dir;
  dir.Write("plain", "p");
  EXPECT_FALSE(util::CreatePathAndWrite("", "x", 1));
  EXPECT_FALSE(util::CreatePathAndWrite(dir / "plain/sub/x.txt", "x", 1));  // a file stands in the path
  // Without bytes the last part has to be a folder, so a plain file of that name makes the call
  // fail.
  EXPECT_FALSE(util::CreatePathAndWrite(dir / "plain", nullptr, 0));

  // 259 characters are allowed, 260 are not.
  std::string longPath = dir / "long/";
  // The temporary folder's own path counts towards the limit. It has to be short enough here, or
  // the subtraction for the padding would wrap.
  ASSERT_LT(longPath.size(), 259u);
  longPath += std::string(259 - longPath.size(), 'n');
  EXPECT_TRUE(util::CreatePathAndWrite(longPath, "x", 1));
  EXPECT_FALSE(util::CreatePathAndWrite(longPath + "n", "x", 1));
  EXPECT_FALSE(fs::exists(longPath + "n"));

  // Writing to a full device is a failure, not a success.
  if (access("/dev/full", W_OK) == 0) {
    const std::string big(64 * 1024, 'z');
    EXPECT_FALSE(util::CreatePathAndWrite("/dev/full", big.data(), static_cast<uint32_t>(big.size())));
  }
}

// The buffer is changed in place, so it needs room for one more character: saves grows from 6 to 7
// bytes with its terminator. A closing backslash is replaced rather than followed by a slash, and
// empty text stays empty, since a lone slash would name the root.
TEST(Disk, AppendSlash) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"", ""}, {"saves", "saves/"}, {"saves/", "saves/"}, {"saves\\", "saves/"}, {"/", "/"}};
  for (const Case& c : cases) {
    char buffer[32];
    std::strcpy(buffer, c.in);
    util::AppendSlash(buffer);
    EXPECT_STREQ(buffer, c.out) << c.in;
  }
}

}  // namespace
