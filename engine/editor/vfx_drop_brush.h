#pragma once
// Places drop emitters in the edited background scene: the presets of a
// collection file are offered in turn (left and right, the wheel), a live
// preview follows the pointer, and three clicks set its origin, its
// destination, then its frequency and gravity (pointer x and y; Ctrl and
// Shift multiply them by ten). The third click leaves the preview in the
// scene and starts a new one of the same preset.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/editor/base/editor_brush.h"
#include "engine/math/vector.h"

namespace background {
class BGDropFX;
class BGScene;
}  // namespace background
namespace vfx {
class VFXDrops;
}

namespace editor {

class VFXDropBrush : public EditorBrush {
 public:
  static constexpr const char* kPresetFile = "infos/vfx_drops.lua";
  static constexpr const char* kStepLabels[3] = {
      "Place Drop Origin", "Place Destination",
      "Set Parameters; [CTRL] Accelerate Frequency [SHIFT] Accelerate Gravity"};

  // The scene is the edited object when that is a background scene.
  explicit VFXDropBrush(EditorMain* owner);
  ~VFXDropBrush() override;

  // The brush factory's maker: a brush with the sample presets loaded.
  static EditorBrush* Create(EditorMain* owner);

  void LoadSet(const std::string& path);

  void Render(const math::Vec2& origin, float scale) override;
  void OnMouseMove() override;
  void OnLeftClick() override;
  // Deletes the topmost element under the point (never the preview).
  bool OnRightClick(const math::Vec2& position) override;
  // Up and Down step the layer by one, PgUp and PgDown by ten.
  void OnVerticalStep(int32_t direction) override { LayerStep(-direction); }
  bool OnKey(int32_t key) override;
  // Left, Right and the wheel step through the presets.
  void OnHorizontalStep(float steps) override;

  void LayerStep(int32_t steps);
  void Cycle(int32_t step);

  background::BGScene* GetScene() const { return m_Scene; }
  background::BGDropFX* GetPreview() const { return m_Preview; }
  size_t GetPresetCount() const { return m_Presets.size(); }
  const std::string& GetLabel() const { return m_HelpText; }

  background::BGScene* m_Scene = nullptr;
  int32_t m_Step = 0;
  math::Vec2 m_From{0.0f, 0.0f};
  math::Vec2 m_To{0.0f, 0.0f};
  float m_Frequency = 1.0f;
  float m_Gravity = 1.0f;
  float m_Layer = 1.0f;
  int32_t m_Selected = 0;

 private:
  math::Vec2 Mouse() const { return GetCursorPos(); }
  void RefreshLabel();
  void UpdatePreview();
  // Takes the preview out of the scene and deletes it.
  void DropPreview();

  std::vector<std::unique_ptr<vfx::VFXDrops>> m_Presets;
  background::BGDropFX* m_Preview = nullptr;
};

}  // namespace editor
