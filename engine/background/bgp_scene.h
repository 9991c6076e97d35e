#pragma once
// A parallax backdrop: a stack of layers (images, vector and biped
// animations, video streams) placed at depths. A layer's depth picks, through
// the process-wide parallax configuration, how fast it follows the camera and
// how much it is scaled: far layers drift slowly, near ones fast. Layers
// behind the game plane (Distance above 0) are drawn in the back pass before
// the owner's own drawing, the rest in the front pass after it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/editor/base/editor_main.h"
#include "engine/editor/base/game_base.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}

namespace background {

class BGPLayer;
class BGPScene;

// The follow factors and size factor of one depth.
struct BGPPlane {
  float m_ScaleX = 0.0f;
  float m_ScaleY = 0.0f;
  float m_ScaleZoom = 0.0f;
  float m_Distance = 0.0f;
};

// The planes of "framework/parallax.lua" and the lists its editor offers.
// Read on first use; a missing file leaves every plane at 0.
class BGPConfig {
 public:
  static constexpr const char* kFile = "framework/parallax.lua";

  static BGPConfig& Instance();

  // Zeroed planes, then the file.
  BGPConfig();
  BGPConfig(const BGPConfig&) = delete;
  BGPConfig& operator=(const BGPConfig&) = delete;

  void Reload();

  // Far beyond the far plane takes its values, near beyond the near plane
  // its; between two planes the values run linearly. Only the three scales
  // of the answer are set.
  BGPPlane PlaneAt(float distance) const;
  math::Vec2 ProjectPosition(const math::Vec2& pos, float distance, bool apply) const;
  float ProjectScale(float distance, bool apply) const;
  math::Vec2 ProjectSize(const math::Vec2& size, float distance, bool apply) const;

  std::vector<std::string> m_SpriteSets;
  std::vector<std::string> m_ImageSets;
  BGPPlane m_FarPlane;
  BGPPlane m_GamePlane;
  BGPPlane m_NearPlane;
  // Those of the last scene render.
  math::Vec2 m_Camera{0.0f, 0.0f};
  float m_Zoom = 1.0f;
};

class BGPScene : public editor::GameBase {
 public:
  static constexpr int32_t kDefaultEditorKey = 0x73;  // F4
  // Makes the scene's editor; registered by the editors, which live above.
  using EditorFactory = editor::EditorMain* (*)(BGPScene* scene);

  BGPScene();
  ~BGPScene() override;
  BGPScene(const BGPScene&) = delete;
  BGPScene& operator=(const BGPScene&) = delete;

  // False when the file cannot be opened.
  bool SaveFile(const std::string& path) override;
  // False when the file does not run or has no "BGP" table. Adds to the
  // layers already there.
  bool Load(const std::string& path) override;
  bool Clear() override;
  std::string GetTypeName() const override { return "parallax_background"; }

  // The back pass draws the layers behind the game plane, farthest first;
  // the front pass the others.
  void Render(const math::Vec2& camera, float zoom, bool backPass);
  void RenderEditor(const math::Vec2& camera, float zoom);
  // While edited, layers stand still (ticked with 0) and are kept sorted.
  void Tick(float dt);
  // The content of the "BGP" table; true.
  bool Save(script::WriteLua& writer) const;
  // Reads Info and Layers, then sorts; true.
  bool LoadData(const LuaPlus::LuaObject& table);
  void ReloadImages();
  void RestoreImages();

  // Passed to the open editor; false (not used) without one.
  bool OnMouseMove(int32_t button, const math::Vec2& point);
  bool OnMousePress(int32_t button, const math::Vec2& point);
  bool OnMouseRelease(int32_t button, const math::Vec2& point);
  void OnMouseDrag(int32_t button, const math::Vec2& point);
  void OnMouseWheel(int32_t steps, const math::Vec2& point);
  // The editor key opens or closes the editor in developer builds; other
  // keys go to an open editor, whose answer this is.
  bool OnKeyDown(int32_t key);
  void OnKeyHeld(int32_t key);

  // Null out of range.
  BGPLayer* GetLayer(int32_t index) const;
  int32_t IndexOfLayer(const BGPLayer* layer) const;
  int32_t GetLayerCount() const { return static_cast<int32_t>(m_Layers.size()); }
  // Takes ownership; null and layers already in the list are ignored.
  void AddLayer(BGPLayer* layer);
  // Searched from the back; deleted when asked, else handed back to the
  // caller. False for null and for layers not in the list.
  bool RemoveLayer(BGPLayer* layer, bool destroy);
  // Stable, by descending Distance.
  void SortLayers();
  void SetExtent(const math::Vec2& min, const math::Vec2& max) {
    m_ExtentMin = min;
    m_ExtentMax = max;
  }

  // File units: a size or position written at the construction render size
  // (and the file's own render size) at the current one.
  static math::Vec2 ToConstructionUnits(const math::Vec2& v);
  math::Vec2 FromOrigSize(const math::Vec2& v) const;
  // Scaled about the screen centre, keeping the centre of a resized rectangle.
  math::Vec2 FromOrigPos(const math::Vec2& pos, const math::Vec2& oldSize, const math::Vec2& newSize) const;
  static const math::Vec2& GetConstructionSize() { return s_ConstructionSize; }

  editor::EditorMain* GetEditor() const { return m_Editor.get(); }
  void CloseEditor();
  // The layer the editor works on; the others are drawn dimmed while it is open.
  void SetSelectedLayer(BGPLayer* layer) { m_Selected = layer; }
  BGPLayer* GetSelectedLayer() const { return m_Selected; }
  static void SetEditorFactory(EditorFactory factory) { s_EditorFactory = factory; }
  // Pushed down by the application: only developer builds open the editor.
  static void SetDeveloperBuild(bool developer) { s_DeveloperBuild = developer; }

  const math::Vec2& GetCamera() const { return m_Camera; }
  float GetZoom() const { return m_Zoom; }
  const math::Vec2& GetExtentMin() const { return m_ExtentMin; }
  const math::Vec2& GetExtentMax() const { return m_ExtentMax; }

  int32_t m_EditorKey = kDefaultEditorKey;
  int32_t m_OrigWidth = 0;  // the render size the file was written for; 0 = not given
  int32_t m_OrigHeight = 0;

 private:
  std::vector<std::unique_ptr<BGPLayer>> m_Layers;
  std::unique_ptr<editor::EditorMain> m_Editor;
  BGPLayer* m_Selected = nullptr;
  math::Vec2 m_Camera{0.0f, 0.0f};
  float m_Zoom = 1.0f;
  math::Vec2 m_ExtentMin{0.0f, 0.0f};
  math::Vec2 m_ExtentMax{2.0f, 2.0f};

  static math::Vec2 s_ConstructionSize;
  static EditorFactory s_EditorFactory;
  static bool s_DeveloperBuild;
};

}  // namespace background
