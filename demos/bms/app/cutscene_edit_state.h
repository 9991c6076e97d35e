#pragma once
// The developer build's way into the cutscene entries' editors: the state
// "cutscene_edit" plays one entry file of a given kind (a video, snow, a
// particle cutscene, a 2-D particle effect, an animated UI scene) on a blank
// screen with its editor open, and hands it every key and pointer event.
// The console command EditCutscene(kind, file) opens it; the developer build
// alone registers both.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/ui_state.h"

namespace LuaPlus {
class LuaState;
}
namespace cutscene {
class VFXEntry;
}

class KL3CutsceneEditState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "cutscene_edit";

  explicit KL3CutsceneEditState(camera::AbstractCamera* camera);
  ~KL3CutsceneEditState() override;

  // Loads the file as an entry of the kind (a name the entry factory knows,
  // case ignored) with its editor open; false, keeping the entry it had,
  // when the kind is unknown or the file does not load.
  bool Open(const std::string& kind, const std::string& file);
  cutscene::VFXEntry* GetEntry() const { return m_Entry.get(); }

  bool OnExit() override;
  bool Tick(float dt) override;
  bool RenderBackHook() override;
  bool RenderFrontHook() override;

  void KeyDown(const input::KeyState& key) override;
  void KeyHeld(const input::KeyState& key) override;
  void MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonDown(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseWheel(int32_t direction, const input::MouseInfo& mouse) override;
  void MouseMove(const math::Vec2& from, const math::Vec2& to) override;

  // EditCutscene(kind, file): the entry opened in this state, which the
  // game then switches to.
  static void RegisterCommand(LuaPlus::LuaState* state);

 private:
  void Close();

  std::unique_ptr<cutscene::VFXEntry> m_Entry;
};
