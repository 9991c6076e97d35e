#include "engine/util/debug_output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace util {

bool DebugOutputEnabled() {
  static const bool enabled = std::getenv("KL3_DEBUG_OUTPUT") != nullptr;
  return enabled;
}

void DebugOutput(const char* text) {
  // Once the reader of standard error has gone (a closed launcher, "| head")
  // nothing more is sent its way; the log file keeps every line.
  static std::atomic<bool> readerGone{false};
  if (!DebugOutputEnabled() || !text || readerGone.load(std::memory_order_relaxed)) return;
  if (std::fputs(text, stderr) == EOF && errno == EPIPE) readerGone.store(true, std::memory_order_relaxed);
}

}  // namespace util
