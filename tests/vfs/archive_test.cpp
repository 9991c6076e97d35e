// Mounting archives, damaged archives, duplicates, the entry cache and extraction.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/memory_reader.h"
#include "engine/vfs/archive.h"
#include "engine/vfs/vfs.h"
#include "tests/vfs/archive_fixture.h"

namespace {

namespace fs = std::filesystem;
using testutil::FixtureEntry;
using Storage = vfs::ArchiveWriter::eStorage;

// The same n and seed give the same bytes, so a test can rebuild the expected text instead of
// storing it. Each byte is the seed plus 0 to 60: at i = 13 the sum is 91 + 1 = 92, and 92 % 61 =
// 31. The i / 13 term shifts the run, so the text repeats after 793 bytes rather than after 61.
// With seed 'a' some bytes pass 127, so the data is not plain ASCII.
std::string Pattern(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + (i * 7 + i / 13) % 61);
  return s;
}

// The same archive with its directory first: the header, a gap, the packed
// directory, another gap, then the entries' bytes at their new offsets.
// With into set, that entry's bytes are said to start where the directory does.
std::vector<uint8_t> DirectoryFirst(const std::vector<uint8_t>& b, int32_t into = -1) {
  // The input must have its entries between the header and the directory, as one block, because
  // that whole range is copied over below.
  vfs::ArchiveHeader h = testutil::HeaderOf(b);
  std::vector<uint8_t> dir(h.m_DirSize);
  uLongf n = h.m_DirSize;
  EXPECT_EQ(uncompress(dir.data(), &n, b.data() + h.m_DirOffset, h.m_DirPackedSize), Z_OK);
  constexpr uint32_t kGap = 16;
  const uint32_t dirAt = vfs::ArchiveHeader::kSize + kGap;
  // The records hold the entries' offsets, so the entries' new place must be fixed before the
  // directory is packed. compressBound gives the most the packed directory can take; the part it
  // does not use stays zero and widens the second gap.
  const uint32_t entriesAt = dirAt + static_cast<uint32_t>(compressBound(h.m_DirSize)) + kGap;
  for (uint32_t i = 0; i < h.m_Count; ++i) {
    vfs::ArchiveRecord r;
    EXPECT_TRUE(vfs::ArchiveRecord::Decode(dir.data() + i * vfs::ArchiveRecord::kSize, r));
    // An entry that stood right behind the header moves to entriesAt, and one 11 bytes further on
    // moves to entriesAt + 11. The default into of -1 matches no index, so then each record is
    // shifted.
    r.m_Offset = static_cast<int32_t>(i) == into ? dirAt : r.m_Offset + entriesAt - vfs::ArchiveHeader::kSize;
    r.Encode(dir.data() + i * vfs::ArchiveRecord::kSize);
  }
  // Goes in as the room available at dirAt and comes back as the number of bytes written, which
  // the header needs as its packed size.
  uLongf packed = compressBound(h.m_DirSize);
  std::vector<uint8_t> out(entriesAt, 0);
  EXPECT_EQ(compress2(out.data() + dirAt, &packed, dir.data(), h.m_DirSize, 9), Z_OK);
  // The vector ends exactly at entriesAt here, so appending puts the block where the shifted
  // offsets point. Anything appended before this line would make those offsets wrong.
  out.insert(out.end(), b.begin() + vfs::ArchiveHeader::kSize, b.begin() + h.m_DirOffset);
  h.m_DirOffset = dirAt;
  h.m_DirPackedSize = static_cast<uint32_t>(packed);
  testutil::SetHeader(out, h);
  return out;
}

class ArchiveTest : public ::testing::Test {
 protected:
  // The default name is fixed, so a second call with it in one test replaces the first file.
  std::string Make(const std::vector<FixtureEntry>& entries, const std::string& name = "a.arc") {
    return testutil::WriteBytes(dir / name, testutil::BuildArchive(entries));
  }
  // Copies the bytes into a string before the reader goes out of scope, so the result holds
  // whether the reader owned its buffer or borrowed the cached one. A failed lookup marks the test
  // as failed but lets it run on.
  std::string Read(vfs::Archive& a, const std::string& name) {
    util::MemoryReader r;
    EXPECT_TRUE(a.GetEntryByName(name, r)) << name;
    return testutil::AsString(r.m_Data, r.m_Size);
  }

  testutil::TempDir dir;
  testutil::LogCapture log;
  // KeepCache, CopyOnGet and CacheLimit are static members of Archive, and the tests that set them
  // do not put them back themselves. A fixture whose tests change them needs this guard, or a
  // value could carry over into the next test.
  testutil::CachePolicyGuard policy;
};

TEST_F(ArchiveTest, ReadsPlainAndPackedEntriesCaseIgnored) {
  // The length is passed because the text holds zero bytes; built from the literal alone, the
  // string would end after "a".
  const std::string binary("a\0b\0\xff\x01", 6);
  const std::vector<FixtureEntry> entries = {
      {"ui/menu.ui", "menu text", Storage::Plain},
      {"scripts/big.lua", Pattern(50000, 'a'), Storage::Packed},
      {"gfx/raw.bin", binary, Storage::Smallest},
      {"empty.txt", "", Storage::Packed},
      {"nodir", "x", Storage::Plain},
  };
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(Make(entries), 0));
  EXPECT_EQ(a.GetEntryCount(), entries.size());
  for (const FixtureEntry& e : entries) {
    util::MemoryReader r;
    ASSERT_TRUE(a.GetEntryByName(e.name, r)) << e.name;
    EXPECT_EQ(testutil::AsString(r.m_Data, r.m_Size), e.bytes) << e.name;
    EXPECT_TRUE(r.m_OwnsData);
    // The byte behind the entry is not counted in m_Size but must exist and be 0, so that text can
    // be read as a C string. This holds for the empty entry too, so its m_Data may not be null.
    EXPECT_EQ(r.m_Data[r.m_Size], 0) << "byte after the last of " << e.name;
  }
  EXPECT_TRUE(a.HasEntry("UI/Menu.UI"));
  EXPECT_EQ(Read(a, "SCRIPTS/BIG.LUA"), entries[1].bytes);
  EXPECT_FALSE(a.HasEntry("ui/other.ui"));
  util::MemoryReader missing;
  EXPECT_FALSE(a.GetEntryByName("ui/other.ui", missing));
  // Lookups in another case and lookups that miss are both normal, so neither may log anything.
  EXPECT_EQ(log.Size(), 0u);
}

TEST_F(ArchiveTest, EmptyArchiveMounts) {
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(Make({}), 0));
  EXPECT_EQ(a.GetEntryCount(), 0u);
}

TEST_F(ArchiveTest, CutOrDamagedEmptyArchivesAreRefused) {
  const std::vector<uint8_t> empty = testutil::BuildArchive({});
  const std::vector<uint8_t> full = testutil::BuildArchive({{"ui/a.ui", "first entry", Storage::Plain}});
  using Bytes = std::vector<uint8_t>;
  // Keeps the first n bytes; n must not be larger than the archive.
  auto Cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); };
  // Takes the archive by value, so the shared original stays whole for the other cases. The
  // position counts from the start of the packed directory. Flipping 0x10 in the first byte
  // changes zlib's 16-bit stream header by 4096, which is no multiple of 31, so its header check
  // fails. The last byte belongs to the Adler-32 value that ends a zlib stream, and an empty
  // directory has one as well.
  auto FlipInDirectory = [](Bytes b, uint32_t at) {
    b[testutil::HeaderOf(b).m_DirOffset + at] ^= 0x10;
    return b;
  };
  // Each header reads as 0 entries, so only the directory stream can tell.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty archive cut to 8 bytes", Cut(empty, 8)},
      {"empty archive cut to 12 bytes", Cut(empty, 12)},
      {"archive with an entry cut to 8 bytes", Cut(full, 8)},
      {"empty archive with a flipped byte at the stream's start", FlipInDirectory(empty, 0)},
      {"empty archive with a flipped byte in its check value", FlipInDirectory(empty, testutil::HeaderOf(empty).m_DirPackedSize - 1)},
  };
  for (const auto& c : cases) {
    const std::string path = testutil::WriteBytes(dir / "cut.arc", c.bytes);
    log.Clear();
    vfs::Archive a;
    EXPECT_FALSE(a.LoadArchive(path, 0)) << c.what;
    // The expected text includes the reason, so an archive refused by some other check fails the
    // test as well. Exactly one error may be logged for each load.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load archive " + path + ": uncompress error"), 1) << c.what;
  }
}

TEST_F(ArchiveTest, DamagedArchivesAreRefused) {
  // Two entries, one plain and one packed, so that each kind's size checks can be hit. The records
  // keep this order: index 0 is ui/a.ui with 11 bytes and index 1 is ui/b.ui, and the cases below
  // rely on it.
  const std::vector<uint8_t> good = testutil::BuildArchive({
      {"ui/a.ui", "first entry", Storage::Plain},
      {"ui/b.ui", Pattern(3000, 'b'), Storage::Packed},
  });
  using Bytes = std::vector<uint8_t>;
  auto Header = [](void (*change)(vfs::ArchiveHeader&)) {
    // The function pointer is captured by value because the returned lambda outlives the call to
    // Header; a reference to the parameter would dangle by the time the case runs.
    return [change](Bytes& b) {
      vfs::ArchiveHeader h = testutil::HeaderOf(b);
      change(h);
      testutil::SetHeader(b, h);
    };
  };
  // Each case damages one thing and keeps the rest consistent, so that the check it is meant for
  // is the one that answers. The 10 bytes of "cut inside the header" pass the version and magic
  // checks and fail at the entry count, whereas a cut to 8 bytes reads as 0 entries and fails only
  // when unpacking. The directory offset 0xFFFFFFF0 would wrap to a small number if a packed size
  // of 16 or more were added in 32 bits.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* message;
  } cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, ": illegal version number"},
      {"cut before the version", [](Bytes& b) { b.erase(b.begin() + 4, b.end()); }, ": illegal version number"},
      {"cut inside the header", [](Bytes& b) { b.erase(b.begin() + 10, b.end()); }, ": bad entry count"},
      {"version 2 with a bad magic",
       Header([](vfs::ArchiveHeader& h) {
         // Both fields are wrong, and the message must name the version, which pins the order of
         // the two checks: version first, then magic.
         h.m_Version = 2;
         h.m_Magic = 0x12345678;
       }),
       ": illegal version number"},
      {"bad magic",
       Header([](vfs::ArchiveHeader& h) { h.m_Magic = 0x53415244; }),
       ": illegal magic number"},
      {"cut inside the directory", [](Bytes& b) { b.erase(b.end() - 5, b.end()); }, ": read error"},
      {"directory offset past the end",
       Header([](vfs::ArchiveHeader& h) { h.m_DirOffset = 0xFFFFFFF0u; }),
       ": read error"},
      {"count does not match the directory size",
       Header([](vfs::ArchiveHeader& h) { h.m_Count += 1; }),
       ": bad entry count"},
      {"count times 276 wraps around 32 bits",
       Header([](vfs::ArchiveHeader& h) {
         h.m_Count = 0x10000002u;
         // 0x10000002 * 276 is 0x1140000228, of which 32 bits keep 0x40000228. A check that
         // multiplies in 32 bits would find count and size in agreement, so the product has to be
         // formed in 64 bits.
         h.m_DirSize = static_cast<uint32_t>(uint64_t{h.m_Count} * 276);
       }),
       ": bad entry count"},
      {"directory far larger than its packed bytes could hold",
       Header([](vfs::ArchiveHeader& h) {
         // Count and size agree here, 1000000 * 276, so only the ratio gives the damage away.
         // Deflate yields at most about 1032 bytes for each packed byte, so 276000000 bytes would
         // need some 267000 packed ones, far more than this small archive has.
         h.m_Count = 1000000;
         h.m_DirSize = 276000000;
       }),
       ": bad entry count"},
      {"packed directory damaged",
       [](Bytes& b) {
         auto h = testutil::HeaderOf(b);
         // Starts at 2 to leave zlib's two-byte stream header whole, so the failure comes from the
         // packed data behind it.
         for (uint32_t i = 2; i < h.m_DirPackedSize; ++i) b[h.m_DirOffset + i] ^= 0x5A;
       },
       ": uncompress error"},
      {"directory shorter than the count says",
       [](Bytes& b) {
         testutil::RewriteDirectory(b, [](vfs::ArchiveHeader& h, Bytes& dir) {
           // The stream unpacks without an error but gives one record, while the header still
           // states 2 entries and 552 bytes. Count and size agree, so the shortfall shows only
           // after unpacking.
           dir.resize(276);
           h.m_DirSize = 552;
         });
       },
       ": directory shorter than its entry count"},
      {"entry beyond the end of the file",
       [](Bytes& b) { testutil::RewriteRecord(b, 1, [](vfs::ArchiveRecord& r) { r.m_Offset = 100000; }); },
       ": bad directory entry ui/b.ui"},
      {"entry offset and size wrap around 32 bits",
       [](Bytes& b) {
         testutil::RewriteRecord(b, 0, [](vfs::ArchiveRecord& r) {
           // In 32 bits 0xFFFFFFF8 + 0x10 is 8, which would look like an end well inside the file.
           // Both sizes are set alike because a plain entry whose sizes differ is refused anyway,
           // and that would hide this check.
           r.m_Offset = 0xFFFFFFF8u;
           r.m_StoredSize = r.m_Size = 0x10;
         });
       },
       ": bad directory entry ui/a.ui"},
      {"plain entry whose sizes differ",
       [](Bytes& b) { testutil::RewriteRecord(b, 0, [](vfs::ArchiveRecord& r) { r.m_Size = 5000; }); },
       ": bad directory entry ui/a.ui"},
      {"packed entry claiming 4 GB",
       [](Bytes& b) { testutil::RewriteRecord(b, 1, [](vfs::ArchiveRecord& r) { r.m_Size = 0xFFFFFFFFu; }); },
       ": bad directory entry ui/b.ui"},
      {"an entry's offset moved into the entry before it",
       [](Bytes& b) { testutil::RewriteRecord(b, 1, [](vfs::ArchiveRecord& r) { r.m_Offset -= 4; }); },
       ": directory entries overlap at offset 43"},
      {"an entry's offset moved into the header",
       [](Bytes& b) { testutil::RewriteRecord(b, 0, [](vfs::ArchiveRecord& r) { r.m_Offset = 8; }); },
       ": bad directory entry ui/a.ui"},
      {"an entry's bytes running into the directory",
       [](Bytes& b) {
         const uint32_t dirAt = testutil::HeaderOf(b).m_DirOffset;
         // The entry now ends one byte past the directory's start, the smallest overlap there can
         // be. An end exactly at dirAt is allowed, as entries may stand directly before the
         // directory.
         testutil::RewriteRecord(b, 1, [dirAt](vfs::ArchiveRecord& r) { r.m_StoredSize = dirAt - r.m_Offset + 1; });
       },
       ": bad directory entry ui/b.ui"},
      {"an entry's bytes inside a directory that stands first", [](Bytes& b) { b = DirectoryFirst(b, 0); },
       ": bad directory entry ui/a.ui"},
      {"name field without an end",
       [](Bytes& b) {
         // The name field is the first 256 bytes of the 276-byte record. Filling all of it leaves
         // no NUL, so a reader that searched for one without a limit would run on into the fields
         // behind it.
         testutil::RewriteDirectory(b, [](vfs::ArchiveHeader&, Bytes& dir) { std::fill_n(dir.begin(), 256, 'n'); });
       },
       ": entry name without end"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, because damage changes the bytes in place and would
    // otherwise add up from case to case.
    Bytes bytes = good;
    c.damage(bytes);
    const std::string path = testutil::WriteBytes(dir / "damaged.arc", bytes);
    log.Clear();
    vfs::Archive a;
    EXPECT_FALSE(a.LoadArchive(path, 0)) << c.what;
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load archive " + path + c.message), 1) << c.what;
    // A refused load must leave the archive empty, even where the error is found at the second
    // record, after the first was already read.
    EXPECT_EQ(a.GetEntryCount(), 0u) << c.what;
    EXPECT_FALSE(a.HasEntry("ui/a.ui")) << c.what;
  }
  log.Clear();
  vfs::Archive none;
  EXPECT_FALSE(none.LoadArchive(dir / "missing.arc", 0));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load archive " + (dir / "missing.arc")), 1);
}

// Whoever packed it, what the format allows mounts: the parts in any order
// with gaps between, and any name its field holds. A name that is no lookup
// key is found by that name and by no path.
TEST_F(ArchiveTest, ArchivesTheFormatAllowsLoad) {
  using Bytes = std::vector<uint8_t>;
  const std::string b = Pattern(3000, 'b');
  const std::vector<FixtureEntry> two = {{"ui/a.ui", "first entry", Storage::Plain}, {"ui/b.ui", b, Storage::Packed}};
  const Bytes good = testutil::BuildArchive(two);
  // Changes bytes of the unpacked directory while header and entries stay as they were. Byte 3 is
  // the 'a' of "ui/a.ui" and 276 + 2 is the slash of "ui/b.ui" in the second record. Byte 200 lies
  // in the first name field behind its NUL, 265 in the first record's cache field and 276 + 273 in
  // the second record's flags.
  const auto Rewritten = [&good](const std::function<void(Bytes&)>& change) {
    Bytes bytes = good;
    testutil::RewriteDirectory(bytes, [&change](vfs::ArchiveHeader&, Bytes& dir) { change(dir); });
    return bytes;
  };
  const auto With = [&two](const FixtureEntry& extra) {
    std::vector<FixtureEntry> entries = two;
    entries.push_back(extra);
    return testutil::BuildArchive(entries);
  };
  struct Case {
    const char* what;
    Bytes bytes;
    // Looked up through Archive::GetEntryByName, which takes the stored name. In the control
    // character case the literal is split after \x01 because the 'b' that follows is itself a hex
    // digit and would be read as part of the escape.
    std::vector<std::pair<std::string, std::string>> found;  // by stored name: bytes
    // Paths that the VFS must not find. It turns a path into a key first, so a request for
    // "gfx/ui/d.ui" searches for "ui/d.ui" and a backslash becomes a slash; neither matches the
    // name as stored.
    std::vector<std::string> notByPath;
  } cases[] = {
      {"the directory before the entries, with gaps", DirectoryFirst(good),
       {{"ui/a.ui", "first entry"}, {"ui/b.ui", b}}, {}},
      {"the directory first, the entries' names not keys",
       DirectoryFirst(testutil::BuildArchive({{"gfx/ui/a.ui", "deep", Storage::Plain}, {"ui\\b.ui", b}})),
       {{"gfx/ui/a.ui", "deep"}, {"ui\\b.ui", b}}, {"gfx/ui/a.ui", "ui/a.ui", "ui/b.ui", "ui\\b.ui"}},
      {"an empty name", With({"", "nameless", Storage::Plain}), {{"", "nameless"}, {"ui/a.ui", "first entry"}}, {}},
      {"a backslash in a name", With({"ui\\c.ui", "back", Storage::Packed}), {{"ui\\c.ui", "back"}},
       {"ui/c.ui", "ui\\c.ui"}},
      {"a path the key rule shortens", With({"gfx/ui/d.ui", "deep", Storage::Plain}), {{"gfx/ui/d.ui", "deep"}},
       {"gfx/ui/d.ui", "ui/d.ui"}},
      {"a name that is not UTF-8", Rewritten([](Bytes& dir) { dir[3] = 0x9E; }), {{"ui/\x9E.ui", "first entry"}},
       {"ui/a.ui"}},
      {"a control character in a name", Rewritten([](Bytes& dir) { dir[276 + 2] = 0x01; }), {{"ui\x01" "b.ui", b}},
       {"ui/b.ui"}},
      {"bytes behind a name's end", Rewritten([](Bytes& dir) { dir[200] = 0xFF; }), {{"ui/a.ui", "first entry"}}, {}},
      {"a cache field that is not 0", Rewritten([](Bytes& dir) { dir[265] = 0xFF; }), {{"ui/a.ui", "first entry"}},
       {}},
      {"flags beyond the packed one", Rewritten([](Bytes& dir) { dir[276 + 273] = 0xFF; }), {{"ui/b.ui", b}}, {}},
      {"an empty entry at an offset inside another's bytes",
       [&good] {
         Bytes bytes = good;
         testutil::RewriteDirectory(bytes, [](vfs::ArchiveHeader& h, Bytes& dir) {
           vfs::ArchiveRecord r;
           r.m_Name = "ui/empty.ui";
           // Four bytes into the 11 of "first entry". An entry without bytes takes no room, so it
           // cannot overlap anything and must load.
           r.m_Offset = vfs::ArchiveHeader::kSize + 4;
           // The directory has to grow before Encode writes the record into its last 276 bytes,
           // and the pointer is taken afterwards because the resize may move the buffer.
           dir.resize(dir.size() + vfs::ArchiveRecord::kSize);
           r.Encode(dir.data() + dir.size() - vfs::ArchiveRecord::kSize);
           // Count and directory size must rise together; with one of them left alone the load
           // would end in "bad entry count".
           h.m_Count += 1;
           h.m_DirSize += vfs::ArchiveRecord::kSize;
         });
         return bytes;
       }(),
       {{"ui/empty.ui", ""}, {"ui/a.ui", "first entry"}}, {}},
  };
  vfs::VFS& files = vfs::VFS::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = testutil::WriteBytes(dir / "allowed.arc", c.bytes);
    log.Clear();
    vfs::Archive a;
    ASSERT_TRUE(a.LoadArchive(path, 0));
    for (const auto& [name, bytes] : c.found) EXPECT_EQ(Read(a, name), bytes) << name;
    // The VFS is one instance for the whole program, so archives mounted earlier could answer in
    // place of this one.
    files.UnmountAll();
    ASSERT_NE(files.AddArchive(path), nullptr);
    for (const auto& [name, bytes] : c.found) {
      // An empty path never finds anything in the VFS, and names listed in notByPath are checked
      // in the loop below, so both are left out here.
      if (name.empty() || std::count(c.notByPath.begin(), c.notByPath.end(), name) != 0) continue;
      util::MemoryReader r;
      ASSERT_TRUE(files.GetFile(name, r)) << name;
      EXPECT_EQ(testutil::AsString(r.m_Data, r.m_Size), bytes) << name;
    }
    for (const std::string& name : c.notByPath) {
      util::MemoryReader r;
      // A miss in the archives goes on to the disk, looked up from the folder the tests run in. A
      // real file such as ui/a.ui there would make this fail.
      EXPECT_FALSE(files.GetFile(name, r)) << name;
      EXPECT_FALSE(files.FileExists(name)) << name;
    }
    files.UnmountAll();
    // Count matches on part of a message, so the empty text counts all errors of this case.
    EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0) << log.Size();
  }
}

TEST_F(ArchiveTest, DuplicateNamesKeepTheFirst) {
  vfs::Archive a;
  // The three names differ at most in case, so they are one entry, and the first in directory
  // order wins.
  ASSERT_TRUE(a.LoadArchive(Make({{"ui/x.ui", "first"}, {"UI/X.UI", "second"}, {"ui/x.ui", "third"}}), 0));
  EXPECT_EQ(a.GetEntryCount(), 1u);
  EXPECT_EQ(Read(a, "ui/x.ui"), "first");
}

TEST_F(ArchiveTest, DamagedEntryIsReportedMissing) {
  const std::string path = Make({{"ui/bad.ui", Pattern(4000, 'q'), Storage::Packed}});
  // Overwrites 8 bytes inside the packed stream of the one entry. The directory is untouched, so
  // mounting works and the damage shows only when the entry is read.
  testutil::PatchFile(path, vfs::ArchiveHeader::kSize + 10, "garbage!");
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(path, 0));
  util::MemoryReader r;
  EXPECT_FALSE(a.GetEntryByName("ui/bad.ui", r));
  EXPECT_EQ(r.m_Data, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to CacheEntry from archive " + path), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "uncompressed returned non-zerro result: Z_DATA_ERROR"), 1);
  EXPECT_EQ(a.GetCachedCount(), 0u);
}

TEST_F(ArchiveTest, AnEntryThatUnpacksToLessThanItsDirectoryStatesIsNotHandedOut) {
  std::vector<uint8_t> bytes = testutil::BuildArchive({{"ui/p.ui", Pattern(3000, 'p'), Storage::Packed}});
  // The stream itself is whole and its check value is right, so zlib reports no error. Only
  // comparing the 3000 unpacked bytes with the stated 3100 reveals the difference.
  testutil::RewriteRecord(bytes, 0, [](vfs::ArchiveRecord& r) { r.m_Size += 100; });
  const std::string path = testutil::WriteBytes(dir / "stated.arc", bytes);
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(path, 0));
  util::MemoryReader r;
  EXPECT_FALSE(a.GetEntryByName("ui/p.ui", r));
  EXPECT_EQ(r.m_Data, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "ui/p.ui unpacks to 3000 bytes, not the 3100 its directory states"), 1);
}

// Entries are plain and first, so their bytes can be changed in the file
// behind the mounted archive: a read that sees the change went to the file.
// The change lies in the middle of each entry, where the stream's own buffer
// (filled around the header and the ends of earlier reads) never holds it.
class ArchiveCacheTest : public ArchiveTest {
 protected:
  // The two sizes lie on either side of the default cache limit: 10000 bytes are kept and 20000
  // are not. If the load fails here, googletest skips the test's body.
  void SetUp() override {
    small = Pattern(10000, 'a');
    large = Pattern(20000, 'A');
    path = Make({{"s/small.bin", small, Storage::Plain}, {"s/large.bin", large, Storage::Plain}});
    ASSERT_TRUE(a.LoadArchive(path, 0));
  }
  // Changes the first bytes of both entries in the file.
  void ChangeFile() {
    testutil::PatchFile(path, vfs::ArchiveHeader::kSize + kAt, "CHANGED");
    // Plain entries lie back to back, so the second starts 10000 bytes, the size of the first,
    // after the header.
    testutil::PatchFile(path, vfs::ArchiveHeader::kSize + 10000 + kAt, "CHANGED");
  }
  // What a read from the changed file gives. "CHANGED" has 7 letters and replaces 7, so size and
  // offsets stay the same.
  static std::string Changed(std::string s) { return s.replace(kAt, 7, "CHANGED"); }
  static constexpr uint32_t kAt = 5000;

  std::string small, large, path;
  vfs::Archive a;
};

TEST_F(ArchiveCacheTest, DefaultsKeepSmallEntriesAndCopyThemOut) {
  EXPECT_EQ(Read(a, "s/small.bin"), small);
  EXPECT_EQ(Read(a, "s/large.bin"), large);
  EXPECT_EQ(a.GetCachedCount(), 1u);
  EXPECT_EQ(a.GetCachedBytes(), 10000u);
  ChangeFile();
  EXPECT_EQ(Read(a, "s/small.bin"), small);            // from the cache
  EXPECT_EQ(Read(a, "s/large.bin"), Changed(large));   // read again
}

TEST_F(ArchiveCacheTest, WithoutKeepingEveryReadGoesToTheFileAndIsOwned) {
  vfs::Archive::KeepCache = 0;
  util::MemoryReader r;
  ASSERT_TRUE(a.GetEntryByName("s/small.bin", r));
  EXPECT_TRUE(r.m_OwnsData);
  EXPECT_EQ(a.GetCachedCount(), 0u);
  EXPECT_EQ(a.GetCachedBytes(), 0u);
  ChangeFile();
  EXPECT_EQ(Read(a, "s/small.bin"), Changed(small));
  EXPECT_EQ(Read(a, "s/large.bin"), Changed(large));
}

TEST_F(ArchiveCacheTest, BorrowingTheCacheAndHandOverOfLargeEntries) {
  // With copying off, a cached entry is lent out: the reader points into the archive's own buffer
  // and must not free it. Such readers may not outlive the archive; here they are locals, gone
  // before the fixture's member a.
  vfs::Archive::CopyOnGet = 0;
  util::MemoryReader first, second;
  ASSERT_TRUE(a.GetEntryByName("s/small.bin", first));
  ASSERT_TRUE(a.GetEntryByName("s/small.bin", second));
  EXPECT_FALSE(first.m_OwnsData);
  EXPECT_EQ(first.m_Data, second.m_Data);  // both borrow the one cached buffer
  EXPECT_EQ(a.GetCachedCount(), 1u);

  // The same record now gets a large entry: it must own that (and not have
  // freed the borrowed buffer, which the next borrower still sees intact).
  ASSERT_TRUE(a.GetEntryByName("s/large.bin", first));
  EXPECT_TRUE(first.m_OwnsData);
  EXPECT_EQ(testutil::AsString(first.m_Data, first.m_Size), large);
  EXPECT_EQ(testutil::AsString(second.m_Data, second.m_Size), small);
  EXPECT_EQ(a.GetCachedCount(), 1u);
  EXPECT_EQ(a.GetCachedBytes(), 10000u);

  // A borrowing record that gets a copy owns it again: nothing leaks.
  vfs::Archive::CopyOnGet = 1;
  ASSERT_TRUE(a.GetEntryByName("s/small.bin", second));
  EXPECT_TRUE(second.m_OwnsData);
  // second now has a buffer of its own. Clearing it must not touch the cached bytes, which the
  // borrow by third then proves.
  EXPECT_NE(second.m_Data, first.m_Data);
  second.Clear();
  vfs::Archive::CopyOnGet = 0;
  util::MemoryReader third;
  ASSERT_TRUE(a.GetEntryByName("s/small.bin", third));
  EXPECT_EQ(testutil::AsString(third.m_Data, third.m_Size), small);
}

TEST_F(ArchiveCacheTest, RaisedLimitKeepsLargeEntries) {
  // Well above 20000, so the large entry is now kept too, and the read after ChangeFile must still
  // give the old bytes.
  vfs::Archive::CacheLimit = 31457280;
  EXPECT_EQ(Read(a, "s/large.bin"), large);
  ChangeFile();
  EXPECT_EQ(Read(a, "s/large.bin"), large);
  EXPECT_EQ(a.GetCachedBytes(), 20000u);
}

TEST_F(ArchiveTest, ListEntriesByDirectoryAndExtension) {
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(Make({{"ui/x.ui", "1"},
                                  {"UI/y.UI", "2"},
                                  {"ui/sub/x.ui", "3"},
                                  {"ui/x.png", "4"},
                                  {"gfx/x.ui", "5"},
                                  {"ui/noext", "6"},
                                  {"x.ui", "7"}}),
                             0));
  // The directory must match as a whole with case ignored, so "ui" does not take in "ui/sub". An
  // empty extension matches any name, one without an ending included, while an empty directory
  // matches nothing, not even "x.ui". Names come back as stored, in archive order.
  struct Case {
    std::string dir, ext;
    std::vector<std::string> names;
  } cases[] = {
      {"ui", "ui", {"ui/x.ui", "UI/y.UI"}},
      {"UI", "", {"ui/x.ui", "UI/y.UI", "ui/x.png", "ui/noext"}},
      {"ui", "PNG", {"ui/x.png"}},
      {"ui/sub", "ui", {"ui/sub/x.ui"}},
      {"", "ui", {}},
      {"menu", "ui", {}},
  };
  for (const Case& c : cases) {
    // The list starts with an element to show that ListEntries appends, and that its return value
    // counts just the names it added.
    std::vector<std::string> out = {"kept"};
    EXPECT_EQ(a.ListEntries(out, c.dir, c.ext), static_cast<int32_t>(c.names.size())) << c.dir << "/" << c.ext;
    std::vector<std::string> want = {"kept"};
    want.insert(want.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(out, want) << c.dir << "/" << c.ext;
  }
}

TEST_F(ArchiveTest, ExtractAllWritesEveryEntry) {
  const std::string big = Pattern(30000, 'z');
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(Make({{"ui/x.ui", "layout"}, {"sounds/big.ogg", big}, {"readme.txt", "top"}}), 0));
  const std::string out = dir / "out";
  EXPECT_TRUE(a.ExtractAll(out));
  EXPECT_TRUE(fs::is_directory(out + "/ui"));
  EXPECT_EQ(testutil::TempDir::Read(out + "/ui/x.ui"), "layout");
  EXPECT_EQ(testutil::TempDir::Read(out + "/sounds/big.ogg"), big);
  EXPECT_EQ(testutil::TempDir::Read(out + "/readme.txt"), "top");
}

TEST_F(ArchiveTest, ExtractAllRefusesNamesThatLeaveTheTarget) {
  fs::create_directories(dir / "outside");
  const std::string out = dir / "out";
  fs::create_directories(out);
  // Two ways out of the target that no check of the name alone can see: a folder link to outside,
  // and a file link to a target that does not exist yet, which a plain open for writing would
  // create there.
  fs::create_directory_symlink(dir / "outside", out + "/link");
  fs::create_directories(out + "/sub");
  fs::create_symlink(dir / "outside/victim.txt", out + "/sub/victim.txt");
  const std::vector<FixtureEntry> entries = {
      {"../escape.txt", "x"},
      {"ui/../../escape2.txt", "x"},
      {"..", "x"},
      {dir / "outside/absolute.txt", "x"},
      {"ui\\..\\..\\escape3.txt", "x"},
      {"link/through.txt", "x"},
      {"sub/victim.txt", "x"},
      {"ui/", "x"},
      {"good/ok.txt", "fine"},
  };
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(Make(entries, "evil.arc"), 0));
  EXPECT_FALSE(a.ExtractAll(out));
  // Eight of the nine entries are refused with one error each. The good one comes last, so
  // extraction must go on after a refusal, yet the result as a whole is false.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Refusing to extract "), static_cast<int>(entries.size()) - 1);
  EXPECT_EQ(testutil::TempDir::Read(out + "/good/ok.txt"), "fine");
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  for (const char* name : {"escape.txt", "escape2.txt", "escape3.txt"}) {
    EXPECT_FALSE(fs::exists(dir / name)) << name;
    // The folder above is searched as well, in case a name climbed one level further than its dots
    // suggest.
    EXPECT_FALSE(fs::exists(fs::path(dir.Path()).parent_path() / name)) << name;
  }
}

TEST_F(ArchiveTest, WriterPacksAFolderUnderLowerCaseKeys) {
  const std::string src = dir / "src";
  // The keys are the last folder and the name in lower case, so the first two files both give
  // "ui/menu.ui". A deeper "data" folder is dropped from the key, which turns "a/data/deep.lua"
  // into "deep.lua".
  for (const char* rel : {"gfx/UI/Menu.ui", "other/ui/menu.ui", "infos/about.txt", "top.txt", "a/data/deep.lua"}) {
    fs::create_directories(fs::path(src + "/" + rel).parent_path());
    dir.Write(std::string("src/") + rel, std::string("content of ") + rel);
  }
  vfs::ArchiveWriter w;
  std::vector<std::string> collisions;
  ASSERT_TRUE(w.AddFolder(src, Storage::Smallest, &collisions));
  EXPECT_EQ(collisions, std::vector<std::string>{"other/ui/menu.ui"});  // its key is taken by gfx/UI/Menu.ui
  ASSERT_TRUE(w.WriteFile(dir / "packed.arc"));
  // A finished write leaves no temporary file beside the archive.
  EXPECT_FALSE(fs::exists(dir / "packed.arc.tmp"));
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(dir / "packed.arc", 0));
  std::vector<std::string> names;
  a.ListEntries(names, "ui", "");
  EXPECT_EQ(names, std::vector<std::string>{"ui/menu.ui"});
  EXPECT_EQ(Read(a, "ui/menu.ui"), "content of gfx/UI/Menu.ui");
  EXPECT_EQ(Read(a, "infos/about.txt"), "content of infos/about.txt");
  EXPECT_EQ(Read(a, "top.txt"), "content of top.txt");
  EXPECT_EQ(Read(a, "deep.lua"), "content of a/data/deep.lua");
  EXPECT_FALSE(w.AddEntry(std::string(256, 'n'), "x", 1, Storage::Plain));  // no room for the NUL
  EXPECT_FALSE(w.AddFolder(dir / "no_such_folder", Storage::Plain, nullptr));
}

TEST_F(ArchiveTest, WriterStoresFilesOfThePlainEndingsAsTheyAre) {
  // Two files that pack to almost nothing; only the one without the ending is packed.
  const std::string same(64 * 1024, 'f');
  fs::create_directories(fs::path(dir / "src/fonts"));
  dir.Write("src/fonts/Face.TTF", same);
  dir.Write("src/notes.txt", same);
  vfs::ArchiveWriter w;
  w.m_PlainSuffixes = {".ttf"};
  ASSERT_TRUE(w.AddFolder(dir / "src", Storage::Smallest, nullptr));
  ASSERT_TRUE(w.WriteFile(dir / "plain.arc"));
  const uintmax_t size = fs::file_size(dir / "plain.arc");
  EXPECT_GE(size, same.size());
  // Both bounds are needed: at least 65536 bytes shows that the font was stored as it is, and less
  // than 65536 + 4096 shows that the text was packed. With both stored plain the file would hold
  // over 131072 bytes. The suffix is given in lower case and must match "Face.TTF".
  EXPECT_LT(size, same.size() + 4096) << "the text was not packed";
  vfs::Archive a;
  ASSERT_TRUE(a.LoadArchive(dir / "plain.arc", 0));
  EXPECT_EQ(Read(a, "fonts/face.ttf"), same);
  EXPECT_EQ(Read(a, "notes.txt"), same);
}

TEST(ArchiveErrors, ZlibResultNames) {
  struct Case {
    int32_t code;
    const char* name;
  } cases[] = {{0, "Z_OK"},           {1, "Z_STREAM_END"},    {2, "Z_NEED_DICT"},   {-1, "Z_ERRNO"},
               {-2, "Z_STREAM_ERROR"}, {-3, "Z_DATA_ERROR"},   {-4, "Z_MEM_ERROR"},  {-5, "Z_BUF_ERROR"},
               {-6, "Z_VERSION_ERROR"}, {7, "Z_UNKNOWN_RESULT"}, {-99, "Z_UNKNOWN_RESULT"}};
  // Codes that zlib does not define, such as 7 and -99, must still give a printable name, since it
  // goes straight into the log message.
  for (const Case& c : cases) EXPECT_STREQ(vfs::Archive::ZlibResultName(c.code), c.name);
}

}  // namespace
