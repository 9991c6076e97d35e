#include "engine/platform/system/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool TryLock(int fd, int how) {
  int result;
  do result = ::flock(fd, how | LOCK_NB);
  while (result != 0 && errno == EINTR);
  return result == 0;
}

// The process number a holder wrote into its lock file; 0 when none is there.
long PidInFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[32] = {};
  const ssize_t n = ::read(fd, buf, sizeof(buf) - 1);
  ::close(fd);
  if (n <= 0) return 0;
  const std::string text(buf, static_cast<size_t>(n));
  if (text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtol(text.c_str(), nullptr, 10);
}

// The process holding an exclusive flock on the file, from the system's table
// of locks (a line reads "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF",
// the device numbers in hexadecimal); 0 when none is found.
long LockHolder(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    long pid = 0;
    if (!(fields >> number >> kind >> mode >> access >> pid >> device)) continue;
    if (number.find("->") != std::string::npos || kind != "FLOCK" || access != "WRITE") continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && inode == st.st_ino) return pid;
  }
  return 0;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& path) {
  Release();
  m_Path = path;
  const std::string folder = FolderOf(path);
  // The lock file where it can be opened, even only for reading (flock needs
  // no write access); the folder itself where not even that works.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  const bool writable = fd >= 0;
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool ownFile = fd >= 0;
  // Every holder of a lock file also holds the folder shared, so a copy that
  // could only lock the folder (and holds it alone) and one that locks the
  // file never run side by side.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!ownFile && dir < 0) {
    KL3_LOG(MSG_WARNING, "No instance lock at ", path, ": ", std::strerror(errno));
    return true;
  }
  if (!ownFile) KL3_LOG(MSG_WARNING, "The lock file ", path, " cannot be made; the folder itself is locked");
  const bool taken = (!ownFile || TryLock(fd, LOCK_EX)) && (dir < 0 || TryLock(dir, ownFile ? LOCK_SH : LOCK_EX));
  const int err = errno;
  if (!taken) {
    if (fd >= 0) ::close(fd);
    if (dir >= 0) ::close(dir);
    if (err == EWOULDBLOCK) return false;
    KL3_LOG(MSG_WARNING, "Instance lock ", path, " not taken: ", std::strerror(err));
    return true;
  }
  // Ready for the signal before anyone can learn whom to send it to.
  InstallRaiseHandler();
  // The holder's process number, for a later copy to find it by; without it
  // the system's table of locks tells.
  const std::string pid = std::to_string(::getpid());
  if (writable &&
      (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))) {
    KL3_LOG(MSG_WARNING, "Instance lock ", path, ": process number not written");
  }
  m_Fd = ownFile ? fd : dir;
  m_FolderFd = ownFile ? dir : -1;
  return true;
}

void InstanceLock::Release() {
  // The file stays: removing it would let a starting copy lock a file that a
  // third copy is about to replace.
  for (int* fd : {&m_Fd, &m_FolderFd}) {
    if (*fd < 0) continue;
    ::flock(*fd, LOCK_UN);
    ::close(*fd);
    *fd = -1;
  }
}

bool InstanceLock::SignalOwner() const {
  // The system's table of locks names the holder for certain; the number in
  // the file may be a stale one that a holder in a read-only folder could not
  // replace, so it only serves where that table cannot be read.
  long pid = LockHolder(m_Path);
  if (pid <= 0) pid = LockHolder(FolderOf(m_Path));
  if (pid <= 0) pid = PidInFile(m_Path);
  if (pid <= 0) return false;
  // Only a copy of this very program gets the signal: any other process would
  // simply be ended by it.
  const std::string mine = ExecutableOf("self");
  if (mine.empty() || ExecutableOf(std::to_string(pid)) != mine) return false;
  return ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

bool InstanceLock::TakeRaiseRequest() { return g_RaiseRequested.exchange(false); }

}  // namespace platform
