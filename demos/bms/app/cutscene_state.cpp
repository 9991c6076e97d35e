/*
 * Plays one storyboard at a time, from a trigger record to the place that trigger leads to.
 * Prepare picks the storyboard type by name and starts it, Tick advances it and RenderBackHook
 * draws it. Once it is done, Tick clears storyboard and trigger and lets Return choose the next
 * state. There is no storyboard before Prepare, after a failed one or after the end, so the
 * state's callbacks test the pointer first.
 */
#include "demos/bms/app/cutscene_state.h"

#include <string>

#include "demos/bms/app/app.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "engine/app/game_app.h"
#include "engine/app/window_handler.h"
#include "engine/audio/audio_manager.h"
#include "engine/bones/vanim_instance.h"
#include "engine/cutscene/stream_storyboard.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_storyboard.h"
#include "engine/cutscene/video_vis.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/util/logger.h"
#include "engine/util/name_list.h"

namespace {

// Without an application (tests) there is no window to lose.
bool WindowHasFocus() {
  GameApp* app = GameApp::Instance();
  WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
  return !window || window->HasFocus();
}

void GoTo(const std::string& state) {
  gameflow::GameFlowManager::Instance().GoToState("fade", state, "", nullptr, nullptr);
}

}  // namespace

KL3CutsceneState::KL3CutsceneState(camera::AbstractCamera* camera) : UIState(camera, "") {}

KL3CutsceneState::~KL3CutsceneState() = default;

bool KL3CutsceneState::Prepare(const KL3CutsceneTriggerInfo& trigger) {
  // Dropped before the lookup, so a failed call leaves nothing for Tick to advance.
  m_Storyboard.reset();
  m_Trigger = trigger;
  const std::string& name = trigger.m_CutsceneName;
  // The video set is asked first: a name found in both sets plays as a video storyboard.
  if (cutscene::StoryboardDataHolder::Instance().Find(name)) {
    m_Storyboard = std::make_unique<cutscene::VideoStoryboard>();
  } else if (cutscene::StreamStoryboardDataHolder::Instance().Find(name)) {
    m_Storyboard = std::make_unique<cutscene::StreamStoryboard>();
  } else {
    KL3_LOG(MSG_WARNING, "No storyboard named '", name, "' for cutscene trigger ", trigger.m_ID);
    return false;
  }
  if (!m_Storyboard->Start(name)) {
    m_Storyboard.reset();
    return false;
  }
  KL3_LOG(MSG_COMMENT, "Cutscene trigger ", trigger.m_ID, " plays ", name);
  // Scenes are told apart by address alone, and a new storyboard's scene may get the address of an
  // old one; clearing this makes sure the first scene is logged.
  m_LoggedScene = nullptr;
  m_Storyboard->Tick(0.0f);
  LogFigures();
  // Entering shows it.
  if (!IsActive()) m_Storyboard->ShowWidget(false);
  return true;
}

bool KL3CutsceneState::OnEnter() {
  UIState::OnEnter();
  if (m_Storyboard) m_Storyboard->ShowWidget(true);
  return true;
}

bool KL3CutsceneState::OnExit() {
  if (m_Storyboard) m_Storyboard->ShowWidget(false);
  return UIState::OnExit();
}

bool KL3CutsceneState::Tick(float dt) {
  UIState::Tick(dt);
  // Stands before the focus test, so audio is still updated while the storyboard waits.
  audio::AudioManager::Instance().Update(dt);
  // In the background the cutscene waits for the player.
  if (!WindowHasFocus() || !m_Storyboard) return true;
  m_Storyboard->Tick(dt);
  LogFigures();
  if (!m_Storyboard->IsDone()) return true;
  m_Storyboard->ShowWidget(false);
  m_Storyboard.reset();
  if (!m_Trigger) return true;
  // Forgotten before returning: a level's own cutscene may be prepared on the way.
  const KL3CutsceneTriggerInfo finished = *m_Trigger;
  m_Trigger.reset();
  Return(finished);
  return true;
}

// A target without "level" in it is taken as a state name. With "level[12]" the parsed value is
// 12: the game state is given level 12, then the cutscene player is asked, and only its false
// answer leads to "game" from here.
void KL3CutsceneState::Return(const KL3CutsceneTriggerInfo& trigger) {
  auto* level = dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState());
  const std::string& target = trigger.m_ReturnToState;
  if (target.find("level") == std::string::npos) {
    if (level && KL3Utils::GetWell()) level->PlayLevelMusic();
    GoTo(target);
    return;
  }
  util::NameIntEntry entry;
  entry.Parse(target);
  KL3_LOG(MSG_COMMENT, "Cutscene trigger ", trigger.m_ID, " starts level ", entry.m_Value);
  if (level) level->SetLevel(entry.m_Value);
  KL3App* app = KL3Utils::GetApp();
  KL3CutscenePlayer local;
  // Without an application, or without its player, a temporary one answers, so the level start
  // takes the same path.
  KL3CutscenePlayer* player = app && app->GetCutscenePlayer() ? app->GetCutscenePlayer() : &local;
  if (!player->OnLevelStarted(entry.m_Value)) GoTo("game");
}

// Called after each storyboard tick; the remembered address keeps it to one line a scene. Stream
// storyboards fail the cast and log nothing. An object A whose resource is X but whose instance is
// named Y is listed as "A as Y"; with equal names it is left out.
void KL3CutsceneState::LogFigures() {
  const auto* board = dynamic_cast<const cutscene::VideoStoryboard*>(m_Storyboard.get());
  const cutscene::Video* scene = board ? board->GetVideo() : nullptr;
  if (scene == nullptr || scene == m_LoggedScene) return;
  m_LoggedScene = scene;
  std::string figures;
  for (const cutscene::VidObjBase* object : scene->m_Objects) {
    const auto* figure = dynamic_cast<const cutscene::VideoVisVAnim*>(object->m_Visual);
    if (figure == nullptr || figure->m_ResourceName == figure->GetInstance().GetName()) continue;
    figures += (figures.empty() ? "" : ", ") + object->m_Name + " as " + figure->GetInstance().GetName();
  }
  if (!figures.empty()) KL3_LOG(MSG_COMMENT, "Scene ", scene->m_Name, " shows ", figures);
}

bool KL3CutsceneState::RenderBackHook() {
  if (m_Storyboard) m_Storyboard->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  return true;
}
