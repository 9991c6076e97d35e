#pragma once
// The brushes that shape one group of a particle cutscene with the mouse and
// key its tracks at the timeline's current frame: the emitter controller (1),
// initial velocity (2), gravity (3), the recorded path (4) and the track
// filter panel (F). Brushes that need a group and have none end at once.

#include <cstdint>
#include <string>

#include "engine/cutscene/part_cutscene.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/ui/ui_code_panel.h"

namespace cutscene {

class ParticleEditor;

// Cells of 140 by 20 pixels in the tiny font.
class BrushPanel : public ui::UICodePanel {
 public:
  std::string GetFontName() override { return "tinyfont"; }
  math::Vec2 GetCellSize() override { return FromPixels(140.0f, 20.0f); }
};

class ParticleBrush : public editor::EditorBrush {
 public:
  // Without a group given the editor's current group is edited.
  ParticleBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group);
  ~ParticleBrush() override;

  void OnLeftClick() override;

  ParticleEditor* Editor() const;
  ParticleCutsceneGroup* GetGroup() const { return m_Group; }
  BrushPanel* GetPanel() const { return m_Panel; }
  ui::UIWidget* PanelWidget(const std::string& name) const;

 protected:
  // Ends the brush when it has no group; false then.
  bool NeedGroup();
  BrushPanel* BuildPanel(const std::string& name);
  void ShowPanel();
  static bool HasTextFocus();
  // Where the group's particles start: its position plus the system's origin.
  math::Vec2 Source() const;
  // Lays a key at the timeline's current frame.
  void KeyVec2(const char* track, const math::Vec2& value);
  void KeyFloat(const char* track, float value);
  void DrawGroup(const math::Vec2& origin, float scale);

  BrushPanel* m_Panel = nullptr;
  ParticleCutsceneGroup* m_Group = nullptr;
  math::Vec2 m_LastCursor{0.0f, 0.0f};
};

class ParticleSourceBrush : public ParticleBrush {
 public:
  static constexpr const char* kHelp =
      "EMITTER CONTROLLER\nEnter to select emitter type\nCTRL : Move emitter \nShift : Scale emitter \n"
      "T : Set Sprite\n1 : Place position keyframe\n2 : Place size keyframe\n3 : Place part size keyframe\n"
      "4 : Place particle lifespan key\n5 : Place sprite key\n";
  enum class eChoice { EmitterKind, Texture };

  ParticleSourceBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group);

  void Render(const math::Vec2& origin, float scale) override;
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& entry) override;
  void OnFrameChanged(int32_t frame) override;
  void Refresh();

  int32_t GetRate() const { return m_Rate; }

 private:
  void ShowCount();
  void ApplyLifespan();
  void OnRate(int32_t event, ui::UIWidget* widget);
  void OnLifeMin(int32_t event, ui::UIWidget* widget);
  void OnLifeMax(int32_t event, ui::UIWidget* widget);
  void OnTexture(int32_t event, ui::UIWidget* widget);
  void OnSizeFrom(int32_t event, ui::UIWidget* widget);
  void OnSizeTo(int32_t event, ui::UIWidget* widget);
  void OnFlag(int32_t event, ui::UIWidget* widget);

  eChoice m_Choice = eChoice::EmitterKind;
  int32_t m_Rate = 0;
  float m_LifeMin = 0.0f;
  float m_LifeMax = 0.0f;
};

class ParticleVelocityLife : public ParticleBrush {
 public:
  static constexpr const char* kHelp =
      "Mouse mouse to place source vector\nCTRL to adjust fuzzy region\nSHIFT to adjust initial velocity region\n"
      "1       Place Initial direction keyframe\n2       Place Initial fuzzy angle keyframe\n"
      "3       Place Initial velocity keyframe\n";

  ParticleVelocityLife(editor::EditorMain* owner, ParticleCutsceneGroup* group);

  void Render(const math::Vec2& origin, float scale) override;
  bool OnKey(int32_t key) override;

  float m_Velocity = 1.0f;
  float m_Direction = 0.0f;
  float m_Spread = 30.0f;
};

class ParticleGravityBrush : public ParticleBrush {
 public:
  static constexpr const char* kHelp = "Mouse mouse to change gravity direction and force\n1       Place gravity keyframe\n";

  ParticleGravityBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group);

  void Render(const math::Vec2& origin, float scale) override;
  bool OnKey(int32_t key) override;

  float m_Angle = 0.0f;
  float m_Strength = 0.0f;
};

class ParticleAutoBrush : public ParticleBrush {
 public:
  static constexpr const char* kHelp = "LMB and move to auto-generate positional keyframes";
  // A key at most every 30th of a second.
  static constexpr double kKeyGap = 0.033333335;

  ParticleAutoBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group);

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  void OnLeftClick() override;
  bool PaintsWhileHeld() const override { return true; }

  bool IsRecording() const { return m_Recording; }

 private:
  bool m_Recording = false;
  int32_t m_LastFrame = 0;
  double m_LastTime = 0.0;
};

class ParticleVisSettingBrush : public ParticleBrush {
 public:
  static constexpr const char* kHelp = "Visualization Settings\nSPACE : End \n";

  explicit ParticleVisSettingBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}

 private:
  void OnBox(int32_t event, ui::UIWidget* widget);
};

}  // namespace cutscene
