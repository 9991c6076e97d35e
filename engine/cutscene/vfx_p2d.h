#pragma once
// The 2-D particle effect entry ("P2DVFX"): a particle system of its own file
// format fed by one emitter, whose settings follow in the global table
// VFXP2DEmitter.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/vfx_entry.h"
#include "engine/part2d/part2d.h"

namespace editor {
class EditorMain;
}

namespace cutscene {

// The emitter kinds as files name them: 0 follow, 1 burst, 2 continuous.
struct eP2DEmitterKind {
  enum Val : int32_t { Follow = 0, Burst = 1, Continuous = 2, Unknown = 4 };
};
// "unknown" for a kind without a name.
const char* P2DEmitterKindName(int32_t kind);
// Case ignored; an unknown name is Unknown.
int32_t ParseP2DEmitterKind(const std::string& name);

// What the 2-D particle editor, which lives above this module, answers while
// it is open and hands back when it closes: it may have loaded another system.
class P2DEditorLink {
 public:
  virtual ~P2DEditorLink() = default;
  virtual part2d::Part2D* EditedSystem() const = 0;
  // The caller takes each; null when there is none.
  virtual part2d::Part2D* ReleaseSystem() = 0;
  virtual part2d::Part2DEmitter* ReleaseEmitter() = 0;
};

class VFXP2D : public VFXEntry {
 public:
  VFXP2D();
  ~VFXP2D() override;

  // The entry factory's creator of the kind.
  static VFXEntry* Create();

  bool Clear() override;
  void Tick(float dt, bool force) override;
  void Render(const math::Vec2& offset, float scale) override;
  void RenderEditor(const math::Vec2&, float) override {}
  bool SaveState(script::WriteLua& writer) override;
  bool LoadState(LuaPlus::LuaState* state) override;
  // The pointer and the keys go to the editor while it is open.
  void OnMouseMove(const math::Vec2& position) override;
  void OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnMousePress(int32_t button, const math::Vec2& position) override;
  void OnMouseDrag(const math::Vec2& position, const math::Vec2& previous) override;
  void OnMouseWheel(const math::Vec2& position, float delta) override;
  // E steps the emitter kind: follow, burst every 2 s, continuous every 0.01 s.
  void OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t key) override;
  void SetTime(float) override {}
  bool IsEditing() const override { return m_Editor != nullptr; }
  // Opening hands the system to a new editor, which emits on its own; closing
  // takes back the system and the emitter the editor ends with.
  void ToggleEditor() override;
  void Restart() override {}
  void Stop() override {}
  void Start() override {}
  void Unload() override {}
  void Rewind() override {}
  bool HitTest(const math::Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return "P2DVFX"; }
  // Into another 2-D effect: a copy of the system and the emitter's timing and box.
  void Clone(VFXEntry* into) override;

  // While the editor is open, its system and emitter.
  part2d::Part2D* GetSystem() const;
  part2d::Part2DEmitter* GetEmitter() const { return m_Emitter.get(); }

  // The editor, installed by the developer build.
  using EditorFactory = editor::EditorMain* (*)(part2d::Part2D* system);
  static void SetEditorFactory(EditorFactory factory) { s_EditorFactory = factory; }
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }

 private:
  void MakeEmitter();
  void CloseEditor();
  P2DEditorLink* EditorLink() const;

  static EditorFactory s_EditorFactory;
  std::unique_ptr<editor::EditorMain> m_Editor;

  std::unique_ptr<part2d::Part2D> m_System;
  std::unique_ptr<part2d::Part2DEmitter> m_Emitter;
};

}  // namespace cutscene
