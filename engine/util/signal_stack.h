#pragma once
// A stack of its own for the calling thread's signal handlers, so that the
// crash handler still runs after the thread overflowed its ordinary stack.
// Every thread the program starts calls this first; the stack is given up
// when the thread ends.

namespace util {

// Once per thread; later calls on the same thread do nothing.
void EnsureSignalStack();

}  // namespace util
