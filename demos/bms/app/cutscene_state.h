#pragma once
// The state "cutscene": plays one storyboard full screen (a video storyboard
// or a stream storyboard, whichever set names it) and, once it has passed its
// last step, goes where the trigger's ReturnToState says; "name[id]" with
// "level" in it starts that level. While the window is in the background the
// storyboard waits.

#include <cstdint>
#include <memory>
#include <optional>

#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/level/level_state_link.h"
#include "engine/gameflow/ui_state.h"

namespace cutscene {
class CutsceneStoryboard;
}

class KL3CutsceneState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "cutscene";

  explicit KL3CutsceneState(camera::AbstractCamera* camera);
  ~KL3CutsceneState() override;

  // Makes the trigger's storyboard and starts it; false, keeping none, when
  // no storyboard has that name.
  bool Prepare(const KL3CutsceneTriggerInfo& trigger);

  bool OnEnter() override;
  bool OnExit() override;
  bool Tick(float dt) override;
  // The storyboard does not advance during the fade in.
  bool TransitionTick(float dt) override { return UIState::TransitionTick(dt); }
  bool RenderBackHook() override;

  cutscene::CutsceneStoryboard* GetStoryboard() const { return m_Storyboard.get(); }
  // The trigger whose cutscene plays; kept as a copy, since a reload of the
  // data sets replaces the records.
  const KL3CutsceneTriggerInfo* GetTrigger() const { return m_Trigger ? &*m_Trigger : nullptr; }

 private:
  void Return(const KL3CutsceneTriggerInfo& trigger);
  // As each scene of the storyboard starts, the log names the figures it
  // shows for a part of the story (which twin is which).
  void LogFigures();

  std::unique_ptr<cutscene::CutsceneStoryboard> m_Storyboard;
  std::optional<KL3CutsceneTriggerInfo> m_Trigger;
  const void* m_LoggedScene = nullptr;
};
