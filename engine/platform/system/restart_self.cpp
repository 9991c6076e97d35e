/*
 * Looks up the running program's own file through /proc and replaces the process image with a
 * program given by absolute path.
 */
#include "engine/platform/system/restart_self.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

std::string GetOwnProgramPath() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it.
  const ssize_t got = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (got <= 0) return {};
  buffer[got] = '\0';
  if (buffer[0] != '/' || ::access(buffer, X_OK) != 0) return {};
  return std::string(buffer, static_cast<size_t>(got));
}

int ReplaceProcess(const std::string& path, const std::vector<std::string>& args) {
  if (path.empty() || path[0] != '/') return ENOENT;
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execve(path.c_str(), argv.data(), environ);
  // A successful execve does not return, so reaching this line means errno holds its error.
  return errno;
}

}  // namespace platform
