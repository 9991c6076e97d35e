/*
 * Holds one player's progress in memory and carries it to the disk and the server. Setters on the
 * level, gate and save records change a value and then raise flags and stamps. Tick acts on those
 * later: it writes the store when a save is due, reports changes through SyncWithServer, and turns
 * clock time into lives and daily game days. The server's replies arrive through connected
 * handlers that settle the stamps. Level and gate records reach the save through
 * KL3Save::GetCurrent, so their side effects land on the current profile, whichever save holds
 * them.
 */
#include "demos/bms/save/save.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/server_sync.h"
#include "engine/num/random.h"
#include "engine/util/logger.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A failed disk save is tried again no sooner than this.
constexpr float kSaveRetrySeconds = 1.0f;
constexpr int32_t kGateIdsWithOwnQuestTime[] = {-1, -2, -3};
// Seconds between two server copies of the save while one is due.
constexpr float kUploadPeriod = 65.0f;

int32_t ConstantInt(KL3GameConstant KL3GameConstants::*constant) { return KL3Utils::GetConstantInt(constant); }

// 32-bit counters grow by 64-bit spans: a long absence must not overflow them.
int32_t AddSaturated(int32_t value, int64_t delta) {
  // The delta is clamped first so that the 64-bit sum cannot overflow either. A value of
  // 2147483000 plus 1000 stops at 2147483647.
  const int64_t sum = static_cast<int64_t>(value) + std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Returns the first entry whose field equals the id, or null. The list keeps ownership of what is
// returned.
template <typename T>
T* FindById(const std::vector<std::unique_ptr<T>>& list, int32_t id, int32_t T::*field) {
  for (const auto& entry : list) {
    if (entry && entry.get()->*field == id) return entry.get();
  }
  return nullptr;
}

// The server's answer to a level's or a gate's report of that stamp: the
// report is no longer in flight, and the record is in step unless it changed since.
template <typename T>
void ConfirmSync(T& record, bool success, int32_t stamp) {
  // If change 5 is sent and change 6 follows before the reply, the reply to 5 frees the sent stamp
  // but leaves the record out of step, so 6 is sent next. Had 6 been sent already, the reply to 5
  // would not touch its stamp. A failed reply also frees the stamp, which lets the same change go
  // again.
  if (stamp == record.SentStamp) record.SentStamp = -1;
  if (success && stamp == record.SyncStamp) record.IsSyncronizedWithDB = true;
}

}  // namespace

// ---- LevelData ----

void LevelData::SetState(int32_t state) {
  // The world map and its state, which hear of every pass here, come with the map screen.
  if (State >= state) return;
  KL3Save* current = KL3Save::GetCurrent();
  // Runs before State is changed, so listeners of OnLevelImproved still see the old state in the
  // record. Negative ids are quest levels, whose win starts the recharge wait instead.
  if (state > 1 && current) {
    if (LevelID < 0) current->StartQuestRecharge();
    else if (LevelID > 0) current->OnLevelImproved.Invoke(this);
  }
  // Adding the difference must come before State is overwritten. A record raised in two steps adds
  // as much as one raised at once.
  if (current) current->TotalStars += state - State;
  State = state;
  MarkChanged();
}

// Keeps the best score: an equal or lower one changes nothing and causes no save or report.
void LevelData::SetHighscore(int32_t score) {
  if (score <= Highscore) return;
  Highscore = score;
  MarkChanged();
}

// One call counts as one failed try, however far the count rises. A count that is not above the
// stored one is ignored, so repeating a call costs no second life.
void LevelData::SetFailedAttempts(int32_t count) {
  if (count <= FailedAttemptsC) return;
  FailedAttemptsC = count;
  if (KL3Save* current = KL3Save::GetCurrent()) {
    ++current->TotalLevelFails;
    ++current->ContiniousLevelFails;
    // A failed attempt costs a life, which the timer then wins back.
    if (current->CurrentLives > 0) {
      // At full lives the recharge time already run up belongs to no missing life. Without the
      // restart, the life lost here could come back too early.
      if (current->CurrentLives >= current->MaxLives) current->ResetLivesTimer();
      current->SetCurrentLives(current->CurrentLives - 1);
    }
    // The counts are progress too: without this they would wait for an unrelated change to be saved.
    current->MarkDirty();
  }
}

// Works like SetFailedAttempts, but a success costs nothing and ends the current run of failures.
void LevelData::SetSuccessAttempts(int32_t count) {
  if (count <= SuccessAttemptsC) return;
  SuccessAttemptsC = count;
  if (KL3Save* current = KL3Save::GetCurrent()) {
    ++current->TotalLevelSuccesses;
    current->ContiniousLevelFails = 0;
    current->MarkDirty();
  }
}

// The new stamp tells a reply to an older report apart from one to this change; see ConfirmSync.
void LevelData::MarkChanged() {
  IsSyncronizedWithDB = false;
  ++SyncStamp;
  if (KL3Save* current = KL3Save::GetCurrent()) current->MarkDirty();
}

void LevelData::OnSynced(bool success, int32_t stamp) { ConfirmSync(*this, success, stamp); }

// ---- GateData ----

void GateData::SetHasKey(bool on) {
  if (m_HasKey == on) return;
  m_HasKey = on;
  MarkChanged();
}

// Returns a reference, so an index out of range needs a string that outlives the call, hence the
// static one.
const std::string& GateData::GetFriendSlot(int32_t i) const {
  static const std::string empty;
  return i >= 0 && i < kFriendSlotCount ? m_FriendSlots[i] : empty;
}

// An unchanged name returns early, so writing the same friend again does not make the gate due for
// another report.
void GateData::SetFriendSlot(int32_t i, const std::string& name) {
  if (i < 0 || i >= kFriendSlotCount || m_FriendSlots[i] == name) return;
  m_FriendSlots[i] = name;
  MarkChanged();
}

void GateData::MarkChanged() {
  IsSyncronizedWithDB = false;
  ++SyncStamp;
  if (KL3Save* current = KL3Save::GetCurrent()) current->MarkDirty();
}

// Gate records come into being by mere lookup in GetOrCreateGateData. One with neither a key nor a
// friend's name holds nothing beyond its id.
bool GateData::IsWorthSaving() const {
  return m_HasKey || std::any_of(m_FriendSlots.begin(), m_FriendSlots.end(), [](const std::string& s) {
           return !s.empty();
         });
}

void GateData::OnSynced(bool success, int32_t stamp) { ConfirmSync(*this, success, stamp); }

// ---- FriendData ----

int32_t FriendData::GetProgressLevel() const { return m_IsMe ? KL3Utils::GetProgressLevel() : m_ProgressLevel; }

// For the player's own entry the save is the source, and the stored field serves only when there
// is no current save.
int32_t FriendData::GetLastVisitedLevel() const {
  if (!m_IsMe) return m_LastVisitedLevel;
  const KL3Save* current = KL3Save::GetCurrent();
  return current ? current->LastVisitedLevel : m_LastVisitedLevel;
}

// Reading a friend's record marks it out of step. The player's own keeps its flag, because
// SyncWithServer takes a cleared one for a change still to be reported.
LevelData* FriendData::GetLevelData(int32_t levelID) {
  LevelData* level = FindLevelData(levelID);
  if (level && !m_IsMe) level->IsSyncronizedWithDB = false;
  return level;
}

// For the player a missing record is created in the current save. For a friend a missing record
// gives null, and OnLevelReply adds it.
LevelData* FriendData::FindLevelData(int32_t levelID) {
  if (m_IsMe) {
    KL3Save* current = KL3Save::GetCurrent();
    return current ? current->GetOrCreateLevelData(levelID) : nullptr;
  }
  return FindById(m_Levels, levelID, &LevelData::LevelID);
}

GateData* FriendData::FindGateData(int32_t gateID) {
  if (m_IsMe) {
    KL3Save* current = KL3Save::GetCurrent();
    return current ? current->GetOrCreateGateData(gateID) : nullptr;
  }
  return FindById(m_Gates, gateID, &GateData::GateID);
}

// The old connections are dropped first, so calling this again replaces them and a null server
// leaves the entry with none.
void FriendData::Connect(KL3SyncServer* server) {
  for (auto& connection : m_ServerConnections) connection = nullptr;
  if (!server) return;
  m_ServerConnections[0] = server->FriendLevelData.Connect({this, &FriendData::OnLevelReply});
  m_ServerConnections[1] = server->FriendGateData.Connect({this, &FriendData::OnGateReply});
  m_ServerConnections[2] = server->FriendProgress.Connect({this, &FriendData::OnProgressReply});
  m_ServerConnections[3] = server->AvatarReceived.Connect({this, &FriendData::OnAvatarReply});
}

void FriendData::OnLevelReply(bool success, FriendData* whose, int32_t level, int32_t highscore,
                              eLevelState::Val state) {
  // Each friend's entry is connected to the same signal, so a reply meant for another one must be
  // ignored here.
  if (!success || whose != this) return;
  KL3Save* current = KL3Save::GetCurrent();
  if (m_IsMe) {
    // The better of the two results stays; the record stays due while the player's own is the better.
    LevelData* own = current ? current->GetOrCreateLevelData(level) : nullptr;
    if (!own) return;
    // Has to be worked out before the setters below raise the player's values. With an own score
    // of 5000 and state 2 against 4000 and 3, the score makes it true, the state rises to 3 and
    // the record stays due for a report.
    const bool ownBetter = own->Highscore > highscore || own->State > state;
    if (highscore > own->Highscore) own->SetHighscore(highscore);
    if (state > own->State) current->SetLevelState(own, state);
    // Set last because SetHighscore and SetLevelState clear the flag through MarkChanged, even
    // when the values came from the server.
    own->IsSyncronizedWithDB = !ownBetter;
    return;
  }
  LevelData* record = FindLevelData(level);
  if (!record) {
    m_Levels.push_back(std::make_unique<LevelData>());
    record = m_Levels.back().get();
  }
  record->LevelID = level;
  record->Highscore = highscore;
  record->State = state;
  record->IsSyncronizedWithDB = true;
  // The player's record is created here if it is missing, so a level not yet played compares with
  // a new record's score.
  if (current && current->GetOrCreateLevelData(level)->Highscore < highscore) {
    current->UncacheLevelOvertake(level, m_UserName);
  }
}

void FriendData::OnGateReply(bool success, FriendData* whose, int32_t gate, bool locked) {
  if (!success || whose != this) return;
  if (m_IsMe) {
    // A key the player holds is never taken back by the server.
    GateData* own = FindGateData(gate);
    if (!own) return;
    // True when the player has a key that the server still reports as locked. The gate then stays
    // out of step, so that SyncWithServer reports the key.
    const bool ownBetter = own->m_HasKey && locked;
    if (!locked) own->SetHasKey(true);
    own->IsSyncronizedWithDB = !ownBetter;
    return;
  }
  GateData* record = FindGateData(gate);
  if (!record) {
    m_Gates.push_back(std::make_unique<GateData>());
    record = m_Gates.back().get();
  }
  record->GateID = gate;
  record->m_HasKey = !locked;
  record->IsSyncronizedWithDB = true;
}

void FriendData::OnProgressReply(bool success, FriendData* whose, int32_t lastVisited, int32_t progress) {
  // The player's own progress is read from the save, so a reply about it is left unused.
  if (!success || whose != this || m_IsMe) return;
  m_LastVisitedLevel = lastVisited;
  m_ProgressLevel = progress;
  KL3Save* current = KL3Save::GetCurrent();
  if (current && current->GetProgressLevel() < progress) current->UncacheMapOvertake(m_UserName);
}

void FriendData::OnAvatarReply(bool success, std::string user, std::string image) {
  // This reply names a user rather than an entry. The check for an empty name keeps an entry
  // without one from matching a reply without one.
  if (success && !m_UserName.empty() && user == m_UserName) m_AvatarImage = std::move(image);
}

// ---- KL3Save ----

KL3Save::KL3Save(KL3GameRMS* store) : UploadTimer(0.0f), ComingSoonTimer(3600.0f), m_Store(store) {
  ComingSoonTimer.m_Remaining = -1.0f;
  Clear();
  SocialEnabled = true;
}

KL3Save::~KL3Save() = default;

// Null when there is no store or the running one is not the game's. Callers test for it before
// use.
KL3Save* KL3Save::GetCurrent() {
  KL3GameRMS* store = KL3GameRMS::Instance();
  return store ? store->GetCurrentRecord() : nullptr;
}

bool KL3Save::SecondHeroChosen() {
  const KL3Save* save = GetCurrent();
  return save != nullptr && save->PlayerGender == 1;
}

// Returns the record to a new traveller's state and leaves it with nothing due. The order matters
// near the end: dealing the daily game marks the record dirty, so the due flags are dropped last,
// and OnCleared fires once levels, gates and friends are gone.
void KL3Save::Clear() {
  TriggeredCutscenes.clear();
  UnlockedRegions.clear();
  Rewards.clear();
  TriggeredTutorials.clear();
  InviteLivesUnclaimed.clear();
  InviteFriendLivesCache.clear();
  ClaimedInviteRewards.clear();
  NotifiedInviteRewards.clear();
  MapOvertakeCache.clear();
  LevelOvertakeCache.clear();
  GateKeyCache.clear();
  TutorialsState.clear();
  m_DesiredWith = 1366;
  m_DesiredHeight = 768;
  m_Suit = 0;
  m_ProfileImg.clear();
  m_IsBorderless = false;
  m_ShouldAutoPath = true;
  m_ShouldReplayTutorials = false;
  LastVisitedLevel = kNoLevel;
  TimeAccumulator = 0;
  LivesAccumulator = 0;
  // Starts with the general recharge time already served, so a new record has no wait for its
  // quest behind it.
  QuestAccumulator = static_cast<int64_t>(KL3Utils::GetConstant(&KL3GameConstants::QUEST_RECHARGE_SPEED));
  GiftsAccumulator = 0;
  LifeCacheAccumulator = 0;
  LastIapAccumulator = 0;
  PlayerGender = 2;
  PlayTime = 0.0f;
  SpellChargeC = RowBundleC = WildBundleC = BombBundleC = TurnsBundleC = 0;
  IsSyncronizedWithDB = true;
  RequiresResetDB = false;
  LogVerbose = false;
  WasMailboxOpened = false;
  ProgressSyncStamp = 0;
  ProgressSentStamp = -1;
  m_ResetSent = false;
  AllowFacebook = AllowGpgs = AllowNotifications = false;
  AgeGateActivated = false;
  ServerSaveTimestampId = ServerSaveTimestampFb = 0;
  UploadedTimestampId = UploadedTimestampFb = 0;
  TurnsLeftDG = ConstantInt(&KL3GameConstants::DG_TURNS_PER_DAY);
  IsRated = CanShowRating = false;
  RatingAccumulator = 900;
  SessionCounter = 0;
  WasFacebookActivated = WasIapMade = false;
  TotalLevelFails = TotalLevelSuccesses = TotalStars = 0;
  AdAccumulator = CsRequestCounter = ContiniousLevelFails = 0;
  LocalNotification.fill(true);
  CanPublishFacebook = true;
  NotifiedInstall = false;
  UnclaimedBonusesDG.clear();
  ProgressLevel = 1;
  ProgressLevelStale = true;
  // Starting the cycle deals day 0's cards; a cleared record shows none until the next day.
  CurrentDayDG = -1;
  SetDailyGameDay(0);
  // Must follow SetDailyGameDay, which switches this off whenever the day changes.
  ActivatedDG = true;
  ClearDailyGameCards();

  LastUpdate = KL3Utils::GetTime();
  MaxLives = ConstantInt(&KL3GameConstants::MAX_LIVES);
  SetCurrentLives(MaxLives);
  Levels.clear();
  Gates.clear();
  ClearFriends();
  OnCleared.Invoke();
  SaveNeeded = false;
  UploadNeeded = false;
}

// Clear drops the flags, so they are raised after it. RequiresResetDB holds back every other
// report until the server has confirmed a fresh start.
void KL3Save::Reset(bool uploadNeeded) {
  Clear();
  RequiresResetDB = true;
  MarkProgressChanged();
  SaveNeeded = true;
  UploadNeeded = uploadNeeded;
}

// For changes that belong in the server copy as well. Settings such as the language, the
// notifications or the rating answer raise SaveNeeded alone.
void KL3Save::MarkDirty() {
  SaveNeeded = true;
  UploadNeeded = true;
}

void KL3Save::MarkProgressChanged() {
  IsSyncronizedWithDB = false;
  ++ProgressSyncStamp;
}

// A null server disconnects the save and its friends. The player's own entry is created on the
// first real server and kept from then on, so later calls only reconnect it.
void KL3Save::AttachServer(KL3SyncServer* server) {
  m_Server = server;
  for (auto& connection : m_ServerConnections) connection = nullptr;
  for (auto& person : m_Friends) person->Connect(server);
  if (MyFriendData) MyFriendData->Connect(server);
  if (!server) return;
  m_ServerConnections[0] = server->UserResetDone.Connect({this, &KL3Save::OnUserReset});
  m_ServerConnections[1] = server->ProgressSent.Connect({this, &KL3Save::OnProgressSynced});
  m_ServerConnections[2] = server->LevelSent.Connect({this, &KL3Save::OnLevelSent});
  m_ServerConnections[3] = server->GateSent.Connect({this, &KL3Save::OnGateSent});
  m_ServerConnections[4] = server->MessageSent.Connect({this, &KL3Save::OnMessageSent});
  if (!MyFriendData) {
    MyFriendData = std::make_unique<FriendData>();
    MyFriendData->SetIsMe(true);
    MyFriendData->Connect(server);
  }
}

// A failed reset keeps RequiresResetDB but frees m_ResetSent, so the next sync asks again.
void KL3Save::OnUserReset(bool success) {
  m_ResetSent = false;
  if (success) RequiresResetDB = false;
}

void KL3Save::OnProgressSynced(bool success, int32_t stamp) {
  if (stamp == ProgressSentStamp) ProgressSentStamp = -1;
  if (success && stamp == ProgressSyncStamp) IsSyncronizedWithDB = true;
}

void KL3Save::OnMessageSent(bool success, MessageData* message) {
  if (!success) return;
  // The pointer is only compared, not read, since the message may belong to another save. Erasing
  // it destroys the message, so it must not be used afterwards.
  const auto own = std::find_if(Messages.begin(), Messages.end(),
                                [message](const std::unique_ptr<MessageData>& held) { return held.get() == message; });
  if (own != Messages.end()) Messages.erase(own);
}

void KL3Save::OnLevelSent(bool success, LevelData* level, int32_t stamp) {
  // A record of another profile, or one gone since, is not this save's to touch.
  for (const auto& own : Levels) {
    if (own.get() == level) level->OnSynced(success, stamp);
  }
}

// As for levels, the gate is touched only once it is found among this save's own.
void KL3Save::OnGateSent(bool success, GateData* gate, int32_t stamp) {
  for (const auto& own : Gates) {
    if (own.get() == gate) gate->OnSynced(success, stamp);
  }
}

void KL3Save::SyncWithServer(float dt) {
  // While any of these fail the upload timer stands still too, and changes wait in their stamps.
  if (!m_Server || !SocialEnabled || !m_Server->IsReadyForSaveSync() || !m_Server->IsLoggedIn()) return;
  if (RequiresResetDB) {
    // Nothing else goes until the server has started the player afresh.
    if (!m_ResetSent) m_Server->RequestUserReset();
    m_ResetSent = true;
    return;
  }
  // Each change is reported once; the reply, or a later change, lets it go again.
  if (!IsSyncronizedWithDB && ProgressSentStamp != ProgressSyncStamp) {
    ProgressSentStamp = ProgressSyncStamp;
    m_Server->SendPlayerProgress(LastVisitedLevel, KL3Utils::GetProgressLevel(), ProgressSyncStamp);
  }
  for (const auto& level : Levels) {
    if (!level || level->State < eLevelState::OneStar || level->IsSyncronizedWithDB) continue;
    // This change is already on its way. A failed reply resets SentStamp to -1, and a new change
    // moves SyncStamp, so either one lets the level through again.
    if (level->SentStamp == level->SyncStamp) continue;
    level->SentStamp = level->SyncStamp;
    m_Server->SendLevelProgress(level.get(), level->SyncStamp);
  }
  // By index: the reach test may add the current profile's record of a gate.
  for (size_t i = 0; i < Gates.size(); ++i) {
    GateData* gate = Gates[i].get();
    if (!gate || gate->IsSyncronizedWithDB || gate->SentStamp == gate->SyncStamp) continue;
    // A gate not reached yet keeps its old SentStamp, so it is looked at again on each sync until
    // it is reached.
    if (!KL3Utils::IsGateReached(KL3GateData::Instance().FindByID(gate->GateID))) continue;
    gate->SentStamp = gate->SyncStamp;
    m_Server->SendGateProgress(gate, gate->SyncStamp);
  }
  // The timer runs on below zero while nothing is due, so a change after a quiet spell starts a
  // copy at once. Further copies are then at least 65 seconds apart.
  UploadTimer.m_Remaining -= dt;
  if (UploadTimer.m_Remaining < 0.0f && UploadNeeded) {
    UploadTimer.m_Duration = kUploadPeriod;
    UploadTimer.m_Remaining = kUploadPeriod;
    // The assignment below picks its target by login protocol, so each of the two logins keeps its
    // own stamp, cut to 32 bits.
    const int64_t clock = m_Server->GetServerClock();
    (m_Server->GetLoginProtocol() == 1 ? UploadedTimestampFb : UploadedTimestampId) = static_cast<int32_t>(clock);
    if (m_Store) m_Store->Upload(static_cast<int32_t>(clock));
  }
}

// Saves and syncs first, then credits the time since LastUpdate. Changes made by the timers here,
// such as a new day's cards, are therefore written on a later tick.
void KL3Save::Tick(float dt) {
  if (m_SaveRetryIn > 0.0f) m_SaveRetryIn -= dt;
  if (SaveNeeded && m_SaveRetryIn <= 0.0f && m_Store) {
    // A save that did not reach the disk stays due.
    if (m_Store->WriteSave()) SaveNeeded = false;
    else m_SaveRetryIn = kSaveRetrySeconds;
  }
  SyncWithServer(dt);

  const int64_t now = KL3Utils::GetTime();
  // The span comes from the clock and not from dt, so time during which the game did not tick
  // counts as well.
  const int64_t elapsed = now - LastUpdate;
  LastUpdate = now;
  TimeAccumulator += elapsed;
  LivesAccumulator += elapsed;
  QuestAccumulator += elapsed;
  GiftsAccumulator += elapsed;
  LifeCacheAccumulator += elapsed;
  AdAccumulator = AddSaturated(AdAccumulator, elapsed);
  // This one counts down, from the value given to SetLastIapTimer; the others count up.
  LastIapAccumulator -= elapsed;

  // Five days in a ring: 200000 seconds is 2 full days, so day 2, and 450000 seconds is 5 full
  // days, so day 0 again.
  const int64_t day = (TimeAccumulator / kSecondsPerDay) % 5;
  SetDailyGameDay(static_cast<int32_t>(day));

  if (LifeCacheAccumulator > ConstantInt(&KL3GameConstants::LIFE_GIFT_CLEAR_CACHES_PERIOD)) LifeCacheAccumulator = 0;
  PlayTime += dt;

  const float speed = GetLifeRechargeTime();
  if (speed <= 0.0f) return;  // no recharge rather than a division by zero
  const double lives = std::trunc(static_cast<double>(LivesAccumulator) / speed);
  if (lives <= 0.0) return;
  const int64_t room = static_cast<int64_t>(MaxLives) - CurrentLives;
  // The cap of 4e18 keeps the conversion to 64 bits in range, and the room keeps the total at
  // MaxLives.
  const int64_t n = std::min(static_cast<int64_t>(std::min(lives, 4e18)), room);
  SetCurrentLives(static_cast<int32_t>(CurrentLives + n));
  // Only the time paid for is taken off. At 1800 seconds a life, 4000 seconds with 2 of 5 lives
  // gives 2 more and leaves 400 towards the next.
  LivesAccumulator -= static_cast<int64_t>(static_cast<double>(speed) * static_cast<double>(n));
  if (CurrentLives >= MaxLives) ResetLivesTimer();
}

void KL3Save::SetCurrentLives(int32_t lives) { CurrentLives = lives; }

float KL3Save::GetLifeRechargeTime() const { return KL3Utils::GetConstant(&KL3GameConstants::LIFE_RECHARGE_SPEED); }

// At 1800 seconds a life with 400 run up, 1400 are left.
float KL3Save::GetLifeTimeLeft() const { return GetLifeRechargeTime() - static_cast<float>(LivesAccumulator); }

// LastUpdate moves as well, so the next tick does not credit the lives timer with time from before
// the restart.
void KL3Save::ResetLivesTimer() {
  LastUpdate = KL3Utils::GetTime();
  LivesAccumulator = 0;
}

// Makes up for time that passed while a server copy lay unused; zero or a negative age changes
// nothing. Only the accumulators move here, and the next Tick turns them into lives and a new day.
// The ad and purchase timers are left out.
void KL3Save::ShiftTimers(int64_t seconds) {
  if (seconds <= 0) return;
  TimeAccumulator += seconds;
  LivesAccumulator += seconds;
  QuestAccumulator += seconds;
  GiftsAccumulator += seconds;
  LifeCacheAccumulator += seconds;
}

// Stores and returns the count with a floor of 0, so -3 becomes 0.
int32_t KL3Save::SetCount(int32_t& field, int32_t n) {
  field = std::max(n, 0);
  MarkDirty();
  return field;
}

// The list holds owning pointers, so a returned record stays at its address when later calls make
// the list grow. It goes away with Clear.
LevelData* KL3Save::GetOrCreateLevelData(int32_t id) {
  if (LevelData* found = FindById(Levels, id, &LevelData::LevelID)) return found;
  auto level = std::make_unique<LevelData>();
  level->LevelID = id;
  Levels.push_back(std::move(level));
  return Levels.back().get();
}

// A change that can move the progress level goes through here, since LevelData::SetState does not
// mark the cached level stale. OnLevelCompleted fires on each passing call for a positive id, even
// when the record already held a better state.
void KL3Save::SetLevelState(LevelData* level, int32_t state) {
  if (!level) return;
  level->SetState(state);
  ProgressLevelStale = true;
  if (state >= eLevelState::OneStar && level->LevelID > 0) OnLevelCompleted.Invoke(level->LevelID);
}

// The level is worked out only after something marked it stale, as the unlock tests ask for it
// often and the search walks the whole list.
int32_t KL3Save::GetProgressLevel() {
  if (ProgressLevelStale) UpdateProgressLevel();
  return ProgressLevel;
}

void KL3Save::UpdateProgressLevel() {
  const LevelData* highest = FindHighestPassedLevel();
  // Gaps do not matter: with levels 1, 2 and 5 passed the result is 6.
  ProgressLevel = highest ? highest->LevelID + 1 : 1;
  ProgressLevelStale = false;
}

LevelData* KL3Save::FindHighestPassedLevel() const {
  LevelData* best = nullptr;
  for (const auto& level : Levels) {
    // Negative ids are quest levels and do not count as progress along the map.
    if (!level || level->State <= 1 || level->LevelID < 0) continue;
    if (!best || level->LevelID > best->LevelID) best = level.get();
  }
  return best;
}

void KL3Save::SetLastVisitedLevel(int32_t id, bool force) {
  if (id == LastVisitedLevel) return;
  // A quest level is remembered as its gate's id, unless the caller forces the id through
  // unchanged.
  if (force || id > 0) {
    LastVisitedLevel = id;
  } else if (const KL3GateInfo* gate = KL3Utils::FindGateInfoByQuestLevel(id)) {
    LastVisitedLevel = gate->m_ID;
  }
  MarkProgressChanged();
  MarkDirty();
}

GateData* KL3Save::GetOrCreateGateData(int32_t id) {
  if (GateData* found = FindById(Gates, id, &GateData::GateID)) return found;
  auto gate = std::make_unique<GateData>();
  gate->GateID = id;
  Gates.push_back(std::move(gate));
  return Gates.back().get();
}

float KL3Save::GetQuestRechargeTime() {
  KL3GameConstant KL3GameConstants::*const speeds[] = {&KL3GameConstants::QUEST_RECHARGE_SPEED_1STGATE,
                                                       &KL3GameConstants::QUEST_RECHARGE_SPEED_2NDGATE,
                                                       &KL3GameConstants::QUEST_RECHARGE_SPEED_3RDGATE};
  for (int32_t id : kGateIdsWithOwnQuestTime) GetOrCreateGateData(id);
  for (size_t i = 0; i < std::size(kGateIdsWithOwnQuestTime); ++i) {
    if (!KL3GateData::Instance().FindByID(kGateIdsWithOwnQuestTime[i])) return KL3Utils::GetConstant(speeds[i]);
  }
  return KL3Utils::GetConstant(&KL3GameConstants::QUEST_RECHARGE_SPEED);
}

// Sets the timer to the full wait, as if it had already passed.
void KL3Save::SkipQuestRecharge() { QuestAccumulator = static_cast<int64_t>(GetQuestRechargeTime()); }

bool KL3Save::IsAdDue() const {
  // Until the game constants are there, no interval can be compared, so no ad is due.
  if (!KL3Utils::GetGameConstants()) return false;
  return AdAccumulator >= ConstantInt(&KL3GameConstants::INTERSTITIAL_FLOODCONTROL);
}

void KL3Save::SetRated() {
  IsRated = true;
  CanShowRating = false;
  // The prompt never comes back, so the choice must outlive the session.
  SaveNeeded = true;
}

void KL3Save::SetIapMade(bool on) {
  WasIapMade = on;
  SaveNeeded = true;
}

void KL3Save::SetLastIapTimer(int64_t seconds) {
  LastIapAccumulator = seconds;
  SaveNeeded = true;
}

void KL3Save::SetDailyGameDay(int32_t day) {
  // Tick calls this each time, so an unchanged day must leave the turns and cards alone.
  if (day == CurrentDayDG) return;
  if (TimeAccumulator > kDailyCycle) TimeAccumulator -= kDailyCycle;
  // Has to be set before the cards are dealt, since the number of bonuses is read by this day.
  CurrentDayDG = day;
  TurnsLeftDG = ConstantInt(&KL3GameConstants::DG_TURNS_PER_DAY);
  ActivatedDG = false;
  DealDailyGameCards();
  MarkDirty();
}

void KL3Save::DealDailyGameCards() {
  ClearDailyGameCards();
  KL3GameConstant KL3GameConstants::*const bonuses[] = {
      &KL3GameConstants::DG_NUM_BONUSES_DAY_1, &KL3GameConstants::DG_NUM_BONUSES_DAY_2,
      &KL3GameConstants::DG_NUM_BONUSES_DAY_3, &KL3GameConstants::DG_NUM_BONUSES_DAY_4,
      &KL3GameConstants::DG_NUM_BONUSES_DAY_5};
  int32_t count = CurrentDayDG >= 0 && CurrentDayDG < 5 ? ConstantInt(bonuses[CurrentDayDG]) : 0;
  // At least one card stays blank, which also means the search for a free slot below can end.
  count = std::min(count, kCardCount - 1);
  num::Random& random = num::Random::Instance();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = random.RangeInt(1, 5);
    // Type 0 marks a blank card. Drawing again until one is found keeps a bonus from replacing
    // another.
    int32_t slot = random.RangeInt(0, kCardCount - 1);
    while (CardsDG[slot].Type != 0) slot = random.RangeInt(0, kCardCount - 1);
    CardsDG[slot].Type = kind;
  }
}

void KL3Save::ClearDailyGameCards() { CardsDG.fill(KL3DailyCard{}); }

// Detects that at least one whole day was skipped. With 100000 seconds on the timer (day 1) and
// 200000 away, the sum falls in day 3, which is more than one day on, so the cycle starts over.
void KL3Save::CheckDailyGameGap() {
  const int64_t elapsed = KL3Utils::GetTime() - LastUpdate;
  if ((TimeAccumulator + elapsed) / kSecondsPerDay > TimeAccumulator / kSecondsPerDay + 1) {
    // The next tick adds the same span back, landing on about 0: day 0, fresh turns and cards.
    TimeAccumulator = -elapsed;
    // Any day but 0 would do: the next tick's change to day 0 must count as a change, or
    // SetDailyGameDay would return early.
    CurrentDayDG = 4;
  }
}

void KL3Save::SetCutsceneTriggered(int32_t id) {
  TriggeredCutscenes.insert(id);
  MarkDirty();
}

void KL3Save::SetTutorialTriggered(int32_t id) {
  TriggeredTutorials.insert(id);
  MarkDirty();
}

void KL3Save::UnlockRegion(int32_t id) {
  // Only a region not yet in the set makes a save due.
  if (UnlockedRegions.insert(id).second) MarkDirty();
}

void KL3Save::AddReward(int32_t id) {
  Rewards.insert(id);
  MarkDirty();
}

void KL3Save::CountTutorialShown(const std::string& name) {
  const auto found = TutorialsState.find(name);
  if (found == TutorialsState.end()) {
    // One count holds two bytes, times shown in the upper and times completed in the lower, so 256
    // means shown once and not completed.
    TutorialsState[name] = 256;
  } else {
    // Each count is a byte; it stops at 255 rather than spill into the other.
    const int32_t shown = std::min((found->second >> 8 & 0xFF) + 1, 255);
    // From 513, shown twice and completed once, this gives 769: shown three times, still completed
    // once.
    found->second = shown << 8 | (found->second & 0xFF);
  }
  MarkDirty();
}

void KL3Save::CountTutorialCompleted(const std::string& name) {
  const auto found = TutorialsState.find(name);
  if (found == TutorialsState.end()) {
    TutorialsState[name] = 1;
  } else {
    const int32_t completed = std::min((found->second & 0xFF) + 1, 255);
    // The upper byte is kept as it is, so 513 becomes 514: shown twice, completed twice.
    found->second = (found->second & 0xFF00) | completed;
  }
  MarkDirty();
}

// The profile's choice for the colour wins if it is unlocked at the level. Otherwise the colour's
// default is returned without a level check, or null when it has none.
KL3SpellInfo* KL3Save::GetActiveSpell(int32_t color, int32_t level) const {
  const KL3SpellData& spells = KL3SpellData::Instance();
  const auto chosen = ActiveSpells.find(color);
  if (chosen != ActiveSpells.end()) {
    const uint32_t hash = num::HashString(chosen->second, false);
    for (uint32_t i = 0; i < spells.Count(); ++i) {
      KL3SpellInfo* spell = spells.At(i);
      if (num::HashString(spell->m_Name.m_Name, false) != hash) continue;
      // A chosen spell still locked at this level ends the search and gives way to the default;
      // the choice itself stays stored.
      if (level >= spell->m_LevelUnlock) return spell;
      break;
    }
  }
  for (uint32_t i = 0; i < spells.Count(); ++i) {
    KL3SpellInfo* spell = spells.At(i);
    if (spell->m_IsDefault && KL3Utils::BlockColorFromName(spell->m_Color.m_Name) == color) return spell;
  }
  return nullptr;
}

void KL3Save::SetActiveSpell(const KL3SpellInfo* spell) {
  if (!spell) return;
  // Stored by name under the spell's colour, so it replaces the earlier choice for that colour.
  ActiveSpells[KL3Utils::BlockColorFromName(spell->m_Color.m_Name)] = spell->m_Name.m_Name;
}

void KL3Save::SetPlayerGender(int32_t gender) {
  if (gender == PlayerGender) return;
  PlayerGender = gender;
  MarkDirty();
}

bool KL3Save::GetLocalNotification(int32_t i) const {
  return i >= 0 && i < kNotificationKinds && LocalNotification[i];
}

void KL3Save::SetLocalNotification(int32_t i, bool on) {
  if (i < 0 || i >= kNotificationKinds) return;
  LocalNotification[i] = on;
  SaveNeeded = true;
}

void KL3Save::SetSessionCounter(int32_t n) {
  SessionCounter = n;
  SaveNeeded = true;
}

void KL3Save::SetLanguageOverride(const std::string& language) {
  LanguageOverride = language;
  SaveNeeded = true;
}

FriendData* KL3Save::GetFriend(int32_t i) const {
  return i >= 0 && i < GetFriendCount() ? m_Friends[i].get() : nullptr;
}

// Searches the current profile's friends, whichever save it is called on.
FriendData* KL3Save::FindFriendByUserId(int64_t userId) const {
  const KL3Save* current = GetCurrent();
  if (!current) return nullptr;
  for (const auto& f : current->m_Friends) {
    if (f->m_UserId == userId) return f.get();
  }
  return nullptr;
}

void KL3Save::ClearFriends() {
  // Listeners are told while the friends still exist, so pointers they hold can be let go before
  // the list is destroyed.
  OnFriendsCleared.Invoke();
  m_Friends.clear();
  if (MyFriendData) MyFriendData->m_AvatarImage.clear();
}

void KL3Save::SetAllowFacebook(bool on, int32_t /*reason*/) {
  AllowFacebook = on;
  // The friends are dropped whether access is switched on or off.
  ClearFriends();
}

// Takes ownership, so the message must come from new and the caller must not delete it. It stays
// until OnMessageSent reports success or a full list pushes it out.
void KL3Save::AddMessage(MessageData* message) {
  if (!message) return;
  // A message waits for the server to send it; without one the list keeps only the newest.
  if (Messages.size() >= kMaxMessages) {
    KL3_LOG(MSG_WARNING, "Outgoing message list full: the oldest of type ", Messages.front()->Type, " is dropped");
    Messages.erase(Messages.begin());
  }
  Messages.emplace_back(message);
}

bool KL3Save::HasSentLifeRequest(int64_t userId) const {
  // The cache has 32-bit keys, so the id is cut to its low half: 4294967301 is looked up as 5.
  return LifeRequestSendCache.count(static_cast<int32_t>(static_cast<uint32_t>(userId))) != 0;
}

// Uses find so that a level without an entry does not gain an empty one.
void KL3Save::UncacheLevelOvertake(int32_t level, const std::string& user) {
  const auto found = LevelOvertakeCache.find(level);
  if (found != LevelOvertakeCache.end()) found->second.erase(user);
}
