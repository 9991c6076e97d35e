#include "engine/platform/system/case_path.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace platform {

namespace {

// A folder's entries by lower-cased name, each with its names as on disk in
// byte order, so a case-blind match needs no scan.
struct Listing {
  std::unordered_map<std::string, std::vector<std::string>> names;
  int watch = -1;
};

// Listings of the folders looked into, kept until the folder changes. Each
// folder is watched; a lookup first drains the change queue, so it sees every
// change made before it, ours or another program's. Without a change queue
// nothing is kept and every lookup reads the folders again.
class FolderListings {
 public:
  static FolderListings& Instance() {
    static FolderListings listings;
    return listings;
  }

  std::mutex& Lock() { return m_Lock; }

  void Refresh() {
    if (m_Notify < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(m_Notify, buffer, sizeof(buffer));
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          ForgetAll();
          break;
        }
        Forget(event->wd);
      }
    }
  }

  // The folder's listing (an absolute path), or null when it cannot be read.
  const Listing* Get(const std::string& folder) {
    if (m_Notify >= 0) {
      auto it = m_Folders.find(folder);
      if (it != m_Folders.end()) return &it->second;
    }
    // Watched before it is read, so no change can fall between the two.
    int watch = -1;
    if (m_Notify >= 0) {
      if (m_Folders.size() >= kMaxFolders) ForgetAll();
      watch = inotify_add_watch(m_Notify, folder.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                    IN_ONLYDIR);
    }
    Listing read;
    if (!Read(folder, read)) {
      if (watch >= 0) inotify_rm_watch(m_Notify, watch);
      return nullptr;
    }
    if (watch < 0) {
      m_Uncached = std::move(read);
      return &m_Uncached;
    }
    // Two names of one folder (through a link) share a watch: the newer wins.
    auto known = m_ByWatch.find(watch);
    if (known != m_ByWatch.end()) m_Folders.erase(known->second);
    read.watch = watch;
    m_ByWatch[watch] = folder;
    return &(m_Folders[folder] = std::move(read));
  }

 private:
  static constexpr size_t kMaxFolders = 512;

  FolderListings() : m_Notify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~FolderListings() {
    if (m_Notify >= 0) close(m_Notify);
  }

  static bool Read(const std::string& folder, Listing& out) {
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    while (const dirent* e = readdir(d)) {
      const std::string name(e->d_name);
      out.names[util::ToLower(name)].push_back(name);
    }
    closedir(d);
    for (auto& [lower, names] : out.names) std::sort(names.begin(), names.end());
    return true;
  }

  void Forget(int watch) {
    auto it = m_ByWatch.find(watch);
    if (it == m_ByWatch.end()) return;
    m_Folders.erase(it->second);
    m_ByWatch.erase(it);
    inotify_rm_watch(m_Notify, watch);  // an already removed watch just says so
  }

  void ForgetAll() {
    for (const auto& [watch, folder] : m_ByWatch) inotify_rm_watch(m_Notify, watch);
    m_ByWatch.clear();
    m_Folders.clear();
  }

  std::mutex m_Lock;
  int m_Notify;
  std::unordered_map<std::string, Listing> m_Folders;
  std::unordered_map<int, std::string> m_ByWatch;
  Listing m_Uncached;
};

std::string Join(const std::string& folder, std::string_view child) {
  if (folder.empty() || folder == "/") return folder + std::string(child);
  return folder + "/" + std::string(child);
}

}  // namespace

bool FindPathIgnoringCase(const std::string& path, std::string& onDisk) {
  if (path.empty()) return false;
  const bool fromRoot = path[0] == '/' || path[0] == '\\';
  std::string current = fromRoot ? "/" : "";
  std::string absolute = "/";
  if (!fromRoot) {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd))) return false;
    absolute = cwd;
  }
  FolderListings& listings = FolderListings::Instance();
  {
    std::lock_guard<std::mutex> guard(listings.Lock());
    listings.Refresh();
    size_t start = fromRoot ? 1 : 0;
    std::string lower;
    while (start <= path.size()) {
      const size_t end = path.find_first_of("/\\", start);
      const std::string_view name =
          std::string_view(path).substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? path.size() + 1 : end + 1;
      if (name.empty() || name == ".") continue;
      const Listing* listing = listings.Get(absolute);
      if (!listing) return false;
      lower = util::ToLower(name);
      const auto found = listing->names.find(lower);
      if (found == listing->names.end()) return false;
      // The name as written when it exists so, else the smallest match.
      const std::vector<std::string>& names = found->second;
      const auto exact = std::find(names.begin(), names.end(), name);
      const std::string& match = exact != names.end() ? *exact : names.front();
      current = Join(current, match);
      absolute = Join(absolute, match);
    }
  }
  if (current.empty() || current == "/") return false;
  onDisk = current;

  static std::mutex lock;
  static std::set<std::string> reported;
  bool first;
  {
    std::lock_guard<std::mutex> guard(lock);
    first = reported.insert(path).second;
  }
  if (first && onDisk != path) {
    KL3_LOG(MSG_WARNING, "File ", path, " found on disk as ", onDisk);
  }
  return true;
}

}  // namespace platform
