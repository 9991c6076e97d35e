#pragma once
// The game's content download manager: the download queue plus content
// packs. It keeps the server's list of packs and the local list of what is
// installed, moves fetched archives from the download folder into "install/",
// mounts them, checks the installed archives on a worker thread and tells its
// listeners about errors.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/gamedata/content_list.h"
#include "engine/math/counter.h"
#include "engine/util/engine_thread.h"
#include "engine/web/download_curl.h"

class KL3DownloadManager : public web::DownloadCURL {
 public:
  static constexpr const char* kInstallFolder = "install/";
  static constexpr const char* kLocalList = "local_content.lua";
  static constexpr const char* kServerList = "server_content.lua";
  static constexpr const char* kFallbackList = "generated/local_content.lua";
  static constexpr float kServerListPeriod = 3600.0f;
  // The server list is a short text; a longer answer is not a list.
  static constexpr uint32_t kMaxServerListBytes = 4u << 20;
  // Notification kinds: new content installed, no connection.
  static constexpr int32_t kNoticeContentUpdated = 8;
  static constexpr int32_t kNoticeOffline = 9;

  // The install folder is saveFolder + "install/".
  explicit KL3DownloadManager(const std::string& saveFolder,
                              web::SocialConnection& client = web::SocialConnection::Instance());
  ~KL3DownloadManager() override;

  void Init();
  void Tick(float frameTime) override;

  bool InstallPak(const std::string& id);
  void InstallFirstMissingPak();
  void InstallMissingPaks();
  void ErasePak(const std::string& id);
  void ResetContentLists();
  void EraseContent();

  bool GetServerPakSize(const std::string& id, uint32_t& size) const;
  bool IsPakInstalled(const std::string& id, uint32_t& size) const;
  bool HasMissingPaks() const;
  bool IsArchiveUsable(const std::string& path) const;
  bool GetUpdateSize(uint32_t& bytes) const;
  // (fraction, total bytes) of the archives being updated.
  std::pair<float, uint32_t> GetDownloadProgress();
  int32_t CountPendingArchives() const;

  void DownloadServerList();
  void UpdateArcs();
  void LoadServerList();
  // Mounts every installed pack the local list counts as whole, after moving
  // in what was fetched and verified but not yet installed; Init calls it.
  // A pack that does not open is refused (RefuseInstalledPack).
  void MountInstalledArchives();
  // Whether the archive is a pack the game can use: it opens, every entry
  // reads, and no entry's name leads out of the pack's folder; else why not.
  // Safe on any thread.
  static bool IsWholePack(const std::string& path, std::string& why);
  // The packs refused as damaged since the last call, by archive name: each
  // was told once in the log and is not installed, so it is fetched again
  // when offered again.
  std::vector<std::string> TakeDamagedPacks();
  bool HasDamagedPacks() const { return !m_Damaged.empty(); }

  // Moves a verified archive of the download folder into the install folder
  // (a rename where the file system allows, else a copy) and records its
  // checksum and size; false, with nothing recorded and the downloaded file
  // kept, when that fails.
  bool InstallVerifiedArchive(const std::string& name, uint32_t crc32, uint32_t size);

  // Off in the game; a developer build or a test switches it on.
  bool IsDownloadEnabled() const { return m_DownloadEnabled; }
  void SetDownloadEnabled(bool on) { m_DownloadEnabled = on; }
  const std::string& GetInstallDir() const { return m_InstallDir; }
  // The content server's address: the "CONTENT_URL" constant unless set here.
  std::string GetContentUrl() const;
  void SetContentUrl(const std::string& url) { m_ContentUrl = url; }
  // Waits for the checker thread to finish its pass (tests, shutdown).
  void JoinChecker();
  bool HasCheckedArchives();

  KL3ContentList& GetLocalList() { return m_LocalList; }
  KL3ContentList& GetServerList() { return m_ServerList; }
  bool IsLocalListDirty() const { return m_LocalListDirty; }
  const std::set<std::string>& GetArchivesBeingUpdated() const { return m_Updating; }

  // (name or URL, error text)
  KL3DelegateList2<const std::string&, const std::string&> m_OnErrorListeners;

  bool FinishDownload(web::DownloadData& entry) override;
  // An archive is taken only as the server list describes it.
  bool AcceptDownload(const web::DownloadData& entry, std::string& text) override;
  void NotifyListChanged(bool finished) override;
  void TriggerErrorEvent(web::DownloadData* entry, const std::string& text) override;

 protected:
  // Also checks that a fetched pack opens, on the same worker thread.
  bool HashDownload(const std::string& path, uint32_t& checksum, uint32_t& size,
                    const std::atomic<bool>* stop) const override;

 private:
  // An installed pack that is no longer whole: told, unmounted, deleted and
  // its record cleared.
  void RefuseInstalledPack(const std::string& name, const std::string& why);
  // What the hash thread found of a fetched pack (checked now when it did
  // not look); true when it is whole.
  bool TakeFetchedCheck(const std::string& path, std::string& why);
  void ApplyBrokenArchives();
  void StartChecker();
  void StopChecker();
  void CheckArchivesThread();
  void ApplyCheckedArchives();
  void WriteLocalList();
  void ClearDownloadFiles(const std::string& name);
  void EmptyDirectory(const std::string& folder);
  // The content address when fetching is on and the address is https.
  bool GetFetchBase(std::string& base);
  // maxSize: the most the file may hold (an archive's listed size, the
  // server list's cap); the transfer ends past it.
  void AddDownloadOf(const std::string& url, const std::string& filename, uint32_t maxSize);
  // A path the server list may name: a safe relative name ending in ".arc".
  static bool IsInstallableName(const std::string& path);
  struct eListFile {
    enum Val : int32_t { Missing, NoPaks, Loaded };
  };
  static int32_t LoadListFile(const std::string& path, KL3ContentList& list);

  KL3ContentList m_LocalList;
  KL3ContentList m_ServerList;
  bool m_LocalListDirty = false;
  bool m_DownloadEnabled = false;
  math::Counter m_UpdateCounter{0.0f};
  std::set<std::string> m_Updating;
  std::string m_InstallDir;
  std::string m_ContentUrl;

  util::EngineThread m_Checker;
  std::atomic<bool> m_StopChecker{false};
  // Guards only the checked archives.
  std::mutex m_CheckedLock;
  std::vector<KL3ContentArchive> m_Checked;
  // Archives this thread installed since the checker started: what the
  // checker measured of them may be an older file, so it is not applied.
  std::set<std::string> m_InstalledSinceCheck;
  // Installed archives the checker found damaged (name, why), guarded by the
  // checked lock.
  std::vector<std::pair<std::string, std::string>> m_Broken;
  std::vector<std::string> m_Damaged;
  // The hash thread's findings by fetched file: why it is not whole, empty
  // when it is.
  mutable std::mutex m_FetchedLock;
  mutable std::map<std::string, std::string> m_FetchedChecks;
};
