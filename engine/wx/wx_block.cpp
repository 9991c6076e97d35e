/*
 * Runs a board block's life: it is made from its data record, slid between cells, dropped,
 * squashed, drawn, saved and given its effects and sounds. A block has two cells, the one it is
 * drawn from and its target. MoveTo changes the target and the board's grid at once; Tick then
 * slides the drawn place after it until SnapToCell joins the two and OnLanded looks for the next
 * fall. Per-frame flags guard ticking and drawing, so ResetFrameFlags has to run between frames.
 * Sounds pass through one guard shared by all boards.
 */
#include "engine/wx/wx_block.h"

#include <cmath>
#include <cstdlib>

#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/clock.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_vfx.h"
#include "engine/wx/wx_well.h"

namespace wx {

namespace {

WXBlock* CreateToken(WXWell* well, WXBlockInfo* info) { return new WXBlockToken(well, info); }

}  // namespace

// "token" is registered before the factory is first handed out, so a RegisterBlockKind call for
// that key comes later whatever the start-up order, and replaces it.
WXBlockFactory& GetBlockFactory() {
  static WXBlockFactory* const factory = [] {
    static WXBlockFactory instance;
    instance.Register("token", &CreateToken, false);
    return &instance;
  }();
  return *factory;
}

void WXBlock::RegisterBlockKind(const std::string& key, CreateFunc create) {
  GetBlockFactory().Register(key, create, true);
}

WXBlock* WXBlock::CreateFromData(const std::string& name, WXWell* well) {
  WXBlockInfo* info = WXBlockData::Instance().Find(name);
  if (info == nullptr) {
    KL3_LOG(MSG_ERROR, "No valid block type ", name);
    return nullptr;
  }
  WXBlock* block = GetBlockFactory().Create(info->m_BaseType.m_Name, well, info);
  if (block == nullptr) {
    KL3_LOG(MSG_ERROR, "No valid block base-type ", info->m_BaseType.Format(), " for data type ", name);
    return nullptr;
  }
  // Done once the object is complete: from the base constructor, a derived kind's override of
  // UpdateVisual would not be reached.
  block->UpdateVisual();
  return block;
}

// The flags are copied, so a block can change its own, while the record is kept by pointer and
// must outlive the block. info may not be null; CreateFromData checks that. SetSize needs m_Well
// already set, and called from here it runs this class's version even for a derived kind.
WXBlock::WXBlock(WXWell* well, WXBlockInfo* info) : m_Well(well), m_Info(info) {
  m_Visual = WXBlockVis::CreateFromName(info->m_Vis.m_Name, this);
  m_Color = BlockColorFromName(info->m_Color.m_Name);
  m_IsStatic = info->m_IsStatic;
  m_CanSelect = info->m_CanSelect;
  m_CanWalk = info->m_CanWalk;
  m_CanDestroy = info->m_CanDestroy;
  SetSize(info->m_Width, info->m_Height);
}

WXBlock::~WXBlock() {
  // Delete logs an error for null, so a block whose visual could not be made skips it.
  if (m_Visual != nullptr) WXBlockVis::Delete(m_Visual);
}

void WXBlock::UpdateVisual() {
  if (m_Visual != nullptr) m_Visual->SetAnimation(m_Info->AnimationForState(m_State));
}

// The flag is set even when the visual belongs to the other layer, so a block reached several
// times in a frame draws once. m_Visual is read unchecked here; the callers test it.
void WXBlock::RenderLayer(int32_t layer, bool& drew, const math::Vec2& camera, float zoom) {
  if (drew) return;
  if (m_Visual->m_Layer == layer) m_Visual->Render(camera, zoom);
  drew = true;
}

void WXBlock::RenderBack(const math::Vec2& camera, float zoom) {
  if (m_Visual != nullptr && m_DrawnByBoard) RenderLayer(0, m_DrewBack, camera, zoom);
}

void WXBlock::RenderFront(const math::Vec2& camera, float zoom) {
  if (m_Visual != nullptr && m_DrawnByBoard) RenderLayer(1, m_DrewFront, camera, zoom);
}

void WXBlock::Render(const math::Vec2& position, float zoom) {
  if (m_Visual == nullptr || m_Well == nullptr) return;
  const math::Vec2 kept = m_Position;
  const math::Vec2 camera = m_Well->GetScrollOffset();
  // Inverts the camera transform the visuals apply, so the block lands on the given screen place.
  // With camera 100, zoom 2 and place 400 the position becomes 300, and (300 - 100) * 2 is 400
  // again. The real position is put back below.
  m_Position = camera + position / zoom;
  RenderLayer(0, m_DrewBack, camera, zoom);
  RenderLayer(1, m_DrewFront, camera, zoom);
  m_Position = kept;
}

void WXBlock::ResetFrameFlags() { m_TickedThisFrame = m_DrewBack = m_DrewFront = false; }

bool WXBlock::Tick(float dt) {
  if (m_Visual == nullptr) return false;
  // A second call in the same frame only repeats the answer; otherwise the block would slide and
  // animate at double speed.
  if (m_TickedThisFrame) return m_Moving;
  m_TickedThisFrame = true;

  if (!m_Visual->Tick(dt)) {
    if (m_State == eBlockState::Dying) {
      SetState(eBlockState::Dead);
      return false;
    }
    OnAnimationEnd();
  }
  if (!m_Moving && HasMoved()) m_Moving = true;
  if (m_Moving && m_Well != nullptr) {
    const math::Vec2 from = m_Well->GetCellPosition(m_Cell[0], m_Cell[1]) + m_MoveOffset;
    const math::Vec2 to = m_Well->GetCellPosition(m_TargetCell[0], m_TargetCell[1]);
    const float step = dt * GetMoveSpeed();
    // Each axis moves by a full step and counts as arrived once less than a step remains. With 5
    // units to go and a step of 3, the first tick moves 3 and the next finds 2 left and reports
    // arrival; the snap covers the rest.
    const auto advance = [step](float& offset, float remaining) {
      if (step > std::fabs(remaining)) return true;
      offset += remaining > 0.0f ? step : -step;
      return false;
    };
    const bool doneX = advance(m_MoveOffset.x, to.x - from.x);
    const bool doneY = advance(m_MoveOffset.y, to.y - from.y);
    if (doneX && doneY) {
      // The snap has to come first: it clears m_Moving, and Fall, called from OnLanded, does
      // nothing while that is set.
      SnapToCell(m_TargetCell[0], m_TargetCell[1]);
      OnLanded();
    }
  }
  if (m_UpdateTimer.m_Duration > 0.0f) {
    m_UpdateTimer.Step(dt);
    if (m_UpdateTimer.m_Remaining < 0.0f) {
      Update();
      // Restarts from the full duration, so time past zero is dropped: a timer of 1.0 that reached
      // -0.2 starts again at 1.0, not 0.8.
      m_UpdateTimer.m_Remaining = m_UpdateTimer.m_Duration;
    }
  }
  // m_ExtraOffset shifts only the drawn position; the slide above never reads it, so it cannot
  // delay an arrival.
  if (m_Well != nullptr) m_Position = m_Well->GetCellPosition(m_Cell[0], m_Cell[1]) + m_MoveOffset + m_ExtraOffset;
  return m_Moving;
}

void WXBlock::SetSize(int32_t width, int32_t height) {
  m_CellWidth = width;
  m_CellHeight = height;
  const math::Vec2 cell = m_Well != nullptr ? m_Well->m_CellSize : WXWell::DefaultCellSize();
  m_Size = math::Vec2(cell.x * static_cast<float>(width), cell.y * static_cast<float>(height));
}

void WXBlock::SetState(uint32_t state) {
  if (IsDyingOrDead()) return;
  m_State = state;
  PlayEffect(state, false);
}

// The wildcard counts from either side: a red block answers a query for any colour, and an
// any-coloured block answers a query for red.
bool WXBlock::MatchesColor(uint32_t color) const {
  return color == eBlockColor::Any || m_Color == eBlockColor::Any || color == m_Color;
}

const WXBlockEffectInfo* WXBlock::GetEffectData(uint32_t kind) const {
  const HashedName* effect = m_Info->EffectForKind(kind);
  if (effect == nullptr || effect->m_Name.empty()) return nullptr;
  return WXBlockEffectData::Instance().GetRecords().Find(effect->m_Hash);
}

void WXBlock::Fall() {
  if (m_Moving || m_Well == nullptr) return;
  const int32_t x = m_Cell[0], y = m_Cell[1];
  // The row under the block must exist: on a board 8 rows high, a block one cell high at row 7
  // gives 8 >= 8 and stays. A block never placed still has cell -1 and stops here too. After this,
  // every column of its width must be free below.
  if (x < 0 || x + m_CellWidth > m_Well->GetWidth() || y < 0 || y + m_CellHeight >= m_Well->GetHeight()) return;
  for (int32_t i = x; i < x + m_CellWidth; ++i)
    if (!m_Well->IsCellEmpty(i, y + m_CellHeight)) return;
  MoveTo(x, y + 1);
}

void WXBlock::Kill() {
  if (IsDyingOrDead()) return;
  // OnRemoved still sees the state the block had before dying.
  OnRemoved();
  SetState(eBlockState::Dying);
}

void WXBlock::Save(script::WriteLua& writer) {
  writer.WriteString("Name", m_Info->m_Name.m_Name);
  // The target cell is saved because that is where the grid holds the block; one caught sliding
  // loads back already arrived.
  writer.WriteInt("X", m_TargetCell[0]);
  writer.WriteInt("Y", m_TargetCell[1]);
}

void WXBlock::Load(const LuaPlus::LuaObject& table) {
  const int32_t x = script::ScriptHelper::GetCheckedInt(table, "X", 0);
  const int32_t y = script::ScriptHelper::GetCheckedInt(table, "Y", 0);
  SnapToCell(x, y);
}

// Without a board or its VFX only the sound plays. Attaching concerns vanims and videos alone;
// sprites and particles stay at the cell. One sound of the list is picked at random.
void WXBlock::PlayEffect(uint32_t kind, bool attached) {
  const WXBlockEffectInfo* effect = GetEffectData(kind);
  if (effect == nullptr) return;
  WXVFX* vfx = m_Well != nullptr ? m_Well->m_VFX : nullptr;
  if (vfx != nullptr) {
    const math::Vec2 at = m_Well->GetCellPosition(m_Cell[0], m_Cell[1]);
    WXBlock* follow = attached ? this : nullptr;
    for (const util::NameEntry& sprite : effect->m_AddSprite.m_Entries)
      vfx->PlaySpriteAt(sprite.m_Name, 0, m_Cell[0], m_Cell[1]);
    for (const util::NameEntry& anim : effect->m_AddVanim.m_Entries) vfx->PlayVAnim(anim.m_Name, at, follow);
    for (const util::NameEntry& video : effect->m_AddVideo.m_Entries) vfx->PlayVideo(video.m_Name, at, follow);
    if (!effect->m_Particles.m_Name.empty())
      vfx->PlayParticlesAtCell(effect->m_Particles.m_Name, m_Cell[0], m_Cell[1], effect->m_Particles.m_Value);
  }
  const auto& sounds = effect->m_SoundFX.m_Entries;
  if (!sounds.empty()) WXBlockSoundGuard::Instance().Play(sounds[static_cast<size_t>(std::rand()) % sounds.size()].m_Name);
}

// The effect is placed by m_Cell, so the block should be on its cell before this is called.
void WXBlock::OnCreated() { PlayEffect(eBlockState::Created, true); }

WXBlock* WXBlock::BlockBelow() const {
  if (m_Well == nullptr || !m_Well->HasGrid()) return nullptr;
  WXBlock* below = m_Well->GetBlock(m_Cell[0], m_Cell[1] + m_CellHeight);
  // After Fall has moved the target down, the cell below m_Cell already belongs to this block, so
  // a block still falling finds nothing to squash.
  return below != this ? below : nullptr;
}

// Recurses down the column before playing its own effect, so the effects start at the bottom.
// m_InChain stops endless recursion if the chain comes back to this block.
void WXBlock::Squash() {
  if (!m_InChain) {
    m_InChain = true;
    if (WXBlock* below = BlockBelow()) below->Squash();
    m_InChain = false;
  }
  PlayEffect(eBlockState::Squashed, false);
}

void WXBlock::OnLanded() {
  Fall();
  if (m_InChain) return;
  if (WXBlock* below = BlockBelow()) below->Squash();
}

float WXBlock::GetMoveSpeed() const { return m_Well != nullptr ? m_Well->m_BlockSpeed : 1.0f; }

WXBlock* WXBlock::MoveTo(int32_t x, int32_t y) {
  if (m_Well == nullptr || !m_Well->HasGrid()) return this;
  if (!m_Well->RectInside(x, y, m_CellWidth, m_CellHeight)) {
    KL3_LOG(MSG_ERROR, "Refusing to move a block outside the board to ", x, ", ", y);
    return this;
  }
  WXBlock* other = m_Well->GetBlock(x, y);
  // Meeting itself is no obstacle: a block two cells high moving down one row finds its own lower
  // half at the new place.
  if (other != nullptr && other != this) return other;
  // The grid holds the block at its target; its drawn cell may lag behind.
  m_Well->ReleaseCells(this, m_Cell[0], m_Cell[1]);
  m_Well->ReleaseCells(this, m_TargetCell[0], m_TargetCell[1]);
  m_TargetCell[0] = x;
  m_TargetCell[1] = y;
  // m_Cell and m_MoveOffset are left alone, so a block redirected in mid-slide goes on from where
  // it is drawn.
  m_Moving = HasMoved();
  m_Well->FillCells(this, x, y);
  return nullptr;
}

// Only the block's own fields change, not the grid. After a slide MoveTo has already filled the
// target cells; other callers have to see to the grid themselves.
void WXBlock::SnapToCell(int32_t x, int32_t y) {
  m_Cell[0] = m_TargetCell[0] = x;
  m_Cell[1] = m_TargetCell[1] = y;
  if (m_Well != nullptr) m_Position = m_Well->GetCellPosition(x, y);
  m_Moving = false;
  m_MoveOffset = math::Vec2(0.0f, 0.0f);
}

math::Vec2 WXBlock::GetScreenPosition() const {
  if (m_Well == nullptr) return m_Position;
  return (m_Position - m_Well->GetScrollOffset()) * m_Well->GetZoom();
}

math::Vec2 WXBlock::GetScreenSize() const {
  const float zoom = m_Well != nullptr ? m_Well->GetZoom() : 1.0f;
  return m_Size * (zoom * m_Scale);
}

WXBlockSoundGuard& WXBlockSoundGuard::Instance() {
  static WXBlockSoundGuard guard;
  return guard;
}

WXBlockSoundGuard::WXBlockSoundGuard() : m_Clock(&util::GetTimeSeconds), m_Play(&PlayBoardSample) {}

void WXBlockSoundGuard::SetClock(ClockFunc clock) { m_Clock = clock != nullptr ? clock : &util::GetTimeSeconds; }

void WXBlockSoundGuard::SetPlayer(PlayFunc play) { m_Play = play != nullptr ? play : &PlayBoardSample; }

bool WXBlockSoundGuard::Play(const std::string& name) {
  const float now = m_Clock();
  LastPlay* last = m_LastPlayed.Find(name);
  // A refused request does not renew the time, so steady requests cannot silence a sound for good:
  // played at 0, refused at 0.1 and 0.2, it plays again at 0.4.
  if (last != nullptr && now - last->m_Time <= kRepeatInterval) return false;
  if (last == nullptr) {
    last = new LastPlay{name, now};
    m_LastPlayed.Add(name, last);
  }
  last->m_Time = now;
  m_Play(name);
  return true;
}

}  // namespace wx
