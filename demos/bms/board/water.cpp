/*
 * Floods a rectangle of board cells from its bottom row upward, holds the water for a time and
 * drains it again. Trigger starts a run for a matching colour, and Tick then moves m_CurrentRow
 * one row at a time toward m_TargetRow. Rows from m_CurrentRow down are full, and the row above it
 * is the moving surface, whose height Render takes from the step timer. Render also stores
 * m_SurfaceY, which MoveBubbles reads to remove bubbles that have reached the top.
 */
#include "demos/bms/board/water.h"

#include <algorithm>
#include <cstdlib>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/audio/bass_audio.h"
#include "engine/dd/manager.h"
#include "engine/num/random.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/wx/wx_vis_base.h"

namespace {

void Restart(math::Counter& counter, float duration) { counter.m_Duration = counter.m_Remaining = duration; }

void LoadFull(ui::UISprite& sprite, const char* name) {
  sprite.Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

}  // namespace

KL3Water::KL3Water(KL3Well* board) : m_Board(board) {
  LoadFull(m_Background, "water_background");
  LoadFull(m_Bubble, "water_bubble");
  LoadFull(m_Foam, "foam");
  m_Bubble.GetSize(&m_BubbleSize, 1.0f);
}

// A sound still running would otherwise play on after the water is gone.
KL3Water::~KL3Water() {
  if (m_SoundChannel != 0) StopSound(m_SoundChannel);
}

// Only the area and colour are written, so a run under way is not kept.
void KL3Water::Save(script::WriteLua& writer) {
  writer.BeginTable(nullptr);
  writer.WriteInt("FromX", m_FromX);
  writer.WriteInt("FromY", m_FromY);
  writer.WriteInt("ToX", m_ToX);
  writer.WriteInt("ToY", m_ToY);
  writer.WriteInt("Color", m_Color);
  writer.EndTable(true);
}

// A value that is not a table leaves the fields alone and still returns true. Missing corners
// become -1 and a missing colour 2.
bool KL3Water::Load(const LuaPlus::LuaObject& table) {
  using script::ScriptHelper::GetTableInt;
  if (!table.IsTable()) return true;
  m_FromX = GetTableInt(table, "FromX", -1);
  m_FromY = GetTableInt(table, "FromY", -1);
  m_ToX = GetTableInt(table, "ToX", -1);
  m_ToY = GetTableInt(table, "ToY", -1);
  m_Color = GetTableInt(table, "Color", 2);
  return true;
}

// Adds to out without clearing it, so loading twice into the same list doubles the waters. Entries
// that are not tables are skipped.
void KL3Water::LoadList(KL3Well* board, const LuaPlus::LuaObject& list, std::vector<std::unique_ptr<KL3Water>>& out) {
  if (!list.IsBound() || !list.IsTable()) return;
  for (LuaPlus::LuaTableIterator it(list); it.IsValid(); it.Next()) {
    if (!it.GetValue().IsTable()) continue;
    auto water = std::make_unique<KL3Water>(board);
    water->Load(it.GetValue());
    out.push_back(std::move(water));
  }
}

void KL3Water::SaveList(script::WriteLua& writer, const std::vector<std::unique_ptr<KL3Water>>& waters) {
  // With no waters the key is not written at all, which LoadList accepts as an empty list.
  if (waters.empty()) return;
  writer.BeginTable(kListKey);
  for (const auto& water : waters) water->Save(writer);
  writer.EndTable(true);
}

// Ignored while a run is under way, draining included. For rows 2 to 6 it starts with m_CurrentRow
// at 7 and a target of 2.
bool KL3Water::Trigger(int32_t colour) {
  if (m_Active || colour != m_Color) return false;
  Restart(m_StepTimer, KL3Utils::GetConstant(&KL3GameConstants::WATER_FILL_SPEED));
  m_StartRow = m_ToY;
  // One below the last row, so nothing is full yet and the last row is the surface that fills
  // first.
  m_CurrentRow = m_ToY + 1;
  m_TargetRow = m_FromY;
  m_Active = true;
  Restart(m_FullTimer, KL3Utils::GetConstant(&KL3GameConstants::WATER_FULL_TIME));
  return true;
}

void KL3Water::SetArea(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t colour) {
  m_FromX = fromX;
  m_FromY = fromY;
  m_ToX = toX;
  m_ToY = toY;
  m_Color = colour;
}

bool KL3Water::HasFloor(int32_t x, int32_t y) const {
  const KL3Tile* tile = m_Board != nullptr ? m_Board->m_Tiles.GetTile(x, y) : nullptr;
  return tile != nullptr && !tile->IsHole();
}

// The row above m_CurrentRow counts because it is partly filled: at 4, rows 3 and below are water.
// The columns of the area are not tested here.
bool KL3Water::IsWaterCell(int32_t x, int32_t y) const { return y >= m_CurrentRow - 1 && HasFloor(x, y); }

math::Vec2 KL3Water::ToScreen(int32_t x, int32_t y, const math::Vec2& origin, float zoom) const {
  return (m_Board->GetCellPosition(x, y) - origin) * zoom;
}

bool KL3Water::IsOnScreen() const {
  if (m_Board == nullptr) return false;
  const math::Vec2 first = m_Board->CellToScreen(m_FromX, m_FromY);
  const math::Vec2 last = m_Board->CellToScreen(m_ToX, m_ToY);
  return !(first.x > 1.0f || first.y > 1.0f || last.x < 0.0f || last.y < 0.0f);
}

bool KL3Water::ContainsScreenPoint(const math::Vec2& point) const {
  if (m_Board == nullptr) return false;
  const math::Vec2 a = m_Board->CellToScreen(m_FromX, m_FromY);
  // One cell further on both axes, because a cell's position is its upper left corner and the last
  // cell has to be inside.
  const math::Vec2 b = m_Board->CellToScreen(m_ToX + 1, m_ToY + 1);
  return point.x >= a.x && point.x <= b.x && point.y >= a.y && point.y <= b.y;
}

void KL3Water::Tick(float dt) {
  if (m_StartRow < 0 || m_TargetRow < 0 || !m_Active || m_Board == nullptr) return;
  m_Background.Tick(dt);
  m_Bubble.Tick(dt);
  m_Foam.Tick(dt);
  m_BubbleTimer.Step(dt);
  // The timer is rewound inside SpawnBubbles only when bubbles were made, so a try on a dry column
  // is repeated on the next tick.
  if (m_BubbleTimer.m_Remaining < 0.0f) SpawnBubbles();
  MoveBubbles(dt);
  HurtHero();
  UpdateSound();

  // Both ends of a run come here, and the full timer tells them apart: still at zero or above, the
  // water is being held; below zero, it has already drained and the run is over.
  if (m_CurrentRow == m_TargetRow) {
    if (m_FullTimer.m_Remaining >= 0.0f) {
      m_FullTimer.Step(dt);
      if (m_FullTimer.m_Remaining < 0.0f) {
        Restart(m_StepTimer, KL3Utils::GetConstant(&KL3GameConstants::WATER_EMPTY_SPEED));
        m_StartRow = m_CurrentRow = m_FromY;
        // Two rows past the bottom, because the last row is still the sinking surface at m_ToY +
        // 1. For rows 2 to 6 the drain runs from 2 to 8.
        m_TargetRow = m_ToY + 2;
      }
      return;
    }
    m_Active = false;
    return;
  }
  m_StepTimer.Step(dt);
  if (m_StepTimer.m_Remaining < 0.0f) {
    m_StepTimer.m_Remaining = m_StepTimer.m_Duration;
    m_CurrentRow += m_TargetRow > m_CurrentRow ? 1 : -1;
  }
}

void KL3Water::SpawnBubbles() {
  // At least 1, so that an area with its corners swapped does not lead to a remainder by zero.
  const int32_t columns = std::max(m_ToX - m_FromX + 1, 1);
  const int32_t x = m_FromX + std::rand() % columns;
  if (!IsWaterCell(x, m_StartRow)) return;
  m_BubbleTimer.m_Remaining = m_BubbleTimer.m_Duration;
  num::Random& random = num::Random::Instance();
  const math::Vec2 cell = m_Board->m_CellSize;
  const math::Vec2 corner = m_Board->GetCellPosition(x, m_StartRow);
  // Gives 2 to 7 bubbles, scattered over one cell.
  const int32_t count = std::rand() % 6 + 2;
  for (int32_t i = 0; i < count; ++i) {
    Bubble bubble;
    bubble.m_Position = corner + math::Vec2(random.RangeFloat(0.0f, cell.x), random.RangeFloat(0.0f, cell.y));
    bubble.m_Scale = random.RangeFloat(0.2f, 1.0f);
    bubble.m_Speed = random.RangeFloat(0.1f, 0.3f);
    m_Bubbles.push_back(bubble);
  }
}

void KL3Water::MoveBubbles(float dt) {
  // Runs backwards, so erasing a bubble does not shift those still to be visited.
  for (size_t i = m_Bubbles.size(); i-- > 0;) {
    Bubble& bubble = m_Bubbles[i];
    bubble.m_Position.y -= dt * bubble.m_Speed;
    int32_t x = 0, y = 0;
    m_Board->WorldToCell(bubble.m_Position, &x, &y);
    if (!IsWaterCell(x, y) || bubble.m_Position.y < m_SurfaceY)
      m_Bubbles.erase(m_Bubbles.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Deals 1 damage on each tick of a run in which the hero stands in a full row. The partly filled
// surface row does not hurt.
void KL3Water::HurtHero() {
  wx::WXVisBase* hero = m_Board->m_Player;
  if (hero == nullptr) return;
  if (hero->m_X >= m_FromX && hero->m_X <= m_ToX && hero->m_Y >= m_CurrentRow && hero->m_Y <= m_ToY)
    hero->Damage(1.0f);
}

void KL3Water::UpdateSound() {
  if (IsMoving()) {
    // Started again each time the sample has run out, so it lasts as long as the water moves.
    if (!IsSoundPlaying(m_SoundChannel)) m_SoundChannel = StartSound();
  } else if (m_SoundChannel != 0) {
    StopSound(m_SoundChannel);
    m_SoundChannel = 0;
  }
}

uint32_t KL3Water::StartSound() { return audio::BassAudio::Instance().PlaySampleByName(kSound, 1.0f, 0.0f); }

void KL3Water::StopSound(uint32_t channel) { audio::BassAudio::Instance().StopChannel(channel); }

bool KL3Water::IsSoundPlaying(uint32_t channel) const {
  return channel != 0 && audio::BassAudio::Instance().IsChannelPlaying(channel);
}

void KL3Water::DrawPiece(const math::Vec2& at, const math::Vec2& size) {
  m_Background.Setup(at, size, 0.0f, 0xFFFFFFFFu);
  m_Background.Render();
}

void KL3Water::Render(const math::Vec2& origin, float zoom) {
  if (m_StartRow < 0 || m_TargetRow < 0 || !m_Active || m_Board == nullptr) return;
  const math::Vec2 cell = m_Board->m_CellSize;
  const math::Vec2 piece = cell * zoom;
  // Kept in world units, where the bubbles rise.
  m_SurfaceY = m_Board->GetCellPosition(m_FromX, m_CurrentRow).y;
  // Draws the full rows, leaving out any above the board and cells without floor.
  for (int32_t y = std::max(m_CurrentRow, 0); y <= m_ToY; ++y)
    for (int32_t x = m_FromX; x <= m_ToX; ++x)
      if (HasFloor(x, y)) DrawPiece(ToScreen(x, y, origin, zoom), piece);

  const int32_t surface = m_CurrentRow - 1;
  // Goes from 0 to 1 over one step. Rising at 0.25, the surface row is a quarter of a cell high
  // and starts three quarters down; draining swaps the two. They add up to one cell, so the water
  // stays on the cell's lower edge.
  const float p = 1.0f - (m_StepTimer.m_Duration > 0.0f ? m_StepTimer.m_Remaining / m_StepTimer.m_Duration : 0.0f);
  const bool rising = m_TargetRow < m_CurrentRow;
  const float height = zoom * (rising ? p : 1.0f - p) * cell.y;
  const float drop = zoom * (rising ? 1.0f - p : p) * cell.y;
  for (int32_t x = m_FromX; x <= m_ToX; ++x) {
    if (!HasFloor(x, surface)) continue;
    const math::Vec2 at = ToScreen(x, surface, origin, zoom) + math::Vec2(0.0f, drop);
    DrawPiece(at, math::Vec2(piece.x, height));
    // Undoes ToScreen, since the bubbles are compared with the surface in world units.
    m_SurfaceY = origin.y + at.y / zoom;
    m_Foam.Setup(at - math::Vec2(0.0f, 1.0f / 150.0f), math::Vec2(piece.x, zoom / 75.0f), 0.0f, 0xFFFFFFFFu);
    m_Foam.Render();
  }
  for (const Bubble& bubble : m_Bubbles) {
    m_Bubble.Setup((bubble.m_Position - origin) * zoom, m_BubbleSize * (bubble.m_Scale * zoom), 0.0f, 0xFFFFFFFFu);
    m_Bubble.Render();
  }
}

// Marks the whole area whether or not a run is active, and includes the cells without floor that
// Render leaves out.
void KL3Water::DrawDebug() const {
  if (m_Board == nullptr) return;
  const uint32_t colour = m_Color == 0 ? 0xFF0000FFu : m_Color == 1 ? 0xFF00FF00u : 0xFFFF0000u;
  const math::Vec2 cell = m_Board->m_CellSize;
  for (int32_t y = m_FromY; y <= m_ToY; ++y)
    for (int32_t x = m_FromX; x <= m_ToX; ++x) {
      const math::Vec2 a = m_Board->CellToScreen(x, y);
      dd::Manager::Instance().AddBox2D(a, a + cell * m_Board->GetZoom(), colour, false);
    }
}
