// Directory search: wildcards, what each record holds, and the record accessors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/util/file_list.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using util::eFileAttributes;
using util::FileList;

// The records of a list by file name.
std::map<std::string, const FileList::Record*> ByName(const FileList& list) {
  // The map orders its keys by byte value, so '.' comes before 'A' and 'A' before 'b'; the
  // expected lists below rely on that. Its values are the pointers the list hands out, so keep the
  // list alive and unchanged while the map is in use.
  std::map<std::string, const FileList::Record*> m;
  for (int32_t i = 0; i < list.GetCount(); ++i) m[fs::path(list.GetPath(i)).filename().string()] = list.GetRecord(i);
  return m;
}

class FileListTest : public ::testing::Test {
 protected:
  // The "*" case below names each entry made here, so adding or removing one means changing that
  // case too. Contents matter only by length: "12345" gives Alpha.TXT its expected size of 5.
  void SetUp() override {
    dir.Write("Alpha.TXT", "12345");
    dir.Write("beta.txt", "");
    dir.Write(".hidden.txt", "h");
    dir.Write("gamma.bin", "gg");
    dir.Write("gamma2.bin", "g2");
    dir.Write("noext", "n");
    fs::create_directory(dir / "sub");
    const std::string ro = dir.Write("locked.dat", "ro");
    // The write bits go only after the contents are in place. With none left, the record is
    // expected to carry ReadOnly.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  testutil::TempDir dir;
};

TEST_F(FileListTest, WildcardsMatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // '?' stands for exactly one character, so "gamm?.bin" takes gamma.bin and leaves gamma2.bin,
  // while "gamma*" takes both. A bare "*" also yields the "." and ".." entries.
  const Case cases[] = {
      {"*.txt", {".hidden.txt", "Alpha.TXT", "beta.txt"}},
      {"*.TXT", {".hidden.txt", "Alpha.TXT", "beta.txt"}},
      {"gamm?.bin", {"gamma.bin"}},
      {"gamma*", {"gamma.bin", "gamma2.bin"}},
      {"noext", {"noext"}},
      {"*", {".", "..", ".hidden.txt", "Alpha.TXT", "beta.txt", "gamma.bin", "gamma2.bin", "locked.dat", "noext", "sub"}},
      {"*.none", {}},
  };
  for (const Case& c : cases) {
    FileList list;
    list.Find(dir / c.pattern);
    std::vector<std::string> names;
    for (const auto& [name, record] : ByName(list)) {
      names.push_back(name);
      EXPECT_EQ(record->m_Path, dir / name);
    }
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  // A folder that does not exist gives an empty list, just like a pattern without matches.
  FileList missing;
  missing.Find(dir / "nowhere/*");
  EXPECT_EQ(missing.GetCount(), 0);
}

TEST_F(FileListTest, RecordsCarrySizeAttributesAndDate) {
  // 5 March 2024, 07:09 universal time.
  const timespec when[2] = {{1709622540, 0}, {1709622540, 0}};
  // Access and write time are both pinned, which makes the date text below predictable.
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "Alpha.TXT").c_str(), when, 0), 0);

  FileList list;
  list.Find(dir / "*");
  const auto records = ByName(list);
  const FileList::Record* alpha = records.at("Alpha.TXT");
  EXPECT_EQ(alpha->m_Size, 5u);
  EXPECT_EQ(alpha->m_Attributes, 0u);
  // The write time counts nanoseconds since the epoch, so the seconds are multiplied by
  // 1000000000.
  EXPECT_EQ(alpha->m_WriteTime, 1709622540LL * 1000000000);
  // Day, month, year, hour and minute, with a blank where a leading zero would stand.
  EXPECT_EQ(alpha->m_Date, " 5: 3:2024- 7 9");

  const FileList::Record* sub = records.at("sub");
  EXPECT_EQ(sub->m_Attributes, static_cast<uint32_t>(eFileAttributes::Directory));
  // A folder's size is reported as 0, whatever the file system says it occupies.
  EXPECT_EQ(sub->m_Size, 0u);
  EXPECT_EQ(records.at(".")->m_Attributes, static_cast<uint32_t>(eFileAttributes::Directory));
  EXPECT_EQ(records.at(".hidden.txt")->m_Attributes, static_cast<uint32_t>(eFileAttributes::Hidden));
  EXPECT_EQ(records.at("locked.dat")->m_Attributes, static_cast<uint32_t>(eFileAttributes::ReadOnly));
  EXPECT_EQ(records.at("gamma2.bin")->m_Size, 2u);
}

TEST_F(FileListTest, FindAppendsAndAccessorsGuardTheirIndex) {
  FileList list;
  list.Find(dir / "*.bin");
  list.Find(dir / "noext");
  ASSERT_EQ(list.GetCount(), 3);
  std::vector<std::string> bases;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    bases.push_back(list.GetBaseName(i));
    const std::string path = list.GetPath(i);
    // A name without an extension returns the whole path here, not an empty string.
    EXPECT_EQ(list.GetExtension(i), path == dir / "noext" ? path : "bin");
    EXPECT_EQ(list.GetSize(i), fs::file_size(path));
  }
  // Sorting removes any dependence on the order in which one search returns its matches.
  std::sort(bases.begin(), bases.end());
  EXPECT_EQ(bases, (std::vector<std::string>{"gamma", "gamma2", "noext"}));
  // The last search is appended after the earlier ones.
  EXPECT_EQ(list.GetPath(2), dir / "noext");

  // One below the first index, one past the last of three records, and one far outside.
  for (int32_t i : {-1, 3, 1000}) {
    EXPECT_EQ(list.GetPath(i), "");
    EXPECT_EQ(list.GetBaseName(i), "");
    EXPECT_EQ(list.GetExtension(i), "");
    EXPECT_EQ(list.GetSize(i), 0u);
    EXPECT_EQ(list.GetRecord(i), nullptr);
  }
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(FileList, PathKeepsThePatternsFolderUnlessItIsTheRootAlone) {
  FileList root;
  root.Find("/*");
  ASSERT_GT(root.GetCount(), 0);
  for (int32_t i = 0; i < root.GetCount(); ++i) EXPECT_NE(root.GetPath(i).front(), '/') << root.GetPath(i);
  bool sawTmp = false;
  // The position of "tmp" is unknown, so the whole list is scanned. The result is compared with
  // the real file system because a host may lack that folder.
  for (int32_t i = 0; i < root.GetCount(); ++i) sawTmp |= root.GetPath(i) == "tmp";
  EXPECT_EQ(sawTmp, fs::is_directory("/tmp"));

  // Backslashes separate folders in a pattern too, and stay in the record's path.
  testutil::TempDir dir;
  dir.Write("w.txt", "");
  FileList list;
  list.Find(dir.Path() + "\\*.txt");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetPath(0), dir.Path() + "\\w.txt");
}

}  // namespace
