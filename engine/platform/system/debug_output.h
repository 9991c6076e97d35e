#pragma once
// Stands in for the debugger output: standard error, only when KL3_DEBUG_OUTPUT is set.

namespace platform {

bool DebugOutputEnabled();
void DebugOutput(const char* text);

}  // namespace platform
