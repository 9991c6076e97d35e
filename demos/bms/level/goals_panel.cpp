/*
 * Shows the level's goals with their icons, counts and completion videos, and leads the player to
 * a goal's targets. Init binds the widgets and empties the entries, so it must run before a
 * level's goals are added. AddCondition fills the entries from the front, and lookups search only
 * the first m_EntryCount of them, by the condition's address. Clicking an unfinished goal scrolls
 * the board to one of its targets, while notifications switch the arrows on and off. The display's
 * goal operations at the end forward to the panel and do nothing without one.
 */
#include "demos/bms/level/goals_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/board/well.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/ui/utils_ui.h"
#include "demos/bms/walkers/player.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

constexpr int32_t kReleaseEvent = 14;

std::string Numbered(const char* format, int32_t index) {
  char name[64];
  std::snprintf(name, sizeof(name), format, static_cast<int>(index));
  return name;
}

}  // namespace

std::string KL3GoalsPanel::PictureOf(const KL3Condition& condition) {
  // The condition's own icon wins over the ones built from its kind.
  if (const char* own = condition.GetIcon(); own && *own) return own;
  if (condition.IsKind("points")) return "goal_icon_score_01";
  // The part of the data before the first '|' names the picture: "red|20" gives
  // "goal_icon_match_red". Without a '|' the whole data is used, since find returns npos and
  // substr then takes everything.
  if (condition.IsKind("match")) return "goal_icon_match_" + condition.m_Data.substr(0, condition.m_Data.find('|'));
  return "";
}

KL3GoalsPanel::~KL3GoalsPanel() {
  // Both connections are dropped so that a later notification can't call a destroyed panel.
  m_ShowArrows = nullptr;
  m_HideArrows = nullptr;
}

void KL3GoalsPanel::Init() {
  m_EntryCount = 0;
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) {
    m_ShowArrows = notices->m_OnShown.Connect({this, &KL3GoalsPanel::OnShowArrows});
    m_HideArrows = notices->m_OnHidden.Connect({this, &KL3GoalsPanel::OnHideArrows});
  }
  for (int32_t i = 0; i < kEntries; ++i) {
    Entry& entry = m_Entries[static_cast<size_t>(i)];
    // Clears the old condition pointer and widgets even when there is no root, so nothing from an
    // earlier level is left to refresh or click.
    entry = Entry{};
    if (!m_Root) continue;
    entry.m_Counter = m_Root->FindChild(Numbered("goal_counter_%d", i));
    entry.m_Icon = m_Root->FindChild(Numbered("goal_%d", i));
    entry.m_Arrow = m_Root->FindChild(Numbered("goal_arrow_%d", i));
    entry.m_DoneVideo = m_Root->FindVideoWidget(Numbered("goal_%d_completed", i));
    KL3Utils::ShowWidget(entry.m_Icon, false);
    // The panel's widgets outlive a level: the last level's counts go with it.
    if (entry.m_Counter) entry.m_Counter->SetText("");
    KL3Utils::ShowWidget(entry.m_Counter, false);
    KL3Utils::ShowWidget(entry.m_Arrow, false);
    KL3Utils::ShowWidget(entry.m_DoneVideo, false);
  }
}

bool KL3GoalsPanel::AddCondition(KL3Condition* condition) {
  // A goal that doesn't match the player is refused and takes up no entry.
  if (!m_Root || !condition || !condition->MatchesPlayer() || m_EntryCount >= kEntries) return false;
  Entry& entry = m_Entries[static_cast<size_t>(m_EntryCount)];
  entry.m_Condition = condition;
  const std::string icon = PictureOf(*condition);
  // A goal without a picture still gets its entry and count; its icon stays hidden and gets no
  // click handler here.
  if (entry.m_Icon && !icon.empty()) {
    entry.m_Icon->Show();
    KL3Utils::SetAllStateImages(entry.m_Icon, icon);
    entry.m_Icon->SetEventHandler(kReleaseEvent, ui::UIWidget::EventHandler(this, &KL3GoalsPanel::OnGoalClicked));
  }
  KL3Utils::ShowWidget(entry.m_DoneVideo, false);
  // The entry is refreshed by index because IndexOf can't find it until m_EntryCount has grown.
  RefreshEntry(m_EntryCount);
  ++m_EntryCount;
  return true;
}

void KL3GoalsPanel::RefreshEntry(int32_t index) {
  const Entry& entry = m_Entries[static_cast<size_t>(index)];
  const KL3Condition* condition = entry.m_Condition;
  if (!condition) return;
  // Progress 3 of target 10 reads "3/10".
  const std::string count = std::to_string(condition->m_Progress) + "/" + std::to_string(condition->m_Target);
  if (entry.m_Counter) {
    KL3Utils::ShowWidget(entry.m_Counter, condition->IsShownInPanel());
    // Logged only on a change, compared before SetText overwrites the old count; RefreshAll would
    // otherwise log every goal each time.
    if (entry.m_Counter->GetText() != count) KL3_LOG(MSG_COMMENT, "Goal ", index, " at ", count);
    entry.m_Counter->SetText(count);
  }
  // The hidden video marks a completion not yet shown. Once it is visible, further refreshes of
  // the finished goal don't start it again.
  if (condition->IsComplete() && entry.m_DoneVideo && !entry.m_DoneVideo->IsVisible()) {
    if (auto* video = dynamic_cast<ui::UIVideoWidget*>(entry.m_DoneVideo)) video->Restart();
    entry.m_DoneVideo->Show();
  }
}

void KL3GoalsPanel::RefreshCondition(KL3Condition* condition) {
  if (!m_Root) return;
  const int32_t index = IndexOf(condition);
  if (index >= 0) RefreshEntry(index);
}

void KL3GoalsPanel::RefreshAll() {
  for (int32_t i = 0; i < m_EntryCount; ++i) RefreshEntry(i);
}

int32_t KL3GoalsPanel::IndexOf(const KL3Condition* condition) const {
  if (!condition) return -1;
  for (int32_t i = 0; i < m_EntryCount; ++i)
    if (m_Entries[static_cast<size_t>(i)].m_Condition == condition) return i;
  return -1;
}

ui::UIWidget* KL3GoalsPanel::FindGoalWidget(const KL3Condition* condition) const {
  const int32_t index = IndexOf(condition);
  // Can be null for a known goal too, if the panel has no icon widget for that entry.
  return index >= 0 ? m_Entries[static_cast<size_t>(index)].m_Icon : nullptr;
}

void KL3GoalsPanel::OnGoalClicked(int32_t /*event*/, ui::UIWidget* sender) {
  const auto found = std::find_if(m_Entries.begin(), m_Entries.begin() + m_EntryCount,
                                  [sender](const Entry& entry) { return entry.m_Icon == sender; });
  // The search stops at the filled entries, and a finished goal no longer moves the view.
  if (found == m_Entries.begin() + m_EntryCount || !found->m_Condition || found->m_Condition->IsComplete()) return;
  const KL3Condition& condition = *found->m_Condition;
  std::vector<const KL3Tile*> targets;
  condition.CollectTargets(targets);
  KL3Well* board = condition.m_Well;
  const KL3WalkerPlayer* hero = board ? board->GetPlayer() : nullptr;
  // A hero is needed as the point to measure from, and at least one target because front() is read
  // below.
  if (!hero || targets.empty() || !board->m_Scroll) return;
  const KL3Tiles& tiles = board->m_Tiles;
  const math::Vec2 half = tiles.m_CellSize * 0.5f;
  const KL3Utils::DistanceOrder order = KL3Utils::MakeDistanceOrder(tiles.GetCellPosition(hero->m_X, hero->m_Y) + half, true);
  // Targets are ordered by distance around the centre of the hero's cell, and only the first is
  // used. The stable sort keeps the order of CollectTargets for equal distances, so a tie gives
  // the same cell each time.
  std::stable_sort(targets.begin(), targets.end(), [&](const KL3Tile* a, const KL3Tile* b) {
    return KL3Utils::CompareDistance(order, tiles.GetCellPosition(a->m_X, a->m_Y) + half,
                                     tiles.GetCellPosition(b->m_X, b->m_Y) + half);
  });
  const float zoom = board->GetZoom();
  // Half a screen back from the cell, so that it comes to the middle.
  const float back = zoom > 0.0f ? 0.5f / zoom : 0.5f;
  board->m_Scroll->SetScrollPos(tiles.GetCellPosition(targets.front()->m_X, targets.front()->m_Y) -
                                    math::Vec2(back, back),
                                false);
}

void KL3GoalsPanel::ShowArrows(const KL3NotificationDesc* note, bool on) {
  if (!note) return;
  for (int32_t i = 0; i < m_EntryCount; ++i) {
    const Entry& entry = m_Entries[static_cast<size_t>(i)];
    // There is no early exit, so every goal whose icon index equals the note's kind gets its arrow
    // switched.
    if (entry.m_Condition && entry.m_Condition->GetIconIndex() == note->m_Kind) KL3Utils::ShowWidget(entry.m_Arrow, on);
  }
}

void KL3GoalsPanel::OnShowArrows(KL3NotificationDesc* note) { ShowArrows(note, true); }

void KL3GoalsPanel::OnHideArrows(KL3NotificationDesc* note) { ShowArrows(note, false); }

// ---- the display's goal operations ----

bool KL3WellUIFX::AddCondition(KL3Condition* condition) {
  return m_GoalsPanel && m_GoalsPanel->AddCondition(condition);
}

void KL3WellUIFX::RebuildGoals() {
  if (m_GoalsPanel) m_GoalsPanel->RefreshAll();
}

void KL3WellUIFX::RefreshCondition(KL3Condition* condition) {
  if (m_GoalsPanel) m_GoalsPanel->RefreshCondition(condition);
}

void KL3WellUIFX::FlyToGoal(const math::Vec2& position, KL3Condition* condition) {
  ui::UIWidget* icon = m_GoalsPanel ? m_GoalsPanel->FindGoalWidget(condition) : nullptr;
  if (!icon || !m_EffectMan) return;
  // The glow ends at the icon's centre: its position plus half its size.
  m_EffectMan->PlayGlow(position, icon->GetPos(true, true) + icon->GetSize() * 0.5f);
}
