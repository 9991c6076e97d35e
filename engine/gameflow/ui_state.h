#pragma once
// The base of every actual screen: a game state made of UI panels loaded
// from `.ui` files, with the background scene whose script stands beside a
// panel, an optional camera around its drawing, and keyboard navigation over
// a list of buttons. It listens to the mouse, the keyboard and gestures
// while it is entered and hands their events to its scene.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/game_state.h"
#include "engine/gameflow/state_scene.h"
#include "engine/input/gestures.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/util/delegate.h"

namespace camera {
class AbstractCamera;
}
namespace ui {
class UIWidget;
}

namespace gameflow {

class ScreenCapTool;

class UIState : public GameState, public input::MouseListener, public input::KeyboardListener,
                public input::GestureListener {
 public:
  // What a widget's release runs, with the event's two values.
  using WidgetCallback = std::function<void(int32_t, int32_t)>;

  static constexpr int32_t kKeyEscape = 27;
  static constexpr int32_t kKeyEnter = 13;
  static constexpr int32_t kKeyS = 83;

  UIState(camera::AbstractCamera* camera, const std::string& panelFile, const std::string& enterCommand = "",
          const std::string& exitCommand = "");
  ~UIState() override;

  // --- game state ---
  bool OnEnter() override;
  bool OnExit() override;
  bool Tick(float dt) override;
  bool TransitionTick(float dt) override;
  bool Render() override;
  void BeforeEnter() override;
  void RenderScene(bool drawUI, bool drawFront) override;
  std::string GetTypeName() override { return "ui_state"; }
  void OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action) override;
  bool IsScreenshotToolOpen() override { return m_ScreenshotTool != nullptr; }

  // --- drawing and hooks ---
  virtual void RenderLayers(const math::Vec2& offset, float scale, bool drawUI, bool drawFront);
  virtual void OpenScreenshotTool();
  virtual bool RenderBackHook() { return true; }
  virtual bool RenderFrontHook() { return true; }
  virtual bool OnEnterHook() { return true; }
  virtual void OnFirstTick() {}
  virtual void GetFadeColor(float* a, float* b) {
    *a = 0.6f;
    *b = 0.1f;
  }
  virtual float GetFadeTime() { return 0.04f; }

  // --- panels and widgets ---
  // With clear the list is emptied first (the panels stay in the UI
  // manager). The panel is hidden until the state is entered, and the scene
  // loads the ".luac", then the ".lua" script of the panel's base name.
  void AddPanel(const std::string& file, bool clear);
  // Shown at once and without a scene script; false when it did not load.
  bool AddPanelShown(const std::string& file);
  // Null, with a log line, when no panel of the state has it.
  ui::UIWidget* GetWidget(const std::string& name);
  void SetEventHandler(const std::string& widget, int32_t event, const util::Delegate<void(int32_t, ui::UIWidget*)>& handler);
  void GoBack();

  // The widget's release runs the callback; the callback stays bound by name
  // for widgets that come later.
  void SetWidgetCallback(const std::string& widget, WidgetCallback callback);
  // Runs the widget's callback; false when it has none.
  bool PressWidget(const std::string& widget, int32_t a, int32_t b);
  bool HasWidgetCallback(const std::string& widget) const { return m_Callbacks.count(widget) != 0; }

  camera::AbstractCamera* GetCamera() const { return m_Camera; }
  // The first panel file added.
  const std::string& GetLayout() const;
  StateScene* GetScene() const { return m_NoScene ? nullptr : m_Scene.get(); }

  // --- input ---
  void KeyDown(const input::KeyState& key) override;
  void KeyHeld(const input::KeyState& key) override;
  void MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseWheel(int32_t direction, const input::MouseInfo& mouse) override;
  void MouseMove(const math::Vec2& from, const math::Vec2& to) override;
  void GestureBegin(float x, float y, int32_t id) override;
  void GestureEnd(float x, float y, int32_t id) override;
  void GestureMove(float x, float y, int32_t id) override;
  void GestureZoom(float x, float y, float amount) override;

  camera::AbstractCamera* m_Camera;
  std::vector<ui::UIWidget*> m_Panels;
  std::vector<std::string> m_PanelFiles;
  std::string m_EnterCommand;
  std::string m_ExitCommand;
  std::string m_MusicName;
  ui::UISprite m_FadeSprite;
  std::unique_ptr<StateScene> m_Scene;
  bool m_NoScene = false;
  std::vector<ui::UIWidget*> m_NavButtons;
  int32_t m_SelectedButton = 0;
  bool m_ShowFps = false;
  bool m_ShowMouse = false;
  bool m_ShowProfile = false;
  bool m_Rendering = false;
  bool m_FirstTickDone = false;
  // While open, the state ticks and draws nothing else.
  std::unique_ptr<ScreenCapTool> m_ScreenshotTool;

 private:
  void SetListening(bool on);
  void ShowPanels(bool on);
  // Everything of a frame that goes into the picture: scene, hooks, panels,
  // the dialog and the mouse overlays.
  void DrawFrame(bool withOverlays);
  void OnCallbackWidget(int32_t event, ui::UIWidget* widget);
  void BindCallback(const std::string& widget);

  std::map<std::string, WidgetCallback> m_Callbacks;
};

}  // namespace gameflow
