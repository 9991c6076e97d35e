#pragma once
// The developer test state: a plain screen without panels until the
// developer tools fill it.

#include "engine/gameflow/ui_state.h"

class KL3TestState : public gameflow::UIState {
 public:
  explicit KL3TestState(camera::AbstractCamera* camera) : UIState(camera, "") {}
};
