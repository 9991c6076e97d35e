#pragma once
// The one way the program starts a thread of its own. Every thread takes its
// signal stack (util::EnsureSignalStack) before its work runs, so that the
// crash handler reports even a stack overflow there. tests/layering fails on
// a thread started any other way.

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/util/signal_stack.h"

namespace util {

class EngineThread {
 public:
  EngineThread() noexcept = default;
  // Starts the work at once; throws std::system_error when no thread can be had.
  template <typename Work>
    requires(!std::is_same_v<std::remove_cvref_t<Work>, EngineThread>)
  explicit EngineThread(Work&& work)
      : m_Thread([w = std::forward<Work>(work)]() mutable {
          EnsureSignalStack();
          w();
        }) {}
  EngineThread(EngineThread&&) noexcept = default;
  // Like std::thread, a thread still joinable here ends the program.
  EngineThread& operator=(EngineThread&&) noexcept = default;
  ~EngineThread() = default;

  bool Joinable() const noexcept { return m_Thread.joinable(); }
  void Join() { m_Thread.join(); }
  void Detach() { m_Thread.detach(); }
  std::thread::id Id() const noexcept { return m_Thread.get_id(); }

 private:
  std::thread m_Thread;
};

// The work on a thread of its own, its result in the future; the future's
// last holder waits for the work, as with std::async.
template <typename Work>
auto StartAsync(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>&>> {
  return std::async(std::launch::async, [w = std::forward<Work>(work)]() mutable {
    EnsureSignalStack();
    return w();
  });
}

}  // namespace util
