#pragma once
// A download queue whose transfers the test ends by hand, on the queue's own
// clock, in a folder of its own: what the queue decides can be watched step
// by step without a server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/num/hash.h"
#include "engine/util/memory_file.h"
#include "engine/web/download_base.h"
#include "engine/web/download_file_data.h"
#include "tests/script/script_fixture.h"

namespace testweb {

using web::DownloadData;
using web::eDownloadStatus;

class ManualQueue : public web::DownloadBase {
 public:
  struct Started {
    std::string name;
    double time;
  };

  using DownloadBase::DownloadBase;

  bool StartTransfer(DownloadData& entry) override {
    started.push_back({entry.m_Filename, GetTime()});
    entry.m_Status = eDownloadStatus::Downloading;
    entry.m_TransferFile = &m_Stand;
    return true;
  }
  void RequestFileInfo(const std::string& url) override { probed.push_back(url); }

  // Ends the running transfer of the name: the bytes land in its temporary
  // file, then the result code is handed over as a transfer would.
  void Finish(const std::string& name, const std::string& bytes, int32_t code = 0, int32_t fileTime = 1500000000) {
    DownloadData* e = FindEntry(name);
    ASSERT_NE(e, nullptr) << name;
    ASSERT_EQ(e->m_Status, eDownloadStatus::Downloading) << name;
    std::ofstream(e->m_TempPath, std::ios::binary | std::ios::app) << bytes;
    OnTransferFinished(*e, code, fileTime);
    // The file's checksum runs on a thread of its own; its end is waited for.
    CompleteVerifications(true);
  }
  void Probed(const std::string& url, int32_t fileTime) { AddProbeResult(url, fileTime); }

  std::vector<Started> started;
  std::vector<std::string> probed;

 private:
  util::MemoryFile m_Stand;
};

// Names of the entries each event fired for.
struct HeardEvents {
  std::vector<std::string> started, retried, failed, finished;

  void Listen(web::DownloadBase& q) {
    q.m_OnStarted.Add(1, &Record, &started);
    q.m_OnRetried.Add(1, &Record, &retried);
    q.m_OnFailed.Add(1, &Record, &failed);
    q.m_OnFinished.Add(1, &Record, &finished);
  }
  static void Record(DownloadData* e, int32_t, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(e->m_Filename);
  }
};

class QueueTest : public kl3test::ScriptFileTest {
 protected:
  void SetUp() override {
    ScriptFileTest::SetUp();
    queue = std::make_unique<ManualQueue>(m_Dir.Path());
    queue->SetDownloadList(&list);
    heard.Listen(*queue);
    m_Download = queue->GetDownloadDir();
  }
  void TearDown() override {
    queue.reset();
    ScriptFileTest::TearDown();
  }

  const std::string& Dir() const { return m_Download; }
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(Dir() + name, std::ios::binary) << bytes; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Dir() + name); }
  std::string Text(const std::string& name) const { return testutil::TempDir::Read(Dir() + name); }
  static std::string Sum(const std::string& bytes) {
    return std::to_string(num::HashBuffer(bytes.data(), bytes.size()));
  }
  void Queue(const std::string& url, const std::string& name, bool checkUpdates = false, bool retry = true) {
    web::DownloadRequest r;
    r.m_URL = url;
    r.m_Filename = name;
    r.m_CheckUpdates = checkUpdates;
    r.m_RetryOnChecksumFailure = retry;
    queue->AddDownload(r);
  }
  // The file and its companion, companion first, as a server would send them.
  void Deliver(const std::string& name, const std::string& bytes, const std::string& checksum) {
    queue->Finish(name + ".crc", checksum);
    queue->Finish(name, bytes);
  }
  int32_t Status(const std::string& name) { return queue->GetStatus(name); }

  web::DownloadFileData list;
  std::unique_ptr<ManualQueue> queue;
  HeardEvents heard;

 private:
  std::string m_Download;
};

}  // namespace testweb
