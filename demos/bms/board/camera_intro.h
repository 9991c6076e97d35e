#pragma once
// The opening flight over a level: the board camera visits every cage,
// farthest from the hero first, then the exit, and ends on the hero, who is
// hidden meanwhile. Its end starts play, shows the hero with its entrance
// and opens the exit portal, once.

#include "engine/wx/wx_camera_cutscene.h"

class KL3Walker;
class KL3Well;

class KL3CameraIntro : public wx::WXCameraCutscene {
 public:
  static constexpr const char* kCageType = "block_cage";
  static constexpr const char* kExitType = "exit";
  static constexpr const char* kAppearSound = "mage_appear";
  static constexpr const char* kEnterAnimation = "enter";

  // Builds the path from the board's blocks and hero; the board starts it.
  explicit KL3CameraIntro(KL3Well* board);

  // A flight too short to reach its end (a path of fewer than two points)
  // still ends once its counters have run out, so play always starts.
  void Tick(float dt) override;
  // Hides the hero when the start pause is over.
  void OnBegin() override;
  // Only the first call does anything.
  void OnEnd() override;

  bool m_Finished = false;

 protected:
  // Hands the board over to play (KL3Well::StartPlay); tests count it here.
  virtual void StartBoardPlay();

 private:
  KL3Walker* GetHero() const;

  KL3Well* m_Board;
};
