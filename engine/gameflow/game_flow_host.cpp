/*
 * Forwards the frame services the game flow needs to the engine's singletons, so that a derived
 * host can replace any of them one by one.
 */
#include "engine/gameflow/game_flow_host.h"

#include "engine/audio/bass_audio.h"
#include "engine/console/console.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/render/theora_stream.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/system_error.h"

namespace gameflow {

void GameFlowHost::CheckSystemError() { SystemErrorManager::Update(); }
void GameFlowHost::TickPopups(float dt) { UIPopupManager::Instance().Tick(dt); }
void GameFlowHost::TickUI(float dt) { ui::UIManager::Instance().Tick(dt); }

// GameLoop calls either this or AdvanceInputClocks in a frame, not both, so the input clocks
// advance once.
void GameFlowHost::DispatchInput(float dt) {
  input::Keyboard::Instance().Tick(dt);
  input::Mouse::Instance().Tick(dt);
}

void GameFlowHost::AdvanceInputClocks(float dt) {
  input::Keyboard::Instance().IdleTick(dt);
  input::Mouse::Instance().IdleTick(dt);
}

void GameFlowHost::ExecuteCommand(const std::string& line) { console::Console::Instance().Execute(line); }
void GameFlowHost::UpdateAudio(float dt) { audio::BassAudio::Instance().Update(dt); }
void GameFlowHost::UpdateVideo(float dt) { TheoraStream::UpdateManager(dt); }
void GameFlowHost::PlaySound(const std::string& name) { audio::BassAudio::Instance().PlaySampleByName(name, 1.0f, 0.0f); }
math::Vec2 GameFlowHost::GetPointer() { return input::Mouse::Instance().GetPosition(0); }
bool GameFlowHost::IsConsoleOpen() { return console::Console::Instance().m_Open; }

// Built on first use, so the manager's constructor can take its address whatever the order of
// static initialisation.
GameFlowHost& GetDefaultGameFlowHost() {
  static GameFlowHost s_Host;
  return s_Host;
}

}  // namespace gameflow
