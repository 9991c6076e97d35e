#pragma once
// Stands in for the debugger output: standard error, only when KL3_DEBUG_OUTPUT
// is set. Nothing here needs the platform, and the logger at the ground writes
// to it, so it lives with the ground helpers.

namespace util {

bool DebugOutputEnabled();
void DebugOutput(const char* text);

}  // namespace util
