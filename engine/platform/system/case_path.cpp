#include "engine/platform/system/case_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <string_view>

#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of dir that matches name ignoring case; of several, the smallest
// by byte order, so the choice does not depend on the directory's order.
bool MatchInDirectory(const std::string& dir, std::string_view name, std::string& found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry(e->d_name);
    if (!util::EqualsIgnoreCase(entry, name)) continue;
    if (!any || entry < found) found.assign(entry);
    any = true;
  }
  closedir(d);
  return any;
}

}  // namespace

bool FindPathIgnoringCase(const std::string& path, std::string& onDisk) {
  if (path.empty()) return false;
  std::string current = path[0] == '/' || path[0] == '\\' ? "/" : "";
  size_t start = current.empty() ? 0 : 1;
  while (start <= path.size()) {
    const size_t end = path.find_first_of("/\\", start);
    const std::string_view name =
        std::string_view(path).substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? path.size() + 1 : end + 1;
    if (name.empty() || name == ".") continue;
    auto join = [&](std::string_view child) {
      return current.empty() || current == "/" ? current + std::string(child) : current + "/" + std::string(child);
    };
    std::string next = join(name);
    if (!Exists(next)) {
      std::string match;
      if (name == ".." || !MatchInDirectory(current, name, match)) return false;
      next = join(match);
    }
    current = std::move(next);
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
