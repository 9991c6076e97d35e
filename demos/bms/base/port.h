#pragma once
// The one way the game's lower areas reach what stands above them: a port, an
// interface the calling area declares, which the application installs as it
// starts (the game's tests install the same for every test). Each port's
// methods have defaults that do nothing; Get answers them while none is
// installed, so a caller never meets a null port.

#include "engine/util/logger.h"

template <typename Port>
class KL3Port {
 public:
  // Not owned; null puts the default back.
  static void Install(Port* port) { s_Installed = port; }
  // The installed port, else the default.
  static Port* Get() { return s_Installed != nullptr ? s_Installed : &Default(); }
  static bool IsInstalled() { return s_Installed != nullptr; }

 protected:
  // For a default whose silence would hide a fault: one warning, the first
  // time the port is asked without one installed.
  static void LogMissing(const char* what) {
    static bool s_Logged = false;
    if (s_Logged) return;
    s_Logged = true;
    KL3_LOG(MSG_WARNING, "No port is installed to ", what);
  }

 private:
  static Port& Default() {
    static Port s_Default;
    return s_Default;
  }
  static inline Port* s_Installed = nullptr;
};
