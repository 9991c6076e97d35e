// Lookup keys, archives before the disk, case handling, listing and mounting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/vfs/archive_fixture.h"

namespace {

namespace fs = std::filesystem;
using testutil::FixtureEntry;
using Storage = vfs::ArchiveWriter::eStorage;

// A key is the last folder and the file name, with backslashes taken as slashes. A last folder
// called "data", in any case, is dropped if another folder stands before it: "gfx/data/menu.ui"
// gives "menu.ui", but "data/menu.ui" stays. The whole folder name has to match, so "database" is
// kept.
TEST(VfsKey, LastDirectoryAndName) {
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"ui/menu.ui", "ui/menu.ui"},       {"gfx/ui/menu.ui", "ui/menu.ui"}, {"data/menu.ui", "data/menu.ui"},
      {"gfx/data/menu.ui", "menu.ui"},    {"a/DaTa/x.lua", "x.lua"},        {"menu.ui", "menu.ui"},
      {"gfx\\ui\\menu.ui", "ui/menu.ui"}, {"a\\b/c.txt", "b/c.txt"},        {"ui\\menu.ui", "ui/menu.ui"},
      {"x/y/z/w.png", "z/w.png"},         {"a/database/x", "database/x"},   {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vfs::VFS::MakeKey(c.path), c.key) << c.path;
}

// Runs each test in a folder of its own (relative paths are looked up from
// the working folder) with nothing mounted.
class VfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the change of folder, so that TearDown can go back to where the run started.
    previous = fs::current_path();
    fs::current_path(dir.Path());
    vfs::VFS::Instance().UnmountAll();
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the archives are unmounted and the working folder
    // is left while the temporary folder still exists.
    vfs::VFS::Instance().UnmountAll();
    fs::current_path(previous);
  }
  std::string Mount(const std::string& name, const std::vector<FixtureEntry>& entries) {
    const std::string path = testutil::WriteBytes(dir / name, testutil::BuildArchive(entries));
    // A function that returns a value cannot use ASSERT, so a failed mount is recorded here and
    // the test goes on.
    EXPECT_NE(vfs::VFS::Instance().AddArchive(path), nullptr) << name;
    return path;
  }
  void WriteDisk(const std::string& rel, const std::string& bytes) {
    fs::create_directories(fs::path(dir / rel).parent_path());
    dir.Write(rel, bytes);
  }
  // The bytes and the record name a lookup gives, or "missing".
  std::pair<std::string, std::string> Get(const std::string& path) {
    util::MemoryReader r;
    if (!vfs::VFS::Instance().GetFile(path, r)) return {"missing", ""};
    // Holds as long as CopyOnGet keeps its default; with copying off, a small cached entry would
    // be lent and this check would fail.
    EXPECT_TRUE(r.m_OwnsData) << path;
    EXPECT_EQ(r.m_Data[r.m_Size], 0) << "byte after the last of " << path;
    return {testutil::AsString(r.m_Data, r.m_Size), r.m_Name};
  }

  testutil::TempDir dir;
  testutil::LogCapture log;
  testutil::CachePolicyGuard policy;
  fs::path previous;
};

TEST_F(VfsTest, CopyToDiskWritesAnArchiveEntryOutAndKeepsAnExistingTargetUnlessTold) {
  Mount("one.arc", {{"pics/a.jpg", "packed a"}});
  WriteDisk("pics/b.jpg", "loose b");
  fs::create_directories(dir / "out");
  vfs::VFS& v = vfs::VFS::Instance();
  EXPECT_TRUE(v.CopyToDisk("pics/a.jpg", dir / "out/a.jpg", false));
  EXPECT_TRUE(v.CopyToDisk("pics/b.jpg", dir / "out/b.jpg", false));
  EXPECT_EQ(testutil::TempDir::Read(dir / "out/a.jpg"), "packed a");
  EXPECT_EQ(testutil::TempDir::Read(dir / "out/b.jpg"), "loose b");
  dir.Write("out/a.jpg", "the player's");
  // Without leave to overwrite, an existing target makes the copy fail and keeps its bytes.
  EXPECT_FALSE(v.CopyToDisk("pics/a.jpg", dir / "out/a.jpg", false));
  EXPECT_EQ(testutil::TempDir::Read(dir / "out/a.jpg"), "the player's");
  EXPECT_TRUE(v.CopyToDisk("pics/a.jpg", dir / "out/a.jpg", true));
  EXPECT_EQ(testutil::TempDir::Read(dir / "out/a.jpg"), "packed a");
  EXPECT_FALSE(v.CopyToDisk("pics/none.jpg", dir / "out/none.jpg", true));
  // The flag allows overwriting, but a source that is not found must not leave an empty target
  // behind.
  EXPECT_FALSE(fs::exists(dir / "out/none.jpg"));
  // The target's folder has to exist already; the copy does not create it.
  EXPECT_FALSE(v.CopyToDisk("pics/a.jpg", dir / "no/such/folder/a.jpg", true));
}

TEST_F(VfsTest, ArchivesInMountOrderThenTheDisk) {
  Mount("one.arc", {{"ui/menu.ui", "menu from one"}, {"ui/only1.ui", "only one"}});
  Mount("two.arc", {{"ui/menu.ui", "menu from two"}, {"ui/only2.ui", "only two"}});
  WriteDisk("gfx/ui/menu.ui", "menu on disk");
  WriteDisk("gfx/ui/disk.ui", "disk only");
  // An archive hit is named by its key and a disk hit by the path asked for. The first mounted
  // archive wins, so "gfx/ui/menu.ui" comes from one.arc although two.arc and the disk have it as
  // well.
  struct Case {
    const char* path;
    const char* bytes;
    const char* name;
  } cases[] = {
      {"gfx/ui/menu.ui", "menu from one", "ui/menu.ui"},  // named by its key
      {"other/ui/only2.ui", "only two", "ui/only2.ui"},
      {"ui/only1.ui", "only one", "ui/only1.ui"},
      {"gfx/ui/disk.ui", "disk only", "gfx/ui/disk.ui"},  // named by its path
      {"gfx/ui/none.ui", "missing", ""},
      {"", "missing", ""},
  };
  for (const Case& c : cases) {
    const auto [bytes, name] = Get(c.path);
    EXPECT_EQ(bytes, c.bytes) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
  EXPECT_EQ(log.Size(), 0u);  // lower-case lookups and misses log nothing
  EXPECT_TRUE(vfs::VFS::Instance().RemoveArchive(dir / "one.arc"));
  // With one.arc gone, the next archive in mount order answers, still ahead of the disk.
  EXPECT_EQ(Get("gfx/ui/menu.ui").first, "menu from two");
}

TEST_F(VfsTest, UnreadableEntryFallsThroughToTheNextArchiveAndTheDisk) {
  const std::string bad =
      testutil::WriteBytes(dir / "bad.arc", testutil::BuildArchive({{"ui/x.ui", std::string(5000, 'b')}}));
  // Breaks the packed bytes but not the directory, so the archive mounts and its entry fails only
  // when read.
  testutil::PatchFile(bad, vfs::ArchiveHeader::kSize + 4, "broken");
  ASSERT_NE(vfs::VFS::Instance().AddArchive(bad), nullptr);
  WriteDisk("ui/x.ui", "from disk");
  EXPECT_EQ(Get("ui/x.ui").first, "from disk");
  Mount("good.arc", {{"ui/x.ui", "from good"}});
  // bad.arc is still mounted and asked first; its failure must pass the lookup on to the next
  // archive, which comes before the disk.
  EXPECT_EQ(Get("ui/x.ui").first, "from good");
  EXPECT_GE(log.Count(util::MSG_ERROR, "Unable to CacheEntry from archive " + bad), 1);
}

TEST_F(VfsTest, CapitalsAreCorrectedAndLogged) {
  Mount("a.arc", {{"scripts/main.lua", "main"}});
  EXPECT_EQ(Get("Scripts/Main.lua").first, "main");
  EXPECT_EQ(log.Count(util::MSG_ERROR,
                      "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : "
                      "Scripts/Main.lua corrected to scripts/main.lua"),
            1);
  log.Clear();
  // A path from the root is taken as it is; a drive letter keeps its case.
  WriteDisk("C:/game/x.png", "drive");
  // The path is relative here, so this is a folder named "C:" in the working folder. Its capital C
  // is no error, which the single count below confirms: just the second lookup is corrected.
  EXPECT_EQ(Get("C:/game/x.png").first, "drive");
  EXPECT_EQ(Get("C:/GAME/X.PNG").first, "drive");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "corrected to C:/game/x.png"), 1);
  log.Clear();
  WriteDisk("Abs/Path.txt", "absolute");
  EXPECT_EQ(Get(dir / "Abs/Path.txt").first, "absolute");
  // The absolute path has capitals but is neither corrected nor logged.
  EXPECT_EQ(log.Size(), 0u);
}

TEST_F(VfsTest, DiskFilesWhoseNamesDifferInCaseAreFound) {
  WriteDisk("Levels/Region1/Level_01.lua", "level one");
  // The record carries the path that was asked for, not the spelling found on disk.
  EXPECT_EQ(Get("levels/region1/level_01.lua"), std::make_pair(std::string("level one"),
                                                               std::string("levels/region1/level_01.lua")));
  EXPECT_EQ(Get("levels/region1/level_01.lua").first, "level one");
  // One warning for each path that needed it, however often it is read.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "found on disk as Levels/Region1/Level_01.lua"), 1);
  EXPECT_EQ(Get("Levels\\Region1\\LEVEL_01.lua").first, "level one");
  // The total rises from 1 to 2: this spelling counts as a path of its own and gets its own
  // warning.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "found on disk as Levels/Region1/Level_01.lua"), 2);
  EXPECT_TRUE(vfs::VFS::Instance().FileExists("LEVELS/region1/level_01.LUA"));
  EXPECT_EQ(Get("levels/region2/level_01.lua").first, "missing");
  EXPECT_EQ(Get("levels/region1").first, "missing");  // a folder is no file
}

// The folder listings that answer misses follow every change made before a
// lookup: files and folders made, removed and renamed after a miss or a hit.
TEST_F(VfsTest, DiskLookupsFollowChangesToTheFolders) {
  const auto exists = [](const std::string& path) { return vfs::VFS::Instance().FileExists(path); };
  EXPECT_EQ(Get("sprites/hero.dds").first, "missing");
  EXPECT_FALSE(exists("sprites/hero.dds"));
  // The two misses above may have been remembered; the new folder and file must still be found at
  // once.
  WriteDisk("Sprites/Hero.DDS", "dds");
  EXPECT_EQ(Get("sprites/hero.dds").first, "dds");
  EXPECT_TRUE(exists("sprites/hero.dds"));
  // A name written exactly so wins over a case-blind match made later.
  dir.Write("Sprites/hero.dds", "exact");
  EXPECT_EQ(Get("Sprites/hero.dds").first, "exact");
  fs::remove(dir / "Sprites/hero.dds");
  // With the exact name gone, the lookup has to fall back to the match that ignores case.
  EXPECT_EQ(Get("Sprites/hero.dds").first, "dds");
  fs::remove(dir / "Sprites/Hero.DDS");
  EXPECT_EQ(Get("sprites/hero.dds").first, "missing");
  EXPECT_FALSE(exists("sprites/hero.dds"));
  WriteDisk("Sprites/walk.lua", "walk");
  EXPECT_EQ(Get("sprites/walk.lua").first, "walk");
  fs::rename(dir / "Sprites", dir / "Moved");
  EXPECT_EQ(Get("sprites/walk.lua").first, "missing");
  EXPECT_EQ(Get("moved/walk.lua").first, "walk");
  fs::create_directories(dir / "sprites");
  // The new, empty "sprites" folder has the exact name but no such file, and the file still lies
  // in "Moved".
  EXPECT_EQ(Get("sprites/walk.lua").first, "missing");
  fs::rename(dir / "Moved/walk.lua", dir / "sprites/walk.lua");
  EXPECT_EQ(Get("sprites/walk.lua").first, "walk");
  EXPECT_EQ(Get("moved/walk.lua").first, "missing");
  // From another working folder the same relative name means another file.
  fs::create_directories(dir / "elsewhere");
  // Nothing on disk changes here, only the meaning of relative paths, so remembered listings must
  // not be reused across working folders.
  fs::current_path(dir / "elsewhere");
  EXPECT_EQ(Get("sprites/walk.lua").first, "missing");
  fs::current_path(dir.Path());
  EXPECT_EQ(Get("sprites/walk.lua").first, "walk");
}

TEST_F(VfsTest, FileExists) {
  Mount("a.arc", {{"ui/menu.ui", "m"}});
  WriteDisk("sounds/click.wav", "w");
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path;
    bool exists;
  } cases[] = {
      {"gfx/ui/menu.ui", true}, {"UI/MENU.UI", true},   {"sounds/click.wav", true},
      {"folder", false},        {"sounds", false},      {"ui/none.ui", false},
  };
  for (const Case& c : cases) EXPECT_EQ(vfs::VFS::Instance().FileExists(c.path), c.exists) << c.path;
  // Unlike GetFile, a check for existence does not complain about capitals.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Case sensitivity"), 0);
}

TEST_F(VfsTest, MountingAndUnmounting) {
  vfs::VFS& v = vfs::VFS::Instance();
  const std::string a = Mount("a.arc", {{"ui/a.ui", "a"}});
  const std::string b = Mount("b.arc", {{"ui/b.ui", "b"}});
  EXPECT_TRUE(v.HasArchive(a));
  EXPECT_FALSE(v.HasArchive(dir / "A.arc"));  // compared with case
  // Four bytes are too few for a header, so the mount gives null, and the failed archive must not
  // stay in the list.
  dir.Write("broken.arc", "CRAS");
  EXPECT_EQ(v.AddArchive(dir / "broken.arc"), nullptr);
  EXPECT_FALSE(v.HasArchive(dir / "broken.arc"));
  EXPECT_EQ(v.AddArchive(dir / "missing.arc"), nullptr);
  EXPECT_FALSE(v.RemoveArchive(dir / "missing.arc"));
  EXPECT_TRUE(v.RemoveArchive(a));
  EXPECT_FALSE(v.HasArchive(a));
  // Removing one archive takes just its own entries away; b.arc goes on answering.
  EXPECT_EQ(Get("ui/a.ui").first, "missing");
  EXPECT_EQ(Get("ui/b.ui").first, "b");
  v.UnmountAll();
  EXPECT_FALSE(v.HasArchive(b));
  EXPECT_EQ(Get("ui/b.ui").first, "missing");
}

TEST_F(VfsTest, LocalizationArchivesFollowTheStringTables) {
  WriteDisk("localization/english.bin", "");
  WriteDisk("localization/German.bin", "");
  WriteDisk("localization/notes.txt", "");
  testutil::WriteBytes(dir / "english.arc", testutil::BuildArchive({{"strings/hello.txt", "hello"}}));
  // Each .bin file in the localization folder asks for an archive of its name in lower case plus
  // the given ending. English.arc exists, german.arc does not and logs an error, and notes.txt is
  // passed over, so 1 is the number mounted.
  EXPECT_EQ(vfs::VFS::Instance().MountLocalizationArchives(".arc"), 1);
  EXPECT_TRUE(vfs::VFS::Instance().HasArchive("english.arc"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load archive german.arc"), 1);
  EXPECT_EQ(Get("strings/hello.txt").first, "hello");
}

TEST_F(VfsTest, ListFilesCountsArchiveNamesOnly) {
  Mount("a.arc", {{"ui/x.ui", "1"}, {"ui/y.ui", "2"}, {"ui/z.png", "3"}});
  Mount("b.arc", {{"ui/w.ui", "4"}});
  WriteDisk("ui/disk.ui", "5");
  std::vector<std::string> out;
  // The result counts the 3 archive names, while the list also gets the disk file, appended after
  // the archives' names. A caller that needs the total has to use the list's size.
  EXPECT_EQ(vfs::VFS::Instance().ListFiles(out, "ui", "ui", true), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"ui/x.ui", "ui/y.ui", "ui/w.ui", "ui/disk.ui"}));
  out.clear();
  EXPECT_EQ(vfs::VFS::Instance().ListFiles(out, "ui", "ui", false), 3);
  EXPECT_EQ(out.size(), 3u);
}

TEST_F(VfsTest, CacheStatsAddUpOverArchives) {
  Mount("a.arc", {{"s/a.bin", std::string(100, 'a')}});
  Mount("b.arc", {{"s/b.bin", std::string(300, 'b')}, {"s/c.bin", std::string(20000, 'c')}});
  for (const char* p : {"s/a.bin", "s/b.bin", "s/c.bin"}) Get(p);
  // Starting from 99 shows that GetCacheStats sets both values rather than adding to what the
  // caller passed in.
  uint32_t count = 99;
  uint64_t bytes = 99;
  vfs::VFS::Instance().GetCacheStats(count, bytes);
  // The 20000-byte entry is over the default limit, so two entries stay cached, 100 + 300 = 400
  // bytes.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(bytes, 400u);
  vfs::Archive::KeepCache = 0;
  // With keeping off, a read also drops that entry's cached copy. The 300 bytes of s/b.bin stay,
  // as it was not read again.
  Get("s/a.bin");
  vfs::VFS::Instance().GetCacheStats(count, bytes);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(bytes, 300u);
}

TEST_F(VfsTest, ReadDiskFileEndsWithAZeroAndReplacesOwnedData) {
  WriteDisk("save.dat", std::string("\x01\x02\x03", 3));
  WriteDisk("empty.dat", "");
  util::MemoryReader r;
  ASSERT_TRUE(vfs::ReadDiskFile("save.dat", r));
  EXPECT_EQ(r.m_Name, "save.dat");
  EXPECT_EQ(r.m_Size, 3u);
  EXPECT_EQ(r.m_Data[3], 0);
  // The same reader is filled a second time while it owns the first file's data. An empty file is
  // a success and still gets a buffer, holding just the zero.
  ASSERT_TRUE(vfs::ReadDiskFile("empty.dat", r, 0x40));
  EXPECT_EQ(r.m_Size, 0u);
  EXPECT_EQ(r.m_Data[0], 0);
  EXPECT_FALSE(vfs::ReadDiskFile("none.dat", r));
}

// The music pre-loader reads while the main thread mounts and unmounts.
TEST_F(VfsTest, ReadsFromAnotherThreadWhileMounting) {
  std::vector<FixtureEntry> entries;
  // Letters repeat after 26 entries but sizes do not: 0 and 26 are both all 'a', with 3000 and
  // 3026 bytes. A read that returned another entry's bytes would therefore always be noticed.
  for (int i = 0; i < 40; ++i) entries.push_back({"m/" + std::to_string(i), std::string(3000 + i, char('a' + i % 26))});
  Mount("music.arc", entries);
  const std::string other = testutil::WriteBytes(dir / "other.arc", testutil::BuildArchive({{"x/y", "z"}}));
  // Set before the threads start, so that no reader runs while this plain static value is written.
  vfs::Archive::KeepCache = 0;  // every read goes to the archive file
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    // t is copied because the loop goes on changing it; the rest is shared by reference and
    // outlives the threads, which are joined below.
    readers.emplace_back([&, t] {
      for (int n = 0; !stop; ++n) {
        // 7 and 40 have no common factor, so each thread goes through all 40 entries in 40 steps,
        // and t gives each thread another start.
        const int i = (n * 7 + t) % 40;
        util::MemoryReader r;
        if (!vfs::VFS::Instance().GetFile("m/" + std::to_string(i), r) ||
            testutil::AsString(r.m_Data, r.m_Size) != entries[i].bytes) {
          ++wrong;
        }
      }
    });
  }
  for (int k = 0; k < 300; ++k) {
    // music.arc stays mounted throughout, so no read has a reason to fail while the list of
    // archives changes around it.
    ASSERT_NE(vfs::VFS::Instance().AddArchive(other), nullptr);
    ASSERT_TRUE(vfs::VFS::Instance().RemoveArchive(other));
  }
  // Must come before the joins, as the readers loop until they see it.
  stop = true;
  for (std::thread& th : readers) th.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
