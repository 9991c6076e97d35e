/*
 * Routes mouse presses to the popup screens of the game UI. Screens put themselves in the
 * manager's set on construction and take themselves out on destruction, so the set must not
 * outlive a screen's entry. A press may first close the achievements screen; then each registered
 * screen with a shown, settled popup gets either its hook or the outside-click reaction, decided
 * by testing the popup's drawn widgets.
 */
#include "demos/bms/ui/ui_base.h"

#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "engine/app/achievements.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"

KL3UIBase::KL3UIBase() {
  if (KL3UIManager* manager = KL3Utils::GetUIManager()) manager->Add(this);
}

KL3UIBase::~KL3UIBase() {
  // Erasing a screen that was never added changes nothing, so one built before the manager existed
  // can still be destroyed after it appears.
  if (KL3UIManager* manager = KL3Utils::GetUIManager()) manager->Remove(this);
}

void KL3UIBase::OnClickedOutside() { KL3Utils::ClosePopup(GetPopup()); }

KL3UIManager::KL3UIManager() = default;

KL3UIManager::~KL3UIManager() { m_Screens.clear(); }

bool KL3UIManager::IsOnPopup(const ui::UIWidget* root, const math::Vec2& point) {
  if (!root) return false;
  std::vector<ui::UIWidget*> children;
  root->CollectChildren(children, false);
  for (const ui::UIWidget* child : children) {
    // A hidden child rules out its whole subtree, while a visible child without a state image is
    // passed through and its descendants still count.
    if (!child->IsVisible()) continue;
    if ((child->HitTest(point) && child->HasStateImage()) || IsOnPopup(child, point)) return true;
  }
  return false;
}

bool KL3UIManager::IsOnPopupAbove(const gameflow::UIPopup* popup, const math::Vec2& point) {
  gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup();
  return top != nullptr && top != popup && top->m_Root && KL3Utils::IsPopupShown(top, true) &&
         IsOnPopup(top->m_Root, point);
}

void KL3UIManager::MouseButtonPressedEx(int32_t id, const input::ButtonState& button, const input::MouseInfo& mouse) {
  const math::Vec2& point = mouse.m_Position;
  if (Achievements* achievements = KL3Utils::GetAchievements()) {
    gameflow::UIPopup* screen = achievements->GetScreen();
    if (KL3Utils::IsPopupShown(screen, true) && screen->m_Root && !IsOnPopup(screen->m_Root, point) &&
        !screen->m_Root->HasActiveMover()) {
      KL3Utils::ClosePopup(screen);
    }
  }
  // A copy: a screen's reaction may close or open others.
  const std::set<KL3UIBase*> screens = m_Screens;
  for (KL3UIBase* screen : screens) {
    // An earlier screen's reaction may have removed this one, and its pointer may then dangle, so
    // membership is checked before the pointer is used.
    if (!m_Screens.count(screen)) continue;
    gameflow::UIPopup* popup = screen->GetPopup();
    if (!KL3Utils::IsPopupShown(popup, true) || !popup->m_Root) continue;
    const bool on = IsOnPopup(popup->m_Root, point);
    // While the popup is still moving, a press neither reaches the screen nor counts as outside.
    if (popup->m_Root->HasActiveMover()) continue;
    if (on) {
      screen->OnUIEvent(id, button, mouse);
    } else if (!IsOnPopupAbove(popup, point)) {
      // A press on a popup opened over this one (the start popup's spell
      // selection) is that popup's, not a press beside this one.
      screen->OnClickedOutside();
    }
  }
}
