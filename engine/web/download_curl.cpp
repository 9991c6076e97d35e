/*
 * Runs queue entries as HTTP transfers through a shared client. StartTransfer opens an entry's
 * partial file, passes ownership of it to the client and keeps the raw pointer in the entry. The
 * client's callbacks find their entry again by comparing that pointer, then report progress or
 * pass the result to the base queue. Cancelling clears the pointers, so a late callback finds no
 * entry and does nothing.
 */
#include "engine/web/download_curl.h"

#include <memory>
#include <vector>

#include "engine/util/disk.h"
#include "engine/util/file_io.h"
#include "engine/util/logger.h"

namespace web {

DownloadCURL::DownloadCURL(const std::string& saveFolder, SocialConnection& client)
    : DownloadBase(saveFolder), m_Client(client) {}

DownloadCURL::~DownloadCURL() {
  // The client's listeners and the hashing threads point here; none may
  // outlive the queue.
  StopVerifications();
  CancelTransfers();
  // Entries go last, because CancelTransfers still walks them to clear their file pointers.
  m_Entries.clear();
}

void DownloadCURL::Tick(float frameTime) {
  DownloadBase::Tick(frameTime);
  m_Client.Update();
}

void DownloadCURL::CancelTransfers() {
  m_Client.CancelAllDownloads();
  for (const auto& e : m_Entries) e->m_TransferFile = nullptr;
}

void DownloadCURL::RemoveDownload(const std::string& name) {
  DownloadData* e = FindEntry(name);
  if (e == nullptr) return;
  // The running transfer is looked up by the entry's URL, so this has to happen before the base
  // call drops the entry.
  if (SocialConnection::PendingDownload* running = m_Client.FindDownload(e->m_URL)) m_Client.RemoveDownload(running);
  DownloadBase::RemoveDownload(name);
}

bool DownloadCURL::StartTransfer(DownloadData& entry) {
  auto file = std::make_unique<util::FileIO>();
  const uint32_t resume = PrepareResume(entry.m_TempPath);
  const int32_t mode = resume != 0 ? util::eFileFlags::Append : util::eFileFlags::Write;
  if (!file->Open(entry.m_TempPath, mode | util::eFileFlags::Binary)) {
    // A file that cannot be opened gives the entry up at once, while a refused transfer further
    // down is retried.
    FailEntry(entry, "Unable to open " + entry.m_TempPath);
    return false;
  }
  // A resumed entry keeps its old progress, and only a fresh start goes back to zero.
  if (resume == 0) entry.m_Progress = 0.0f;
  entry.m_Status = eDownloadStatus::Downloading;
  // Taken before the move below, which leaves the local pointer empty.
  entry.m_TransferFile = file.get();
  // A companion holds a short number; anything else may reach its listed size.
  const int64_t limit = IsCompanionName(entry.m_Filename) ? kMaxChecksumText : entry.m_ExpectedSize;
  if (m_Client.DownloadFile(entry.m_URL, {this, &DownloadCURL::OnTransferDone},
                            {this, &DownloadCURL::OnTransferProgress}, std::move(file),
                            static_cast<int32_t>(resume), 0, limit)) {
    m_OnStarted.Notify(&entry);
    return true;
  }
  // Refused: the file went with the call. The entry waits for a retry
  // rather than count against the limit with no transfer behind it.
  entry.m_TransferFile = nullptr;
  entry.m_Status = eDownloadStatus::Error;
  if (ScheduleRetry(entry)) TriggerErrorEvent(&entry, "SocialConnection::DownloadFile returned false");
  else FailEntry(entry, "SocialConnection::DownloadFile returned false");
  return false;
}

void DownloadCURL::RequestFileInfo(const std::string& url) {
  m_Client.ProbeHeaders(url, {this, &DownloadCURL::OnProbeDone}, nullptr, 0);
}

uint32_t DownloadCURL::PrepareResume(const std::string& path) {
  uint32_t size = 0;
  {
    util::FileIO file;
    if (!file.Open(path, util::eFileFlags::Read | util::eFileFlags::Binary)) return 0;
    size = file.Size();
  }
  // Exactly 131072 bytes still starts over; the first size that can resume is one byte more.
  if (size <= kResumeMinimum) return 0;
  if (size % kResumeBlock == 0) return size;

  // Drops the incomplete tail and one whole block before it: 200000 bytes hold 3 whole blocks, so
  // 2 are kept and the transfer resumes at 131072. The size check above guarantees at least 2
  // whole blocks, so this never reaches zero.
  const uint32_t keep = (size / kResumeBlock - 1) * kResumeBlock;
  const std::string copyPath = path + "_";
  bool ok = true;
  {
    util::FileIO in;
    util::FileIO out;
    ok = in.Open(path, util::eFileFlags::Read | util::eFileFlags::Binary) &&
         out.Open(copyPath, util::eFileFlags::Write | util::eFileFlags::Binary);
    std::vector<uint8_t> block(kResumeBlock);
    for (uint32_t done = 0; ok && done < keep; done += kResumeBlock) {
      ok = in.Read(block.data(), kResumeBlock) && out.Write(block.data(), kResumeBlock);
    }
  }
  if (!ok || !util::DeleteFile(path) || !util::RenameFile(copyPath, path)) {
    // Whatever is left is not trusted: the transfer starts over.
    util::DeleteFile(copyPath);
    return 0;
  }
  return keep;
}

DownloadData* DownloadCURL::FindByTransfer(const SocialConnection::PendingDownload* download) {
  if (download == nullptr || download->m_Output == nullptr) return nullptr;
  for (const auto& e : m_Entries) {
    if (e->m_TransferFile == download->m_Output.get()) return e.get();
  }
  return nullptr;
}

void DownloadCURL::OnTransferDone(int32_t code, SocialConnection::PendingDownload* download) {
  DownloadData* entry = FindByTransfer(download);
  if (entry == nullptr) return;
  // Closed before the result is handled, since a successful file is then read back by path for its
  // checksum.
  download->m_Output->Close();
  OnTransferFinished(*entry, code, static_cast<int32_t>(SocialConnection::GetFileTime(download)),
                     download->m_TooLarge);
}

void DownloadCURL::OnTransferProgress(float fraction, SocialConnection::PendingDownload* download) {
  DownloadData* entry = FindByTransfer(download);
  // Progress moves in steps of at least about one hundredth: with 0.50 stored, 0.505 is dropped
  // and 0.52 is reported. Lower values are dropped too.
  if (entry == nullptr || entry->m_IsHidden || entry->m_Progress + 0.01f > fraction) return;
  entry->m_Progress = fraction;
  m_OnProgress.Notify(entry);
}

void DownloadCURL::OnProbeDone(int32_t code, SocialConnection::PendingDownload* download) {
  if (code != eWebResult::Ok || download == nullptr || download->m_Url.empty()) return;
  AddProbeResult(download->m_Url, static_cast<int32_t>(SocialConnection::GetFileTime(download)));
}

}  // namespace web
