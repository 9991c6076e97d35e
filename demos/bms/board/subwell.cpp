/*
 * Moves a rectangle of tiles and blocks over the board as one piece, driven by m_State. Load or
 * CutFromBoard makes it Waiting, StartMove makes it Moving, and Tick carries it to Arrived and
 * then into SetDown, which hands tiles and blocks to the board. Tiles and blocks keep cells local
 * to the piece while m_Position holds its place in pixels, so sliding touches neither. The piece
 * owns the blocks in m_Blocks until SetDown queues them on the board. Set the From and To cells
 * before StartMove, which takes the duration from them.
 */
#include "demos/bms/board/subwell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/level_sound.h"
#include "demos/bms/board/well.h"
#include "engine/audio/bass_audio.h"
#include "engine/dd/manager.h"
#include "engine/num/random.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_vfx.h"

// ---- border controller ----

KL3SubwellBorderController::KL3SubwellBorderController(KL3SubWell* subWell, std::string borderName)
    : m_SubWell(subWell), m_BorderName(std::move(borderName)) {}

int32_t KL3SubwellBorderController::GetWidth() const { return m_SubWell->GetWidth(); }

int32_t KL3SubwellBorderController::GetHeight() const { return m_SubWell->GetHeight(); }

math::Vec2 KL3SubwellBorderController::GetCellSize() const {
  math::Vec2 size;
  m_SubWell->GetCellSize(&size.x, &size.y);
  return size;
}

math::Vec2 KL3SubwellBorderController::GetCellPosition(int32_t x, int32_t y) const {
  math::Vec2 p;
  m_SubWell->CellToPixel(x, y, &p);
  return p;
}

bool KL3SubwellBorderController::IsBoardCell(int32_t x, int32_t y) const {
  const KL3Tile* tile = m_SubWell->m_Tiles.GetTile(x, y);
  return tile == nullptr || tile->IsHole();
}

bool KL3SubwellBorderController::IsBorderCell(int32_t x, int32_t y) const {
  const KL3Tile* tile = m_SubWell->m_Tiles.GetTile(x, y);
  if (tile != nullptr && tile->IsHole()) return false;
  // All eight neighbours count, so a floor cell that touches a hole only at its corner is still an
  // edge cell.
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      if ((dx != 0 || dy != 0) && IsBoardCell(x + dx, y + dy)) return true;
  return false;
}

// ---- sub-board ----

KL3SubWell::KL3SubWell(KL3Well* board) : m_Well(board) {
  // Without a board the cell sizes stay zero, and the methods that need one return early or fall
  // back to a zero position.
  if (m_Well == nullptr) return;
  m_CellWidth = m_Well->m_CellSize.x;
  m_CellHeight = m_Well->m_CellSize.y;
  m_Tiles.m_CellSize = m_Well->m_CellSize;
  m_Tiles.SetTileSet(m_Well->m_Tiles.m_TileSetName);
}

KL3SubWell::~KL3SubWell() {
  // Zero stands for no channel. A piece destroyed in mid-move would otherwise leave its sound
  // running.
  if (m_MoveSound != 0) audio::BassAudio::Instance().StopChannel(m_MoveSound);
  DeleteBlocks();
  delete m_Border;
}

void KL3SubWell::DeleteBlocks() {
  for (wx::WXBlock* block : m_Blocks) delete block;
  m_Blocks.clear();
}

math::Vec2 KL3SubWell::BoardCell(int32_t x, int32_t y) const {
  math::Vec2 p;
  CellToPixel(x, y, &p);
  return p;
}

void KL3SubWell::GetCellSize(float* width, float* height) const {
  *width = m_CellWidth;
  *height = m_CellHeight;
}

void KL3SubWell::CellToPixel(int32_t x, int32_t y, math::Vec2* out) const {
  *out = m_Well != nullptr ? m_Well->GetCellPosition(x, y) : math::Vec2(0.0f, 0.0f);
}

void KL3SubWell::GetBorderName(std::string* out) const { *out = m_Well != nullptr ? m_Well->m_BorderName : ""; }

void KL3SubWell::BuildBorder() {
  delete m_Border;
  std::string name;
  GetBorderName(&name);
  m_Border = new wx::WXBorder(new KL3SubwellBorderController(this, name));
  m_Border->Rebuild();
}

void KL3SubWell::Load(const LuaPlus::LuaObject& table) {
  using namespace script::ScriptHelper;
  // A missing or wrong table leaves the piece as it was, state included.
  if (!table.IsBound() || !table.IsTable()) return;
  m_Width = GetTableInt(table, "Width", 0);
  m_Height = GetTableInt(table, "Height", 0);
  m_FromX = GetTableInt(table, "FromX", 0);
  m_FromY = GetTableInt(table, "FromY", 0);
  m_ToX = GetTableInt(table, "ToX", 0);
  m_ToY = GetTableInt(table, "ToY", 0);
  m_Color = static_cast<int32_t>(wx::BlockColorFromName(GetTableString(table, "Color", "")));
  const LuaPlus::LuaObject tiles = GetTableObject(table, "Tiles");
  if (tiles.IsBound() && tiles.IsTable()) m_Tiles.Load(tiles);
  DeleteBlocks();
  const LuaPlus::LuaObject blocks = GetTableObject(table, "Blocks");
  const int32_t count = blocks.IsBound() && blocks.IsTable() ? blocks.GetN() : 0;
  // Lua arrays count from 1. An entry that is no table, or whose type yields no block, is skipped
  // and the rest still load.
  for (int32_t i = 1; i <= count; ++i) {
    const LuaPlus::LuaObject entry = blocks.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    wx::WXBlock* block = wx::WXBlock::CreateFromData(GetTableString(entry, "Type", ""), m_Well);
    if (block == nullptr) continue;
    block->SnapToCell(GetTableInt(entry, "x", 0), GetTableInt(entry, "y", 0));
    m_Blocks.push_back(block);
  }
  m_State = eState::Waiting;
}

// Position and state are not written, so a piece saved in mid-move comes back Waiting at its From
// cell.
void KL3SubWell::Save(script::WriteLua& writer) const {
  writer.WriteInt("Width", m_Width);
  writer.WriteInt("Height", m_Height);
  writer.WriteInt("FromX", m_FromX);
  writer.WriteInt("FromY", m_FromY);
  writer.WriteInt("ToX", m_ToX);
  writer.WriteInt("ToY", m_ToY);
  writer.WriteString("Color", wx::BlockColorName(static_cast<uint32_t>(m_Color)));
  writer.WriteFloat("Time", m_MoveTimer.m_Duration);
  writer.BeginTable("Blocks");
  for (const wx::WXBlock* block : m_Blocks) {
    writer.BeginTable(nullptr);
    writer.WriteInt("x", block->m_TargetCell[0]);
    writer.WriteInt("y", block->m_TargetCell[1]);
    writer.WriteString("Type", block->m_Info != nullptr ? block->m_Info->m_Name.m_Name : "");
    writer.EndTable(true);
  }
  writer.EndTable(true);
  m_Tiles.SaveTable(writer, "Tiles");
}

void KL3SubWell::CutFromBoard(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  m_Position = math::Vec2(0.0f, 0.0f);
  // Both corners are inside the cut: columns 2 to 5 give a width of 4.
  m_Width = x2 - x1 + 1;
  m_Height = y2 - y1 + 1;
  // The cut is where the piece starts from, so it waits where it was lifted;
  // where it goes is the owner's to set.
  m_FromX = x1;
  m_FromY = y1;
  m_Tiles.Resize(m_Width, m_Height);
  if (m_Well == nullptr) return;
  for (int32_t b = 0; b < m_Height; ++b) {
    for (int32_t a = 0; a < m_Width; ++a) {
      KL3Tile* from = m_Well->m_Tiles.GetTile(x1 + a, y1 + b);
      KL3Tile* to = m_Tiles.GetTile(a, b);
      if (from != nullptr && to != nullptr) {
        to->CopyFrom(from, false);
        from->Reset();
      }
      wx::WXBlock* block = m_Well->HasGrid() ? m_Well->CellAt(x1 + a, y1 + b) : nullptr;
      // The find keeps out a pointer that is already in the list: a second entry would make
      // DeleteBlocks free the block twice.
      if (block == nullptr || std::find(m_Blocks.begin(), m_Blocks.end(), block) != m_Blocks.end()) continue;
      // The board lets go before the block takes its local cell: with the cut at (5, 3), a block
      // from (7, 4) ends up at (2, 1).
      m_Well->RemoveBlock(block, false);
      block->SnapToCell(a, b);
      m_Blocks.push_back(block);
    }
  }
  m_Well->m_Moved = true;
  // Comes after the loop, as the border controller reads the piece's own tiles.
  BuildBorder();
  m_State = eState::Waiting;
}

void KL3SubWell::StartMove() {
  m_State = eState::Moving;
  m_MoveSound = KL3LevelSound::Play(kMoveSound, 1.0f);
  const float dx = static_cast<float>(std::abs(m_FromX - m_ToX));
  const float dy = static_cast<float>(std::abs(m_FromY - m_ToY));
  // The constant acts as time per cell: 3 cells across and 4 down make a distance of 5, so the
  // move lasts five times its value. Changing From or To later bends the path but leaves this time
  // alone.
  const float time = std::sqrt(dx * dx + dy * dy) * KL3Utils::GetConstant(&KL3GameConstants::SUBWELL_MOVE_SPEED);
  m_MoveTimer.m_Duration = m_MoveTimer.m_Remaining = time;
}

void KL3SubWell::ThrowDust() {
  if (m_Well == nullptr || m_Well->m_VFX == nullptr) return;
  num::Random& random = num::Random::Instance();
  const math::Vec2 size(static_cast<float>(m_Width) * m_CellWidth, static_cast<float>(m_Height) * m_CellHeight);
  for (int32_t i = 0; i < kDustPerBurst; ++i) {
    const math::Vec2 at(m_Position.x + random.RangeFloat(0.0f, size.x), m_Position.y + random.RangeFloat(0.0f, size.y));
    m_Well->m_VFX->PlayFX(wx::eFXPool::VAnim, kDustEffect, wx::eFXAnchor::World, at, nullptr, 0.0f, false, nullptr);
  }
}

void KL3SubWell::Tick(float dt) {
  if (m_State == eState::Unset) return;
  m_Tiles.Tick(dt);
  switch (m_State) {
    case eState::Moving: {
      m_MoveTimer.m_Remaining -= dt;
      const math::Vec2 from = BoardCell(m_FromX, m_FromY);
      // A straight-line blend whose two ends are worked out again on each moving Tick, so changed
      // cells take effect at once.
      m_Position = from + (BoardCell(m_ToX, m_ToY) - from) * m_MoveTimer.GetProgress();
      // SetDown waits for the next Tick, because the switch has already chosen its case for this
      // one.
      if (m_MoveTimer.m_Remaining < 0.0f) m_State = eState::Arrived;
      m_DustTimer.m_Remaining -= dt;
      if (m_DustTimer.m_Remaining < 0.0f) {
        m_DustTimer.m_Remaining = m_DustTimer.m_Duration;
        ThrowDust();
      }
      // Keeps the sound going by starting it again once its channel has run out.
      if (!KL3LevelSound::IsPlaying(m_MoveSound)) m_MoveSound = KL3LevelSound::Play(kMoveSound, 1.0f);
      break;
    }
    case eState::Arrived:
      // With the flag off the piece stays Arrived and goes on being drawn until its owner calls
      // SetDown.
      if (m_ApplyOnArrival) SetDown(m_ToX, m_ToY);
      break;
    default:
      m_Position = BoardCell(m_FromX, m_FromY);
      break;
  }
}

void KL3SubWell::SetDown(int32_t x, int32_t y) {
  if (m_Well == nullptr) return;
  for (int32_t b = 0; b < m_Height; ++b) {
    for (int32_t a = 0; a < m_Width; ++a) {
      KL3Tile* to = m_Well->m_Tiles.GetTile(x + a, y + b);
      const KL3Tile* from = m_Tiles.GetTile(a, b);
      if (to != nullptr && from != nullptr) to->CopyFrom(from, false);
    }
  }
  if (KL3Border* border = m_Well->GetBorder()) {
    // The ring around the piece is refreshed too, since new tiles change what their neighbours
    // border on. At x = 4 with width 3 this covers columns 3 to 7.
    for (int32_t cy = y - 1; cy <= y + m_Height; ++cy)
      for (int32_t cx = x - 1; cx <= x + m_Width; ++cx)
        if (m_Well->m_Tiles.GetTile(cx, cy) != nullptr) border->UpdateCell(cx, cy);
  }
  m_Well->m_Moved = true;
  m_Well->RemoveDyingBlocks();
  // Blocks over cells without a tile stay with the sub-board and go with it.
  std::vector<wx::WXBlock*> kept;
  for (wx::WXBlock* block : m_Blocks) {
    const int32_t cx = x + block->m_TargetCell[0];
    const int32_t cy = y + block->m_TargetCell[1];
    if (m_Well->m_Tiles.GetTile(cx, cy) == nullptr || !m_Well->HasGrid()) {
      kept.push_back(block);
      continue;
    }
    // The occupant is killed and swept out before the newcomer is queued, so that the cell is
    // vacated first.
    if (wx::WXBlock* there = m_Well->CellAt(cx, cy)) {
      there->SetDead();
      m_Well->RemoveDyingBlocks();
    }
    // The block is not added to kept, so the piece gives up ownership here and DeleteBlocks will
    // not free what the board now holds.
    m_Well->QueuePlacement(block, cx, cy, kPlaceDelay);
  }
  m_Blocks.swap(kept);
  m_State = eState::SetDown;
  if (m_MoveSound != 0) audio::BassAudio::Instance().StopChannel(m_MoveSound);
  m_MoveSound = 0;
  KL3LevelSound::Play(kEndSound, 1.0f);
}

void KL3SubWell::Render(const math::Vec2& offset, float zoom) {
  // Once set down, the tiles are the board's to draw.
  if (m_State == eState::Unset || m_State == eState::SetDown) return;
  m_Tiles.m_Origin = m_Position;
  m_Tiles.RenderUnderBlocks(offset, zoom);
  m_Tiles.RenderOverBlocks(offset, zoom);
  if (m_Border != nullptr) {
    m_Border->m_Offset = m_Position;
    m_Border->Render(offset, zoom);
  }
  for (wx::WXBlock* block : m_Blocks)
    block->Render((BoardCell(block->m_TargetCell[0], block->m_TargetCell[1]) + m_Position - offset) * zoom, zoom);
}

// Tests the rectangle at the From cell, wherever the piece is now: From column 4 and width 3
// accept columns 4 to 6.
bool KL3SubWell::ContainsCell(int32_t x, int32_t y) const {
  return x >= m_FromX && x <= m_FromX + m_Width - 1 && y >= m_FromY && y <= m_FromY + m_Height - 1;
}

bool KL3SubWell::ContainsPoint(const math::Vec2& screen) const {
  if (m_Well == nullptr) return false;
  int32_t x = 0;
  int32_t y = 0;
  m_Well->ScreenToCell(screen, &x, &y);
  return ContainsCell(x, y);
}

math::Vec2 KL3SubWell::GetCentre() const {
  // Built on m_Position, so the result is in pixels and moves with the piece, unlike ContainsCell.
  return m_Position + math::Vec2(static_cast<float>(m_Width) * m_CellWidth, static_cast<float>(m_Height) * m_CellHeight) * 0.5f;
}

wx::WXBlock* KL3SubWell::FindBlock(int32_t x, int32_t y) const {
  for (wx::WXBlock* block : m_Blocks) {
    const int32_t bx = block->m_TargetCell[0];
    const int32_t by = block->m_TargetCell[1];
    // Takes local cells. A block at column 2 that is two cells wide answers for columns 2 and 3.
    if (x >= bx && x < bx + block->m_CellWidth && y >= by && y < by + block->m_CellHeight) return block;
  }
  return nullptr;
}

void KL3SubWell::SetFrom(int32_t x, int32_t y) {
  m_FromX = x;
  m_FromY = y;
  // Set at once, so a Render before the next Tick already shows the piece there.
  m_Position = BoardCell(x, y);
}

void KL3SubWell::RenderDebug(const math::Vec2& offset, float zoom) {
  dd::Manager& dd = dd::Manager::Instance();
  const uint32_t colour = m_Color == 1 ? 0xFF00FF00u : (m_Color == 0 ? 0xFF0000FFu : 0xFFFF0000u);
  const math::Vec2 cell(m_CellWidth, m_CellHeight);
  for (int32_t b = 0; b < m_Height; ++b) {
    for (int32_t a = 0; a < m_Width; ++a) {
      if (m_Tiles.GetTile(a, b) == nullptr) continue;
      const math::Vec2 p = m_Position + math::Vec2(cell.x * static_cast<float>(a), cell.y * static_cast<float>(b));
      dd.AddBox2D((p - offset) * zoom, (p + cell - offset) * zoom, colour, false);
    }
  }
  const math::Vec2 span(cell.x * static_cast<float>(m_Width), cell.y * static_cast<float>(m_Height));
  for (const math::Vec2& corner : {BoardCell(m_FromX, m_FromY), BoardCell(m_ToX, m_ToY)})
    dd.AddBox2D((corner - offset) * zoom, (corner + span - offset) * zoom, colour, false);
}
