#pragma once
// The editor of a particle cutscene while the game runs: every group's tracks
// are one row of the timeline view; groups are made (N), picked and deleted
// on the canvas, and shaped by six brushes keyed at the timeline's current
// frame: the emitter, initial velocity, gravity and recorded path brushes
// (part_cutscene_brush.h), colour keys (5) and the track filter (F).

#include <cstdint>
#include <string>

#include "engine/cutscene/part_cutscene.h"
#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/editor/cutscene_timeline_editor.h"
#include "engine/editor/video_editor.h"
#include "engine/ui/ui_widget.h"

namespace cutscene {

class ParticleEditor : private EntryGameHolder, public editor::EditorPlugin, public ParticleEditorLink {
 public:
  static constexpr const char* kHelp =
      "PARTICLE CUTSCENE EDITOR\n\t\t\t\t\t\nN : New Group\n1 : Edit source emitter\n2 : Edit initial velocity\n"
      "3 : Edit gravity\n4 : Auto position tool\n5 : Color key\nF : Filter timelines visibility \n";
  static constexpr const char* kDeleteQuestion = "Delete Particle Group?";

  ParticleEditor(int32_t owner, ParticleSystem* system);
  ~ParticleEditor() override;

  void Tick(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  bool OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t key) override;
  void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
  void OnMouseHeld(int32_t button, const math::Vec2& position) override;
  void OnMousePress(int32_t button, const math::Vec2& position) override;
  bool OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnMouseWheel(int32_t steps, const math::Vec2& position) override;
  void Activate() override;
  void OnClose() override;
  virtual void Reset();

  void OnGroupsCleared() override { Reset(); }
  void OnGroupsLoaded() override { BindSystem(m_System); }
  void MoveToFrame(int32_t frame) override { m_Timeline.SetFrame(frame); }

  void BindSystem(ParticleSystem* system);
  void NewGroup();

  ParticleSystem* GetSystem() const { return m_System; }
  ParticleCutsceneGroup* GetCurrentGroup() const { return m_Current; }
  CutsceneTimelineEditor& GetTimeline() { return m_Timeline; }
  int32_t GetFrame() const { return m_Timeline.GetFrame(); }

  // The number the next new group's name takes; shared by every editor of the run.
  static int32_t s_GroupCounter;

 private:
  static void FrameChanged(int32_t frame, void* self);
  void DeleteCurrent(int32_t event, ui::UIWidget* widget);
  void KeepCurrent(int32_t event, ui::UIWidget* widget);

  ParticleSystem* m_System = nullptr;
  ParticleCutsceneGroup* m_Current = nullptr;
  CutsceneTimelineEditor m_Timeline;
  std::string m_HelpCopy;
  // The delete question is open; its answers call back into this editor.
  bool m_Asking = false;
};

// 5: the colour keys of the group.
class ParticleColorBrush : public editor::ColorPickerBrush {
 public:
  static constexpr const char* kHelp =
      "LMB: Click on the wheel / color to select colors\n1:\tKey Start\n2:\tKey Mid\n3:\tKey End\n";

  explicit ParticleColorBrush(editor::EditorMain* owner);

  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;
  bool OnKey(int32_t key) override;

  ParticleCutsceneGroup* m_Group = nullptr;
  math::Vec4 m_Colour{0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t m_ColourARGB = 0;
};

// Makes the particle cutscenes open this editor.
void InstallParticleCutsceneEditor();

}  // namespace cutscene
