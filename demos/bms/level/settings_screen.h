#pragma once
// The in-level display owns a settings screen, the menus' KL3MainMenuSettingsUI
// above it: it makes, opens and deletes one through these, which ask the
// menus' port (the application installs it).

#include <memory>

#include "demos/bms/base/port.h"

class KL3MainMenuSettingsUI;

namespace KL3SettingsScreen {

void Delete(KL3MainMenuSettingsUI* screen);
struct Deleter {
  void operator()(KL3MainMenuSettingsUI* screen) const { Delete(screen); }
};
using Owner = std::unique_ptr<KL3MainMenuSettingsUI, Deleter>;
Owner Make();
void Show(KL3MainMenuSettingsUI* screen);

}  // namespace KL3SettingsScreen

class KL3SettingsScreenPort : public KL3Port<KL3SettingsScreenPort> {
 public:
  static constexpr const char* kPortName = "KL3SettingsScreenPort";
  virtual ~KL3SettingsScreenPort() = default;
  // Without a port the in-level display has no settings screen.
  virtual KL3SettingsScreen::Owner Make() {
    LogMissing("make the in-level settings screen");
    return nullptr;
  }
  virtual void Show(KL3MainMenuSettingsUI* /*screen*/) { LogMissing("show the in-level settings screen"); }
  virtual void Delete(KL3MainMenuSettingsUI* /*screen*/) { LogMissing("delete the in-level settings screen"); }
};
