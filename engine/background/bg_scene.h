#pragma once
// The backdrop of a screen, the world map or a board: a grid of image tiles
// (or one image as a 1 by 1 grid), an optional full-screen background
// sprite, two sorted element lists drawn behind and in front of the owner's
// own drawing, numbered paths and waypoints, and a camera clamped to the
// scene's extent. Positions and sizes are fractions of the render size.
//
// Each frame the owner calls EdgeScroll (when it allows it), Tick, Render,
// its own drawing, then RenderFront.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/editor/base/editor_main.h"
#include "engine/editor/base/game_base.h"
#include "engine/math/spline2d.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/ui/ui_sprite.h"

namespace script {
class WriteLua;
}
namespace ui {
class SpriteRun;
}

namespace background {

class BGElement;
class BGScene;

// The render size in pixels.
math::Vec2 RenderSize();
// Per axis, what a size stored at a file's render size is multiplied by at the
// current one. A side the file does not give (0) keeps its factor 1, rather
// than flattening everything read to nothing.
math::Vec2 FileSizeFactors(int32_t origWidth, int32_t origHeight);

struct BGTile {
  ui::UISprite m_Sprite;
  std::string m_Img;
  int32_t m_X = 0;
  int32_t m_Y = 0;
  int32_t m_Rot = 0;  // quarter turns
};

struct BGPath {
  static constexpr float kSampleStep = 0.001f;
  static constexpr uint32_t kMaxPoints = 50;

  explicit BGPath(BGScene* scene) : m_Scene(scene) {}

  BGScene* m_Scene;
  math::SplineCache2D m_Spline{kSampleStep, kMaxPoints};
  int32_t m_ID = 0;
};

struct BGWaypoint {
  math::Vec2 m_Pos{0.0f, 0.0f};
  int32_t m_ID = -1;
};

class BGScene : public editor::GameBase {
 public:
  // Files are bounded to grids a screen could ever scroll through.
  static constexpr int32_t kMaxGridSide = 1024;
  static constexpr int64_t kMaxGridCells = 65536;
  static constexpr int32_t kDefaultEditorKey = 0x71;  // F2

  using ProgressCallback = void (*)(int32_t user);
  // Makes the scene's editor; registered by the editors, which live above.
  using EditorFactory = editor::EditorMain* (*)(BGScene* scene);

  BGScene();
  ~BGScene() override;
  BGScene(const BGScene&) = delete;
  BGScene& operator=(const BGScene&) = delete;

  // False when the file cannot be opened.
  bool SaveFile(const std::string& path) override;
  // False when the file is missing or does not run; the scene is then as it was.
  bool Load(const std::string& path) override;

  // Closes the editor and puts every element back in its loaded state.
  virtual void Reset();
  // The next three answer true over a blocking widget, else the editor's answer.
  virtual bool OnMouseMove(int32_t button, const math::Vec2& point);
  virtual bool OnMousePress(int32_t button, const math::Vec2& point);
  virtual bool OnMouseRelease(int32_t button, const math::Vec2& point);
  virtual void OnMouseDrag(int32_t button, const math::Vec2& point);
  virtual void OnMouseWheel(int32_t steps, const math::Vec2& point);
  // The editor key opens or closes the editor in developer builds; the key
  // then goes to an open editor, whose answer this is.
  virtual bool OnKeyDown(int32_t key);
  virtual void OnKeyHeld(int32_t key);

  // Reads a scene table; without images the grid and background image stay.
  void LoadData(const LuaPlus::LuaObject& table, bool withImages);
  // Writes the scene table's content.
  void Save(script::WriteLua& writer) const;
  void SetReadTileGeometry(bool read) { m_ReadTileGeometry = read; }

  // Deletes elements, paths and waypoints and releases the tile images; the
  // grid, its names, the background image name and the camera stay.
  void ClearContent();
  void FreeTiles();
  // False, keeping the old grid, for a size out of bounds. Cells keep the
  // old cell at (column + columnOffset, row + rowOffset).
  bool ResizeTileGrid(int32_t columns, int32_t rows, const math::Vec2& tileSize, int32_t columnOffset,
                      int32_t rowOffset);
  void SetTile(int32_t x, int32_t y, const std::string& name, int32_t rot, bool force);
  // The image as a 1 by 1 grid; a name that yields no image leaves no tiles.
  void SetBackgroundImage(const std::string& name);
  void UpdateBounds();

  // Takes ownership; keeps each list in ascending Sort order.
  void AddElement(BGElement* element);
  // Without deleting it; false when it is in neither list.
  bool RemoveElement(BGElement* element);
  bool DeleteElementAt(const math::Vec2& point);
  void ElementsAt(const math::Vec2& point, std::vector<BGElement*>* out, bool visibleOnly) const;
  BGElement* FindElement(const std::string& id) const;
  // An id of -1 takes the one after the last path ID.
  bool AddPath(const math::Spline2D& spline, int32_t id);
  BGPath* FindPathAt(const math::Vec2& point) const;
  bool DeletePathAt(const math::Vec2& point);
  // A negative id takes the lowest free one of 1..254.
  BGWaypoint* AddWaypoint(const math::Vec2& pos, int32_t id);
  // With remove set the caller owns the waypoint taken out.
  BGWaypoint* FindWaypointAt(const math::Vec2& point, bool remove);
  // The elements overlapping min..max, copied relative to max into a new
  // scene of extent max - min, owned by the caller.
  std::unique_ptr<BGScene> CopyRegion(const math::Vec2& min, const math::Vec2& max) const;

  // Reference units to render units, and back.
  static math::Vec2 ToScreenUnits(const math::Vec2& v);
  static math::Vec2 FromScreenUnits(const math::Vec2& v);
  // A size stored at the file's render size, at the current one.
  math::Vec2 FromOrigSize(const math::Vec2& v) const;
  // The position that keeps the centre when the size changes.
  static math::Vec2 FromOrigPos(const math::Vec2& pos, const math::Vec2& oldSize, const math::Vec2& newSize);

  // Camera and drawing.
  void ClampCamera(const math::Vec2& target);
  // The pointer in screen fractions; always true.
  bool EdgeScroll(const math::Vec2& pointer, float dt);
  // Inclusive; with wrap set the range may leave the grid. Empty (first
  // above last) without a usable tile size or zoom.
  void GetVisibleTileRange(int32_t* firstColumn, int32_t* firstRow, int32_t* lastColumn, int32_t* lastRow) const;
  // The grid cell a cell of the visible range stands for; null without one.
  BGTile* TileAt(int32_t column, int32_t row) const;
  void Tick(float dt);
  void Render(float zoom);
  void RenderFront(float zoom);
  void RenderOverlay(const math::Vec2& camera, float zoom);

  // Where decals queue their quads while a pass draws them; null outside one.
  ui::SpriteRun* GetSpriteRun() const { return m_SpriteRun; }
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }
  void CloseEditor();
  static void SetEditorFactory(EditorFactory factory) { s_EditorFactory = factory; }
  // Pushed down by the application: only developer builds open the editor.
  static void SetDeveloperBuild(bool developer) { s_DeveloperBuild = developer; }

  const std::vector<BGElement*>& GetBackElements() const { return m_BackElements; }
  const std::vector<BGElement*>& GetFrontElements() const { return m_FrontElements; }
  const std::vector<std::unique_ptr<BGPath>>& GetPaths() const { return m_Paths; }
  const std::vector<std::unique_ptr<BGWaypoint>>& GetWaypoints() const { return m_Waypoints; }
  int32_t GetColumns() const { return m_Columns; }
  int32_t GetRows() const { return m_Rows; }
  bool HasTiles() const { return m_Tiles != nullptr; }
  int32_t GetLastPathID() const { return m_LastPathID; }
  const std::string& GetFileName() const { return m_FileName; }

  math::Vec2 m_TileSize;
  int32_t m_OrigWidth = 0;  // the render size the loaded file was written at
  int32_t m_OrigHeight = 0;
  ui::UISprite m_BackgroundSprite;
  std::string m_BackgroundImg;
  std::string m_ImageSuffix;  // put in front of the last "." of read image names
  math::Vec2 m_Min{0.0f, 0.0f};
  math::Vec2 m_Max{1.0f, 1.0f};
  math::Vec2 m_Camera{0.0f, 0.0f};
  float m_Zoom = 1.0f;
  bool m_OpaqueTiles = true;
  bool m_ImmediateTileImages = true;
  int32_t m_EditorKey = kDefaultEditorKey;
  bool m_Wrap = false;
  bool m_FixedCamera = false;
  bool m_ReadTileGeometry = true;
  bool m_PixelSnappedTiles = false;
  bool m_ClampedTileTextures = false;
  bool m_RandomSortPhase = false;
  uint16_t m_FixedTileWidth = 0;  // pixels; 0 takes the given size
  uint16_t m_FixedTileHeight = 0;
  math::Vec2 m_TileOverlap{0.0f, 0.0f};
  ProgressCallback m_ProgressCallback = nullptr;
  int32_t m_ProgressUser = 0;

 private:
  void Progress() const {
    if (m_ProgressCallback) m_ProgressCallback(m_ProgressUser);
  }
  void EndEditorBrush();
  void DrawTiles();
  void DrawBackgroundSprite();
  void DrawElements(const std::vector<BGElement*>& list);

  int32_t m_Columns = 9;
  int32_t m_Rows = 9;
  std::unique_ptr<BGTile[]> m_Tiles;
  std::vector<BGElement*> m_BackElements;  // owned
  std::vector<BGElement*> m_FrontElements;  // owned
  std::vector<std::unique_ptr<BGPath>> m_Paths;
  std::vector<std::unique_ptr<BGWaypoint>> m_Waypoints;
  std::unique_ptr<editor::EditorMain> m_Editor;
  int32_t m_LastPathID = 0;
  std::string m_FileName;
  ui::SpriteRun* m_SpriteRun = nullptr;

  static EditorFactory s_EditorFactory;
  static bool s_DeveloperBuild;
};

}  // namespace background
