#include "demos/bms/board/camera_intro.h"

#include <algorithm>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block_portal.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "engine/audio/bass_audio.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"

KL3CameraIntro::KL3CameraIntro(KL3Well* board) : WXCameraCutscene(board), m_Board(board) {
  m_TargetZoom = KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE);
  if (m_Board == nullptr) return;
  m_TargetZoom = m_Board->GetStartZoom();
  static const uint32_t kCage = util::HashedName(kCageType).m_Hash;
  std::vector<wx::WXBlock*> cages;
  m_Board->CollectBlocksOfType(kCage, cages);
  const wx::WXVisBase* hero = m_Board->m_Player;
  if (hero != nullptr) {
    const KL3Utils::DistanceOrder order = KL3Utils::MakeDistanceOrder(hero->GetWorldPosition(), false);
    std::stable_sort(cages.begin(), cages.end(), [&order](const wx::WXBlock* a, const wx::WXBlock* b) {
      return KL3Utils::CompareVisByDistance(order, a, b);
    });
  }
  // Block positions are world positions already: the board's origin is in them.
  for (const wx::WXBlock* cage : cages) m_Waypoints.push_back(cage->m_Position);
  if (const wx::WXBlock* exit = m_Board->FindBlockOfType(kExitType)) m_Waypoints.push_back(exit->m_Position);
  // Where the hero is drawn, as the other points are: the flight ends on it.
  if (hero != nullptr) m_Waypoints.push_back(hero->GetWorldPosition());
}

KL3Walker* KL3CameraIntro::GetHero() const {
  return m_Board != nullptr ? dynamic_cast<KL3Walker*>(m_Board->m_Player) : nullptr;
}

void KL3CameraIntro::Tick(float dt) {
  WXCameraCutscene::Tick(dt);
  if (!m_Finished && IsDone()) OnEnd();
}

void KL3CameraIntro::OnBegin() {
  // Frozen walkers are neither drawn nor ticked.
  if (KL3Walker* hero = GetHero()) hero->m_Frozen = true;
  KL3WellDisplay* display = m_Board != nullptr ? m_Board->GetDisplay() : nullptr;
  if (display != nullptr && !display->IsInputBlocked()) display->RestartResultTimer();
}

void KL3CameraIntro::OnEnd() {
  if (m_Finished) return;
  m_Finished = true;
  // The flight's own zoom too, or its hold would ease the camera back.
  m_Zoom = m_TargetZoom;
  if (m_Board != nullptr && m_Board->m_Scroll != nullptr) m_Board->m_Scroll->ZoomTo(m_TargetZoom, true, false);
  // Where every flight, skipped or not, ends: its last point (a lone point
  // included), or the position a path-less one has aimed at. Set again at the
  // end zoom: a tap in the start pause would otherwise keep a position clamped
  // for that moment's zoom, off the board once the zoom jumps.
  SetPosition(m_Waypoints.empty() ? m_Position : m_Waypoints.back(), true);
  if (m_Board == nullptr) return;
  KL3_LOG(MSG_COMMENT, "Level intro finished");
  StartBoardPlay();
  if (KL3Walker* hero = GetHero()) {
    hero->m_Frozen = false;
    hero->PlayAnimation(kEnterAnimation);
    audio::BassAudio::Instance().PlaySampleByName(kAppearSound, 1.0f, 0.0f);
  }
  if (auto* exit = dynamic_cast<KL3BlockEntrance*>(m_Board->m_ExitBlock)) exit->Open();
}

void KL3CameraIntro::StartBoardPlay() { m_Board->StartPlay(); }
