#include "engine/platform/system/unattended.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/util/logger.h"

namespace platform {

bool IsUnattended() {
  static const bool unattended = [] {
    const char* value = std::getenv("KL3_UNATTENDED");
    return value != nullptr && *value != 0 && std::strcmp(value, "0") != 0;
  }();
  return unattended;
}

void ReportUnattendedBox(const std::string& caption, const std::string& text) {
  KL3_LOG(MSG_WARNING, "Message box not shown (KL3_UNATTENDED): ", caption, ": ", text);
  // One line, whatever the text holds, so a watcher can read it line by line.
  std::string line = std::string(kUnattendedBoxPrefix) + caption + ": " + text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace platform
