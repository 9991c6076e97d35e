// The level result screen over the sample levels on a test clock: the reward
// offered two seconds after a won level from level 3 on, with close refused
// until the player has taken it, retry handing a pending reward over first,
// an expert level returning to the menu at once, the stars and hero poses by
// score and hero, the goal reminder on a lost level and the two tunes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/app/game_state.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/level/level_result_ui.h"
#include "demos/bms/level/powerup_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/challenge_ui.h"
#include "demos/bms/social/utils_social.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/num/random.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace {

// Plays levels to their end inside a registered game state and checks what the result screen shows
// and where its buttons lead. SetUp loads the data tables and enters the game state; End then
// loads a level, adds the score, raises the victory or defeat and returns the display's result
// screen. Time passes through Frames, which needs m_Display to be set by End or by the test
// itself. Press and Visible reach widgets by name, and the outcome is read from the transition
// target, the current save and the screen's own getters.
class LevelResultTest : public kl3test::StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this test
    // the loading below would go on with a broken fixture.
    if (HasFatalFailure()) return;
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "borders/sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    wx::WXBlockData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    KL3ScoringData::Instance().LoadData();
    KL3IapData::Instance().LoadData();
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    Popups().m_RefuseWhileBusy = false;
    // A fixed seed makes the random draws repeat from run to run; the tests still accept whichever
    // reward comes up.
    num::Random::Instance().Seed(11);
    m_Game = Add(KL3GameState::kName, new KL3GameState(nullptr));
    // Bare states under the names the result screen leaves for, so a transition to them can be
    // asked for and compared by name.
    Add("map", new gameflow::UIState(nullptr, ""));
    Add("menu", new gameflow::UIState(nullptr, ""));
    gameflow::GameFlowManager::Instance().JumpToState(KL3GameState::kName);  // the level is played there
    // This value is static and outlives a test, so one left by an earlier test could pass for this
    // test's result.
    KL3MainMenuState::SetReturnLevel(0);
  }
  void TearDown() override {
    Popups().Clear();
    gameflow::GameFlowManager::Instance().Shutdown();  // drops the board before the data it uses
    wx::WXBlockVis::ClearPool();
    lang::StrMan::Instance().Clear();
    // Cleared only after the shutdown above has dropped the board. It also discards the goal text
    // that the lost-level test writes straight into a record.
    KL3LevelData::Instance().GetRecords().Clear();
    KL3IapData::Instance().GetRecords().Clear();
    StateContentTest::TearDown();
  }
  static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }

  // The level loaded into the game state with a score, then its end shown.
  // A challenge record makes the level a friend challenge game.
  KL3LevelResultUI& End(int32_t level, int32_t score, bool won, const KL3ChallengeRecord* challenge = nullptr) {
    // The id has to be set first: LoadLevel takes no argument and loads the level set here.
    m_Game->SetLevel(level);
    m_Game->LoadLevel();  // a board already there is replaced at once
    EXPECT_NE(m_Game->GetWell(), nullptr) << level;
    // Fetched anew after each load, because the display belongs to the board that was just
    // replaced.
    m_Display = KL3Utils::GetWellUIFX();
    EXPECT_NE(m_Display, nullptr);
    // Set before the ending is raised, so the record is already in place when the result is worked
    // out.
    if (challenge) m_Display->SetChallengeRecord(*challenge);
    // Adds to the score of a freshly loaded board, so the argument is also the final score: 3000
    // here shows as "Score: 3,000".
    m_Display->IncreaseScore(score);
    if (won) {
      m_Display->ShowVictory();
    } else {
      // A defeat puts up a notice first, and the result screen follows only when that is closed; a
      // victory needs no such step here.
      m_Display->ShowDefeat();
      m_Display->CloseResultPopup();  // the player's click on the defeat notice
    }
    kl3test::SettlePopups();
    return *m_Display->GetLevelResultUI();
  }
  // Frames of the display, which ticks the result screen, and of the popups.
  void Frames(float seconds) {
    // Rounding in the float sum can add a step, so callers keep a margin around a delay.
    // Frames(0.9f) runs 18 or 19 steps, at most 0.95 s, and stays under a one-second delay; a
    // further 0.2f brings the total to at least 1.1 s.
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      // The display goes first, so a popup it opens in this step is already ticked by the popup
      // manager in the same step.
      m_Display->Tick(0.05f);
      Popups().Tick(0.05f);
      ui::UIManager::Instance().Tick(0.05f);
    }
  }
  static bool Press(gameflow::UIPopup* popup, const char* button) {
    ui::UIWidget* widget = popup ? popup->GetWidget(button) : nullptr;
    // True means that the widget exists and took the event, not that the screen acted on it: a
    // refused close still returns true, so callers check the transition as well.
    return widget && widget->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  static bool Visible(gameflow::UIPopup* popup, const std::string& name) {
    // A missing widget counts as hidden, so a false result does not prove that the widget exists.
    // The popup itself must not be null.
    ui::UIWidget* widget = popup->GetWidget(name);
    return widget && widget->IsVisible();
  }
  int32_t OwnedItems() {
    // The sum over the four kinds lets a test check that exactly one item was granted without
    // knowing which one was drawn.
    const KL3Save& save = Current();
    return save.GetSpellCharges() + save.GetWildBundles() + save.GetRowBundles() + save.GetBombBundles();
  }
  static std::string Text(const char* key) { return util::WideToUtf8(lang::StrMan::Instance().GetString(key, u"")); }

  KL3GameState* m_Game = nullptr;
  // Null until a level is loaded through End or by the test, and replaced with every further load.
  KL3WellUIFX* m_Display = nullptr;
};

TEST_F(LevelResultTest, LevelTwoOffersNoRewardAndLeavesForTheMap) {
  KL3LevelResultUI& result = End(2, 400, true);
  ASSERT_TRUE(result.IsShown());
  EXPECT_EQ(result.GetLevelID(), 2);
  EXPECT_FALSE(result.IsRewardPending()) << "below START_REWARDS";
  // Longer than the two-second delay, so a missing reward screen means none is coming rather than
  // that it is late.
  Frames(2.5f);
  EXPECT_EQ(result.GetRewardScreen(), nullptr);
  ASSERT_TRUE(Press(result.GetPopup(), "closebutton"));
  EXPECT_EQ(TransitionTarget(), "map");
  EXPECT_EQ(KL3MainMenuState::GetReturnLevel(), 2);
  // Leaving lets go of the popup, so a test that needs it afterwards must keep its own pointer.
  EXPECT_EQ(result.GetPopup(), nullptr);
  EXPECT_EQ(OwnedItems(), 0);
}

TEST_F(LevelResultTest, LevelThreeOffersARewardAfterTwoSecondsAndCloseWaitsUntilItIsTaken) {
  KL3LevelResultUI& result = End(3, 1500, true);
  gameflow::UIPopup* popup = result.GetPopup();
  ASSERT_TRUE(result.IsShown());
  EXPECT_TRUE(result.IsRewardPending());
  // At most 1.55 s with rounding, still short of the two seconds; the 0.7 s further down brings
  // the total to at least 2.2 s.
  Frames(1.5f);
  EXPECT_EQ(result.GetRewardScreen(), nullptr);
  ASSERT_TRUE(Press(popup, "closebutton"));
  EXPECT_EQ(TransitionTarget(), "") << "refused while the reward is pending";
  EXPECT_EQ(result.GetPopup(), popup);

  Frames(0.7f);
  ASSERT_NE(result.GetRewardScreen(), nullptr);
  // The pending flag drops as soon as the prompt appears. From then on it is the open prompt that
  // holds back the close, so both conditions are tested.
  EXPECT_FALSE(result.IsRewardPending());
  gameflow::UIPopup* prompt = result.GetRewardScreen()->GetPopup();
  ASSERT_NE(prompt, nullptr);
  kl3test::SettlePopups();
  const KL3IapInfo* offer = result.GetRewardScreen()->GetPendingReward();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->m_HasReward);
  // The text key is built from the offer's id, so an id of 7 would look up "receive_powerup_7".
  // The check for a non-empty text below keeps two missing texts from passing as equal.
  EXPECT_EQ(prompt->GetWidget("receive_powerup_txt")->GetText(),
            Text(("receive_powerup_" + std::to_string(offer->m_ID)).c_str()));
  EXPECT_FALSE(prompt->GetWidget("receive_powerup_txt")->GetText().empty());
  ASSERT_TRUE(Press(popup, "closebutton"));
  EXPECT_EQ(TransitionTarget(), "") << "refused while the prompt is open";

  ASSERT_TRUE(Press(prompt, "ok_btn"));
  EXPECT_TRUE(KL3PowerupUI::IsPopupClosed());
  EXPECT_EQ(OwnedItems(), 1);
  kl3test::SettlePopups();
  // The pointer taken before the press is used, to see that the prompt has really gone from view
  // once its animation is over.
  EXPECT_FALSE(prompt->m_Root->IsVisible());
  ASSERT_TRUE(Press(popup, "closebutton"));
  EXPECT_EQ(TransitionTarget(), "map");
  EXPECT_EQ(result.GetRewardScreen(), nullptr);
  EXPECT_EQ(OwnedItems(), 1) << "granted once";
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
}

TEST_F(LevelResultTest, RetryWhileThePromptIsOpenGrantsTheRewardBeforeTheLevelRestarts) {
  KL3LevelResultUI& result = End(3, 1500, true);
  Frames(2.2f);
  ASSERT_NE(result.GetRewardScreen(), nullptr);
  // Retry is not refused like close: it takes the reward on the player's behalf and drops the
  // prompt.
  ASSERT_TRUE(Press(result.GetPopup(), "retrybutton"));
  EXPECT_EQ(OwnedItems(), 1);
  EXPECT_EQ(result.GetRewardScreen(), nullptr);
  EXPECT_EQ(m_Game->GetPendingLevel(), 3) << "loaded on the game state's next frame";
  // A retry stays inside the game state, so no state transition is requested.
  EXPECT_EQ(TransitionTarget(), "");
}

TEST_F(LevelResultTest, ClosingThePromptWhileItDropsInGrantsTheRewardButLeavesItOpenForTheNextClose) {
  // SetUp does not load the popup animations. This test needs them, because they keep the prompt
  // busy while it drops in.
  ASSERT_TRUE(gameflow::UIPopupAnimations::Instance().LoadFile("infos/popup_anim.lua"));
  KL3PowerupUI prompt;
  prompt.Show(KL3Utils::FindRewardIapByLogicName("BombTokens"));
  Popups().Tick(0.05f);
  ASSERT_TRUE(KL3Utils::IsPopupBusy(prompt.GetPopup()));
  // This first close falls into the animation: the item is granted at once but the popup stays.
  // The second close, after settling, hides it and must not grant again.
  prompt.Close();
  EXPECT_EQ(Current().GetBombBundles(), 1);
  ASSERT_NE(prompt.GetPopup(), nullptr);
  kl3test::SettlePopups();
  EXPECT_TRUE(prompt.GetPopup()->m_Root->IsVisible()) << "still open";
  gameflow::UIPopup* popup = prompt.GetPopup();
  prompt.Close();
  EXPECT_EQ(Current().GetBombBundles(), 1) << "granted once";
  kl3test::SettlePopups();
  EXPECT_FALSE(popup->m_Root->IsVisible());
}

TEST_F(LevelResultTest, WithEveryUnlockAboveTheLevelTheDelayRunsOutWithoutAReward) {
  // Raises all four unlock levels to 4, above the level 3 played below, so no kind of item can be
  // offered.
  for (KL3GameConstant KL3GameConstants::*unlock :
       {&KL3GameConstants::UNLOCK_WILD_TOKEN, &KL3GameConstants::UNLOCK_BOMB_TOKEN,
        &KL3GameConstants::UNLOCK_SLASH_TOKEN, &KL3GameConstants::UNLOCK_SPELL_CHARGE})
    (m_Clock.m_Constants.*unlock).SetFloat(4.0f);
  KL3LevelResultUI& result = End(3, 1500, true);
  // Pending is set when the screen opens, before it is known whether anything can be offered; the
  // search comes up empty only when the delay ends.
  ASSERT_TRUE(result.IsRewardPending());
  Frames(2.2f);
  // The flag must clear even without an offer, or close would be refused for good.
  EXPECT_FALSE(result.IsRewardPending());
  EXPECT_EQ(result.GetRewardScreen(), nullptr);
  ASSERT_TRUE(Press(result.GetPopup(), "closebutton"));
  EXPECT_EQ(TransitionTarget(), "map");
}

TEST_F(LevelResultTest, AnExpertLevelContinuesToTheMenuAtOnceAndWithoutABoardTheTextsStayEmpty) {
  // An expert id with neither record nor board file: the game state keeps its id without a board.
  m_Game->SetLevel(-9);
  ASSERT_EQ(m_Game->GetWell(), nullptr);
  // Made by the test itself, since without a board there is no display to own one; End and Frames
  // cannot be used here for the same reason.
  KL3LevelResultUI result;
  result.Show(true);
  kl3test::SettlePopups();
  ASSERT_TRUE(result.IsShown());
  EXPECT_EQ(result.GetLevelID(), -9);
  EXPECT_EQ(result.GetPopup()->GetWidget("levelcount")->GetText(), "");
  EXPECT_EQ(result.GetPopup()->GetWidget("ScoreEarned")->GetText(), "Score: 0");
  for (const char* star : {"star_1", "star_2", "star_3"}) EXPECT_FALSE(Visible(result.GetPopup(), star)) << star;
  ASSERT_TRUE(Press(result.GetPopup(), "next"));
  EXPECT_EQ(TransitionTarget(), "menu");
  EXPECT_EQ(KL3MainMenuState::GetReturnLevel(), -9);
}

TEST_F(LevelResultTest, StarsAndTheHerosPoseFollowTheScoreAndTheHero) {
  // Level 3's stars come at 1200, 2000 and 3000.
  const struct {
    // 3000 lies exactly on the third threshold and counts as reached. 2100 passes 1200 and 2000
    // but not 3000, giving two stars, and 500 passes none.
    int32_t score, gender, stars;
    const char* scoreText;
  } cases[] = {{500, 0, 0, "Score: 500"},
               {3000, 1, 3, "Score: 3,000"},
               {2100, 0, 2, "Score: 2,100"},
               {1300, 1, 1, "Score: 1,300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // Set before End, because the hero's pose is chosen when the screen is shown.
    Current().SetPlayerGender(c.gender);
    KL3LevelResultUI& result = End(3, c.score, true);
    gameflow::UIPopup* popup = result.GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Visible(popup, "jorr"), c.gender == 0);
    EXPECT_EQ(Visible(popup, "vix"), c.gender != 0);
    // With 2 stars, star_1 and star_2 show, star_3 is hidden and all three places stay visible.
    // Only the pose numbered 2 shows, and with 0 stars no numbered pose does.
    for (int32_t k = 1; k <= 3; ++k) {
      const std::string n = std::to_string(k);
      EXPECT_EQ(Visible(popup, "star_" + n), k <= c.stars) << k;
      EXPECT_TRUE(Visible(popup, "star_place_" + n)) << k;
      EXPECT_EQ(Visible(popup, "jorr_" + n + "star"), c.gender == 0 && k == c.stars) << k;
      EXPECT_EQ(Visible(popup, "vix_" + n + "star"), c.gender != 0 && k == c.stars) << k;
    }
    EXPECT_EQ(popup->GetWidget("levelcount")->GetText(), "Owl Hollow");
    EXPECT_EQ(popup->GetWidget("ScoreEarned")->GetText(), c.scoreText);
    EXPECT_TRUE(m_Manager.IsCurrentMusic("theme_level_win"));
    result.Close();
  }
}

TEST_F(LevelResultTest, ALostLevelRemindsOfItsGoalAndPlaysTheLoseTune) {
  KL3LevelInfo* info = KL3LevelData::Instance().FindByID(3);
  ASSERT_NE(info, nullptr);
  ASSERT_FALSE(Text("GOAL_SCORE").empty());
  const struct {
    const char* goal;
    const char* shown;
  } cases[] = {{"GOAL_SCORE", "GOAL_SCORE"}, {"NO_SUCH_GOAL", "Objective"}, {"", "Objective"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal);
    // Edits the loaded record itself, so it has to come before End, which loads the level and
    // shows the goal.
    info->m_GoalTxt = c.goal;
    KL3LevelResultUI& result = End(3, 1234, false);
    gameflow::UIPopup* popup = result.GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_Name, KL3LevelResultUI::kFailPopup);
    EXPECT_EQ(popup->GetWidget("MissionRecap")->GetText(), Text(c.shown));
    EXPECT_EQ(popup->GetWidget("ScoreEarned")->GetText(), "Score: 1,234");
    EXPECT_EQ(popup->GetWidget("next"), nullptr);
    // Level 3 would offer a reward after a win; a defeat does not.
    EXPECT_FALSE(result.IsRewardPending());
    EXPECT_TRUE(m_Manager.IsCurrentMusic("theme_level_lose"));
    result.Close();
  }
  // Retry restarts the lost level; the busy test does not apply to it.
  KL3LevelResultUI& result = End(3, 10, false);
  ASSERT_TRUE(Press(result.GetPopup(), "retrybutton"));
  EXPECT_EQ(m_Game->GetPendingLevel(), 3);
}

// A level played as a friend challenge: a second after the result screen
// has settled (not at once), the challenge's result shows once, lost after a
// defeat or at no more than the score to beat; a level that is no challenge
// shows none.
TEST_F(LevelResultTest, AChallengeGamesResultShowsASecondAfterTheResultScreenSettles) {
  const struct {
    bool won;
    int32_t score;
    const char* popup;  // null: no challenge
  } cases[] = {{true, 4001, "challenge_win"}, {true, 4000, "challenge_lose"}, {false, 9000, "challenge_lose"},
               {true, 9000, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + (c.won ? " won" : " lost"));
    KL3ChallengeRecord challenge;
    challenge.m_Kind = KL3WellUIFX::kChallengePlayed;
    challenge.m_Invoker = 102;
    // Level 2 lies below the first level with rewards, so no reward prompt mixes with the
    // challenge's result.
    challenge.m_LevelID = 2;
    challenge.m_ScoreToBeat = 4000;
    KL3LevelResultUI& result = End(2, c.score, c.won, c.popup ? &challenge : nullptr);
    ASSERT_TRUE(result.IsShown());
    // The screen object exists without a challenge too; only its popup tells whether a result was
    // shown.
    KL3ChallengeResultUI* screen = m_Display->GetChallengeResultUI();
    ASSERT_NE(screen, nullptr);
    Frames(0.9f);
    EXPECT_EQ(screen->GetPopup(), nullptr) << "before the second is over";
    EXPECT_FALSE(m_Display->IsFriendResultDone());
    Frames(0.2f);
    // The flag marks that the one check was made, so it is also set when there was no challenge to
    // show.
    EXPECT_TRUE(m_Display->IsFriendResultDone());
    if (!c.popup) {
      EXPECT_EQ(screen->GetPopup(), nullptr);
      EXPECT_EQ(m_Display->GetChallengeRecord().m_Kind, KL3WellUIFX::kNoChallenge);
      result.Close();
      kl3test::SettlePopups();
      continue;
    }
    gameflow::UIPopup* popup = screen->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_Name, c.popup);
    // The score just played ends up in the opponent field, while the score to beat and the invoker
    // pass through unchanged.
    EXPECT_EQ(screen->GetRecord().m_OpponentScore, c.score);
    EXPECT_EQ(screen->GetRecord().m_ScoreToBeat, 4000);
    EXPECT_EQ(screen->GetRecord().m_Invoker, 102);
    const int32_t reward = screen->GetRecord().m_Reward;
    EXPECT_TRUE(reward == eIapLogic::RowTokens || reward == eIapLogic::BombTokens) << reward;
    kl3test::SettlePopups();
    ASSERT_TRUE(Press(popup, "okbutton"));
    kl3test::SettlePopups();
    // Waits well beyond the one-second delay, so a result that opened a second time would be seen.
    Frames(2.0f);
    EXPECT_FALSE(KL3Utils::IsPopupShown(popup, false)) << "shown once";
    result.Close();
    kl3test::SettlePopups();
  }
}

// The challenger's score stands beside the player's only while a challenge
// is played with turns left.
TEST_F(LevelResultTest, TheFriendsScoreShowsWhileAChallengeIsPlayedWithTurnsLeft) {
  for (const bool challenged : {true, false}) {
    SCOPED_TRACE(challenged ? "a challenge" : "no challenge");
    // Loads the level without End, because the display has to be watched while the level is still
    // running.
    m_Game->SetLevel(2);
    m_Game->LoadLevel();
    KL3Well* board = m_Game->GetWell();
    ASSERT_NE(board, nullptr);
    m_Display = KL3Utils::GetWellUIFX();
    ASSERT_NE(m_Display, nullptr);
    ui::UIWidget* friendScore = m_Display->GetRoot()->FindChild("FriendScore");
    ui::UIWidget* friendText = m_Display->GetRoot()->FindChild("FriendScoreText");
    ASSERT_NE(friendScore, nullptr);
    ASSERT_NE(friendText, nullptr);
    if (challenged) {
      KL3ChallengeRecord challenge;
      challenge.m_Kind = KL3WellUIFX::kChallengePlayed;
      challenge.m_ScoreToBeat = 4321;
      m_Display->SetChallengeRecord(challenge);
    }
    // The record is set by now, yet the score stays hidden: a challenge alone is not enough while
    // the board is not in play.
    m_Display->Tick(0.05f);
    EXPECT_FALSE(friendScore->IsVisible()) << "the board is not in play yet";
    board->SetGameState(eWellState::Play);
    ASSERT_EQ(board->GetGameState(), eWellState::Play);
    m_Display->SetTurnsLeft(8, 10, false);
    m_Display->Tick(0.05f);
    EXPECT_EQ(friendScore->IsVisible(), challenged);
    if (challenged) {
      // Written without a thousands separator, unlike the score on the result screen.
      EXPECT_EQ(friendText->GetText(), "4321");
    }
    m_Display->SetTurnsLeft(0, 10, false);
    m_Display->Tick(0.05f);
    EXPECT_FALSE(friendScore->IsVisible()) << "no turns left";
  }
}

}  // namespace
