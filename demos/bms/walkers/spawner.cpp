/*
 * Counts block deaths near a nest and, once the count runs out, puts new walkers on the floor
 * around it. OnBlockKilled merely lowers m_Countdown; the spawning itself waits for Tick, which
 * then refills the count. The animation end decides which idle or busy picture follows, or lets a
 * hatched egg die. Until SetData finds a record m_Info stays null and the handlers return early.
 * Spawned walkers are handed to the board, and the list here holds plain pointers that may outlive
 * them.
 */
#include "demos/bms/walkers/spawner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_vfx.h"
#include "engine/wx/wx_vis_base.h"

namespace {

// Cuts toward zero: a range of 1.9 reaches one cell and an interval of 3.9 counts three deaths.
int32_t Truncated(float value) { return static_cast<int32_t>(std::trunc(value)); }

}  // namespace

void KL3Spawner::RegisterKinds() { wx::WXBlock::RegisterBlockKind("spawn", &MakeKind<KL3Spawner>); }

KL3Spawner::KL3Spawner(wx::WXWell* well, wx::WXBlockInfo* info) : KL3Block(well, info) {
  SetData(info->m_BaseType.m_Value);
}

int32_t KL3Spawner::CountdownStart() const {
  // The data set keeps the interval at 1 or more; tuning may still lower it,
  // and a countdown of 0 would spawn every frame.
  return std::max(1, Truncated(m_Info->m_SpawnInterval));
}

void KL3Spawner::Show(const std::string& animation) {
  if (m_Visual != nullptr) m_Visual->SetAnimation(animation);
}

void KL3Spawner::SetData(const std::string& name) {
  const KL3SpawnerInfo* info = KL3SpawnerData::Instance().FindByName(num::HashedName(name));
  // Nothing has changed yet at this point, so a spawner that already had a record keeps it, with
  // its countdown and its list.
  if (info == nullptr) {
    KL3_LOG(MSG_BADDATA, "Invalid spawner ", name);
    return;
  }
  m_Info = info;
  SetSize(info->m_Width, info->m_Height);
  m_SpawnerType = name;
  // Needs m_Info set above, since CountdownStart reads the interval through it.
  m_Countdown = CountdownStart();
  Show(info->m_IdleImg);
  m_SpawnedWalkers.clear();
}

void KL3Spawner::OnBlockKilled(KL3Block* block) {
  if (m_Info == nullptr || m_CountedThisTurn || block == nullptr) return;
  const int32_t range = Truncated(m_Info->m_SpawnRange);
  // The range is tested per axis, so range 1 covers the 3 by 3 square, corners included. A death
  // outside it leaves the turn's one count unspent.
  if (std::abs(block->m_TargetCell[0] - m_TargetCell[0]) > range ||
      std::abs(block->m_TargetCell[1] - m_TargetCell[1]) > range)
    return;
  --m_Countdown;
  m_CountedThisTurn = true;
}

bool KL3Spawner::Tick(float dt) {
  if (m_Info == nullptr) return m_Moving;
  // An egg spawns once.
  if (m_Countdown <= 0 && !m_Vanishing) {
    for (int32_t i = 0; i < m_Info->m_SpawnC; ++i) SpawnOne();
    // Refilled once after the whole batch; a record with a spawn count of 0 restarts the countdown
    // too.
    m_Countdown = CountdownStart();
    if (m_Info->m_IsEgg) {
      Show(m_Info->m_BusyImg);
      // Blocks any further spawn while the egg's animation plays; OnAnimationEnd then turns the
      // flag into the Dying state.
      m_Vanishing = true;
    }
  }
  return KL3Block::Tick(dt);
}

void KL3Spawner::ChooseSpawnCell(int32_t& x, int32_t& y) const {
  const int32_t cx = m_TargetCell[0], cy = m_TargetCell[1];
  x = cx;
  y = cy;
  const KL3Well* board = GetBoard();
  if (board == nullptr) return;
  // A later column's find replaces an earlier one: the rightmost column with
  // floor wins, at its topmost floor row.
  for (int32_t i = cx - 1; i <= cx + 1; ++i) {
    // The break leaves just this column. With floor all round a spawner at (4, 4), the finds are
    // (3, 3), (4, 3) and finally (5, 3), which is kept. Without any floor the spawner's own cell
    // stands.
    for (int32_t j = cy - 1; j <= cy + 1; ++j) {
      const KL3Tile* tile = board->m_Tiles.GetTile(i, j);
      if (tile == nullptr || tile->IsHole()) continue;
      x = i;
      y = j;
      break;
    }
  }
}

void KL3Spawner::SpawnOne() {
  KL3Well* board = GetBoard();
  if (m_Info == nullptr || board == nullptr) return;
  const KL3WalkerInfo* kind = KL3WalkerData::Instance().FindByName(num::HashedName(m_Info->m_Spawn));
  if (kind == nullptr) return;
  wx::WXVisBase* walker = wx::WXVisBase::CreateFromName(kind->m_BaseType.m_Name, m_Well);
  if (walker == nullptr) return;
  walker->SetData(kind->m_Name.m_Name);
  int32_t x = 0, y = 0;
  ChooseSpawnCell(x, y);
  // The cell comes before GetWorldPosition, which gives the sound and the video their place.
  walker->SetCell(x, y);
  board->AddObject(walker);
  // It joins in once its spawning has played out.
  if (auto* own = dynamic_cast<KL3Walker*>(walker)) own->m_Inactive = true;
  m_SpawnedWalkers.push_back(walker);
  const math::Vec2 at = walker->GetWorldPosition();
  if (!m_Info->m_SpawnSFX.empty() && m_Well->m_SFX != nullptr) m_Well->m_SFX->Play(m_Info->m_SpawnSFX, at, false);
  if (!m_Info->m_SpawnVideo.empty() && m_Well->m_VFX != nullptr)
    m_Well->m_VFX->PlayFX(wx::eFXPool::Video, m_Info->m_SpawnVideo, wx::eFXAnchor::Object, at, walker, 0.0f, false,
                          nullptr);
  if (!m_Info->m_LaunchImg.empty()) Show(m_Info->m_LaunchImg);
}

size_t KL3Spawner::CountLiveWalkers() {
  const std::vector<wx::WXVisBase*>* held = m_Well != nullptr ? &m_Well->m_Objects.Items() : nullptr;
  // Membership is tested before the walker is touched: one the board has let go may be freed.
  std::erase_if(m_SpawnedWalkers, [held](wx::WXVisBase* walker) {
    // The order of these tests matters: IsFinished reads the walker, so it must stay behind the
    // search.
    return held == nullptr || std::find(held->begin(), held->end(), walker) == held->end() || walker->IsFinished();
  });
  return m_SpawnedWalkers.size();
}

void KL3Spawner::OnAnimationEnd() {
  if (m_Info == nullptr || m_Visual == nullptr) return;
  if (m_Vanishing) {
    SetState(wx::eBlockState::Dying);
    return;
  }
  // With a spawn count of 2, two live walkers show the busy image, and one left brings back idle
  // at the next animation end. Without a busy image the count is skipped, and the list is not
  // pruned here.
  const bool busy =
      !m_Info->m_BusyImg.empty() && CountLiveWalkers() >= static_cast<size_t>(std::max(0, m_Info->m_SpawnC));
  Show(busy ? m_Info->m_BusyImg : m_Info->m_IdleImg);
}

// Compares addresses alone, so the walker may already be freed, and one not in the list changes
// nothing.
void KL3Spawner::ForgetWalker(wx::WXVisBase* walker) { std::erase(m_SpawnedWalkers, walker); }

void KL3Spawner::SaveSpawnerType(script::WriteLua& writer) const { writer.WriteString("SpawnerType", m_SpawnerType); }

void KL3Spawner::LoadSpawnerType(const LuaPlus::LuaObject& table) {
  // SetData restarts the countdown and empties the list, so saved values for those have to be
  // restored after this call.
  SetData(script::ScriptHelper::GetTableString(table, "SpawnerType", ""));
}
