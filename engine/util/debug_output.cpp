#include "engine/util/debug_output.h"

#include <cstdio>
#include <cstdlib>

namespace util {

bool DebugOutputEnabled() {
  static const bool enabled = std::getenv("KL3_DEBUG_OUTPUT") != nullptr;
  return enabled;
}

void DebugOutput(const char* text) {
  if (DebugOutputEnabled() && text) std::fputs(text, stderr);
}

}  // namespace util
