/*
 * Writes a whole file through to the device, and makes directory entries durable as a separate
 * step. WriteFileDurably syncs the file's own data but not the directory that names it, so after
 * creating, linking or renaming a file SyncDirectoryOf has to follow for the name to last too.
 */
#include "engine/platform/system/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, const uint8_t* bytes, uint32_t count) {
  // write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the other 6. A
  // count of 0 succeeds without a call.
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace

eDurableWrite::Val WriteFileDurably(const std::string& path, const void* bytes, uint32_t count) {
  const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return eDurableWrite::NotOpened;
  // errno is left at the first failure's, for the caller to tell.
  int firstError = 0;
  const auto note = [&firstError](bool done) {
    if (!done && firstError == 0) firstError = errno ? errno : EIO;
    return done;
  };
  bool ok = note(WriteAll(fd, static_cast<const uint8_t*>(bytes), count));
  // A full disk may only show when the data is forced out, so fsync and close count too.
  ok = note(::fsync(fd) == 0) && ok;
  // note stands left of && so that close runs even after a failed write or sync; the other way
  // round the descriptor would leak.
  ok = note(::close(fd) == 0) && ok;
  if (!ok) errno = firstError;
  return ok ? eDurableWrite::Written : eDurableWrite::NotWritten;
}

bool LinkFile(const std::string& path, const std::string& secondName) {
  // link refuses a name that exists, so the old one goes first; ENOENT only means there was none.
  if (::unlink(secondName.c_str()) != 0 && errno != ENOENT) return false;
  return ::link(path.c_str(), secondName.c_str()) == 0;
}

void SyncDirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "saves/a.dat" gives "saves", "/a.dat" gives "/" and "a.dat" gives ".".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform
