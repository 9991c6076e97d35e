/*
 * Keeps the floor tile grid and the engine's block grid in step through loading, ticking, drawing
 * and resizing. On load the tiles come first, the board then takes its size from them, and blocks
 * are queued last. The border name is saved and loaded beside the tiles in the CustomData table.
 * The board constructed last is held in a static pointer, which its destructor clears.
 */
#include "demos/bms/kl3_well.h"

#include <algorithm>

#include "demos/bms/kl3_game_constants.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_well_sfx.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_scroll.h"
#include "engine/wx/wx_vfx.h"

KL3Well::KL3Well() {
  s_Current = this;
  m_Tiles.m_Board = this;
}

KL3Well::~KL3Well() {
  // A newer board may already have taken the pointer: if B is built before A is destroyed, A must
  // leave it on B.
  if (s_Current == this) s_Current = nullptr;
}

bool KL3Well::Clear() {
  m_Tiles.Create(m_Tiles.m_Width, m_Tiles.m_Height, false);
  return WXWell::Clear();
}

bool KL3Well::IsCellEmpty(int32_t x, int32_t y) const {
  if (GetBlock(x, y) != nullptr) return false;
  const KL3Tile* tile = m_Tiles.GetTile(x, y);
  // A cell without a tile counts as empty here, while a hole does not, even with no block in it.
  return tile == nullptr || !tile->IsHole();
}

void KL3Well::Resize(int32_t width, int32_t height) {
  WXWell::Resize(width, height);
  m_Tiles.Resize(width, height);
}

void KL3Well::Tick(float dt) {
  WXWell::Tick(dt);
  m_Tiles.Tick(dt);
}

void KL3Well::RenderUnderBlocks(const math::Vec2& camera, float zoom) { m_Tiles.RenderUnderBlocks(camera, zoom); }

void KL3Well::RenderOverBlocks(const math::Vec2& camera, float zoom) { m_Tiles.RenderOverBlocks(camera, zoom); }

void KL3Well::SaveCustomData(script::WriteLua& writer) {
  m_Tiles.Save(writer);
  writer.BeginTable("CustomData");
  writer.WriteString("BaseBorder", m_BorderName);
  writer.EndTable(true);
}

void KL3Well::CreateFromTiles() { CreateEmpty(m_Tiles.m_Width, m_Tiles.m_Height, 0, m_Tiles.m_CellSize); }

void KL3Well::LoadTileData(const LuaPlus::LuaObject& table) {
  using namespace script::ScriptHelper;
  const LuaPlus::LuaObject tiles = GetTableObject(table, "TileData");
  if (tiles.IsBound() && tiles.IsTable()) m_Tiles.Load(tiles);
  CreateFromTiles();
  const LuaPlus::LuaObject custom = GetTableObject(table, "CustomData");
  if (custom.IsBound() && custom.IsTable()) m_BorderName = GetTableString(custom, "BaseBorder", m_BorderName);
}

void KL3Well::LoadCustomData(LuaPlus::LuaState* state) {
  using namespace script::ScriptHelper;
  const LuaPlus::LuaObject custom = GetGlobalTable(state, "CustomData");
  // Unlike in LoadTileData, a CustomData table without BaseBorder clears the name instead of
  // keeping it.
  if (custom.IsBound() && custom.IsTable()) m_BorderName = GetTableString(custom, "BaseBorder", "");
  const LuaPlus::LuaObject tiles = GetGlobalTable(state, "TileData");
  if (tiles.IsBound() && tiles.IsTable()) m_Tiles.Load(tiles);
  // Sizes the board before any block is queued into it.
  CreateFromTiles();
  ForEachEntryTable(GetGlobalTable(state, "Blocks"), [this](const LuaPlus::LuaObject& entry) {
    wx::WXBlock* block = wx::WXBlock::CreateFromData(GetTableString(entry, "Type", "normal"), this);
    // A type that yields no block skips only its own entry.
    if (block == nullptr) return;
    block->Load(entry);
    // Color, Width and Height are in these files too; the block data decides them.
    QueuePlacement(block, GetTableInt(entry, "X", 0), GetTableInt(entry, "Y", 0), -1.0f);
  });
}

void KL3Well::CreateScroll() {
  delete m_Scroll;
  auto* scroll = new wx::WXScroll(this);
  scroll->SetZoomRange(KL3Utils::GetConstant(&KL3GameConstants::MIN_SCALE),
                       KL3Utils::GetConstant(&KL3GameConstants::MAX_SCALE));
  m_Scroll = scroll;
}

wx::WXSFX* KL3Well::CreateSFX() {
  auto* sfx = new wx::WXSFX(this);
  sfx->m_RepeatInterval = kSoundRepeatInterval;
  sfx->m_PlayAnywhere = false;
  return sfx;
}

wx::WXVFX* KL3Well::CreateVFX() { return new KL3WellSFX(this); }

KL3WellSFX* KL3Well::GetWellSFX() const { return dynamic_cast<KL3WellSFX*>(m_VFX); }

bool KL3Well::IsSpawnCell(int32_t x, int32_t y) const {
  // Without the range check, (8, 1) on a board 8 wide would give index 16, which is the cell (0,
  // 2).
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return false;
  return std::find(m_SpawnCells.begin(), m_SpawnCells.end(), x + y * m_Width) != m_SpawnCells.end();
}
