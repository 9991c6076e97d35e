/*
 * Keeps and draws a grid of floor tiles: their layers, their covers of web, ice and ooze, and the
 * effects shown when these change. Tiles point back to the grid that made them, and SetLayer uses
 * that link to open or close the matching cell of the floor glow. Cover sounds go to the current
 * board's grid, which drops them while its m_SoundsOn is false; Create, Resize and Load switch
 * that flag off while they fill tiles. Tick advances sounds, effects and glow. RenderUnderBlocks
 * and RenderOverBlocks draw from tile sheets, picking nine pieces per tile by looking at its
 * neighbours.
 */
#include "demos/bms/board/tiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"

namespace {

// What ShowEffect copies into a new effect. m_Pass picks the render call that draws it: 1 in
// RenderUnderBlocks, 0 in RenderOverBlocks.
struct EffectSetup {
  const char* m_Sprite;
  bool m_OneShot;
  uint8_t m_Pass;
  float m_Scale;
  bool m_Animated;
};

// The position in this table is the slot number, so the order matters. Slots 1 to kMaxLayer play
// when a layer is gained, the next kMaxLayer when one is lost; SetLayer computes both from the
// layer number.
constexpr EffectSetup kEffects[KL3Tile::kEffectSlots] = {
    {"effect_bubbling", false, 0, 1.0f, true},      {"tile_turning_001", true, 1, 1.0f, true},
    {"tile_turning_002", true, 1, 1.0f, true},      {"tile_turning_003", true, 1, 1.0f, true},
    {"tile_turning_004", true, 1, 1.0f, true},      {"tile_turning_001_r", true, 1, 1.0f, true},
    {"tile_turning_002_r", true, 1, 1.0f, true},    {"tile_turning_003_r", true, 1, 1.0f, true},
    {"tile_turning_004_r", true, 1, 1.0f, true},    {"effect_overlay_shadow", false, 0, 2.0f, false},
    {"", false, 0, 1.0f, true},
};

// The tile sounds go to the running game board, whichever grid the tile is in.
void QueueOnGameBoard(int32_t id) {
  if (KL3Well* board = KL3Well::GetCurrent()) board->m_Tiles.QueueSound(id, true);
}

bool IsOozeableBlock(const wx::WXBlock* block) {
  static const uint32_t kToken = util::HashedName("Token").m_Hash;
  static const uint32_t kWild = util::HashedName("Wild").m_Hash;
  // A cell without a block lets ooze in; of the cells with a block, only those with these two base
  // types do.
  if (block == nullptr) return true;
  const uint32_t type = block->GetBaseType().m_Hash;
  return type == kToken || type == kWild;
}

}  // namespace

// ---- effects ----

bool KL3TileEffect::Tick(float dt) {
  // The result says whether the effect goes on; TickEffects hides it on false. An effect without
  // an image therefore ends on its first tick.
  if (!m_Sprite.HoldsImage()) return false;
  if (!m_Animated) {
    // A still effect is held at m_FixedTime: the time is set anew on each tick and the sprite then
    // advanced by zero.
    m_Sprite.SetAnimTime(m_FixedTime);
    m_Sprite.Tick(0.0f);
    return true;
  }
  const bool running = m_Sprite.Tick(dt);
  return m_OneShot ? running : true;
}

// ---- one tile ----

KL3Tile::KL3Tile() : m_SubType(static_cast<int8_t>(std::rand() % 3 + 1)) {}

// Answers for the current board, not for the grid the tile belongs to. With no board, or a board
// without a grid, no tile is free of any kind. A web, ooze or ice rules out each kind but
// AnyFloorIgnoringCover, and a hole rules out all of them.
bool KL3Tile::IsFree(int32_t kind) const {
  if (kind != eTileAccess::AnyFloorIgnoringCover && (m_HasWeb || m_HasOoze || m_HasIce)) return false;
  const KL3Well* board = KL3Well::GetCurrent();
  if (board == nullptr || !board->HasGrid() || IsHole()) return false;
  switch (kind) {
    case eTileAccess::Walkable:
      return m_Layer == 0;
    case eTileAccess::Layered:
      return m_Layer > 0;
    case eTileAccess::AnyFloor:
    case eTileAccess::AnyFloorIgnoringCover:
      return true;
    default:
      return false;
  }
}

void KL3Tile::SetLayer(int32_t layer, bool withEffect) {
  const int32_t old = m_Layer;
  // Must be read before m_Layer changes: the glow cell is touched only when the tile turns from
  // walkable to not walkable or back. With no current board both answers are false, and the glow
  // stays as it is.
  const bool freeBefore = IsFree(eTileAccess::Walkable);
  // Only the upper end is limited. Negative layers pass through, as a tile at -1 after Reset
  // shows.
  m_Layer = static_cast<int16_t>(std::min<int32_t>(layer, kMaxLayer));
  const bool freeAfter = IsFree(eTileAccess::Walkable);
  if (m_Owner != nullptr) {
    if (freeBefore && !freeAfter) m_Owner->CloseGlowCell(m_X, m_Y);
    if (!freeBefore && freeAfter) m_Owner->OpenGlowCell(m_X, m_Y);
  }
  if (!withEffect) return;
  // Going from layer 1 to 2 shows slot 2, the new layer. Going from 2 to 1 shows slot kMaxLayer +
  // 2, the layer that was left.
  if (m_Layer > old) {
    if (m_Layer >= 1 && m_Layer <= kMaxLayer) ShowEffect(m_Layer);
  } else if (old >= 1 && old <= kMaxLayer) {
    ShowEffect(kMaxLayer + old);
  }
}

void KL3Tile::RemoveLayer() {
  if (m_Layer >= 1) SetLayer(m_Layer - 1, true);
}

void KL3Tile::AddLayer() {
  if (m_Layer >= 1) SetLayer(m_Layer + 1, true);
}

void KL3Tile::SetWeb(bool on) {
  m_HasWeb = on;
  if (!on) QueueOnGameBoard(eTileSound::WebRemoved);
}

void KL3Tile::SetIce(bool on) {
  // Ice and ooze exclude each other: the one already there wins and the call does nothing, not
  // even a sound. A web can share a tile with either.
  if (on && m_HasOoze) return;
  m_HasIce = on;
  if (!on) QueueOnGameBoard(eTileSound::IceRemoved);
}

void KL3Tile::SetOoze(bool on) {
  if (on && m_HasIce) return;
  m_HasOoze = on;
  if (on) {
    ShowEffect(kBubblingSlot);
    QueueOnGameBoard(eTileSound::OozeAdded);
  } else {
    HideEffect(kBubblingSlot);
    QueueOnGameBoard(eTileSound::OozeRemoved);
  }
}

// Covers and running effects are not copied. The layer is set before the position, so a glow
// change reaches the cell this tile held until now.
void KL3Tile::CopyFrom(const KL3Tile* other, bool withPosition) {
  if (other == nullptr) return;
  SetLayer(other->m_Layer, false);
  if (withPosition) {
    m_X = other->m_X;
    m_Y = other->m_Y;
  }
  m_SubType = other->m_SubType;
}

void KL3Tile::Reset() {
  m_HasWeb = m_HasIce = m_HasOoze = false;
  // Written directly and not through SetLayer, so neither the glow nor an effect reacts to it.
  m_Layer = -1;
}

void KL3Tile::ShowShadow(uint32_t colour, float time) {
  // This comes first because it creates the effect when needed, which makes the pointer below
  // non-null, and because it sets m_FixedTime back to 0 on one that exists. Setting the time
  // before it would lose the value.
  ShowEffect(kShadowSlot);
  KL3TileEffect* shadow = GetEffect(kShadowSlot);
  shadow->m_Colour = colour;
  shadow->m_FixedTime = time;
}

KL3TileEffect* KL3Tile::GetEffect(int32_t slot) const {
  return slot >= 0 && slot < kEffectSlots ? m_Effects[static_cast<size_t>(slot)].get() : nullptr;
}

void KL3Tile::ShowEffect(int32_t slot) {
  if (slot < 0 || slot >= kEffectSlots) return;
  std::unique_ptr<KL3TileEffect>& effect = m_Effects[static_cast<size_t>(slot)];
  // An effect is built once per slot and kept after it ends, so showing it again does not set the
  // image anew.
  if (effect != nullptr) {
    effect->m_Active = true;
    effect->m_FixedTime = 0.0f;
    return;
  }
  const EffectSetup& setup = kEffects[slot];
  effect = std::make_unique<KL3TileEffect>();
  effect->m_Sprite.SetImage(setup.m_Sprite);
  effect->m_Colour = effect->m_Sprite.m_Colour;
  effect->m_Slot = slot;
  effect->m_OneShot = setup.m_OneShot;
  effect->m_Pass = setup.m_Pass;
  effect->m_Scale = setup.m_Scale;
  effect->m_Animated = setup.m_Animated;
}

void KL3Tile::HideEffect(int32_t slot) {
  if (KL3TileEffect* effect = GetEffect(slot)) effect->m_Active = false;
}

bool KL3Tile::IsEffectActive(int32_t slot) const {
  const KL3TileEffect* effect = GetEffect(slot);
  return effect != nullptr && effect->m_Active;
}

// Looks only at the slots for gained layers. DrawsTile uses it to hold back the new layer until
// its effect has ended.
bool KL3Tile::IsLayerChangePlaying() const {
  for (int32_t slot = 1; slot <= kMaxLayer; ++slot)
    if (IsEffectActive(slot)) return true;
  return false;
}

void KL3Tile::TickEffects(float dt) {
  for (int32_t slot = 0; slot < kEffectSlots; ++slot) {
    KL3TileEffect* effect = GetEffect(slot);
    if (effect != nullptr && effect->m_Active && !effect->Tick(dt)) HideEffect(slot);
  }
}

void KL3Tile::RenderEffects(uint8_t pass) {
  const KL3Well* board = m_Owner != nullptr ? m_Owner->m_Board : nullptr;
  if (board == nullptr) return;
  const math::Vec2 camera = board->GetScrollOffset();
  const float zoom = board->GetZoom();
  // The scroll offset is taken off in world units before zooming. The effects of a tile share this
  // one position, whatever their size.
  const math::Vec2 at = (board->GetCellPosition(m_X, m_Y) - camera) * zoom;
  for (const std::unique_ptr<KL3TileEffect>& effect : m_Effects) {
    if (effect == nullptr || !effect->m_Active || effect->m_Pass != pass) continue;
    math::Vec2 size(0.0f, 0.0f);
    effect->m_Sprite.GetSize(&size, effect->m_Scale * zoom);
    effect->m_Sprite.Setup(at, size, 0.0f, effect->m_Colour);
    effect->m_Sprite.Render();
  }
}

// ---- sheets ----

void KL3TileSheet::Load(const std::string& file, uint32_t colour, int32_t rows) {
  m_Sprite.SetImage(file);
  m_Rows = rows;
  m_Colour = colour;
  m_File = file;
  // Without a loaded image the inset and texture rectangle keep their former values.
  if (Image* image = m_Sprite.GetImage(); image != nullptr && image->m_Width > 0 && image->m_Height > 0) {
    const float w = static_cast<float>(image->m_Width);
    const float h = static_cast<float>(image->m_Height);
    // One texel in texture units; RenderSheet pulls the edges of each piece in by this much. The
    // rectangle set below spans all piece columns but only one row, so its height is also the step
    // from row to row.
    m_Inset = math::Vec2(1.0f / w, 1.0f / h);
    m_Sprite.m_TexTopLeft = math::Vec2(0.0f, 0.0f);
    m_Sprite.m_TexBottomRight =
        math::Vec2(kPieceColumns * kSquarePixels / w, kSquarePixels / h);
  }
}

// ---- the grid ----

KL3Tiles::KL3Tiles() : m_CellSize(wx::WXWell::DefaultCellSize() * 2.0f) {
  // The list is sized before names are given to its entries.
  m_Sounds.Resize(eTileSound::Count);
  m_Sounds.SetName(eTileSound::WebRemoved, "remove_block_01");
  m_Sounds.SetName(eTileSound::IceRemoved, "remove_block_02");
  m_Sounds.SetName(eTileSound::OozeRemoved, "remove_block_03");
  m_Sounds.SetName(eTileSound::OozeAdded, "grow_block_03");
  m_Web.SetImage("spiderweb");
  SetTileSet(m_TileSetName);
}

KL3Tiles::~KL3Tiles() = default;

KL3Tile* KL3Tiles::GetTile(int32_t x, int32_t y) {
  // Tiles lie row by row: in a grid 10 wide, tile (3, 2) is entry 3 + 2 * 10 = 23. Positions off
  // the grid give null, which neighbour lookups rely on.
  if (m_Tiles.empty() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
  return &m_Tiles[static_cast<size_t>(x + y * m_Width)];
}

const KL3Tile* KL3Tiles::GetTile(int32_t x, int32_t y) const { return const_cast<KL3Tiles*>(this)->GetTile(x, y); }

KL3Tile* KL3Tiles::GetTileAtPos(const math::Vec2& position) {
  const math::Vec2 offset = position - m_Origin;
  return GetTile(static_cast<int32_t>(offset.x / m_CellSize.x), static_cast<int32_t>(offset.y / m_CellSize.y));
}

math::Vec2 KL3Tiles::GetCellPosition(int32_t x, int32_t y) const {
  return math::Vec2(m_Origin.x + m_CellSize.x * static_cast<float>(x), m_Origin.y + m_CellSize.y * static_cast<float>(y));
}

// Replaces all tiles and leaves the glow grid at the new size with each cell closed. A width or
// height below 1 gives an empty grid. Pointers to earlier tiles are no longer valid afterwards.
void KL3Tiles::Create(int32_t width, int32_t height, bool fill) {
  const bool soundsOn = m_SoundsOn;
  m_SoundsOn = false;
  m_Tiles.clear();
  m_Width = width;
  m_Height = height;
  if (width > 0 && height > 0) {
    m_Tiles.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
      KL3Tile& tile = m_Tiles[i];
      // Tiles keep a plain pointer to this grid, so it must stay at its address for as long as
      // they exist.
      tile.m_Owner = this;
      tile.m_X = static_cast<int32_t>(i) % width;
      tile.m_Y = static_cast<int32_t>(i) / width;
    }
  }
  if (fill) {
    for (KL3Tile& tile : m_Tiles) {
      // With a width of 10, columns 4 to 6 get layer 1 and the others become holes; rows follow
      // the same rule.
      if (tile.m_X > 3 && tile.m_X < width - 3 && tile.m_Y > 3 && tile.m_Y < height - 3)
        tile.SetLayer(1, false);
      else
        tile.MakeHole();
    }
  }
  m_Glow.Resize(std::max(width, 0), std::max(height, 0));
  m_SoundsOn = soundsOn;
}

void KL3Tiles::Resize(int32_t width, int32_t height) {
  if ((width == m_Width && height == m_Height) || width < 1 || height < 1) return;
  const bool soundsOn = m_SoundsOn;
  m_SoundsOn = false;
  std::vector<KL3Tile> old;
  // The old tiles are moved out first because Create clears m_Tiles.
  old.swap(m_Tiles);
  const int32_t oldWidth = m_Width;
  const int32_t oldHeight = m_Height;
  Create(width, height, false);
  m_SoundsOn = false;
  // Tiles outside the area shared by both sizes stay as Reset leaves them: layer -1 and no cover.
  for (KL3Tile& tile : m_Tiles) tile.Reset();
  for (int32_t y = 0; y < std::min(oldHeight, height); ++y) {
    for (int32_t x = 0; x < std::min(oldWidth, width); ++x) {
      // The two grids need their own widths here. Widening from 10 to 12 moves tile (3, 2) from
      // entry 23 to entry 27.
      const KL3Tile& from = old[static_cast<size_t>(x + y * oldWidth)];
      KL3Tile& to = m_Tiles[static_cast<size_t>(x + y * width)];
      to.m_SubType = from.m_SubType;
      to.SetLayer(from.m_Layer, false);
      to.SetIce(from.m_HasIce);
      to.SetOoze(from.m_HasOoze);
      to.SetWeb(from.m_HasWeb);
    }
  }
  m_SoundsOn = soundsOn;
}

void KL3Tiles::Save(script::WriteLua& writer) { SaveTable(writer, "TileData"); }

void KL3Tiles::SaveTable(script::WriteLua& writer, const char* name) const {
  if (m_Tiles.empty()) return;
  writer.BeginTable(name);
  writer.WriteInt("Width", m_Width);
  writer.WriteInt("Height", m_Height);
  writer.BeginTable("Tiles");
  // Positions are not written: Load gets them back from the order of the entries, so this must
  // stay the order of m_Tiles.
  for (const KL3Tile& tile : m_Tiles) {
    writer.BeginTable(nullptr);
    writer.WriteInt("Layer", tile.m_Layer);
    writer.WriteInt("SubType", tile.m_SubType);
    writer.WriteInt("HasWeb", tile.m_HasWeb ? 1 : 0);
    writer.WriteInt("HasIce", tile.m_HasIce ? 1 : 0);
    writer.WriteInt("HasOoze", tile.m_HasOoze ? 1 : 0);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(true);
}

namespace {

// A side as the file gives it: a whole number from 1 to kMaxSide, else -1.
int32_t SideOf(const LuaPlus::LuaObject& value) {
  if (!value.IsNumber()) return -1;
  const double side = value.GetNumber();
  // The range is tested before the cast, so the cast never sees a number too large for int32_t.
  // Written as a negation, the test also catches NaN, which fails both comparisons. A side of 2.5
  // becomes 2 in the cast, differs from itself and is refused.
  if (!(side >= 1.0 && side <= KL3Tiles::kMaxSide) || side != static_cast<double>(static_cast<int32_t>(side))) {
    return -1;
  }
  return static_cast<int32_t>(side);
}

std::string SideText(const LuaPlus::LuaObject& value) {
  if (value.IsNumber()) {
    std::ostringstream text;
    text << value.GetNumber();
    return text.str();
  }
  if (value.IsString()) return std::string("'") + value.GetString() + "'";
  return value.IsNil() ? "none" : "not a number";
}

}  // namespace

// Returns false without touching the grid when table is not a table, and false with an emptied
// grid when the size is bad. A tile list of the wrong length still returns true. Each return puts
// m_SoundsOn back to its value on entry.
bool KL3Tiles::Load(const LuaPlus::LuaObject& table, const std::string& source) {
  using namespace script::ScriptHelper;
  const bool soundsOn = m_SoundsOn;
  m_SoundsOn = false;
  if (!table.IsBound() || !table.IsTable()) {
    m_SoundsOn = soundsOn;
    return false;
  }
  const LuaPlus::LuaObject widthValue = GetTableObject(table, "Width");
  const LuaPlus::LuaObject heightValue = GetTableObject(table, "Height");
  const int32_t width = SideOf(widthValue);
  const int32_t height = SideOf(heightValue);
  const std::string name = source.empty() ? std::string("a tile grid") : source;
  if (width < 0 || height < 0) {
    KL3_LOG(MSG_BADDATA, "Refusing the tile grid of ", name, ": its size ", SideText(widthValue), " x ",
            SideText(heightValue), " is not from 1 x 1 to ", kMaxSide, " x ", kMaxSide);
    Create(0, 0, false);
    m_SoundsOn = soundsOn;
    return false;
  }
  Create(width, height, false);
  m_SoundsOn = false;
  const LuaPlus::LuaObject tiles = GetTableObject(table, "Tiles");
  // Without a Tiles table every tile keeps its default.
  const bool listed = tiles.IsBound() && tiles.IsTable();
  if (!listed) {
    // Reads the field again as it stands, so a Tiles entry of the wrong type is reported while an
    // absent one passes silently.
    const LuaPlus::LuaObject raw = table.RawGetByName("Tiles");
    if (raw.IsBound() && !raw.IsNil()) ReportWrongType(table, "Tiles", raw, "table");
  }
  const int32_t count = listed ? tiles.GetN() : 0;
  // The product is taken in 64 bits so that it cannot overflow before the comparison.
  if (listed && static_cast<int64_t>(count) != static_cast<int64_t>(width) * height) {
    // The grid stands with its default tiles: the level is still playable.
    KL3_LOG(MSG_ERROR, "Invalid tileset data! ", name, " lists ", count, " tiles for its ", width, " x ", height,
            " grid");
    m_SoundsOn = soundsOn;
    return true;
  }
  bool badSubType = false;
  for (int32_t i = 1; i <= count; ++i) {
    const LuaPlus::LuaObject entry = tiles.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    // Lua lists start at 1 and m_Tiles at 0. An entry that is not a table leaves its tile at the
    // default.
    KL3Tile& tile = m_Tiles[static_cast<size_t>(i - 1)];
    // A sub-type past what the tile keeps would wrap into another picture.
    const int32_t subType = GetCheckedInt(entry, "SubType", 0);
    // The tile stores eight signed bits, so 127 is the largest value kept. The log names only the
    // first bad tile of a load, but each bad one is set to 0.
    if (subType < 0 || subType > INT8_MAX) {
      if (!badSubType) {
        KL3_LOG(MSG_BADDATA, FileOf(table.GetState()), ": SubType ", subType, " of tile ", i,
                " is out of range; 0 is used");
      }
      badSubType = true;
    }
    tile.m_SubType = static_cast<int8_t>(subType >= 0 && subType <= INT8_MAX ? subType : 0);
    tile.SetLayer(GetTableInt(entry, "Layer", 0), false);
    tile.SetWeb(GetTableBool(entry, "HasWeb", false));
    tile.SetIce(GetTableBool(entry, "HasIce", false));
    // Ice is set before ooze, so an entry that lists both keeps the ice and SetOoze refuses.
    tile.SetOoze(GetTableBool(entry, "HasOoze", false));
  }
  // SetLayer changes the glow only while there is a current board, so each cell is set here from
  // its layer. Only layer 0 lets light in.
  for (const KL3Tile& tile : m_Tiles) m_Glow.SetCellOpen(tile.m_X, tile.m_Y, tile.m_Layer == 0);
  m_SoundsOn = soundsOn;
  return true;
}

void KL3Tiles::QueueSound(int32_t id, bool unique) {
  if (!m_SoundsOn) return;
  if (unique)
    m_Sounds.EnqueueUnique(id);
  else
    m_Sounds.Enqueue(id);
}

void KL3Tiles::SpreadOoze() {
  m_OozeCandidates.clear();
  for (int32_t x = 0; x < m_Width; ++x) {
    for (int32_t y = 0; y < m_Height; ++y) {
      if (!GetTile(x, y)->m_HasOoze) continue;
      // Ooze spreads to the four side neighbours, never diagonally.
      const int32_t around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& at : around) {
        KL3Tile* next = GetTile(at[0], at[1]);
        if (m_Board == nullptr || next == nullptr || next->IsHole() || next->m_HasOoze) continue;
        if (!m_Board->HasGrid() || !IsOozeableBlock(m_Board->GetBlock(at[0], at[1]))) continue;
        // A tile next to several oozed ones is listed once for each, which raises its chance. In a
        // list of A, A, B, tile A is picked about two times in three.
        m_OozeCandidates.push_back(next);
      }
    }
  }
  if (m_OozeCandidates.empty()) return;
  // At most one tile is oozed per call, however many candidates there are. An empty list has
  // returned above, so the remainder never divides by zero.
  m_OozeCandidates[static_cast<size_t>(std::rand()) % m_OozeCandidates.size()]->SetOoze(true);
}

bool KL3Tiles::SetTileSet(const std::string& name) {
  // The name becomes part of the sheet file names, so it has to pass as an entry path and hold no
  // slash. A refused name leaves the current set and its sheets in place.
  if (!cutscene::IsEntryPath(name) || name.find('/') != std::string::npos) {
    KL3_LOG(MSG_BADDATA, "Refusing the tile set name ", name);
    return false;
  }
  m_TileSetName = name;
  m_Sheets[0].Load("tiles/tile_" + name + "_player.png", 0xFFFFFFFFu, 3);
  for (int32_t layer = 1; layer <= KL3Tile::kMaxLayer; ++layer)
    m_Sheets[static_cast<size_t>(layer)].Load("tiles/tile_" + name + "_layer_" + std::to_string(layer) + ".png",
                                              0xFFFFFFFFu, 3);
  m_Sheets[kIceSheet].Load("tiles/tileset_ice.png", 0xFFFFFFFFu, 3);
  m_Sheets[kOozeSheet].Load("tiles/tileset_ooze.png", 0xFFFFFFFFu, 3);
  return true;
}

// Gives the sprite the first piece column of the first row, the picture of a tile with neighbours
// all around. An unknown code leaves the sprite unchanged. The codes for ice and ooze must lie
// outside 0 to kMaxLayer, or the last test would override them.
void KL3Tiles::GetLayerImage(int32_t layer, ui::UISprite& sprite) const {
  int32_t index = -1;
  if (layer == kIceCode) index = kIceSheet;
  if (layer == kOozeCode) index = kOozeSheet;
  if (layer >= 0 && layer <= KL3Tile::kMaxLayer) index = layer;
  if (index < 0) return;
  const KL3TileSheet& sheet = m_Sheets[static_cast<size_t>(index)];
  const math::Vec2 full = sheet.m_Sprite.m_TexBottomRight - sheet.m_Sprite.m_TexTopLeft;
  sprite.SetImage(sheet.m_File);
  sprite.m_Colour = sheet.m_Colour;
  sprite.m_TexTopLeft = sheet.m_Sprite.m_TexTopLeft;
  sprite.m_TexBottomRight = sheet.m_Sprite.m_TexTopLeft + math::Vec2(full.x / KL3TileSheet::kPieceColumns, full.y);
}

void KL3Tiles::Tick(float dt) {
  // Without a board nothing advances, the glow included.
  if (m_Board == nullptr) return;
  m_Sounds.Tick(dt);
  // The loops follow the board's size, which may differ from the grid's, so GetTile is checked for
  // null.
  for (int32_t y = 0; y < m_Board->GetHeight(); ++y)
    for (int32_t x = 0; x < m_Board->GetWidth(); ++x)
      if (KL3Tile* tile = GetTile(x, y)) tile->TickEffects(dt);
  m_Glow.Tick(dt);
}

KL3CellRange KL3Tiles::VisibleTiles(const math::Vec2& camera, float zoom) const {
  return GetVisibleCells(camera, zoom, m_Origin, m_CellSize, m_Width, m_Height);
}

bool KL3Tiles::NeighbourPresent(int32_t layerCode, int32_t x, int32_t y) const {
  const KL3Tile* tile = GetTile(x, y);
  // Off the grid counts as absent, so tiles along the border get an outer edge.
  if (tile == nullptr) return false;
  if (layerCode == kIceCode) return tile->m_HasIce;
  if (layerCode == kOozeCode) return tile->m_HasOoze;
  // A higher layer counts as present for the ones below it, so a lower layer runs on unbroken
  // beneath it.
  return tile->m_Layer >= layerCode;
}

bool KL3Tiles::DrawsTile(int32_t layerCode, const KL3Tile& tile) const {
  if (layerCode == kIceCode) return tile.m_HasIce;
  if (layerCode == kOozeCode) return tile.m_HasOoze;
  if (tile.IsHole()) return false;
  // While the effect of a gained layer plays, the tile is drawn one layer lower. A tile just
  // raised to 2 shows as 1 until slot 2 ends.
  const int32_t drawn = tile.m_Layer - (tile.IsLayerChangePlaying() ? 1 : 0);
  // With the constant above 0 only the sheet of the top layer is drawn; otherwise each sheet up to
  // that layer is.
  if (KL3Utils::GetConstantInt(&KL3GameConstants::RENDER_SINGLE_TILE_LAYER) > 0) return drawn == layerCode;
  return drawn >= layerCode;
}

// Picks a sheet column for each of the nine pieces: 0 for unbroken surface, 1 for an outer edge or
// corner, 2 for an inner corner with only the diagonal missing, 3 or 4 for a corner with only its
// horizontal or only its vertical neighbour. The middle piece is always 0. A tile with a single
// neighbour, on its right, gets the rows 1 1 3, 1 0 0 and 1 1 3.
void KL3Tiles::GetPieceColumns(int32_t layerCode, int32_t x, int32_t y, int32_t columns[9]) const {
  auto present = [&](int32_t dx, int32_t dy) { return NeighbourPresent(layerCode, x + dx, y + dy); };
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t dx = k - 1;
      const int32_t dy = r - 1;
      int32_t column = 0;
      if (dx != 0 && dy != 0) {
        const bool v = present(0, dy);
        const bool h = present(dx, 0);
        if (!v && !h)
          column = 1;
        else if (h && !v)
          column = 3;
        else if (v && !h)
          column = 4;
        else
          column = present(dx, dy) ? 0 : 2;
      } else if (dx != 0 || dy != 0) {
        column = present(dx, dy) ? 0 : 1;
      }
      columns[k + 3 * r] = column;
    }
  }
}

void KL3Tiles::RenderSheet(KL3TileSheet& sheet, int32_t layerCode, const math::Vec2& camera, float zoom) {
  Image* image = sheet.m_Sprite.GetImage();
  if (image == nullptr || m_Tiles.empty()) return;
  const KL3CellRange r = VisibleTiles(camera, zoom);
  const math::Vec2 rect = sheet.m_Sprite.m_TexBottomRight - sheet.m_Sprite.m_TexTopLeft;
  const float u = rect.x / KL3TileSheet::kPieceColumns;
  const float v = rect.y;
  const math::Vec2 piece = m_CellSize * (zoom / 3.0f);
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  uint32_t used = 0;
  int32_t columns[9];
  for (int32_t x = r.m_FirstColumn; x < r.m_EndColumn; ++x) {
    for (int32_t y = r.m_FirstRow; y < r.m_EndRow; ++y) {
      // The visible range is clipped to the grid, so the index needs no check.
      const KL3Tile& tile = m_Tiles[static_cast<size_t>(x + y * m_Width)];
      if (!DrawsTile(layerCode, tile)) continue;
      GetPieceColumns(layerCode, x, y, columns);
      // A sub-type below 1 names no row; such a tile takes the first.
      const float rowShift = static_cast<float>(std::max(1, std::min<int32_t>(sheet.m_Rows, tile.m_SubType)) - 1) * v;
      const math::Vec2 at = (GetCellPosition(x, y) - camera) * zoom;
      for (int32_t row = 0; row < 3; ++row) {
        for (int32_t k = 0; k < 3; ++k) {
          const float left = static_cast<float>(columns[k + 3 * row]) * u + sheet.m_Inset.x + static_cast<float>(k) * u / 3.0f;
          const float top = static_cast<float>(row) * v / 3.0f + sheet.m_Inset.y + rowShift;
          const math::Vec2 uv0(left, top);
          // Twice the inset comes off because left and top have already moved in by one: each
          // piece is sampled one texel inside its border, away from the picture beside it in the
          // sheet.
          const math::Vec2 uv1(left + u / 3.0f - 2.0f * sheet.m_Inset.x, top + v / 3.0f - 2.0f * sheet.m_Inset.y);
          const math::Vec2 pos(at.x + static_cast<float>(k) * piece.x, at.y + static_cast<float>(row) * piece.y);
          used += Graphics::BuildQuad(out + used, pos, piece, uv0, uv1, sheet.m_Colour);
          // The check follows the quad, so the vertex buffer must have room for one quad beyond
          // kBatchVertices.
          if (used > kBatchVertices) {
            ui::DrawScratchVertices(image, false, false, used);
            used = 0;
          }
        }
      }
    }
  }
  if (used > 0) ui::DrawScratchVertices(image, false, false, used);
}

namespace {

// Tile pieces meet edge to edge; snapping each to whole pixels would open seams.
class SnappingOff {
 public:
  // The destructor puts the former setting back on any way out of the scope, so a render method
  // needs just one such object at its top.
  SnappingOff() : m_Was(Graphics::Screen().m_SnapToPixels) { Graphics::Screen().m_SnapToPixels = false; }
  ~SnappingOff() { Graphics::Screen().m_SnapToPixels = m_Was; }
  SnappingOff(const SnappingOff&) = delete;
  SnappingOff& operator=(const SnappingOff&) = delete;

 private:
  bool m_Was;
};

}  // namespace

void KL3Tiles::RenderUnderBlocks(const math::Vec2& camera, float zoom) {
  SnappingOff snapping;
  // The glow starts with a cell size of its own, so size and origin are handed over before each
  // draw to keep it lined up with the tiles.
  m_Glow.m_CellSize = m_CellSize;
  m_Glow.m_Origin = m_Origin;
  m_Glow.Render(camera, zoom);
  // Layers go from low to high so that higher ones cover lower ones; the effects of pass 1 then go
  // on top of them all.
  for (int32_t layer = 1; layer <= KL3Tile::kMaxLayer; ++layer)
    RenderSheet(m_Sheets[static_cast<size_t>(layer)], layer, camera, zoom);
  const KL3CellRange r = VisibleTiles(camera, zoom);
  for (int32_t x = r.m_FirstColumn; x < r.m_EndColumn; ++x)
    for (int32_t y = r.m_FirstRow; y < r.m_EndRow; ++y) GetTile(x, y)->RenderEffects(1);
}

void KL3Tiles::RenderOverBlocks(const math::Vec2& camera, float zoom) {
  SnappingOff snapping;
  const KL3CellRange r = VisibleTiles(camera, zoom);
  for (int32_t x = r.m_FirstColumn; x < r.m_EndColumn; ++x) {
    for (int32_t y = r.m_FirstRow; y < r.m_EndRow; ++y) {
      // GetTile cannot return null here, since the range is clipped to the grid.
      if (!GetTile(x, y)->m_HasWeb) continue;
      m_Web.Setup((GetCellPosition(x, y) - camera) * zoom, m_CellSize * zoom, 0.0f, m_Web.m_Colour);
      m_Web.Render();
    }
  }
  // Ice and ooze come after the webs and so cover them; the effects of pass 0 are drawn last,
  // above the ooze.
  RenderSheet(m_Sheets[kIceSheet], kIceCode, camera, zoom);
  RenderSheet(m_Sheets[kOozeSheet], kOozeCode, camera, zoom);
  for (int32_t x = r.m_FirstColumn; x < r.m_EndColumn; ++x)
    for (int32_t y = r.m_FirstRow; y < r.m_EndRow; ++y) GetTile(x, y)->RenderEffects(0);
}
