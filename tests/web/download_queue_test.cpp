// The download queue on its own clock with transfers ended by hand: checks,
// the companion first, limits, resume offsets, bounded retries, update checks
// and the replacement of files at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/util/file_io.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "engine/web/download_curl.h"
#include "tests/web/download_queue_fixture.h"

namespace {

namespace fs = std::filesystem;
using testweb::QueueTest;
using web::DownloadBase;
using web::eDownloadStatus;

// Drives a ManualQueue from outside and checks what the queue decides. A test adds a request with
// Queue, which normally starts the checksum companion first; Finish then ends a transfer and waits
// for its check, so status, files and events can be read right after it. Time moves when a test
// calls Tick, which is how retry delays and the end of the update check are reached. Results are
// read from the entry, the folder on disk, the names gathered in heard and the log.
const std::string kUrl = "https://127.0.0.1/files/";

// Byte i is (7i + 3) mod 256: 3, 10, 17 and so on, passing 127 at i = 18, so bytes that are
// negative as a signed char occur too. The sequence repeats every 256 bytes, so two blocks of
// 65536 are equal, and a lost block shows in the length rather than in the content.
std::string Bytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 7 + 3) % 256);
  return out;
}

// Leaves an archive with one entry at the path and returns the bytes of that file, so a single
// call can both place an archive on disk and supply the content for Finish and Sum.
std::string TinyArchive(const std::string& path, const std::string& entry, const std::string& text) {
  vfs::ArchiveWriter w;
  w.AddEntry(entry, text.data(), text.size(), vfs::ArchiveWriter::eStorage::Plain);
  w.WriteFile(path);
  return testutil::TempDir::Read(path);
}

// The expected values follow h = (h * 65599) ^ byte, modulo 2^32, starting from 17. For "abc" the
// steps are 1115214, 142479184 and 643155155.
TEST_F(QueueTest, ChecksumIsTheNameHashOverBlocksOfUnsignedBytes) {
  struct Case {
    std::string bytes;
    uint32_t expected;
  };
  // 200000 is 3 * 65536 + 3392. Its expected value hashes the buffer in one call, so the hash of
  // the file has to carry over from block to block and take in the short tail.
  const std::string big = Bytes(200000);  // three full blocks and a tail
  // The byte 0xff gives 1115183 ^ 255 = 1115344. Taken as a signed char it would widen to
  // 0xffffffff and flip the upper bits as well.
  const std::vector<Case> cases = {
      {"abc", 643155155u},
      {"", 17u},
      {"\xff", 17u * 65599u ^ 0xffu},
      {big, num::HashBuffer(big.data(), big.size())},
  };
  for (const Case& c : cases) {
    const std::string path = m_Dir.Write("sum.bin", c.bytes);
    uint32_t sum = 0;
    // 99 is not a length in the table, so a call that succeeds without writing the size is
    // noticed.
    uint32_t size = 99;
    ASSERT_TRUE(DownloadBase::ChecksumPath(path, sum, size));
    EXPECT_EQ(sum, c.expected) << c.bytes.size();
    EXPECT_EQ(size, c.bytes.size());
  }
  uint32_t sum = 0;
  uint32_t size = 0;
  EXPECT_FALSE(DownloadBase::ChecksumPath(m_Dir / "missing", sum, size));
}

TEST_F(QueueTest, CheckedFileIsPutInPlaceOnlyAfterItsCompanion) {
  const std::string data = Bytes(5000);
  Queue(kUrl + "a.bin", "");
  // The companion starts at once; the file waits for it.
  ASSERT_EQ(queue->started.size(), 1u);
  EXPECT_EQ(queue->started[0].name, "a.bin.crc");
  EXPECT_EQ(Status("a.bin"), eDownloadStatus::Wait);
  // The file starts inside this call: once the companion is accepted, the queue moves on without a
  // Tick.
  queue->Finish("a.bin.crc", Sum(data));
  ASSERT_EQ(queue->started.size(), 2u);
  EXPECT_EQ(queue->started[1].name, "a.bin");
  queue->Finish("a.bin", data);
  EXPECT_EQ(Status("a.bin"), eDownloadStatus::Done);
  // Wrapped in EXPECT_TRUE so that a mismatch does not print 5000 raw bytes.
  EXPECT_TRUE(Text("a.bin") == data);
  EXPECT_FALSE(Exists("a.bin.tmp"));
  EXPECT_EQ(heard.finished, (std::vector<std::string>{"a.bin.crc", "a.bin"}));
  EXPECT_TRUE(heard.failed.empty());
  const web::DownloadData* e = queue->FindEntry("a.bin");
  EXPECT_EQ(e->m_Size, 5000u);
  EXPECT_EQ(std::to_string(e->m_Checksum), Sum(data));
  EXPECT_EQ(e->m_FileTime, 1500000000);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "File download successful: " + Dir() + "a.bin.tmp"), 1);
}

// Runs each bad delivery twice, once into an empty folder and once over an existing file with the
// update check on. In the second round the download goes to a.bin.new, so the old file must come
// through unchanged.
TEST_F(QueueTest, FailedCheckDeletesTheTemporaryFileAndFires) {
  const std::string data = Bytes(3000);
  struct Case {
    const char* what;
    std::string companion;
    std::string file;
  };
  // The first case has the right number and the right bytes; the line break alone makes it fail,
  // so the companion text has to be the bare number. The 65 digits are far beyond the ten that a
  // 32-bit value can need.
  const std::vector<Case> cases = {
      {"line break after the number", Sum(data) + "\n", data},
      {"wrong hash", "12345", data},
      {"short file", Sum(data), data.substr(0, 2000)},
      {"companion too long", std::string(65, '1'), data},
      {"empty companion", "", data},
  };
  for (bool replacing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (replacing ? ", replacing" : ""));
      // A new queue for each case, since entries and attempt counts of the previous one would
      // carry over. Events are cleared before listening again, and the folder is emptied before
      // the old file is put there.
      queue = std::make_unique<testweb::ManualQueue>(m_Dir.Path());
      queue->SetDownloadList(&list);
      heard = {};
      heard.Listen(*queue);
      fs::remove_all(Dir());
      fs::create_directories(Dir());
      if (replacing) Put("a.bin", "old");
      Queue(kUrl + "a.bin", "a.bin", replacing, false);
      queue->Finish("a.bin.crc", c.companion);
      // A companion may be refused on its own, which fails the file before it ever starts. Finish
      // asserts that the entry is downloading, so it may be called only when the file did start.
      if (Status("a.bin") == eDownloadStatus::Downloading) queue->Finish("a.bin", c.file);
      EXPECT_EQ(Status("a.bin"), eDownloadStatus::Error);
      EXPECT_EQ(heard.failed, std::vector<std::string>{"a.bin"});
      // Both outcomes for the companion are accepted: its own transfer may count as finished even
      // though the file it describes then fails.
      EXPECT_TRUE(heard.finished.empty() || heard.finished == std::vector<std::string>{"a.bin.crc"});
      for (const char* left : {"a.bin.tmp", "a.bin.new", "a.bin.new.tmp"}) EXPECT_FALSE(Exists(left)) << left;
      EXPECT_EQ(replacing ? Text("a.bin") : std::string(), replacing ? "old" : "");
      EXPECT_EQ(Exists("a.bin"), replacing);
      // Given up: nothing starts it again.
      const size_t starts = queue->started.size();
      for (int i = 0; i < 100; ++i) queue->Tick(1.0f);
      EXPECT_EQ(queue->started.size(), starts);
    }
  }
}

// The companion fails with code 1 at each start until its attempts are used up. The file itself
// never starts, yet it has to end in Error and lose the bytes left from before.
TEST_F(QueueTest, MissingCompanionFailsTheFileAndDropsItsPartialBytes) {
  Put("a.bin.tmp", "partial from an earlier run");
  Queue(kUrl + "a.bin", "a.bin");
  // The bound of 200 ticks keeps the test from hanging if the queue never gives up.
  for (int i = 0; i < 200 && Status("a.bin") != eDownloadStatus::Error; ++i) {
    if (Status("a.bin.crc") == eDownloadStatus::Downloading) queue->Finish("a.bin.crc", "", 1);
    queue->Tick(1.0f);
  }
  EXPECT_EQ(Status("a.bin"), eDownloadStatus::Error);
  // The list holds the file once and no companion: failures of the hidden transfer are not
  // announced, only their effect on the visible entry.
  EXPECT_EQ(heard.failed, std::vector<std::string>{"a.bin"});
  EXPECT_FALSE(Exists("a.bin.tmp"));
  for (const auto& s : queue->started) EXPECT_EQ(s.name, "a.bin.crc");
  EXPECT_EQ(queue->started.size(), static_cast<size_t>(DownloadBase::kMaxAttempts));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "DOWNLOAD: Checksum companion unavailable for a.bin"), 1);
}

TEST_F(QueueTest, ExistingFileWithoutUpdateCheckIsDoneAndNothingIsQueued) {
  Put("a.bin", "kept");
  Queue(kUrl + "a.bin", "a.bin");
  EXPECT_EQ(Status("a.bin"), eDownloadStatus::Done);
  EXPECT_TRUE(queue->started.empty());
  // The single entry is the file; no companion entry is made, as there is nothing to check.
  EXPECT_EQ(queue->GetEntries().size(), 1u);
  EXPECT_EQ(queue->GetProgress("a.bin"), 1.0f);
}

TEST_F(QueueTest, UpdatedFileArrivesBesideTheOldOneAndReplacesItAtTheNextStart) {
  WriteFile("storefront/downloads.lua",
            "Downloads = { { Name = 'Bonus', DownloadURL = '" + kUrl + "bonus.arc', DownloadDest = 'bonus.arc' } }\n");
  list.LoadData();
  // Here only the file on disk matters, so the returned bytes are dropped. Its presence, together
  // with the update check asked for below, is what sends the download to the ".new" path.
  TinyArchive(Dir() + "bonus.arc", "old.txt", "old");
  const std::string fresh = TinyArchive(m_Dir / "fresh.arc", "fresh.txt", "fresh");
  Queue(kUrl + "bonus.arc", "bonus.arc", true);
  const web::DownloadData* e = queue->FindEntry("bonus.arc");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_LocalPath, Dir() + "bonus.arc.new");
  EXPECT_EQ(e->m_TempPath, Dir() + "bonus.arc.new.tmp");
  queue->Finish("bonus.arc.crc", Sum(fresh));
  queue->Finish("bonus.arc", fresh);
  ASSERT_EQ(Status("bonus.arc"), eDownloadStatus::Done);
  EXPECT_TRUE(Text("bonus.arc.new") == fresh);
  EXPECT_FALSE(Exists("bonus.arc.new.tmp"));
  // The old archive stays in use under its name for the rest of this run, although the new one is
  // already checked and complete.
  EXPECT_FALSE(Text("bonus.arc") == fresh);

  util::MemoryFile saved;
  saved.Open("save", util::eFileFlags::Write);
  ASSERT_TRUE(queue->SaveCustom(saved));
  // The first queue goes before another opens the same folder. The VFS is one shared instance, so
  // it is emptied too: an archive found mounted at the end can then only have been mounted by the
  // second queue.
  queue.reset();
  vfs::VFS::Instance().UnmountAll();

  // The next start: the chunk is read back and the new file takes over.
  testweb::ManualQueue next(m_Dir.Path());
  next.SetDownloadList(&list);
  util::MemoryReader reader;
  // The reader borrows the buffer that belongs to saved. Since saved is declared earlier, it
  // outlives the reader.
  reader.m_OwnsData = false;
  reader.m_Data = const_cast<uint8_t*>(saved.Data());
  reader.m_Size = saved.Size();
  ASSERT_TRUE(next.LoadCustom(reader));
  // By the time LoadCustom has returned, the new file has taken the old name, the ".new" file is
  // gone, the archive is mounted and the entry's path has lost its suffix.
  EXPECT_TRUE(Text("bonus.arc") == fresh);
  EXPECT_FALSE(Exists("bonus.arc.new"));
  EXPECT_TRUE(vfs::VFS::Instance().HasArchive(Dir() + "bonus.arc"));
  EXPECT_TRUE(vfs::VFS::Instance().FileExists("fresh.txt"));
  EXPECT_EQ(next.FindEntry("bonus.arc")->m_LocalPath, Dir() + "bonus.arc");
  EXPECT_EQ(next.GetStatus("bonus.arc"), eDownloadStatus::Done);
}

// The limit counts visible entries. Companions start regardless of it, so a file can already have
// its checksum while it waits for a free slot.
TEST_F(QueueTest, WithLimitOneASecondVisibleEntryWaitsWhileHiddenCompanionsStart) {
  ASSERT_EQ(queue->GetMaxDownloads(), 1);
  Queue(kUrl + "a.bin", "a.bin");
  Queue(kUrl + "b.bin", "b.bin");
  queue->Finish("a.bin.crc", Sum("A"));
  queue->Finish("b.bin.crc", Sum("B"));
  Queue(kUrl + "c.bin", "c.bin");
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& s : queue->started) out.push_back(s.name);
    return out;
  };
  // Traced: adding a and b starts both companions. The end of a's companion starts a.bin, which
  // fills the single slot, so the end of b's companion starts nothing. Adding c starts its
  // companion at once.
  EXPECT_EQ(names(), (std::vector<std::string>{"a.bin.crc", "b.bin.crc", "a.bin", "c.bin.crc"}));
  // Two transfers run here, a.bin and c.bin.crc, but the hidden one is not counted.
  EXPECT_EQ(queue->CountActive(), 1);
  EXPECT_EQ(Status("b.bin"), eDownloadStatus::Wait);
  // The freed slot goes to b.bin within this call. c.bin could not take it, as its companion is
  // still running.
  queue->Finish("a.bin", "A");
  EXPECT_EQ(names().back(), "b.bin");
  EXPECT_EQ(Status("c.bin"), eDownloadStatus::Wait);
  queue->Finish("b.bin", "B");
  queue->Finish("c.bin.crc", Sum("C"));
  queue->Finish("c.bin", "C");
  for (const char* n : {"a.bin", "b.bin", "c.bin"}) EXPECT_EQ(Status(n), eDownloadStatus::Done) << n;

  queue->SetMaxDownloads(2);
  Queue(kUrl + "d.bin", "d.bin", true);
  Queue(kUrl + "e.bin", "e.bin");
  queue->Finish("d.bin.crc", Sum("D"));
  queue->Finish("e.bin.crc", Sum("E"));
  EXPECT_EQ(queue->CountActive(), 2);
}

TEST_F(QueueTest, PartialFilesResumeFromWholeBlocks) {
  struct Case {
    size_t size;
    uint32_t offset;
  };
  // In blocks of 65536: 196608 is exactly three and is kept whole. 200000 is three and 3392 bytes,
  // and 262145 is four and one byte; an incomplete tail costs the last whole block too, leaving
  // two and three. Two blocks or fewer start again from zero.
  const std::vector<Case> cases = {{131072, 0}, {196608, 196608}, {200000, 131072}, {100, 0}, {262145, 196608}};
  for (const Case& c : cases) {
    const std::string bytes = Bytes(c.size);
    const std::string path = m_Dir.Write("part.tmp", bytes);
    EXPECT_EQ(web::DownloadCURL::PrepareResume(path), c.offset) << c.size;
    if (c.offset != 0) {
      // The file on disk is cut to the returned offset, so that appending the rest of the transfer
      // continues at the right byte.
      EXPECT_TRUE(testutil::TempDir::Read(path) == bytes.substr(0, c.offset)) << c.size;
    }
    EXPECT_FALSE(fs::exists(path + "_"));
  }
  EXPECT_EQ(web::DownloadCURL::PrepareResume(m_Dir / "none.tmp"), 0u);
}

// Covers the two ways an attempt fails, a transfer that ends with an error code and a complete
// file with the wrong checksum. Both are bounded by kMaxAttempts.
TEST_F(QueueTest, FailedTransfersAreRetriedWithGrowingDelaysAndGivenUpAfterFiveAttempts) {
  Queue(kUrl + "a.bin", "a.bin");
  queue->Finish("a.bin.crc", Sum("A"));
  std::vector<double> starts;
  // 400 steps of 0.25 make 100 seconds of queue time. A start is noticed at the next step, so the
  // recorded times are a quarter second apart at the finest.
  for (int step = 0; step < 400; ++step) {
    if (Status("a.bin") == eDownloadStatus::Downloading) {
      starts.push_back(queue->GetTime());
      queue->Finish("a.bin", "", 2);
    }
    queue->Tick(0.25f);
  }
  ASSERT_EQ(starts.size(), static_cast<size_t>(DownloadBase::kMaxAttempts));
  // Begins at 2 because two gaps, and so three starts, are needed for the first comparison.
  for (size_t i = 2; i < starts.size(); ++i) EXPECT_GT(starts[i] - starts[i - 1], starts[i - 1] - starts[i - 2]);
  EXPECT_GE(starts[1] - starts[0], DownloadBase::kRetryDelay);
  EXPECT_EQ(Status("a.bin"), eDownloadStatus::Error);
  // A failed transfer fires the event at every attempt, not just at the last one, while the line
  // about giving up is logged once.
  EXPECT_EQ(heard.failed.size(), static_cast<size_t>(DownloadBase::kMaxAttempts));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "RESULT_FAILURE_TRANSMISSION, given up on a.bin"), 1);

  // A wrong checksum with retry set comes back as retry, announced each time.
  Queue(kUrl + "b.bin", "b.bin");
  // The companion is a well-formed number but not the hash of "B", which is 1115245. The slot is
  // free for b.bin because a.bin, now in Error, no longer holds it.
  queue->Finish("b.bin.crc", "1");
  int checks = 0;
  for (int step = 0; step < 400; ++step) {
    if (Status("b.bin") == eDownloadStatus::Downloading) {
      ++checks;
      // Only the file is ended in this loop, never its companion again. The attempts could not add
      // up if a retry waited for a newly fetched checksum.
      queue->Finish("b.bin", "B");
      if (checks < DownloadBase::kMaxAttempts) {
        EXPECT_EQ(Status("b.bin"), eDownloadStatus::Retry);
      }
    }
    queue->Tick(0.25f);
  }
  EXPECT_EQ(checks, DownloadBase::kMaxAttempts);
  // One less than the checks: the last mismatch leads to Error instead of another retry.
  EXPECT_EQ(std::count(heard.retried.begin(), heard.retried.end(), "b.bin"), DownloadBase::kMaxAttempts - 1);
  EXPECT_EQ(Status("b.bin"), eDownloadStatus::Error);
  EXPECT_FALSE(Exists("b.bin.tmp"));
}

// Four list entries, one for each outcome: same time, newer time, not on disk, and newer but with
// CheckUpdates off. Only the second and third may be queued.
TEST_F(QueueTest, UpdateCheckProbesTheListAndQueuesMissingOrChangedFiles) {
  WriteFile("storefront/downloads.lua",
            "Downloads = {\n"
            "  { Name = 'Same', DownloadURL = '" + kUrl + "same.bin' },\n"
            "  { Name = 'Changed', DownloadURL = '" + kUrl + "changed.bin' },\n"
            "  { Name = 'Missing', DownloadURL = '" + kUrl + "missing.bin', CheckUpdates = false },\n"
            "  { Name = 'Fixed', DownloadURL = '" + kUrl + "fixed.bin', CheckUpdates = false },\n"
            "}\n");
  list.LoadData();
  for (const char* name : {"same.bin", "changed.bin", "fixed.bin"}) {
    Put(name, "held");
    // Puts a finished entry with a known file time straight into the queue, without a transfer, so
    // the probe results have something to be compared with.
    web::DownloadData* e = queue->AddEntry(kUrl + name, name);
    e->m_Status = eDownloadStatus::Done;
    e->m_FileTime = 1000;
  }
  queue->Tick(0.1f);
  EXPECT_TRUE(queue->HasStarted());
  // All four are probed, including the two with CheckUpdates off; that setting matters later, when
  // the results are judged.
  EXPECT_EQ(queue->probed.size(), 4u);
  queue->Probed(kUrl + "same.bin", 1000);
  queue->Probed(kUrl + "changed.bin", 2000);
  queue->Probed(kUrl + "fixed.bin", 2000);
  // No answer is given for missing.bin, so the check has to wait. It is still open after 4.1
  // seconds in total and closed after 5.6.
  queue->Tick(4.0f);
  EXPECT_FALSE(queue->IsUpdateCheckDone());
  queue->Tick(1.5f);
  EXPECT_TRUE(queue->IsUpdateCheckDone());
  std::vector<std::string> names;
  for (const auto& s : queue->started) names.push_back(s.name);
  // Sorted because the order in which the two companions start is not part of the rule.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"changed.bin.crc", "missing.bin.crc"}));
  EXPECT_EQ(queue->FindEntry("changed.bin")->m_LocalPath, Dir() + "changed.bin.new");
  EXPECT_EQ(Status("same.bin"), eDownloadStatus::Done);
  EXPECT_EQ(Status("fixed.bin"), eDownloadStatus::Done);
  // Entries queued by the update check do not retry after a wrong checksum, unlike those made by
  // the fixture's Queue with its default.
  EXPECT_FALSE(queue->FindEntry("changed.bin")->m_RetryOnChecksumFailure);
}

TEST_F(QueueTest, RelativeListAddressesNeedTheListAddressAndTakeOnlyHttps) {
  WriteFile("storefront/downloads.lua",
            "Downloads = {\n"
            "  { Name = 'Near', DownloadURL = 'kl3/near.bin', CheckUpdates = false },\n"
            "  { Name = 'Far', DownloadURL = '" + kUrl + "far.bin', CheckUpdates = false },\n"
            "}\n");
  list.LoadData();
  // Without a list address only the whole address is probed and fetched.
  queue->Tick(0.1f);
  EXPECT_EQ(queue->probed, (std::vector<std::string>{kUrl + "far.bin"}));
  queue->Tick(6.0f);
  EXPECT_EQ(queue->FindEntry("near.bin"), nullptr);
  ASSERT_NE(queue->FindEntry("far.bin"), nullptr);

  // A second queue over the same folder, told the list address.
  auto other = std::make_unique<testweb::ManualQueue>(m_Dir.Path());
  other->SetDownloadList(&list);
  // The plain http address is not taken up. The https one that follows is, and it is set before
  // the first Tick because that is when the probes go out.
  other->SetListBaseUrl("http://127.0.0.1/plain/");
  EXPECT_EQ(other->GetListBaseUrl(), "");
  other->SetListBaseUrl("https://127.0.0.1/list/");
  other->Tick(0.1f);
  EXPECT_EQ(other->probed, (std::vector<std::string>{"https://127.0.0.1/list/kl3/near.bin", kUrl + "far.bin"}));
  other->Tick(6.0f);
  ASSERT_NE(other->FindEntry("near.bin"), nullptr);
  // The entry keeps the joined address: the list address followed by "kl3/near.bin". Its name is
  // just the last part.
  EXPECT_EQ(other->FindEntry("near.bin")->m_URL, "https://127.0.0.1/list/kl3/near.bin");
}

TEST_F(QueueTest, HostileNamesAreRefusedAndNothingLandsOutsideTheFolder) {
  const std::vector<std::string> names = {"../x.arc", "/etc/x.arc", "a\\b.arc", "c:x.arc", "..", "a/../../x.arc"};
  for (const std::string& name : names) {
    // Counted before and after because the log accumulates and matches partial text: the message
    // for ".." is also the beginning of the one for "../x.arc".
    const int before = log.Count(util::MSG_BADDATA, "DOWNLOAD: refusing the unsafe file name " + name);
    Queue(kUrl + "x.arc", name);
    EXPECT_EQ(queue->FindEntry(name), nullptr) << name;
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "DOWNLOAD: refusing the unsafe file name " + name), before + 1) << name;
  }
  // Here the name comes from the end of the address, so the same check must apply to derived
  // names.
  queue->QueueDownloadByUrl(kUrl + "..", false);
  EXPECT_TRUE(queue->started.empty());
  EXPECT_TRUE(queue->GetEntries().empty());

  // An archive that reaches out, by name and through a link in its folder.
  const std::string outside = m_Dir / "outside";
  fs::create_directories(outside);
  fs::create_directories(Dir() + "evil");
  // The link sits where the archive will be unpacked, so "link/through.txt" looks like an inner
  // path by name and leaves the folder only on disk.
  fs::create_directory_symlink(outside, Dir() + "evil/link");
  vfs::ArchiveWriter w;
  for (const char* entry : {"../../evil.txt", "link/through.txt", "link/deep/down.txt", "good/ok.txt"}) {
    w.AddEntry(entry, "x", 1, vfs::ArchiveWriter::eStorage::Plain);
  }
  ASSERT_TRUE(w.WriteFile(m_Dir / "evil.arc"));
  const std::string bytes = testutil::TempDir::Read(m_Dir / "evil.arc");
  web::DownloadRequest r;
  r.m_URL = kUrl + "evil.arc";
  r.m_ExtractWhenDone = true;
  queue->AddDownload(r);
  Deliver("evil.arc", bytes, Sum(bytes));
  EXPECT_EQ(Status("evil.arc"), eDownloadStatus::Done);
  EXPECT_EQ(Text("evil/good/ok.txt"), "x");
  // Empty also means that no "deep" folder was created through the link on the way to the refused
  // file.
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(m_Dir / "evil.txt"));
  EXPECT_FALSE(fs::exists(fs::path(m_Dir.Path()).parent_path() / "evil.txt"));
  // Three of the four entries are refused one by one. The fourth is still written, and the
  // download itself counts as done.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Refusing to extract "), 3);
  // Only ".arc" names are mounted or extracted.
  EXPECT_FALSE(DownloadBase::IsArchiveName("x.arcade"));
  EXPECT_FALSE(DownloadBase::IsArchiveName("archive.bin"));
  EXPECT_TRUE(DownloadBase::IsArchiveName("pack/x.ARC"));
}

// Here the unpack folder itself is the link, so the whole archive is refused with a single message
// instead of one for each entry.
TEST_F(QueueTest, AnUnpackFolderThatIsALinkOutOfTheFolderIsRefused) {
  const std::string outside = m_Dir / "elsewhere";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, Dir() + "linked");
  vfs::ArchiveWriter w;
  w.AddEntry("inside.txt", "x", 1, vfs::ArchiveWriter::eStorage::Plain);
  ASSERT_TRUE(w.WriteFile(m_Dir / "linked.arc"));
  const std::string bytes = testutil::TempDir::Read(m_Dir / "linked.arc");
  web::DownloadRequest r;
  r.m_URL = kUrl + "linked.arc";
  r.m_ExtractWhenDone = true;
  queue->AddDownload(r);
  Deliver("linked.arc", bytes, Sum(bytes));
  EXPECT_EQ(Status("linked.arc"), eDownloadStatus::Done);
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "DOWNLOAD: refusing to extract linked.arc"), 1);
}

TEST_F(QueueTest, RemovedEntryLosesItsFilesAndAnUnknownNameOnlyReachesTheFolder) {
  Put("a.bin", "held");
  Queue(kUrl + "a.bin", "a.bin");
  queue->RemoveDownload("a.bin");
  // The entry stays in the queue, marked as deleted, while its file is removed.
  EXPECT_EQ(Status("a.bin"), eDownloadStatus::Deleted);
  EXPECT_FALSE(Exists("a.bin"));
  const std::string outside = m_Dir.Write("keep.bin", "outside");
  // A name without an entry is looked up inside the download folder, so neither a whole path nor a
  // step upwards may reach this file.
  queue->RemoveDownload(outside);
  queue->RemoveDownload("../keep.bin");
  EXPECT_TRUE(fs::exists(outside));
  Put("loose.bin", "x");
  queue->RemoveDownload("loose.bin");
  EXPECT_FALSE(Exists("loose.bin"));
}

}  // namespace
