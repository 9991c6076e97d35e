#pragma once
// The utilities the social screens share (social/utils_social.cpp): counts
// and tests over the current profile's friends, the challenge messages and
// one level's friend ranking.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FriendData;

namespace KL3Utils {

// The social screens' view of the current profile's friends; none keeps state.
int32_t CountAppUserFriends();
bool CanSendLives();
bool CanRequestLives();
bool IsOnline();
bool HasLivesToClaim();
// The player's friend code; 0 unless a logged-in session, the social flag and
// the player's own record all exist.
int64_t GetMyFriendCode();
const std::string& GetMyServiceUserId();
// "userimg_female" or "userimg_male" by the profile's gender.
const std::string& GetPlayerAvatarKey();
// Whether the record stands for a known user: the player's own, or a friend with a game user id.
bool HasUserRecord(const FriendData* person);
// Whether a picture name a server supplied may be used: a plain relative
// image name, at most inside the image folder ("images/").
bool IsPlainImageName(const std::string& name);
// The person's own picture when it is a plain image name, else "userimg".
const std::string& GetFriendPicture(const FriendData* person);
// The store-offer Logic of an invite reward id; 0 for an unknown id.
int32_t GetInviteRewardLogic(int32_t rewardId);
// The highest region id offered: with a download manager only the regions
// whose pack the server lists count.
int32_t GetMaxOfferedRegionId();

}  // namespace KL3Utils

// One friend challenge: kind 1 won, 2 lost.
struct KL3ChallengeRecord {
  int32_t m_Kind = 0;
  int64_t m_Invoker = 0;
  int32_t m_LevelID = 0;
  int32_t m_ScoreToBeat = 0;
  int32_t m_OpponentScore = 0;
  int32_t m_Reward = 0;
};

// One level's ranking of the player and the friends, best score first; the
// friend records are borrowed from the profile.
struct KL3LevelLeaderboard {
  int32_t m_MyIndex = -1;
  int32_t m_LevelID = 0;
  std::vector<std::pair<FriendData*, int32_t>> m_Entries;
};

namespace KL3Utils {
int32_t FindFriendIndex(const KL3LevelLeaderboard& board, int64_t userId);
bool CompareScoreDescending(const std::pair<FriendData*, int32_t>& a, const std::pair<FriendData*, int32_t>& b);
// Empty (-1, level id, no entries) unless a logged-in server, friends and a
// passed record of the player's exist.
KL3LevelLeaderboard GetLevelLeaderboard(int32_t levelID);
// RowTokens or BombTokens with equal chance.
int32_t RollChallengeReward();
std::string FormatChallengePayload(const KL3ChallengeRecord& record, const char* messageType);
// Each appends a message to the profile; nothing without a server or the player's own user.
void AddChallengeSentMessage(int32_t levelID, const FriendData* challenged, int32_t scoreToBeat);
void AddChallengeWonMessage(const KL3ChallengeRecord& record);
void AddChallengeLostMessage(const KL3ChallengeRecord& record);
}  // namespace KL3Utils
