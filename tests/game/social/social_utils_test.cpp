// The social utilities over the fixture's friends: invite reward logic, the
// lives tests, the level ranking offline and with a logged-in server double,
// and the challenge messages the profile records.
#include <gtest/gtest.h>

#include <set>

#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/utils_social.h"
#include "engine/num/random.h"
#include "tests/game/social/friends_fixture.h"

namespace {

using kl3test::FriendsTest;

// Helpers that read and change the current profile, which the utilities under test read as well.
class SocialUtilsTest : public FriendsTest {
 protected:
  // The newest message, or nullptr if there is none. The profile keeps ownership, so fetch the
  // pointer again after adding a message.
  const MessageData* LastMessage() { return Current().Messages.empty() ? nullptr : Current().Messages.back().get(); }
  // Creates the level's record if the profile has none, then sets both state and score, since the
  // ranking needs a passed level and orders by score.
  void PassLevel1(int32_t state, int32_t highscore) {
    LevelData* level = Current().GetOrCreateLevelData(1);
    Current().SetLevelState(level, state);
    level->Highscore = highscore;
  }
};

TEST_F(SocialUtilsTest, InviteRewardLogicByRewardId) {
  // Ids 6 to 9 and 1 have a reward. The neighbours 5 and 10, zero and a negative id all give 0.
  const struct {
    int32_t id, logic;
  } cases[] = {{6, eIapLogic::RowTokens}, {7, eIapLogic::BombTokens},  {8, eIapLogic::WildTokens},
               {9, eIapLogic::SpellCharge}, {1, eIapLogic::AddLives}, {5, 0}, {0, 0}, {-3, 0}, {10, 0}};
  for (const auto& c : cases) EXPECT_EQ(KL3Utils::GetInviteRewardLogic(c.id), c.logic) << c.id;
}

TEST_F(SocialUtilsTest, LivesNeedTheSocialNetworkAllowedAndAFriendWhoPlays) {
  ASSERT_TRUE(kl3test::LoadFriends(Current()));
  // The count ignores whether the network is allowed; the two lives tests below do not.
  EXPECT_EQ(KL3Utils::CountAppUserFriends(), 5);
  EXPECT_FALSE(Current().GetAllowFacebook());
  EXPECT_FALSE(KL3Utils::CanSendLives());
  EXPECT_FALSE(KL3Utils::CanRequestLives());
  // Allowing it clears the list; the friends come back from the server.
  Current().SetAllowFacebook(true, 0);
  EXPECT_FALSE(KL3Utils::CanSendLives()) << "no friends";
  ASSERT_TRUE(kl3test::LoadFriends(Current()));
  EXPECT_TRUE(KL3Utils::CanSendLives());
  EXPECT_TRUE(KL3Utils::CanRequestLives());
  // Only friends who do not play the game: nobody to send to.
  Current().m_Friends.erase(Current().m_Friends.begin(), Current().m_Friends.end() - 1);
  ASSERT_FALSE(Current().GetFriend(0)->IsAppUser());
  EXPECT_FALSE(KL3Utils::CanSendLives());
  EXPECT_FALSE(KL3Utils::IsOnline());
  EXPECT_FALSE(KL3Utils::HasLivesToClaim());
}

TEST_F(SocialUtilsTest, TheRankingIsEmptyOfflineAndRanksFriendsWhoPassedWhenLoggedIn) {
  ASSERT_TRUE(kl3test::LoadFriends(Current()));
  FriendData& me = kl3test::MakeMe(Current());
  PassLevel1(eLevelState::TwoStars, 5000);
  // No server, a logged-out one: (-1, level, nothing).
  for (const bool server : {false, true}) {
    // The first pass has no server, the second a logged-out one. The second leaves its server in
    // place, so the login after the loop is the only thing that changes.
    UseServer(server);
    m_Server->m_LoggedIn = false;
    const KL3LevelLeaderboard board = KL3Utils::GetLevelLeaderboard(1);
    EXPECT_EQ(board.m_MyIndex, -1);
    EXPECT_EQ(board.m_LevelID, 1);
    EXPECT_TRUE(board.m_Entries.empty());
    // Searching an empty board gives -1 rather than failing.
    EXPECT_EQ(KL3Utils::FindFriendIndex(board, 101), -1);
  }
  m_Server->m_LoggedIn = true;
  const KL3LevelLeaderboard board = KL3Utils::GetLevelLeaderboard(1);
  // Cora played without passing, Eli never played: Ada 9000, Dov 6000, me 5000, Bram 4000; Fay does not play but passed.
  ASSERT_EQ(board.m_Entries.size(), 5u);
  EXPECT_EQ(board.m_Entries[0].first->GetUserId(), 106);
  EXPECT_EQ(board.m_Entries[1].first->GetUserId(), 101);
  EXPECT_EQ(board.m_Entries[2].first->GetUserId(), 104);
  // The player's entry points to the profile's own record, not to a copy.
  EXPECT_EQ(board.m_Entries[3].first, &me);
  EXPECT_EQ(board.m_Entries[3].second, 5000);
  EXPECT_EQ(board.m_Entries[4].first->GetUserId(), 102);
  // Indices count from 0, so 3 is fourth place.
  EXPECT_EQ(board.m_MyIndex, 3);
  EXPECT_EQ(KL3Utils::FindFriendIndex(board, 104), 2);
  // Cora is a friend but not on the board, so she is not found.
  EXPECT_EQ(KL3Utils::FindFriendIndex(board, 103), -1);
  // Read without a server fetch, which is switched back on.
  EXPECT_TRUE(Friend(101)->m_AutoFetch);
  // The player's own level not passed: empty again.
  EXPECT_TRUE(KL3Utils::GetLevelLeaderboard(2).m_Entries.empty());
}

TEST_F(SocialUtilsTest, ChallengeMessagesNeedAServerAndThePlayersUser) {
  KL3ChallengeRecord record;
  record.m_Kind = 2;
  record.m_Invoker = 0;
  record.m_LevelID = 12;
  record.m_ScoreToBeat = 3400;
  record.m_OpponentScore = 2100;
  record.m_Reward = 5;
  // The same call is repeated while one condition after another is met: a server, an own record, a
  // user id other than 0. Only the last attempt may add a message.
  KL3Utils::AddChallengeLostMessage(record);
  EXPECT_TRUE(Current().Messages.empty()) << "no server";
  UseServer(true);
  KL3Utils::AddChallengeLostMessage(record);
  EXPECT_TRUE(Current().Messages.empty()) << "no own record";
  kl3test::MakeMe(Current(), 0);
  KL3Utils::AddChallengeLostMessage(record);
  EXPECT_TRUE(Current().Messages.empty()) << "own record without a user";

  // 2^53 + 1 again, because the id must appear digit for digit in the payload of the sent
  // challenge below.
  kl3test::MakeMe(Current(), 9007199254740993);
  KL3Utils::AddChallengeLostMessage(record);
  ASSERT_NE(LastMessage(), nullptr);
  // The types are 8 for lost, 7 for won and 9 for sent.
  EXPECT_EQ(LastMessage()->Type, 8);
  EXPECT_EQ(LastMessage()->UserID, "0");
  EXPECT_EQ(LastMessage()->Message, "challenge_lost_txt");
  // The whole text is compared, so the field order counts, and so does every number being written
  // as a string.
  EXPECT_EQ(LastMessage()->Payload,
            R"({"message_type":"challenge_lost","level_id":"12","score_to_beat":"3400","challenge_invoker":"0",)"
            R"("opponent_score":"2100","reward":"5"})");

  // Only the invoker changes. In lost and won messages it becomes the message's UserID, here "101"
  // instead of "0".
  record.m_Invoker = 101;
  KL3Utils::AddChallengeWonMessage(record);
  EXPECT_EQ(LastMessage()->Type, 7);
  EXPECT_EQ(LastMessage()->UserID, "101");
  EXPECT_EQ(LastMessage()->Message, "challenge_won_txt");
  EXPECT_NE(LastMessage()->Payload.find(R"("message_type":"challenge_won")"), std::string::npos);

  ASSERT_TRUE(kl3test::LoadFriends(Current()));
  KL3Utils::AddChallengeSentMessage(12, Friend(102), 5600);
  EXPECT_EQ(LastMessage()->Type, 9);
  // A sent challenge is addressed by the friend's service id, not the numeric 102; the player's
  // own id goes into the payload as the invoker.
  EXPECT_EQ(LastMessage()->UserID, "svc-102");
  EXPECT_EQ(LastMessage()->Message, "challenge_sent_txt");
  EXPECT_EQ(LastMessage()->Payload,
            R"({"message_type":"challenge_invoke","level_id":"12","score_to_beat":"5600",)"
            R"("challenge_invoker":"9007199254740993"})");
  // One each for lost, won and sent: the three refused calls left nothing behind.
  EXPECT_EQ(Current().Messages.size(), 3u);
}

TEST_F(SocialUtilsTest, ChallengeRewardsAreRowOrBombTokensAndThePlayersKeysFollowTheProfile) {
  // A fixed seed makes the 64 rolls repeatable. The set must hold both tokens and nothing else, so
  // a roll that always gave the same one would fail too.
  num::Random::Instance().Seed(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 64; ++i) seen.insert(KL3Utils::RollChallengeReward());
  EXPECT_EQ(seen, (std::set<int32_t>{eIapLogic::RowTokens, eIapLogic::BombTokens}));

  // Both 1 and 2 lead to the female picture; only 0 gives the male one.
  const struct {
    int32_t gender;
    const char* key;
  } cases[] = {{0, "userimg_male"}, {1, "userimg_female"}, {2, "userimg_female"}};
  for (const auto& c : cases) {
    Current().PlayerGender = c.gender;
    EXPECT_EQ(KL3Utils::GetPlayerAvatarKey(), c.key) << c.gender;
  }
  // Must run before MakeMe: without an own record the id is empty.
  EXPECT_EQ(KL3Utils::GetMyServiceUserId(), "");
  FriendData& me = kl3test::MakeMe(Current());
  // A real code is stored so that the 0 expected below comes from the refusal, not from an unset
  // field.
  me.m_FriendCode = 4242;
  EXPECT_EQ(KL3Utils::GetMyServiceUserId(), "svc-me");
  // The friend code needs a session the double never opens.
  UseServer(true);
  Current().SocialEnabled = true;
  EXPECT_EQ(KL3Utils::GetMyFriendCode(), 0);
}

}  // namespace
