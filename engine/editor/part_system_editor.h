#pragma once
// The 2-D particle system editor, opened on a "P2DVFX" entry while the game
// runs: groups are made, picked, moved, resized and deleted around the
// system centre (1), given an image (2), velocity, sizes, gravity, lifespan
// and stretching by the node brushes (3-7, part_node_brush.h) and a colour
// ramp (0); a few flags toggle by key. Its own emitter keeps the system
// emitting, so each change shows at once. F9 writes the ".p2d" file.
//
// One editor at a time: its brushes and its scene find it through Current().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_p2d.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/base/game_base.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/part2d/part2d.h"
#include "engine/ui/ui_sprite.h"

namespace part2d {

class PartEditor;

// Routes the framework's save and load to the particle file of the current editor.
class PartScene : public editor::GameBase {
 public:
  // False without an editor; a system without groups writes nothing.
  bool SaveFile(const std::string& path) override;
  // The system reports a file it cannot read itself, and one without groups
  // is passed over quietly: the framework is told nothing failed.
  bool Load(const std::string& path) override;
  bool Clear() override { return false; }
};

// Made before the editor base, which wants the edited object at once.
struct PartSceneHolder {
  PartScene m_Scene;
};

class PartEditor : private PartSceneHolder, public editor::EditorMain, public cutscene::P2DEditorLink {
 public:
  static constexpr const char* kHelp =
      "Editor Help [H]:\t\t\t\t\t\t\n(1) : Create/delete groups\t\t\t\t\n(2) : Set Texture\t\t\t\t\t\t\n"
      "(3) : Set Initial force\t\t\t\t\n(4) : Set intial and final size\t\t\n(5) : Gravity\t\t\t\t\t\t\t\n"
      "(6) : Min/Max lifespan\t\t\t\t\t\n(7) : Stretch particle speed\t\t\t\n(0) : Color ramp\t\t\t\t\t\t\n"
      "\t\t\t\t\t\t\t\t\t\t\nTAB : Toggle continuous/burst generation \n(A) : Toggle additive blending on/off\t\n"
      "(R) : Toggle force rectangular on/off\t\n(S) : Toggle force constant size on/off\t\n"
      "(F) : Force single offset on/off\t\t\nSHIFT+F : Flip system\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n"
      "(U) : Toggle UI off\t\t\t\t\t\n(H) : Toggle Help text off\t\t\t\t\n(D) : Toggle Debug Draw on/off\t\t\t\n"
      "(F9)\t: Save\t\t\t\t\t\t\t\n(F10)  : Load\t\t\t\t\t\t\t\n";
  static constexpr float kContinuousInterval = 0.01f;
  static constexpr float kBurstInterval = 2.0f;
  // Half the handle box beyond the birth area, in pixels.
  static constexpr float kHandlePixels = 20.0f;

  // Without a system an empty one is made. The system is not deleted with the
  // editor: the entry takes it back (ReleaseSystem).
  explicit PartEditor(Part2D* system);
  ~PartEditor() override;

  void Tick(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  bool OnKeyDown(int32_t key) override;

  // A file with at least one group replaces the system (the old one is
  // deleted) and the emitter; true then. Otherwise nothing changes.
  bool LoadSystem(const std::string& path);
  // The handle of the group at the index: its centre +- (birth area + 20 pixels).
  bool GetGroupBox(int32_t index, math::Vec2* min, math::Vec2* max) const;
  // The first group in list order whose handle holds the point (edges included).
  Part2DGroup* GroupAt(const math::Vec2& point) const;
  // The system centre plus the group's offset.
  math::Vec2 GroupCentre(const Part2DGroup& group) const;

  Part2D* GetSystem() const { return m_System; }
  Part2DEmitter* GetEmitter() const { return m_Emitter.get(); }
  Part2DGroup* GetSelected() const { return m_Selected; }
  void Select(Part2DGroup* group) { m_Selected = group; }
  bool IsCentring() const { return m_Centring; }
  // The selected group's figures, formatted on each tick.
  const std::string& GetStatusText() const { return m_Status; }

  part2d::Part2D* EditedSystem() const override { return m_System; }
  part2d::Part2D* ReleaseSystem() override;
  part2d::Part2DEmitter* ReleaseEmitter() override { return m_Emitter.release(); }

  static PartEditor* Current() { return s_Current; }

 private:
  void MakeEmitter();
  void StepEmitterMode();
  void FormatStatus();

  static PartEditor* s_Current;

  Part2D* m_System = nullptr;
  std::unique_ptr<Part2DEmitter> m_Emitter;
  Part2DGroup* m_Selected = nullptr;
  bool m_Centring = false;
  std::string m_Status;
};

// The selected group of the current editor, and its system; null without either.
Part2DGroup* EditedGroup();

// 1: makes (Ctrl+click), picks, moves (Shift), resizes (Alt) and deletes
// (right click) groups; Up and Down held change the particle count.
class GroupBrush : public editor::EditorBrush {
 public:
  static constexpr const char* kHelp =
      "[LMB]:\tSelect group \n[RMB]: Delete group \n[CTRL+LMB]: Create new group\n[ALT+LMB]: Resize group\n"
      "[SHIFT+MOVE]: Move Group\n[UP/DOWN]: Increase/Decrease the number of particle\n";
  static constexpr const char* kDefaultImage = "effects/default_part.png";
  static constexpr float kCountPerSecond = 100.0f;
  static constexpr float kMinCount = 1.0f;
  static constexpr float kMaxCount = 2000.0f;

  explicit GroupBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void Tick(float dt) override;
  void OnLeftClick() override;
  bool OnRightClick(const math::Vec2& position) override;

  float m_Counter = 100.0f;
};

// 2: the sprite list of "effects/sprites.lua"; a chosen sprite becomes the group's image.
class SpriteSelectBrush : public editor::EditorBrush {
 public:
  static constexpr const char* kSpriteList = "effects/sprites.lua";

  explicit SpriteSelectBrush(editor::EditorMain* owner) : EditorBrush(owner) {}

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void OnSelect(const std::string& entry) override;
};

// 0: the group's colour ramp: picked colours replace the last key, a click on
// the swatch adds one, a right click takes the last away.
class ColorRampBrush : public editor::ColorPickerBrush {
 public:
  static constexpr const char* kHelp =
      "[LMB] Click on the wheel to select colors\n[LMB] Click on the current color to add it to the ramp\n"
      "[RMB] Remove the last color added to the ramp\n";
  static constexpr float kStripPixels[2] = {200.0f, 20.0f};
  static constexpr float kStripGapPixels = 30.0f;

  explicit ColorRampBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;
  bool OnRightClick(const math::Vec2& position) override;
  // The list becomes the group's colour keys, baked into its ramp.
  void Apply();
  // The colours of the preview strip, left to right: white for an empty list.
  std::vector<uint32_t> StripColours() const;

  std::vector<math::Vec4> m_Colours;
  ui::UISprite m_Strip;
};

// Makes the 2-D particle entries open this editor.
void InstallParticleSystemEditor();

}  // namespace part2d
