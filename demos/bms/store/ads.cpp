/*
 * Decides whether a full-screen ad may come up and where the game goes after one closes. TryShow
 * clears the stored placement, runs its gates and stores the new placement once they have passed.
 * FuseAdWillClose reads that placement to choose the next state, then clears it. The base
 * ShowInterstitial answers false, so TryShow can return true only through an override.
 */
#include "demos/bms/store/ads.h"

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "engine/audio/bass_audio.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/util/logger.h"

bool KL3Ads::TryShow(int32_t placement) {
  m_Placement = ePlacement::None;
  const KL3Save* save = KL3Save::GetCurrent();
  if (m_Busy || !save) return false;
  if (save->AdAccumulator < KL3Utils::GetConstantInt(&KL3GameConstants::INTERSTITIAL_FLOODCONTROL)) return false;
  const int32_t level = KL3Utils::GetProgressLevel();
  const int32_t firstLevels = KL3Utils::GetConstantInt(&KL3GameConstants::INTERSTITIAL_FIRSTAD_LEVELS);
  // Quitting needs one level more: with a limit of 5, level 5 passes at a level's end but not on
  // quitting.
  if (placement == ePlacement::QuitLevel ? level <= firstLevels : level < firstLevels) return false;
  if (save->SessionCounter < KL3Utils::GetConstantInt(&KL3GameConstants::INTERSTITIAL_FIRSTAD_SESSIONS)) return false;
  m_Placement = placement;
  return ShowInterstitial(placement);
}

bool KL3Ads::TryShowAtLevelEnd(int32_t result, bool resultStateSet) {
  // Zero and above counts as won, a negative result as lost.
  if (result >= 0) return TryShow(resultStateSet ? ePlacement::WonWithResult : ePlacement::WonNoResult);
  return TryShow(resultStateSet ? ePlacement::LostWithResult : ePlacement::LostNoResult);
}

bool KL3Ads::FuseAdWillClose() {
  audio::BassAudio::Instance().Resume();
  KL3_LOG(MSG_SECURE, "Add closed");
  if (KL3Save* save = KL3Save::GetCurrent()) save->ResetAdTimer();
  // Busy makes TryShow refuse any request raised during the state change below.
  m_Busy = true;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  switch (m_Placement) {
    case ePlacement::ReturnToMap:
      flow.GoToState("", "map", "", nullptr, nullptr);
      break;
    // The in-level display keeps no result state to resume, so the level's
    // own placement goes on to the map like the others.
    case ePlacement::LevelResult:
    case ePlacement::QuitLevel:
    case ePlacement::WonWithResult:
    case ePlacement::WonNoResult:
    case ePlacement::LostWithResult:
    case ePlacement::LostNoResult:
    case ePlacement::MenuScreen:
      flow.GoToState("fade", "map", "", nullptr, nullptr);
      break;
    // MainMenu and None change no state.
    default:
      break;
  }
  m_Busy = false;
  m_Placement = ePlacement::None;
  KL3AppServices* app = KL3Utils::GetAppServices();
  return app && app->IsSocialEnabled();
}
