// The player record's text form: a "klii" record holding a Lua text that
// assigns the table UserData, read back as data only (no functions, bounded
// instructions and memory), every missing key taking its default.
//
// The form grew from an earlier one that wrote clocks as their low 32 bits
// and backslashes as slashes. Clocks are now written whole and strings fully
// escaped; a value of the earlier form still reads as it was meant (ReadSpan).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "demos/bms/kl3_save.h"
#include "demos/bms/kl3_utils.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/byte_order.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"

namespace {

// StoreU32LE puts the lowest byte first, so 6B 6C 69 69 reaches the stream, which reads as "klii".
constexpr uint32_t kTag = 0x69696C6Bu;  // "klii"
constexpr uint32_t kVersion = 1;
// Three 32-bit fields: tag, version and the length of the text that follows.
constexpr uint32_t kFramingSize = 12;
// Passed as the default to tell a missing key from a stored number, since zero and negative values
// are all legal. NaN is unequal even to itself, so the test has to be std::isnan and not ==.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// ---- writing ----

void Flag(script::WriteLua& w, const char* key, bool value) { w.WriteInt(key, value ? 1 : 0); }

// An overlong string is left out together with its key, and the rest of the record is still
// written. On loading, the key then counts as missing and takes its default.
void Text(script::WriteLua& w, const std::string& key, const std::string& value) {
  if (value.size() > script::WriteLua::kMaxStringLength) {
    KL3_LOG(MSG_ERROR, "Save text left out, ", value.size(), " characters is too long: ", key);
    return;
  }
  w.WriteString(key, value);
}

// Each id becomes a small table of its own holding only "ID", the shape ReadIntSet expects. An
// empty set still writes an empty table.
template <typename Set>
void IntSet(script::WriteLua& w, const char* name, const Set& ids) {
  w.BeginTable(name);
  for (const auto id : ids) {
    w.BeginTable(nullptr);
    w.WriteInt("ID", id);
    w.EndTable(true);
  }
  w.EndTable(true);
}

void Int64Set(script::WriteLua& w, const char* name, const std::set<int64_t>& ids) {
  w.BeginTable(name);
  for (const int64_t id : ids) {
    w.BeginTable(nullptr);
    w.WriteUInt64("ID", static_cast<uint64_t>(id));
    w.EndTable(true);
  }
  w.EndTable(true);
}

// The names are numbered from 0 under the id they belong to. Id 7 with users "a" and "b" gives ID
// 7, NumEntries 2, Entry0 "a" and Entry1 "b"; ReadNameCache rebuilds the same keys from the count.
void NameCache(script::WriteLua& w, const char* name, const std::map<int32_t, std::set<std::string>>& cache) {
  w.BeginTable(name);
  for (const auto& [id, users] : cache) {
    w.BeginTable(nullptr);
    w.WriteInt("ID", id);
    w.WriteUInt("NumEntries", static_cast<uint32_t>(users.size()));
    int32_t n = 0;
    for (const std::string& user : users) Text(w, util::Format("Entry%d", n++), user);
    w.EndTable(true);
  }
  w.EndTable(true);
}

// ---- reading ----

// A flag may be written as a number (true unless 0) or as a Lua boolean.
void ReadFlag(script::ReadLua& r, const std::string& key, bool& out, bool defaultValue) {
  // The number is tried first, with NaN as its default. Only when no number comes back is the key
  // read as a boolean, and that second read is the one that applies defaultValue.
  double number = kNoNumber;
  r.GetDouble(key, number, kNoNumber);
  if (!std::isnan(number)) out = number != 0.0;
  else r.GetBool(key, out, defaultValue);
}

// Clocks and spans are held far inside 64 bits, so adding a span to one can never overflow.
constexpr double kClockLimit = 4611686018427387904.0;  // 2^62

// The value passes through a double, which holds whole numbers exactly up to 2^53. NaN is sorted
// out before the clamp, because clamping would let it through. A stored 1e300 comes back as 2^62.
void ReadTime(script::ReadLua& r, const char* key, int64_t& out, int64_t defaultValue) {
  double number = kNoNumber;
  r.GetDouble(key, number, kNoNumber);
  out = std::isnan(number) ? defaultValue : util::SaturateToInt64(std::clamp(number, -kClockLimit, kClockLimit));
}

// The earlier form wrote a span's low 32 bits unsigned, so a negative span
// came back above 2^31. No span of seconds reaches 2^31 (68 years), so such a
// value is taken as the earlier form's negative one; anything else is whole.
// (Time stamps were written signed and need no such turn.)
void ReadSpan(script::ReadLua& r, const char* key, int64_t& out, int64_t defaultValue) {
  ReadTime(r, key, out, defaultValue);
  // For example, -5 was once written as 4294967291. That lies in the range, and cutting it to 32
  // bits and reading it as signed gives -5 again. A -5 written whole is below the range and stays
  // as it is.
  if (out >= 2147483648LL && out < 4294967296LL) out = static_cast<int32_t>(static_cast<uint32_t>(out));
}

// Calls visit standing on each entry of the named sub-table that is a table;
// false when the key holds no table.
template <typename Visit>
bool ForEachEntry(script::ReadLua& r, const char* name, Visit visit) {
  // The reader keeps a current table, so each successful enter needs its own leave. visit must
  // come back standing on the entry it was given, or the LeaveTable after it would leave the wrong
  // table. A return inside visit ends only that entry, and the loop goes on.
  if (!r.EnterTable(name)) return false;
  const int count = r.GetCount();
  for (int i = 0; i < count; ++i) {
    if (!r.EnterTableIndex(i)) continue;
    visit();
    r.LeaveTable();
  }
  r.LeaveTable();
  return true;
}

// Adds to whatever ids already holds. An entry without an "ID" counts as 0, which skipNegative
// lets through; only values below zero are dropped.
template <typename Set>
void ReadIntSet(script::ReadLua& r, const char* name, Set& ids, bool skipNegative) {
  ForEachEntry(r, name, [&] {
    int id = 0;
    r.GetInt("ID", id, 0);
    if (!skipNegative || id >= 0) ids.insert(id);
  });
}

void ReadInt64Set(script::ReadLua& r, const char* name, std::set<int64_t>& ids) {
  ForEachEntry(r, name, [&] {
    double id = 0.0;
    r.GetDouble("ID", id, 0.0);
    ids.insert(util::SaturateToInt64(id));
  });
}

// Enters and leaves the table once just to learn whether it exists. The cache is cleared only
// then, so a record without the key leaves the old contents alone. The result of ForEachEntry
// would come too late for this, since its visits have already inserted by then.
void ReadNameCache(script::ReadLua& r, const char* name, std::map<int32_t, std::set<std::string>>& cache) {
  if (!r.EnterTable(name)) return;
  r.LeaveTable();
  cache.clear();
  ForEachEntry(r, name, [&] {
    int id = KL3Save::kNoLevel;
    r.GetInt("ID", id, KL3Save::kNoLevel);
    // kNoLevel is also the default of the read above, so an entry with no ID and one that stores
    // that very value are both skipped.
    if (id == KL3Save::kNoLevel) return;
    uint32_t count = 0;
    r.GetUInt("NumEntries", count, 0);
    // Creates the set on first use, so an id listed with no names still gets an empty set, and an
    // id listed twice has its names merged.
    std::set<std::string>& users = cache[id];
    // The count comes from the file: only entries that are there are looked at.
    const uint32_t present = static_cast<uint32_t>(r.GetCount());
    // A NumEntries of 1000000 in a table of 5 entries stops after 5 tries instead of looking up a
    // million keys.
    for (uint32_t n = 0; n < count && n < present; ++n) {
      std::string user;
      r.GetString(util::Format("Entry%u", n), user, "");
      users.insert(user);
    }
  });
}

}  // namespace

// The text is built whole in memory first, because its length has to stand in the framing ahead of
// it. Load finds values by the same key strings, odd spellings such as "m_DesiredWith" included. A
// key changed on one side only makes Load fall back to its default without any error.
bool KL3Save::Save(util::AbstractFile& stream) {
  script::WriteLua w;
  w.OpenMemory();
  w.BeginTable("UserData");
  Flag(w, "m_ShouldReplayTutorials", m_ShouldReplayTutorials);
  Flag(w, "m_ShouldAutoPath", m_ShouldAutoPath);
  Flag(w, "m_IsBorderless", m_IsBorderless);
  w.WriteInt("m_DesiredWith", m_DesiredWith);
  w.WriteInt("m_DesiredHeight", m_DesiredHeight);
  w.WriteInt("m_Suit", m_Suit);
  Text(w, "m_ProfileImg", m_ProfileImg);
  w.WriteInt("CurrentLives", CurrentLives);
  w.WriteInt("MaxLives", MaxLives);
  w.WriteInt("LastVisitedLevel", LastVisitedLevel);
  w.WriteFloat("PlayTime", PlayTime);
  w.WriteInt("SpellChargeC", SpellChargeC);
  w.WriteInt("RowBundleC", RowBundleC);
  w.WriteInt("BombBundleC", BombBundleC);
  w.WriteInt("WildBundleC", WildBundleC);
  w.WriteInt("TurnsBundleC", TurnsBundleC);
  w.WriteInt("CurrentDayDG", CurrentDayDG);
  w.WriteInt("TurnsLeftDG", TurnsLeftDG);
  // Load takes over only 0 and 1 from this key; another value is written but leaves the member
  // untouched when read.
  w.WriteUInt("PlayerGender", static_cast<uint32_t>(PlayerGender));
  w.WriteInt64("TimeAccumulator", TimeAccumulator);
  w.WriteInt64("LivesAccumulator", LivesAccumulator);
  w.WriteInt64("QuestAccumulator", QuestAccumulator);
  w.WriteInt64("LastIapAccumulator", LastIapAccumulator);
  w.WriteInt64("GiftsAccumulator", GiftsAccumulator);
  w.WriteInt64("LifeCacheAccumulator", LifeCacheAccumulator);
  Flag(w, "WasMailboxOpened", WasMailboxOpened);
  Flag(w, "AgeGateActivated", AgeGateActivated);
  Text(w, "DeviceID", DeviceID);
  w.WriteInt("TotalLevelSuccesses", TotalLevelSuccesses);
  w.WriteInt("TotalStars", TotalStars);
  w.WriteInt("TotalLevelFails", TotalLevelFails);
  w.WriteInt("ContiniousLevelFails", ContiniousLevelFails);
  w.WriteInt("CsRequestCounter", CsRequestCounter);
  w.BeginTable("ActiveSpells");
  for (const auto& [color, spell] : ActiveSpells) {
    w.BeginTable(nullptr);
    w.WriteInt("ID", color);
    Text(w, "Str", spell);
    w.EndTable(true);
  }
  w.EndTable(true);
  w.BeginTable("TutorialsState");
  // The same two keys as for ActiveSpells but with the types swapped: here "ID" is the text and
  // "Str" the number.
  for (const auto& [name, counts] : TutorialsState) {
    w.BeginTable(nullptr);
    Text(w, "ID", name);
    w.WriteInt("Str", counts);
    w.EndTable(true);
  }
  w.EndTable(true);

  // What only this device keeps: a server copy leaves it out.
  if (!ServerCopyMode) {
    Flag(w, "IsSyncronizedWithDB", IsSyncronizedWithDB);
    Flag(w, "AllowFacebook", AllowFacebook);
    Flag(w, "AllowGpgs", AllowGpgs);
    Flag(w, "ActivatedDG", ActivatedDG);
    Flag(w, "AllowNotifications", AllowNotifications);
    Flag(w, "RequiresResetDB", RequiresResetDB);
    Flag(w, "LogVerbose", LogVerbose);
    w.WriteInt("ServerSaveTimestampFb", ServerSaveTimestampFb);
    w.WriteInt("ServerSaveTimestampId", ServerSaveTimestampId);
    w.WriteInt64("LastUpdate", LastUpdate);
    Flag(w, "IsRated", IsRated);
    Flag(w, "WasIapMade", WasIapMade);
    Flag(w, "WasFacebookActivated", WasFacebookActivated);
    Flag(w, "CanShowRating", CanShowRating);
    w.WriteInt("RatingAccumulator", RatingAccumulator);
    Text(w, "InstallationGuid", InstallationGuid);
    Text(w, "LanguageOverride", LanguageOverride);
    w.WriteInt("SessionCounter", SessionCounter);
    w.WriteInt("AdAccumulator", AdAccumulator);
    Flag(w, "CanPublishFacebook", CanPublishFacebook);
    Flag(w, "NotifiedInstall", NotifiedInstall);
    IntSet(w, "LifeReceiveCache", LifeReceiveCache);
    IntSet(w, "LifeSendCache", LifeSendCache);
    IntSet(w, "LifeRequestSendCache", LifeRequestSendCache);
    // The array index is part of the key, so the numbering of the kinds is part of the saved form:
    // renumbering them would hand a stored choice to another kind.
    for (int32_t i = 0; i < kNotificationKinds; ++i) {
      Flag(w, util::Format("LocalNotification_%d", i).c_str(), LocalNotification[i]);
    }
  }

  NameCache(w, "GateKeyCache", GateKeyCache);
  NameCache(w, "LevelOvertakeCache", LevelOvertakeCache);
  Int64Set(w, "InviteFriendLivesCache", InviteFriendLivesCache);
  IntSet(w, "ClaimedInviteRewards", ClaimedInviteRewards);
  IntSet(w, "NotifiedInviteRewards", NotifiedInviteRewards);
  Int64Set(w, "InviteLivesUnclaimed", InviteLivesUnclaimed);
  w.BeginTable("Gates");
  for (const auto& gate : Gates) {
    // Empty slots and gates with nothing worth keeping are left out, so a gate's place in the list
    // can change over a save and load. GateID is what identifies it.
    if (!gate || !gate->IsWorthSaving()) continue;
    w.BeginTable(nullptr);
    w.WriteInt("GateID", gate->GateID);
    Flag(w, "HasKey", gate->m_HasKey);
    Flag(w, "IsSyncronizedWithDB", gate->IsSyncronizedWithDB);
    for (int32_t i = 0; i < GateData::kFriendSlotCount; ++i) {
      Text(w, util::Format("Friend%d", i), gate->m_FriendSlots[i]);
    }
    w.EndTable(true);
  }
  w.EndTable(true);
  w.BeginTable("Messages");
  for (const auto& message : Messages) {
    // The set is flattened to one string here, and Load rebuilds it with Set.Parse. Unlike gates
    // and levels, messages are not tested for null, so the list must hold none.
    std::string set;
    message->Set.ToString(set);
    w.BeginTable(nullptr);
    w.WriteInt("Type", message->Type);
    Text(w, "Set", set);
    Text(w, "Payload", message->Payload);
    Text(w, "Message", message->Message);
    Text(w, "UserID", message->UserID);
    w.EndTable(true);
  }
  w.EndTable(true);
  IntSet(w, "TriggeredCutscenes", TriggeredCutscenes);
  IntSet(w, "TriggeredTutorials", TriggeredTutorials);
  IntSet(w, "UnlockedRegions", UnlockedRegions);
  IntSet(w, "Rewards", Rewards);
  w.BeginTable("MapOvertakeCache");
  for (const std::string& user : MapOvertakeCache) {
    w.BeginTable(nullptr);
    Text(w, "ID", user);
    w.EndTable(true);
  }
  w.EndTable(true);
  w.BeginTable("Levels");
  for (const auto& level : Levels) {
    // The same filter as for gates: a level not worth saving has no entry after loading, so code
    // that looks one up has to cope with its absence.
    if (!level || !level->IsWorthSaving()) continue;
    w.BeginTable(nullptr);
    w.WriteInt("State", level->State);
    w.WriteInt("Highscore", level->Highscore);
    w.WriteInt("LevelID", level->LevelID);
    w.WriteInt("FailedAttemptsC", level->FailedAttemptsC);
    w.WriteInt("SuccessAttemptsC", level->SuccessAttemptsC);
    Flag(w, "IsSyncronizedWithDB", level->IsSyncronizedWithDB);
    w.EndTable(true);
  }
  w.EndTable(true);
  w.BeginTable("CardsDG");
  // Cards carry no id; their order is their identity. Each one has to be written, in array order,
  // for Load to put entry i back into CardsDG[i].
  for (const KL3DailyCard& card : CardsDG) {
    w.BeginTable(nullptr);
    w.WriteInt("Type", card.Type);
    Flag(w, "Turned", card.Turned);
    w.EndTable(true);
  }
  w.EndTable(true);
  w.BeginTable("UnclaimedBonusesDG");
  for (const int32_t bonus : UnclaimedBonusesDG) {
    w.BeginTable(nullptr);
    w.WriteInt("Type", bonus);
    w.EndTable(true);
  }
  w.EndTable(true);
  w.EndTable(false);

  // The unchecked cast relies on OpenMemory having been called above, which makes the writer's
  // file a memory file.
  auto* text = static_cast<util::MemoryFile*>(w.GetFile());
  uint8_t framing[kFramingSize];
  // A text of 300 bytes gives 4 bytes of tag, 4 of version and the length as 2C 01 00 00, then the
  // text: 312 bytes in all.
  util::StoreU32LE(framing, kTag);
  util::StoreU32LE(framing + 4, kVersion);
  util::StoreU32LE(framing + 8, text->Size());
  stream.Write(framing, kFramingSize);
  stream.Write(text->Data(), text->Size());
  return true;
}

// Framing and text are checked before any member changes, so a false return leaves the record as
// it was. Past that point it returns true, even for a text without a UserData table, which leaves
// the lists cleared below empty.
bool KL3Save::Load(util::MemoryReader& stream) {
  // The sizes are unsigned, so a position past the end would wrap to a huge remainder; it counts
  // as nothing left instead.
  const uint32_t left = stream.m_Position < stream.m_Size ? stream.m_Size - stream.m_Position : 0;
  if (left < kFramingSize) return false;
  uint8_t framing[kFramingSize];
  stream.Read(framing, kFramingSize);
  if (util::LoadU32LE(framing) != kTag || util::LoadU32LE(framing + 4) != kVersion) return false;
  const uint32_t length = util::LoadU32LE(framing + 8);
  // The subtraction can't wrap, because left is at least 12 here. With 100 bytes left, a length of
  // 88 fits and 89 fails. The position then jumps to the end, since no boundary of a following
  // record can be known.
  if (length > left - kFramingSize) {
    stream.m_Position = stream.m_Size;
    return false;
  }
  util::MemoryFile text;
  text.Open(std::string(), 0);
  text.Write(stream.m_Data + stream.m_Position, length);
  // Moved on before the text is parsed, so even when the Lua text is refused the stream stands
  // behind this record.
  stream.m_Position += length;

  script::ReadLua r;
  if (!r.OpenMemory(&text, 0)) {
    KL3_LOG(MSG_ERROR, "\t Error loading savegame chunk ");
    return false;
  }

  // The reads below append or insert, so these lists have to be emptied first or a second load
  // would mix two records. Progress is marked stale at the same point, since the levels it was
  // worked out from go away.
  ProgressLevelStale = true;
  UnclaimedBonusesDG.clear();
  TriggeredCutscenes.clear();
  TriggeredTutorials.clear();
  UnlockedRegions.clear();
  Rewards.clear();
  MapOvertakeCache.clear();
  Messages.clear();
  Gates.clear();
  Levels.clear();

  if (r.EnterTable("UserData")) {
    const int64_t now = KL3Utils::GetTime();
    // Read into a local because CurrentLives is set through its setter and not directly. A missing
    // key gives 3 lives.
    int lives = 0;
    r.GetString("m_ProfileImg", m_ProfileImg, "profile_avatar01");
    r.GetInt("CurrentLives", lives, 3);
    SetCurrentLives(lives);
    // Here and down to m_Suit the member's present value is its own default, so a record without
    // the key keeps the setting in force. The fields after those take fixed defaults.
    ReadFlag(r, "m_ShouldReplayTutorials", m_ShouldReplayTutorials, m_ShouldReplayTutorials);
    ReadFlag(r, "m_ShouldAutoPath", m_ShouldAutoPath, m_ShouldAutoPath);
    ReadFlag(r, "m_IsBorderless", m_IsBorderless, m_IsBorderless);
    r.GetInt("m_DesiredWith", m_DesiredWith, m_DesiredWith);
    r.GetInt("m_DesiredHeight", m_DesiredHeight, m_DesiredHeight);
    r.GetInt("m_Suit", m_Suit, m_Suit);
    r.GetInt("MaxLives", MaxLives, 5);
    r.GetInt("LastVisitedLevel", LastVisitedLevel, kNoLevel);
    // The accumulators are spans, so they go through ReadSpan, which also understands the earlier
    // form's wrapped negatives.
    ReadSpan(r, "LivesAccumulator", LivesAccumulator, 0);
    ReadSpan(r, "QuestAccumulator", QuestAccumulator, 0);
    ReadSpan(r, "LastIapAccumulator", LastIapAccumulator, 0);
    ReadSpan(r, "GiftsAccumulator", GiftsAccumulator, 0);
    ReadSpan(r, "LifeCacheAccumulator", LifeCacheAccumulator, 0);
    r.GetFloat("PlayTime", PlayTime, 0.0f);
    r.GetInt("SpellChargeC", SpellChargeC, 0);
    r.GetInt("RowBundleC", RowBundleC, 0);
    r.GetInt("BombBundleC", BombBundleC, 0);
    r.GetInt("WildBundleC", WildBundleC, 0);
    r.GetInt("TurnsBundleC", TurnsBundleC, 0);
    r.GetInt("CurrentDayDG", CurrentDayDG, 0);
    r.GetInt("TurnsLeftDG", TurnsLeftDG, 0);
    ReadSpan(r, "TimeAccumulator", TimeAccumulator, 0);
    ReadFlag(r, "WasMailboxOpened", WasMailboxOpened, false);
    ReadFlag(r, "AgeGateActivated", AgeGateActivated, false);
    r.GetString("DeviceID", DeviceID, "");
    r.GetInt("TotalLevelSuccesses", TotalLevelSuccesses, 0);
    r.GetInt("TotalStars", TotalStars, 0);
    r.GetInt("TotalLevelFails", TotalLevelFails, 0);
    r.GetInt("ContiniousLevelFails", ContiniousLevelFails, 0);
    r.GetInt("CsRequestCounter", CsRequestCounter, 0);
    // Entered only to see whether the key exists, as in ReadNameCache: without it, the spells
    // already held stay.
    if (r.EnterTable("ActiveSpells")) {
      r.LeaveTable();
      ActiveSpells.clear();
      ForEachEntry(r, "ActiveSpells", [&] {
        int color = 0;
        r.GetInt("ID", color, 0);
        // Reads straight into the map slot, creating it if needed, so of two entries with the same
        // color the later one wins.
        r.GetString("Str", ActiveSpells[color], "");
      });
    }
    if (r.EnterTable("TutorialsState")) {
      r.LeaveTable();
      TutorialsState.clear();
      ForEachEntry(r, "TutorialsState", [&] {
        std::string name;
        r.GetString("ID", name, "");
        // The name is the map key; leaving here keeps the line below from creating a slot under an
        // empty one.
        if (name.empty()) return;
        r.GetInt("Str", TutorialsState[name], 0);
      });
    }

    // In server copy mode these fields are not even reset to their defaults, so this device keeps
    // its own values although the record lacks them.
    if (!ServerCopyMode) {
      ReadFlag(r, "IsSyncronizedWithDB", IsSyncronizedWithDB, false);
      ReadFlag(r, "AllowFacebook", AllowFacebook, false);
      ReadFlag(r, "AllowGpgs", AllowGpgs, false);
      ReadFlag(r, "ActivatedDG", ActivatedDG, false);
      ReadFlag(r, "AllowNotifications", AllowNotifications, false);
      ReadFlag(r, "RequiresResetDB", RequiresResetDB, false);
      ReadFlag(r, "LogVerbose", LogVerbose, false);
      r.GetInt("ServerSaveTimestampFb", ServerSaveTimestampFb, 0);
      r.GetInt("ServerSaveTimestampId", ServerSaveTimestampId, 0);
      ReadFlag(r, "IsRated", IsRated, false);
      ReadFlag(r, "WasIapMade", WasIapMade, false);
      ReadFlag(r, "WasFacebookActivated", WasFacebookActivated, false);
      ReadFlag(r, "CanShowRating", CanShowRating, false);
      r.GetInt("RatingAccumulator", RatingAccumulator, 0);
      r.GetString("InstallationGuid", InstallationGuid, "");
      r.GetString("LanguageOverride", LanguageOverride, "");
      r.GetInt("SessionCounter", SessionCounter, 0);
      r.GetInt("AdAccumulator", AdAccumulator, 0);
      // Defaults to true, unlike the flags around it, as do the notification switches below: a
      // record that lacks them counts as allowing both.
      ReadFlag(r, "CanPublishFacebook", CanPublishFacebook, true);
      ReadFlag(r, "NotifiedInstall", NotifiedInstall, false);
      for (int32_t i = 0; i < kNotificationKinds; ++i) {
        ReadFlag(r, util::Format("LocalNotification_%d", i), LocalNotification[i], true);
      }
      // A stamp from the future (a clock set back since) would hold every clock still.
      int64_t lastUpdate = 0;
      // Read with ReadTime and not ReadSpan, which would turn a stamp between 2^31 and 2^32
      // negative.
      ReadTime(r, "LastUpdate", lastUpdate, 0);
      // With now at 1000, a stamp of 998 is kept, while 999 and 5000 both become 1000.
      LastUpdate = lastUpdate <= now - 2 ? lastUpdate : now;
      ReadIntSet(r, "LifeReceiveCache", LifeReceiveCache, false);
      ReadIntSet(r, "LifeSendCache", LifeSendCache, false);
      ReadIntSet(r, "LifeRequestSendCache", LifeRequestSendCache, false);
    }

    CheckDailyGameGap();
    // Adds the time passed since the last update: 600 stored, LastUpdate 1000 and now 4600 give
    // 4200. The sum is made in 64 bits and clamped, so a very old stamp can't overflow the 32-bit
    // member. LastUpdate has to be settled before this.
    RatingAccumulator = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(RatingAccumulator) + (now - LastUpdate), INT32_MIN, INT32_MAX));
    double gender = kNoNumber;
    r.GetDouble("PlayerGender", gender, kNoNumber);
    // Only exactly 0 or 1 is taken over. NaN equals neither, so a missing key leaves the member
    // alone just as a stored 2 or 0.5 does.
    if (gender == 0.0 || gender == 1.0) PlayerGender = static_cast<int32_t>(gender);
    ReadNameCache(r, "GateKeyCache", GateKeyCache);
    ReadNameCache(r, "LevelOvertakeCache", LevelOvertakeCache);
    ReadInt64Set(r, "InviteFriendLivesCache", InviteFriendLivesCache);
    ReadIntSet(r, "ClaimedInviteRewards", ClaimedInviteRewards, false);
    ReadIntSet(r, "NotifiedInviteRewards", NotifiedInviteRewards, false);
    ReadInt64Set(r, "InviteLivesUnclaimed", InviteLivesUnclaimed);
    // From here to Rewards negative ids are dropped; the sets read before this keep them.
    ReadIntSet(r, "TriggeredCutscenes", TriggeredCutscenes, true);
    ReadIntSet(r, "TriggeredTutorials", TriggeredTutorials, true);
    ReadIntSet(r, "UnlockedRegions", UnlockedRegions, true);
    ReadIntSet(r, "Rewards", Rewards, true);
    ForEachEntry(r, "MapOvertakeCache", [&] {
      std::string user;
      r.GetString("ID", user, "");
      if (!user.empty()) MapOvertakeCache.insert(user);
    });
    ForEachEntry(r, "Messages", [&] {
      auto message = std::make_unique<MessageData>();
      std::string set;
      r.GetInt("Type", message->Type, 0);
      r.GetString("Set", set, "");
      message->Set.Parse(set, true);
      r.GetString("Payload", message->Payload, "");
      r.GetString("Message", message->Message, "");
      r.GetString("UserID", message->UserID, "");
      Messages.push_back(std::move(message));
    });
    if (r.EnterTable("CardsDG")) {
      // Entries beyond the fixed card array are ignored, and with fewer entries the remaining
      // cards keep what they hold. An entry that is no table is skipped without shifting the
      // others: entry 2 still lands in card 2.
      const int count = std::min(r.GetCount(), kCardCount);
      for (int i = 0; i < count; ++i) {
        if (!r.EnterTableIndex(i)) continue;
        ReadFlag(r, "Turned", CardsDG[i].Turned, CardsDG[i].Turned);
        r.GetInt("Type", CardsDG[i].Type, CardsDG[i].Type);
        r.LeaveTable();
      }
      r.LeaveTable();
    }
    ForEachEntry(r, "UnclaimedBonusesDG", [&] {
      int type = 0;
      r.GetInt("Type", type, 0);
      UnclaimedBonusesDG.push_back(type);
    });
    ForEachEntry(r, "Gates", [&] {
      auto gate = std::make_unique<GateData>();
      r.GetInt("GateID", gate->GateID, kNoLevel);
      ReadFlag(r, "HasKey", gate->m_HasKey, false);
      ReadFlag(r, "IsSyncronizedWithDB", gate->IsSyncronizedWithDB, false);
      for (int32_t i = 0; i < GateData::kFriendSlotCount; ++i) {
        std::string name;
        r.GetString(util::Format("Friend%d", i), name, "");
        // Each slot is set through the gate's own method, with an empty name when the key is
        // missing.
        gate->SetFriendSlot(i, name);
      }
      Gates.push_back(std::move(gate));
    });
    // The largest list by far: its keys are made once, not once per entry.
    static const std::string kState = "State", kHighscore = "Highscore", kLevelID = "LevelID",
                             kFailed = "FailedAttemptsC", kSucceeded = "SuccessAttemptsC",
                             kSynced = "IsSyncronizedWithDB";
    ForEachEntry(r, "Levels", [&] {
      auto level = std::make_unique<LevelData>();
      r.GetInt(kState, level->State, 0);
      r.GetInt(kHighscore, level->Highscore, 0);
      r.GetInt(kLevelID, level->LevelID, 0);
      r.GetInt(kFailed, level->FailedAttemptsC, 0);
      r.GetInt(kSucceeded, level->SuccessAttemptsC, 0);
      ReadFlag(r, kSynced, level->IsSyncronizedWithDB, false);
      Levels.push_back(std::move(level));
    });
    r.LeaveTable();
  }

  // Has to come after the levels are read, as it searches them. If no passed level is found, the
  // value stays kNoLevel.
  if (LastVisitedLevel == kNoLevel) {
    if (const LevelData* highest = FindHighestPassedLevel()) LastVisitedLevel = highest->LevelID;
  }
  // Worked out once the whole level list is in place; any earlier it would see a partial one.
  UpdateProgressLevel();
  // Cleared last, so that nothing raised by the calls above outlives the load: a record just read
  // counts as neither needing a save nor an upload.
  SaveNeeded = false;
  UploadNeeded = false;
  return true;
}
