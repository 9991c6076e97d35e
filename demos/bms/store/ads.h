#pragma once
// When the game may show a full-screen advertisement between screens, and
// where it goes on once one closes. No ad network exists here: the network's
// hooks answer that no ad was shown, so every caller carries on at once.

#include <cstdint>

class KL3Ads {
 public:
  // Where the game stands when it asks; None is no placement.
  struct ePlacement {
    enum Val : int32_t {
      LevelResult = 1,
      QuitLevel = 2,
      ReturnToMap = 3,
      WonWithResult = 4,
      WonNoResult = 5,
      LostWithResult = 6,
      LostNoResult = 7,
      MainMenu = 8,
      MenuScreen = 9,
      None = 10,
    };
  };

  KL3Ads() = default;
  virtual ~KL3Ads() = default;

  // Whether an ad is showing; the placement stays set when it passed the gates.
  bool TryShow(int32_t placement);
  // The level-end flow's question: by the level's result and whether the
  // in-level display has its result state set.
  bool TryShowAtLevelEnd(int32_t result, bool resultStateSet);
  // The names the screens already call.
  bool TryShowInterstitial(int32_t placement) { return TryShow(placement); }
  bool IsShowingAd() const { return false; }
  bool IsShowingAdBeforeQuit() const { return false; }
  bool TakesOverLevelEnd() const { return false; }
  bool TryShowMainMenu() { return TryShow(ePlacement::MainMenu); }
  bool TryShowMenuScreen() { return TryShow(ePlacement::MenuScreen); }

  // The network's other hooks; none shows anything here.
  virtual bool OnAppStarted() { return false; }
  virtual bool TryShowBeforeResult() { return false; }
  virtual bool TryShowAfterResult(int32_t /*placement*/) { return false; }
  virtual bool TryShowOnQuit() { return false; }
  virtual bool ShowInterstitial(int32_t /*placement*/) { return false; }

  // The network's close notification: resumes the game where the placement says.
  bool FuseAdWillClose();

  int32_t GetPlacement() const { return m_Placement; }
  bool IsBusy() const { return m_Busy; }

 private:
  bool m_Busy = false;
  int32_t m_Placement = ePlacement::None;
};
