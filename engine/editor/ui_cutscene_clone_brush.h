#pragma once
// Key 3 of the UI cutscene editor: chosen tracks of another element copied
// onto the selected one, optionally fitted to the two elements' widgets and
// shifted in time.

#include <string>

#include "engine/editor/ui_cutscene_editor.h"

namespace cutscene {

class UICutsceneCloneAnim : public UICutsceneBrush {
 public:
  static constexpr const char* kPanelName = "__UI_CLONE_ANIM";
  static constexpr const char* kHelp = "Clone animation brush\nSPACE : End \n";

  explicit UICutsceneCloneAnim(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void OnSelect(const std::string& name) override;
  void CloneAnimFn();

  std::string m_Source;

 private:
  void OnFromElement(int32_t event, ui::UIWidget* widget);
  void OnCloneAnim(int32_t /*event*/, ui::UIWidget* /*widget*/) { CloneAnimFn(); }
  // The box's state, or the default when the panel lacks it.
  bool Checked(const char* name, bool fallback) const;
};

}  // namespace cutscene
