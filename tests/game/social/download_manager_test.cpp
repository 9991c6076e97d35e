// The content download manager: its lists, the archive checker and its
// hand-over, and packs fetched from the scripted HTTPS server, verified,
// installed and mounted, with the ways a fetch or an install falls short.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demos/bms/social/download_manager.h"
#include "engine/num/hash.h"
#include "engine/vfs/archive_format.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "tests/game/save/save_support.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"
#include "tests/web/https_test_server.h"

namespace {

namespace fs = std::filesystem;
using web::eDownloadStatus;

// Runs a real download manager over a temporary folder tree and, for the fetch tests, against a
// local HTTPS server. Helpers build packs in memory, measure them with SpecOf and write them out
// with ListText, so each test decides whether list, served bytes and installed bytes agree. The
// manager is made apart from SetUp, so a test can lay files out before Init reads them. Results
// then need an order: JoinChecker waits for the background measuring, and only a Tick brings them
// into the local list. Mounts live in the process-wide VFS and outlast a manager, so tests that
// make several must unmount between them.
struct ArcSpec {
  std::string path;
  uint32_t crc32 = 0;
  uint32_t size = 0;
};

// A list file in the format the manager reads and writes.
std::string ListText(const std::vector<std::pair<std::string, std::vector<ArcSpec>>>& paks) {
  // An ArcSpec with only a path is written with Crc32 = 0 and Size = 0, which stands for an
  // archive not measured yet. Nothing is escaped, so ids and paths must hold no quotes or
  // backslashes.
  std::string text = "Paks = {\n";
  for (const auto& [id, archives] : paks) {
    text += "  { ID = \"" + id + "\", Type = \"MapRegion\", Archives = {\n";
    for (const ArcSpec& a : archives) {
      text += "    { Path = \"" + a.path + "\", Crc32 = " + std::to_string(a.crc32) +
              ", Size = " + std::to_string(a.size) + " },\n";
    }
    text += "  } },\n";
  }
  return text + "}\n";
}

// An archive of packed text files, made in the folder.
std::string PackBytes(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
  vfs::ArchiveWriter w;
  for (const auto& [name, text] : entries) w.AddEntry(name, text.data(), text.size(), vfs::ArchiveWriter::eStorage::Packed);
  fs::create_directories(folder);
  const fs::path path = folder / "made.arc";
  if (!w.WriteFile(path)) return {};
  std::string bytes = testutil::TempDir::Read(path);
  // The bytes live on in memory only. Removing the file lets each call use the same name again and
  // leaves no stray archive in the folder.
  fs::remove(path);
  return bytes;
}

std::string ArchiveBytes(const fs::path& folder, const std::string& entry, const std::string& text) {
  return PackBytes(folder, {{entry, text}});
}

// A pack of a few packed entries, as the packer makes one, with the four ways
// the game has met one damaged: a byte of an entry's data flipped, cut in
// half, a byte of its directory flipped, and an entry named to lead out of
// the pack's folder.
struct Damage {
  const char* what;
  std::string bytes;
};

std::vector<std::pair<std::string, std::string>> MarshEntries() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const char* name : {"infos/marsh.lua", "levels/marsh_01.lua", "levels/marsh_02.lua"}) {
    std::string text;
    // For infos/marsh.lua the 200 rows come to 5690 bytes of text, so even after packing there is
    // an entry body to damage and not just a few bytes.
    for (int i = 0; i < 200; ++i) text += std::string("Row") + std::to_string(i) + " = { " + name + " }\n";
    entries.emplace_back(name, text);
  }
  return entries;
}

std::vector<Damage> Damages(const fs::path& folder) {
  const std::string good = PackBytes(folder, MarshEntries());
  // Copies four bytes out at an offset that need not be aligned for a uint32_t, in the byte order
  // of the machine.
  const auto word = [&good](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, good.data() + at, 4);
    return v;
  };
  // The header gives the directory's offset at byte 12 and its packed size at byte 16. The middle
  // of that span is flipped below, so the damage lands in the directory whatever the entries
  // packed to.
  const uint32_t dirAt = word(12), dirPacked = word(16);
  std::string flipped = good;
  // Flipping one bit with XOR is certain to change the byte and keeps the file's length, so a
  // check by size alone would not notice it.
  flipped[vfs::ArchiveHeader::kSize + 40] ^= 0x20;  // inside the first entry's packed bytes
  std::string directory = good;
  directory[dirAt + dirPacked / 2] ^= 0x20;
  std::vector<std::pair<std::string, std::string>> escaping = MarshEntries();
  // This pack is written whole by the same writer, so its data and directory read well. Only the
  // entry's name can give it away.
  escaping.emplace_back("../../../../escape.lua", "Escaped = 1\n");
  return {{"a flipped byte", flipped},
          {"cut in half", good.substr(0, good.size() / 2)},
          {"a flipped directory byte", directory},
          {"an entry that leads out of the pack's folder", PackBytes(folder, escaping)}};
}

// What the manager's error listeners hear.
struct ErrorTexts {
  std::vector<std::string> texts;
  // Keeps the message and drops the first argument. The order of texts is the order of the calls,
  // which lets a test compare the whole vector.
  void On(const std::string&, const std::string& text) { texts.push_back(text); }
};

// Measures the bytes as the lists do: a hash over the whole file and its length. Passing damaged
// bytes gives a list that agrees with the damaged file.
ArcSpec SpecOf(const std::string& path, const std::string& bytes) {
  return {path, num::HashBuffer(bytes.data(), bytes.size()), static_cast<uint32_t>(bytes.size())};
}

void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before a manager can read it. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

class DownloadManagerTest : public kl3test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    WriteFile("infos/constants.lua", "Constants = {}\n");
    m_Clock.m_Constants.RegisterDefaults();
    client = std::make_unique<web::SocialConnection>();
  }
  // The manager works through the client, so it goes first, and the server stops once nobody can
  // be talking to it. Archives are unmounted before the base class tears down the test's data.
  void TearDown() override {
    manager.reset();
    client.reset();
    server.Stop();
    vfs::VFS::Instance().UnmountAll();
    GameDataTest::TearDown();
  }

  // Leaves Init to the caller. Assigning over a live manager would build the new one before the
  // old one is destroyed, so tests that start again reset manager first. References from an
  // earlier call die with that reset.
  KL3DownloadManager& Make() {
    fs::create_directories(save);
    manager = std::make_unique<KL3DownloadManager>(save.string(), *client);
    return *manager;
  }
  // The folder comes with its trailing separator, as the tests append file names to it directly.
  std::string Install() const { return manager->GetInstallDir(); }
  std::string Download() const { return manager->GetDownloadDir(); }
  void StartServer() {
    fs::create_directories(served);
    server.SetServedFolder(served.string());
    ASSERT_TRUE(server.Start(std::string(KL3_SOURCE_DIR) + "/tests/web/data/https_server.py", 120));
    // The server's certificate is vouched for by its own CA file, so the client must be told of
    // that file before any fetch can pass verification.
    client->SetExtraCaFile(server.CaFile());
    client->SetTimeouts(5, 2);
  }
  // Frames of a second of queue time each until done() holds.
  bool Frames(const std::function<bool()>& done, int seconds = 60) {
    // The deadline runs on real time while the queue runs on the second handed to each Tick. With
    // a 2 ms sleep per frame, waits counted in queue time pass up to 500 times faster. A condition
    // that already holds runs no frame at all.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      manager->Tick(1.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Done, or given up on after its last attempt.
  bool Settled(const std::string& name) {
    const web::DownloadData* e = manager->FindEntry(name);
    if (e == nullptr) return false;
    // Error alone is not the end, since a failed entry may be tried again until its attempts reach
    // the maximum. An unknown name counts as not settled, so Frames keeps waiting for it.
    return e->m_Status == eDownloadStatus::Done ||
           (e->m_Status == eDownloadStatus::Error && e->m_FailedAttempts >= web::DownloadBase::kMaxAttempts);
  }
  // Null when the local list does not name the path, which differs from a listed archive whose
  // checksum and size are zero.
  const KL3ContentArchive* Local(const std::string& path) { return manager->GetLocalList().FindArchive(path); }

  kl3test::ClockHost m_Clock;
  // Inside the test's one folder: every TempDir of a test is the same folder.
  const fs::path save = m_Dir / "save";
  const fs::path served = m_Dir / "served";
  // Server, client and manager are declared in order of dependence, so they are also destroyed in
  // the right order if TearDown never gets to run.
  testweb::HttpsTestServer server;
  std::unique_ptr<web::SocialConnection> client;
  std::unique_ptr<KL3DownloadManager> manager;
};

TEST_F(DownloadManagerTest, FallbackListIsReadAndTheFirstChangeWritesTheLocalList) {
  WriteFile("generated/local_content.lua", ListText({{"Ashmire", {{"ashmire.arc"}}}}));
  KL3DownloadManager& m = Make();
  // Idle and empty: every path counts, progress is (0, 1).
  EXPECT_TRUE(m.IsArchiveUsable("anything.arc"));
  const auto idle = m.GetDownloadProgress();
  EXPECT_EQ(idle.first, 0.0f);
  EXPECT_EQ(idle.second, 1u);

  m.Init();
  m.JoinChecker();
  ASSERT_NE(m.GetLocalList().FindPak("Ashmire"), nullptr);
  // Ashmire is listed but its archive is not on disk, so the archive is held back. A path no list
  // names is never held back.
  EXPECT_FALSE(m.IsArchiveUsable("ashmire.arc"));
  EXPECT_TRUE(m.IsArchiveUsable("unlisted.arc"));
  EXPECT_FALSE(fs::exists(Install() + "local_content.lua"));

  // An unknown pack only marks the list dirty; the next tick writes it.
  m.ErasePak("Nowhere");
  EXPECT_TRUE(m.IsLocalListDirty());
  EXPECT_EQ(m.GetLocalList().m_Paks.size(), 1u);
  m.Tick(0.1f);
  EXPECT_FALSE(m.IsLocalListDirty());
  const std::string written = testutil::TempDir::Read(Install() + "local_content.lua");
  EXPECT_NE(written.find("Ashmire"), std::string::npos);

  // The written list is what the next start reads, before the fallback.
  WriteFile("generated/local_content.lua", ListText({{"Other", {{"other.arc"}}}}));
  manager.reset();
  KL3DownloadManager& again = Make();
  again.Init();
  again.JoinChecker();
  // The fallback now names only Other, so finding Ashmire proves that the written list was read,
  // and missing Other proves that the two are not merged.
  EXPECT_NE(again.GetLocalList().FindPak("Ashmire"), nullptr);
  EXPECT_EQ(again.GetLocalList().FindPak("Other"), nullptr);
}

TEST_F(DownloadManagerTest, CheckedArchivesWaitWhileCheckingIsOffAndAnArchiveOnlyTheServerNamesBringsItsPack) {
  KL3DownloadManager& m = Make();
  const std::string a = ArchiveBytes(m_Dir / "made", "infos/a.lua", "A = 1\n");
  // The list gives a.arc its true measure and b.arc one for a file that is not there. With
  // stray.arc and notes.txt this covers a good archive, an absent one, an unlisted one and a file
  // of another kind.
  Put(Install() + "server_content.lua", ListText({{"Ashmire", {SpecOf("a.arc", a), {"b.arc", 7, 70}}}}));
  Put(Install() + "a.arc", a);
  Put(Install() + "stray.arc", a);
  Put(Install() + "notes.txt", a);
  m.Init();
  m.JoinChecker();
  EXPECT_EQ(Logged(util::MSG_ERROR, "Content list not found"), 1);
  EXPECT_TRUE(m.GetLocalList().m_Paks.empty());

  // With checking off, the measured archives stay queued however many ticks pass. Switching it on
  // again must deliver them without another Init.
  m_Clock.m_Constants.CHECK_CONTENT.SetFloat(0.0f);
  m.Tick(0.1f);
  m.Tick(0.1f);
  EXPECT_TRUE(m.GetLocalList().m_Paks.empty());
  EXPECT_TRUE(m.HasCheckedArchives());

  m_Clock.m_Constants.CHECK_CONTENT.SetFloat(1.0f);
  m.Tick(0.1f);
  EXPECT_FALSE(m.HasCheckedArchives());
  ASSERT_NE(m.GetLocalList().FindPak("Ashmire"), nullptr);
  const KL3ContentArchive* checked = Local("a.arc");
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->m_Crc32, SpecOf("a.arc", a).crc32);
  EXPECT_EQ(checked->m_Size, a.size());
  // The rest of the pack comes along unmeasured; what no list names stays out.
  ASSERT_NE(Local("b.arc"), nullptr);
  // Zero and not the server list's 7: the local list records what was measured on disk, never what
  // the server promises.
  EXPECT_EQ(Local("b.arc")->m_Crc32, 0u);
  EXPECT_EQ(Local("stray.arc"), nullptr);
  uint32_t size = 0;
  // One absent archive keeps the whole pack from counting as installed, and a.arc is held back
  // with it although its own measure is right.
  EXPECT_FALSE(m.IsPakInstalled("Ashmire", size));
  EXPECT_FALSE(m.IsArchiveUsable("a.arc"));
}

TEST_F(DownloadManagerTest, InstallsRacingTheCheckerNeverRecordAnOlderOrPartialMeasure) {
  constexpr int kArchives = 6;
  std::vector<std::string> oldBytes, newBytes;
  std::vector<ArcSpec> listed;
  for (int i = 0; i < kArchives; ++i) {
    // Every archive has its own letter and length in both versions: for i = 2, 300002 times 'c'
    // before and 200002 times 'C' after. A measure of the old file, or of a half-copied one, can
    // match neither the new checksum nor the new size.
    oldBytes.push_back(std::string(300000 + i, static_cast<char>('a' + i)));
    newBytes.push_back(std::string(200000 + i, static_cast<char>('A' + i)));
    listed.push_back({"r" + std::to_string(i) + ".arc"});
  }
  WriteFile("generated/local_content.lua", ListText({{"Race", listed}}));
  KL3DownloadManager& m = Make();
  // Who wins the race depends on timing, so it is run twelve times, with the old bytes put back
  // before each round.
  for (int round = 0; round < 12; ++round) {
    for (int i = 0; i < kArchives; ++i) {
      Put(Install() + listed[i].path, oldBytes[i]);
      Put(Download() + listed[i].path, newBytes[i]);
    }
    // JoinChecker is left until after the installs on purpose, so the checker may be reading a
    // file while it is being replaced.
    m.Init();
    for (int i = 0; i < kArchives; ++i) {
      const ArcSpec fresh = SpecOf(listed[i].path, newBytes[i]);
      ASSERT_TRUE(m.InstallVerifiedArchive(fresh.path, fresh.crc32, fresh.size));
    }
    m.JoinChecker();
    // The checker's results are handed over after the installs have recorded theirs, so a stale
    // measure would overwrite a fresh one here.
    m.Tick(0.1f);
    for (int i = 0; i < kArchives; ++i) {
      const ArcSpec fresh = SpecOf(listed[i].path, newBytes[i]);
      const KL3ContentArchive* a = Local(fresh.path);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->m_Crc32, fresh.crc32) << "round " << round << " " << fresh.path;
      EXPECT_EQ(a->m_Size, fresh.size) << "round " << round << " " << fresh.path;
      EXPECT_EQ(testutil::TempDir::Read(Install() + fresh.path).size(), fresh.size);
    }
  }
  // No copy is left behind under its temporary name.
  for (const auto& e : fs::directory_iterator(Install())) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

// Every start mounts what is installed, before anything reads the content;
// an installed pack that is damaged is told once, removed and no longer
// counts as installed.
TEST_F(DownloadManagerTest, EveryStartMountsTheInstalledPacksAndRefusesADamagedOne) {
  const std::string good = PackBytes(m_Dir / "made", MarshEntries());
  for (const Damage& d : Damages(m_Dir / "made")) {
    SCOPED_TRACE(d.what);
    // Each case starts from nothing: the folder is shared by all of them, and marsh.arc would
    // otherwise still be mounted from the case before.
    manager.reset();
    vfs::VFS::Instance().UnmountAll();
    fs::remove_all(save);
    KL3DownloadManager& m = Make();
    const ArcSpec marsh = SpecOf("marsh.arc", good);
    // The list matches the damaged bytes, so checksum and size both agree and only opening the
    // archive can show the damage.
    const ArcSpec broken = SpecOf("broken.arc", d.bytes);
    Put(Install() + "marsh.arc", good);
    Put(Install() + "broken.arc", d.bytes);
    Put(Install() + "local_content.lua", ListText({{"Marsh", {marsh}}, {"Broken", {broken}}}));
    testutil::LogCapture log;
    m.Init();
    // Asked before JoinChecker: the mounting is done when Init returns and does not wait for the
    // measuring.
    EXPECT_TRUE(vfs::VFS::Instance().HasArchive(Install() + "marsh.arc"));
    EXPECT_TRUE(vfs::VFS::Instance().FileExists("levels/marsh_02.lua"));
    m.JoinChecker();
    m.Tick(0.1f);
    m.Tick(0.1f);
    uint32_t size = 0;
    EXPECT_TRUE(m.IsPakInstalled("Marsh", size));
    EXPECT_FALSE(m.IsPakInstalled("Broken", size));
    EXPECT_FALSE(vfs::VFS::Instance().HasArchive(Install() + "broken.arc"));
    EXPECT_FALSE(fs::exists(Install() + "broken.arc"));
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "Installed pack " + Install() + "broken.arc is damaged"), 1);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 1);
    // Taking the names also clears them, so the second call finds nothing.
    EXPECT_EQ(m.TakeDamagedPacks(), std::vector<std::string>{"broken.arc"});
    EXPECT_TRUE(m.TakeDamagedPacks().empty()) << "told once";
    // The next start finds it gone and says nothing more of it.
    manager.reset();
    vfs::VFS::Instance().UnmountAll();
    log.Clear();
    KL3DownloadManager& again = Make();
    again.Init();
    again.JoinChecker();
    again.Tick(0.1f);
    EXPECT_TRUE(vfs::VFS::Instance().FileExists("levels/marsh_01.lua"));
    EXPECT_TRUE(again.IsPakInstalled("Marsh", size));
    EXPECT_FALSE(again.IsPakInstalled("Broken", size));
    EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  }
}

class DownloadManagerServerTest : public DownloadManagerTest {
 protected:
  // The server is already running when the packs are written, and Begin adds the list later still,
  // so tests may change what is served at any point.
  void SetUp() override {
    DownloadManagerTest::SetUp();
    StartServer();
    region = ArchiveBytes(m_Dir / "made", "infos/ashmire_extra.lua", "Extra = 'ash'\n");
    notes = ArchiveBytes(m_Dir / "made", "infos/ashmire_notes.lua", "Notes = 1\n");
    Put(served / "region.arc", region);
    Put(served / "notes.arc", notes);
  }
  // Serves the list, starts the manager against it and waits for the list.
  void Begin(const std::string& list) {
    Put(served / "server_content.lua", list);
    KL3DownloadManager& m = Make();
    // Downloads and the address must be set before Init and the first frames, or the list would
    // have nowhere to come from. The "-" in the path asks the server for an ordinary answer.
    m.SetDownloadEnabled(true);
    m.SetContentUrl(server.Url("/files/-/"));
    m.Init();
    m.JoinChecker();
    ASSERT_TRUE(Frames([&] { return Settled("server_content.lua"); }));
    // Settled also holds for a list finally given up on, so success needs its own check.
    ASSERT_TRUE(manager->IsDone("server_content.lua"));
  }
  std::string DefaultList() const {
    return ListText({{"Ashmire", {SpecOf("region.arc", region)}}, {"AshmireNotes", {SpecOf("notes.arc", notes)}}});
  }

  std::string region, notes;
};

TEST_F(DownloadManagerServerTest, InstallPakFetchesVerifiesInstallsAndMountsItsArchives) {
  Begin(DefaultList());
  KL3DownloadManager& m = *manager;
  EXPECT_TRUE(fs::exists(Install() + "server_content.lua"));
  uint32_t size = 0;
  ASSERT_TRUE(m.GetServerPakSize("Ashmire", size));
  EXPECT_EQ(size, region.size());
  EXPECT_TRUE(m.HasMissingPaks());
  EXPECT_FALSE(m.InstallPak("NoSuchPak"));

  ASSERT_TRUE(m.InstallPak("Ashmire"));
  // The archive counts as being updated as soon as InstallPak returns, before any frame has run.
  EXPECT_EQ(m.GetArchivesBeingUpdated().count("region.arc"), 1u);
  // The transfer may bring no more than the list gives.
  EXPECT_EQ(m.FindEntry("region.arc")->m_ExpectedSize, region.size());
  ASSERT_TRUE(Frames([&] { return Settled("region.arc"); }));
  EXPECT_EQ(m.CountPendingArchives(), 0);
  EXPECT_EQ(testutil::TempDir::Read(Install() + "region.arc"), region);
  EXPECT_FALSE(fs::exists(Download() + "region.arc"));
  EXPECT_TRUE(vfs::VFS::Instance().HasArchive(Install() + "region.arc"));
  EXPECT_TRUE(vfs::VFS::Instance().FileExists("infos/ashmire_extra.lua"));
  EXPECT_TRUE(m.IsPakInstalled("Ashmire", size));
  EXPECT_EQ(size, region.size());
  const auto progress = m.GetDownloadProgress();
  // The total is the archive's bytes plus the same one that an idle manager reports, so it is
  // never zero and a finished fetch stays just below 1: 400 bytes would give 400 / 401, about
  // 0.9975. The list file's own bytes are not in it.
  EXPECT_EQ(progress.second, region.size() + 1);
  EXPECT_GT(progress.first, 0.99f);
  EXPECT_LT(progress.first, 1.0f);

  // The other pack, then nothing is left to fetch.
  m.InstallFirstMissingPak();
  ASSERT_TRUE(Frames([&] { return Settled("notes.arc"); }));
  EXPECT_FALSE(m.HasMissingPaks());
  const size_t entries = m.GetEntries().size();
  m.InstallFirstMissingPak();
  // An unchanged count of entries shows that nothing was queued, not even a fetch that would
  // finish at once.
  EXPECT_EQ(m.GetEntries().size(), entries);

  // Erasing unmounts and deletes; the pack stays listed, unmeasured.
  m.ErasePak("Ashmire");
  EXPECT_FALSE(fs::exists(Install() + "region.arc"));
  EXPECT_FALSE(vfs::VFS::Instance().HasArchive(Install() + "region.arc"));
  EXPECT_FALSE(m.IsPakInstalled("Ashmire", size));
}

TEST_F(DownloadManagerServerTest, ReloadingTheServerListAddsNewPacksOnly) {
  Begin(ListText({{"Ashmire", {SpecOf("region.arc", region)}}}));
  KL3DownloadManager& m = *manager;
  Put(Install() + "server_content.lua",
      ListText({{"Ashmire", {{"region.arc", 5, 5}}}, {"AshmireNotes", {SpecOf("notes.arc", notes)}}}));
  m.LoadServerList();
  EXPECT_NE(m.GetServerList().FindPak("AshmireNotes"), nullptr);
  // A pack already known keeps its first measure, so the 5 and 5 of the changed file are ignored
  // while the new pack is taken in.
  EXPECT_EQ(m.GetServerList().FindArchive("region.arc")->m_Crc32, SpecOf("region.arc", region).crc32);
}

TEST_F(DownloadManagerServerTest, AFetchThatFallsShortInstallsAndRecordsNothing) {
  struct Case {
    const char* what;
    std::string options;  // the server's answer for the archive
    bool listHashWrong;
    bool listedShort;  // the list gives one byte less than the archive has
    bool copyFails;
    bool keepsDownload;
    bool finished;  // the queue's finished event fired
  };
  const std::vector<Case> cases = {
      // Given up before it is put in place: nothing is left marked done.
      {"list hash differs", "-", true, false, false, false, false},
      {"larger than listed", "-", false, true, false, false, false},
      {"truncated answer", "cut=100", false, false, false, false, false},
      {"copy fails", "-", false, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager.reset();
    fs::remove_all(save);
    fs::create_directories(save);
    ArcSpec listed = SpecOf("region.arc", region);
    // Flipping the lowest bit always gives a different checksum, while the size still agrees.
    if (c.listHashWrong) listed.crc32 ^= 1u;
    // A pack of 400 bytes would be listed as 399, so the transfer runs past what the list allows.
    if (c.listedShort) listed.size -= 1;
    Begin(ListText({{"Ashmire", {listed}}}));
    KL3DownloadManager& m = *manager;
    // A folder that is not empty sits where the copy's temporary file belongs. It can be neither
    // opened as a file nor removed by a plain delete, so the install fails after a good download.
    if (c.copyFails) fs::create_directories(Install() + "region.arc.part/x");
    // Changed only after Begin, so the list arrives normally and just the archive gets the altered
    // answer.
    m.SetContentUrl(server.Url("/files/" + c.options + "/"));
    ErrorTexts errors;
    auto connection = m.m_OnErrorListeners.Connect({&errors, &ErrorTexts::On});
    std::vector<std::string> finished;
    m.m_OnFinished.Add(
        1, [](web::DownloadData* e, int32_t, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(e->m_Filename); },
        &finished);
    ASSERT_TRUE(m.InstallPak("Ashmire"));
    ASSERT_TRUE(Frames([&] { return Settled("region.arc"); }, 120));
    EXPECT_FALSE(fs::exists(Install() + "region.arc"));
    // When only the copy fails, the download itself was complete and verified. It stays in the
    // download folder and its status is Done, though nothing was installed.
    EXPECT_EQ(fs::exists(Download() + "region.arc"), c.keepsDownload);
    EXPECT_FALSE(fs::exists(Download() + "region.arc.tmp"));
    EXPECT_EQ(m.GetStatus("region.arc"), c.finished ? eDownloadStatus::Done : eDownloadStatus::Error);
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "region.arc"), c.finished ? 1 : 0);
    // InstallPak has put the pack in the local list, so the archive is found there, but its
    // measure stays zero until an install succeeds.
    EXPECT_EQ(Local("region.arc")->m_Crc32, 0u);
    EXPECT_EQ(Local("region.arc")->m_Size, 0u);
    EXPECT_FALSE(vfs::VFS::Instance().FileExists("infos/ashmire_extra.lua"));
    EXPECT_FALSE(errors.texts.empty());
    // The listener points at errors, which ends with this pass, while the manager lives on until
    // the next one resets it.
    connection = nullptr;
    vfs::VFS::Instance().UnmountAll();
  }
}

// The list describes the damaged file, so it verifies by its checksum; it is
// still no pack the game can open.
TEST_F(DownloadManagerServerTest, ADamagedPackIsToldOnceNotInstalledAndFetchedAgainWhenOfferedAgain) {
  for (const Damage& d : Damages(m_Dir / "made")) {
    SCOPED_TRACE(d.what);
    manager.reset();
    vfs::VFS::Instance().UnmountAll();
    fs::remove_all(save);
    Put(served / "marsh.arc", d.bytes);
    Begin(ListText({{"Marsh", {SpecOf("marsh.arc", d.bytes)}}}));
    KL3DownloadManager& m = *manager;
    testutil::LogCapture log;
    const std::string told = "Downloaded pack marsh.arc is damaged: ";
    // The second offer starts from an entry in Error with its attempts used up, and InstallPak
    // must still queue a new fetch. The log is not cleared between offers, so its count runs 1,
    // then 2.
    for (int offer = 1; offer <= 2; ++offer) {
      ASSERT_TRUE(m.InstallPak("Marsh"));
      ASSERT_TRUE(Frames([&] { return Settled("marsh.arc"); }));
      EXPECT_EQ(m.GetStatus("marsh.arc"), eDownloadStatus::Error);
      // Each fetch is told once, and the second offer fetched it again.
      EXPECT_EQ(log.Count(util::MSG_BADDATA, told), offer);
      EXPECT_EQ(m.TakeDamagedPacks(), std::vector<std::string>{"marsh.arc"});
      uint32_t size = 0;
      EXPECT_FALSE(m.IsPakInstalled("Marsh", size));
      EXPECT_EQ(Local("marsh.arc")->m_Crc32, 0u);
      EXPECT_FALSE(fs::exists(Install() + "marsh.arc"));
      EXPECT_FALSE(fs::exists(Download() + "marsh.arc"));
      EXPECT_EQ(vfs::VFS::Instance().ArchiveCount(), 0);
      EXPECT_FALSE(vfs::VFS::Instance().FileExists("levels/marsh_02.lua"));
    }
    EXPECT_FALSE(fs::exists(m_Dir / "escape.lua"));
    m.Tick(0.1f);
    // The damaged file's checksum must appear nowhere in the written list, or the next start would
    // take the pack for a measured one. The path given to SpecOf plays no part here.
    EXPECT_EQ(testutil::TempDir::Read(Install() + "local_content.lua").find("Crc32 = " + std::to_string(SpecOf("", d.bytes).crc32)),
              std::string::npos);
  }
}

TEST_F(DownloadManagerServerTest, AServerListThatNeverEndsStopsAtItsCapAndLeavesNothing) {
  // Begin cannot be used, as it requires the list to arrive.
  KL3DownloadManager& m = Make();
  m.SetDownloadEnabled(true);
  m.SetContentUrl(server.Url("/files/forever=1/"));
  ErrorTexts errors;
  auto connection = m.m_OnErrorListeners.Connect({&errors, &ErrorTexts::On});
  testutil::LogCapture log;
  m.Init();
  m.JoinChecker();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Frames([&] { return Settled("server_content.lua"); }, 60));
  // Well inside the download time limit: the cap ended it, not a clock.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(m.GetStatus("server_content.lua"), eDownloadStatus::Error);
  // Given up at once: a longer answer is no list, so it is not fetched again.
  EXPECT_EQ(errors.texts, (std::vector<std::string>{"Download larger than allowed, given up on server_content.lua"}));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "ran past its cap of " + std::to_string(KL3DownloadManager::kMaxServerListBytes) +
                                           " bytes; stopped and dropped"),
            1);
  // The list could be left in three places: as a finished download, as the partial file beside it,
  // or already installed.
  for (const std::string& path : {Download() + "server_content.lua", Download() + "server_content.lua.tmp",
                                  Install() + "server_content.lua"}) {
    EXPECT_FALSE(fs::exists(path)) << path;
  }
  EXPECT_TRUE(m.GetServerList().m_Paks.empty());
  connection = nullptr;
}

TEST_F(DownloadManagerServerTest, ListPathsOutsideTheInstallFolderAreNeverFetched) {
  // The first path climbs out at once. The second hides it: sub and the first ".." cancel out,
  // leaving "../x.arc". The third stays inside the folder but does not name an archive.
  Begin(ListText({{"Bad", {{"../escape.arc", 1, 1}, {"sub/../../x.arc", 1, 1}, {"plain.lua", 1, 1}}}}));
  KL3DownloadManager& m = *manager;
  const size_t entries = m.GetEntries().size();
  // True here means only that the pack is known. The unchanged count of entries below shows that
  // none of its paths was queued.
  ASSERT_TRUE(m.InstallPak("Bad"));
  EXPECT_EQ(m.GetEntries().size(), entries);
  EXPECT_TRUE(m.GetArchivesBeingUpdated().empty());
  // One message for each of the three refused paths, so one bad path does not stop the others from
  // being looked at.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "no archive inside the install folder"), 3);
}

}  // namespace
