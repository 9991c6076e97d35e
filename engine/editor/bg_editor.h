#pragma once
// The background scene's editor: tiles, decals, particle systems, figures,
// soft bodies, vector animations, drops, paths, waypoints and sort layers of
// one scene, each edited by a brush chosen by key; F7 cuts a rectangle of the
// scene out into a prefab file. A right click without a brush deletes the
// element under the pointer, else the waypoint, else the path there.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_main.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

namespace background {

class BGElement;
class BGScene;

class BGEditor : public editor::EditorMain {
 public:
  static constexpr const char* kHelp =
      "Editor Help [H]:\t\t\t\t\t\t\n(1) : Edit Decals\t\t\t\t\t\t\n(2) : Edit Background Tiles\t\t\t\n"
      "(3) : Edit Particles\t\t\t\t\t\n(4) : Edit BG animations\t\t\t\t\n(5) : Edit spline\t\t\t\t\t\t\n"
      "(6) : Edit Softbody Objects\t\t\t\n(7) : Edit Drops Objects\t\t\t\t\n(8) : Edit VAnim Objects\t\t\t\t\n"
      "(W) : Edit Waypoint\t\t\t\t\t\n(L) : Edit Layers\t\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n"
      "(H) : Toggle Help text off\t\t\t\t\n(G) : Toggle Snap To Grid on/off\t\t\n"
      "(D) : Toggle Debug Draw on/off\t\t\t\n(F7) : Store prefab\t\t\t\t\t\n(F8) : Load Background\t\t\t\t\t\n"
      "(F9) : Save\t\t\t\t\t\t\t\n(F10) : Load\t\t\t\t\t\t\t\n";
  static constexpr float kGridPixels = 32.0f;

  explicit BGEditor(BGScene* scene);
  // Shows the user interface again, whatever U left it at.
  ~BGEditor() override;

  // Left and Right then turn the brush by a quarter turn, whoever took the key.
  bool OnKeyDown(int32_t key) override;
  void Activate() override {}
  // The scene gains the spline as its next path.
  void AddSpline(math::SplineCache2D* spline) override;
  // Without a brush: the element under the click, else the waypoint, else the path.
  bool OnRightClick(const math::Vec2& position) override;

  BGScene* GetScene() const { return m_Scene; }
  // The editor open now; null without one.
  static BGEditor* GetCurrent() { return s_Current; }
  // Where the scene and prefab dialogs start.
  static const std::string& GetDialogFolder() { return s_DialogFolder; }
  static void SetDialogFolder(const std::string& folder) { s_DialogFolder = folder; }

 private:
  BGScene* m_Scene;

  static BGEditor* s_Current;
  static std::string s_DialogFolder;
};

// The base of the editor's own brushes: the scene they edit.
class BGEditorBrush : public editor::EditorBrush {
 public:
  explicit BGEditorBrush(editor::EditorMain* owner);

 protected:
  BGScene* m_Scene = nullptr;
};

// W: a click adds a waypoint with the lowest free number, a right click
// removes the one under the pointer and is always taken.
class WayPointBrush : public BGEditorBrush {
 public:
  explicit WayPointBrush(editor::EditorMain* owner) : BGEditorBrush(owner) {}

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  bool OnRightClick(const math::Vec2& position) override;
};

// F7: the first click fixes a corner, each later one asks for a file and
// writes the rectangle's elements there as a scene.
class PrefabSaveBrush : public BGEditorBrush {
 public:
  explicit PrefabSaveBrush(editor::EditorMain* owner) : BGEditorBrush(owner) {}

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  void SavePrefab(const std::string& path);
  bool OnRightClick(const math::Vec2& /*position*/) override { return true; }

  math::Vec2 m_First{0.0f, 0.0f};
  math::Vec2 m_Second{0.0f, 0.0f};
  bool m_CornerFixed = false;
};

// 2: paints the tile grid with the picked image (one cell, a column, a row
// or all of it, Ctrl switching), turns it by quarter turns; M switches to
// resizing the grid with Ctrl or Shift and the arrows.
class BackgroundBrush : public BGEditorBrush {
 public:
  static constexpr const char* kPlacementHelp = "Toggle [CTRL] to change placement mode. Currently ";
  static constexpr const char* kModeNames[4] = {" SINGLE TILE", " ENTIRE COLUMN", " ENTIRE ROW", " ALL TILES"};
  static constexpr const char* kResizeHelp =
      "[CTRL+Arrow Key] to expand background,\n[SHIFT+Arrow Key] to shrink background";

  explicit BackgroundBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  void OnSelect(const std::string& name) override;
  void OnLeftClick() override;
  bool OnRightClick(const math::Vec2& position) override;
  void OnCtrlKey() override;
  void OnHorizontalStep(float steps) override;
  bool OnKey(int32_t key) override;

  ui::UISprite m_Preview;
  int32_t m_Rotation = 0;
  int32_t m_Mode = 3;  // the first Ctrl makes it single tile
  bool m_Placing = true;

 private:
  // The cell under the pointer; false when it is outside the grid.
  bool CellAtCursor(int32_t* column, int32_t* row) const;
};

// L: picks an element under the pointer (the wheel or Left and Right step
// through the ones there) and moves it up or down the sort layers.
class LayerBrush : public BGEditorBrush {
 public:
  static constexpr const char* kHelp =
      "[UP/DOWN]: increase/decrease layer by 1 (+ALT by 10)\nMouse scroll + mouse click: select an element\n";

  explicit LayerBrush(editor::EditorMain* owner);

  void Tick(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  void OnHorizontalStep(float steps) override;
  bool OnKey(int32_t key) override;

  BGElement* m_Selected = nullptr;
  std::vector<BGElement*> m_Candidates;
  int32_t m_Index = 0;
};

// Makes the background scenes open this editor; its dialogs start in the folder.
void InstallBackgroundEditor(const std::string& dialogFolder);

}  // namespace background
