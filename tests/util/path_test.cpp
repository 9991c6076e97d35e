// Splitting paths into folder, name, base name and extension.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/path.h"

namespace {

// Runs each path function over one table of paths, a row holding the input and the expected result
// of every function. The functions are independent of each other, and the table shows where they
// disagree on odd input.
struct PathCase {
  const char* path;
  const char* fileName;
  const char* directory;
  const char* baseName;
  const char* extension;
  const char* stripped;
  const char* lastDirAndName;
};

// Turns each table row into a test of its own, so a failing path does not hide the others.
class PathSplit : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSplit, GivesEachPart) {
  const PathCase& c = GetParam();
  EXPECT_EQ(util::GetFileName(c.path), c.fileName);
  EXPECT_EQ(util::GetDirectory(c.path), c.directory);
  EXPECT_EQ(util::GetBaseName(c.path), c.baseName);
  EXPECT_EQ(util::GetExtension(c.path), c.extension);
  EXPECT_EQ(util::StripExtension(c.path), c.stripped);
  EXPECT_EQ(util::GetLastDirAndName(c.path), c.lastDirAndName);
}

// Both slash kinds separate folders. Without a separator the directory is "./", but for "/top.lua"
// it is empty. Extensions and stripped paths come back in lower case, and a path without a dot
// strips to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathSplit,
    ::testing::Values(
        PathCase{"Data/Foo.PNG", "Foo.PNG", "Data", "Foo", "png", "data/foo", "Data/Foo.PNG"},
        PathCase{"readme", "readme", "./", "readme", "", "", "/readme"},
        PathCase{"a/b\\c/pic.tar.GZ", "pic.tar.GZ", "a/b\\c", "pic.tar", "gz", "a/b\\c/pic.tar", "c/pic.tar.GZ"},
        PathCase{"/top.lua", "top.lua", "", "top", "lua", "/top", "/top.lua"},
        PathCase{"ui/", "", "ui", "", "", "", "ui/"},
        PathCase{"dir/.hidden", ".hidden", "dir", "", "hidden", "dir/", "dir/.hidden"},
        // The last dot anywhere in the path counts, even in a folder name.
        PathCase{"v1.2/notes", "notes", "v1.2", "notes", "2/notes", "v1", "v1.2/notes"},
        PathCase{"", "", "./", "", "", "", "/"}));

}  // namespace
