/*
 * Declares a snow entry that owns its simulation and, while editing, an editor for it. Tick and
 * Render drive the simulation, and input is passed on to the editor. The installed factory is
 * shared by all snow entries, and without one ToggleEditor opens nothing.
 */
#pragma once
// The snow entry ("SnowVFX"): layers of drifting flakes under one wind, read
// from and written to the global table SnowVFX.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/vfx_entry.h"
#include "engine/vfx/vfx_snow.h"

namespace editor {
class EditorMain;
}

namespace cutscene {

class VFXSnowLayer : public VFXEntry {
 public:
  VFXSnowLayer();
  // Defined in the source file, where EditorMain is a complete type that m_Editor can delete.
  ~VFXSnowLayer() override;

  // The entry factory's creator of the kind.
  static VFXEntry* Create();
  // The snow editor, installed by the developer build.
  using EditorFactory = editor::EditorMain* (*)(VFXSnowLayer* entry);
  static void SetEditorFactory(EditorFactory factory) { s_EditorFactory = factory; }

  bool Clear() override;
  void Tick(float dt, bool force) override;
  void Render(const math::Vec2& offset, float scale) override;
  void RenderEditor(const math::Vec2& offset, float scale) override;
  bool SaveState(script::WriteLua& writer) override;
  bool LoadState(LuaPlus::LuaState* state) override;
  void OnMouseMove(const math::Vec2& position) override;
  void OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnMousePress(int32_t button, const math::Vec2& position) override;
  void OnMouseDrag(const math::Vec2& position, const math::Vec2& delta) override;
  void OnMouseWheel(const math::Vec2& position, float delta) override;
  void OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t key) override;
  void SetTime(float) override {}
  bool IsEditing() const override { return m_Editor != nullptr; }
  void ToggleEditor() override;
  // Restart and Start do nothing, so an entry reused from the cache carries its simulation over
  // without a reset.
  void Restart() override {}
  void Stop() override {}
  void Start() override {}
  void Unload() override {}
  void Rewind() override {}
  bool HitTest(const math::Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return "SnowVFX"; }
  void Clone(VFXEntry*) override {}

  vfx::VFXSnow* GetSnow() const { return m_Snow.get(); }
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }

 private:
  static EditorFactory s_EditorFactory;

  // Set by the constructor and replaced by Clear, so not null in between.
  std::unique_ptr<vfx::VFXSnow> m_Snow;
  // Null unless editing. Declared after m_Snow, so destroyed before it.
  std::unique_ptr<editor::EditorMain> m_Editor;
};

}  // namespace cutscene
