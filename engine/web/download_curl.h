#pragma once
// The download queue over the program's HTTP client: transfers and header
// probes go through SocialConnection, and the queue's tick pumps it.

#include <cstdint>
#include <string>

#include "engine/web/download_base.h"
#include "engine/web/social_connection.h"

namespace web {

class DownloadCURL : public DownloadBase {
 public:
  // Partial files up to this size start over.
  static constexpr uint32_t kResumeMinimum = 131072;
  static constexpr uint32_t kResumeBlock = 65536;

  // The program's client unless a test hands in its own.
  explicit DownloadCURL(const std::string& saveFolder, SocialConnection& client = SocialConnection::Instance());
  ~DownloadCURL() override;

  void Tick(float frameTime) override;
  void CancelTransfers() override;
  void RemoveDownload(const std::string& name) override;
  bool StartTransfer(DownloadData& entry) override;
  void RequestFileInfo(const std::string& url) override;

  // The offset a transfer into path resumes from: 0 for a missing or small
  // file; otherwise the file is cut back to whole 64 KB blocks, one block
  // short unless it is whole already, since its tail may be damaged.
  static uint32_t PrepareResume(const std::string& path);

 private:
  void OnTransferDone(int32_t code, SocialConnection::PendingDownload* download);
  void OnTransferProgress(float fraction, SocialConnection::PendingDownload* download);
  void OnProbeDone(int32_t code, SocialConnection::PendingDownload* download);
  DownloadData* FindByTransfer(const SocialConnection::PendingDownload* download);

  SocialConnection& m_Client;
};

}  // namespace web
