#include "engine/util/signal_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>

namespace util {
namespace {

// Room for the crash handler's report writing and its backtrace.
constexpr size_t kSignalStackSize = 256 * 1024;
// How far below its stated end a thread's stack may be hit when it
// overflows: a frame that steps over the guard, or over the gap the kernel
// keeps below the first thread's stack (256 pages).
constexpr uintptr_t kOverflowReach = 1024 * 1024 + 64 * 1024;

// Where a fault means the thread ran off its stack, [bottom, top). Trivial,
// so that reading them in a signal handler runs no initialiser.
thread_local uintptr_t t_OverflowBottom = 0;
thread_local uintptr_t t_OverflowTop = 0;

void NoteStackBounds() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  size_t guard = 0;
  if (pthread_attr_getstack(&attr, &low, &size) == 0 && low != nullptr) {
    pthread_attr_getguardsize(&attr, &guard);
    // The stated stack may or may not take in its guard pages: either way the
    // fault lands in the guard, at most a guard and a page above the stated end.
    const uintptr_t end = reinterpret_cast<uintptr_t>(low);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    t_OverflowBottom = end > kOverflowReach ? end - kOverflowReach : 0;
    t_OverflowTop = end + guard + page;
  }
  pthread_attr_destroy(&attr);
}

class ThreadSignalStack {
 public:
  ThreadSignalStack() {
    NoteStackBounds();
    void* memory = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                        -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
      munmap(memory, kSignalStackSize);
      return;
    }
    m_Memory = memory;
  }
  ~ThreadSignalStack() {
    if (!m_Memory) return;
    // Only our own stack is switched off; someone may have set another since.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_Memory) {
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
      munmap(m_Memory, kSignalStackSize);
    }
  }
  ThreadSignalStack(const ThreadSignalStack&) = delete;
  ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

 private:
  void* m_Memory = nullptr;
};

}  // namespace

void EnsureSignalStack() { thread_local ThreadSignalStack s_Stack; }

bool IsStackOverflowFault(uintptr_t address) {
  return t_OverflowTop != 0 && address >= t_OverflowBottom && address < t_OverflowTop;
}

}  // namespace util
