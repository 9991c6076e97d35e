#pragma once
// The UI manager: the top-level panels, the loading hook that every loader
// calls after each item, the current UI language, and the routing state the
// widgets read and change while they answer the pointer: the active, focused,
// dragged and captured widgets, the pressed lists per pointer, the focused
// text, the tooltip id and the widget notification lists. Panels and the
// routing of input events to them come with the panel loader; until then no
// panel exists.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/notify_event.h"

#include "engine/math/vector.h"

namespace ui {

class UIWidget;
class UIWidgetText;

class UIManager {
 public:
  using LoadingCallback = void (*)(void* user);
  // The part of the screen the player sees, in UI units.
  using VisibleAreaFunc = void (*)(math::Vec2* min, math::Vec2* max);

  static constexpr int32_t kPointerLists = 11;
  // Entry 0: a widget is being destroyed; entry 1 + e: event e fired through a bound handler.
  static constexpr int32_t kWidgetNotifyLists = 36;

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

  // A change ends the editing of the focused text.
  void SetActiveWidget(UIWidget* widget);
  // An editable widget becomes the active one with its whole text selected;
  // anything else clears the active, dragged and focused text.
  void SetTextFocus(UIWidget* widget);
  // The widget becomes the dragged one, remembering where it was.
  void BeginDrag(UIWidget* widget);
  // Another widget holding the capture gets a left release first.
  void SetCapture(UIWidget* widget);
  // Null: the holder gets a left release and loses the capture. The holder
  // itself: cleared without a release. Anyone else: nothing.
  void ReleaseCapture(UIWidget* widget);
  // Pointer indices below 0 count as 0, above 10 as 10; null is never pressed.
  void PushPressed(UIWidget* widget, int32_t pointer);
  bool WasPressed(const UIWidget* widget, int32_t pointer) const;
  void ClearPressed(int32_t pointer);
  // No release listener is registered: nobody claims a release.
  bool RunReleaseListeners(UIWidget* /*widget*/, const math::Vec2& /*point*/, bool /*right*/) { return false; }
  // Hover states are refreshed on the next tick.
  void ScheduleHoverRefresh() { m_HoverRefreshWanted = true; }
  // (0, 0)..(1, 1) until the application names its window's visible area.
  void GetVisibleArea(math::Vec2* min, math::Vec2* max) const;
  // A widget on its way out: listeners of list 0 hear of it, and nothing of
  // the routing state keeps pointing at it.
  void OnWidgetDestroyed(UIWidget* widget);

  UIWidget* GetActiveWidget() const { return m_ActiveWidget; }
  UIWidget* GetDraggedWidget() const { return m_DraggedWidget; }
  UIWidget* GetCapturedWidget() const { return m_CapturedWidget; }
  UIWidgetText* GetFocusedText() const { return m_FocusedText; }
  const math::Vec2& GetDragStart() const { return m_DragStart; }

  // Written by the application; loaders call it with the user data.
  LoadingCallback m_LoadingCallback = nullptr;
  void* m_LoadingUserData = nullptr;
  std::string m_CurrentLanguage = "english";
  // Text of the current language breaks and spaces the East-Asian way.
  bool m_EastAsian = false;

  // On: a left press fires only "lmb_click" and the release "lmb_release";
  // off: the press fires both.
  bool m_SeparateRelease = true;
  UIWidget* m_KeyboardFocus = nullptr;
  UIWidget* m_PopupWidget = nullptr;
  UIWidget* m_CurTipWidget = nullptr;
  std::string m_CurTipID;
  std::string m_DefaultFontName = "SmallFont";
  bool m_HoverRefreshWanted = false;
  VisibleAreaFunc m_VisibleArea = nullptr;
  num::NotifyEvent<UIWidget> m_WidgetNotify[kWidgetNotifyLists];

 private:
  UIManager() = default;
  static int32_t PointerList(int32_t pointer) { return pointer < 0 ? 0 : pointer >= kPointerLists ? kPointerLists - 1 : pointer; }
  // The holder gets a left release at the primary pointer's position.
  void SendCaptureRelease(UIWidget* holder);

  UIWidget* m_ActiveWidget = nullptr;
  UIWidget* m_DraggedWidget = nullptr;
  UIWidget* m_CapturedWidget = nullptr;
  UIWidgetText* m_FocusedText = nullptr;
  math::Vec2 m_DragStart{0.0f, 0.0f};
  std::vector<UIWidget*> m_Pressed[kPointerLists];
  // Set while a capture change delivers its release.
  bool m_InCaptureRelease = false;
};

}  // namespace ui
