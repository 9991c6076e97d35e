#pragma once
// The registered popups and the queue of popup requests. The game-flow work
// fills it in; until then no popup is registered.

#include <string>

namespace gameflow {

class UIPopup;

class UIPopupManager {
 public:
  static UIPopupManager& Instance() {
    static UIPopupManager s_Manager;
    return s_Manager;
  }

  UIPopup* FindPopup(const std::string& /*name*/, bool /*moveToTop*/, bool /*registerWhenMissing*/) {
    return nullptr;
  }
  // Deletes every popup and every queued request.
  void DeleteAll() {}

 private:
  UIPopupManager() = default;
};

}  // namespace gameflow
