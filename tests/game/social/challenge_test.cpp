// The challenge popups on the sample content with a logged-in server double:
// the result of a won challenge game with its reward, granted and announced
// on OK; a lost one recording only its message; an invoker who is no longer
// a friend; and the offer to challenge an overtaken friend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/challenge_ui.h"
#include "demos/bms/social/utils_social.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/lang/strman.h"
#include "engine/num/random.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"
#include "tests/game/content/friends_content_fixture.h"
#include "tests/game/store/iap_support.h"
#include "tests/game/ui/popup_settle.h"

namespace {

// Sets the stage for both popups: sample offers, the map state, a logged-in server double, a store
// double that records grants, the friends list, and a level 1 score of 5000 that puts the player
// between Dov and Bram. The tests press real widgets and then look at the current save's messages,
// the recorded grants and the host's notices.
class ChallengeTest : public kl3test::FriendsContentTest {
 protected:
  void SetUp() override {
    FriendsContentTest::SetUp();
    // A failed ASSERT in the base only leaves the base's SetUp, so without this check the lines
    // below would run on content that is not there.
    if (HasFatalFailure()) return;
    KL3IapData::Instance().LoadData();
    gameflow::GameFlowManager::Instance().JumpToState("map");
    UseServer();
    m_Iap = std::make_unique<iaptest::RecordingIap>();
    ASSERT_TRUE(kl3test::LoadFriends(Current()));
    PassLevelOne(5000);
  }
  void TearDown() override {
    // The popup objects go first, while the store double and the base fixture's content still
    // exist.
    m_Result.reset();
    m_Offer.reset();
    m_Iap.reset();
    // The offers live in a singleton that outlasts the test, so they are emptied here to keep them
    // from the next one.
    KL3IapData::Instance().GetRecords().Clear();
    FriendsContentTest::TearDown();
  }
  // Only the kind, the invoker and the reward vary; the level and both scores are fixed. Kind 1
  // opens the win popup and kind 2 the lose popup.
  static KL3ChallengeRecord Record(int32_t kind, int64_t invoker, int32_t reward) {
    KL3ChallengeRecord r;
    r.m_Kind = kind;
    r.m_Invoker = invoker;
    r.m_LevelID = 1;
    r.m_ScoreToBeat = 4000;
    r.m_OpponentScore = 5000;
    r.m_Reward = reward;
    return r;
  }
  ui::UIWidget* W(gameflow::UIPopup* popup, const std::string& name) const { return popup->GetWidget(name); }
  // A widget that does not exist counts as not visible, so a false result does not prove that the
  // popup has it.
  bool Visible(gameflow::UIPopup* popup, const std::string& name) const {
    return W(popup, name) && W(popup, name)->IsVisible();
  }
  // Counts in the current save. The types used here are 7 for a won challenge, 8 for a lost one
  // and 9 for a challenge sent.
  int CountMessages(int32_t type) const {
    int n = 0;
    for (const auto& m : KL3Save::GetCurrent()->Messages) n += m->Type == type;
    return n;
  }

  std::unique_ptr<iaptest::RecordingIap> m_Iap;
  std::unique_ptr<KL3ChallengeResultUI> m_Result;
  std::unique_ptr<KL3ChallengeUI> m_Offer;
};

TEST_F(ChallengeTest, AWonChallengeShowsItsRewardAndGrantsAndAnnouncesItOnOk) {
  // Only bomb tokens are a challenge reward in the sample offers; the roll gives one of the two.
  num::Random::Instance().Seed(3);
  const int32_t rolled = KL3Utils::RollChallengeReward();
  ASSERT_TRUE(rolled == eIapLogic::RowTokens || rolled == eIapLogic::BombTokens);
  // The rewards are given by hand and not taken from the roll, so both outcomes are tested
  // whatever the seed gives. Row tokens have no offer: no item is shown, granted or announced, but
  // the message is still recorded.
  const struct {
    int32_t reward;
    bool offered;
  } cases[] = {{eIapLogic::BombTokens, true}, {eIapLogic::RowTokens, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reward);
    // A new object for each pass, so its record starts as not set and nothing is left from the
    // pass before.
    m_Result = std::make_unique<KL3ChallengeResultUI>();
    EXPECT_EQ(m_Result->GetRecord().m_Kind, KL3ChallengeResultUI::kKindNotSet);
    m_Result->Show(Record(1, 102, c.reward));
    gameflow::UIPopup* popup = m_Result->GetPopup();
    ASSERT_NE(popup, nullptr);
    kl3test::SettlePopups();
    EXPECT_EQ(popup->m_Name, "challenge_win");
    EXPECT_EQ(Visible(popup, "StoreItemName"), c.offered);
    EXPECT_EQ(Visible(popup, "StoreItemImage"), c.offered);
    if (c.offered) {
      EXPECT_EQ(W(popup, "StoreItemName")->GetText(),
                util::WideToUtf8(lang::StrMan::Instance().GetString("IAP_BOMB_TITLE", u"")));
    }
    // The ranking: Fay 99999, Ada 9000, Dov 6000, the player 5000, Bram 4000.
    EXPECT_EQ(W(popup, "rank_1")->GetText(), "4");
    EXPECT_EQ(W(popup, "rank_2")->GetText(), "5");
    EXPECT_EQ(W(popup, "score_1")->GetText(), "5000");
    EXPECT_EQ(W(popup, "score_2")->GetText(), "4000");
    EXPECT_EQ(W(popup, "name_2")->GetText(), "Bram");
    EXPECT_TRUE(Visible(popup, "portrait_2"));
    EXPECT_EQ(W(popup, "name_1")->GetText(), "Wren");

    // The store double and the notice queue are kept across both passes, so growth is measured
    // from here. The first pass adds one to each, the second adds nothing.
    const size_t grantsBefore = m_Iap->m_Granted.size();
    const size_t noticesBefore = m_Host->m_Notices.GetQueue().size();
    ASSERT_TRUE(W(popup, "okbutton")->FireEvent(ui::eWidgetEvent::LmbRelease));
    EXPECT_EQ(Current().Messages.back()->Type, 7);
    // The invoker's number as text, unlike the offer test, where the message carries the friend's
    // svc- ID.
    EXPECT_EQ(Current().Messages.back()->UserID, "102");
    EXPECT_EQ(m_Iap->m_Granted.size(), grantsBefore + (c.offered ? 1 : 0));
    // An ASSERT, because back() below must not be called on an empty queue.
    ASSERT_EQ(m_Host->m_Notices.GetQueue().size(), noticesBefore + (c.offered ? 1 : 0));
    if (c.offered) {
      EXPECT_EQ(m_Iap->m_Granted.back().first, eIapLogic::BombTokens);
      const KL3NotificationDesc& note = m_Host->m_Notices.GetQueue().back();
      EXPECT_EQ(note.m_Kind, 33);
      EXPECT_EQ(note.m_Icon, "icon_bomb");
      EXPECT_EQ(note.m_HeaderKey, "IAP_BOMB_TITLE");
      EXPECT_EQ(note.m_BodyKey, "IAP_BOMB_DESC");
    }
    kl3test::SettlePopups();
    EXPECT_FALSE(popup->m_Root->IsVisible());
  }
  // One message for each pass, with or without a reward.
  EXPECT_EQ(CountMessages(7), 2);
}

TEST_F(ChallengeTest, ALostChallengeRecordsOnlyItsMessageAndAFormerFriendIsNotShown) {
  m_Result = std::make_unique<KL3ChallengeResultUI>();
  // 555 is no friend of the profile.
  m_Result->Show(Record(2, 555, eIapLogic::BombTokens));
  gameflow::UIPopup* popup = m_Result->GetPopup();
  ASSERT_NE(popup, nullptr);
  kl3test::SettlePopups();
  EXPECT_EQ(popup->m_Name, "challenge_lose");
  // The invoker's row is hidden and its name left empty, while the player's own row still shows.
  EXPECT_FALSE(Visible(popup, "rank_2"));
  EXPECT_FALSE(Visible(popup, "portrait_2"));
  EXPECT_EQ(W(popup, "name_2")->GetText(), "");
  EXPECT_TRUE(Visible(popup, "rank_1"));
  // A press outside leaves it open.
  m_Result->OnClickedOutside();
  // Gives a hide that was wrongly started the time to finish; checked at once, the popup could
  // still be visible.
  kl3test::SettlePopups();
  EXPECT_TRUE(popup->m_Root->IsVisible());
  ASSERT_TRUE(W(popup, "closebutton")->FireEvent(ui::eWidgetEvent::LmbRelease));
  // Exactly one message, so the press outside recorded nothing either.
  EXPECT_EQ(Current().Messages.size(), 1u);
  EXPECT_EQ(CountMessages(8), 1);
  EXPECT_EQ(Current().Messages.back()->UserID, "555");
  // The record names bomb tokens, which do have an offer, so it is the loss that prevents the
  // grant and not a missing offer.
  EXPECT_TRUE(m_Iap->m_Granted.empty());
  EXPECT_TRUE(m_Host->m_Notices.GetQueue().empty());
}

TEST_F(ChallengeTest, TheOfferShowsTheOvertakenFriendAndChallengeSendsTheMessage) {
  m_Offer = std::make_unique<KL3ChallengeUI>();
  const KL3LevelInfo* level = KL3LevelData::Instance().FindByID(1);
  ASSERT_NE(level, nullptr);
  // The player's 5000 has passed Bram's 4000 on level 1. Here the first row belongs to the friend,
  // not to the player as in the result popup.
  m_Offer->Show(level, 5000, 1, Friend(102), 4000);
  gameflow::UIPopup* popup = m_Offer->GetPopup();
  ASSERT_NE(popup, nullptr);
  kl3test::SettlePopups();
  EXPECT_EQ(W(popup, "rank_1")->GetText(), "3");
  EXPECT_EQ(W(popup, "score_1")->GetText(), "4000");
  EXPECT_EQ(W(popup, "friend_name")->GetText(), "Bram");
  EXPECT_TRUE(Visible(popup, "image_1"));
  EXPECT_EQ(W(popup, "image_1")->m_StateImages[0].GetName(), "userimg_male");
  ASSERT_TRUE(W(popup, "challenge_btn")->FireEvent(ui::eWidgetEvent::LmbRelease));
  ASSERT_EQ(CountMessages(9), 1);
  // The message is addressed by the friend's svc- ID and not by the plain number 102 used to look
  // the friend up.
  EXPECT_EQ(Current().Messages.back()->UserID, "svc-102");
  kl3test::SettlePopups();
  EXPECT_FALSE(popup->m_Root->IsVisible());
  // Cancel sends nothing.
  m_Offer->Show(level, 5000, 1, Friend(102), 4000);
  kl3test::SettlePopups();
  ASSERT_TRUE(W(popup, "cancel_btn")->FireEvent(ui::eWidgetEvent::LmbRelease));
  // Still the one message from the first showing, so the count would be 2 if Cancel had sent
  // anything.
  EXPECT_EQ(CountMessages(9), 1);
}

}  // namespace
