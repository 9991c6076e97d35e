/*
 * Lets a designer change a board in place: each registered key opens a brush, and the brushes
 * paint tile layers and covers, lay water, place critters and videos, and choose the border. The
 * tile-set brushes gather the tiles around the pointer while drawing, and their clicks work on
 * that same list, so Render has to run before a click. The preview brushes own a live object that
 * follows the pointer until a click hands it to the board. Choices made in a list come back
 * through OnSelect, and m_Done marks a brush that has finished.
 */
#include "demos/bms/editor/level_editor.h"

#include <algorithm>
#include <cmath>

#include "demos/bms/board/board_video.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/water.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "engine/dd/manager.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/num/hash.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/path.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_vis_base.h"

namespace {

// Colours are laid out as 0xAARRGGBB, so the leading FF makes these opaque.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kCyan = 0xFF00FFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr const char* kCritter = "critter";

// Serves the brushes whose constructor takes just the owner. The functions below exist because
// their brushes need one more argument, while RegisterBrush is given the same kind of function
// pointer for all of them.
template <typename Brush>
editor::EditorBrush* Make(editor::EditorMain* owner) {
  return new Brush(owner);
}
editor::EditorBrush* MakeTileBrush(editor::EditorMain* owner) { return new KL3TileBrush(owner, false); }
editor::EditorBrush* MakeLayerBrush(editor::EditorMain* owner) { return new KL3TileBrush(owner, true); }
editor::EditorBrush* MakeWebBrush(editor::EditorMain* owner) {
  return new KL3CoverBrush(owner, KL3CoverBrush::Cover::Web);
}
editor::EditorBrush* MakeIceBrush(editor::EditorMain* owner) {
  return new KL3CoverBrush(owner, KL3CoverBrush::Cover::Ice);
}
editor::EditorBrush* MakeOozeBrush(editor::EditorMain* owner) {
  return new KL3CoverBrush(owner, KL3CoverBrush::Cover::Ooze);
}
editor::EditorBrush* MakeCritterBrush(editor::EditorMain* owner) { return new KL3ObjBrush(owner, kCritter); }

// World to screen: with the origin at (10, 10) and a scale of 2, the world point (30, 20) lands on
// (40, 20).
math::Vec2 ToScreen(const math::Vec2& world, const math::Vec2& origin, float scale) { return (world - origin) * scale; }

}  // namespace

// ---- the editor ----

KL3WellEditor::KL3WellEditor(KL3Well* well) : WXEditor(well) {
  m_HelpText = kHelp;
  // Keys can share a class: '2' and '3' both make a KL3TileBrush, and '4', '7' and '8' a
  // KL3CoverBrush, told apart by the argument their factory passes.
  RegisterBrush("KL3TileBrush", '2', &MakeTileBrush);
  RegisterBrush("KL3TileBrush2", '3', &MakeLayerBrush);
  RegisterBrush("KL3WebBrush", '4', &MakeWebBrush);
  RegisterBrush("KL3WaterBrush", '5', &Make<KL3WaterBrush>);
  RegisterBrush("KL3VideoBrush", '6', &Make<KL3VideoBrush>);
  RegisterBrush("KL3IcebBrush", '7', &MakeIceBrush);
  RegisterBrush("KL3OozeBrush", '8', &MakeOozeBrush);
  RegisterBrush("KL3ObjBrush", '9', &MakeCritterBrush);
  RegisterBrush("KL3SetBorder", 'W', &Make<KL3SetBorder>);
  SetSnapshotPrefix("level");
}

// The cast is unchecked; it holds because the constructor accepts nothing but a KL3Well.
KL3Well* KL3WellEditor::GetBoard() const { return static_cast<KL3Well*>(GetWell()); }

// Unchecked too, so these brushes must be opened on an editor whose well is a KL3Well.
KL3Well* KL3WellEditorBrush::GetBoard() const { return static_cast<KL3Well*>(GetWell()); }

// Finds the cell through the tile under the pointer. Without a tile there it returns false and
// leaves x and y untouched, so callers test the result first.
bool KL3WellEditorBrush::CursorCell(int32_t* x, int32_t* y) const {
  KL3Tile* tile = GetBoard()->m_Tiles.GetTileAtPos(GetCursorPos());
  if (tile == nullptr) return false;
  *x = tile->m_X;
  *y = tile->m_Y;
  return true;
}

// ---- tile sets ----

void KL3TileSetBrush::CollectTiles() {
  // Cleared before the look-up, so a pointer off the tiles leaves an empty set and a click then
  // changes nothing.
  m_Tiles.clear();
  KL3Tiles& tiles = GetBoard()->m_Tiles;
  KL3Tile* centre = tiles.GetTileAtPos(GetCursorPos());
  if (centre == nullptr) return;
  if (m_Radius == 0) {
    m_Tiles.push_back(centre);
    return;
  }
  const float radius = static_cast<float>(m_Radius);
  for (int32_t dy = -m_Radius; dy <= m_Radius; ++dy) {
    for (int32_t dx = -m_Radius; dx <= m_Radius; ++dx) {
      KL3Tile* tile = tiles.GetTile(centre->m_X + dx, centre->m_Y + dy);
      // The half steps measure from the low corner of the centre tile to the middle of each cell,
      // which gives brushes of even width. Radius 1 keeps offsets -1 and 0 on both axes, four
      // tiles at distance 0.71. Radius 2 spans offsets -2 to 1 but drops the four corners, whose
      // distance is 2.12, leaving twelve tiles.
      const float fx = static_cast<float>(dx) + 0.5f;
      const float fy = static_cast<float>(dy) + 0.5f;
      if (tile != nullptr && std::sqrt(fx * fx + fy * fy) < radius) m_Tiles.push_back(tile);
    }
  }
}

void KL3TileSetBrush::Render(const math::Vec2& origin, float scale) {
  CollectTiles();
  // Red matches the state in which KL3TileBrush lowers tiles instead of raising them.
  const uint32_t colour = input::IsCtrlDown() ? kRed : kCyan;
  wx::WXWell* well = GetWell();
  for (const KL3Tile* tile : m_Tiles) {
    // A cell's far corner is taken as the position of the next cell on both axes.
    dd::Manager::Instance().AddBox2D(ToScreen(well->GetCellPosition(tile->m_X, tile->m_Y), origin, scale),
                                     ToScreen(well->GetCellPosition(tile->m_X + 1, tile->m_Y + 1), origin, scale),
                                     colour, false);
  }
}

// Works on the list from the last CollectTiles, so callers run KL3TileSetBrush::Render first. The
// sprite is stretched to the scaled cell size whatever its image.
void KL3TileSetBrush::DrawOverTiles(ui::UISprite& sprite, const math::Vec2& origin, float scale) {
  wx::WXWell* well = GetWell();
  for (const KL3Tile* tile : m_Tiles) {
    sprite.Setup(ToScreen(well->GetCellPosition(tile->m_X, tile->m_Y), origin, scale), well->m_CellSize * scale, 0.0f,
                 0xFFFFFFFFu);
    sprite.Render();
  }
}

// The radius stays between 0, a single tile, and kMaxRadius. False for other keys tells the caller
// that nothing was done.
bool KL3TileSetBrush::OnKey(int32_t key) {
  if (key == input::kKeyUp) {
    m_Radius = std::min(m_Radius + 1, kMaxRadius);
    return true;
  }
  if (key == input::kKeyDown) {
    m_Radius = std::max(m_Radius - 1, 0);
    return true;
  }
  return false;
}

// ---- webs, ice, ooze ----

KL3CoverBrush::KL3CoverBrush(editor::EditorMain* owner, Cover cover) : KL3TileSetBrush(owner), m_Cover(cover) {
  // Web brushes keep this image; for ice and ooze, Render replaces it before anything is drawn.
  m_Preview.SetImage("spiderweb");
  switch (cover) {
    case Cover::Web:
      m_HelpText = "LMB: Add a web to this tileRMB: Erase Web\nUP/DOWN adjust size of brush\n";
      break;
    case Cover::Ice:
      m_HelpText = "LMB: Add ice to the tiles\nRMB: Erase ice\nUP/DOWN adjust size of brush\n";
      break;
    case Cover::Ooze:
      m_HelpText = "LMB: Add ooze to the tiles\nRMB: Erase ooze\nUP/DOWN adjust size of brush\n";
      break;
  }
}

// Acts on the tiles gathered by the last Render, that is, the ones the user sees boxed.
void KL3CoverBrush::Apply(bool on) {
  for (KL3Tile* tile : m_Tiles) {
    switch (m_Cover) {
      case Cover::Web:
        tile->SetWeb(on);
        break;
      case Cover::Ice:
        tile->SetIce(on);
        break;
      case Cover::Ooze:
        tile->SetOoze(on);
        break;
    }
  }
}

void KL3CoverBrush::Render(const math::Vec2& origin, float scale) {
  // Has to come first, because it refreshes the tile list that DrawOverTiles walks.
  KL3TileSetBrush::Render(origin, scale);
  if (m_Cover == Cover::Ice) GetBoard()->m_Tiles.GetLayerImage(KL3Tiles::kIceCode, m_Preview);
  if (m_Cover == Cover::Ooze) GetBoard()->m_Tiles.GetLayerImage(KL3Tiles::kOozeCode, m_Preview);
  DrawOverTiles(m_Preview, origin, scale);
}

void KL3CoverBrush::OnLeftPress() { Apply(true); }

// Returns true when there were tiles to clear, even if none of them carried the cover.
bool KL3CoverBrush::OnRightClick(const math::Vec2& /*position*/) {
  Apply(false);
  return !m_Tiles.empty();
}

// ---- tile layers ----

KL3TileBrush::KL3TileBrush(editor::EditorMain* owner, bool layerMode) : KL3TileSetBrush(owner), m_LayerMode(layerMode) {
  m_HelpText = layerMode ? "LMB: Set tile layerRMB: Erase tiles\nUP/DOWN adjust size of brush\nLEFT/RIGHT change which "
                           "layer you're placing\n"
                         : "LMB: Increase the tile layer (CTRL to DECREASE)\nRMB: Erase tiles\nUP/DOWN adjust size of "
                           "brush\n";
}

void KL3TileBrush::Render(const math::Vec2& origin, float scale) {
  KL3TileSetBrush::Render(origin, scale);
  // Without layer mode there is no fixed layer to show. Past KL3Tile::kMaxLayer just the boxes are
  // drawn, since the brush is limited by its own kMaxLayer in OnKey.
  if (!m_LayerMode || m_Layer > KL3Tile::kMaxLayer) return;
  GetBoard()->m_Tiles.GetLayerImage(m_Layer, m_Preview);
  DrawOverTiles(m_Preview, origin, scale);
}

// Must run after the tiles have changed, so that the border is worked out from their new state.
void KL3TileBrush::RefreshBorders() {
  KL3Well* board = GetBoard();
  KL3Border* border = board->GetBorder();
  if (border == nullptr) return;
  for (const KL3Tile* tile : m_Tiles) {
    // A changed tile also affects its neighbours' edges: a tile at (5, 5) updates the cells from
    // (4, 4) to (6, 6). Cells without a tile are skipped, and where brush tiles adjoin, a cell may
    // be updated more than once.
    for (int32_t y = tile->m_Y - 1; y <= tile->m_Y + 1; ++y)
      for (int32_t x = tile->m_X - 1; x <= tile->m_X + 1; ++x)
        if (board->m_Tiles.GetTile(x, y) != nullptr) border->UpdateCell(x, y);
  }
}

void KL3TileBrush::OnLeftPress() {
  // Read once, so the whole brush moves in one direction. Layer mode ignores it and sets m_Layer
  // outright.
  const bool lower = input::IsCtrlDown();
  for (KL3Tile* tile : m_Tiles) {
    if (m_LayerMode)
      tile->SetLayer(m_Layer, false);
    else if (lower)
      tile->RemoveLayer();
    else
      tile->AddLayer();
  }
  RefreshBorders();
}

bool KL3TileBrush::OnRightClick(const math::Vec2& /*position*/) {
  KL3Well* board = GetBoard();
  for (KL3Tile* tile : m_Tiles) {
    tile->MakeHole();
    // A block must not stay behind over the new hole, so it is killed and swept out before the
    // borders are refreshed.
    if (wx::WXBlock* block = board->GetBlock(tile->m_X, tile->m_Y)) {
      block->Kill();
      board->RemoveDyingBlocks();
    }
  }
  RefreshBorders();
  return !m_Tiles.empty();
}

bool KL3TileBrush::OnKey(int32_t key) {
  if (key == input::kKeyLeft || key == input::kKeyRight) {
    // Stops at both ends instead of wrapping round: left at layer 0 stays at 0.
    m_Layer = std::clamp(m_Layer + (key == input::kKeyLeft ? -1 : 1), 0, kMaxLayer);
    return true;
  }
  // Up and down still resize the brush, through the base class.
  return KL3TileSetBrush::OnKey(key);
}

// ---- water ----

KL3WaterBrush::KL3WaterBrush(editor::EditorMain* owner) : KL3WellEditorBrush(owner) {
  m_HelpText = "LMB : Place water\nRMB : delete water\nC : Change color\n";
}

void KL3WaterBrush::Render(const math::Vec2& origin, float scale) {
  int32_t x = 0, y = 0;
  if (!CursorCell(&x, &y)) return;
  wx::WXWell* well = GetWell();
  // Before the first click the box covers the pointer's cell alone; afterwards it stretches from
  // the stored start cell to the pointer.
  const math::Vec2 from = m_AwaitingStart ? well->GetCellPosition(x, y) : well->GetCellPosition(m_StartX, m_StartY);
  dd::Manager::Instance().AddBox2D(ToScreen(from, origin, scale),
                                   ToScreen(well->GetCellPosition(x + 1, y + 1), origin, scale), kYellow, true);
}

void KL3WaterBrush::OnLeftPress() {
  int32_t x = 0, y = 0;
  if (!CursorCell(&x, &y)) return;
  // The first click stores a corner and the second builds the water, so m_StartX and m_StartY mean
  // nothing while m_AwaitingStart is set.
  if (m_AwaitingStart) {
    m_StartX = x;
    m_StartY = y;
    m_AwaitingStart = false;
    return;
  }
  // The corners must differ on both axes. With a start at (2, 3), a click on (5, 3) is ignored and
  // the start is kept, while (5, 6) makes the water.
  if (x == m_StartX || y == m_StartY) return;
  KL3Well* board = GetBoard();
  auto water = std::make_unique<KL3Water>(board);
  // The area and colour are set before the board takes ownership of the water.
  water->SetArea(m_StartX, m_StartY, x, y, m_Color);
  board->m_Waters.push_back(std::move(water));
  m_Done = true;
}

bool KL3WaterBrush::OnRightClick(const math::Vec2& position) {
  for (const auto& water : GetBoard()->m_Waters) {
    // This test takes the click's screen position, not the world position from GetCursorPos. The
    // water is flagged rather than erased, so the list is not altered during the loop, and one
    // click takes at most one water.
    if (water->ContainsScreenPoint(position)) {
      water->FlagForRemoval();
      break;
    }
  }
  return false;
}

bool KL3WaterBrush::OnKey(int32_t key) {
  if (key != 'C') return false;
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Select color");
  // The names must be those that OnSelect compares with, for colours 0 to 2.
  if (list != nullptr) list->SetEntries({wx::BlockColorName(0), wx::BlockColorName(1), wx::BlockColorName(2)}, false);
  return true;
}

void KL3WaterBrush::OnSelect(const std::string& entry) {
  // Colour 2 is the fallback: an entry matching the name of colour 1 sets 1, and one matching none
  // leaves 2.
  m_Color = 2;
  for (uint32_t i = 0; i < 3; ++i) {
    if (util::HashString(entry, true) == util::HashString(wx::BlockColorName(i), true)) m_Color = static_cast<int32_t>(i);
  }
}

// ---- objects from a preview ----

KL3PreviewBrush::KL3PreviewBrush(editor::EditorMain* owner, const std::string& kind)
    : KL3WellEditorBrush(owner), m_KindHash(kind.empty() ? 0xFFFFFFFFu : util::HashString(kind, true)), m_Kind(kind) {}

// The brush owns the preview until PlacePreview gives it to the board; what remains here was never
// placed.
KL3PreviewBrush::~KL3PreviewBrush() { delete m_Preview; }

void KL3PreviewBrush::Tick(float dt) {
  if (m_Preview != nullptr) m_Preview->Tick(dt);
}

void KL3PreviewBrush::MovePreviewToCursor() {
  int32_t x = 0, y = 0;
  // Off the tiles the preview keeps its last cell.
  if (m_Preview != nullptr && CursorCell(&x, &y)) m_Preview->SetCell(x, y);
}

void KL3PreviewBrush::PlacePreview() {
  // Null until the user has picked a known object.
  if (m_Preview == nullptr) return;
  MovePreviewToCursor();
  GetWell()->m_Objects.Add(m_Preview);
  // The pointer must be replaced before OnSelect runs, because KL3ObjBrush::OnSelect deletes
  // m_Preview and would otherwise destroy the object just placed.
  m_Preview = NewPreview();
  // Applies the current choice to the new preview, so the same object can be placed again without
  // reopening the list.
  OnSelect(m_DataName);
}

// Takes the first object in list order that accept agrees to, and returns false when there is
// none.
bool KL3PreviewBrush::RemoveFirstObject(const std::function<bool(const wx::WXVisBase&)>& accept) {
  for (wx::WXVisBase* object : GetWell()->m_Objects.Items()) {
    if (!accept(*object)) continue;
    // Finished objects leave the board at its next tick.
    object->m_Finished = true;
    return true;
  }
  return false;
}

// ---- critters ----

KL3ObjBrush::KL3ObjBrush(editor::EditorMain* owner, const std::string& kind) : KL3PreviewBrush(owner, kind) {
  m_HelpText = "LMB: Place Object\nEnter: Select data\n";
  OpenList();
}

bool KL3ObjBrush::IsCritter() const { return m_KindHash == util::HashString(kCritter, true); }

void KL3ObjBrush::OpenList() {
  // Other kinds have no list to choose from, so both the constructor and the Enter key do nothing
  // here.
  if (!IsCritter()) return;
  std::vector<std::string> names;
  const KL3WalkerData& walkers = KL3WalkerData::Instance();
  for (uint32_t i = 0; i < walkers.Count(); ++i) {
    const KL3WalkerInfo* info = walkers.At(i);
    // Walkers not marked m_CanAdd are kept out of the list.
    if (info != nullptr && info->m_CanAdd) names.push_back(info->m_Name.m_Name);
  }
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Select Object type");
  if (list != nullptr) list->SetEntries(names, true);
}

void KL3ObjBrush::OnSelect(const std::string& entry) {
  m_DataName = entry;
  // Deleted and set to null before the checks, so each early return leaves the brush without a
  // preview rather than with a dangling pointer.
  delete m_Preview;
  m_Preview = nullptr;
  if (!IsCritter()) return;
  const KL3WalkerInfo* info = KL3WalkerData::Instance().FindByName(num::HashedName(entry));
  if (info == nullptr) return;
  // The record's base type decides which class is created; the chosen name then supplies its data.
  m_Preview = wx::WXVisBase::CreateFromName(info->m_BaseType.m_Name, GetWell());
  if (m_Preview != nullptr) m_Preview->SetData(entry);
}

void KL3ObjBrush::Render(const math::Vec2& origin, float scale) {
  if (m_Preview == nullptr) return;
  MovePreviewToCursor();
  m_Preview->Render(origin, scale);
}

void KL3ObjBrush::OnLeftPress() { PlacePreview(); }

bool KL3ObjBrush::OnRightClick(const math::Vec2& /*position*/) {
  // Hit testing is done in world space, so the position passed in is not used.
  const math::Vec2 world = GetCursorPos();
  return RemoveFirstObject([&world](const wx::WXVisBase& object) { return object.ContainsPoint(world); });
}

bool KL3ObjBrush::OnKey(int32_t key) {
  if (key != input::kKeyReturn) return false;
  OpenList();
  return true;
}

// ---- videos ----

KL3VideoBrush::KL3VideoBrush(editor::EditorMain* owner) : KL3PreviewBrush(owner, "") {
  m_HelpText = kHelp;
  // Made before the list opens, because OnSelect here changes an existing preview and does not
  // create one.
  m_Preview = NewPreview();
  OpenList();
}

KL3VisVideo* KL3VideoBrush::GetVideoPreview() const { return dynamic_cast<KL3VisVideo*>(m_Preview); }

void KL3VideoBrush::OpenList() {
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Select Video");
  if (list != nullptr) list->SetEntries(ListVideos(), false);
}

std::vector<std::string> KL3VideoBrush::ListVideos() {
  return vfs::VFS::Instance().ListNames(std::string(kVideoFolder) + "/*." + kVideoExtension, true);
}

void KL3VideoBrush::OnSelect(const std::string& entry) {
  m_DataName = entry;
  // The cast gives null for a missing preview as well as for one of another type, so either case
  // is skipped.
  if (KL3VisVideo* video = GetVideoPreview()) {
    video->m_FileName = entry;
    video->PlayWalkAnimation();
  }
}

void KL3VideoBrush::Render(const math::Vec2& origin, float scale) {
  const math::Vec2 cursor = GetCursorPos();
  KL3VisVideo* video = GetVideoPreview();
  // While Ctrl is held the preview stays on its cell and pointer movement resizes it instead.
  if (video != nullptr && input::IsCtrlDown()) {
    // Moving right or down enlarges it.
    const math::Vec2 moved = m_LastCursor - cursor;
    // Moving from (10, 10) to (12, 11) gives moved = (-2, -1), so the scale grows by 1.5.
    // kMinScale is the floor when shrinking.
    video->m_Scale = std::max(video->m_Scale - (moved.x + moved.y) * 0.5f, kMinScale);
  } else {
    MovePreviewToCursor();
  }
  // Updated on every draw, with or without Ctrl; otherwise pressing Ctrl would apply all the
  // movement since the last resize at once.
  m_LastCursor = cursor;
  if (m_Preview != nullptr) m_Preview->Render(origin, scale);
}

void KL3VideoBrush::OnLeftPress() { PlacePreview(); }

wx::WXVisBase* KL3VideoBrush::NewPreview() { return wx::WXVisBase::CreateFromName(KL3VisVideo::kKindName, GetWell()); }

bool KL3VideoBrush::OnRightClick(const math::Vec2& /*position*/) {
  // Videos have no box of their own: the one standing on the pointer's cell goes.
  int32_t x = 0, y = 0;
  if (!CursorCell(&x, &y)) return false;
  // Videos already finished are passed over, so a second click before the board's tick takes the
  // next video on that cell.
  return RemoveFirstObject([x, y](const wx::WXVisBase& object) {
    return dynamic_cast<const KL3VisVideo*>(&object) != nullptr && !object.m_Finished && object.OccupiesCell(x, y);
  });
}

bool KL3VideoBrush::OnKey(int32_t key) {
  if (key != input::kKeyReturn) return false;
  OpenList();
  return true;
}

// ---- borders ----

bool KL3SetBorder::ReadBorderSprites(const std::string& file, std::vector<std::string>& out) {
  // Returns false when no state can be made or the file fails to run. A file that runs without a
  // Borders table still returns true and adds nothing to out.
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (state == nullptr) return false;
  bool ok = script::ScriptHelper::DoFile(state, file, true);
  if (ok) {
    const LuaPlus::LuaObject borders = script::ScriptHelper::GetGlobalTable(state, "Borders");
    if (borders.IsBound() && borders.IsTable()) {
      // Lua arrays count from 1, so the last index equals the count.
      for (int i = 1; i <= borders.GetCount(); ++i) {
        const LuaPlus::LuaObject name = borders.GetByIndex(i);
        // The list shows each border by its closed sprite: "wood" becomes "wood_closed". Entries
        // that are empty or not strings are skipped.
        if (name.IsString() && name.GetStringLength() > 0) out.push_back(std::string(name.GetString()) + "_closed");
      }
    }
  }
  // Reached whether or not the file ran. The table objects live in the inner blocks, so they are
  // gone before their state is destroyed.
  LuaPlus::LuaState::Destroy(state);
  return ok;
}

std::string KL3SetBorder::BorderFromSprite(const std::string& entry) {
  // Undoes the suffix added by ReadBorderSprites: "wood_closed" gives "wood". The first underscore
  // ends the name, so border names must not contain one. Without an underscore, or with one in
  // front, the entry is returned whole.
  const size_t cut = entry.find('_');
  return cut == std::string::npos || cut == 0 ? entry : entry.substr(0, cut);
}

KL3SetBorder::KL3SetBorder(editor::EditorMain* owner) : KL3WellEditorBrush(owner) {
  std::vector<std::string> sprites;
  // A file that cannot be run leaves the chooser inert until another brush.
  if (!ReadBorderSprites(KL3WellEditor::kBordersFile, sprites)) return;
  // With nothing to choose from, the brush ends at once.
  if (sprites.empty()) {
    m_Done = true;
    return;
  }
  editor::UISpriteSet* list = m_Owner->OpenSpriteSelection(this, "Select Border");
  if (list != nullptr) list->SetEntries(sprites, true);
}

void KL3SetBorder::OnSelect(const std::string& entry) {
  // The chooser returns a sprite name, which has to be cut back to the border's name first.
  GetBoard()->SetBorder(BorderFromSprite(entry));
  m_Done = true;
}
