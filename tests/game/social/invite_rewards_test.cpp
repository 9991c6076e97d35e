// The invite rewards screen on the sample layout: without a friend who plays
// a notification answers (kind 27, online too), offline another (kind 9);
// online the count, the four tiers faded below 10, 20, 30 and 40 friends who
// play, one row a friend who plays (a friend listed twice once), greatest
// name first, with the portrait or the stand-in and the name; a friend update
// of kind 2 fills the list again; close and an outside press close.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/social/invite_rewards_ui.h"
#include "engine/ui/ui_scroll_list.h"
#include "tests/game/social/social_screens_support.h"

namespace {

// Shows the invite rewards screen over friends added by hand and checks what comes of it: a
// notification alone, or a popup with a counter, four tiers and a list. The connection flag and
// the friends are set before the screen is shown, because they decide between the two outcomes,
// and the popups are settled before anything is read. List items carry FriendData pointers, so
// names and row widgets can be compared with the records behind them. A later change to the
// friends reaches an open list through the server's FriendUpdated event.
constexpr const char* kRewards = KL3InviteRewardsUI::kPopupName;

class InviteRewardsTest : public kl3test::SocialScreenTest {
 protected:
  void SetUp() override {
    SocialScreenTest::SetUp();
    if (HasFatalFailure()) return;
    m_Screen = std::make_unique<KL3InviteRewardsUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    SocialScreenTest::TearDown();
  }
  // Counting from 100 keeps the names at three digits, so text order matches number order; friend9
  // would otherwise sort above friend10.
  void AddPlayers(int count) {
    for (int i = 0; i < count; ++i) AddFriend("friend" + std::to_string(100 + i), true, 1000 + i);
  }
  // Alpha is the top byte of the colour: 0xFFFFFFFF is opaque, 0x80FFFFFF is faded. A missing
  // widget counts as not opaque.
  static bool Opaque(const std::string& name) {
    ui::UIWidget* widget = Get(kRewards, name);
    return widget && (widget->m_Color >> 24) == 0xFFu;
  }
  // The names of the list's items in list order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    ui::UIScrollList* list = m_Screen->GetList();
    // The list is null while the popup is closed, which gives an empty result here.
    for (int32_t i = 0; list && i < list->GetItemCount(); ++i) {
      names.push_back(static_cast<FriendData*>(list->GetItemData(i))->GetUserName());
    }
    return names;
  }

  std::unique_ptr<KL3InviteRewardsUI> m_Screen;
};

TEST_F(InviteRewardsTest, ANotificationAnswersWithoutAFriendWhoPlaysOrWithoutAConnection) {
  struct Case {
    bool online;
    bool friendPlays;
    int32_t notice;
  };
  // The first case lacks both a playing friend and a connection and still expects 27, so the check
  // for friends comes before the one for the connection. Marl is in the profile each time; only
  // whether he plays changes.
  for (const Case& c : {Case{false, false, 27}, Case{true, false, 27}, Case{false, true, 9}}) {
    SCOPED_TRACE(testing::Message() << c.online << c.friendPlays);
    Current().m_Friends.clear();
    m_Host.m_Notices.Reset();
    m_Host.m_Online = c.online;
    AddFriend("Marl", c.friendPlays, 7);
    m_Screen->Show();
    kl3test::SettlePopups();
    EXPECT_EQ(m_Host.m_Notices.GetQueued(), std::vector<int32_t>{c.notice});
    EXPECT_FALSE(Queued(kRewards));
    EXPECT_FALSE(PopupShown(kRewards));
    EXPECT_EQ(m_Screen->GetPopup(), nullptr);
  }
}

TEST_F(InviteRewardsTest, TheTiersReachedByTheFriendsWhoPlayShowOpaqueTheOthersFaded) {
  m_Host.m_Online = true;
  struct Case {
    int players;
    bool opaque[4];
  };
  // The counts sit at the edges of the tiers: 9 reaches none and 10 the first, 29 has passed 20
  // but not 30, and 41 shows nothing beyond the fourth.
  for (const Case& c : {Case{9, {false, false, false, false}}, Case{10, {true, false, false, false}},
                        Case{29, {true, true, false, false}}, Case{40, {true, true, true, true}},
                        Case{41, {true, true, true, true}}}) {
    SCOPED_TRACE(c.players);
    Current().m_Friends.clear();
    AddPlayers(c.players);
    // Must not count: with 9 players the profile holds 10 friends, yet the counter stays at 9 and
    // the first tier faded.
    AddFriend("zz_not_playing", false, 5);
    ASSERT_TRUE(ShowSettled(*m_Screen));
    EXPECT_EQ(Get(kRewards, "addfriend_counter")->GetSourceText(), std::to_string(c.players));
    for (int tier = 0; tier < 4; ++tier) {
      EXPECT_EQ(Opaque("rewards_" + std::to_string(tier + 1)), c.opaque[tier]) << "tier " << tier + 1;
    }
    EXPECT_EQ(m_Screen->GetEntryCount(), static_cast<uint32_t>(c.players));
    EXPECT_TRUE(m_Host.m_Notices.GetQueued().empty());
    m_Screen->Close();
    kl3test::SettlePopups();
  }
}

TEST_F(InviteRewardsTest, OneRowAFriendWhoPlaysGreatestNameFirstWithPortraitAndName) {
  m_Host.m_Online = true;
  AddFriend("Marl", true, 7).m_AvatarImage = "ui_img/star_badge.png";
  AddFriend("Ysolde", true, 8);
  AddFriend("Bram", true, 9);
  AddFriend("Ysolde", true, 8);  // the same friend listed again
  // Would head the list if friends who do not play were let in. Five entries less Zed and the
  // repeated Ysolde leave three.
  AddFriend("Zed", false, 10);
  m_Screen->Show();
  kl3test::SettlePopups();
  ASSERT_NE(m_Screen->GetList(), nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ysolde", "Marl", "Bram"}));
  EXPECT_EQ(m_Screen->GetEntryCount(), 3u);

  std::vector<ui::UIScrollList::Cell*> cells;
  m_Screen->GetList()->CollectShownCells(cells);
  // Cells without an item are dropped first, since the count and the loop below both rely on
  // m_Item.
  std::erase_if(cells, [](const ui::UIScrollList::Cell* cell) { return !cell->m_Item; });
  ASSERT_EQ(cells.size(), 3u);
  for (ui::UIScrollList::Cell* cell : cells) {
    ASSERT_NE(cell->m_Widget, nullptr);
    const auto* shown = static_cast<FriendData*>(cell->m_Item->m_UserData);
    SCOPED_TRACE(shown->GetUserName());
    EXPECT_EQ(cell->m_Widget->FindChild("friend_name")->GetSourceText(), shown->GetUserName());
    EXPECT_EQ(cell->m_Widget->FindChild("image_1")->m_StateImages[0].GetName(),
              shown->GetUserName() == "Marl" ? "ui_img/star_badge.png" : "userimg");
    EXPECT_FALSE(cell->m_Widget->FindChild("checkbox")->IsVisible());
    EXPECT_FALSE(cell->m_Widget->FindChild("message")->IsVisible());
    EXPECT_TRUE(shown->m_AutoFetch) << "auto-fetch is off only while the row binds";
  }
}

TEST_F(InviteRewardsTest, AFriendUpdateOfKindTwoFillsTheListAgain) {
  m_Host.m_Online = true;
  AddPlayers(2);
  m_Screen->Show();
  kl3test::SettlePopups();
  ASSERT_EQ(Names().size(), 2u);
  // Goes straight into the profile, which the open screen does not notice by itself: the list
  // stays at two names after kind 1 and grows only on kind 2.
  FriendData& late = AddFriend("friend999", true, 55);
  m_Server->FriendUpdated.Invoke(true, &late, KL3FriendUpdate{1});
  EXPECT_EQ(Names().size(), 2u);
  m_Server->FriendUpdated.Invoke(true, &late, KL3FriendUpdate{2});
  kl3test::SettlePopups(1);  // the list sorts on its next frame
  EXPECT_EQ(Names(), (std::vector<std::string>{"friend999", "friend101", "friend100"}));
  EXPECT_TRUE(late.m_AutoFetch);
}

TEST_F(InviteRewardsTest, TheCloseButtonAndAnOutsidePressClose) {
  m_Host.m_Online = true;
  AddPlayers(1);
  // The same screen object serves both rounds, so the second also shows that it opens again after
  // a close.
  for (bool outside : {false, true}) {
    SCOPED_TRACE(outside);
    ASSERT_TRUE(ShowSettled(*m_Screen));
    CloseBy(outside, *m_Screen, kRewards);
    EXPECT_FALSE(PopupShown(kRewards));
    EXPECT_EQ(m_Screen->GetPopup(), nullptr);
    EXPECT_EQ(m_Screen->GetList(), nullptr);
  }
}

}  // namespace
