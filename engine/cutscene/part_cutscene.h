#pragma once
// The particle cutscene entry ("PartCutscene"): particle groups, each moved and
// changed by its own timeline, all placed around one origin. Its file holds
// the global table ParticleCutscene with Settings and Particles.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cutscene/part_cutscene_group.h"
#include "engine/cutscene/vfx_entry.h"

namespace cutscene {

class ParticleSystem : public VFXEntry {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // The entry factory's creator of the kind.
  static VFXEntry* Create();

  bool Clear() override;
  void Tick(float dt, bool force) override;
  void Render(const math::Vec2& offset, float scale) override;
  void RenderEditor(const math::Vec2& offset, float scale) override;
  bool SaveState(script::WriteLua& writer) override;
  bool LoadState(LuaPlus::LuaState* state) override;
  void OnMouseMove(const math::Vec2&) override {}
  void OnMouseRelease(int32_t, const math::Vec2&) override {}
  void OnMousePress(int32_t, const math::Vec2&) override {}
  void OnMouseDrag(const math::Vec2&, const math::Vec2&) override {}
  void OnMouseWheel(const math::Vec2&, float) override {}
  // L toggles looping, P pausing, R goes back to the start.
  void OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t) override {}
  void SetTime(float seconds) override;
  // The particle editor is a developer tool of its own; none opens here.
  bool IsEditing() const override { return false; }
  void ToggleEditor() override {}
  void Restart() override {}
  void Stop() override {}
  void Start() override;
  void Unload() override {}
  void Rewind() override;
  bool HitTest(const math::Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return "PartCutscene"; }
  // Into another particle cutscene: the looping flag and a copy of every group.
  void Clone(VFXEntry* into) override;
  virtual void ApplyFrame(int32_t frame);

  // Takes the group.
  void AddGroup(ParticleCutsceneGroup* group) { m_Groups.push_back(group); }
  const std::vector<ParticleCutsceneGroup*>& GetGroups() const { return m_Groups; }
  // What a 2-float key read from the file was multiplied by (native size over
  // render size when the file loaded); saving divides by it again.
  const math::Vec2& GetKeyScale() const { return m_KeyScale; }

  math::Vec2 m_Origin{0.5f, 0.5f};

 private:
  void DeleteGroups();

  std::vector<ParticleCutsceneGroup*> m_Groups;  // owned
  math::Vec2 m_KeyScale{1.0f, 1.0f};
  NativeSize m_KeyNativeSize;  // the size 2-float keys are written for
};

}  // namespace cutscene
