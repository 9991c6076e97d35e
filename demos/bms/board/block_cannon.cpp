/*
 * Watches for the hero from a periodic Update and, when the hero is on the cannon's cell, sends
 * out one bullet for each direction and removes the block. GetFireSteps turns type and rotation
 * into cell steps, and OnRemoved does the actual firing, so other ways of removing the cannon set
 * it off as well. Whatever changes the type or rotation must call UpdateVisual afterwards, because
 * the picture and angle are derived from them.
 */
#include "demos/bms/board/block_cannon.h"

#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/vis_bullet.h"
#include "demos/bms/board/well.h"
#include "engine/math/vector.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_vfx.h"
#include "engine/wx/wx_vis_base.h"

namespace {

constexpr float kEighth = 45.0f;
constexpr float kQuarter = 90.0f;

// Directions by type: 0 up, 1 left, 2 down, 3 right.
const std::vector<int32_t>& DirectionsOf(int32_t type) {
  // The row number is the type. Any type outside the table gets the empty list, so it fires
  // nothing.
  static const std::vector<int32_t> kByType[] = {{0, 1, 2, 3}, {1, 2, 3}, {0, 3}, {0, 2}, {0}};
  static const std::vector<int32_t> kNone;
  return type >= 0 && type <= KL3BlockCannon::kLastType ? kByType[type] : kNone;
}

// Reduces a sine or cosine to a cell step. A diagonal's 0.707 becomes 1, while the tiny remainder
// that rounding leaves in place of zero becomes 0.
int32_t Snap(float v) { return v < -0.5f ? -1 : v > 0.5f ? 1 : 0; }

}  // namespace

void KL3BlockCannon::RegisterKinds() { wx::WXBlock::RegisterBlockKind("cannon", &MakeKind<KL3BlockCannon>); }

const char* KL3BlockCannon::GetCannonAnim(int32_t type) {
  static constexpr const char* kAnims[] = {"cannon_x", "cannon_t", "cannon_l", "cannon_i"};
  // Type 4 has no entry in the table and takes this picture, as does any unknown type.
  return type >= 0 && type < 4 ? kAnims[type] : "cannon_single";
}

// Angles turn counter-clockwise from up. Type 2 at rotation 1 has directions 0 and 3, so its
// angles are 45 and 315 degrees and its steps are (-1, -1) and (1, -1): up-left and up-right.
std::vector<KL3BlockCannon::Step> KL3BlockCannon::GetFireSteps(int32_t type, int32_t rotation) {
  std::vector<Step> steps;
  for (const int32_t k : DirectionsOf(type)) {
    const float angle = (static_cast<float>(k) * kQuarter + static_cast<float>(rotation) * kEighth) * math::kDegToRad;
    steps.push_back({Snap(-std::sin(angle)), Snap(-std::cos(angle))});
  }
  return steps;
}

KL3BlockCannon::KL3BlockCannon(wx::WXWell* well, wx::WXBlockInfo* info) : KL3Block(well, info) {
  m_Color = wx::eBlockColor::None;
  m_UpdateTimer.m_Duration = m_UpdateTimer.m_Remaining = kCheckPeriod;
  UpdateVisual();
}

void KL3BlockCannon::UpdateVisual() {
  if (m_Visual != nullptr) m_Visual->SetAnimation(GetCannonAnim(m_CannonType));
  m_Rotation = static_cast<float>(m_CannonRotation) * kEighth;
}

void KL3BlockCannon::Save(script::WriteLua& writer) {
  KL3Block::Save(writer);
  writer.WriteInt("CannonType", m_CannonType);
  writer.WriteInt("CannonRotation", m_CannonRotation);
}

void KL3BlockCannon::Load(const LuaPlus::LuaObject& table) {
  KL3Block::Load(table);
  // A missing entry falls back to 0: the four-way type, unturned.
  m_CannonType = script::ScriptHelper::GetTableInt(table, "CannonType", 0);
  m_CannonRotation = script::ScriptHelper::GetTableInt(table, "CannonRotation", 0);
  UpdateVisual();
}

// Passing either end lands on the opposite end and the excess is dropped: 7 plus 1 gives 0, and so
// does 6 plus 3. This makes a true cycle only for steps of one.
void KL3BlockCannon::Rotate(int32_t step) {
  m_CannonRotation += step;
  if (m_CannonRotation < 0) m_CannonRotation = kLastRotation;
  if (m_CannonRotation > kLastRotation) m_CannonRotation = 0;
  UpdateVisual();
}

void KL3BlockCannon::CycleVariant(int32_t step) {
  m_CannonType += step;
  if (m_CannonType < 0) m_CannonType = kLastType;
  if (m_CannonType > kLastType) m_CannonType = 0;
  UpdateVisual();
}

void KL3BlockCannon::Update() {
  // Restarted before any early return, so the cannon keeps checking while the hero is elsewhere.
  RestartTimer();
  if (IsDyingOrDead()) return;
  const KL3Well* board = GetBoard();
  const wx::WXVisBase* player = board != nullptr ? board->m_Player : nullptr;
  if (player == nullptr || player->m_X != m_Cell[0] || player->m_Y != m_Cell[1]) return;
  // Fires first, while the block still holds its cell, and then goes straight to Dead without
  // passing through Kill.
  OnRemoved();
  SetState(wx::eBlockState::Dead);
}

void KL3BlockCannon::OnRemoved() {
  if (m_Fired) return;
  // Set before anything else happens, so a second removal during the shot cannot fire again. The
  // shot counts as spent even without a board.
  m_Fired = true;
  if (m_Well == nullptr) return;
  if (m_Well->m_VFX != nullptr) m_Well->m_VFX->PlayParticlesAtCell("cannon_burst", m_Cell[0], m_Cell[1], kBurstCount);
  const int32_t reach = KL3Utils::GetConstantInt(&KL3GameConstants::CANNON_DIST);
  for (const Step& step : GetFireSteps(m_CannonType, m_CannonRotation)) {
    // The bullet gets its cell and its range before it joins the board's objects; nothing here
    // keeps or deletes it afterwards.
    auto* bullet = new KL3VisBullet(m_Well, step.dx, step.dy);
    bullet->SetCell(m_Cell[0], m_Cell[1]);
    bullet->SetData("");
    bullet->m_StepsLeft = reach;
    m_Well->m_Objects.Add(bullet);
  }
}
