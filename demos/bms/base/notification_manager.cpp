/*
 * Shows queued notices one at a time, each for a set lifetime. Queue adds a notice, and Tick,
 * called with the frame time, moves the current one from shown to hiding to gone before it takes
 * the next from the front. Listeners are told through m_OnShown and m_OnHidden, while IsBusy and
 * IsGone ask the popup manager how far the popup has got.
 */
#include "demos/bms/base/notification_manager.h"

#include <algorithm>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_popup.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"

namespace {

struct BuiltIn {
  int32_t m_Kind;
  const char* m_Header;
  const char* m_Body;
  const char* m_Icon;
  bool m_Unique;
};

constexpr BuiltIn kBuiltIns[] = {
    {0, "gnote_out_of_turns_header", "gnote_out_of_turns_body", "iap_add_turns_01", true},
    {3, "gnote_full_lives_header", "FULL_LIVES_TXT", "iap_add_lives_01", true},
    {5, "oops_txt", "wrong_key_txt", "goal_icon_key_01", false},
    {6, "gnote_updates_available_header", "gnote_updates_available_body", "map_update_icon", true},
    {7, "gnote_coming_soon_header", "gnote_coming_soon_body", "map_update_icon", true},
    {8, "gnote_downloads_complete_header", "gnote_downloads_complete_body", "map_update_icon", true},
    {9, "gnote_no_connection_header", "gnote_no_connection_body", "map_update_icon", true},
    {10, "oops_txt", "gnote_score_1star_body", "goal_icon_key_01", true},
    {11, "gnote_activate_spellcharge_header", "gnote_activate_spellcharge_body", "iap_spellcharge_01", true},
    {27, "", "gnote_no_ingame_friends", "userimg", true},
    {28, "gnote_unable_to_shuffle_header", "gnote_unable_to_shuffle_body", "iap_add_turns_01", true},
    {29, "gnote_view_level_mode_header", "gnote_view_level_mode_body", "iap_add_turns_01", true},
    {30, "gnote_unclaimed_bonus_header", "gnote_unclaimed_bonus_body", "map_mail_icon", true},
    // A character's spoken line: its raiser sets the portrait and the line.
    {35, "", "", "", true},
};

}  // namespace

// A kind without a row keeps its number and the member defaults for the rest.
KL3NotificationDesc::KL3NotificationDesc(int32_t kind) : m_Kind(kind) {
  for (const BuiltIn& b : kBuiltIns) {
    if (b.m_Kind != kind) continue;
    m_HeaderKey = b.m_Header;
    m_BodyKey = b.m_Body;
    m_Icon = b.m_Icon;
    m_Unique = b.m_Unique;
    return;
  }
}

KL3NotificationManager::KL3NotificationManager() { Reset(); }

KL3NotificationManager::~KL3NotificationManager() {
  m_Popup.reset();
  m_Queue.clear();
}

float KL3NotificationManager::Lifetime() { return KL3Utils::GetConstant(&KL3GameConstants::NOTIFICATION_LIFETIME); }

void KL3NotificationManager::Queue(const KL3NotificationDesc& desc) {
  if (desc.m_Unique && m_Popup) {
    const auto sameKind = [&desc](const KL3NotificationDesc& d) { return d.m_Kind == desc.m_Kind; };
    // While a notice is up, a unique one is dropped if its kind is showing or waiting; others,
    // such as kind 5, queue every time.
    if (sameKind(m_Current) || std::any_of(m_Queue.begin(), m_Queue.end(), sameKind)) return;
  }
  m_Queue.push_back(desc);
}

std::vector<int32_t> KL3NotificationManager::GetQueued() const {
  std::vector<int32_t> kinds;
  kinds.reserve(m_Queue.size());
  for (const KL3NotificationDesc& d : m_Queue) kinds.push_back(d.m_Kind);
  return kinds;
}

void KL3NotificationManager::Reset() {
  m_Popup.reset();
  m_Queue.clear();
  m_Hiding = false;
  m_Timer.m_Duration = Lifetime();
  // The timer isn't ticked while no popup exists, so it has to start out elapsed or the first
  // notice would never show.
  m_Timer.m_Remaining = -1.0f;
}

bool KL3NotificationManager::IsBusy(const KL3NotificationPopup& ui) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* popup = ui.GetPopup();
  // Membership is checked before any field of the popup is read.
  if (!popup || !popups.Contains(popup)) return false;
  return popups.IsShowQueued(popup->m_Name) || popups.IsHideQueued(popup->m_Name) ||
         (popup->m_Root && popup->m_Root->HasActiveMover());
}

bool KL3NotificationManager::IsGone(const KL3NotificationPopup& ui) {
  gameflow::UIPopup* popup = ui.GetPopup();
  if (!popup || !gameflow::UIPopupManager::Instance().Contains(popup)) return true;
  return !popup->IsOnScreen() && !IsBusy(ui);
}

void KL3NotificationManager::Tick(float dt) {
  if (m_Popup) m_Timer.Tick(dt);
  // A notice dismissed early still holds its place until its lifetime runs out.
  if (!m_Timer.HasElapsed()) return;
  if (m_Popup) {
    if (!m_Hiding && !IsGone(*m_Popup)) {
      // Its time is up: once the show has settled, it leaves.
      if (IsBusy(*m_Popup)) return;
      m_Hiding = true;
      // Told once per notice: here, or below if it went by itself. m_Hiding separates the two
      // cases.
      m_OnHidden.Invoke(&m_Current);
      KL3Utils::ClosePopup(m_Popup->GetPopup());
      return;
    }
    if (!IsGone(*m_Popup)) return;
    // One that went without our closing it was never heard of as hidden.
    if (!m_Hiding) m_OnHidden.Invoke(&m_Current);
    m_Popup.reset();
    m_Hiding = false;
  }
  if (m_Queue.empty()) return;
  // One message at a time: the next notice waits while a popup that holds
  // the screen (a reward, a menu) shows or is on its way.
  if (gameflow::UIPopupManager::Instance().IsScreenHeld()) return;
  m_Popup = KL3Utils::MakeNotificationPopup();
  // Copied before the pop, which destroys the queue's own element.
  m_Current = m_Queue.front();
  m_Queue.pop_front();
  m_OnShown.Invoke(&m_Current);
  m_Popup->Show(m_Current);
  // Read afresh for each notice, so a changed constant applies from the next one shown.
  m_Timer.m_Duration = Lifetime();
  m_Timer.m_Remaining = m_Timer.m_Duration;
}
