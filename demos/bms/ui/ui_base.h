#pragma once
// The base of the game's screens that show themselves as popups, and the game
// UI manager every such screen registers with: a press outside a shown and
// settled popup closes it (or lets the screen decide), a press on it reaches
// the screen's hook. The manager consumes nothing; the engine's UI still
// handles the popup's own buttons.

#include <cstdint>
#include <set>

#include "engine/input/mouse.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

class KL3UIBase {
 public:
  // Registers with the application's game UI manager when there is one.
  KL3UIBase();
  virtual ~KL3UIBase();
  KL3UIBase(const KL3UIBase&) = delete;
  KL3UIBase& operator=(const KL3UIBase&) = delete;

  virtual gameflow::UIPopup* GetPopup() { return nullptr; }
  // Closes the screen's popup.
  virtual void OnClickedOutside();
  virtual void OnUIEvent(int32_t /*mouseId*/, const input::ButtonState& /*button*/, const input::MouseInfo& /*mouse*/) {}
};

class KL3UIManager : public input::MouseListener {
 public:
  KL3UIManager();
  ~KL3UIManager() override;

  void MouseButtonPressedEx(int32_t id, const input::ButtonState& button, const input::MouseInfo& mouse) override;

  void Add(KL3UIBase* screen) { m_Screens.insert(screen); }
  void Remove(KL3UIBase* screen) { m_Screens.erase(screen); }
  const std::set<KL3UIBase*>& GetScreens() const { return m_Screens; }

  // Whether the point lies on a visible child of the root (at any depth)
  // that draws something for its state; the root itself is not tested.
  static bool IsOnPopup(const ui::UIWidget* root, const math::Vec2& point);
  // The point lies on the top popup, shown over this one.
  static bool IsOnPopupAbove(const gameflow::UIPopup* popup, const math::Vec2& point);

 private:
  // Ordered by address, as the presses walk them; not owned.
  std::set<KL3UIBase*> m_Screens;
};
