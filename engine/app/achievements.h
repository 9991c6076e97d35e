#pragma once
// The engine's achievements: six keyword stores (flags, counters, running and
// stopped timers, unlocked achievements, unlocked hidden names) and the
// triggers that watch them. The game reports events by raising counters and
// setting keywords; each change examines exactly the triggers that watch the
// changed name, and an unlock may run actions that wake further triggers.
// Unlocks queue a popup and are listed on the achievements screen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/achievement_data.h"
#include "engine/app/keywords.h"
#include "engine/input/mouse.h"
#include "engine/num/notify_event.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIScrollList;
class UIWidget;
}  // namespace ui

class Achievements {
 public:
  // The widgets of one entry of the screen: a row of row mode, or the
  // children of one list item while it is filled.
  struct AchievementRow {
    ui::UIWidget* m_Header = nullptr;
    ui::UIWidget* m_Body = nullptr;
    ui::UIWidget* m_Progress = nullptr;
    ui::UIWidget* m_Icon = nullptr;
    ui::UIWidget* m_Reward = nullptr;
    ui::UIWidget* m_RewardIcon = nullptr;
    ui::UIWidget* m_RewardAmount = nullptr;
    ui::UIWidget* m_RewardClaim = nullptr;
    ui::UIWidget* m_Facebook = nullptr;
    ui::UIWidget* m_Tweet = nullptr;
    AchievementInfo* m_Achievement = nullptr;  // null for an empty row
  };
  using Records = std::vector<AchievementInfo*>;

  // Binary main and profile blocks.
  static constexpr uint32_t kBlockMagic = 0x616368u;  // bits 8..31 of the header
  static constexpr uint32_t kBlockVersion = 1;
  static constexpr uint32_t kBlockTrailer = 0x0156773Cu;

  Achievements();
  virtual ~Achievements();
  Achievements(const Achievements&) = delete;
  Achievements& operator=(const Achievements&) = delete;

  virtual bool IsPopupBlocked() { return false; }
  virtual bool CanShowPopup() { return true; }
  virtual void Tick(float seconds);
  virtual AchievementInfo* ShowNextUnlock();
  virtual void UnlockAchievement(AchievementInfo* record, int32_t level);
  // For trigger names without a record: no popup, no event.
  virtual void UnlockByName(const std::string& name);

  // Saved forms. Restoring never replays unlocks.
  virtual bool LoadState(const LuaPlus::LuaObject& table);
  virtual bool LoadBinary(util::MemoryReader& reader);
  virtual bool SaveState(script::WriteLua& writer);
  virtual bool SaveBinary(util::AbstractFile& file);
  virtual bool LoadProfileBinary(util::MemoryReader& reader, int32_t profile);
  virtual bool SaveProfileBinary(util::AbstractFile& file, int32_t profile);
  // "Keywords|a,b[3]|Counters|c[2]"; profile -1 is the global sets.
  virtual bool ImportFromString(std::string_view text, int32_t profile, bool clear);
  virtual bool ExportToString(std::string& out, int32_t profile, bool sort);
  virtual void ResetProfile(int32_t profile);
  // The later profiles' state moves down one place, as the save store's do.
  virtual void DeleteProfile(int32_t profile);
  virtual void ResetAll();
  virtual void OutputLog();
  virtual void ClearAchievement(const std::string& name, bool alsoHidden);

  virtual void SetLocal(bool local);
  virtual void SetAchievementsLocal(bool local) { m_AchievementsLocal = local; }
  virtual void SetHiddenLocal(bool local) { m_HiddenLocal = local; }

  // Display.
  virtual void GetProgress(std::string& out, const AchievementInfo* record, float* fraction);
  virtual void GetProgressText(std::string& out, const AchievementInfo* record) { GetProgress(out, record, nullptr); }
  virtual std::string FormatProgress(const AchievementInfo* record, const AchievementTriggerInfo* trigger,
                                     int32_t current, int32_t maximum, bool perCounter);
  virtual int32_t GetUnlockLevel(const AchievementInfo* record, std::string* suffix);
  virtual void GetLevelSuffix(std::string& out, int32_t level, const AchievementInfo* record);
  virtual void CreatePopup();
  virtual const char* GetHeaderRowFormat() { return "achievement_header%.2d"; }
  virtual const char* GetBodyRowFormat() { return "achievement_body%.2d"; }
  virtual const char* GetProgressRowFormat() { return "achievement_progress%.2d"; }
  virtual const char* GetIconRowFormat() { return "achievement_icon%.2d"; }
  virtual const char* GetHeaderName() { return "achievement_header"; }
  virtual const char* GetBodyName() { return "achievement_body"; }
  virtual const char* GetProgressName() { return "achievement_progress"; }
  virtual const char* GetIconName() { return "achievement_icon"; }
  virtual const char* GetRewardName() { return "achievement_reward"; }
  virtual const char* GetRewardIconName() { return "achievement_reward_icon"; }
  virtual const char* GetRewardAmountName() { return "achievement_reward_amount"; }
  virtual const char* GetRewardClaimName() { return "achievement_reward_claim"; }
  virtual const char* GetFacebookName() { return "achievement_fb"; }
  virtual const char* GetTweetName() { return "achievement_tweet"; }
  virtual const char* GetShowAchievementFile() { return "ui/show_achievement.ui"; }
  virtual void OnScreenOpened() {}
  virtual bool IsScreenModal() { return true; }
  virtual int32_t GetScrollStep() { return 1; }
  virtual bool RowsByIcon() { return false; }
  virtual bool CombinedProgress() { return false; }
  // True: an achievement of several tiers shows only the tier being worked
  // for (the last one once all are earned), so each tier fills a bar of its own.
  virtual bool ProgressOfWorkingTier() { return false; }
  virtual bool ProgressAddsOne(const AchievementInfo* /*record*/) { return false; }
  virtual const char* GetScrollListName() { return "scrolllist"; }
  virtual void RefreshRows();
  virtual bool UseLockedIcon() { return false; }
  virtual bool UseLockedBody() { return false; }
  virtual bool ClampProgress() { return true; }
  virtual void FillAchievementWidgets(const AchievementInfo* record);
  virtual void ShowUnlockPopup();
  virtual bool IsVisible(const AchievementInfo* record);
  virtual void OnFacebookClicked(AchievementInfo* /*record*/) {}
  virtual void OnTweetClicked(AchievementInfo* /*record*/) {}
  virtual void FillAchievementEntry(AchievementRow& row, AchievementInfo* record);
  virtual void OnListItemEvent(ui::UIWidget* /*item*/, int32_t /*event*/) {}
  virtual void OnKeywordChanged(const std::string& /*name*/, int32_t /*value*/) {}
  virtual void OnCounterChanged(const std::string& /*name*/, int32_t /*value*/) {}
  virtual void OnCounterPending(const Records& /*records*/, int32_t /*change*/) {}
  virtual void OnCounterAll(const Records& /*records*/, int32_t /*change*/) {}

  // Builds the screen once, then refreshes and shows it.
  virtual void OpenScreen();

  // Queries.
  bool IsKeywordSet(const std::string& name);
  int32_t GetCounter(const std::string& name);
  bool IsTimerAbove(const std::string& name, float threshold);
  bool IsTimerBelow(const std::string& name, float threshold);
  bool IsTriggered(const std::string& name, int32_t count);
  gameflow::UIPopup* GetScreen() const { return m_Screen; }

  // Changes; each examines the triggers that watch the name.
  void SetKeyword(const std::string& name);
  void IncCounter(const std::string& name);
  void DecCounter(const std::string& name);
  void SetCounter(const std::string& name, int32_t value);

  bool EvaluateTrigger(AchievementTriggerInfo* trigger);
  // The triggers named after the record, in trigger-set order.
  std::vector<AchievementTriggerInfo*> CollectTriggersOf(const AchievementInfo* record);

  Keywords& GetKeywords() { return m_Keywords; }
  Keywords& GetCounters() { return m_Counters; }
  Keywords& GetActiveTimers() { return m_ActiveTimers; }
  Keywords& GetInactiveTimers() { return m_InactiveTimers; }
  Keywords& GetAchievementsTriggered() { return m_AchievementsTriggered; }
  Keywords& GetHiddenAchievementsTriggered() { return m_HiddenAchievementsTriggered; }
  const std::vector<AchievementInfo*>& GetPendingPopups() const { return m_PendingPopups; }
  num::NotifyEvent<AchievementInfo>& OnUnlocked() { return m_OnUnlocked; }
  num::NotifyEvent<AchievementInfo>& OnShown() { return m_OnShown; }
  gameflow::UIPopup* GetUnlockPopup() const { return m_UnlockPopup; }
  int32_t GetScrollPos() const { return m_ScrollPos; }
  bool m_Notifications = true;

 protected:
  // Which sets each store reads and writes.
  bool StateLocal() const { return m_Local; }
  bool TriggeredLocal() const { return m_Local && m_AchievementsLocal; }
  bool HiddenLocal() const { return m_Local && (m_AchievementsLocal || m_HiddenLocal); }

  // The triggers not yet satisfied that the test wakes, in trigger-set order.
  template <typename Wakes>
  std::vector<AchievementTriggerInfo*> CollectUnsatisfied(Wakes wakes);
  std::vector<AchievementTriggerInfo*> CollectKeywordTriggers(const std::string& name);
  std::vector<AchievementTriggerInfo*> CollectCounterTriggers(const std::string& name, int32_t value);
  std::vector<AchievementTriggerInfo*> CollectTimerTriggers(const std::string& name, int32_t value);
  std::vector<AchievementTriggerInfo*> CollectAchievementTriggers(const std::string& name);
  void Examine(const std::vector<AchievementTriggerInfo*>& triggers);
  void ChangeCounter(const std::string& name, int32_t change);
  void NotifyCounterAchievements(const std::string& name, int32_t change);
  void AdvanceTimers();
  std::string IconImage(const AchievementInfo* record, const std::string& suffix, bool unlocked, bool entry);
  void ApplyDialogOptions(gameflow::UIPopup& popup);
  // The rows of row mode and the scroll buttons, found once.
  void BuildScreen(ui::UIWidget& root);
  void FillScreen();
  // In id order.
  std::vector<AchievementInfo*> VisibleRecords();
  void OnScrollUp(int32_t event, ui::UIWidget* sender);
  void OnScrollDown(int32_t event, ui::UIWidget* sender);
  void OnShareClicked(int32_t event, ui::UIWidget* sender);
  // Item handlers of list mode: fill an item, report a selection.
  static void BindListItem(ui::UIScrollList* list, ui::UIWidget* widget, void* itemData, void* self);
  static void ListItemSelected(ui::UIScrollList* list, ui::UIWidget* widget, void* itemData, void* self);
  void OnIgnoredClick(int32_t /*event*/, ui::UIWidget* /*sender*/) {}
  // The wheel over row mode's rows while the screen is up: a notch up scrolls
  // up, a notch down scrolls down, as the buttons do.
  void OnRowWheel(int32_t direction, float x, float y);

  // The program's wheel, heard for row mode's rows.
  class RowWheel : public input::MouseListener {
   public:
    explicit RowWheel(Achievements& owner) : m_Owner(owner) {}
    void MouseWheel(int32_t direction, const input::MouseInfo& mouse) override {
      m_Owner.OnRowWheel(direction, mouse.m_Position.x, mouse.m_Position.y);
    }

   private:
    Achievements& m_Owner;
  };
  std::unique_ptr<RowWheel> m_RowWheel;
  std::vector<std::unique_ptr<AchievementRow>> m_Rows;
  gameflow::UIPopup* m_UnlockPopup = nullptr;
  gameflow::UIPopup* m_Screen = nullptr;
  num::NotifyEvent<AchievementInfo> m_OnUnlocked;
  num::NotifyEvent<AchievementInfo> m_OnShown;
  std::vector<AchievementInfo*> m_PendingPopups;  // by priority, the last shown first
  Keywords m_Keywords{true};
  Keywords m_Counters{true};
  Keywords m_ActiveTimers{true};
  Keywords m_InactiveTimers{true};
  Keywords m_AchievementsTriggered{true};
  Keywords m_HiddenAchievementsTriggered{true};
  bool m_Local = true;
  bool m_AchievementsLocal = true;
  bool m_HiddenLocal = false;
  float m_SecondAccumulator = 0.0f;
  ui::UIWidget* m_ScrollDown = nullptr;
  ui::UIWidget* m_ScrollUp = nullptr;
  int32_t m_ScrollPos = 0;
  ui::UIScrollList* m_ScrollList = nullptr;
};
