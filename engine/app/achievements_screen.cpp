// The display side of the achievements: the frame that drives the unlock popup
// (and the timers), level suffixes, icon variants and progress texts, the
// unlock popup and the achievements screen.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/app/achievements.h"
#include "engine/audio/audio_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

constexpr const char* kUnlockPopupFile = "ui/achievement.ui";
constexpr const char* kCloseButton = "achievement_close";

// A trigger's count is the tier it earns (name[2] the second).
int32_t TriggerTier(const AchievementTriggerInfo* trigger) { return std::max(trigger->m_Name.m_Value, 1); }

// The tier a screen's row stands for: the one being worked for when the
// progress shows that tier alone, else the highest earned.
int32_t ShownTier(Achievements& achievements, const AchievementInfo* record) {
  // The null suffix asks for the level alone.
  const int32_t earned = achievements.GetUnlockLevel(record, nullptr);
  if (!achievements.ProgressOfWorkingTier()) return earned;
  int32_t last = 1;
  for (const AchievementTriggerInfo* t : achievements.CollectTriggersOf(record)) last = std::max(last, TriggerTier(t));
  // The tier after the last one earned, held at the highest tier a trigger has. With tiers 1 to 3,
  // earned 0 gives 1, earned 1 gives 2 and earned 3 stays at 3.
  return std::min(earned + 1, last);
}

}  // namespace

// Reads the record's stored level, 0 for a null record, and on request writes the matching name
// suffix. The suffix is overwritten in either case, so a caller may reuse its string.
int32_t Achievements::GetUnlockLevel(const AchievementInfo* record, std::string* suffix) {
  const bool local = TriggeredLocal();
  const int32_t level = record ? m_AchievementsTriggered.GetValue(record->m_Name, local, !local) : 0;
  if (suffix) GetLevelSuffix(*suffix, level, record);
  return level;
}

void Achievements::GetLevelSuffix(std::string& out, int32_t level, const AchievementInfo* /*record*/) {
  // Levels 0 and 1 use the plain names; from 2 on the number follows, so level 2 gives "_2".
  out = level <= 1 ? std::string() : util::Format("_%.d", level);
}

// Builds the icon name in one of two ways. A bracketed icon lists its variants, locked first and
// unlocked second, and the suffix goes between base and variant: "cup[_off|_on]" with "_2" gives
// "cup_2_on" once unlocked. A plain icon just takes the suffix, or "_locked" where that applies.
std::string Achievements::IconImage(const AchievementInfo* record, const std::string& suffix, bool unlocked,
                                    bool entry) {
  if (!record) return {};
  std::string base;
  std::string inner;
  util::SplitBracket(record->m_Icon, base, inner, '[', ']');
  if (!inner.empty()) {
    std::vector<std::string> variants;
    util::Tokenize(variants, inner, "|", false, "");
    const size_t pick = unlocked ? 1 : 0;
    // A list too short for the pick adds nothing, which leaves base and suffix.
    return base + suffix + (pick < variants.size() ? variants[pick] : std::string());
  }
  // Only screen entries can get the locked name; the unlock popup passes entry as false. A suffix
  // means tier 2 or higher is earned, which rules it out too.
  if (entry && !unlocked && suffix.empty() && UseLockedIcon()) return record->m_Icon + "_locked";
  return record->m_Icon + suffix;
}

std::string Achievements::FormatProgress(const AchievementInfo* /*record*/, const AchievementTriggerInfo* /*trigger*/,
                                         int32_t current, int32_t maximum, bool /*perCounter*/) {
  // Without a positive maximum there is no ratio to show, and the clamp below needs an upper bound
  // that is not under 0.
  if (maximum < 1) return {};
  if (ClampProgress()) current = std::clamp(current, 0, maximum);
  // The trailing space parts the pieces when GetProgress appends one per counter.
  return util::FormatIntForLanguage(current) + "/" + util::FormatIntForLanguage(maximum) + " ";
}

// Gathers the counters of the record's triggers into a text and, if asked, a fraction. The
// fraction is the sum of the distinct counters over the largest single threshold, not over the sum
// of thresholds: one counter at 3, watched for 5 and for 10, gives 3 / 10 = 0.3 and, uncombined,
// the text "3/5 3/10 ".
void Achievements::GetProgress(std::string& out, const AchievementInfo* record, float* fraction) {
  out.clear();
  // 64 bits wide, so adding several 32-bit counters does not overflow; the total is capped at
  // INT32_MAX below.
  int64_t sum = 0;
  int32_t maximum = 0;
  std::set<uint32_t> counted;
  std::vector<AchievementTriggerInfo*> triggers = CollectTriggersOf(record);
  if (ProgressOfWorkingTier()) {
    const int32_t working = ShownTier(*this, record);
    // Dropping the other tiers keeps their thresholds out of the maximum: with tier 1 of 3 earned,
    // only tier 2's triggers count.
    std::erase_if(triggers, [&](const AchievementTriggerInfo* t) { return TriggerTier(t) != working; });
  }
  for (AchievementTriggerInfo* trigger : triggers) {
    for (const util::NameIntEntry& e : trigger->m_CounterAbove.m_Entries) {
      const int32_t current = GetCounter(e.m_Name);
      // With the extra one, a stored value of 9 is shown as a target of 10.
      const int32_t threshold = e.m_Value + (ProgressAddsOne(record) ? 1 : 0);
      // A counter that several triggers watch counts once towards the sum.
      if (counted.insert(e.m_Hash).second) sum += current;
      maximum = std::max(maximum, threshold);
      // A threshold of 0 or less adds no text, though its counter is already in the sum.
      if (!CombinedProgress() && threshold > 0) out += FormatProgress(record, trigger, current, threshold, true);
    }
  }
  const int32_t total = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  if (CombinedProgress()) out = FormatProgress(record, nullptr, total, maximum, false);
  if (!fraction) return;
  // Tested first, so a positive total without a threshold gives a full bar. Only a total of 0 or
  // less can then reach the hidden case, and the division has a maximum above 0.
  if (total > 0 && total >= maximum) *fraction = 1.0f;
  else if (maximum <= 0) *fraction = -1.0f;  // nothing to count: a bar hides
  else *fraction = static_cast<float>(total) / static_cast<float>(maximum);
}

// The frame belongs to the popup: it makes it, counts the seconds for the
// timers and shows the next unlock in it.
void Achievements::Tick(float seconds) {
  // CreatePopup clears m_Notifications when it fails, which keeps this from retrying on each
  // frame.
  if (!m_UnlockPopup && m_Notifications) CreatePopup();
  m_SecondAccumulator += seconds;
  // At most one timer step per frame: 2.5 seconds at once leave 1.5, and the next frame takes the
  // second step.
  if (m_SecondAccumulator > 1.0f) {
    // A long frame carries the rest into the next ones.
    m_SecondAccumulator -= 1.0f;
    AdvanceTimers();
  }
  if (!IsPopupBlocked() && CanShowPopup()) ShowNextUnlock();
}

void Achievements::CreatePopup() {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().AddPopup(kUnlockPopupFile, kCloseButton);
  if (!popup || !popup->m_Root) {
    // Without a popup to show them in, unlocks stop queueing.
    m_Notifications = false;
    return;
  }
  ApplyDialogOptions(*popup);
  m_UnlockPopup = popup;
}

void Achievements::ApplyDialogOptions(gameflow::UIPopup& popup) {
  // An open dialog that blocks the input beneath it.
  popup.m_Modal = true;
  popup.m_BlockInput = true;
}

// Moves one waiting unlock into the popup and returns it, or null when none is waiting, there is
// no popup or it is still busy. The unlocks share one set of widgets, so each waits for the one
// before.
AchievementInfo* Achievements::ShowNextUnlock() {
  if (m_PendingPopups.empty() || !m_UnlockPopup) return nullptr;
  // A show request can still be queued while the popup is not yet on screen; without this test a
  // second record would overwrite the first one's widgets.
  if (m_UnlockPopup->IsOnScreen() || gameflow::UIPopupManager::Instance().IsShowQueued(m_UnlockPopup->m_Name)) {
    return nullptr;
  }
  // Taken from the back, so the last entry of the list is shown first.
  AchievementInfo* record = m_PendingPopups.back();
  m_PendingPopups.pop_back();
  if (!record->m_Sound.empty()) audio::AudioManager::Instance().PlaySound(record->m_Sound, false);
  // Filled before it is shown, so the popup does not appear with the previous unlock's words.
  FillAchievementWidgets(record);
  ShowUnlockPopup();
  m_OnShown.Notify(record);
  return record;
}

void Achievements::FillAchievementWidgets(const AchievementInfo* record) {
  if (!record || !m_UnlockPopup) return;
  std::string suffix;
  GetUnlockLevel(record, &suffix);
  if (ui::UIWidget* header = m_UnlockPopup->GetWidget("achievement_header")) header->SetText(record->m_Header + suffix);
  if (ui::UIWidget* body = m_UnlockPopup->GetWidget("Achievement_body")) body->SetText(record->m_Body + suffix);
  if (ui::UIWidget* icon = m_UnlockPopup->GetWidget("Achievement_icon")) {
    icon->SetStateImage(0, IconImage(record, suffix, true, false));
  }
}

void Achievements::ShowUnlockPopup() {
  if (m_UnlockPopup) gameflow::UIPopupManager::Instance().ShowPopup(m_UnlockPopup->m_Name, 0, 0, false, true);
}

// Builds the screen on the first opening and keeps it for later ones, refilling it each time
// before it is shown. A failed load leaves m_Screen null, so the next call tries again.
void Achievements::OpenScreen() {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (!m_Screen) {
    gameflow::UIPopup* screen = popups.AddPopup(GetShowAchievementFile(), kCloseButton);
    if (!screen || !screen->m_Root) return;
    m_Screen = screen;
    ApplyDialogOptions(*screen);
    BuildScreen(*screen->m_Root);
  } else {
    m_Screen->BindCloseButtons();
  }
  ui::UIWidget* root = m_Screen->m_Root;
  if (!root) return;
  FillScreen();
  if (ui::UIWidget* store = root->FindChildByName("google_play_achievement")) {
    store->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &Achievements::OnIgnoredClick));
  }
  popups.ShowPopup(m_Screen->m_Name, 0, 0, false, IsScreenModal());
  OnScreenOpened();
}

// Sets up one of two modes, and m_ScrollList being set or null tells the other methods which. With
// a scroll list, records become items filled through BindListItem; without one, a fixed set of
// numbered rows moves over the records.
void Achievements::BuildScreen(ui::UIWidget& root) {
  m_ScrollList = static_cast<ui::UIScrollList*>(root.FindScrollList(GetScrollListName()));
  if (m_ScrollList) {
    // The object itself goes along as user data and comes back as the handlers' self argument.
    m_ScrollList->SetItemHandler(ui::eScrollListEvent::ItemBind, &Achievements::BindListItem, this);
    m_ScrollList->SetItemHandler(ui::eScrollListEvent::ItemSelect, &Achievements::ListItemSelected, this);
    return;
  }
  const ui::UIWidget::EventHandler up(this, &Achievements::OnScrollUp);
  const ui::UIWidget::EventHandler down(this, &Achievements::OnScrollDown);
  m_ScrollUp = root.FindChildByName("achievement_scrollup");
  m_ScrollDown = root.FindChildByName("achievement_scrolldown");
  if (m_ScrollUp) m_ScrollUp->SetEventHandler(ui::eWidgetEvent::LmbRelease, up);
  if (m_ScrollDown) m_ScrollDown->SetEventHandler(ui::eWidgetEvent::LmbRelease, down);
  if (!m_RowWheel) m_RowWheel = std::make_unique<RowWheel>(*this);
  // Rows are numbered from 1 and end at the first missing key widget, so a layout with rows 1, 2
  // and 4 gives two. RowsByIcon decides whether icon or header is the key; the other widgets may
  // be null and are tested when the row is filled.
  for (int32_t n = 1;; ++n) {
    ui::UIWidget* key = root.FindChildF(RowsByIcon() ? GetIconRowFormat() : GetHeaderRowFormat(), n);
    if (!key) break;
    auto row = std::make_unique<AchievementRow>();
    row->m_Header = RowsByIcon() ? root.FindChildF(GetHeaderRowFormat(), n) : key;
    row->m_Body = root.FindChildF(GetBodyRowFormat(), n);
    row->m_Progress = root.FindChildF(GetProgressRowFormat(), n);
    row->m_Icon = RowsByIcon() ? key : root.FindChildF(GetIconRowFormat(), n);
    m_Rows.push_back(std::move(row));
  }
}

void Achievements::FillScreen() {
  if (!m_ScrollList) {
    m_ScrollPos = 0;
    RefreshRows();
    return;
  }
  m_ScrollList->InvalidateItems();
  // Records listed before stay; one unlocked since joins.
  for (AchievementInfo* record : VisibleRecords()) {
    // The record pointer identifies the item: it keeps a reopening from adding duplicates and is
    // what BindListItem gets as itemData.
    if (!m_ScrollList->HasItemData(record)) m_ScrollList->AddItem(record, -1, nullptr);
  }
}

void Achievements::BindListItem(ui::UIScrollList* /*list*/, ui::UIWidget* widget, void* itemData, void* self) {
  auto* achievements = static_cast<Achievements*>(self);
  if (!widget) return;
  // The row lives only while the item is filled.
  AchievementRow row;
  row.m_Body = widget->FindChildByName(achievements->GetBodyName());
  row.m_Header = widget->FindChildByName(achievements->GetHeaderName());
  row.m_Icon = widget->FindChildByName(achievements->GetIconName());
  row.m_Progress = widget->FindChildByName(achievements->GetProgressName());
  row.m_Reward = widget->FindChildByName(achievements->GetRewardName());
  row.m_RewardIcon = widget->FindChildByName(achievements->GetRewardIconName());
  row.m_RewardAmount = widget->FindChildByName(achievements->GetRewardAmountName());
  row.m_RewardClaim = widget->FindChildByName(achievements->GetRewardClaimName());
  row.m_Tweet = widget->FindChildByName(achievements->GetTweetName());
  row.m_Facebook = widget->FindChildByName(achievements->GetFacebookName());
  achievements->FillAchievementEntry(row, static_cast<AchievementInfo*>(itemData));
}

void Achievements::ListItemSelected(ui::UIScrollList* /*list*/, ui::UIWidget* widget, void* /*itemData*/,
                                    void* self) {
  static_cast<Achievements*>(self)->OnListItemEvent(widget, ui::eScrollListEvent::ItemSelect);
}

std::vector<AchievementInfo*> Achievements::VisibleRecords() {
  std::vector<AchievementInfo*> visible;
  const AchievementData& data = AchievementData::Instance();
  const int32_t count = static_cast<int32_t>(data.GetRecords().Count());
  for (int32_t id = 0; id < count; ++id) {
    AchievementInfo* record = data.GetById(id);
    if (IsVisible(record)) visible.push_back(record);
  }
  return visible;
}

// Maps row i to visible record m_ScrollPos + i and empties rows past the end. With 4 rows, 10
// visible records and position 8, two rows show records 8 and 9 and two are empty; Down is hidden,
// as 4 + 8 is not below 10, and Up is shown.
void Achievements::RefreshRows() {
  const std::vector<AchievementInfo*> visible = VisibleRecords();
  const size_t first = static_cast<size_t>(std::max(m_ScrollPos, 0));
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    FillAchievementEntry(*m_Rows[i], first + i < visible.size() ? visible[first + i] : nullptr);
  }
  if (m_ScrollDown) m_ScrollDown->SetVisible(m_Rows.size() + first < visible.size());
  if (m_ScrollUp) m_ScrollUp->SetVisible(m_ScrollPos > 0);
}

void Achievements::OnScrollUp(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  // A step past the top stops at 0: position 2 with a step of 5 gives 0.
  if (m_ScrollPos >= 1) m_ScrollPos = std::max(0, m_ScrollPos - GetScrollStep());
  RefreshRows();
}

void Achievements::OnScrollDown(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  const int32_t count = static_cast<int32_t>(AchievementData::Instance().GetRecords().Count());
  // The count covers all records, visible or not; RefreshRows hides the button by the visible
  // ones. With 5 rows, 12 records and a step of 5, position 5 moves to 10, and there 15 is no
  // longer below 12.
  if (static_cast<int32_t>(m_Rows.size()) + m_ScrollPos < count) {
    m_ScrollPos = std::clamp(m_ScrollPos + GetScrollStep(), 0, std::max(count - 1, 0));
  }
  RefreshRows();
}

void Achievements::OnRowWheel(int32_t direction, float x, float y) {
  if (direction == 0 || m_Rows.empty() || !m_Screen || !m_Screen->IsOnScreen()) return;
  // Another popup over the screen takes the wheel for itself.
  if (gameflow::UIPopupManager::Instance().GetTopPopup() != m_Screen) return;
  // Over the rows: the box of their widgets.
  float x0 = 1.0f, y0 = 1.0f, x1 = 0.0f, y1 = 0.0f;
  // The box starts inverted and each widget widens it; with no widgets at all, every point counts
  // as outside and the wheel does nothing.
  for (const auto& row : m_Rows) {
    for (const ui::UIWidget* w : {row->m_Icon, row->m_Header, row->m_Body, row->m_Progress}) {
      if (!w) continue;
      x0 = std::min(x0, w->GetPosition().x);
      y0 = std::min(y0, w->GetPosition().y);
      x1 = std::max(x1, w->GetPosition().x + w->GetSize().x);
      y1 = std::max(y1, w->GetPosition().y + w->GetSize().y);
    }
  }
  if (x < x0 || x > x1 || y < y0 || y > y1) return;
  // Down no further than the last row's record, where the Down button goes.
  const size_t last = m_Rows.size() + static_cast<size_t>(std::max(m_ScrollPos, 0));
  if (direction > 0) OnScrollUp(0, nullptr);
  else if (last < VisibleRecords().size()) OnScrollDown(0, nullptr);
}

// Fills one row for either mode, skipping widgets the layout lacks. The icon follows the earned
// tier and the words the shown one: with tier 1 of 3 earned and the working tier shown, the words
// end in "_2" while the icon has no suffix. A null record empties title, progress text and icon
// name.
void Achievements::FillAchievementEntry(AchievementRow& row, AchievementInfo* record) {
  row.m_Achievement = record;
  std::string suffix;
  const int32_t earned = record ? GetUnlockLevel(record, &suffix) : 0;
  const bool unlocked = record && IsTriggered(record->m_Name, 1);
  // The title and the text name the tier whose progress the row shows, so a
  // bar counting towards the next tier stands under that tier's words.
  const int32_t tier = record ? ShownTier(*this, record) : 0;
  std::string tierSuffix;
  GetLevelSuffix(tierSuffix, tier, record);
  if (row.m_Header) row.m_Header->SetText(record ? record->m_Header + tierSuffix : std::string());
  // An empty row keeps its former body text.
  if (row.m_Body && record) {
    // At least tier 1 is required: with nothing earned the shown tier can be 0, and 0 >= 0 would
    // pass as earned and drop "_locked".
    const bool tierEarned = earned >= std::max(tier, 1);
    row.m_Body->SetText(record->m_Body + tierSuffix + (UseLockedBody() && !tierEarned ? "_locked" : ""));
  }
  if (row.m_Progress) {
    std::string text;
    float fraction = 0.0f;
    if (record) GetProgress(text, record, &fraction);
    // The type is checked before the cast, so a plain text widget can serve as progress display
    // too.
    if (row.m_Progress->GetType() == ui::eWidgetKind::Progress) {
      if (fraction < 0.0f) {
        row.m_Progress->SetVisible(false);
      } else {
        // An earlier record may have hidden this bar, so it is shown again explicitly.
        row.m_Progress->SetVisible(true);
        static_cast<ui::UIProgress*>(row.m_Progress)->SetProgress(fraction, false);
        row.m_Progress->SetText(text);
      }
    } else {
      row.m_Progress->SetText(text);
    }
  }
  if (row.m_Icon) row.m_Icon->SetStateImage(0, IconImage(record, suffix, unlocked, true));
  const ui::UIWidget::EventHandler share(this, &Achievements::OnShareClicked);
  for (ui::UIWidget* button : {row.m_Tweet, row.m_Facebook}) {
    if (!button) continue;
    button->SetVisible(unlocked);
    button->SetEventHandler(ui::eWidgetEvent::LmbRelease, share);
  }
}

// Finds the record through the widget tree: climbs from the clicked button through its parents
// until it meets an item's widget, then takes that item's data. The row filled in BindListItem is
// gone by the time of the click and cannot be asked.
void Achievements::OnShareClicked(int32_t /*event*/, ui::UIWidget* sender) {
  // Only list items know their record; rows of row mode share nothing.
  if (!m_ScrollList || !sender) return;
  for (int32_t i = 0; i < m_ScrollList->GetItemCount(); ++i) {
    const ui::UIWidget* item = m_ScrollList->GetItemWidget(i);
    if (!item) continue;
    const ui::UIWidget* at = sender;
    while (at && at != item) at = at->m_Parent;
    // The climb ran off the top, so the button belongs to another item.
    if (!at) continue;
    auto* record = static_cast<AchievementInfo*>(m_ScrollList->GetItemData(i));
    if (sender->GetName() == GetTweetName()) OnTweetClicked(record);
    else OnFacebookClicked(record);
    return;
  }
}
