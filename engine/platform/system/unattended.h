#pragma once
// A run with no person at the desk (a test, CI, a benchmark) sets
// KL3_UNATTENDED=1. A message box would wait there for a click nobody makes:
// its text goes to the log and to standard error instead, and the program goes
// on; the crash reporter asks no question.

#include <string>

namespace platform {

// The environment's switch, read once: set and not "0".
bool IsUnattended();

// The line a box that was not shown writes to standard error, so that a
// caller watching the program's output can tell it met one.
inline constexpr const char* kUnattendedBoxPrefix = "Unattended, not shown: ";

// Logs the box and writes it to standard error.
void ReportUnattendedBox(const std::string& caption, const std::string& text);

}  // namespace platform
