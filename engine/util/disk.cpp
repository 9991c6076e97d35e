#include "engine/util/disk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/util/path.h"

namespace util {
namespace {

constexpr size_t kMaxPath = 260;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Lists the path's directory and looks for its name there, for when the
// path's own attributes cannot be read.
bool FoundByDirectorySearch(const std::string& path) {
  const size_t sep = path.find_last_of('/');
  const std::string dir = sep == std::string::npos ? "." : (sep == 0 ? "/" : path.substr(0, sep));
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    if (name == e->d_name) {
      found = e->d_type != DT_DIR;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

bool RenameFile(const std::string& oldPath, const std::string& newPath) {
  return std::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool CopyFile(const std::string& source, const std::string& target) {
  std::error_code ec;
  return std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, ec) && !ec;
}

bool CreateDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && IsDirectory(path);
}

bool FileExists(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG || errno == EINVAL) return false;
  return FoundByDirectorySearch(path);
}

bool CanOpenFile(const std::string& path) {
  // The C library here opens a directory for reading too; it is no file to read.
  if (IsDirectory(path)) return false;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

std::string GetFileTitle(const std::string& path, bool withExtension) {
  // The extension starts at the file name's last dot, even a leading one.
  return withExtension ? GetFileName(path) : GetBaseName(path);
}

bool CreatePathAndWrite(const std::string& path, const void* bytes, uint32_t count) {
  if (path.empty() || path.size() >= kMaxPath) return false;
  // Both separators mean a folder; on disk they are all '/'.
  std::string diskPath = path;
  for (char& c : diskPath) {
    if (c == '\\') c = '/';
  }
  for (size_t i = 1; i < diskPath.size(); ++i) {
    if (diskPath[i] != '/') continue;
    const std::string prefix = diskPath.substr(0, i);
    if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST && errno != EACCES) return false;
  }
  if (!bytes) return CreateDirectory(diskPath);
  std::FILE* f = std::fopen(diskPath.c_str(), "wb");
  if (!f) return false;
  const bool written = count == 0 || std::fwrite(bytes, 1, count, f) == count;
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}

void AppendSlash(char* path) {
  if (!path) return;
  const size_t n = std::strlen(path);
  if (n == 0) return;
  if (path[n - 1] == '\\') {
    path[n - 1] = '/';
  } else if (path[n - 1] != '/') {
    path[n] = '/';
    path[n + 1] = '\0';
  }
}

}  // namespace util
