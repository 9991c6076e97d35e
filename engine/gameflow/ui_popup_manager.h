#pragma once
// Every popup of the game, loaded by name on first use, and the queues of
// show and hide requests, carried out in call order once a frame. Also the
// two stock dialogs (yes/no and the message prompt) and the widgets of a
// screen bound to popups.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/num/notify_event.h"
#include "engine/ui/ui_widget.h"

namespace gameflow {

class UIPopup;

class UIPopupManager {
 public:
  using Handler = ui::UIWidget::EventHandler;
  using BeforeFunc = void (*)(void* object, int32_t value);

  // One queued show or hide.
  struct PopupData {
    std::string m_Name;
    int32_t m_A = 0;
    int32_t m_B = 0;
    bool m_Immediate = false;
    bool m_MakeTop = false;
    int32_t m_Order = 0;
  };

  struct WidgetPopup {
    std::string m_PopupName;
    ui::UIWidget* m_Widget = nullptr;
    void* m_BeforeObject = nullptr;
    BeforeFunc m_Before = nullptr;
    int32_t m_A = 0;
    int32_t m_B = 0;
  };

  struct YesNoRequest {
    std::u16string m_Text;
    std::u16string m_Heading;
    std::string m_Image;
    Handler m_Yes;
    Handler m_No;
    bool m_Immediate = false;
    std::u16string m_YesLabel = u"Yes";
    std::u16string m_NoLabel = u"No";
    bool m_MakeTop = true;
    bool m_IsMessageBox = false;
    std::string m_PopupName = "YesNo";
  };

  // The indices of the four events.
  enum Event : int32_t { kShown, kHidden, kShowQueued, kHideQueued, kEvents };

  static constexpr const char* kCloseButton = "closebutton";
  static constexpr const char* kPromptName = "Prompt";

  static UIPopupManager& Instance();
  ~UIPopupManager();

  // By name or file, without case; may raise it or load "ui/<name>.ui".
  UIPopup* FindPopup(const std::string& name, bool bringToFront, bool load);
  UIPopup* AddPopup(const std::string& file, const std::string& closeButtonName);
  // Queued for the next tick; null for a popup that cannot show.
  UIPopup* ShowPopup(const std::string& name, int32_t a, int32_t b, bool immediate, bool makeTop);
  bool ShowPopup(const std::string& name) { return ShowPopup(name, 0, 0, false, false) != nullptr; }
  void HidePopup(const std::string& name, int32_t a, int32_t b, bool immediate);
  // Whether a popup blocks the screen below it (see the screens' Escape).
  bool IsPopupActive(bool query, UIPopup** out, bool closeIt);
  // What the screens ask when a key arrives: a blocking popup is open or one
  // is still on its way.
  bool IsPopupActive() { return m_ActivePopups > 0 || IsPopupActive(false, nullptr, false); }
  bool IsConfirmKeyBound() const { return m_ConfirmKeyBound; }
  UIPopup* StartYesNo(const YesNoRequest& request);
  UIPopup* StartPrompt(const std::u16string& title, const std::u16string& message, const std::u16string& button,
                       const Handler& done, bool immediate, bool makeTop, bool isMessageBox);
  UIPopup* ShowPopupNarrow(const std::string& title, const std::string& message, const std::string& button,
                           const Handler& done, bool immediate, bool makeTop, bool isMessageBox);
  // Releasing the widget shows the popup, after the before call.
  void SetWidgetPopup(ui::UIWidget* widget, const std::string& popupName, void* beforeObject, BeforeFunc before,
                      int32_t a, int32_t b);

  void Tick(float dt);
  void RenderOverlays();
  virtual void OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action);
  void HideAllPopups(bool animated, int32_t a, int32_t b);
  // Deletes every popup and binding and empties both queues.
  void Clear();
  void DeleteAll() { Clear(); }

  int32_t CountOpenPopups(bool includePending) const;
  int32_t CountOpenMessageBoxes() const;
  // A message box is open or about to show: a start-up warning waits for it.
  bool IsAnyPopupShown() const;
  UIPopup* GetTopPopup() const;
  // A popup that takes every press (its root blocks all input: a reward, a
  // menu) is on screen or queued to show; a notice that leaves the screen
  // below its input does not count.
  bool IsScreenHeld() const;
  UIPopup* FindByRoot(const ui::UIWidget* widget) const;
  bool Contains(const UIPopup* popup) const;
  bool IsShowQueued(const std::string& name) const { return FindQueued(m_ShowQueue, name) != nullptr; }
  bool IsHideQueued(const std::string& name) const { return FindQueued(m_HideQueue, name) != nullptr; }
  // The full-screen backdrop shown behind popups, which the UI manager never
  // scales to the screen.
  bool IsBackgroundPanel(const ui::UIWidget* widget) const { return widget && widget == m_BackgroundPanel; }
  // Raised by a popup.
  void Raise(Event event, UIPopup* popup) { m_Events[event].Notify(popup); }

  num::NotifyEvent<UIPopup> m_Events[kEvents];
  std::vector<std::unique_ptr<PopupData>> m_ShowQueue;
  std::vector<std::unique_ptr<PopupData>> m_HideQueue;
  std::vector<std::unique_ptr<WidgetPopup>> m_WidgetPopups;
  std::vector<std::unique_ptr<UIPopup>> m_Popups;
  ui::UIWidget* m_YesWidget = nullptr;
  ui::UIWidget* m_NoWidget = nullptr;
  ui::UIWidget* m_YesTextWidget = nullptr;
  ui::UIWidget* m_NoTextWidget = nullptr;
  std::string m_YesNoPopupName;
  Handler m_YesDelegate;
  Handler m_NoDelegate;
  Handler m_PromptDelegate;
  UIPopup* m_TopPopup = nullptr;
  // The game clears it at start-up: popups are then accepted at any time.
  bool m_RefuseWhileBusy = true;
  ui::UIWidget* m_BackgroundPanel = nullptr;
  // Set while a popup draws a blurred backdrop of its own in place of the
  // dimming one behind popups.
  bool m_HideBackdrop = false;
  // Blockers held outside the popup list (a dialog of the application).
  int32_t m_ActivePopups = 0;
  bool m_ConfirmKeyBound = false;

 private:
  UIPopupManager();
  // The popup of that name or file, -1 for none.
  int32_t IndexOf(const std::string& name) const;
  static PopupData* FindQueued(const std::vector<std::unique_ptr<PopupData>>& queue, const std::string& name);
  static void RemoveQueued(std::vector<std::unique_ptr<PopupData>>& queue, const std::string& name);
  bool RefusedAsBusy(const UIPopup* popup) const;
  static bool IsAnimating(const UIPopup* popup);
  static void CloseDropDown();
  void OnYes(int32_t event, ui::UIWidget* sender);
  void OnNo(int32_t event, ui::UIWidget* sender);
  void OnPromptButton(int32_t event, ui::UIWidget* sender);
  void OnBoundWidget(int32_t event, ui::UIWidget* sender);
  // A widget the UI manager destroys: a popup whose root it was goes with it,
  // and nothing here points into its tree any longer.
  static void OnWidgetDestroyed(ui::UIWidget* widget, int32_t id, void* self);
  static void LoadAgainIfEmpty(UIPopup* popup);
};

}  // namespace gameflow
