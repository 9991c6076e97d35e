// The save file on disk: the compressed wrapper, the backup, the restore with the
// player told, the corrupt copy, and the faults that must never cost the last
// good save: damaged files, a full disk, an image that could not be built.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/vfs/archive_format.h"
#include "rms_support.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using rmstest::TestChunk;
using rmstest::TestHost;
using rmstest::TestStore;

// Drives the store against real files in a temporary folder and checks what a load or a save
// leaves behind. A test lays down numbered generations of content, damages a file or blocks the
// disk, then lets a fresh store load or save there. The outcome is read from the names and bytes
// in the folder, the store's error codes, the log and the message boxes the host collected. The
// seed kept inside the profiles tells which generation came back, so a restore shows as the older
// seed.
const std::u16string kRecoveredText = u"Your profile has been corrupted and successfully restored from backup.";
const std::u16string kResetText = u"Your profile has been corrupted, and is being reset.";

// Looks at the directory entry itself and does not follow links, so a symbolic link counts as
// present whatever it points to. The full-disk test needs this to see that its link is gone.
bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

// Does no bounds check: the caller must know that four bytes follow the offset.
uint32_t U32At(const std::string& bytes, size_t offset) {
  return util::LoadU32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

// The wrapper's image size replaced; the packed hash stays right, as an attacker would leave it.
std::string WithImageSize(std::string file, uint32_t size) {
  // The wrapper's hash covers the packed bytes from offset 32 on, so changing the size at 28 does
  // not disturb it and a load gets past the hash check to the size check.
  util::StoreU32LE(reinterpret_cast<uint8_t*>(file.data()) + 28, size);
  return file;
}

// Tests fill this by position, so the field order matters: {true, false} is the new layout
// uncompressed, and fields left out are false.
struct Config {
  bool newFormat = false;
  bool compress = false;
  bool keepCorrupt = false;
  bool recoverOnFailure = false;
};

// The test framework builds a new fixture for each test, so folder, host and configuration start
// fresh there. A loop inside a test gets no such reset and has to empty the folder, the boxes and
// the configuration itself.
class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() {
    // The trailing slash is required, because Path() joins folder and name by plain concatenation.
    // The space and the mixed case make the paths harder to handle than a simple name would.
    m_Host.m_Folder = m_Dir.Path() + "/Saves Dir/";
    std::filesystem::create_directories(m_Host.m_Folder);
    m_Host.m_FileName = "Game.RMS";
  }

  // One run of the program: a new store, so its once-only restore is fresh.
  std::unique_ptr<TestStore> NewStore() {
    auto store = std::make_unique<TestStore>();
    store->m_NewFormat = m_Config.newFormat;
    store->m_Compress = m_Config.compress;
    store->m_KeepCorrupt = m_Config.keepCorrupt;
    store->m_RecoverOnFailure = m_Config.recoverOnFailure;
    return store;
  }
  // A run that loads whatever is there, replaces it by the seed's content and saves.
  void SaveGeneration(uint32_t seed) {
    // The load has to come first, since a store that never loaded does not save. It also reads the
    // file that the save then turns into the backup. Two calls in a row therefore leave the second
    // seed in Game.RMS and the first in Game.RMS_.
    auto store = NewStore();
    store->Load();
    store->Reset();
    rmstest::FillProfiles(*store, 2, seed);
    store->Save();
    // Code 6 is what a load records for a failed checksum, so a run that began on a damaged save
    // is accepted too. A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(store->m_Errors.empty() || store->m_Errors == std::vector<int32_t>{6});
  }
  // The seed whose content a fresh run loads; 0 for a reset store.
  uint32_t LoadedSeed(TestStore& store) {
    // SaveGeneration writes two profiles, so another count means none of its content was loaded.
    if (store.m_Header.m_ProfileCount != 2) return 0;
    // The seed is read from a number in the second profile and confirmed by that profile's name: 8
    // must come with "player 8/1". If they disagree the answer is 0xFFFFFFFF, which no test uses
    // as a seed, so mixed content cannot pass for a generation.
    const uint32_t seed = static_cast<uint32_t>(store.m_Profiles[1].m_Entries[0].m_First);
    const std::string name = "player " + std::to_string(seed) + "/1";
    return name == store.m_Profiles[1].m_Name ? seed : 0xFFFFFFFFu;
  }
  std::string Path(const std::string& name) const { return m_Host.m_Folder + name; }
  std::string P() const { return Path("Game.RMS"); }
  // The backup appends to the full name, while the corrupt copy and the temporary file replace the
  // extension.
  std::string Backup() const { return P() + "_"; }
  std::string Corrupt() const { return Path("Game.crc"); }
  std::string Temp() const { return Path("Game.tmp"); }
  std::string ReadFile(const std::string& path) const { return testutil::TempDir::Read(path); }
  void WriteFile(const std::string& path, const std::string& bytes) const {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a following load opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Directory order is unspecified; the set sorts the names so that a whole listing can be
  // compared at once. One unexpected file, or a folder, makes such a comparison fail.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_Host.m_Folder)) names.insert(e.path().filename());
    return names;
  }

  testutil::TempDir m_Dir;
  TestHost m_Host;
  Config m_Config;
};

// A missing file is an ordinary first start: it is logged as an error, but the player sees no box
// and the load itself creates no file.
TEST_F(SaveFileTest, FirstStartRecreatesQuietlyAndWritesAtTheFirstSave) {
  testutil::LogCapture log;
  auto store = NewStore();
  store->Save();
  EXPECT_FALSE(Exists(P())) << "a store that never loaded does not save";
  store->Load();
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Savegame doesn't exist. Recreating!: " + P()), 1);
  EXPECT_TRUE(store->IsReady());
  EXPECT_TRUE(store->IsReset());
  EXPECT_TRUE(Listing().empty());
  EXPECT_TRUE(m_Host.m_Boxes.empty());
  store->Save();
  EXPECT_EQ(Listing(), (std::set<std::string>{"Game.RMS"}));
}

TEST_F(SaveFileTest, EveryLayoutRoundTripsAndKeepsThePreviousSaveAsBackup) {
  // The pairs are new layout and compression, so the last one is a legacy image inside the
  // wrapper.
  const Config configs[] = {{false, false}, {true, false}, {true, true}, {false, true}};
  for (const Config& c : configs) {
    SCOPED_TRACE(testing::Message() << "new " << c.newFormat << " compressed " << c.compress);
    // Without a clean folder, the file from the previous configuration would be loaded and become
    // a backup. A new-layout round would also meet a legacy file and leave a Game.old in the
    // listing.
    std::filesystem::remove_all(m_Host.m_Folder);
    std::filesystem::create_directories(m_Host.m_Folder);
    m_Config = c;
    SaveGeneration(7);
    const std::string first = ReadFile(P());
    SaveGeneration(8);
    // The backup must be the earlier file byte for byte, not the same content written again.
    EXPECT_EQ(ReadFile(Backup()), first);
    EXPECT_EQ(Listing(), (std::set<std::string>{"Game.RMS", "Game.RMS_"})) << "no temporary file stays";
    auto store = NewStore();
    store->Load();
    EXPECT_FALSE(store->IsReset());
    EXPECT_EQ(LoadedSeed(*store), 8u);
    EXPECT_TRUE(store->m_Errors.empty());
    EXPECT_TRUE(m_Host.m_Boxes.empty());
  }
}

TEST_F(SaveFileTest, CompressedFileIsTheWrappedImage) {
  m_Config = {true, true};
  SaveGeneration(3);
  const std::string file = ReadFile(P());
  const uint32_t n = U32At(file, 24);
  // 32 bytes stand before the packed data and a 4-byte end mark after it, hence n + 36.
  ASSERT_EQ(file.size(), n + 36u);
  EXPECT_EQ(file.substr(0, 4), "FCWV");
  EXPECT_EQ(file.substr(file.size() - 4), "ECWV");
  EXPECT_EQ(U32At(file, 8), 0u);
  const auto* packed = reinterpret_cast<const uint8_t*>(file.data()) + 32;
  EXPECT_EQ(U32At(file, 4), rmstest::ReferenceHash(packed, n));
  std::vector<uint8_t> image(U32At(file, 28));
  // On entry this is the room in the buffer, and on return the number of bytes inflated. Both have
  // to agree with the size the wrapper states.
  uLongf length = image.size();
  ASSERT_EQ(uncompress(image.data(), &length, packed, n), Z_OK);
  ASSERT_EQ(length, image.size());
  auto store = NewStore();
  util::MemoryReader reader;
  rmstest::Fill(reader, image);
  // The inflated bytes are a complete image with a valid checksum of its own, separate from the
  // hash over the packed bytes.
  EXPECT_TRUE(store->VerifyChecksum(reader));
}

// After a successful restore m_KeepCorrupt decides whether the damaged file stays as Game.crc.
// Generation 2 is lost in either case and generation 1 takes its place.
TEST_F(SaveFileTest, BadChecksumRestoresTheBackupAndTellsThePlayer) {
  for (const bool keepCorrupt : {false, true}) {
    SCOPED_TRACE(keepCorrupt);
    std::filesystem::remove_all(m_Host.m_Folder);
    std::filesystem::create_directories(m_Host.m_Folder);
    m_Host.m_Boxes.clear();
    m_Config.keepCorrupt = keepCorrupt;
    SaveGeneration(1);
    SaveGeneration(2);
    const std::string good = ReadFile(Backup());
    std::string damaged = ReadFile(P());
    // A single changed bit inside the image is enough to fail the checksum.
    damaged[1000] ^= 0x04;
    WriteFile(P(), damaged);

    testutil::LogCapture log;
    auto store = NewStore();
    store->Load();
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Invalid CRC32! Trying to restore from backup"), 1);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Savegame successfully restored from backup"), 1);
    // The list is compared whole: the restore that follows the bad checksum adds no code of its
    // own.
    EXPECT_EQ(store->m_Errors, std::vector<int32_t>{6});
    EXPECT_EQ(LoadedSeed(*store), 1u);
    EXPECT_FALSE(store->IsReset());
    ASSERT_EQ(m_Host.m_Boxes.size(), 1u);
    EXPECT_EQ(m_Host.m_Boxes[0].first, u"Saved Game Corrupted");
    EXPECT_EQ(m_Host.m_Boxes[0].second, kRecoveredText);
    EXPECT_EQ(ReadFile(P()), good);
    EXPECT_EQ(ReadFile(Backup()), good) << "the backup stays until the next save replaces it";
    EXPECT_EQ(Exists(Corrupt()), keepCorrupt);
    if (keepCorrupt) {
      EXPECT_EQ(ReadFile(Corrupt()), damaged);
    }
  }
}

// With one generation saved there is no Game.RMS_ to restore from. The damaged file is then kept
// as Game.crc although m_KeepCorrupt is off, because it is the last copy of the player's data.
TEST_F(SaveFileTest, BadChecksumWithoutBackupKeepsTheDamagedFileAndResets) {
  SaveGeneration(5);
  std::string damaged = ReadFile(P());
  damaged[400] ^= 0x80;
  WriteFile(P(), damaged);
  testutil::LogCapture log;
  auto store = NewStore();
  store->Load();
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Cannot find backup file"), 1);
  ASSERT_EQ(m_Host.m_Boxes.size(), 1u);
  EXPECT_EQ(m_Host.m_Boxes[0].second, kResetText);
  // Ready and reset together mean that the store runs on empty content and may save later.
  EXPECT_TRUE(store->IsReady());
  EXPECT_TRUE(store->IsReset());
  EXPECT_EQ(store->m_Header.m_ProfileCount, 0);
  EXPECT_EQ(ReadFile(Corrupt()), damaged);
  EXPECT_FALSE(Exists(P())) << "the first load writes nothing";
}

TEST_F(SaveFileTest, DamagedBackupTooGivesOneAttemptOneMessageAndAFreshSave) {
  SaveGeneration(1);
  SaveGeneration(2);
  std::string damagedSave = ReadFile(P());
  std::string damagedBackup = ReadFile(Backup());
  // Both files are damaged separately, so the restore itself works on the file level and fails
  // when the restored copy is loaded.
  damagedSave[2000] ^= 1;
  damagedBackup[3000] ^= 1;
  WriteFile(P(), damagedSave);
  WriteFile(Backup(), damagedBackup);
  testutil::LogCapture log;
  auto store = NewStore();
  store->Load();
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Restoring savegame from backup failed"), 1);
  // The failed restore must not bring a second box, nor one that claims success.
  ASSERT_EQ(m_Host.m_Boxes.size(), 1u);
  EXPECT_EQ(m_Host.m_Boxes[0].second, kResetText);
  EXPECT_TRUE(store->IsReset());
  // Nothing damaged is thrown away: the save as the corrupt copy, the backup where it was.
  EXPECT_EQ(ReadFile(Corrupt()), damagedSave);
  EXPECT_EQ(ReadFile(Backup()), damagedBackup);
  ASSERT_TRUE(Exists(P())) << "the nested load left the store ready, so a fresh save is written";
  auto next = NewStore();
  next->Load();
  // An empty save read from disk is not a reset store: IsReset() is false here although there are
  // no profiles.
  EXPECT_FALSE(next->IsReset());
  EXPECT_EQ(next->m_Header.m_ProfileCount, 0);
}

// Every kind of damage to the file, with a good backup beside it.
TEST_F(SaveFileTest, TruncatedFlippedOrBadlyWrappedFilesComeBackFromTheBackup) {
  using Damage = std::string (*)(std::string);
  // The damage is a plain function pointer, so the lambdas below cannot capture anything. A null
  // text in logged means that only the outcome is checked.
  struct Case {
    const char* what;
    bool compress;
    Damage damage;
    const char* logged;
  };
  // The wrapped cases reach successive checks. 20 bytes are fewer than the 36 that the wrapper
  // needs around its data. Offset 40 lies in the packed bytes, so the hash notices it. Offsets 8
  // and 28 lie outside the hashed range: a wrong method or a size off by a little is found only
  // when inflating, while a size above what the packed length allows is refused with a message of
  // its own.
  const Case cases[] = {
      {"empty", false, [](std::string) { return std::string(); }, nullptr},
      {"eleven bytes", false, [](std::string f) { return f.substr(0, 11); }, nullptr},
      {"half", false, [](std::string f) { return f.substr(0, f.size() / 2); }, nullptr},
      {"last byte gone", false, [](std::string f) { return f.substr(0, f.size() - 1); }, nullptr},
      {"header bit", false, [](std::string f) { f[16] ^= 2; return f; }, nullptr},
      {"record bit", false, [](std::string f) { f[f.size() / 3] ^= 0x40; return f; }, nullptr},
      {"wrapper one byte longer", true, [](std::string f) { return f + 'x'; }, "Unexpected compressed file size!!"},
      {"wrapper cut short", true, [](std::string f) { return f.substr(0, 20); }, "Invalid compressed file size!!"},
      {"packed bit", true, [](std::string f) { f[40] ^= 8; return f; }, "Invalid compressed file checksum!!"},
      {"method 1", true, [](std::string f) { f[8] = 1; return f; }, "Failed to uncompress data!!"},
      {"image length off", true, [](std::string f) { f[28] += 1; return f; }, "Failed to uncompress data!!"},
      {"image length 4 GiB", true, [](std::string f) { return WithImageSize(f, 0xFFFFFFFFu); },
       "Invalid uncompressed file size!!"},
      {"image length beyond what the packed bytes inflate to", true,
       [](std::string f) { return WithImageSize(f, static_cast<uint32_t>(vfs::MaxUnpackedSize(U32At(f, 24)) + 1)); },
       "Invalid uncompressed file size!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(m_Host.m_Folder);
    std::filesystem::create_directories(m_Host.m_Folder);
    m_Host.m_Boxes.clear();
    // Assigning the whole structure also puts keepCorrupt and recoverOnFailure back to false.
    m_Config = {true, c.compress};
    SaveGeneration(11);
    SaveGeneration(12);
    WriteFile(P(), c.damage(ReadFile(P())));
    testutil::LogCapture log;
    auto store = NewStore();
    store->Load();
    if (c.logged) {
      EXPECT_EQ(log.Count(util::MSG_ERROR, c.logged), 1);
    }
    EXPECT_EQ(LoadedSeed(*store), 11u);
    ASSERT_EQ(m_Host.m_Boxes.size(), 1u);
    EXPECT_EQ(m_Host.m_Boxes[0].second, kRecoveredText);
  }
}

// Title and text fall back separately. For a recovered save a missing CORRUPT_SAVE_RECOVERED_
// string gives way to the plain CORRUPT_SAVE_ one, then to the built-in English. For a reset the
// recovered strings are ignored even if they are the ones present, as the last case shows.
TEST_F(SaveFileTest, CorruptMessageTakesLocalisedTextsWithFallbacks) {
  struct Case {
    bool recovered;
    std::map<std::string, std::u16string> strings;
    std::u16string title, text;
  };
  const Case cases[] = {
      {true, {}, u"Saved Game Corrupted", kRecoveredText},
      {false, {}, u"Saved Game Corrupted", kResetText},
      {true, {{"CORRUPT_SAVE_HEADER", u"H"}, {"CORRUPT_SAVE_RECOVERED_MSG", u"RM"}}, u"H", u"RM"},
      {true, {{"CORRUPT_SAVE_RECOVERED_HEADER", u"RH"}, {"CORRUPT_SAVE_MSG", u"M"}}, u"RH", u"M"},
      {false, {{"CORRUPT_SAVE_RECOVERED_HEADER", u"RH"}, {"CORRUPT_SAVE_MSG", u"M"}}, u"Saved Game Corrupted", u"M"},
  };
  for (const Case& c : cases) {
    m_Host.m_Strings = c.strings;
    m_Host.m_Boxes.clear();
    auto store = NewStore();
    store->ShowCorruptSaveDialog(c.recovered);
    ASSERT_EQ(m_Host.m_Boxes.size(), 1u);
    EXPECT_EQ(m_Host.m_Boxes[0].first, c.title);
    EXPECT_EQ(m_Host.m_Boxes[0].second, c.text);
  }
}

TEST_F(SaveFileTest, SideFilesKeepThePathsCase) {
  SaveGeneration(1);
  SaveGeneration(2);
  EXPECT_EQ(Listing(), (std::set<std::string>{"Game.RMS", "Game.RMS_"}));
  // Where the temporary file must go sits a folder: the save cannot start, and nothing moves.
  const std::string before = ReadFile(P());
  std::filesystem::create_directory(Temp());
  auto store = NewStore();
  store->Load();
  store->Save();
  // Code 10 is for a temporary file that cannot be opened; once it is open, a failing write gives
  // 11, as in the full-disk test.
  EXPECT_EQ(store->m_Errors, std::vector<int32_t>{10});
  EXPECT_EQ(ReadFile(P()), before);
  EXPECT_EQ(Listing(), (std::set<std::string>{"Game.RMS", "Game.RMS_", "Game.tmp"}));
}

TEST_F(SaveFileTest, MovingToTheNewLayoutKeepsTheLegacyFileOnce) {
  SaveGeneration(1);  // the engine's legacy layout
  const std::string legacy = ReadFile(P());
  // From here on new stores write the new layout, while the file on disk is still a legacy one.
  m_Config.newFormat = true;
  auto store = NewStore();
  store->Load();
  ASSERT_FALSE(store->IsReset());
  EXPECT_TRUE(store->IsLegacyImage());
  store->Save();
  EXPECT_FALSE(store->IsLegacyImage());
  // The replaced legacy file goes to Game.old instead of Game.RMS_, so later saves, which
  // overwrite the backup, do not reach it.
  EXPECT_EQ(Listing(), (std::set<std::string>{"Game.RMS", "Game.old"}));
  EXPECT_EQ(ReadFile(Path("Game.old")), legacy);
  const std::string firstNew = ReadFile(P());
  // In the new layout two size words come before the header, which puts the magic at offset 8.
  EXPECT_EQ(U32At(firstNew, 8), GameRMS::kMagic);
  store->Save();
  EXPECT_EQ(ReadFile(Backup()), firstNew);
  EXPECT_EQ(ReadFile(Path("Game.old")), legacy);
}

TEST_F(SaveFileTest, FullDiskLeavesTheSaveAndTheBackupAlone) {
  SaveGeneration(1);
  SaveGeneration(2);
  const std::string save = ReadFile(P());
  const std::string backup = ReadFile(Backup());
  // Every write to the temporary file now fails as on a full disk.
  ASSERT_EQ(::symlink("/dev/full", Temp().c_str()), 0);
  auto store = NewStore();
  store->Load();
  store->Reset();
  rmstest::FillProfiles(*store, 2, 3);
  store->Save();
  // Opening follows the link and succeeds, so the failure comes from writing: 11 and not 10.
  EXPECT_EQ(store->m_Errors, std::vector<int32_t>{11});
  EXPECT_EQ(ReadFile(P()), save);
  EXPECT_EQ(ReadFile(Backup()), backup);
  EXPECT_FALSE(Exists(Temp())) << "the partial temporary file is removed";
  auto next = NewStore();
  next->Load();
  EXPECT_EQ(LoadedSeed(*next), 2u);
}

// A real file system that runs out of room, in a child with a mount namespace of
// its own so the mount goes away with it. Exit codes: 0 passed, 77 no tmpfs here.
int SaveOnTinyTmpfs(const std::string& folder) {
  // The ids must be read before entering a new user namespace, where they are unmapped and would
  // read as the overflow id.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWNS) != 0) {
    // Unprivileged: a user namespace of our own, mapped onto who we are.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 77;
    // The kernel lets an unprivileged process write gid_map only after setgroups has been denied,
    // so this line must stay ahead of it.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  // Makes the copied mounts private, so that the tmpfs mounted next does not spread back to the
  // parent's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (::mount("kl3save", folder.c_str(), "tmpfs", 0, "size=400k") != 0) return 77;
  TestHost host;
  host.m_Folder = folder + "/";
  auto save = [&](uint32_t seed) {
    TestStore store;
    store.Load();
    store.Reset();
    rmstest::FillProfiles(store, 2, seed);
    store.Save();
    return store.m_Errors;
  };
  // One image fits; a second beside it does not.
  if (!save(1).empty()) return 1;
  // A save writes its temporary file while the old save is still in place, so it needs room for
  // both. The second one runs out while writing.
  if (save(2) != std::vector<int32_t>{11}) return 2;
  TestStore check;
  check.Load();
  if (check.IsReset() || check.m_Profiles[1].m_Entries[0].m_First != 1) return 3;
  if (!host.m_Boxes.empty()) return 4;
  return 0;
}

TEST_F(SaveFileTest, TinyFileSystemRunningOutOfRoomKeepsThePreviousSave) {
  const std::string folder = m_Dir / "tmpfs";
  std::filesystem::create_directory(folder);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // Leaving through _exit skips the destructors of the copied fixture, which would otherwise
  // remove the parent's folder, and keeps the child from running the remaining tests.
  if (pid == 0) ::_exit(SaveOnTinyTmpfs(folder));
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Here the disk is fine and a chunk refuses to write its data. The store reports the same 11 as
// for a failed write and touches neither file.
TEST_F(SaveFileTest, ImageThatCannotBeBuiltReplacesNothing) {
  SaveGeneration(1);
  SaveGeneration(2);
  const std::string save = ReadFile(P());
  const std::string backup = ReadFile(Backup());
  TestChunk failing(9);
  failing.m_FailSave = true;
  auto store = NewStore();
  store->Load();
  // Set after the load, so that the chunk takes part in the save only.
  store->m_Chunks = {&failing};
  store->Save();
  EXPECT_EQ(store->m_Errors, std::vector<int32_t>{11});
  EXPECT_EQ(ReadFile(P()), save);
  EXPECT_EQ(ReadFile(Backup()), backup);
  EXPECT_EQ(Listing(), (std::set<std::string>{"Game.RMS", "Game.RMS_"}));
  // The list holds a plain pointer to a local chunk, so it is emptied before the test ends.
  store->m_Chunks.clear();
}

// The checksum is right but the layout is foreign to this store, so the load fails in parsing with
// 5. With m_RecoverOnFailure the backup is restored and the player told. Without it the store
// resets silently and the file moves to Game.crc.
TEST_F(SaveFileTest, UnparsableFileIsSetAsideSoItNeverBecomesTheBackup) {
  for (const bool recover : {false, true}) {
    SCOPED_TRACE(recover);
    std::filesystem::remove_all(m_Host.m_Folder);
    std::filesystem::create_directories(m_Host.m_Folder);
    m_Host.m_Boxes.clear();
    m_Config = {};
    m_Config.recoverOnFailure = recover;
    SaveGeneration(1);
    SaveGeneration(2);
    const std::string goodBackup = ReadFile(Backup());
    // A new-layout image with a good checksum: the engine's store cannot read it.
    TestStore newer;
    newer.m_NewFormat = true;
    newer.Reset();
    const std::vector<uint8_t> image = rmstest::ImageOf(newer);
    const std::string unreadable(image.begin(), image.end());
    WriteFile(P(), unreadable);

    auto store = NewStore();
    store->Load();
    // Only the first code is checked, since recovery may add others after it.
    EXPECT_EQ(store->m_Errors.front(), 5);
    EXPECT_EQ(ReadFile(Backup()), goodBackup);
    if (recover) {
      EXPECT_FALSE(store->IsReset());
      EXPECT_EQ(LoadedSeed(*store), 1u);
      EXPECT_EQ(m_Host.m_Boxes.size(), 1u);
      EXPECT_FALSE(Exists(Corrupt()));
    } else {
      EXPECT_TRUE(store->IsReset());
      EXPECT_TRUE(m_Host.m_Boxes.empty());
      EXPECT_EQ(ReadFile(Corrupt()), unreadable);
      store->Save();
      // Had the unreadable file stayed at Game.RMS, this save would have made it the backup and
      // lost generation 1.
      EXPECT_EQ(ReadFile(Backup()), goodBackup) << "the save that follows does not push it over the backup";
    }
  }
}

}  // namespace
