#pragma once
// Records the game-flow calls; there is never a current state or a popup.
#include <string>

#include "engine/app/ports/game_flow_port.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingGameFlowPort : public app::GameFlowPort, public Recorder {
 public:
  using Recorder::Recorder;

  KL3_RECORD0(RunGameLoop)
  KL3_RECORD0(ResetGameFlow)
  KL3_RECORD0(ShutdownGameFlow)
  gameflow::GameState* GetCurrentState() override { return nullptr; }
  void SetFocusReturnTime(float) override { Add("SetFocusReturnTime"); }
  KL3_RECORD0(DeleteAllPopups)
  gameflow::UIPopup* FindPopup(const std::string&) override { return nullptr; }
  bool IsPopupOnScreen(gameflow::UIPopup*) override { return false; }
  bool ShowQuitConfirmation(const std::u16string&) override { return false; }
  void StartGameLinks(bool force) override { Add(std::string("StartGameLinks ") + (force ? "1" : "0")); }
  KL3_RECORD0(ReleaseScreenScaleCache)
  KL3_RECORD0(ClearParticleCache)
};

}  // namespace apptest
