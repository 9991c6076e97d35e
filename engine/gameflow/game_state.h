#pragma once
// One named state of the game flow. The game-flow work fills in entering,
// ticking and drawing; the window handler's focus changes reach the current
// state through these.

namespace gameflow {

class GameState {
 public:
  virtual ~GameState() = default;

  virtual void OnFocusGained() = 0;
  virtual void OnFocusLost() = 0;
  virtual bool ResumesAudioOnFocus() = 0;
  virtual bool PausesOnFocusLoss(bool fullscreen) = 0;
};

}  // namespace gameflow
