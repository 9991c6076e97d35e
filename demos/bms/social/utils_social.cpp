// The utilities the social screens share: counts and tests over the current
// profile's friends, the challenge messages and one level's friend ranking.

#include "demos/bms/social/utils_social.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/server.h"
#include "engine/num/random.h"

namespace KL3Utils {

namespace {

// A message to the profile; nothing without a server or the player's own user.
void AddChallengeMessage(int32_t type, const char* text, const std::string& userId, const std::string& payload) {
  KL3Save* save = KL3Save::GetCurrent();
  if (GetServer() == nullptr || save == nullptr) return;
  const FriendData* me = save->GetMyFriendData();
  // A user id of 0 counts as having no user, so the message is dropped here before anything is
  // allocated.
  if (me == nullptr || me->GetUserId() == 0) return;
  auto* message = new MessageData();
  message->Type = type;
  message->UserID = userId;
  message->Message = text;
  message->Payload = payload;
  save->AddMessage(message);
}

// Calls snprintf twice: the first call only measures, the second writes. The buffer is one byte
// longer than the text because snprintf also writes a terminator, and the last resize cuts that
// off. "%d" with 42 measures 2, writes into 3 bytes and returns "42". An encoding error and an
// empty result both give an empty string. The values must match the conversions in type, so pass
// no std::string.
std::string Format(const char* format, auto... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  if (length <= 0) return {};
  std::string out(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, values...);
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace

int32_t CountAppUserFriends() {
  const KL3Save* save = KL3Save::GetCurrent();
  if (save == nullptr) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) {
    if (save->GetFriend(i)->IsAppUser()) ++count;
  }
  return count;
}

// Stops at the first friend who uses the app and has not yet been sent a life. Without a profile
// or its Facebook permission the answer is false, whatever the friends are.
bool CanSendLives() {
  const KL3Save* save = KL3Save::GetCurrent();
  if (save == nullptr || !save->GetAllowFacebook()) return false;
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) {
    const FriendData* f = save->GetFriend(i);
    if (f->IsAppUser() && !save->WasLifeSentTo(f->GetUserId())) return true;
  }
  return false;
}

bool CanRequestLives() {
  const KL3Save* save = KL3Save::GetCurrent();
  if (save == nullptr || !save->GetAllowFacebook()) return false;
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) {
    const FriendData* f = save->GetFriend(i);
    // Two things rule a friend out: a life already received from them, or a request already sent.
    // The answer turns false once each app-using friend falls under one of them.
    if (f->IsAppUser() && !save->WasLifeReceivedFrom(f->GetUserId()) && !save->HasSentLifeRequest(f->GetUserId())) {
      return true;
    }
  }
  return false;
}

// The game has no connection of its own; a test host may say otherwise.
bool IsOnline() { return GetHost() != nullptr && GetHost()->IsOnline(); }
bool HasLivesToClaim() { return false; }

// A non-zero code from the host wins before the server and profile are looked at. A host that
// answers 0 falls through to the normal checks, where 0 again means there is no code to show.
int64_t GetMyFriendCode() {
  // A host may stand for a logged-in session (the screens' tests do).
  if (KL3UtilsHost* host = GetHost())
    if (const int64_t code = host->GetMyFriendCode()) return code;
  KL3Server* server = GetServer();
  const KL3Save* save = KL3Save::GetCurrent();
  if (server == nullptr || save == nullptr) return 0;
  // The session of the login reply, which the game's own answer hides.
  if (!server->web::SocialServer::IsLoggedIn() || server->GetLoginProtocol() < 0) return 0;
  if (!save->IsSocialEnabled() || save->GetMyFriendData() == nullptr) return 0;
  return save->GetMyFriendData()->GetFriendCode();
}

const std::string& GetMyServiceUserId() {
  const KL3Save* save = KL3Save::GetCurrent();
  const FriendData* me = save ? save->GetMyFriendData() : nullptr;
  // A missing record and an empty id look the same to the caller: both give the shared empty
  // string.
  if (me == nullptr || me->GetServiceUserId().empty()) return GetEmptyString();
  return me->GetServiceUserId();
}

const std::string& GetPlayerAvatarKey() {
  static const std::string s_Female = "userimg_female";
  static const std::string s_Male = "userimg_male";
  const KL3Save* save = KL3Save::GetCurrent();
  // With no profile, or a gender of 0, the male key is returned; any other value gives the female
  // one. Both strings are static, so the reference stays valid after the profile changes.
  return save != nullptr && save->PlayerGender != 0 ? s_Female : s_Male;
}

bool HasUserRecord(const FriendData* person) {
  if (person == nullptr) return false;
  const KL3Save* save = KL3Save::GetCurrent();
  // The player's own record is recognised by its address, so it counts even while its user id is
  // still 0. A copy of that record with id 0 would not.
  return person->GetUserId() != 0 || (save != nullptr && person == save->GetMyFriendData());
}

// Accepts a bare name or one directly under the image folder. "cat" and "images/cat" pass;
// "images/" fails because nothing is left after the folder, "images/a/b" because of the second
// slash, and "a:b" because of the colon.
bool IsPlainImageName(const std::string& name) {
  static const std::string s_Folder = "images/";
  if (name.empty() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
  // A search from the end limited to position 0 can match only at the very start, so this is a
  // prefix test. "myimages/cat" keeps its slash and is refused below.
  const std::string rest = name.rfind(s_Folder, 0) == 0 ? name.substr(s_Folder.size()) : name;
  return !rest.empty() && rest.find('/') == std::string::npos && rest.find(':') == std::string::npos;
}

const std::string& GetFriendPicture(const FriendData* person) {
  static const std::string s_Default = "userimg";
  return person != nullptr && IsPlainImageName(person->GetAvatarImage()) ? person->GetAvatarImage() : s_Default;
}

int32_t GetInviteRewardLogic(int32_t rewardId) {
  // Reward ids have a numbering of their own, so they are mapped one by one and not cast. Ids 2 to
  // 5, for example, have no case and give None.
  switch (rewardId) {
    case 6:
      return eIapLogic::RowTokens;
    case 7:
      return eIapLogic::BombTokens;
    case 8:
      return eIapLogic::WildTokens;
    case 9:
      return eIapLogic::SpellCharge;
    case 1:
      return eIapLogic::AddLives;
    default:
      return eIapLogic::None;
  }
}

// Gives the position of the first entry with this user id, the player's own included, or -1. The
// position holds only until the entries are sorted or changed.
int32_t FindFriendIndex(const KL3LevelLeaderboard& board, int64_t userId) {
  for (size_t i = 0; i < board.m_Entries.size(); ++i) {
    const FriendData* f = board.m_Entries[i].first;
    if (f != nullptr && f->GetUserId() == userId) return static_cast<int32_t>(i);
  }
  return -1;
}

bool CompareScoreDescending(const std::pair<FriendData*, int32_t>& a, const std::pair<FriendData*, int32_t>& b) {
  // The comparison must stay strict. With >= two equal scores would each come before the other,
  // which breaks the ordering the standard sort requires.
  return a.second > b.second;
}

KL3LevelLeaderboard GetLevelLeaderboard(int32_t levelID) {
  KL3LevelLeaderboard board;
  board.m_LevelID = levelID;
  KL3Server* server = GetServer();
  KL3Save* save = KL3Save::GetCurrent();
  if (server == nullptr || !server->IsLoggedIn() || save == nullptr || save->GetFriendCount() == 0) return board;
  FriendData* me = save->GetMyFriendData();
  const LevelData* mine = me ? me->GetLevelData(levelID) : nullptr;
  // The player needs a record beyond the Played state; otherwise no ranking is built, even if
  // friends have scores.
  if (mine == nullptr || mine->GetState() <= eLevelState::Played) return board;
  board.m_Entries.reserve(static_cast<size_t>(save->GetFriendCount()) + 1);
  // The player goes in first, and the stable sort keeps that order among equal scores. With 500
  // for the player and friends at 500 and 700, the result is 700, the player, then the other 500,
  // and m_MyIndex becomes 1.
  board.m_Entries.emplace_back(me, mine->GetHighscore());
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) {
    FriendData* f = save->GetFriend(i);
    f->SetAutoFetch(false);
    const LevelData* level = f->GetLevelData(levelID);
    // Switched back on before the level is judged, so each friend record leaves the loop with auto
    // fetch on.
    f->SetAutoFetch(true);
    if (level != nullptr && level->GetState() > eLevelState::Played) board.m_Entries.emplace_back(f, level->GetHighscore());
  }
  std::stable_sort(board.m_Entries.begin(), board.m_Entries.end(), CompareScoreDescending);
  // Sorting moves the entries, so the player's place is looked up afterwards, by record address.
  for (size_t i = 0; i < board.m_Entries.size(); ++i) {
    if (board.m_Entries[i].first == me) {
      board.m_MyIndex = static_cast<int32_t>(i);
      break;
    }
  }
  return board;
}

int32_t RollChallengeReward() {
  return num::Random::Instance().RangeInt(0, 1) == 0 ? eIapLogic::RowTokens : eIapLogic::BombTokens;
}

// Numbers are written as quoted strings: level 12 becomes "level_id":"12". The message type is
// inserted as it stands, so it must hold no quotes or backslashes.
std::string FormatChallengePayload(const KL3ChallengeRecord& record, const char* messageType) {
  return Format(
      "{\"message_type\":\"%s\",\"level_id\":\"%d\",\"score_to_beat\":\"%d\",\"challenge_invoker\":\"%" PRId64
      "\",\"opponent_score\":\"%d\",\"reward\":\"%d\"}",
      messageType ? messageType : "", record.m_LevelID, record.m_ScoreToBeat, record.m_Invoker, record.m_OpponentScore,
      record.m_Reward);
}

void AddChallengeSentMessage(int32_t levelID, const FriendData* challenged, int32_t scoreToBeat) {
  const KL3Save* save = KL3Save::GetCurrent();
  // The player's record is tested here as well, because the payload below reads its user id before
  // AddChallengeMessage makes its own check.
  if (challenged == nullptr || save == nullptr || save->GetMyFriendData() == nullptr) return;
  // This message is filed under the friend's service user id, while the won and lost messages use
  // the invoker's numeric id as text.
  AddChallengeMessage(9, "challenge_sent_txt", challenged->GetServiceUserId(),
                      Format("{\"message_type\":\"challenge_invoke\",\"level_id\":\"%d\",\"score_to_beat\":\"%d\","
                             "\"challenge_invoker\":\"%" PRId64 "\"}",
                             levelID, scoreToBeat, save->GetMyFriendData()->GetUserId()));
}

void AddChallengeWonMessage(const KL3ChallengeRecord& record) {
  AddChallengeMessage(7, "challenge_won_txt", Format("%" PRId64, record.m_Invoker),
                      FormatChallengePayload(record, "challenge_won"));
}

void AddChallengeLostMessage(const KL3ChallengeRecord& record) {
  AddChallengeMessage(8, "challenge_lost_txt", Format("%" PRId64, record.m_Invoker),
                      FormatChallengePayload(record, "challenge_lost"));
}

int32_t GetMaxOfferedRegionId() {
  // With a download manager only the regions whose pack the server lists count.
  const KL3DownloadManager* downloads = KL3Utils::GetDownloadManager();
  // Stays 0 when no region counts.
  int32_t highest = 0;
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    const KL3MapRegionInfo* region = regions.At(i);
    uint32_t size = 0;
    // Only the yes or no of the lookup matters; the size is fetched because the call needs
    // somewhere to put it.
    if (downloads && !downloads->GetServerPakSize(region->m_RequiredContentPak, size)) continue;
    highest = std::max(highest, region->m_RegionID);
  }
  return highest;
}

}  // namespace KL3Utils
