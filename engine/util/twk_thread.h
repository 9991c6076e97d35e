#pragma once
// Runs one routine on a new system thread. The creator keeps the object on the
// heap, calls Kill when done with it, and then deletes it.

#include <atomic>
#include <cstdint>
#include <memory>
#include "engine/util/engine_thread.h"

namespace util {

struct eThreadState {
  enum Val : int32_t {
    Created = 0,
    Running = 1,
    // Counted as running by Kill; the wrapper itself never sets it.
    Ending = 2,
    StartFailed = 4,
  };
};

class TarnwickThread {
 public:
  // The routine gets the thread object and reads its user data from it.
  using Routine = uint32_t (*)(TarnwickThread* thread);

  // Starts the thread at once.
  TarnwickThread(Routine routine, void* userData);
  // A thread that was never killed is let go to run on; it must not touch this object then.
  ~TarnwickThread();
  TarnwickThread(const TarnwickThread&) = delete;
  TarnwickThread& operator=(const TarnwickThread&) = delete;

  bool StartThread();
  // Levels 0..6: idle, lowest, below normal, normal, above normal, highest, time critical.
  void SetPriority(int32_t level);
  // Waits for a running routine to return, then lets go of the system thread.
  // Must not be called while holding a lock the routine takes.
  void Kill();

  void* GetUserData() const { return m_UserData; }
  int32_t GetState() const { return m_State.load(); }

 private:
  static void Entry(TarnwickThread* self);

  void* m_UserData;
  Routine m_Routine;
  std::atomic<int32_t> m_State{eThreadState::Created};
  std::unique_ptr<EngineThread> m_Handle;
  // The kernel's id of the thread, published by the thread before its routine runs.
  std::atomic<int32_t> m_SystemId{0};
};

}  // namespace util
