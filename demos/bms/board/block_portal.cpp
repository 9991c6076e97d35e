/*
 * Moves both doors through their four states, with m_PortalState choosing the animation. Open and
 * Close only begin a change; the end of the animation completes it in FinishTransition. The exit
 * also uses each end of its closed animation as the moment to look at the star count.
 */
#include "demos/bms/board/block_portal.h"

#include "demos/bms/board/tile_glow.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_vis.h"

namespace {

constexpr int32_t kPortalSide = 2;
constexpr float kOpenedSpeed = 0.5f;
constexpr const char* kPortalSound = "portal_open";

}  // namespace

void KL3BlockEntrance::RegisterKinds() {
  wx::WXBlock::RegisterBlockKind("start", &MakeKind<KL3BlockStart>);
  wx::WXBlock::RegisterBlockKind("exit", &MakeKind<KL3BlockExit>);
}

const char* KL3BlockEntrance::GetPortalAnim(int32_t state) {
  switch (state) {
    case ePortalState::Closed: return "portal_closed";
    case ePortalState::Opening: return "portal_opening";
    case ePortalState::Opened: return "portal_opened";
    case ePortalState::Closing: return "portal_closing";
    default: return "";
  }
}

KL3BlockEntrance::KL3BlockEntrance(wx::WXWell* well, wx::WXBlockInfo* info) : KL3Block(well, info) {
  m_Color = wx::eBlockColor::None;
  // The size is fixed before any caller can ask for another, which the override below then
  // ignores.
  SetSize(kPortalSide, kPortalSide);
}

void KL3BlockEntrance::SetSize(int32_t /*width*/, int32_t /*height*/) { KL3Block::SetSize(kPortalSide, kPortalSide); }

void KL3BlockEntrance::UpdateVisual() {
  if (m_Visual == nullptr) return;
  // The speed is written for every state, or a door closing after Opened would keep the half
  // speed.
  m_Visual->SetAnimation(GetPortalAnim(m_PortalState));
  // The open door idles slowly; the other states play at their own pace.
  if (auto* anim = dynamic_cast<wx::WXVisVAnim*>(m_Visual))
    anim->m_VAnim.m_Speed = m_PortalState == ePortalState::Opened ? kOpenedSpeed : 1.0f;
}

void KL3BlockEntrance::SetPortalState(int32_t state) {
  m_PortalState = state;
  UpdateVisual();
}

// True tells the exit that this end belonged to a transition and needs no further handling.
bool KL3BlockEntrance::FinishTransition() {
  if (m_PortalState == ePortalState::Opening) {
    SetPortalState(ePortalState::Opened);
    return true;
  }
  if (m_PortalState != ePortalState::Closing) return false;
  SetPortalState(ePortalState::Closed);
  // The floor glow may grow into the shut door's cells again.
  if (KL3Well* board = GetBoard())
    for (int32_t y = m_Cell[1]; y < m_Cell[1] + m_CellHeight; ++y)
      for (int32_t x = m_Cell[0]; x < m_Cell[0] + m_CellWidth; ++x)
        if (KL3TileGlow::Cell* cell = board->m_Tiles.m_Glow.GetCell(x, y)) cell->AllocateMasks();
  return true;
}

void KL3BlockEntrance::OnAnimationEnd() { FinishTransition(); }

// The current state is not checked, so a call on an open door begins the opening again.
void KL3BlockEntrance::Open() {
  SetPortalState(ePortalState::Opening);
  wx::WXBlockSoundGuard::Instance().Play(kPortalSound);
}

void KL3BlockEntrance::Close() {
  SetPortalState(ePortalState::Closing);
  wx::WXBlockSoundGuard::Instance().Play(kPortalSound);
}

KL3BlockStart::KL3BlockStart(wx::WXWell* well, wx::WXBlockInfo* info) : KL3BlockEntrance(well, info) {
  m_PortalState = ePortalState::Opened;
}

KL3BlockExit::KL3BlockExit(wx::WXWell* well, wx::WXBlockInfo* info) : KL3BlockEntrance(well, info) {
  m_PortalState = ePortalState::Closed;
  m_UpdateTimer.m_Duration = m_UpdateTimer.m_Remaining = kCheckPeriod;
}

// An exit at (6,2) is reached on (6,3) and (7,3) only.
bool KL3BlockExit::CoversCell(int32_t x, int32_t y) const {
  return m_Cell[0] <= x && x < m_Cell[0] + kPortalSide && m_Cell[1] < y && y < m_Cell[1] + kPortalSide;
}

void KL3BlockExit::OnAnimationEnd() {
  // A door that has just shut waits for the next animation end before it checks the stars.
  if (FinishTransition() || m_PortalState == ePortalState::Opened) return;
  const KL3Well* board = GetBoard();
  if (board == nullptr || board->m_Player == nullptr) return;
  const KL3WellDisplay* hud = board->GetDisplay();
  // Without a display there is no star count, and the door opens freely.
  if (hud == nullptr || hud->GetStarCount() >= 1) Open();
}
