#pragma once
// A download queue that survives restarts: entries are started within a
// limit, partial files resume, every finished file is checked against its
// ".crc" companion before it is put in place, and archives are mounted or
// extracted. The queue is kept in the save as the chunk "nwod". A derived
// queue supplies the transfers and calls OnTransferFinished when one ends.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/num/notify_event.h"
#include "engine/util/delegate.h"
#include "engine/web/download_data.h"

namespace util {
class AbstractFile;
class MemoryReader;
}  // namespace util

namespace web {

class DownloadFileData;

class DownloadBase {
 public:
  static constexpr const char* kFolderName = "download/";
  static constexpr const char* kChecksumSuffix = ".crc";
  static constexpr uint32_t kChunkVersion = 1;
  // A companion longer than this is not a checksum.
  static constexpr uint32_t kMaxChecksumText = 64;
  static constexpr uint32_t kChecksumBlock = 65536;
  // Failed attempts before an entry is given up, and the wait after the first
  // failure, doubled after each further one.
  static constexpr int32_t kMaxAttempts = 5;
  static constexpr double kRetryDelay = 2.0;
  // Seconds after the last probe answer before the update check runs.
  static constexpr double kProbeSettleTime = 5.0;

  // The download folder is saveFolder + "download/"; it is made when missing.
  explicit DownloadBase(const std::string& saveFolder);
  virtual ~DownloadBase();
  DownloadBase(const DownloadBase&) = delete;
  DownloadBase& operator=(const DownloadBase&) = delete;

  virtual void Tick(float frameTime);
  virtual bool LoadCustom(util::MemoryReader& reader);
  virtual bool SaveCustom(util::AbstractFile& file);
  virtual void ProcessQueue();
  virtual void CancelTransfers() {}
  virtual void AddDownload(const DownloadRequest& request);
  // The flag is accepted for callers and not acted on.
  virtual void QueueDownload(const std::string& url, const std::string& filename, bool flag);
  virtual void QueueDownloadByUrl(const std::string& url, bool flag);
  virtual int32_t GetStatus(const std::string& name);
  virtual bool IsDone(const std::string& name);
  virtual float GetProgress(const std::string& name);
  virtual const std::string& GetDownloadDir() const { return m_DownloadDir; }
  virtual int32_t CountActive();
  virtual int32_t CountActiveHidden();
  virtual void RemoveDownload(const std::string& name);
  virtual void ExtractArchive(const std::string& name);
  virtual void MountArchives();
  virtual void Clear();
  virtual void SetMaxDownloads(int32_t count) { m_MaxDownloads = count; }
  virtual int32_t GetMaxDownloads() const { return m_MaxDownloads; }
  virtual const std::string& GetLastError() const { return m_LastError; }
  // Hands the entry to a transfer; false when none could be started.
  virtual bool StartTransfer(DownloadData& /*entry*/) { return false; }
  virtual void RequestFileInfo(const std::string& /*url*/) {}
  virtual bool FinishDownload(DownloadData& entry);
  virtual void MountArchive(const std::string& name);
  virtual void CheckForUpdates();
  virtual void Start();
  virtual void ApplyPendingReplacements();
  virtual void ExtractPendingArchives();
  virtual bool CheckCRC32(DownloadData& entry);
  virtual void NotifyListChanged(bool finished);
  virtual bool CanDownload() { return true; }
  virtual void TriggerErrorEvent(DownloadData* entry, const std::string& text);

  // Hands the results of finished hashes to their entries (the tick does);
  // waits for every running one first when told to.
  void CompleteVerifications(bool wait);
  // Ends the running hashes, their entries left as they are (shutdown).
  void StopVerifications();
  bool IsVerifying() const { return !m_Jobs.empty(); }

  DownloadData* FindEntry(const std::string& name);
  DownloadData* AddEntry(const std::string& url, const std::string& filename);
  const std::vector<std::unique_ptr<DownloadData>>& GetEntries() const { return m_Entries; }

  // The list the update check walks; the program's list when none is set.
  void SetDownloadList(const DownloadFileData* list) { m_List = list; }
  // What a list address without a scheme is relative to; without it such
  // entries are left alone. Only https is taken.
  void SetListBaseUrl(const std::string& url);
  const std::string& GetListBaseUrl() const { return m_ListBaseUrl; }
  // Called when the queue changed and should be saved; the owner of the save
  // binds it, since the save store sits above this layer.
  void SetSaveRequest(util::Delegate<void()> request) { m_SaveRequest = request; }
  // The queue's running clock: the sum of the frame times it was ticked with.
  double GetTime() const { return m_Time; }
  bool HasStarted() const { return m_Started; }
  bool IsUpdateCheckDone() const { return m_UpdateCheckDone; }

  // The checksum of a whole file, read through one 64 KB block at a time:
  // the name hash over unsigned bytes, each block continuing the last. A set
  // stop flag, looked at before each block, ends it with false.
  static bool ChecksumFile(util::AbstractFile& file, uint32_t& checksum, uint32_t& size,
                           const std::atomic<bool>* stop = nullptr);
  static bool ChecksumPath(const std::string& path, uint32_t& checksum, uint32_t& size,
                           const std::atomic<bool>* stop = nullptr);
  // "done", "retry", ... for 0..6; "default" for anything else.
  static const char* StatusName(int32_t status);
  // True for "x.arc" and "dir/x.ARC": the only names mounted or extracted.
  static bool IsArchiveName(const std::string& name);

  num::NotifyEvent<DownloadData> m_OnStarted;
  num::NotifyEvent<DownloadData> m_OnRetried;
  num::NotifyEvent<DownloadData> m_OnFailed;
  num::NotifyEvent<DownloadData> m_OnFinished;
  num::NotifyEvent<DownloadData> m_OnProgress;

 protected:
  // What a transfer's end means for its entry: code 0 checks the file and
  // puts it in place, 1 and 2 are failures that are retried later, unless
  // the transfer ran past the entry's size cap: no retry brings a file
  // that fits, so the entry is given up and its partial file deleted.
  void OnTransferFinished(DownloadData& entry, int32_t code, int32_t fileTime, bool tooLarge = false);
  void AddProbeResult(const std::string& url, int32_t fileTime);
  // Counts a failed attempt and says when the entry may run again; true
  // while attempts are left.
  bool ScheduleRetry(DownloadData& entry);
  // Gives up on an entry: status 5, its partial file gone, the failed event.
  void FailEntry(DownloadData& entry, const std::string& text);
  // Whether a file whose checksum is right is the one wanted, before it is
  // put in place; false gives the entry up with the text.
  virtual bool AcceptDownload(const DownloadData& /*entry*/, std::string& /*text*/) { return true; }
  // The checksum of a finished download, run on a worker thread.
  virtual bool HashDownload(const std::string& path, uint32_t& checksum, uint32_t& size,
                            const std::atomic<bool>* stop) const {
    return ChecksumPath(path, checksum, size, stop);
  }
  const DownloadFileData& GetList() const;
  // A checksum companion is a hidden entry whose name ends in ".crc"; the
  // file it belongs to waits for it.
  static bool IsCompanionName(const std::string& name);
  std::string LocalPathOf(const std::string& name) const { return m_DownloadDir + name; }

  int32_t m_MaxDownloads = 1;
  std::vector<std::unique_ptr<DownloadData>> m_Entries;
  std::vector<std::pair<std::string, int32_t>> m_ProbeResults;
  std::string m_LastError;
  bool m_UpdateCheckDone = false;
  bool m_Started = false;
  bool m_ReplacementsApplied = false;
  double m_LastProbeTime = 0.0;
  double m_Time = 0.0;
  std::string m_DownloadDir;

 private:
  // Whether the entry may start now: its back-off is over and its companion,
  // when it has one, is in place. Gives up on it when the companion did.
  bool IsReadyToStart(DownloadData& entry);
  void ApplyLoadedEntry(const DownloadData& loaded, const std::string& status);

  // A finished file's checksum is taken on a thread of its own, so the frame
  // that completes a large pack does not wait for it.
  struct VerifyJob;
  bool StartVerify(DownloadData& entry);
  void FinishVerified(DownloadData& entry);

  const DownloadFileData* m_List = nullptr;
  std::string m_ListBaseUrl;
  util::Delegate<void()> m_SaveRequest;
  std::vector<std::unique_ptr<VerifyJob>> m_Jobs;
};

}  // namespace web
