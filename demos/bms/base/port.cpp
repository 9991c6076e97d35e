#include "demos/bms/base/port.h"

#include <vector>

namespace KL3Ports {

namespace {

struct Listed {
  const char* name;
  bool (*isInstalled)();
};

// Filled before main, in no set order, so made on first use.
std::vector<Listed>& Ports() {
  static std::vector<Listed> s_Ports;
  return s_Ports;
}

}  // namespace

bool List(const char* name, bool (*isInstalled)()) {
  Ports().push_back({name, isInstalled});
  return true;
}

int32_t LogMissing() {
  int32_t missing = 0;
  for (const Listed& port : Ports()) {
    if (port.isInstalled()) continue;
    ++missing;
    KL3_LOG(MSG_ERROR, "The port ", port.name, " is not installed: its defaults drop what the game asks of it");
  }
  return missing;
}

int32_t ListedCount() { return static_cast<int32_t>(Ports().size()); }

}  // namespace KL3Ports
