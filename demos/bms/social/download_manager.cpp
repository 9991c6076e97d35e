/*
 * Keeps the installed content packs in step with the server's list. Init loads both lists, mounts
 * the archives and starts a thread that checks the installed files; Tick applies that thread's
 * results, saves the local list when it is dirty and requests the server's list. UpdateArcs queues
 * the archives that differ. A fetched archive goes through HashDownload and AcceptDownload, then
 * from FinishDownload through InstallVerifiedArchive into the install folder. m_CheckedLock guards
 * what the checker thread shares, m_FetchedLock the pack checks made while hashing.
 */
#include "demos/bms/social/download_manager.h"

#include <string_view>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/save.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/disk.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/path.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "engine/web/download_file_data.h"

namespace {

constexpr const char* kTmp = ".tmp";
// An archive being copied into the install folder: the checker lists only
// "*.arc", so it never reads a file that is not whole yet.
constexpr const char* kCopySuffix = ".part";

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An entry name that, taken as a path inside the pack's folder, leads out of
// it: from the root, from a drive, or up past the folder. Either slash counts.
bool LeavesFolder(const std::string& name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return true;
  if (name.size() > 1 && name[1] == ':') return true;
  // Depth counts the folders entered so far. "a/../b" goes 1, 0, 1 and stays inside; "a/../../b"
  // goes 1, 0, -1 and leaves. Empty parts and "." change nothing, so doubled or trailing slashes
  // do no harm.
  int32_t depth = 0;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part(name.data() + start, end - start);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

KL3DownloadManager::KL3DownloadManager(const std::string& saveFolder, web::SocialConnection& client)
    : DownloadCURL(saveFolder, client) {
  // File names are later appended straight to m_InstallDir, so kInstallFolder has to end with a
  // slash itself. An empty save folder gets no slash, which keeps the path relative instead of
  // starting at the root.
  m_InstallDir = saveFolder;
  if (!m_InstallDir.empty() && m_InstallDir.back() != '/') m_InstallDir.push_back('/');
  m_InstallDir += kInstallFolder;
}

// HashDownload and the checker thread use members of this class, so that work has to end here,
// before the members are destroyed.
KL3DownloadManager::~KL3DownloadManager() {
  StopVerifications();
  CancelTransfers();
  StopChecker();
}

// Missing means that no file could be opened; NoPaks means that one opened but has no "Paks"
// table. Callers move on to the next candidate only on Missing, and the list is left untouched in
// both cases.
int32_t KL3DownloadManager::LoadListFile(const std::string& path, KL3ContentList& list) {
  // Read as data: the reader runs the text in an empty state of its own.
  script::ReadLua reader;
  if (!util::CanOpenFile(path) && !vfs::VFS::Instance().FileExists(path)) return eListFile::Missing;
  if (!reader.Open(path, 0)) return eListFile::Missing;
  if (!reader.EnterTable("Paks")) return eListFile::NoPaks;
  list.Load(reader);
  reader.LeaveTable();
  return eListFile::Loaded;
}

void KL3DownloadManager::Init() {
  const std::string local = m_InstallDir + kLocalList;
  int32_t result = eListFile::Missing;
  // The second candidate is the previous list, which WriteLocalList renames before it writes. A
  // file that opens without a "Paks" table also ends the search, and is then logged as an error.
  for (const std::string& path : {local, local + kTmp, std::string(kFallbackList)}) {
    result = LoadListFile(path, m_LocalList);
    if (result != eListFile::Missing) break;
  }
  if (result != eListFile::Loaded) KL3_LOG(MSG_ERROR, "Content list not found");
  if (!util::CreateDirectory(m_InstallDir)) KL3_LOG(MSG_ERROR, "Unable to create the install folder ", m_InstallDir);
  // Mounting needs both lists: the server's decides which fetched archives may move in, the local
  // one which installed archives belong to a complete pack.
  LoadServerList();
  // Before anything reads the content: the map keeps a region's levels off
  // while its pack's boards are not there.
  MountInstalledArchives();
  // A negative remaining time makes the first Tick request the server list at once.
  m_UpdateCounter.m_Remaining = -1.0f;
  StartChecker();
}

void KL3DownloadManager::LoadServerList() {
  const std::string path = m_InstallDir + kServerList;
  // FinishDownload renames the old list to the temporary name before it copies the new one in, so
  // that name still holds a usable list when the copy did not come about.
  for (const std::string& candidate : {path, path + kTmp}) {
    if (LoadListFile(candidate, m_ServerList) != eListFile::Missing) return;
  }
}

// ---- checker ----

void KL3DownloadManager::StartChecker() {
  // The earlier thread is joined before the flag goes back to false; otherwise it could miss the
  // stop and run on beside the new one. The set of installed names starts empty because the new
  // pass reads the files as they are now.
  StopChecker();
  {
    std::lock_guard<std::mutex> lock(m_CheckedLock);
    m_InstalledSinceCheck.clear();
  }
  m_StopChecker = false;
  m_Checker = util::EngineThread([this] {
    CheckArchivesThread();
  });
}

void KL3DownloadManager::StopChecker() {
  m_StopChecker = true;
  JoinChecker();
}

void KL3DownloadManager::JoinChecker() {
  if (m_Checker.Joinable()) m_Checker.Join();
}

// True only between the end of a checker pass that found whole archives and the moment
// ApplyCheckedArchives takes the results.
bool KL3DownloadManager::HasCheckedArchives() {
  std::lock_guard<std::mutex> lock(m_CheckedLock);
  return !m_Checked.empty();
}

// Runs on the checker thread. It collects into local vectors and publishes both at the end under
// one lock, so the main side never sees half a pass. A stop seen at the top of the loop returns
// without publishing anything.
void KL3DownloadManager::CheckArchivesThread() {
  util::FileList files;
  files.Find(m_InstallDir + "*.arc");
  std::vector<KL3ContentArchive> results;
  std::vector<std::pair<std::string, std::string>> broken;
  for (int32_t i = 0; i < files.GetCount(); ++i) {
    if (m_StopChecker) return;
    const std::string name = BaseName(files.GetPath(i));
    if (!web::DownloadBase::IsArchiveName(name)) continue;
    KL3ContentArchive result;
    result.m_Path = name;
    const std::string path = m_InstallDir + name;
    if (!web::DownloadBase::ChecksumPath(path, result.m_Crc32, result.m_Size, &m_StopChecker)) continue;
    // A pack that does not open is not recorded: its measure would make it installed.
    if (std::string why; !IsWholePack(path, why)) {
      broken.emplace_back(name, why);
      continue;
    }
    KL3_LOG(MSG_SECURE, "Checked arc file ", path, " CRC: ", result.m_Crc32, " Size: ", result.m_Size);
    results.push_back(std::move(result));
  }
  std::lock_guard<std::mutex> lock(m_CheckedLock);
  m_Checked = std::move(results);
  m_Broken = std::move(broken);
}

// Takes the results out under the lock and does the file work after releasing it. A name installed
// since the check started is skipped, because the verdict may belong to the file that was
// replaced.
void KL3DownloadManager::ApplyBrokenArchives() {
  std::vector<std::pair<std::string, std::string>> broken;
  std::set<std::string> installed;
  {
    std::lock_guard<std::mutex> lock(m_CheckedLock);
    if (m_Broken.empty()) return;
    broken.swap(m_Broken);
    installed = m_InstalledSinceCheck;
  }
  for (const auto& [name, why] : broken) {
    if (installed.count(name) == 0) RefuseInstalledPack(name, why);
  }
}

void KL3DownloadManager::RefuseInstalledPack(const std::string& name, const std::string& why) {
  const std::string path = m_InstallDir + name;
  KL3_LOG(MSG_BADDATA, "Installed pack ", path, " is damaged: ", why,
          "; it is removed and fetched again when offered");
  // The archive is unmounted before its file is deleted. Its list entry stays, with zero checksum
  // and size in place of the measures of the deleted file.
  vfs::VFS::Instance().RemoveArchive(path);
  util::DeleteFile(path);
  if (m_LocalList.FindArchive(name) != nullptr) {
    m_LocalList.SetArchiveInfo(name, 0, 0);
    m_LocalListDirty = true;
  }
  m_Damaged.push_back(name);
}

// Opens the pack in an Archive of its own, without mounting it, and reads each entry once. On
// success why is not touched, so a caller that judges by the text has to pass an empty string.
bool KL3DownloadManager::IsWholePack(const std::string& path, std::string& why) {
  vfs::Archive archive;
  if (!archive.LoadArchive(path, 0)) {
    why = "it does not open as an archive";
    return false;
  }
  for (const std::string& name : archive.GetEntryNames()) {
    if (LeavesFolder(name)) {
      why = "its entry " + name + " leads out of the pack's folder";
      return false;
    }
    util::MemoryReader record;
    if (!archive.GetEntryByName(name, record)) {
      why = "its entry " + name + " does not read";
      return false;
    }
  }
  return true;
}

// Hands over the names gathered so far and leaves the member empty, so each report is returned
// once.
std::vector<std::string> KL3DownloadManager::TakeDamagedPacks() {
  std::vector<std::string> damaged;
  damaged.swap(m_Damaged);
  return damaged;
}

// Adds the pack check to the hashing step and keeps its verdict for AcceptDownload. A damaged pack
// still returns true here, since the hash itself succeeded; the refusal comes later, with a
// reason.
bool KL3DownloadManager::HashDownload(const std::string& path, uint32_t& checksum, uint32_t& size,
                                      const std::atomic<bool>* stop) const {
  if (!DownloadCURL::HashDownload(path, checksum, size, stop)) return false;
  // The fetched file is the name and the queue's temporary suffix.
  const size_t dot = path.rfind('.');
  // "x.arc.tmp" is cut at the last dot to "x.arc", which decides whether the file is an archive.
  // Other downloads, such as the server list, get no pack check.
  if (dot == std::string::npos || !web::DownloadBase::IsArchiveName(path.substr(0, dot))) return true;
  std::string why;
  // The returned bool is not needed: an empty text in the map stands for a whole pack.
  IsWholePack(path, why);
  std::lock_guard<std::mutex> lock(m_FetchedLock);
  m_FetchedChecks[path] = why;
  return true;
}

// Uses up the verdict stored by HashDownload, so it cannot answer for a later file at the same
// path. Without a stored verdict the pack is read here, in the caller's time.
bool KL3DownloadManager::TakeFetchedCheck(const std::string& path, std::string& why) {
  {
    std::lock_guard<std::mutex> lock(m_FetchedLock);
    const auto found = m_FetchedChecks.find(path);
    if (found != m_FetchedChecks.end()) {
      why = found->second;
      m_FetchedChecks.erase(found);
      return why.empty();
    }
  }
  return IsWholePack(path, why);
}

void KL3DownloadManager::ApplyCheckedArchives() {
  KL3GameConstants* constants = KL3Utils::GetGameConstants();
  // With the check switched off, or before the constants exist, the results are left in m_Checked
  // for a later Tick.
  if (constants == nullptr || KL3Utils::GetConstantInt(&KL3GameConstants::CHECK_CONTENT) == 0) return;
  std::vector<KL3ContentArchive> checked;
  std::set<std::string> installed;
  {
    std::lock_guard<std::mutex> lock(m_CheckedLock);
    if (m_Checked.empty()) return;
    checked.swap(m_Checked);
    installed = m_InstalledSinceCheck;
  }
  for (const KL3ContentArchive& archive : checked) {
    if (installed.count(archive.m_Path) != 0) continue;
    // An archive on disk that the local list does not know brings in its pack from the server
    // list. If neither list names it, nothing is recorded.
    if (m_LocalList.FindPakByArchive(archive.m_Path) == nullptr) {
      if (const KL3ContentPak* offered = m_ServerList.FindPakByArchive(archive.m_Path)) m_LocalList.AddPak(*offered);
    }
    if (m_LocalList.FindPakByArchive(archive.m_Path) == nullptr) continue;
    m_LocalList.SetArchiveInfo(archive.m_Path, archive.m_Crc32, archive.m_Size);
    m_LocalListDirty = true;
  }
}

// ---- tick ----

void KL3DownloadManager::Tick(float frameTime) {
  DownloadCURL::Tick(frameTime);
  // The flag is cleared before writing, and the two apply calls below may set it again; their
  // changes are then written on the next Tick.
  if (m_LocalListDirty) {
    m_LocalListDirty = false;
    WriteLocalList();
  }
  if (m_UpdateCounter.m_Remaining < 0.0f) {
    m_UpdateCounter.m_Duration = kServerListPeriod;
    m_UpdateCounter.m_Remaining = kServerListPeriod;
    DownloadServerList();
  }
  ApplyBrokenArchives();
  ApplyCheckedArchives();
}

void KL3DownloadManager::WriteLocalList() {
  const std::string path = m_InstallDir + kLocalList;
  // The previous list is moved aside first, so when the new one cannot be opened for writing Init
  // still finds the old one under the temporary name.
  util::RenameFile(path, path + kTmp);
  script::WriteLua writer;
  if (!writer.Open(path)) {
    KL3_LOG(MSG_ERROR, "Unable to write the content list ", path);
    return;
  }
  m_LocalList.Save(writer);
  writer.Close();
}

// ---- pack operations ----

bool KL3DownloadManager::InstallPak(const std::string& id) {
  const KL3ContentPak* offered = m_ServerList.FindPak(id);
  if (offered == nullptr) return false;
  // UpdateArcs compares the local list with the server's, so the pack must be in the local list
  // before its archives can be queued.
  m_LocalList.AddPak(*offered);
  UpdateArcs();
  return true;
}

void KL3DownloadManager::InstallFirstMissingPak() {
  for (const auto& pak : m_ServerList.m_Paks) {
    if (m_LocalList.FindPak(pak->m_ID) == nullptr) {
      InstallPak(pak->m_ID);
      return;
    }
  }
}

// Adds the missing packs first and calls UpdateArcs once. A call for each pack would clear
// m_Updating and queue the archives still outstanding from the packs before it again.
void KL3DownloadManager::InstallMissingPaks() {
  bool added = false;
  for (const auto& pak : m_ServerList.m_Paks) {
    if (m_LocalList.FindPak(pak->m_ID) != nullptr) continue;
    m_LocalList.AddPak(*pak);
    added = true;
  }
  if (added) UpdateArcs();
}

void KL3DownloadManager::ErasePak(const std::string& id) {
  if (KL3ContentPak* pak = m_LocalList.FindPak(id)) {
    for (const auto& archive : pak->m_Archives) {
      // The name comes from a content list and becomes a path to delete, so one that could point
      // outside the install folder is passed over. Its measures are still set to zero.
      if (IsInstallableName(archive->m_Path)) {
        const std::string path = m_InstallDir + archive->m_Path;
        vfs::VFS::Instance().RemoveArchive(path);
        util::DeleteFile(path);
      }
      archive->m_Crc32 = 0;
      archive->m_Size = 0;
    }
  }
  // The pack stays in the local list, so HasMissingPaks and InstallMissingPaks do not count it as
  // missing; InstallPak can still be called for its ID.
  m_LocalListDirty = true;
}

// Deletes both names Init would read the local list from and empties the lists in memory, but
// leaves the archives on disk. The dirty flag makes the next Tick write the empty list.
void KL3DownloadManager::ResetContentLists() {
  util::DeleteFile(m_InstallDir + kLocalList + kTmp);
  util::DeleteFile(m_InstallDir + kLocalList);
  m_LocalList.m_Paks.clear();
  m_ServerList.m_Paks.clear();
  m_LocalListDirty = true;
  DownloadServerList();
}

void KL3DownloadManager::EraseContent() {
  EmptyDirectory(m_InstallDir);
  EmptyDirectory(GetDownloadDir());
  m_LocalList.m_Paks.clear();
  m_ServerList.m_Paks.clear();
  m_LocalListDirty = true;
  DownloadServerList();
  KL3_LOG(MSG_SECURE, "Content erased");
}

void KL3DownloadManager::EmptyDirectory(const std::string& /*folder*/) {
  // The game's folder listing for this is an empty operation: nothing is
  // listed, so nothing is erased.
}

// ---- queries ----

bool KL3DownloadManager::GetServerPakSize(const std::string& id, uint32_t& size) const {
  const KL3ContentPak* pak = m_ServerList.FindPak(id);
  size = pak ? pak->GetTotalSize() : 0;
  return pak != nullptr;
}

// The size is filled in for an incomplete pack as well; a false result with a size above zero
// means the pack is listed but not finished.
bool KL3DownloadManager::IsPakInstalled(const std::string& id, uint32_t& size) const {
  const KL3ContentPak* pak = m_LocalList.FindPak(id);
  size = pak ? pak->GetTotalSize() : 0;
  return pak != nullptr && !pak->IsIncomplete();
}

bool KL3DownloadManager::HasMissingPaks() const {
  for (const auto& pak : m_ServerList.m_Paks) {
    if (m_LocalList.FindPak(pak->m_ID) == nullptr) return true;
  }
  return false;
}

// Holds back only archives of a listed pack that is incomplete. With an empty local list, or for
// an archive no pack names, the answer is yes.
bool KL3DownloadManager::IsArchiveUsable(const std::string& path) const {
  if (m_LocalList.m_Paks.empty()) return true;
  const KL3ContentPak* pak = m_LocalList.FindPakByArchive(path);
  return pak == nullptr || !pak->IsIncomplete();
}

bool KL3DownloadManager::GetUpdateSize(uint32_t& bytes) const {
  std::vector<KL3ContentArchive*> changed;
  m_LocalList.CollectChangedArchives(m_ServerList, changed);
  bytes = 0;
  for (const KL3ContentArchive* archive : changed) bytes += archive->m_Size;
  return !changed.empty();
}

// Weights each archive's progress by its size. With 300 bytes done and 100 bytes at one half, the
// sum is 300 + 50 = 350 and the total 1 + 400 = 401, which gives about 0.87. A finished set
// therefore stays just under 1, and an empty one gives 0.
std::pair<float, uint32_t> KL3DownloadManager::GetDownloadProgress() {
  // The starting 1 keeps the division defined.
  float fraction = 0.0f;
  uint32_t total = 1;
  for (const auto& entry : GetEntries()) {
    if (m_Updating.count(entry->m_Filename) == 0) continue;
    const KL3ContentArchive* archive = m_ServerList.FindArchive(entry->m_Filename);
    if (archive == nullptr) continue;
    const float progress = entry->m_Status == web::eDownloadStatus::Done ? 1.0f : entry->m_Progress;
    fraction += progress * static_cast<float>(archive->m_Size);
    total += archive->m_Size;
  }
  return {fraction / static_cast<float>(total), total};
}

int32_t KL3DownloadManager::CountPendingArchives() const {
  int32_t count = 0;
  for (const auto& entry : GetEntries()) {
    const std::string& name = entry->m_Filename;
    // The test looks for "arc" anywhere in the name and drops names with "crc", so checksum files
    // do not count as pending.
    if (name.find("arc") == std::string::npos || name.find("crc") != std::string::npos) continue;
    if (entry->m_Status != web::eDownloadStatus::Done) ++count;
  }
  return count;
}

// ---- fetching ----

std::string KL3DownloadManager::GetContentUrl() const {
  // An address set on this object comes first, then the game constant, then the built-in one. File
  // names are appended directly, so the address has to end with a slash.
  if (!m_ContentUrl.empty()) return m_ContentUrl;
  KL3GameConstants* constants = KL3Utils::GetGameConstants();
  const char* text = constants ? constants->CONTENT_URL.GetString() : nullptr;
  return text ? std::string(text) : std::string(KL3GameConstants::kContentService);
}

void KL3DownloadManager::AddDownloadOf(const std::string& url, const std::string& filename, uint32_t maxSize) {
  web::DownloadRequest request;
  request.m_URL = url;
  request.m_Filename = filename;
  request.m_ExpectedSize = maxSize;
  request.m_CheckUpdates = false;
  request.m_IsHidden = false;
  request.m_RetryOnChecksumFailure = true;
  // Packs are mounted as archives and read from there, so nothing is unpacked after the download.
  request.m_ExtractWhenDone = false;
  AddDownload(request);
}

bool KL3DownloadManager::GetFetchBase(std::string& base) {
  if (!IsDownloadEnabled() || !CanDownload()) return false;
  base = GetContentUrl();
  // Content comes over verified TLS only.
  if (base.rfind("https://", 0) == 0) return true;
  KL3_LOG(MSG_ERROR, "The content address is not https; nothing is fetched");
  return false;
}

void KL3DownloadManager::DownloadServerList() {
  std::string base;
  if (!GetFetchBase(base)) return;
  ClearDownloadFiles(kServerList);
  AddDownloadOf(base + kServerList, kServerList, kMaxServerListBytes);
}

// Takes the entry out of the queue before deleting its files, and tests the name before building a
// path from it. The stored pack check goes too, since it described the temporary file deleted
// here.
void KL3DownloadManager::ClearDownloadFiles(const std::string& name) {
  RemoveDownload(name);
  if (!web::DownloadFileData::IsSafeDownloadName(name)) return;
  const std::string path = GetDownloadDir() + name;
  for (const std::string& file : {path, path + kTmp, path + ".new"}) {
    if (util::FileExists(file)) util::DeleteFile(file);
  }
  std::lock_guard<std::mutex> lock(m_FetchedLock);
  m_FetchedChecks.erase(path + kTmp);
}

bool KL3DownloadManager::IsInstallableName(const std::string& path) {
  return web::DownloadBase::IsArchiveName(path) && web::DownloadFileData::IsSafeDownloadName(path);
}

void KL3DownloadManager::UpdateArcs() {
  std::string base;
  if (!GetFetchBase(base)) return;
  // Cleared only once fetching is known to be possible, so a refused call leaves the set that
  // GetDownloadProgress reads as it was.
  m_Updating.clear();
  std::vector<KL3ContentArchive*> changed;
  m_LocalList.CollectChangedArchives(m_ServerList, changed);
  KL3_LOG(MSG_SECURE, "Number of archives to update ", changed.size());
  for (const KL3ContentArchive* archive : changed) {
    if (!archive->m_DeployOnServer) continue;
    if (!IsInstallableName(archive->m_Path)) {
      KL3_LOG(MSG_BADDATA, "Content list names no archive inside the install folder: ", archive->m_Path);
      continue;
    }
    // Leftovers of an earlier fetch go first, so the new request starts without an old partial
    // file under the same name.
    ClearDownloadFiles(archive->m_Path);
    m_Updating.insert(archive->m_Path);
    KL3_LOG(MSG_SECURE, "Updating archive", archive->m_Path);
    AddDownloadOf(base + archive->m_Path, archive->m_Path, archive->m_Size);
  }
}

// An archive must match the checksum and size in the server list as it stands now, and must also
// be a whole pack. Either failure puts the name in m_Damaged and gives the reason in text. Files
// that are not archives pass unchecked.
bool KL3DownloadManager::AcceptDownload(const web::DownloadData& entry, std::string& text) {
  const std::string& name = entry.m_Filename;
  if (!web::DownloadBase::IsArchiveName(name)) return true;
  const KL3ContentArchive* offered = m_ServerList.FindArchive(name);
  std::string why;
  if (!IsInstallableName(name) || offered == nullptr || offered->m_Crc32 != entry.m_Checksum ||
      offered->m_Size != entry.m_Size) {
    KL3_LOG(MSG_BADDATA, "Downloaded archive does not match the server content list: ", name);
    text = "Downloaded archive does not match the content list: " + name;
    // The verdict does not matter here; the call removes the stored check of the refused file.
    TakeFetchedCheck(entry.m_TempPath, why);
  } else if (!TakeFetchedCheck(entry.m_TempPath, why)) {
    KL3_LOG(MSG_BADDATA, "Downloaded pack ", name, " is damaged: ", why, "; it is not installed");
    text = "Downloaded pack is damaged: " + name;
  } else {
    return true;
  }
  m_Damaged.push_back(name);
  return false;
}

bool KL3DownloadManager::FinishDownload(web::DownloadData& entry) {
  if (!DownloadCURL::FinishDownload(entry)) return false;
  const std::string& name = entry.m_Filename;
  if (name == kServerList) {
    const std::string target = m_InstallDir + kServerList;
    // The old list is kept under the temporary name until the new one is in place, and
    // LoadServerList falls back to it when the copy fails.
    util::RenameFile(target, target + kTmp);
    if (util::FileExists(target)) util::DeleteFile(target);
    if (!util::CopyFile(entry.m_LocalPath, target)) KL3_LOG(MSG_ERROR, "Unable to keep the server content list");
    LoadServerList();
    return true;
  }
  if (!web::DownloadBase::IsArchiveName(name)) return true;
  // The queue mounted it where it landed; it is used from the install folder.
  vfs::VFS::Instance().RemoveArchive(entry.m_LocalPath);
  if (!InstallVerifiedArchive(name, entry.m_Checksum, entry.m_Size)) {
    // A failed install is reported through the error event; the download itself still counts as
    // finished.
    TriggerErrorEvent(&entry, "Unable to install the archive " + name);
    return true;
  }
  // The save is flagged and the notice queued only when no archive in the queue is unfinished, so
  // a batch of several packs is announced at its end.
  if (CountPendingArchives() == 0) {
    if (KL3Save* save = KL3Save::GetCurrent()) save->SetContentUpdated(true);
    if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(kNoticeContentUpdated);
  }
  return true;
}

// Brings the file in under the ".part" name and renames it to its final name as the last step, so
// a file ending in ".arc" is there in full. The caller must have checked the checksum and size,
// which are recorded as given.
bool KL3DownloadManager::InstallVerifiedArchive(const std::string& name, uint32_t crc32, uint32_t size) {
  if (!IsInstallableName(name)) return false;
  const std::string source = GetDownloadDir() + name;
  const std::string target = m_InstallDir + name;
  const std::string part = target + kCopySuffix;
  util::DeleteFile(part);
  // Both folders are in the user folder, so a rename moves the file at once;
  // only where that fails is it copied, a large pack at some cost.
  if (!util::RenameFile(source, part) && !util::CopyFile(source, part)) {
    util::DeleteFile(part);
    KL3_LOG(MSG_ERROR, "Unable to copy the archive into the install folder: ", name);
    return false;
  }
  // The old archive is unmounted before its file is deleted, so nothing goes on reading from a
  // file that is being replaced.
  vfs::VFS::Instance().RemoveArchive(target);
  if (util::FileExists(target)) util::DeleteFile(target);
  if (!util::RenameFile(part, target)) {
    // The verified file goes back where the next start looks for it.
    if (!util::FileExists(source)) util::RenameFile(part, source);
    util::DeleteFile(part);
    KL3_LOG(MSG_ERROR, "Unable to put the archive in place: ", name);
    return false;
  }
  // After a rename the source is already gone; this removes it when the file had to be copied.
  util::DeleteFile(source);
  util::DeleteFile(util::ToLower(util::StripExtension(source)) + ".crc");
  {
    std::lock_guard<std::mutex> lock(m_CheckedLock);
    // A checker pass still running may have measured the replaced file. Noting the name makes both
    // apply methods ignore that result.
    m_InstalledSinceCheck.insert(name);
  }
  m_LocalList.SetArchiveInfo(name, crc32, size);
  m_LocalListDirty = true;
  vfs::VFS::Instance().AddArchive(target, true, 0);
  return true;
}

void KL3DownloadManager::MountInstalledArchives() {
  vfs::VFS& fs = vfs::VFS::Instance();
  // Fetched archives move over only when they are what the server offers.
  util::FileList fetched;
  fetched.Find(GetDownloadDir() + "*.arc");
  for (int32_t i = 0; i < fetched.GetCount(); ++i) {
    const std::string name = BaseName(fetched.GetPath(i));
    const KL3ContentArchive* offered = m_ServerList.FindArchive(name);
    uint32_t crc32 = 0;
    uint32_t size = 0;
    if (offered == nullptr || !IsInstallableName(name) ||
        !web::DownloadBase::ChecksumPath(GetDownloadDir() + name, crc32, size) || crc32 != offered->m_Crc32 ||
        size != offered->m_Size) {
      // A file that does not match the server's list stays in the download folder, unlike a
      // damaged one, which is deleted below.
      continue;
    }
    if (std::string why; !IsWholePack(GetDownloadDir() + name, why)) {
      KL3_LOG(MSG_BADDATA, "Downloaded pack ", name, " is damaged: ", why, "; it is not installed");
      util::DeleteFile(GetDownloadDir() + name);
      m_Damaged.push_back(name);
      continue;
    }
    InstallVerifiedArchive(name, crc32, size);
  }
  util::FileList installed;
  installed.Find(m_InstallDir + "*.arc");
  for (int32_t i = 0; i < installed.GetCount(); ++i) {
    const std::string name = BaseName(installed.GetPath(i));
    // Runs after the move above, so archives just installed are found as well; those are mounted
    // already, and HasArchive keeps them from being added twice.
    if (!IsInstallableName(name) || !IsArchiveUsable(name)) continue;
    const std::string path = m_InstallDir + name;
    if (!fs.HasArchive(path) && fs.AddArchive(path, true, 0) == nullptr) {
      RefuseInstalledPack(name, "it does not open as an archive");
    }
  }
}

void KL3DownloadManager::NotifyListChanged(bool finished) {
  if (!finished) return;
  if (KL3Save* save = KL3Save::GetCurrent()) save->MarkDirty();
  m_LocalListDirty = true;
}

void KL3DownloadManager::TriggerErrorEvent(web::DownloadData* entry, const std::string& text) {
  DownloadCURL::TriggerErrorEvent(entry, text);
  // Listeners get the address of the failed download, or the message itself when the error belongs
  // to no entry.
  m_OnErrorListeners.Invoke(entry ? entry->m_URL : text, text);
}
