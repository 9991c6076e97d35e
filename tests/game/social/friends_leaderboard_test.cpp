// The friends' ranking panel inside the level start popup on the sample
// content: empty with the connect prompt offline, one row per friend who
// plays and passed the level, ranks by score, the two scroll buttons, and an
// empty list once the profile's friends are cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/map/playconfirm_ui.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/app/recording_game_state.h"
#include "tests/game/content/friends_content_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace {

// Opens the level start popup for level 1 and reads the friends' ranking back through its widgets.
// SetUp has the content, the spell data and the map state in place before it makes the popup
// screen; a test then prepares the profile, through Online() when it wants friends and a score,
// and calls Open(). List items are keyed by FriendData pointer, so rows are found with the same
// records the profile holds. List() is null once the popup has closed, so the helpers fetch list
// and widgets anew at each use.
class FriendsLeaderboardTest : public kl3test::FriendsContentTest {
 protected:
  void SetUp() override {
    FriendsContentTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function; without this check the
    // steps below would run on content that did not load.
    if (HasFatalFailure()) return;
    KL3SpellData::Instance().LoadData();
    Add("game", new kl3test::RecordingGameState);
    gameflow::GameFlowManager::Instance().JumpToState("map");
    m_Screen = std::make_unique<KL3PlayconfirmUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    KL3SpellData::Instance().GetRecords().Clear();
    FriendsContentTest::TearDown();
  }
  // Friends allowed and reported by the server double; the player passed level 1 with 5000.
  void Online(int extraFriends = 0) {
    UseServer();
    Current().SocialEnabled = true;
    Current().SetAllowFacebook(true, 0);
    ASSERT_TRUE(kl3test::LoadFriends(Current()));
    for (int i = 0; i < extraFriends; ++i) {
      auto person = std::make_unique<FriendData>();
      person->m_UserId = 200 + i;
      person->m_UserName = "Extra" + std::to_string(i);
      // A friend gets a row only with both this flag and a passed level.
      person->m_AppUser = true;
      auto level = std::make_unique<LevelData>();
      level->LevelID = 1;
      level->State = eLevelState::OneStar;
      // Scores rise with i: of twelve extras the last has 111 and ranks above the first with 100.
      // All stay below Bram's 4000, so the top four ranks do not move.
      level->Highscore = 100 + i;
      person->m_Levels.push_back(std::move(level));
      Current().m_Friends.push_back(std::move(person));
    }
    PassLevelOne(5000);
  }
  void Open() {
    m_Screen->Init(1);
    ASSERT_NE(m_Screen->GetPopup(), nullptr);
    kl3test::SettlePopups();
    m_Screen->Tick(0.05f);
  }
  ui::UIScrollList* List() const { return m_Screen->GetLeaderboard().GetList(); }
  ui::UIWidget* W(const std::string& name) const { return m_Screen->GetPopup()->GetWidget(name); }
  bool Visible(const std::string& name) const { return W(name) && W(name)->IsVisible(); }
  std::string RowText(FriendData* person, const char* child) const {
    ui::UIWidget* row = List()->GetItemWidgetByData(person);
    ui::UIWidget* widget = row ? row->FindChild(child) : nullptr;
    return widget ? widget->GetText() : "<none>";
  }
  int32_t FirstVisibleRow() const {
    int32_t column = 0, row = 0;
    List()->GetFirstVisibleCell(&column, &row);
    return row;
  }
  std::unique_ptr<KL3PlayconfirmUI> m_Screen;
};

TEST_F(FriendsLeaderboardTest, WithoutFriendsWhoPlayTheListIsEmptyAndTheConnectPromptFollowsTheProfile) {
  // The player has passed level 1 and has a record, so the empty list below is not for want of a
  // result of their own.
  LevelData* mine = Current().GetOrCreateLevelData(1);
  Current().SetLevelState(mine, eLevelState::ThreeStars);
  kl3test::MakeMe(Current());
  // The prompt is due only with social features on and permission not given: true and false show
  // it, the other two pairs do not.
  const struct {
    bool social, allowed, prompt;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.social << c.allowed);
    Current().SocialEnabled = c.social;
    Current().AllowFacebook = c.allowed;
    Open();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetItemCount(), 0) << "not even the player";
    EXPECT_FALSE(Visible("my_score"));
    EXPECT_FALSE(Visible("top_scorer"));
    EXPECT_EQ(Visible("ConnectNowTxt"), c.prompt);
    EXPECT_EQ(Visible("Connect_btn"), c.prompt);
    m_Screen->Close();
    kl3test::SettlePopups();
  }
  EXPECT_EQ(List(), nullptr) << "detached when the popup closed";
  // The connect button opens the social login screen when one exists; none here.
  Current().SocialEnabled = true;
  // AllowFacebook is still false from the last case, so turning SocialEnabled back on restores the
  // first case, where the button shows.
  Open();
  EXPECT_TRUE(W("Connect_btn")->FireEvent(ui::eWidgetEvent::LmbRelease));
}

TEST_F(FriendsLeaderboardTest, FriendsWhoPassedTheLevelAreRankedByScore) {
  Online();
  Open();
  ASSERT_NE(List(), nullptr);
  // Ada 9000, Dov 6000, the player 5000, Bram 4000; Cora and Eli did not pass, Fay does not play.
  EXPECT_EQ(List()->GetItemCount(), 4);
  for (const int64_t absent : {103, 105, 106}) EXPECT_FALSE(List()->HasItemData(Friend(absent))) << absent;
  const struct {
    FriendData* person;
    const char* rank;
    const char* name;
    const char* score;
  } rows[] = {{Friend(101), "1", "Ada", "9000"},
              {Friend(104), "2", "Dov", "6000"},
              {Current().GetMyFriendData(), "3", "Wren", "5000"},
              {Friend(102), "4", "Bram", "4000"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(RowText(r.person, "rank_1"), r.rank);
    EXPECT_EQ(RowText(r.person, "name_1"), r.name);
    EXPECT_EQ(RowText(r.person, "score_1"), r.score);
  }
  ui::UIWidget* dov = List()->GetItemWidgetByData(Friend(104));
  ASSERT_NE(dov, nullptr);
  EXPECT_EQ(dov->FindChild("portrait_1")->m_StateImages[0].GetName(), "userimg") << "an unsafe picture name is not used";
  EXPECT_FALSE(dov->FindChild("message_button_1")->IsVisible());
  EXPECT_TRUE(Visible("my_score"));
  EXPECT_TRUE(Visible("top_scorer"));
  EXPECT_FALSE(Visible("ConnectNowTxt"));
}

TEST_F(FriendsLeaderboardTest, TheButtonsScrollToTheTopAndToThePlayerAndClearingEmptiesTheList) {
  Online(12);
  Open();
  ASSERT_NE(List(), nullptr);
  ASSERT_EQ(List()->GetItemCount(), 16);
  // The twelve extras score 100..111, below the player's 5000: Ada, Dov, then the player.
  ASSERT_TRUE(W("my_score")->FireEvent(ui::eWidgetEvent::LmbRelease));
  kl3test::SettlePopups(2);
  const int32_t mine = List()->FindItemIndex(Current().GetMyFriendData());
  EXPECT_EQ(mine, 2);
  List()->ScrollToItem(15, true);
  kl3test::SettlePopups(2);
  // Makes sure the player's row, index 2, has left the view at the top; otherwise the next press
  // could pass without scrolling.
  ASSERT_GT(FirstVisibleRow(), 2);
  ASSERT_TRUE(W("my_score")->FireEvent(ui::eWidgetEvent::LmbRelease));
  kl3test::SettlePopups(2);
  // At most, not equal: the player's row may come into view below the top one, so first rows 0, 1
  // and 2 all pass.
  EXPECT_LE(FirstVisibleRow(), mine);
  ASSERT_TRUE(W("top_scorer")->FireEvent(ui::eWidgetEvent::LmbRelease));
  kl3test::SettlePopups(2);
  EXPECT_EQ(FirstVisibleRow(), 0);

  // The list items point at the friend records, so they have to go before the records do. The
  // count is read with no frame in between, and the player's own row is gone too.
  Current().ClearFriends();
  EXPECT_EQ(List()->GetItemCount(), 0) << "at once, before the records go";
  kl3test::SettlePopups(2);
}

}  // namespace
