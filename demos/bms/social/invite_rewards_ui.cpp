/*
 * Shows the invite rewards popup and keeps its friend list in step with the current save. Show
 * decides between a notification and the popup, wires the list and then fills it; the list calls
 * back into BindRow to draw a row and into CompareNames to order two of them. A friend update of
 * the refill kind runs the same fill again while the popup is held. The rows carry bare pointers
 * to the save's friend records, so Close has to empty the list before the popup is let go.
 */
#include "demos/bms/social/invite_rewards_ui.h"

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

void QueueNotice(int32_t kind) {
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(kind);
}

}  // namespace

// Close runs first because it takes the rows off the list while the records behind them are still
// tracked here.
KL3InviteRewardsUI::~KL3InviteRewardsUI() {
  Close();
  m_Entries.clear();
  m_FriendConnection = nullptr;
}

// The friend count is tested before the connection, so an offline player without friends in the
// game gets the first notice.
void KL3InviteRewardsUI::Show() {
  const int32_t count = KL3Utils::CountAppUserFriends();
  if (count == 0) {
    QueueNotice(kNoticeNoAppFriends);
    return;
  }
  if (!KL3Utils::IsOnline()) {
    QueueNotice(kNoticeNoConnection);
    return;
  }
  if (KL3Server* server = KL3Utils::GetServer()) {
    // The connection is kept after Close. Updates that arrive then do nothing, because
    // OnFriendUpdated returns without a popup.
    m_FriendConnection = server->FriendUpdated.Connect(
        util::Delegate<void(bool, FriendData*, KL3FriendUpdate)>(this, &KL3InviteRewardsUI::OnFriendUpdated));
  }
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  m_Entries.clear();
  if (!m_Popup || !m_Popup->m_Root) return;
  m_List = dynamic_cast<ui::UIScrollList*>(m_Popup->GetWidget("FriendScrollList"));
  if (m_List) {
    // The bind handler and the sort function are set before FillList adds rows that depend on
    // them.
    m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, &KL3InviteRewardsUI::BindRow, this);
    m_List->SetSortFunction(&KL3InviteRewardsUI::CompareNames, nullptr);
    FillList();
  }
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3InviteRewardsUI::Close));
  if (ui::UIWidget* counter = m_Popup->GetWidget("addfriend_counter")) counter->SetTextF("%d", count);
  for (int32_t tier = 1; tier <= kTierCount; ++tier) {
    if (ui::UIWidget* reward = m_Popup->GetWidget(util::Format("rewards_%d", tier))) {
      // A tier is faded until the count reaches its threshold. With 23 friends, tiers 1 and 2 (10
      // and 20) stay lit, while 3 and 4 (30 and 40) are faded; exactly 30 lights tier 3.
      KL3Utils::SetWidgetFaded(reward, count < tier * kFriendsPerTier, false);
    }
  }
}

// Shared by the close button, a click outside and the destructor. The popup belongs to the
// manager, so the list inside it is touched just while the manager still contains that popup.
void KL3InviteRewardsUI::Close(int32_t, ui::UIWidget*) {
  // The rows point at the save's friends and the handler at this screen:
  // neither may outlive the screen's hold on the popup.
  if (m_List && m_Popup && gameflow::UIPopupManager::Instance().Contains(m_Popup)) {
    m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, nullptr, nullptr);
    m_List->Clear();
  }
  KL3Utils::ClosePopup(m_Popup);
  m_Popup = nullptr;
  m_List = nullptr;
}

bool KL3InviteRewardsUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, true); }

void KL3InviteRewardsUI::FillList() {
  if (!m_List) return;
  m_List->Clear();
  // A refill lists every friend again; entries kept from before would keep them out.
  m_Entries.clear();
  m_List->AddFlags(ui::eScrollListFlag::CanSort);
  const KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) AddFriend(save->GetFriend(i));
}

// User id 0 does not identify anyone, so records with it are told apart by pointer alone. App
// users with ids 5, 0, 0, 5 in four separate records give three rows: the second 5 is dropped,
// both zeros stay.
void KL3InviteRewardsUI::AddFriend(FriendData* friendData) {
  if (!friendData || !m_List || !friendData->IsAppUser()) return;
  for (const FriendData* entry : m_Entries) {
    // The same record, or a second record of the same user.
    if (entry == friendData) return;
    if (entry->GetUserId() != 0 && entry->GetUserId() == friendData->GetUserId()) return;
  }
  m_Entries.push_back(friendData);
  m_List->AddItem(friendData, -1, nullptr);
}

void KL3InviteRewardsUI::BindRow(ui::UIScrollList*, ui::UIWidget* row, void* itemData, void*) {
  auto* friendData = static_cast<FriendData*>(itemData);
  if (!row || !friendData) return;
  // Auto-fetch is off while the row reads the record and returns to the value found here. The null
  // tests come earlier, so no return leaves it changed.
  const bool autoFetch = friendData->m_AutoFetch;
  friendData->SetAutoFetch(false);
  if (ui::UIWidget* image = row->FindChild("image_1")) {
    const std::string& avatar = friendData->GetAvatarImage();
    KL3Utils::SetAllStateImages(image, avatar.empty() ? std::string("userimg") : avatar);
  }
  if (ui::UIWidget* name = row->FindChild("friend_name")) name->SetText(friendData->GetUserName());
  for (const char* hidden : {"checkbox", "message"}) {
    if (ui::UIWidget* widget = row->FindChild(hidden)) widget->SetVisible(false);
  }
  friendData->SetAutoFetch(autoFetch);
}

// Bytes decide, not the alphabet: "anna" is listed before "Zoe" because 'a' (0x61) is greater than
// 'Z' (0x5A).
bool KL3InviteRewardsUI::CompareNames(void* a, void* b, void*) {
  // The list puts a first when this answers false: greatest name first, byte by byte.
  return static_cast<const FriendData*>(a)->GetUserName() < static_cast<const FriendData*>(b)->GetUserName();
}

// The success flag is ignored, and a null friend still causes a refill. The friend's auto-fetch is
// held off across the whole fill; a BindRow call in that time restores it to off, and the last
// line here brings back the real value.
void KL3InviteRewardsUI::OnFriendUpdated(bool, FriendData* friendData, KL3FriendUpdate kind) {
  if (!m_Popup || static_cast<int32_t>(kind) != kUpdateRefill) return;
  const bool autoFetch = friendData ? friendData->m_AutoFetch : true;
  if (friendData) friendData->SetAutoFetch(false);
  FillList();
  if (friendData) friendData->SetAutoFetch(autoFetch);
}
