#pragma once
// The level result screen the in-level display opens when a level ends: the
// win popup (stars, score, level name, the hero's star pose, next, retry and
// close) or the fail popup (score, the goal as a reminder, retry and close),
// with the friends' ranking. From a configured level on a won level offers a
// token or spell-charge reward two seconds after the popup opens; the screen
// cannot be left until the player has taken it. Closing leads to the level's
// finished cutscene, else an advertisement, else the map (the main menu for
// an expert level).

#include <cstdint>
#include <memory>

#include "demos/bms/social/friends_leaderboard_ui.h"
#include "engine/math/counter.h"

class KL3PowerupUI;
namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

class KL3LevelResultUI {
 public:
  static constexpr const char* kWinPopup = "level_win";
  static constexpr const char* kFailPopup = "level_fail";
  static constexpr float kRewardDelay = 2.0f;

  KL3LevelResultUI();
  ~KL3LevelResultUI();
  KL3LevelResultUI(const KL3LevelResultUI&) = delete;
  KL3LevelResultUI& operator=(const KL3LevelResultUI&) = delete;

  // A popup that cannot show leaves the screen hidden and draws no reward.
  void Show(bool won);
  void Tick(float dt);
  bool IsShown();
  // Hands over a reward still on screen.
  void Close();

  void OnContinue(int32_t event, ui::UIWidget* sender);
  void OnNext(int32_t event, ui::UIWidget* sender);
  void OnRetry(int32_t event, ui::UIWidget* sender);

  gameflow::UIPopup* GetPopup() const { return m_Popup; }
  int32_t GetLevelID() const { return m_LevelID; }
  bool IsRewardPending() const { return m_RewardPending; }
  KL3PowerupUI* GetRewardScreen() const { return m_RewardScreen.get(); }
  const KL3FriendsLeaderboardUI& GetLeaderboard() const { return m_Leaderboard; }
  // How often the screen was asked to show, and whether the last was a win.
  int32_t GetShowCount() const { return m_ShowCount; }
  bool WasVictory() const { return m_Won; }

 private:
  void ShowStars();
  void DrawReward();

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  KL3FriendsLeaderboardUI m_Leaderboard;
  bool m_RewardPending = false;
  int32_t m_LevelID = 0;
  std::unique_ptr<KL3PowerupUI> m_RewardScreen;
  math::Counter m_RewardDelay{kRewardDelay};
  int32_t m_ShowCount = 0;
  bool m_Won = false;
};
