#pragma once
// The game's level editor: the board editor with the brushes of the game's
// cells added: tile layers (raise and lower, or set a layer), webs, ice and
// ooze over round tile areas, water pools between two corners, board videos,
// critters from the walker records that may be added, and the choice of the
// board's border.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/editor/wx_editor.h"
#include "engine/ui/ui_sprite.h"

class KL3Tile;
class KL3VisVideo;
class KL3Well;
namespace wx {
class WXVisBase;
}

class KL3WellEditor : public wx::WXEditor {
 public:
  static constexpr const char* kHelp =
      "[1]: Place Token\n[2]: Tile brush\n[3]: Set layer brush\n[4]: place web brush\n[5]: place water brush\n[6]: "
      "place video brush\n[7]: place ice brush\n[8]: place ooze brush\n[9]: place critter brush\n[E]: Create "
      "sub-wx\n[W]: Select the border you want to use\n[F9]: Save tac map \n[F10]:Load tac map \nA/Z : add/remove a "
      "row (CTRL +/- 10)\nS/X : add/remove a column (CTRL +/- 10)";
  static constexpr const char* kBordersFile = "infos/borders.lua";

  explicit KL3WellEditor(KL3Well* well);
  ~KL3WellEditor() override = default;

  KL3Well* GetBoard() const;
};

class KL3WellEditorBrush : public wx::WXEditorBrush {
 public:
  using WXEditorBrush::WXEditorBrush;
  bool UsesPointerCamera() const override { return true; }
  KL3Well* GetBoard() const;
  // Cell under the pointer on the board; false off the board's tiles.
  bool CursorCell(int32_t* x, int32_t* y) const;
};

// A round set of tiles around the one under the pointer, rebuilt at every render.
class KL3TileSetBrush : public KL3WellEditorBrush {
 public:
  static constexpr int32_t kMaxRadius = 8;

  using KL3WellEditorBrush::KL3WellEditorBrush;
  void Render(const math::Vec2& origin, float scale) override;
  bool OnKey(int32_t key) override;
  bool PaintsWhileHeld() const override { return true; }

  void CollectTiles();
  // Each tile's cell from its corner to the next, on the screen.
  void DrawOverTiles(ui::UISprite& sprite, const math::Vec2& origin, float scale);

  int32_t m_Radius = 1;
  std::vector<KL3Tile*> m_Tiles;
};

// Webs, ice or ooze on every tile of the set.
class KL3CoverBrush : public KL3TileSetBrush {
 public:
  enum class Cover { Web, Ice, Ooze };
  KL3CoverBrush(editor::EditorMain* owner, Cover cover);
  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  bool OnRightClick(const math::Vec2& position) override;

  void Apply(bool on);

  Cover m_Cover;
  ui::UISprite m_Preview;
};

class KL3TileBrush : public KL3TileSetBrush {
 public:
  static constexpr int32_t kMaxLayer = 5;

  KL3TileBrush(editor::EditorMain* owner, bool layerMode);
  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;
  bool PaintsWhileHeld() const override { return m_LayerMode; }

  void RefreshBorders();

  bool m_LayerMode;
  int32_t m_Layer = 1;
  ui::UISprite m_Preview;
};

class KL3WaterBrush : public KL3WellEditorBrush {
 public:
  explicit KL3WaterBrush(editor::EditorMain* owner);
  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& entry) override;

  int32_t m_Color = 2;
  int32_t m_StartX = 0;
  int32_t m_StartY = 0;
  bool m_AwaitingStart = true;
};

// A brush that places board objects from a preview it owns: a click hands
// the preview to the board and readies a fresh one for the same entry.
class KL3PreviewBrush : public KL3WellEditorBrush {
 public:
  KL3PreviewBrush(editor::EditorMain* owner, const std::string& kind);
  ~KL3PreviewBrush() override;
  void Tick(float dt) override;

  // The preview goes to the cell under the pointer (when there is one).
  void MovePreviewToCursor();
  // The preview joins the board's objects at the pointer's cell; the next
  // one is made and OnSelect gives it the same entry.
  void PlacePreview();
  // The next preview before OnSelect sees it; null leaves making it to OnSelect.
  virtual wx::WXVisBase* NewPreview() { return nullptr; }
  // The first board object the test accepts leaves the board at its next tick.
  bool RemoveFirstObject(const std::function<bool(const wx::WXVisBase&)>& accept);

  uint32_t m_KindHash;
  std::string m_Kind;
  wx::WXVisBase* m_Preview = nullptr;
  std::string m_DataName;
};

// Places board objects of one kind ("critter": the walker records that may be added).
class KL3ObjBrush : public KL3PreviewBrush {
 public:
  KL3ObjBrush(editor::EditorMain* owner, const std::string& kind);
  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& entry) override;

  void OpenList();
  bool IsCritter() const;
};

// Places board videos of the cutscenes, packed or loose; Ctrl with a pointer move scales the preview.
class KL3VideoBrush : public KL3PreviewBrush {
 public:
  static constexpr const char* kHelp =
      "LMB: Place Video\nRMB: Delete Video\nCTRL + Move : Scale\nEnter: Select video data\n";
  static constexpr const char* kVideoFolder = "cutscenes";
  static constexpr const char* kVideoExtension = "lua";
  // Small enough to shrink a video a lot, never through zero to a mirrored one.
  static constexpr float kMinScale = 0.05f;

  explicit KL3VideoBrush(editor::EditorMain* owner);
  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& entry) override;

  wx::WXVisBase* NewPreview() override;

  void OpenList();
  KL3VisVideo* GetVideoPreview() const;
  // The base name of every cutscene the file system finds, archives first in
  // their search order, then the disk; a name met again (case ignored) is the
  // same file to the loader and is left out.
  static std::vector<std::string> ListVideos();

  math::Vec2 m_LastCursor{0.0f, 0.0f};
};

class KL3SetBorder : public KL3WellEditorBrush {
 public:
  explicit KL3SetBorder(editor::EditorMain* owner);
  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void OnSelect(const std::string& entry) override;

  // The closed-piece sprite of every border the file names; false when it cannot be run.
  static bool ReadBorderSprites(const std::string& file, std::vector<std::string>& out);
  // "wall1_closed" -> "wall1"; a leading "_" is kept.
  static std::string BorderFromSprite(const std::string& entry);
};
