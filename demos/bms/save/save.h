#pragma once
// One player profile's progress: lives and their recharge clock, tokens and
// spell charges, level and gate results, the quest, gift, advert and daily-game
// clocks with the daily card grid, settings, statistics, and the sets of what
// the player has seen or owns. The save store holds seven of these, one per
// profile slot, and writes each as a "UserData" Lua text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "engine/math/counter.h"
#include "engine/num/param_set.h"

namespace util {
class AbstractFile;
class MemoryReader;
}  // namespace util

class KL3GameRMS;
class KL3SyncServer;
struct KL3SpellInfo;

struct eLevelState {
  enum Val : int32_t {
    NeverPlayed = 0,
    Played = 1,  // played and not passed
    OneStar = 2,
    TwoStars = 3,
    ThreeStars = 4,
  };
};

// One level's result. Positive ids are map levels; gate quest levels have ids of 0 or less.
class LevelData {
 public:
  int32_t GetState() const { return State; }
  int32_t GetHighscore() const { return Highscore; }
  int32_t GetLevelId() const { return LevelID; }
  int32_t GetFailedAttempts() const { return FailedAttemptsC; }
  int32_t GetSuccessAttempts() const { return SuccessAttemptsC; }

  // A State never falls; every rise adds to the current profile's TotalStars.
  void SetState(int32_t state);
  void SetHighscore(int32_t score);
  // Each counts one more loss (or win) in the current profile when the count rises.
  void SetFailedAttempts(int32_t count);
  void SetSuccessAttempts(int32_t count);
  void MarkChanged();
  bool IsWorthSaving() const { return State != 0 || Highscore != 0 || FailedAttemptsC != 0 || SuccessAttemptsC != 0; }
  // The server's answer to the report of that stamp; a change since then keeps the record due.
  void OnSynced(bool success, int32_t stamp);

  int32_t State = eLevelState::NeverPlayed;
  int32_t Highscore = 0;
  int32_t LevelID = -1;
  int32_t FailedAttemptsC = 0;
  int32_t SuccessAttemptsC = 0;
  bool IsSyncronizedWithDB = true;
  // Raised by every change; the report in flight carries SentStamp (-1: none).
  int32_t SyncStamp = 0;
  int32_t SentStamp = -1;
};

// One gate's key and the friends who sent keys for it.
class GateData {
 public:
  static constexpr int32_t kFriendSlotCount = 3;

  int32_t GetGateId() const { return GateID; }
  bool HasKey() const { return m_HasKey; }
  void SetHasKey(bool on);
  // Empty outside 0..2.
  const std::string& GetFriendSlot(int32_t i) const;
  void SetFriendSlot(int32_t i, const std::string& name);
  static int32_t GetFriendSlotCount() { return kFriendSlotCount; }
  void MarkChanged();
  bool IsWorthSaving() const;
  void OnSynced(bool success, int32_t stamp);

  int32_t GateID = 2147483647;
  bool m_HasKey = false;
  std::array<std::string, kFriendSlotCount> m_FriendSlots;
  bool IsSyncronizedWithDB = true;
  int32_t SyncStamp = 0;
  int32_t SentStamp = -1;
};

// One friend, or the player, as the game knows them. Nothing fills the friend
// list while there is no server; the player's own entry answers from the save.
class FriendData {
 public:
  FriendData() = default;
  FriendData(const FriendData&) = delete;
  FriendData& operator=(const FriendData&) = delete;

  const std::string& GetUserName() const { return m_UserName; }
  const std::string& GetAvatarImage() const { return m_AvatarImage; }
  bool IsAppUser() const { return m_AppUser; }
  int64_t GetUserId() const { return m_UserId; }
  int64_t GetFriendCode() const { return m_FriendCode; }
  const std::string& GetServiceUserId() const { return m_ServiceUserId; }
  void SetIsMe(bool on) { m_IsMe = m_AppUser = on; }
  void SetAutoFetch(bool on) { m_AutoFetch = on; }
  int32_t GetProgressLevel() const;
  int32_t GetLastVisitedLevel() const;
  // A friend's result is then due a refresh; for the player, the player's record, made when absent.
  LevelData* GetLevelData(int32_t levelID);
  LevelData* FindLevelData(int32_t levelID);
  GateData* FindGateData(int32_t gateID);

  // Listens to the server's replies about friends (none: stops listening).
  // A reply about another friend changes nothing here; for the player's own
  // entry a result from the server never lowers the player's own.
  void Connect(KL3SyncServer* server);
  void OnLevelReply(bool success, FriendData* whose, int32_t level, int32_t highscore, eLevelState::Val state);
  void OnGateReply(bool success, FriendData* whose, int32_t gate, bool locked);
  void OnProgressReply(bool success, FriendData* whose, int32_t lastVisited, int32_t progress);
  void OnAvatarReply(bool success, std::string user, std::string image);

  std::string m_UserName;
  std::vector<std::unique_ptr<LevelData>> m_Levels;
  std::vector<std::unique_ptr<GateData>> m_Gates;
  std::string m_AvatarImage;
  int32_t m_LastVisitedLevel = 2147483647;
  int32_t m_ProgressLevel = 2147483647;
  bool m_IsMe = false;
  bool m_AutoFetch = true;
  bool m_AppUser = false;
  int64_t m_UserId = 0;
  int64_t m_FriendCode = 0;
  std::string m_ServiceUserId;
  std::string m_SecondString;

 private:
  // Level, gate, progress and avatar replies.
  std::array<util::RefPtr<KL3DelegateConnection>, 4> m_ServerConnections;
};

// One outgoing player message.
struct MessageData {
  num::ParamSet Set;
  int32_t Type = 0;
  std::string Payload;
  std::string Message;
  std::string UserID;
};

struct KL3DailyCard {
  int32_t Type = 0;  // 0 empty, 1..5 a bonus kind
  bool Turned = false;
};

class KL3Save {
 public:
  static constexpr int32_t kNoLevel = 2147483647;
  static constexpr int32_t kCardCount = 24;
  static constexpr int32_t kNotificationKinds = 5;
  static constexpr size_t kMaxMessages = 200;
  static constexpr int64_t kDailyCycle = 5 * 86400;

  explicit KL3Save(KL3GameRMS* store = nullptr);
  ~KL3Save();
  KL3Save(const KL3Save&) = delete;
  KL3Save& operator=(const KL3Save&) = delete;

  // The record of the save store's current profile; record 0 for an index
  // outside 0..6; null while no game store exists.
  static KL3Save* GetCurrent();
  // The current profile plays the second hero (Vix); the first (Jorr) without
  // a profile or a choice.
  static bool SecondHeroChosen();

  // ---- lifecycle ----
  void Clear();
  void Reset(bool uploadNeeded);
  void MarkDirty();
  void MarkProgressChanged();
  // Once per frame on the current record: the deferred save, then the clocks.
  void Tick(float dt);
  // The tagged "UserData" text (save_text.cpp). Load leaves the record as
  // it was when the framing or the text is bad. Only the keys a device keeps
  // for itself are left out in server-copy mode.
  bool Save(util::AbstractFile& stream);
  bool Load(util::MemoryReader& stream);

  // ---- lives ----
  void SetCurrentLives(int32_t lives);
  // Purchases and level ends ask for these; lives change only through the recharge.
  void SetLives(int32_t /*lives*/) {}
  void SetMaxLives(int32_t /*lives*/) {}
  float GetLifeRechargeTime() const;
  float GetLifeTimeLeft() const;
  void ResetLivesTimer();

  // ---- clocks ----
  void ShiftTimers(int64_t seconds);

  // ---- tokens: negative counts become 0; each marks the record dirty ----
  int32_t GetSpellCharges() const { return SpellChargeC; }
  int32_t SetSpellCharges(int32_t n) { return SetCount(SpellChargeC, n); }
  int32_t GetRowBundles() const { return RowBundleC; }
  int32_t SetRowBundles(int32_t n) { return SetCount(RowBundleC, n); }
  int32_t GetWildBundles() const { return WildBundleC; }
  int32_t SetWildBundles(int32_t n) { return SetCount(WildBundleC, n); }
  int32_t GetBombBundles() const { return BombBundleC; }
  int32_t SetBombBundles(int32_t n) { return SetCount(BombBundleC, n); }
  int32_t GetTurnsBundles() const { return TurnsBundleC; }
  int32_t SetTurnsBundles(int32_t n) { return SetCount(TurnsBundleC, n); }

  // ---- levels ----
  LevelData* GetOrCreateLevelData(int32_t id);
  void SetLevelState(LevelData* level, int32_t state);
  int32_t GetProgressLevel();
  void UpdateProgressLevel();
  LevelData* FindHighestPassedLevel() const;
  int32_t GetLastVisitedLevel() const { return LastVisitedLevel; }
  void SetLastVisitedLevel(int32_t id, bool force);

  // ---- gates and quests ----
  GateData* GetOrCreateGateData(int32_t id);
  float GetQuestRechargeTime();
  void StartQuestRecharge() { QuestAccumulator = 0; }
  void SkipQuestRecharge();

  // ---- adverts, rating, store ----
  bool IsAdDue() const;
  void ResetAdTimer() { AdAccumulator = 0; }
  bool IsRatingPromptDue() const { return false; }
  void SetRated();
  void ClearCanShowRating() { CanShowRating = false; }
  bool IsIapMade() const { return WasIapMade; }
  void SetIapMade(bool on);
  int64_t GetLastIapTimer() const { return LastIapAccumulator; }
  void SetLastIapTimer(int64_t seconds);

  // ---- daily game ----
  void SetDailyGameDay(int32_t day);
  void DealDailyGameCards();
  void ClearDailyGameCards();
  void CheckDailyGameGap();

  // ---- sets ----
  bool IsCutsceneTriggered(int32_t id) const { return TriggeredCutscenes.count(id) != 0; }
  void SetCutsceneTriggered(int32_t id);
  bool IsTutorialTriggered(int32_t id) const { return TriggeredTutorials.count(id) != 0; }
  void SetTutorialTriggered(int32_t id);
  bool IsRegionUnlocked(int32_t id) const { return UnlockedRegions.count(id) != 0; }
  void UnlockRegion(int32_t id);
  bool HasReward(int32_t id) const { return Rewards.count(id) != 0; }
  void AddReward(int32_t id);
  void CountTutorialShown(const std::string& name);
  void CountTutorialCompleted(const std::string& name);
  KL3SpellInfo* GetActiveSpell(int32_t color, int32_t level) const;
  void SetActiveSpell(const KL3SpellInfo* spell);

  // ---- settings and flags ----
  void SetPlayerGender(int32_t gender);
  void SetSuit(int32_t suit) { m_Suit = suit % 4; }
  void SetLogVerbose(bool on) { LogVerbose = on; }
  bool GetLogVerbose() const { return LogVerbose; }
  bool GetLocalNotification(int32_t i) const;
  void SetLocalNotification(int32_t i, bool on);
  void SetSessionCounter(int32_t n);
  const std::string& GetLanguageOverride() const { return LanguageOverride; }
  void SetLanguageOverride(const std::string& language);
  bool IsContentUpdated() const { return ContentUpdated; }
  void SetContentUpdated(bool on) { ContentUpdated = on; }
  bool IsSocialEnabled() const { return SocialEnabled; }
  bool IsServerCopyMode() const { return ServerCopyMode; }
  void SetServerCopyMode(bool on) { ServerCopyMode = on; }
  bool IsComingSoonDue() const { return ComingSoonTimer.m_Remaining < 0.0f; }
  void RestartComingSoonTimer() { ComingSoonTimer.m_Remaining = ComingSoonTimer.m_Duration; }

  // ---- server synchronisation ----
  // Listens to the server's replies and makes the player's own friend entry;
  // null lets go of the server. The record does not own it.
  void AttachServer(KL3SyncServer* server);
  // Reports what changed since the server last confirmed it, one report per
  // change, and uploads the save every 65 s while one is due.
  void SyncWithServer(float dt);
  void OnUserReset(bool success);
  void OnProgressSynced(bool success, int32_t stamp);
  // A message the server has sent leaves the queue and is deleted with it; a
  // failed one stays, and one this record does not hold is left alone.
  void OnMessageSent(bool success, MessageData* message);

  // ---- friends, messages and caches ----
  int32_t GetFriendCount() const { return static_cast<int32_t>(m_Friends.size()); }
  FriendData* GetFriend(int32_t i) const;
  FriendData* FindFriendByUserId(int64_t userId) const;
  FriendData* GetMyFriendData() const { return MyFriendData.get(); }
  void ClearFriends();
  void SetAllowFacebook(bool on, int32_t reason);
  bool GetAllowFacebook() const { return AllowFacebook; }
  void SetCanPublishFacebook(bool on) { CanPublishFacebook = on; }
  // The record takes the message and keeps it until the server reports it
  // sent; past the cap the oldest is dropped instead of growing every save.
  void AddMessage(MessageData* message);
  bool HasSentLifeRequest(int64_t userId) const;
  bool WasLifeSentTo(int64_t /*userId*/) const { return false; }
  bool WasLifeReceivedFrom(int64_t /*userId*/) const { return false; }
  bool IsMapOvertakeCached(const std::string& user) const { return MapOvertakeCache.count(user) != 0; }
  void CacheMapOvertake(const std::string& user) { MapOvertakeCache.insert(user); }
  void UncacheMapOvertake(const std::string& user) { MapOvertakeCache.erase(user); }
  void UncacheLevelOvertake(int32_t level, const std::string& user);

  KL3DelegateList0 OnCleared;
  KL3DelegateList1<LevelData*> OnLevelImproved;
  KL3DelegateList0 OnFriendsCleared;
  // A map level set to a passed state, also when the state does not rise.
  KL3DelegateList1<int32_t> OnLevelCompleted;

  std::vector<std::unique_ptr<LevelData>> Levels;
  std::vector<std::unique_ptr<GateData>> Gates;
  std::vector<std::unique_ptr<FriendData>> m_Friends;
  std::vector<std::unique_ptr<MessageData>> Messages;
  std::set<int32_t> TriggeredCutscenes;
  std::set<int32_t> UnlockedRegions;
  std::set<int32_t> Rewards;
  std::set<int32_t> TriggeredTutorials;
  std::set<int32_t> LifeSendCache;
  std::set<int32_t> LifeRequestSendCache;
  std::set<int32_t> LifeReceiveCache;
  std::set<int64_t> InviteLivesUnclaimed;
  std::set<int64_t> InviteFriendLivesCache;
  std::set<int32_t> ClaimedInviteRewards;
  std::set<int32_t> NotifiedInviteRewards;
  std::set<std::string> MapOvertakeCache;
  std::map<int32_t, std::set<std::string>> LevelOvertakeCache;
  std::map<int32_t, std::set<std::string>> GateKeyCache;
  std::map<int32_t, std::string> ActiveSpells;  // block colour -> spell name
  std::map<std::string, int32_t> TutorialsState;  // shown count * 256 + completed count

  int32_t m_DesiredWith = 1366;
  int32_t m_DesiredHeight = 768;
  int32_t m_Suit = 0;
  std::string m_ProfileImg;
  bool m_IsBorderless = false;
  bool m_ShouldAutoPath = true;
  bool m_ShouldReplayTutorials = false;
  int32_t CurrentLives = 0;
  int32_t MaxLives = 0;
  int32_t LastVisitedLevel = kNoLevel;
  int64_t LastUpdate = 0;
  int64_t TimeAccumulator = 0;
  int64_t LivesAccumulator = 0;
  int64_t QuestAccumulator = 0;
  int64_t GiftsAccumulator = 0;
  int64_t LifeCacheAccumulator = 0;
  int64_t LastIapAccumulator = 0;
  int32_t PlayerGender = 2;
  float PlayTime = 0.0f;
  int32_t SpellChargeC = 0;
  int32_t RowBundleC = 0;
  int32_t WildBundleC = 0;
  int32_t BombBundleC = 0;
  bool IsSyncronizedWithDB = true;
  bool RequiresResetDB = false;
  bool SaveNeeded = false;
  bool UploadNeeded = false;
  bool LogVerbose = false;
  bool WasMailboxOpened = false;
  int32_t ProgressSyncStamp = 0;
  int32_t TurnsBundleC = 0;
  std::unique_ptr<FriendData> MyFriendData;
  bool AllowFacebook = false;
  bool AllowGpgs = false;
  bool AllowNotifications = false;
  bool ContentUpdated = false;
  bool SocialEnabled = false;
  bool AgeGateActivated = false;
  int32_t ServerSaveTimestampId = 0;
  int32_t ServerSaveTimestampFb = 0;
  int32_t UploadedTimestampId = 0;
  int32_t UploadedTimestampFb = 0;
  math::Counter UploadTimer;
  int32_t TurnsLeftDG = 0;
  int32_t CurrentDayDG = 0;
  bool ActivatedDG = true;
  bool IsRated = false;
  bool CanShowRating = false;
  int32_t RatingAccumulator = 900;
  int32_t SessionCounter = 0;
  bool WasFacebookActivated = false;
  bool WasIapMade = false;
  int32_t TotalLevelFails = 0;
  int32_t TotalLevelSuccesses = 0;
  int32_t TotalStars = 0;
  int32_t AdAccumulator = 0;
  int32_t CsRequestCounter = 0;
  int32_t ContiniousLevelFails = 0;
  std::array<bool, kNotificationKinds> LocalNotification{};
  bool CanPublishFacebook = true;
  bool NotifiedInstall = false;
  std::array<KL3DailyCard, kCardCount> CardsDG{};
  std::vector<int32_t> UnclaimedBonusesDG;
  int32_t ProgressLevel = 1;
  bool ProgressLevelStale = true;
  std::string InstallationGuid;
  bool ServerCopyMode = false;
  std::string DeviceID;
  std::string LanguageOverride;
  math::Counter ComingSoonTimer;

 private:
  int32_t SetCount(int32_t& field, int32_t n);

  // Hands a server's level or gate answer on when the record is one of this save's.
  void OnLevelSent(bool success, LevelData* level, int32_t stamp);
  void OnGateSent(bool success, GateData* gate, int32_t stamp);

  KL3GameRMS* m_Store = nullptr;
  KL3SyncServer* m_Server = nullptr;
  std::array<util::RefPtr<KL3DelegateConnection>, 5> m_ServerConnections;
  int32_t ProgressSentStamp = -1;
  bool m_ResetSent = false;
  // Seconds until a failed disk save is tried again.
  float m_SaveRetryIn = 0.0f;
};
