/*
 * Runs the game board: a row-major grid of block pointers, the free-standing objects over it, and
 * the brushes, effects, scrolling and editors around it. A block larger than one cell is stored in
 * every cell it covers, so code that deletes or collects blocks has to treat repeated pointers as
 * one. Each frame Tick moves the blocks, takes the dying ones off the grid and then runs brushes
 * and objects, while a timer starts the housekeeping that frees, places and drops blocks. Input
 * goes to the open editor first and reaches the brushes when none is open. World units are
 * fractions of the screen at zoom 1.
 */
#include "engine/wx/wx_well.h"

#include <algorithm>
#include <cmath>

#include "engine/input/mouse.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "engine/wx/wx_game_brush.h"
#include "engine/ui/touch_scroll.h"
#include "engine/wx/wx_vfx.h"

namespace wx {

namespace {

// The board is laid out in pixels of the game's reference screen.
constexpr float kReferenceWidth = 1366.0f;
constexpr float kReferenceHeight = 768.0f;
constexpr float kDefaultCellPixels = 64.0f;

// Key codes are the ASCII values of the lower-case letters.
constexpr int32_t kKeyP = 112;
constexpr int32_t kKeyQ = 113;
constexpr int32_t kKeyS = 115;

float Now() { return util::FrameTimer::Instance().m_TotalTime; }

}  // namespace

// One cell is 64/1366, about 0.047, of the screen's width and 64/768, about 0.083, of its height,
// so the two sizes differ although the cell is square in pixels.
math::Vec2 WXWell::DefaultCellSize() {
  return math::Vec2(kDefaultCellPixels / kReferenceWidth, kDefaultCellPixels / kReferenceHeight);
}

// Every colour starts with weight 1 and so the same chance. The total is worked out once after the
// loop instead of on each SetWeight.
WXWell::WXWell() : m_CellSize(DefaultCellSize()) {
  for (int32_t i = 0; i < m_ColorCount; ++i) m_ColorWeights.SetWeight(static_cast<uint32_t>(i), 1.0f, false);
  m_ColorWeights.UpdateTotal();
}

WXWell::~WXWell() {
  // Clear is virtual, but the derived board is gone by now: this runs the base form.
  WXWell::Clear();
  WXWell::CloseEditor();
  delete m_Scroll;
  delete m_CameraCutscene;
  delete m_VFX;
  delete m_SFX;
  // Queued blocks are not in the grid yet, so Clear does not reach them; the board has owned them
  // since QueuePlacement.
  for (const PendingPlacement& p : m_PendingPlacements) delete p.m_Block;
}

bool WXWell::SaveToFile(const std::string& path) {
  script::WriteLua writer;
  if (!writer.Open(path)) return false;
  const bool saved = SaveData(writer);
  writer.Close();
  return saved;
}

// True means that the script ran, whatever tables it held. The state is destroyed before
// returning, so nothing read in LoadData may keep a Lua object beyond this call.
bool WXWell::Load(const std::string& path) {
  // A level is content: no standard libraries (no process, file or loader calls).
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (state == nullptr || !script::ScriptHelper::DoFile(state, path)) {
    KL3_LOG(MSG_ERROR, "\t Error loading WX well from ", path);
    if (state != nullptr) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  m_FileName = path;
  LoadData(state);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

// Every block the board deletes goes through here, so that no brush, nor the
// board's own kind, keeps it.
void WXWell::DeleteBlock(WXBlock* block) {
  if (block == nullptr) return;
  for (WXGameBrush* brush : m_Brushes) brush->OnBlockGone(block);
  OnBlockDeleted(block);
  delete block;
}

// Sorting puts equal pointers side by side so that unique can drop the repeats: a 2x2 block
// gathered from its four cells arrives four times and is deleted once.
void WXWell::DeleteOnce(std::vector<WXBlock*>& blocks) {
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  for (WXBlock* block : blocks) DeleteBlock(block);
  blocks.clear();
}

// The cells are nulled before any block is deleted, so a hook run by DeleteBlock finds an empty
// grid and no pointer to a freed block. A block that is in both the graveyard and the grid is
// still freed once.
void WXWell::EmptyGraveyardAndGrid() {
  for (WXBlock*& cell : m_Blocks) {
    if (cell != nullptr) m_Graveyard.push_back(cell);
    cell = nullptr;
  }
  DeleteOnce(m_Graveyard);
}

void WXWell::FreeGrid() {
  m_Blocks.clear();
  m_Blocks.shrink_to_fit();
}

bool WXWell::Clear() {
  // Brushes may still hold blocks, so they go before the blocks do.
  for (WXGameBrush* brush : m_Brushes) delete brush;
  m_Brushes.clear();
  EmptyGraveyardAndGrid();
  RemoveDyingBlocks();
  FreeGrid();
  m_Objects.Clear();
  m_RetiredObjects.Clear();
  m_Background.ClearContent();
  m_Parallax.Clear();
  return true;
}

WXBlock* WXWell::GetBlockAtPos(const math::Vec2& world) const {
  int32_t x = 0, y = 0;
  WorldToCell(world, &x, &y);
  return GetBlock(x, y);
}

// Written as a subtraction so that a large x cannot overflow in x + w. On a board 8 wide, a block
// 2 wide fits up to x = 6.
bool WXWell::RectInside(int32_t x, int32_t y, int32_t w, int32_t h) const {
  return x >= 0 && y >= 0 && w > 0 && h > 0 && x <= m_Width - w && y <= m_Height - h;
}

// Cells are stored row by row: on a board 8 wide, cell (3, 2) is index 3 + 2 * 8 = 19. Coordinates
// off the board give null, which lets GetBlock probe neighbours without checks of its own.
WXBlock* WXWell::CellAt(int32_t x, int32_t y) const {
  if (!HasGrid() || !RectInside(x, y, 1, 1)) return nullptr;
  return m_Blocks[static_cast<size_t>(x + y * m_Width)];
}

// Clears only the cells that still point at this block, so cells since taken over by another block
// keep their new owner. Parts outside the board are skipped.
void WXWell::ReleaseCells(const WXBlock* block, int32_t x, int32_t y) {
  for (int32_t j = y; j < y + block->m_CellHeight; ++j)
    for (int32_t i = x; i < x + block->m_CellWidth; ++i)
      if (RectInside(i, j, 1, 1) && m_Blocks[static_cast<size_t>(i + j * m_Width)] == block)
        m_Blocks[static_cast<size_t>(i + j * m_Width)] = nullptr;
}

void WXWell::FillCells(WXBlock* block, int32_t x, int32_t y) {
  for (int32_t j = y; j < y + block->m_CellHeight; ++j)
    for (int32_t i = x; i < x + block->m_CellWidth; ++i)
      if (RectInside(i, j, 1, 1)) m_Blocks[static_cast<size_t>(i + j * m_Width)] = block;
}

// The target cell tests make sure that the neighbour starts in the probed cell; without them the
// right half of a block ending at x - 1 would be taken to reach x.
WXBlock* WXWell::GetBlock(int32_t x, int32_t y) const {
  if (!HasGrid()) {
    KL3_LOG(MSG_ERROR, "Not valid wx: no blocks found!");
    return nullptr;
  }
  if (WXBlock* block = CellAt(x, y)) return block;
  // A free cell may still be covered by a larger block reaching in from the left or above.
  if (WXBlock* b = CellAt(x - 1, y); b && b->m_CellWidth == 2 && b->m_TargetCell[0] == x - 1) return b;
  // A 2x2 block with its top-left cell at (3, 2) answers for (4, 3) through this diagonal probe.
  if (WXBlock* b = CellAt(x - 1, y - 1);
      b && b->m_CellWidth == 2 && b->m_CellHeight == 2 && b->m_TargetCell[0] == x - 1 && b->m_TargetCell[1] == y - 1)
    return b;
  if (WXBlock* b = CellAt(x, y - 1); b && b->m_CellHeight == 2 && b->m_TargetCell[1] == y - 1) return b;
  return nullptr;
}

// Appends to the list without clearing it, and names a block once however many cells it covers.
void WXWell::CollectBlocksOfColor(uint32_t color, std::vector<WXBlock*>& list) const {
  for (WXBlock* block : m_Blocks)
    if (block != nullptr && block->m_Color == color && std::find(list.begin(), list.end(), block) == list.end())
      list.push_back(block);
}

void WXWell::CollectBlocksOfType(uint32_t typeHash, std::vector<WXBlock*>& list) const {
  for (WXBlock* block : m_Blocks)
    if (block != nullptr && block->GetBaseType().m_Hash == typeHash &&
        std::find(list.begin(), list.end(), block) == list.end())
      list.push_back(block);
}

WXBlock* WXWell::FindBlockOfType(const std::string& name) const {
  const uint32_t hash = util::HashedName(name).m_Hash;
  for (WXBlock* block : m_Blocks)
    if (block != nullptr && block->GetBaseType().m_Hash == hash) return block;
  return nullptr;
}

// On false the block was not placed and still belongs to the caller, who has to delete it or try
// again. Without force, a cell held by another block is a refusal, unless the board allows overlap
// and that block is dying or dead.
bool WXWell::PlaceBlock(WXBlock* block, int32_t x, int32_t y, bool force) {
  if (!HasGrid() || block == nullptr) return false;
  if (!RectInside(x, y, block->m_CellWidth, block->m_CellHeight)) {
    KL3_LOG(MSG_ERROR, "Refusing a block outside the ", m_Width, "x", m_Height, " board at ", x, ", ", y);
    return false;
  }
  // This pass only reads. All cells are checked before the first one is changed, so a refusal
  // leaves the grid as it was.
  for (int32_t j = y; j < y + block->m_CellHeight; ++j) {
    for (int32_t i = x; i < x + block->m_CellWidth; ++i) {
      WXBlock* occupant = m_Blocks[static_cast<size_t>(i + j * m_Width)];
      if (occupant == nullptr || occupant == block || force) continue;
      if (!AllowsOverlap() || !occupant->IsDyingOrDead()) return false;
    }
  }
  for (int32_t j = y; j < y + block->m_CellHeight; ++j) {
    for (int32_t i = x; i < x + block->m_CellWidth; ++i) {
      WXBlock*& cell = m_Blocks[static_cast<size_t>(i + j * m_Width)];
      if (cell != nullptr && cell != block) {
        // The displaced block leaves the grid in all its cells and is freed once with the graveyard.
        if (force) cell->SetDead();
        // The reference names the grid slot itself, which ReleaseCells sets to null, so the
        // pointer has to be copied first.
        WXBlock* displaced = cell;
        ReleaseCells(displaced, displaced->m_TargetCell[0], displaced->m_TargetCell[1]);
        // A block already in the graveyard has been released before and must not be released or
        // listed a second time.
        if (std::find(m_Graveyard.begin(), m_Graveyard.end(), displaced) == m_Graveyard.end()) {
          displaced->Release();
          m_Graveyard.push_back(displaced);
        }
      }
    }
  }
  // The block learns its cell before the grid does, and OnCreated runs last, when both agree and a
  // hook can find the block on the board.
  block->SnapToCell(x, y);
  FillCells(block, x, y);
  block->OnCreated();
  ApplyInputLock(block);
  return true;
}

math::Vec2 WXWell::GetScrollOffset() const { return m_Scroll != nullptr ? m_Scroll->m_Position : math::Vec2(0.0f, 0.0f); }

// Without a scroll the zoom is 1 rather than 0, since ScreenToWorld divides by it.
float WXWell::GetZoom() const { return m_Scroll != nullptr ? m_Scroll->m_Zoom : 1.0f; }

// The block is marked as a filler so that SaveData leaves it out. It is not on the board yet, and
// the result is null when the token could not be made.
WXBlock* WXWell::CreateRandomToken() {
  const uint32_t index = m_ColorWeights.Pick();
  WXBlock* block = WXBlock::CreateFromData(std::string("token_") + BlockColorName(index), this);
  if (block != nullptr) block->m_IsFiller = true;
  return block;
}

void WXWell::ResetBlockFrameFlags(float /*dt*/) {
  for (WXBlock* block : m_Blocks)
    if (block != nullptr) block->ResetFrameFlags();
}

void WXWell::Tick(float dt) {
  if (!HasGrid()) return;
  // Done before the pause test, so a paused board starts each frame with fresh flags too.
  ResetBlockFrameFlags(dt);
  if (m_Paused) {
    TickPaused(dt);
    return;
  }
  UpdateCamera(dt);
  m_Background.Tick(dt);
  m_Parallax.Tick(dt);
  // With the board editor open the objects keep ticking, but blocks, effects, brushes and the
  // settle timer stand still.
  if (m_Editor != nullptr) {
    m_Editor->Tick(dt);
    m_Objects.Tick(dt);
    m_Objects.Retire(m_RetiredObjects);
    return;
  }
  if (AnySceneEditorOpen()) return;
  if (m_CameraCutscene != nullptr) {
    m_CameraCutscene->Tick(dt);
    if (m_CameraCutscene->IsDone()) {
      delete m_CameraCutscene;
      m_CameraCutscene = nullptr;
    }
  }
  // The old value is kept to catch the change from moving to still. If blocks move in frames 1 and
  // 2 and rest in frame 3, OnWellSettled runs in frame 3 and not again until something has moved.
  const bool wasMoving = m_BlocksMoved;
  m_BlocksMoved = false;
  TickBlocks(dt);
  if (m_VFX != nullptr) m_VFX->Tick(dt);
  if (m_SFX != nullptr) m_SFX->Tick(dt);
  // Runs before the settled test on purpose: a placement queued during housekeeping sets
  // m_BlocksMoved again and puts off the settled call.
  TickSettleTimer(dt);
  if (wasMoving && !m_BlocksMoved) {
    OnWellSettled();
    RemoveDyingBlocks();
  }
  // Dying blocks leave the grid here; released now so their lights and the like go with them.
  m_Collected.clear();
  CollectDyingBlocks(m_Collected);
  // These blocks go to the graveyard and are not deleted here, so pointers that the brushes below
  // may still hold stay valid this frame.
  for (WXBlock* block : m_Collected) {
    block->Release();
    m_Graveyard.push_back(block);
  }
  m_Collected.clear();
  // Backwards, because DeleteBrush shifts the later entries down. The flag is tested again after
  // the tick, so a brush that finishes in it goes in the same frame.
  for (size_t i = m_Brushes.size(); i-- > 0;) {
    if (!m_Brushes[i]->m_IsDone) m_Brushes[i]->Tick(dt);
    if (m_Brushes[i]->m_IsDone) DeleteBrush(i);
  }
  m_Objects.Tick(dt);
  m_Objects.Retire(m_RetiredObjects);
}

void WXWell::DeleteBrush(size_t index) {
  delete m_Brushes[index];
  m_Brushes.erase(m_Brushes.begin() + static_cast<std::ptrdiff_t>(index));
}

// Unlike the collection in Tick, this deletes the blocks at once. Their cells are already null
// when the hooks run, and OnRemoved is called only for a block that had not yet reached the Dead
// state.
void WXWell::RemoveDyingBlocks() {
  std::vector<WXBlock*> dying;
  CollectDyingBlocks(dying);
  for (WXBlock* block : dying) {
    if (block->m_State != eBlockState::Dead) block->OnRemoved();
    block->Release();
    DeleteBlock(block);
  }
}

// Nulls every cell of a dying block but lists the block once. Each emptied cell asks for a drop,
// since blocks above it may now have room to fall.
void WXWell::CollectDyingBlocks(std::vector<WXBlock*>& list) {
  for (WXBlock*& cell : m_Blocks) {
    if (cell == nullptr || !cell->IsDyingOrDead()) continue;
    WXBlock* block = cell;
    cell = nullptr;
    m_DropDue = true;
    if (std::find(list.begin(), list.end(), block) == list.end()) list.push_back(block);
  }
}

// Keeps the blocks that fit whole in the new size and deletes the rest. Going from 8 to 6 columns,
// a block 2 wide at column 4 ends at 6 and stays, while one at column 5 would end at 7 and goes.
void WXWell::Resize(int32_t width, int32_t height) {
  if (width < 0 || height < 0) {
    KL3_LOG(MSG_ERROR, "Refusing a board of ", width, "x", height);
    return;
  }
  // The sizes are widened before the multiplication, so a large board does not overflow 32 bits.
  std::vector<WXBlock*> grid(static_cast<size_t>(width) * static_cast<size_t>(height), nullptr);
  std::vector<WXBlock*> dropped;
  for (int32_t y = 0; y < m_Height && HasGrid(); ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      WXBlock* block = m_Blocks[static_cast<size_t>(x + y * m_Width)];
      if (block == nullptr) continue;
      const int32_t bx = block->m_TargetCell[0], by = block->m_TargetCell[1];
      const bool fits = bx + block->m_CellWidth <= width && by + block->m_CellHeight <= height;
      if (fits && x < width && y < height)
        grid[static_cast<size_t>(x + y * width)] = block;
      else if (!fits)
        dropped.push_back(block);
    }
  }
  // The new grid is in place before the dropped blocks are deleted, so it never holds a freed
  // pointer. The width changes only now because the loop above needed the old one to find its
  // cells.
  m_Blocks.swap(grid);
  m_Width = width;
  m_Height = height;
  DeleteOnce(dropped);
  SetupScroll();
}

// Deletes the present blocks and replaces both effect holders. Negative sizes become 0.
// SetupScroll comes last because it works from the new size and cell size.
void WXWell::CreateEmpty(int32_t width, int32_t height, int32_t /*unused*/, const math::Vec2& cellSize) {
  EmptyGraveyardAndGrid();
  FreeGrid();
  CreateScroll();
  delete m_VFX;
  m_VFX = CreateVFX();
  delete m_SFX;
  m_SFX = CreateSFX();
  m_Width = std::max(width, 0);
  m_Height = std::max(height, 0);
  m_CellSize = cellSize;
  m_Blocks.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), nullptr);
  SetupScroll();
}

// Writes three global tables that LoadData reads back by the same names: wx with its ObjSet and
// Tokens, then BG and BGP.
bool WXWell::SaveData(script::WriteLua& writer) {
  writer.BeginTable("wx");
  writer.BeginTable("Config");
  writer.WriteUInt("Width", static_cast<uint32_t>(m_Width));
  writer.WriteUInt("Height", static_cast<uint32_t>(m_Height));
  writer.EndTable(true);
  SaveCustomData(writer);
  writer.BeginTable("ObjSet");
  for (WXVisBase* object : m_Objects.Items()) {
    // Finished objects still in the list are left out, so they do not come back on load.
    if (!object->IsActive()) continue;
    writer.BeginTable(nullptr);
    object->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.BeginTable("Tokens");
  for (int32_t i = 0; i < static_cast<int32_t>(m_Blocks.size()); ++i) {
    WXBlock* block = m_Blocks[static_cast<size_t>(i)];
    // Once, at its top-left cell; the board's own fillers are made again on load.
    if (block == nullptr || block->m_IsFiller || block->m_TargetCell[0] + block->m_TargetCell[1] * m_Width != i)
      continue;
    writer.BeginTable(nullptr);
    block->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(false);
  writer.BeginTable("BG");
  m_Background.Save(writer);
  writer.EndTable(false);
  writer.BeginTable("BGP");
  m_Parallax.Save(writer);
  writer.EndTable(false);
  return true;
}

bool WXWell::LoadData(LuaPlus::LuaState* state) {
  using script::ScriptHelper::GetGlobalTable;
  using script::ScriptHelper::GetTableObject;
  const LuaPlus::LuaObject board = GetGlobalTable(state, "wx");
  if (board.IsBound() && board.IsTable()) {
    // The grid's size comes from the game's tile data, not from Config.
    LoadTileData(board);
    script::ScriptHelper::ForEachEntryTable(GetTableObject(board, "ObjSet"), [this](const LuaPlus::LuaObject& e) {
      WXVisBase* object = WXVisBase::CreateFromName(script::ScriptHelper::GetTableString(e, "Type", ""), this);
      // Leaves this entry only; the walk goes on, so one unknown kind does not cost the rest of
      // the level.
      if (object == nullptr) return;
      // Loaded before it is added, so a search for a free id sees only the objects read before it.
      object->Load(e);
      m_Objects.Add(object);
    });
    script::ScriptHelper::ForEachEntryTable(GetTableObject(board, "Tokens"), [this](const LuaPlus::LuaObject& e) {
      WXBlock* block = WXBlock::CreateFromData(script::ScriptHelper::GetTableString(e, "Name", ""), this);
      if (block == nullptr) return;
      block->Load(e);
      // A block that is refused, by an occupied cell or the board's edge, still belongs to this
      // code and is freed here.
      if (!PlaceBlock(block, block->m_TargetCell[0], block->m_TargetCell[1], false)) DeleteBlock(block);
    });
  } else {
    LoadCustomData(state);
  }
  const LuaPlus::LuaObject bg = GetGlobalTable(state, "BG");
  if (bg.IsBound() && bg.IsTable()) m_Background.LoadData(bg, true);
  const LuaPlus::LuaObject bgp = GetGlobalTable(state, "BGP");
  if (bgp.IsBound() && bgp.IsTable()) m_Parallax.LoadData(bgp);
  OnEditorClosed();
  return true;
}

// P opens the board editor and closes it again. While an editor is open it takes the keys, the
// board's own before the background's and the parallax's, so Q and S reach the last two from the
// bottom only when none is open.
void WXWell::KeyPressed(int32_t key) {
  if (m_Editor != nullptr) {
    if (key != kKeyP) {
      m_Editor->OnKeyDown(key);
      return;
    }
    CloseEditor();
    // Developer builds only, and never into the working folder.
    if (!s_EditorBackupFolder.empty()) SaveToFile(s_EditorBackupFolder + "/" + kEditorBackupFile);
    return;
  }
  if (m_Background.GetEditor() != nullptr) {
    m_Background.OnKeyDown(key);
    return;
  }
  if (m_Parallax.GetEditor() != nullptr) {
    m_Parallax.OnKeyDown(key);
    return;
  }
  if (key == kKeyP)
    OpenEditor();
  else if (key == kKeyQ)
    m_Background.OnKeyDown(key);
  else if (key == kKeyS)
    m_Parallax.OnKeyDown(key);
}

void WXWell::KeyReleased(int32_t /*key*/) {
  // None of the editors listens for releases: they read held keys each frame.
}

// The scroll and an editor can both follow the same move: the base ShouldScroll rules out the
// board editor but not the background or parallax one. It also tests m_Scroll, which is used here
// without a check, so an override has to keep that rule.
void WXWell::MouseMoveEx(int32_t pointerId, const math::Vec2& previous, const math::Vec2& position) {
  if (ShouldScroll(pointerId, position, nullptr)) {
    m_Scroll->OnDrag(previous, position);
    OnUIEvent(pointerId);
  }
  if (m_Editor != nullptr) {
    m_Editor->OnMouseMove(previous, position);
  } else if (m_Background.GetEditor() != nullptr) {
    m_Background.OnMouseMove(0, position);
  } else if (m_Parallax.GetEditor() != nullptr) {
    m_Parallax.OnMouseMove(0, position);
  } else if (WXGameBrush* brush = FindBrushById(pointerId)) {
    brush->Move(ScreenToWorld(position));
  }
}

// A press taken by the scroll ends here and starts no brush. Otherwise a pointer that already has
// a brush presses it again, and a new pointer begins one, both only outside the UI.
void WXWell::MouseButtonPressedEx(int32_t pointerId, int32_t button, const math::Vec2& position) {
  if (ShouldScroll(pointerId, position, nullptr)) {
    m_Scroll->OnTouchStart(pointerId, position);
    return;
  }
  if (m_Editor != nullptr) {
    m_Editor->OnMousePress(button, position);
  } else if (m_Background.GetEditor() != nullptr) {
    m_Background.OnMousePress(button, position);
  } else if (m_Parallax.GetEditor() != nullptr) {
    m_Parallax.OnMousePress(button, position);
  } else if (IsPointOutsideUI(position)) {
    if (WXGameBrush* brush = FindBrushById(pointerId))
      brush->Press(ScreenToWorld(position));
    else
      BeginBrush(position, pointerId);
  }
}

void WXWell::MouseButtonReleasedEx(int32_t pointerId, int32_t button, const math::Vec2& position) {
  // Passed on whatever ShouldScroll says now, so a drag begun earlier is ended even if a brush or
  // an editor has appeared since.
  if (m_Scroll != nullptr) m_Scroll->OnTouchRelease(pointerId, position);
  if (m_Editor != nullptr) {
    m_Editor->OnMouseRelease(button, position);
    return;
  }
  if (m_Background.GetEditor() != nullptr) {
    m_Background.OnMouseRelease(button, position);
    return;
  }
  // The parallax may decline the release, and it then goes on to the brushes.
  if (m_Parallax.GetEditor() != nullptr && m_Parallax.OnMouseRelease(button, position)) return;
  if (IsPointOutsideUI(position)) {
    // End does not delete the brush; Tick does that once m_IsDone is set.
    if (WXGameBrush* brush = FindBrushById(pointerId)) brush->End(ScreenToWorld(position));
    return;
  }
  for (size_t i = m_Brushes.size(); i-- > 0;)
    if (m_Brushes[i]->CancelOnReleaseOverUI()) DeleteBrush(i);
}

void WXWell::OnInputEvent(int32_t /*a*/, int32_t /*b*/) {
  // No editor takes raw input events yet; they come through the mouse and key calls.
}

void WXWell::MouseWheel(int32_t /*pointerId*/, int32_t delta, const math::Vec2& position) {
  if (m_Scroll != nullptr) m_Scroll->WheelZoom(position, delta < 0 ? -3.0f : 3.0f);
  if (m_Editor != nullptr)
    m_Editor->OnMouseWheel(delta, position);
  else if (m_Background.GetEditor() != nullptr)
    m_Background.OnMouseWheel(delta, position);
  else if (m_Parallax.GetEditor() != nullptr)
    m_Parallax.OnMouseWheel(delta, position);
}

void WXWell::SetScrollState(int32_t state) {
  if (m_Scroll != nullptr) m_Scroll->SetState(state, false);
}

void WXWell::RenderBackground(const math::Vec2& camera, float zoom) {
  if (m_Editor != nullptr) return;
  m_Parallax.Render(camera, zoom, true);
  m_Background.m_Camera = camera;
  m_Background.Render(zoom);
}

// The pointer is null before OnEditorClosed runs, so the hook already sees a board without an
// editor. A call with no editor open does nothing.
void WXWell::CloseEditor() {
  if (m_Editor == nullptr) return;
  m_Editor->OnClose();
  delete m_Editor;
  m_Editor = nullptr;
  OnEditorClosed();
}

bool WXWell::IsPointOutsideUI(const math::Vec2& position) const {
  return !ui::UIManager::Instance().IsPointOverUI(position);
}

// Only ever raises m_BlocksMoved; Tick lowers it beforehand, so one moving block is enough to
// count the board as moving.
void WXWell::TickBlocks(float dt) {
  for (WXBlock* block : m_Blocks)
    if (block != nullptr && block->Tick(dt)) m_BlocksMoved = true;
}

// Leaves a quarter of a screen free on each side. With 10 columns of the default width the right
// edge is about 0.469 + 0.25 = 0.719. It has to be called again whenever the board's or the cells'
// size changes.
void WXWell::SetupScroll() {
  if (m_Scroll == nullptr) return;
  m_Scroll->SetViewRect(math::Vec2(-0.25f, -0.25f),
                        math::Vec2(static_cast<float>(m_Width) * m_CellSize.x + 0.25f,
                                   static_cast<float>(m_Height) * m_CellSize.y + 0.25f));
}

void WXWell::UpdateCamera(float dt) {
  if (m_Background.GetEditor() != nullptr) {
    m_Background.EdgeScroll(input::Mouse::Instance().m_Mice[0].m_Position, dt);
    if (m_Scroll != nullptr) {
      if (m_Editor == nullptr) m_Scroll->ZoomTo(1.0f, true, false);
      // While the background is being edited its camera leads and the scroll follows. The copy
      // further down then runs the other way, from the updated scroll to the background.
      m_Scroll->SetScrollPos(m_Background.m_Camera, true);
    }
  } else if (m_CameraCutscene != nullptr) {
    m_CameraCutscene->Tick(dt);
    if (m_CameraCutscene->IsDone()) {
      delete m_CameraCutscene;
      m_CameraCutscene = nullptr;
    }
  }
  if (m_Scroll != nullptr) {
    m_Scroll->Update(dt);
    m_Background.m_Camera = m_Scroll->m_Position;
    m_Background.m_Zoom = m_Scroll->m_Zoom;
  }
}

// Runs one round of housekeeping each time the timer drops below zero, then starts a full period
// again; time beyond zero is not carried over. m_InHousekeeping is true just for the length of
// that round.
void WXWell::TickSettleTimer(float dt) {
  m_SettleTimer.Step(dt);
  if (m_SettleTimer.m_Remaining >= 0.0f) return;
  m_SettleTimer.m_Remaining = m_SettleTimer.m_Duration;
  m_InHousekeeping = true;
  TriggerHousekeeping();
  m_InHousekeeping = false;
}

void WXWell::DropBlocks() {
  // Lowered before the blocks fall, so a drop asked for during the loop is kept for the next
  // round.
  m_DropDue = false;
  if (!HasGrid()) return;
  // Bottom row first, so a lower block has had its chance to leave its cell before the one above
  // it looks for room.
  if (m_DropBottomUp) {
    for (int32_t x = 0; x < m_Width; ++x)
      for (int32_t y = m_Height - 1; y >= 0; --y)
        if (WXBlock* block = m_Blocks[static_cast<size_t>(x + y * m_Width)]) block->Fall();
    return;
  }
  for (size_t i = 0; i < m_Blocks.size(); ++i)
    if (WXBlock* block = m_Blocks[i]) block->Fall();
}

bool WXWell::IsCellEmpty(int32_t x, int32_t y) const { return GetBlock(x, y) == nullptr && !IsCellHeld(x, y); }

// The end cells are excluded: a waiting block 2 wide at x = 3 holds columns 3 and 4, not 5.
bool WXWell::IsCellHeld(int32_t x, int32_t y) const {
  for (const PendingPlacement& p : m_PendingPlacements)
    if (x >= p.m_X && x < p.m_X + p.m_Block->m_CellWidth && y >= p.m_Y && y < p.m_Y + p.m_Block->m_CellHeight)
      return true;
  return false;
}

// Stricter than a board without motion: a drop still due, a queued placement or a dying block also
// counts as unrest.
bool WXWell::IsAtRest() const {
  if (m_DropDue || !m_PendingPlacements.empty()) return false;
  for (const WXBlock* block : m_Blocks)
    if (block != nullptr && (block->m_Moving || block->HasMoved() || block->IsDyingOrDead())) return false;
  return true;
}

void WXWell::ProcessPendingPlacements() {
  if (m_PendingPlacements.empty()) return;
  if (m_PendingUnsorted) {
    // Latest first, so the earliest sits at the back; of equal times the first queued comes out first.
    std::stable_sort(m_PendingPlacements.begin(), m_PendingPlacements.end(),
                     [](const PendingPlacement& a, const PendingPlacement& b) { return a.m_Due < b.m_Due; });
    // Dues of 5, 3a and 3b sort to 3a, 3b, 5 and turn into 5, 3b, 3a, so 3a is taken first, and
    // taking from the back moves no other entry.
    std::reverse(m_PendingPlacements.begin(), m_PendingPlacements.end());
    m_PendingUnsorted = false;
  }
  const float now = Now();
  while (!m_PendingPlacements.empty() && m_PendingPlacements.back().m_Due < now) {
    // Copied and popped before the placement, because hooks run by PlaceBlock may queue more
    // blocks and so move the vector's storage.
    const PendingPlacement p = m_PendingPlacements.back();
    m_PendingPlacements.pop_back();
    if (!PlaceBlock(p.m_Block, p.m_X, p.m_Y, false)) delete p.m_Block;
  }
}

// The order matters: dying blocks free their cells first, queued blocks can then take them, and
// the drop comes last so that new blocks fall in the same round.
void WXWell::TriggerHousekeeping() {
  RemoveDyingBlocks();
  ProcessPendingPlacements();
  DropBlocks();
}

WXVFX* WXWell::CreateVFX() { return new WXVFX(this); }

WXSFX* WXWell::CreateSFX() { return new WXSFX(this); }

bool WXWell::ShouldScroll(int32_t /*pointerId*/, const math::Vec2& /*position*/, bool* /*out*/) const {
  return m_Scroll != nullptr && m_Editor == nullptr && m_Brushes.empty();
}

// Reads the cell alone. Unlike GetBlock, it does not look for a larger block reaching in from a
// neighbour.
WXBlock* WXWell::GetBlockByIndex(int32_t index) const {
  if (!HasGrid()) {
    KL3_LOG(MSG_ERROR, "Not valid wx: no blocks found!");
    return nullptr;
  }
  if (index < 0 || index >= m_Width * m_Height) {
    KL3_LOG(MSG_ERROR, "Invalid block index");
    return nullptr;
  }
  return m_Blocks[static_cast<size_t>(index)];
}

// Compares addresses and never reads the block itself.
bool WXWell::ContainsBlock(const WXBlock* block) const {
  return block != nullptr && std::find(m_Blocks.begin(), m_Blocks.end(), block) != m_Blocks.end();
}

// x1 is not included, so a span with x0 equal to x1 counts as empty.
bool WXWell::IsRowSpanEmpty(int32_t x0, int32_t x1, int32_t y) const {
  for (int32_t x = x0; x < x1; ++x)
    if (!IsCellEmpty(x, y)) return false;
  return true;
}

WXVisBase* WXWell::FindObjectAt(int32_t x, int32_t y) const {
  for (WXVisBase* object : m_Objects.Items())
    if (object->OccupiesCell(x, y)) return object;
  return nullptr;
}

// With the origin at 0 and cells 0.047 wide, x = -0.01 gives -0.21 and so column -1, where a plain
// cast would give 0.
void WXWell::WorldToCell(const math::Vec2& world, int32_t* x, int32_t* y) const {
  // Down, not toward zero: a point just left of or above the grid is outside it, not in its first cell.
  *x = static_cast<int32_t>(std::floor((world.x - m_Origin.x) / m_CellSize.x));
  *y = static_cast<int32_t>(std::floor((world.y - m_Origin.y) / m_CellSize.y));
}

// The reverse of CellToScreen's scaling: with offset 0.5 and zoom 2, screen 0.5 is world 0.75, and
// (0.75 - 0.5) * 2 gives 0.5 back.
math::Vec2 WXWell::ScreenToWorld(const math::Vec2& screen) const { return GetScrollOffset() + screen / GetZoom(); }

void WXWell::ScreenToCell(const math::Vec2& screen, int32_t* x, int32_t* y) const {
  WorldToCell(ScreenToWorld(screen), x, y);
}

math::Vec2 WXWell::CellToScreen(int32_t x, int32_t y) const {
  return (GetCellPosition(x, y) - GetScrollOffset()) * GetZoom();
}

math::Vec2 WXWell::CellSpanToScreen(int32_t w, int32_t h) const {
  const float zoom = GetZoom();
  return math::Vec2(m_CellSize.x * static_cast<float>(w) * zoom, m_CellSize.y * static_cast<float>(h) * zoom);
}

// A block reaching off the board is logged but still removed, since ReleaseCells skips outside
// cells. With deleteBlock false the caller becomes the owner.
void WXWell::RemoveBlock(WXBlock* block, bool deleteBlock) {
  if (block == nullptr) return;
  if (!RectInside(block->m_TargetCell[0], block->m_TargetCell[1], block->m_CellWidth, block->m_CellHeight))
    KL3_LOG(MSG_ERROR, "Removing a block that reaches outside the board at ", block->m_TargetCell[0], ", ",
            block->m_TargetCell[1]);
  ReleaseCells(block, block->m_TargetCell[0], block->m_TargetCell[1]);
  m_DropDue = true;
  if (deleteBlock) DeleteBlock(block);
}

void WXWell::SwapBlocks(WXBlock* a, WXBlock* b) {
  if (a == nullptr || b == nullptr || !HasGrid()) return;
  const int32_t ax = a->m_TargetCell[0], ay = a->m_TargetCell[1];
  const int32_t bx = b->m_TargetCell[0], by = b->m_TargetCell[1];
  if (!RectInside(ax, ay, 1, 1) || !RectInside(bx, by, 1, 1)) return;
  // Only blocks that hold their cells trade them; anything else would leave a
  // block in a cell that it does not know it holds.
  if (CellAt(ax, ay) != a || CellAt(bx, by) != b) {
    KL3_LOG(MSG_ERROR, "Refusing to swap blocks that are not on the board at ", ax, ", ", ay, " and ", bx, ", ", by);
    return;
  }
  // The grid changes first, then both blocks learn their new cells, and only then does OnLanded
  // run, so neither hook sees a half-finished swap.
  std::swap(m_Blocks[static_cast<size_t>(ax + ay * m_Width)], m_Blocks[static_cast<size_t>(bx + by * m_Width)]);
  a->SnapToCell(bx, by);
  b->SnapToCell(ax, ay);
  a->OnLanded();
  b->OnLanded();
}

// Takes the block over in every case: it is placed, queued or deleted. Null means that it is gone
// and the caller's pointer must not be used again. A block that was queued can still be refused
// and deleted when its time comes.
WXBlock* WXWell::QueuePlacement(WXBlock* block, int32_t x, int32_t y, float delay) {
  if (block == nullptr) return nullptr;
  if (delay <= 0.0f) {
    if (PlaceBlock(block, x, y, false)) return block;
    delete block;
    return nullptr;
  }
  m_PendingPlacements.push_back({block, Now() + delay, x, y});
  m_PendingUnsorted = true;
  // Counts as movement, so the board does not report itself settled in the frame that queued a
  // block.
  m_BlocksMoved = true;
  return block;
}

WXBlock* WXWell::SpawnRandomToken(int32_t x, int32_t y, float delay) {
  return QueuePlacement(CreateRandomToken(), x, y, delay);
}

WXGameBrush* WXWell::FindBrushById(int32_t pointerId) const {
  for (WXGameBrush* brush : m_Brushes)
    if (brush->m_PointerId == pointerId) return brush;
  return nullptr;
}

WXGameBrush* WXWell::FindBrushByKind(int32_t kind) const {
  for (WXGameBrush* brush : m_Brushes)
    if (brush->GetKind() == kind) return brush;
  return nullptr;
}

bool WXWell::RemoveBrushOfKind(int32_t kind) {
  for (size_t i = 0; i < m_Brushes.size(); ++i) {
    if (m_Brushes[i]->GetKind() != kind) continue;
    DeleteBrush(i);
    return true;
  }
  return false;
}

// First cells are included, end cells are not; the + 1 takes in the cell cut by the screen's far
// edge. With offset 0.5, zoom 1, origin 0 and default cells, the columns run from 10 (10.67 cut
// down) up to but not including 33 (32.02 cut down, plus 1), if the board is that wide. A view off
// the board gives an empty range.
WXWell::CellRange WXWell::GetVisibleCellRange() const {
  const math::Vec2 offset = GetScrollOffset();
  const float zoom = GetZoom();
  CellRange r{};
  r.m_FirstColumn = std::max(0, static_cast<int32_t>((offset.x - m_Origin.x) / m_CellSize.x));
  r.m_FirstRow = std::max(0, static_cast<int32_t>((offset.y - m_Origin.y) / m_CellSize.y));
  r.m_EndColumn = std::min(m_Width, static_cast<int32_t>((1.0f / zoom + offset.x - m_Origin.x) / m_CellSize.x) + 1);
  r.m_EndRow = std::min(m_Height, static_cast<int32_t>((1.0f / zoom + offset.y - m_Origin.y) / m_CellSize.y) + 1);
  return r;
}

void WXWell::Render(const math::Vec2& camera, float zoom) {
  if (!HasGrid()) return;
  GraphicsScreen& screen = Graphics::Screen();
  // Restored on the last line, so a new early return below this point would leave the setting
  // changed for everything drawn afterwards.
  const bool snapped = screen.m_SnapToPixels;
  screen.m_SnapToPixels = false;

  RenderBackground(camera, zoom);
  RenderUnderBlocks(camera, zoom);
  if (m_VFX != nullptr) m_VFX->Render(camera, zoom, 0);
  for (size_t i = m_Brushes.size(); i-- > 0;) m_Brushes[i]->RenderUnder(camera, zoom);

  const CellRange range = GetVisibleCellRange();
  // All backs are drawn before the first front, so no block's back covers the front of a
  // neighbour.
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t x = range.m_FirstColumn; x < range.m_EndColumn; ++x) {
      for (int32_t y = range.m_FirstRow; y < range.m_EndRow; ++y) {
        WXBlock* block = m_Blocks[static_cast<size_t>(x + y * m_Width)];
        if (block == nullptr) continue;
        if (pass == 0)
          block->RenderBack(camera, zoom);
        else
          block->RenderFront(camera, zoom);
      }
    }
  }

  for (size_t i = m_Brushes.size(); i-- > 0;) m_Brushes[i]->RenderOver(camera, zoom);
  RenderOverBlocks(camera, zoom);
  if (m_VFX != nullptr) m_VFX->Render(camera, zoom, 1);
  if (m_Editor == nullptr && m_Parallax.GetEditor() == nullptr) {
    m_Background.m_Camera = camera;
    m_Background.RenderFront(zoom);
  }
  for (size_t i = m_Brushes.size(); i-- > 0;) m_Brushes[i]->RenderOverlay(camera, zoom);
  // Sorted each frame because ticks change the depth keys. It has to come before the list is
  // rendered, as Render draws in list order.
  m_Objects.SortByDepth();
  m_Objects.Render(camera, zoom);
  RenderOverlay(camera, zoom);
  if (m_Editor != nullptr) {
    m_Editor->Render(camera, zoom);
  } else {
    if (m_Background.GetEditor() == nullptr) m_Parallax.Render(camera, zoom, false);
    if (m_Background.GetEditor() != nullptr) m_Background.GetEditor()->Render(camera, zoom);
    if (m_Parallax.GetEditor() != nullptr) m_Parallax.RenderEditor(camera, zoom);
    // The top effects and the particles are drawn last, over the objects and the front parallax,
    // and are left out while the board editor is open.
    if (m_VFX != nullptr) {
      m_VFX->Render(camera, zoom, 2);
      m_VFX->RenderParticles(camera, zoom);
    }
  }
  screen.m_SnapToPixels = snapped;
}

}  // namespace wx
