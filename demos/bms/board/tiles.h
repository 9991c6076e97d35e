#pragma once
// The floor tiles under a board's blocks: holes, cleared floor and floor with
// one to four layers, each tile maybe under web, ice or ooze. The grid reads
// and writes the level file's TileData, carries out the changes the board's
// pieces ask for, grows ooze, queues the tile sounds, keeps the floor glow on
// walkable floor and draws it all from the tile sheets.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/sound_queue.h"
#include "demos/bms/board/tile_glow.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/ui/ui_sprite.h"

class KL3Tiles;
class KL3Well;
namespace script {
class WriteLua;
}

struct eTileSound {
  enum Val : int32_t { None = 0, WebRemoved = 1, IceRemoved = 2, OozeRemoved = 3, OozeAdded = 4, Count = 5 };
};

// What a tile is tested as free for.
struct eTileAccess {
  enum Val : int32_t { Walkable = 0, Layered = 1, AnyFloor = 2, AnyFloorIgnoringCover = 3 };
};

class KL3TileEffect {
 public:
  static constexpr int32_t kNoSlot = 11;

  // False once a one-shot effect's animation has ended, and without an image.
  bool Tick(float dt);

  ui::UISprite m_Sprite;
  uint32_t m_Colour = 0xFFFFFFFFu;
  int32_t m_Slot = kNoSlot;
  bool m_OneShot = false;
  float m_Scale = 1.0f;
  float m_FixedTime = 0.0f;
  bool m_Animated = true;
  uint8_t m_Pass = 0;  // 0 over the blocks, 1 under them
  bool m_Active = true;
};

class KL3Tile {
 public:
  static constexpr int32_t kEffectSlots = 11;
  static constexpr int32_t kBubblingSlot = 0;
  static constexpr int32_t kShadowSlot = 9;
  static constexpr int16_t kMaxLayer = 4;

  KL3Tile();

  bool IsHole() const { return m_Layer == -1; }
  bool HasFloor() const { return !IsHole(); }
  bool HasNoFloor() const { return m_Layer < 0; }
  bool IsCleared() const { return m_Layer == 0; }
  bool HasLayers() const { return m_Layer > 0; }
  bool HasWeb() const { return m_HasWeb; }
  bool HasOoze() const { return m_HasOoze; }
  bool HasIce() const { return m_HasIce; }
  bool IsFree(int32_t kind) const;

  void SetLayer(int32_t layer, bool withEffect);
  void RemoveLayer();
  void AddLayer();
  void MakeHole() { SetLayer(-1, false); }
  void SetWeb(bool on);
  void SetIce(bool on);
  void SetOoze(bool on);
  void CopyFrom(const KL3Tile* other, bool withPosition);
  void Reset();

  void ShowShadow(uint32_t colour, float time);
  void HideShadow() { HideEffect(kShadowSlot); }
  void ShowEffect(int32_t slot);
  void HideEffect(int32_t slot);
  bool IsEffectActive(int32_t slot) const;
  bool IsLayerChangePlaying() const;
  KL3TileEffect* GetEffect(int32_t slot) const;
  void TickEffects(float dt);
  void RenderEffects(uint8_t pass);

  int32_t m_X = 0;
  int32_t m_Y = 0;
  int8_t m_SubType;
  int16_t m_Layer = 0;
  KL3Tiles* m_Owner = nullptr;
  bool m_HasWeb = false;
  bool m_HasOoze = false;
  bool m_HasIce = false;
  std::array<std::unique_ptr<KL3TileEffect>, kEffectSlots> m_Effects;
};

class KL3TileSheet {
 public:
  static constexpr int32_t kPieceColumns = 5;
  static constexpr float kSquarePixels = 72.0f;

  void Load(const std::string& file, uint32_t colour, int32_t rows);

  ui::UISprite m_Sprite;
  std::string m_File;
  uint32_t m_Colour = 0xFFFFFFFFu;
  math::Vec2 m_Inset{0.0f, 0.0f};
  int32_t m_Rows = 3;
};

class KL3Tiles {
 public:
  static constexpr int32_t kSheets = 7;
  // The longest side a board may have: the sample levels stay far below, and a
  // damaged file must not ask for more memory than a board can use.
  static constexpr int32_t kMaxSide = 256;
  static constexpr int32_t kIceSheet = 5;
  static constexpr int32_t kOozeSheet = 6;
  // Layer codes of RenderSheet and GetLayerImage for the two covers.
  static constexpr int32_t kIceCode = -1;
  static constexpr int32_t kOozeCode = -2;
  // Leaves room for one more quad in the shared 2-D array.
  static constexpr uint32_t kBatchVertices = 19988;

  KL3Tiles();
  virtual ~KL3Tiles();
  KL3Tiles(const KL3Tiles&) = delete;
  KL3Tiles& operator=(const KL3Tiles&) = delete;

  virtual void Save(script::WriteLua& writer);
  // The same table under another name, for owners that nest a grid.
  void SaveTable(script::WriteLua& writer, const char* name) const;
  // False, with a bad-data line naming the source and the size, for a grid
  // whose Width or Height is not a whole number from 1 to kMaxSide; the grid
  // is then empty. A tile list of the wrong length leaves the default tiles.
  virtual bool Load(const LuaPlus::LuaObject& table, const std::string& source = std::string());

  KL3Tile* GetTile(int32_t x, int32_t y);
  const KL3Tile* GetTile(int32_t x, int32_t y) const;
  KL3Tile* GetTileAtPos(const math::Vec2& position);
  math::Vec2 GetCellPosition(int32_t x, int32_t y) const;
  void Create(int32_t width, int32_t height, bool fill);
  void Resize(int32_t width, int32_t height);
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }

  // A name that would leave the content tree is refused and the sheets stay.
  bool SetTileSet(const std::string& name);
  void Tick(float dt);
  void RenderUnderBlocks(const math::Vec2& camera, float zoom);
  void RenderOverBlocks(const math::Vec2& camera, float zoom);
  void GetLayerImage(int32_t layer, ui::UISprite& sprite) const;

  void SpreadOoze();
  void StartGlow(int32_t x, int32_t y) { m_Glow.StartCell(x, y); }
  void OpenGlowCell(int32_t x, int32_t y) { m_Glow.SetCellOpen(x, y, true); }
  void CloseGlowCell(int32_t x, int32_t y) { m_Glow.SetCellOpen(x, y, false); }
  void QueueSound(int32_t id, bool unique);

  // Whether the sheet of that layer code draws the tile, and the piece column
  // of each of its 3 x 3 pieces (index k + 3 r); the drawing's own choices.
  bool DrawsTile(int32_t layerCode, const KL3Tile& tile) const;
  void GetPieceColumns(int32_t layerCode, int32_t x, int32_t y, int32_t columns[9]) const;
  KL3TileSheet& GetSheet(int32_t index) { return m_Sheets[static_cast<size_t>(index)]; }

  KL3Well* m_Board = nullptr;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<KL3Tile> m_Tiles;
  math::Vec2 m_CellSize;
  math::Vec2 m_Origin{0.0f, 0.0f};
  KL3TileGlow m_Glow;
  std::string m_TileSetName = "default";
  KL3SoundQueue m_Sounds;
  bool m_SoundsOn = true;
  std::array<KL3TileSheet, kSheets> m_Sheets;

 private:
  bool NeighbourPresent(int32_t layerCode, int32_t x, int32_t y) const;
  void RenderSheet(KL3TileSheet& sheet, int32_t layerCode, const math::Vec2& camera, float zoom);
  KL3CellRange VisibleTiles(const math::Vec2& camera, float zoom) const;

  std::vector<KL3Tile*> m_OozeCandidates;
  ui::UISprite m_Web;
};
