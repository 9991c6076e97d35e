#pragma once
// A popup: a panel loaded from a layout file, shown over the current screen,
// animated in and out, optionally modal, walked with the keyboard and closed
// by its close buttons. The popup manager owns every popup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_widget.h"

namespace gameflow {

class UIPopup;

// A show or hide animation of its own that a popup runs instead of the
// animation file; the manager's factories make them, and none is installed
// by the game.
class UIPopupAnimator {
 public:
  virtual ~UIPopupAnimator() = default;
  // True once the animation is over.
  virtual bool Tick(float dt, UIPopup* popup) = 0;
  virtual void RenderOverlay(UIPopup* /*popup*/) {}
  // Whether the root stays shown when the animation is over.
  virtual bool FinalVisibility() const = 0;
};

class UIPopup {
 public:
  // True when the hook takes care of the popup's appearance itself.
  using Hook = bool (*)(UIPopup* popup, void* user);
  using Handler = ui::UIWidget::EventHandler;

  // Loads the root from the file (see Load); the name becomes the root's.
  UIPopup(const std::string& file, const std::string& closeButtonName);
  virtual ~UIPopup();
  UIPopup(const UIPopup&) = delete;
  UIPopup& operator=(const UIPopup&) = delete;

  // The first two arguments travel with the queued request for derived popups.
  virtual void Show(int32_t a, int32_t b, bool immediate);
  virtual void Hide(int32_t a, int32_t b, bool immediate);
  virtual void RenderOverlay();
  virtual void Tick(float dt);
  virtual void HideNow();
  // Keyboard navigation: vertical walks the buttons, action 1 presses one,
  // horizontal sends the left and right keys.
  virtual void OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action);

  // Its root is shown, or its animator runs.
  bool IsOnScreen() const { return (m_Root && m_Root->IsVisible()) || m_Animator != nullptr; }
  ui::UIWidget* GetWidget(const std::string& name) const;
  void SetWidgetVisible(const std::string& name, bool on);
  void SetWidgetActive(const std::string& name, bool on);
  void SetEventHandler(const std::string& name, int32_t event, const Handler& handler);
  // With a suffix, a child named name + suffix takes the text and the named
  // widget's own text is emptied.
  void SetWidgetText(const std::string& name, const std::string& text, const std::string& suffix);
  void SetWidgetTextW(const std::string& name, const std::u16string& text, const std::string& suffix);
  void AddNavButton(const std::string& name);
  // A widget makes the popup modal.
  void SetEscapeWidget(ui::UIWidget* widget, int32_t event);
  void SetHighlight(const std::string& name, bool on, bool clearFirst);
  // Releasing the child hides this popup and starts a transition to the state.
  void SetupTransition(const std::string& widgetName, const std::string& target, const std::string& secondName,
                       int32_t a, int32_t b);
  // The close handler on every close button again (the tagged ones and the
  // named one), over whatever a screen bound to them meanwhile.
  void BindCloseButtons();

  std::string m_Name;
  std::string m_File;
  std::string m_CloseButtonName;
  ui::UIWidget* m_Root = nullptr;
  bool m_BlockInput = true;
  bool m_KeepRoot = false;
  bool m_Modal = true;
  bool m_ShowWhileBusy = false;
  bool m_IsMessageBox = false;
  std::vector<ui::UIWidget*> m_NavButtons;
  int32_t m_SelectedButton = 0;
  std::vector<ui::UIWidget*> m_Highlighted;
  Hook m_ShowHook = nullptr;
  void* m_ShowHookData = nullptr;
  Hook m_HideHook = nullptr;
  void* m_HideHookData = nullptr;
  ui::UIWidget* m_EscapeWidget = nullptr;
  int32_t m_EscapeEvent = ui::eWidgetEvent::LmbRelease;
  std::unique_ptr<UIPopupAnimator> m_Animator;
  bool m_IsPanelRoot = false;

 protected:
  // Takes the root from an open panel of that name or loads the file, and
  // binds its close buttons.
  void Load(const std::string& file);
  // The manager reads a layout again that did not load before.
  friend class UIPopupManager;

 private:
  void OnClose(int32_t event, ui::UIWidget* sender);
  static void HideBeforeTransition(void* popup, int32_t value);
  void ClearHighlights();

  // The widgets whose release calls back into the popup: its close buttons
  // and its transition buttons.
  std::vector<ui::UIWidget*> m_BoundWidgets;
};

}  // namespace gameflow
