#pragma once
// The snow entry ("SnowVFX"): layers of drifting flakes under one wind, read
// from and written to the global table SnowVFX.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/vfx_entry.h"
#include "engine/vfx/vfx_snow.h"

namespace cutscene {

class VFXSnowLayer : public VFXEntry {
 public:
  VFXSnowLayer();
  ~VFXSnowLayer() override;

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
  void OnKeyDown(int32_t) override {}
  void OnKeyHeld(int32_t) override {}
  void SetTime(float) override {}
  // The snow editor is a developer tool of its own; none opens here.
  bool IsEditing() const override { return false; }
  void ToggleEditor() override {}
  void Restart() override {}
  void Stop() override {}
  void Start() override {}
  void Unload() override {}
  void Rewind() override {}
  bool HitTest(const math::Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return "SnowVFX"; }
  void Clone(VFXEntry*) override {}

  vfx::VFXSnow* GetSnow() const { return m_Snow.get(); }

 private:
  std::unique_ptr<vfx::VFXSnow> m_Snow;
};

}  // namespace cutscene
