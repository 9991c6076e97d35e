/*
 * Keeps a queue of files to fetch into one folder and takes each through the same steps: transfer
 * into a temp file, check against a checksum companion, rename into place, then mount or extract.
 * Tick drives it: it collects finished hashes, has the download list probed, queues what is new or
 * changed, and starts waiting entries through ProcessQueue. Transfers report back through
 * OnTransferFinished, while hashing runs on worker threads that fill a VerifyJob for a later tick.
 * SaveCustom and LoadCustom carry the queue across restarts, and loading is also when replacements
 * and extractions put off until then are done.
 */
#include "engine/web/download_base.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/num/hash.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/disk.h"
#include "engine/util/engine_thread.h"
#include "engine/util/file_io.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/archive.h"
#include "engine/vfs/vfs.h"
#include "engine/web/download_file_data.h"

namespace web {

namespace {

constexpr uint8_t kChunkMarker = 10;
constexpr char kChunkTag[4] = {'n', 'w', 'o', 'd'};
constexpr const char* kChunkTable = "DownloadData";
constexpr const char* kNewSuffix = ".new";
constexpr const char* kTempSuffix = ".tmp";

bool EndsWith(const std::string& text, const std::string& suffix, bool ignoreCase) {
  // Tested first, since the subtraction below would wrap around for a text shorter than the
  // suffix.
  if (text.size() < suffix.size()) return false;
  const std::string_view tail(text.data() + text.size() - suffix.size(), suffix.size());
  return ignoreCase ? util::EqualsIgnoreCase(tail, suffix) : tail == suffix;
}

// The text after the last '/' or '\\' of a URL.
std::string FileNameOfUrl(const std::string& url) {
  // A query string stays in the name, and a URL that ends in a slash gives an empty name, which
  // AddEntry refuses.
  const size_t slash = url.find_last_of("/\\");
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

// The name a download-list entry keeps in the download folder.
std::string ListEntryName(const DownloadFileInfo& info) {
  return info.m_DownloadDest.empty() ? FileNameOfUrl(info.m_DownloadURL) : info.m_DownloadDest;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void WriteU32(util::AbstractFile& file, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  file.Write(bytes, 4);
}

// Each byte is widened before its shift; a byte of 0x80 or more moved up 24 places would not fit a
// signed int.
uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Compares with the words StatusName gives, so those words are part of the saved format. An
// unknown or empty word keeps the current status.
int32_t StatusFromWord(const std::string& word, int32_t current) {
  static constexpr int32_t kOrder[] = {eDownloadStatus::Default, eDownloadStatus::Wait,  eDownloadStatus::Done,
                                       eDownloadStatus::Downloading, eDownloadStatus::Retry, eDownloadStatus::Error,
                                       eDownloadStatus::Deleted};
  for (const int32_t status : kOrder) {
    if (util::EqualsIgnoreCase(word, DownloadBase::StatusName(status))) return status;
  }
  return current;
}

// A list address without a scheme is relative to the queue's list address;
// without one it names nothing to fetch.
std::string ListUrlOf(const DownloadFileInfo& info, const std::string& base) {
  if (info.m_DownloadURL.find("://") != std::string::npos) return info.m_DownloadURL;
  // The two are joined as they stand, with no slash put between them, so the base has to bring its
  // own.
  return base.empty() ? std::string() : base + info.m_DownloadURL;
}

// Start, CheckForUpdates and ApplyPendingReplacements all walk the list through here and so agree
// on which records count: one without an address, or with a relative address while no base is set,
// is passed over.
template <typename Visit>
void ForEachListEntry(const DownloadFileData& list, const std::string& base, Visit visit) {
  const auto& records = list.GetRecords();
  for (uint32_t i = 0; i < records.Count(); ++i) {
    const DownloadFileInfo* info = records.ValueAt(i);
    if (info == nullptr || info->m_DownloadURL.empty()) continue;
    const std::string url = ListUrlOf(*info, base);
    if (!url.empty()) visit(*info, url);
  }
}

}  // namespace

// One hash of a temp file on a worker thread. The worker writes the results and sets m_Done last;
// they are read only after a Join, so the plain fields need no lock. The worker keeps a raw
// pointer to the job, which must stay at its address until then.
struct DownloadBase::VerifyJob {
  std::string m_Name;
  std::string m_Path;
  uint32_t m_Checksum = 0;
  uint32_t m_Size = 0;
  bool m_Ok = false;
  std::atomic<bool> m_Done{false};
  std::atomic<bool> m_Stop{false};
  util::EngineThread m_Thread;
};

DownloadBase::DownloadBase(const std::string& saveFolder) {
  m_DownloadDir = saveFolder;
  // "save" becomes "save/" before the folder name is added; an empty save folder gives a path
  // relative to the working directory.
  if (!m_DownloadDir.empty() && m_DownloadDir.back() != '/') m_DownloadDir.push_back('/');
  // Other methods append file names straight to m_DownloadDir, so kFolderName has to end in a
  // slash.
  m_DownloadDir += kFolderName;
  if (!util::CreateDirectory(m_DownloadDir)) KL3_LOG(MSG_ERROR, "Unable to create the download folder ", m_DownloadDir);
}

DownloadBase::~DownloadBase() {
  // The workers hold a pointer to this object and must have ended before its members are
  // destroyed.
  StopVerifications();
  Clear();
}

void DownloadBase::SetListBaseUrl(const std::string& url) {
  // rfind from position 0 is a prefix test. A refused address leaves the former one in force,
  // while an empty one clears it.
  if (!url.empty() && url.rfind("https://", 0) != 0) {
    KL3_LOG(MSG_ERROR, "DOWNLOAD: the download list address is not https; it is not used");
    return;
  }
  m_ListBaseUrl = url;
}

const DownloadFileData& DownloadBase::GetList() const { return m_List ? *m_List : DownloadFileData::Instance(); }

void DownloadBase::Tick(float frameTime) {
  m_Time += frameTime;
  CompleteVerifications(false);
  // Probing and comparing fall on different ticks. Each probe result moves m_LastProbeTime, so the
  // comparison waits until none has come in for kProbeSettleTime; a probe that never answers does
  // not hold it up.
  if (!m_Started) {
    Start();
  } else if (!m_UpdateCheckDone && m_Time > m_LastProbeTime + kProbeSettleTime) {
    CheckForUpdates();
  }
  // Entries held back by a retry delay or a companion get their chance here.
  for (const auto& e : m_Entries) {
    const int32_t s = e->m_Status;
    // A failed transfer rests in Error between attempts, so Error counts as waiting until the
    // attempts are used up.
    const bool waiting = s == eDownloadStatus::Retry || s == eDownloadStatus::Wait || s == eDownloadStatus::Error;
    if (waiting && e->m_FailedAttempts < kMaxAttempts && e->m_NextAttemptTime <= m_Time) {
      ProcessQueue();
      // ProcessQueue covers the whole queue and may add companions to m_Entries, which would
      // invalidate this loop's iterators, so the loop has to end here.
      break;
    }
  }
}

void DownloadBase::Start() {
  m_Started = true;
  ForEachListEntry(GetList(), m_ListBaseUrl,
                   [this](const DownloadFileInfo&, const std::string& url) { RequestFileInfo(url); });
  m_LastProbeTime = m_Time;
}

void DownloadBase::AddProbeResult(const std::string& url, int32_t fileTime) {
  m_ProbeResults.emplace_back(url, fileTime);
  m_LastProbeTime = m_Time;
}

void DownloadBase::CheckForUpdates() {
  m_UpdateCheckDone = true;
  ForEachListEntry(GetList(), m_ListBaseUrl, [this](const DownloadFileInfo& info, const std::string& url) {
    bool queue = false;
    DownloadData* entry = FindEntry(ListEntryName(info));
    if (entry == nullptr) {
      // An entry already queued is compared only if the list asks for updates and some probe
      // answered. With no answer at all, as when offline, it stays as it is.
      queue = true;
    } else if (info.m_CheckUpdates && !m_ProbeResults.empty()) {
      for (const auto& [probed, fileTime] : m_ProbeResults) {
        if (probed != entry->m_URL) continue;
        // A probed time of 0 always counts as changed. With 1000 stored, a probe of 1000 queues
        // nothing while the file exists, and one of 1200 queues it.
        const bool changed = fileTime == 0 || fileTime != entry->m_FileTime;
        if (changed || !util::FileExists(entry->m_LocalPath)) queue = true;
      }
    }
    if (!queue) return;
    DownloadRequest request;
    request.m_URL = url;
    request.m_Filename = info.m_DownloadDest;
    request.m_CheckUpdates = info.m_CheckUpdates;
    request.m_IsHidden = info.m_IsHidden;
    request.m_ExtractWhenDone = info.m_ExtractWhenDone;
    request.m_ExtractOnRestart = info.m_ExtractOnRestart;
    // With this off, FinishDownload gives up at the first checksum mismatch instead of scheduling
    // another attempt.
    request.m_RetryOnChecksumFailure = false;
    request.m_ExpectedSize = 0;
    AddDownload(request);
  });
}

// Queues a file together with its companion, or settles it at once as Done when the file exists
// and no update is asked for. Asking again also gives a failed entry its attempts back, which
// reopens what FailEntry closed.
void DownloadBase::AddDownload(const DownloadRequest& request) {
  if (request.m_URL.empty()) return;
  const std::string filename = request.m_Filename.empty() ? FileNameOfUrl(request.m_URL) : request.m_Filename;
  DownloadData* entry = AddEntry(request.m_URL, filename);
  if (entry == nullptr) return;
  // Asked for again while it runs or is being checked: that one stands.
  if (entry->m_TransferFile != nullptr || entry->m_Verifying) return;
  entry->m_ExpectedSize = request.m_ExpectedSize;
  entry->m_FailedAttempts = 0;
  entry->m_NextAttemptTime = 0.0;
  const std::string target = LocalPathOf(filename);
  entry->m_LocalPath = target;
  entry->m_ReplacesOnRestart = false;
  if (util::FileExists(target)) {
    if (!request.m_CheckUpdates) {
      entry->m_Status = eDownloadStatus::Done;
      return;
    }
    // The file in use stays; the new one takes its place at the next start.
    entry->m_LocalPath = target + kNewSuffix;
    entry->m_ReplacesOnRestart = true;
  }
  // For a maps.arc already in place, the transfer writes maps.arc.new.tmp, FinishDownload renames
  // that to maps.arc.new, and ApplyPendingReplacements later makes it maps.arc.
  entry->m_TempPath = entry->m_LocalPath + kTempSuffix;
  entry->m_IsHidden = request.m_IsHidden;
  entry->m_RetryOnChecksumFailure = request.m_RetryOnChecksumFailure;
  entry->m_ExtractWhenDone = request.m_ExtractWhenDone;
  entry->m_ExtractOnRestart = request.m_ExtractOnRestart;

  // The companion is always fetched afresh: it is what the file is checked by.
  DownloadData* companion = AddEntry(request.m_URL + kChecksumSuffix, filename + kChecksumSuffix);
  // A companion already on its way is left alone. Otherwise it starts right here, without the
  // check for a free hidden slot that ProcessQueue makes.
  if (companion != nullptr && companion->m_TransferFile == nullptr) {
    companion->m_IsHidden = true;
    companion->m_RetryOnChecksumFailure = false;
    companion->m_ExtractWhenDone = false;
    companion->m_ExtractOnRestart = false;
    companion->m_FailedAttempts = 0;
    companion->m_NextAttemptTime = 0.0;
    StartTransfer(*companion);
  }
  // Wait is not yet a start: IsReadyToStart holds the file back until its companion is Done.
  entry->m_Status = eDownloadStatus::Wait;
  ProcessQueue();
}

void DownloadBase::QueueDownload(const std::string& url, const std::string& filename, bool /*flag*/) {
  DownloadRequest request;
  request.m_URL = url;
  request.m_Filename = filename;
  AddDownload(request);
}

void DownloadBase::QueueDownloadByUrl(const std::string& url, bool flag) {
  if (url.empty()) return;
  QueueDownload(url, FileNameOfUrl(url), flag);
}

bool DownloadBase::IsCompanionName(const std::string& name) { return EndsWith(name, kChecksumSuffix, false); }

// Tells whether an entry may start now, and on the way adds, revives or gives up on its companion.
// It can thus grow m_Entries, so it must not be called from a loop over that vector.
bool DownloadBase::IsReadyToStart(DownloadData& entry) {
  if (entry.m_FailedAttempts >= kMaxAttempts || m_Time < entry.m_NextAttemptTime) return false;
  if (IsCompanionName(entry.m_Filename)) return true;
  DownloadData* companion = FindEntry(entry.m_Filename + kChecksumSuffix);
  if (companion == nullptr) {
    // Loaded without its companion: fetch it first.
    companion = AddEntry(entry.m_URL + kChecksumSuffix, entry.m_Filename + kChecksumSuffix);
    if (companion == nullptr) {
      FailEntry(entry, "No checksum companion for " + entry.m_Filename);
      return false;
    }
    // AddEntry has left the new companion in Wait, so a later ProcessQueue starts it and the file
    // goes on waiting.
    companion->m_IsHidden = true;
    companion->m_RetryOnChecksumFailure = false;
    return false;
  }
  switch (companion->m_Status) {
    case eDownloadStatus::Done:
      return true;
    case eDownloadStatus::Error:
      // While the companion has attempts left it is retried by itself, and the file is failed only
      // when they are gone.
      if (companion->m_FailedAttempts >= kMaxAttempts) {
        // Nothing can vouch for what a partial file holds.
        util::DeleteFile(entry.m_TempPath);
        FailEntry(entry, "Checksum companion unavailable for " + entry.m_Filename);
      }
      return false;
    case eDownloadStatus::Default:
    case eDownloadStatus::Deleted:
      // The file needs its checksum again, so a companion that was removed or is not queued goes
      // back in line.
      companion->m_Status = eDownloadStatus::Wait;
      return false;
    default:
      return false;
  }
}

void DownloadBase::ProcessQueue() {
  // Error does not end these entries: the loop below takes Error too, so they start once
  // CanDownload allows it, if they have attempts left. Hidden entries keep their status.
  if (!CanDownload()) {
    for (const auto& e : m_Entries) {
      if (!e->m_IsHidden && (e->m_Status == eDownloadStatus::Retry || e->m_Status == eDownloadStatus::Wait)) {
        e->m_Status = eDownloadStatus::Error;
      }
    }
    return;
  }
  // Two separate budgets: one hidden transfer and m_MaxDownloads visible ones. With a limit of 2,
  // one visible transfer running and none hidden, this pass can start one more of each kind.
  int32_t visible = CountActive();
  int32_t hidden = CountActiveHidden();
  if (hidden >= 1 && visible >= m_MaxDownloads) return;

  // Sorted copies, so the queue keeps its order for the save.
  std::vector<DownloadData*> order;
  order.reserve(m_Entries.size());
  for (const auto& e : m_Entries) order.push_back(e.get());
  // Statuses sort by number, and in StatusName's order Retry comes before Wait and Wait before
  // Error. Within one status the entry with the least progress goes first.
  std::stable_sort(order.begin(), order.end(), [](const DownloadData* a, const DownloadData* b) {
    if (a->m_Status != b->m_Status) return a->m_Status < b->m_Status;
    return a->m_Progress < b->m_Progress;
  });
  // IsReadyToStart may add to m_Entries during this loop. The pointers stay valid, because the
  // vector owns the entries through unique_ptr and they do not move themselves.
  for (DownloadData* e : order) {
    const int32_t s = e->m_Status;
    if (s != eDownloadStatus::Retry && s != eDownloadStatus::Wait && s != eDownloadStatus::Error) continue;
    if (e->m_IsHidden ? hidden != 0 : visible >= m_MaxDownloads) continue;
    if (!IsReadyToStart(*e)) continue;
    if (s == eDownloadStatus::Retry) m_OnRetried.Notify(e);
    if (!StartTransfer(*e)) continue;
    // Counted only after StartTransfer succeeds, so a start that fails leaves its slot to the next
    // entry.
    ++(e->m_IsHidden ? hidden : visible);
  }
}

int32_t DownloadBase::GetStatus(const std::string& name) {
  const DownloadData* e = FindEntry(name);
  return e ? e->m_Status : eDownloadStatus::Default;
}

bool DownloadBase::IsDone(const std::string& name) { return GetStatus(name) == eDownloadStatus::Done; }

float DownloadBase::GetProgress(const std::string& name) {
  const DownloadData* e = FindEntry(name);
  if (e == nullptr) return 0.0f;
  // Done answers 1 whatever is stored: a file that AddDownload found on disk is Done without a
  // transfer ever having moved m_Progress.
  return e->m_Status == eDownloadStatus::Done ? 1.0f : e->m_Progress;
}

int32_t DownloadBase::CountActive() {
  return static_cast<int32_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) {
    return !e->m_IsHidden && e->m_Status == eDownloadStatus::Downloading;
  }));
}

int32_t DownloadBase::CountActiveHidden() {
  return static_cast<int32_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) {
    return e->m_IsHidden && e->m_Status == eDownloadStatus::Downloading;
  }));
}

// Takes a bare file name or a full path. The path of maps.arc also finds the entry whose file
// still waits as maps.arc.new, so callers need not know about a pending replacement.
DownloadData* DownloadBase::FindEntry(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& e : m_Entries) {
    if (e->m_Filename == name || e->m_LocalPath == name || e->m_LocalPath == name + kNewSuffix) return e.get();
  }
  return nullptr;
}

DownloadData* DownloadBase::AddEntry(const std::string& url, const std::string& filename) {
  if (url.empty() || filename.empty()) return nullptr;
  // Names come from servers, lists and the save: none may leave the folder.
  if (!DownloadFileData::IsSafeDownloadName(filename)) {
    KL3_LOG(MSG_BADDATA, "DOWNLOAD: refusing the unsafe file name ", filename);
    return nullptr;
  }
  // Looked up by its final path, so asking twice for a name gives the same entry, even while its
  // new file waits beside the old one.
  DownloadData* entry = FindEntry(LocalPathOf(filename));
  if (entry == nullptr) {
    auto created = std::make_unique<DownloadData>();
    created->m_Filename = filename;
    created->m_LocalPath = LocalPathOf(filename);
    created->m_TempPath = created->m_LocalPath + kTempSuffix;
    created->m_Status = eDownloadStatus::Wait;
    entry = created.get();
    m_Entries.push_back(std::move(created));
  }
  entry->m_URL = url;
  return entry;
}

// The end of a transfer, with code 0 for success. Once a hash has been started the method returns
// early, without asking for a save or moving the queue on; FinishVerified does both when the
// result is in.
void DownloadBase::OnTransferFinished(DownloadData& entry, int32_t code, int32_t fileTime, bool tooLarge) {
  if (tooLarge) {
    entry.m_TransferFile = nullptr;
    FailEntry(entry, "Download larger than allowed, given up on " + entry.m_Filename);
  } else if (code == 0) {
    // Kept, and saved with the queue, for CheckForUpdates to compare with the probed time.
    entry.m_FileTime = fileTime;
    entry.m_TransferFile = nullptr;
    // A companion is a few bytes; anything else is hashed off this thread
    // and finished by a later tick.
    if (!IsCompanionName(entry.m_Filename) && StartVerify(entry)) return;
    FinishDownload(entry);
  } else {
    const char* text = code == 2 ? "RESULT_FAILURE_TRANSMISSION" : "RESULT_FAILURE_GENERIC";
    entry.m_Status = eDownloadStatus::Error;
    // Error with attempts left is a pause that Tick ends when the delay has passed. The temp file
    // is kept here, unlike after a failed checksum.
    if (ScheduleRetry(entry)) TriggerErrorEvent(&entry, text);
    else FailEntry(entry, std::string(text) + ", given up on " + entry.m_Filename);
  }
  NotifyListChanged(code == 0);
  entry.m_TransferFile = nullptr;
  ProcessQueue();
}

// Counts the failure and sets the earliest time of the next attempt, or returns false when none is
// left. The delay doubles: kRetryDelay after the first failure, twice that after the second, four
// times after the third, as far as kMaxAttempts allows.
bool DownloadBase::ScheduleRetry(DownloadData& entry) {
  ++entry.m_FailedAttempts;
  if (entry.m_FailedAttempts >= kMaxAttempts) return false;
  entry.m_NextAttemptTime = m_Time + kRetryDelay * static_cast<double>(1 << (entry.m_FailedAttempts - 1));
  return true;
}

void DownloadBase::FailEntry(DownloadData& entry, const std::string& text) {
  entry.m_Status = eDownloadStatus::Error;
  // This makes the failure final: Tick and IsReadyToStart pass over the entry until AddDownload
  // sets the count back to 0.
  entry.m_FailedAttempts = kMaxAttempts;
  // Nothing resumes it any more.
  util::DeleteFile(entry.m_TempPath);
  TriggerErrorEvent(&entry, text);
}

bool DownloadBase::StartVerify(DownloadData& entry) {
  auto job = std::make_unique<VerifyJob>();
  job->m_Name = entry.m_Filename;
  job->m_Path = entry.m_TempPath;
  // Stays valid after the move into m_Jobs, since only the owning pointer changes hands and the
  // job stays where it is.
  VerifyJob* j = job.get();
  entry.m_Verifying = true;
  // A hash from an earlier download of this entry must not be taken for the new file's.
  entry.m_HashReady = false;
  j->m_Thread = util::EngineThread([this, j] {
    j->m_Ok = HashDownload(j->m_Path, j->m_Checksum, j->m_Size, &j->m_Stop);
    j->m_Done = true;
  });
  m_Jobs.push_back(std::move(job));
  return true;
}

// Without wait, jobs still running are skipped and looked at again on a later tick; with wait, the
// Join below blocks until each is through.
void DownloadBase::CompleteVerifications(bool wait) {
  // Finishing an entry may start others, so the list is walked by position.
  for (size_t i = 0; i < m_Jobs.size();) {
    VerifyJob& job = *m_Jobs[i];
    if (!wait && !job.m_Done) {
      ++i;
      continue;
    }
    job.m_Thread.Join();
    // The job leaves the list before FinishVerified runs, as that may append new jobs. After the
    // erase the next job sits at i, so i does not advance.
    std::unique_ptr<VerifyJob> done = std::move(m_Jobs[i]);
    m_Jobs.erase(m_Jobs.begin() + static_cast<std::ptrdiff_t>(i));
    DownloadData* entry = FindEntry(done->m_Name);
    // Removed or queued afresh meanwhile: the result is for a file gone.
    if (entry == nullptr || !entry->m_Verifying || entry->m_TempPath != done->m_Path) continue;
    entry->m_Verifying = false;
    // If the worker could not hash the file this is false, and CheckCRC32 then tries it once more
    // on the calling thread.
    entry->m_HashReady = done->m_Ok;
    entry->m_Checksum = done->m_Checksum;
    entry->m_Size = done->m_Size;
    FinishVerified(*entry);
  }
}

void DownloadBase::FinishVerified(DownloadData& entry) {
  FinishDownload(entry);
  entry.m_HashReady = false;
  NotifyListChanged(true);
  ProcessQueue();
}

void DownloadBase::StopVerifications() {
  // All flags go up before the first Join, so the workers wind down together and the waits do not
  // add up.
  for (const auto& job : m_Jobs) job->m_Stop = true;
  for (const auto& job : m_Jobs) job->m_Thread.Join();
  for (const auto& job : m_Jobs) {
    // The result is dropped, and a set flag would make AddDownload ignore the entry from then on.
    if (DownloadData* entry = FindEntry(job->m_Name)) entry->m_Verifying = false;
  }
  m_Jobs.clear();
}

// Takes a complete temp file to its final name. The order matters: the checksum and AcceptDownload
// come before the rename, so a refused file never appears under m_LocalPath, and extracting or
// mounting comes after it.
bool DownloadBase::FinishDownload(DownloadData& entry) {
  if (!CheckCRC32(entry)) {
    util::DeleteFile(entry.m_TempPath);
    if (!entry.m_RetryOnChecksumFailure) {
      // A mismatch deletes the data in every case; m_RetryOnChecksumFailure only decides whether
      // another attempt follows.
      FailEntry(entry, "File download crc check failed: " + entry.m_Filename);
    } else if (ScheduleRetry(entry)) {
      entry.m_Status = eDownloadStatus::Retry;
    } else {
      FailEntry(entry, "File download crc check failed, given up on " + entry.m_Filename);
    }
    return false;
  }
  // A refusal here is final, whatever the retry setting, because FailEntry uses up the attempts.
  if (std::string refusal; !AcceptDownload(entry, refusal)) {
    FailEntry(entry, refusal);
    return false;
  }
  if (!util::RenameFile(entry.m_TempPath, entry.m_LocalPath)) {
    FailEntry(entry, "Unable to put the download in place: " + entry.m_Filename);
    return false;
  }
  // An archive is either unpacked or mounted, not both. Clearing the flag keeps it from being
  // unpacked again after a reload, since the flag is saved.
  if (entry.m_ExtractWhenDone) {
    ExtractArchive(entry.m_Filename);
    entry.m_ExtractWhenDone = false;
  } else if (!entry.m_IsHidden) {
    MountArchive(entry.m_Filename);
  }
  entry.m_Status = eDownloadStatus::Done;
  entry.m_FailedAttempts = 0;
  m_OnFinished.Notify(&entry);
  return true;
}

// Decides whether a temp file may be kept. A companion is judged by its length alone, 1 to
// kMaxChecksumText bytes; any other file is hashed and compared with the text of its companion.
bool DownloadBase::CheckCRC32(DownloadData& entry) {
  uint32_t checksum = 0;
  uint32_t size = 0;
  if (IsCompanionName(entry.m_Filename)) {
    // A companion holds a decimal number and nothing else can vouch for it;
    // an error page or an empty answer is refused.
    util::FileIO file;
    if (!file.Open(entry.m_TempPath, util::eFileFlags::Read | util::eFileFlags::Binary)) return false;
    size = file.Size();
    entry.m_Size = size;
    if (size == 0 || size > kMaxChecksumText) {
      KL3_LOG(MSG_WARNING, "Checksum companion is not a checksum: ", entry.m_TempPath);
      return false;
    }
    return true;
  }

  std::string expected;
  {
    util::FileIO file;
    if (file.Open(LocalPathOf(entry.m_Filename + kChecksumSuffix), util::eFileFlags::Read | util::eFileFlags::Text)) {
      const uint32_t length = file.Size();
      if (length > 0 && length <= kMaxChecksumText) {
        expected.resize(length);
        // A failed read ends like a missing companion, in the refusal below: without a checksum no
        // file passes.
        if (!file.Read(expected.data(), length)) expected.clear();
      }
    }
  }
  if (expected.empty()) {
    KL3_LOG(MSG_WARNING, "File download has no usable checksum: ", entry.m_TempPath);
    return false;
  }
  // Normally the worker has hashed the file already, so a large download does not stall this
  // thread.
  if (entry.m_HashReady) {
    checksum = entry.m_Checksum;
    size = entry.m_Size;
  } else if (!ChecksumPath(entry.m_TempPath, checksum, size)) {
    return false;
  }
  entry.m_Checksum = checksum;
  entry.m_Size = size;
  // Whole texts are compared, not numbers, so the companion has to hold exactly the decimal
  // digits: "0123" or "123 " does not match a checksum of 123.
  if (util::Format("%u", checksum) == expected) {
    KL3_LOG(MSG_COMMENT, "File download successful: ", entry.m_TempPath);
    return true;
  }
  KL3_LOG(MSG_WARNING, "File download crc check failed: ", entry.m_TempPath);
  return false;
}

// Hashes a file block by block, so memory use stays at one block whatever the file's size. The
// outputs are written only on success, and a raised stop flag is noticed between blocks.
bool DownloadBase::ChecksumFile(util::AbstractFile& file, uint32_t& checksum, uint32_t& size,
                                const std::atomic<bool>* stop) {
  std::vector<uint8_t> block(kChecksumBlock);
  const uint32_t total = file.Size();
  uint32_t h = 0;
  bool first = true;
  for (uint32_t done = 0; done < total;) {
    if (stop != nullptr && stop->load()) return false;
    const uint32_t n = std::min(kChecksumBlock, total - done);
    if (!file.Read(block.data(), n)) return false;
    // The flag marks the block that starts the hash; each later one continues from h. A file of
    // two and a half blocks takes three rounds, the last of them half a block.
    h = num::HashBufferContinue(block.data(), n, first, h);
    first = false;
    done += n;
  }
  // An empty file never enters the loop, so it gets the hash of an empty buffer instead of the
  // initial 0.
  checksum = first ? num::HashBuffer(nullptr, 0) : h;
  size = total;
  return true;
}

bool DownloadBase::ChecksumPath(const std::string& path, uint32_t& checksum, uint32_t& size,
                                const std::atomic<bool>* stop) {
  util::FileIO file;
  if (!file.Open(path, util::eFileFlags::Read | util::eFileFlags::Binary)) return false;
  const bool ok = ChecksumFile(file, checksum, size, stop);
  file.Close();
  return ok;
}

bool DownloadBase::IsArchiveName(const std::string& name) { return EndsWith(name, ".arc", true); }

void DownloadBase::MountArchive(const std::string& name) {
  if (!IsArchiveName(name) || !DownloadFileData::IsSafeDownloadName(name)) return;
  const std::string path = LocalPathOf(name);
  vfs::VFS& fs = vfs::VFS::Instance();
  // Several paths lead here for one file, such as a folder scan and a finished download, and it
  // should be mounted once.
  if (!fs.HasArchive(path)) fs.AddArchive(path, true, 0);
}

void DownloadBase::ExtractArchive(const std::string& name) {
  if (!IsArchiveName(name) || !DownloadFileData::IsSafeDownloadName(name)) return;
  // The unpack folder must be a real folder of the download folder: a link
  // there would carry every entry out of it.
  const std::string root = m_DownloadDir + util::GetFileTitle(name, false);
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status describes the link itself, where status would follow it and report the target's
  // folder.
  const fs::file_status status = fs::symlink_status(root, ec);
  const bool exists = !ec && fs::exists(status);
  const fs::path resolved = exists ? fs::canonical(root, ec) : fs::path();
  const fs::path parent = fs::canonical(m_DownloadDir, ec);
  // The second canonical call can clear an error of the first, but a failed first call returns an
  // empty path, whose parent does not match either. A folder that does not exist yet passes.
  if (exists && (fs::is_symlink(status) || !fs::is_directory(status) || ec || resolved.parent_path() != parent)) {
    KL3_LOG(MSG_ERROR, "DOWNLOAD: refusing to extract ", name, ": ", root, " is not a folder of ", m_DownloadDir);
    return;
  }
  // A private mount, so an archive the program has mounted stays mounted.
  vfs::Archive archive;
  if (!archive.LoadArchive(LocalPathOf(name), 0)) {
    KL3_LOG(MSG_ERROR, "DOWNLOAD: unable to open the archive ", name);
    return;
  }
  archive.ExtractAll(root);
}

void DownloadBase::MountArchives() {
  util::FileList list;
  list.Find(m_DownloadDir + "*.arc");
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const std::string path = list.GetPath(i);
    // MountArchive wants a bare name. Without a slash, npos + 1 wraps to 0 and the whole text is
    // kept.
    MountArchive(path.substr(path.find_last_of('/') + 1));
  }
}

void DownloadBase::RemoveDownload(const std::string& name) {
  if (DownloadData* e = FindEntry(name)) {
    vfs::VFS::Instance().RemoveArchive(e->m_LocalPath);
    util::DeleteFile(e->m_LocalPath);
    util::DeleteFile(e->m_TempPath);
    e->m_Progress = 0.0f;
    // The entry stays in the queue as Deleted instead of being erased, so the save remembers it
    // and CheckForUpdates does not take the file for one never fetched.
    e->m_Status = eDownloadStatus::Deleted;
    e->m_TransferFile = nullptr;
    // Makes CompleteVerifications drop the result of a hash still running on the deleted file.
    e->m_Verifying = false;
    NotifyListChanged(true);
    return;
  }
  // Only files of the download folder are ever deleted.
  const bool inFolder = name.compare(0, m_DownloadDir.size(), m_DownloadDir) == 0;
  // A bare name and a full path inside the folder both come down to the bare name, which then has
  // to pass the name check.
  const std::string relative = inFolder ? name.substr(m_DownloadDir.size()) : name;
  if (!DownloadFileData::IsSafeDownloadName(relative)) return;
  const std::string path = LocalPathOf(relative);
  if (!util::FileExists(path)) return;
  vfs::VFS::Instance().RemoveArchive(path);
  util::DeleteFile(path);
}

void DownloadBase::Clear() {
  // Comes before the entries go, because stopping looks them up by name; transfers were started on
  // references to entries and have to be cancelled before the clear as well.
  StopVerifications();
  CancelTransfers();
  m_Entries.clear();
  m_ProbeResults.clear();
}

void DownloadBase::ApplyPendingReplacements() {
  if (m_ReplacementsApplied) return;
  // Set before any work, so this happens once per object and a replacement downloaded later waits
  // for the next start.
  m_ReplacementsApplied = true;
  ForEachListEntry(GetList(), m_ListBaseUrl, [this](const DownloadFileInfo& info, const std::string&) {
    const std::string name = ListEntryName(info);
    if (!DownloadFileData::IsSafeDownloadName(name)) return;
    const std::string path = LocalPathOf(name);
    const std::string fresh = path + kNewSuffix;
    if (!util::FileExists(path) || !util::FileExists(fresh)) return;
    // Only the old file goes: the queue's entry points at the new one.
    vfs::VFS::Instance().RemoveArchive(path);
    util::DeleteFile(path);
    if (!util::RenameFile(fresh, path)) {
      KL3_LOG(MSG_ERROR, "DOWNLOAD: unable to put the new ", name, " in place");
      return;
    }
    // Finds the entry by either path, so one still pointing at the .new file is moved to the final
    // name.
    if (DownloadData* e = FindEntry(path)) {
      e->m_LocalPath = path;
      e->m_TempPath = path + kTempSuffix;
      e->m_ReplacesOnRestart = false;
    }
    MountArchive(name);
  });
}

// Each flag is cleared after one try, whether or not ExtractArchive accepted the archive.
void DownloadBase::ExtractPendingArchives() {
  for (const auto& e : m_Entries) {
    if (!e->m_ExtractOnRestart || !util::FileExists(e->m_LocalPath)) continue;
    ExtractArchive(e->m_Filename);
    e->m_ExtractOnRestart = false;
  }
}

void DownloadBase::NotifyListChanged(bool /*finished*/) { m_SaveRequest(); }

void DownloadBase::TriggerErrorEvent(DownloadData* entry, const std::string& text) {
  if (entry == nullptr) return;
  m_LastError = text;
  KL3_LOG(MSG_ERROR, "DOWNLOAD: ", text);
  // Failures of hidden entries, companions among them, reach the log and m_LastError but not the
  // listeners.
  if (!entry->m_IsHidden) m_OnFailed.Notify(entry);
}

const char* DownloadBase::StatusName(int32_t status) {
  // Indexed by the status value, so the words must stay in the order of eDownloadStatus.
  static const char* const kNames[] = {"default", "done", "downloading", "retry", "wait", "error", "deleted"};
  if (status < 0 || status > eDownloadStatus::Deleted) return kNames[0];
  return kNames[status];
}

bool DownloadBase::SaveCustom(util::AbstractFile& file) {
  // The text is built in memory first, because its length has to be written ahead of it.
  script::WriteLua writer;
  writer.OpenMemory();
  auto* text = dynamic_cast<util::MemoryFile*>(writer.GetFile());
  if (text == nullptr) return false;
  writer.SetTabs(true);
  writer.BeginTable(kChunkTable);
  for (const auto& e : m_Entries) {
    writer.BeginTable(nullptr);
    writer.WriteString("URL", e->m_URL);
    writer.WriteString("Filename", e->m_Filename);
    writer.WriteFloat("Progress", e->m_Progress);
    writer.WriteInt("IsHidden", e->m_IsHidden ? 1 : 0);
    writer.WriteInt("ExtractWhenDone", e->m_ExtractWhenDone ? 1 : 0);
    writer.WriteInt("ExtractOnRestart", e->m_ExtractOnRestart ? 1 : 0);
    writer.WriteInt("FileTime", e->m_FileTime);
    // Only where a size was listed, so a queue without one saves as before.
    if (e->m_ExpectedSize != 0) writer.WriteInt("ExpectedSize", static_cast<int32_t>(e->m_ExpectedSize));
    writer.WriteString("Status", StatusName(e->m_Status));
    writer.EndTable(true);
  }
  writer.EndTable(false);
  // Layout: one marker byte, then a 12-byte header of tag, version and length, then the text.
  // LoadCustom reads it in the same order.
  const uint8_t marker = kChunkMarker;
  file.Write(&marker, 1);
  file.Write(kChunkTag, 4);
  WriteU32(file, kChunkVersion);
  WriteU32(file, text->Size());
  file.Write(text->Data(), text->Size());
  return true;
}

bool DownloadBase::LoadCustom(util::MemoryReader& reader) {
  const uint32_t start = reader.m_Position;
  reader.Skip(1);
  util::MemoryFile payload;
  payload.Open("nwod", util::eFileFlags::Write | util::eFileFlags::Text);
  // Too little left for a header counts as an empty queue, not as a failure: the rest is skipped
  // and the steps at the end still run.
  if (reader.m_Size - reader.m_Position < 12) {
    reader.m_Position = reader.m_Size;
  } else {
    uint8_t header[12];
    reader.Read(header, 12);
    const uint32_t length = ReadU32(header + 8);
    if (std::memcmp(header, kChunkTag, 4) != 0 || ReadU32(header + 4) != kChunkVersion) {
      // Another tag or version puts the reader back before the marker, as if nothing had been
      // read.
      reader.m_Position = start;
      return false;
    }
    // Checked before the payload is copied, so a damaged length cannot read past the end of the
    // data.
    if (reader.m_Size - reader.m_Position < length) {
      reader.m_Position = reader.m_Size;
      KL3_LOG(MSG_ERROR, "DOWNLOAD: the saved download queue ends early");
      return false;
    }
    payload.Write(reader.m_Data + reader.m_Position, length);
    reader.m_Position += length;
  }

  // Read into a list of its own first, so a damaged payload changes nothing.
  std::vector<std::pair<DownloadData, std::string>> loaded;
  {
    script::ReadLua lua;
    if (payload.Size() > 0 && !lua.OpenMemory(&payload, 0)) {
      KL3_LOG(MSG_ERROR, "DOWNLOAD: the saved download queue does not read");
      return false;
    }
    if (payload.Size() > 0 && lua.EnterTable(kChunkTable)) {
      const int count = lua.GetCount();
      for (int i = 0; i < count; ++i) {
        if (!lua.EnterTableIndex(i)) continue;
        DownloadData d;
        std::string status;
        int fileTime = 0;
        int expectedSize = 0;
        lua.GetString("URL", d.m_URL, "");
        lua.GetString("Filename", d.m_Filename, "");
        lua.GetFloat("Progress", d.m_Progress, 0.0f);
        lua.GetBool("IsHidden", d.m_IsHidden, false);
        lua.GetBool("ExtractWhenDone", d.m_ExtractWhenDone, false);
        lua.GetBool("ExtractOnRestart", d.m_ExtractOnRestart, false);
        lua.GetInt("FileTime", fileTime, 0);
        lua.GetInt("ExpectedSize", expectedSize, 0);
        // Undoes the cast in SaveCustom: 3000000000 is saved as -1294967296 and becomes 3000000000
        // again here.
        d.m_ExpectedSize = static_cast<uint32_t>(expectedSize);
        lua.GetString("Status", status, "");
        d.m_FileTime = fileTime;
        loaded.emplace_back(std::move(d), std::move(status));
        lua.LeaveTable();
      }
    }
  }
  for (const auto& [d, status] : loaded) ApplyLoadedEntry(d, status);
  // Needs the loaded entries, whose paths it corrects, and has to precede the extraction so that
  // the new archive is unpacked and not the one it replaces.
  ApplyPendingReplacements();
  ExtractPendingArchives();
  return true;
}

void DownloadBase::ApplyLoadedEntry(const DownloadData& loaded, const std::string& status) {
  DownloadData* e = AddEntry(loaded.m_URL, loaded.m_Filename);
  if (e == nullptr) return;
  e->m_Filename = loaded.m_Filename;
  // Always the final name: a waiting .new file is not recorded in the save but found on disk by
  // ApplyPendingReplacements.
  e->m_LocalPath = LocalPathOf(loaded.m_Filename);
  e->m_TempPath = e->m_LocalPath + kTempSuffix;
  e->m_Progress = loaded.m_Progress;
  e->m_IsHidden = loaded.m_IsHidden;
  e->m_ExtractWhenDone = loaded.m_ExtractWhenDone;
  e->m_ExtractOnRestart = loaded.m_ExtractOnRestart;
  e->m_FileTime = loaded.m_FileTime;
  e->m_ExpectedSize = loaded.m_ExpectedSize;
  // An unreadable status leaves a new entry in the Wait that AddEntry gave it, so it is fetched
  // again.
  e->m_Status = StatusFromWord(status, e->m_Status);
  // No transfer survives a restart.
  if (e->m_Status == eDownloadStatus::Downloading) e->m_Status = eDownloadStatus::Retry;
}

}  // namespace web
