#pragma once
// The invite rewards screen: how many of the player's friends play the game,
// which of the four tiers (10, 20, 30, 40 friends) that number has reached,
// and those friends by name with their portraits. It grants nothing. Without
// a friend who plays, or without a connection, a notification answers instead.

#include <cstdint>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/social/server.h"
#include "demos/bms/ui/ui_base.h"

namespace ui {
class UIScrollList;
}

class KL3InviteRewardsUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "friendlist_rewards";
  static constexpr int32_t kTierCount = 4;
  static constexpr int32_t kFriendsPerTier = 10;
  // The notifications shown instead of the screen.
  static constexpr int32_t kNoticeNoAppFriends = 27;
  static constexpr int32_t kNoticeNoConnection = 9;
  static constexpr int32_t kUpdateRefill = 2;

  KL3InviteRewardsUI() = default;
  ~KL3InviteRewardsUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }

  void Show();
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  bool IsShown() const;
  void OnFriendUpdated(bool success, FriendData* friendData, KL3FriendUpdate kind);

  const std::vector<FriendData*>& GetEntries() const { return m_Entries; }
  uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }
  ui::UIScrollList* GetList() const { return m_List; }

 private:
  void FillList();
  void AddFriend(FriendData* friendData);
  static void BindRow(ui::UIScrollList* list, ui::UIWidget* row, void* itemData, void* handlerData);
  static bool CompareNames(void* a, void* b, void* sortData);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIScrollList* m_List = nullptr;    // the popup's
  KL3DelegateList3<bool, FriendData*, KL3FriendUpdate>::Connection m_FriendConnection;
  // The save's friends shown, in the order they were added; not owned.
  std::vector<FriendData*> m_Entries;
};
