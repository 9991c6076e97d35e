#pragma once
// The opening flight over a level: the board camera visits every cage, then
// the exit, and ends where play begins; its end starts play, once.

#include "engine/wx/wx_camera_cutscene.h"

class KL3Well;

class KL3CameraIntro : public wx::WXCameraCutscene {
 public:
  // Builds the path from the board's blocks; the board starts it.
  explicit KL3CameraIntro(KL3Well* board);

  // A flight too short to reach its end (a path of fewer than two points)
  // still ends once its counters have run out, so play always starts.
  void Tick(float dt) override;
  // The hero is hidden while the camera flies.
  void OnBegin() override;
  // Only the first call does anything.
  void OnEnd() override;

  bool m_Finished = false;

 protected:
  // Hands the board over to play (KL3Well::StartPlay); tests count it here.
  virtual void StartBoardPlay();

 private:
  KL3Well* m_Board;
};
