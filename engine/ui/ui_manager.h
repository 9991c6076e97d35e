#pragma once
// The UI manager: the single owner of every top-level widget tree (a panel).
// It loads panels from layout files, creates widgets by type name, keeps the
// panels in one list that is their z order (the last is on top), ticks and
// draws them, and remembers files that failed once. It is also the UI's
// keyboard, mouse and gesture listener: each event goes to the widget holding
// the capture, the open drop-down list, the edited text box or the panels from
// the top down, and the manager keeps the routing state the widgets read and
// change (active, focused, dragged and captured widgets, the pressed lists per
// pointer, the focused text, the tooltip).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/gestures.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/num/notify_event.h"

namespace LuaPlus {
class LuaObject;
}
namespace camera {
class AbstractCamera;
}

namespace ui {

class UIWidget;
class UIWidgetText;

class UIManager : public input::KeyboardListener, public input::MouseListener, public input::GestureListener {
 public:
  using LoadingCallback = void (*)(void* user);
  // The part of the screen the player sees, in UI units.
  using VisibleAreaFunc = void (*)(math::Vec2* min, math::Vec2* max);
  // Builds a panel's root itself; true when it did.
  using RootFactory = bool (*)(UIWidget** root, const LuaPlus::LuaObject& panel, void* data);
  // Services of the game flow, which sits above the UI: it installs them.
  using PanelQuery = bool (*)(const UIWidget* panel);
  using PanelHook = void (*)(UIWidget* panel);
  // Builds a widget of a kind whose class lives above the UI (the animation
  // widgets); the module holding the class installs it.
  using WidgetMaker = UIWidget* (*)(UIWidget* parent);

  struct InvalidPanel {
    std::string m_Path;
  };

  static constexpr int32_t kPointerLists = 11;
  // Entry 0: a widget is being destroyed; entry 1 + e: event e fired through a bound handler.
  static constexpr int32_t kWidgetNotifyLists = 36;

  static UIManager& Instance();
  // False before the manager is made and again once it is being destroyed.
  static bool IsAlive();

  ~UIManager() override;

  // --- panels and files ---
  UIWidget* AddPanelEx(const std::string& path, RootFactory factory, void* factoryData);
  UIWidget* AddPanel(const std::string& path) { return AddPanelEx(path, nullptr, nullptr); }
  // Never null: a name of no kind gives a plain widget.
  UIWidget* CreateWidget(UIWidget* parent, const std::string& typeName);
  // The class that kind's type name makes from now on; null gives the plain
  // widget back. False for a number that is no kind.
  bool SetWidgetMaker(int32_t kind, WidgetMaker maker);
  // Null for a value that is not a table or a kind whose Load fails.
  UIWidget* CreateWidgetFromTable(UIWidget* parent, const LuaPlus::LuaObject& table);
  UIWidget* CreateEmptyPanel(const std::string& name);
  void AddExistingPanel(UIWidget* widget);
  // Without destroy the caller takes the tree back.
  bool RemovePanel(UIWidget* widget, bool destroy);
  // Every listed panel and the tips panel are deleted.
  void RemoveAllPanels();
  UIWidget* FindPanel(const std::string& name) const;
  UIWidget* FindPanelByFile(const std::string& path) const;
  void SetPanelFile(UIWidget* widget, const std::string& path);
  UIWidget* FindWidget(const std::string& name) const;
  bool IsPanel(const UIWidget* widget) const;
  int32_t GetPanelIndex(const UIWidget* widget) const;
  UIWidget* GetTopPanel(bool visibleOnly, int32_t* index = nullptr) const;
  void CollectVisiblePanels(std::vector<UIWidget*>& list) const;
  void BringPanelToFront(UIWidget* panel);
  void MovePanelBelow(UIWidget* panel, UIWidget* other);
  void AddVariant(const std::string& suffix);
  bool ResolveVariantFile(std::string& path) const;
  // Scales a panel authored for another screen height about the screen origin.
  void ScalePanelToScreen(UIWidget* panel, int32_t assetWidth, int32_t assetHeight);
  // Lays panels out into the visible area; without a widget and without
  // visibleOnly the layout waits for the next tick unless forced.
  void FitPanels(bool visibleOnly, UIWidget* widget, bool force, bool notify);
  const std::vector<UIWidget*>& GetPanels() const { return m_Panels; }
  UIWidget* GetTipsPanel() const { return m_TipsPanel; }
  // While the archives that were mounted when it failed still are.
  bool IsBroken(const std::string& path);
  bool IsLayoutPending() const { return m_LayoutPending; }

  // --- frame ---
  void Tick(float seconds);
  void Render(const math::Vec2& offset, float scale);
  void TickTips(float seconds);
  // Hover states are refreshed on the next tick.
  void ScheduleHoverRefresh() { m_HoverRefreshWanted = true; }

  // --- refreshing after global changes: the panels from the bottom, then the tips ---
  void RefreshAllText();
  void ReloadFonts();
  void RefreshMedia();
  // Re-applies the current language's images to every tree.
  void ApplyLanguage();

  bool RunConsoleCommand(const std::string& line);
  void SetEastAsianLanguage(bool on) { m_EastAsian = on; }

  // --- focus, capture, drag ---
  // A change ends the editing of the focused text.
  void SetActiveWidget(UIWidget* widget);
  // An editable widget becomes the active one with its whole text selected;
  // anything else clears the active, dragged and focused text.
  void SetTextFocus(UIWidget* widget);
  bool IsTextInputActive() const;
  // The widget becomes the dragged one, remembering where it was.
  void BeginDrag(UIWidget* widget);
  // Another widget holding the capture gets a left release first.
  void SetCapture(UIWidget* widget);
  // Null: the holder gets a left release and loses the capture. The holder
  // itself: cleared without a release. Anyone else: nothing.
  void ReleaseCapture(UIWidget* widget);
  // Off releases the capture first; gestures keep coming either way.
  void SetEnabled(bool on);
  // Pointer indices below 0 count as 0, above 10 as 10; null is never pressed.
  void PushPressed(UIWidget* widget, int32_t pointer);
  bool WasPressed(const UIWidget* widget, int32_t pointer) const;
  void ClearPressed(int32_t pointer);
  // No release listener is registered: nobody claims a release.
  bool RunReleaseListeners(UIWidget* /*widget*/, const math::Vec2& /*point*/, bool /*right*/) { return false; }
  // (0, 0)..(1, 1) until the application names its window's visible area.
  void GetVisibleArea(math::Vec2* min, math::Vec2* max) const;
  // A widget on its way out: listeners of list 0 hear of it, and nothing of
  // the routing state keeps pointing at it.
  void OnWidgetDestroyed(UIWidget* widget);

  // --- queries ---
  UIWidget* FindWidgetAt(const math::Vec2& point, bool childrenOnly, const UIWidget* excluded) const;
  bool IsPointOverUI(const math::Vec2& point) const;
  bool IsRectOverUI(const math::Vec2& corner1, const math::Vec2& corner2, bool interactiveOnly) const;
  bool IsPointOverImage(const math::Vec2& point) const;

  // --- routing, by position and button number (0 left, 1 right, 2 middle) ---
  void MouseButtonPressed(const math::Vec2& p, int32_t button);
  void MouseButtonReleased(const math::Vec2& p, int32_t button);
  void MouseDoubleClick(const math::Vec2& p, int32_t button);
  void MouseButtonDown(const math::Vec2& p, int32_t button);
  void MouseButtonRepeat(const math::Vec2& p, int32_t button);
  void MouseButtonHold(const math::Vec2& p, int32_t button);
  void MouseWheel(int32_t step, const math::Vec2& p);
  void MouseRest(const math::Vec2& p);
  void MouseMove(const math::Vec2& previous, const math::Vec2& p) override;
  void MouseDrag(const math::Vec2& start, const math::Vec2& p);
  void MouseDrop(const math::Vec2& start, const math::Vec2& p);

  // --- the listener bases ---
  // Enter, Left and Right to the panels, or Tab, Up and Down to the edited
  // text box's widget.
  void KeyUp(const input::KeyState& key) override;
  // Presses, held keys and characters edit the focused text while text input
  // is active, and are dropped otherwise.
  void KeyDown(const input::KeyState& key) override;
  void KeyHeld(const input::KeyState& key) override;
  void CharEntered(int32_t character) override;
  void MouseButtonPressed(const input::ButtonState& b, const input::MouseInfo& m) override;
  void MouseButtonReleased(const input::ButtonState& b, const input::MouseInfo& m) override;
  void MouseDoubleClick(const input::ButtonState& b, const math::Vec2& pressPosition) override;
  void MouseButtonDown(const input::ButtonState& b, const input::MouseInfo& m) override;
  void MouseButtonHold(const input::ButtonState& b, const input::MouseInfo& m) override;
  void MouseWheel(int32_t direction, const input::MouseInfo& m) override;
  void MouseHover(const input::MouseInfo& m) override;
  void MouseDrag(const math::Vec2& origin, const input::MouseInfo& m) override;
  void MouseDragEnd(const math::Vec2& origin, const input::MouseInfo& m) override;
  // Gestures of pointer 0 become its presses, moves, releases and wheel steps.
  void GestureBegin(float x, float y, int32_t id) override;
  void GestureEnd(float x, float y, int32_t id) override;
  void GestureMove(float x, float y, int32_t id) override;
  void GestureZoom(float x, float y, float amount) override;

  UIWidget* GetActiveWidget() const { return m_ActiveWidget; }
  UIWidget* GetDraggedWidget() const { return m_DraggedWidget; }
  UIWidget* GetCapturedWidget() const { return m_CapturedWidget; }
  UIWidgetText* GetFocusedText() const { return m_FocusedText; }
  const math::Vec2& GetDragStart() const { return m_DragStart; }
  const math::Vec2& GetPointerPosition() const { return m_PointerPosition; }

  // Written by the application; AddPanelEx and the loaders call it with the user data.
  LoadingCallback m_LoadingCallback = nullptr;
  void* m_LoadingUserData = nullptr;
  std::string m_CurrentLanguage = "english";
  // The current UI state's camera, set as each state is entered and cleared
  // as it leaves; widgets that draw scenes, and those drawn on top of
  // everything, draw nothing while there is none.
  camera::AbstractCamera* m_Camera = nullptr;
  // Text of the current language breaks and spaces the East-Asian way.
  bool m_EastAsian = false;

  // On: a left press fires only "lmb_click" and the release "lmb_release";
  // off: the press fires both.
  bool m_SeparateRelease = true;
  UIWidget* m_KeyboardFocus = nullptr;
  UIWidget* m_PopupWidget = nullptr;
  UIWidget* m_CurTipWidget = nullptr;
  std::string m_CurTipID;
  math::Counter m_TipDelay{0.0f};
  std::string m_DefaultFontName = "SmallFont";
  bool m_HoverRefreshWanted = false;
  bool m_RoutingEnabled = true;
  bool m_InputEnabled = true;
  VisibleAreaFunc m_VisibleArea = nullptr;
  // Sent with the manager once panels were fitted to the screen.
  num::NotifyEvent<UIManager> m_LayoutNotify;
  num::NotifyEvent<UIWidget> m_WidgetNotify[kWidgetNotifyLists];
  // Installed by the game flow: the popups' full-screen backdrop, which is
  // never scaled, and what the game links do to a new panel.
  PanelQuery m_IsBackgroundPanel = nullptr;
  // Whether a loaded panel gets the per-version overrides; the application
  // decides, and this game leaves its panels as built.
  bool m_UseVersionReplacement = false;
  PanelHook m_ProcessNewPanel = nullptr;
  // Suffixes tried before a layout file, in order, and the files that failed
  // once, which are not run again while the same archives are mounted (the
  // VFS's mount generation they failed under).
  std::vector<std::string> m_Variants;
  num::NamedSet<InvalidPanel*> m_BrokenFiles;
  uint32_t m_BrokenUnderMounts = 0;

 private:
  UIManager();
  static int32_t PointerList(int32_t pointer) { return pointer < 0 ? 0 : pointer >= kPointerLists ? kPointerLists - 1 : pointer; }
  // The holder gets a left release at the primary pointer's position.
  void SendCaptureRelease(UIWidget* holder);
  bool Routing() const { return m_RoutingEnabled && m_InputEnabled; }
  // The panels from the top down until one takes the event.
  template <typename Call>
  bool AskPanels(Call call);
  // One pass of the move over the visible panels from the top, ending after a
  // visible panel that blocks everything at the point.
  template <typename Call>
  void MovePass(const math::Vec2& p, Call call);
  void LayoutAll(bool visibleOnly);
  void DeleteTipsPanel();
  void HideOtherTips(const UIWidget* keep);

  UIWidget* m_ActiveWidget = nullptr;
  UIWidget* m_DraggedWidget = nullptr;
  UIWidget* m_CapturedWidget = nullptr;
  UIWidgetText* m_FocusedText = nullptr;
  UIWidget* m_TipsPanel = nullptr;
  math::Vec2 m_DragStart{0.0f, 0.0f};
  math::Vec2 m_PointerPosition{0.0f, 0.0f};
  // Where the last gesture of pointer 0 was, for the moves it makes.
  math::Vec2 m_GesturePoint{0.0f, 0.0f};
  std::vector<UIWidget*> m_Pressed[kPointerLists];
  std::vector<UIWidget*> m_Panels;
  // By kind number.
  std::vector<WidgetMaker> m_WidgetMakers;
  bool m_LayoutPending = false;
  // Set while a capture change delivers its release.
  bool m_InCaptureRelease = false;
};

}  // namespace ui
