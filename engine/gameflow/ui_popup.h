#pragma once
// A popup registered with the popup manager. The game-flow work fills it in.

namespace gameflow {

class UIPopup {
 public:
  virtual ~UIPopup() = default;
  // Its root widget is shown, or its show transition runs.
  virtual bool IsOnScreen() = 0;
};

}  // namespace gameflow
