#include "engine/web/download_base.h"

#include <algorithm>
#include <cstring>

#include "engine/num/hash.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/disk.h"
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
  if (text.size() < suffix.size()) return false;
  const std::string_view tail(text.data() + text.size() - suffix.size(), suffix.size());
  return ignoreCase ? util::EqualsIgnoreCase(tail, suffix) : tail == suffix;
}

// The text after the last '/' or '\\' of a URL.
std::string FileNameOfUrl(const std::string& url) {
  const size_t slash = url.find_last_of("/\\");
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

// The name a download-list entry keeps in the download folder.
std::string ListEntryName(const DownloadFileInfo& info) {
  return info.m_DownloadDest.empty() ? FileNameOfUrl(info.m_DownloadURL) : info.m_DownloadDest;
}

void WriteU32(util::AbstractFile& file, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  file.Write(bytes, 4);
}

uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int32_t StatusFromWord(const std::string& word, int32_t current) {
  static constexpr int32_t kOrder[] = {eDownloadStatus::Default, eDownloadStatus::Wait,  eDownloadStatus::Done,
                                       eDownloadStatus::Downloading, eDownloadStatus::Retry, eDownloadStatus::Error,
                                       eDownloadStatus::Deleted};
  for (const int32_t status : kOrder) {
    if (util::EqualsIgnoreCase(word, DownloadBase::StatusName(status))) return status;
  }
  return current;
}

template <typename Visit>
void ForEachListEntry(const DownloadFileData& list, Visit visit) {
  const auto& records = list.GetRecords();
  for (uint32_t i = 0; i < records.Count(); ++i) {
    const DownloadFileInfo* info = records.ValueAt(i);
    if (info != nullptr && !info->m_DownloadURL.empty()) visit(*info);
  }
}

}  // namespace

DownloadBase::DownloadBase(const std::string& saveFolder) {
  m_DownloadDir = saveFolder;
  if (!m_DownloadDir.empty() && m_DownloadDir.back() != '/') m_DownloadDir.push_back('/');
  m_DownloadDir += kFolderName;
  if (!util::CreateDirectory(m_DownloadDir)) KL3_LOG(MSG_ERROR, "Unable to create the download folder ", m_DownloadDir);
}

DownloadBase::~DownloadBase() { Clear(); }

const DownloadFileData& DownloadBase::GetList() const { return m_List ? *m_List : DownloadFileData::Instance(); }

void DownloadBase::Tick(float frameTime) {
  m_Time += frameTime;
  if (!m_Started) {
    Start();
  } else if (!m_UpdateCheckDone && m_Time > m_LastProbeTime + kProbeSettleTime) {
    CheckForUpdates();
  }
  // Entries held back by a retry delay or a companion get their chance here.
  for (const auto& e : m_Entries) {
    const int32_t s = e->m_Status;
    const bool waiting = s == eDownloadStatus::Retry || s == eDownloadStatus::Wait || s == eDownloadStatus::Error;
    if (waiting && e->m_FailedAttempts < kMaxAttempts && e->m_NextAttemptTime <= m_Time) {
      ProcessQueue();
      break;
    }
  }
}

void DownloadBase::Start() {
  m_Started = true;
  ForEachListEntry(GetList(), [this](const DownloadFileInfo& info) { RequestFileInfo(info.m_DownloadURL); });
  m_LastProbeTime = m_Time;
}

void DownloadBase::AddProbeResult(const std::string& url, int32_t fileTime) {
  m_ProbeResults.emplace_back(url, fileTime);
  m_LastProbeTime = m_Time;
}

void DownloadBase::CheckForUpdates() {
  m_UpdateCheckDone = true;
  ForEachListEntry(GetList(), [this](const DownloadFileInfo& info) {
    bool queue = false;
    DownloadData* entry = FindEntry(ListEntryName(info));
    if (entry == nullptr) {
      queue = true;
    } else if (info.m_CheckUpdates && !m_ProbeResults.empty()) {
      for (const auto& [url, fileTime] : m_ProbeResults) {
        if (url != entry->m_URL) continue;
        const bool changed = fileTime == 0 || fileTime != entry->m_FileTime;
        if (changed || !util::FileExists(entry->m_LocalPath)) queue = true;
      }
    }
    if (!queue) return;
    DownloadRequest request;
    request.m_URL = info.m_DownloadURL;
    request.m_Filename = info.m_DownloadDest;
    request.m_CheckUpdates = info.m_CheckUpdates;
    request.m_IsHidden = info.m_IsHidden;
    request.m_ExtractWhenDone = info.m_ExtractWhenDone;
    request.m_ExtractOnRestart = info.m_ExtractOnRestart;
    request.m_RetryOnChecksumFailure = false;
    AddDownload(request);
  });
}

void DownloadBase::AddDownload(const DownloadRequest& request) {
  if (request.m_URL.empty()) return;
  const std::string filename = request.m_Filename.empty() ? FileNameOfUrl(request.m_URL) : request.m_Filename;
  DownloadData* entry = AddEntry(request.m_URL, filename);
  if (entry == nullptr) return;
  // Asked for again while it runs: the running transfer stands.
  if (entry->m_TransferFile != nullptr) return;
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
  entry->m_TempPath = entry->m_LocalPath + kTempSuffix;
  entry->m_IsHidden = request.m_IsHidden;
  entry->m_RetryOnChecksumFailure = request.m_RetryOnChecksumFailure;
  entry->m_ExtractWhenDone = request.m_ExtractWhenDone;
  entry->m_ExtractOnRestart = request.m_ExtractOnRestart;

  // The companion is always fetched afresh: it is what the file is checked by.
  DownloadData* companion = AddEntry(request.m_URL + kChecksumSuffix, filename + kChecksumSuffix);
  if (companion != nullptr && companion->m_TransferFile == nullptr) {
    companion->m_IsHidden = true;
    companion->m_RetryOnChecksumFailure = false;
    companion->m_ExtractWhenDone = false;
    companion->m_ExtractOnRestart = false;
    companion->m_FailedAttempts = 0;
    companion->m_NextAttemptTime = 0.0;
    StartTransfer(*companion);
  }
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
    companion->m_IsHidden = true;
    companion->m_RetryOnChecksumFailure = false;
    return false;
  }
  switch (companion->m_Status) {
    case eDownloadStatus::Done:
      return true;
    case eDownloadStatus::Error:
      if (companion->m_FailedAttempts >= kMaxAttempts) {
        // Nothing can vouch for what a partial file holds.
        util::DeleteFile(entry.m_TempPath);
        FailEntry(entry, "Checksum companion unavailable for " + entry.m_Filename);
      }
      return false;
    case eDownloadStatus::Default:
    case eDownloadStatus::Deleted:
      companion->m_Status = eDownloadStatus::Wait;
      return false;
    default:
      return false;
  }
}

void DownloadBase::ProcessQueue() {
  if (!CanDownload()) {
    for (const auto& e : m_Entries) {
      if (!e->m_IsHidden && (e->m_Status == eDownloadStatus::Retry || e->m_Status == eDownloadStatus::Wait)) {
        e->m_Status = eDownloadStatus::Error;
      }
    }
    return;
  }
  int32_t visible = CountActive();
  int32_t hidden = CountActiveHidden();
  if (hidden >= 1 && visible >= m_MaxDownloads) return;

  // Sorted copies, so the queue keeps its order for the save.
  std::vector<DownloadData*> order;
  order.reserve(m_Entries.size());
  for (const auto& e : m_Entries) order.push_back(e.get());
  std::stable_sort(order.begin(), order.end(), [](const DownloadData* a, const DownloadData* b) {
    if (a->m_Status != b->m_Status) return a->m_Status < b->m_Status;
    return a->m_Progress < b->m_Progress;
  });
  for (DownloadData* e : order) {
    const int32_t s = e->m_Status;
    if (s != eDownloadStatus::Retry && s != eDownloadStatus::Wait && s != eDownloadStatus::Error) continue;
    if (e->m_IsHidden ? hidden != 0 : visible >= m_MaxDownloads) continue;
    if (!IsReadyToStart(*e)) continue;
    if (s == eDownloadStatus::Retry) m_OnRetried.Notify(e);
    if (!StartTransfer(*e)) continue;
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

void DownloadBase::OnTransferFinished(DownloadData& entry, int32_t code, int32_t fileTime) {
  if (code == 0) {
    entry.m_FileTime = fileTime;
    FinishDownload(entry);
  } else {
    const char* text = code == 2 ? "RESULT_FAILURE_TRANSMISSION" : "RESULT_FAILURE_GENERIC";
    entry.m_Status = eDownloadStatus::Error;
    if (ScheduleRetry(entry)) TriggerErrorEvent(&entry, text);
    else FailEntry(entry, std::string(text) + ", given up on " + entry.m_Filename);
  }
  NotifyListChanged(code == 0);
  entry.m_TransferFile = nullptr;
  ProcessQueue();
}

bool DownloadBase::ScheduleRetry(DownloadData& entry) {
  ++entry.m_FailedAttempts;
  if (entry.m_FailedAttempts >= kMaxAttempts) return false;
  entry.m_NextAttemptTime = m_Time + kRetryDelay * static_cast<double>(1 << (entry.m_FailedAttempts - 1));
  return true;
}

void DownloadBase::FailEntry(DownloadData& entry, const std::string& text) {
  entry.m_Status = eDownloadStatus::Error;
  entry.m_FailedAttempts = kMaxAttempts;
  TriggerErrorEvent(&entry, text);
}

bool DownloadBase::FinishDownload(DownloadData& entry) {
  if (!CheckCRC32(entry)) {
    util::DeleteFile(entry.m_TempPath);
    if (!entry.m_RetryOnChecksumFailure) {
      FailEntry(entry, "File download crc check failed: " + entry.m_Filename);
    } else if (ScheduleRetry(entry)) {
      entry.m_Status = eDownloadStatus::Retry;
    } else {
      FailEntry(entry, "File download crc check failed, given up on " + entry.m_Filename);
    }
    return false;
  }
  if (!util::RenameFile(entry.m_TempPath, entry.m_LocalPath)) {
    FailEntry(entry, "Unable to put the download in place: " + entry.m_Filename);
    return false;
  }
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

bool DownloadBase::CheckCRC32(DownloadData& entry) {
  if (entry.m_TransferFile == nullptr) return false;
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
        if (!file.Read(expected.data(), length)) expected.clear();
      }
    }
  }
  if (expected.empty()) {
    KL3_LOG(MSG_WARNING, "File download has no usable checksum: ", entry.m_TempPath);
    return false;
  }
  if (!ChecksumPath(entry.m_TempPath, checksum, size)) return false;
  entry.m_Checksum = checksum;
  entry.m_Size = size;
  if (util::Format("%u", checksum) == expected) {
    KL3_LOG(MSG_COMMENT, "File download successful: ", entry.m_TempPath);
    return true;
  }
  KL3_LOG(MSG_WARNING, "File download crc check failed: ", entry.m_TempPath);
  return false;
}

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
    h = num::HashBufferContinue(block.data(), n, first, h);
    first = false;
    done += n;
  }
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
  if (!fs.HasArchive(path)) fs.AddArchive(path, true, 0);
}

void DownloadBase::ExtractArchive(const std::string& name) {
  if (!IsArchiveName(name) || !DownloadFileData::IsSafeDownloadName(name)) return;
  // A private mount, so an archive the program has mounted stays mounted.
  vfs::Archive archive;
  if (!archive.LoadArchive(LocalPathOf(name), 0)) {
    KL3_LOG(MSG_ERROR, "DOWNLOAD: unable to open the archive ", name);
    return;
  }
  archive.ExtractAll(m_DownloadDir + util::GetFileTitle(name, false));
}

void DownloadBase::MountArchives() {
  util::FileList list;
  list.Find(m_DownloadDir + "*.arc");
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const std::string path = list.GetPath(i);
    MountArchive(path.substr(path.find_last_of('/') + 1));
  }
}

void DownloadBase::RemoveDownload(const std::string& name) {
  if (DownloadData* e = FindEntry(name)) {
    vfs::VFS::Instance().RemoveArchive(e->m_LocalPath);
    util::DeleteFile(e->m_LocalPath);
    util::DeleteFile(e->m_TempPath);
    e->m_Progress = 0.0f;
    e->m_Status = eDownloadStatus::Deleted;
    e->m_TransferFile = nullptr;
    NotifyListChanged(true);
    return;
  }
  // Only files of the download folder are ever deleted.
  const bool inFolder = name.compare(0, m_DownloadDir.size(), m_DownloadDir) == 0;
  const std::string relative = inFolder ? name.substr(m_DownloadDir.size()) : name;
  if (!DownloadFileData::IsSafeDownloadName(relative)) return;
  const std::string path = LocalPathOf(relative);
  if (!util::FileExists(path)) return;
  vfs::VFS::Instance().RemoveArchive(path);
  util::DeleteFile(path);
}

void DownloadBase::Clear() {
  CancelTransfers();
  m_Entries.clear();
  m_ProbeResults.clear();
}

void DownloadBase::ApplyPendingReplacements() {
  if (m_ReplacementsApplied) return;
  m_ReplacementsApplied = true;
  ForEachListEntry(GetList(), [this](const DownloadFileInfo& info) {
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
    if (DownloadData* e = FindEntry(path)) {
      e->m_LocalPath = path;
      e->m_TempPath = path + kTempSuffix;
      e->m_ReplacesOnRestart = false;
    }
    MountArchive(name);
  });
}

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
  if (!entry->m_IsHidden) m_OnFailed.Notify(entry);
}

const char* DownloadBase::StatusName(int32_t status) {
  static const char* const kNames[] = {"default", "done", "downloading", "retry", "wait", "error", "deleted"};
  if (status < 0 || status > eDownloadStatus::Deleted) return kNames[0];
  return kNames[status];
}

bool DownloadBase::SaveCustom(util::AbstractFile& file) {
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
    writer.WriteString("Status", StatusName(e->m_Status));
    writer.EndTable(true);
  }
  writer.EndTable(false);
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
  if (reader.m_Size - reader.m_Position < 12) {
    reader.m_Position = reader.m_Size;
  } else {
    uint8_t header[12];
    reader.Read(header, 12);
    const uint32_t length = ReadU32(header + 8);
    if (std::memcmp(header, kChunkTag, 4) != 0 || ReadU32(header + 4) != kChunkVersion) {
      reader.m_Position = start;
      return false;
    }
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
        lua.GetString("URL", d.m_URL, "");
        lua.GetString("Filename", d.m_Filename, "");
        lua.GetFloat("Progress", d.m_Progress, 0.0f);
        lua.GetBool("IsHidden", d.m_IsHidden, false);
        lua.GetBool("ExtractWhenDone", d.m_ExtractWhenDone, false);
        lua.GetBool("ExtractOnRestart", d.m_ExtractOnRestart, false);
        lua.GetInt("FileTime", fileTime, 0);
        lua.GetString("Status", status, "");
        d.m_FileTime = fileTime;
        loaded.emplace_back(std::move(d), std::move(status));
        lua.LeaveTable();
      }
    }
  }
  for (const auto& [d, status] : loaded) ApplyLoadedEntry(d, status);
  ApplyPendingReplacements();
  ExtractPendingArchives();
  return true;
}

void DownloadBase::ApplyLoadedEntry(const DownloadData& loaded, const std::string& status) {
  DownloadData* e = AddEntry(loaded.m_URL, loaded.m_Filename);
  if (e == nullptr) return;
  e->m_Filename = loaded.m_Filename;
  e->m_LocalPath = LocalPathOf(loaded.m_Filename);
  e->m_TempPath = e->m_LocalPath + kTempSuffix;
  e->m_Progress = loaded.m_Progress;
  e->m_IsHidden = loaded.m_IsHidden;
  e->m_ExtractWhenDone = loaded.m_ExtractWhenDone;
  e->m_ExtractOnRestart = loaded.m_ExtractOnRestart;
  e->m_FileTime = loaded.m_FileTime;
  e->m_Status = StatusFromWord(status, e->m_Status);
  // No transfer survives a restart.
  if (e->m_Status == eDownloadStatus::Downloading) e->m_Status = eDownloadStatus::Retry;
}

}  // namespace web
