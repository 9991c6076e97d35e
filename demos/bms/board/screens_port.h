#pragma once
// The store and the popups the board reaches during play sit in the screens above the board; the
// application installs this port to them.

#include <memory>
#include <string>

#include "demos/bms/base/port.h"
#include "engine/gameflow/ui_popup_manager.h"

class KL3Iap;
class KL3Well;
class KL3WellDisplay;
class KL3WellLogic;

class KL3WellScreensPort : public KL3Port<KL3WellScreensPort> {
 public:
  using Handler = gameflow::UIPopupManager::Handler;

  static constexpr const char* kPortName = "KL3WellScreensPort";
  virtual ~KL3WellScreensPort() = default;

  // Without a port the board grants, asks and tells nothing, and has no display and no logic.
  // The in-level display over the board (KL3WellDisplay::Create).
  virtual std::unique_ptr<KL3WellDisplay> MakeDisplay(KL3Well* board);
  // The level logic of that name (KL3WellLogic::CreateFromName); null for a name none registered.
  virtual KL3WellLogic* MakeLogic(const std::string& /*name*/, KL3Well* /*board*/) {
    LogMissing("make the board's level logic");
    return nullptr;
  }
  // The store hands out the rewards it grants by itself.
  virtual void GrantAutoRewards(KL3Iap& /*store*/) { LogMissing("grant the store's rewards"); }
  // The settings screens' message prompt: one button, no callback.
  virtual void ShowMessage(const std::string& /*title*/, const std::string& /*text*/, const std::string& /*button*/) {
    LogMissing("show the board's message");
  }
  // The game's yes/no question.
  virtual void ShowYesNo(const std::string& /*text*/, const Handler& /*yes*/, const Handler& /*no*/,
                         const std::string& /*yesLabel*/, const std::string& /*noLabel*/, bool /*immediate*/,
                         bool /*makeTop*/) {
    LogMissing("ask the board's question");
  }
};
