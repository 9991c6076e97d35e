/*
 * Wraps one root widget of the UI manager as a popup: loads or adopts it, binds its close buttons,
 * shows and hides it, and reports both to the popup manager. The constructor calls Load, which
 * leaves the root hidden until Show. Without a root, showing, hiding and the calls that look up
 * widgets by name do nothing. A root of the Panel kind uses its own Show and Hide, while other
 * roots go through hooks and named animations. A popup with an m_Animator is instead finished by
 * Tick, which sets the final visibility.
 */
#include "engine/gameflow/ui_popup.h"

#include <algorithm>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"

namespace gameflow {

namespace {

constexpr const char* kStartAnimations = "StartAnimations";
constexpr const char* kEndAnimations = "EndAnimations";

bool ShuttingDown() { return GameFlowManager::Instance().Host().IsShuttingDown(); }

}  // namespace

UIPopup::UIPopup(const std::string& file, const std::string& closeButtonName)
    : m_Name(file), m_File(file), m_CloseButtonName(closeButtonName) {
  Load(file);
}

UIPopup::~UIPopup() {
  // The root outlives the popup in the UI manager: its buttons must not call back into it.
  if (!m_Root || !ui::UIManager::IsAlive() || !ui::UIManager::Instance().IsPanel(m_Root)) return;
  for (ui::UIWidget* bound : m_BoundWidgets) bound->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler());
}

// Can be called again to change the panel. An empty file name loads m_File anew. If no panel
// results, m_Root stays null and m_Name keeps its value.
void UIPopup::Load(const std::string& file) {
  ui::UIManager& manager = ui::UIManager::Instance();
  if (m_Root) {
    // Let go first: the popup manager drops a popup whose root is destroyed.
    ui::UIWidget* old = m_Root;
    m_Root = nullptr;
    m_BoundWidgets.clear();
    if (!m_KeepRoot) manager.RemovePanel(old, true);
  }
  if (!file.empty()) {
    m_File = file;
    // Completes short names: "shop" becomes "ui/shop.ui", "a/b" becomes "a/b.ui", and a name with
    // both a slash and a dot stays as it is.
    if (m_File.find('/') == std::string::npos) m_File = "ui/" + m_File;
    if (m_File.find('.') == std::string::npos) m_File += ".ui";
  }
  // The name is looked up as it was passed, before completion. A panel that is already open is
  // adopted instead of being loaded a second time.
  if (ui::UIWidget* open = manager.FindPanel(file)) {
    m_Root = open;
    m_File = file;
  } else if (!m_File.empty()) {
    m_Root = manager.AddPanel(m_File);
  }
  if (!m_Root) return;
  m_IsPanelRoot = m_Root->GetType() == ui::eWidgetKind::Panel;
  m_BoundWidgets.clear();
  BindCloseButtons();
  // Hides without raising kHidden, so listeners don't take loading for closing.
  HideNow();
  m_Name = m_Root->GetName();
}

// Close buttons come from the tag search and from the name given to the constructor. A widget
// found both ways is stored once in m_BoundWidgets.
void UIPopup::BindCloseButtons() {
  if (!m_Root) return;
  std::vector<ui::UIWidget*> closers;
  m_Root->FindChildrenByTag(closers, "button", "close", true);
  if (!m_CloseButtonName.empty()) {
    if (ui::UIWidget* named = m_Root->FindChildByName(m_CloseButtonName)) closers.push_back(named);
  }
  for (ui::UIWidget* closer : closers) {
    closer->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopup::OnClose));
    if (std::find(m_BoundWidgets.begin(), m_BoundWidgets.end(), closer) == m_BoundWidgets.end()) {
      m_BoundWidgets.push_back(closer);
    }
  }
}

void UIPopup::OnClose(int32_t /*event*/, ui::UIWidget* sender) {
  // The escape widget gets the first chance: if its event is handled, the popup is not hidden
  // here. The sender test stops the escape widget from firing at itself when it is also a close
  // button.
  if (m_EscapeWidget && m_EscapeWidget != sender && m_EscapeWidget->FireEvent(m_EscapeEvent)) return;
  Hide(0, 0, false);
}

// Makes the root visible and brings it to the front before any animation starts. kShown is raised
// last, when the animation may still be running.
void UIPopup::Show(int32_t /*a*/, int32_t /*b*/, bool immediate) {
  if (!m_Root) return;
  if (m_IsPanelRoot && !immediate) {
    m_Root->Show();
  } else {
    m_Root->SetVisible(true);
  }
  m_Root->m_BlockAll = m_BlockInput;
  ui::UIManager::Instance().BringPanelToFront(m_Root);
  if (!immediate && !m_IsPanelRoot && !ShuttingDown()) {
    // The hook runs even when a start animation exists. The root is moved to the origin only if
    // there is no animation and the hook did not report the showing as handled.
    const bool handled = m_ShowHook && m_ShowHook(this, m_ShowHookData);
    UIPopupAnimations& animations = UIPopupAnimations::Instance();
    if (!animations.Resolve(kStartAnimations).empty()) {
      animations.Play(m_Root, kStartAnimations, 0.0f, false);
    } else if (!handled) {
      m_Root->SetPosition(math::Vec2(0.0f, 0.0f));
    }
  } else {
    m_Root->SetPosition(math::Vec2(0.0f, 0.0f));
  }
  m_SelectedButton = 0;
  ClearHighlights();
  UIPopupManager::Instance().Raise(UIPopupManager::kShown, this);
}

void UIPopup::Hide(int32_t /*a*/, int32_t /*b*/, bool immediate) {
  // Hiding a popup that is already hidden raises no second kHidden.
  if (!m_Root || !m_Root->IsVisible()) return;
  ClearHighlights();
  if (immediate) {
    m_Root->SetVisible(false);
  } else if (m_IsPanelRoot) {
    m_Root->Hide();
  } else if (ShuttingDown()) {
    m_Root->SetVisible(false);
  } else {
    // As in Show, the hook comes first and an animation takes precedence over plain hiding. If the
    // hook reports true and there is no animation, the root's visibility is left to the hook.
    const bool handled = m_HideHook && m_HideHook(this, m_HideHookData);
    UIPopupAnimations& animations = UIPopupAnimations::Instance();
    if (!animations.Resolve(kEndAnimations).empty()) {
      animations.Play(m_Root, kEndAnimations, 0.0f, true);
    } else if (!handled) {
      m_Root->SetVisible(false);
    }
  }
  // Raised at once, even if the end animation has just begun and the root is still visible.
  UIPopupManager::Instance().Raise(UIPopupManager::kHidden, this);
}

void UIPopup::HideNow() {
  if (m_Root) m_Root->SetVisible(false);
}

void UIPopup::RenderOverlay() {
  if (m_Animator) m_Animator->RenderOverlay(this);
}

// Nothing happens until the animator reports its end. kHidden is raised only if it ends hidden,
// and the animator is then dropped.
void UIPopup::Tick(float dt) {
  if (!m_Animator || !m_Animator->Tick(dt, this)) return;
  const bool shown = m_Animator->FinalVisibility();
  if (m_Root) m_Root->SetVisible(shown);
  if (!shown) UIPopupManager::Instance().Raise(UIPopupManager::kHidden, this);
  m_Animator.reset();
}

void UIPopup::OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action) {
  if (m_NavButtons.empty()) return;
  GameFlowHost& host = GameFlowManager::Instance().Host();
  const auto count = static_cast<int32_t>(m_NavButtons.size());
  if (vertical != 0) {
    // Wraps both ways, also for steps larger than the list: with 3 buttons, from 0 by -1 gives (-1
    // % 3 + 3) % 3 = 2, as the remainder of a negative number is negative in C++.
    m_SelectedButton = ((m_SelectedButton + vertical) % count + count) % count;
    host.PlaySound("button_rollover");
  }
  // Without a vertical step the stored index has not been wrapped, so it is brought into range
  // before use.
  m_SelectedButton = std::clamp(m_SelectedButton, 0, count - 1);
  ui::UIWidget* widget = m_NavButtons[static_cast<size_t>(m_SelectedButton)];
  if (!widget) return;
  for (ui::UIWidget* button : m_NavButtons) {
    if (button) button->SetSelected(button == widget);
  }
  if (action == 1) {
    widget->FireEvent(ui::eWidgetEvent::LmbRelease);
    host.PlaySound("button_press");
  }
  if (horizontal == -1 || horizontal == 1) {
    widget->FireEvent(horizontal == -1 ? ui::eWidgetEvent::LeftKey : ui::eWidgetEvent::RightKey);
    host.PlaySound("button_rollover");
  }
}

// Null without a root or a matching child, which is why the setters below ignore unknown names.
ui::UIWidget* UIPopup::GetWidget(const std::string& name) const {
  return m_Root ? m_Root->FindChildByName(name) : nullptr;
}

void UIPopup::SetWidgetVisible(const std::string& name, bool on) {
  if (ui::UIWidget* widget = GetWidget(name)) widget->SetVisible(on);
}

void UIPopup::SetWidgetActive(const std::string& name, bool on) {
  if (ui::UIWidget* widget = GetWidget(name)) widget->SetActive(on);
}

void UIPopup::SetEventHandler(const std::string& name, int32_t event, const Handler& handler) {
  if (ui::UIWidget* widget = GetWidget(name)) widget->SetEventHandler(event, handler);
}

void UIPopup::SetWidgetText(const std::string& name, const std::string& text, const std::string& suffix) {
  SetWidgetTextW(name, util::Utf8ToWide(text), suffix);
}

// With a suffix the text goes to a child label: widget "play" and suffix "_txt" fill "play_txt".
// The widget's own text is then emptied so that it doesn't show beside the label's.
void UIPopup::SetWidgetTextW(const std::string& name, const std::u16string& text, const std::string& suffix) {
  ui::UIWidget* widget = GetWidget(name);
  if (!widget) return;
  ui::UIWidget* label = suffix.empty() ? nullptr : widget->FindChildByName(name + suffix);
  if (label && label != widget) {
    label->SetTextW(text);
    widget->SetTextW(u"");
  } else {
    widget->SetTextW(text);
  }
}

void UIPopup::AddNavButton(const std::string& name) {
  if (ui::UIWidget* widget = GetWidget(name)) m_NavButtons.push_back(widget);
}

// Setting a widget also makes the popup modal; passing null removes the widget but leaves m_Modal
// as it is.
void UIPopup::SetEscapeWidget(ui::UIWidget* widget, int32_t event) {
  m_EscapeWidget = widget;
  m_EscapeEvent = event;
  if (widget) m_Modal = true;
}

void UIPopup::ClearHighlights() {
  for (ui::UIWidget* widget : m_Highlighted) widget->SetStateRaw(0);
  m_Highlighted.clear();
}

// Clearing comes before the name test, so an empty name with clearFirst still removes all
// highlights. Switching off affects only widgets highlighted through this popup.
void UIPopup::SetHighlight(const std::string& name, bool on, bool clearFirst) {
  if (clearFirst) ClearHighlights();
  if (name.empty()) return;
  ui::UIWidget* widget = GetWidget(name);
  if (!widget) return;
  const auto found = std::find(m_Highlighted.begin(), m_Highlighted.end(), widget);
  if (on) {
    if (found == m_Highlighted.end()) m_Highlighted.push_back(widget);
    widget->SetStateRaw(1);
  } else if (found != m_Highlighted.end()) {
    m_Highlighted.erase(found);
    widget->SetStateRaw(0);
  }
}

// Static to fit the transition manager's plain function pointer; the popup arrives as the object
// given in SetupTransition.
void UIPopup::HideBeforeTransition(void* popup, int32_t /*value*/) { static_cast<UIPopup*>(popup)->Hide(0, 0, false); }

void UIPopup::SetupTransition(const std::string& widgetName, const std::string& target, const std::string& secondName,
                              int32_t /*a*/, int32_t /*b*/) {
  ui::UIWidget* widget = GetWidget(widgetName);
  if (!widget) {
    KL3_LOG(MSG_ERROR, "No ui Widget ", widgetName, " exists in the pupup ", m_Name);
    return;
  }
  GameFlowManager::Instance().m_Transitions.SetupTransitionDg(widget, target, secondName, this,
                                                              &UIPopup::HideBeforeTransition, nullptr, nullptr);
  // The binding carries this popup's pointer, so the widget is recorded for the destructor to take
  // its handler off.
  m_BoundWidgets.push_back(widget);
}

}  // namespace gameflow
