// Linked into every benchmark over the game's library: the ports the
// application installs as it starts are in place before main, so no
// benchmark measures a board without its in-level display and level logic, or
// a map without its store.
#include "demos/bms/app/rules_ports.h"

namespace {

const bool g_GamePortsInstalled = [] {
  KL3RulesPorts::Install();
  return true;
}();

}  // namespace
