// The player record's text form: a "klii" record holding a Lua text that
// assigns the table UserData, read back as data only (no functions, bounded
// instructions and memory), every missing key taking its default.
//
// Every key is listed once, in writing order (VisitFields); the writer and the
// reader each walk that list, so the two directions cannot drift apart.
//
// The form grew from an earlier one that wrote clocks as their low 32 bits
// and backslashes as slashes. Clocks are now written whole and strings fully
// escaped; a value of the earlier form still reads as it was meant (Reader::Span).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/byte_order.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"

namespace {

constexpr uint32_t kTag = 0x69696C6Bu;  // "klii"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kFramingSize = 12;
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
// Clocks and spans are held far inside 64 bits, so adding a span to one can never overflow.
constexpr double kClockLimit = 4611686018427387904.0;  // 2^62

// A read default: a missing key leaves the field as it is.
struct Keep {};

using NameCacheMap = std::map<int32_t, std::set<std::string>>;

// The keys and sub-tables of UserData in writing order. Keys 36 to 60 of the
// form (what a device keeps for itself) are left out of a server copy.
template <typename Io>
void VisitFields(KL3Save& s, Io& io) {
  io.Flag("m_ShouldReplayTutorials", s.m_ShouldReplayTutorials, Keep{});
  io.Flag("m_ShouldAutoPath", s.m_ShouldAutoPath, Keep{});
  io.Flag("m_IsBorderless", s.m_IsBorderless, Keep{});
  io.Int("m_DesiredWith", s.m_DesiredWith, Keep{});
  io.Int("m_DesiredHeight", s.m_DesiredHeight, Keep{});
  io.Int("m_Suit", s.m_Suit, Keep{});
  io.Text("m_ProfileImg", s.m_ProfileImg, "profile_avatar01");
  io.Int("CurrentLives", s.CurrentLives, 3);
  io.Int("MaxLives", s.MaxLives, 5);
  io.Int("LastVisitedLevel", s.LastVisitedLevel, KL3Save::kNoLevel);
  io.Float("PlayTime", s.PlayTime);
  io.Int("SpellChargeC", s.SpellChargeC, 0);
  io.Int("RowBundleC", s.RowBundleC, 0);
  io.Int("BombBundleC", s.BombBundleC, 0);
  io.Int("WildBundleC", s.WildBundleC, 0);
  io.Int("TurnsBundleC", s.TurnsBundleC, 0);
  io.Int("CurrentDayDG", s.CurrentDayDG, 0);
  io.Int("TurnsLeftDG", s.TurnsLeftDG, 0);
  io.Gender("PlayerGender", s.PlayerGender);
  io.Span("TimeAccumulator", s.TimeAccumulator);
  io.Span("LivesAccumulator", s.LivesAccumulator);
  io.Span("QuestAccumulator", s.QuestAccumulator);
  io.Span("LastIapAccumulator", s.LastIapAccumulator);
  io.Span("GiftsAccumulator", s.GiftsAccumulator);
  io.Span("LifeCacheAccumulator", s.LifeCacheAccumulator);
  io.Flag("WasMailboxOpened", s.WasMailboxOpened, false);
  io.Flag("AgeGateActivated", s.AgeGateActivated, false);
  io.Text("DeviceID", s.DeviceID, "");
  io.Int("TotalLevelSuccesses", s.TotalLevelSuccesses, 0);
  io.Int("TotalStars", s.TotalStars, 0);
  io.Int("TotalLevelFails", s.TotalLevelFails, 0);
  io.Int("ContiniousLevelFails", s.ContiniousLevelFails, 0);
  io.Int("CsRequestCounter", s.CsRequestCounter, 0);
  io.Spells("ActiveSpells", s.ActiveSpells);
  io.Tutorials("TutorialsState", s.TutorialsState);

  if (!s.ServerCopyMode) {
    io.Flag("IsSyncronizedWithDB", s.IsSyncronizedWithDB, false);
    io.Flag("AllowFacebook", s.AllowFacebook, false);
    io.Flag("AllowGpgs", s.AllowGpgs, false);
    io.Flag("ActivatedDG", s.ActivatedDG, false);
    io.Flag("AllowNotifications", s.AllowNotifications, false);
    io.Flag("RequiresResetDB", s.RequiresResetDB, false);
    io.Flag("LogVerbose", s.LogVerbose, false);
    io.Int("ServerSaveTimestampFb", s.ServerSaveTimestampFb, 0);
    io.Int("ServerSaveTimestampId", s.ServerSaveTimestampId, 0);
    io.Stamp("LastUpdate", s.LastUpdate);
    io.Flag("IsRated", s.IsRated, false);
    io.Flag("WasIapMade", s.WasIapMade, false);
    io.Flag("WasFacebookActivated", s.WasFacebookActivated, false);
    io.Flag("CanShowRating", s.CanShowRating, false);
    io.Int("RatingAccumulator", s.RatingAccumulator, 0);
    io.Text("InstallationGuid", s.InstallationGuid, "");
    io.Text("LanguageOverride", s.LanguageOverride, "");
    io.Int("SessionCounter", s.SessionCounter, 0);
    io.Int("AdAccumulator", s.AdAccumulator, 0);
    io.Flag("CanPublishFacebook", s.CanPublishFacebook, true);
    io.Flag("NotifiedInstall", s.NotifiedInstall, false);
    io.IdSet("LifeReceiveCache", s.LifeReceiveCache, false);
    io.IdSet("LifeSendCache", s.LifeSendCache, false);
    io.IdSet("LifeRequestSendCache", s.LifeRequestSendCache, false);
    for (int32_t i = 0; i < KL3Save::kNotificationKinds; ++i) {
      io.Flag(util::Format("LocalNotification_%d", i), s.LocalNotification[i], true);
    }
  }

  io.NameCache("GateKeyCache", s.GateKeyCache);
  io.NameCache("LevelOvertakeCache", s.LevelOvertakeCache);
  io.BigIdSet("InviteFriendLivesCache", s.InviteFriendLivesCache);
  io.IdSet("ClaimedInviteRewards", s.ClaimedInviteRewards, false);
  io.IdSet("NotifiedInviteRewards", s.NotifiedInviteRewards, false);
  io.BigIdSet("InviteLivesUnclaimed", s.InviteLivesUnclaimed);
  io.Gates("Gates", s.Gates);
  io.Messages("Messages", s.Messages);
  io.IdSet("TriggeredCutscenes", s.TriggeredCutscenes, true);
  io.IdSet("TriggeredTutorials", s.TriggeredTutorials, true);
  io.IdSet("UnlockedRegions", s.UnlockedRegions, true);
  io.IdSet("Rewards", s.Rewards, true);
  io.NameSet("MapOvertakeCache", s.MapOvertakeCache);
  io.Levels("Levels", s.Levels);
  io.Cards("CardsDG", s.CardsDG);
  io.Bonuses("UnclaimedBonusesDG", s.UnclaimedBonusesDG);
}

// ---- writing ----

class Writer {
 public:
  explicit Writer(script::WriteLua& w) : m_W(w) {}

  template <typename D>
  void Flag(const std::string& key, bool& value, D) {
    m_W.WriteInt(key, value ? 1 : 0);
  }
  template <typename D>
  void Int(const char* key, int32_t& value, D) {
    m_W.WriteInt(key, value);
  }
  void Gender(const char* key, int32_t& value) { m_W.WriteUInt(key, static_cast<uint32_t>(value)); }
  void Span(const char* key, int64_t& value) { m_W.WriteInt64(key, value); }
  void Stamp(const char* key, int64_t& value) { m_W.WriteInt64(key, value); }
  void Float(const char* key, float& value) { m_W.WriteFloat(key, value); }
  template <typename D>
  void Text(const std::string& key, const std::string& value, D) {
    if (value.size() > script::WriteLua::kMaxStringLength) {
      KL3_LOG(MSG_ERROR, "Save text left out, ", value.size(), " characters is too long: ", key);
      return;
    }
    m_W.WriteString(key, value);
  }

  void Spells(const char* name, std::map<int32_t, std::string>& spells) {
    List(name, spells, [&](auto& entry) {
      m_W.WriteInt("ID", entry.first);
      Text("Str", entry.second, "");
    });
  }
  void Tutorials(const char* name, std::map<std::string, int32_t>& tutorials) {
    List(name, tutorials, [&](auto& entry) {
      Text("ID", entry.first, "");
      m_W.WriteInt("Str", entry.second);
    });
  }
  template <typename Set>
  void IdSet(const char* name, Set& ids, bool /*skipNegative*/) {
    List(name, ids, [&](auto id) { m_W.WriteInt("ID", id); });
  }
  void BigIdSet(const char* name, std::set<int64_t>& ids) {
    List(name, ids, [&](int64_t id) { m_W.WriteUInt64("ID", static_cast<uint64_t>(id)); });
  }
  void NameSet(const char* name, std::set<std::string>& names) {
    List(name, names, [&](const std::string& user) { Text("ID", user, ""); });
  }
  void NameCache(const char* name, NameCacheMap& cache) {
    List(name, cache, [&](auto& entry) {
      m_W.WriteInt("ID", entry.first);
      m_W.WriteUInt("NumEntries", static_cast<uint32_t>(entry.second.size()));
      int32_t n = 0;
      for (const std::string& user : entry.second) Text(util::Format("Entry%d", n++), user, "");
    });
  }
  void Gates(const char* name, std::vector<std::unique_ptr<GateData>>& gates) {
    List(name, gates, [&](auto& gate) {
      m_W.WriteInt("GateID", gate->GateID);
      Flag("HasKey", gate->m_HasKey, false);
      Flag("IsSyncronizedWithDB", gate->IsSyncronizedWithDB, false);
      for (int32_t i = 0; i < GateData::kFriendSlotCount; ++i) {
        Text(util::Format("Friend%d", i), gate->m_FriendSlots[i], "");
      }
    }, [](auto& gate) { return gate && gate->IsWorthSaving(); });
  }
  void Messages(const char* name, std::vector<std::unique_ptr<MessageData>>& messages) {
    List(name, messages, [&](auto& message) {
      std::string set;
      message->Set.ToString(set);
      m_W.WriteInt("Type", message->Type);
      Text("Set", set, "");
      Text("Payload", message->Payload, "");
      Text("Message", message->Message, "");
      Text("UserID", message->UserID, "");
    });
  }
  void Levels(const char* name, std::vector<std::unique_ptr<LevelData>>& levels) {
    List(name, levels, [&](auto& level) {
      m_W.WriteInt("State", level->State);
      m_W.WriteInt("Highscore", level->Highscore);
      m_W.WriteInt("LevelID", level->LevelID);
      m_W.WriteInt("FailedAttemptsC", level->FailedAttemptsC);
      m_W.WriteInt("SuccessAttemptsC", level->SuccessAttemptsC);
      Flag("IsSyncronizedWithDB", level->IsSyncronizedWithDB, false);
    }, [](auto& level) { return level && level->IsWorthSaving(); });
  }
  void Cards(const char* name, std::array<KL3DailyCard, KL3Save::kCardCount>& cards) {
    List(name, cards, [&](KL3DailyCard& card) {
      m_W.WriteInt("Type", card.Type);
      Flag("Turned", card.Turned, false);
    });
  }
  void Bonuses(const char* name, std::vector<int32_t>& bonuses) {
    List(name, bonuses, [&](int32_t type) { m_W.WriteInt("Type", type); });
  }

 private:
  // A named table of one element table per item the filter keeps.
  template <typename Items, typename WriteItem, typename Filter = bool (*)(const typename Items::value_type&)>
  void List(const char* name, Items& items, WriteItem writeItem,
            Filter kept = [](const typename Items::value_type&) { return true; }) {
    m_W.BeginTable(name);
    for (auto& item : items) {
      if (!kept(item)) continue;
      m_W.BeginTable(nullptr);
      writeItem(item);
      m_W.EndTable(true);
    }
    m_W.EndTable(true);
  }

  script::WriteLua& m_W;
};

// ---- reading ----

class Reader {
 public:
  Reader(script::ReadLua& r, int64_t now) : m_R(r), m_Now(now) {}

  // A flag may be written as a number (true unless 0) or as a Lua boolean.
  void Flag(const std::string& key, bool& value, Keep) { Flag(key, value, value); }
  void Flag(const std::string& key, bool& value, bool defaultValue) {
    double number = kNoNumber;
    m_R.GetDouble(key, number, kNoNumber);
    if (!std::isnan(number)) value = number != 0.0;
    else m_R.GetBool(key, value, defaultValue);
  }
  void Int(const std::string& key, int32_t& value, Keep) { m_R.GetInt(key, value, value); }
  void Int(const std::string& key, int32_t& value, int32_t defaultValue) { m_R.GetInt(key, value, defaultValue); }
  // Only a choice made counts; anything else leaves the field as it is.
  void Gender(const char* key, int32_t& value) {
    double number = kNoNumber;
    m_R.GetDouble(key, number, kNoNumber);
    if (number == 0.0 || number == 1.0) value = static_cast<int32_t>(number);
  }
  // The earlier form wrote a span's low 32 bits unsigned, so a negative span
  // came back above 2^31. No span of seconds reaches 2^31 (68 years), so such
  // a value is taken as the earlier form's negative one; anything else is whole.
  void Span(const char* key, int64_t& value) {
    Whole(key, value);
    if (value >= 2147483648LL && value < 4294967296LL) value = static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  // Time stamps were always written signed. One from the future (a clock set
  // back since) would hold every clock still: it becomes now.
  void Stamp(const char* key, int64_t& value) {
    int64_t stamp = 0;
    Whole(key, stamp);
    value = stamp <= m_Now - 2 ? stamp : m_Now;
  }
  void Float(const char* key, float& value) { m_R.GetFloat(key, value, 0.0f); }
  void Text(const std::string& key, std::string& value, const char* defaultValue) {
    m_R.GetString(key, value, defaultValue);
  }

  void Spells(const char* name, std::map<int32_t, std::string>& spells) {
    if (!IsTable(name)) return;
    spells.clear();
    Each(name, [&] {
      int32_t color = 0;
      Int("ID", color, 0);
      Text("Str", spells[color], "");
    });
  }
  void Tutorials(const char* name, std::map<std::string, int32_t>& tutorials) {
    if (!IsTable(name)) return;
    tutorials.clear();
    Each(name, [&] {
      std::string tutorial;
      Text("ID", tutorial, "");
      if (!tutorial.empty()) Int("Str", tutorials[tutorial], 0);
    });
  }
  // Sets are added to; those the record empties before a read were emptied already.
  template <typename Set>
  void IdSet(const char* name, Set& ids, bool skipNegative) {
    Each(name, [&] {
      int32_t id = 0;
      Int("ID", id, 0);
      if (!skipNegative || id >= 0) ids.insert(id);
    });
  }
  void BigIdSet(const char* name, std::set<int64_t>& ids) {
    Each(name, [&] {
      int64_t id = 0;
      Whole("ID", id);
      ids.insert(id);
    });
  }
  void NameSet(const char* name, std::set<std::string>& names) {
    Each(name, [&] {
      std::string user;
      Text("ID", user, "");
      if (!user.empty()) names.insert(user);
    });
  }
  void NameCache(const char* name, NameCacheMap& cache) {
    if (!IsTable(name)) return;
    cache.clear();
    Each(name, [&] {
      int32_t id = KL3Save::kNoLevel;
      Int("ID", id, KL3Save::kNoLevel);
      if (id == KL3Save::kNoLevel) return;
      uint32_t count = 0;
      m_R.GetUInt("NumEntries", count, 0);
      std::set<std::string>& users = cache[id];
      // The count comes from the file: only entries that are there are looked at.
      const uint32_t present = static_cast<uint32_t>(m_R.GetCount());
      for (uint32_t n = 0; n < count && n < present; ++n) {
        std::string user;
        Text(util::Format("Entry%u", n), user, "");
        users.insert(user);
      }
    });
  }
  void Gates(const char* name, std::vector<std::unique_ptr<GateData>>& gates) {
    Each(name, [&] {
      auto gate = std::make_unique<GateData>();
      Int("GateID", gate->GateID, KL3Save::kNoLevel);
      Flag("HasKey", gate->m_HasKey, false);
      Flag("IsSyncronizedWithDB", gate->IsSyncronizedWithDB, false);
      for (int32_t i = 0; i < GateData::kFriendSlotCount; ++i) {
        std::string friendName;
        Text(util::Format("Friend%d", i), friendName, "");
        gate->SetFriendSlot(i, friendName);
      }
      gates.push_back(std::move(gate));
    });
  }
  void Messages(const char* name, std::vector<std::unique_ptr<MessageData>>& messages) {
    Each(name, [&] {
      auto message = std::make_unique<MessageData>();
      std::string set;
      Int("Type", message->Type, 0);
      Text("Set", set, "");
      message->Set.Parse(set, true);
      Text("Payload", message->Payload, "");
      Text("Message", message->Message, "");
      Text("UserID", message->UserID, "");
      messages.push_back(std::move(message));
    });
  }
  void Levels(const char* name, std::vector<std::unique_ptr<LevelData>>& levels) {
    // The largest list by far: its keys are made once, not once per entry.
    static const std::string kState = "State", kHighscore = "Highscore", kLevelID = "LevelID",
                             kFailed = "FailedAttemptsC", kSucceeded = "SuccessAttemptsC",
                             kSynced = "IsSyncronizedWithDB";
    Each(name, [&] {
      auto level = std::make_unique<LevelData>();
      Int(kState, level->State, 0);
      Int(kHighscore, level->Highscore, 0);
      Int(kLevelID, level->LevelID, 0);
      Int(kFailed, level->FailedAttemptsC, 0);
      Int(kSucceeded, level->SuccessAttemptsC, 0);
      Flag(kSynced, level->IsSyncronizedWithDB, false);
      levels.push_back(std::move(level));
    });
  }
  // Cards not listed keep their values; entries past the grid are ignored.
  void Cards(const char* name, std::array<KL3DailyCard, KL3Save::kCardCount>& cards) {
    if (!m_R.EnterTable(name)) return;
    const int count = std::min(m_R.GetCount(), KL3Save::kCardCount);
    for (int i = 0; i < count; ++i) {
      if (!m_R.EnterTableIndex(i)) continue;
      Flag("Turned", cards[i].Turned, Keep{});
      Int("Type", cards[i].Type, Keep{});
      m_R.LeaveTable();
    }
    m_R.LeaveTable();
  }
  void Bonuses(const char* name, std::vector<int32_t>& bonuses) {
    Each(name, [&] {
      int32_t type = 0;
      Int("Type", type, 0);
      bonuses.push_back(type);
    });
  }

 private:
  void Whole(const std::string& key, int64_t& value) {
    double number = kNoNumber;
    m_R.GetDouble(key, number, kNoNumber);
    value = std::isnan(number) ? 0 : util::SaturateToInt64(std::clamp(number, -kClockLimit, kClockLimit));
  }
  bool IsTable(const char* name) {
    if (!m_R.EnterTable(name)) return false;
    m_R.LeaveTable();
    return true;
  }
  // Calls visit standing on each entry of the named sub-table that is a table.
  template <typename Visit>
  void Each(const char* name, Visit visit) {
    if (!m_R.EnterTable(name)) return;
    const int count = m_R.GetCount();
    for (int i = 0; i < count; ++i) {
      if (!m_R.EnterTableIndex(i)) continue;
      visit();
      m_R.LeaveTable();
    }
    m_R.LeaveTable();
  }

  script::ReadLua& m_R;
  int64_t m_Now;
};

}  // namespace

bool KL3Save::Save(util::AbstractFile& stream) {
  script::WriteLua w;
  w.OpenMemory();
  w.BeginTable("UserData");
  Writer writer(w);
  VisitFields(*this, writer);
  w.EndTable(false);

  auto* text = static_cast<util::MemoryFile*>(w.GetFile());
  uint8_t framing[kFramingSize];
  util::StoreU32LE(framing, kTag);
  util::StoreU32LE(framing + 4, kVersion);
  util::StoreU32LE(framing + 8, text->Size());
  stream.Write(framing, kFramingSize);
  stream.Write(text->Data(), text->Size());
  return true;
}

bool KL3Save::Load(util::MemoryReader& stream) {
  const uint32_t left = stream.m_Position < stream.m_Size ? stream.m_Size - stream.m_Position : 0;
  if (left < kFramingSize) return false;
  uint8_t framing[kFramingSize];
  stream.Read(framing, kFramingSize);
  if (util::LoadU32LE(framing) != kTag || util::LoadU32LE(framing + 4) != kVersion) return false;
  const uint32_t length = util::LoadU32LE(framing + 8);
  if (length > left - kFramingSize) {
    stream.m_Position = stream.m_Size;
    return false;
  }
  util::MemoryFile text;
  text.Open(std::string(), 0);
  text.Write(stream.m_Data + stream.m_Position, length);
  stream.m_Position += length;

  script::ReadLua r;
  if (!r.OpenMemory(&text, 0)) {
    KL3_LOG(MSG_ERROR, "\t Error loading savegame chunk ");
    return false;
  }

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
    Reader reader(r, now);
    VisitFields(*this, reader);
    CheckDailyGameGap();
    // The rating prompt counts the time between runs of the program too.
    RatingAccumulator = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(RatingAccumulator) + (now - LastUpdate), INT32_MIN, INT32_MAX));
    r.LeaveTable();
  }

  if (LastVisitedLevel == kNoLevel) {
    if (const LevelData* highest = FindHighestPassedLevel()) LastVisitedLevel = highest->LevelID;
  }
  UpdateProgressLevel();
  SaveNeeded = false;
  UploadNeeded = false;
  return true;
}
