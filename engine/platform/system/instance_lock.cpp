#include "engine/platform/system/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/util/logger.h"

namespace platform {
namespace {

std::atomic<bool> g_RaiseRequested{false};

void OnRaiseSignal(int) { g_RaiseRequested.store(true); }

void InstallRaiseHandler() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof(sa));
  sa.sa_handler = &OnRaiseSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
}

std::string ExecutableOf(const std::string& pid) {
  std::error_code ec;
  const auto target = std::filesystem::read_symlink("/proc/" + pid + "/exe", ec);
  return ec ? std::string() : target.string();
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& path) {
  Release();
  m_Path = path;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    KL3_LOG(MSG_WARNING, "No instance lock at ", path, ": ", std::strerror(errno));
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return false;
    KL3_LOG(MSG_WARNING, "Instance lock ", path, " not taken: ", std::strerror(err));
    return true;
  }
  // Ready for the signal before anyone can learn whom to send it to.
  InstallRaiseHandler();
  // The holder's process number, for a later copy to find it by.
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    KL3_LOG(MSG_WARNING, "Instance lock ", path, ": process number not written");
  }
  m_Fd = fd;
  return true;
}

void InstanceLock::Release() {
  if (m_Fd < 0) return;
  // The file stays: removing it would let a starting copy lock a file that a
  // third copy is about to replace.
  ::flock(m_Fd, LOCK_UN);
  ::close(m_Fd);
  m_Fd = -1;
}

bool InstanceLock::SignalOwner() const {
  const int fd = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[32] = {};
  const ssize_t n = ::read(fd, buf, sizeof(buf) - 1);
  ::close(fd);
  if (n <= 0) return false;
  std::string text(buf, static_cast<size_t>(n));
  if (text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long pid = std::strtol(text.c_str(), nullptr, 10);
  if (pid <= 0) return false;
  // Only a copy of this very program gets the signal: any other process would
  // simply be ended by it.
  const std::string mine = ExecutableOf("self");
  if (mine.empty() || ExecutableOf(text) != mine) return false;
  return ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

bool InstanceLock::TakeRaiseRequest() { return g_RaiseRequested.exchange(false); }

}  // namespace platform
