#include "engine/util/signal_stack.h"

#include <sys/mman.h>

#include <csignal>
#include <cstddef>

namespace util {
namespace {

// Room for the crash handler's report writing and its backtrace.
constexpr size_t kSignalStackSize = 256 * 1024;

class ThreadSignalStack {
 public:
  ThreadSignalStack() {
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

}  // namespace util
