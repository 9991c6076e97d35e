/*
 * Ranks the player and the friends who use the app by their score on one level, in a scroll list
 * whose rows hold FriendData pointers borrowed from the save. Attach binds the widgets, subscribes
 * to friend events and calls Fill; the list then calls back CompareScores for the order and
 * BindRow for each row's contents. Server events add a row or rebuild the list, and the save's
 * clear event empties it. Reading level data can start a fetch, so the person's auto fetch is
 * switched around such reads and turned on again afterwards.
 */
#include "demos/bms/social/friends_leaderboard_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/facebook_login_ui.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

using KL3Utils::SetShown;

// The person's passed record of the level, read without a server fetch.
const LevelData* PassedRecord(FriendData* person, int32_t levelID) {
  // The fetch is held back by the caller, who sets the person's auto fetch first. A level in state
  // Played does not count; the state must be above it.
  const LevelData* level = person->GetLevelData(levelID);
  return level != nullptr && level->GetState() > eLevelState::Played ? level : nullptr;
}

}  // namespace

void KL3FriendsLeaderboardUI::Attach(ui::UIWidget* root, int32_t levelID) {
  // A null root detaches the panel. The event connections stay, but their handlers do nothing
  // while m_List is null.
  if (root == nullptr) {
    m_LevelID = 0;
    m_List = nullptr;
    return;
  }
  if (KL3Server* server = KL3Utils::GetServer()) {
    m_FriendUpdated = server->FriendUpdated.Connect({this, &KL3FriendsLeaderboardUI::OnFriendUpdated});
    m_FriendsReceived = server->FriendsReceived.Connect({this, &KL3FriendsLeaderboardUI::OnFriendsReceived});
    if (KL3Save* save = KL3Save::GetCurrent()) {
      m_FriendsCleared = save->OnFriendsCleared.Connect({this, &KL3FriendsLeaderboardUI::OnFriendsCleared});
    }
  }
  // Set before the list is touched, since Fill, CompareScores and BindRow all read the level from
  // here.
  m_LevelID = levelID;
  m_List = dynamic_cast<ui::UIScrollList*>(root->FindChild("scrolllist"));
  if (m_List) {
    // Both callbacks are in place before Fill adds rows, so the first rows are already bound and
    // sorted by them.
    m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, &KL3FriendsLeaderboardUI::BindRow, this);
    m_List->SetSortFunction(&KL3FriendsLeaderboardUI::CompareScores, this);
    Fill(false);
  }
  m_TopScorer = root->FindChild("top_scorer");
  if (m_TopScorer) m_TopScorer->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3FriendsLeaderboardUI::OnTopScorer));
  m_MyScore = root->FindChild("my_score");
  if (m_MyScore) m_MyScore->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3FriendsLeaderboardUI::OnMyScore));
  m_ConnectText = root->FindChild("ConnectNowTxt");
  m_ConnectButton = root->FindChild("Connect_btn");
  if (m_ConnectButton) {
    m_ConnectButton->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3FriendsLeaderboardUI::OnConnect));
  }
  // Runs after all the buttons are looked up, as it decides which of them show, and after Fill, as
  // it counts the rows.
  UpdateVisibility();
  KL3_LOG(MSG_COMMENT, "Friends' ranking of level ", m_LevelID, ": ", m_List ? m_List->GetItemCount() : 0, " rows, connect prompt ",
          m_ConnectButton && m_ConnectButton->IsVisible() ? "shown" : "hidden");
}

void KL3FriendsLeaderboardUI::Fill(bool autoFetch) {
  if (m_List == nullptr) return;
  m_List->Clear();
  m_List->AddFlags(ui::eScrollListFlag::CanSort);
  KL3Save* save = KL3Save::GetCurrent();
  // With no friends using the app the list stays empty, without even the player's own row.
  if (save == nullptr || KL3Utils::CountAppUserFriends() == 0) return;
  const LevelData* mine = save->GetOrCreateLevelData(m_LevelID);
  // The player is listed under the same rule as friends: only with a state above Played on this
  // level.
  if (FriendData* me = save->GetMyFriendData(); me != nullptr && mine != nullptr && mine->GetState() > eLevelState::Played) {
    m_List->AddItem(me, -1, nullptr);
  }
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) {
    FriendData* person = save->GetFriend(i);
    person->SetAutoFetch(autoFetch);
    AddPerson(person);
    // Turned on again whatever autoFetch was, so the argument affects only this pass.
    person->SetAutoFetch(true);
  }
}

void KL3FriendsLeaderboardUI::AddPerson(FriendData* person) {
  if (m_List == nullptr || person == nullptr || !person->IsAppUser()) return;
  if (PassedRecord(person, m_LevelID) == nullptr) return;
  m_List->AddItem(person, -1, nullptr);
}

bool KL3FriendsLeaderboardUI::CompareScores(void* a, void* b, void* self) {
  const int32_t levelID = static_cast<KL3FriendsLeaderboardUI*>(self)->m_LevelID;
  const LevelData* la = static_cast<FriendData*>(a)->FindLevelData(levelID);
  const LevelData* lb = static_cast<FriendData*>(b)->FindLevelData(levelID);
  // A person without a record counts as 0. For 500 against 300 the answer is 500 < 300, false, so
  // the 500 row goes first and the best score is on top.
  const int32_t sa = la ? la->GetHighscore() : 0;
  const int32_t sb = lb ? lb->GetHighscore() : 0;
  // a goes first exactly when this answers false.
  return sa < sb;
}

void KL3FriendsLeaderboardUI::BindRow(ui::UIScrollList* list, ui::UIWidget* item, void* data, void* self) {
  auto* panel = static_cast<KL3FriendsLeaderboardUI*>(self);
  auto* person = static_cast<FriendData*>(data);
  if (person == nullptr || item == nullptr) return;
  person->SetAutoFetch(false);
  const LevelData* level = person->GetLevelData(panel->m_LevelID);
  person->SetAutoFetch(true);
  if (level == nullptr) return;
  if (ui::UIWidget* message = item->FindChild("message_button_1")) {
    // The old data is cleared while m_OwnsUserData still describes it; only then is the flag
    // turned off and the borrowed pointer stored.
    message->SetUserData(nullptr, nullptr);
    // Borrowed from the profile: the widget must never free it.
    message->m_OwnsUserData = false;
    message->SetUserData(person, nullptr);
    message->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(panel, &KL3FriendsLeaderboardUI::OnMessageButton));
    message->SetVisible(false);
  }
  if (ui::UIWidget* portrait = item->FindChild("portrait_1")) {
    KL3Utils::SetAllStateImages(portrait, KL3Utils::GetFriendPicture(person));
  }
  // Names are shown as text as they stand, never read as a format.
  if (ui::UIWidget* name = item->FindChild("name_1")) name->SetText(KL3Utils::HasUserRecord(person) ? person->GetUserName() : std::string());
  if (ui::UIWidget* score = item->FindChild("score_1")) score->SetTextF("%d", level->GetHighscore());
  // The index counts from 0 in sorted order, so the row at index 0 shows rank 1.
  if (ui::UIWidget* rank = item->FindChild("rank_1")) rank->SetTextF("%d", list->FindItemIndex(person) + 1);
}

void KL3FriendsLeaderboardUI::UpdateVisibility(float /*dt*/) {
  // With a list this counts rows, the player's included; without one it counts friends who use the
  // app.
  const int32_t count = m_List ? m_List->GetItemCount() : KL3Utils::CountAppUserFriends();
  const KL3Save* save = KL3Save::GetCurrent();
  if (save != nullptr && save->IsSocialEnabled()) {
    const KL3FacebookLoginUI* login = KL3Utils::GetFacebookLoginUI();
    // While the login popup is up, the connect prompt keeps the state it had.
    if (login == nullptr || !login->IsShown()) {
      SetShown(m_ConnectText, !save->GetAllowFacebook());
      SetShown(m_ConnectButton, !save->GetAllowFacebook());
    }
  } else {
    SetShown(m_ConnectText, false);
    SetShown(m_ConnectButton, false);
  }
  // Jumping to the top or to one's own row is offered only from two entries up.
  SetShown(m_MyScore, count > 1);
  SetShown(m_TopScorer, count > 1);
}

void KL3FriendsLeaderboardUI::OnTopScorer(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (m_List == nullptr || m_List->GetItemCount() == 0) return;
  // A zero tick applies a pending sort first.
  m_List->Tick(0.0f);
  m_List->ScrollToItem(0, true);
}

void KL3FriendsLeaderboardUI::OnMyScore(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  const KL3Save* save = KL3Save::GetCurrent();
  const FriendData* me = save ? save->GetMyFriendData() : nullptr;
  if (m_List == nullptr || me == nullptr) return;
  // As in OnTopScorer, a pending sort is applied first, so the scroll aims at the row's final
  // place.
  m_List->Tick(0.0f);
  m_List->ScrollToItemData(me, true);
}

void KL3FriendsLeaderboardUI::OnConnect(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (KL3FacebookLoginUI* login = KL3Utils::GetFacebookLoginUI()) login->Show();
}

void KL3FriendsLeaderboardUI::OnFriendUpdated(bool /*ok*/, FriendData* person, KL3FriendUpdate /*kind*/) {
  // HasItemData keeps a person from being listed twice, as updates can arrive for someone who
  // already has a row. Updates are also skipped while the list is not on screen.
  if (m_List == nullptr || person == nullptr || !m_List->IsShownInTree() || m_List->HasItemData(person)) return;
  person->SetAutoFetch(false);
  AddPerson(person);
  person->SetAutoFetch(true);
}

// Rebuilds from scratch: Fill clears the list first, so rows are not doubled.
void KL3FriendsLeaderboardUI::OnFriendsReceived(bool /*ok*/, int32_t /*count*/) { Fill(false); }

void KL3FriendsLeaderboardUI::OnFriendsCleared() {
  // The rows point at records the profile is about to delete.
  if (m_List) m_List->Clear();
}
