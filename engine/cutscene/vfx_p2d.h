#pragma once
// The 2-D particle effect entry ("P2DVFX"): a particle system of its own file
// format fed by one emitter, whose settings follow in the global table
// VFXP2DEmitter.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/vfx_entry.h"
#include "engine/part2d/part2d.h"

namespace cutscene {

// The emitter kinds as files name them: 0 follow, 1 burst, 2 continuous.
struct eP2DEmitterKind {
  enum Val : int32_t { Follow = 0, Burst = 1, Continuous = 2, Unknown = 4 };
};
// "unknown" for a kind without a name.
const char* P2DEmitterKindName(int32_t kind);
// Case ignored; an unknown name is Unknown.
int32_t ParseP2DEmitterKind(const std::string& name);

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
  void OnMouseMove(const math::Vec2&) override {}
  void OnMouseRelease(int32_t, const math::Vec2&) override {}
  void OnMousePress(int32_t, const math::Vec2&) override {}
  void OnMouseDrag(const math::Vec2&, const math::Vec2&) override {}
  void OnMouseWheel(const math::Vec2&, float) override {}
  // E steps the emitter kind: follow, burst every 2 s, continuous every 0.01 s.
  void OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t) override {}
  void SetTime(float) override {}
  // The particle system editor is a developer tool of its own; none opens here.
  bool IsEditing() const override { return false; }
  void ToggleEditor() override {}
  void Restart() override {}
  void Stop() override {}
  void Start() override {}
  void Unload() override {}
  void Rewind() override {}
  bool HitTest(const math::Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return "P2DVFX"; }
  // Into another 2-D effect: a copy of the system and the emitter's timing and box.
  void Clone(VFXEntry* into) override;

  part2d::Part2D* GetSystem() const { return m_System.get(); }
  part2d::Part2DEmitter* GetEmitter() const { return m_Emitter.get(); }

 private:
  void MakeEmitter();

  std::unique_ptr<part2d::Part2D> m_System;
  std::unique_ptr<part2d::Part2DEmitter> m_Emitter;
};

}  // namespace cutscene
