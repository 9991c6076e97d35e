#include "demos/bms/kl3_camera_intro.h"

#include <vector>

#include "demos/bms/kl3_game_constants.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_walker_player.h"
#include "demos/bms/kl3_well.h"
#include "engine/audio/bass_audio.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/hash.h"
#include "engine/wx/wx_block.h"

KL3CameraIntro::KL3CameraIntro(KL3Well* board) : WXCameraCutscene(board), m_Board(board) {
  if (m_Board != nullptr) {
    static const uint32_t kCage = util::HashedName("block_cage").m_Hash;
    std::vector<wx::WXBlock*> cages;
    m_Board->CollectBlocksOfType(kCage, cages);
    // Block positions are world positions already: the board's origin is in them.
    for (const wx::WXBlock* cage : cages) m_Waypoints.push_back(cage->m_Position);
    if (const wx::WXBlock* exit = m_Board->FindBlockOfType("exit")) m_Waypoints.push_back(exit->m_Position);
    // The flight ends on the hero, where play begins.
    if (const KL3WalkerPlayer* hero = m_Board->GetPlayer()) m_Waypoints.push_back(hero->GetWorldPosition());
  }
  m_TargetZoom = KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE);
}

void KL3CameraIntro::Tick(float dt) {
  WXCameraCutscene::Tick(dt);
  if (!m_Finished && IsDone()) OnEnd();
}

void KL3CameraIntro::OnBegin() {
  // The hero shows up when the flight ends.
  if (KL3WalkerPlayer* hero = m_Board != nullptr ? m_Board->GetPlayer() : nullptr) hero->m_Frozen = true;
}

void KL3CameraIntro::OnEnd() {
  if (m_Finished) return;
  m_Finished = true;
  // The flight's own zoom too, or its hold would ease the camera back.
  m_Zoom = m_TargetZoom;
  if (m_Board != nullptr && m_Board->m_Scroll != nullptr) m_Board->m_Scroll->ZoomTo(m_TargetZoom, true, false);
  // The last point: where every flight, skipped or not, ends (a lone point included).
  if (!m_Waypoints.empty()) SetPosition(m_Waypoints.back(), true);
  StartBoardPlay();
  if (KL3WalkerPlayer* hero = m_Board != nullptr ? m_Board->GetPlayer() : nullptr) {
    hero->m_Frozen = false;
    hero->PlayAnimation("enter", true);
    audio::BassAudio::Instance().PlaySampleByName("mage_appear", 1.0f, 0.0f);
  }
}

void KL3CameraIntro::StartBoardPlay() {
  if (m_Board != nullptr) m_Board->StartPlay();
}
