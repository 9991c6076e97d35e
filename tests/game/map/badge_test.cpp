// Friends' badges on a small map of the test's own, with the fixture's
// friends reported by a logged-in server double: four badges a waypoint, a
// tap spreading a group for a while, the pictures shown, and passing a friend
// recorded once.
#include <gtest/gtest.h>

#include <string>

#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/avatar_badge.h"
#include "demos/bms/map/map.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/utils_social.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "tests/game/social/friends_fixture.h"

namespace {

const char* const kLevels = R"(LevelData = {
  { ID = 1, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p" },
  { ID = 2, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p" },
  { ID = 3, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p" },
  { ID = 4, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p" },
})";
const char* const kRegions = R"(MapRegions = {
  { Name = "fern", RegionID = 1, FirstLevelID = 1, LastLevelID = 4 },
})";
const char* const kMap = R"(BG = { Info = { UseSizeFromFile = 0 }, Background = {} }
Waypoints = {
  { Pos = { 0.2, 0.5 }, ID = 1, Type = "Level" },
  { Pos = { 0.4, 0.5 }, ID = 2, Type = "Level" },
  { Pos = { 0.6, 0.5 }, ID = 3, Type = "Level" },
  { Pos = { 0.8, 0.5 }, ID = 4, Type = "Level" },
})";

class BadgeTest : public kl3test::FriendsTest {
 protected:
  void SetUp() override {
    FriendsTest::SetUp();
    WriteFile("infos/leveldata.lua", kLevels);
    WriteFile("infos/gates.lua", "Gates = {}\n");
    WriteFile("infos/mapregions.lua", kRegions);
    WriteFile("map/map.lua", kMap);
    WriteFile("ui/playconfirm.ui", R"(Panel = { Name = "playconfirm" })");
    KL3Utils::ReloadAllData();
    ASSERT_TRUE(kl3test::LoadFriends(Current()));
  }
  void TearDown() override {
    m_Map.reset();
    gameflow::UIPopupManager::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    KL3MapRegionData::Instance().GetRecords().Clear();
    KL3GateData::Instance().GetRecords().Clear();
    FriendsTest::TearDown();
  }
  KL3Map& Enter() {
    m_Map = std::make_unique<KL3Map>();
    m_Map->Activate();
    m_Map->PlaceAvatar(true);
    return *m_Map;
  }
  KL3MapFriendAvatars& Group(int32_t id) { return m_Map->FindWaypoint(id)->m_FriendAvatars; }
  void Pass(int32_t level) { Current().SetLevelState(Current().GetOrCreateLevelData(level), eLevelState::OneStar); }
  int CountMessages(int32_t type) const {
    int n = 0;
    for (const auto& m : KL3Save::GetCurrent()->Messages) n += m->Type == type;
    return n;
  }
  void TapGroup(int32_t id) {
    const KL3MapWaypoint* w = m_Map->FindWaypoint(id);
    const math::Vec2 at = ((w->GetPosition() + w->GetFriendsOffset()) - m_Map->GetScrollOffset()) * m_Map->GetZoom();
    m_Map->MouseButtonPressed(0, at);
    m_Map->MouseButtonReleased(0, at);
  }

  std::unique_ptr<KL3Map> m_Map;
};

TEST_F(BadgeTest, OfflineOnlyThePlayersBadgeShows) {
  Current().PlayerGender = 0;
  Enter();
  for (const KL3MapWaypoint* w : m_Map->GetWaypoints().Items()) EXPECT_EQ(w->m_FriendAvatars.CountFriends(), 0);
  KL3MapAvatar badge;
  badge.SetPlayer(true);
  badge.SetFriend(nullptr);
  EXPECT_EQ(badge.GetPictureKey(), "userimg_male");
  EXPECT_EQ(m_Map->GetPlayerBadge().GetPictureKey(), "userimg_male");
  EXPECT_TRUE(Current().Messages.empty());
}

TEST_F(BadgeTest, FourBadgesAWaypointAndTheFifthWaitsForAFreeSlot) {
  UseServer(true);
  Enter();
  // Ada, Bram, Cora, Dov and Eli stand at level 3; Fay at level 1.
  ASSERT_EQ(Group(3).CountFriends(), 4);
  EXPECT_EQ(Group(3).GetBadge(0).GetFriend(), Friend(101));
  EXPECT_EQ(Group(3).GetBadge(3).GetFriend(), Friend(104));
  EXPECT_EQ(Group(1).CountFriends(), 1);
  EXPECT_EQ(Group(2).CountFriends(), 0);
  // Adding a shown friend again changes nothing; the fifth goes in once a slot is free.
  Group(3).AddFriend(Friend(101));
  Group(3).AddFriend(Friend(105));
  EXPECT_EQ(Group(3).CountFriends(), 4);
  Group(3).Clear();
  Group(3).AddFriend(Friend(105));
  EXPECT_EQ(Group(3).GetBadge(0).GetFriend(), Friend(105));
  // A changed friend list places everybody again.
  m_Server->FriendListChanged.Invoke(true);
  EXPECT_EQ(Group(3).GetBadge(0).GetFriend(), Friend(101));
  // Clearing the profile's friends empties every group before the records go.
  Current().ClearFriends();
  EXPECT_EQ(Group(3).CountFriends(), 0);
  EXPECT_EQ(Group(1).CountFriends(), 0);
}

TEST_F(BadgeTest, ATapSpreadsAGroupForFourSecondsAndASecondTapStacksIt) {
  UseServer(true);
  Enter();
  const math::Vec2 stacked = Group(3).GetBadge(3).GetOffset();
  TapGroup(3);
  ASSERT_TRUE(Group(3).IsSpread());
  EXPECT_NE(Group(3).GetBadge(3).GetOffset().x, stacked.x);
  m_Map->Tick(3.9f);
  EXPECT_TRUE(Group(3).IsSpread());
  m_Map->Tick(0.2f);
  EXPECT_FALSE(Group(3).IsSpread());
  EXPECT_EQ(Group(3).GetBadge(3).GetOffset().x, stacked.x);
  // Spread again, and a second tap within the time stacks at once.
  TapGroup(3);
  m_Map->Tick(1.0f);
  ASSERT_TRUE(Group(3).IsSpread());
  TapGroup(3);
  EXPECT_FALSE(Group(3).IsSpread());
  // A group without friends takes no tap.
  TapGroup(2);
  EXPECT_FALSE(Group(2).IsSpread());
}

TEST_F(BadgeTest, PicturesFallBackToTheStandInsAndOnlyPlainImageNamesAreUsed) {
  UseServer(true);
  Enter();
  const struct {
    int32_t badge;
    const char* key;
  } cases[] = {{0, "userimg"}, {1, "userimg_male"}, {2, "userimg"}, {3, "userimg"}};
  for (const auto& c : cases) EXPECT_EQ(Group(3).GetBadge(c.badge).GetPictureKey(), c.key) << c.badge;
  for (const char* unsafe : {"../../etc/passwd", "/etc/x", "images/a/b", "a/b", "c:\\x", "a\\b", ""}) {
    EXPECT_FALSE(KL3Utils::IsPlainImageName(unsafe)) << unsafe;
  }
  for (const char* plain : {"userimg", "images/pic_7", "pic.png"}) EXPECT_TRUE(KL3Utils::IsPlainImageName(plain)) << plain;
  // The player without a picture shows the gender's key; an update of kind 2 refreshes it.
  FriendData& me = kl3test::MakeMe(Current());
  Current().PlayerGender = 1;
  m_Map->ClearFriendBadges();
  EXPECT_EQ(m_Map->GetPlayerBadge().GetPictureKey(), "userimg_female");
  me.m_AvatarImage = "images/me";
  m_Server->FriendUpdated.Invoke(true, &me, static_cast<KL3FriendUpdate>(1));
  EXPECT_EQ(m_Map->GetPlayerBadge().GetPictureKey(), "userimg_female");
  m_Server->FriendUpdated.Invoke(true, &me, static_cast<KL3FriendUpdate>(2));
  EXPECT_EQ(m_Map->GetPlayerBadge().GetPictureKey(), "images/me");
}

TEST_F(BadgeTest, PassingAFriendRecordsOneMessageOnce) {
  UseServer(true);
  Pass(1);
  ASSERT_EQ(KL3Utils::GetProgressLevel(), 2);
  Enter();
  // Only Fay (level 1) lies behind the player.
  ASSERT_EQ(CountMessages(6), 1);
  const num::ParamSet::ParamSetData* id = Current().Messages.back()->Set.Find("friend_id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->m_String, "106");
  m_Map->RefreshFriends(false);
  m_Map->CheckOvertake(Friend(106));
  EXPECT_EQ(CountMessages(6), 1);
  // Passing level 3 passes the five who stand there, each once.
  Pass(2);
  Pass(3);
  m_Map->RefreshFriends(true);
  m_Map->RefreshFriends(true);
  EXPECT_EQ(CountMessages(6), 6);
}

}  // namespace
