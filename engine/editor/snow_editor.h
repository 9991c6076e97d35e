#pragma once
// The snow entry's editor: a layer brush (1) edits the flake layers through
// a small code-built panel and keys, a wind brush (2) sets the wind's
// direction and force from the pointer and, with the left button held, its
// random angle.

#include <cstdint>
#include <string>

#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/bgp_editor.h"
#include "engine/editor/video_editor.h"
#include "engine/math/vector.h"

namespace ui {
class UICheckBox;
class UISlider;
}  // namespace ui

namespace vfx {
class VFXSnow;
class VFXSnowPart;
}  // namespace vfx

namespace cutscene {

class VFXSnowLayer;

class VFXSnowEditor : private EntryGameHolder, public editor::EditorPlugin {
 public:
  static constexpr const char* kHelp = "1:Edit snow layers\n2:Edit wind";

  VFXSnowEditor(int32_t owner, VFXSnowLayer* entry);

  VFXSnowLayer* GetEntry() const { return m_Entry; }
  // The entry's snow, null without one.
  vfx::VFXSnow* GetSnow() const;

 private:
  VFXSnowLayer* m_Entry;
};

class SnowEditorBrushBase : public editor::EditorBrush {
 public:
  explicit SnowEditorBrushBase(editor::EditorMain* owner) : EditorBrush(owner) {}

  vfx::VFXSnow* GetSnow() const;
};

// Cells of 150 by 20 pixels on a dark panel in the tiny font; spans as the parallax editor's panels.
class SnowBrushPanel : public background::BGPEditorPanel {
 public:
  math::Vec2 GetCellSize() override;
  std::string GetPanelImage() override { return "framework/dark.png"; }
  std::string GetFontName() override { return "tinyfont"; }
  std::string GetPanelName() override { return "_SnowEditLayerBrush"; }
};

class SnowEditLayerBrush : public SnowEditorBrushBase {
 public:
  static constexpr const char* kPanelName = "_SnowEditLayerBrush";
  static constexpr const char* kHelp =
      "Editing snow layers\nN: New particle layer\nDEL: Delete particle layer\nUP/DOWN: Change current layer\n"
      "T: Set Texture\n";
  static constexpr float kRangeMin = 0.3f;
  static constexpr float kRangeSpan = 0.7f;

  explicit SnowEditLayerBrush(editor::EditorMain* owner);
  ~SnowEditLayerBrush() override;

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& name) override;
  void Refresh();

  vfx::VFXSnowPart* GetLayer() const { return m_Layer; }
  int32_t GetIndex() const { return m_Index; }
  SnowBrushPanel* GetPanel() const { return m_Panel; }

  std::string m_Texture = "spr_snow_001";

 private:
  // The layer at the index, looked up again: a reload replaces the layers.
  vfx::VFXSnowPart* ResolveLayer();
  void OnPreInit(int32_t event, ui::UIWidget* widget);
  void OnSpeed(int32_t event, ui::UIWidget* widget);
  void OnCount(int32_t event, ui::UIWidget* widget);
  void OnRange(int32_t event, ui::UIWidget* widget);

  SnowBrushPanel* m_Panel = nullptr;
  ui::UIWidget* m_LayerCount = nullptr;
  ui::UICheckBox* m_PreInit = nullptr;
  ui::UISlider* m_Speed = nullptr;
  ui::UIWidget* m_Count = nullptr;
  ui::UISlider* m_RangeMin = nullptr;
  ui::UISlider* m_RangeMax = nullptr;
  ui::UIWidget* m_TextureLabel = nullptr;
  vfx::VFXSnowPart* m_Layer = nullptr;
  int32_t m_Index = 0;
};

class SnowEditWindBrush : public SnowEditorBrushBase {
 public:
  static constexpr const char* kHelp =
      "Editing wind for the entire system\nMove the mouse to change the wind angle. Distance of arrow is force\n"
      "LMB and move to set the random aspect of the wind\n";

  explicit SnowEditWindBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  // Repeated while the left button is held: the next render sets the random angle.
  void OnLeftPress() override { m_LeftHeld = true; }
  bool PaintsWhileHeld() const override { return true; }

  math::Vec2 m_Wind{0.0f, 0.0f};
  math::Vec2 m_LastPointer{0.0f, 0.0f};
  float m_Angle = 0.0f;

 private:
  bool m_LeftHeld = false;
};

// Makes the snow entries open this editor.
void InstallSnowEditor();

}  // namespace cutscene
