#pragma once
// The friend challenge popups: "challenge" offers to challenge a friend the
// player has just overtaken on a level; "challenge_win" and "challenge_lose"
// show the scores of a finished challenge game and, on a win, its reward.
// A press outside leaves both open.

#include <cstdint>

#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/ui_base.h"

class FriendData;
struct KL3LevelInfo;

class KL3ChallengeUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "challenge";

  KL3ChallengeUI() = default;
  ~KL3ChallengeUI() override;

  // rank is the player's index in the level's ranking; the friend follows it.
  void Show(const KL3LevelInfo* level, int32_t score, int32_t rank, FriendData* person, int32_t friendScore);

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override {}

  void OnClose(int32_t event, ui::UIWidget* sender);
  void OnChallenge(int32_t event, ui::UIWidget* sender);

 private:
  gameflow::UIPopup* m_Popup = nullptr;
  const KL3LevelInfo* m_Level = nullptr;
  int32_t m_Score = 0;
  FriendData* m_Friend = nullptr;
};

class KL3ChallengeResultUI : public KL3UIBase {
 public:
  static constexpr const char* kWinPopupName = "challenge_win";
  static constexpr const char* kLosePopupName = "challenge_lose";
  static constexpr int32_t kKindNotSet = 4;
  static constexpr int32_t kRewardNotSet = 13;

  KL3ChallengeResultUI();
  ~KL3ChallengeResultUI() override;

  void Show(const KL3ChallengeRecord& record);
  // Records the result; a win also grants the reward and announces it.
  void Apply();

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override {}
  const KL3ChallengeRecord& GetRecord() const { return m_Record; }

  void OnButton(int32_t event, ui::UIWidget* sender);

 private:
  gameflow::UIPopup* m_Popup = nullptr;
  KL3ChallengeRecord m_Record;
};
