/*
 * Owns the board a level is played on and passes time, drawing and input to it. SetLevel records a
 * request and LoadLevel turns it into a new board, either at once or at the start of the next Tick
 * or TransitionTick. A failed load leaves no board and raises a flag on which Tick leaves the
 * state. OnExit destroys the board, so the input handlers and drawing test for it first.
 */
#include "demos/bms/app/game_state.h"

#include "demos/bms/app/app.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/social/server.h"
#include "demos/bms/tutorial/manager.h"
#include "engine/audio/audio_manager.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/lang/strman.h"
#include "engine/util/logger.h"

KL3GameState::KL3GameState(camera::AbstractCamera* camera) : UIState(camera, "") {
  // The board draws the scene; no panel of the state has a script beside it.
  m_NoScene = true;
}

KL3GameState::~KL3GameState() = default;

// With a board present the request only waits, so a call made from inside the board's own code
// does not destroy that board while it runs.
void KL3GameState::SetLevel(int32_t levelID) {
  m_PendingLevel = levelID;
  if (!m_Well) LoadLevel();
}

void KL3GameState::LoadLevel() {
  // Negative numbers are levels too, so the mark for "no request" is the largest int32_t and not
  // -1.
  if (m_PendingLevel == kNoLevel) return;
  // Released first, so the old and the new board never exist side by side; the assignment alone
  // would build the new one before destroying the old.
  m_Well.reset();
  m_Well = std::make_unique<KL3Well>();
  if (!m_Well->InitLevel(m_PendingLevel)) {
    m_Well.reset();
    m_LeaveFailedLevel = true;
  }
  // Set after a failed load as well, because LeaveFailedLevel picks its target by this number.
  m_CurrentLevel = m_PendingLevel;
  if (m_Well) KL3TutorialManager::Instance().LoadLevel(m_CurrentLevel, m_Well.get());
  if (KL3Achievements* achievements = KL3Achievements::Get(); achievements && m_Well) achievements->OnLevelStarted();
  if (const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(m_CurrentLevel)) m_LevelName = info->m_LevelName;
  m_PendingLevel = kNoLevel;
  PlayLevelMusic();
  // Told last, when the level number, its name and the music are in place.
  if (m_Well && m_Well->GetUIFX()) m_Well->GetUIFX()->OnLevelLoaded();
}

// A region that is unknown or names no theme leaves the music as it is; after a failed load there
// is no board and nothing happens.
void KL3GameState::PlayLevelMusic() {
  if (!m_Well) return;
  const KL3MapRegionInfo* region = KL3Utils::FindMapRegionForLevel(m_Well->GetLevelID());
  if (region && !region->m_IngameMusicTheme.empty())
    audio::AudioManager::Instance().PlayMusic(region->m_IngameMusicTheme, false);
}

bool KL3GameState::OnEnter() {
  UIState::OnEnter();
  m_BoardPaused = false;
  return true;
}

bool KL3GameState::OnExit() {
  m_Well.reset();
  m_BoardPaused = false;
  return UIState::OnExit();
}

void KL3GameState::LeaveFailedLevel() {
  // Cleared before the switch, so it is asked for once and not on each tick until the state is
  // left.
  m_LeaveFailedLevel = false;
  // A failed level 12 leads to "map", a failed level -3 to "menu".
  const char* target = m_CurrentLevel < 0 ? "menu" : "map";
  KL3_LOG(MSG_ERROR, "Level # ", m_CurrentLevel, " could not be loaded; back to the ", target);
  gameflow::GameFlowManager::Instance().GoToState("fade", target, "", nullptr, nullptr);
  // Read once the screen it leads to is up.
  if (KL3App* app = KL3Utils::GetApp()) {
    app->PostNotice(u"", lang::StrMan::Instance().GetTextOr("LEVEL_LOAD_FAILED", "This level could not be loaded."));
  }
}

bool KL3GameState::Tick(float dt) {
  // Comes first, so a waiting request replaces the old board before that board is ticked again.
  LoadLevel();
  // Between transitions only, so the way back is not lost to the one running.
  if (m_LeaveFailedLevel) LeaveFailedLevel();
  if (m_Well) {
    // Copied on each tick, so a board made a moment ago gets the pause too. A paused board is
    // still ticked and has to heed the flag itself.
    m_Well->m_Paused = m_BoardPaused;
    m_Well->Tick(dt);
  }
  if (KL3Server* server = KL3Utils::GetServer()) server->UpdateSessionTimer();
  audio::AudioManager::Instance().Update(dt);
  return UIState::Tick(dt);
}

bool KL3GameState::TransitionTick(float dt) {
  // A level asked for just before a fade is loaded during it. The pause flag and a failed load are
  // not handled here; both wait for Tick.
  LoadLevel();
  if (m_Well) m_Well->Tick(dt);
  return UIState::TransitionTick(dt);
}

bool KL3GameState::RenderBackHook() {
  if (!m_Well) return true;
  m_Well->Render(m_Well->GetScrollOffset(), m_Well->GetZoom());
  // Over the board, under the panels and popups.
  if (KL3WellUIFX* display = m_Well->GetUIFX()) display->RenderMenuBackdrops();
  return true;
}

bool KL3GameState::RenderFrontHook() {
  // The tutorial's text box has been drawn with the interface; hidden between
  // frames, it takes no press.
  KL3TutorialManager::Instance().EndInterfacePass();
  return true;
}

void KL3GameState::KeyDown(const input::KeyState& key) {
  if (!m_Well) return;
  // The board's developer keys (its level editor) answer only in developer builds.
  m_Well->KeyPressed(key.m_Code);
  if (key.m_Code != kKeyEscape) return;
  if (KL3WellUIFX* display = m_Well->GetUIFX()) display->OnEscapeKey();
}

void KL3GameState::MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (m_Well) m_Well->MouseButtonPressedEx(0, button.m_Index, mouse.m_Position);
}

void KL3GameState::MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (m_Well) m_Well->MouseButtonReleasedEx(0, button.m_Index, mouse.m_Position);
}

void KL3GameState::MouseWheel(int32_t direction, const input::MouseInfo& mouse) {
  if (m_Well) m_Well->MouseWheel(0, direction, mouse.m_Position);
}

void KL3GameState::MouseMove(const math::Vec2& from, const math::Vec2& to) {
  if (m_Well) m_Well->MouseMoveEx(0, from, to);
}

void KL3GameState::MouseDoubleClick(const input::ButtonState& /*button*/, const math::Vec2& pressPosition) {
  if (m_Well) m_Well->SendPlayerToPoint(pressPosition);
}
