#pragma once
// The particle cutscene entry ("PartCutscene"): particle groups, each moved and
// changed by its own timeline, all placed around one origin. Its file holds
// the global table ParticleCutscene with Settings and Particles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/part_cutscene_group.h"
#include "engine/cutscene/vfx_entry.h"

namespace editor {
class EditorMain;
}

namespace cutscene {

// What a particle cutscene tells its editor, which lives above this module.
class ParticleEditorLink {
 public:
  virtual ~ParticleEditorLink() = default;
  // The groups are about to be deleted: the editor lets go of them.
  virtual void OnGroupsCleared() = 0;
  // A file was loaded: the editor shows the new groups.
  virtual void OnGroupsLoaded() = 0;
  virtual void MoveToFrame(int32_t frame) = 0;
};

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
  void OnMouseMove(const math::Vec2& position) override;
  void OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnMousePress(int32_t button, const math::Vec2& position) override;
  void OnMouseDrag(const math::Vec2& position, const math::Vec2& previous) override;
  void OnMouseWheel(const math::Vec2& position, float delta) override;
  // L toggles looping, P pausing, R goes back to the start; with the editor open every key is its.
  void OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t key) override;
  void SetTime(float seconds) override;
  bool IsEditing() const override { return m_Editor != nullptr; }
  // Opens the editor on the current frame, or closes it and goes back to the start.
  void ToggleEditor() override;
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
  void DeleteGroup(ParticleCutsceneGroup* group);
  // The first group in list order whose emitter holds the point.
  ParticleCutsceneGroup* GroupAt(const math::Vec2& point) const;
  static float FrameTime();

  // The editor, installed by the developer build.
  using EditorFactory = editor::EditorMain* (*)(ParticleSystem* system);
  static void SetEditorFactory(EditorFactory factory) { s_EditorFactory = factory; }
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }
  const std::vector<ParticleCutsceneGroup*>& GetGroups() const { return m_Groups; }
  // What a 2-float key read from the file was multiplied by (native size over
  // render size when the file loaded); saving divides by it again.
  const math::Vec2& GetKeyScale() const { return m_KeyScale; }

  math::Vec2 m_Origin{0.5f, 0.5f};

 private:
  void DeleteGroups();
  ParticleEditorLink* EditorLink() const;
  void CloseEditor();

  static EditorFactory s_EditorFactory;
  std::unique_ptr<editor::EditorMain> m_Editor;

  std::vector<ParticleCutsceneGroup*> m_Groups;  // owned
  math::Vec2 m_KeyScale{1.0f, 1.0f};
  NativeSize m_KeyNativeSize;  // the size 2-float keys are written for
};

}  // namespace cutscene
