#pragma once
// The game's achievements over the engine's: the game's events feed the
// named counters and keywords that the trigger file watches, an unlock is
// announced as an in-game notification (never through the engine's popup)
// and, like a won level, leaves an outgoing player message in the save.
// Until the player reaches UNLOCK_ACH_LEVEL the counters stand still; a
// revealed region and a won level count always.

#include <cstdint>
#include <string>

#include "engine/app/achievements.h"
#include "engine/math/counter.h"

class KL3Block;
class KL3NotificationManager;

class KL3Achievements : public Achievements {
 public:
  static constexpr const char* kUniqueLevels = "unique_levels_complete_count";

  KL3Achievements();
  ~KL3Achievements() override;

  // The engine's popup never opens on its own: unlocks go to the notifications.
  bool IsPopupBlocked() override { return true; }
  bool CanShowPopup() override { return false; }
  void Tick(float dt) override;
  void UnlockAchievement(AchievementInfo* record, int32_t level) override;
  void ShowUnlockPopup() override;
  bool IsScreenModal() override { return false; }
  bool UseLockedIcon() override { return true; }
  bool UseLockedBody() override { return true; }
  bool ProgressOfWorkingTier() override { return true; }

  // ---- the board's and the display's events ----
  void CountMaxMatchLength(int32_t length);
  void CountMatch();
  void CountSlashTokenUsed();
  void CountBombTokenUsed();
  void CountWildTokenUsed();
  void CountComboSlashBomb();
  void CountComboSlashWild();
  void CountComboSlashSlash();
  void CountComboBombBomb();
  void CountComboBombWild();
  void CountComboWildWild();
  void CountCritterKilled();
  // A critter caught on a board: a foe defeated or a caged one set free.
  void CountCritterCaught();
  void CountWizardBossKilled();
  void CountImpBossKilled();
  void CountSpiderBossKilled();
  void CountOozeBossKilled();
  void CountYetiBossKilled();
  void CountRaceWon();
  void CountMaxScore(int32_t score);
  void CountTotalScore(int32_t points);
  void CountSpellUsed(const std::string& spell);
  // Always counted.
  void OnRegionUnlocked(const std::string& region);
  // A level came into play: the first one marks the game as played.
  void OnLevelStarted();
  void OnLevelComplete(int32_t level, int32_t unused, int32_t score);

  // What a special token counts, read from the blocks: fired on its own
  // (removed), or triggered by another special it met. Defined with the board
  // (board/token_achievements.cpp), whose blocks they read.
  void CountTokenFired(const KL3Block& token);
  void CountTokenTriggered(const KL3Block& token, const KL3Block& by);

  const math::Counter& GetPopupTimer() const { return m_PopupTimer; }

  // The application's game counters; null while it runs the engine's own.
  static KL3Achievements* Get();

 protected:
  // Where unlocks are announced: the application's queue.
  virtual KL3NotificationManager* Notices();

 private:
  // Whether the player's progress lets the counters move.
  static bool IsCounting();
  void Raise(const char* counter);
  // Sets the counter to the value when that is larger.
  void Raise(const char* counter, int32_t atLeast);
  static void QueueMessage(int32_t type, const char* name, const std::string& text, int32_t number,
                           const char* secondName, int32_t second);

  math::Counter m_PopupTimer{0.0f};
};
