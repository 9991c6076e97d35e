/*
 * Deletes leftover test folders, recognised by the pid in names such as kl3_1234_x. RemoveFolders
 * walks the temporary folder and asks a predicate about the pid it finds, for processes that are
 * gone or for the current one. The initializer of g_Swept sweeps during static initialization and,
 * where a sanitizer runtime is linked in, registers the removal of the process's own folders.
 */
#include "tests/support/temp_sweep.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace testsupport {

namespace {

constexpr char kPrefix[] = "kl3_";

// The pid of a "kl3_<digits>_..." name; 0 for any other name.
pid_t PidOf(const std::string& name) {
  if (name.rfind(kPrefix, 0) != 0) return 0;
  const size_t begin = sizeof kPrefix - 1;
  const size_t end = name.find('_', begin);
  if (end == std::string::npos || end == begin) return 0;
  const std::string digits = name.substr(begin, end - begin);
  // Nine digits at most, so the largest value, 999999999, fits a 32-bit pid.
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
  return static_cast<pid_t>(std::strtol(digits.c_str(), nullptr, 10));
}

template <typename Doomed>
void RemoveFolders(Doomed doomed) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
    const pid_t pid = PidOf(entry.path().filename().string());
    if (pid <= 0 || !doomed(pid)) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void RemoveOwnFolders() {
  const pid_t self = ::getpid();
  RemoveFolders([self](pid_t pid) { return pid == self; });
}

const bool g_Swept = [] {
  SweepDeadTestFolders();
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(&RemoveOwnFolders);
  return true;
}();

}  // namespace

std::filesystem::path TestTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (kPrefix + std::to_string(::getpid()) + "_" + name);
}

void SweepDeadTestFolders() {
  // Signal 0 just probes. Failing with EPERM means the process runs under another user, so ESRCH
  // alone counts as gone.
  RemoveFolders([](pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; });
}

}  // namespace testsupport
