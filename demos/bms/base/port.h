#pragma once
// The one way the game's lower areas reach what stands above them: a port, an
// interface the calling area declares, which the application installs as it
// starts (the game's tests install the same for every test). Each port's
// methods have defaults that do nothing; Get answers them while none is
// installed, so a caller never meets a null port. Every port a program uses
// is listed, so that a start-up can tell which were never installed.
//
// A port class names itself: static constexpr const char* kPortName.

#include <cstdint>
#include <set>
#include <string>

#include "engine/util/logger.h"

namespace KL3Ports {

// Adds a port to the list; the answer only lets the list fill during static
// initialisation.
bool List(const char* name, bool (*isInstalled)());
// Logs an error naming each listed port left at its defaults; answers how many.
int32_t LogMissing();
// How many ports the program uses.
int32_t ListedCount();

}  // namespace KL3Ports

template <typename Port>
class KL3Port {
 public:
  // Not owned; null puts the default back.
  static void Install(Port* port) {
    static_cast<void>(s_Listed);
    s_Installed = port;
  }
  // The installed port, else the default.
  static Port* Get() {
    static_cast<void>(s_Listed);
    return s_Installed != nullptr ? s_Installed : &Default();
  }
  static bool IsInstalled() { return s_Installed != nullptr; }

 protected:
  // Every default that drops an action or data says which, the first time
  // that action is asked of the default; another action of the same port has
  // its own warning.
  static void LogMissing(const char* what) {
    static std::set<std::string> s_Logged;
    if (!s_Logged.insert(what).second) return;
    KL3_LOG(MSG_WARNING, "No port is installed to ", what, " (", Port::kPortName, ")");
  }

 private:
  static Port& Default() {
    static Port s_Default;
    return s_Default;
  }
  static inline Port* s_Installed = nullptr;
  static inline const bool s_Listed = KL3Ports::List(Port::kPortName, &KL3Port::IsInstalled);
};
