#pragma once
// One running copy of the game per user: the first copy holds an exclusive lock
// on a file in the user folder for as long as it runs (on the folder itself when
// the folder is read-only and holds no such file); a later copy finds the lock
// taken, asks the holder to bring its window to the front, and ends.

#include <string>

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock (or the lock file cannot be made
  // at all: a copy that cannot tell must not refuse to start). False when
  // another process holds it.
  bool Acquire(const std::string& path);
  void Release();
  bool IsHeld() const { return m_Fd >= 0; }

  // After a failed Acquire: asks the holder of the lock to come to the front.
  // False when the holder cannot be identified as a copy of this program.
  bool SignalOwner() const;

  // The holder's side: whether a later copy has asked since the last call.
  static bool TakeRaiseRequest();

 private:
  int m_Fd = -1;
  int m_FolderFd = -1;
  std::string m_Path;
};

}  // namespace platform
