#pragma once
// The in-level display over the board: goals, score with its star bar, turns
// left with the last-turns countdown, the six spell slots, the pause and
// minimap buttons, floating numbers, combo words and the level's end. One per
// level, made with the board; every widget is looked up by name in the panel
// "game_screen" and may be missing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/level/effects_manager.h"
#include "demos/bms/level/minimap.h"
#include "demos/bms/level/settings_screen.h"
#include "demos/bms/level/well_popup.h"
#include "demos/bms/social/utils_social.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class KL3ChallengeResultUI;
class KL3ChallengeUI;
class KL3Condition;
class KL3ExtendUI;
class KL3GoalsPanel;
class KL3LevelResultUI;
class KL3MainMenuSettingsUI;
class KL3PauseUI;
class KL3PowerupBar;
class KL3ShuffleNotice;
class KL3SideMenu;
class KL3Tile;
class KL3Well;
class KL3WellFXLayer;
struct KL3LevelInfo;
struct KL3SpellInfo;
namespace gameflow {
class UIPopup;
}

class KL3WellUIFX : public KL3WellDisplay {
 public:
  static constexpr int32_t kMaxGoals = 3;
  // The result kind.
  static constexpr int32_t kResultVictory = 0;
  static constexpr int32_t kResultDefeat = 1;
  static constexpr int32_t kResultPlaying = 2;
  static constexpr int32_t kColorsScored = 23;
  static constexpr const char* kPanel = "game_screen";
  static constexpr const char* kLayout = "ui/game_screen.ui";
  static constexpr const char* kDefeatPopup = "defeat";
  static constexpr const char* kCountdownPopup = "countdown";
  // Challenge record kinds: a challenge being played, and none.
  static constexpr int32_t kChallengePlayed = 0;
  static constexpr int32_t kNoChallenge = 4;
  static constexpr float kFriendResultDelay = 1.0f;

  // The level info is the board's level's, or null.
  explicit KL3WellUIFX(KL3Well* board);
  KL3WellUIFX(const KL3WellUIFX&) = delete;
  KL3WellUIFX& operator=(const KL3WellUIFX&) = delete;
  ~KL3WellUIFX() override;

  // ---- goals (goals_panel.cpp) ----
  // The goals panel keeps the first three the player works on; false for the rest and for null.
  bool AddCondition(KL3Condition* condition) override;
  // Every entry shows its objective's count again (the level has restarted).
  void RebuildGoals() override;
  // The objective's entry shows its count and, once complete, its tick.
  void RefreshCondition(KL3Condition* condition) override;
  // The glow flies from a screen position to the centre of the objective's icon.
  void FlyToGoal(const math::Vec2& position, KL3Condition* condition) override;
  void PlayGoalGlow(const math::Vec2& position, KL3Condition* condition) { FlyToGoal(position, condition); }
  // The screen position of the goal icon of a block colour; (0, 0) without one.
  math::Vec2 GetGoalIconPosition(uint32_t /*color*/) const { return math::Vec2(0.0f, 0.0f); }
  KL3GoalsPanel* GetGoalsPanel() const { return m_GoalsPanel.get(); }
  // The part of the screen the layout leaves the board (its "FreeArea", clear
  // of the bars that take presses) as the window lays it out now; false when
  // the layout has none.
  bool GetFreeArea(math::Vec2* areaMin, math::Vec2* areaMax) const override {
    if (m_FreeArea == nullptr) return false;
    *areaMin = m_FreeArea->GetPosition();
    *areaMax = *areaMin + m_FreeArea->GetSize();
    return true;
  }

  // ---- score and stars ----
  // A star counts from its threshold on, as its video shows it; 0 without level info.
  int32_t GetStarCount() const override;
  int32_t GetScore() const override { return m_Score; }
  // Scores a cleared match: multipliers by size, specials and cascades, a
  // floating number, a combo word for a large player match and its sound.
  void OnMatch(const std::vector<wx::WXBlock*>& blocks, bool special) override;
  // A tile cleared under a block scores by its cover.
  void OnTileCleared(KL3Tile* tile, wx::WXBlock* block) override;
  // A floating number at a screen position, then the score; ignored once the
  // level is decided unless forced.
  void ShowScorePoints(int32_t points, const math::Vec2& position, const std::string& colourName, bool force);
  // The score without a number, under the same rule.
  void OnGoalCompleted(int32_t points, bool force);
  // The score, the star videos, the bar and the counter.
  void IncreaseScore(int32_t points);
  // The board's older names for the two above.
  void AddScore(int32_t points, bool force) override { OnGoalCompleted(points, force); }
  void AddScorePopup(int32_t score, const math::Vec2& position, const std::string& style, int32_t flags) override {
    ShowScorePoints(score, position, style, flags != 0);
  }
  // At victory: confetti, then the turns left become score.
  void AwardTurnsBonus() override;
  void PlayVictoryConfetti();
  void HideVictoryConfetti();

  // ---- turns ----
  // Shown clamped at 0; the last five turns each queue a countdown popup.
  void SetTurnsLeft(int32_t left, int32_t total, bool pulse) override;
  int32_t GetTurnsLeft() const override { return m_TurnsLeft; }
  int32_t GetTurnsTotal() const { return m_TurnsTotal; }
  // The game state has loaded the level: the turns display.
  void OnLevelLoaded();

  // ---- notices and closing displays ----
  void SetHudVisible(bool on);
  void ShowOneStarArrow(bool on) override { SetHudVisible(on); }
  // The board has reshuffled its blocks: a notice for a while.
  void ShowShuffleNotice() override;
  void OnFlyByEnded() override {}
  // Records the win once and opens the result screen; ignored while the defeat popup shows.
  void ShowVictory() override;
  // The "defeat" popup for a while, then the result screen; ignored while it shows.
  void ShowDefeat() override;
  void CloseResultPopup();
  // The level's state rises to at least played, and one more failed attempt.
  void RecordFailedAttempt();
  // ---- out of turns (the dialog is KL3ExtendUI) ----
  // The out-of-turns dialog once per run-out, and the give-up button.
  void ShowGiveUp();
  // Out of turns with nothing else lost and a purchase manager to buy from:
  // offers more turns once and keeps the level open while the dialog,
  // view-level mode or a purchase is on.
  bool HoldLossForMoreTurns() override;
  void EnterViewLevelMode();
  // The pause button back, the view-level button away.
  void LeaveViewLevelMode();
  // The view-level button: the out-of-turns dialog again.
  void ExitViewLevelMode();
  bool IsViewLevelMode() const { return m_ViewLevelMode; }
  void ClosePlayOnPopup() override;
  void NotifyPausePanel() {}
  void OnBoardReset();
  int32_t GetResultKind() const { return m_ResultKind; }
  // The result popup's timer from its full duration; the opening flight restarts it.
  void RestartResultTimer() override { m_ResultTimer.m_Remaining = m_ResultTimer.m_Duration; }
  const math::Counter& GetResultTimer() const { return m_ResultTimer; }

  // ---- input ----
  // The defeat popup blocks the board while it shows.
  bool IsInputBlocked() const override;
  // Escape opens the settings while the board is in play.
  void OnEscapeKey();
  // The settings screen, while the board is in play.
  void ShowSettings();
  // The arrow drawn last pass under the point: the hero's first, then the exit's.
  int32_t HitTestArrows(const math::Vec2& point) const override;
  // A board rectangle: its centre in the upper 85 % of the screen and no widget over it.
  bool IsOnScreen(const math::Vec2& position, const math::Vec2& size) const override;

  // ---- minimap and arrows (minimap_ui.cpp) ----
  // One minimap popup at a time.
  void OpenMinimap() override;
  bool IsExitArrowShown() const { return m_ExitArrowShown; }
  bool IsPlayerArrowShown() const { return m_PlayerArrowShown; }
  const ui::UISprite& GetExitArrow() const { return m_ExitArrow; }
  const ui::UISprite& GetPlayerArrow() const { return m_PlayerArrow; }
  KL3WellMap* GetMinimap() const { return m_MapView.get(); }
  size_t GetPopupCount() const override { return m_Popups.size(); }

  // ---- spells (well_uifx_spells.cpp) ----

  // Matches of a colour charge the slot of that colour by the match's size.
  void ChargeColor(uint32_t color, int32_t count);
  // A slot button's click: selects a full slot and arms its spell on the board.
  void OnSlotClicked(int32_t event, ui::UIWidget* sender);
  // Drops the selected slot, its button back to the plain frame.
  void ClearSelectedSlot();
  bool HasSelectedSpell() const override { return m_SelectedSlot != kNoSlot; }
  KL3SpellInfo* GetSelectedSpell() const;
  bool IsSelectedSpellCharged() const override;
  void RefreshSpellSlots() override { ClearSelectedSlot(); }
  void ShowOutOfRangeHint() override {}
  // Drops the selected slot and drains the first slot holding the spell.
  void OnSpellCast(const KL3SpellInfo* spell) override;
  // Every enabled slot that is not full is filled; one spell charge is spent
  // when any was. False when there was nothing to fill.
  bool RefillAllSpells();
  // The first slot holding the named spell is filled; the selection is cleared.
  void RefillSpellByName(const std::string& name) override;
  // Every slot whose spell's logic is of that kind (0 ClearTile .. 5 Summon, 6 any other) is filled.
  void RefillSpellsOfKind(int32_t kind);
  // One owned spell charge fills the selected slot; false, selection cleared, otherwise.
  bool UseSpellChargeOnSelected();
  void SetAutoUseSpellCharge(bool on) { m_AutoUseSpellCharge = on; }
  bool IsAutoUseSpellCharge() const { return m_AutoUseSpellCharge; }
  void ShowAllSlotsFull();
  // Every slot with a spell not named so is disabled; the empty name disables them all.
  void DisableSlotsExcept(const std::string& name) override;
  void ClearSlotDisabling() override;
  // Slot 0..5; a slot out of range is ignored.
  void SetSpellSlotEnabled(int32_t slot, bool enabled);
  // The first slot holding the named spell (case ignored); -1 if none.
  int32_t FindSpellSlot(const std::string& name) const override;
  // The centre of a slot's button in world space, where the board draws; (0, 0) without one.
  math::Vec2 GetSpellSlotPosition(int32_t slot) const;
  // Where a cleared block's spark flies: the world centre of the first enabled
  // slot of the block's colour that has its button; false without one.
  bool GetSpellSlotPosition(const wx::WXBlock* block, math::Vec2* position) const override;
  const KL3SpellSlot& GetSpellSlot(int32_t slot) const override { return m_SpellSlots[static_cast<size_t>(slot)]; }
  // Raised with true when a click on a slot spent a spell charge in auto-use mode.
  KL3DelegateList1<bool> m_OnSpellChargeUsed;

  // ---- frame ----
  void Tick(float dt) override;
  // The floating numbers move with the board's camera.
  void RenderArrows(const math::Vec2& offset, float zoom) override;

  // ---- owned parts, for the screens that reach them ----
  ui::UIWidget* GetRoot() const override { return m_Root; }
  KL3EffectMan* GetEffectMan() const { return m_EffectMan.get(); }
  KL3TimedQueue& GetTimedQueue() { return m_TimedQueue; }
  KL3LevelResultUI* GetLevelResultUI() const { return m_LevelResult.get(); }
  // Offers to challenge the friend the player has just overtaken in the
  // level's ranking; nothing while the ranking is empty (no logged-in server).
  void CheckFriendBeaten();
  // The friend challenge this level is played as (kind 0), taken when the
  // challenge was accepted; kind 4 (the default) is none.
  void SetChallengeRecord(const KL3ChallengeRecord& record) { m_ChallengeRecord = record; }
  const KL3ChallengeRecord& GetChallengeRecord() const { return m_ChallengeRecord; }
  // The finished challenge: lost after a defeat or at no more than the score
  // to beat, else won, with a rolled reward. Shown on the result screen, or
  // without show only recorded as lost (the player left the level).
  void ShowChallengeResult(bool show);
  bool IsFriendResultDone() const { return m_FriendResultDone; }
  KL3ChallengeUI* GetChallengeUI() const { return m_ChallengeUI.get(); }
  KL3ChallengeResultUI* GetChallengeResultUI() const { return m_ChallengeResult.get(); }
  KL3ExtendUI* GetExtendUI() const { return m_ExtendUI.get(); }
  // Made on the display's first frame.
  KL3PowerupBar* GetPowerupBar() const { return m_PowerupBar.get(); }
  KL3PauseUI* GetPauseUI() const { return m_PauseUI.get(); }
  KL3MainMenuSettingsUI* GetSettingsUI() const { return m_SettingsUI.get(); }
  KL3SideMenu* GetSideMenu() const { return m_SideMenu.get(); }
  KL3ShuffleNotice* GetShuffleNotice() const { return m_ShuffleNotice.get(); }
  // The backdrops of the pause menu and the store, under their popups.
  void RenderMenuBackdrops();
  gameflow::UIPopup* GetResultPopup() const { return m_ResultPopup; }
  const DisplayTicker& GetScoreCounter() const { return m_ScoreCounter; }
  const DisplayTicker& GetTurnsCounter() const { return m_TurnsCounter; }
  bool IsTurnsPulsing() const { return !m_TurnsPulse.HasElapsed(); }

  KL3Well* m_Board;
  const KL3LevelInfo* m_LevelInfo = nullptr;
  math::Counter m_GoalsCountdown{-1.0f};
  int32_t m_Score = 0;
  int32_t m_TurnsLeft = 10;
  int32_t m_TurnsTotal = 0;
  int32_t m_BestScore = 0;
  bool m_OneStarArrowShown = false;
  std::array<KL3SpellSlot, kSpellSlots> m_SpellSlots{};
  int32_t m_SelectedSlot = kNoSlot;
  bool m_AutoUseSpellCharge = false;

 private:
  ui::UIWidget* Find(const char* name) const;
  // The layout's widgets; nothing without the panel.
  void BuildScreen();
  void BuildStarBar();
  void QueueCountdown();
  void TickTurns(float dt);
  void TickFriendResult(float dt);
  // The challenger's score beside the player's while a challenge is played.
  void TickFriendScore();
  bool IsLevelDecided() const;
  bool HasTurnLimit() const;
  void OnPauseButton(int32_t event, ui::UIWidget* sender);
  void OnGiveUpText(int32_t event, ui::UIWidget* sender);
  void OnExitViewLevel(int32_t event, ui::UIWidget* sender);
  void OnMiniMapButton(int32_t event, ui::UIWidget* sender);
  void SetupArrows();
  // Places and shows an arrow toward a target off screen; false when it stays hidden.
  bool PlaceArrow(ui::UISprite& arrow, const math::Vec2& target);
  // Half transparent while a button is held long enough.
  void TickArrows(float dt);
  void CloseMinimap();
  void SetupSpellSlots();
  void TickSpellSlots(float dt);
  void FillSlot(KL3SpellSlot& slot);
  void PlaySlotVideo(ui::UIWidget* video);
  void ScheduleChargeVideo(KL3SpellSlot& slot);

  ui::UIWidget* m_Root = nullptr;
  ui::UIWidget* m_Confetti = nullptr;
  ui::UIWidget* m_MiniMap = nullptr;
  ui::UIWidget* m_PauseSettings = nullptr;
  ui::UIProgress* m_TurnsWidget = nullptr;
  ui::UIWidget* m_TurnsInfinity = nullptr;
  ui::UIWidget* m_ScoreText = nullptr;
  ui::UIWidget* m_FreeArea = nullptr;
  ui::UIWidget* m_OneStarArrow = nullptr;
  ui::UIWidget* m_FriendScore = nullptr;
  ui::UIWidget* m_FriendScoreText = nullptr;
  ui::UIWidget* m_Slots = nullptr;
  ui::UIWidget* m_GiveUp = nullptr;
  ui::UIWidget* m_GiveUpText = nullptr;
  ui::UIWidget* m_ExitViewLevel = nullptr;
  ui::UIProgress* m_ScoreBar = nullptr;
  std::array<ui::UIWidget*, 3> m_StarVideos{};
  KL3WellFXLayer* m_FXLayer = nullptr;
  math::Vec2 m_FreeMin;
  math::Vec2 m_FreeMax;

  std::unique_ptr<KL3EffectMan> m_EffectMan;
  KL3SettingsScreen::Owner m_SettingsUI;
  std::unique_ptr<KL3SideMenu> m_SideMenu;
  std::unique_ptr<KL3PauseUI> m_PauseUI;
  std::unique_ptr<KL3ShuffleNotice> m_ShuffleNotice;
  std::unique_ptr<KL3LevelResultUI> m_LevelResult;
  std::unique_ptr<KL3ChallengeUI> m_ChallengeUI;
  std::unique_ptr<KL3ChallengeResultUI> m_ChallengeResult;
  // The player's index in the level's ranking when the win display started.
  int32_t m_RankAtWin = -1;
  KL3ChallengeRecord m_ChallengeRecord{kNoChallenge, 0, 0, 0, 0, 0};
  // A second after the result screen has settled, the challenge's result or
  // the offer to challenge an overtaken friend; once per level.
  math::Counter m_FriendResultTimer{kFriendResultDelay};
  bool m_FriendResultDone = false;
  std::unique_ptr<KL3ExtendUI> m_ExtendUI;
  std::unique_ptr<KL3PowerupBar> m_PowerupBar;
  std::vector<std::unique_ptr<KL3LevelPopup>> m_Popups;
  DisplayTicker m_ScoreCounter;
  DisplayTicker m_TurnsCounter;
  math::Counter m_TurnsPulse{0.4f};
  math::Counter m_ResultTimer{3.0f};
  KL3TimedQueue m_TimedQueue;
  gameflow::UIPopup* m_ResultPopup = nullptr;
  gameflow::UIPopup* m_CountdownPopup = nullptr;
  int32_t m_ResultKind = kResultPlaying;
  bool m_GiveUpArmed = true;
  bool m_ViewLevelMode = false;
  std::unique_ptr<KL3WellMap> m_MapView;
  ui::UISprite m_ExitArrow;
  ui::UISprite m_PlayerArrow;
  bool m_ExitArrowShown = false;
  bool m_PlayerArrowShown = false;
  math::Counter m_ArrowFade{0.8f};
  std::unique_ptr<KL3GoalsPanel> m_GoalsPanel;
};
