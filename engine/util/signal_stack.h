#pragma once
// A stack of its own for the calling thread's signal handlers, so that the
// crash handler still runs after the thread overflowed its ordinary stack.
// Every thread the program starts calls this first (util::EngineThread does);
// the stack is given up when the thread ends.

#include <cstdint>

namespace util {

// Once per thread; later calls on the same thread do nothing. Also notes
// where the thread's ordinary stack ends, for IsStackOverflowFault.
void EnsureSignalStack();

// Whether a memory fault at the address is the calling thread running off the
// end of its stack (into the guard below it). False on a thread that never
// called EnsureSignalStack. Safe inside a signal handler.
bool IsStackOverflowFault(uintptr_t address);

}  // namespace util
