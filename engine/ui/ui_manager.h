#pragma once
// The UI manager: the top-level panels, the loading hook that every loader
// calls after each item, and the current UI language. The widget framework
// fills in panels, input routing and tooltips; until then no panel exists.

#include <string>

#include "engine/math/vector.h"

namespace ui {

class UIWidget;

class UIManager {
 public:
  using LoadingCallback = void (*)(void* user);

  static UIManager& Instance() {
    static UIManager s_Manager;
    return s_Manager;
  }

  // Whether a visible, active, input-blocking widget lies under the screen
  // point; no panel exists yet.
  bool IsPointOverUI(const math::Vec2& /*point*/) const { return false; }
  // The top-level panel of that name; none can be loaded yet.
  UIWidget* FindPanel(const std::string& /*name*/) { return nullptr; }
  // Deletes every top-level panel and the tooltip.
  bool DeleteAllPanels() { return true; }
  // The same at program end.
  void Shutdown() {}
  // Re-applies the current language's layout data, images and sprites; no
  // panel holds any yet.
  void ApplyLanguage() {}

  // Written by the application; loaders call it with the user data.
  LoadingCallback m_LoadingCallback = nullptr;
  void* m_LoadingUserData = nullptr;
  std::string m_CurrentLanguage = "english";
  // Text of the current language breaks and spaces the East-Asian way.
  bool m_EastAsian = false;

 private:
  UIManager() = default;
};

}  // namespace ui
