// The download queue over the HTTP client against the scripted server: files
// and their companions over verified TLS, answers that are wrong, short,
// slow, redirected or failing, and resumed partial files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "engine/web/download_curl.h"
#include "tests/util/temp_dir.h"
#include "tests/web/download_queue_fixture.h"
#include "tests/web/web_fixture.h"

namespace {

namespace fs = std::filesystem;
using testweb::Pattern;
using web::DownloadBase;
using web::DownloadCURL;
using web::eDownloadStatus;

// Runs a real queue over the client against the scripted server. The save folder receives the
// downloads, while the served folder holds files that a test creates for the server to hand out
// under the "-/" path.
class CurlQueueTest : public testweb::WebTest {
 protected:
  void SetUp() override {
    fs::create_directories(served.Path());
    server.SetServedFolder(served.Path());
    // The queue is built on *client, so it can be made only once the base set-up has run.
    WebTest::SetUp();
    queue = std::make_unique<DownloadCURL>(save.Path(), *client);
    queue->SetDownloadList(&list);
    heard.Listen(*queue);
  }
  void TearDown() override {
    // The queue goes before the base fixture takes down the client it was built on. Archives it
    // mounted sit in the process-wide file system and would still be there for the next test, so
    // they are unmounted as well.
    queue.reset();
    vfs::VFS::Instance().UnmountAll();
    WebTest::TearDown();
  }

  // The path starts with options for the server, such as size=3000, and ends in the file's name.
  // An empty name leaves it to the queue to take one from the URL.
  void Queue(const std::string& path, const std::string& name, bool retry = false) {
    web::DownloadRequest r;
    r.m_URL = server.Url("/files/" + path);
    r.m_Filename = name;
    r.m_RetryOnChecksumFailure = retry;
    queue->AddDownload(r);
  }
  // Frames of a second of queue time each, so retry delays pass at once,
  // until every named entry has settled; false when time ran out.
  bool Settle(const std::vector<std::string>& names, int seconds = 60) {
    return Pump(
        [&] {
          queue->Tick(1.0f);
          for (const std::string& n : names) {
            const int32_t s = queue->GetStatus(n);
            const web::DownloadData* e = queue->FindEntry(n);
            // Error alone does not count as settled, since the queue tries again until the
            // attempts are used up; a file that fails at first may still end as Done.
            const bool givenUp = s == eDownloadStatus::Error && e->m_FailedAttempts >= DownloadBase::kMaxAttempts;
            if (s != eDownloadStatus::Done && !givenUp) return false;
          }
          return true;
        },
        seconds);
  }
  // The name is appended as it is, so the download folder's path has to end in a separator.
  std::string Held(const std::string& name) { return testutil::TempDir::Read(queue->GetDownloadDir() + name); }
  bool Exists(const std::string& name) { return fs::exists(queue->GetDownloadDir() + name); }

  testutil::TempDir save;
  testutil::TempDir served{};
  web::DownloadFileData list;
  std::unique_ptr<DownloadCURL> queue;
  testweb::HeardEvents heard;
};

TEST_F(CurlQueueTest, ArchiveAndCompanionArriveCheckedAndTheArchiveIsMounted) {
  vfs::ArchiveWriter w;
  const std::string text = "Region = 'Saltmarsh'\n";
  w.AddEntry("infos/extra_region.lua", text.data(), text.size(), vfs::ArchiveWriter::eStorage::Packed);
  ASSERT_TRUE(w.WriteFile(served / "extra.arc"));
  // No name is given here, yet the entry is found as extra.arc below: the queue took the last part
  // of the URL.
  Queue("-/extra.arc", "");
  ASSERT_TRUE(Settle({"extra.arc"}));
  EXPECT_EQ(queue->GetStatus("extra.arc"), eDownloadStatus::Done);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
  EXPECT_TRUE(Held("extra.arc") == testutil::TempDir::Read(served / "extra.arc"));
  uint32_t sum = 0;
  uint32_t size = 0;
  ASSERT_TRUE(DownloadBase::ChecksumPath(served / "extra.arc", sum, size));
  // The companion is the checksum as plain decimal digits with nothing after them, not even a line
  // break.
  EXPECT_EQ(Held("extra.arc.crc"), std::to_string(sum));
  EXPECT_TRUE(vfs::VFS::Instance().HasArchive(queue->GetDownloadDir() + "extra.arc"));
  EXPECT_TRUE(vfs::VFS::Instance().FileExists("infos/extra_region.lua"));
  EXPECT_EQ(queue->FindEntry("extra.arc")->m_FileTime, 1500000000);
  // The companion is fetched first, so the expected checksum is at hand when the file itself
  // arrives.
  EXPECT_EQ(heard.started, (std::vector<std::string>{"extra.arc.crc", "extra.arc"}));
  EXPECT_TRUE(heard.failed.empty());
  EXPECT_EQ(client->PendingDownloadCount(), 0u);
}

TEST_F(CurlQueueTest, EveryWayAnAnswerFallsShortEndsInTheRightState) {
  struct Case {
    std::string path;
    bool done;
  };
  const std::string https = "https://127.0.0.1:" + std::to_string(server.Port());
  // Two of the eight end as Done: one that is merely slow and one that is refused at first. The
  // rest have a checksum that is wrong, malformed or absent, a body that breaks off, or no file at
  // all.
  const std::vector<Case> cases = {
      {"size=70000,chunk=8192,delay=5/slow.bin", true},
      {"size=3000,fail=2/busy.bin", true},
      {"size=3000,crc=bad/wronghash.bin", false},
      {"size=3000,crc=nl/linebreak.bin", false},
      {"size=3000,crc=long/longsum.bin", false},
      {"size=3000,crc=missing/nosum.bin", false},
      {"size=100000,cut=1000/cut.bin", false},
      {"-/absent.bin", false},
  };
  // One slot for each case lets them run side by side, so the slow one does not hold up the
  // others.
  queue->SetMaxDownloads(static_cast<int32_t>(cases.size()));
  std::vector<std::string> names;
  for (const Case& c : cases) {
    // What follows the last slash: "size=3000,crc=nl/linebreak.bin" gives "linebreak.bin".
    names.push_back(c.path.substr(c.path.rfind('/') + 1));
    Queue(c.path, names.back());
  }
  ASSERT_TRUE(Settle(names));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(queue->GetStatus(names[i]), cases[i].done ? eDownloadStatus::Done : eDownloadStatus::Error);
    EXPECT_EQ(Exists(names[i]), cases[i].done);
    // A file given up on keeps no partial bytes.
    EXPECT_FALSE(Exists(names[i] + ".tmp") && !cases[i].done);
    const bool failed = std::find(heard.failed.begin(), heard.failed.end(), names[i]) != heard.failed.end();
    // Failure is announced for a single attempt too, not just on giving up, so busy.bin is in the
    // list although it ends as Done.
    EXPECT_EQ(failed, !cases[i].done || names[i] == "busy.bin");
  }
  EXPECT_TRUE(Held("slow.bin") == Pattern(0, 70000));
  EXPECT_FALSE(Exists("wronghash.bin.tmp"));
}

// Notes which threads hash the finished files.
class WatchedQueue : public DownloadCURL {
 public:
  using DownloadCURL::DownloadCURL;
  // Hashing threads call the override below and use the lock and list of this class. They have to
  // be stopped here, while those members still exist; by the time the base destructor runs they
  // are gone.
  ~WatchedQueue() override { StopVerifications(); }
  bool HashDownload(const std::string& path, uint32_t& checksum, uint32_t& size,
                    const std::atomic<bool>* stop) const override {
    {
      // The lock covers just the note of the thread and is released before the hashing, so that
      // files can still be hashed at the same time.
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Threads.push_back(std::this_thread::get_id());
    }
    return DownloadCURL::HashDownload(path, checksum, size, stop);
  }
  std::vector<std::thread::id> Threads() const {
    // Returns a copy made under the lock, since a hashing thread may be adding to the list.
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Threads;
  }

 private:
  mutable std::mutex m_Lock;
  mutable std::vector<std::thread::id> m_Threads;
};

TEST_F(CurlQueueTest, AFileStopsAtItsListedSizeAndIsHashedOffTheCallersThread) {
  // The fixture's queue works on the same folder and client, so it is gone before the second one
  // is built.
  queue.reset();
  // Owned by queue from the next line on; the plain pointer is kept to reach Threads(), which the
  // base class lacks.
  auto* watched = new WatchedQueue(save.Path(), *client);
  queue.reset(watched);
  queue->SetMaxDownloads(2);
  const auto listed = [&](const std::string& path, const std::string& name, uint32_t size) {
    web::DownloadRequest r;
    r.m_URL = server.Url("/files/" + path);
    r.m_Filename = name;
    r.m_ExpectedSize = size;
    queue->AddDownload(r);
  };
  // The server sends 1048576 bytes where the request allows 4096, so this one runs over. The
  // second file's listed size is exact and must pass: reaching the limit is not exceeding it.
  listed("size=1048576/big.bin", "big.bin", 4096);
  listed("size=300000/whole.bin", "whole.bin", 300000);
  ASSERT_TRUE(Settle({"big.bin", "whole.bin"}));
  EXPECT_EQ(queue->GetStatus("big.bin"), eDownloadStatus::Error);
  EXPECT_FALSE(Exists("big.bin"));
  EXPECT_FALSE(Exists("big.bin.tmp"));
  // Given up at the first answer past the size: a retry would bring the same.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "ran past its cap of 4096 bytes; stopped and dropped"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Download larger than allowed, given up on big.bin"), 1);
  EXPECT_EQ(queue->GetStatus("whole.bin"), eDownloadStatus::Done);
  EXPECT_TRUE(Held("whole.bin") == Pattern(0, 300000));

  const std::vector<std::thread::id> threads = watched->Threads();
  // big.bin is dropped before it is complete and so never gets as far as hashing.
  ASSERT_EQ(threads.size(), 1u) << "only the whole file is hashed";
  EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST_F(CurlQueueTest, RedirectsStayOnHttps) {
  auto redirect = [&](const std::string& to) {
    web::WebRequest r;
    r.AddParam("to", to, true);
    return server.Url("/redirect?" + r.GetParamList());
  };
  // The companion is fetched from the same URL with ".crc" added, so the
  // redirect target carries it through to the same kind of path.
  web::DownloadRequest good;
  good.m_URL = redirect(server.Url("/files/size=4000/moved.bin"));
  good.m_Filename = "moved.bin";
  good.m_RetryOnChecksumFailure = false;
  queue->AddDownload(good);
  // Copied from the first request, so the two differ in name and in the scheme of the redirect's
  // target, which is plain http here.
  web::DownloadRequest plain = good;
  plain.m_URL = redirect("http://127.0.0.1:" + std::to_string(server.Port()) + "/files/size=4000/plain.bin");
  plain.m_Filename = "plain.bin";
  queue->AddDownload(plain);
  queue->SetMaxDownloads(2);
  ASSERT_TRUE(Settle({"plain.bin", "moved.bin"}));
  EXPECT_EQ(queue->GetStatus("moved.bin"), eDownloadStatus::Done);
  EXPECT_TRUE(Held("moved.bin") == Pattern(0, 4000));
  EXPECT_EQ(queue->GetStatus("plain.bin"), eDownloadStatus::Error);
  EXPECT_FALSE(Exists("plain.bin"));
}

TEST_F(CurlQueueTest, PartialFileResumesFromItsLastWholeBlock) {
  const std::string dir = queue->GetDownloadDir();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // queue looks for them. They are the true start of what the server sends; resuming at a wrong
  // offset would shift the rest and fail the comparison below.
  std::ofstream(dir + "big.bin.tmp", std::ios::binary) << Pattern(0, 200000);
  Queue("size=300000/big.bin", "big.bin");
  ASSERT_TRUE(Settle({"big.bin"}));
  EXPECT_EQ(queue->GetStatus("big.bin"), eDownloadStatus::Done);
  EXPECT_TRUE(Held("big.bin") == Pattern(0, 300000));
}

TEST_F(CurlQueueTest, RemovingAnUnknownNameDeletesNothingAndARunningOneStops) {
  const std::string dir = queue->GetDownloadDir();
  // This file lies in the download folder without an entry in the queue, and removal goes by
  // entries, not by what is on disk.
  std::ofstream(dir + "loose.bin") << "kept";
  queue->RemoveDownload("loose.bin");
  EXPECT_TRUE(fs::exists(dir + "loose.bin"));
  // 400000 bytes in pieces of 4096 make 98 pieces with a delay, enough to catch the download while
  // it is still running.
  Queue("size=400000,chunk=4096,delay=20/long.bin", "long.bin");
  ASSERT_TRUE(Pump([&] {
    queue->Tick(0.01f);
    return queue->GetStatus("long.bin") == eDownloadStatus::Downloading;
  }));
  queue->RemoveDownload("long.bin");
  // The entry stays in the queue marked Deleted, which is why its URL can still be read on the
  // next line to show that the client has dropped the transfer.
  EXPECT_EQ(queue->GetStatus("long.bin"), eDownloadStatus::Deleted);
  EXPECT_EQ(client->FindDownload(queue->FindEntry("long.bin")->m_URL), nullptr);
  EXPECT_FALSE(fs::exists(dir + "long.bin.tmp"));
}

}  // namespace
