#pragma once
// A game state made of a UI layout (or a script that builds one), drawn
// through a camera. The game-flow work fills in loading, ticking and drawing;
// until then it keeps what it is made with and the callbacks of its widgets.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/gameflow/game_state.h"

namespace camera {
class AbstractCamera;
}

namespace gameflow {

class UIState : public GameState {
 public:
  // What a widget's press runs, with the event's two values.
  using WidgetCallback = std::function<void(int32_t, int32_t)>;

  UIState(camera::AbstractCamera* camera, const std::string& layout) : m_Camera(camera), m_Layout(layout) {}

  void OnFocusGained() override {}
  void OnFocusLost() override {}
  bool ResumesAudioOnFocus() override { return true; }
  bool PausesOnFocusLoss(bool /*fullscreen*/) override { return true; }

  // Replaces the widget's callback.
  void SetWidgetCallback(const std::string& widget, WidgetCallback callback) {
    m_Callbacks[widget] = std::move(callback);
  }
  // Runs the widget's callback; false when it has none.
  bool PressWidget(const std::string& widget, int32_t a, int32_t b) {
    const auto found = m_Callbacks.find(widget);
    if (found == m_Callbacks.end() || !found->second) return false;
    found->second(a, b);
    return true;
  }
  bool HasWidgetCallback(const std::string& widget) const { return m_Callbacks.count(widget) != 0; }

  camera::AbstractCamera* GetCamera() const { return m_Camera; }
  const std::string& GetLayout() const { return m_Layout; }

 private:
  camera::AbstractCamera* m_Camera;
  std::string m_Layout;
  std::map<std::string, WidgetCallback> m_Callbacks;
};

}  // namespace gameflow
